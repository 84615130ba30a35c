// Printing a window's picture fitted to the page and a picture box with the
// controls on it, read back from the printed PDF.
#include "shell/printing.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "shell/platform/picture_box.h"
#include "shell/platform/printer.h"
#include "tests/shell/shell_support.h"
#include "tests/support/test_env.h"

namespace corvalen {
namespace {

// The colours of the figure and of the value box. ColourBounds takes a pixel as one of them when
// every channel lies within 39 of it, so red (255, 0, 0) and this green (0, 160, 0) are never
// mistaken for each other, nor for white paper or black lines.
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 160, 0);

// The bounds of the pixels of about the colour.
QRect ColourBounds(const QImage& image, const QColor& colour) {
  // Starts as a null rectangle. Uniting a null rectangle with a pixel gives that pixel, so a page
  // without the colour returns an empty rectangle, and the tests use that to say nothing of the
  // colour was printed.
  QRect bounds;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      // The test is strictly under 40 per channel, so only edge pixels blended close to the colour
      // widen the bounds.
      if (std::abs(c.red() - colour.red()) < 40 && std::abs(c.green() - colour.green()) < 40 &&
          std::abs(c.blue() - colour.blue()) < 40)
        bounds |= QRect(x, y, 1, 1);
    }
  return bounds;
}

// Each of left, top, width and height may miss by up to the tolerance, 1.5 pixels of the page
// image by default. The tests compare these pixel bounds directly with positions in points from
// PrintableArea.
void ExpectNear(const QRect& actual, const QRectF& expected, double tolerance = 1.5) {
  EXPECT_NEAR(actual.left(), expected.left(), tolerance) << "left";
  EXPECT_NEAR(actual.top(), expected.top(), tolerance) << "top";
  EXPECT_NEAR(actual.width(), expected.width(), tolerance) << "width";
  EXPECT_NEAR(actual.height(), expected.height(), tolerance) << "height";
}

// RGB32 has no alpha channel, so the picture is opaque and prints as one block of the colour.
QImage Solid(int width, int height, const QColor& colour = kRed) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

// A printer as the printer dialog leaves it: a PDF file on US letter paper.
void ChoosePrinter(Printer& printer) { ASSERT_TRUE(test::Dialogs().ChoosePrinter(nullptr, printer)); }

// The page's paint rectangle in points. Its top left is where a fitted picture starts and where
// the twip offsets of a printed box are measured from.
QRectF PrintableArea(Printer& printer) { return printer.device().pageLayout().paintRect(QPageLayout::Point); }

// --- PrintPictureFitted -------------------------------------------------------------

struct FitCase {
  const char* name;
  // landscape is the page turn the case expects; fillsWidth says the picture's width over height
  // is at least the area's, so it spans the full width and is shorter than the area.
  int width, height;
  bool landscape;
  bool fillsWidth;
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name << " " << c.width << "x" << c.height; }

class PictureFitted : public testing::TestWithParam<FitCase> {};

TEST_P(PictureFitted, TurnsAndFillsThePage) {
  const FitCase& c = GetParam();
  Printer printer;
  ChoosePrinter(printer);
  PrintPictureFitted(printer, Solid(c.width, c.height));
  // Read before EndDoc, from the printer as it was when the picture went out.
  const QRectF area = PrintableArea(printer);
  printer.EndDoc();

  ASSERT_EQ(test::Dialogs().printedFiles.size(), 1);
  const QString pdf = test::Dialogs().printedFiles.first();
  const QList<QSizeF> pages = test::PdfPageSizes(pdf);
  ASSERT_EQ(pages.size(), 1);
  EXPECT_EQ(pages[0].width() > pages[0].height(), c.landscape);
  EXPECT_EQ(area.width() > area.height(), c.landscape);

  const double r = static_cast<double>(c.width) / c.height;
  // Guards the case itself: if the printable area changes so that a case no longer falls on the
  // side it names, the test stops here rather than checking the wrong size.
  ASSERT_EQ(r >= area.width() / area.height(), c.fillsWidth) << "the case is not the one it claims to be";
  // Scaled to touch two sides and keep its ratio. For example, 100 x 400 has r = 0.25, under a
  // portrait area's ratio, so it is printed at area.height() * 0.25 by area.height().
  const QSizeF printed =
      c.fillsWidth ? QSizeF(area.width(), area.width() / r) : QSizeF(area.height() * r, area.height());
  ExpectNear(ColourBounds(test::PdfPage(pdf), kRed), QRectF(area.topLeft(), printed));
}

