/*
 * Checks how geometry store lines become circle, line and point tables, and how CheckStoreLines
 * refuses a store. LoadTables takes the lines, a shift added to every coordinate, a rule for
 * LastEntNum and an optional floor. It files each record in the table of its kind, in the order
 * read. CheckStoreLines is tested on its own, and each refusal is compared by its full message and
 * its icon.
 */
#include <gtest/gtest.h>

#include "geometry/model/tables.h"
#include "model_fixture.h"

namespace corvalen::geometry {
namespace {

using model_test::At;
using model_test::CircleAt;
using model_test::LineAt;
using model_test::PointAt;

// Added to each x and y read; the expected entries write it as a sum.
const Shift kShift{2.2375, -1.1958335};

TEST(LoadTables, FillsEachTableInStoreOrder) {
  const std::vector<std::string> lines = {
      CircleAt(1, " 3", "2", "-3"),
      LineAt(2, "0", "0", "2.5", "-.5"),
      PointAt(3, "-.5", "1.50"),
      At({{1, " 104"}, {15, " 1"}, {43, " 2"}, {71, " 3"}, {99, " 4"}, {127, "Line Tangent"}, {141, " 3"},
          {155, " 2"}}),
      At({{1, " 105"}, {15, " .5"}, {43, " 1"}, {71, "-1"}, {99, "Circle Tangent"},
          {127, " 2  ,  104               / 1\\ 1"}, {183, "# 1$ 0^ .5&-2"}}),
  };
  // Records keep their file order within each kind's table, so record 104 follows record 2 among
  // the lines and record 105 follows record 1 among the circles.
  const Tables t = LoadTables(lines, kShift, LoadRule::FromZero);
  ASSERT_EQ(t.CircleData.size(), 2u);
  // A circle's first number is halved and its centre shifted: 3 gives 1.5 here, and .5 gives .25
  // in record 105.
  EXPECT_EQ(t.CircleData[0], (CircleEntry{2 + kShift.x, -3 + kShift.y, 1.5, 1}));
  EXPECT_EQ(t.CircleData[1], (CircleEntry{1 + kShift.x, -1 + kShift.y, .25, 105}));
  ASSERT_EQ(t.LineData.size(), 2u);
  EXPECT_EQ(t.LineData[0], (LineEntry{kShift.x, kShift.y, 2.5 + kShift.x, -.5 + kShift.y, 2}));
  EXPECT_EQ(t.LineData[1], (LineEntry{1 + kShift.x, 2 + kShift.y, 3 + kShift.x, 4 + kShift.y, 104}));
  ASSERT_EQ(t.PointData.size(), 1u);
  EXPECT_EQ(t.PointData[0], (PointEntry{-.5 + kShift.x, 1.5 + kShift.y, 3}));
  // Under FromZero, LastEntNum is the largest entity number read, here 105.
  EXPECT_EQ(t.LastEntNum, 105);
  // With two circles, two lines and one point, 8, 10 and 3 are four, five and three values per
  // entry.
  EXPECT_EQ(t.CircleDataLen(), 8);
  EXPECT_EQ(t.LineDataLen(), 10);
  EXPECT_EQ(t.PointDataLen(), 3);
}

// A circle whose centre lies far out keeps in its table what shifting the
// centre rounded off, as a line keeps its ends'.
TEST(LoadTables, ACircleFarOutKeepsWhatShiftingItsCentreRoundedOff) {
  const Tables t = LoadTables({CircleAt(1, " 2E+20", " 1E+20", "-3E+29")}, kShift, LoadRule::FromZero);
  ASSERT_EQ(t.CircleData.size(), 1u);
  // 2E+20 halves to 1e20, and 1e20 + 2.2375 rounds back to 1e20 in a double, so the centre stays
  // as read and the last two fields carry the whole kShift.
  EXPECT_EQ(t.CircleData[0], (CircleEntry{1e20, -3e29, 1e20, 1, kShift.x, kShift.y}));
}

TEST(LoadTables, FromZeroOrKeepingLastEntNumAsAFloor) {
  const std::vector<std::string> lines = {CircleAt(1, " 3", "2", "-3"), PointAt(4, "1", "1")};
  // FromZero ignores the floor 9 and gives 4, the largest number read; KeepFloor gives the larger
  // of the floor and that number: 9, then 4.
  EXPECT_EQ(LoadTables(lines, kShift, LoadRule::FromZero, 9).LastEntNum, 4);
  EXPECT_EQ(LoadTables(lines, kShift, LoadRule::KeepFloor, 9).LastEntNum, 9);
  EXPECT_EQ(LoadTables(lines, kShift, LoadRule::KeepFloor, 2).LastEntNum, 4);
  // An empty store gives empty tables and LastEntNum 0, even with floor 9.
  const Tables empty = LoadTables({}, kShift, LoadRule::FromZero, 9);
  EXPECT_TRUE(empty.CircleData.empty() && empty.LineData.empty() && empty.PointData.empty());
  EXPECT_EQ(empty.LastEntNum, 0);
  // Lines that name no kind are no entities.
  EXPECT_EQ(LoadTables({"", " 7  hello"}, kShift, LoadRule::FromZero).EntityTotal(), 0);
}

// Numbers circles, then lines, then points upward from first, so the entity numbers always rise.
std::vector<std::string> Many(int circles, int lines, int points, int first = 1) {
  std::vector<std::string> out;
  int n = first;
  for (int i = 0; i < circles; ++i) out.push_back(CircleAt(n++, " 1", "0", "0"));
  for (int i = 0; i < lines; ++i) out.push_back(LineAt(n++, "0", "0", "1", "1"));
  for (int i = 0; i < points; ++i) out.push_back(PointAt(n++, "0", "0"));
  return out;
}

TEST(CheckStoreLines, EachBoundAtItsLastEntityAndOnePast) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::string refusal;  // empty: taken
  };
  const std::string file = "The file \"geometry.dat\" ";
  // Each case sits at a limit or one step past it. 12 circles, 14 lines and 14 points pass
  // together, and one more of any kind is refused. Entity numbers must lie in 1..32767 and rise
  // strictly. Sizes may reach 1E+30, and a diameter must be above 0, so the smallest subnormal
  // passes.
  const Case cases[] = {
      {"full tables", Many(12, 14, 14), ""},
      {"13 circles", Many(13, 0, 0), file + "holds more than 12 circles."},
      {"15 lines", Many(0, 15, 0), file + "holds more than 14 lines."},
      {"15 points", Many(0, 0, 15), file + "holds more than 14 points."},
      {"number 32767", {PointAt(32767, "1", "1")}, ""},
      {"number 32768", {PointAt(32768, "1", "1")}, file + "holds a record without an entity number from 1 to 32767."},
      {"number 0", {PointAt(0, "1", "1")}, file + "holds a record without an entity number from 1 to 32767."},
      {"numbers twice", {PointAt(2, "1", "1"), PointAt(2, "1", "1")},
       file + "holds entity numbers out of order or twice."},
      {"numbers falling", {PointAt(3, "1", "1"), PointAt(2, "1", "1")},
       file + "holds entity numbers out of order or twice."},
      {"two kinds in one record", {At({{1, " 1"}, {15, "Line"}, {43, "Point"}})},
       file + "holds a record that names more than one kind of entity."},
      {"empty lines and other text pass", {"", "hello", PointAt(1, "1", "1"), ""}, ""},
      // Found by fuzzing: blanks inside a number join its parts.
      {"a number beyond a double", {PointAt(1, "1", "6666666      e6666")}, file + "holds a number too large to draw."},
      // The view holds numbers up to 1E+30 in size; beyond, its figures
      // would not stay finite.
      {"the largest double", {PointAt(1, "1.7976931348623E+308", "1")}, file + "holds a number too large to draw."},
      {"coordinates at the bound", {PointAt(1, " 1E+30", "-1E+30"), LineAt(2, "-1E+30", " 1E+30", " 0", "-1E+30")},
       ""},
      {"a circle at the bound", {CircleAt(1, " 1E+30", "-1E+30", " 1E+30")}, ""},
      {"a circle far beyond", {CircleAt(1, " 1E+300", " 1E+300", " 1E+300"), PointAt(3, "-1E+300", "-1E+300")},
       file + "holds a number too large to draw."},
      {"a diameter past the bound", {CircleAt(1, " 1.00000000000001E+30", " 0", " 0")},
       file + "holds a number too large to draw."},
      {"a line's end past the bound", {LineAt(1, " 0", " 0", " 0", "-1.00000000000001E+30")},
       file + "holds a number too large to draw."},
      {"a point past the bound", {PointAt(1, " 2E+30", " 0")}, file + "holds a number too large to draw."},
      {"a circle of diameter 0", {PointAt(1, "1", "1"), CircleAt(3, " 0", "1", "1")},
       file + "holds circle 3 with a diameter of 0 or below."},
      {"a circle of diameter -1", {CircleAt(2, "-1", "1", "1")}, file + "holds circle 2 with a diameter of 0 or below."},
      {"the smallest circle", {CircleAt(2, " 4.94065645841247E-324", "1", "1")}, ""},
  };
  // An empty refusal means the store must be taken; otherwise the exact message, which names the
  // file, and the Exclamation icon are both checked.
  for (const auto& c : cases) {
    const Outcome<> o = CheckStoreLines(c.lines, "geometry.dat");
    if (c.refusal.empty()) {
      EXPECT_TRUE(o.ok()) << c.what;
    } else {
      ASSERT_FALSE(o.ok()) << c.what;
      EXPECT_EQ(o.refusal().message, c.refusal) << c.what;
      EXPECT_EQ(o.refusal().icon, MessageIcon::Exclamation) << c.what;
    }
  }
}

}  // namespace
}  // namespace corvalen::geometry
