// The bolt circle window's input boxes, axis label boxes and figure.
#include <QTest>
#include <cmath>

#include "tests/calculators/bolt_circle/form8_fixture.h"
#include "tests/support/text_entry.h"

namespace corvalen::test {
namespace {

// --- Keys of the value boxes -------------------------------------------------------

struct KeyCase {
  // Each name becomes the generated test's name and is printed by PrintTo, so it must be a unique
  // identifier; MinusMove is also matched by name below.
  const char* name;
  // Object name of the value box looked up with Box; the cases type signed decimals into Text1 to
  // Text3, digits only into Text4 and the start angle into Text5.
  const char* box;
  // Put into the box with its signals blocked, so it does not count as an edit before the key is
  // typed.
  const char* before;
  // True selects all of before so the key replaces it; false leaves the caret after the first
  // character.
  bool wholeSelected;
  QString typed;
  const char* after;
  // Beeps counted from just before typing; a key may beep and still go in, as MinusMove does.
  int beeps;
  const char* message;  // "" for none
};

// gtest calls this overload to print a failing parameter, so a failure names its case instead of
// dumping the struct's bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

// Form8Test supplies the window and its helpers; the mix-in adds GetParam for the KeyCase of each
// instance.
class Form8Keys : public Form8Test, public testing::WithParamInterface<KeyCase> {};

TEST_P(Form8Keys, TypedIntoTheBox) {
  const KeyCase& c = GetParam();
  // A solved and converted form: Inches2Millimeters disables the Inches parent, and whether the
  // key enables it again shows whether the key passed.
  Open();
  Solve("1", "2", "3", "4", "0");
  Trigger(form, "Inches2Millimeters");  // "Inches To" off
  ASSERT_FALSE(Item(form, "Inches")->isEnabled());
  QLineEdit* box = Box(form, c.box);
  // Unblocked, setText would go through the box's change handling and drop the conversion the test
  // needs in place.
  box->blockSignals(true);  // the text as it stands, the conversion kept
  box->setText(QString::fromUtf8(c.before));
  box->blockSignals(false);
  box->setFocus();
  if (c.wholeSelected) {
    box->selectAll();
  } else {
    box->deselect();
    // Position 1 puts the caret after the first character: in "12.5" between "1" and "2.5". A
    // minus typed there still lands in front, giving "-12.5".
    box->setCursorPosition(1);
  }
  // Cleared after the setup so that only the typed keys' beeps and messages are counted.
  Messages().Clear();
  QTest::keyClicks(box, c.typed);
  EXPECT_EQ(box->text(), QString::fromUtf8(c.after));
  EXPECT_EQ(Messages().beeps, c.beeps);
  // Tests the first character, so an empty message string means no message is expected.
  if (*c.message) {
    EXPECT_EQ(MessageTexts(), QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(Messages().shown[0].icon, MsgIcon::None);
  } else {
    EXPECT_TRUE(Messages().shown.isEmpty());
  }
  // Only a key that passes enables the two Units parents.
  const bool passed = c.beeps == 0 || QByteArray(c.name) == "MinusMove";
  // Reads as: the report may be empty only when the key passed, because a refused key changes
  // nothing.
  EXPECT_FALSE(Report().isEmpty() && !passed) << "a refused key leaves the report";
  EXPECT_EQ(Item(form, "Inches")->isEnabled(), passed);
  // Millimeters stays enabled either way; only the Inches parent follows the key.
  EXPECT_TRUE(Item(form, "Millimeters")->isEnabled());
}

// Text1 to Text3 move a typed minus to the front and refuse a second minus or point with a
// message. Text4 takes digits only and refuses others with just a beep. Text5 takes a minus
// wherever it is typed, even twice, but still refuses a second point.
INSTANTIATE_TEST_SUITE_P(
    Bolt, Form8Keys,
    testing::Values(KeyCase{"MinusMove", "Text1", "12.5", false, "-", "-12.5", 1, ""},
                    KeyCase{"MinusOverSelection", "Text1", "12.5", true, "-", "-", 0, ""},
                    KeyCase{"SecondMinus", "Text2", "-12.5", false, "-", "-12.5", 1, "Only one instance of \"-\" allowed"},
                    KeyCase{"SecondPoint", "Text3", "1.5", false, ".", "1.5", 1, "Only one instance of \".\" allowed"},
                    KeyCase{"PointOverSelection", "Text3", "1.5", true, ".", ".", 0, ""},
                    KeyCase{"DigitsOnly", "Text4", "4", false, "0", "40", 0, ""},
                    KeyCase{"NoPointInCount", "Text4", "4", false, ".", "4", 1, ""},
                    KeyCase{"NoMinusInCount", "Text4", "4", false, "-", "4", 1, ""},
                    KeyCase{"NoLetters", "Text3", "4", false, "a", "4", 1, ""},
                    KeyCase{"StartMinusAnywhere", "Text5", "15", false, "-", "1-5", 0, ""},
                    KeyCase{"StartTwoMinus", "Text5", "1", false, "--", "1--", 0, ""},
                    KeyCase{"StartSecondPoint", "Text5", "1.5", false, ".", "1.5", 1, "Only one instance of \".\" allowed"}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// --- What an edit of each box clears ---------------------------------------------------

TEST_F(Form8Test, EditsClearTheReportAndFigure) {
  Open();
  for (const char* name : {"Text1", "Text2", "Text3", "Text4", "Text5"}) {
    SCOPED_TRACE(name);
    // Each pass starts from a fresh solved and converted form, because the previous pass's edit
    // cleared the report and figure.
    Solve("1", "2", "3", "4", "0");
    Trigger(form, "Inches2Millimeters");
    ASSERT_FALSE(Report().isEmpty());
    ASSERT_FALSE(EmptyCircle());
    // Kept to check that an edit of the count or the start angle leaves the conversion factor as
    // it was.
    const UnitsState converted = form->UnitState();
    Retype(Box(form, name), QStringLiteral("7"));
    EXPECT_TRUE(Report().isEmpty());
    EXPECT_TRUE(EmptyCircle());
    // The box's tooltip follows its text.
    EXPECT_EQ(Box(form, name)->toolTip(), QStringLiteral("7"));
    // A character-by-character comparison: "Text1" to "Text3" sort before "Text4". It holds only
    // for these five names.
    const bool length = QByteArray(name) < "Text4";
    if (length) {
      // Editing a length drops the conversion entirely: the units state returns to its default and
      // the pane is hidden.
      EXPECT_EQ(form->UnitState(), UnitsState{});
      EXPECT_EQ(PaneText(), QStringLiteral("(hidden)"));
    } else {
      // The count and the start angle keep the conversion; their keys
      // enabled the parents.
      EXPECT_TRUE(form->UnitState().inMillimeters);
      EXPECT_EQ(form->UnitState().inchesToMillimeters, converted.inchesToMillimeters);
      EXPECT_TRUE(form->UnitState().inchesTo);
      EXPECT_EQ(PaneText(), QStringLiteral("Millimeters"));
    }
    // The shown report is cleared, but BoltReport keeps the last one.
    EXPECT_EQ(form->BoltReport().empty(), false) << "the last report is kept for printing";
    // Converts back so that the next pass's Inches2Millimeters is enabled and converts again.
    Trigger(form, "Millimeters2Inches");
  }
}

TEST_F(Form8Test, RoundNumbersFollowsTheFirstFourBoxes) {
  Open();
  // Count and start angle are left empty, and nothing is calculated.
  Fill("1", "2", "3", "", "");
  // Disabled while any of the first four boxes is empty; the start angle is not one of them, as
  // the clear of Text5 below shows.
  EXPECT_FALSE(Item(form, "RoundNumbers")->isEnabled());
  Type(Box(form, "Text4"), QStringLiteral("6"));
  EXPECT_TRUE(Item(form, "RoundNumbers")->isEnabled());
  // Set and then cleared, so Text5 goes through a real change to empty.
  Box(form, "Text5")->setText(QStringLiteral("5"));
  Box(form, "Text5")->clear();
  EXPECT_TRUE(Item(form, "RoundNumbers")->isEnabled());
  Box(form, "Text2")->clear();
  EXPECT_FALSE(Item(form, "RoundNumbers")->isEnabled());
}

TEST_F(Form8Test, FocusOfTheBoxes) {
  Open();
  Solve("1", "2", "3", "4", "0");
  QLineEdit* three = Box(form, "Text3");
  Box(form, "Text2")->setFocus();
  // Tabbing into Text3 selects all of its text, records it as the program's focused box and
  // enables Paste.
  QTest::keyClick(Box(form, "Text2"), Qt::Key_Tab);
  EXPECT_EQ(Focused(), three);
  EXPECT_EQ(three->selectedText(), three->text());
  EXPECT_EQ(Program().focusedBox, QStringLiteral("Text3"));
  EXPECT_TRUE(Item(form, "Paste")->isEnabled());

  // The report keeps its selection; an axis label box leaves the focused box.
  auto* report = Find<QPlainTextEdit>(form, "Text6");
  QTextCursor cursor = report->textCursor();
  cursor.movePosition(QTextCursor::Start);
  // The anchor stays at Start while the cursor moves down twice, selecting the first two lines.
  cursor.movePosition(QTextCursor::Down, QTextCursor::KeepAnchor, 2);
  report->setTextCursor(cursor);
  // Unlike a value box, the report does not select all when it gains focus; its selection is kept.
  report->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(Program().focusedBox, QStringLiteral("Text6"));
  EXPECT_EQ(report->textCursor().selectedText(), cursor.selectedText());
  // An axis label box does not replace focusedBox, so it stays Text6 for Copy; the label box's own
  // text, X+, is selected.
  Box(form, "Text7")->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(Program().focusedBox, QStringLiteral("Text6"));
  EXPECT_EQ(Box(form, "Text7")->selectedText(), QStringLiteral("X+"));

  // The tab order.
  QStringList order;
  QWidget* w = Box(form, "Text1");
  // Thirteen stops are collected from Text1 on; the inner while skips widgets that Tab passes
  // over, so the list is the order a user tabbing meets.
  for (int i = 0; i < 13; ++i) {
    order << w->objectName();
    w = w->nextInFocusChain();
    while (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisible()) w = w->nextInFocusChain();
  }
  // Check2 sits between the start angle and the axis labels; the report is the last stop, after
  // Command1 and Check1.
  EXPECT_EQ(order, QStringList({"Text1", "Text2", "Text3", "Text4", "Text5", "Check2", "Text7", "Text8", "Text9",
                                "Text10", "Command1", "Check1", "Text6"}));
}

// --- The axis label boxes ----------------------------------------------------------------

struct LabelCase {
  const char* name;
  const char* before;
  // Caret or selection start, counted in characters from the left of before.
  int selStart;
  int selLength;  // 0 with the caret at selStart
  QString typed;  // "\b" for Backspace
  const char* after;
  // When true, the whole text must be selected after the keys, as it is once a label is complete.
  bool wholeSelected;
  // Text9 is the pair of Text7: the cases show it keeps the same letter with the other sign.
  const char* pair;  // Text9 after
  // Beeps of the keys only; the label boxes never show a message.
  int beeps;
};

void PrintTo(const LabelCase& c, std::ostream* os) { *os << c.name; }

class Form8Labels : public Form8Test, public testing::WithParamInterface<LabelCase> {};

TEST_P(Form8Labels, KeepTheirPair) {
  const LabelCase& c = GetParam();
  Open();
  QLineEdit* box = Box(form, "Text7");
  box->setFocus();
  // The text as it stands, with its pair when it is a complete label.
  box->clear();
  box->setText(QString::fromUtf8(c.before));
  // A zero length means a caret, not an empty selection; deselect drops any selection left by
  // focus or setText.
  if (c.selLength) {
    box->setSelection(c.selStart, c.selLength);
  } else {
    box->deselect();
    box->setCursorPosition(c.selStart);
  }
  Messages().Clear();
  // Keys are sent one at a time so that "\b" becomes a real Backspace press, not a character.
  for (QChar ch : c.typed) {
    if (ch == QLatin1Char('\b')) {
      QTest::keyClick(box, Qt::Key_Backspace);
    } else {
      QTest::keyClicks(box, QString(ch));
    }
  }
  EXPECT_EQ(box->text(), QString::fromUtf8(c.after));
  if (c.wholeSelected) {
    EXPECT_EQ(box->selectedText(), box->text());
  }
  // Text9 follows only a complete two-character label; LetterOverLabel leaves "Y", so Text9 stays
  // X-.
  EXPECT_EQ(BoxText("Text9"), QString::fromUtf8(c.pair));
  EXPECT_EQ(Messages().beeps, c.beeps);
  EXPECT_TRUE(Messages().shown.isEmpty());
  // The Y pair is untouched by edits of the X pair.
  EXPECT_EQ(BoxText("Text8"), QStringLiteral("Y+"));
  EXPECT_EQ(BoxText("Text10"), QStringLiteral("Y-"));
}

// The cases show the box keeping the letter before the sign, upper-casing letters, replacing only
// the selection and beeping on a second letter, a third character or a digit. A label that becomes
// complete is selected whole and its pair set to the other sign.
INSTANTIATE_TEST_SUITE_P(
    Bolt, Form8Labels,
    testing::Values(LabelCase{"LetterOverLabel", "X+", 0, 2, "y", "Y", false, "X-", 0},
                    LabelCase{"SignAfterLetter", "Y", 1, 0, "-", "Y-", true, "Y+", 0},
                    LabelCase{"SignBeforeLetter", "Y", 0, 0, "+", "Y+", true, "Y-", 0},
                    LabelCase{"LetterAfterSign", "+", 1, 0, "X", "X+", true, "X-", 0},
                    LabelCase{"LetterOverSign", "-", 0, 1, "y", "Y-", true, "Y+", 0},
                    LabelCase{"SecondLetter", "Y", 1, 0, "X", "Y", false, "X-", 1},
                    LabelCase{"ThirdCharacter", "Y-", 2, 0, "+", "Y-", false, "Y+", 1},
                    LabelCase{"RefusedTwice", "Y-", 2, 0, "q", "Y-", false, "Y+", 2},
                    LabelCase{"Backspace", "Y-", 2, 0, "\b", "Y", false, "Y+", 0},
                    LabelCase{"SignOverLabel", "Y-", 0, 2, "+", "+", false, "Y+", 0},
                    LabelCase{"LetterOfLabel", "X+", 0, 1, "y", "Y+", true, "Y-", 0},
                    LabelCase{"SignOfLabel", "X+", 1, 1, "-", "X-", true, "X+", 0},
                    LabelCase{"DigitOverLabel", "X+", 0, 2, "5", "X+", false, "X-", 1},
                    LabelCase{"PlusThenX", "", 0, 0, "+x", "X+", true, "X-", 0},
                    LabelCase{"MinusBeforeX", "X", 0, 0, "-", "X-", true, "X+", 0}),
    [](const testing::TestParamInfo<LabelCase>& info) { return std::string(info.param.name); });

TEST_F(Form8Test, PastedLabelsStayAsTheyAre) {
  Open();
  // setText is not typing: the lower-case and two-letter texts stay as set, and Text10 is not
  // updated.
  Box(form, "Text8")->setText(QStringLiteral("y+"));
  EXPECT_EQ(BoxText("Text10"), QStringLiteral("Y-"));
  Box(form, "Text8")->setText(QStringLiteral("XY"));
  EXPECT_EQ(BoxText("Text10"), QStringLiteral("Y-"));
  // Typed "y" then "+" into an emptied top box.
  Box(form, "Text8")->clear();
  // Typed keys go through the box's handling: "y" becomes "Y", and Y+ keeps its pair Y-.
  Type(Box(form, "Text8"), QStringLiteral("y+"));
  EXPECT_EQ(BoxText("Text8"), QStringLiteral("Y+"));
  EXPECT_EQ(BoxText("Text10"), QStringLiteral("Y-"));
  // An edit of the Y pair leaves Text7 alone.
  EXPECT_EQ(BoxText("Text7"), QStringLiteral("X+"));
  // A relabelling touches neither report nor figure.
  Solve("0", "0", "10", "4", "0");
  // Typed "x-" becomes X- and flips Text9 to X+, while the report and the figure stay.
  Retype(Box(form, "Text7"), QStringLiteral("x-"));
  EXPECT_EQ(BoxText("Text9"), QStringLiteral("X+"));
  EXPECT_FALSE(Report().isEmpty());
  EXPECT_FALSE(EmptyCircle());
}

// A label pasted or dropped goes in as its keys typed there would write it:
// letter first and upper case, its pair kept in step, and the label as the
// box writes it is one step of undo with the paste.
struct EnteredLabelCase {
  const char* name;
  // Read as Latin-1 below, so keep it plain ASCII.
  const char* entered;
  const char* after;  // "" where refused
  const char* pair;   // Text9 after
};

struct EnteredLabelParam {
  EnteredLabelCase label;
  // How the text reaches the box; WayName gives its part of the test name.
  Way way;
};

// Prints the case and the way, so a failure names both.
void PrintTo(const EnteredLabelParam& p, std::ostream* os) { *os << p.label.name << " by " << WayName(p.way); }

class Form8EnteredLabels : public Form8Test, public testing::WithParamInterface<EnteredLabelParam> {};

TEST_P(Form8EnteredLabels, GoInAsTyped) {
  const EnteredLabelCase& c = GetParam().label;
  const Way way = GetParam().way;
  // The skip message names the X11 selection, but any way that PlatformHas reports missing skips
  // here.
  if (!PlatformHas(way)) GTEST_SKIP() << "this platform has no X11 selection";
  Open();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  QLineEdit* box = Box(form, "Text7");
  box->clear();
  Messages().Clear();
  // The box is empty, so a refused entry leaves it empty and Text9 at its starting X-.
  EnterBy(way, box, QString::fromLatin1(c.entered));
  EXPECT_EQ(box->text(), QString::fromLatin1(c.after));
  EXPECT_EQ(BoxText("Text9"), QString::fromLatin1(c.pair));
  EXPECT_TRUE(Messages().shown.isEmpty());
  if (box->text().isEmpty()) {
    // A drag the box refuses is refused while it hovers, and never dropped.
    EXPECT_EQ(Messages().beeps, way == Way::Drop ? 0 : 1);
    return;
  }
  EXPECT_EQ(Messages().beeps, 0);
  // A single letter is not a complete label, so only two-character results must end up selected
  // whole.
  if (box->text().size() == 2) {
    EXPECT_EQ(box->selectedText(), box->text());  // as after typing a label
  }
  box->setFocus();
  // One Ctrl+Z must go all the way back to the empty box: the entered text and the box's rewrite
  // are one undo step.
  QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(box->text(), QString());
  // Redo restores the label as the box wrote it, not the raw entered text.
  box->redo();
  EXPECT_EQ(box->text(), QString::fromLatin1(c.after));
}

// Six cases crossed with five ways gives thirty parameters.
std::vector<EnteredLabelParam> EnteredLabelParams() {
  const EnteredLabelCase cases[] = {
      {"LowerCase", "x+", "X+", "X-"},
      {"SignFirst", "-X", "X-", "X+"},
      {"LowerCaseSignFirst", "+y", "Y+", "Y-"},
      {"OneLetter", "y", "Y", "X-"},
      {"TwoLetters", "xy", "", "X-"},
      {"AnotherLetter", "Z+", "", "X-"},
  };
  std::vector<EnteredLabelParam> out;
  // Ctrl+V in an axis label box is the window's Paste into the value box.
  for (const EnteredLabelCase& c : cases)
    for (Way way : {Way::ShiftInsert, Way::ContextMenu, Way::Drop, Way::Selection, Way::InputMethod})
      out.push_back({c, way});
  return out;
}

// Names come out as e.g. "LowerCase_Drop".
INSTANTIATE_TEST_SUITE_P(Bolt, Form8EnteredLabels, testing::ValuesIn(EnteredLabelParams()),
                         [](const testing::TestParamInfo<EnteredLabelParam>& info) {
                           return std::string(info.param.label.name) + "_" + WayName(info.param.way);
                         });

// --- The figure --------------------------------------------------------------------------------

struct FigureCase {
  const char* name;
  // Name of the menu item that sets where zero degrees lies; it also sets the base angle z in the
  // test.
  const char* zeroItem;
  // "CW" or "CCW", the menu item for the direction in which angles grow.
  const char* directionItem;
  // Hole count as typed into Text4; also parsed below for n.
  const char* count;
  const char* start;
};

void PrintTo(const FigureCase& c, std::ostream* os) { *os << c.name; }

class Form8Figure : public Form8Test, public testing::WithParamInterface<FigureCase> {};

TEST_P(Form8Figure, HolesAtTheirAngles) {
  const FigureCase& c = GetParam();
  Open();
  // Both items are triggered before Solve, so the figure is drawn with them.
  Trigger(form, c.zeroItem);
  Trigger(form, c.directionItem);
  Solve("0", "0", "10", QString::fromUtf8(c.count), QString::fromUtf8(c.start));
  const int n = QString::fromUtf8(c.count).toInt();
  const double start = QString::fromUtf8(c.start).toDouble();
  // The screen angle of zero, counted counter-clockwise from three o'clock: ThreeO 0, TwelveO 90,
  // NineO 180, anything else 270.
  const double z = QByteArray(c.zeroItem) == "ThreeO"    ? 0
                   : QByteArray(c.zeroItem) == "TwelveO" ? 90
                   : QByteArray(c.zeroItem) == "NineO"   ? 180
                                                         : 270;
  // Clockwise turns the hole angles negative.
  const double d = QByteArray(c.directionItem) == "CW" ? -1 : 1;
  // atan(1) * 4 is pi, so rad turns degrees into radians.
  const double rad = std::atan(1.0) * 4 / 180;
  // Hole k sits at the start plus k - 1 equal steps; for FourFrom30AtTwelveClockwise, hole 2 lies
  // at 90 - (30 + 90) = -30 degrees.
  auto angle = [&](int k) { return z + d * (start + (k - 1) * 360.0 / n); };

  const auto& circles = Figure()->Circles();
  // Index 0 is the bolt circle itself, followed by one circle per hole.
  ASSERT_EQ(circles.size(), static_cast<size_t>(n) + 1);
  // With these diameter-10 cases, the circle is drawn at (1806, 1806) with radius 1400.
  EXPECT_EQ(circles[0].centre, QPointF(1806, 1806));
  EXPECT_EQ(circles[0].radius, 1400);
  EXPECT_EQ(circles[0].color, QColor(0, 0, 255));
  // A single line runs from the centre to hole 1.
  ASSERT_EQ(Figure()->Lines().size(), 1u);
  const auto& radius = Figure()->Lines()[0];
  EXPECT_EQ(radius.from, QPointF(1806, 1806));
  EXPECT_EQ(radius.color, QColor(255, 150, 150));
  for (int k = 1; k <= n; ++k) {
    SCOPED_TRACE(k);
    // Screen y grows downward, hence the minus on the sine; SixAtThree puts hole 1 at (1806 +
    // 1400, 1806) = (3206, 1806).
    const QPointF p(1806 + 1400 * std::cos(angle(k) * rad), 1806 - 1400 * std::sin(angle(k) * rad));
    // A tolerance of 1 allows for rounding to whole drawing units.
    EXPECT_NEAR(circles[static_cast<size_t>(k)].centre.x(), p.x(), 1);
    EXPECT_NEAR(circles[static_cast<size_t>(k)].centre.y(), p.y(), 1);
    EXPECT_EQ(circles[static_cast<size_t>(k)].radius, 100);
    EXPECT_EQ(circles[static_cast<size_t>(k)].color, QColor(Qt::black));
    if (k == 1) {
      EXPECT_NEAR(radius.to.x(), p.x(), 1);
      EXPECT_NEAR(radius.to.y(), p.y(), 1);
    }
  }
  const auto& texts = Figure()->Texts();
  // Hole numbers are drawn only up to 40 holes; Forty and FortyOne sit on each side of the limit.
  if (n > 40) {
    EXPECT_TRUE(texts.empty());
  } else {
    // Hole 1 has no number, so holes 2 to n give n - 1 texts in hole order; OneHole gives none.
    ASSERT_EQ(texts.size(), static_cast<size_t>(n) - 1);
    for (int k = 2; k <= n; ++k) {
      const auto& t = texts[static_cast<size_t>(k - 2)];
      // Each number is written with a leading space.
      EXPECT_EQ(t.text, QStringLiteral(" %1").arg(k));
      // Numbers sit on a radius of 1175, with their anchor 100 up and left of the hole's
      // direction: 1706 instead of 1806.
      EXPECT_NEAR(t.at.x(), 1706 + 1175 * std::cos(angle(k) * rad), 1);
      EXPECT_NEAR(t.at.y(), 1706 - 1175 * std::sin(angle(k) * rad), 1);
      EXPECT_EQ(t.color, QColor(Qt::black));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Bolt, Form8Figure,
                         testing::Values(FigureCase{"SixAtThree", "ThreeO", "CCW", "6", "0"},
                                         FigureCase{"FourFrom30AtTwelveClockwise", "TwelveO", "CW", "4", "30"},
                                         FigureCase{"EightAtTwelveClockwise", "TwelveO", "CW", "8", "0"},
                                         FigureCase{"ZeroAtNine", "NineO", "CW", "3", "0"},
                                         FigureCase{"ZeroAtSix", "SixO", "CCW", "3", "0"},
                                         FigureCase{"OneHole", "ThreeO", "CCW", "1", "0"},
                                         FigureCase{"Forty", "ThreeO", "CCW", "40", "0"},
                                         FigureCase{"FortyOne", "SixO", "CW", "41", "0"},
                                         FigureCase{"FractionalClockwise", "NineO", "CW", "7", "0.3"}),
                         [](const testing::TestParamInfo<FigureCase>& info) { return std::string(info.param.name); });

TEST_F(Form8Test, FixedFirstHoleAndFigureAfterRefusals) {
  Open();
  // Hole 1 at start angle 0 lies 1400 from the centre along the chosen axis: TwelveO gives y =
  // 1806 - 1400 = 406.
  const std::pair<const char*, QPointF> fixed[] = {
      {"ThreeO", {3206, 1806}}, {"TwelveO", {1806, 406}}, {"NineO", {406, 1806}}, {"SixO", {1806, 3206}}};
  // Filled, not calculated; each zero item triggered below still draws the figure.
  Fill("0", "0", "10", "4", "0");
  for (const auto& [item, point] : fixed) {
    Trigger(form, item);
    ASSERT_EQ(Figure()->Lines().size(), 1u);
    EXPECT_EQ(Figure()->Lines()[0].to, point) << item;
  }
  // A refused calculation leaves the figure as it was.
  const size_t circles = Figure()->Circles().size();
  // The axis labels are set to clash, so Command1 refuses to calculate.
  Box(form, "Text7")->setText(QStringLiteral("Y+"));
  Box(form, "Text8")->setText(QStringLiteral("Y-"));
  Click(form, "Command1");
  EXPECT_EQ(Figure()->Circles().size(), circles);
  // The right mouse button over the figure pops the Units menu up.
  QMenu* units = form->MenuNamed(QStringLiteral("Units"));
  QTest::mouseClick(Figure(), Qt::RightButton);
  // The popup is waited for up to a second, then hidden, so that it does not stay open.
  EXPECT_TRUE(QTest::qWaitFor([units] { return units->isVisible(); }, 1000));
  units->hide();
}

}  // namespace
}  // namespace corvalen::test
