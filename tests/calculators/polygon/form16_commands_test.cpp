// The polygon window's menu commands: files, printing, clipboard, units and
// navigation.
#include <QClipboard>
#include <QDir>
#include <QMenu>
#include <QMenuBar>

#include "tests/calculators/polygon/form16_fixture.h"

namespace corvalen::test {
namespace {

// Before any calculation Save As only warns and beeps, and no file dialog opens, as the empty
// filtersSeen shows. After a calculation the file holds seven CRLF-ended lines: the count, five
// True/False option lines and the dimension text as typed.
TEST_F(Form16Test, SaveAsWritesTheSevenLinesAndOpenRestoresThem) {
  Open();
  Trigger(form, "SaveFileAs");
  ASSERT_EQ(Messages().shown.size(), 1);
  EXPECT_EQ(Messages().LastText(), QStringLiteral("The Form Has Not Been Completed!"));
  EXPECT_EQ(Messages().shown.last().icon, MsgIcon::None);
  EXPECT_EQ(Messages().beeps, 1);
  EXPECT_TRUE(Dialogs().filtersSeen.isEmpty());

  Solve(QStringLiteral("6"), 4, 1, QStringLiteral("1.5"));
  const QString path = QDir::current().filePath(QStringLiteral("hex.pgf"));
  Dialogs().saveAnswers << path;
  Trigger(form, "SaveFileAs");
  EXPECT_EQ(Dialogs().filtersSeen.last(), QStringLiteral("Polygon Files(*.pgf)|*.pgf"));
  // The bytes are compared whole, so the capitalised True/False, the CRLF endings and the final
  // line ending are all part of the format.
  EXPECT_EQ(FileBytes(path), QByteArray("6\r\nTrue\r\nFalse\r\nTrue\r\nFalse\r\nFalse\r\n1.5\r\n"));
  EXPECT_EQ(form->windowTitle(), kPolygonTitle) << "Save As does not calculate";

  // Save As, then an empty dimension: the caption takes the path before the
  // message; the next calculation shows the window's title.
  Dimension()->clear();
  // onShow runs while the message is up, so it checks the caption at that moment: the application
  // title followed by the saved path. It is reset before the next click, so later messages are not
  // checked against it.
  Messages().onShow = [this, path](const Message&) { EXPECT_EQ(form->windowTitle(), Program().appTitle + path); };
  Click(form, "Command1");
  Messages().onShow = nullptr;
  Type(Dimension(), QStringLiteral("2"));
  Click(form, "Command1");
  EXPECT_EQ(form->windowTitle(), kPolygonTitle);

  // Into a window of 5 sides, "Across 1 Flat and 1 Sharp Corner", no
  // dimension.
  Pick(QStringLiteral("5"));
  // Picking 5 sides leaves Option(2) checked; the file's count of 6 must override that.
  ASSERT_TRUE(Option(2)->isChecked());
  Messages().Clear();
  Dialogs().openAnswers << path;
  Trigger(form, "OpenFile");
  EXPECT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
  EXPECT_EQ(Sides()->currentText(), QStringLiteral("6"));
  EXPECT_TRUE(Option(4)->isChecked());
  EXPECT_TRUE(Option(1)->isChecked());
  // With the even count from the file, Option(2) is disabled.
  EXPECT_FALSE(Option(2)->isEnabled());
  EXPECT_EQ(Dimension()->text(), QStringLiteral("1.5"));
  // The open recalculates at once: 1.7321 is the dimension 1.5 times 2 ÷ √3, the same ratio by
  // which 1 gives 1.1547 elsewhere in this file.
  EXPECT_EQ(Result(), QStringLiteral("1.7321"));
  EXPECT_EQ(form->windowTitle(), Program().appTitle + path);
  // A calculation after opening replaces the path in the caption with the polygon title.
  Click(form, "Command1");
  EXPECT_EQ(form->windowTitle(), kPolygonTitle);
}

// Each row writes a file, opens it and checks the count, the checked option of each group, the
// dimension text and the result. Options 4 and 5 form one group and options 1 to 3 the other.
// Across the rows, lines two to six set options 4, 5, 1, 3 and 2 in that order.
TEST_F(Form16Test, OpenAppliesEachLineThroughItsControl) {
  Open();
  const QString path = QDir::current().filePath(QStringLiteral("in.pgf"));
  struct Row {
    const char* what;
    QStringList lines;
    const char* sides;
    int result, dimension;
    const char* text1;
    const char* text2;
  } rows[] = {
      {"circumscribed across one flat", {"4", "0", "-1", "0", "True", "0", "2"}, "4", 5, 3, "2", "2.0000"},
      {"the last of two groups",
       {"4", "True", "False", "True", "False", "False", "1", "3", "False", "True", "False", "False", "True", "3"},
       "3", 5, 2, "3", "2.0000"},
      // Lines before an empty line are applied; then the calculation.
      {"stopped by an empty line", {"5", "True", "False", ""}, "5", 4, 2, "", ""},
      // An empty file: the calculation runs on what the window shows.
      {"empty", {}, "5", 4, 2, "", ""},
      // "Across Flats" chosen for an odd count is put right by the count.
      {"across flats for five sides", {"5", "True", "False", "True", "False", "False", "1"}, "5", 4, 2, "1", "1.1056"},
  };
  // The same path is rewritten for every row, so each open reads only that row's lines.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // Row one shows that 0 and -1 are read in option lines just as False and True are. Row two
    // shows that a second seven-line group replaces the first.
    WriteLines(path, r.lines);
    Messages().Clear();
    Dialogs().openAnswers << path;
    Trigger(form, "OpenFile");
    EXPECT_EQ(Sides()->currentText(), QString::fromLatin1(r.sides));
    EXPECT_TRUE(Option(r.result)->isChecked());
    EXPECT_TRUE(Option(r.dimension)->isChecked());
    EXPECT_EQ(Dimension()->text(), QString::fromLatin1(r.text1));
    EXPECT_EQ(Result(), QString::fromLatin1(r.text2));
    // An empty dimension means the calculation ran without one and warned. Every other row must
    // open with no message at all.
    if (QByteArray(r.text1).isEmpty()) {
      EXPECT_EQ(Messages().LastText(), QStringLiteral("The Form Has Not Been Completed!"));
    } else {
      EXPECT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
    }
  }
}

// Each row is a file the open refuses. The faults are: a missing file, one ending inside a group
// (three lines, or a second group cut short), a count of 40 or 2, an option line that is no
// boolean, no option of 4 and 5, or two of options 1 to 3. Every refusal shows one message naming
// the path and beeps once. The window keeps its solved 8-sided state, so no line of a refused file
// is applied.
TEST_F(Form16Test, AFileThatCannotBeTakenLeavesTheWindowAsItWas) {
  Open();
  Solve(QStringLiteral("8"), 5, 3, QStringLiteral("1"));
  const QString shown = Result();
  struct Row {
    const char* name;
    QStringList lines;
    bool create;
  } rows[] = {
      {"missing.pgf", {}, false},
      {"three.pgf", {"6", "True", "False"}, true},
      {"forty.pgf", {"40", "True", "False", "True", "False", "False", "1"}, true},
      {"two.pgf", {"2", "True", "False", "True", "False", "False", "1"}, true},
      {"maybe.pgf", {"6", "True", "False", "Maybe", "False", "False", "1"}, true},
      {"none.pgf", {"6", "False", "False", "True", "False", "False", "1"}, true},
      {"both.pgf", {"6", "True", "False", "True", "True", "False", "1"}, true},
      {"late.pgf", {"6", "True", "False", "True", "False", "False", "1", "7", "True", "True"}, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const QString path = QDir::current().filePath(QString::fromLatin1(r.name));
    // missing.pgf is never written, so its open meets a file that does not exist.
    if (r.create) WriteLines(path, r.lines);
    Messages().Clear();
    Dialogs().openAnswers << path;
    Trigger(form, "OpenFile");
    ASSERT_EQ(Messages().shown.size(), 1);
    EXPECT_TRUE(Messages().LastText().contains(path)) << Messages().LastText().toStdString();
    EXPECT_EQ(Messages().beeps, 1);
    EXPECT_EQ(Sides()->currentText(), QStringLiteral("8"));
    EXPECT_TRUE(Option(5)->isChecked());
    EXPECT_TRUE(Option(3)->isChecked());
    EXPECT_EQ(Dimension()->text(), QStringLiteral("1"));
    EXPECT_EQ(Result(), shown);
  }
  // The refused file's path never reaches the caption; a cancelled dialog
  // does nothing.
  Messages().Clear();
  // No path is queued for the dialog here, and the open shows no message.
  Trigger(form, "OpenFile");
  EXPECT_TRUE(Messages().shown.isEmpty());
  // The click recalculates, and the caption then shows the polygon title, never a refused path.
  Click(form, "Command1");
  EXPECT_EQ(form->windowTitle(), kPolygonTitle);
}

// The path's folders do not exist, so the write fails. The message names the path, and the next
// calculation still shows the polygon title because no path was taken into the caption.
TEST_F(Form16Test, ASaveThatFailsIsToldAndKeepsTheCaption) {
  Open();
  Solve(QStringLiteral("6"), 4, 1, QStringLiteral("1"));
  const QString path = QDir::current().filePath(QStringLiteral("no/such/folder/hex.pgf"));
  Dialogs().saveAnswers << path;
  Trigger(form, "SaveFileAs");
  ASSERT_EQ(Messages().shown.size(), 1);
  EXPECT_TRUE(Messages().LastText().contains(path)) << Messages().LastText().toStdString();
  Click(form, "Command1");
  EXPECT_EQ(form->windowTitle(), kPolygonTitle);
}

// Printing with nothing solved shows a message and never opens the printer dialog. With copies set
// to 3, Ctrl+W yields three separate files of one page each, not one file of three pages.
TEST_F(Form16Test, PrintWindowPrintsOneDocumentACopy) {
  Open();
  Trigger(form, "Print");
  ASSERT_EQ(Messages().shown.size(), 1);
  EXPECT_EQ(Messages().LastText(), QStringLiteral("Nothing to Print!"));
  EXPECT_EQ(Dialogs().printerDialogs, 0);

  Solve(QStringLiteral("6"), 4, 1, QStringLiteral("1"));
  Dialogs().copies = 3;
  PressKey(form, Qt::Key_W, Qt::ControlModifier);
  ASSERT_EQ(Dialogs().printedFiles.size(), 3);
  for (const QString& file : Dialogs().printedFiles) {
    const QList<QSizeF> pages = PdfPageSizes(file);
    ASSERT_EQ(pages.size(), 1) << file.toStdString();
    EXPECT_GT(pages[0].width(), pages[0].height()) << "a window wider than high prints in landscape";
  }
  // Sharpness and margins are checked on the first copy only.
  ExpectSharpAndWithinTheMargins(Dialogs().printedFiles[0]);
  // A cancelled printer dialog adds no file, so the count stays at 3.
  Dialogs().printerCancels = true;
  Trigger(form, "Print");
  EXPECT_EQ(Dialogs().printedFiles.size(), 3);
}

// Ctrl+C copies from whichever box has the focus: the result after a calculation, or the dimension
// once it is focused.
TEST_F(Form16Test, CopyAndPasteThroughTheirKeys) {
  Open();
  Solve(QStringLiteral("6"), 4, 1, QStringLiteral("1"));
  QClipboard* clipboard = QGuiApplication::clipboard();

  // The result has the focus after the calculation.
  PressKey(form, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(clipboard->text(), QStringLiteral("1.1547"));
  // Paste never writes into the result.
  clipboard->setText(QStringLiteral("99"));
  // Ctrl+V while the result is focused leaves the result as it was.
  PressKey(form, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Result(), QStringLiteral("1.1547"));

  Dimension()->setFocus();
  PressKey(form, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(clipboard->text(), QStringLiteral("1"));
  // A text the dimension's keys would refuse: a beep, and nothing changes.
  clipboard->setText(QStringLiteral("2 inches"));
  Messages().Clear();
  // Pasting a text with letters beeps once and leaves both the dimension and the result untouched.
  PressKey(form, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Dimension()->text(), QStringLiteral("1"));
  EXPECT_EQ(Messages().beeps, 1);
  EXPECT_FALSE(Result().isEmpty());
  clipboard->setText(QStringLiteral("2"));
  // A pasted number counts as an edit, so the result clears until Command1 calculates again: 2
  // gives 2.3094, twice the 1.1547 of a dimension of 1.
  PressKey(form, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Dimension()->text(), QStringLiteral("2"));
  EXPECT_TRUE(Result().isEmpty()) << "a paste is an edit";
  Click(form, "Command1");
  EXPECT_EQ(Result(), QStringLiteral("2.3094"));

  // No text on the clipboard: the dimension stays.
  clipboard->clear();
  Dimension()->setFocus();
  // With the clipboard cleared, a paste changes nothing.
  PressKey(form, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Dimension()->text(), QStringLiteral("2"));
}

// A dimension whose conversion is past the range of a number: nothing is
// converted, the message says why, and no calculation follows.
TEST_F(Form16Test, AConversionPastTheRangeConvertsNothing) {
  // 1e308 times 25.4 passes the double range on the way to millimetres, and 1E999 is past it
  // already as typed. In both cases the text stays and the result stays empty. Neither unit flag
  // is set, and all four unit items remain enabled.
  Open();
  const struct {
    const char* dimension;
    const char* command;
  } cases[] = {{"1e308", "Inch2MM"}, {"1E999", "MM2Inch"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dimension);
    // Each round solves afresh, so the second case does not start from the first case's state.
    Solve(QStringLiteral("6"), 4, 1, QStringLiteral("1"));
    Dimension()->setText(QString::fromLatin1(c.dimension));
    Messages().Clear();
    Trigger(form, c.command);
    EXPECT_EQ(Messages().LastText(), QStringLiteral("The Value Is Too Large To Convert."));
    EXPECT_EQ(Messages().shown.size(), 1);
    EXPECT_EQ(Messages().beeps, 1);
    EXPECT_EQ(Dimension()->text(), QString::fromLatin1(c.dimension));
    EXPECT_TRUE(Result().isEmpty());
    EXPECT_FALSE(form->UnitState().inMillimeters || form->UnitState().inInches);
    for (const char* item : {"Inch2", "Inch2MM", "Mill2", "MM2Inch"})
      EXPECT_TRUE(Item(form, item)->isEnabled()) << item;
  }
}

// Before a calculation, the unit command warns and keeps its item enabled. After one, Ctrl+M
// multiplies the dimension by 25.4, writes it with 15 decimals and recalculates. So 1 becomes
// 25.400000000000000, and the result becomes 29.3294, which is 25.4 × 1.1547.
TEST_F(Form16Test, TheUnitCommands) {
  Open();
  Trigger(form, "Inch2MM");
  ASSERT_EQ(Messages().shown.size(), 1);
  EXPECT_EQ(Messages().LastText(), QStringLiteral("The Form Has Not Been Completed!"));
  EXPECT_TRUE(Item(form, "Inch2MM")->isEnabled());

  Solve(QStringLiteral("6"), 4, 1, QStringLiteral("1"));
  Messages().Clear();
  PressKey(form, Qt::Key_M, Qt::ControlModifier);
  EXPECT_EQ(Dimension()->text(), QStringLiteral("25.400000000000000"));
  EXPECT_EQ(Result(), QStringLiteral("29.3294"));
  EXPECT_TRUE(Pane(2)->text().endsWith(QStringLiteral(" MM "))) << Pane(2)->text().toStdString();
  EXPECT_TRUE(form->UnitState().inMillimeters);
  // Once in millimetres, the two items that lead to millimetres are disabled and the two that lead
  // back to inches are enabled.
  EXPECT_FALSE(Item(form, "Inch2")->isEnabled());
  EXPECT_FALSE(Item(form, "Inch2MM")->isEnabled());
  EXPECT_TRUE(Item(form, "Mill2")->isEnabled());
  EXPECT_TRUE(Item(form, "MM2Inch")->isEnabled());
  // The same way again: not offered, nothing changes.
  PressKey(form, Qt::Key_M, Qt::ControlModifier);
  // A second Ctrl+M is not offered: no message and no change to the text.
  EXPECT_EQ(Dimension()->text(), QStringLiteral("25.400000000000000"));
  EXPECT_TRUE(Messages().shown.isEmpty());

  PressKey(form, Qt::Key_I, Qt::ControlModifier);
  EXPECT_EQ(Dimension()->text(), QStringLiteral("1.000000000000000"));
  EXPECT_EQ(Result(), QStringLiteral("1.1547"));
  EXPECT_TRUE(Pane(3)->text().endsWith(QStringLiteral(" In ")));
  EXPECT_TRUE(form->UnitState().inInches);
  EXPECT_FALSE(Item(form, "MM2Inch")->isEnabled());

  // An edit clears the result and the flags and enables every unit item.
  Retype(Dimension(), QStringLiteral("1"));
  // The edit alone clears the result and the inch flag; no command is needed.
  EXPECT_TRUE(Result().isEmpty());
  EXPECT_FALSE(form->UnitState().inInches);
  for (const char* item : {"Inch2", "Inch2MM", "Mill2", "MM2Inch"}) EXPECT_TRUE(Item(form, item)->isEnabled()) << item;
  // 1 / 25.4 = .03937007874015748...: rounded once, to 15 decimals.
  PressKey(form, Qt::Key_I, Qt::ControlModifier);
  EXPECT_EQ(Dimension()->text(), QStringLiteral(".039370078740157"));
  EXPECT_EQ(Result(), QStringLiteral(".0455"));
}

// The result the program writes is never left selected, whichever way the
// unit command comes: its key, its menu item, the pop-up menu.
TEST_F(Form16Test, TheResultIsNotSelectedAfterAUnitCommand) {
  // Fifteen ways cross five focus positions with three routes to the command. way / 3 picks the
  // focus: none, the result, the dimension, the count list's edit, or an option. way % 3 picks the
  // route: the key, the menu by mouse, or triggering the action directly. Each way converts to
  // millimetres and then back to inches, so every pair ends in inches and expects the same two
  // results.
  Open();
  Solve(QStringLiteral("36"), 4, 1, QStringLiteral("99999.123456789012345"));
  ASSERT_FALSE(Result().isEmpty());
  EXPECT_FALSE(Box(form, "Text2")->hasSelectedText());
  // Through the menu bar with the mouse, as the user does.
  const auto fromMenu = [this](const char* menuName, const char* item) {
    QMenuBar* bar = form->menuBar();
    QMenu* menu = form->MenuNamed(QString::fromLatin1(menuName));
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QAction* action = Item(form, item);
    QMenu* sub = nullptr;
    for (QAction* a : menu->actions())
      if (a->menu() && a->menu()->actions().contains(action)) sub = a->menu();
    ASSERT_NE(sub, nullptr);
    QTest::mouseMove(menu, menu->actionGeometry(sub->menuAction()).center());
    // Making the submenu's action active as well as hovering over it makes the Right key open that
    // submenu.
    menu->setActiveAction(sub->menuAction());
    QTest::keyClick(menu, Qt::Key_Right);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sub));
    QTest::mouseMove(sub, sub->actionGeometry(action).center());
    QTest::mouseClick(sub, Qt::LeftButton, {}, sub->actionGeometry(action).center());
    QTest::qWait(50);
  };
  for (int way = 0; way < 15; ++way) {
    for (bool toMillimeters : {true, false}) {
      // The focus where the user left it: the result, the dimension, the
      // count list, an option.
      if (way / 3 == 1) QTest::mouseClick(Box(form, "Text2"), Qt::LeftButton);
      if (way / 3 == 2) QTest::mouseClick(Dimension(), Qt::LeftButton);
      if (way / 3 == 3) QTest::mouseClick(Sides()->lineEdit(), Qt::LeftButton);
      if (way / 3 == 4) Option(1)->setFocus(Qt::TabFocusReason);
      QTest::qWait(20);
      if (way % 3 == 0) PressKey(form, toMillimeters ? Qt::Key_M : Qt::Key_I, Qt::ControlModifier);
      if (way % 3 == 1) fromMenu("Units", toMillimeters ? "Inch2MM" : "MM2Inch");
      if (way % 3 == 2) Trigger(form, toMillimeters ? "Inch2MM" : "MM2Inch");
      QTest::qWait(20);
      // 100381.1039 is the inch result for a dimension of 99999.123456789012345, and 2549680.0381
      // is that result times 25.4, to four decimals.
      EXPECT_EQ(Result(), toMillimeters ? QStringLiteral("2549680.0381") : QStringLiteral("100381.1039"));
      EXPECT_FALSE(Box(form, "Text2")->hasSelectedText()) << "way " << way << (toMillimeters ? " to mm" : " to in");
    }
  }
}

// A lone "." is no number. The unit command warns once, converts nothing, sets no flag and keeps
// Inch2MM enabled.
TEST_F(Form16Test, AUnitCommandConvertsNoDimensionWithoutANumber) {
  Open();
  Solve(QStringLiteral("6"), 4, 1, QStringLiteral("1"));
  Retype(Dimension(), QStringLiteral("."));
  Messages().Clear();
  PressKey(form, Qt::Key_M, Qt::ControlModifier);
  EXPECT_EQ(Dimension()->text(), QStringLiteral("."));
  ASSERT_EQ(Messages().shown.size(), 1);
  EXPECT_EQ(Messages().LastText(), QStringLiteral("The Form Has Not Been Completed!"));
  EXPECT_FALSE(form->UnitState().inMillimeters);
  EXPECT_TRUE(Item(form, "Inch2MM")->isEnabled());
  EXPECT_TRUE(Result().isEmpty());
}

// Counts typed as 008 and 0012 show as 8 and 12 after the calculation and are saved that way on
// the first line. Picking 5 before the open shows that the open is what restores the count and
// recalculates.
TEST_F(Form16Test, ACountTypedWithLeadingZerosIsSavedAsItsNumber) {
  Open();
  const QString path = QDir::current().filePath(QStringLiteral("eight.pgf"));
  for (const char* typed : {"008", "0012"}) {
    SCOPED_TRACE(typed);
    const QString count = QString::number(QString::fromLatin1(typed).toInt());
    TypeSides(QString::fromLatin1(typed));
    Retype(Dimension(), QStringLiteral("1.5"));
    Click(form, "Command1");
    ASSERT_FALSE(Result().isEmpty());
    EXPECT_EQ(Sides()->currentText(), count);
    Dialogs().saveAnswers << path;
    Trigger(form, "SaveFileAs");
    EXPECT_TRUE(FileBytes(path).startsWith(count.toLatin1() + "\r\n"));

    Pick(QStringLiteral("5"));
    Messages().Clear();
    Dialogs().openAnswers << path;
    Trigger(form, "OpenFile");
    EXPECT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
    EXPECT_EQ(Sides()->currentText(), count);
    EXPECT_FALSE(Result().isEmpty());
  }
  // A file that an earlier version saved with the zeros opens too.
  ASSERT_TRUE(WriteBytes(path, "008\r\nTrue\r\nFalse\r\nTrue\r\nFalse\r\nFalse\r\n1.5\r\n"));
  Messages().Clear();
  Dialogs().openAnswers << path;
  Trigger(form, "OpenFile");
  EXPECT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
  EXPECT_EQ(Sides()->currentText(), QStringLiteral("8"));
  EXPECT_FALSE(Result().isEmpty());
}

// ExitPgm only hides the window: ShowWindow then returns the same object with its result kept.
// After close() and Settle, ShowWindow gives a window with an empty result and dimension, so form
// is taken again from it.
TEST_F(Form16Test, ExitAndTheCloseBoxGoBackToTheMainMenu) {
  Open();
  Solve(QStringLiteral("6"), 4, 1, QStringLiteral("1"));
  Trigger(form, "ExitPgm");
  EXPECT_FALSE(form->isVisible());
  Form16* again = ShowWindow<Form16>("Form16");
  EXPECT_EQ(again, form) << "Exit keeps the window loaded";
  EXPECT_EQ(Result(), QStringLiteral("1.1547"));
  form->close();
  Settle();
  form = ShowWindow<Form16>("Form16");
  EXPECT_TRUE(Result().isEmpty()) << "loaded afresh";
  EXPECT_TRUE(Dimension()->text().isEmpty());
}

}  // namespace
}  // namespace corvalen::test
