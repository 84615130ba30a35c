/*
 * Tests tangent constructions: common tangents of two circles and their angles, tangent points
 * from a point to a circle, lines joining a circle to a point or line, and ConnectionLines on
 * numbers that overflow. Each result is a TangentLines holding candidate lines and a TangentFault,
 * and every refusal must leave the lines empty. Worked examples are compared at three decimals,
 * while ExpectTangency checks the geometry itself, so cases without written answers are still
 * tested.
 */
#include "geometry/model/tangent_lines.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/geometry/model/construct_checks.h"
#include "shell/conventions/dms.h"

namespace corvalen::geometry {
namespace {

struct CommonRow {
  const char* name;
  GeoPoint c1;
  double r1;
  GeoPoint c2;
  double r2;
  std::vector<CandidateLine> lines;  // to three decimals
};

// Start on the Connect circle, end on the To circle, both centres one radius
// from the line; the external lines leave both centres on one side, the
// internal lines between them.
void ExpectTangency(const CommonRow& row, const std::vector<CandidateLine>& lines, bool withInternal) {
  // With withInternal set, lines come as external, internal, external, internal, so the odd
  // indices are the internal ones.
  for (size_t k = 0; k < lines.size(); ++k) {
    SCOPED_TRACE(k);
    const CandidateLine& l = lines[k];
    EXPECT_NEAR(Distance(l.start, row.c1), row.r1, 1e-9);
    EXPECT_NEAR(Distance(l.end, row.c2), row.r2, 1e-9);
    // A line whose ends meet has no direction, so only its end distances are checked.
    if (Distance(l.start, l.end) < 1e-9) continue;
    EXPECT_NEAR(DistanceToLine(row.c1, l.start, l.end), row.r1, 1e-9);
    EXPECT_NEAR(DistanceToLine(row.c2, l.start, l.end), row.r2, 1e-9);
    // The cross product of the line's direction with the vector to c; its sign gives c's side, so
    // the product of the two signs is positive when both centres share a side.
    const auto side = [&](GeoPoint c) {
      return (l.end.x - l.start.x) * (c.y - l.start.y) - (l.end.y - l.start.y) * (c.x - l.start.x);
    };
    const bool internal = withInternal && k % 2 == 1;
    if (internal) {
      EXPECT_LT(side(row.c1) * side(row.c2), 0);
    } else {
      EXPECT_GT(side(row.c1) * side(row.c2), 0);
    }
  }
}

TEST(CommonTangents, WorkedExamplesInTheirOrder) {
  // Exchanging the circles reverses each line and swaps externals 0 and 2, while the internal
  // lines keep their places. Moving the To centre from (-4, 0) to (-4, 0.01) swaps the order of
  // the two internal lines.
  const CommonRow rows[] = {
      {"larger Connect circle", {1, 1}, 1.5, {6, 4}, 1,
       {{{0.341, 2.348}, {5.561, 4.898}},
        {{0.854, 2.493}, {6.097, 3.005}},
        {{1.879, -0.215}, {6.586, 3.190}},
        {{2.249, 0.169}, {5.168, 4.554}}}},
      {"exchanged", {6, 4}, 1, {1, 1}, 1.5,
       {{{6.586, 3.190}, {1.879, -0.215}},
        {{6.097, 3.005}, {0.854, 2.493}},
        {{5.561, 4.898}, {0.341, 2.348}},
        {{5.168, 4.554}, {2.249, 0.169}}}},
      {"downward, larger To circle", {0, 0}, 1, {0, -5}, 1.5,
       {{{-0.995, 0.100}, {-1.492, -4.850}},
        {{0.866, -0.500}, {-1.299, -4.250}},
        {{0.995, 0.100}, {1.492, -4.850}},
        {{-0.866, -0.500}, {1.299, -4.250}}}},
      {"leftward, equal radii", {0, 0}, 1, {-4, 0}, 1,
       {{{0, 1}, {-4, 1}},
        {{-0.500, -0.866}, {-3.500, 0.866}},
        {{0, -1}, {-4, -1}},
        {{-0.500, 0.866}, {-3.500, -0.866}}}},
      {"quadrant case swaps the internal lines", {0, 0}, 1, {-4, 0.01}, 1,
       {{{0.002, 1.000}, {-3.998, 1.010}},
        {{-0.498, 0.867}, {-3.502, -0.857}},
        {{-0.002, -1.000}, {-4.002, -0.990}},
        {{-0.502, -0.865}, {-3.498, 0.875}}}},
  };
  for (const CommonRow& row : rows) {
    SCOPED_TRACE(row.name);
    const TangentLines got = CommonTangents(row.c1, row.r1, row.c2, row.r2);
    EXPECT_EQ(got.fault, TangentFault::None);
    ASSERT_EQ(got.lines.size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
      SCOPED_TRACE(k);
      ExpectLine(got.lines[k], row.lines[k], 3);
    }
    ExpectTangency(row, got.lines, true);
  }
}

TEST(CommonTangents, WorkedExampleAngles) {
  struct Row {
    GeoPoint c1;
    double r1;
    GeoPoint c2;
    double r2;
    double d, alpha, e1, i1, e2, i2;
  };
  // In the first row, d = √(5² + 3²) = 5.831 and alpha = atan(3/5) = 30.964. Alpha stays 30.964
  // when the circles are exchanged, and it is 90 downward and 0 leftward: the centre line's angle
  // to the x axis, without sign.
  const Row rows[] = {
      {{1, 1}, 1.5, {6, 4}, 1, 5.831, 30.964, 26.045, 5.576, 35.883, 56.352},
      {{6, 4}, 1, {1, 1}, 1.5, 5.831, 30.964, 35.883, 5.576, 26.045, 56.352},
      {{0, 0}, 1, {0, -5}, 1.5, 5, 90, 95.739, 60, 84.261, 120},
      {{0, 0}, 1, {-4, 0}, 1, 4, 0, 0, -30, 0, 30},
  };
  for (const Row& row : rows) {
    const CommonTangentAngles a = CommonTangentAnglesOf(row.c1, row.r1, row.c2, row.r2);
    EXPECT_TRUE(RoundsTo(a.d, row.d, 3)) << a.d;
    EXPECT_TRUE(RoundsTo(a.alpha, row.alpha, 3)) << a.alpha;
    EXPECT_TRUE(RoundsTo(a.e1, row.e1, 3)) << a.e1;
    EXPECT_TRUE(RoundsTo(a.i1, row.i1, 3)) << a.i1;
    EXPECT_TRUE(RoundsTo(a.e2, row.e2, 3)) << a.e2;
    EXPECT_TRUE(RoundsTo(a.i2, row.i2, 3)) << a.i2;
  }
  // ae = asin((1.5 - 1) / 5.831) = 4.919 and ai = asin(2.5 / 5.831) = 25.388. The rows match e1 =
  // alpha - ae, e2 = alpha + ae, i1 = alpha - ai and i2 = alpha + ai, as in 30.964 - 4.919 =
  // 26.045. Since ae uses r1 - r2, e1 and e2 trade places when the To circle is larger.
  const CommonTangentAngles first = CommonTangentAnglesOf({1, 1}, 1.5, {6, 4}, 1);
  EXPECT_TRUE(RoundsTo(first.ae, 4.919, 3));
  EXPECT_TRUE(RoundsTo(first.ai, 25.388, 3));
}

TEST(CommonTangents, EveryDirectionTouchesBothCircles) {
  // The eight direction cases, with the larger circle on either side.
  const GeoPoint targets[] = {{5, 3}, {-5, 3}, {-5, -3}, {5, -3}, {5, 0}, {-5, 0}, {0, 5}, {0, -5}};
  for (const GeoPoint& t : targets) {
    for (const auto& [r1, r2] : {std::pair{1.0, 1.5}, std::pair{1.5, 1.0}, std::pair{1.0, 1.0}}) {
      SCOPED_TRACE(::testing::Message() << t.x << "," << t.y << " r1 " << r1 << " r2 " << r2);
      // The Connect centre sits at (0.5, -0.25), off the origin; each target puts the To circle in
      // one quadrant or on one axis.
      const CommonRow row{"", {0.5, -0.25}, r1, {0.5 + t.x, -0.25 + t.y}, r2, {}};
      const TangentLines got = CommonTangents(row.c1, r1, row.c2, r2);
      ASSERT_EQ(got.lines.size(), 4u);
      ExpectTangency(row, got.lines, true);
    }
  }
  // Equal radii: the external lines run parallel to the centre line, one
  // radius to either side.
  const TangentLines equal = CommonTangents({1, 2}, 0.5, {4, 6}, 0.5);
  for (size_t k : {0u, 2u}) {
    const CandidateLine& l = equal.lines[k];
    EXPECT_NEAR((l.end.x - l.start.x) * 4 - (l.end.y - l.start.y) * 3, 0, 1e-9);
  }
}

TEST(CommonTangents, OverlappingAndTouchingCirclesGiveTheirExternalLines) {
  const CommonRow rows[] = {
      {"overlapping", {0, 0}, 2, {3, 1}, 1.5, {}},
      {"touching from outside", {0, 0}, 1, {3, 0}, 2, {}},
      {"equal and overlapping, downward", {0, 0}, 1, {0, -1}, 1, {}},
  };
  for (const CommonRow& row : rows) {
    SCOPED_TRACE(row.name);
    const TangentLines got = CommonTangents(row.c1, row.r1, row.c2, row.r2);
    EXPECT_EQ(got.fault, TangentFault::None);
    // Overlapping or touching circles yield only their two external lines.
    ASSERT_EQ(got.lines.size(), 2u);
    ExpectTangency(row, got.lines, false);
  }
  // The two lines are external 1 and external 2 of the same pair built apart.
  const TangentLines got = CommonTangents({0, 0}, 2, {3, 1}, 1.5);
  const CommonTangentAngles a = CommonTangentAnglesOf({0, 0}, 2, {3, 1}, 1.5);
  const double degToRad = kRadiansPerDegree;
  // The Connect circle's tangent points lie 2 from the origin, at right angles to each line, so
  // their x is -2·sin(e1) and 2·sin(e2).
  EXPECT_DOUBLE_EQ(got.lines[0].start.x, -2 * std::sin(a.e1 * degToRad));
  EXPECT_DOUBLE_EQ(got.lines[1].start.x, 2 * std::sin(a.e2 * degToRad));
}

TEST(CommonTangents, CirclesWithoutCommonTangentAreRefused) {
  struct Row {
    const char* name;
    GeoPoint c1;
    double r1;
    GeoPoint c2;
    double r2;
    TangentFault fault;
  };
  // SameCentre wins even when the radii differ. A circle touching from inside, at d = 3 - 1 = 2,
  // counts as inside.
  const Row rows[] = {
      {"same centre", {1, 1}, 1, {1, 1}, 2, TangentFault::SameCentre},
      {"one circle twice", {1, 1}, 1, {1, 1}, 1, TangentFault::SameCentre},
      {"inside", {0, 0}, 3, {1, 0.5}, 1, TangentFault::CircleInside},
      {"inside, To circle larger", {1, 0.5}, 1, {0, 0}, 3, TangentFault::CircleInside},
      {"touching from inside", {0, 0}, 3, {2, 0}, 1, TangentFault::CircleInside},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const TangentLines got = CommonTangents(row.c1, row.r1, row.c2, row.r2);
    EXPECT_EQ(got.fault, row.fault);
    EXPECT_TRUE(got.lines.empty());
  }
}

TEST(TangentPoints, EightPositionsAndTheirNeighbours) {
  struct Row {
    GeoPoint p;
    GeoPoint t1, t2;
  };
  // With centre (2, 1) and radius 1, the point (5, 1) is 3 away, so the tangent points lie at x =
  // 2 + 1/3 = 2.333 and y = 1 ± √8/3. The neighbour rows show which point comes first flipping as
  // the point crosses a line through the centre.
  const Row rows[] = {
      {{5, 1}, {2.333, 1.943}, {2.333, 0.057}},      // straight right
      {{-1, 1}, {1.667, 0.057}, {1.667, 1.943}},     // straight left
      {{2, 4}, {2.943, 1.333}, {1.057, 1.333}},      // straight above
      {{2, -2}, {2.943, 0.667}, {1.057, 0.667}},     // straight below
      {{4, 3}, {1.589, 1.911}, {2.911, 0.589}},      // above and right
      {{0, -1}, {2.411, 0.089}, {1.089, 1.411}},     // below and left
      {{4, -1}, {1.589, 0.089}, {2.911, 1.411}},     // below and right
      {{0, 3}, {2.411, 1.911}, {1.089, 0.589}},      // above and left
      {{5, 0.99}, {2.330, 0.056}, {2.336, 1.942}},   // just below the right: lower point first
      {{2.01, 4}, {1.058, 1.336}, {2.944, 1.330}},   // just right of above: left point first
      {{1.99, 4}, {2.942, 1.336}, {1.056, 1.330}},   // just left of above: right point first
  };
  const GeoPoint centre{2, 1};
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.p.x << ", " << row.p.y);
    const auto got = TangentPoints(centre, 1, row.p);
    ASSERT_TRUE(got);
    ExpectPoint(got->first, row.t1, 3);
    ExpectPoint(got->second, row.t2, 3);
    for (GeoPoint t : {got->first, got->second}) {
      EXPECT_NEAR(Distance(t, centre), 1, 1e-9);
      // The radius to the tangent point stands at right angles to the tangent.
      EXPECT_NEAR((t.x - centre.x) * (row.p.x - t.x) + (t.y - centre.y) * (row.p.y - t.y), 0, 1e-9);
    }
  }
}