INSTANTIATE_TEST_SUITE_P(Printing, PictureFitted,
                         testing::Values(FitCase{"Square", 200, 200, false, true},
                                         FitCase{"OnePixelWider", 201, 200, true, false},
                                         FitCase{"TallAndNarrow", 100, 400, false, false},
                                         FitCase{"LittleTallerThanWide", 300, 320, false, true},
                                         FitCase{"WideBanner", 800, 100, true, true},
                                         FitCase{"LittleWiderThanHigh", 300, 250, true, false},
                                         FitCase{"SmallerThanThePage", 3, 2, true, true}),
                         [](const testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

// Without EndDoc between them, the second picture goes on the same page. The blue one, of equal
// size and place, covers every red pixel.
TEST(Printing, TwoCopiesWithoutEndOfDocumentShareThePage) {
  Printer printer;
  ChoosePrinter(printer);
  PrintPictureFitted(printer, Solid(400, 320));
  PrintPictureFitted(printer, Solid(400, 320, Qt::blue));
  const QRectF area = PrintableArea(printer);
  printer.EndDoc();

  ASSERT_EQ(test::Dialogs().printedFiles.size(), 1);
  const QString pdf = test::Dialogs().printedFiles.first();
  ASSERT_EQ(test::PdfPageSizes(pdf).size(), 1);
  const QImage page = test::PdfPage(pdf);
  // The second copy lies exactly over the first.
  EXPECT_TRUE(ColourBounds(page, kRed).isEmpty());
  // 400 / 320 = 1.25 is under the landscape area's ratio, so the picture fills the height and is
  // 1.25 times as wide as high.
  ASSERT_LT(400.0 / 320, area.width() / area.height());
  ExpectNear(ColourBounds(page, Qt::blue), QRectF(area.topLeft(), QSizeF(area.height() * 400 / 320, area.height())));
}

TEST(Printing, AnEmptyPictureIsRefused) {
  Printer printer;
  ChoosePrinter(printer);
  // EndDoc is still called after the throw, to close the printer that was chosen.
  EXPECT_THROW(PrintPictureFitted(printer, QImage()), PrintError);
  printer.EndDoc();
}

TEST(Printing, GrabFormTakesTheWholeWindowAsShown) {
  Form11* menu = test::StartMainMenu();
  ASSERT_NE(menu, nullptr);
  const QImage picture = GrabForm(menu);
  // The grab is in device pixels. On a screen with a device pixel ratio of 2, a 400 x 300 window
  // gives an 800 x 600 picture.
  EXPECT_EQ(picture.size(), menu->size() * menu->devicePixelRatio());
  // The picture of the main menu, wider than high, prints across a landscape page.
  Printer printer;
  ChoosePrinter(printer);
  PrintPictureFitted(printer, picture);
  printer.EndDoc();
  const QList<QSizeF> pages = test::PdfPageSizes(test::Dialogs().printedFiles.value(0));
  ASSERT_EQ(pages.size(), 1);
  EXPECT_GT(pages[0].width(), pages[0].height());
}

// --- PrintPicBox -------------------------------------------------------------------

// A window with a red figure 120 x 80 pixels and a green value box on it at
// (20, 20), 60 x 24 pixels.
struct Figure {
  Figure() {
    auto* layout = new QVBoxLayout(&window);
    // The margins keep the box away from the window's corner, so a picture placed at the window's
    // origin would miss the expected place.
    layout->setContentsMargins(30, 30, 30, 30);
    box = new PictureBox;
    box->setFixedSize(120, 80);
    layout->addWidget(box);
    value = new QLineEdit(QStringLiteral("12.5"), box);
    value->setObjectName(QStringLiteral("Text1"));
    value->setGeometry(20, 20, 60, 24);
    // The text is the colour of the background, so the digits don't break up the green bounds.
    value->setStyleSheet(
        QStringLiteral("QLineEdit { background: rgb(0, 160, 0); color: rgb(0, 160, 0); border: none; }"));
    window.show();
    // Drawn in twips, 15 to a pixel, so 1800 by 1200 twips fills the whole 120 x 80 pixel box.
    box->Box(0, 0, 120 * 15, 80 * 15, kRed, true);
  }
  QWidget window;
  PictureBox* box = nullptr;
  QLineEdit* value = nullptr;
};

// Prints the box alone at 1000, 1500 twips, as the print commands do; the
// PDF file and the printable area of its page.
struct PrintedBox {
  QString pdf;
  QRectF area;
};
PrintedBox PrintBox(PictureBox* box) {
  Printer printer;
  ChoosePrinter(printer);
  // The first argument is left null. A false result means nothing was printed.
  EXPECT_TRUE(PrintPicBox(nullptr, printer, box, 1000, 1500));
  const QRectF area = PrintableArea(printer);
  printer.EndDoc();
  return {test::Dialogs().printedFiles.value(0), area};
}

class PicBox : public testing::TestWithParam<bool> {};

TEST_P(PicBox, PrintsTheBoxAtItsPlaceWithItsVisibleControls) {
  const bool valueShown = GetParam();
  Figure figure;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&figure.window));
  figure.value->setVisible(valueShown);

  const auto [pdf, area] = PrintBox(figure.box);

  EXPECT_TRUE(test::Messages().shown.isEmpty());
  ASSERT_EQ(test::Dialogs().printedFiles.size(), 1);
  const QImage page = test::PdfPage(pdf);
  // 1000 and 1500 twips are 50 and 75 points; a pixel of the screen is 3/4
  // of a point.
  const QPointF at = area.topLeft() + QPointF(50, 75);
  // 120 x 80 pixels at 3/4 of a point each give 90 x 60 points.
  ExpectNear(ColourBounds(page, kRed), QRectF(at, QSizeF(90, 60)));
  const QRect green = ColourBounds(page, kGreen);
  if (valueShown) {
    // The value box at 20, 20 pixels, 60 x 24, becomes 15, 15 points from the box and 45 x 18
    // points in size.
    ExpectNear(green, QRectF(at + QPointF(15, 15), QSizeF(45, 18)));
  } else {
    EXPECT_TRUE(green.isEmpty());
  }
  // The box keeps the printed picture as its own.
  EXPECT_EQ(figure.box->Image().pixelColor(30, 30), valueShown ? kGreen : kRed);
}

