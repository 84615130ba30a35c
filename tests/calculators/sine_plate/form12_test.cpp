// The sine plate window: its load, the two angle types, the Round Numbers
// rule, the calculation with its checks, the unit view and the key rules.
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QMenu>
#include <QMouseEvent>
#include <QWheelEvent>

#include "tests/calculators/sine_plate/form12_fixture.h"

namespace corvalen::test {
namespace {

TEST_F(Form12Test, LoadsWithItsDefaults) {
  Open();
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Corvalen 3.0.5- Solutions To Sine Plates"));
  // The list starts on an unpadded 5", unlike the padded texts of its items shown below.
  EXPECT_EQ(Spacing()->currentText(), QStringLiteral("5\""));
  ASSERT_EQ(Spacing()->count(), 20);
  EXPECT_EQ(Spacing()->itemText(0), QStringLiteral(" 1\" "));
  EXPECT_EQ(Spacing()->itemText(19), QStringLiteral(" 20\" "));
  EXPECT_TRUE(Option("Option1")->isChecked());
  EXPECT_EQ(Text(form, "Label1"), QStringLiteral("Required Angle:"));
  for (const char* shown : {"Label1", "Text1", "Check1", "Command1", "Frame1", "Frame2"}) EXPECT_TRUE(Shown(shown)) << shown;
  for (const char* hidden : {"Label2", "Text2", "Check2", "Label3", "Text3", "Label5", "Text4"})
    EXPECT_FALSE(Shown(hidden)) << hidden;
  // Round Numbers stays off while the angle box is empty.
  EXPECT_FALSE(Item(form, "RoundNumbers")->isEnabled());
  EXPECT_EQ(PaneText(), QStringLiteral("(hidden)"));
  EXPECT_EQ(SineRounding(), 4);
  for (const char* unit : {"Inches", "Inches2Millimeters", "Millimeters", "Millimeters2Inches"})
    EXPECT_TRUE(Item(form, unit)->isEnabled()) << unit;
  // Because Command1 is the default button, Return in an angle box calculates.
  EXPECT_EQ(form->DefaultButton(), Find<QPushButton>(form, "Command1"));
}

TEST_F(Form12Test, TheTwoAngleTypesAndTheRoundNumbersRule) {
  Open();
  Type(Box(form, "Text1"), QStringLiteral("30"));
  EXPECT_TRUE(Item(form, "RoundNumbers")->isEnabled());
  Click(form, "Command1");
  ASSERT_TRUE(form->ResultsShown());

  // Switching the angle type empties Text1, hides the results and relabels the boxes for a bottom
  // and a top angle.
  Option("Option2")->click();
  EXPECT_EQ(Text(form, "Label1"), QStringLiteral("Bottom Angle:"));
  EXPECT_EQ(Text(form, "Label3"), QStringLiteral("Bottom Buildup="));
  EXPECT_EQ(Text(form, "Label2"), QStringLiteral("Top Angle:"));
  for (const char* shown : {"Label2", "Text2", "Check2"}) EXPECT_TRUE(Shown(shown)) << shown;
  for (const char* hidden : {"Label3", "Text3", "Label5", "Text4"}) EXPECT_FALSE(Shown(hidden)) << hidden;
  EXPECT_TRUE(BoxText("Text1").isEmpty());
  EXPECT_FALSE(form->ResultsShown());
  EXPECT_EQ(PaneText(), QStringLiteral("(hidden)"));
  EXPECT_FALSE(Item(form, "RoundNumbers")->isEnabled());

  // Compound: both angles are needed before Round Numbers is offered.
  Type(Box(form, "Text1"), QStringLiteral("30"));
  EXPECT_FALSE(Item(form, "RoundNumbers")->isEnabled());
  Type(Box(form, "Text2"), QStringLiteral("20"));
  EXPECT_TRUE(Item(form, "RoundNumbers")->isEnabled());
  Click(form, "Command1");
  EXPECT_TRUE(Shown("Label5"));
  EXPECT_TRUE(Shown("Text4"));
  // Emptying an angle box hides and empties the top buildup and turns Round Numbers off again.
  Box(form, "Text2")->clear();
  EXPECT_FALSE(Item(form, "RoundNumbers")->isEnabled());
  EXPECT_FALSE(Shown("Text4"));
  EXPECT_TRUE(BoxText("Text4").isEmpty());

  Option("Option1")->click();
  EXPECT_EQ(Text(form, "Label1"), QStringLiteral("Required Angle:"));
  EXPECT_EQ(Text(form, "Label3"), QStringLiteral("            Buildup="));
  for (const char* hidden : {"Label2", "Text2", "Check2"}) EXPECT_FALSE(Shown(hidden)) << hidden;
  EXPECT_TRUE(BoxText("Text1").isEmpty());
  EXPECT_FALSE(Item(form, "RoundNumbers")->isEnabled());
  // Back in Single mode, one character in Text1 is enough to offer Round Numbers.
  Type(Box(form, "Text1"), QStringLiteral("1"));
  EXPECT_TRUE(Item(form, "RoundNumbers")->isEnabled());
  Box(form, "Text1")->clear();
  EXPECT_FALSE(Item(form, "RoundNumbers")->isEnabled());
}

// The buildups, worked out apart from the program: C sin A, and for two
// plates C sin B on top and C sin(atan(cos B tan A)) at the bottom.
TEST_F(Form12Test, CalculatesTheBuildups) {
  // Worked: 5 sin 30 = 2.5, times 25.4 is 63.5 mm. 5 sin 0.5 = 0.04363 shows as .0436. With 30
  // over 20, the top is 5 sin 20 = 1.7101 and the bottom is 5 sin(atan(cos 20 tan 30)) = 5 sin
  // 28.48 = 2.3844. With 45 over 45, the bottom is 5 sin(atan 0.7071) = 2.8868. A top of 90 makes
  // cos B zero, so the bottom is .0000.
  struct Row {
    const char* name;
    bool compound;
    const char* spacing;  // typed; empty: the initial 5 inches
    const char* a;        // written into Text1 as Paste writes it
    const char* b;
    int places;
    bool millimetres;
    const char* bottom;  // Text3
    const char* top;     // Text4
    const char* text1;   // Text1 afterwards
  } rows[] = {
      {"30 degrees", false, "", "30", "", 4, false, "2.5000", "", "30"},
      {"30 degrees in mm", false, "", "30", "", 4, true, "63.5000", "", "30"},
      {"half a degree", false, "", "0.5", "", 4, false, ".0436", "", "0.5"},
      {"half a degree in mm", false, "", "0.5", "", 4, true, "1.1083", "", "0.5"},
      {"ninety", false, "", "90", "", 4, false, "5.0000", "", "90"},
      {"zero point zero", false, "", "0.0", "", 4, false, ".0000", "", "0.0"},
      {"one place", false, "", "30", "", 1, false, "2.5", "", "30"},
      {"fifteen places", false, "", "30", "", 15, false, "2.500000000000000", "", "30"},
      {"fifteen places, 10 inches", false, "10", "30", "", 15, false, "5.000000000000000", "", "30"},
      {"typed spacing", false, "2.5", "12.5", "", 4, false, ".5411", "", "12.5"},
      {"degrees text", false, "", " 30\u00B0  15'  20\"", "", 4, false, "2.5193", "", " 30.2555555555556"},
      {"degrees without seconds", false, "", " 30\u00B0  15'", "", 4, false, "2.5189", "", " 30.25"},
      {"compound", true, "", "30", "20", 4, false, "2.3844", "1.7101", "30"},
      {"compound in mm", true, "", "30", "20", 4, true, "60.5626", "43.4366", "30"},
      {"compound 45 45", true, "", "45", "45", 4, false, "2.8868", "3.5355", "45"},
      {"compound top 90", true, "", "30", "90", 4, false, ".0000", "5.0000", "30"},
      {"compound degrees text on top", true, "", "30", " 20\u00B0  0'", 4, false, "2.3844", "1.7101", "30"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Each row opens its own window and closes, settles and clears messages at the end, so no
    // places, unit view or message carries into the next row.
    Open();
    (r.compound ? Option("Option2") : Option("Option1"))->click();
    if (*r.spacing) Spacing()->setEditText(QString::fromLatin1(r.spacing));
    // setText skips the key rule, as a paste does. The degree text 30° 15' 20" comes back into
    // Text1 as 30 + 15/60 + 20/3600 = 30.2555555555556, with its leading space.
    Box(form, "Text1")->setText(QString::fromUtf8(r.a));
    if (r.compound) Box(form, "Text2")->setText(QString::fromUtf8(r.b));
    // SetPlaces comes after the angles, because Round Numbers is enabled only once they hold text.
    if (r.places != 4) SetPlaces(r.places);
    Click(form, "Command1");
    // After Calculate, the unit command turns the buildups to the millimetre view.
    if (r.millimetres) Trigger(form, "Inches2Millimeters");
    EXPECT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
    EXPECT_EQ(BoxText("Text3"), QString::fromLatin1(r.bottom));
    EXPECT_EQ(BoxText("Text4"), QString::fromLatin1(r.top));
    EXPECT_EQ(BoxText("Text1"), QString::fromLatin1(r.text1));
    EXPECT_EQ(Shown("Text4"), r.compound);
    EXPECT_EQ(PaneText(), r.millimetres ? QStringLiteral("Millimeters") : QStringLiteral("Inches"));
    // A finished calculation retitles the window. A failed check keeps the first title.
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Corvalen 3.0.5- Solutions To Sines"));
    EXPECT_EQ(form->focusWidget(), Box(form, "Text1"));
    // The focus returns to Text1 with all of its text selected.
    EXPECT_EQ(Box(form, "Text1")->selectedText(), BoxText("Text1"));
    EXPECT_TRUE(Item(form, "RoundNumbers")->isEnabled());
    form->close();
    Settle();
    Messages().Clear();
  }
}

TEST_F(Form12Test, ChecksTheInputsInTurn) {
  const QString incomplete = QStringLiteral("You Haven't Completed The Form");
  const QString above = QStringLiteral("Angle Must Be 90 Degrees Or Less");
  const QString below = QStringLiteral("Angle Must Be 0 Degrees Or More");
  const QString spacing = QStringLiteral("Center Spacing Must Be Greater Than Zero");
  const QString overflow =
      QStringLiteral("These Values Are Not Valid For Calculating\rSolutions To A Sine Plate.\rError: OVERFLOW");
  struct Row {
    bool compound;
    const char* a;
    const char* b;
    const char* spacing;  // nullptr: the initial 5 inches
    // Refers to one of the message strings above, which outlive the rows.
    const QString& message;
    // objectName of the widget that should hold the focus once the message is shown.
    const char* focus;
    const char* emptied;  // the box emptied, or nullptr
  } rows[] = {
      {false, "", "", nullptr, incomplete, "Text1", nullptr},
      {false, "0", "", nullptr, incomplete, "Text1", nullptr},
      {false, ".", "", nullptr, incomplete, "Text1", nullptr},
      {false, "abc", "", nullptr, incomplete, "Text1", nullptr},
      {false, "\u00B0", "", nullptr, incomplete, "Text1", nullptr},
      {true, "30", "", nullptr, incomplete, "Text2", nullptr},
      {true, "30", "0", nullptr, incomplete, "Text2", nullptr},
      {true, "30", ".", nullptr, incomplete, "Text2", nullptr},
      {false, "30", "", "", incomplete, "Combo1", nullptr},
      {false, "90.01", "", nullptr, above, "Text1", "Text1"},
      {false, " 90\u00B0  30'", "", nullptr, above, "Text1", "Text1"},
      {false, "1E+400", "", nullptr, above, "Text1", "Text1"},
      {true, "30", "91", nullptr, above, "Text2", "Text2"},
      {false, "-5", "", nullptr, below, "Text1", "Text1"},
      {true, "30", "-.5", nullptr, below, "Text2", "Text2"},
      {false, "30", "", "0", spacing, "Combo1", nullptr},
      {false, "30", "", ".", spacing, "Combo1", nullptr},
      {false, "30", "", "0.0", spacing, "Combo1", nullptr},
      {false, "30", "", "abc", spacing, "Combo1", nullptr},
      {false, "30", "", "-2", spacing, "Combo1", nullptr},
      // Too large for a buildup in millimetres to be a number.
      {false, "30", "", "1E+307", overflow, "Combo1", nullptr},
      {false, "30", "", "1E+400", overflow, "Combo1", nullptr},
  };
  Open();
  // One window serves every row, so each row sets the option, the spacing and the angles anew,
  // with the spacing put back to 5" when the row leaves it unset.
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.a) + " | " + r.b + " | " + (r.spacing ? r.spacing : "(5)"));
    (r.compound ? Option("Option2") : Option("Option1"))->setChecked(true);
    Spacing()->setEditText(r.spacing ? QString::fromLatin1(r.spacing) : QStringLiteral("5\""));
    Box(form, "Text1")->setText(QString::fromUtf8(r.a));
    if (r.compound) Box(form, "Text2")->setText(QString::fromUtf8(r.b));
    // Cleared just before Calculate, so only this row's message is counted.
    Messages().Clear();
    Click(form, "Command1");
    ASSERT_EQ(Messages().shown.size(), 1);
    EXPECT_EQ(Messages().LastText(), r.message);
    EXPECT_EQ(Messages().beeps, 0) << "the checks do not beep";
    EXPECT_EQ(form->focusWidget()->objectName(), QString::fromLatin1(r.focus));
    // An angle out of range is emptied. Otherwise Text1 keeps its typed text, even when the fault
    // lies elsewhere.
    if (r.emptied) {
      EXPECT_TRUE(BoxText(r.emptied).isEmpty());
    } else {
      EXPECT_EQ(BoxText("Text1"), QString::fromUtf8(r.a));
    }
    EXPECT_FALSE(form->ResultsShown());
    EXPECT_FALSE(Pane()->isVisible());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Corvalen 3.0.5- Solutions To Sine Plates"));
  }
}

