// The bolt circle window: load, settings file, options, the calculation and
// its report.
#include <QApplication>
#include <QDir>
#include <QTest>

#include "tests/calculators/bolt_circle/form8_fixture.h"

namespace corvalen::test {
namespace {

// The bytes written when no usable settings file is found. These spell "Rounding = 4" with spaces,
// while a file written on close spells "Rounding=2" and "Time=  12", and the tests compare exact
// bytes.
const QByteArray kDefaultFile = "Rounding = 4\r\nX+\r\nY+\r\nX-\r\nY-\r\nTime = 3\r\nDirection = CCW\r\n";

TEST_F(Form8Test, LoadsWithTheDefaultSettings) {
  // The first load writes the default file and sets the conventional labels, 3 o'clock and
  // counter-clockwise, with four places (".0000"). It leaves the rounding item disabled, the units
  // pane hidden, and the figure as the empty circle centred at (1806, 1806).
  Open();
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Corvalen 3.0.5- Solutions To Bolt Circles"));
  EXPECT_EQ(FileBytes(QStringLiteral("boltcirc.ini")), kDefaultFile);
  EXPECT_EQ(BoxText("Text7"), QStringLiteral("X+"));
  EXPECT_EQ(BoxText("Text8"), QStringLiteral("Y+"));
  EXPECT_EQ(BoxText("Text9"), QStringLiteral("X-"));
  EXPECT_EQ(BoxText("Text10"), QStringLiteral("Y-"));
  EXPECT_TRUE(Checked("ThreeO"));
  EXPECT_FALSE(Checked("TwelveO") || Checked("NineO") || Checked("SixO"));
  EXPECT_TRUE(Checked("CCW"));
  EXPECT_FALSE(Checked("CW"));
  EXPECT_EQ(form->BoltFormat(), QStringLiteral(".0000"));
  EXPECT_FALSE(Item(form, "RoundNumbers")->isEnabled());
  EXPECT_EQ(PaneText(), QStringLiteral("(hidden)"));
  EXPECT_TRUE(EmptyCircle());
  EXPECT_EQ(Figure()->Circles()[0].centre, QPointF(1806, 1806));
  EXPECT_TRUE(Messages().shown.isEmpty());
}

// The zero and direction items are triggered by name; the inputs go to Text1 to Text5, anglesOnly
// ticks Check1, and report holds the expected lines.
struct ReportCase {
  const char* name;
  const char* zeroItem;
  const char* directionItem;
  std::array<const char*, 5> inputs;
  bool anglesOnly;
  QStringList report;
};

// This lets gtest print a case by its name instead of its bytes.
void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }

class Form8Report : public Form8Test, public testing::WithParamInterface<ReportCase> {};

// This turns "deg" into the degree sign, so "60deg" becomes "60°".
QString D(const char* s) { return QString::fromUtf8(s).replace(QStringLiteral("deg"), kDeg); }

TEST_P(Form8Report, ShowsEveryLine) {
  const ReportCase& c = GetParam();
  Open();
  // The boxes are filled before the rounding item is triggered; on the empty form at load that
  // item is disabled.
  Fill(QString::fromUtf8(c.inputs[0]), QString::fromUtf8(c.inputs[1]), QString::fromUtf8(c.inputs[2]),
       QString::fromUtf8(c.inputs[3]), QString::fromUtf8(c.inputs[4]));
  // Two places, chosen through the dialog.
  WithModal([&] { Trigger(form, "RoundNumbers"); },
            [](QWidget* dialog) {
              Choose(dialog, "Combo1", QStringLiteral("2"));
              Click(dialog, "Command1");
            });
  Trigger(form, c.zeroItem);
  Trigger(form, c.directionItem);
  // Ticking Check1 with its signals live runs its own calculation; the click below calculates
  // again with all options set.
  if (c.anglesOnly) Check("Check1")->setChecked(true);
  Click(form, "Command1");
  EXPECT_EQ(ReportLines(), c.report);
  EXPECT_TRUE(Messages().shown.isEmpty()) << MessageTexts().join(u'|').toStdString();
  // After a calculation succeeds, the focus goes back to Text1 with its whole text selected.
  EXPECT_EQ(Focused(), Box(form, "Text1"));
  EXPECT_EQ(Box(form, "Text1")->selectedText(), BoxText("Text1"));
}

// Worked case: a diameter of 10 gives radius 5, and 6 holes give 360/6 = 60° spacing and a chord
// of 2·5·sin 30° = 5. Hole 2, counter-clockwise from 3 o'clock, is at (5 cos 60°, 5 sin 60°) =
// (2.5, 4.33) to two places. For seven holes the spacing is 51.4286°, which is 51° 25' 42.86".
INSTANTIATE_TEST_SUITE_P(
    Bolt, Form8Report,
    testing::Values(
        ReportCase{"ThreeCounterClockwise",
                   "ThreeO",
                   "CCW",
                   {"0", "0", "10", "6", "0"},
                   false,
                   {"Holes:  6", "Chordal Distance:  5", D("Angle Spacing:  60deg"), "Diameter Of Circle: 10",
                    "Center at: X= 0, Y= 0", D("Start Angle: 0deg"), "Hole 1: X=  5 , Y=  0",
                    "Hole 2: X=  2.5 , Y=  4.33", "Hole 3: X= -2.5 , Y=  4.33", "Hole 4: X= -5 , Y=  0",
                    "Hole 5: X= -2.5 , Y= -4.33", "Hole 6: X=  2.5 , Y= -4.33"}},
        ReportCase{"TwelveClockwise",
                   "TwelveO",
                   "CW",
                   {"0", "0", "10", "6", ""},
                   false,
                   {"Holes:  6", "Chordal Distance:  5", D("Angle Spacing:  60deg"), "Diameter Of Circle: 10",
                    "Center at: X= 0, Y= 0", D("Start Angle: 0deg"), "Hole 1: X=  0 , Y=  5",
                    "Hole 2: X=  4.33 , Y=  2.5", "Hole 3: X=  4.33 , Y= -2.5", "Hole 4: X=  0 , Y= -5",
                    "Hole 5: X= -4.33 , Y= -2.5", "Hole 6: X= -4.33 , Y=  2.5"}},
        ReportCase{"ThreeClockwiseFrom15",
                   "ThreeO",
                   "CW",
                   {"0", "0", "10", "6", "15"},
                   false,
                   {"Holes:  6", "Chordal Distance:  5", D("Angle Spacing:  60deg"), "Diameter Of Circle: 10",
                    "Center at: X= 0 , Y= 0", D("Start Angle: 15deg"), "Hole 1: X=  4.83 , Y= -1.29",
                    "Hole 2: X=  1.29 , Y= -4.83", "Hole 3: X= -3.54 , Y= -3.54", "Hole 4: X= -4.83 , Y=  1.29",
                    "Hole 5: X= -1.29 , Y=  4.83", "Hole 6: X=  3.54 , Y=  3.54"}},
        ReportCase{"NineFromZeroPointZero",
                   "NineO",
                   "CCW",
                   {"1.5", "-2", "4", "2", "0.0"},
                   false,
                   {"Holes:  2", "Chordal Distance:  4", D("Angle Spacing:  180deg"), "Diameter Of Circle: 4",
                    "Center at: X= 1.5, Y=-2", D("Start Angle: 0.0deg"), "Hole 1: X= -.5 , Y= -2",
                    "Hole 2: X=  3.5 , Y= -2"}},
        ReportCase{"SixOneHole",
                   "SixO",
                   "CW",
                   {"0", "0", "10", "1", "0"},
                   false,
                   {"Holes:  1", "Chordal Distance:  0", D("Angle Spacing:  360deg"), "Diameter Of Circle: 10",
                    "Center at: X= 0, Y= 0", D("Start Angle: 0deg"), "Hole 1: X=  0 , Y= -5"}},
        ReportCase{"AnglesOnlySeven",
                   "ThreeO",
                   "CCW",
                   {"0", "0", "10", "7", "0"},
                   true,
                   {"Holes:  7", "Chordal Distance:  4.34", D("Angle Spacing:  51.43deg"), "Diameter Of Circle: 10",
                    "Center at: X=  0 , Y=  0", D("Hole 1= 0deg"), D("Hole 2=  51deg  25'  42.86\""),
                    D("Hole 3=  102deg  51'  25.71\""), D("Hole 4=  154deg  17'  8.57\""),
                    D("Hole 5=  205deg  42'  51.43\""), D("Hole 6=  257deg  8'  34.29\""),
                    D("Hole 7=  308deg  34'  17.14\"")}},
        ReportCase{"AnglesOnlyFrom15",
                   "TwelveO",
                   "CW",
                   {"0", "0", "10", "4", "15"},
                   true,
                   {"Holes:  4", "Chordal Distance:  7.07", D("Angle Spacing:  90.00deg"), "Diameter Of Circle: 10",
                    "Center at: X=  0 , Y=  0", D("Hole 1=  15deg"), D("Hole 2=  105deg"), D("Hole 3=  195deg"),
                    D("Hole 4=  285deg")}}),
    [](const testing::TestParamInfo<ReportCase>& info) { return std::string(info.param.name); });

// Degree texts are read as decimal degrees and written back: "10° 30'" is 10 + 30/60 = 10.5. Hole
// 1 at a start of 30.25° with radius 5 is at x = 10.5 + 5 cos 30.25° = 14.8192 and y = 20 + 5 sin
// 30.25° = 22.5189, to the default four places.
TEST_F(Form8Test, DegreeTextsBecomeDecimalDegrees) {
  Open();
  Fill("1", "2", "10", "4", "");
  Write("Text1", QStringLiteral("10") + kDeg + QStringLiteral(" 30'"));
  Write("Text2", QStringLiteral("20") + kDeg);
  Write("Text5", QStringLiteral(" 30") + kDeg + QStringLiteral("  15'  0\""));
  Click(form, "Command1");
  EXPECT_EQ(BoxText("Text1"), QStringLiteral(" 10.5"));
  EXPECT_EQ(BoxText("Text2"), QStringLiteral(" 20"));
  EXPECT_EQ(BoxText("Text5"), QStringLiteral(" 30.25"));
  ASSERT_GE(ReportLines().size(), 7);
  EXPECT_EQ(ReportLines()[5], QStringLiteral("Start Angle:  30.25") + kDeg);
  EXPECT_EQ(ReportLines()[6], QStringLiteral("Hole 1: X=  14.8192 , Y=  22.5189"));

  // A degree text the reader can't take is an incomplete form.
  Write("Text3", QStringLiteral("1") + kDeg + QStringLiteral("x'"));
  // The earlier report's messages are cleared so only this calculation's messages are compared.
  Messages().Clear();
  Click(form, "Command1");
  EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("The Form Has Not Been Completed!")});
  EXPECT_EQ(Focused(), Box(form, "Text3"));
}