INSTANTIATE_TEST_SUITE_P(Printing, PicBox, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
  return std::string(info.param ? "ValueBoxShown" : "ValueBoxHidden");
});

TEST(Printing, PicBoxOfAHiddenBoxShowsTheControlsOnIt) {
  // The print commands print a hidden copy of the figure with the value
  // boxes placed on it.
  PictureBox box;
  // Never shown: the box and its control are painted without a window on the screen.
  box.resize(120, 80);
  box.Box(0, 0, 120 * 15, 80 * 15, kRed, true);
  auto* value = new QLineEdit(QStringLiteral("7"), &box);
  value->setGeometry(20, 20, 60, 24);
  value->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(0, 160, 0); border: none; }"));

  const auto [pdf, area] = PrintBox(&box);
  const QImage page = test::PdfPage(pdf);
  const QPointF at = area.topLeft() + QPointF(50, 75);
  ExpectNear(ColourBounds(page, kRed), QRectF(at, QSizeF(90, 60)));
  ExpectNear(ColourBounds(page, kGreen), QRectF(at + QPointF(15, 15), QSizeF(45, 18)));
}

TEST(Printing, PicBoxAfterAHeadingSharesItsPage) {
  Figure figure;
  Printer printer;
  ChoosePrinter(printer);
  // Both the heading and the box come before EndDoc, so they must land on one page.
  PrintHeading(printer, QStringLiteral("Corvalen 3.0.5- Solutions To Right Triangles"));
  EXPECT_TRUE(PrintPicBox(nullptr, printer, figure.box, 1000, 1500));
  printer.EndDoc();

  ASSERT_EQ(test::Dialogs().printedFiles.size(), 1);
  const QString pdf = test::Dialogs().printedFiles.first();
  ASSERT_EQ(test::PdfPageSizes(pdf).size(), 1);
  EXPECT_TRUE(test::PdfText(pdf).contains(QStringLiteral("Corvalen 3.0.5- Solutions To Right Triangles")));
  EXPECT_FALSE(ColourBounds(test::PdfPage(pdf), kRed).isEmpty());
}