TEST_F(Form12Test, APickFromTheListCalculatesAndATypedSpacingHidesTheResults) {
  Open();
  Type(Box(form, "Text1"), QStringLiteral("30"));
  // Index 9 is the 10" item. The pick calculates at once: 10 sin 30 = 5.
  Pick(9);
  EXPECT_EQ(Spacing()->currentText(), QStringLiteral(" 10\" "));
  EXPECT_EQ(BoxText("Text3"), QStringLiteral("5.0000"));

  // A typed spacing: the buildups go, the unit view stays.
  Trigger(form, "Inches2Millimeters");
  // 5 × 25.4 = 127.
  ASSERT_EQ(BoxText("Text3"), QStringLiteral("127.0000"));
  Spacing()->setFocus();
  // Typing into the list is an edit. It hides the buildups and the pane, but the menu items keep
  // their millimetre state.
  QTest::keyClick(Spacing(), Qt::Key_End);
  QTest::keyClicks(Spacing(), QStringLiteral("."));
  EXPECT_FALSE(form->ResultsShown());
  EXPECT_FALSE(Shown("Text3"));
  EXPECT_EQ(PaneText(), QStringLiteral("(hidden)"));
  EXPECT_FALSE(Item(form, "Inches")->isEnabled());
  EXPECT_TRUE(Item(form, "Millimeters")->isEnabled());
  // The edited spacing still calculates to 127 in the millimetre view the items kept.
  Click(form, "Command1");
  EXPECT_EQ(BoxText("Text3"), QStringLiteral("127.0000"));
  EXPECT_EQ(PaneText(), QStringLiteral("Millimeters"));
}

