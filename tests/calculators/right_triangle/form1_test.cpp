/*
 * Drives the right triangle window through its fixture. Each test opens Form1, picks a case and
 * enters two values through the window's own widgets, then checks the result boxes, panes, figure
 * records, message log and settings file. kCases holds one solved triangle per entry of the case
 * list, in list order, and serves both the case-list check and the solve-all loop. Messages()
 * gathers shown messages and beeps, so tests clear it before each step whose messages they count.
 * Settings pass through alenr.ini in the working directory: WriteSettings before Open sets the
 * start state, and leaving the window writes it back.
 */
#include <QDir>
#include <QMenu>
#include <QStatusBar>

#include "tests/calculators/right_triangle/form1_fixture.h"

namespace corvalen::test {
namespace {

// One solved case: the two inputs typed into Text1 and Text2, then the expected texts of the
// result boxes, each with the leading blank the window writes before a computed number; degree
// signs are appended when compared.
struct SolvedCase {
  const char* caseText;
  const char* first;
  const char* second;
  // Value boxes Text4 (B), Text5 (A), Text6 (c), Text7 (b), Text8 (a).
  const char* angleB;
  const char* angleA;
  const char* c;
  const char* b;
  const char* a;
  // Which of c, b, a, B, A were given.
  const char* given;
};

// 3-4-5 triangle: B = atan(3/4) = 36.8699°, A = 90 − B = 53.1301°. 30-60-90 triangle with
// hypotenuse 2: b = 1, a = √3 = 1.7321. "Angle B and side a" gives a as 1.7320508, so a still
// shows 1.7321 and c rounds to exactly 2.
const SolvedCase kCases[] = {
    {"Side c and side b", "5", "3", " 36.8699", " 53.1301", " 5", " 3", " 4", "cb"},
    {"Side c and side a", "5", "4", " 36.8699", " 53.1301", " 5", " 3", " 4", "ca"},
    {"Side b and side a", "3", "4", " 36.8699", " 53.1301", " 5", " 3", " 4", "ba"},
    {"Angle B and side c", "2", "30", " 30", " 60", " 2", " 1", " 1.7321", "cB"},
    {"Angle B and side b", "1", "30", " 30", " 60", " 2", " 1", " 1.7321", "bB"},
    {"Angle B and side a", "1.7320508", "30", " 30", " 60", " 2", " 1", " 1.7321", "aB"},
    {"Angle A and side c", "2", "60", " 30", " 60", " 2", " 1", " 1.7321", "cA"},
    {"Angle A and side b", "1", "60", " 30", " 60", " 2", " 1", " 1.7321", "bA"},
    {"Angle A and side a", "1", "45", " 45", " 45", " 1.4142", " 1", " 1", "aA"},
};

TEST_F(Form1Test, OpensWithItsCaseListAndDefaults) {
  Open();
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Corvalen 3.0.5- Solutions To Right Triangles"));
  QComboBox* cases = Find<QComboBox>(form, "Combo1");
  ASSERT_EQ(cases->count(), 9);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(cases->itemText(i), QString::fromLatin1(kCases[i].caseText));
  EXPECT_EQ(cases->currentIndex(), 0);
  EXPECT_EQ(Text(form, "InputLabel1"), QStringLiteral("Length of side c"));
  EXPECT_EQ(Text(form, "InputLabel2"), QStringLiteral("Length of side b"));
  EXPECT_FALSE(Find<QCheckBox>(form, "Check1")->isEnabled());
  EXPECT_FALSE(Item(form, "DIDMS")->isChecked());
  EXPECT_TRUE(Item(form, "ShapeR")->isChecked());
  EXPECT_TRUE(Item(form, "TextOn")->isChecked());
  EXPECT_EQ(RightRounding(), QStringLiteral("4"));
  // With no settings written, opening leaves alenr.ini present and empty, and the defaults are DMS
  // off, shape and text on, four places.
  EXPECT_TRUE(QFile::exists(QStringLiteral("alenr.ini")));
  EXPECT_EQ(QFile(QStringLiteral("alenr.ini")).size(), 0);
  for (int n = 1; n <= 3; ++n) EXPECT_TRUE(Pane(n)->isHidden());
  // The empty figure: the frame and the inner letters.
  EXPECT_EQ(Figure()->Lines().size(), 3u);
  EXPECT_EQ(FigureTexts(), (QStringList{"C", "B", "A", "c", "b", "a"}));
  // The focus starts on the case list, not on an input box.
  EXPECT_EQ(form->focusWidget(), cases);
}

TEST_F(Form1Test, SolvesEveryCaseAndMarksTheGivenValues) {
  Open();
  for (const SolvedCase& c : kCases) {
    SCOPED_TRACE(c.caseText);
    Solve(QString::fromLatin1(c.caseText), QString::fromLatin1(c.first), QString::fromLatin1(c.second));
    EXPECT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
    // Text3 holds the right angle, which always counts as given and is shown bold red.
    EXPECT_EQ(BoxText("Text3"), QStringLiteral("90") + kDeg);
    EXPECT_EQ(BoxText("Text4"), QString::fromLatin1(c.angleB) + kDeg);
    EXPECT_EQ(BoxText("Text5"), QString::fromLatin1(c.angleA) + kDeg);
    EXPECT_EQ(BoxText("Text6"), QString::fromLatin1(c.c));
    EXPECT_EQ(BoxText("Text7"), QString::fromLatin1(c.b));
    EXPECT_EQ(BoxText("Text8"), QString::fromLatin1(c.a));
    const QString given = QString::fromLatin1(c.given);
    const std::pair<const char*, QChar> boxes[] = {
        {"Text6", 'c'}, {"Text7", 'b'}, {"Text8", 'a'}, {"Text4", 'B'}, {"Text5", 'A'}};
    for (auto [box, q] : boxes) {
      if (given.contains(q)) {
        EXPECT_TRUE(BoldRed(box)) << box;
      } else {
        EXPECT_TRUE(RegularBlack(box)) << box;
      }
    }
    EXPECT_TRUE(BoldRed("Text3"));
    EXPECT_FALSE(Pane(1)->isHidden());
    EXPECT_TRUE(form->ResultsShown());
    // Cleared per row so the next row's emptiness check sees only its own messages.
    Messages().Clear();
  }
}

TEST_F(Form1Test, AnglesInDegreesMinutesAndSecondsAtSeveralPlaces) {
  WriteSettings({"DMS=-1", "Shape=-1", "Text=-1", "Rounding=4"});
  Open();
  Solve("Side c and side b", "5", "3");
  // 36.86989765° becomes 36°, then 0.86989765 × 60 = 52.19386', then 0.19386 × 60 = 11.6315"; the
  // rounding acts on the seconds only. In DMS mode Text3 reads 90 without a degree sign, and sides
  // are unchanged.
  EXPECT_EQ(BoxText("Text4"), QStringLiteral(" 36") + kDeg + QStringLiteral("  52'  11.6315\""));
  EXPECT_EQ(BoxText("Text5"), QStringLiteral(" 53") + kDeg + QStringLiteral("  7'  48.3685\""));
  EXPECT_EQ(BoxText("Text3"), QStringLiteral("90"));
  EXPECT_EQ(BoxText("Text7"), QStringLiteral(" 3"));

  // Round Numbers redisplays the same solution with one place.
  WithModal([&] { Trigger(form, "RN"); },
            [](QWidget* dialog) {
              Choose(dialog, "Combo1", QStringLiteral("1"));
              Click(dialog, "Command1");
            });
  EXPECT_EQ(RightRounding(), QStringLiteral("1"));
  EXPECT_EQ(BoxText("Text4"), QStringLiteral(" 36") + kDeg + QStringLiteral("  52'  11.6\""));

  // Back to decimal degrees.
  Trigger(form, "DIDMS");
  EXPECT_EQ(BoxText("Text4"), QStringLiteral(" 36.9") + kDeg);
  EXPECT_EQ(BoxText("Text3"), QStringLiteral("90") + kDeg);
}

TEST_F(Form1Test, PrintsTheValuesOnTheFigureWhenTextIsOff) {
  WriteSettings({"DMS=0", "Shape=0", "Text=0", "Rounding=4"});
  Open();
  // Text=0 hides the value boxes and prints labelled values on the figure; before any solution its
  // letters run C B A a b c, unlike C B A c b a in text mode.
  EXPECT_TRUE(Box(form, "Text4")->isHidden());
  EXPECT_EQ(FigureTexts(), (QStringList{"C", "B", "A", "a", "b", "c"}));
  // With c=2 and B=30.25°: A = 59.75°, b = 2 × sin 30.25° = 1.0075, a = 2 × cos 30.25° = 1.7277.
  // Given B prints bold red at (1500,400); computed A prints regular black at (3750,2750).
  Solve("Angle B and side c", "2", "30.25");
  EXPECT_EQ(FigureTexts(),
            (QStringList{"C= 90" + kDeg, "B=30.25" + kDeg, "A=59.75" + kDeg, "c= 2", "b= 1.0075", "a= 1.7277"}));
  const auto* b = FigureText("B=30.25" + kDeg);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->at, QPointF(1500, 400));
  EXPECT_TRUE(b->bold);
  EXPECT_EQ(b->color, QColor(255, 0, 0));
  const auto* a = FigureText("A=59.75" + kDeg);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->at, QPointF(3750, 2750));
  EXPECT_FALSE(a->bold);
  EXPECT_EQ(a->color, QColor(0, 0, 0));
  // The frame is drawn again over the values: 3 lines at the start, 3 at the end.
  EXPECT_EQ(Figure()->Lines().size(), 6u);
}

