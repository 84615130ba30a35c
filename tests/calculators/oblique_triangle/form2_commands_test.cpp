// The oblique triangle window's menu commands: files, printing, clipboard,
// units and navigation.
#include <QClipboard>
#include <QDir>
#include <QMenu>

#include "tests/calculators/oblique_triangle/form2_fixture.h"

namespace corvalen::test {
namespace {

// The window's title with no file path added to it; tests compare against it after a calculation
// that follows a refused or failed file operation.
const QString kTitle = QStringLiteral("Corvalen 3.0.5- Solutions To Oblique Triangles");

TEST_F(Form2Test, SaveAsAndOpenRoundTripWithTheCaptionForOneCalculation) {
  // Text=0 turns Text On off before the window opens, so the values are drawn on the figure rather
  // than in the boxes.
  WriteLines(QStringLiteral("aleno.ini"), {"DMS=0", "Shape=-1", "Text=0", "Rounding=4"});
  Open();
  // With no result yet, Save As gives one uncompleted-form message with a beep and no icon, and no
  // save dialog is opened, so no filter is recorded.
  Trigger(form, "SaveFileAs");
  ASSERT_EQ(Messages().shown.size(), 1);
  EXPECT_EQ(Messages().LastText(), QStringLiteral("The Form Has Not Been Completed!"));
  EXPECT_EQ(Messages().shown.last().icon, MsgIcon::None);
  EXPECT_EQ(Messages().beeps, 1);
  EXPECT_TRUE(Dialogs().filtersSeen.isEmpty());

  // With "Text On" off the results are shown all the same: Save As works.
  Solve("Angle A, Angle B, side a", "30", "60", "10");
  // The save dialog's answer is queued before the command, since the dialog takes answers in
  // order.
  const QString path = QDir::current().filePath(QStringLiteral("tri.obl"));
  Dialogs().saveAnswers << path;
  Trigger(form, "SaveFileAs");
  EXPECT_EQ(Dialogs().filtersSeen.last(), QStringLiteral("Oblique Triangle Files(*.obl)|*.obl"));
  // The case text comes first, then the three inputs exactly as typed, each line ending in CR LF.
  EXPECT_EQ(ReadBytes(path), QByteArray("Angle A, Angle B, side a\r\n30\r\n60\r\n10\r\n"));
  EXPECT_EQ(form->windowTitle(), kTitle);
  // After a save, the next calculation shows the file's path in the caption; the one after that
  // restores the plain title.
  Click(form, "Command1");
  EXPECT_EQ(form->windowTitle(), Program().appTitle + path);
  Click(form, "Command1");
  EXPECT_EQ(form->windowTitle(), kTitle);

  // Another case is chosen first, so the case shown after the open can only have come from the
  // file.
  Choose(form, "Combo1", QStringLiteral("Side a, side b, side c"));
  Dialogs().openAnswers << path;
  Trigger(form, "OPenFile");
  EXPECT_EQ(Find<QComboBox>(form, "Combo1")->currentText(), QStringLiteral("Angle A, Angle B, side a"));
  EXPECT_EQ(BoxText("Text1"), QStringLiteral("30"));
  EXPECT_EQ(BoxText("Text2"), QStringLiteral("60"));
  EXPECT_EQ(BoxText("Text3"), QStringLiteral("10"));
  EXPECT_TRUE(form->ResultsShown());
  // A 30 and B 60 leave C 90, so c = 10 ÷ sin 30 = 20.
  EXPECT_TRUE(FigureTexts().contains(QStringLiteral("c= 20")));
  EXPECT_EQ(form->windowTitle(), Program().appTitle + path);
  Click(form, "Command1");
  EXPECT_EQ(form->windowTitle(), kTitle);
  // This is still the single message from the first Save As: neither the save, the open nor the
  // calculations added one.
  EXPECT_EQ(Messages().shown.size(), 1);
}

TEST_F(Form2Test, OpenReadsGroupsOfFourLines) {
  Open();
  struct Row {
    QStringList lines;
    const char* caseText;
    const char *v1, *v2, *v3;
  } rows[] = {
      // Two groups: the second is what the window shows.
      {{"Side a, side b, side c", "3", "4", "5", "Angle A, side a, side b", "30", "5", "8"},
       "Angle A, side a, side b",
       "30",
       "5",
       "8"},
      // An empty line ends the reading.
      {{"Side a, side b, side c", "5", "6", "7", "", "Angle A, side a, side b"},
       "Side a, side b, side c",
       "5",
       "6",
       "7"},
      // An empty file: the present inputs are calculated again.
      {{}, "Side a, side b, side c", "5", "6", "7"},
  };
  // The rows share one window and run in order: the empty-file row finds the 5, 6, 7 left by the
  // row before it and calculates them again.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.lines.join(QStringLiteral("|")).toStdString());
    const QString path = QDir::current().filePath(QStringLiteral("in.obl"));
    // An empty list still creates an empty file, because WriteLines opens the file for writing
    // whatever the number of lines.
    WriteLines(path, r.lines);
    Dialogs().openAnswers << path;
    Trigger(form, "OPenFile");
    EXPECT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
    EXPECT_EQ(Find<QComboBox>(form, "Combo1")->currentText(), QString::fromLatin1(r.caseText));
    EXPECT_EQ(BoxText("Text1"), QString::fromLatin1(r.v1));
    EXPECT_EQ(BoxText("Text2"), QString::fromLatin1(r.v2));
    EXPECT_EQ(BoxText("Text3"), QString::fromLatin1(r.v3));
    EXPECT_TRUE(form->ResultsShown());
    EXPECT_EQ(form->windowTitle(), Program().appTitle + path);
  }
}

TEST_F(Form2Test, AFileThatCannotBeOpenedLeavesTheWindowAsItWas) {
  Open();
  // This solution, with B at 53.1301, is what every refused file has to leave in place.
  Solve("Angle A, side a, side b", "30", "5", "8");
  struct Row {
    const char* name;
    QStringList lines;  // empty: no such file
    bool create;
  } rows[] = {
      {"missing.obl", {}, false},
      {"other.obl", {"Angle A and side c", "30", "5", "8"}, true},
      {"short.obl", {"Side a, side b, side c", "3", "4"}, true},
      {"cut.obl", {"Side a, side b, side c", "3", "4", "5", "Side a, side b, side c", "6"}, true},
      {"late.obl", {"Side a, side b, side c", "3", "4", "5", "no case", "6", "7", "8"}, true},
  };
  // The rows are a path that does not exist, a case text not in the list, a group shorter than
  // four lines, a second group cut off after one value, and a complete group followed by one whose
  // case is unknown. In every row nothing from the file is applied, even where a complete first
  // group was read.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const QString path = QDir::current().filePath(QString::fromLatin1(r.name));
    if (r.create) WriteLines(path, r.lines);
    // The messages are cleared on each row, so the single message expected is this row's own,
    // naming the path.
    Messages().Clear();
    Dialogs().openAnswers << path;
    Trigger(form, "OPenFile");
    ASSERT_EQ(Messages().shown.size(), 1);
    EXPECT_TRUE(Messages().LastText().contains(path)) << Messages().LastText().toStdString();
    EXPECT_EQ(Find<QComboBox>(form, "Combo1")->currentText(), QStringLiteral("Angle A, side a, side b"));
    EXPECT_EQ(BoxText("Text1"), QStringLiteral("30"));
    EXPECT_EQ(BoxText("Text3"), QStringLiteral("8"));
    EXPECT_EQ(BoxText("Text4"), QStringLiteral(" 53.1301") + kDeg);
    EXPECT_TRUE(form->ResultsShown());
    EXPECT_EQ(form->windowTitle(), kTitle);
  }
  // The refused file's path never reaches the caption.
  Click(form, "Command1");
  // After a refused open, the next calculation still leaves the path out of the title, unlike
  // after a successful open.
  EXPECT_EQ(form->windowTitle(), kTitle);
}