TEST_F(Form12Test, TheWheelPicksASpacingOnlyWhileTheListHasTheFocus) {
  Open();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  Type(Box(form, "Text1"), QStringLiteral("30"));
  auto wheel = [this] {
    // One notch down, an angleDelta of (0, -120), sent straight to the list.
    QWheelEvent e(QPointF(5, 5), Spacing()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Spacing(), &e);
  };
  // Without the focus, the list ignores the wheel: it keeps 5" and nothing is calculated.
  wheel();
  EXPECT_EQ(Spacing()->currentText(), QStringLiteral("5\""));
  EXPECT_FALSE(form->ResultsShown());
  Spacing()->setFocus();
  wheel();
  EXPECT_NE(Spacing()->currentText(), QStringLiteral("5\""));
}

TEST_F(Form12Test, TheUnitCommandsSwitchTheViewOnly) {
  Open();
  Solve(QStringLiteral("30"));
  ASSERT_EQ(BoxText("Text3"), QStringLiteral("2.5000"));
  // Ctrl+M turns 2.5 into 2.5 × 25.4 = 63.5, while the angle and the spacing stay as typed.
  PressKey(form, Qt::Key_M, Qt::ControlModifier);
  EXPECT_EQ(BoxText("Text3"), QStringLiteral("63.5000"));
  EXPECT_EQ(PaneText(), QStringLiteral("Millimeters"));
  EXPECT_EQ(BoxText("Text1"), QStringLiteral("30"));
  EXPECT_EQ(Spacing()->currentText(), QStringLiteral("5\""));
  EXPECT_FALSE(Item(form, "Inches")->isEnabled());
  EXPECT_FALSE(Item(form, "Inches2Millimeters")->isEnabled());
  EXPECT_TRUE(Item(form, "Millimeters")->isEnabled());
  EXPECT_TRUE(Item(form, "Millimeters2Inches")->isEnabled());
  EXPECT_TRUE(form->UnitState().inMillimeters);
  // The same way again: the item is off, the key does nothing.
  PressKey(form, Qt::Key_M, Qt::ControlModifier);
  EXPECT_EQ(BoxText("Text3"), QStringLiteral("63.5000"));

  PressKey(form, Qt::Key_I, Qt::ControlModifier);
  EXPECT_EQ(BoxText("Text3"), QStringLiteral("2.5000"));
  EXPECT_EQ(PaneText(), QStringLiteral("Inches"));
  EXPECT_TRUE(Item(form, "Inches")->isEnabled());
  EXPECT_TRUE(Item(form, "Inches2Millimeters")->isEnabled());
  EXPECT_FALSE(Item(form, "Millimeters")->isEnabled());
  EXPECT_FALSE(Item(form, "Millimeters2Inches")->isEnabled());
  EXPECT_TRUE(form->UnitState().inInches);

  // An angle edit after the millimetre view: back to the inch view.
  Trigger(form, "Inches2Millimeters");
  // An angle edit after the millimetre view hides the results and clears the millimetre state.
  Retype(Box(form, "Text1"), QStringLiteral("45"));
  EXPECT_FALSE(form->ResultsShown());
  EXPECT_TRUE(Item(form, "Inches")->isEnabled());
  EXPECT_TRUE(Item(form, "Inches2Millimeters")->isEnabled());
  EXPECT_FALSE(Item(form, "Millimeters")->isEnabled());
  EXPECT_TRUE(Item(form, "Millimeters2Inches")->isEnabled()) << "keeps its state";
  EXPECT_FALSE(form->UnitState().inMillimeters);
  Click(form, "Command1");
  // 5 sin 45 = 3.5355, in the inch view.
  EXPECT_EQ(BoxText("Text3"), QStringLiteral("3.5355"));
  EXPECT_EQ(PaneText(), QStringLiteral("Inches"));

  // A degrees text pasted in: the calculation's rewrite of it keeps the view
  // the unit command chose.
  Box(form, "Text1")->setText(QStringLiteral(" 30") + kDeg + QStringLiteral("  0'  0\""));
  // The unit command calculates first, rewriting the degree text as " 30", and then shows
  // millimetres.
  Trigger(form, "Inches2Millimeters");
  EXPECT_EQ(BoxText("Text1"), QStringLiteral(" 30"));
  EXPECT_EQ(BoxText("Text3"), QStringLiteral("63.5000"));
  EXPECT_EQ(PaneText(), QStringLiteral("Millimeters"));
  EXPECT_FALSE(Item(form, "Inches")->isEnabled());

  // A check that stops the calculation leaves the items as the command set them.
  Box(form, "Text1")->clear();
  Messages().Clear();
  // The check fails, but the items and the unit state still follow the command.
  Trigger(form, "Inches2Millimeters");
  EXPECT_EQ(Messages().LastText(), QStringLiteral("You Haven't Completed The Form"));
  EXPECT_FALSE(Item(form, "Inches")->isEnabled());
  EXPECT_TRUE(form->UnitState().inMillimeters);
}

