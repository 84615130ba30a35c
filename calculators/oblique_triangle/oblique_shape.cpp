/*
 * Builds both figure triangles: the fixed reference triangle, and the solved triangle scaled so
 * its longest side spans 2200 twips, with C placed from side b along the base and B placed from
 * side c and angle A.
 */
#include "oblique_shape.h"
#include "shell/conventions/dms.h"

#include <cmath>

namespace corvalen {
namespace {

constexpr double kBaseY = 2350.5;
constexpr double kLongestSide = 2200;

// A coordinate as the drawing receives it, in single precision.
double Single(double v) { return static_cast<double>(static_cast<float>(v)); }

}  // namespace

OblFigureTriangle OblReferenceTriangle() {
  OblFigureTriangle t;
  t.A = {750, kBaseY};
  t.B = {1850, 445.5};
  t.C = {2950, kBaseY};
  t.segments = {{{t.A, t.B}, {t.B, t.C}, {t.C, t.A}}};
  return t;
}

std::optional<OblFigureTriangle> OblScaledTriangle(const OblTriangle& result) {
  const double a = result.a;
  const double b = result.b;
  const double c = result.c;
  const double angleA = result.A;
  for (double side : {a, b, c})
    if (!(side > 0) || !std::isfinite(side)) return std::nullopt;
  if (!std::isfinite(angleA)) return std::nullopt;

  // e: drawn length of side b, d: of side c; the longest side becomes 2200.
  double e = 0;
  double d = 0;
  // Ties go to the earlier branch; one branch always applies once the sides passed the checks.
  // Example a=3, b=4, c=5: c is longest, so e = 4/5 × 2200 = 1760 and d = 2200.
  if (a >= b && a >= c) {
    e = b / a * kLongestSide;
    d = c / a * kLongestSide;
  } else if (b >= a && b >= c) {
    e = kLongestSide;
    d = c / b * kLongestSide;
  } else if (c >= a && c >= b) {
    e = b / c * kLongestSide;
    d = kLongestSide;
  }

  const double x0 = angleA > 105 ? 5000 : 4000;
  const double radians = angleA * kRadiansPerDegree;
  OblFigureTriangle t;
  t.A = {Single(x0), Single(kBaseY)};
  t.C = {Single(x0 + e), Single(kBaseY)};
  // The sine is subtracted because y grows downwards; angle A = 90 puts B straight above A at y =
  // 2350.5 - d.
  t.B = {Single(x0 + d * std::cos(radians)), Single(kBaseY - d * std::sin(radians))};
  t.segments = {{{t.A, t.C}, {t.C, t.B}, {t.B, t.A}}};
  return t;
}

}  // namespace corvalen
