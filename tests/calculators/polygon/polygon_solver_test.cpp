// The polygon outline, the dimension options, the result rules and the
// result figure.
#include <gtest/gtest.h>

#include <cmath>

#include "calculators/polygon/polygon_solver.h"
#include "shell/conventions/number_text.h"

namespace corvalen {
namespace {

const double kPi = 4 * std::atan(1.0);
double Deg(double d) { return d * kPi / 180; }
std::string Four(double v) { return PatternText(v, ".0000"); }

// Single precision keeps about 7 digits: a few hundredths of a twip.
constexpr double kNear = 0.01;

void ExpectPoint(const TwipPoint& p, double x, double y) {
  EXPECT_NEAR(p.x, x, kNear);
  EXPECT_NEAR(p.y, y, kNear);
}

TEST(PolygonOutline, CornersOfThreeFourAndSixSides) {
  const double c30 = 1200 * std::cos(Deg(30));
  const double c45 = 1200 * std::cos(Deg(45));

  // A triangle: a corner straight up, the base horizontal at the bottom; the
  // drawing starts at the last corner.
  auto three = PolygonOutline(3);
  ASSERT_EQ(three.size(), 4u);
  ExpectPoint(three[0], 1842, 642);
  ExpectPoint(three[1], 1842 - c30, 2442);
  ExpectPoint(three[2], 1842 + c30, 2442);
  ExpectPoint(three[3], 1842, 642);

  // A square: flats facing all four sides.
  auto four = PolygonOutline(4);
  ASSERT_EQ(four.size(), 5u);
  ExpectPoint(four[1], 1842 - c45, 1842 - c45);
  ExpectPoint(four[2], 1842 - c45, 1842 + c45);
  ExpectPoint(four[3], 1842 + c45, 1842 + c45);
  ExpectPoint(four[4], 1842 + c45, 1842 - c45);
  ExpectPoint(four[0], 1842 + c45, 1842 - c45);

  // A hexagon: corners at the top and the bottom, vertical flats left and
  // right.
  auto six = PolygonOutline(6);
  ASSERT_EQ(six.size(), 7u);
  ExpectPoint(six[1], 1842, 642);
  ExpectPoint(six[2], 1842 - c30, 1242);
  ExpectPoint(six[3], 1842 - c30, 2442);
  ExpectPoint(six[4], 1842, 3042);
  ExpectPoint(six[5], 1842 + c30, 2442);
  ExpectPoint(six[6], 1842 + c30, 1242);
  ExpectPoint(six[0], 1842 + c30, 1242);

  // Every count from 3 to 36 closes on the circle; nothing outside them.
  for (int n = 3; n <= 36; ++n) {
    auto points = PolygonOutline(n);
    ASSERT_EQ(points.size(), static_cast<size_t>(n) + 1);
    ExpectPoint(points.back(), points.front().x, points.front().y);
    for (const TwipPoint& p : points) EXPECT_NEAR(std::hypot(p.x - 1842, p.y - 1842), 1200, kNear);
  }
  EXPECT_TRUE(PolygonOutline(2).empty());
  EXPECT_TRUE(PolygonOutline(0).empty());
  EXPECT_TRUE(PolygonOutline(37).empty());
}

TEST(PolygonOptions, TheCountRuleOffersTheDimensionsThatExist) {
  EXPECT_TRUE(PolygonCountIsOdd(5));
  EXPECT_FALSE(PolygonCountIsOdd(6));
  EXPECT_FALSE(PolygonCountIsOdd(0));
  EXPECT_EQ(PolygonCornerCount(12), 12);

  const DimensionOptions hexagon;  // across flats, as the window loads
  const DimensionOptions five = ApplyCountRule(hexagon, true);
  EXPECT_EQ(five, (DimensionOptions{false, true, false, false, true}));
  EXPECT_EQ(ApplyCountRule(five, false), hexagon);

  // "Across 1 Flat" stays chosen; only the enabled states follow the count.
  const DimensionOptions flat{false, false, true, true, false};
  EXPECT_EQ(ApplyCountRule(flat, true), (DimensionOptions{false, false, true, false, true}));
  EXPECT_EQ(ApplyCountRule(ApplyCountRule(flat, true), false), flat);
}

PolygonInputs Inputs(int n, double d, char dimension, bool inscribed) {
  PolygonInputs in;
  in.count = n;
  in.dimension = d;
  DimensionOptions o;
  o.acrossFlats = dimension == 'F';
  o.flatAndCorner = dimension == 'C';
  o.oneFlat = dimension == '1';
  in.options = ApplyCountRule(o, n % 2 != 0);
  in.inscribed = inscribed;
  in.circumscribed = !inscribed;
  return in;
}

// Every count and dimension against the closed forms: across flats D / cos t
// and D; flat to corner 4D/3 and 2D/3 for a triangle, 2D / (1 + cos t) and
// 2D cos t / (1 + cos t) otherwise; one flat D / sin t and D / tan t.
TEST(PolygonSolution, EveryCountAndKindMatchesItsClosedForm) {
  for (int n = 3; n <= 36; ++n) {
    const double t = Deg(180.0 / n);
    const bool odd = n % 2 != 0;
    for (double d : {1.0, 2.5, 0.001}) {
      SCOPED_TRACE(testing::Message() << n << " sides, D = " << d);
      const char first = odd ? 'C' : 'F';
      double in1 = 0, out1 = 0;
      if (odd) {
        in1 = n == 3 ? 4 * d / 3 : 2 * d / (1 + std::cos(t));
        out1 = n == 3 ? 2 * d / 3 : 2 * d * std::cos(t) / (1 + std::cos(t));
      } else {
        in1 = d / std::cos(t);
        out1 = d;
      }
      EXPECT_EQ(SolvePolygon(Inputs(n, d, first, true)).result, Four(in1));
      EXPECT_EQ(SolvePolygon(Inputs(n, d, first, false)).result, Four(out1));
      EXPECT_EQ(SolvePolygon(Inputs(n, d, '1', true)).result, Four(d / std::sin(t)));
      EXPECT_EQ(SolvePolygon(Inputs(n, d, '1', false)).result, Four(d / std::tan(t)));

      // Side, perimeter and area from the side.
      const PolygonSolution s = SolvePolygon(Inputs(n, d, '1', true));
      ASSERT_TRUE(s.side && s.perimeter && s.area);
      EXPECT_NEAR(*s.side, d, 1e-12);
      EXPECT_NEAR(*s.perimeter, n * d, 1e-9);
      EXPECT_NEAR(*s.area, n * d * d / (4 * std::tan(t)), 1e-9 * n * d * d);
    }
  }
}

TEST(PolygonSolution, TheWorkedCases) {
  struct Row {
    int n;
    double d;
    char dimension;
    bool inscribed;
    const char* result;
    const char* panes[3];
  } rows[] = {
      {6, 1, 'F', true, "1.1547", {"Polygon Area= .86603", "Polygon Perimeter= 3.46410", "Polygon Line Segment Length= .57735"}},
      {6, 1, 'F', false, "1.0000", {"Polygon Area= .86603", "Polygon Perimeter= 3.46410", "Polygon Line Segment Length= .57735"}},
      {3, 3, 'C', true, "4.0000", {"Polygon Area= 5.19615", "Polygon Perimeter= 10.39230", "Polygon Line Segment Length= 3.46410"}},
      {3, 3, 'C', false, "2.0000", {"Polygon Area= 5.19615", "Polygon Perimeter= 10.39230", "Polygon Line Segment Length= 3.46410"}},
      {3, 1, '1', true, "1.1547", {"Polygon Area= .43301", "Polygon Perimeter= 3.00000", "Polygon Line Segment Length= 1.00000"}},
      {3, 1, '1', false, ".5774", {"Polygon Area= .43301", "Polygon Perimeter= 3.00000", "Polygon Line Segment Length= 1.00000"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.n << " " << r.dimension << " " << r.inscribed);
    const PolygonSolution s = SolvePolygon(Inputs(r.n, r.d, r.dimension, r.inscribed));
    EXPECT_EQ(s.result, r.result);
    const auto panes = PolygonPaneTexts(s, "");
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(panes[i], r.panes[i]);
  }
  EXPECT_EQ(PolygonPaneTexts(SolvePolygon(Inputs(6, 25.4, 'F', true)), " MM ")[1], "Polygon Perimeter= 87.98818 MM ");
  // A dimension of 0 gives zeros throughout.
  const PolygonSolution zero = SolvePolygon(Inputs(6, 0, 'F', true));
  EXPECT_EQ(zero.result, ".0000");
  EXPECT_EQ(PolygonPaneTexts(zero, "")[0], "Polygon Area= .00000");
}

// A value or a step past the range of a number leaves no result at all;
// below it, every value is shown.
TEST(PolygonSolution, ADimensionPastTheRangeHasNoResult) {
  for (double d : {1e300, 1e155, HUGE_VAL}) {
    for (bool inscribed : {true, false}) {
      SCOPED_TRACE(std::to_string(d) + (inscribed ? " inscribed" : " circumscribed"));
      const PolygonSolution s = SolvePolygon(Inputs(6, d, 'F', inscribed));
      EXPECT_TRUE(s.overflow);
      EXPECT_TRUE(s.result.empty());
      EXPECT_FALSE(s.figure.has_value());
      EXPECT_FALSE(s.side || s.area || s.perimeter);
    }
  }
  const PolygonSolution big = SolvePolygon(Inputs(6, 1e154, 'F', true));
  EXPECT_FALSE(big.overflow);
  EXPECT_EQ(big.result.size(), 155u + 5u);  // 1.1547E+154, written out to four decimals
  EXPECT_TRUE(big.figure && big.side && big.area && big.perimeter);
}

TEST(PolygonFigure, CircleAndArrowTipsOfEachResultKind) {
  // The circle through the corners: radius 1200, tips on it, heads 150 long
  // and 120 wide.
  const PolygonFigure in = *SolvePolygon(Inputs(6, 1, 'F', true)).figure;
  EXPECT_EQ(in.radius, 1200);
  ASSERT_EQ(in.lines.size(), 7u);
  EXPECT_EQ(in.lines[0], (TwipSegment{{792, 1842}, {2892, 1842}}));
  EXPECT_EQ(in.lines[1], (TwipSegment{{642, 1842}, {792, 1902}}));
  EXPECT_EQ(in.lines[2], (TwipSegment{{792, 1902}, {792, 1782}}));
  EXPECT_EQ(in.lines[3], (TwipSegment{{792, 1782}, {642, 1842}}));
  EXPECT_EQ(in.lines[4], (TwipSegment{{3042, 1842}, {2892, 1902}}));
  EXPECT_EQ(in.lines[6], (TwipSegment{{2892, 1782}, {3042, 1842}}));

  // The circle touching the flats: radius 1200 cos t.
  const double r4 = 1200 * std::cos(Deg(45));
  const PolygonFigure square = *SolvePolygon(Inputs(4, 1, 'F', false)).figure;
  EXPECT_NEAR(square.radius, r4, kNear);
  EXPECT_NEAR(square.lines[1].from.x, 1842 - r4, kNear);
  EXPECT_NEAR(square.lines[4].from.x, 1842 + r4, kNear);
  EXPECT_NEAR(square.lines[0].from.x, 1842 - r4 + 150, kNear);
  EXPECT_NEAR(square.lines[0].to.x, 1842 + r4 - 150, kNear);

  // A triangle: radius 600, tips at 1242 and 2442, for both dimensions a
  // triangle allows.
  for (char dimension : {'C', '1'}) {
    const PolygonFigure f = *SolvePolygon(Inputs(3, 1, dimension, false)).figure;
    EXPECT_EQ(f.radius, 600);
    EXPECT_EQ(f.lines[1].from, (TwipPoint{1242, 1842}));
    EXPECT_EQ(f.lines[4].from, (TwipPoint{2442, 1842}));
    EXPECT_EQ(f.lines[0], (TwipSegment{{1392, 1842}, {2292, 1842}}));
  }
}

}  // namespace
}  // namespace corvalen