TEST_F(Form12Test, TheUnitsMenuPopsUpOverTheBareWindowOnly) {
  Open();
  QWidget* surface = form->centralWidget();
  QMenu* units = form->MenuNamed(QStringLiteral("Units"));
  // Sends only a button release at (3, 3) inside `w`, with no press before it.
  auto release = [](QWidget* w, Qt::MouseButton button) {
    QMouseEvent e(QEvent::MouseButtonRelease, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)), button, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  };
  // A left release, or a right release over a child such as a frame or a label, leaves the menu
  // down. Only a right release on the central widget itself pops it up.
  release(surface, Qt::LeftButton);
  EXPECT_FALSE(units->isVisible());
  release(Find<QGroupBox>(form, "Frame1"), Qt::RightButton);
  EXPECT_FALSE(units->isVisible());
  release(Find<QLabel>(form, "Label1"), Qt::RightButton);
  EXPECT_FALSE(units->isVisible());
  release(surface, Qt::RightButton);
  EXPECT_TRUE(units->isVisible());
  // Hidden so the popup does not stay open after the test.
  units->hide();
}

TEST_F(Form12Test, KeyRulesOfTheAnglesAndTheList) {
  Open();
  QLineEdit* text1 = Box(form, "Text1");
  // The key rule refuses a, - and the space with a beep each, three beeps, leaving 30.5 and
  // showing no message.
  Type(text1, QStringLiteral("3a- 0.5"));
  EXPECT_EQ(text1->text(), QStringLiteral("30.5"));
  EXPECT_EQ(Messages().beeps, 3);
  EXPECT_TRUE(Messages().shown.isEmpty());
  // A second point brings a message rather than a beep, and the text stays.
  QTest::keyClicks(text1, QStringLiteral("."));
  ASSERT_EQ(Messages().shown.size(), 1);
  EXPECT_EQ(Messages().LastText(), QStringLiteral("Only one instance of \".\" allowed"));
  EXPECT_EQ(text1->text(), QStringLiteral("30.5"));
  // A wholly selected text takes the point.
  text1->selectAll();
  QTest::keyClicks(text1, QStringLiteral("."));
  EXPECT_EQ(text1->text(), QStringLiteral("."));

  Messages().Clear();
  Spacing()->setFocus();
  Spacing()->lineEdit()->selectAll();
  // The list takes any number of points. Only x and the space are refused, two beeps, and no
  // message is shown.
  QTest::keyClicks(Spacing(), QStringLiteral("1.2.3x "));
  EXPECT_EQ(Spacing()->currentText(), QStringLiteral("1.2.3"));
  EXPECT_EQ(Messages().beeps, 2);
  EXPECT_TRUE(Messages().shown.isEmpty());
}

