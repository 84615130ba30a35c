// File > Print > Window and Picture of the workspace, to PDF.
#include <QDir>
#include <QMap>

#include "tests/geometry/workspace/workspace_fixture.h"

namespace corvalen::geometry::testing {
namespace {

using test::Dialogs;
using test::Messages;

class WorkspacePrintingTest : public WorkspaceTest {};

// Each of three ways of leaving the store without an entity must, for both print commands, show
// one "Nothing to Print!" message with no icon, beep once and never open the printer dialog.
TEST_F(WorkspacePrintingTest, NothingToPrintWhileTheStoreHoldsNoEntity) {
  struct Case {
    const char* name;
    std::function<void()> setUp;
  };
  const Case cases[] = {
      {"new drawing", [] {}},
      {"store of empty lines",
       [this] { ASSERT_TRUE(form->Store().ReplaceRecords({"", ""}, TableShift()).ok()); }},
      // As after the workspace's Exit.
      {"store missing", [this] { ASSERT_TRUE(form->Store().DeleteStore().ok()); }},
  };
  for (const Case& c : cases) {
    for (const char* item : {"PrntWin", "PrntPic"}) {
      SCOPED_TRACE(std::string(c.name) + " " + item);
      // NewStuff runs before the case's setUp so each pair starts from a fresh drawing, and the
      // records are cleared after setUp so only the print command's own messages and dialogs are
      // counted.
      form->NewStuff();
      c.setUp();
      Messages().Clear();
      Dialogs().Clear();
      test::Trigger(form, item);
      ASSERT_EQ(Messages().shown.size(), 1);
      EXPECT_EQ(Messages().shown[0].text, QStringLiteral("Nothing to Print!"));
      EXPECT_EQ(Messages().shown[0].icon, MsgIcon::None);
      EXPECT_EQ(Messages().beeps, 1);
      EXPECT_EQ(Dialogs().printerDialogs, 0);
    }
  }
}

// A trailing empty record must not make the store count as empty: the four entities still print
// one document with no message.
TEST_F(WorkspacePrintingTest, AStoreEndingInAnEmptyLineStillPrints) {
  FourEntities();
  // The lines of geometry.dat after FourEntities go back in as the store's records with one empty
  // line appended.
  std::vector<std::string> lines = FileLines("geometry.dat");
  lines.push_back("");
  ASSERT_TRUE(form->Store().ReplaceRecords(lines, TableShift()).ok());
  test::Trigger(form, "PrntWin");
  EXPECT_TRUE(Messages().shown.isEmpty());
  EXPECT_EQ(Dialogs().printedFiles.size(), 1);
}

// With three copies asked for, Picture prints three one-page files, each carrying the caption
// after the program title.
TEST_F(WorkspacePrintingTest, PictureCopiesEachUnderTheCaptionHeading) {
  FourEntities();
  // The canvas is drawn before printing so the picture holds the four entities.
  form->Picture1()->ReDraw();
  // The caption is appTitle followed by the drawing's text, and the check below looks only for the
  // part after appTitle.
  form->setWindowTitle(Program().appTitle + QStringLiteral("Geometry- /home/shop/bracket.geo"));
  Dialogs().copies = 3;
  test::Trigger(form, "PrntPic");
  EXPECT_TRUE(Messages().shown.isEmpty());
  ASSERT_EQ(Dialogs().printedFiles.size(), 3);
  for (const QString& file : Dialogs().printedFiles) {
    EXPECT_TRUE(test::PdfText(file).contains(QStringLiteral("Geometry- /home/shop/bracket.geo"))) << file.toStdString();
    EXPECT_EQ(test::PdfPageSizes(file).size(), 1);
  }
  test::ExpectSharpAndWithinTheMargins(Dialogs().printedFiles[0]);
}

// The height in points of each word of a printed document.
QMap<QString, double> WordHeights(const QString& pdf) {
  // A word that occurs more than once keeps the height of its last occurrence in PdfWords order.
  QMap<QString, double> heights;
  for (const test::PdfWord& word : test::PdfWords(pdf)) heights[word.text] = word.box.height();
  return heights;
}

// The entity numbers print at the size the screen shows them, also from a
// canvas larger than the page takes (a maximised window on a large screen):
// such a canvas is drawn again at a size the page takes whole.
TEST_F(WorkspacePrintingTest, PictureNumbersPrintAtTheirOwnSize) {
  FourEntities();
  // First the canvas at its shown size, then at 1900 by 900, wider than a page takes.
  for (const QSize canvas : {form->Picture1()->size(), QSize(1900, 900)}) {
    SCOPED_TRACE(canvas.width());
    form->Picture1()->resize(canvas);
    form->Picture1()->ReDraw();
    auto* picture2 = form->findChild<QWidget*>(QStringLiteral("Picture2"));
    // Picture2's place is kept so the test can show that printing puts it back where it was.
    const QRect kept = picture2->geometry();
    // Cleared each pass so printedFiles[0] is this pass's document.
    Dialogs().Clear();
    test::Trigger(form, "PrntPic");
    ASSERT_EQ(Dialogs().printedFiles.size(), 1);
    const QMap<QString, double> words = WordHeights(Dialogs().printedFiles[0]);
    for (const char* number : {"1", "2", "3", "4"}) {
      ASSERT_TRUE(words.contains(QString::fromLatin1(number))) << number;
      // 8.25-point letters stand about 9 points high.
      EXPECT_GT(words[QString::fromLatin1(number)], 8) << number;
    }
    test::ExpectSharpAndWithinTheMargins(Dialogs().printedFiles[0]);
    EXPECT_EQ(picture2->geometry(), kept);
  }
}

// Three copies printed to a file are three pages of it, each under the
// whole caption, however long, within the printable width.
TEST_F(WorkspacePrintingTest, PictureCopiesToAFileFollowOneAnotherInIt) {
  FourEntities();
  form->Picture1()->ReDraw();
  const QString caption =
      Program().appTitle + QStringLiteral(
                               "Geometry- /home/shop/Customers/Customer Orders 2024/Bracket Assembly Rev C/Fixture "
                               "Plates/Second Operation/Drilled And Reamed Holes/bracket.geo");
  // Guards the premise that the caption is long enough to test the printable width.
  ASSERT_GE(caption.size(), 150);
  form->setWindowTitle(caption);
  Dialogs().copies = 3;
  // Sends output to drawing.pdf in the current directory, where the three copies must become three
  // pages of one document.
  Dialogs().printToFile = QStringLiteral("drawing.pdf");
  test::Trigger(form, "PrntPic");
  EXPECT_TRUE(Messages().shown.isEmpty());
  const QString pdf = QDir::current().filePath(QStringLiteral("drawing.pdf"));
  EXPECT_EQ(Dialogs().printedFiles.size(), 1) << "one document";
  ASSERT_EQ(test::PdfPageSizes(pdf).size(), 3);
  const QList<test::PdfWord> words = test::PdfWords(pdf);
  // Words are sorted by the page they sit on, with pages counted from 1.
  for (int page = 1; page <= 3; ++page) {
    QList<test::PdfWord> onPage;
    for (const test::PdfWord& w : words)
      if (w.page == page) onPage << w;
    // The caption is compared with its spaces removed, so where its lines break on the page does
    // not matter, only that its words come first.
    EXPECT_TRUE(test::JoinedWords(onPage).startsWith(QString(caption).remove(QLatin1Char(' '))))
        << "page " << page << ": " << test::JoinedWords(onPage).toStdString();
  }
  test::ExpectSharpAndWithinTheMargins(pdf);
}

// Window prints each copy as a file of its own, unlike Picture printed to a file.
TEST_F(WorkspacePrintingTest, WindowCopiesAreSeparateDocuments) {
  FourEntities();
  Dialogs().copies = 2;
  test::Trigger(form, "PrntWin");
  EXPECT_TRUE(Messages().shown.isEmpty());
  EXPECT_EQ(Dialogs().printedFiles.size(), 2);
  test::ExpectSharpAndWithinTheMargins(Dialogs().printedFiles[0]);
  // Cancel prints nothing.
  Dialogs().Clear();
  // The driven printer dialog then reports a cancel, which must print nothing and show no message.
  Dialogs().printerCancels = true;
  test::Trigger(form, "PrntPic");
  EXPECT_TRUE(Dialogs().printedFiles.isEmpty());
  EXPECT_TRUE(Messages().shown.isEmpty());
}

}  // namespace
}  // namespace corvalen::geometry::testing
