// Picture boxes on a screen of device pixel ratio 2 (these tests run with
// QT_SCALE_FACTOR=2): a figure is drawn in the screen's own pixels, with lines
// one pixel wide, not drawn at ratio 1 and scaled up.
#include <gtest/gtest.h>

#include <QTest>
#include <cmath>

#include "shell/platform/picture_box.h"
#include "shell/platform/printer.h"
#include "shell/printing.h"
#include "tests/calculators/right_triangle/form1_fixture.h"

namespace corvalen::test {
namespace {

bool Dark(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }

// The rows of column x that hold a dark pixel.
QList<int> DarkRows(const QImage& image, int x) {
  QList<int> rows;
  for (int y = 0; y < image.height(); ++y)
    if (Dark(image, x, y)) rows << y;
  return rows;
}

// The columns of row y that hold a dark pixel.
QList<int> DarkColumns(const QImage& image, int y) {
  QList<int> columns;
  for (int x = 0; x < image.width(); ++x)
    if (Dark(image, x, y)) columns << x;
  return columns;
}

TEST(HiDpi, APictureBoxDrawsInTheScreensPixels) {
  QWidget window;
  window.resize(140, 100);
  auto* box = new PictureBox(&window);
  box->setGeometry(10, 10, 100, 60);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  ASSERT_EQ(box->devicePixelRatioF(), 2.0);

  box->Cls();
  box->Line(0, 450, 1500, 450, Qt::black);  // across, 30 pixels down
  box->Line(750, 0, 750, 900, Qt::black);   // down, 50 pixels across

  const QImage& image = box->Image();
  EXPECT_EQ(image.size(), QSize(200, 120));
  EXPECT_EQ(image.devicePixelRatio(), 2.0);
  // Each line is one pixel of the screen wide, where a scaled-up figure
  // would have two.
  EXPECT_EQ(DarkRows(image, 20), QList<int>{60});
  EXPECT_EQ(DarkColumns(image, 20), QList<int>{100});

  // The screen shows the image pixel for pixel, and so does a snapshot.
  const QImage shown = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(shown.size(), QSize(200, 120));
  EXPECT_EQ(DarkRows(shown, 20), QList<int>{60});
  const QImage snapshot = box->Snapshot();
  EXPECT_EQ(snapshot.size(), QSize(200, 120));
  EXPECT_EQ(DarkColumns(snapshot, 20), QList<int>{100});
}

TEST(HiDpi, AFigurePrintsAtItsSizeOnTheScreen) {
  QWidget window;
  auto* box = new PictureBox(&window);
  box->setGeometry(0, 0, 120, 80);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  box->Box(0, 0, 120 * 15, 80 * 15, Qt::red, true);
  Printer printer;
  ASSERT_TRUE(Dialogs().ChoosePrinter(nullptr, printer));
  EXPECT_TRUE(PrintPicBox(nullptr, printer, box, 1000, 1500));
  const QRectF area = printer.device().pageLayout().paintRect(QPageLayout::Point);
  printer.EndDoc();
  // 120 x 80 pixels of the window are 90 x 60 points, whatever the pixels
  // of the screen.
  const QImage page = PdfPage(Dialogs().printedFiles.value(0));
  QRect red;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      if (page.pixel(x, y) == qRgb(255, 0, 0)) red |= QRect(x, y, 1, 1);
  EXPECT_NEAR(red.left(), area.left() + 50, 1.5);
  EXPECT_NEAR(red.top(), area.top() + 75, 1.5);
  EXPECT_NEAR(red.width(), 90, 1.5);
  EXPECT_NEAR(red.height(), 60, 1.5);
}

// Many circles drawn at once are drawn in the screen's pixels too, as the
// same circles one after the other.
TEST(HiDpi, ManyCirclesAtOnceLookAsOneAfterTheOther) {
  QWidget window;
  window.resize(520, 260);
  auto* together = new PictureBox(&window);
  auto* oneByOne = new PictureBox(&window);
  together->setGeometry(0, 0, 241, 241);
  oneByOne->setGeometry(260, 0, 241, 241);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  std::vector<QPointF> centres;
  for (int k = 0; k < 20000; ++k)
    centres.emplace_back(1806 + 1400 * std::cos(k * 0.000314), 1806 - 1400 * std::sin(k * 0.000314));
  together->Cls();
  oneByOne->Cls();
  together->Circles(centres, 100, Qt::black);
  for (const QPointF& centre : centres) oneByOne->Circle(centre.x(), centre.y(), 100, Qt::black);
  EXPECT_EQ(together->Image().size(), together->size() * 2);
  EXPECT_EQ(together->Image(), oneByOne->Image());
}

class HiDpiForm1 : public Form1Test {};

TEST_F(HiDpiForm1, TheTriangleFigureIsInTheScreensPixels) {
  Open();
  Solve(QStringLiteral("Side b and side a"), QStringLiteral("3"), QStringLiteral("4"));
  PictureBox* figure = Figure();
  ASSERT_EQ(figure->devicePixelRatioF(), 2.0);
  EXPECT_EQ(figure->Image().size(), figure->size() * 2);
  EXPECT_FALSE(figure->Texts().empty());
  // The screen shows the kept image as it is, around the value boxes on it.
  const QImage shown = figure->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shown.size(), figure->Image().size());
  QRegion boxes;
  for (QWidget* box : figure->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!box->isHidden()) boxes += QRect(box->geometry().topLeft() * 2, box->size() * 2);
  int differing = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x)
      if (!boxes.contains(QPoint(x, y)) && shown.pixel(x, y) != figure->Image().pixel(x, y)) ++differing;
  EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace corvalen::test
