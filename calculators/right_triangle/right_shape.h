// Geometry of the right triangle figure, in twips inside the picture box
// (x to the right, y downwards).
#pragma once

#include <vector>

#include "shell/conventions/figure_geometry.h"

namespace corvalen {

// The fixed reference frame: the right angle C at the bottom left, B straight
// above it, A straight right of it; both legs 2150 twips long.
inline constexpr TwipPoint kFrameC{1600, 2750};
inline constexpr TwipPoint kFrameB{1600, 600};
inline constexpr TwipPoint kFrameA{3750, 2750};

// The solved triangle in its true proportions, its longer leg as long as the
// frame's legs, with guide lines over the rest of the frame.
struct RightShape {
  // False when both legs read 0 at three decimals: the ratio of the legs is
  // then undefined and only the frame is drawn.
  bool hasShape = false;
  TwipPoint c;  // always kFrameC
  TwipPoint b;  // B' = (1600, By), on the frame's vertical leg
  TwipPoint a;  // A' = (Ax, 2750), on the frame's horizontal leg
  // In drawing order, to be drawn before the shape.
  std::vector<TwipSegment> guides;
};

// The true shape of the triangle with legs `sideB` (horizontal) and `sideA`
// (vertical). The proportions come from the legs rounded to three decimals;
// which guide lines are drawn comes from comparing the unrounded legs. By and
// Ax are single-precision values.
RightShape TrueShape(double sideB, double sideA);

}  // namespace corvalen
