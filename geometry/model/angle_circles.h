// Circles of one size tangent to both lines of a crossing: one circle in each
// of the four sectors that the two lines form.
//
// Coordinates are drawing units, angles degrees.
#pragma once

#include <array>
#include <optional>

#include <string_view>
#include <vector>

#include "geometry/model/connect_geometry.h"
#include "geometry/model/outcome.h"
#include "geometry/model/store.h"

namespace corvalen::geometry {

// The smallest size (diameter or radius, as typed) of a tangent circle.
inline constexpr double kSmallestTangentCircle = 0.002;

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

// How the size box is read.
enum class SizeIs { Diameter, Radius };

struct AngleCirclesBuilt {
  std::vector<int> numbers;  // circles 1 to 4, for the Keep buttons
  double radius = 0;
  // Centres and tangent points: the construction lines run from each centre
  // to its point on the first line (red) and on the second line (black).
  std::array<AngleCircle, 4> circles{};
};

struct AngleCirclesRun {
  Outcome<AngleCirclesBuilt> outcome;
  bool clearSize = false;  // the size box is emptied
  bool focusSize = false;  // the size box takes the focus with the message
};

// The circles tangent to the angle of the chosen crossing (`crossingItem`, a
// "Circle:" list item, empty when none is chosen), of the size typed in
// `sizeText`: four "Circle Tangent" records numbered LastEntNum + 1 onward,
// appended to the store and the tables in one write. Refused, nothing added:
// no crossing chosen, no size, no room for four more circles, a size below
// 0.002, a line of the item gone, or lines that do not cross. Only Place It
// in the circle-tangent mode builds these circles: the crossing scans that
// other commands run never do, whatever the size box holds.
AngleCirclesRun MoreAng(GeometryStore& store, std::string_view crossingItem, std::string_view sizeText, SizeIs sizeIs,
                        Shift shift);

}  // namespace corvalen::geometry
