#include <gtest/gtest.h>

#include "geometry/model/crossings.h"
#include "model_fixture.h"

namespace corvalen::geometry {
namespace {

using model_test::At;
using model_test::CircleAt;
using model_test::LineAt;
using model_test::PointAt;

const std::string k15(15, ' ');

TEST(IntersectionItem, Text) {
  EXPECT_EQ(IntersectionItemText(1, 12, 1.5, -2), " 1  ,  12" + k15 + "/ 1.5\\-2");
  EXPECT_EQ(IntersectionItemText(104, 2, -.25, 0), " 104 ,  2 " + k15 + "/-.25\\ 0");
  const ParsedItem p = ParseIntersectionItem(" 104 ,  2 " + k15 + "/-.25\\ 1E-05");
  EXPECT_EQ(p.first, 104);
  EXPECT_EQ(p.second, 2);
  EXPECT_EQ(p.x, -.25);
  EXPECT_EQ(p.y, 1e-5);
}

TEST(FindCrossings, ListsEachPairOnceEarlierRecordFirst) {
  struct Case {
    const char* what;
    std::vector<std::string> store;
    Crossings expected;
  };
  const Case cases[] = {
      {"crossing within both", {LineAt(1, "0", "0", "2", "2"), LineAt(2, "0", "2", "2", "0")},
       {{" 1  ,  2 " + k15 + "/ 1\\ 1"}, {}}},
      {"crossing beyond one", {LineAt(1, "0", "0", "1", "0"), LineAt(2, "3", "-1", "3", "1")},
       {{}, {" 1  ,  2 " + k15 + "/ 3\\ 0"}}},
      {"touching at an end", {LineAt(1, "0", "0", "1", "1"), LineAt(2, "1", "1", "2", "0")},
       {{" 1  ,  2 " + k15 + "/ 1\\ 1"}, {}}},
      {"parallel", {LineAt(1, "0", "0", "1", "0"), LineAt(2, "0", "1", "1", "1")}, {}},
      {"on one line", {LineAt(1, "0", "0", "1", "0"), LineAt(2, "2", "0", "3", "0")}, {}},
      {"three lines, circles and points between",
       {LineAt(1, "0", "0", "2", "2"), CircleAt(2, " 1", "0", "0"), LineAt(3, "0", "2", "2", "0"),
        PointAt(4, "1", "1"), LineAt(12, "-1", "1.5", "3", "1.5")},
       {{" 1  ,  3 " + k15 + "/ 1\\ 1", " 1  ,  12" + k15 + "/ 1.5\\ 1.5", " 3  ,  12" + k15 + "/ .5\\ 1.5"}, {}}},
      {"a line tangent record is a line",
       {LineAt(1, "0", "0", "1", "0"),
        At({{1, " 2"}, {15, " 3"}, {43, "-1"}, {71, " 3"}, {99, " 1"}, {127, "Line Tangent"}, {141, " 1"},
            {155, " 1"}})},
       {{}, {" 1  ,  2 " + k15 + "/ 3\\ 0"}}},
      {"no lines", {CircleAt(1, " 1", "0", "0")}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(FindCrossings(c.store), c.expected) << c.what;
}

TEST(ExtendLines, EachLineReachesTheCrossing) {
  struct Case {
    const char* what;
    std::vector<std::string> store;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"beyond the end of the first; the second crossed within keeps its ends",
       {LineAt(1, "0", "0", "1", "0"), PointAt(2, "5", "5"), LineAt(3, "3", "-1", "3", "1")},
       {LineAt(1, " 0", " 0", " 3", " 0"), PointAt(2, "5", "5"), LineAt(3, " 3", "-1", " 3", " 1")}},
      {"before the start: the old end becomes the start",
       {LineAt(1, "2", "0", "3", "0"), LineAt(2, "0", "-1", "0", "1")},
       {LineAt(1, " 3", " 0", " 0", " 0"), LineAt(2, " 0", "-1", " 0", " 1")}},
      {"both extended; a line tangent becomes a plain line",
       {LineAt(1, "0", "0", "1", "1"),
        At({{1, " 2"}, {15, " 4"}, {43, " 0"}, {71, " 3"}, {99, " 1"}, {127, "Line Tangent"}, {141, " 1"},
            {155, " 1"}})},
       {LineAt(1, " 0", " 0", " 2", " 2"), LineAt(2, " 4", " 0", " 2", " 2")}},
  };
  for (const auto& c : cases) {
    const Crossings crossings = FindCrossings(c.store);
    ASSERT_EQ(crossings.beyond.size(), 1u) << c.what;
    const auto extended = ExtendLines(c.store, crossings.beyond[0]);
    ASSERT_TRUE(extended.ok()) << c.what;
    EXPECT_EQ(extended.value(), c.expected) << c.what;
    // The pair now crosses within both lines.
    EXPECT_EQ(FindCrossings(extended.value()).within.size(), 1u) << c.what;
  }
}

TEST(ExtendLines, RefusesAnItemWhoseLinesAreGoneOrParallel) {
  const std::vector<std::string> store = {LineAt(1, "0", "0", "1", "0"), PointAt(2, "1", "1"),
                                          LineAt(3, "0", "1", "1", "1")};
  struct Case {
    std::string item;
    std::string message;
  };
  const Case cases[] = {
      {IntersectionItemText(1, 4, 3, 0), "Entity 4 Does Not Exist."},
      {IntersectionItemText(1, 2, 3, 0), "Entity 2 Is A Point."},
      {IntersectionItemText(1, 3, 3, 0), "Lines 1 And 3 Do Not Intersect."},
      {"", "Entity 0 Does Not Exist."},
  };
  for (const auto& c : cases) {
    const auto extended = ExtendLines(store, c.item);
    ASSERT_FALSE(extended.ok()) << c.item;
    EXPECT_EQ(extended.refusal().message, c.message);
    EXPECT_EQ(extended.refusal().icon, MessageIcon::Exclamation);
  }
}

}  // namespace
}  // namespace corvalen::geometry
