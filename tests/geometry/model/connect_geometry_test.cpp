/*
 * Checks the straight-line pairs, point and line in any mix. StraightLines joins each end of the
 * connect side to each end of the to side, taking the connect ends in the outer loop and the to
 * ends in the inner. A point counts as one end. A pair with a circle or with no kind is not a
 * straight pair and gives no lines.
 */
#include "geometry/model/connect_geometry.h"

#include <gtest/gtest.h>

namespace corvalen::geometry {
namespace {

// Only the first coordinate slot holds the point; the second stays empty and the size is 0.
ConnectEntity Point(double x, double y) { return {ConnectKind::Point, {x, y}, {}, 0}; }
ConnectEntity Line(double x1, double y1, double x2, double y2) {
  return {ConnectKind::Line, {x1, y1}, {x2, y2}, 0};
}

// With a = (0,0)-(2,0) and b = (2,1)-(5,4), the four lines run a.start to b.start, a.start to
// b.end, a.end to b.start, a.end to b.end. Swapping the sides swaps each line's direction and the
// order of the list.
TEST(StraightLines, EachPairInItsOrder) {
  const ConnectEntity a = Line(0, 0, 2, 0);
  const ConnectEntity b = Line(2, 1, 5, 4);
  const ConnectEntity p = Point(1, 2);
  const ConnectEntity q = Point(4, 6);
  struct Row {
    const char* name;
    ConnectEntity connect, to;
    std::vector<CandidateLine> lines;
  };
  const Row rows[] = {
      {"point, point", p, q, {{{1, 2}, {4, 6}}}},
      {"line, line", a, b, {{{0, 0}, {2, 1}}, {{0, 0}, {5, 4}}, {{2, 0}, {2, 1}}, {{2, 0}, {5, 4}}}},
      {"line, line exchanged", b, a,
       {{{2, 1}, {0, 0}}, {{2, 1}, {2, 0}}, {{5, 4}, {0, 0}}, {{5, 4}, {2, 0}}}},
      {"point, line", p, b, {{{1, 2}, {2, 1}}, {{1, 2}, {5, 4}}}},
      {"line, point", b, p, {{{2, 1}, {1, 2}}, {{5, 4}, {1, 2}}}},
      // A shared end gives the third line no length; it is offered all the same.
      {"shared end", a, Line(2, 0, 3, 3), {{{0, 0}, {2, 0}}, {{0, 0}, {3, 3}}, {{2, 0}, {2, 0}}, {{2, 0}, {3, 3}}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(IsStraightPair(row.connect.kind, row.to.kind));
    EXPECT_EQ(StraightLines(row.connect, row.to), row.lines);
  }
}

TEST(StraightLines, CirclesAreNoStraightPair) {
  const ConnectEntity circle{ConnectKind::Circle, {0, 0}, {}, 1};
  EXPECT_FALSE(IsStraightPair(ConnectKind::Circle, ConnectKind::Point));
  EXPECT_FALSE(IsStraightPair(ConnectKind::Line, ConnectKind::Circle));
  EXPECT_FALSE(IsStraightPair(ConnectKind::None, ConnectKind::Point));
  // A circle is turned down even when StraightLines is called without IsStraightPair first.
  EXPECT_TRUE(StraightLines(circle, Point(1, 1)).empty());
}

}  // namespace
}  // namespace corvalen::geometry
