/*
 * Solves a right triangle from any of nine pairs of given values, and measures the result for the
 * status bar. A case table gives each RightCase its list text, its input captions and the two
 * quantities its boxes hold. SolveRightInto stores the inputs through RightTriangle::Get, then
 * works out the other three values with the checked arithmetic; a step out of range throws
 * CalcFault, which becomes a Failure outcome. SolveRight runs it on a fresh triangle, and
 * MeasureRight and the pane texts turn the displayed, rounded sides into area and perimeter.
 */
#include "calculators/right_triangle/right_solver.h"

#include <cmath>

#include "shell/conventions/checked_math.h"
#include "shell/conventions/dms.h"
#include "shell/conventions/number_text.h"

namespace corvalen {

namespace {

using Q = RightQuantity;

// RightCaseInfoOf indexes this by the RightCase value, so the rows must stay in enum order. The
// first quantity of every row is a side; the second is a side or an angle.
const std::vector<RightCaseInfo> kCases = {
    {RightCase::SideCSideB, "Side c and side b", "Length of side c", "Length of side b", Q::C, Q::B},
    {RightCase::SideCSideA, "Side c and side a", "Length of side c", "Length of side a", Q::C, Q::A},
    {RightCase::SideBSideA, "Side b and side a", "Length of side b", "Length of side a", Q::B, Q::A},
    {RightCase::AngleBSideC, "Angle B and side c", "Length of side c", "Angle B", Q::C, Q::AngleB},
    {RightCase::AngleBSideB, "Angle B and side b", "Length of side b", "Angle B", Q::B, Q::AngleB},
    {RightCase::AngleBSideA, "Angle B and side a", "Length of side a", "Angle B", Q::A, Q::AngleB},
    {RightCase::AngleASideC, "Angle A and side c", "Length of side c", "Angle A", Q::C, Q::AngleA},
    {RightCase::AngleASideB, "Angle A and side b", "Length of side b", "Angle A", Q::B, Q::AngleA},
    {RightCase::AngleASideA, "Angle A and side a", "Length of side a", "Angle A", Q::A, Q::AngleA},
};

// The leg beside leg b under hypotenuse c (c > b > 0), sqrt(c * c - b * b);
// where a square would pass the range, or vanish below it, the same length
// from their ratio.
double Leg(double c, double b) {
  const double cc = c * c;
  const double bb = b * b;
  // isnormal is false for a square that overflowed to infinity or underflowed to zero or a
  // subnormal. Example: c = 5, b = 3 gives sqrt(25 - 9) = 4.
  if (std::isnormal(cc) && std::isnormal(bb)) return Sqrt(Sub(cc, bb));
  // c * sqrt((1 - r)(1 + r)) equals sqrt(c² - b²), because c² - b² = c²(1 - r²). Example: c =
  // 1e200, b = 6e199 squares past the range; r = 0.6, so c * sqrt(0.4 * 1.6) = 8e199.
  const double r = Div(b, c);
  return Mul(c, Sqrt(Mul(Sub(1, r), Add(1, r))));
}

}  // namespace

const std::vector<RightCaseInfo>& RightCases() { return kCases; }

// Relies on kCases being in enum order.
const RightCaseInfo& RightCaseInfoOf(RightCase which) { return kCases[static_cast<size_t>(which)]; }

// Linear search with an exact match; nullopt when no list item matches.
std::optional<RightCase> RightCaseFromText(std::string_view text) {
  for (const auto& info : kCases)
    if (info.text == text) return info.id;
  return std::nullopt;
}

bool RightFileFirstLine(const std::string& line) { return RightCaseFromText(line).has_value(); }

bool SecondIsAngle(RightCase which) {
  const Q second = RightCaseInfoOf(which).second;
  return second == Q::AngleB || second == Q::AngleA;
}

double RightTriangle::Get(RightQuantity q) const {
  switch (q) {
    case Q::C:
      return c;
    case Q::B:
      return b;
    case Q::A:
      return a;
    case Q::AngleB:
      return angleB;
    case Q::AngleA:
      return angleA;
  }
  return 0;
}

// C and any value outside the five fall through to c.
double& RightTriangle::Get(RightQuantity q) {
  switch (q) {
    case Q::B:
      return b;
    case Q::A:
      return a;
    case Q::AngleB:
      return angleB;
    case Q::AngleA:
      return angleA;
    case Q::C:
      break;
  }
  return c;
}

RightOutcome SolveRightInto(RightCase which, double first, double second, RightTriangle& w) {
  // NaN is caught here before the sign test, since NaN <= 0 is false. Neither test stores anything
  // in w.
  if (!std::isfinite(first) || !std::isfinite(second)) return {RightResult::Failure};
  if (first <= 0 || second <= 0) return {RightResult::NoSolution};

  const RightCaseInfo& info = RightCaseInfoOf(which);
  // The inputs are stored before the per-case checks, so a NoSolution from those checks still
  // leaves the inputs in w.
  w.Get(info.first) = first;
  w.Get(info.second) = second;

  const double d = kRadiansPerDegree;
  const double k = kDegreesPerRadian;
  // Each value is stored once it is worked out: a step that fails leaves
  // the working values as the steps before it stored them.
  try {
    switch (which) {
      case RightCase::SideCSideB:
        // The negated test also rejects a hypotenuse equal to the leg, which would leave a leg of
        // 0.
        if (!(w.c > w.b)) return {RightResult::NoSolution};
        w.a = Leg(w.c, w.b);
        // Each angle comes from its own arctangent rather than from 90 minus the other. Example: c
        // = 5, b = 3 gives a = 4, B = atan(0.75) ≈ 36.87, A = atan(4/3) ≈ 53.13.
        w.angleB = Mul(Atan(Div(w.b, w.a)), k);
        w.angleA = Mul(Atan(Div(w.a, w.b)), k);
        break;
      case RightCase::SideCSideA:
        if (!(w.c > w.a)) return {RightResult::NoSolution};
        w.b = Leg(w.c, w.a);
        w.angleB = Mul(Atan(Div(w.b, w.a)), k);
        w.angleA = Mul(Atan(Div(w.a, w.b)), k);
        break;
      case RightCase::SideBSideA:
        w.c = Checked(Hypotenuse(w.b, w.a));
        w.angleB = Mul(Atan(Div(w.b, w.a)), k);
        w.angleA = Mul(Atan(Div(w.a, w.b)), k);
        break;
      case RightCase::AngleBSideC:
        // An angle of exactly kRightAngleBound is still accepted. Example: B = 30, c = 10 gives b
        // = 5, a ≈ 8.660, A = 60.
        if (w.angleB > kRightAngleBound) return {RightResult::NoSolution};
        w.b = Mul(w.c, Checked(std::sin(Mul(w.angleB, d))));
        w.a = Mul(w.c, Checked(std::cos(Mul(w.angleB, d))));
        w.angleA = Sub(90, w.angleB);
        break;
      case RightCase::AngleBSideB:
        if (w.angleB > kRightAngleBound) return {RightResult::NoSolution};
        // Example: B = 30, b = 5 gives c = 5 / 0.5 = 10, a = 5 / tan 30 ≈ 8.660.
        w.c = Div(w.b, Checked(std::sin(Mul(w.angleB, d))));
        w.a = Div(w.b, Checked(std::tan(Mul(w.angleB, d))));
        w.angleA = Sub(90, w.angleB);
        break;
      case RightCase::AngleBSideA:
        if (w.angleB > kRightAngleBound) return {RightResult::NoSolution};
        // Example: B = 30, a ≈ 8.660 gives c = a / cos 30 = 10, b = a × tan 30 = 5.
        w.c = Div(w.a, Checked(std::cos(Mul(w.angleB, d))));
        w.b = Mul(w.a, Checked(std::tan(Mul(w.angleB, d))));
        w.angleA = Sub(90, w.angleB);
        break;
      case RightCase::AngleASideC:
        if (w.angleA > kRightAngleBound) return {RightResult::NoSolution};
        // The angle A cases mirror the angle B cases with sine and cosine swapped, since A lies
        // opposite a.
        w.b = Mul(w.c, Checked(std::cos(Mul(w.angleA, d))));
        w.a = Mul(w.c, Checked(std::sin(Mul(w.angleA, d))));
        w.angleB = Sub(90, w.angleA);
        break;
      case RightCase::AngleASideB:
        if (w.angleA > kRightAngleBound) return {RightResult::NoSolution};
        w.c = Div(w.b, Checked(std::cos(Mul(w.angleA, d))));
        w.a = Mul(w.b, Checked(std::tan(Mul(w.angleA, d))));
        w.angleB = Sub(90, w.angleA);
        break;
      case RightCase::AngleASideA:
        if (w.angleA > kRightAngleBound) return {RightResult::NoSolution};
        w.c = Div(w.a, Checked(std::sin(Mul(w.angleA, d))));
        w.b = Div(w.a, Checked(std::tan(Mul(w.angleA, d))));
        w.angleB = Sub(90, w.angleA);
        break;
    }
    // A value at the very end of the range reads back past it once shown.
    for (double v : {w.c, w.b, w.a, w.angleB, w.angleA}) Shown(v);
  } catch (const CalcFault& fault) {
    // The fault names the failure for the message; whatever the case stored before the failing
    // step stays in w.
    return {RightResult::Failure, fault.failure};
  }
  return {RightResult::Solved};
}

RightSolve SolveRight(RightCase which, double first, double second) {
  RightTriangle work;
  // The kind of failure and the partial values are dropped; callers see only no solution.
  if (!SolveRightInto(which, first, second, work).Solved()) return std::nullopt;
  return work;
}

std::optional<RightMeasures> MeasureRight(const RightTriangle& solved, int places) {
  // The sides are rounded as the display rounds them, so area and perimeter agree with the boxes
  // on show.
  const double c = DisplayRound(solved.c, places);
  const double b = DisplayRound(solved.b, places);
  const double a = DisplayRound(solved.a, places);
  const RightMeasures m{RightArea(b, a), RightPerimeter(c, b, a)};
  if (!AllShown({m.area, m.perimeter})) return std::nullopt;
  return m;
}

// Halved before the product, which is the same number, so that the area of
// legs whose product alone passes the range is worked out.
double RightArea(double b, double a) { return b * (a * 0.5); }

double RightPerimeter(double c, double b, double a) { return c + b + a; }

std::string AreaPaneText(double area, const std::string& unitSuffix) {
  // Five decimals always; example: area 6 with suffix "MM" reads "Area: 6.00000 MM".
  return "Area: " + PatternText(area, ".00000") + " " + unitSuffix;
}

std::string PerimeterPaneText(double perimeter, const std::string& unitSuffix) {
  return "Perimeter: " + PatternText(perimeter, ".00000") + " " + unitSuffix;
}

}  // namespace corvalen
