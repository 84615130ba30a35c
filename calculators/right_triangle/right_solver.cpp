#include "calculators/right_triangle/right_solver.h"

#include <cmath>

#include "shell/conventions/dms.h"
#include "shell/conventions/number_text.h"

namespace corvalen {

namespace {

using Q = RightQuantity;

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

// The arithmetic of a case, step by step. A step whose result is not a
// finite number (an overflow, a division by zero) or the square root of a
// negative number marks the whole computation failed; a value is stored only
// while nothing has failed, so the working values never take a bad result.
class Steps {
 public:
  double Mul(double x, double y) { return Check(x * y); }
  double Div(double x, double y) {
    if (y == 0) {
      failed_ = true;
      return 0;
    }
    return Check(x / y);
  }
  double Add(double x, double y) { return Check(x + y); }
  double Sub(double x, double y) { return Check(x - y); }
  double Sqrt(double x) {
    if (x < 0) failed_ = true;
    return Check(std::sqrt(x));
  }
  double Atan(double x) { return Check(std::atan(x)); }
  double Sin(double x) { return Check(std::sin(x)); }
  double Cos(double x) { return Check(std::cos(x)); }
  double Tan(double x) { return Check(std::tan(x)); }

  // Stores `value` into `slot` unless a step has failed; true when stored.
  bool Store(double& slot, double value) {
    if (failed_) return false;
    slot = value;
    return true;
  }

 private:
  double Check(double v) {
    if (!std::isfinite(v)) failed_ = true;
    return v;
  }
  bool failed_ = false;
};

}  // namespace

const std::vector<RightCaseInfo>& RightCases() { return kCases; }

const RightCaseInfo& RightCaseInfoOf(RightCase which) { return kCases[static_cast<size_t>(which)]; }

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

bool SolveRightInto(RightCase which, double first, double second, RightTriangle& w) {
  if (!std::isfinite(first) || !std::isfinite(second) || first <= 0 || second <= 0) return false;

  const RightCaseInfo& info = RightCaseInfoOf(which);
  w.Get(info.first) = first;
  w.Get(info.second) = second;

  const double d = kRadiansPerDegree;
  const double k = kDegreesPerRadian;
  Steps s;

  switch (which) {
    case RightCase::SideCSideB:
      if (!(w.c > w.b)) return false;
      return s.Store(w.a, s.Sqrt(s.Sub(s.Mul(w.c, w.c), s.Mul(w.b, w.b)))) &&
             s.Store(w.angleB, s.Mul(s.Atan(s.Div(w.b, w.a)), k)) &&
             s.Store(w.angleA, s.Mul(s.Atan(s.Div(w.a, w.b)), k));
    case RightCase::SideCSideA:
      if (!(w.c > w.a)) return false;
      return s.Store(w.b, s.Sqrt(s.Sub(s.Mul(w.c, w.c), s.Mul(w.a, w.a)))) &&
             s.Store(w.angleB, s.Mul(s.Atan(s.Div(w.b, w.a)), k)) &&
             s.Store(w.angleA, s.Mul(s.Atan(s.Div(w.a, w.b)), k));
    case RightCase::SideBSideA:
      return s.Store(w.c, s.Sqrt(s.Add(s.Mul(w.b, w.b), s.Mul(w.a, w.a)))) &&
             s.Store(w.angleB, s.Mul(s.Atan(s.Div(w.b, w.a)), k)) &&
             s.Store(w.angleA, s.Mul(s.Atan(s.Div(w.a, w.b)), k));
    case RightCase::AngleBSideC:
      if (w.angleB > kRightAngleBound) return false;
      return s.Store(w.b, s.Mul(w.c, s.Sin(s.Mul(w.angleB, d)))) &&
             s.Store(w.a, s.Mul(w.c, s.Cos(s.Mul(w.angleB, d)))) && s.Store(w.angleA, s.Sub(90, w.angleB));
    case RightCase::AngleBSideB:
      if (w.angleB > kRightAngleBound) return false;
      return s.Store(w.c, s.Div(w.b, s.Sin(s.Mul(w.angleB, d)))) &&
             s.Store(w.a, s.Div(w.b, s.Tan(s.Mul(w.angleB, d)))) && s.Store(w.angleA, s.Sub(90, w.angleB));
    case RightCase::AngleBSideA:
      if (w.angleB > kRightAngleBound) return false;
      return s.Store(w.c, s.Div(w.a, s.Cos(s.Mul(w.angleB, d)))) &&
             s.Store(w.b, s.Mul(w.a, s.Tan(s.Mul(w.angleB, d)))) && s.Store(w.angleA, s.Sub(90, w.angleB));
    case RightCase::AngleASideC:
      if (w.angleA > kRightAngleBound) return false;
      return s.Store(w.b, s.Mul(w.c, s.Cos(s.Mul(w.angleA, d)))) &&
             s.Store(w.a, s.Mul(w.c, s.Sin(s.Mul(w.angleA, d)))) && s.Store(w.angleB, s.Sub(90, w.angleA));
    case RightCase::AngleASideB:
      if (w.angleA > kRightAngleBound) return false;
      return s.Store(w.c, s.Div(w.b, s.Cos(s.Mul(w.angleA, d)))) &&
             s.Store(w.a, s.Mul(w.b, s.Tan(s.Mul(w.angleA, d)))) && s.Store(w.angleB, s.Sub(90, w.angleA));
    case RightCase::AngleASideA:
      if (w.angleA > kRightAngleBound) return false;
      return s.Store(w.c, s.Div(w.a, s.Sin(s.Mul(w.angleA, d)))) &&
             s.Store(w.b, s.Div(w.a, s.Tan(s.Mul(w.angleA, d)))) && s.Store(w.angleB, s.Sub(90, w.angleA));
  }
  return false;
}

RightSolve SolveRight(RightCase which, double first, double second) {
  RightTriangle work;
  if (!SolveRightInto(which, first, second, work)) return std::nullopt;
  return work;
}

double RightArea(double b, double a) { return b * a * 0.5; }

double RightPerimeter(double c, double b, double a) { return c + b + a; }

std::string AreaPaneText(double area, const std::string& unitSuffix) {
  return "Area: " + PatternText(area, ".00000") + " " + unitSuffix;
}

std::string PerimeterPaneText(double perimeter, const std::string& unitSuffix) {
  return "Perimeter: " + PatternText(perimeter, ".00000") + " " + unitSuffix;
}

}  // namespace corvalen
