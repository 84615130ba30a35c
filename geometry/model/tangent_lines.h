// Tangent lines: the common tangents of two circles, and the tangents from a
// point or from each end of a line to a circle.
//
// Coordinates are drawing units, angles degrees; the arithmetic follows the
// construction step for step so that every figure comes out as it always did.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "geometry/model/connect_geometry.h"

namespace corvalen::geometry {

// Why a pair has no tangent lines to offer.
enum class TangentFault {
  None,
  SameCentre,         // two circles share their centre
  CircleInside,       // one circle inside the other, or touching it from inside
  PointInside,        // the point (or line end) lies on or inside the circle
  LineWithoutLength,  // a line whose start and end are one point
  SamePlace,          // two points at one place
  NotFinite,          // a figure of the lines is no number within range
};

struct TangentLines {
  TangentFault fault = TangentFault::None;
  std::vector<CandidateLine> lines;
};

// The working values of the common tangents, kept for checks and tests.
struct CommonTangentAngles {
  double d = 0;      // distance of the centres
  double alpha = 0;  // angle of the centre line, folded into 0 to 90
  double ae = 0;     // half opening of the external pair
  double ai = 0;     // half opening of the internal pair
  double e1 = 0, i1 = 0, e2 = 0, i2 = 0;
};

CommonTangentAngles CommonTangentAnglesOf(GeoPoint c1, double r1, GeoPoint c2, double r2);

// The common tangents of the Connect circle (c1, r1) and the To circle
// (c2, r2), each from its contact on the Connect circle to its contact on the
// To circle, in the order external 1, internal 1, external 2, internal 2.
// Circles that overlap or touch from outside have only the two external
// tangents (external 1, external 2); circles that share their centre, or of
// which one lies inside the other or touches it from inside, have none.
TangentLines CommonTangents(GeoPoint c1, double r1, GeoPoint c2, double r2);

// The two points where the tangents from `p` touch the circle, first and
// second by the side of the circle that `p` lies on. Nothing when `p` lies on
// or inside the circle. Figures past the range of a number give points that
// are no numbers within range (see Finite).
std::optional<std::pair<GeoPoint, GeoPoint>> TangentPoints(GeoPoint centre, double r, GeoPoint p);

// The tangent lines between a circle and a point or a line, Connect entity
// first: two for a point, four for a line (two from its start, then two from
// its end). When the circle is the Connect entity each line starts on the
// circle; otherwise it ends there.
TangentLines CircleTangentLines(const ConnectEntity& connect, const ConnectEntity& to);

// The lines of any pair of kinds, in building order: the common tangents of
// two circles, the tangents between a circle and a point or a line, the
// straight lines between points and line ends. A pair without a kind on
// either side gives no lines and no fault.
TangentLines ConnectionLines(const ConnectEntity& connect, const ConnectEntity& to);

}  // namespace corvalen::geometry
