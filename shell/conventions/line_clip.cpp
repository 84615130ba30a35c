#include "shell/conventions/line_clip.h"

#include <array>
#include <cmath>
#include <initializer_list>

namespace corvalen {
namespace {

// Crossings nearer an edge than this, in pixels, count as on it: rounding
// must not lose the line where it crosses at a corner.
constexpr double kEdgeSlack = 1e-6;

ExactSum Less(const ExactNumber& value, double less) {
  ExactSum sum;
  sum.Add(value).Add(-less);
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
  numerator.AddProduct(Less(b1, origin), Less(a2, at), false);
  numerator.AddProduct(Less(b2, origin), Less(a1, at), true);
  ExactSum across;
  across.Add(a2).Add(-a1.value).Add(-a1.rest);
  return numerator.Value() / across.Value();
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

}  // namespace

ScalePoint Midpoint(const ScalePoint& a, const ScalePoint& b) { return {{Halfway(a.x, b.x)}, {Halfway(a.y, b.y)}}; }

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