// The labels go to Text7 to Text10; an empty focus means Text4, where Return was pressed, keeps
// the focus.
struct RefusalCase {
  const char* name;
  std::array<const char*, 5> inputs;
  std::array<const char*, 4> labels;
  bool anglesOnly;
  const char* message;
  const char* focus;  // "" when the focus stays
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class Form8Refusal : public Form8Test, public testing::WithParamInterface<RefusalCase> {};

TEST_P(Form8Refusal, ShowsItsMessageAndFocus) {
  const RefusalCase& c = GetParam();
  Open();
  // Write skips the key filter, so texts a user could not type, such as a lone "-" or letters,
  // reach the calculation.
  for (int i = 0; i < 5; ++i) Write(QStringLiteral("Text%1").arg(i + 1).toLatin1().constData(), QString::fromUtf8(c.inputs[static_cast<size_t>(i)]));
  for (int i = 0; i < 4; ++i) Write(QStringLiteral("Text%1").arg(i + 7).toLatin1().constData(), QString::fromUtf8(c.labels[static_cast<size_t>(i)]));
  const QStringList labels = {BoxText("Text7"), BoxText("Text8"), BoxText("Text9"), BoxText("Text10")};
  // The box checked without its own handling: the calculation judges.
  Check("Check1")->blockSignals(true);
  Check("Check1")->setChecked(c.anglesOnly);
  Check("Check1")->blockSignals(false);
  Box(form, "Text4")->setFocus();
  // Return in the holes box starts the calculation; no button is clicked.
  QTest::keyClick(Box(form, "Text4"), Qt::Key_Return);
  ASSERT_FALSE(Messages().shown.isEmpty());
  EXPECT_EQ(Messages().shown.first().text, QString::fromUtf8(c.message));
  EXPECT_EQ(Messages().shown.first().icon, MsgIcon::Exclamation);
  EXPECT_GE(Messages().beeps, 1);
  if (*c.focus) {
    EXPECT_EQ(Focused(), Box(form, c.focus));
    EXPECT_EQ(Box(form, c.focus)->selectedText(), BoxText(c.focus));
  } else {
    EXPECT_EQ(Focused(), Box(form, "Text4"));
  }
  // A refusal leaves the box unticked, the report empty and the figure as the empty circle.
  EXPECT_FALSE(Check("Check1")->isChecked());
  EXPECT_TRUE(Report().isEmpty());
  EXPECT_TRUE(EmptyCircle());
  // The inputs stay as they were.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(BoxText(QStringLiteral("Text%1").arg(i + 1).toLatin1().constData()), QString::fromUtf8(c.inputs[static_cast<size_t>(i)]));
}

// The conventional labels for Text7 to Text10, also the defaults at load.
constexpr std::array<const char*, 4> kLabels = {"X+", "Y+", "X-", "Y-"};

// The cases show that "00" and "-4" holes both count as zero or less, as does an empty holes box
// with angles only. A minus inside or after a number leaves the form incomplete, and the label
// cases refuse conflicting axes, a missing sign and an empty label.
INSTANTIATE_TEST_SUITE_P(
    Bolt, Form8Refusal,
    testing::Values(
        RefusalCase{"EmptyDiameter", {"0", "0", "", "6", ""}, kLabels, false, "The Form Has Not Been Completed!", ""},
        RefusalCase{"ZeroDiameter", {"0", "0", "0", "6", ""}, kLabels, false, "Diameter Must Be Greater Than Zero", "Text3"},
        RefusalCase{"ZeroHoles", {"0", "0", "1", "0", ""}, kLabels, false, "Number Of Holes Must Be Greater Than Zero", "Text4"},
        RefusalCase{"DoubleZeroHoles", {"0", "0", "1", "00", ""}, kLabels, false, "Number Of Holes Must Be Greater Than Zero", "Text4"},
        RefusalCase{"EmptyHolesAnglesOnly", {"0", "0", "1", "", ""}, kLabels, true, "Number Of Holes Must Be Greater Than Zero", "Text4"},
        RefusalCase{"FractionalHoles", {"0", "0", "1", "2.5", ""}, kLabels, false, "Number Of Holes Must Be A Whole Number", "Text4"},
        RefusalCase{"NegativeHoles", {"0", "0", "1", "-4", ""}, kLabels, false, "Number Of Holes Must Be Greater Than Zero", "Text4"},
        RefusalCase{"NegativeDiameter", {"0", "0", "-6", "4", ""}, kLabels, false, "Diameter Must Be Greater Than Zero", "Text3"},
        RefusalCase{"LoneMinusCentre", {"-", "0", "6", "4", ""}, kLabels, false, "The Form Has Not Been Completed!", "Text1"},
        RefusalCase{"LonePointCentre", {"0", ".", "6", "4", ""}, kLabels, false, "The Form Has Not Been Completed!", "Text2"},
        RefusalCase{"PastedLetters", {"0", "0", "abc", "4", ""}, kLabels, false, "The Form Has Not Been Completed!", "Text3"},
        RefusalCase{"MinusInsideStart", {"0", "0", "6", "4", "1-5"}, kLabels, false, "The Form Has Not Been Completed!", "Text5"},
        RefusalCase{"MinusAfterStart", {"0", "0", "6", "4", "15-"}, kLabels, false, "The Form Has Not Been Completed!", "Text5"},
        RefusalCase{"XConflict", {"0", "0", "6", "4", ""}, {"X+", "X-", "X-", "X+"}, false, "Conflict!\nCheck your X Y axis.", ""},
        RefusalCase{"YConflict", {"0", "0", "6", "4", ""}, {"Y+", "Y+", "Y-", "Y-"}, false, "Conflict!\nCheck your X Y axis.", ""},
        RefusalCase{"LetterBeforeSign", {"0", "0", "6", "4", ""}, {"X+", "Y", "-", "Y-"}, false, "Fill in your X Y axis.", "Text9"},
        RefusalCase{"NoSign", {"0", "0", "6", "4", ""}, {"X+", "Y", "X-", "Y-"}, false, "Which direction?\n( + ) or ( - ).", "Text8"},
        RefusalCase{"EmptyLabel", {"0", "0", "6", "4", ""}, {"X+", "Y+", "X-", ""}, false, "Fill in your X Y axis.", "Text10"}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST_F(Form8Test, ACalculationErrorKeepsTheInputs) {
  Open();
  // The solve gives a report first, so the check below shows the error empties that report.
  Solve("1", "2", "10", "6", "0");
  ASSERT_FALSE(Report().isEmpty());
  Write("Text4", QStringLiteral("40000"));
  // Ticking with live signals already calculates, and 40000 holes fails there; the click below
  // must still end with exactly one message.
  Check("Check1")->setChecked(true);
  Messages().Clear();
  Click(form, "Command1");
  ASSERT_EQ(Messages().shown.size(), 1) << MessageTexts().join(u'|').toStdString();
  EXPECT_EQ(Messages().shown[0].text,
            QStringLiteral("An Unexpected Error Has Occured.\nTry Reducing the Number of Holes In The Circle."));
  EXPECT_EQ(BoxText("Text1"), QStringLiteral("1"));
  EXPECT_EQ(BoxText("Text4"), QStringLiteral("40000"));
  EXPECT_EQ(BoxText("Text5"), QStringLiteral("0"));
  EXPECT_FALSE(Check("Check1")->isChecked());
  EXPECT_TRUE(Report().isEmpty());
  EXPECT_TRUE(EmptyCircle());
  // After the error, the inputs are kept as typed and the focus is on Text1.
  EXPECT_EQ(Focused(), Box(form, "Text1"));

  // A diameter whose chord is past the range: no "Chordal Distance: 0".
  Solve("1", "2", "10", "6", "0");
  // A diameter of 1E200 overflows the chord, so the calculation stops with the shared error
  // message instead of reporting a chord of 0.
  Write("Text3", QStringLiteral("1E200"));
  Messages().Clear();
  Click(form, "Command1");
  EXPECT_EQ(MessageTexts(), QStringList{QString::fromLatin1(kBoltErrorMessage)});
  EXPECT_TRUE(Report().isEmpty());
  EXPECT_TRUE(EmptyCircle());
}

// "Display Angles Only" checked by the user calculates; an error then is one
// message, and clearing the box after it calculates nothing more: the report
// stays empty and the figure shows the empty circle alone.
TEST_F(Form8Test, AnAnglesOnlyErrorIsOneMessageAndNoResult) {
  const QString overflow =
      QStringLiteral("An Unexpected Error Has Occured.\nTry Reducing the Number of Holes In The Circle.");
  // Each case fails twice: once when a user click ticks the box, and once when Calculate runs with
  // the box ticked silently.
  const struct {
    const char* name;
    std::array<const char*, 5> inputs;
    std::array<const char*, 2> labels;  // Text7, Text8
    QString message;
  } cases[] = {
      {"holes past the most", {"0", "0", "10", "40000", "0"}, {"X+", "Y+"}, overflow},
      {"an angle past 16 bits", {"0", "0", "10", "4", "40000"}, {"X+", "Y+"}, overflow},
      {"a diameter past the range", {"0", "0", "1E200", "4", "0"}, {"X+", "Y+"}, overflow},
      {"labels in conflict",
       {"0", "0", "10", "4", "0"},
       {"X+", "X-"},
       QStringLiteral("Conflict!\nCheck your X Y axis.")},
  };
  Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only Text7 and Text8 are rewritten; the conflict case sets both to X labels.
    Write("Text7", QString::fromLatin1(c.labels[0]));
    Write("Text8", QString::fromLatin1(c.labels[1]));
    for (int i = 0; i < 5; ++i)
      Write(QStringLiteral("Text%1").arg(i + 1).toLatin1().constData(), QString::fromLatin1(c.inputs[i]));
    Messages().Clear();
    // A mouse click goes through the box's own handler, which calculates.
    QTest::mouseClick(Check("Check1"), Qt::LeftButton);
    EXPECT_EQ(MessageTexts(), QStringList{c.message});
    EXPECT_FALSE(Check("Check1")->isChecked());
    EXPECT_TRUE(Report().isEmpty());
    EXPECT_TRUE(EmptyCircle());
    EXPECT_EQ(BoxText("Text4"), QString::fromLatin1(c.inputs[3]));

    // Calculate with the box checked, and the same.
    {
      // The blocker restores the box's signals when this scope ends, so only the click below
      // calculates.
      const QSignalBlocker quiet(Check("Check1"));
      Check("Check1")->setChecked(true);
    }
    Messages().Clear();
    Click(form, "Command1");
    EXPECT_EQ(MessageTexts(), QStringList{c.message});
    EXPECT_FALSE(Check("Check1")->isChecked());
    EXPECT_TRUE(Report().isEmpty());
    EXPECT_TRUE(EmptyCircle());
  }
  // DCCS restores the conventional labels, 3 o'clock and counter-clockwise after the last case
  // left the X labels in conflict.
  Trigger(form, "DCCS");
}

TEST_F(Form8Test, TheMostHoles) {
  Open();
  // 32767 holes is the largest count calculated without an error.
  Solve("0", "0", "10", "32767", "0");
  EXPECT_TRUE(Messages().shown.isEmpty());
  // Six header lines and one line per hole: 32767 + 6 = 32773.
  EXPECT_EQ(ReportLines().size(), 32767 + 6);
  EXPECT_EQ(ReportLines().last().left(11), QStringLiteral("Hole 32767:"));
  // One circle for the bolt circle and one per hole gives 32768 circles, with no texts.
  EXPECT_EQ(Figure()->Circles().size(), 32768u);
  EXPECT_TRUE(Figure()->Texts().empty());
}

TEST_F(Form8Test, AnglesOnlyCheckBox) {
  Open();
  // Empty centre boxes read 0 and the angles are listed.
  Write("Text3", QStringLiteral("10"));
  Write("Text4", QStringLiteral("4"));
  Check("Check1")->setChecked(true);
  EXPECT_EQ(BoxText("Text1"), QStringLiteral("0"));
  EXPECT_EQ(BoxText("Text2"), QStringLiteral("0"));
  EXPECT_EQ(ReportLines().value(5), QStringLiteral("Hole 1= 0") + kDeg);
  // Unchecking it calculates in coordinates.
  Check("Check1")->setChecked(false);
  EXPECT_EQ(ReportLines().value(6), QStringLiteral("Hole 1: X=  5 , Y=  0"));

  // A missing diameter: its message, and a typed centre stays.
  Write("Text1", QStringLiteral("7"));
  // Of the two centre boxes, only the emptied Text2 is rewritten as 0; the typed 7 stays.
  Write("Text2", QString());
  Write("Text3", QString());
  Messages().Clear();
  Check("Check1")->setChecked(true);
  EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("Diameter Must Be Greater Than Zero")});
  // The message through the box's own handler has no icon, unlike the exclamation shown for a
  // refusal through Calculate.
  EXPECT_EQ(Messages().shown[0].icon, MsgIcon::None);
  EXPECT_EQ(Focused(), Box(form, "Text3"));
  EXPECT_EQ(BoxText("Text1"), QStringLiteral("7"));
  EXPECT_EQ(BoxText("Text2"), QStringLiteral("0"));
  EXPECT_FALSE(Check("Check1")->isChecked());
  EXPECT_TRUE(Report().isEmpty());
}