// A paste at the caret of the spacing list goes in as its characters typed
// there would, beside the inch mark the program wrote, by either paste key;
// what typing refuses, it refuses.
TEST_F(Form12Test, ASpacingPastedAtTheCaretGoesInAsTyped) {
  const struct {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifier modifier;
  } keys[] = {{"Ctrl+V", Qt::Key_V, Qt::ControlModifier}, {"Shift+Insert", Qt::Key_Insert, Qt::ShiftModifier}};
  for (const auto& key : keys) {
    SCOPED_TRACE(key.name);
    Open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    Type(Box(form, "Text1"), QStringLiteral("30"));
    QLineEdit* spacing = Spacing()->lineEdit();
    // Pastes at the caret after `caret` characters of the list's text.
    auto paste = [&](int caret, const QString& clipboard) {
      Spacing()->setFocus();
      spacing->setCursorPosition(caret);
      // The paste reads the system clipboard, so it is set just before each key press.
      QGuiApplication::clipboard()->setText(clipboard);
      PressKey(form, key.key, key.modifier);
    };

    // The list's first text, then a picked item.
    const struct {
      int pick;  // none: the first text
      const char* before;
      int caret;
      const char* after;
      const char* buildup;
    } steps[] = {{-1, "5\"", 1, "5.5\"", "2.7500"}, {0, " 1\" ", 2, " 1.5\" ", ".7500"}};
    // First step: a caret at 1 in 5" gives 5.5", and 5.5 sin 30 = 2.75. Second step: a caret at 2
    // in " 1" " gives " 1.5" ", and 1.5 sin 30 = .75.
    for (const auto& step : steps) {
      if (step.pick >= 0) Pick(step.pick);
      ASSERT_EQ(Spacing()->currentText(), QString::fromLatin1(step.before));
      Messages().Clear();
      paste(step.caret, QStringLiteral(".5"));
      EXPECT_EQ(Spacing()->currentText(), QString::fromLatin1(step.after));
      EXPECT_EQ(Messages().beeps, 0);
      Click(form, "Command1");
      EXPECT_EQ(BoxText("Text3"), QString::fromLatin1(step.buildup));
    }

    // Refused as typed: a beep, and the text stays.
    for (const char* refused : {"-2", "5\"", "x"}) {
      SCOPED_TRACE(refused);
      Messages().Clear();
      paste(2, QString::fromLatin1(refused));
      EXPECT_EQ(Spacing()->currentText(), QStringLiteral(" 1.5\" "));
      EXPECT_EQ(Messages().beeps, 1);
    }
    // Closed and settled so that the next paste key starts from a freshly loaded window.
    form->close();
    Settle();
  }
}

