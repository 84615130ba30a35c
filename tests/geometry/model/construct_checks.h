// Checks shared by the construction tests: figures to the decimals the
// worked examples give.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/model/connect_geometry.h"

namespace corvalen::geometry {

// True when `value` rounds to `expected` at `decimals` places.
inline bool RoundsTo(double value, double expected, int decimals) {
  return std::fabs(value - expected) <= 0.5 * std::pow(10.0, -decimals) + 1e-12;
}

inline void ExpectPoint(GeoPoint got, GeoPoint want, int decimals) {
  EXPECT_TRUE(RoundsTo(got.x, want.x, decimals) && RoundsTo(got.y, want.y, decimals))
      << "got (" << got.x << ", " << got.y << ") want (" << want.x << ", " << want.y << ")";
}

inline void ExpectLine(const CandidateLine& got, const CandidateLine& want, int decimals) {
  ExpectPoint(got.start, want.start, decimals);
  ExpectPoint(got.end, want.end, decimals);
}

inline double Distance(GeoPoint p, GeoPoint q) { return std::hypot(p.x - q.x, p.y - q.y); }

// Distance from `c` to the endless line through p and q.
inline double DistanceToLine(GeoPoint c, GeoPoint p, GeoPoint q) {
  return std::fabs((q.x - p.x) * (c.y - p.y) - (q.y - p.y) * (c.x - p.x)) / Distance(p, q);
}

}  // namespace corvalen::geometry
