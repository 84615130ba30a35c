// The part of a straight line that lies in a rectangle of pixels, worked out
// from the full numbers of its ends. A painter places points in single
// precision or in fixed-point pixels: an end far beyond the rectangle (some
// millions of pixels and more) is moved by what the painter can't hold, and
// the line turns with it. The line's part in the rectangle has no such end,
// and lies where the whole line lies.
#pragma once

#include <optional>
#include <utility>

#include "shell/conventions/exact_sum.h"

namespace corvalen {

struct PixelPoint {
  double x = 0;
  double y = 0;
};

// One axis of a scale on the pixels: the value v lies at the pixel
// (v - origin) * pixels (negative pixels: the axis runs the other way); the
// pixels from `low` to `high` are kept.
struct PixelAxis {
  double origin = 0;
  double pixels = 1;  // pixels a unit of the scale
  double low = 0;
  double high = 0;
};

struct ScalePoint {
  ExactNumber x;
  ExactNumber y;
};

// The point halfway from `a` to `b`, worked out from their full numbers and
// rounded once each way: a line's midpoint, where it lies however far out
// its ends lie either side of it.
ScalePoint Midpoint(const ScalePoint& a, const ScalePoint& b);

// The line from `from` to `to` in the scale, whose ends the caller places at
// the pixels `fromPixel` and `toPixel` (an end far beyond the kept pixels
// only roughly): its part within the kept pixels of both axes, from the
// start's side to the end's. An end within them stays as the caller placed
// it; where the line leaves them it ends where it crosses their edge, worked
// out from the full numbers. Nothing where the line misses them or a number
// is not finite.
std::optional<std::pair<PixelPoint, PixelPoint>> LineWithin(const ScalePoint& from, const ScalePoint& to,
                                                            PixelPoint fromPixel, PixelPoint toPixel,
                                                            const PixelAxis& x, const PixelAxis& y);

}  // namespace corvalen
