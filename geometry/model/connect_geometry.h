// The plain geometry of connecting two entities: points, candidate lines and
// the straight connecting lines between points and line ends.
//
// Coordinates are drawing units as the records of the store hold them (no
// half-scale shift). Angles are degrees.
#pragma once

#include <array>
#include <cmath>
#include <vector>

namespace corvalen::geometry {

struct GeoPoint {
  double x = 0;
  double y = 0;
  bool operator==(const GeoPoint&) const = default;
};

// One candidate line: it starts on the Connect entity and ends on the To entity.
struct CandidateLine {
  GeoPoint start;
  GeoPoint end;
  bool operator==(const CandidateLine&) const = default;
};

// The kinds of the two sides of a connection, numbered as the canvas names
// its picks (1 circle, 2 line, 3 point).
enum class ConnectKind { None = 0, Circle = 1, Line = 2, Point = 3 };

// An entity as the construction reads it from its record: a circle's centre
// and radius, a line's start and end, a point's place.
struct ConnectEntity {
  ConnectKind kind = ConnectKind::None;
  GeoPoint a;         // circle centre, line start, point
  GeoPoint b;         // line end
  double radius = 0;  // circle only
};

// Both coordinates of the point are numbers within range: finite, and
// written with 15 significant digits they read back as numbers, as the
// store needs them.
bool Finite(GeoPoint p);

// Every coordinate of the lines is a number within range.
bool AllFinite(const std::vector<CandidateLine>& lines);

// True for the four pairs that connect points and line ends straight.
bool IsStraightPair(ConnectKind connect, ConnectKind to);

// The straight connecting lines of a point or line (Connect) and a point or
// line (To), in their fixed order: point-point one line; line-line start to
// start, start to end, end to start, end to end; point-line to the line's
// start then its end; line-point from the line's start then its end.
// Empty for any other pair. The lines are not tested here.
std::vector<CandidateLine> StraightLines(const ConnectEntity& connect, const ConnectEntity& to);

}  // namespace corvalen::geometry
