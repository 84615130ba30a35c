// The sine plate calculation and its checks, without a window.
#include <gtest/gtest.h>

#include <cmath>

#include "calculators/sine_plate/sine_solver.h"

namespace corvalen {
namespace {

// For Regular, the bottom buildup is spacing × sin(angle) × unit factor. So 5 × sin 30° gives 2.5,
// and with a factor of 25.4 it gives 63.5. For Compound, the top buildup is 5 × sin(top) and the
// bottom is 5 × sin(atan(cos(top) × tan(bottom))).
TEST(SinePlate, BuildupsOfOneAndOfTwoPlates) {
  // Degrees to radians: π / 180, with π taken as acos(−1).
  const double d = std::acos(-1.0) / 180;
  EXPECT_DOUBLE_EQ(SolveSinePlate(SineMode::Regular, 30, 0, 5, 1).bottom, 2.5);
  EXPECT_DOUBLE_EQ(SolveSinePlate(SineMode::Regular, 30, 0, 5, 25.4).bottom, 63.5);
  EXPECT_EQ(SolveSinePlate(SineMode::Regular, 30, 45, 5, 1).top, 0) << "Regular has no top plate";
  const SineBuildups c = SolveSinePlate(SineMode::Compound, 30, 20, 5, 1);
  EXPECT_DOUBLE_EQ(c.top, 5 * std::sin(20 * d));
  EXPECT_NEAR(c.bottom, 5 * std::sin(std::atan(std::cos(20 * d) * std::tan(30 * d))), 1e-13);
  // With both angles at 45°, cos 45° × tan 45° = 1/√2. The angle whose tangent is 1/√2 has a sine
  // of 1/√3, so the bottom buildup is 5/√3 ≈ 2.887.
  const SineBuildups equal = SolveSinePlate(SineMode::Compound, 45, 45, 5, 1);
  EXPECT_NEAR(equal.bottom, 5 / std::sqrt(3.0), 1e-12);
  // A top angle of 90° has a cosine of 0, so the bottom buildup falls to zero and the top buildup
  // is the whole spacing.
  const SineBuildups upright = SolveSinePlate(SineMode::Compound, 30, 90, 5, 1);
  EXPECT_NEAR(upright.bottom, 0, 1e-12);
  EXPECT_DOUBLE_EQ(upright.top, 5);
}

// Texts carry the requested count of decimals after rounding, and they drop the zero before the
// point, sign included. 2.4999999999999996 rounds to "2.5000", and a tiny positive value prints as
// ".0000".
TEST(SinePlate, BuildupTexts) {
  EXPECT_EQ(SineBuildupText(2.4999999999999996, 4), "2.5000");
  EXPECT_EQ(SineBuildupText(0.5, 4), ".5000");
  EXPECT_EQ(SineBuildupText(-0.5, 4), "-.5000");
  EXPECT_EQ(SineBuildupText(2.5, 1), "2.5");
  EXPECT_EQ(SineBuildupText(2.5, 15), "2.500000000000000");
  EXPECT_EQ(SineBuildupText(1.7676253978748472e-16, 4), ".0000");
}

// Each text is judged both as an angle and as a spacing. Angles must lie from 0 to 90, and a
// spacing must be above zero. An empty text is Incomplete for both, while an unreadable nonempty
// text is Incomplete as an angle but Spacing as a spacing. An inch mark and surrounding spaces
// pass both checks. As a spacing, 1E+307 overflows and 1E+306 does not.
TEST(SinePlate, JudgesAnglesAndSpacings) {
  struct Row {
    const char* text;
    SineRefusal angle;
    SineRefusal spacing;
  } rows[] = {
      {"30", SineRefusal::None, SineRefusal::None},
      {"90", SineRefusal::None, SineRefusal::None},
      {"0.0", SineRefusal::None, SineRefusal::Spacing},
      {"90.01", SineRefusal::AngleAbove90, SineRefusal::None},
      {"1E+400", SineRefusal::AngleAbove90, SineRefusal::Overflow},
      {"-1", SineRefusal::AngleNegative, SineRefusal::Spacing},
      {".", SineRefusal::Incomplete, SineRefusal::Spacing},
      {"abc", SineRefusal::Incomplete, SineRefusal::Spacing},
      {"5\"", SineRefusal::None, SineRefusal::None},
      {" 10\" ", SineRefusal::None, SineRefusal::None},
      {"", SineRefusal::Incomplete, SineRefusal::Incomplete},
      {"1E+307", SineRefusal::AngleAbove90, SineRefusal::Overflow},
      {"1E+306", SineRefusal::AngleAbove90, SineRefusal::None},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(JudgeSineAngle(r.text), r.angle);
    EXPECT_EQ(JudgeSineSpacing(r.text), r.spacing);
  }
  // Only the empty text and the exact text "0" count as a missing angle; "00" does not.
  EXPECT_TRUE(SineAngleMissing(""));
  EXPECT_TRUE(SineAngleMissing("0"));
  EXPECT_FALSE(SineAngleMissing("00"));
}

// Degrees, minutes and seconds become one decimal text with a leading space and no zero before the
// point. For example, 30° 15' 20" becomes 30 + 15/60 + 20/3600, written to 15 significant digits.
// A text with no degree sign gives no text and is not malformed. Marks out of order, or a lone
// degree sign, are malformed.
TEST(SinePlate, DegreesTextsBecomeNumberTexts) {
  EXPECT_EQ(RewriteDmsAngle(" 30\u00B0  15'  20\"").text, " 30.2555555555556");
  EXPECT_EQ(RewriteDmsAngle(" 90\u00B0  30'").text, " 90.5");
  EXPECT_EQ(RewriteDmsAngle("0\u00B0 30'").text, " .5");
  EXPECT_FALSE(RewriteDmsAngle("30.5").text);
  EXPECT_FALSE(RewriteDmsAngle("30.5").malformed);
  EXPECT_TRUE(RewriteDmsAngle("30\u00B0 \" 5'").malformed);
  EXPECT_TRUE(RewriteDmsAngle("\u00B0").malformed);
}

// After a conversion to millimeters, an angle edit puts the units menu back to its inch view, and
// the factor follows: 1.0 with the text Inches. A second conversion gives 25.4 with the text
// Millimeters.
TEST(SinePlate, AnAngleEditReturnsTheUnitsMenuToTheInchView) {
  UnitsState units;
  units.ConvertedToMillimeters();
  SineAngleEdited(units);
  EXPECT_FALSE(units.inMillimeters);
  EXPECT_TRUE(units.inchesTo);
  EXPECT_TRUE(units.inchesToMillimeters);
  EXPECT_FALSE(units.millimetersTo);
  EXPECT_TRUE(units.millimetersToInches);
  EXPECT_EQ(SineUnitFactor(units), 1.0);
  EXPECT_EQ(SineUnitText(units), "Inches");
  units.ConvertedToMillimeters();
  EXPECT_EQ(SineUnitFactor(units), 25.4);
  EXPECT_EQ(SineUnitText(units), "Millimeters");
}

}  // namespace
}  // namespace corvalen