TEST_F(Form1Test, AreaAndPerimeterPanes) {
  Open();
  Solve("Side c and side b", "5", "3");
  // 3-4-5 gives area 3 × 4 / 2 = 6 and perimeter 12, each to five decimals with no leading zero
  // below one, so legs of 1 and 1 give .50000.
  EXPECT_EQ(Pane(1)->text(), QStringLiteral("Area: 6.00000 "));
  EXPECT_EQ(Pane(2)->text(), QStringLiteral("Perimeter: 12.00000 "));
  Solve("Side b and side a", "1", "1");
  EXPECT_EQ(Pane(1)->text(), QStringLiteral("Area: .50000 "));

  // From the display-rounded sides.
  RightRounding() = QStringLiteral("2");
  // Area and perimeter use the sides as displayed: b = 1.23, a = 2.35, c = 2.6508 shown as 2.65;
  // area 1.23 × 2.35 / 2 = 1.44525, perimeter 1.23 + 2.35 + 2.65 = 6.23.
  Solve("Side b and side a", "1.23456", "2.34567");
  EXPECT_EQ(BoxText("Text6"), QStringLiteral(" 2.65"));
  EXPECT_EQ(Pane(1)->text(), QStringLiteral("Area: 1.44525 "));
  EXPECT_EQ(Pane(2)->text(), QStringLiteral("Perimeter: 6.23000 "));
}

