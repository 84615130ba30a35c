/*
 * Drives SolveBoltCircle and its helpers through the report text they write: the heading lines,
 * the hole lines in coordinate and in angle form, the checks that refuse a form with a message and
 * a box to focus, and the values that make the solve fail. Input builds the five texts in box
 * order (centre X, centre Y, diameter, hole count, start angle) with the conventional axis labels.
 * Lines splits the report at each CR LF, and Holes keeps what follows the six heading lines of the
 * coordinate report. The figure tests check the twip points where holes and their numbers are
 * drawn.
 */
#include "calculators/bolt_circle/bolt_solver.h"

#include <gtest/gtest.h>

#include <cmath>

#include "shell/conventions/number_text.h"

namespace corvalen {
namespace {

const std::string kDeg = "\u00B0";

BoltInput Input(std::string cx, std::string cy, std::string d, std::string n, std::string s, int places = 2) {
  BoltInput in;
  in.texts = {cx, cy, d, n, s};
  in.labels = {"X+", "Y+", "X-", "Y-"};
  in.places = places;
  return in;
}

// The report's lines; the text must end each of them with CR LF.
std::vector<std::string> Lines(const BoltSolution& s) {
  std::vector<std::string> out;
  size_t at = 0;
  // Each pass takes the text up to the next CR LF. at reaches the report's size only when its last
  // line also ends with CR LF.
  for (size_t end; (end = s.report.find("\r\n", at)) != std::string::npos; at = end + 2)
    out.push_back(s.report.substr(at, end - at));
  EXPECT_EQ(at, s.report.size()) << "a last line without CR LF";
  return out;
}

std::vector<std::string> Holes(const BoltSolution& s) {
  const std::vector<std::string> lines = Lines(s);
  // min keeps a report shorter than six lines from starting past its end.
  return {lines.begin() + std::min<std::ptrdiff_t>(6, std::ssize(lines)), lines.end()};
}

TEST(BoltSolver, CoordinatesReportOfTheWorkedExample) {
  // Diameter 10 with 6 holes gives a chord of 10·sin 30° = 5 and a spacing of 60°. Hole 2 at 60°
  // lies at (5·cos 60°, 5·sin 60°) = (2.5, 4.33). A positive value gets a space where a negative
  // one has its sign.
  const BoltSolution s = SolveBoltCircle(Input("0", "0", "10", "6", "0"));
  ASSERT_EQ(s.outcome, BoltSolution::Outcome::Solved);
  const std::vector<std::string> expected = {
      "Holes:  6",
      "Chordal Distance:  5",
      "Angle Spacing:  60" + kDeg,
      "Diameter Of Circle: 10",
      "Center at: X= 0, Y= 0",
      "Start Angle: 0" + kDeg,
      "Hole 1: X=  5 , Y=  0",
      "Hole 2: X=  2.5 , Y=  4.33",
      "Hole 3: X= -2.5 , Y=  4.33",
      "Hole 4: X= -5 , Y=  0",
      "Hole 5: X= -2.5 , Y= -4.33",
      "Hole 6: X=  2.5 , Y= -4.33",
  };
  EXPECT_EQ(Lines(s), expected);
}

struct HolesCase {
  const char* name;
  BoltZero zero;
  BoltDirection direction;
  const char* start;
  std::array<const char*, 4> labels;
  const char* count;
  std::vector<std::string> holes;
};

void PrintTo(const HolesCase& c, std::ostream* os) { *os << c.name; }

class BoltHoles : public testing::TestWithParam<HolesCase> {};

TEST_P(BoltHoles, AreWhereTheZeroDirectionAndLabelsPutThem) {
  const HolesCase& c = GetParam();
  BoltInput in = Input("0", "0", "10", c.count, c.start);
  in.zero = c.zero;
  in.direction = c.direction;
  in.labels = {c.labels[0], c.labels[1], c.labels[2], c.labels[3]};
  const BoltSolution s = SolveBoltCircle(in);
  ASSERT_EQ(s.outcome, BoltSolution::Outcome::Solved);
  EXPECT_EQ(Holes(s), c.holes);
}

using Z = BoltZero;
constexpr BoltDirection kCcw = BoltDirection::CounterClockwise;
constexpr BoltDirection kCw = BoltDirection::Clockwise;
constexpr std::array<const char*, 4> kConventional = {"X+", "Y+", "X-", "Y-"};

// Each case names where hole 1 starts and which way the holes go. At Twelve clockwise, hole 2 lies
// 60° right of the top, at (4.33, 2.5). A start of 15 clockwise from Three puts hole 1 at (5·cos
// 15°, −5·sin 15°) = (4.83, −1.29). A start of 360 puts hole 1 where 0 does. X- in the first label
// slot mirrors X. Y+ in the first slot swaps the axes, so 30° gives (2.5, 4.33) in place of (4.33,
// 2.5).
INSTANTIATE_TEST_SUITE_P(
    Bolt, BoltHoles,
    testing::Values(
        HolesCase{"TwelveClockwise", Z::Twelve, kCw, "0", kConventional, "6",
                  {"Hole 1: X=  0 , Y=  5", "Hole 2: X=  4.33 , Y=  2.5", "Hole 3: X=  4.33 , Y= -2.5",
                   "Hole 4: X=  0 , Y= -5", "Hole 5: X= -4.33 , Y= -2.5", "Hole 6: X= -4.33 , Y=  2.5"}},
        HolesCase{"ThreeClockwiseFrom15", Z::Three, kCw, "15", kConventional, "6",
                  {"Hole 1: X=  4.83 , Y= -1.29", "Hole 2: X=  1.29 , Y= -4.83", "Hole 3: X= -3.54 , Y= -3.54",
                   "Hole 4: X= -4.83 , Y=  1.29", "Hole 5: X= -1.29 , Y=  4.83", "Hole 6: X=  3.54 , Y=  3.54"}},
        HolesCase{"EightAtTwelveClockwise", Z::Twelve, kCw, "0", kConventional, "8",
                  {"Hole 1: X=  0 , Y=  5", "Hole 2: X=  3.54 , Y=  3.54", "Hole 3: X=  5 , Y=  0",
                   "Hole 4: X=  3.54 , Y= -3.54", "Hole 5: X=  0 , Y= -5", "Hole 6: X= -3.54 , Y= -3.54",
                   "Hole 7: X= -5 , Y=  0", "Hole 8: X= -3.54 , Y=  3.54"}},
        HolesCase{"NineCounterClockwise", Z::Nine, kCcw, "0", kConventional, "4",
                  {"Hole 1: X= -5 , Y=  0", "Hole 2: X=  0 , Y= -5", "Hole 3: X=  5 , Y=  0", "Hole 4: X=  0 , Y=  5"}},
        HolesCase{"SixClockwise", Z::Six, kCw, "0", kConventional, "4",
                  {"Hole 1: X=  0 , Y= -5", "Hole 2: X= -5 , Y=  0", "Hole 3: X=  0 , Y=  5", "Hole 4: X=  5 , Y=  0"}},
        HolesCase{"Start360IsNotZero", Z::Three, kCcw, "360", kConventional, "4",
                  {"Hole 1: X=  5 , Y=  0", "Hole 2: X=  0 , Y=  5", "Hole 3: X= -5 , Y=  0", "Hole 4: X=  0 , Y= -5"}},
        HolesCase{"Mirrored", Z::Three, kCcw, "0", {"X-", "Y+", "X+", "Y-"}, "4",
                  {"Hole 1: X= -5 , Y=  0", "Hole 2: X=  0 , Y=  5", "Hole 3: X=  5 , Y=  0", "Hole 4: X=  0 , Y= -5"}},
        HolesCase{"Swapped", Z::Three, kCcw, "30", {"Y+", "X+", "Y-", "X-"}, "2",
                  {"Hole 1: X=  2.5 , Y=  4.33", "Hole 2: X= -2.5 , Y= -4.33"}},
        HolesCase{"OneHole", Z::Three, kCcw, "0", kConventional, "1", {"Hole 1: X=  5 , Y=  0"}}),
    [](const testing::TestParamInfo<HolesCase>& info) { return std::string(info.param.name); });

TEST(BoltSolver, ClockwiseFractionalStartKeepsTheSpacing) {
  for (BoltZero zero : {Z::Three, Z::Twelve, Z::Nine, Z::Six}) {
    // With a fractional start of 0.3 at each zero position, clockwise holes still come exactly 90°
    // apart.
    const double a1 = HoleAngle(zero, kCw, 0.3, 90, 1);
    const double a2 = HoleAngle(zero, kCw, 0.3, 90, 2);
    EXPECT_DOUBLE_EQ(a1 - a2, 90);
  }
}

TEST(BoltSolver, HeadingOfANonZeroStartAndRoundedValues) {
  // At one place: chord 3.06·sin(180°/7) ≈ 1.328 shows 1.3; spacing 360/7 ≈ 51.43 shows 51.4;
  // centre 1.23456 shows 1.2; and a negative Y has no space after "=".
  const BoltSolution s = SolveBoltCircle(Input("1.23456", "-2", "3.06", "7", "15", 1));
  ASSERT_EQ(s.outcome, BoltSolution::Outcome::Solved);
  EXPECT_EQ(Lines(s)[1], "Chordal Distance:  1.3");
  EXPECT_EQ(Lines(s)[2], "Angle Spacing:  51.4" + kDeg);
  EXPECT_EQ(Lines(s)[3], "Diameter Of Circle: 3.1");
  EXPECT_EQ(Lines(s)[4], "Center at: X= 1.2 , Y=-2");
  EXPECT_EQ(Lines(s)[5], "Start Angle: 15" + kDeg);
}

TEST(BoltSolver, HolesComeFromTheCentreAndDiameterAsRead) {
  // At one place 3.06 shows as 3.1, but hole 1 lies 1.53 from the centre.
  const BoltSolution s = SolveBoltCircle(Input("0", "0", "3.06", "2", "0", 1));
  ASSERT_EQ(s.outcome, BoltSolution::Outcome::Solved);
  EXPECT_EQ(Lines(s)[6], "Hole 1: X=  1.5 , Y=  0");
  EXPECT_EQ(Lines(s)[7], "Hole 2: X= -1.5 , Y=  0");
}

TEST(BoltSolver, AnglesOnlyReport) {
  // The angle report has five heading lines, with no start line: 5 + 7 holes = 12. The chord
  // 10·sin(180°/7) ≈ 4.34, and hole 2 at 360/7 ≈ 51.4286° is written as 51° 25' 42.86".
  BoltInput in = Input("0", "0", "10", "7", "0");
  in.anglesOnly = true;
  const BoltSolution s = SolveBoltCircle(in);
  ASSERT_EQ(s.outcome, BoltSolution::Outcome::Solved);
  EXPECT_EQ(Lines(s)[0], "Holes:  7");
  EXPECT_EQ(Lines(s)[1], "Chordal Distance:  4.34");
  EXPECT_EQ(Lines(s)[2], "Angle Spacing:  51.43" + kDeg);
  EXPECT_EQ(Lines(s)[3], "Diameter Of Circle: 10");
  EXPECT_EQ(Lines(s)[4], "Center at: X=  0 , Y=  0");
  EXPECT_EQ(Lines(s)[5], "Hole 1= 0" + kDeg);
  EXPECT_EQ(Lines(s)[6], "Hole 2=  51" + kDeg + "  25'  42.86\"");
  EXPECT_EQ(Lines(s).size(), 12u);

  // Angles go on past 360: hole 4 from 350 is 350 + 3 × 90 = 620.
  BoltInput from = Input("0", "0", "10", "4", "350");
  from.anglesOnly = true;
  const BoltSolution t = SolveBoltCircle(from);
  EXPECT_EQ(Lines(t)[5], "Hole 1=  350" + kDeg);
  EXPECT_EQ(Lines(t)[8], "Hole 4=  620" + kDeg);
}

// Degrees, minutes and seconds, with the seconds at `places` decimals. A whole number of degrees,
// or one within rounding of it (30 − 1e-6), shows degrees alone. Minutes carry the angle's sign.
// Seconds that round to 60 carry up: 10° 0' 59.999" becomes −10° −1', and 10° 59' 59.999" becomes
// −11°.
TEST(BoltAngleText, WritesTheReportsAngles) {
  struct Case {
    double angle;
    int places;
    std::string text;
  } cases[] = {
      {60, 2, " 60" + kDeg},
      {360.0 / 7, 2, " 51" + kDeg + "  25'  42.86\""},
      {30.5, 2, " 30" + kDeg + "  30'  .00\""},
      {30 - 1e-6, 2, " 30" + kDeg},
      {-30.5, 2, "-30" + kDeg + " -30'  .00\""},
      {0.5, 4, " 0" + kDeg + "  30'  .0000\""},
      {-(10 + 59.0 / 60 + 59.999 / 3600), 2, "-11" + kDeg},
      {-(10 + 59.999 / 3600), 2, "-10" + kDeg + " -1'  .00\""},
  };
  for (const Case& c : cases) EXPECT_EQ(BoltAngleText(c.angle, c.places), c.text) << c.angle;
}

TEST(BoltSolver, RoundEmPatterns) {
  // The pattern is "." and one zero per place. The angle report keeps trailing zeros, so a chord
  // of 5 at one place shows as 5.0, where the coordinate report writes 5.
  EXPECT_EQ(DecimalPattern(1), ".0");
  EXPECT_EQ(DecimalPattern(4), ".0000");
  EXPECT_EQ(DecimalPattern(15), ".000000000000000");
  BoltInput in = Input("0", "0", "10", "6", "0", 1);
  in.anglesOnly = true;
  EXPECT_EQ(Lines(SolveBoltCircle(in))[1], "Chordal Distance:  5.0");
}

struct CheckCase {
  std::array<const char*, 5> texts;
  bool anglesOnly;
  std::array<const char*, 4> labels;
  std::string message;
  int focus;
};

TEST(BoltChecks, RefuseInTheirOrder) {
  // The cases run in the order the checks refuse. An empty value goes first (focus 0), then a
  // diameter of "0" (box 3), a count of "0" (box 4), the same axis twice (focus 0), an empty or
  // bare "-" label (9) and a label without a sign (8). The empty start angle passes each of them.
  const CheckCase cases[] = {
      {{"", "0", "10", "6", ""}, false, kConventional, "The Form Has Not Been Completed!", 0},
      {{"0", "0", "10", "", ""}, false, kConventional, "The Form Has Not Been Completed!", 0},
      {{"0", "0", "0", "6", ""}, false, kConventional, "Diameter Must Be Greater Than Zero", 3},
      {{"0", "0", "1", "0", ""}, false, kConventional, "Number Of Holes Must Be Greater Than Zero", 4},
      {{"0", "0", "1", "6", ""}, false, {"X+", "X-", "X-", "Y-"}, "Conflict!\nCheck your X Y axis.", 0},
      {{"0", "0", "1", "6", ""}, false, {"Y+", "Y+", "X-", "Y-"}, "Conflict!\nCheck your X Y axis.", 0},
      {{"0", "0", "1", "6", ""}, false, {"X+", "Y+", "", "Y-"}, "Fill in your X Y axis.", 9},
      {{"0", "0", "1", "6", ""}, false, {"X+", "Y", "-", "Y-"}, "Fill in your X Y axis.", 9},
      {{"0", "0", "1", "6", ""}, false, {"X+", "Y", "X-", "Y-"}, "Which direction?\n( + ) or ( - ).", 8},
  };
  for (const CheckCase& c : cases) {
    const std::array<std::string, 5> texts = {c.texts[0], c.texts[1], c.texts[2], c.texts[3], c.texts[4]};
    const std::array<std::string, 4> labels = {c.labels[0], c.labels[1], c.labels[2], c.labels[3]};
    const auto r = CheckBoltForm(texts, c.anglesOnly, labels);
    ASSERT_TRUE(r) << c.message;
    EXPECT_EQ(r->message, c.message);
    EXPECT_EQ(r->focusBox, c.focus) << c.message;
  }
  // Angles only: an empty or "0" count and a "0" diameter pass these checks.
  EXPECT_FALSE(CheckBoltForm({"0", "0", "0", "", ""}, true, {"X+", "Y+", "X-", "Y-"}));
}

struct ValueCase {
  std::array<const char*, 5> texts;
  bool anglesOnly;
  BoltSolution::Outcome outcome;
  std::string message;
  int focus;
};

TEST(BoltSolver, RefusesValuesItCannotTake) {
  using O = BoltSolution::Outcome;
  const std::string incomplete = "The Form Has Not Been Completed!";
  const std::string zeroHoles = "Number Of Holes Must Be Greater Than Zero";
  // Texts that don't read as numbers (a lone sign or point, letters, a sign after or inside
  // digits) refuse as incomplete and focus their own box, 1 to 5. "00", "0.0" and "-3" holes count
  // as zero holes. In angles only, the solver refuses the empty and "0" counts that CheckBoltForm
  // let through. Counts or starts of 40000, and values that overflow, fail with kBoltErrorMessage.
  const ValueCase cases[] = {
      {{"-", "0", "10", "6", "0"}, false, O::Refused, incomplete, 1},
      {{"0", ".", "10", "6", "0"}, false, O::Refused, incomplete, 2},
      {{"0", "0", "ab", "6", "0"}, false, O::Refused, incomplete, 3},
      {{"0", "0", "10", "6", "-"}, false, O::Refused, incomplete, 5},
      {{"0", "0", "10", "6", "15-"}, false, O::Refused, incomplete, 5},
      {{"0", "0", "10", "6", "1-5"}, false, O::Refused, incomplete, 5},
      {{"0", "0", "-6", "6", "0"}, false, O::Refused, "Diameter Must Be Greater Than Zero", 3},
      {{"0", "0", "10", "00", "0"}, false, O::Refused, zeroHoles, 4},
      {{"0", "0", "10", "0.0", "0"}, false, O::Refused, zeroHoles, 4},
      {{"0", "0", "10", "", "0"}, true, O::Refused, zeroHoles, 4},
      {{"0", "0", "10", "0", "0"}, true, O::Refused, zeroHoles, 4},
      {{"0", "0", "10", "-3", "0"}, false, O::Refused, zeroHoles, 4},
      {{"0", "0", "10", "2.5", "0"}, false, O::Refused, "Number Of Holes Must Be A Whole Number", 4},
      {{"0", "0", "10", "40000", "0"}, false, O::Failed, std::string(kBoltErrorMessage), 0},
      {{"0", "0", "10", "4", "40000"}, true, O::Failed, std::string(kBoltErrorMessage), 0},
      {{"1E999", "0", "10", "4", "0"}, false, O::Failed, std::string(kBoltErrorMessage), 0},
      // The chord's square of the radius overflows, in either mode.
      {{"0", "0", "1E200", "4", "0"}, false, O::Failed, std::string(kBoltErrorMessage), 0},
      {{"0", "0", "1E200", "4", "0"}, true, O::Failed, std::string(kBoltErrorMessage), 0},
      {{"0", "0", "2.7E154", "6", "0"}, false, O::Failed, std::string(kBoltErrorMessage), 0},
      {{"0", "0", "2.7E154", "6", "15"}, true, O::Failed, std::string(kBoltErrorMessage), 0},
      // A centre whose rounded value is past the range.
      {{"1.7976931348623157E+308", "0", "10", "4", "0"}, false, O::Failed, std::string(kBoltErrorMessage), 0},
  };
  for (const ValueCase& c : cases) {
    BoltInput in = Input(c.texts[0], c.texts[1], c.texts[2], c.texts[3], c.texts[4]);
    in.anglesOnly = c.anglesOnly;
    const BoltSolution s = SolveBoltCircle(in);
    SCOPED_TRACE(std::string(c.texts[0]) + "|" + c.texts[2] + "|" + c.texts[3] + "|" + c.texts[4]);
    ASSERT_EQ(s.outcome, c.outcome);
    if (c.outcome == O::Refused) {
      EXPECT_EQ(s.refusal.message, c.message);
      EXPECT_EQ(s.refusal.focusBox, c.focus);
    } else {
      EXPECT_EQ(s.failure, c.message);
    }
  }
  // A diameter of 0.0 puts every hole at the centre; a start angle written
  // in exponent form stays readable.
  const BoltSolution zero = SolveBoltCircle(Input("0", "0", "0.0", "3", " 1E-05"));
  ASSERT_EQ(zero.outcome, BoltSolution::Outcome::Solved);
  EXPECT_EQ(Lines(zero)[1], "Chordal Distance:  0");
  EXPECT_EQ(Lines(zero)[7], "Hole 2: X=  0 , Y=  0");
  // The largest diameters whose chord is still a number.
  EXPECT_EQ(Lines(SolveBoltCircle(Input("0", "0", "1E150", "4", "0")))[1], "Chordal Distance:  7.07106781186547E+149");
  EXPECT_EQ(SolveBoltCircle(Input("0", "0", "1.8E154", "4", "0")).outcome, BoltSolution::Outcome::Solved);
}

TEST(BoltFigure, PointsOfTheHoles) {
  // The figure's holes lie 1400 twips from (1806, 1806), and y grows downward, so Twelve gives y
  // 406 and Six gives 3206.
  EXPECT_EQ(BoltFirstHole(Z::Three, kCw, 0), (TwipPoint{3206, 1806}));
  EXPECT_EQ(BoltFirstHole(Z::Twelve, kCw, 0), (TwipPoint{1806, 406}));
  EXPECT_EQ(BoltFirstHole(Z::Nine, kCcw, 0), (TwipPoint{406, 1806}));
  EXPECT_EQ(BoltFirstHole(Z::Six, kCcw, 0), (TwipPoint{1806, 3206}));
  // The numbers' corners lie 1175 twips from (1706, 1706). Hole 2 at 60° counter-clockwise sits up
  // and to the right; hole 4 at 180° sits at 1706 − 1175 = 531.
  const TwipPoint two = BoltNumberCorner(HoleAngle(Z::Three, kCcw, 0, 60, 2));
  EXPECT_NEAR(two.x, 1706 + 1175 * 0.5, 1e-9);
  EXPECT_NEAR(two.y, 1706 - 1175 * std::sqrt(3.0) / 2, 1e-9);
  const TwipPoint four = BoltNumberCorner(HoleAngle(Z::Three, kCcw, 0, 60, 4));
  EXPECT_NEAR(four.x, 531, 1e-9);
  EXPECT_NEAR(four.y, 1706, 1e-9);
}

}  // namespace
}  // namespace corvalen
