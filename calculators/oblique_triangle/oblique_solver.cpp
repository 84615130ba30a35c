#include "oblique_solver.h"

#include <cmath>

#include "shell/conventions/dms.h"
#include "shell/conventions/number_text.h"

namespace corvalen {
namespace {

using Q = OblQuantity;
using F = OblFamily;

const std::array<KnownCase, 19> kCases = {{
    {1,
     "Angle A, Angle B, side a",
     {"Angle A", "Angle B", "Side a"},
     {Q::AngleA, Q::AngleB, Q::SideA},
     F::TwoAnglesSide},
    {2,
     "Angle A, Angle C, side a",
     {"Angle A", "Angle C", "Side a"},
     {Q::AngleA, Q::AngleC, Q::SideA},
     F::TwoAnglesSide},
    {3,
     "Angle B, Angle C, side a",
     {"Angle B", "Angle C", "Side a"},
     {Q::AngleB, Q::AngleC, Q::SideA},
     F::TwoAnglesSide},
    {4,
     "Angle A, Angle B, side b",
     {"Angle A", "Angle B", "Side b"},
     {Q::AngleA, Q::AngleB, Q::SideB},
     F::TwoAnglesSide},
    {5,
     "Angle A, Angle C, side b",
     {"Angle A", "Angle C", "Side b"},
     {Q::AngleA, Q::AngleC, Q::SideB},
     F::TwoAnglesSide},
    {6,
     "Angle B, Angle C, side b",
     {"Angle B", "Angle C", "Side b"},
     {Q::AngleB, Q::AngleC, Q::SideB},
     F::TwoAnglesSide},
    {7,
     "Angle A, Angle B, side c",
     {"Angle A", "Angle B", "Side c"},
     {Q::AngleA, Q::AngleB, Q::SideC},
     F::TwoAnglesSide},
    {8,
     "Angle A, Angle C, side c",
     {"Angle A", "Angle C", "Side c"},
     {Q::AngleA, Q::AngleC, Q::SideC},
     F::TwoAnglesSide},
    {9,
     "Angle B, Angle C, side c",
     {"Angle B", "Angle C", "Side c"},
     {Q::AngleB, Q::AngleC, Q::SideC},
     F::TwoAnglesSide},
    {10, "Angle A, side a, side b", {"Angle A", "Side a", "Side b"}, {Q::AngleA, Q::SideA, Q::SideB}, F::Ambiguous},
    {11, "Angle A, side a, side c", {"Angle A", "Side a", "Side c"}, {Q::AngleA, Q::SideA, Q::SideC}, F::Ambiguous},
    {12,
     "Angle A, side b, side c",
     {"Angle A", "Side b", "Side c"},
     {Q::AngleA, Q::SideB, Q::SideC},
     F::TwoSidesAngleBetween},
    {13, "Angle B, side a, side b", {"Angle B", "Side a", "Side b"}, {Q::AngleB, Q::SideA, Q::SideB}, F::Ambiguous},
    {14,
     "Angle B, side a, side c",
     {"Angle B", "Side a", "Side c"},
     {Q::AngleB, Q::SideA, Q::SideC},
     F::TwoSidesAngleBetween},
    {15, "Angle B, side b, side c", {"Angle B", "Side b", "Side c"}, {Q::AngleB, Q::SideB, Q::SideC}, F::Ambiguous},
    {16,
     "Angle C, side a, side b",
     {"Angle C", "Side a", "Side b"},
     {Q::AngleC, Q::SideA, Q::SideB},
     F::TwoSidesAngleBetween},
    {17, "Angle C, side a, side c", {"Angle C", "Side a", "Side c"}, {Q::AngleC, Q::SideA, Q::SideC}, F::Ambiguous},
    {18, "Angle C, side b, side c", {"Angle C", "Side b", "Side c"}, {Q::AngleC, Q::SideB, Q::SideC}, F::Ambiguous},
    {19, "Side a, side b, side c", {"Side a", "Side b", "Side c"}, {Q::SideA, Q::SideB, Q::SideC}, F::ThreeSides},
}};

// Turns the arctangent of the ambiguous family into degrees. A literal of 15
// significant digits, not RadToDeg: results depend on the difference.

// Sine and cosine of an angle in degrees.
double SinDeg(double degrees) { return Checked(std::sin(Mul(degrees, kRadiansPerDegree))); }
double CosDeg(double degrees) { return Checked(std::cos(Mul(degrees, kRadiansPerDegree))); }

// The angle whose cosine is x. A cosine of exactly 1 or -1 divides by 0; one
// beyond them takes the root of a negative number. Its radians become
// degrees by 180 / pi, as they always have.
double AngleFromCos(double x) {
  const double root = Sqrt(Sub(1, Mul(x, x)));
  return Mul(Sub(Div(kPi, 2), Atan(Div(x, root))), 180 / kPi);
}

// The side opposite angle X, from side k and its opposite angle K.
double SideBySines(double k, double X, double K) { return Div(Mul(k, SinDeg(X)), SinDeg(K)); }

// Third angle from the angle sum: 180 - (first + second).
double ThirdAngle(double first, double second) { return Sub(180, Add(first, second)); }

void SolveTwoAnglesSide(int number, OblTriangle& t) {
  switch (number) {
    case 1:
    case 4:
    case 7:
      t.C = ThirdAngle(t.A, t.B);
      break;
    case 2:
    case 5:
    case 8:
      t.B = ThirdAngle(t.A, t.C);
      break;
    default:  // 3, 6, 9
      t.A = ThirdAngle(t.B, t.C);
      break;
  }
  switch (number) {
    case 1:
    case 2:
    case 3:
      t.b = SideBySines(t.a, t.B, t.A);
      t.c = SideBySines(t.a, t.C, t.A);
      break;
    case 4:
    case 6:
      t.a = SideBySines(t.b, t.A, t.B);
      t.c = SideBySines(t.b, t.C, t.B);
      break;
    case 5:
      t.c = SideBySines(t.b, t.C, t.B);
      t.a = SideBySines(t.b, t.A, t.B);
      break;
    default:  // 7, 8, 9
      t.a = SideBySines(t.c, t.A, t.C);
      t.b = SideBySines(t.c, t.B, t.C);
      break;
  }
}

// The ambiguous family's roles: K the given angle, k its opposite side, m the
// other given side, X the angle opposite m, Y the third angle, y its side.
struct AmbiguousRoles {
  Q K, k, m, X, Y, y;
};

AmbiguousRoles RolesOf(int number) {
  switch (number) {
    case 10:
      return {Q::AngleA, Q::SideA, Q::SideB, Q::AngleB, Q::AngleC, Q::SideC};
    case 11:
      return {Q::AngleA, Q::SideA, Q::SideC, Q::AngleC, Q::AngleB, Q::SideB};
    case 13:
      return {Q::AngleB, Q::SideB, Q::SideA, Q::AngleA, Q::AngleC, Q::SideC};
    case 15:
      return {Q::AngleB, Q::SideB, Q::SideC, Q::AngleC, Q::AngleA, Q::SideA};
    case 17:
      return {Q::AngleC, Q::SideC, Q::SideA, Q::AngleA, Q::AngleB, Q::SideB};
    default:
      return {Q::AngleC, Q::SideC, Q::SideB, Q::AngleB, Q::AngleA, Q::SideA};  // 18
  }
}

// Returns false when the data admit no triangle.
bool SolveAmbiguous(int number, bool secondSolution, OblTriangle& t, OblSecondSolutionBox& box) {
  const AmbiguousRoles r = RolesOf(number);
  const double K = ValueOf(t, r.K);
  const double k = ValueOf(t, r.k);
  const double m = ValueOf(t, r.m);

  const double s = Div(Mul(m, SinDeg(K)), k);
  const bool admits = s <= 1 && s >= 0 && !(K >= 90 && k < m) && !(K >= 90 && k == m);
  if (!admits) return false;

  // Two triangles exist when the given angle is acute and its side the shorter.
  if (K < 90) box = k < m ? OblSecondSolutionBox::Enable : OblSecondSolutionBox::Disable;

  double X = 0;
  const double oneLessSquare = Add(Mul(-s, s), 1);
  if (oneLessSquare == 0) {
    X = 90;
    if (number == 11) box = OblSecondSolutionBox::Disable;
  } else {
    X = Mul(Atan(Div(s, Sqrt(oneLessSquare))), kDegreesPerRadian);
  }
  if (secondSolution) X = Sub(180, X);
  ValueOf(t, r.X) = X;

  const double Y = ThirdAngle(K, X);
  ValueOf(t, r.Y) = Y;
  ValueOf(t, r.y) = SideBySines(k, Y, K);
  return true;
}

// Third side by the law of cosines from sides p, q and the angle K between.
double SideByCosines(double p, double q, double K) {
  return Sqrt(Sub(Add(Mul(p, p), Mul(q, q)), Mul(Mul(Mul(2, p), q), CosDeg(K))));
}

// The cosine of the angle opposite `far`, between sides p and q:
// ((p² + q²) - far²) / (2 p q).
double CosineOf(double p, double q, double far) {
  return Div(Sub(Add(Mul(p, p), Mul(q, q)), Mul(far, far)), Mul(Mul(2, p), q));
}

void SolveTwoSidesAngleBetween(int number, OblTriangle& t) {
  switch (number) {
    case 12:
      t.a = SideByCosines(t.b, t.c, t.A);
      t.B = AngleFromCos(CosineOf(t.c, t.a, t.b));
      t.C = ThirdAngle(t.A, t.B);
      break;
    case 14:
      t.b = SideByCosines(t.c, t.a, t.B);
      t.C = AngleFromCos(CosineOf(t.a, t.b, t.c));
      t.A = ThirdAngle(t.C, t.B);
      break;
    default:  // 16
      t.c = SideByCosines(t.a, t.b, t.C);
      t.A = AngleFromCos(CosineOf(t.b, t.c, t.a));
      t.B = ThirdAngle(t.A, t.C);
      break;
  }
}

void SolveThreeSides(OblTriangle& t) {
  t.B = AngleFromCos(CosineOf(t.c, t.a, t.b));
  t.C = AngleFromCos(CosineOf(t.a, t.b, t.c));
  t.A = ThirdAngle(t.B, t.C);
}

}  // namespace

double& ValueOf(OblTriangle& t, OblQuantity q) {
  switch (q) {
    case Q::SideA:
      return t.a;
    case Q::SideB:
      return t.b;
    case Q::SideC:
      return t.c;
    case Q::AngleA:
      return t.A;
    case Q::AngleB:
      return t.B;
    case Q::AngleC:
      break;
  }
  return t.C;
}

double ValueOf(const OblTriangle& t, OblQuantity q) {
  OblTriangle copy = t;
  return ValueOf(copy, q);
}

const std::array<KnownCase, 19>& KnownCases() { return kCases; }

const KnownCase* FindKnownCase(std::string_view text) {
  for (const auto& c : kCases)
    if (c.text == text) return &c;
  return nullptr;
}

bool ObliqueFileFirstLine(const std::string& line) { return FindKnownCase(line) != nullptr; }

std::string OblFailureMessage(OblFailure failure) {
  return NotValidMessage("Solutions To An Oblique Triangle.", failure);
}

std::string OblMissingInputMessage(std::string_view labelCaption) {
  std::string text = "What is ";
  text += labelCaption;
  return text;
}

bool IsRealTriangle(const OblTriangle& t) { return t.a > 0 && t.b > 0 && t.c > 0 && t.A > 0 && t.B > 0 && t.C > 0; }

OblSolution SolveOblique(const KnownCase& knownCase, double v1, double v2, double v3, bool secondSolution) {
  OblSolution out;
  OblTriangle& t = out.triangle;
  const double values[3] = {v1, v2, v3};
  for (size_t i = 0; i < 3; ++i) ValueOf(t, knownCase.inputs[i]) = values[i];

  // A given value of 0 or less (or one that is no number) admits no triangle;
  // it is refused before any step could fail on it.
  for (double v : values) {
    if (!(v > 0)) {
      out.outcome = OblOutcome::NoSolution;
      return out;
    }
  }
  try {
    for (double v : values) Checked(v);
    switch (knownCase.family) {
      case F::TwoAnglesSide:
        SolveTwoAnglesSide(knownCase.number, t);
        break;
      case F::Ambiguous:
        if (!SolveAmbiguous(knownCase.number, secondSolution, t, out.secondSolutionBox)) {
          out.outcome = OblOutcome::NoSolution;
          return out;
        }
        break;
      case F::TwoSidesAngleBetween:
        SolveTwoSidesAngleBetween(knownCase.number, t);
        break;
      case F::ThreeSides:
        SolveThreeSides(t);
        break;
    }
    // A value at the very end of the range reads back past it once shown.
    for (double v : {t.a, t.b, t.c, t.A, t.B, t.C}) Shown(v);
  } catch (const CalcFault& fault) {
    out.outcome = OblOutcome::Failure;
    out.failure = fault.failure;
    return out;
  }
  out.outcome = IsRealTriangle(t) ? OblOutcome::Solved : OblOutcome::NoSolution;
  return out;
}

OblTriangle OblDisplayedValues(const OblTriangle& result, int places, bool anglesInDms) {
  OblTriangle shown = result;
  shown.a = DisplayRound(result.a, places);
  shown.b = DisplayRound(result.b, places);
  shown.c = DisplayRound(result.c, places);
  if (!anglesInDms) {
    shown.A = DisplayRound(result.A, places);
    shown.B = DisplayRound(result.B, places);
    shown.C = DisplayRound(result.C, places);
  }
  return shown;
}

OblMeasures MeasureOblique(const OblTriangle& displayed) {
  OblMeasures m;
  try {
    m.height = Mul(displayed.a, SinDeg(Sub(180, displayed.C)));
    // Halved before the product, which is the same number, so that an area
    // whose product alone passes the range is worked out.
    m.area = Mul(displayed.b, Mul(m.height, 0.5));
    m.perimeter = Add(Add(displayed.a, displayed.b), displayed.c);
    for (double v : {m.height, m.area, m.perimeter}) Shown(v);
  } catch (const CalcFault& fault) {
    m = OblMeasures{};
    m.failed = true;
    m.failure = fault.failure;
  }
  return m;
}

std::string OblUnitText(const UnitsState& units) {
  switch (UnitOf(units)) {
    case UnitInEffect::Inches:
      return "IN";
    case UnitInEffect::Millimeters:
      return "MM";
    case UnitInEffect::None:
      break;
  }
  return {};
}

OblStatusTexts OblStatusPanes(const OblMeasures& measures, std::string_view unitText) {
  auto pane = [&](const char* caption, double value) {
    std::string text = caption;
    text += PatternText(value, ".00000");
    text += ' ';
    text += unitText;
    return text;
  };
  return {pane("Area: ", measures.area), pane("Height: ", measures.height), pane("Perimeter: ", measures.perimeter)};
}

}  // namespace corvalen