TEST_F(Form1Test, NoSolutionAtTheGuardsAndForValuesOfZeroOrLess) {
  Open();
  struct Row {
    const char* caseText;
    const char* first;
    const char* second;
    bool solved;
  } rows[] = {
      {"Angle B and side c", "10", "89.99999", true}, {"Angle B and side c", "10", "89.999991", false},
      {"Angle B and side c", "10", "90", false},      {"Angle A and side a", "1", "90", false},
      {"Side c and side b", "5", "5", false},         {"Side c and side a", "4", "5", false},
      {"Side c and side b", "0", "3", false},         {"Side c and side b", "5", "0.000", false},
      {"Side b and side a", ".", "3", false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.caseText) + " " + r.first + " " + r.second);
    Messages().Clear();
    Solve(QString::fromLatin1(r.caseText), QString::fromLatin1(r.first), QString::fromLatin1(r.second));
    if (r.solved) {
      EXPECT_TRUE(Messages().shown.isEmpty());
      EXPECT_TRUE(form->ResultsShown());
      continue;
    }
    // Each refusal gives one exclamation message titled Corvalen with one beep, puts the focus on
    // Text1, and leaves only the empty frame with its letters.
    ASSERT_EQ(Messages().shown.size(), 1);
    EXPECT_EQ(Messages().LastText(), QStringLiteral("No Solution Exists For This Triangle."));
    EXPECT_EQ(Messages().shown.last().icon, MsgIcon::Exclamation);
    EXPECT_EQ(Messages().shown.last().title, QStringLiteral("Corvalen"));
    EXPECT_EQ(Messages().beeps, 1);
    EXPECT_EQ(form->focusWidget(), Box(form, "Text1"));
    EXPECT_FALSE(form->DisplayCurrent());
    EXPECT_FALSE(form->ResultsShown());
    // The empty figure with its letters.
    EXPECT_EQ(Figure()->Lines().size(), 3u);
    EXPECT_TRUE(FigureTexts().contains(QStringLiteral("B")));
  }
}

