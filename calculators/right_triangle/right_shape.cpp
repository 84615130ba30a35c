#include "calculators/right_triangle/right_shape.h"

#include <cmath>

#include "shell/conventions/number_text.h"

namespace corvalen {

namespace {

// A leg rounded to three decimals, the way the figure reads it.
double ThreeDecimals(double leg) { return LeadingNumber(PatternText(leg, ".000")); }

// Figure coordinates are kept in single precision.
double Single(double v) { return static_cast<double>(static_cast<float>(v)); }

}  // namespace

RightShape TrueShape(double sideB, double sideA) {
  RightShape shape;
  shape.c = kFrameC;
  const double ra = ThreeDecimals(sideA);
  const double rb = ThreeDecimals(sideB);
  // The longer leg at three decimals spans the frame; both legs reading 0
  // leave no ratio to draw.
  const bool aLonger = ra >= rb;
  const double longer = aLonger ? ra : rb;
  if (!std::isfinite(ra) || !std::isfinite(rb) || longer == 0) return shape;

  double by = 0;
  double ax = 0;
  if (aLonger) {
    by = 600;
    ax = Single(1600 + 2150 * rb / ra);
  } else {
    ax = 3750;
    by = Single(2750 - 2150 * ra / rb);
  }
  shape.hasShape = true;
  shape.b = {1600, by};
  shape.a = {ax, 2750};

  if (sideB > sideA) {
    shape.guides = {{shape.b, kFrameB}, {kFrameB, kFrameA}};
  } else if (sideB < sideA) {
    shape.guides = {{kFrameB, kFrameA}, {kFrameA, shape.a}};
  }
  return shape;
}

}  // namespace corvalen
