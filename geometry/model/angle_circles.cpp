/*
 * Builds four equal circles tangent to both lines of a crossing and appends them to the store as
 * circle-tangent records. AngleCircleAnglesOf turns each line into direction angles, then into the
 * openings of the two sector pairs and the centre distances for radius r. AngleCircles steps the
 * centres out from the crossing and drops a perpendicular from each centre to both lines to get
 * the tangent points. MoreAng checks the request against the store, reads the crossing's two
 * lines, calls AngleCircles and writes all four records in one AddRecords call.
 */
#include "geometry/model/angle_circles.h"

#include <cmath>
#include <string>
#include <utility>

#include "geometry/model/crossings.h"
#include "geometry/model/records.h"
#include "shell/conventions/dms.h"
#include "shell/conventions/number_text.h"

namespace corvalen::geometry {
namespace {

// The direction angles of a line whose front end has the larger X (or, with
// equal X, the larger Y): phi from the vertical, theta the slope. A zero
// divisor gives an infinite quotient and 90 degrees.
void DirectionAngles(GeoPoint p, GeoPoint q, double& phi, double& theta) {
  // Ordering the ends keeps dx from being negative, so phi and theta share a sign (or one is
  // zero), and a line's angles do not depend on which end is its start. Example: (0,0) to (1,-1)
  // gives phi -45 and theta -45; an upright line gives phi 0 and theta 90.
  const bool qFront = q.x > p.x || (q.x == p.x && q.y > p.y);
  const GeoPoint front = qFront ? q : p;
  const GeoPoint back = qFront ? p : q;
  const double dx = front.x - back.x;
  const double dy = front.y - back.y;
  phi = std::atan(dx / dy) * kDegreesPerRadian;
  theta = std::atan(dy / dx) * kDegreesPerRadian;
}

// A value written with ten decimals and read back.
double TenDecimals(double value) { return LeadingNumber(PatternText(value, ".0000000000")); }

// The foot of the perpendicular from `c` to the endless line through p and q.
GeoPoint Foot(GeoPoint c, GeoPoint p, GeoPoint q) {
  const double ux = q.x - p.x, uy = q.y - p.y;
  // t is the projection of c - p onto p→q, as a fraction of that vector's squared length. The
  // caller has already refused a line of no length, so the divisor is not zero. Example: c (1,1),
  // p (0,0), q (2,0) gives t = 2/4 = 0.5 and the foot (1,0).
  const double t = ((c.x - p.x) * ux + (c.y - p.y) * uy) / (ux * ux + uy * uy);
  return {p.x + ux * t, p.y + uy * t};
}

}  // namespace

AngleCircleAngles AngleCircleAnglesOf(GeoPoint firstStart, GeoPoint firstEnd, GeoPoint secondStart,
                                      GeoPoint secondEnd, double r) {
  AngleCircleAngles g;
  DirectionAngles(firstStart, firstEnd, g.phi1, g.theta1);
  DirectionAngles(secondStart, secondEnd, g.phi2, g.theta2);
  // a is the opening of the sector pair that the vertical passes through, and b the opening of the
  // pair the horizontal passes through. Example: lines at +30 and -30 degrees have phis 60 and -60
  // and thetas 30 and -30, so a = 120 and b = 60.
  g.a = std::fabs(g.phi1) + std::fabs(g.phi2);
  g.b = std::fabs(g.theta1) + std::fabs(g.theta2);
  // p is zero unless theta1 and theta2 have opposite signs, and q is zero unless phi1 and phi2 do.
  // Only when both are zero are the lines taken as sloping one way. Both are rounded to ten
  // decimals first, so a tiny float remainder does not decide the case.
  const double p = std::fabs(g.b / 2) - std::fabs((g.theta1 + g.theta2) / 2);
  const double q = std::fabs(g.a / 2) - std::fabs((g.phi1 + g.phi2) / 2);
  if (TenDecimals(p) == 0 && TenDecimals(q) == 0) {
    g.sameSlope = true;
    // For lines sloping one way the sums above do not give the openings; the difference of the
    // phis does. Example: a 45-degree line and a level line have phis 45 and 90, so a = 45 and b =
    // 135.
    g.a = std::fabs(std::fabs(g.phi1) - std::fabs(g.phi2));
    g.b = 180 - g.a;
  }
  const double degToRad = kRadiansPerDegree;
  // dA is the distance from the crossing to the centre of a radius-r circle in a sector of opening
  // a, and tA the distance to its tangent points. dB is the centre distance for opening b.
  // Example: r 1 with a 120 gives dA = 1/sin 60 ≈ 1.1547, and b 60 gives dB = 2.
  g.dA = r / std::sin(g.a / 2 * degToRad);
  g.tA = r / std::tan(g.a / 2 * degToRad);
  g.dB = r / std::sin(g.b / 2 * degToRad);
  return g;
}

std::optional<std::array<AngleCircle, 4>> AngleCircles(GeoPoint firstStart, GeoPoint firstEnd,
                                                       GeoPoint secondStart, GeoPoint secondEnd,
                                                       GeoPoint crossing, double r) {
  if (firstStart == firstEnd || secondStart == secondEnd) return std::nullopt;
  // Parallel lines, or lines on one line, have no sectors to fill.
  if (Parallel(firstStart, firstEnd, secondStart, secondEnd)) return std::nullopt;

  const AngleCircleAngles g = AngleCircleAnglesOf(firstStart, firstEnd, secondStart, secondEnd, r);
  const double degToRad = kRadiansPerDegree;
  const double mPhi = (g.phi1 + g.phi2) / 2;
  const double mTheta = (g.theta1 + g.theta2) / 2;
  const double eX = g.dB * std::cos(mPhi * degToRad);
  const double eY = g.dB * std::sin(mPhi * degToRad);
  const double fX = g.dA * std::cos(mTheta * degToRad);
  const double fY = g.dA * std::sin(mTheta * degToRad);
  const double x = crossing.x, y = crossing.y;

  std::array<GeoPoint, 4> centres;
  // Example: lines at +30 and -30 degrees give mTheta 0 and mPhi 0, so fX = dA, fY = 0, eX = dB
  // and eY = 0. Circles 1 and 2 then sit at (x, y - dA) and (x, y + dA) in the 120-degree sectors,
  // and circles 3 and 4 at (x + dB, y) and (x - dB, y).
  if (!g.sameSlope) {
    centres = {{{x + fY, y - fX}, {x - fY, y + fX}, {x + eX, y - eY}, {x - eX, y + eY}}};
  } else if (mPhi + mTheta != 0) {
    centres = {{{x - fX, y - fY}, {x + fX, y + fY}, {x - eX, y + eY}, {x + eX, y - eY}}};
  } else {
    centres = {{{x - fX, y - fY}, {x + fX, y + fY}, {x + eY, y + eX}, {x - eY, y - eX}}};
  }

  std::array<AngleCircle, 4> circles;
  for (int k = 0; k < 4; ++k) {
    circles[k].centre = centres[k];
    circles[k].onFirst = Foot(centres[k], firstStart, firstEnd);
    circles[k].onSecond = Foot(centres[k], secondStart, secondEnd);
    // A huge radius or huge coordinates can make a centre or a foot infinite or NaN; the whole set
    // is then dropped rather than returned in part.
    if (!Finite(circles[k].centre) || !Finite(circles[k].onFirst) || !Finite(circles[k].onSecond)) {
      return std::nullopt;
    }
  }
  return circles;
}

AngleCirclesRun MoreAng(GeometryStore& store, std::string_view crossingItem, std::string_view sizeText, SizeIs sizeIs,
                        Shift shift) {
  AngleCirclesRun run;
  const auto refuseWith = [&run](Refusal refusal, bool clearSize, bool focusSize) {
    run.outcome = std::move(refusal);
    run.clearSize = clearSize;
    run.focusSize = focusSize;
    return run;
  };
  const auto refuse = [&refuseWith](std::string message, bool clearSize, bool focusSize) {
    return refuseWith(Refusal{std::move(message), MessageIcon::Exclamation}, clearSize, focusSize);
  };
  if (crossingItem.empty()) return refuse("No Angles Exist!", false, false);
  if (sizeText.empty()) return refuse("Enter Circle Diameter\r\nOr Radius!", false, true);
  auto records = store.Records();
  if (!records) return refuseWith(records.refusal(), false, false);
  int circles = 4;
  for (const std::string& record : records.value()) circles += ReadEntityRecord(record).circle;
  if (circles > kMaxCircles) {
    return refuse("Sorry. Only 12 Circles Can Be Created!\r\nThis Operation Would\r\n Require " + SignText(circles) +
                      " Circles.",
                  true, true);
  }
  const double size = LeadingNumber(sizeText);
  // A NaN or a positive infinite size passes this comparison and is refused by the finiteness
  // check that follows.
  if (size < kSmallestTangentCircle) return refuse("No Diameter less than .002 Allowed!", true, true);
  if (!std::isfinite(size)) return refuse("Enter Circle Diameter\r\nOr Radius!", true, true);

  // The two lines of the crossing from their records.
  const ParsedItem item = ParseIntersectionItem(crossingItem);
  const Outcome<RecordFields> first = ItemLine(records.value(), item.first);
  if (!first) return refuseWith(first.refusal(), false, false);
  const Outcome<RecordFields> second = ItemLine(records.value(), item.second);
  if (!second) return refuseWith(second.refusal(), false, false);
  const auto ends = [](const RecordFields& f) {
    return std::array<GeoPoint, 2>{GeoPoint{f.field[0], f.field[1]}, GeoPoint{f.field[2], f.field[3]}};
  };
  const auto a = ends(first.value());
  const auto b = ends(second.value());

  const double r = sizeIs == SizeIs::Diameter ? size / 2 : size;
  // Checked here so that parallel lines get their own message; any later nothing from AngleCircles
  // is reported as an overflow.
  if (Parallel(a[0], a[1], b[0], b[1])) {
    return refuse("Lines " + std::to_string(item.first) + " And " + std::to_string(item.second) + " Do Not Intersect.",
                  false, false);
  }
  // Lines that cross, whose circles' figures pass the range of a number.
  const auto built = AngleCircles(a[0], a[1], b[0], b[1], {item.x, item.y}, r);
  if (!built) return refuseWith(OverflowRefusal(), false, false);
  std::vector<EntityRecord> candidates;
  for (const AngleCircle& c : *built) {
    candidates.push_back(CircleTangentRecord(NumberField(2 * r), NumberField(c.centre.x), NumberField(c.centre.y),
                                             std::string(crossingItem), c.onFirst.x, c.onFirst.y, c.onSecond.x,
                                             c.onSecond.y));
  }
  auto numbers = store.AddRecords(std::move(candidates), shift);
  if (!numbers) return refuseWith(numbers.refusal(), false, false);
  run.outcome = AngleCirclesBuilt{numbers.value(), r, *built};
  run.clearSize = true;
  return run;
}

}  // namespace corvalen::geometry