TEST_F(Form1Test, PastedValuesThatCannotBeSolvedBringTheMessage) {
  Open();
  struct Row {
    const char* caseText;
    QString first;
    QString second;
  } rows[] = {
      {"Angle B and side c", QStringLiteral("2"), QStringLiteral("-30")},
      {"Side b and side a", QStringLiteral("-1"), QStringLiteral("2")},
      // A degrees text whose marks are out of order.
      {"Angle B and side c", QStringLiteral("2"), QStringLiteral("15' 30") + kDeg},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.second.toStdString());
    Messages().Clear();
    Choose(form, "Combo1", QString::fromLatin1(r.caseText));
    // setText goes around the key filter, which refuses minus signs and blanks when typed, so
    // these values reach the calculation and must be refused there, still leaving the three frame
    // lines.
    Box(form, "Text1")->setText(r.first);
    Box(form, "Text2")->setText(r.second);
    Click(form, "Command1");
    EXPECT_EQ(Messages().LastText(), QStringLiteral("No Solution Exists For This Triangle."));
    EXPECT_EQ(Figure()->Lines().size(), 3u);  // never a blank figure
  }
}

// Arithmetic past the range of a number says so and shows nothing of a
// result; sides whose squares alone would pass it are solved.
TEST_F(Form1Test, AnOverflowIsSaidNeverShown) {
  Open();
  const QString overflow =
      QStringLiteral("These Values Are Not Valid For Calculating\rSolutions To A Right Triangle.\rError: OVERFLOW");
  // "2" followed by 154 zeros is 2 × 10^154. With A=45 the legs are equal, so the area (2 ×
  // 10^154)² / 2 = 2 × 10^308 passes the largest double, about 1.8 × 10^308. With c = 3 × 10^154
  // and b = 10^154, c² alone would overflow, yet a = √8 × 10^154 = 2.828 × 10^154 is shown in E
  // notation.
  const QString zeros154(154, QLatin1Char('0'));
  struct Row {
    const char* caseText;
    QString first;
    QString second;
    QString message;  // none: solved
    QString sideA;    // Text8 when solved
  } rows[] = {
      // The area passes the range.
      {"Angle A and side a", QStringLiteral("2") + zeros154, QStringLiteral("45"), overflow, {}},
      // The squares pass the range, the triangle does not.
      {"Side c and side b", QStringLiteral("3") + zeros154, QStringLiteral("1") + zeros154, {},
       QStringLiteral(" 2.82842712474619E+154")},
      // A side read past the range.
      {"Side b and side a", QStringLiteral("1e400"), QStringLiteral("1"), overflow, {}},
  };
  // The empty-box checks on Text4 and Text6 below only mean something while values are shown in
  // their boxes.
  ASSERT_TRUE(Item(form, "TextOn")->isChecked());  // the values in their boxes
  for (const Row& r : rows) {
    SCOPED_TRACE(r.caseText);
    Choose(form, "Combo1", QString::fromLatin1(r.caseText));
    Box(form, "Text1")->setText(r.first);
    Box(form, "Text2")->setText(r.second);
    Messages().Clear();
    Click(form, "Command1");
    if (r.message.isEmpty()) {
      EXPECT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
      EXPECT_EQ(BoxText("Text8"), r.sideA);
      EXPECT_TRUE(form->ResultsShown());
      continue;
    }
    ASSERT_EQ(Messages().shown.size(), 1);
    EXPECT_EQ(Messages().LastText(), r.message);
    EXPECT_EQ(Messages().shown.last().icon, MsgIcon::Exclamation);
    EXPECT_EQ(Messages().beeps, 1);
    // The inputs stay; the figure is empty, the panes hidden, nothing saved
    // or printed as a result.
    EXPECT_EQ(BoxText("Text1"), r.first);
    EXPECT_FALSE(form->ResultsShown());
    EXPECT_FALSE(Pane(1)->isVisible());
    EXPECT_EQ(Figure()->Lines().size(), 3u);
    for (const char* box : {"Text4", "Text6"}) EXPECT_TRUE(BoxText(box).isEmpty()) << box;  // B and c
    EXPECT_EQ(form->focusWidget(), Box(form, "Text1"));
  }
}

