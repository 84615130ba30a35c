// Circles of one size tangent to both lines of a crossing: one circle in each
// of the four sectors that the two lines form.
//
// Coordinates are drawing units, angles degrees.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "geometry/model/connect_geometry.h"

namespace corvalen {

// The smallest size (diameter or radius, as typed) of a tangent circle.
inline constexpr double kSmallestTangentCircle = 0.002;

// What a crossing item names: its two lines and the crossing point.
struct CrossingItem {
  int firstLine = 0;
  int secondLine = 0;
  GeoPoint crossing;
};

// Reads a crossing item ("  5  ,  6" ... "/ 2\ 1"): the number before the
// first comma, the number after it, the X between "/" and "\" and the Y after
// the "\". Nothing when the text lacks the comma, the "/" or the "\".
std::optional<CrossingItem> ReadCrossingItem(std::string_view item);

// One circle of the construction with the points where it touches the first
// and the second line (the ends of its two construction lines).
struct AngleCircle {
  GeoPoint centre;
  GeoPoint onFirst;
  GeoPoint onSecond;
};

// The working angles of one construction, kept for checks and tests.
struct AngleCircleAngles {
  double phi1 = 0, theta1 = 0, phi2 = 0, theta2 = 0;
  double a = 0, b = 0;     // openings of the two pairs of opposite sectors
  bool sameSlope = false;  // both lines fall, or neither does
  double dA = 0, tA = 0, dB = 0;
};

AngleCircleAngles AngleCircleAnglesOf(GeoPoint firstStart, GeoPoint firstEnd, GeoPoint secondStart,
                                      GeoPoint secondEnd, double r);

// The four circles of radius r tangent to the endless lines through the two
// segments, centred about `crossing`, in their fixed order (circles 1 and 2 in
// the sectors of the first opening, 3 and 4 in the other). Nothing when the
// lines are parallel, a line has no length or a figure would not be finite.
std::optional<std::array<AngleCircle, 4>> AngleCircles(GeoPoint firstStart, GeoPoint firstEnd,
                                                       GeoPoint secondStart, GeoPoint secondEnd,
                                                       GeoPoint crossing, double r);

}  // namespace corvalen
