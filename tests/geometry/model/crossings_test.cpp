/*
 * Tests the crossings of straight lines. Item texts are written and read back. FindCrossings sorts
 * each pair of line records into crossings within both lines and crossings beyond at least one,
 * and lists parallel and collinear pairs nowhere. ExtendLines lengthens a beyond pair until it
 * meets. Decimal inputs that binary cannot hold exactly, and random pairs of them, show that
 * parallel lines are refused everywhere and every extended pair crosses afterwards. Coordinates
 * near the largest double show what happens when a crossing leaves the range.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

#include "geometry/model/angle_circles.h"
#include "geometry/model/crossings.h"
#include "model_fixture.h"
#include "shell/conventions/number_text.h"

namespace corvalen::geometry {
namespace {

using model_test::At;
using model_test::CircleAt;
using model_test::LineAt;
using model_test::PointAt;

// Every item text has a run of 15 spaces between the number pair and the coordinates.
const std::string k15(15, ' ');

TEST(IntersectionItem, Text) {
  // The pair numbers take fixed widths, so " 1  ,  12" and " 104 ,  2 " are equally long. The
  // coordinates follow in sign text after '/' and '\'.
  EXPECT_EQ(IntersectionItemText(1, 12, 1.5, -2), " 1  ,  12" + k15 + "/ 1.5\\-2");
  EXPECT_EQ(IntersectionItemText(104, 2, -.25, 0), " 104 ,  2 " + k15 + "/-.25\\ 0");
  // Reading accepts a coordinate in exponent form, as in " 1E-05".
  const ParsedItem p = ParseIntersectionItem(" 104 ,  2 " + k15 + "/-.25\\ 1E-05");
  EXPECT_EQ(p.first, 104);
  EXPECT_EQ(p.second, 2);
  EXPECT_EQ(p.x, -.25);
  EXPECT_EQ(p.y, 1e-5);
}

// A crossing at the end of a line counts as within. Circles and points are skipped, but their
// places in the store still leave the pairs in record order: 1-3, 1-12, 3-12. A record numbered 12
// is listed under that number, and a Line Tangent record is taken as a line.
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

// The extended line always ends at the crossing and starts from whichever old end lies farther
// from it. For (2,0)-(3,0) meeting x = 0, that gives (3,0)-(0,0). A line already crossed within
// keeps its ends, other records pass through unchanged, and the coordinates are rewritten in sign
// text.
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
  // Each case has exactly one beyond pair, the one that is extended.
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

// The refusals come from the item's pair. An empty item reads as entity 0.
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

// A decimal with `places` decimals from a whole number of its last unit:
// Decimal(-125, 2) is "-1.25".
std::string Decimal(int64_t units, int places) {
  // The sign is put back after the digits are placed, so the zero padding never goes before the
  // minus. Decimal(-5, 2) is "-0.05".
  std::string digits = std::to_string(units < 0 ? -units : units);
  if (places > 0) {
    // Zeros are added until one digit stands before the point: Decimal(5, 2) pads "5" to "005" and
    // gives "0.05".
    if (digits.size() <= static_cast<size_t>(places)) digits.insert(0, places + 1 - digits.size(), '0');
    digits.insert(digits.size() - places, ".");
  }
  return (units < 0 ? "-" : "") + digits;
}

// Holds each of the two lines as text, exactly as it goes into a line record.
struct LinePair {
  std::string what;
  std::string a[4];  // x1, y1, x2, y2 of line 1
  std::string b[4];  // of line 2
};

// Parallel pairs and pairs on one line, written with 1 to 3 decimals that
// binary can't hold: listed nowhere, refused by Extend and by the tangent
// circles.
std::vector<LinePair> ParallelPairs() {
  // The short pair near (123, 79) has a direction of (0.001, 0.003) and the far one of (0.002,
  // 0.006), twice as long. A line of no length is paired with an ordinary one.
  std::vector<LinePair> pairs = {
      {"parallel", {"0", "0", ".1", ".3"}, {"1", "1", "1.1", "1.3"}},
      {"parallel, the second reversed", {"0", "0", ".1", ".3"}, {"1.1", "1.3", "1", "1"}},
      {"parallel at a slope of a third", {"0", "0", ".3", ".1"}, {"1", "1", "1.3", "1.1"}},
      {"on one line", {"1.1", "2.2", "3.3", "4.4"}, {"5.5", "6.6", "7.7", "8.8"}},
      {"on one line, overlapping", {"-.7", ".1", ".7", "2.9"}, {".35", "2.2", "-.35", ".8"}},
      {"short and far out", {"123.456", "78.9", "123.457", "78.903"}, {"-99.991", "12.3", "-99.989", "12.306"}},
      {"a line of no length", {".3", ".3", ".3", ".3"}, {"0", "0", "1", "2"}},
  };
  // Exactly parallel in decimals: the second line's direction a whole
  // multiple of the first's.
  std::mt19937 random(34);
  // The coordinates are whole units of the last decimal, so a line and its direction stay exact in
  // decimal text.
  std::uniform_int_distribution<int> coordinate(-2000, 2000), step(-300, 300), times(-3, 3);
  for (int i = 0; i < 200; ++i) {
    // 1, 2 and 3 decimals take turns.
    const int places = 1 + i % 3;
    const int dx = step(random), dy = step(random), k = times(random);
    const int ax = coordinate(random), ay = coordinate(random), bx = coordinate(random), by = coordinate(random);
    // A zero direction would give two lines of no length, so such a draw is skipped.
    if (dx == 0 && dy == 0) continue;
    // k = 0 is replaced by 2, so the second line always has length. A negative multiple reverses
    // it.
    const int64_t m = k == 0 ? 2 : k;
    pairs.push_back({"random " + std::to_string(i),
                     {Decimal(ax, places), Decimal(ay, places), Decimal(ax + dx, places), Decimal(ay + dy, places)},
                     {Decimal(bx, places), Decimal(by, places), Decimal(bx + m * dx, places),
                      Decimal(by + m * dy, places)}});
  }
  return pairs;
}

// For every pair, FindCrossings lists nothing, ExtendLines refuses the pair even when handed an
// item with coordinates, and AngleCircles finds no circles.
TEST(ParallelLines, AreListedNowhereAndRefusedByExtendAndTheTangentCircles) {
  for (const LinePair& p : ParallelPairs()) {
    SCOPED_TRACE(p.what + ": " + p.a[0] + "," + p.a[1] + " " + p.a[2] + "," + p.a[3] + " / " + p.b[0] + "," +
                 p.b[1] + " " + p.b[2] + "," + p.b[3]);
    const std::vector<std::string> store = {LineAt(1, p.a[0], p.a[1], p.a[2], p.a[3]),
                                            LineAt(2, p.b[0], p.b[1], p.b[2], p.b[3])};
    EXPECT_EQ(FindCrossings(store), Crossings{});
    const auto extended = ExtendLines(store, IntersectionItemText(1, 2, 14.3, 15.4));
    ASSERT_FALSE(extended.ok());
    EXPECT_EQ(extended.refusal().message, "Lines 1 And 2 Do Not Intersect.");
    const auto value = [](const std::string& t) { return LeadingNumber(t); };
    EXPECT_FALSE(AngleCircles({value(p.a[0]), value(p.a[1])}, {value(p.a[2]), value(p.a[3])},
                              {value(p.b[0]), value(p.b[1])}, {value(p.b[2]), value(p.b[3])}, {14.3, 15.4}, 0.25));
  }
}

TEST(ParallelLines, ASmallAngleStillCrosses) {
  // A sine of about 1e-6 and of about 1e-9: the crossing lies far out.
  const std::vector<std::string> store = {LineAt(1, "0", "0", "1", "0"), LineAt(2, "0", ".001", "1000", "0"),
                                          LineAt(3, "0", "-1", "1000000", "-1.001")};
  const Crossings c = FindCrossings(store);
  EXPECT_TRUE(c.within.empty());
  ASSERT_EQ(c.beyond.size(), 3u);
  const ParsedItem p = ParseIntersectionItem(c.beyond[0]);
  // first * 10 + second == 12 confirms that the first item is the pair 1, 2.
  EXPECT_EQ(p.first * 10 + p.second, 12);
  EXPECT_NEAR(p.x, 1000, 1e-9);
  EXPECT_NEAR(p.y, 0, 1e-12);
  EXPECT_NEAR(ParseIntersectionItem(c.beyond[1]).x, -1e9, 1);
  EXPECT_TRUE(ExtendLines(store, c.beyond[0]).ok());
}

// Random pairs of lines with 1 to 3 decimals in drawings of a few sizes:
// every pair that Extend lengthens is a crossing within both lines after it.
TEST(ExtendLines, EveryExtendedPairCrossesAfterwards) {
  std::mt19937 random(1034);
  int extended = 0, missed = 0;
  std::string firstMiss;
  for (int i = 0; i < 4000; ++i) {
    const int places = 1 + i % 3;
    // The drawing size cycles through 10, 100 and 1000 every three pairs.
    const int64_t size = i / 3 % 3 == 0 ? 10 : i / 3 % 3 == 1 ? 100 : 1000;
    // reach is measured in units of the last decimal, so the coordinates span ±size in value. With
    // 2 places and size 100, the units go up to ±10000.
    const int64_t reach = size * (places == 1 ? 10 : places == 2 ? 100 : 1000);
    std::uniform_int_distribution<int64_t> coordinate(-reach, reach);
    std::string v[8];
    for (std::string& text : v) text = Decimal(coordinate(random), places);
    const std::vector<std::string> store = {LineAt(1, v[0], v[1], v[2], v[3]), LineAt(2, v[4], v[5], v[6], v[7])};
    const Crossings before = FindCrossings(store);
    if (before.beyond.empty()) continue;
    ++extended;
    const auto after = ExtendLines(store, before.beyond[0]);
    ASSERT_TRUE(after.ok()) << after.refusal().message;
    const Crossings crossings = FindCrossings(after.value());
    // A pair passes when, after extending, it is a single crossing within both lines and nothing
    // is beyond.
    if (crossings.within.size() == 1 && crossings.beyond.empty()) continue;
    if (missed++ == 0) firstMiss = before.beyond[0] + "\n" + after.value()[0] + "\n" + after.value()[1];
  }
  // At least half the pairs must have been extended, so the check is not passed by skipping.
  EXPECT_GT(extended, 2000);
  EXPECT_EQ(missed, 0) << "first:\n" << firstMiss;
}

// The message's parts are separated by '\r' alone.
const std::string kGeometryOverflow =
    "These Values Are Not Valid For Calculating\rGeometry Constructions.\rError: OVERFLOW";

// Lines whose coordinates' products pass the range of a number cross where
// they do; a crossing past the range is listed nowhere, and extending two
// lines to it is refused with the overflow message.
TEST(FindCrossings, LinesAtTheEndOfTheRange) {
  const std::vector<std::string> store = {
      LineAt(1, "-1E+300", "-1E+300", " 1E+300", " 1E+300"),
      LineAt(2, "-1E+300", " 1E+300", " 1E+300", "-1E+300"),
      LineAt(3, " 0", " 5", " 1", " 5"),
      // Falls by 1E-11 of its run: it meets line 3 at 1E+311.
      LineAt(4, " 0", " 1E+300", " 1E+300", " 9.9999999999E+299"),
  };
  const Crossings c = FindCrossings(store);
  const std::string origin = " 1  ,  2 " + k15 + "/ 0\\ 0";
  EXPECT_NE(std::find(c.within.begin(), c.within.end(), origin), c.within.end());
  // Neither list may hold the pair 3, 4, and no listed item may carry an infinite or NaN
  // coordinate.
  for (const auto* list : {&c.within, &c.beyond}) {
    for (const std::string& item : *list) {
      EXPECT_EQ(item.find(" 3  ,  4"), std::string::npos) << item;
      const ParsedItem p = ParseIntersectionItem(item);
      EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << item;
    }
  }
  // Four lines make six pairs; all but 3, 4 are listed.
  EXPECT_EQ(c.within.size() + c.beyond.size(), 5u) << "every other pair";

  // The item's coordinates do not matter here: ExtendLines works the crossing out again and meets
  // the overflow.
  const auto extended = ExtendLines(store, IntersectionItemText(3, 4, 0, 0));
  ASSERT_FALSE(extended.ok());
  EXPECT_EQ(extended.refusal(), (Refusal{kGeometryOverflow, MessageIcon::Exclamation}));
  EXPECT_TRUE(ExtendLines(store, origin).ok());
}

}  // namespace
}  // namespace corvalen::geometry
