// The part of a straight line or of a circle's outline that lies in a
// rectangle of pixels, worked out from the full numbers of its ends or its
// centre. A painter places points in single precision or in fixed-point
// pixels, and draws a circle as four curves that part from its outline by a
// share of its radius: an end far beyond the rectangle (some millions of
// pixels and more) is moved by what the painter can't hold, and the line
// turns with it; a circle far larger than the rectangle is drawn far off its
// outline, or nowhere. The part in the rectangle has no such point and no
// such size, and lies where the whole line or outline lies.
#pragma once

#include <optional>
#include <utility>
#include <vector>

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

// The point moved by (dx, dy) in the scale, worked out from its full numbers
// and rounded once each way: a circle's leftmost point, or a corner of the
// square about it, where it lies however far out its centre lies.
ScalePoint Moved(const ScalePoint& point, double dx, double dy);

// How far `point` lies outside the circle about `centre` of `radius`, in the
// scale (negative: inside), worked out from the full numbers: true to its
// own size, however far out the centre lies.
double BeyondCircle(const ScalePoint& point, const ScalePoint& centre, double radius);

// The outline of the circle about `centre` of `radius` in the scale, where
// it passes the kept pixels of both axes, worked out from the full numbers:
// points along it in pixels. Of a circle far larger than the kept pixels, the
// part that passes them, reaching a little beyond them; of a smaller one, the
// whole outline, the first point again at the end. Every point lies near the
// kept pixels, however far out the centre or the kept pixels lie. Nothing
// where the outline passes far from them, the radius is not above 0, or a
// number given or needed is not finite (the middle of kept pixels that span
// more units than a number holds, say): no point is other than a finite
// number.
//
// Each segment between the points lies within a sixteenth of a pixel of the
// outline where the 4,096 segments that an outline is drawn as at most are
// enough for that: on a scale of as many pixels a unit both ways (as a
// canvas's), wherever the kept pixels lie within 53,000 pixels of their
// middle, as those of every box up to 70,000 pixels square do (a canvas's
// are far smaller). Beyond that they may stand off further: those of a
// whole outline of a radius r above 212,000 pixels by up to
// 2r sin^2(pi / 8192), some 0.3 millionths of r.
std::vector<PixelPoint> CircleWithin(const ScalePoint& centre, double radius, const PixelAxis& x, const PixelAxis& y);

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
