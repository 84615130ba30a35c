#include "calculators/oblique_triangle/oblique_shape.h"
#include "shell/conventions/dms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace corvalen {
namespace {

void ExpectPointNear(const TwipPoint& got, double x, double y) {
  // Coordinates carry single precision: a few thousandths of a twip.
  EXPECT_NEAR(got.x, x, 1e-3);
  EXPECT_NEAR(got.y, y, 1e-3);
}

TEST(OblShape, ReferenceTriangleIsFixed) {
  const OblFigureTriangle t = OblReferenceTriangle();
  EXPECT_EQ(t.A, (TwipPoint{750, 2350.5}));
  EXPECT_EQ(t.B, (TwipPoint{1850, 445.5}));
  EXPECT_EQ(t.C, (TwipPoint{2950, 2350.5}));
  EXPECT_EQ(t.segments[0], (TwipSegment{t.A, t.B}));
  EXPECT_EQ(t.segments[1], (TwipSegment{t.B, t.C}));
  EXPECT_EQ(t.segments[2], (TwipSegment{t.C, t.A}));
}

TEST(OblShape, SolvedTriangleCorners) {
  struct Row {
    const char* name;
    OblTriangle result;
    double Ax, Cx, Bx, By;
  };
  const double root3 = std::sqrt(3.0);
  const double e120 = 2200 / root3;  // b and c of a 120-30-30 triangle, a longest
  const Row rows[] = {
      {"equilateral", {2, 2, 2, 60, 60, 60}, 4000, 6200, 5100, 445.244111674235},
      // c longest: d = 2200, e = 1760, B straight above C.
      {"3-4-5", {3, 4, 5, 36.86989764584402, 53.13010235415598, 90}, 4000, 5760, 5760, 1030.5},
      // a longest: e = 1760, d = 1320; A = 90 puts B straight above A.
      {"right angle at A",
       {5, 4, 3, 90, 53.13010235415598, 36.86989764584402},
       4000,
       4000 + 2200 * 0.8,
       4000,
       2350.5 - 2200 * 0.6},
      // Over 105 degrees A moves right to 5000 and B lies left of it.
      {"obtuse A", {root3, 1, 1, 120, 30, 30}, 5000, 5000 + e120, 5000 - e120 / 2, 2350.5 - e120 * root3 / 2},
      // 105 exactly stays at 4000.
      {"A of 105",
       {1, 1, 1, 105, 37.5, 37.5},
       4000,
       6200,
       4000 + 2200 * std::cos(105 * kRadiansPerDegree),
       2350.5 - 2200 * std::sin(105 * kRadiansPerDegree)},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const auto t = OblScaledTriangle(r.result);
    ASSERT_TRUE(t.has_value());
    ExpectPointNear(t->A, r.Ax, 2350.5);
    ExpectPointNear(t->C, r.Cx, 2350.5);
    ExpectPointNear(t->B, r.Bx, r.By);
    EXPECT_EQ(t->segments[0], (TwipSegment{t->A, t->C}));
    EXPECT_EQ(t->segments[1], (TwipSegment{t->C, t->B}));
    EXPECT_EQ(t->segments[2], (TwipSegment{t->B, t->A}));
  }
  // Just above 105: the shift applies.
  const auto shifted = OblScaledTriangle({1, 1, 1, 105.0000001, 37.5, 37.5});
  ASSERT_TRUE(shifted.has_value());
  EXPECT_EQ(shifted->A.x, 5000);
}

TEST(OblShape, CoordinatesCarrySinglePrecision) {
  const auto t = OblScaledTriangle({2, 2, 2, 60, 60, 60});
  ASSERT_TRUE(t.has_value());
  EXPECT_EQ(t->B.y, static_cast<double>(static_cast<float>(t->B.y)));
  EXPECT_EQ(t->B.x, static_cast<double>(static_cast<float>(t->B.x)));
}

TEST(OblShape, NoDrawingForValuesThatAreNoTriangle) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const OblTriangle rows[] = {
      {},                       // nothing solved yet
      {0, 4, 5, 30, 60, 90},    // a side of 0
      {3, -4, 5, 30, 60, 90},   // a negative side
      {3, 4, nan, 30, 60, 90},  // no number
      {3, inf, 5, 30, 60, 90},  // beyond range
      {3, 4, 5, nan, 60, 90},   // angle A no number
  };
  for (const OblTriangle& r : rows) EXPECT_FALSE(OblScaledTriangle(r).has_value());
}

}  // namespace
}  // namespace corvalen