TEST_F(Form1Test, AMissingValueIsAskedFor) {
  Open();
  // Calculate with both boxes empty asks for the first value by its input label, with a question
  // icon and one beep, and moves the focus to that box; once Text1 is filled, Text2 is asked for.
  Click(form, "Command1");
  ASSERT_EQ(Messages().shown.size(), 1);
  EXPECT_EQ(Messages().LastText(), QStringLiteral("What is Length of side c"));
  EXPECT_EQ(Messages().shown.last().icon, MsgIcon::Question);
  EXPECT_EQ(Messages().beeps, 1);
  EXPECT_EQ(form->focusWidget(), Box(form, "Text1"));

  Type(Box(form, "Text1"), QStringLiteral("5"));
  Click(form, "Command1");
  EXPECT_EQ(Messages().LastText(), QStringLiteral("What is Length of side b"));
  EXPECT_EQ(form->focusWidget(), Box(form, "Text2"));
}

TEST_F(Form1Test, DegreesMinutesAndSecondsTextsAreConverted) {
  Open();
  struct Row {
    QString text;
    const char* converted;
    const char* angleB;
  } rows[] = {
      {QStringLiteral(" 30") + kDeg + QStringLiteral("  15'  20\""), " 30.2555555555556", " 30.2556"},
      {QStringLiteral("45") + kDeg, " 45", " 45"},
      // One blank after the degree sign: the minutes are still read.
      {QStringLiteral("30") + kDeg + QStringLiteral(" 15'"), " 30.25", " 30.25"},
      // Half a degree is no zero.
      {QStringLiteral(" 0") + kDeg + QStringLiteral("  30'  0\""), " .5", " .5"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text.toStdString());
    Messages().Clear();
    Choose(form, "Combo1", QStringLiteral("Angle B and side c"));
    Box(form, "Text1")->setText(QStringLiteral("2"));
    Box(form, "Text2")->setText(r.text);
    Click(form, "Command1");
    EXPECT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
    EXPECT_EQ(BoxText("Text2"), QString::fromLatin1(r.converted));
    EXPECT_EQ(BoxText("Text4"), QString::fromLatin1(r.angleB) + kDeg);
    // The rewrite counts as an edit: the display is not current.
    EXPECT_FALSE(form->DisplayCurrent());
  }
  // Each box is read by itself.
  Choose(form, "Combo1", QStringLiteral("Side b and side a"));
  // Even in a sides case a degree text is converted: 2° 30' becomes 2.5 in Text1.
  Box(form, "Text1")->setText(QStringLiteral(" 2") + kDeg + QStringLiteral("  30'  0\""));
  Box(form, "Text2")->setText(QStringLiteral("45") + kDeg);
  Click(form, "Command1");
  EXPECT_EQ(BoxText("Text1"), QStringLiteral(" 2.5"));
  EXPECT_EQ(BoxText("Text2"), QStringLiteral(" 45"));
}

TEST_F(Form1Test, TheCalculationsOwnAngleRewriteKeepsTheUnits) {
  Open();
  Choose(form, "Combo1", QStringLiteral("Angle B and side c"));
  Type(Box(form, "Text1"), QStringLiteral("2"));
  Box(form, "Text2")->setText(QStringLiteral(" 30") + kDeg + QStringLiteral("  0'  0\""));
  // Converting turns the side 2 into 2 × 25.4 = 50.8, written with fifteen decimals, and rewrites
  // the angle text in Text2 as plain decimal degrees of the same value; pane 1 then carries the MM
  // unit.
  Trigger(form, "Inches2Millimeters");
  EXPECT_EQ(BoxText("Text1"), QStringLiteral("50.800000000000000"));
  EXPECT_EQ(BoxText("Text2"), QStringLiteral(" 30"));
  EXPECT_TRUE(Pane(1)->text().endsWith(QStringLiteral(" MM")));
  EXPECT_TRUE(form->UnitState().inMillimeters);
  // A second conversion the same way is not offered.
  EXPECT_FALSE(Item(form, "Inches2Millimeters")->isEnabled());
  // Ctrl+M leaves Text1 at 50.8 as well.
  PressKey(form, Qt::Key_M, Qt::ControlModifier);
  EXPECT_EQ(BoxText("Text1"), QStringLiteral("50.800000000000000"));
}