TEST_F(Form2Test, ASaveThatFailsIsReported) {
  Open();
  Solve("Side a, side b, side c", "3", "4", "5");
  // A folder that does not exist makes the write fail.
  const QString path = QDir::current().filePath(QStringLiteral("no/such/folder/tri.obl"));
  Dialogs().saveAnswers << path;
  Trigger(form, "SaveFileAs");
  ASSERT_EQ(Messages().shown.size(), 1);
  // The failure is reported with the path and one beep, and the next calculation leaves the
  // caption plain.
  EXPECT_TRUE(Messages().LastText().contains(path)) << Messages().LastText().toStdString();
  EXPECT_EQ(Messages().beeps, 1);
  Click(form, "Command1");
  EXPECT_EQ(form->windowTitle(), kTitle);
}

TEST_F(Form2Test, UnitConversionTouchesLengthsOnly) {
  Open();
  // The key shortcuts reach only the active window, so the tests that press keys wait for it
  // first.
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  Choose(form, "Combo1", QStringLiteral("Angle A, side a, side b"));
  // The text is written straight into the box because the key filter would refuse the degree and
  // minute marks.
  Box(form, "Text1")->setText(QStringLiteral(" 40") + kDeg + QStringLiteral("  0'  0\""));
  Type(Box(form, "Text2"), QStringLiteral("1.5"));
  Type(Box(form, "Text3"), QStringLiteral("2"));
  Click(form, "Command1");
  ASSERT_TRUE(Check("Check3")->isEnabled());
  // The second solution is ticked here so the test can show that the conversion clears it.
  Check("Check3")->click();

  Box(form, "Text2")->setFocus();
  // Ctrl+M converts inches to millimetres: 1.5 × 25.4 = 38.1 and 2 × 25.4 = 50.8, each with
  // fifteen decimals. The angle box is rewritten as the decimal " 40" but is not scaled.
  PressKey(form, Qt::Key_M, Qt::ControlModifier);
  EXPECT_EQ(BoxText("Text1"), QStringLiteral(" 40"));
  EXPECT_EQ(BoxText("Text2"), QStringLiteral("38.100000000000000"));
  EXPECT_EQ(BoxText("Text3"), QStringLiteral("50.800000000000000"));
  EXPECT_TRUE(form->UnitState().inMillimeters);
  EXPECT_FALSE(Item(form, "Inches2Millimeters")->isEnabled());
  EXPECT_TRUE(Pane(1)->text().endsWith(QStringLiteral(" MM"))) << Pane(1)->text().toStdString();
  EXPECT_TRUE(Pane(3)->text().endsWith(QStringLiteral(" MM")));
  EXPECT_FALSE(Check("Check3")->isChecked()) << "the conversion's writes are edits";
  // The same way again: not offered.
  PressKey(form, Qt::Key_M, Qt::ControlModifier);
  EXPECT_EQ(BoxText("Text2"), QStringLiteral("38.100000000000000"));

  // An angle in degrees, minutes and seconds again: the calculation's own
  // rewrite of it keeps the units the conversion set.
  Box(form, "Text1")->setText(QStringLiteral("40") + kDeg);
  PressKey(form, Qt::Key_I, Qt::ControlModifier);
  EXPECT_EQ(BoxText("Text1"), QStringLiteral(" 40"));
  EXPECT_EQ(BoxText("Text2"), QStringLiteral("1.5"));
  EXPECT_EQ(BoxText("Text3"), QStringLiteral("2."));
  EXPECT_TRUE(Pane(2)->text().endsWith(QStringLiteral(" IN")));
  EXPECT_TRUE(form->UnitState().inInches);

  // At four places, 10 mm becomes 10 ÷ 25.4 = .3937 and 20 mm becomes .7874.
  Retype(Box(form, "Text2"), QStringLiteral("10"));
  Retype(Box(form, "Text3"), QStringLiteral("20"));
  Trigger(form, "Millimeters2Inches");
  EXPECT_EQ(BoxText("Text2"), QStringLiteral(".3937"));
  EXPECT_EQ(BoxText("Text3"), QStringLiteral(".7874"));

  // An empty input: nothing converted, the calculation asks for it.
  Box(form, "Text3")->clear();
  Messages().Clear();
  // With Text3 empty, Inches2Millimeters converts neither box and leaves the millimetre flag off;
  // the calculation's prompt for side b is the only message.
  Trigger(form, "Inches2Millimeters");
  EXPECT_EQ(BoxText("Text2"), QStringLiteral(".3937"));
  EXPECT_FALSE(form->UnitState().inMillimeters);
  EXPECT_EQ(Messages().LastText(), QStringLiteral("What is Side b"));

  // A right-button release over the figure pops the Units menu up.
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(10, 10), Figure()->mapToGlobal(QPointF(10, 10)),
                      Qt::RightButton, Qt::NoButton, Qt::NoModifier);
  // The menu pops up on the button's release rather than its press, and it is hidden again so it
  // stays out of later steps.
  QApplication::sendEvent(Figure(), &release);
  QMenu* units = form->MenuNamed(QStringLiteral("Units"));
  EXPECT_TRUE(units->isVisible());
  units->hide();
}