TEST(CircleTangentLines, PointAndLineInBothOrders) {
  const ConnectEntity circle{ConnectKind::Circle, {2, 1}, {}, 1};
  const ConnectEntity point{ConnectKind::Point, {4, 3}, {}, 0};
  const ConnectEntity line{ConnectKind::Line, {5, 1}, {2, 5}, 0};
  struct Row {
    const char* name;
    ConnectEntity connect, to;
    std::vector<CandidateLine> lines;
  };
  // Joining the circle to a point uses the above-and-right tangent points. Joining it to a line
  // gives two lines from each end, and (2, 5) touches at y = 1 + 1/4 = 1.25. Reversing the pair
  // reverses only start and end.
  const Row rows[] = {
      {"circle, point", circle, point, {{{1.589, 1.911}, {4, 3}}, {{2.911, 0.589}, {4, 3}}}},
      {"point, circle", point, circle, {{{4, 3}, {1.589, 1.911}}, {{4, 3}, {2.911, 0.589}}}},
      {"circle, line", circle, line,
       {{{2.333, 1.943}, {5, 1}}, {{2.333, 0.057}, {5, 1}}, {{2.968, 1.25}, {2, 5}}, {{1.032, 1.25}, {2, 5}}}},
      {"line, circle", line, circle,
       {{{5, 1}, {2.333, 1.943}}, {{5, 1}, {2.333, 0.057}}, {{2, 5}, {2.968, 1.25}}, {{2, 5}, {1.032, 1.25}}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const TangentLines got = CircleTangentLines(row.connect, row.to);
    EXPECT_EQ(got.fault, TangentFault::None);
    ASSERT_EQ(got.lines.size(), row.lines.size());
    for (size_t k = 0; k < got.lines.size(); ++k) ExpectLine(got.lines[k], row.lines[k], 3);
  }
}

TEST(CircleTangentLines, PointsOnOrInsideAndLinesWithoutLengthAreRefused) {
  const ConnectEntity circle{ConnectKind::Circle, {2, 1}, {}, 1};
  struct Row {
    const char* name;
    ConnectEntity other;
    TangentFault fault;
  };
  // A point on the circle is refused like one inside it, and so is a line with either end on or
  // inside the circle.
  const Row rows[] = {
      {"point inside", {ConnectKind::Point, {2.5, 1}, {}, 0}, TangentFault::PointInside},
      {"point on the circle", {ConnectKind::Point, {3, 1}, {}, 0}, TangentFault::PointInside},
      {"point on the circle above", {ConnectKind::Point, {2, 2}, {}, 0}, TangentFault::PointInside},
      {"point at the centre", {ConnectKind::Point, {2, 1}, {}, 0}, TangentFault::PointInside},
      {"line start inside", {ConnectKind::Line, {2, 1.5}, {6, 6}, 0}, TangentFault::PointInside},
      {"line end on the circle", {ConnectKind::Line, {6, 6}, {1, 1}, 0}, TangentFault::PointInside},
      {"line of no length", {ConnectKind::Line, {6, 6}, {6, 6}, 0}, TangentFault::LineWithoutLength},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (bool circleFirst : {true, false}) {
      const TangentLines got =
          circleFirst ? CircleTangentLines(circle, row.other) : CircleTangentLines(row.other, circle);
      EXPECT_EQ(got.fault, row.fault);
      EXPECT_TRUE(got.lines.empty());
    }
  }
  // Radius 0 with the point at the centre gives no tangent points.
  EXPECT_FALSE(TangentPoints({2, 1}, 0, {2, 1}));
}

}  // namespace
}  // namespace corvalen::geometry

