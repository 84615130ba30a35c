/*
 * Checks that each conversion call on a UnitsState changes which unit flags are set and the suffix
 * UnitSuffix gives in each style.
 */
#include <gtest/gtest.h>

#include "shell/conventions/units.h"

namespace corvalen {
namespace {

TEST(Units, StatesAndSuffixes) {
  UnitsState s;
  EXPECT_EQ(UnitSuffix(s), "");
  s.ConvertedToMillimeters();
  EXPECT_TRUE(s.inMillimeters);
  EXPECT_FALSE(s.inchesTo);
  EXPECT_EQ(UnitSuffix(s), "MM");
  EXPECT_EQ(UnitSuffix(s, UnitSuffixStyle::Long), "Millimeters");
  EXPECT_EQ(UnitSuffix(s, UnitSuffixStyle::Padded), " MM ");
  s.ConvertedToInches();
  EXPECT_EQ(UnitSuffix(s), "In");
  EXPECT_TRUE(s.inInches);
  EXPECT_FALSE(s.inMillimeters);
  s.EnableParents();
  EXPECT_EQ(UnitSuffix(s), "");
  EXPECT_FALSE(s.millimetersToInches);
  // Reset must bring every compared field back to its default, not only the unit flags set above.
  s.Reset();
  EXPECT_EQ(s, UnitsState{});
}

}  // namespace
}  // namespace corvalen