TEST_F(Form8Test, OptionItemsRecalculateOnlyWithAFilledForm) {
  Open();
  // On an empty form, an option item only moves its check and writes no report.
  Trigger(form, "NineO");
  EXPECT_TRUE(Checked("NineO"));
  EXPECT_FALSE(Checked("ThreeO"));
  EXPECT_TRUE(Report().isEmpty());
  Trigger(form, "NineO");  // choosing the checked item keeps it checked
  EXPECT_TRUE(Checked("NineO"));

  Fill("0", "0", "10", "4", "");
  // With a filled form the item recalculates: hole 1 from 9 o'clock is at (-5, 0).
  Trigger(form, "NineO");
  EXPECT_EQ(ReportLines().value(6), QStringLiteral("Hole 1: X= -5 , Y=  0"));

  // The conventional system after relabelling.
  Write("Text7", QStringLiteral("Y+"));
  Write("Text8", QStringLiteral("X-"));
  // Choosing a direction fills Text9 and Text10 with the opposites of Text7 and Text8: Y+ gives Y-
  // and X- gives X+.
  Trigger(form, "CW");
  EXPECT_EQ(BoxText("Text9"), QStringLiteral("Y-"));
  EXPECT_EQ(BoxText("Text10"), QStringLiteral("X+"));
  Trigger(form, "DCCS");
  EXPECT_EQ(QStringList({BoxText("Text7"), BoxText("Text8"), BoxText("Text9"), BoxText("Text10")}),
            QStringList({"X+", "Y+", "X-", "Y-"}));
  EXPECT_TRUE(Checked("ThreeO") && Checked("CCW"));
  EXPECT_FALSE(Checked("NineO") || Checked("CW"));
  EXPECT_EQ(ReportLines().value(7), QStringLiteral("Hole 2: X=  0 , Y=  5"));
}