namespace corvalen::geometry {
namespace {

// A figure beyond the range of a double (a drawing file can hold one) gives
// no lines at all.
TEST(ConnectionLines, NoNumberBeyondRangeReachesALine) {
  const double huge = std::numeric_limits<double>::infinity();
  const ConnectEntity far{ConnectKind::Point, {huge, 1}, {}, 0};
  const ConnectEntity circle{ConnectKind::Circle, {0, 0}, {}, 1};
  const ConnectEntity farCircle{ConnectKind::Circle, {1, huge}, {}, 1};
  const ConnectEntity line{ConnectKind::Line, {0, 0}, {1, 1}, 0};
  // Infinite coordinates give some fault and no lines, in each pairing.
  for (const auto& [connect, to] : {std::pair{far, line}, std::pair{circle, farCircle}, std::pair{far, circle}}) {
    const TangentLines got = ConnectionLines(connect, to);
    EXPECT_NE(got.fault, TangentFault::None);
    EXPECT_TRUE(got.lines.empty());
  }
  // Entities within the range whose figures pass it: no lines, and the fault
  // says so (a point far outside the circle does not lie inside it).
  const ConnectEntity low{ConnectKind::Circle, {-1e308, -1e308}, {}, 1};
  // Every coordinate is finite, but the centres lie 2e308 apart on each axis, which overflows a
  // double.
  const ConnectEntity high{ConnectKind::Circle, {1e308, 1e308}, {}, 1};
  const ConnectEntity highPoint{ConnectKind::Point, {1e308, 1e308}, {}, 0};
  for (const auto& [connect, to] : {std::pair{low, high}, std::pair{low, highPoint}, std::pair{highPoint, low}}) {
    const TangentLines got = ConnectionLines(connect, to);
    EXPECT_EQ(got.fault, TangentFault::NotFinite);
    EXPECT_TRUE(got.lines.empty());
  }
}

}  // namespace
}  // namespace corvalen::geometry
