#include "shell/conventions/line_clip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "shell/conventions/exact_sum.h"

namespace corvalen {
namespace {

TEST(ExactSum, KeepsWhatOneDoubleLoses) {
  ExactSum sum;
  sum.Add(1e30).Add(1).Add(-1e30);
  EXPECT_EQ(sum.Value(), 1);
  // (2^60 + 1)(2^60 - 1) - 2^120: one double makes the product 2^120.
  const double big = std::ldexp(1, 60);
  ExactSum a, b, product;
  a.Add(big).Add(1);
  b.Add(big).Add(-1);
  product.AddProduct(a, b, false).Add(-big * big);
  EXPECT_EQ(product.Value(), -1);
  product.AddProduct(a, b, true);
  EXPECT_EQ(product.Value(), -big * big);
  const ExactNumber split = SumOf(-3e14, 0.3);
  EXPECT_EQ(split.value, -3e14 + 0.3);
  EXPECT_NE(split.rest, 0);
  ExactSum back;
  back.Add(split).Add(3e14);
  EXPECT_EQ(back.Value(), 0.3);
}

// Ends shifted from near 1E+29, where one double each way loses the shift.
TEST(Midpoint, LiesHalfwayByTheEndsFullNumbers) {
  const ScalePoint from{SumOf(-1e29, 2.2375), SumOf(-5e28, -1.25)}, to{SumOf(1e29, 2.2375), SumOf(5e28, -1.25)};
  ASSERT_EQ(from.x.value + to.x.value, 0);
  const ScalePoint middle = Midpoint(from, to);
  EXPECT_EQ(middle.x.value, 2.2375);
  EXPECT_EQ(middle.y.value, -1.25);
  const ScalePoint further{SumOf(3e29, 0.5), SumOf(7e28, -0.125)};
  const ScalePoint far = Midpoint(from, further);
  EXPECT_DOUBLE_EQ(far.x.value, 1e29);
  EXPECT_DOUBLE_EQ(far.y.value, 1e28);
}

// A circle through the origin whose centre lies 1E+20 out, held as two
// numbers each way: its leftmost point, and how far points lie outside it.
TEST(BeyondCircle, IsTrueToItsOwnSizeHoweverFarOutTheCentreLies) {
  const ScalePoint centre{SumOf(1e20, 0.3), SumOf(-1e20, 0.1)};
  const double radius = std::sqrt(2) * 1e20;
  const ScalePoint leftmost = Moved(centre, -radius, 0);
  EXPECT_NEAR(leftmost.x.value, 0.3 + 1e20 - radius, 1e4);  // as far as one double holds it
  EXPECT_EQ(Moved({SumOf(1e20, 2.2375), {-1.25}}, -1e20, 0).x.value, 2.2375);
  EXPECT_EQ(Moved({SumOf(1e20, 2.2375), {-1.25}}, -1e20, 0).y.value, -1.25);

  const ScalePoint level{SumOf(1e20, 0.3), {0}}, aslant{{3e20}, {4e20}};
  EXPECT_NEAR(BeyondCircle({{0}, {0}}, level, 1e20), 0.3, 1e-12);
  EXPECT_NEAR(BeyondCircle({{1}, {5}}, level, 1e20), -0.7, 1e-12);
  EXPECT_NEAR(BeyondCircle({{-0.6}, {-0.8}}, aslant, 5e20), 1, 1e-12);
  EXPECT_NEAR(BeyondCircle({{0.6}, {0.8}}, aslant, 5e20), -1, 1e-12);
  EXPECT_NEAR(BeyondCircle({{4}, {3}}, {{1}, {-1}}, 2), 3, 1e-15);
}

// A box of 400 by 200 pixels, a hundred pixels a unit, y upwards, the origin
// at its centre; ten pixels beyond it kept.
const PixelAxis kX{-2, 100, -10, 410};
const PixelAxis kY{1, -100, -10, 210};

PixelPoint Placed(const ScalePoint& p) {
  return {(p.x.value - kX.origin) * kX.pixels, (p.y.value - kY.origin) * kY.pixels};
}

// The distance in pixels of a pixel point from the line through the origin
// in the direction (dx, dy), in the scale.
double OffTheLine(PixelPoint p, double dx, double dy, double atX = 0, double atY = 0) {
  const double x = p.x / kX.pixels + kX.origin - atX, y = p.y / kY.pixels + kY.origin - atY;
  return std::fabs(x * dy - y * dx) / std::hypot(dx, dy) * 100;
}

TEST(LineWithin, ALineEndsWhereItCrossesTheKeptPixels) {
  struct Case {
    const char* name;
    ScalePoint from, to;
    double atX, atY, dx, dy;  // the line runs through (atX, atY) this way
  };
  const ExactNumber x1 = SumOf(-3e15, 0.3), y1 = SumOf(-1e15, 0.1), x2 = SumOf(6e15, 0.3), y2 = SumOf(2e15, 0.1);
  const Case cases[] = {
      {"from the origin to 1E+20", {{0}, {0}}, {{1e20}, {-1e20}}, 0, 0, 1, -1},
      {"from 1E+15 to the origin", {{-3e15}, {-1e15}}, {{0}, {0}}, 0, 0, 3, 1},
      {"both ends far", {{-3e14}, {-1e14}}, {{6e14}, {2e14}}, 0, 0, 3, 1},
      {"steep, both ends far", {{1e14}, {-7e14}}, {{-1e14}, {7e14}}, 0, 0, 1, -7},
      {"level, both ends far", {{1e20}, {.5}}, {{-1e20}, {.5}}, 0, .5, 1, 0},
      {"both ends far, each held as two numbers", {x1, y1}, {x2, y2}, .3, .1, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto part = LineWithin(c.from, c.to, Placed(c.from), Placed(c.to), kX, kY);
    ASSERT_TRUE(part.has_value());
    for (const PixelPoint p : {part->first, part->second}) {
      EXPECT_LT(OffTheLine(p, c.dx, c.dy, c.atX, c.atY), 1e-6) << p.x << "," << p.y;
      EXPECT_TRUE(kX.low - 1e-6 <= p.x && p.x <= kX.high + 1e-6 && kY.low - 1e-6 <= p.y && p.y <= kY.high + 1e-6)
          << p.x << "," << p.y;
    }
    // From the start's side to the end's.
    const PixelPoint from = Placed(c.from), to = Placed(c.to);
    EXPECT_GT((part->second.x - part->first.x) * (to.x - from.x) + (part->second.y - part->first.y) * (to.y - from.y),
              0);
  }
  // Held as one number each, the last ends lose more than a pixel's worth.
  const ScalePoint from{{x1.value}, {y1.value}}, to{{x2.value}, {y2.value}};
  const auto rounded = LineWithin(from, to, Placed(from), Placed(to), kX, kY);
  ASSERT_TRUE(rounded.has_value());
  EXPECT_GT(OffTheLine(rounded->first, 3, 1, .3, .1), 1);
}

TEST(LineWithin, AnEndWithinStaysAsPlacedAndALineThatMissesIsNothing) {
  const ScalePoint origin{{0}, {0}}, near{{1}, {.5}}, far{{1e20}, {0}};
  const PixelPoint atOrigin{200.25, 100.5}, atNear{300, 50};  // as a caller rounds them
  const auto within = LineWithin(origin, near, atOrigin, atNear, kX, kY);
  ASSERT_TRUE(within.has_value());
  EXPECT_EQ(within->first.x, atOrigin.x);
  EXPECT_EQ(within->second.y, atNear.y);
  const auto out = LineWithin(origin, far, atOrigin, Placed(far), kX, kY);
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(out->first.x, atOrigin.x);
  EXPECT_DOUBLE_EQ(out->second.x, kX.high);

  const ScalePoint above{{-1e20}, {5}}, aboveToo{{1e20}, {5}};
  EXPECT_FALSE(LineWithin(above, aboveToo, Placed(above), Placed(aboveToo), kX, kY).has_value());
  const ScalePoint nowhere{{std::numeric_limits<double>::quiet_NaN()}, {0}};
  EXPECT_FALSE(LineWithin(origin, nowhere, atOrigin, Placed(nowhere), kX, kY).has_value());
  const ScalePoint endless{{std::numeric_limits<double>::infinity()}, {0}};
  EXPECT_FALSE(LineWithin(origin, endless, atOrigin, Placed(endless), kX, kY).has_value());
}

// The box above, and the same box zoomed in to 0.002 units wide about
// (0.0007, 0.0003); and at 64 pixels a unit, its left edge 1E+17 out, where
// numbers lie 16 units apart: its middle, 3.125 units in, can't be held as
// one number.
const PixelAxis kZoomedX{-0.0003, 2e5, -10, 410};
const PixelAxis kZoomedY{0.0008, -2e5, -10, 210};
const PixelAxis kFarX{1e17, 64, -10, 410};
const PixelAxis kFarY{0.5 + 100.0 / 64, -64, -10, 210};

// The outlines of circles far larger than the box, whose centres lie out to
// 1E+29, of one zoomed far into, and of one passing a box far out for its
// width, where they pass the box; and the whole outline of a circle in it:
// each point on the outline, each segment within a sixteenth of a pixel of
// it, from beyond the kept pixels to beyond them.
TEST(CircleWithin, AnOutlinePassesTheKeptPixelsWhereItLies) {
  struct Case {
    const char* name;
    ScalePoint centre;
    double radius;
    const PixelAxis &x, &y;
    // How far a point of the scale lies off the outline, in pixels.
    std::function<double(double x, double y)> off;
    bool whole;
  };
  const Case cases[] = {
      {"upright, its centre 1E+20 right", {SumOf(1e20, 0.3), {0.1}}, 1e20, kX, kY,
       [](double x, double) { return (x - 0.3) * 100; }, false},
      {"upright, its centre 1E+20 left", {SumOf(-1e20, 0.3), {0.1}}, 1e20, kX, kY,
       [](double x, double) { return (x - 0.3) * 100; }, false},
      {"level, its centre 1E+29 up", {{0.25}, SumOf(1e29, 0.5)}, 1e29, kX, kY,
       [](double, double y) { return (y - 0.5) * 100; }, false},
      {"aslant, its centre 5E+20 out", {{3e20}, {4e20}}, 5e20, kX, kY,
       [](double x, double y) { return (0.6 * x + 0.8 * y) * 100; }, false},
      {"radius 10, zoomed in", {{10.0005}, {0}}, 10, kZoomedX, kZoomedY,
       [](double x, double y) { return (std::hypot(x - 10.0005, y) - 10) * 2e5; }, false},
      {"level, its centre 1E+20 down, the box 1E+17 out", {{1e17}, SumOf(-1e20, 0.5)}, 1e20, kFarX, kFarY,
       [](double, double y) { return (y - 0.5) * 64; }, false},
      {"whole in the box", {{0.5}, {0.2}}, 0.5, kX, kY,
       [](double x, double y) { return (std::hypot(x - 0.5, y - 0.2) - 0.5) * 100; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<PixelPoint> outline = CircleWithin(c.centre, c.radius, c.x, c.y);
    ASSERT_GE(outline.size(), 2u);
    const auto off = [&](double px, double py) { return std::fabs(c.off(px / c.x.pixels + c.x.origin, py / c.y.pixels + c.y.origin)); };
    for (size_t i = 0; i < outline.size(); ++i) {
      const PixelPoint p = outline[i];
      EXPECT_LT(off(p.x, p.y), 1e-6) << i << ": " << p.x << "," << p.y;
      // Near the kept pixels: within their size beyond them.
      EXPECT_TRUE(std::fabs(p.x - 200) < 840 && std::fabs(p.y - 100) < 440) << p.x << "," << p.y;
      if (i > 0) {
        const PixelPoint q = outline[i - 1];
        EXPECT_LT(off((p.x + q.x) / 2, (p.y + q.y) / 2), 1.0 / 16 + 1e-6) << i;
      }
    }
    const auto within = [&](PixelPoint p) {
      return c.x.low < p.x && p.x < c.x.high && c.y.low < p.y && p.y < c.y.high;
    };
    if (c.whole) {
      EXPECT_EQ(outline.front().x, outline.back().x);
      EXPECT_EQ(outline.front().y, outline.back().y);
    } else {
      EXPECT_FALSE(within(outline.front()));
      EXPECT_FALSE(within(outline.back()));
    }
  }
}

// How far an outline drawn through `points` strays from the circle about
// `centre` of `radius` in the scale, in pixels of axes whose pixels are as
// large each way: the farthest a point of its segments lies off the circle,
// and the farthest one of the points does. Worked out in long double from
// the numbers as given, without taking away numbers near the radius: from a
// point p of a segment, |p - c|^2 - r^2 = f and |p - c| - r = f / (|p - c| + r),
// where along the segment f is a parabola. What that rounds is some 1E-18
// of the radius (1E-15 in double), far below the sixteenth of a pixel.
struct Stray {
  long double segment = 0;
  long double point = 0;
};

Stray StrayOf(const std::vector<PixelPoint>& points, const ScalePoint& centre, double radius, const PixelAxis& x,
              const PixelAxis& y) {
  using Long = long double;
  const Long cx = (Long{centre.x.value} - x.origin + centre.x.rest) * x.pixels;
  const Long cy = (Long{centre.y.value} - y.origin + centre.y.rest) * y.pixels;
  const Long r = Long{radius} * std::fabs(x.pixels);
  const auto beyond = [&](Long f) { return f / (std::sqrt(r * r + f) + r); };
  Stray stray;
  for (size_t i = 0; i < points.size(); ++i) {
    const Long ux = points[i].x - cx, uy = points[i].y - cy;
    const Long f0 = ux * ux + uy * uy - r * r;
    stray.point = std::max(stray.point, std::fabs(beyond(f0)));
    if (i == 0) continue;
    // Back along the segment to the point before: f(t) = f0 + 2tb + t^2 ww,
    // from t = 0 here to t = 1 there.
    const Long wx = Long{points[i - 1].x} - points[i].x, wy = Long{points[i - 1].y} - points[i].y;
    const Long b = ux * wx + uy * wy, ww = wx * wx + wy * wy;
    const Long f1 = f0 + 2 * b + ww;
    const Long t = ww > 0 ? -b / ww : 0;
    const Long least = 0 < t && t < 1 ? f0 - b * b / ww : std::min(f0, f1);
    stray.segment = std::max({stray.segment, beyond(std::max(f0, f1)), -beyond(least)});
  }
  return stray;
}

// Kept pixels where every segment of an outline lies within a sixteenth of
// a pixel of it: as many pixels a unit both ways, all of them within 53,000
// pixels of their middle.
bool SegmentsHoldTheSixteenth(const PixelAxis& x, const PixelAxis& y) {
  return std::fabs(x.pixels) == std::fabs(y.pixels) && std::hypot(x.high - x.low, y.high - y.low) / 2 <= 53000;
}

// A circle, and the kept pixels of a view each way.
struct CircleInView {
  const char* name;
  ScalePoint centre;
  double radius;
  PixelAxis x, y;
};

// Circles of some 2,000 pixels and more that cross the kept pixels at a
// slant, their points placed along the tangent at the middle each as far
// from the next, stood off them by 0.08 of a pixel at the ends; the whole
// outline of one of 196,000 pixels that passes near a corner of kept pixels
// 70,000 pixels square, drawn as some 3,900 segments; and circles of all
// sizes, from a pixel to ten million, crossing views of all sizes and
// scales.
TEST(CircleWithin, EverySegmentLiesWithinASixteenthOfAPixelOfTheOutline) {
  const CircleInView cases[] = {
      {"radius 2,142 pixels, a view 30,000 wide",
       {{-39533.528582140258}, {7396.9398108702562}},
       46864,
       {-14960.76367813652, 0.045720178172513511, -16, 1382},
       {5753.4200197057162, -0.045720178172513511, -16, 542}},
      {"radius 2,500 pixels, a pixel a unit",
       {{-1706.7462581715831}, {995.0621713538483}},
       2500,
       {0, 1, -16, 460},
       {0, -1, -16, 253}},
      {"radius 196,000 pixels, whole", {{173000}, {173000}}, 196000, {-35000, 1, 0, 70000}, {35000, -1, 0, 70000}},
  };
  for (const CircleInView& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(SegmentsHoldTheSixteenth(c.x, c.y));
    const std::vector<PixelPoint> outline = CircleWithin(c.centre, c.radius, c.x, c.y);
    ASSERT_GE(outline.size(), 2u);
    const Stray stray = StrayOf(outline, c.centre, c.radius, c.x, c.y);
    EXPECT_LE(stray.segment, 1.0L / 16);
    EXPECT_LT(stray.point, 1e-9L);
  }

  // Doubles from 0 to 1 drawn alike by every library.
  std::mt19937_64 draw(20240611);
  const auto uniform = [&](double from, double to) {
    return from + (to - from) * std::ldexp(static_cast<double>(draw() >> 11), -53);
  };
  for (int i = 0; i < 20000; ++i) {
    const double width = std::floor(uniform(50, 2000)), height = std::floor(uniform(50, 1500));
    const double pixels = std::pow(10, uniform(-3, 3));
    const PixelAxis x{uniform(-1e4, 1e4) / pixels, pixels, -16, width + 16};
    const PixelAxis y{uniform(-1e4, 1e4) / pixels, uniform(0, 1) < 0.5 ? -pixels : pixels, -16, height + 16};
    // Through a pixel of the view, its centre any way from there.
    const double radius = std::pow(10, uniform(0, 7)), angle = uniform(0, 2 * std::numbers::pi);
    const double atX = uniform(0, width) + radius * std::cos(angle);
    const double atY = uniform(0, height) + radius * std::sin(angle);
    const ScalePoint centre{{x.origin + atX / x.pixels}, {y.origin + atY / y.pixels}};
    ASSERT_TRUE(SegmentsHoldTheSixteenth(x, y)) << i;
    const std::vector<PixelPoint> outline = CircleWithin(centre, radius / pixels, x, y);
    ASSERT_GE(outline.size(), 2u) << i;
    const Stray stray = StrayOf(outline, centre, radius / pixels, x, y);
    ASSERT_LE(stray.segment, 1.0L / 16) << i << ": radius " << radius << " pixels";
    ASSERT_LT(stray.point, 1e-6L) << i;
  }
}

TEST(CircleWithin, NothingWhereTheOutlinePassesFarFromTheKeptPixels) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), endless = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    ScalePoint centre;
    double radius;
  };
  const Case cases[] = {
      {"round the box", {{0}, {0}}, 1e20},
      {"passing 5 units beyond it", {SumOf(1e20, 7), {0}}, 1e20},
      {"small, far out", {{1e20}, {0}}, 1},
      {"small, beside the box", {{4}, {0}}, 1},
      {"of radius 0", {{0}, {0}}, 0},
      {"about no number", {{nan}, {0}}, 1},
      {"endless", {{0}, {0}}, endless},
  };
  for (const Case& c : cases) EXPECT_TRUE(CircleWithin(c.centre, c.radius, kX, kY).empty()) << c.name;
}

// Finite numbers of extreme scales: kept pixels so many units wide that a
// number can't hold their middle; and a circle that reaches the kept pixels
// at 1E-148 pixels a unit one way, placed at 1E+200 pixels a unit the other.
// No point is other than a finite number.
TEST(CircleWithin, GivesNoPointThatIsNotAFiniteNumber) {
  const CircleInView cases[] = {
      {"2.2E-308 pixels a unit",
       {{0}, {0}},
       1e-6,
       {-3875.6004445509679, 2.2250738585072014e-308, -16, 1549},
       {-25384.118952440273, 0.049451612903672872, -16, 2552}},
      {"1E+200 pixels a unit one way, 1E-148 the other",
       {{0}, {0}},
       1e150,
       {-2e-198, 1e200, -10, 410},
       {1e150, -1e-148, -10, 210}},
  };
  for (const CircleInView& c : cases) {
    const std::vector<PixelPoint> outline = CircleWithin(c.centre, c.radius, c.x, c.y);
    EXPECT_TRUE(std::ranges::all_of(outline, [](PixelPoint p) { return std::isfinite(p.x) && std::isfinite(p.y); }))
        << c.name << ": " << outline.size() << " points";
  }
}

}  // namespace
}  // namespace corvalen