TEST_F(Form12Test, EnterCalculates) {
  Open();
  Type(Box(form, "Text1"), QStringLiteral("30"));
  // Return presses the default button, Command1, so 5 sin 30 = 2.5 appears.
  QTest::keyClick(Box(form, "Text1"), Qt::Key_Return);
  EXPECT_EQ(BoxText("Text3"), QStringLiteral("2.5000"));
}

TEST_F(Form12Test, ALoadAfterTheCloseBoxStartsFromTheDefaults) {
  Open();
  Option("Option2")->click();
  // Compound mode, a picked spacing, 7 places and the millimetre view are all set before the
  // close.
  Solve(QStringLiteral("30"), QStringLiteral("20"));
  Pick(2);
  SetPlaces(7);
  ASSERT_EQ(SineRounding(), 7);
  Trigger(form, "Inches2Millimeters");
  form->close();
  Settle();
  // The close box unloads Form12, and Form11 is shown in its place.
  EXPECT_EQ(Windows::Instance().Loaded(QStringLiteral("Form12")), nullptr);
  EXPECT_TRUE(Windows::Instance().Loaded(QStringLiteral("Form11"))->isVisible());

  Open();
  // The option, the spacing, the places and the unit items are all back at their load defaults.
  EXPECT_TRUE(Option("Option1")->isChecked());
  EXPECT_EQ(Spacing()->currentText(), QStringLiteral("5\""));
  EXPECT_EQ(SineRounding(), 4);
  EXPECT_TRUE(Item(form, "Inches")->isEnabled());
  EXPECT_TRUE(Item(form, "Millimeters")->isEnabled());
  Solve(QStringLiteral("30"));
  EXPECT_EQ(BoxText("Text3"), QStringLiteral("2.5000"));
}

}  // namespace
}  // namespace corvalen::test
