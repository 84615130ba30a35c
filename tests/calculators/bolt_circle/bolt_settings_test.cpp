/*
 * Checks how the bolt circle settings turn into lines and back. The defaults and their written
 * form read alike; a bad Rounding falls back to "4"; Time and Direction fall back to three o'clock
 * and counter-clockwise; and the saved file's sixth line holds the check box as " 0 " or " 1 ".
 */
#include "calculators/bolt_circle/bolt_settings.h"

#include <gtest/gtest.h>

namespace corvalen {
namespace {

TEST(BoltSettings, ReadsTheDefaultAndTheWrittenFormAlike) {
  const BoltSettings defaults;
  EXPECT_EQ(ReadBoltSettings(BoltDefaultLines()), defaults);
  EXPECT_EQ(ReadBoltSettings(BoltSettingsLines(defaults)), defaults);
  EXPECT_EQ(BoltSettingsLines(defaults),
            (std::vector<std::string>{"Rounding=4", "X+", "Y+", "X-", "Y-", "Time=  3", "Direction=  CCW"}));
}

TEST(BoltSettings, RoundingTable) {
  // Only "Rounding=" followed directly by 1 to 15, written without a leading zero, counts. 16, 0,
  // 4.5, letters, spaces around the sign, "08", a cut-off key and an empty line all read as "4".
  const std::pair<const char*, const char*> cases[] = {
      {"Rounding=8", "8"},   {"Rounding=12", "12"}, {"Rounding=15", "15"}, {"Rounding=16", "4"},
      {"Rounding=0", "4"},   {"Rounding=4.5", "4"}, {"Rounding=ab", "4"},  {"Rounding = 7", "4"},
      {"Round", "4"},        {"", "4"},             {"Rounding=08", "4"},
  };
  for (const auto& [line, rounding] : cases) {
    std::vector<std::string> lines = BoltDefaultLines();
    lines[0] = line;
    EXPECT_EQ(ReadBoltSettings(lines).rounding, rounding) << line;
  }
}

TEST(BoltSettings, ZeroPositionAndDirection) {
  BoltSettings s;
  s.rounding = "2";
  s.labels = {"Y+", "X-", "Y-", "X+"};
  s.zero = BoltZero::Twelve;
  s.direction = BoltDirection::Clockwise;
  const auto lines = BoltSettingsLines(s);
  EXPECT_EQ(lines[5], "Time=  12");
  EXPECT_EQ(lines[6], "Direction=  CW");
  EXPECT_EQ(ReadBoltSettings(lines), s);
  // Unlike Rounding, Time reads with spaces around its sign. Only the hours 3, 6, 9 and 12 count;
  // 7 and an empty line read as Three.
  for (const auto& [line, zero] : {std::pair{"Time = 9", BoltZero::Nine}, std::pair{"Time=  6", BoltZero::Six},
                                   std::pair{"Time = 3", BoltZero::Three}, std::pair{"Time=  7", BoltZero::Three},
                                   std::pair{"", BoltZero::Three}}) {
    auto l = BoltDefaultLines();
    l[5] = line;
    EXPECT_EQ(ReadBoltSettings(l).zero, zero) << line;
  }
  auto l = BoltDefaultLines();
  l[6] = "Direction=  up";
  // A direction word it does not know reads as counter-clockwise.
  EXPECT_EQ(ReadBoltSettings(l).direction, BoltDirection::CounterClockwise);
}

TEST(BoltFile, LinesAndTheCheckBoxState) {
  EXPECT_EQ(BoltFileLines({"1.5", "-2", "6", "8", "15"}, false),
            (std::vector<std::string>{"1.5", "-2", "6", "8", "15", " 0 "}));
  EXPECT_EQ(BoltFileLines({"", "", "", "", ""}, true).back(), " 1 ");
  // The spaces around the state are ignored; only 0 and 1 are states, and any other text gives no
  // state.
  EXPECT_EQ(BoltFileCheckState(" 0 "), false);
  EXPECT_EQ(BoltFileCheckState("1"), true);
  EXPECT_EQ(BoltFileCheckState("x"), std::nullopt);
  EXPECT_EQ(BoltFileCheckState("2"), std::nullopt);
  EXPECT_EQ(BoltFileCheckState(""), std::nullopt);
  EXPECT_TRUE(BoltFileGroupValid({"1", "2", "3", "4", "5", " 1 "}));
  EXPECT_FALSE(BoltFileGroupValid({"1", "2", "3", "4", "5", "x"}));
  // A group shorter than six lines still passes.
  EXPECT_TRUE(BoltFileGroupValid({"1", "2"}));  // a group an empty line ended early
}

}  // namespace
}  // namespace corvalen