// Millimetres to inches writes each length as the results are rounded, to
// the window's places with trailing zeros cut; inches to millimetres keeps
// fifteen decimals.
TEST_F(Form2Test, MillimetresToInchesRoundsToTheWindowsPlaces) {
  Open();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  struct Case {
    const char* places;
    const char* a;
    const char* b;
    const char* c;
  };
  // In each row, 25.4 mm is exactly one inch and shows as "1." at any number of places. 10 mm is
  // .3937 in and 30 mm is 1.1811 in, cut to 4, 2 or 0 places; at 0 places, .3937 leaves a bare
  // ".".
  for (const Case& c : {Case{"4", "1.", ".3937", "1.1811"}, Case{"2", "1.", ".39", "1.18"},
                        Case{"0", "1.", ".", "1."}}) {
    SCOPED_TRACE(c.places);
    OblRounding() = QString::fromLatin1(c.places);
    Choose(form, "Combo1", QStringLiteral("Side a, side b, side c"));
    Retype(Box(form, "Text1"), QStringLiteral("25.4"));
    Retype(Box(form, "Text2"), QStringLiteral("10"));
    Retype(Box(form, "Text3"), QStringLiteral("30"));
    PressKey(form, Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(BoxText("Text1"), QString::fromLatin1(c.a));
    EXPECT_EQ(BoxText("Text2"), QString::fromLatin1(c.b));
    EXPECT_EQ(BoxText("Text3"), QString::fromLatin1(c.c));
    EXPECT_TRUE(form->UnitState().inInches);
  }
  // The places are put back to four for the rest of this test.
  OblRounding() = QStringLiteral("4");

  // An angle stays as typed; back to millimetres, fifteen decimals.
  Choose(form, "Combo1", QStringLiteral("Angle A, side b, side c"));
  Retype(Box(form, "Text1"), QStringLiteral("33.33333"));
  Retype(Box(form, "Text2"), QStringLiteral("10"));
  Retype(Box(form, "Text3"), QStringLiteral("25.4"));
  PressKey(form, Qt::Key_I, Qt::ControlModifier);
  EXPECT_EQ(BoxText("Text1"), QStringLiteral("33.33333"));
  EXPECT_EQ(BoxText("Text2"), QStringLiteral(".3937"));
  EXPECT_EQ(BoxText("Text3"), QStringLiteral("1."));
  // The conversion back multiplies the rounded inches, not the first millimetres: .3937 × 25.4 =
  // 9.99998, so 10 mm does not come back exactly, while "1." gives 25.4.
  PressKey(form, Qt::Key_M, Qt::ControlModifier);
  EXPECT_EQ(BoxText("Text1"), QStringLiteral("33.33333"));
  EXPECT_EQ(BoxText("Text2"), QStringLiteral("9.999980000000000"));
  EXPECT_EQ(BoxText("Text3"), QStringLiteral("25.400000000000000"));
}

TEST_F(Form2Test, CopyAndPasteThroughTheirKeys) {
  Open();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  Solve("Angle A, Angle B, side a", "30", "60", "10");
  QClipboard* clipboard = QGuiApplication::clipboard();

  // Copy takes the focused box's text, here side a's "10".
  Box(form, "Text3")->setFocus();
  PressKey(form, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(clipboard->text(), QStringLiteral("10"));
  Box(form, "Text2")->setFocus();
  PressKey(form, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(BoxText("Text2"), QStringLiteral("10"));
  EXPECT_FALSE(form->ResultsShown()) << "a paste is an edit";

  // A value box: Copy takes its text, Paste writes nothing into it.
  Retype(Box(form, "Text2"), QStringLiteral("60"));
  // B is set back to 60 and the triangle calculated again, so the value boxes hold results and c
  // is 20.
  Click(form, "Command1");
  Box(form, "Text9")->setFocus();
  // With a value box focused, Paste starts out disabled.
  EXPECT_FALSE(Item(form, "Paste")->isEnabled());
  PressKey(form, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(clipboard->text(), QStringLiteral(" 20"));
  PressKey(form, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(BoxText("Text9"), QStringLiteral(" 20"));
  // Opening the Edit menu enables Paste (the clipboard holds text); the
  // value box still takes nothing.
  clipboard->setText(QStringLiteral("99"));
  QMenu* edit = form->MenuNamed(QStringLiteral("Edit"));
  // Popping up the Edit menu enables Paste because the clipboard holds text. The menu is then
  // hidden and the window made active again so that Ctrl+V reaches it.
  edit->popup(QPoint());
  edit->hide();
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  ASSERT_TRUE(Item(form, "Paste")->isEnabled());
  PressKey(form, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(BoxText("Text9"), QStringLiteral(" 20"));
  EXPECT_TRUE(form->ResultsShown());

  // An empty clipboard: a beep and nothing else.
  clipboard->clear();
  // Text1 is focused with the clipboard empty and Paste still enabled.
  Box(form, "Text1")->setFocus();
  ASSERT_TRUE(Item(form, "Paste")->isEnabled());
  Messages().Clear();
  PressKey(form, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(BoxText("Text1"), QStringLiteral("30"));
  EXPECT_EQ(Messages().beeps, 1);
  EXPECT_TRUE(form->ResultsShown());
}

TEST_F(Form2Test, PrintsTheWindowAndTheFigure) {
  Open();
  // With no result yet, both print commands refuse: two messages, two beeps and no printer dialog.
  Trigger(form, "PrntWin");
  Trigger(form, "PrntPic");
  EXPECT_EQ(Messages().shown.size(), 2);
  EXPECT_EQ(Messages().LastText(), QStringLiteral("Nothing to Print!"));
  EXPECT_EQ(Messages().shown.last().icon, MsgIcon::None);
  EXPECT_EQ(Messages().beeps, 2);
  EXPECT_EQ(Dialogs().printerDialogs, 0);

  Solve("Side a, side b, side c", "3", "4", "5");
  Messages().Clear();
  Trigger(form, "PrntWin");
  // Printing the window produces one file of one page.
  ASSERT_EQ(Dialogs().printedFiles.size(), 1);
  EXPECT_EQ(PdfPageSizes(Dialogs().printedFiles[0]).size(), 1);
  ExpectSharpAndWithinTheMargins(Dialogs().printedFiles[0]);

  // Asking for two copies of the figure adds two files, at indexes 1 and 2, each carrying the
  // window's title text.
  Dialogs().copies = 2;
  QLineEdit* text9 = Box(form, "Text9");
  const QRect place = text9->geometry();
  Trigger(form, "PrntPic");
  ASSERT_EQ(Dialogs().printedFiles.size(), 3);
  for (int i = 1; i <= 2; ++i)
    EXPECT_TRUE(PdfText(Dialogs().printedFiles[i]).contains(QStringLiteral("Solutions To Oblique Triangles")));
  ExpectSharpAndWithinTheMargins(Dialogs().printedFiles[1]);
  EXPECT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
  // The boxes stay on the figure, where they were.
  EXPECT_EQ(text9->parentWidget(), Figure());
  // Printing the figure leaves Text9 where it was: same parent, same geometry, same text.
  EXPECT_EQ(text9->geometry(), place);
  EXPECT_EQ(text9->text(), QStringLiteral(" 5"));

  // A cancelled printer dialog prints nothing and says nothing.
  Dialogs().printerCancels = true;
  Trigger(form, "PrntPic");
  // A cancelled printer dialog adds no file; the count is still three.
  EXPECT_EQ(Dialogs().printedFiles.size(), 3);
  EXPECT_TRUE(Messages().shown.isEmpty());
}

TEST_F(Form2Test, NavigateWritesTheSettingsBeforeTheListedSteps) {
  Open();
  // Each pair names a menu item and whether it writes aleno.ini before the window goes.
  const std::pair<const char*, bool> steps[] = {{"TriR", true}, {"BoltHoles", true}, {"Sines", true},
                                                {"Poly", true}, {"Geometry", false}, {"SpdFd", false},
                                                {"Menu", true}};
  for (auto [item, writes] : steps) {
    SCOPED_TRACE(item);
    // Each step shows the window again and deletes the settings file, so whether the file exists
    // afterwards depends on this step alone.
    Windows::Instance().Show(QStringLiteral("Form2"));
    QFile::remove(QStringLiteral("aleno.ini"));
    Trigger(form, item);
    // Settle lets the queued window changes run before the checks.
    Settle();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(QFile::exists(QStringLiteral("aleno.ini")), writes);
  }
  // After all the steps, Form2 is hidden but still loaded, not closed.
  EXPECT_EQ(Windows::Instance().Loaded(QStringLiteral("Form2")), form) << "the window stays loaded";

  Windows::Instance().Show(QStringLiteral("Form2"));
  QFile::remove(QStringLiteral("aleno.ini"));
  // The calculator program: the window stays and writes nothing.
  Trigger(form, "WinCalc");
  // WinCalc neither hides the window nor writes settings.
  EXPECT_TRUE(form->isVisible());
  EXPECT_FALSE(QFile::exists(QStringLiteral("aleno.ini")));
}

}  // namespace
}  // namespace corvalen::test
