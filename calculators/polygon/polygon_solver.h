// The polygon calculator's plain C++ core: the outline of a regular polygon
// on the figure, the rule that offers only the dimensions that exist for an
// odd or an even number of sides, the diameter of the circle through the
// corners or touching the flats, with its figure, and side, area and
// perimeter.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/conventions/figure_geometry.h"

namespace corvalen {

// The figure: the outline's corners lie on the circle of this radius about
// this centre, in twips from the top-left corner of the picture.
inline constexpr double kPolygonCentre = 1842;
inline constexpr double kPolygonRadius = 1200;

// --- The number of sides ------------------------------------------------------
// The count is odd when half of it is not a whole number.
bool PolygonCountIsOdd(double count);
// The count as a whole number: the nearest, a half going to the even one.
int PolygonCornerCount(double count);
// The most sides a polygon may have; the window refuses a count above it.
inline constexpr int kMostPolygonSides = 36;

// --- The dimension options ----------------------------------------------------
// "Across Flats" (Option1), "Across 1 Flat and 1 Sharp Corner" (Option2) and
// "Across 1 Flat" (Option3): which one is chosen and which of the first two
// may be chosen.
struct DimensionOptions {
  bool acrossFlats = true;       // Option1
  bool flatAndCorner = false;    // Option2
  bool oneFlat = false;          // Option3
  bool acrossFlatsEnabled = true;
  bool flatAndCornerEnabled = false;
  bool operator==(const DimensionOptions&) const = default;
};
// An odd count has no two parallel flats, an even one no corner opposite a
// flat: unless "Across 1 Flat" is chosen the count's own option is chosen,
// and the other is disabled. "Across 1 Flat" fits every count.
DimensionOptions ApplyCountRule(DimensionOptions options, bool odd);

// --- The outline ----------------------------------------------------------------
// The drawing starts at the last corner and goes round: the first point is the
// start, then the n corners in drawing order. An odd count has a corner
// straight up, an even one its corners at +-180/n degrees about the
// horizontal. Coordinates in single precision, as the figure takes them.
std::vector<TwipPoint> PolygonOutline(int sides);

// --- The solution ---------------------------------------------------------------
struct PolygonInputs {
  double count = 0;  // the numeric value of the list text
  double dimension = 0;
  DimensionOptions options;
  bool inscribed = true;       // Option4: the circle through the corners
  bool circumscribed = false;  // Option5: the circle touching the flats
};

// The result circle and its arrowed dimension across it: the circle black,
// the lines red (shaft, left head, right head; each head tip to the lower
// corner of its base, the upper corner and back to the tip).
struct PolygonFigure {
  double radius = 0;
  std::vector<TwipSegment> lines;
};

struct PolygonSolution {
  std::string result;  // the diameter in ".0000"; empty when none was found
  std::optional<PolygonFigure> figure;
  // Side, area and perimeter.
  std::optional<double> side;
  std::optional<double> area;
  std::optional<double> perimeter;
  // A value of the solution, or a step to it, passes the range of a number:
  // there is no result, no figure and no side, area or perimeter.
  bool overflow = false;
};

// Solves a polygon whose count is from 3 to 36 and whose dimension is a
// number not below 0.
PolygonSolution SolvePolygon(const PolygonInputs& inputs);

// What the window's overflow message names the solving.
inline constexpr std::string_view kPolygonSolving = "Solutions To A Polygon.";

// The figure of each result kind for a count.
PolygonFigure InscribedFigure();
PolygonFigure CircumscribedFigure(double radius);

// The three status texts: area, perimeter, side, each in ".00000" followed
// by the unit text.
std::array<std::string, 3> PolygonPaneTexts(const PolygonSolution& solution, const std::string& unit);

}  // namespace corvalen
