#include "geometry/model/angle_circles.h"

#include <cmath>
#include <string>

#include "shell/conventions/number_text.h"

namespace corvalen {
namespace {

// The direction angles of a line whose front end has the larger X (or, with
// equal X, the larger Y): phi from the vertical, theta the slope. A zero
// divisor gives an infinite quotient and 90 degrees.
void DirectionAngles(GeoPoint p, GeoPoint q, double& phi, double& theta) {
  const bool qFront = q.x > p.x || (q.x == p.x && q.y > p.y);
  const GeoPoint front = qFront ? q : p;
  const GeoPoint back = qFront ? p : q;
  const double dx = front.x - back.x;
  const double dy = front.y - back.y;
  phi = std::atan(dx / dy) * kAtnToDegrees;
  theta = std::atan(dy / dx) * kAtnToDegrees;
}

// A value written with ten decimals and read back.
double TenDecimals(double value) { return LeadingNumber(PatternText(value, ".0000000000")); }

// The foot of the perpendicular from `c` to the endless line through p and q.
GeoPoint Foot(GeoPoint c, GeoPoint p, GeoPoint q) {
  const double ux = q.x - p.x, uy = q.y - p.y;
  const double t = ((c.x - p.x) * ux + (c.y - p.y) * uy) / (ux * ux + uy * uy);
  return {p.x + ux * t, p.y + uy * t};
}

bool Finite(GeoPoint p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

std::optional<CrossingItem> ReadCrossingItem(std::string_view item) {
  const auto comma = item.find(',');
  const auto slash = item.find('/');
  const auto back = item.find('\\');
  if (comma == std::string_view::npos || slash == std::string_view::npos ||
      back == std::string_view::npos || slash < comma) {
    return std::nullopt;
  }
  CrossingItem out;
  const double first = LeadingNumber(item.substr(0, comma));
  const double second = LeadingNumber(item.substr(comma + 1, slash - comma - 1));
  if (!(std::fabs(first) < 1e9) || !(std::fabs(second) < 1e9)) return std::nullopt;
  out.firstLine = static_cast<int>(std::lround(first));
  out.secondLine = static_cast<int>(std::lround(second));
  out.crossing.x = LeadingNumber(item.substr(slash + 1, back > slash ? back - slash - 1 : 0));
  out.crossing.y = LeadingNumber(item.substr(back + 1));
  return out;
}

AngleCircleAngles AngleCircleAnglesOf(GeoPoint firstStart, GeoPoint firstEnd, GeoPoint secondStart,
                                      GeoPoint secondEnd, double r) {
  AngleCircleAngles g;
  DirectionAngles(firstStart, firstEnd, g.phi1, g.theta1);
  DirectionAngles(secondStart, secondEnd, g.phi2, g.theta2);
  g.a = std::fabs(g.phi1) + std::fabs(g.phi2);
  g.b = std::fabs(g.theta1) + std::fabs(g.theta2);
  const double p = std::fabs(g.b / 2) - std::fabs((g.theta1 + g.theta2) / 2);
  const double q = std::fabs(g.a / 2) - std::fabs((g.phi1 + g.phi2) / 2);
  if (TenDecimals(p) == 0 && TenDecimals(q) == 0) {
    g.sameSlope = true;
    g.a = std::fabs(std::fabs(g.phi1) - std::fabs(g.phi2));
    g.b = 180 - g.a;
  }
  const double degToRad = ConstructionDegToRad();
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
  const double cross = (firstEnd.x - firstStart.x) * (secondEnd.y - secondStart.y) -
                       (firstEnd.y - firstStart.y) * (secondEnd.x - secondStart.x);
  if (cross == 0) return std::nullopt;

  const AngleCircleAngles g = AngleCircleAnglesOf(firstStart, firstEnd, secondStart, secondEnd, r);
  const double degToRad = ConstructionDegToRad();
  const double mPhi = (g.phi1 + g.phi2) / 2;
  const double mTheta = (g.theta1 + g.theta2) / 2;
  const double eX = g.dB * std::cos(mPhi * degToRad);
  const double eY = g.dB * std::sin(mPhi * degToRad);
  const double fX = g.dA * std::cos(mTheta * degToRad);
  const double fY = g.dA * std::sin(mTheta * degToRad);
  const double x = crossing.x, y = crossing.y;

  std::array<GeoPoint, 4> centres;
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
    if (!Finite(circles[k].centre) || !Finite(circles[k].onFirst) || !Finite(circles[k].onSecond)) {
      return std::nullopt;
    }
  }
  return circles;
}

}  // namespace corvalen
