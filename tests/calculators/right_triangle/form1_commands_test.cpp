// The right triangle window's menu commands: files, printing, clipboard,
// units and navigation.
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QMenu>

#include "shell/platform/system.h"
#include "shell/program_state.h"
#include "tests/calculators/right_triangle/form1_fixture.h"
#include "tests/support/other_user.h"
#include "tests/support/shared_files.h"

namespace corvalen::test {
namespace {

// Resolves a bare file name against the current directory, so every file a test writes and every
// path a fake dialog returns point into the same folder, and caption checks can build the expected
// path the same way.
QString Path(const char* name) { return QDir::current().filePath(QString::fromLatin1(name)); }

// Replaces the file's contents with the given bytes. A failed ASSERT_TRUE in a void helper returns
// only from this helper, so the calling test goes on and fails later when it checks the file's
// contents.
void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// Saving writes the chosen case and the two inputs as three CRLF-terminated lines. Opening that
// file in a new window restores them and calculates.
TEST_F(Form1Test, SaveAsAndOpenRoundTrip) {
  Open();
  Solve("Angle B and side c", "10", "30");
  // The fake dialog hands out queued answers in order. Queuing the path before the trigger makes
  // Save As receive it rather than a cancel.
  Dialogs().saveAnswers << Path("tri.rgt");
  Trigger(form, "SaveFileAs");
  EXPECT_EQ(Dialogs().filtersSeen.last(), QStringLiteral("Right Triangle Files(*.rgt)|*.rgt"));
  QFile f(Path("tri.rgt"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("Angle B and side c\r\n10\r\n30\r\n"));
  // Save As does not calculate; the next calculation shows the path once.
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Corvalen 3.0.5- Solutions To Right Triangles"));
  // The saved path reaches the caption only on the first calculation after the save. The next
  // calculation brings back the plain title.
  Click(form, "Command1");
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Corvalen 3.0.5- ") + Path("tri.rgt"));
  Click(form, "Command1");
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Corvalen 3.0.5- Solutions To Right Triangles"));

  // Open in a fresh window restores the inputs and calculates at once.
  form->close();
  Settle();
  Open();
  Dialogs().openAnswers << Path("tri.rgt");
  Trigger(form, "OPenFile");
  EXPECT_EQ(Find<QComboBox>(form, "Combo1")->currentText(), QStringLiteral("Angle B and side c"));
  EXPECT_EQ(BoxText("Text1"), QStringLiteral("10"));
  EXPECT_EQ(BoxText("Text2"), QStringLiteral("30"));
  // Result boxes show a leading space before the value. For hypotenuse 10 and angle 30, the
  // expected 5 follows from 10 × sin 30°.
  EXPECT_EQ(BoxText("Text7"), QStringLiteral(" 5"));
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Corvalen 3.0.5- ") + Path("tri.rgt"));
  Click(form, "Command1");
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Corvalen 3.0.5- Solutions To Right Triangles"));
}

// A file may hold several three-line groups, with CRLF or bare LF endings, and only the last group
// is used. An empty file changes no input, still recalculates and still puts its path in the
// caption.
TEST_F(Form1Test, OpenTakesTheLastGroupAndAnEmptyFileRecalculates) {
  Open();
  WriteBytes(Path("six.rgt"), "Side c and side b\r\n5\r\n3\r\nSide b and side a\n6\n8\n");
  Dialogs().openAnswers << Path("six.rgt");
  Trigger(form, "OPenFile");
  EXPECT_EQ(Find<QComboBox>(form, "Combo1")->currentText(), QStringLiteral("Side b and side a"));
  // Sides 6 and 8 give a third side of 10, the square root of 36 + 64.
  EXPECT_EQ(BoxText("Text6"), QStringLiteral(" 10"));

  // The empty file is opened after the six-line one, so 6 and 8 are still in the boxes when it is
  // read, and the check on Text1 shows they were kept.
  WriteBytes(Path("empty.rgt"), "");
  Dialogs().openAnswers << Path("empty.rgt");
  Trigger(form, "OPenFile");
  EXPECT_EQ(BoxText("Text1"), QStringLiteral("6"));
  EXPECT_TRUE(form->ResultsShown());
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Corvalen 3.0.5- ") + Path("empty.rgt"));
}

// A blank line stops the reading: the case and the first value are taken, and the second box is
// left empty.
TEST_F(Form1Test, AnEmptyLineInsideAGroupEndsTheReading) {
  Open();
  WriteBytes(Path("cut.rgt"), "Angle A and side b\r\n5\r\n\r\n9\r\n");
  Dialogs().openAnswers << Path("cut.rgt");
  Trigger(form, "OPenFile");
  EXPECT_EQ(Find<QComboBox>(form, "Combo1")->currentText(), QStringLiteral("Angle A and side b"));
  EXPECT_EQ(BoxText("Text1"), QStringLiteral("5"));
  EXPECT_TRUE(BoxText("Text2").isEmpty());
  // Because of the empty box, the calculation asks for the missing value instead of showing
  // results.
  EXPECT_EQ(Messages().LastText(), QStringLiteral("What is Angle A"));
}

// When the file names the case already chosen, the box the reading never reached keeps its earlier
// value. Here 12 arrives and 4 stays, so the pair solves with no message.
TEST_F(Form1Test, AnEmptyLineInsideAGroupOfTheSameCaseKeepsTheBoxNotReached) {
  Open();
  Solve("Side c and side a", "5", "4");
  WriteBytes(Path("keep.rgt"), "Side c and side a\r\n12\r\n\r\n");
  Dialogs().openAnswers << Path("keep.rgt");
  Trigger(form, "OPenFile");
  EXPECT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
  EXPECT_EQ(BoxText("Text1"), QStringLiteral("12"));
  EXPECT_EQ(BoxText("Text2"), QStringLiteral("4"));
  EXPECT_TRUE(form->ResultsShown());
  EXPECT_EQ(BoxText("Text8"), QStringLiteral(" 4"));
}

TEST_F(Form1Test, BadFilesAreRefusedAndTheWindowKeepsWhatItHad) {
  Open();
  Solve("Angle B and side c", "10", "30");
  const QString title = form->windowTitle();
  // The rows cover an unknown case name, a group cut short, a bad second group, a 2 MiB file, a
  // missing file, and values holding a NUL, a control byte, a tab or the byte 0x81. The NUL row
  // passes its length, 27, explicitly, because a C string would end at the embedded zero byte.
  struct Row {
    const char* name;
    QByteArray bytes;
  } rows[] = {
      {"notacase.rgt", "Side q and side z\r\n1\r\n2\r\n"},
      {"short.rgt", "Side c and side b\r\n5\r\n"},
      {"secondbad.rgt", "Side c and side b\r\n5\r\n3\r\nnonsense\r\n1\r\n2\r\n"},
      {"large.rgt", QByteArray(2 * 1024 * 1024, 'x')},
      {"missing.rgt", QByteArray()},
      // A hidden byte inside a value: the box would show more than is used.
      {"nul.rgt", QByteArray("Side c and side b\r\n5\0003\r\n3\r\n", 27)},
      {"control.rgt", "Side c and side b\r\n5\r\n3\x01\r\n"},
      {"tab.rgt", "Side c and side b\r\n5\t\r\n3\r\n"},
      {"c1.rgt", "Side c and side b\r\n5\x81\r\n3\r\n"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // missing.rgt is never written, so its row opens a path that does not exist.
    if (QByteArray(r.name) != "missing.rgt") WriteBytes(Path(r.name), r.bytes);
    // Clearing before each row makes the message count below belong to that row alone.
    Messages().Clear();
    Dialogs().openAnswers << Path(r.name);
    Trigger(form, "OPenFile");
    // Exactly one message is required. A failure here ends the whole test, so later rows never run
    // against a window already changed.
    ASSERT_EQ(Messages().shown.size(), 1);
    EXPECT_TRUE(Messages().LastText().contains(Path(r.name))) << Messages().LastText().toStdString();
    EXPECT_EQ(Find<QComboBox>(form, "Combo1")->currentText(), QStringLiteral("Angle B and side c"));
    EXPECT_EQ(BoxText("Text1"), QStringLiteral("10"));
    EXPECT_EQ(BoxText("Text2"), QStringLiteral("30"));
    EXPECT_TRUE(form->ResultsShown());
    EXPECT_EQ(form->windowTitle(), title);
  }
  // A cancelled dialog ends the command silently.
  Messages().Clear();
  // Nothing is queued for the open dialog, and the fake answers that as a cancel.
  Trigger(form, "OPenFile");
  EXPECT_TRUE(Messages().shown.isEmpty());
}

// With no shown result, Save As warns with an exclamation icon, and both print commands say there
// is nothing to print, with no icon. Each refusal beeps once, giving three beeps, and no printer
// dialog opens.
TEST_F(Form1Test, SaveAsAndPrintNeedAShownResult) {
  // The settings are written before Open, so the window loads with these values.
  WriteSettings({"DMS=0", "Shape=-1", "Text=0", "Rounding=4"});
  Open();
  Trigger(form, "SaveFileAs");
  EXPECT_EQ(Messages().LastText(), QStringLiteral("The Form Has Not Been Completed!"));
  EXPECT_EQ(Messages().shown.last().icon, MsgIcon::Exclamation);
  Trigger(form, "PrntWin");
  EXPECT_EQ(Messages().LastText(), QStringLiteral("Nothing to Print!"));
  EXPECT_EQ(Messages().shown.last().icon, MsgIcon::None);
  Trigger(form, "PrntPic");
  EXPECT_EQ(Messages().LastText(), QStringLiteral("Nothing to Print!"));
  EXPECT_EQ(Messages().beeps, 3);
  EXPECT_EQ(Dialogs().printerDialogs, 0);

  // With Text On unchecked the value boxes stay empty, but results are shown.
  Solve("Side c and side b", "5", "3");
  Messages().Clear();
  Dialogs().saveAnswers << Path("t.rgt");
  Trigger(form, "SaveFileAs");
  EXPECT_TRUE(Messages().shown.isEmpty());
  EXPECT_TRUE(QFile::exists(Path("t.rgt")));
}

// Saving into folders that do not exist draws one message that the file could not be written. The
// path never reaches the caption, so the next calculation shows the plain title.
TEST_F(Form1Test, AFailedSaveIsReported) {
  Open();
  Solve("Side c and side b", "5", "3");
  Dialogs().saveAnswers << Path("no/such/folder/t.rgt");
  Trigger(form, "SaveFileAs");
  ASSERT_EQ(Messages().shown.size(), 1);
  EXPECT_TRUE(Messages().LastText().contains(QStringLiteral("could not be written")));
  Click(form, "Command1");
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Corvalen 3.0.5- Solutions To Right Triangles"));
}

// A user who may write the folder puts a file at the lock file's name while
// the save writes into another user's file: the file is saved, the window
// goes on as after a save, and the user is told that the file may have been
// changed meanwhile.
TEST_F(Form1Test, ASaveWhoseLockIsTakenMeanwhileIsDoneAndSaysSo) {
  if (!MayBeAnotherUser()) GTEST_SKIP() << "only root can make files of other users and act as them";
  namespace fs = std::filesystem;
  Open();
  Solve("Side c and side b", "5", "3");
  // The folder is opened to every user so the other user can create a file at the lock's name. The
  // target file is made writable by all so that user's save can write into it.
  fs::permissions(".", fs::perms(0777));
  const std::string file = Path("t.rgt").toStdString();
  // The file starts with other contents, so the byte check below proves the whole group was
  // written over them.
  Put(file, "old\r\n");
  fs::permissions(file, fs::perms(0666));
  Messages().Clear();
  {
    // Both guards live only in this block, so the message and file checks below run after they are
    // gone. Taken() confirms the lock name was occupied during the save.
    const LockTakenAt lockTaken("kept", file);
    const ActingAs nobody(kNobody);
    ASSERT_TRUE(nobody.Acting());
    Dialogs().saveAnswers << Path("t.rgt");
    Trigger(form, "SaveFileAs");
    EXPECT_TRUE(lockTaken.Taken());
  }
  ASSERT_EQ(Messages().shown.size(), 1);
  // The one message begins with the words LockLostWords gives for this file, while the file still
  // holds the saved group.
  EXPECT_TRUE(Messages().LastText().toStdString().starts_with(LockLostWords(file)))
      << Messages().LastText().toStdString();
  EXPECT_EQ(Bytes(file), "Side c and side b\r\n5\r\n3\r\n");
  // As after an ordinary save, the next calculation puts the path in the caption.
  Click(form, "Command1");
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Corvalen 3.0.5- ") + Path("t.rgt"));
}

// Inches to millimetres multiplies each length input by 25.4 and writes it with fifteen decimals,
// so 2 becomes 50.800000000000000, while the angle 30 is left alone. The command also calculates,
// switches the result suffix to MM and disables the items for the unit just left.
TEST_F(Form1Test, InchesToMillimetresAndBack) {
  Open();
  Choose(form, "Combo1", QStringLiteral("Angle B and side c"));
  Type(Box(form, "Text1"), QStringLiteral("2"));
  Type(Box(form, "Text2"), QStringLiteral("30"));
  Trigger(form, "Inches2Millimeters");
  EXPECT_EQ(BoxText("Text1"), QStringLiteral("50.800000000000000"));
  EXPECT_EQ(BoxText("Text2"), QStringLiteral("30"));
  EXPECT_TRUE(form->ResultsShown());
  EXPECT_TRUE(Pane(1)->text().endsWith(QStringLiteral(" MM")));
  EXPECT_FALSE(Item(form, "Inches")->isEnabled());
  EXPECT_FALSE(Item(form, "Inches2Millimeters")->isEnabled());
  EXPECT_TRUE(Item(form, "Millimeters2Inches")->isEnabled());

  // Converting back, 50.8 / 25.4 gives 2.000000000000000 and the panes end in In, with Millimeters
  // now disabled.
  Trigger(form, "Millimeters2Inches");
  EXPECT_EQ(BoxText("Text1"), QStringLiteral("2.000000000000000"));
  EXPECT_TRUE(Pane(2)->text().endsWith(QStringLiteral(" In")));
  EXPECT_FALSE(Item(form, "Millimeters")->isEnabled());

  // Both lengths of a two-sides case; no 0 before the point.
  Choose(form, "Combo1", QStringLiteral("Side b and side a"));
  // Both lengths convert: .01 × 25.4 is written as .254000000000000 with no leading zero, and 1
  // becomes 25.400000000000000.
  Type(Box(form, "Text1"), QStringLiteral(".01"));
  Type(Box(form, "Text2"), QStringLiteral("1"));
  Trigger(form, "Inches2Millimeters");
  EXPECT_EQ(BoxText("Text1"), QStringLiteral(".254000000000000"));
  EXPECT_EQ(BoxText("Text2"), QStringLiteral("25.400000000000000"));
}

// With one box empty, nothing is converted and the menu items stay as they were. The calculation's
// question names the missing Angle B.
TEST_F(Form1Test, ConversionWithAnEmptyBoxConvertsNothingAndAsks) {
  Open();
  Choose(form, "Combo1", QStringLiteral("Angle B and side c"));
  Type(Box(form, "Text1"), QStringLiteral("2"));
  Trigger(form, "Inches2Millimeters");
  EXPECT_EQ(BoxText("Text1"), QStringLiteral("2"));
  EXPECT_TRUE(Item(form, "Inches2Millimeters")->isEnabled());
  EXPECT_EQ(Messages().LastText(), QStringLiteral("What is Angle B"));
}

// A length whose conversion is past the range of a number: nothing is
// converted, the one message says why, and no calculation follows.
TEST_F(Form1Test, AConversionPastTheRangeConvertsNothingAndCalculatesNothing) {
  Open();
  Choose(form, "Combo1", QStringLiteral("Side b and side a"));
  // setText puts the text in directly rather than by keys. 1e308 × 25.4 exceeds the largest
  // double, about 1.8e308, so the conversion overflows.
  Box(form, "Text1")->setText(QStringLiteral("1e308"));
  Type(Box(form, "Text2"), QStringLiteral("1"));
  Messages().Clear();
  Trigger(form, "Inches2Millimeters");
  ASSERT_EQ(Messages().shown.size(), 1);
  EXPECT_EQ(Messages().LastText(), QStringLiteral("The Value Is Too Large To Convert."));
  EXPECT_EQ(BoxText("Text1"), QStringLiteral("1e308"));
  EXPECT_FALSE(form->ResultsShown());
  EXPECT_TRUE(Item(form, "Inches2Millimeters")->isEnabled());
}

// Ctrl+C copies from the focused box and Ctrl+V pastes into whichever box has the focus.
TEST_F(Form1Test, CopyAndPasteThroughTheFocusedBox) {
  Open();
  Type(Box(form, "Text1"), QStringLiteral("5"));
  PressKey(form, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(ClipboardText(), QStringLiteral("5"));
  Box(form, "Text2")->setFocus();
  PressKey(form, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(BoxText("Text2"), QStringLiteral("5"));

  // Pasted text is taken only as the box's key rule takes it typed.
  SetClipboardText(QStringLiteral("3x"));
  Messages().Clear();
  PressKey(form, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(BoxText("Text2"), QStringLiteral("5"));
  EXPECT_EQ(Messages().beeps, 1);
  // The paste key pastes over the selection only.
  SetClipboardText(QStringLiteral("3.5"));
  PressKey(form, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(BoxText("Text2"), QStringLiteral("53.5"));
  PressKey(form, Qt::Key_A, Qt::ControlModifier);
  PressKey(form, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(BoxText("Text2"), QStringLiteral("3.5"));

  // A value box can be copied but never pasted into.
  Retype(Box(form, "Text2"), QStringLiteral("3"));
  Click(form, "Command1");
  Box(form, "Text8")->setFocus();
  EXPECT_EQ(Program().focusedBox, QStringLiteral("Text8"));
  Trigger(form, "Copy");
  EXPECT_EQ(ClipboardText(), QStringLiteral(" 4"));
  SetClipboardText(QStringLiteral("9"));
  // Paste is enabled by hand so the trigger reaches the command, showing that the value box itself
  // refuses the text.
  Item(form, "Paste")->setEnabled(true);
  Trigger(form, "Paste");
  EXPECT_EQ(BoxText("Text8"), QStringLiteral(" 4"));

  // The Edit menu offers Paste exactly when the clipboard holds text.
  QMenu* edit = form->MenuNamed(QStringLiteral("Edit"));
  // Emitting aboutToShow runs the same refresh as opening the menu, which sets Paste from the
  // clipboard's contents.
  emit edit->aboutToShow();
  EXPECT_TRUE(Item(form, "Paste")->isEnabled());
  SetClipboardText(QString());
  QGuiApplication::clipboard()->clear();
  emit edit->aboutToShow();
  EXPECT_FALSE(Item(form, "Paste")->isEnabled());

  // With no text on the clipboard Paste changes nothing.
  Box(form, "Text1")->setFocus();
  // Paste is enabled by hand again, since the refresh above just turned it off.
  Item(form, "Paste")->setEnabled(true);
  Messages().Clear();
  Trigger(form, "Paste");
  EXPECT_EQ(BoxText("Text1"), QStringLiteral("5"));
  EXPECT_EQ(Messages().beeps, 1);
}

// The focused input box does not swallow the menu shortcuts: Ctrl+S saves the file and Ctrl+D
// checks DIDMS.
TEST_F(Form1Test, MenuShortcutsReachTheirCommandsFromAnInputBox) {
  Open();
  Solve("Side c and side b", "5", "3");
  Box(form, "Text2")->setFocus();
  Dialogs().saveAnswers << Path("k.rgt");
  PressKey(form, Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(QFile::exists(Path("k.rgt")));
  PressKey(form, Qt::Key_D, Qt::ControlModifier);
  EXPECT_TRUE(Item(form, "DIDMS")->isChecked());
}

TEST_F(Form1Test, PrintWindowAndPicture) {
  Open();
  Solve("Side c and side b", "5", "3");
  // With two copies the fake printer produces one file per copy, each a single page wider than it
  // is high.
  Dialogs().copies = 2;
  Trigger(form, "PrntWin");
  ASSERT_EQ(Dialogs().printedFiles.size(), 2);
  for (const QString& file : Dialogs().printedFiles) {
    const auto pages = PdfPageSizes(file);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_GT(pages[0].width(), pages[0].height());  // the window is wider than high
  }
  ExpectSharpAndWithinTheMargins(Dialogs().printedFiles[0]);

  Dialogs().Clear();
  Trigger(form, "PrntPic");
  ASSERT_EQ(Dialogs().printedFiles.size(), 1);
  const QString text = PdfText(Dialogs().printedFiles[0]);
  EXPECT_TRUE(text.contains(QStringLiteral("Corvalen 3.0.5- Solutions To Right Triangles"))) << text.toStdString();
  ExpectSharpAndWithinTheMargins(Dialogs().printedFiles[0]);
  // The value boxes are back on the figure.
  EXPECT_EQ(Box(form, "Text6")->parentWidget(), Figure());
  EXPECT_TRUE(Box(form, "Text6")->isVisible());
  EXPECT_EQ(BoxText("Text6"), QStringLiteral(" 5"));

  // A cancelled printer dialog prints nothing.
  Dialogs().Clear();
  Dialogs().printerCancels = true;
  Trigger(form, "PrntPic");
  EXPECT_TRUE(Dialogs().printedFiles.isEmpty());
  EXPECT_TRUE(Messages().shown.isEmpty());
}

// Printing to a file puts every copy into one PDF: three copies give three landscape pages, each
// carrying the caption once.
TEST_F(Form1Test, CopiesPrintedToAFileFollowOneAnotherInIt) {
  Open();
  Solve("Side c and side b", "5", "3");
  Dialogs().copies = 3;
  Dialogs().printToFile = QStringLiteral("window.pdf");
  Trigger(form, "PrntWin");
  EXPECT_TRUE(Messages().shown.isEmpty());
  EXPECT_EQ(Dialogs().printedFiles.size(), 1) << "one document";
  const auto pages = PdfPageSizes(Path("window.pdf"));
  ASSERT_EQ(pages.size(), 3);
  for (const QSizeF& page : pages) EXPECT_GT(page.width(), page.height());
  EXPECT_EQ(PdfText(Path("window.pdf")).count(QStringLiteral("Solutions To Right Triangles")), 3);
  ExpectSharpAndWithinTheMargins(Path("window.pdf"));
}

// The bounds of the pixels of about the colour, in the rows that hold at
// least `least` of them (the edges of letters have many colours).
QRect ColourBounds(const QImage& image, const QColor& colour, int tolerance, int least = 1) {
  // A pixel matches when its red, green and blue each lie within the tolerance of the colour. A
  // row adds its matches to the result only when it holds at least `least` of them.
  QRect bounds;
  for (int y = 0; y < image.height(); ++y) {
    QRect row;
    int count = 0;
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (std::abs(c.red() - colour.red()) <= tolerance && std::abs(c.green() - colour.green()) <= tolerance &&
          std::abs(c.blue() - colour.blue()) <= tolerance) {
        // A null QRect drops out of the union, so the first match starts the row's box and later
        // ones widen it.
        row |= QRect(x, y, 1, 1);
        ++count;
      }
    }
    if (count >= least) bounds |= row;
  }
  return bounds;
}

// The caption is printed in the picture print's heading font. The window image then begins just
// below it, at the 18-unit left margin, and reaches the right or the bottom margin.
TEST_F(Form1Test, PrintWindowPutsTheCaptionAboveTheWindow) {
  Open();
  Solve("Side c and side b", "5", "3");
  Trigger(form, "PrntPic");
  // The picture is printed first only to measure its heading's first word.
  const QList<PdfWord> heading = PdfWords(Dialogs().printedFiles.value(0));
  Dialogs().Clear();
  Trigger(form, "PrntWin");
  ASSERT_EQ(Dialogs().printedFiles.size(), 1);
  const QString pdf = Dialogs().printedFiles[0];
  const QList<PdfWord> words = PdfWords(pdf);
  // The extracted words carry no spaces, so the caption is compared with its spaces removed.
  EXPECT_EQ(JoinedWords(words), form->windowTitle().remove(QLatin1Char(' ')));
  ASSERT_FALSE(words.isEmpty());
  ASSERT_FALSE(heading.isEmpty());
  // In the heading's font: the first word as wide and as high.
  EXPECT_NEAR(words[0].box.width(), heading[0].box.width(), 0.1);
  EXPECT_NEAR(words[0].box.height(), heading[0].box.height(), 0.1);
  // The window's image begins under the caption, at the left edge of the
  // printable area, and fills the rest of the page.
  double captionFoot = 0;
  for (const PdfWord& w : words) captionFoot = std::max(captionFoot, w.box.bottom());
  const QImage page = PdfPage(pdf);
  // Only rows with at least 100 pixels within 3 of the window colour count, so scattered pixels at
  // the edges of letters do not widen the box.
  const QRect window = ColourBounds(page, form->palette().window().color(), 3, 100);
  ASSERT_FALSE(window.isEmpty());
  EXPECT_GE(window.top(), captionFoot - 0.5);
  EXPECT_LT(window.top(), captionFoot + 12);
  EXPECT_NEAR(window.left(), 18, 1.5);
  // The image keeps its proportions, so it meets just one of the far margins: its right or bottom
  // edge must lie within 1.5 of the page size minus 18.
  EXPECT_TRUE(std::abs(window.right() + 1 - (page.width() - 18)) < 1.5 ||
              std::abs(window.bottom() + 1 - (page.height() - 18)) < 1.5)
      << window.right() << ", " << window.bottom() << " on a page of " << page.width() << " x " << page.height();
  ExpectSharpAndWithinTheMargins(pdf);
}

// A file in folders whose path makes the window's caption about 150
// characters long.
QString LongPath(const QString& caption, const char* file) {
  // Folder names are appended one at a time until the caption, folder, slash and file name
  // together would reach 150 characters. If the list runs out first, the path stays shorter, which
  // the caller's size assertion catches.
  QString folder = QDir::current().path();
  for (const char* name : {"Customer Orders 2024", "Bracket Assembly Rev C", "Fixture Plates", "Second Operation",
                           "Drilled And Reamed Holes", "Checked By The Shop", "Archive", "Spare", "More"}) {
    if (caption.size() + folder.size() + 1 + static_cast<int>(qstrlen(file)) >= 150) break;
    folder += QLatin1Char('/') + QString::fromLatin1(name);
  }
  // mkpath creates every missing folder along the path.
  EXPECT_TRUE(QDir().mkpath(folder));
  return folder + QLatin1Char('/') + QString::fromLatin1(file);
}

TEST_F(Form1Test, ALongCaptionPrintsWithinThePrintableWidth) {
  Open();
  Solve("Side c and side b", "5", "3");
  // Saving and then calculating puts this long path into the caption that both prints must show.
  const QString path = LongPath(Program().appTitle, "bracket plate.rgt");
  Dialogs().saveAnswers << path;
  Trigger(form, "SaveFileAs");
  Click(form, "Command1");
  const QString caption = form->windowTitle();
  ASSERT_EQ(caption, Program().appTitle + path);
  ASSERT_GE(caption.size(), 150);
  for (const char* item : {"PrntPic", "PrntWin"}) {
    SCOPED_TRACE(item);
    Dialogs().Clear();
    Trigger(form, item);
    ASSERT_EQ(Dialogs().printedFiles.size(), 1);
    const QString pdf = Dialogs().printedFiles[0];
    // The whole caption, on lines within the printable width, above what
    // follows it.
    const QList<PdfWord> words = PdfWords(pdf);
    // The caption with spaces removed is matched against the start of the joined words.
    const QString whole = QString(caption).remove(QLatin1Char(' '));
    EXPECT_TRUE(JoinedWords(words).startsWith(whole)) << JoinedWords(words).toStdString();
    // Nothing is painted over the caption: each of its words shows ink in
    // the lower half of its box too.
    const QImage page = PdfPage(pdf);
    QString read;
    for (const PdfWord& w : words) {
      // Once the words read cover the caption's length, the rest belong to what follows it and are
      // not checked.
      if (read.size() >= whole.size()) break;
      read += w.text;
      int ink = 0;
      // Clipping to the page rectangle keeps every pixel read inside the image.
      const QRect box = w.box.toAlignedRect() & page.rect();
      for (int y = box.center().y(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) ink += qGray(page.pixel(x, y)) < 128;
      EXPECT_GT(ink, 0) << w.text.toStdString();
    }
    ExpectSharpAndWithinTheMargins(pdf);
  }
  EXPECT_TRUE(Messages().shown.isEmpty());
}

TEST_F(Form1Test, APrintedFigureShowsNoSelection) {
  Open();
  Solve("Side c and side b", "5", "3");
  // The value box of angle B takes the focus with its text selected.
  QLineEdit* angleB = Box(form, "Text4");
  // The click gives the box the focus and, as the next asserts require, selects its whole text.
  QTest::mouseClick(angleB, Qt::LeftButton);
  Settle();
  ASSERT_TRUE(angleB->hasFocus());
  ASSERT_EQ(angleB->selectedText(), angleB->text());
  // The active highlight colour is taken from the box. With tolerance 30 and least left at 1, a
  // single pixel near that colour counts as a shown selection.
  const QColor selection = angleB->palette().color(QPalette::Active, QPalette::Highlight);
  const auto selected = [&](const QImage& image) {
    // Converting to RGB32 gives pixelColor one known format for each image taken from the PDF.
    return !ColourBounds(image.convertToFormat(QImage::Format_RGB32), selection, 30).isEmpty();
  };

  Trigger(form, "PrntPic");
  ASSERT_EQ(Dialogs().printedFiles.size(), 1);
  const QList<QImage> boxes = PdfImageFiles(Dialogs().printedFiles[0]);
  ASSERT_FALSE(boxes.isEmpty());
  for (const QImage& box : boxes) EXPECT_FALSE(selected(box)) << box.width() << " x " << box.height();
  // The box keeps its focus and its selection.
  EXPECT_TRUE(angleB->hasFocus());
  EXPECT_EQ(angleB->selectedText(), angleB->text());

  // A picture of the window shows the window as the screen does.
  Dialogs().Clear();
  Trigger(form, "PrntWin");
  ASSERT_EQ(Dialogs().printedFiles.size(), 1);
  const QList<QImage> window = PdfImageFiles(Dialogs().printedFiles[0]);
  // The window print copies the screen, selection included, so at least one of its images must
  // show the highlight.
  EXPECT_TRUE(std::any_of(window.begin(), window.end(), selected));
}

// A write killed before its rename left its scratch file beside the
// settings file; the next write of the settings removes it.
TEST_F(Form1Test, WritingTheSettingsRemovesAStaleScratchFile) {
  // A scratch file is left beside alenr.ini and dated two minutes back, so it is older than any
  // write made during this test.
  WriteBytes(Path("alenr.ini.3f9a0c.tmp"), "DMS=-1\r\n");
  QFile stale(Path("alenr.ini.3f9a0c.tmp"));
  ASSERT_TRUE(stale.open(QIODevice::ReadWrite));
  ASSERT_TRUE(stale.setFileTime(QDateTime::currentDateTime().addSecs(-120), QFileDevice::FileModificationTime));
  stale.close();
  Open();
  // Menu is one of the navigation items that write the settings, which gives the write that must
  // clear the scratch file.
  Trigger(form, "Menu");
  EXPECT_TRUE(QFile::exists(QStringLiteral("alenr.ini")));
  EXPECT_FALSE(QFile::exists(Path("alenr.ini.3f9a0c.tmp")));
}

TEST_F(Form1Test, NavigationWritesTheSettingsBeforeMostSteps) {
  struct Row {
    const char* item;
    const char* target;
    bool writes;
  } rows[] = {
      {"Obl", "Form2", true},        {"BoltHoles", "Form8", true}, {"Sines", "Form12", true}, {"Poly", "Form16", true},
      {"Geometry", "Form17", false}, {"SpdFd", "Form19", false},   {"Menu", "Form11", true},  {"Ext", "Form11", true},
  };
  // Each row opens the window afresh and deletes the settings file before navigating. The file
  // exists afterwards only where writes is true, and in every row this window is hidden and its
  // target shown.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.item);
    Open();
    QFile::remove(QStringLiteral("alenr.ini"));
    Trigger(form, r.item);
    EXPECT_EQ(QFile::exists(QStringLiteral("alenr.ini")), r.writes);
    EXPECT_FALSE(form->isVisible());
    // Loaded returns the window of that name only if it has been loaded, so null means navigation
    // never created the target.
    Form* target = Windows::Instance().Loaded(QString::fromLatin1(r.target));
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(target->isVisible());
    // The target is hidden again so the next row starts with only its own windows shown.
    target->hide();
  }
}

// Only a right click on the figure pops up the Units menu; a left click leaves it closed.
TEST_F(Form1Test, TheUnitsMenuPopsUpOverTheFigure) {
  Open();
  QMenu* units = form->MenuNamed(QStringLiteral("Units"));
  QTest::mouseClick(Figure(), Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_FALSE(units->isVisible());
  QTest::mouseClick(Figure(), Qt::RightButton, {}, QPoint(20, 20));
  EXPECT_TRUE(units->isVisible());
  units->hide();
}

TEST_F(Form1Test, ExternalProgramsAndAbout) {
  Open();
  Trigger(form, "WinCalc");
  Trigger(form, "Convert");
  // Whatever is installed, nothing else changes; when nothing can be
  // started the user is told.
  EXPECT_EQ(System().started.size() + Messages().shown.size(), 2);
  // WithModal runs the trigger and handles the modal About window, Form7, by clicking its
  // Command1. Afterwards the main window is still visible.
  WithModal([&] { Trigger(form, "About"); },
            [](QWidget* about) {
              EXPECT_EQ(about->objectName(), QStringLiteral("Form7"));
              Click(about, "Command1");
            });
  EXPECT_TRUE(form->isVisible());
}

}  // namespace
}  // namespace corvalen::test
