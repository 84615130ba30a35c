// The two drawings of the oblique triangle figure, as plain geometry in twips
// (origin at the figure's top-left corner, y growing downwards): the fixed
// reference triangle that names the vertices and sides, and the solved
// triangle drawn to scale beside it.
#pragma once

#include <array>
#include <optional>

#include "calculators/oblique_triangle/oblique_solver.h"
#include "shell/conventions/figure_geometry.h"

namespace corvalen {

// A triangle as drawn: its corners and its three lines, in drawing order.
struct OblFigureTriangle {
  TwipPoint A;
  TwipPoint B;
  TwipPoint C;
  std::array<TwipSegment, 3> segments;
};

// Size of the figure.
inline constexpr double kOblFigureWidth = 6852;
inline constexpr double kOblFigureHeight = 3132;

// The reference triangle: A (750, 2350.5), B (1850, 445.5), C (2950, 2350.5),
// drawn A to B, B to C, C to A.
OblFigureTriangle OblReferenceTriangle();

// The solved triangle to scale: the longest side 2200 long, side b along the
// base line y = 2350.5 from A to the right, side c rising from A at angle A.
// A stands at x = 4000, or at x = 5000 when angle A is over 105 degrees so
// that B, then left of A, stays on the figure. Drawn A to C, C to B, B to A;
// coordinates carry single precision, as the drawing takes them.
// Empty when a side is not greater than 0 or a value is no finite number.
std::optional<OblFigureTriangle> OblScaledTriangle(const OblTriangle& result);

}  // namespace corvalen