TEST_F(Form1Test, KeyFilterOfTheInputBoxes) {
  Open();
  QLineEdit* t1 = Box(form, "Text1");
  QLineEdit* t2 = Box(form, "Text2");
  Type(t1, QStringLiteral("1.5"));
  t1->end(false);
  // A second point brings an exclamation message and one beep. A point is taken only when the text
  // holds none or the whole text is selected; selecting ".5" (start 1, length 2) still leaves a
  // point behind and is refused.
  QTest::keyClicks(t1, QStringLiteral("."));
  EXPECT_EQ(t1->text(), QStringLiteral("1.5"));
  ASSERT_EQ(Messages().shown.size(), 1);
  EXPECT_EQ(Messages().LastText(), QStringLiteral("Only one instance of \".\" allowed"));
  EXPECT_EQ(Messages().shown.last().icon, MsgIcon::Exclamation);
  EXPECT_EQ(Messages().beeps, 1);

  // A wholly selected text is replaced.
  t1->selectAll();
  QTest::keyClicks(t1, QStringLiteral("."));
  EXPECT_EQ(t1->text(), QStringLiteral("."));

  // Only part selected: refused.
  t1->setText(QStringLiteral("1.5"));
  t1->setSelection(1, 2);
  Messages().Clear();
  QTest::keyClicks(t1, QStringLiteral("."));
  EXPECT_EQ(t1->text(), QStringLiteral("1.5"));
  EXPECT_EQ(Messages().shown.size(), 1);

  // Signs, letters and blanks: a beep only.
  Messages().Clear();
  t2->clear();
  // Minus, letter and blank cost one beep each with no message, three in all, so only 7 remains;
  // Backspace passes the filter.
  Type(t2, QStringLiteral("-a 7"));
  EXPECT_EQ(t2->text(), QStringLiteral("7"));
  EXPECT_EQ(Messages().beeps, 3);
  EXPECT_TRUE(Messages().shown.isEmpty());
  QTest::keyClick(t2, Qt::Key_Backspace);
  EXPECT_EQ(t2->text(), QString());
}

TEST_F(Form1Test, TheBoxKeepsItsSelectionWhenTheMessageCloses) {
  Open();
  QLineEdit* t1 = Box(form, "Text1");
  Type(t1, QStringLiteral("1.5"));
  // The message box takes the focus and gives it back when it closes.
  Messages().onShow = [&](const Message&) {
    QFocusEvent out(QEvent::FocusOut, Qt::PopupFocusReason);
    QCoreApplication::sendEvent(t1, &out);
    QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(t1, &in);
  };
  QTest::keyClicks(t1, QStringLiteral("."));
  ASSERT_EQ(Messages().shown.size(), 1);
  QTest::keyClicks(t1, QStringLiteral("2"));
  EXPECT_EQ(t1->text(), QStringLiteral("1.52"));
}

TEST_F(Form1Test, RoundNumbersAfterAnUnansweredCalculationShowsNothingOld) {
  Open();
  Solve("Side c and side b", "5", "3");
  Box(form, "Text2")->clear();
  // The second Calculate stops at the missing b, and Round Numbers after it must not redisplay the
  // 5-3-4 solution, so Text8 stays empty.
  Click(form, "Command1");
  ASSERT_EQ(Messages().LastText(), QStringLiteral("What is Length of side b"));
  WithModal([&] { Trigger(form, "RN"); }, [](QWidget* d) { Click(d, "Command1"); });
  EXPECT_TRUE(BoxText("Text8").isEmpty());
}

TEST_F(Form1Test, ARefusedKeyChangesNothing) {
  Open();
  Solve("Angle B and side c", "2", "30");
  // Converting inches to millimetres sets UnitsState. A refused key in Text1 changes none of it;
  // one in Text2 re-enables the Inches To submenu but keeps the other flags. In neither box does a
  // refused key clear the shown results.
  Trigger(form, "Inches2Millimeters");
  ASSERT_FALSE(form->UnitState().inchesTo);
  const UnitsState before = form->UnitState();
  // Refused in Text1: nothing changes.
  QTest::keyClicks(Box(form, "Text1"), QStringLiteral("x"));
  EXPECT_EQ(form->UnitState(), before);
  EXPECT_TRUE(form->ResultsShown());
  // Refused in Text2: the two Units submenus are enabled; the item under
  // "Inches To" and the flags stay.
  QTest::keyClicks(Box(form, "Text2"), QStringLiteral("x"));
  EXPECT_TRUE(form->UnitState().inchesTo);
  EXPECT_FALSE(form->UnitState().inchesToMillimeters);
  EXPECT_TRUE(form->UnitState().inMillimeters);
  EXPECT_TRUE(form->ResultsShown());
}