TEST_F(Form8Test, CaptionShowsTheFileOnceAndPaneFollowsTheUnits) {
  Open();
  Solve("1", "2", "3", "4", "0");
  // The title after a solve stays as it was at load.
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Corvalen 3.0.5- Solutions To Bolt Circles"));
  Trigger(form, "Inches2Millimeters");
  EXPECT_EQ(PaneText(), QStringLiteral("Millimeters"));
  Trigger(form, "Millimeters2Inches");
  EXPECT_EQ(PaneText(), QStringLiteral("Inches"));
  // Retyping the diameter hides the units pane, and a new calculation leaves it hidden.
  Retype(Box(form, "Text3"), QStringLiteral("3"));
  EXPECT_EQ(PaneText(), QStringLiteral("(hidden)"));
  Click(form, "Command1");
  EXPECT_EQ(PaneText(), QStringLiteral("(hidden)"));
}

// --- The settings file ------------------------------------------------------------------

TEST_F(Form8Test, SettingsAreWrittenAndReadBack) {
  // The settings come from the rounding dialog and the zero and direction items, and are written
  // when Reload closes the window.
  Open();
  Fill("0", "0", "10", "4", "");
  WithModal([&] { Trigger(form, "RoundNumbers"); },
            [](QWidget* dialog) {
              Choose(dialog, "Combo1", QStringLiteral("2"));
              Click(dialog, "Command1");
            });
  Trigger(form, "TwelveO");
  Trigger(form, "CW");
  Reload();
  EXPECT_EQ(FileBytes(QStringLiteral("boltcirc.ini")),
            "Rounding=2\r\nX+\r\nY+\r\nX-\r\nY-\r\nTime=  12\r\nDirection=  CW\r\n");
  EXPECT_TRUE(Checked("TwelveO"));
  EXPECT_FALSE(Checked("ThreeO") || Checked("NineO") || Checked("SixO"));
  EXPECT_TRUE(Checked("CW"));
  EXPECT_FALSE(Checked("CCW"));
  EXPECT_EQ(form->BoltFormat(), QStringLiteral(".00"));
  // The inputs are not part of the settings, so a reload brings the boxes back empty.
  EXPECT_TRUE(BoxText("Text1").isEmpty());
}

