#include "geometry/model/angle_circles.h"

#include <gtest/gtest.h>

#include "tests/geometry/model/construct_checks.h"

namespace corvalen {
namespace {

TEST(CrossingItem, ReadsLinesAndCrossing) {
  struct Row {
    const char* item;
    int first, second;
    GeoPoint crossing;
  };
  const Row rows[] = {
      {" 1  ,  12               / 1.5\\-2", 1, 12, {1.5, -2}},
      {" 5  ,  6                / 2\\ 1", 5, 6, {2, 1}},
      {" 104 ,  112               /-.5\\ 1E-05", 104, 112, {-0.5, 1e-05}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.item);
    const auto got = ReadCrossingItem(row.item);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->firstLine, row.first);
    EXPECT_EQ(got->secondLine, row.second);
    EXPECT_EQ(got->crossing, row.crossing);
  }
  EXPECT_FALSE(ReadCrossingItem(""));
  EXPECT_FALSE(ReadCrossingItem(" 1  ,  2   / 1.5"));
}

struct AngleRow {
  const char* name;
  GeoPoint p1, q1, p2, q2, crossing;
  double r;
  std::array<GeoPoint, 4> centres;  // to six decimals
};

// Every centre lies r from both lines, every tangent point on its line with
// the radius to it at right angles.
void ExpectTouching(const AngleRow& row, const std::array<AngleCircle, 4>& circles) {
  for (const AngleCircle& c : circles) {
    EXPECT_NEAR(DistanceToLine(c.centre, row.p1, row.q1), row.r, 1e-9);
    EXPECT_NEAR(DistanceToLine(c.centre, row.p2, row.q2), row.r, 1e-9);
    EXPECT_NEAR(Distance(c.centre, c.onFirst), row.r, 1e-9);
    EXPECT_NEAR(Distance(c.centre, c.onSecond), row.r, 1e-9);
    EXPECT_NEAR(DistanceToLine(c.onFirst, row.p1, row.q1), 0, 1e-9);
    EXPECT_NEAR(DistanceToLine(c.onSecond, row.p2, row.q2), 0, 1e-9);
  }
}

const AngleRow kWithoutFlag{"without the flag", {0, 0}, {4, 2}, {0, 3}, {3, 0}, {2, 1}, 0.25,
                            {{{1.950637, 0.695810}, {2.049363, 1.304190}, {2.422041, 0.931512},
                              {1.577959, 1.068488}}}};
const AngleRow kWithFlag{"with the flag", {0, 0}, {4, 2}, {1, -1}, {3, 5}, {1.6, 0.8}, 0.25,
                         {{{1.171969, 0.306476}, {2.028031, 1.293524}, {1.395576, 0.977296},
                           {1.804424, 0.622704}}}};
const AngleRow kSquare{"horizontal and vertical", {-2, 0}, {3, 0}, {1, -2}, {1, 2}, {1, 0}, 0.5,
                       {{{0.5, -0.5}, {1.5, 0.5}, {0.5, 0.5}, {1.5, -0.5}}}};
const AngleRow kSymmetric{"symmetric about the horizontal", {0, 0}, {4, 2}, {0, 2}, {4, 0}, {2, 1}, 0.25,
                          {{{2, 0.720492}, {2, 1.279508}, {2.559017, 1}, {1.440983, 1}}}};

TEST(AngleCircles, WorkedExamples) {
  for (const AngleRow& row : {kWithoutFlag, kWithFlag, kSquare, kSymmetric}) {
    SCOPED_TRACE(row.name);
    const auto got = AngleCircles(row.p1, row.q1, row.p2, row.q2, row.crossing, row.r);
    ASSERT_TRUE(got);
    for (int k = 0; k < 4; ++k) {
      SCOPED_TRACE(k + 1);
      ExpectPoint((*got)[k].centre, row.centres[k], 6);
    }
    ExpectTouching(row, *got);
    // The same two lines with their ends stored the other way round.
    const auto reversed = AngleCircles(row.q1, row.p1, row.q2, row.p2, row.crossing, row.r);
    ASSERT_TRUE(reversed);
    for (int k = 0; k < 4; ++k) EXPECT_EQ((*reversed)[k].centre, (*got)[k].centre);
  }
}

TEST(AngleCircles, WorkedExampleAnglesAndTangentPoints) {
  const AngleCircleAngles g = AngleCircleAnglesOf({0, 0}, {4, 2}, {0, 3}, {3, 0}, 0.25);
  EXPECT_TRUE(RoundsTo(g.phi1, 63.434949, 6));
  EXPECT_TRUE(RoundsTo(g.theta1, 26.565051, 6));
  EXPECT_TRUE(RoundsTo(g.phi2, -45, 6));
  EXPECT_TRUE(RoundsTo(g.theta2, -45, 6));
  EXPECT_TRUE(RoundsTo(g.a, 108.434949, 6));
  EXPECT_TRUE(RoundsTo(g.b, 71.565051, 6));
  EXPECT_FALSE(g.sameSlope);
  EXPECT_TRUE(RoundsTo(g.dA, 0.308169, 6));
  EXPECT_TRUE(RoundsTo(g.tA, 0.180190, 6));
  EXPECT_TRUE(RoundsTo(g.dB, 0.427562, 6));

  const AngleCircleAngles f = AngleCircleAnglesOf({0, 0}, {4, 2}, {1, -1}, {3, 5}, 0.25);
  EXPECT_TRUE(f.sameSlope);
  EXPECT_TRUE(RoundsTo(f.a, 45, 6));
  EXPECT_TRUE(RoundsTo(f.b, 135, 6));

  const AngleCircleAngles s = AngleCircleAnglesOf({-2, 0}, {3, 0}, {1, -2}, {1, 2}, 0.5);
  EXPECT_TRUE(s.sameSlope);
  EXPECT_TRUE(RoundsTo(s.a, 90, 12));
  EXPECT_TRUE(RoundsTo(s.b, 90, 12));

  struct Touch {
    const AngleRow* row;
    int circle;
    GeoPoint onFirst, onSecond;
  };
  const Touch touches[] = {
      {&kWithoutFlag, 0, {1.838833, 0.919417}, {2.127413, 0.872587}},
      {&kWithoutFlag, 1, {2.161167, 1.080583}, {1.872587, 1.127413}},
      {&kWithoutFlag, 2, {2.310238, 1.155119}, {2.245265, 0.754735}},
      {&kWithoutFlag, 3, {1.689762, 0.844881}, {1.754735, 1.245265}},
      {&kWithFlag, 0, {1.060165, 0.530083}, {1.409140, 0.227419}},
      {&kSymmetric, 2, {2.447214, 1.223607}, {2.447214, 0.776393}},
      {&kSymmetric, 3, {1.552786, 0.776393}, {1.552786, 1.223607}},
  };
  for (const Touch& t : touches) {
    SCOPED_TRACE(testing::Message() << t.row->name << " circle " << t.circle + 1);
    const auto got = AngleCircles(t.row->p1, t.row->q1, t.row->p2, t.row->q2, t.row->crossing, t.row->r);
    ASSERT_TRUE(got);
    ExpectPoint((*got)[t.circle].onFirst, t.onFirst, 6);
    ExpectPoint((*got)[t.circle].onSecond, t.onSecond, 6);
  }
  // Square lines: every tangent point half a unit from the crossing.
  const auto square = AngleCircles(kSquare.p1, kSquare.q1, kSquare.p2, kSquare.q2, kSquare.crossing, 0.5);
  for (const AngleCircle& c : *square) {
    EXPECT_NEAR(Distance(c.onFirst, kSquare.crossing), 0.5, 1e-12);
    EXPECT_NEAR(Distance(c.onSecond, kSquare.crossing), 0.5, 1e-12);
  }
}

TEST(AngleCircles, ParallelLinesAndLinesWithoutLengthGiveNothing) {
  EXPECT_FALSE(AngleCircles({0, 0}, {4, 2}, {0, 1}, {4, 3}, {0, 0}, 0.25));
  EXPECT_FALSE(AngleCircles({0, 0}, {4, 2}, {6, 3}, {2, 1}, {0, 0}, 0.25));  // on one line
  EXPECT_FALSE(AngleCircles({0, 0}, {0, 0}, {0, 1}, {4, 3}, {0, 0}, 0.25));
  EXPECT_FALSE(AngleCircles({0, 0}, {4, 2}, {1, 1}, {1, 1}, {0, 0}, 0.25));
}

}  // namespace
}  // namespace corvalen