TEST_F(Form1Test, EnterCalculates) {
  Open();
  Type(Box(form, "Text1"), QStringLiteral("5"));
  Type(Box(form, "Text2"), QStringLiteral("3"));
  // Return in Text2 calculates like Command1; the starting case is "Side c and side b", so 5 and 3
  // give a = 4.
  QTest::keyClick(Box(form, "Text2"), Qt::Key_Return);
  EXPECT_TRUE(form->ResultsShown());
  EXPECT_EQ(BoxText("Text8"), QStringLiteral(" 4"));
}

TEST_F(Form1Test, ChoosingACaseRelabelsAndClears) {
  Open();
  Solve("Side c and side b", "5", "3");
  Choose(form, "Combo1", QStringLiteral("Angle B and side a"));
  EXPECT_EQ(Text(form, "InputLabel1"), QStringLiteral("Length of side a"));
  EXPECT_EQ(Text(form, "InputLabel2"), QStringLiteral("Angle B"));
  // Check1 is enabled for an angle case and disabled for a sides case. Choosing a case relabels
  // the inputs and empties the input boxes, every result box and the panes.
  EXPECT_TRUE(Find<QCheckBox>(form, "Check1")->isEnabled());
  Type(Box(form, "Text1"), QStringLiteral("2"));
  Choose(form, "Combo1", QStringLiteral("Side b and side a"));
  EXPECT_FALSE(Find<QCheckBox>(form, "Check1")->isEnabled());
  EXPECT_TRUE(BoxText("Text1").isEmpty());
  for (const char* box : {"Text3", "Text4", "Text5", "Text6", "Text7", "Text8"})
    EXPECT_TRUE(BoxText(box).isEmpty()) << box;
  for (int n = 1; n <= 3; ++n) EXPECT_TRUE(Pane(n)->isHidden());
  EXPECT_FALSE(form->ResultsShown());
}

TEST_F(Form1Test, TypingInTextModeShowsTheGivenValuesAndClearsTheResults) {
  Open();
  Solve("Angle B and side c", "2", "30");
  // Retyping an input in text mode copies the given values raw into their boxes, c as 5.123456 and
  // B as 30, and clears the computed ones and the panes.
  Retype(Box(form, "Text1"), QStringLiteral("5.123456"));
  EXPECT_EQ(BoxText("Text6"), QStringLiteral("5.123456"));
  EXPECT_EQ(BoxText("Text4"), QStringLiteral("30"));
  EXPECT_TRUE(BoxText("Text7").isEmpty());
  EXPECT_TRUE(Pane(1)->isHidden());
  EXPECT_FALSE(form->ResultsShown());
  // The display items do nothing until the next calculation.
  Trigger(form, "TextOn");
  EXPECT_TRUE(Item(form, "TextOn")->isChecked());
  Trigger(form, "ShapeR");
  EXPECT_TRUE(Item(form, "ShapeR")->isChecked());
  Trigger(form, "DIDMS");
  EXPECT_TRUE(Item(form, "DIDMS")->isChecked());
  Click(form, "Command1");
  EXPECT_EQ(BoxText("Text6"), QStringLiteral(" 5.1235"));
  EXPECT_TRUE(BoldRed("Text6"));
}

TEST_F(Form1Test, SettingsFileIsReadAndWritten) {
  struct Row {
    QStringList file;
    bool dms, shape, text;
    const char* rounding;
  } rows[] = {
      {{"DMS=-1", "Shape=0", "Text=0", "Rounding=12"}, true, false, false, "12"},
      {{"DMS=0", "Shape=-1", "Text=-1", "Rounding=2"}, false, true, true, "2"},
      {{"DMS=1", "Shape=1", "Text=yes", "Rounding=20"}, false, true, true, "4"},
      {{"XYZ=-1", "Shape=0", "Text=0", "Rounding=0"}, true, false, false, "4"},
      {{"DMS=-1", "Shape=0", "Text=0", "Rounding=abc"}, true, false, false, "4"},
      {{"DMS=-1", "Shape=0", "Text=0", "Rounding="}, true, false, false, "4"},
      // Eight lines: the second group stands.
      {{"DMS=0", "Shape=0", "Text=0", "Rounding=3", "DMS=-1", "Shape=-1", "Text=0", "Rounding=7"},
       true,
       true,
       false,
       "7"},
      // An empty second line: line 1 stands, the rest take their defaults.
      {{"DMS=-1", "", "Text=0", "Rounding=3"}, true, true, true, "4"},
      // A file that ends inside a group: what was read stands.
      {{"DMS=0", "Shape=0", "Text=0", "Rounding=3", "DMS=-1"}, true, false, false, "3"},
      // Lines shorter than their keys.
      {{"D", "S"}, false, true, true, "4"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.file.join(QStringLiteral("|")).toStdString());
    // Reset drops the window of the previous row, so Open builds a new one that reads the file
    // anew.
    Windows::Instance().Reset();
    WriteSettings(r.file);
    Open();
    EXPECT_EQ(Item(form, "DIDMS")->isChecked(), r.dms);
    EXPECT_EQ(Item(form, "ShapeR")->isChecked(), r.shape);
    EXPECT_EQ(Item(form, "TextOn")->isChecked(), r.text);
    EXPECT_EQ(RightRounding(), QString::fromLatin1(r.rounding));
  }
}

