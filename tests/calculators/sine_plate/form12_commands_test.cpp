// The sine plate window's menu commands: files, printing, clipboard and
// navigation.
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>

#include "tests/calculators/sine_plate/form12_fixture.h"

namespace corvalen::test {
namespace {

// The window's caption while no file's path is shown.
const QString kSines = QStringLiteral("Corvalen 3.0.5- Solutions To Sines");

TEST_F(Form12Test, SaveAsWritesTheFiveLinesAndOpenReadsThemInTheOtherType) {
  Open();
  Trigger(form, "SaveFileAs");
  // Saving an unsolved form gives one message and a beep, and the fields of the dialog stub stay
  // untouched.
  ASSERT_EQ(Messages().shown.size(), 1);
  EXPECT_EQ(Messages().LastText(), QStringLiteral("The Form Has Not Been Completed!"));
  EXPECT_EQ(Messages().beeps, 1);
  EXPECT_TRUE(Dialogs().filtersSeen.isEmpty()) << "no dialog opens";
  Messages().Clear();

  // Regular, the initial spacing, 30 degrees.
  Solve(QStringLiteral("30"));
  const QString regular = QDir::current().filePath(QStringLiteral("regular.sin"));
  Dialogs().saveAnswers << regular;
  Trigger(form, "SaveFileAs");
  EXPECT_EQ(Dialogs().filtersSeen.last(), QStringLiteral("Sine Files(*.sin)|*.sin"));
  // The file holds five CRLF-ended lines: spacing, the Regular flag, the Compound flag, the first
  // angle, and the second angle, which is empty for Regular.
  EXPECT_EQ(FileBytes(regular), QByteArray("5\"\r\nTrue\r\nFalse\r\n30\r\n\r\n"));
  EXPECT_EQ(form->windowTitle(), kSines);
  // The save leaves the caption plain; Command1 then shows the program title and saved path, and a
  // second click returns to kSines.
  Click(form, "Command1");
  EXPECT_EQ(form->windowTitle(), Program().appTitle + regular);
  Click(form, "Command1");
  EXPECT_EQ(form->windowTitle(), kSines);

  // Compound, the list item for 10 inches, 20 and 15 degrees.
  Option("Option2")->click();
  Type(Box(form, "Text1"), QStringLiteral("20"));
  Type(Box(form, "Text2"), QStringLiteral("15"));
  // Item 9 is the 10-inch spacing, whose list text " 10\" " keeps its blanks, and the file stores
  // that text exactly.
  Pick(9);
  const QString compound = QDir::current().filePath(QStringLiteral("compound.sin"));
  Dialogs().saveAnswers << compound;
  Trigger(form, "SaveFileAs");
  EXPECT_EQ(FileBytes(compound), QByteArray(" 10\" \r\nFalse\r\nTrue\r\n20\r\n15\r\n"));

  // Each opened in the other type.
  Dialogs().openAnswers << regular;
  Trigger(form, "OPenFile");
  // Opening the Regular file switches the window back from Compound and hides the second angle
  // box.
  EXPECT_TRUE(Option("Option1")->isChecked());
  EXPECT_FALSE(Shown("Text2"));
  EXPECT_EQ(Spacing()->currentText(), QStringLiteral("5\""));
  EXPECT_EQ(BoxText("Text1"), QStringLiteral("30"));
  // The open solves at once: 5 × sin 30 = 2.5000.
  EXPECT_EQ(BoxText("Text3"), QStringLiteral("2.5000"));
  EXPECT_EQ(form->windowTitle(), Program().appTitle + regular);

  Dialogs().openAnswers << compound;
  Trigger(form, "OPenFile");
  EXPECT_TRUE(Option("Option2")->isChecked());
  EXPECT_EQ(Spacing()->currentText(), QStringLiteral(" 10\" "));
  EXPECT_EQ(BoxText("Text1"), QStringLiteral("20"));
  EXPECT_EQ(BoxText("Text2"), QStringLiteral("15"));
  // 10 × sin 15 = 2.5882, shown in the Compound window's extra result box.
  EXPECT_EQ(BoxText("Text4"), QStringLiteral("2.5882"));
  EXPECT_EQ(BoxText("Text3"), QStringLiteral("3.3167"));
  EXPECT_EQ(form->windowTitle(), Program().appTitle + compound);
  Click(form, "Command1");
  EXPECT_EQ(form->windowTitle(), kSines);
  EXPECT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();

  // A cancelled dialog does nothing.
  Dialogs().openAnswers << QString();
  // An empty answer from the dialog stands for Cancel, so the open and the save both return
  // without a message or a caption change.
  Trigger(form, "OPenFile");
  Dialogs().saveAnswers << QString();
  Trigger(form, "SaveFileAs");
  EXPECT_EQ(form->windowTitle(), kSines);
  EXPECT_TRUE(Messages().shown.isEmpty());
}

TEST_F(Form12Test, OpenTakesFilesThatEndEarlyOrHoldSeveralGroups) {
  Open();
  // The window starts solved at 5" and 45 degrees. So the file with an empty first line keeps
  // those values and shows 5 × sin 45 = 3.5355.
  Solve(QStringLiteral("45"));
  struct Row {
    const char* name;
    QByteArray bytes;
    bool compound;
    const char *spacing, *a, *b, *bottom;
  } rows[] = {
      // An empty first line: the window's own values are calculated again.
      {"empty.sin", "\r\n2\"\r\n", false, "5\"", "45", "", "3.5355"},
      // LF line ends, a number as truth value, and a second group that wins.
      {"two.sin", "5\"\nTrue\nFalse\n30\n\n", false, "5\"", "30", "", "2.5000"},
      {"groups.sin", " 1\" \n0\n-1\n30\n20\n 2\" \nfalse\ntrue\n45\n45\n", true, " 2\" ", "45", "45", "1.1547"},
      // The spacing alone, then an empty line.
      {"spacing.sin", "10\"\r\n\r\n", true, "10\"", "45", "45", "5.7735"},
  };
  // Rows run in order on the same window. spacing.sin therefore keeps the Compound type and the 45
  // and 45 left by groups.sin, and only the spacing changes: 1.1547 at 2" becomes 5.7735 at 10".
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const QString path = QDir::current().filePath(QString::fromLatin1(r.name));
    ASSERT_TRUE(WriteBytes(path, r.bytes));
    Dialogs().openAnswers << path;
    Trigger(form, "OPenFile");
    EXPECT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
    EXPECT_EQ(Option("Option2")->isChecked(), r.compound);
    EXPECT_EQ(Spacing()->currentText(), QString::fromLatin1(r.spacing));
    EXPECT_EQ(BoxText("Text1"), QString::fromLatin1(r.a));
    EXPECT_EQ(BoxText("Text2"), QString::fromLatin1(r.b));
    EXPECT_EQ(BoxText("Text3"), QString::fromLatin1(r.bottom));
    EXPECT_EQ(form->windowTitle(), Program().appTitle + path);
  }
}

TEST_F(Form12Test, OpenRefusesABadFileWholeAndChangesNothing) {
  Open();
  Option("Option2")->click();
  // Before any open the window holds Compound, 30 and 20, solved and switched to millimetres, and
  // every refused file must leave exactly that.
  Solve(QStringLiteral("30"), QStringLiteral("20"));
  Trigger(form, "Inches2Millimeters");
  struct Row {
    const char* name;
    QByteArray bytes;  // empty: no such file
  } rows[] = {
      {"missing.sin", {}},
      {"three.sin", "2\"\r\nTrue\r\nFalse\r\n"},
      {"yes.sin", "2\"\r\nYes\r\nFalse\r\n30\r\n\r\n"},
      {"both.sin", "2\"\r\nTrue\r\nTrue\r\n30\r\n20\r\n"},
      {"neither.sin", "2\"\r\nFalse\r\nFalse\r\n30\r\n20\r\n"},
      {"late.sin", "2\"\r\nTrue\r\nFalse\r\n30\r\n40\r\n2\"\r\nTrue\r\n"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const QString path = QDir::current().filePath(QString::fromLatin1(r.name));
    // missing.sin has no bytes in its row, so it is never written and the open finds no file.
    if (!r.bytes.isEmpty()) {
      ASSERT_TRUE(WriteBytes(path, r.bytes));
    }
    Messages().Clear();
    Dialogs().openAnswers << path;
    Trigger(form, "OPenFile");
    ASSERT_EQ(Messages().shown.size(), 1);
    // Each refusal gives exactly one message, and it names the file's path.
    EXPECT_TRUE(Messages().LastText().contains(path)) << Messages().LastText().toStdString();
    EXPECT_TRUE(Option("Option2")->isChecked());
    EXPECT_EQ(Spacing()->currentText(), QStringLiteral("5\""));
    EXPECT_EQ(BoxText("Text1"), QStringLiteral("30"));
    EXPECT_EQ(BoxText("Text2"), QStringLiteral("20"));
    EXPECT_EQ(BoxText("Text3"), QStringLiteral("60.5626"));
    // The unit pane still reads Millimeters, so a refused file does not reset the unit either.
    EXPECT_EQ(PaneText(), QStringLiteral("Millimeters"));
  }
  // The refused file's path never reaches the caption.
  Click(form, "Command1");
  EXPECT_EQ(form->windowTitle(), kSines);
}

TEST_F(Form12Test, ASaveThatFailsIsReported) {
  Open();
  Solve(QStringLiteral("30"));
  // The folder does not exist, so the write cannot succeed, and the message names the path.
  const QString path = QDir::current().filePath(QStringLiteral("no/such/folder/set.sin"));
  Dialogs().saveAnswers << path;
  Trigger(form, "SaveFileAs");
  ASSERT_EQ(Messages().shown.size(), 1);
  EXPECT_TRUE(Messages().LastText().contains(path)) << Messages().LastText().toStdString();
  Click(form, "Command1");
  // A failed save never puts the path into the caption.
  EXPECT_EQ(form->windowTitle(), kSines);
}

TEST_F(Form12Test, PrintWindowPrintsOneLandscapePagePerCopy) {
  Open();
  // With nothing solved, printing shows a message and beeps before any printer dialog opens.
  Trigger(form, "PrintSine");
  ASSERT_EQ(Messages().shown.size(), 1);
  EXPECT_EQ(Messages().LastText(), QStringLiteral("Nothing to Print!"));
  EXPECT_EQ(Messages().beeps, 1);
  EXPECT_EQ(Dialogs().printerDialogs, 0);

  Solve(QStringLiteral("30"));
  Messages().Clear();
  Dialogs().copies = 3;
  // Ctrl+W reaches the same print command as the PrintSine item.
  PressKey(form, Qt::Key_W, Qt::ControlModifier);
  ASSERT_EQ(Dialogs().printedFiles.size(), 3);
  for (const QString& file : Dialogs().printedFiles) {
    const auto pages = PdfPageSizes(file);
    ASSERT_EQ(pages.size(), 1);
    // Each copy is checked to be a single page wider than it is tall.
    EXPECT_GT(pages[0].width(), pages[0].height());
  }
  ExpectSharpAndWithinTheMargins(Dialogs().printedFiles[0]);
  EXPECT_TRUE(Messages().shown.isEmpty());

  Dialogs().printerCancels = true;
  // A cancelled printer dialog adds no file to the three already printed and shows no message.
  Trigger(form, "PrintSine");
  EXPECT_EQ(Dialogs().printedFiles.size(), 3);
  EXPECT_TRUE(Messages().shown.isEmpty());
}

TEST_F(Form12Test, CopyAndPaste) {
  Open();
  // The window must be active for the key presses below to reach it.
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  QClipboard* clipboard = QGuiApplication::clipboard();
  Solve(QStringLiteral("30"));

  Box(form, "Text3")->setFocus();
  PressKey(form, Qt::Key_C, Qt::ControlModifier);
  // Copy takes the focused box's text, here the result box.
  EXPECT_EQ(clipboard->text(), QStringLiteral("2.5000"));
  // Paste never writes into a result, even with the Edit menu opened.
  clipboard->setText(QStringLiteral("99"));
  QMenu* edit = form->MenuNamed(QStringLiteral("Edit"));
  // Paste is checked to be enabled after the Edit menu has been opened and hidden, and still
  // leaves the result box unchanged.
  edit->popup(QPoint());
  edit->hide();
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  EXPECT_TRUE(Item(form, "Paste")->isEnabled());
  PressKey(form, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(BoxText("Text3"), QStringLiteral("2.5000"));
  // The paste into the result changed nothing, so the results stay shown.
  EXPECT_TRUE(form->ResultsShown());

  // Letters pasted into an angle: refused with a beep, as typed ones are.
  clipboard->setText(QStringLiteral("abc"));
  Box(form, "Text1")->setFocus();
  Messages().Clear();
  PressKey(form, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(BoxText("Text1"), QStringLiteral("30"));
  // One beep, and the angle keeps its 30.
  EXPECT_EQ(Messages().beeps, 1);
  EXPECT_TRUE(form->ResultsShown());
  // An angle pasted: in it goes, the results go.
  clipboard->setText(QStringLiteral("45"));
  PressKey(form, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(BoxText("Text1"), QStringLiteral("45"));
  // A pasted angle replaces the old one and clears the results until the next solve.
  EXPECT_FALSE(form->ResultsShown());
  // An angle in degrees and minutes, as the other windows copy it: taken
  // without the blank of its sign place, and read as 30.25 degrees.
  clipboard->setText(QStringLiteral(" 30\u00B0  15'"));
  // Ctrl+A selects the box's text so the paste replaces it rather than adding to it.
  PressKey(form, Qt::Key_A, Qt::ControlModifier);
  PressKey(form, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(BoxText("Text1"), QStringLiteral("30\u00B0  15'"));
  Click(form, "Command1");
  // 30° 15' is 30 + 15 / 60 = 30.25 degrees, written back with a blank in its sign place once
  // Command1 solves.
  EXPECT_EQ(BoxText("Text1"), QStringLiteral(" 30.25"));
  // 5 × sin 30.25 = 2.5189.
  EXPECT_EQ(BoxText("Text3"), QStringLiteral("2.5189"));

  // An empty clipboard changes nothing.
  Retype(Box(form, "Text1"), QStringLiteral("30"));
  Click(form, "Command1");
  clipboard->clear();
  // With the clipboard cleared, paste keeps the angle and the results.
  PressKey(form, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(BoxText("Text1"), QStringLiteral("30"));
  EXPECT_TRUE(form->ResultsShown());

  // A box of another window: nothing copied, nothing pasted.
  clipboard->setText(QStringLiteral("12"));
  // The focused box is set by name to one this window lacks, so copy leaves the clipboard alone
  // and paste writes nowhere.
  Program().focusedBox = QStringLiteral("Text6");
  PressKey(form, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(clipboard->text(), QStringLiteral("12"));
  PressKey(form, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(BoxText("Text1"), QStringLiteral("30"));

  // The top angle of a Compound set-up, hidden again by "Regular", takes
  // nothing.
  Option("Option2")->click();
  Box(form, "Text2")->setFocus();
  Option("Option1")->click();
  Solve(QStringLiteral("30"));
  // Text2 is hidden now but is named as the focused box, and paste still leaves it empty and the
  // results shown.
  Program().focusedBox = QStringLiteral("Text2");
  PressKey(form, Qt::Key_V, Qt::ControlModifier);
  EXPECT_TRUE(BoxText("Text2").isEmpty());
  EXPECT_TRUE(form->ResultsShown());
}

TEST_F(Form12Test, ExitMenuAndTheCloseBoxShowTheMainMenu) {
  for (const char* way : {"Exit", "Menu", "close box"}) {
    SCOPED_TRACE(way);
    Open();
    Solve(QStringLiteral("30"));
    if (QByteArray(way) == "close box") {
      form->close();
    } else {
      Trigger(form, way);
    }
    Settle();
    EXPECT_EQ(VisibleWindows(), QStringList{QStringLiteral("Form11")});
    // Exit and Menu keep the window loaded with its values, while the close box unloads it, so it
    // opens again empty and unsolved.
    const bool unloaded = QByteArray(way) == "close box";
    EXPECT_EQ(Windows::Instance().Loaded(QStringLiteral("Form12")) == nullptr, unloaded);
    Open();
    EXPECT_EQ(BoxText("Text1"), unloaded ? QString() : QStringLiteral("30"));
    EXPECT_EQ(form->ResultsShown(), !unloaded);
  }
  // None of the three ways leaves an alenr.ini file in the current folder.
  EXPECT_FALSE(QFile::exists(QStringLiteral("alenr.ini")));
}

TEST_F(Form12Test, TheNavigateMenu) {
  Open();
  QStringList items;
  for (QAction* a : form->MenuNamed(QStringLiteral("Navigate"))->actions()) items << a->objectName();
  // The expected names, in menu order, include break1 among the actions.
  EXPECT_EQ(items, (QStringList{"RightTri", "Oblique", "BoltCirc", "Poly", "Geometry", "SpdFd", "Menu", "break1",
                                "WinCalc", "Convert"}));
  Solve(QStringLiteral("30"));
  Trigger(form, "BoltCirc");
  Settle();
  EXPECT_EQ(VisibleWindows(), QStringList{QStringLiteral("Form8")});
  // F5 in Form8 brings this window back with its result kept.
  PressKey(Windows::Instance().Loaded(QStringLiteral("Form8")), Qt::Key_F5);
  Settle();
  EXPECT_EQ(VisibleWindows(), QStringList{QStringLiteral("Form12")});
  EXPECT_EQ(BoxText("Text3"), QStringLiteral("2.5000")) << "the window kept its result";
  Trigger(form, "WinCalc");
  // WinCalc leaves this window visible.
  EXPECT_TRUE(form->isVisible());
}

}  // namespace
}  // namespace corvalen::test