TEST(Printing, PicBoxDrawsTheFigureAgainOnThePrinter) {
  // Lines and letters go to the paper as lines and letters, at the
  // printer's resolution; the figure keeps its place and size.
  PictureBox box;
  box.resize(120, 80);
  box.Cls();
  box.Box(0, 0, 120 * 15, 80 * 15, kRed, true);
  // At 600 twips (40 pixels) down, across the whole 1800-twip width. The text starts 10 pixels in
  // and 10 down.
  box.Line(0, 600, 1800, 600, Qt::black);
  box.currentX = 150;
  box.currentY = 150;
  box.PrintInline(QStringLiteral("Side a"));

  const auto [pdf, area] = PrintBox(&box);
  // An empty list of images means the figure went to the PDF as lines and text, not as a bitmap.
  EXPECT_TRUE(test::PdfImages(pdf).isEmpty()) << "the figure is pasted as a picture";
  EXPECT_TRUE(test::PdfText(pdf).contains(QStringLiteral("Side a")));
  ExpectNear(ColourBounds(test::PdfPage(pdf), kRed), QRectF(area.topLeft() + QPointF(50, 75), QSizeF(90, 60)));
  test::ExpectSharpAndWithinTheMargins(pdf);
}

TEST(Printing, AFigureTooLargeForThePageIsMadeSmallerToFit) {
  PictureBox box;
  // At 3/4 of a point per pixel, 1000 pixels are 750 points, wider than the area.
  box.resize(1000, 500);  // more than ten inches wide
  box.Box(0, 0, 1000 * 15, 500 * 15, kRed, true);
  const auto [pdf, area] = PrintBox(&box);
  const double width = area.width() - 50;  // from 1000 twips to the right edge of the area
  // The box is shrunk to keep its 2:1 ratio and just reach the area's right edge.
  ExpectNear(ColourBounds(test::PdfPage(pdf), kRed), QRectF(area.topLeft() + QPointF(50, 75), QSizeF(width, width / 2)));
}

TEST(Printing, ThePrintableAreaKeepsClearOfTheEdges) {
  // The printer dialog leaves a PDF printer at margins of 10 points; real
  // printers clip there. A printer that can't print nearer than its own
  // margins keeps those.
  Printer printer;
  ChoosePrinter(printer);
  printer.device().setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Point);
  // The printer keeps at least 18 points clear of each edge even with 10-point margins. ScaleWidth
  // is in twips, 20 to a point, so the width is (612 - 36) * 20 = 11520.
  EXPECT_NEAR(printer.ScaleWidth(), (612 - 2 * 18) * 20.0, 2);
  EXPECT_NEAR(printer.ScaleHeight(), (792 - 2 * 18) * 20.0, 2);
  // The page's own minimum margins are 12, 30, 12 and 40 points. The sides stay at 18 because 12
  // is less; the top and bottom take 30 and 40 because these are more than 18.
  printer.device().setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                             QMarginsF(10, 10, 10, 10), QPageLayout::Point,
                                             QMarginsF(12, 30, 12, 40)));
  EXPECT_NEAR(printer.ScaleWidth(), (612 - 2 * 18) * 20.0, 2);
  EXPECT_NEAR(printer.ScaleHeight(), (792 - 30 - 40) * 20.0, 2);
}

TEST(Printing, PicBoxReportsAPrinterThatCannotStart) {
  Figure figure;
  const QImage before = figure.box->Image();
  Printer printer;
  printer.device().setOutputFormat(QPrinter::PdfFormat);
  const QString unreachable = QDir::current().filePath(QStringLiteral("no-such-folder/print.pdf"));
  // The starter points the output into a folder that does not exist, so the document cannot begin.
  printer.setDocumentStarter([&](QPrinter& p, int) { p.setOutputFileName(unreachable); });

  // PrintPicBox reports the failure by returning false and showing one plain "Printer Error!"
  // message with an OK button and no beep. No file is left, and the box's picture is left
  // untouched.
  EXPECT_FALSE(PrintPicBox(nullptr, printer, figure.box, 1000, 1500));
  printer.EndDoc();

  ASSERT_EQ(test::Messages().shown.size(), 1);
  const Message& m = test::Messages().shown.first();
  EXPECT_EQ(m.title, QStringLiteral("Printer Error!"));
  EXPECT_EQ(m.icon, MsgIcon::None);
  EXPECT_EQ(m.buttons, MsgButtons::Ok);
  EXPECT_FALSE(m.text.isEmpty());
  EXPECT_EQ(test::Messages().beeps, 0);
  EXPECT_FALSE(QFile::exists(unreachable));
  EXPECT_EQ(figure.box->Image(), before) << "nothing was painted";
}

}  // namespace
}  // namespace corvalen
