#include "shell/conventions/line_clip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <numbers>

namespace corvalen {
namespace {

// Crossings nearer an edge than this, in pixels, count as on it: rounding
// must not lose the line where it crosses at a corner.
constexpr double kEdgeSlack = 1e-6;

ExactSum Less(const ExactNumber& value, const ExactNumber& less) {
  ExactSum sum;
  sum.Add(value).Add(-less.value).Add(-less.rest);
  return sum;
}

// Where the line through (a1, b1) and (a2, b2) meets the value `at` of the
// first axis: the second axis's value there, less `origin`.
//   b - origin = ((b1 - origin)(a2 - at) - (b2 - origin)(a1 - at)) / (a2 - a1)
// The numerator is exact before it rounds, so the result is true to its own
// size, however far the ends lie.
double Crossing(const ExactNumber& a1, const ExactNumber& b1, const ExactNumber& a2, const ExactNumber& b2, double at,
                double origin) {
  ExactSum numerator;
  numerator.AddProduct(Less(b1, {origin}), Less(a2, {at}), false);
  numerator.AddProduct(Less(b2, {origin}), Less(a1, {at}), true);
  return numerator.Value() / Less(a2, a1).Value();
}

bool Finite(std::initializer_list<double> numbers) {
  for (const double n : numbers)
    if (!std::isfinite(n)) return false;
  return true;
}

// Half of a + b, rounded once.
double Halfway(const ExactNumber& a, const ExactNumber& b) {
  ExactSum sum;
  sum.Add(a).Add(b);
  return sum.Value() / 2;
}

// Outlines are drawn as segments that stand off them by at most this many
// pixels. The segments are spaced for `kPointRounding` less, room for what
// the points' own places round by.
constexpr double kOutlineSlack = 1.0 / 16;
constexpr double kPointRounding = 1e-6;
// The most segments an outline is drawn as.
constexpr int kMostSegments = 4096;

// The angle between the ends of a segment of a circle of `radius` that
// stands off it by `slack` at its middle: r (1 - cos(a / 2)) = 2r sin^2(a / 4).
double Step(double radius, double slack) {
  return 4 * std::asin(std::min(1.0, std::sqrt(slack / 2) / std::sqrt(radius)));
}

// The segments of an outline that turns through `angle`, each turning
// through at most `step`.
int Segments(double angle, double step) {
  const double segments = std::ceil(angle / step);
  return segments < kMostSegments ? std::max(1, static_cast<int>(segments)) : kMostSegments;
}

}  // namespace

ScalePoint Midpoint(const ScalePoint& a, const ScalePoint& b) { return {{Halfway(a.x, b.x)}, {Halfway(a.y, b.y)}}; }

ScalePoint Moved(const ScalePoint& point, double dx, double dy) {
  return {{Less(point.x, {-dx}).Value()}, {Less(point.y, {-dy}).Value()}};
}

double BeyondCircle(const ScalePoint& point, const ScalePoint& centre, double radius) {
  // |p - c| - r = (|p - c|^2 - r^2) / (|p - c| + r), whose numerator is
  // exact before it rounds.
  const ExactSum dx = Less(point.x, centre.x), dy = Less(point.y, centre.y);
  ExactSum r;
  r.Add(radius);
  ExactSum numerator;
  numerator.AddProduct(dx, dx, false).AddProduct(dy, dy, false).AddProduct(r, r, true);
  const double sum = std::hypot(dx.Value(), dy.Value()) + radius;
  return sum > 0 ? numerator.Value() / sum : 0;
}

std::vector<PixelPoint> CircleWithin(const ScalePoint& centre, double radius, const PixelAxis& x, const PixelAxis& y) {
  if (!Finite({centre.x.value, centre.x.rest, centre.y.value, centre.y.rest, radius, x.origin, x.pixels, x.low, x.high,
               y.origin, y.pixels, y.low, y.high}) ||
      !(radius > 0) || x.pixels == 0 || y.pixels == 0)
    return {};
  // The outline is worked out about the middle of the kept pixels, within
  // `reach` of which all of them lie: their middle held in full (one number
  // each way rounds it off by many pixels where the kept pixels lie far out
  // for their width). Nothing where the scale is so fine that a number
  // can't hold their middle or their size.
  const PixelPoint toMiddle{(x.low + x.high) / 2 / x.pixels, (y.low + y.high) / 2 / y.pixels};
  const ScalePoint middle{SumOf(x.origin, toMiddle.x), SumOf(y.origin, toMiddle.y)};
  const double reach = std::hypot((x.high - x.low) / 2 / x.pixels, (y.high - y.low) / 2 / y.pixels);
  if (!Finite({middle.x.value, middle.x.rest, middle.y.value, middle.y.rest, reach})) return {};
  const double beyond = BeyondCircle(middle, centre, radius);
  if (!(std::fabs(beyond) <= reach)) return {};
  const double step =
      Step(radius, (kOutlineSlack - kPointRounding) / std::max(std::fabs(x.pixels), std::fabs(y.pixels)));
  // A point of the outline, from the middle, in pixels.
  std::vector<PixelPoint> points;
  const PixelPoint from{toMiddle.x * x.pixels, toMiddle.y * y.pixels};
  const auto add = [&](double dx, double dy) { points.push_back({from.x + dx * x.pixels, from.y + dy * y.pixels}); };
  // From the centre to the middle.
  const double dx = Less(middle.x, centre.x).Value(), dy = Less(middle.y, centre.y).Value();
  // The outline passes the kept pixels no further than this either way
  // along it from its point nearest the middle.
  const double along = reach + std::fabs(beyond);
  if (along < radius / 2) {
    // That part of it, at equal angles either way from that point: at the
    // angle a, r sin a along its tangent there and r (1 - cos a) =
    // 2r sin^2(a / 2) away from it, true to their own size however small
    // the angle.
    const double distance = std::hypot(dx, dy);
    const double nx = dx / distance, ny = dy / distance;
    const double widest = std::asin(along / radius);
    const int segments = Segments(2 * widest, step);
    for (int i = 0; i <= segments; ++i) {
      const double angle = widest * (2.0 * i / segments - 1);
      const double s = radius * std::sin(angle), half = std::sin(angle / 2);
      const double off = beyond + 2 * radius * half * half;
      add(-off * nx - s * ny, -off * ny + s * nx);
    }
  } else {
    // The whole of it, about a centre near the middle.
    const int segments = std::max(8, Segments(2 * std::numbers::pi, step));
    for (int i = 0; i <= segments; ++i) {
      const double angle = 2 * std::numbers::pi * (i % segments) / segments;
      add(radius * std::cos(angle) - dx, radius * std::sin(angle) - dy);
    }
  }
  // Scales far apart each way may place the outline, near the kept pixels
  // one way, past the range of a number the other.
  if (!std::ranges::all_of(points, [](PixelPoint p) { return std::isfinite(p.x) && std::isfinite(p.y); })) return {};
  return points;
}

std::optional<std::pair<PixelPoint, PixelPoint>> LineWithin(const ScalePoint& from, const ScalePoint& to,
                                                            PixelPoint fromPixel, PixelPoint toPixel,
                                                            const PixelAxis& x, const PixelAxis& y) {
  if (!Finite({from.x.value, from.x.rest, from.y.value, from.y.rest, to.x.value, to.x.rest, to.y.value, to.y.rest,
               fromPixel.x, fromPixel.y, toPixel.x, toPixel.y, x.origin, x.pixels, y.origin, y.pixels}) ||
      x.pixels == 0 || y.pixels == 0)
    return std::nullopt;
  const auto within = [&](PixelPoint p) { return x.low <= p.x && p.x <= x.high && y.low <= p.y && p.y <= y.high; };
  const bool fromWithin = within(fromPixel), toWithin = within(toPixel);
  if (fromWithin && toWithin) return std::pair{fromPixel, toPixel};

  // The ends within, and where the line crosses the edges of the kept pixels.
  std::array<PixelPoint, 6> found;
  size_t count = 0;
  if (fromWithin) found[count++] = fromPixel;
  if (toWithin) found[count++] = toPixel;
  for (const bool alongX : {true, false}) {
    const PixelAxis& a = alongX ? x : y;
    const PixelAxis& b = alongX ? y : x;
    const ExactNumber& a1 = alongX ? from.x : from.y;
    const ExactNumber& b1 = alongX ? from.y : from.x;
    const ExactNumber& a2 = alongX ? to.x : to.y;
    const ExactNumber& b2 = alongX ? to.y : to.x;
    for (const double edge : {a.low, a.high}) {
      const double at = a.origin + edge / a.pixels;
      if (!((a1.value < at && at < a2.value) || (a2.value < at && at < a1.value))) continue;
      const double pixelAlong = (at - a.origin) * a.pixels;
      const double pixelAcross = Crossing(a1, b1, a2, b2, at, b.origin) * b.pixels;
      if (!(b.low - kEdgeSlack <= pixelAcross && pixelAcross <= b.high + kEdgeSlack)) continue;
      found[count++] = alongX ? PixelPoint{pixelAlong, pixelAcross} : PixelPoint{pixelAcross, pixelAlong};
    }
  }
  if (count == 0) return std::nullopt;

  // The first and the last of them along the line, from its start: by the
  // pixels along the line's longer way.
  const double dx = toPixel.x - fromPixel.x, dy = toPixel.y - fromPixel.y;
  const auto ahead = [&](PixelPoint p) {
    return std::fabs(dx) >= std::fabs(dy) ? (dx < 0 ? -p.x : p.x) : (dy < 0 ? -p.y : p.y);
  };
  size_t first = 0, last = 0;
  for (size_t i = 1; i < count; ++i) {
    if (ahead(found[i]) < ahead(found[first])) first = i;
    if (ahead(found[i]) > ahead(found[last])) last = i;
  }
  return std::pair{found[first], found[last]};
}

}  // namespace corvalen
