/*
 * Builds the candidate tangent lines of a Connect pair: the common tangents of two circles, and
 * the tangents from a point or from each end of a line to a circle. CommonTangentAnglesOf folds
 * the centre line into 0 to 90 degrees and derives the external and internal angles.
 * CommonTangents turns those angles into contact points, using a sign table chosen by the
 * direction from one centre to the other. TangentPoints does the same for a single point with its
 * own direction cases, and CircleTangentLines calls it once per point or line end. ConnectionLines
 * picks the builder for a pair, and a figure out of range empties the lines with NotFinite.
 */
#include "geometry/model/tangent_lines.h"

#include <cmath>

#include "shell/conventions/dms.h"

namespace corvalen::geometry {
namespace {

// Arcsine in degrees the way the constructions take it: the arctangent of
// s / sqrt(1 - s^2) turned into degrees with 180 / pi.
double ArcSineDegrees(double s) { return 180 / kPi * std::atan(s / std::sqrt(1 - s * s)); }

// The signs (sx, sy) of one tangent line in one direction case.
struct Signs {
  // sx multiplies the sine part, which offsets x; sy multiplies the cosine part, which offsets y.
  int sx;
  int sy;
};

// Signs of external 1, internal 1, external 2, internal 2 by the direction
// from the first centre to the second.
std::array<Signs, 4> DirectionSigns(GeoPoint c1, GeoPoint c2) {
  // The angles come from absolute differences, so they lie in one quadrant. These signs put each
  // line back on the side the centres' direction needs, in the order e1, i1, e2, i2.
  if (c2.y == c1.y) {
    if (c2.x > c1.x) return {{{-1, 1}, {-1, 1}, {1, -1}, {1, -1}}};  // rightward
    return {{{1, 1}, {1, -1}, {-1, -1}, {-1, 1}}};                    // leftward
  }
  if (c2.x == c1.x) {
    if (c2.y > c1.y) return {{{-1, 1}, {-1, 1}, {1, -1}, {1, -1}}};  // upward
    return {{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};                    // downward
  }
  if (c2.x > c1.x && c2.y > c1.y) return {{{-1, 1}, {-1, 1}, {1, -1}, {1, -1}}};
  if (c2.x < c1.x && c2.y > c1.y) return {{{1, 1}, {1, 1}, {-1, -1}, {-1, -1}}};
  if (c2.x < c1.x && c2.y < c1.y) return {{{1, -1}, {1, -1}, {-1, 1}, {-1, 1}}};
  // What remains here is the second centre right of and below the first.
  return {{{-1, -1}, {-1, -1}, {1, 1}, {1, 1}}};
}

}  // namespace

CommonTangentAngles CommonTangentAnglesOf(GeoPoint c1, double r1, GeoPoint c2, double r2) {
  CommonTangentAngles a;
  // Absolute differences keep alpha between 0 and 90 degrees.
  const double dx = c2.x >= c1.x ? c2.x - c1.x : c1.x - c2.x;
  const double dy = c2.y >= c1.y ? c2.y - c1.y : c1.y - c2.y;
  a.d = std::sqrt(dx * dx + dy * dy);
  // A zero dx makes the quotient infinite: 90 degrees.
  a.alpha = std::atan(dy / dx) * kDegreesPerRadian;
  // For example, r1 2, r2 1 and centres 4 apart give ae of asin(0.25), about 14.48 degrees, and ai
  // of asin(0.75), about 48.59 degrees.
  a.ae = ArcSineDegrees(std::fabs(r1 - r2) / a.d);
  a.ai = ArcSineDegrees(std::fabs(r1 + r2) / a.d);
  // Which external angle comes first turns on which radius is the larger.
  if (r1 >= r2) {
    a.e1 = a.alpha - a.ae;
    a.e2 = a.alpha + a.ae;
  } else {
    a.e1 = a.alpha + a.ae;
    a.e2 = a.alpha - a.ae;
  }
  a.i1 = a.alpha - a.ai;
  a.i2 = a.alpha + a.ai;
  return a;
}

TangentLines CommonTangents(GeoPoint c1, double r1, GeoPoint c2, double r2) {
  TangentLines out;
  // Shared centres would make d zero and every quotient below meaningless.
  if (c1 == c2) {
    out.fault = TangentFault::SameCentre;
    return out;
  }
  const CommonTangentAngles a = CommonTangentAnglesOf(c1, r1, c2, r2);
  const double se = std::fabs(r1 - r2) / a.d;
  const double si = std::fabs(r1 + r2) / a.d;
  // A quotient of 1 or more means |r1 - r2| is at least d: one circle lies inside the other or
  // touches it from inside. Writing it as !(se < 1) also refuses a quotient that is no number.
  if (!(se < 1)) {
    out.fault = TangentFault::CircleInside;
    return out;
  }
  // When si is 1 or more, ai is 90 degrees or no number, so the internal entries are passed over.
  const bool internal = si < 1;  // overlapping or touching circles: external lines only
  const double degToRad = kRadiansPerDegree;
  const std::array<double, 4> angles{a.e1, a.i1, a.e2, a.i2};
  const std::array<Signs, 4> signs = DirectionSigns(c1, c2);
  // Even k is an external line, odd k an internal one.
  for (int k = 0; k < 4; ++k) {
    const bool isInternal = k % 2 == 1;
    if (isInternal && !internal) continue;
    const double t = angles[k] * degToRad;
    const double s1 = r1 * std::sin(t), k1 = r1 * std::cos(t);
    const double s2 = r2 * std::sin(t), k2 = r2 * std::cos(t);
    const Signs sg = signs[k];
    CandidateLine line;
    line.start = {c1.x + sg.sx * s1, c1.y + sg.sy * k1};
    // An internal tangent crosses between the circles, so its far contact takes the opposite
    // signs.
    if (isInternal) {
      line.end = {c2.x - sg.sx * s2, c2.y - sg.sy * k2};
    } else {
      line.end = {c2.x + sg.sx * s2, c2.y + sg.sy * k2};
    }
    out.lines.push_back(line);
  }
  // Large radii or coordinates can overflow the products above.
  if (!AllFinite(out.lines)) {
    out.lines.clear();
    out.fault = TangentFault::NotFinite;
  }
  return out;
}

std::optional<std::pair<GeoPoint, GeoPoint>> TangentPoints(GeoPoint centre, double r, GeoPoint p) {
  const double xc = centre.x, yc = centre.y, xp = p.x, yp = p.y;
  const double dX = std::fabs(xc - xp);
  const double dY = std::fabs(yc - yp);
  const double d = std::sqrt(dX * dX + dY * dY);
  const double s = r / d;
  // This refuses a point at the centre, a point on or inside the circle, and a quotient that is no
  // number.
  if (d == 0 || !(std::fabs(s) < 1)) return std::nullopt;
  // When dX is zero the quotient is infinite, giving 90 degrees.
  const double alpha = std::atan(dY / dX) * kDegreesPerRadian;
  const double beta = ArcSineDegrees(s);
  // Take centre (0,0), r 1, p (2,0): s is 0.5, alpha 0, beta 30, so a1Angle is -30, a1 is -0.5 and
  // b1 is 0.866. The straight-right case then gives (0.5, 0.866) and (0.5, -0.866).
  const double a1Angle = alpha - beta;
  const double a2Angle = beta + alpha;
  const double degToRad = kRadiansPerDegree;
  const double a1 = r * std::sin(a1Angle * degToRad), b1 = r * std::cos(a1Angle * degToRad);
  const double a2 = r * std::sin(a2Angle * degToRad), b2 = r * std::cos(a2Angle * degToRad);

  GeoPoint t1, t2;
  // The four cases on an axis come first; the four diagonal cases follow.
  if (yc - yp == 0 && xc < xp) {  // straight right
    t1 = {xc - a1, yc + b1};
    t2 = {xc - a1, yc - b1};
  } else if (yc - yp == 0 && xc > xp) {  // straight left
    t1 = {xc + a1, yc - b1};
    t2 = {xc + a1, yc + b1};
  } else if (xc - xp == 0 && yc < yp) {  // straight above
    t1 = {xc + a1, yc + b1};
    t2 = {xc - a1, yc + b1};
  } else if (xc - xp == 0 && yc > yp) {  // straight below
    t1 = {xc + a1, yc - b1};
    t2 = {xc - a1, yc - b1};
  } else if (xc < xp && yc < yp) {  // above and right
    t1 = {xc - a1, yc + b1};
    t2 = {xc + a2, yc - b2};
  } else if (xc > xp && yc > yp) {  // below and left
    t1 = {xc + a1, yc - b1};
    t2 = {xc - a2, yc + b2};
  } else if (xc < xp && yc > yp) {  // below and right
    t1 = {xc - a1, yc - b1};
    t2 = {xc + a2, yc + b2};
  } else {  // above and left
    t1 = {xc + a1, yc + b1};
    t2 = {xc - a2, yc - b2};
  }
  return std::pair{t1, t2};
}

TangentLines CircleTangentLines(const ConnectEntity& connect, const ConnectEntity& to) {
  TangentLines out;
  const bool circleFirst = connect.kind == ConnectKind::Circle;
  const ConnectEntity& circle = circleFirst ? connect : to;
  const ConnectEntity& other = circleFirst ? to : connect;
  // A pair that is not one circle with a point or a line gets no lines and no fault.
  if (circle.kind != ConnectKind::Circle ||
      (other.kind != ConnectKind::Point && other.kind != ConnectKind::Line)) {
    return out;
  }
  std::vector<GeoPoint> ends{other.a};
  if (other.kind == ConnectKind::Line) {
    // A line of no length is refused before any tangent is computed.
    if (other.a == other.b) {
      out.fault = TangentFault::LineWithoutLength;
      return out;
    }
    ends.push_back(other.b);
  }
  for (const GeoPoint& p : ends) {
    const auto points = TangentPoints(circle.a, circle.radius, p);
    // If either end lies inside the circle the whole result is refused, dropping the lines already
    // built from the start.
    if (!points) {
      out.lines.clear();
      out.fault = TangentFault::PointInside;
      return out;
    }
    for (const GeoPoint& t : {points->first, points->second}) {
      // The circle's contact leads only when the circle is the Connect entity.
      out.lines.push_back(circleFirst ? CandidateLine{t, p} : CandidateLine{p, t});
    }
  }
  if (!AllFinite(out.lines)) {
    out.lines.clear();
    out.fault = TangentFault::NotFinite;
  }
  return out;
}

TangentLines ConnectionLines(const ConnectEntity& connect, const ConnectEntity& to) {
  TangentLines out;
  if (connect.kind == ConnectKind::Circle && to.kind == ConnectKind::Circle) {
    out = CommonTangents(connect.a, connect.radius, to.a, to.radius);
  } else if (connect.kind == ConnectKind::Circle || to.kind == ConnectKind::Circle) {
    out = CircleTangentLines(connect, to);
  } else if (IsStraightPair(connect.kind, to.kind)) {
    // Both entities are checked. SamePlace can only follow for two points, which never set
    // LineWithoutLength.
    for (const ConnectEntity* e : {&connect, &to}) {
      if (e->kind == ConnectKind::Line && e->a == e->b) out.fault = TangentFault::LineWithoutLength;
    }
    if (connect.kind == ConnectKind::Point && to.kind == ConnectKind::Point && connect.a == to.a) {
      out.fault = TangentFault::SamePlace;
    }
    // Straight lines are built only when no fault was found.
    if (out.fault == TangentFault::None) out.lines = StraightLines(connect, to);
  }
  // This covers StraightLines too, whose figures are checked nowhere else here.
  if (!AllFinite(out.lines)) {
    out.lines.clear();
    out.fault = TangentFault::NotFinite;
  }
  return out;
}

}  // namespace corvalen::geometry