TEST_F(Form8Test, NavigationWritesTheSettingsWhereItShould) {
  Open();
  Trigger(form, "TwelveO");
  // Leaving for Geometry or SpdFd leaves the file as written at load; only GoToRight writes the
  // changed zero.
  Trigger(form, "Geometry");
  EXPECT_EQ(FileBytes(QStringLiteral("boltcirc.ini")), kDefaultFile);
  Windows::Instance().Show(QStringLiteral("Form8"));
  Trigger(form, "SpdFd");
  EXPECT_EQ(FileBytes(QStringLiteral("boltcirc.ini")), kDefaultFile);
  Windows::Instance().Show(QStringLiteral("Form8"));
  Trigger(form, "GoToRight");
  EXPECT_EQ(FileBytes(QStringLiteral("boltcirc.ini")),
            "Rounding=4\r\nX+\r\nY+\r\nX-\r\nY-\r\nTime=  12\r\nDirection=  CCW\r\n");
  // GoToRight hides the window but keeps it loaded with its 12 o'clock setting.
  EXPECT_FALSE(form->isVisible());
  EXPECT_TRUE(Checked("TwelveO")) << "the window stays loaded as it was";
}

struct SettingsCase {
  const char* name;
  QByteArray file;
  const char* rounding;
  std::array<const char*, 4> labels;
  const char* zero;
  const char* direction;
  // When this is true, the loaded file is replaced with kDefaultFile; otherwise it is left byte
  // for byte.
  bool defaultsWritten;
};