TEST_F(Form1Test, SettingsAreWrittenWhenLeavingTheWindow) {
  Open();
  ASSERT_EQ(QFile(QStringLiteral("alenr.ini")).size(), 0);
  // Menu saves the four lines in this order, hides Form1 and shows Form11. The close box saves too
  // and unloads Form1, checked after Settle lets the close finish.
  Trigger(form, "Menu");
  EXPECT_EQ(ReadLines(QStringLiteral("alenr.ini")), (QStringList{"DMS=0", "Shape=-1", "Text=-1", "Rounding=4"}));
  EXPECT_FALSE(form->isVisible());
  EXPECT_TRUE(Windows::Instance().Loaded(QStringLiteral("Form11"))->isVisible());

  // The close box writes them too.
  form->show();
  Trigger(form, "DIDMS");
  form->close();
  Settle();
  EXPECT_EQ(ReadLines(QStringLiteral("alenr.ini")).first(), QStringLiteral("DMS=-1"));
  EXPECT_EQ(Windows::Instance().Loaded(QStringLiteral("Form1")), nullptr);
}

TEST_F(Form1Test, ASettingsFileThatCannotBeUsedNeverStopsTheWindow) {
  // A folder where the settings file should be: it can be neither read nor
  // replaced.
  ASSERT_TRUE(QDir().mkpath(QStringLiteral("alenr.ini/inside")));
  Open();
  EXPECT_TRUE(Item(form, "TextOn")->isChecked());
  EXPECT_EQ(RightRounding(), QStringLiteral("4"));
  Solve("Side c and side b", "5", "3");
  EXPECT_TRUE(form->ResultsShown());
  Trigger(form, "Menu");
  ASSERT_EQ(Messages().shown.size(), 1);
  EXPECT_TRUE(Messages().LastText().contains(QStringLiteral("alenr.ini")));
  EXPECT_TRUE(Windows::Instance().Loaded(QStringLiteral("Form11"))->isVisible());
}

TEST_F(Form1Test, AReopenedWindowShowsNoEarlierSolution) {
  Open();
  Solve("Side c and side b", "5", "3");
  form->close();
  Settle();
  Open();
  EXPECT_TRUE(BoxText("Text4").isEmpty());
  // Round Numbers, TextOn twice and ShapeR each redraw from the reopened window's state, which
  // must hold nothing of the 5-3-4 solution: no values, no labelled B on the figure, only the
  // frame.
  WithModal([&] { Trigger(form, "RN"); }, [](QWidget* dialog) { Click(dialog, "Command1"); });
  Trigger(form, "TextOn");
  Trigger(form, "TextOn");
  Trigger(form, "ShapeR");
  EXPECT_TRUE(BoxText("Text4").isEmpty());
  EXPECT_FALSE(FigureTexts().contains(QStringLiteral("B=36.8699") + kDeg));
  EXPECT_EQ(Figure()->Lines().size(), 3u);
}

TEST_F(Form1Test, TextOnRightAfterLoadingShowsTheEmptyBoxes) {
  Open();
  // TextOn before any solution hides the value boxes and prints the bare letters in figure order C
  // B A a b c; turning it back on shows the boxes again.
  Trigger(form, "TextOn");
  EXPECT_FALSE(Item(form, "TextOn")->isChecked());
  EXPECT_TRUE(Box(form, "Text4")->isHidden());
  EXPECT_EQ(FigureTexts(), (QStringList{"C", "B", "A", "a", "b", "c"}));
  Trigger(form, "TextOn");
  EXPECT_FALSE(Box(form, "Text4")->isHidden());
}

}  // namespace
}  // namespace corvalen::test