void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }

class Form8Settings : public Form8Test, public testing::WithParamInterface<SettingsCase> {};

TEST_P(Form8Settings, LoadGivesTheseSettings) {
  const SettingsCase& c = GetParam();
  ASSERT_TRUE(WriteBytes(QStringLiteral("boltcirc.ini"), c.file));
  Open();
  EXPECT_EQ(BoltRounding(), QString::fromUtf8(c.rounding));
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(BoxText(QStringLiteral("Text%1").arg(i + 7).toLatin1().constData()), QString::fromUtf8(c.labels[static_cast<size_t>(i)]));
  EXPECT_TRUE(Checked(c.zero));
  EXPECT_TRUE(Checked(c.direction));
  int zeros = 0;
  // Whatever the file holds, exactly one zero item and one direction item end up checked.
  for (const char* z : {"ThreeO", "TwelveO", "NineO", "SixO"}) zeros += Checked(z) ? 1 : 0;
  EXPECT_EQ(zeros, 1);
  EXPECT_NE(Checked("CCW"), Checked("CW"));
  EXPECT_EQ(FileBytes(QStringLiteral("boltcirc.ini")), c.defaultsWritten ? kDefaultFile : c.file);
  EXPECT_TRUE(Messages().shown.isEmpty());
}

// A file without its Direction line, or an empty one, is replaced by the defaults. A rounding of
// 16 or a short first line reads as 4 but keeps the file, while 15 is kept. Time 9 checks NineO,
// and an unknown time or direction falls back to ThreeO and CCW. For repeated labels, Text9 = X+
// sets Text7 to X-, so each later write wins.
INSTANTIATE_TEST_SUITE_P(
    Bolt, Form8Settings,
    testing::Values(
        SettingsCase{"Short", "Rounding=8\r\nY+\r\nX-\r\nY-\r\nX+\r\nTime=  9\r\n", "4", kLabels, "ThreeO", "CCW", true},
        SettingsCase{"Empty", "", "4", kLabels, "ThreeO", "CCW", true},
        SettingsCase{"Kept", "Rounding=8\r\nY+\r\nX-\r\nY-\r\nX+\r\nTime=  9\r\nDirection=  CW\r\n", "8",
                     {"Y+", "X-", "Y-", "X+"}, "NineO", "CW", false},
        SettingsCase{"BadRounding", "Rounding=16\r\nX+\r\nY+\r\nX-\r\nY-\r\nTime=  6\r\nDirection=  CCW\r\n", "4",
                     kLabels, "SixO", "CCW", false},
        SettingsCase{"ShortFirstLine", "R=7\r\nX+\r\nY+\r\nX-\r\nY-\r\nTime=  6\r\nDirection=  CCW\r\n", "4",
                     kLabels, "SixO", "CCW", false},
        SettingsCase{"UnknownTimeAndDirection", "Rounding=15\r\nX+\r\nY+\r\nX-\r\nY-\r\nTime=  7\r\nDirection=  up\r\n",
                     "15", kLabels, "ThreeO", "CCW", false},
        // Pairs that disagree: the later write of each pair wins.
        SettingsCase{"PairsDisagree", "Rounding=4\r\nX+\r\nY+\r\nX+\r\nY+\r\nTime=  3\r\nDirection=  CCW\r\n", "4",
                     {"X-", "Y-", "X+", "Y+"}, "ThreeO", "CCW", false}),
    [](const testing::TestParamInfo<SettingsCase>& info) { return std::string(info.param.name); });

TEST_F(Form8Test, ASettingsFileThatCantBeWrittenIsToldOnce) {
  // A folder in the place of the file: the window loads with the defaults,
  // and says so when the default write fails; the later writes say no more.
  ASSERT_TRUE(QDir().mkdir(QStringLiteral("boltcirc.ini")));
  Open();
  EXPECT_TRUE(Checked("ThreeO") && Checked("CCW"));
  EXPECT_EQ(BoxText("Text7"), QStringLiteral("X+"));
  // The failed default write at load gives exactly one message.
  ASSERT_EQ(Messages().shown.size(), 1);
  EXPECT_EQ(Messages().shown[0].text,
            QString::fromStdString(SettingsErrorMessage(FileError::Unwritable, "boltcirc.ini")));
  Trigger(form, "Menu");
  Windows::Instance().Show(QStringLiteral("Form8"));
  // The writes when leaving through Menu fail again but add no message; the count stays at one.
  Trigger(form, "Menu");
  ASSERT_EQ(Messages().shown.size(), 1);
  EXPECT_TRUE(Messages().shown[0].text.contains(QStringLiteral("boltcirc.ini")));
}

}  // namespace
}  // namespace corvalen::test
