// The oblique triangle calculator's solution: the nineteen known-value cases,
// the case computations, the refusals and failures of a calculation, and the
// area, height and perimeter of a solved triangle.
//
// Naming: vertex A at the bottom left, B at the top, C at the bottom right;
// side a lies opposite angle A, b opposite B, c opposite C. Angles are in
// degrees; only sin, cos and atan work in radians.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "shell/conventions/checked_math.h"
#include "shell/conventions/units.h"

namespace corvalen {

// The six values of a triangle: sides a, b, c and angles A, B, C in degrees.
struct OblTriangle {
  double a = 0;
  double b = 0;
  double c = 0;
  double A = 0;
  double B = 0;
  double C = 0;

  bool operator==(const OblTriangle&) const = default;
};

enum class OblQuantity { SideA, SideB, SideC, AngleA, AngleB, AngleC };

inline constexpr bool IsAngle(OblQuantity q) {
  return q == OblQuantity::AngleA || q == OblQuantity::AngleB || q == OblQuantity::AngleC;
}

double& ValueOf(OblTriangle& t, OblQuantity q);
double ValueOf(const OblTriangle& t, OblQuantity q);

enum class OblFamily {
  TwoAnglesSide,         // cases 1-9
  Ambiguous,             // an angle, its opposite side and one more side
  TwoSidesAngleBetween,  // cases 12, 14, 16
  ThreeSides,            // case 19
};

// One entry of the case list: its text, the captions of the three input
// labels and the quantity that each input box carries.
struct KnownCase {
  int number = 0;  // 1-19, the position in the list
  std::string_view text;
  std::array<std::string_view, 3> labels;
  std::array<OblQuantity, 3> inputs;
  OblFamily family = OblFamily::TwoAnglesSide;

  // Input box 0, 1 or 2 takes an angle (degrees) / a length (the user's unit).
  bool InputIsAngle(int box) const { return IsAngle(inputs[static_cast<size_t>(box)]); }
  bool InputIsLength(int box) const { return !InputIsAngle(box); }
  // The quantity is one of the case's three known values.
  bool Gives(OblQuantity q) const { return inputs[0] == q || inputs[1] == q || inputs[2] == q; }
  // The case may have two solutions (the second-solution check box applies).
  bool MayHaveTwoSolutions() const { return family == OblFamily::Ambiguous; }
};

// The 19 cases in list order; the list starts on the first.
const std::array<KnownCase, 19>& KnownCases();

// The case whose text is exactly `text`, or nullptr.
const KnownCase* FindKnownCase(std::string_view text);

// The oblique triangle file: groups of four lines, the case text and the
// three input boxes; Open takes a file whose every group begins with a case
// text.
inline constexpr size_t kObliqueFileLines = 4;
bool ObliqueFileFirstLine(const std::string& line);

// The run-time failures a calculation reports, with their classic codes.
using OblFailure = CalcFailure;

// The failure message: three lines separated by a carriage return alone,
// "These Values Are Not Valid For Calculating", "Solutions To An Oblique
// Triangle." and "Error: " with the failure's name.
std::string OblFailureMessage(OblFailure failure);

// The message of a failure that has no name of its own.
inline constexpr std::string_view kOblUnknownErrorMessage = "An Unknown Error Has Ocurred";

// The refusal of data that admit no triangle.
inline constexpr std::string_view kOblNoSolutionMessage = "No Solution Exists for this Triangle.";

// The question for an empty input box: "What is " and its label's caption.
std::string OblMissingInputMessage(std::string_view labelCaption);

// What the calculation does to the enabled state of the second-solution check
// box. Whether it is ticked is never changed by solving.
enum class OblSecondSolutionBox { Unchanged, Enable, Disable };

enum class OblOutcome { Solved, NoSolution, Failure };

struct OblSolution {
  OblOutcome outcome = OblOutcome::Solved;
  // Solved: all six values, every one greater than 0. Otherwise the values
  // computed before the calculation stopped (the three given ones at least);
  // the rest are 0.
  OblTriangle triangle;
  OblFailure failure = OblFailure::Overflow;  // meaningful for Failure only
  OblSecondSolutionBox secondSolutionBox = OblSecondSolutionBox::Unchanged;
};

// Solves the case from its three input values (`v1`-`v3`, in the order of the
// case's input boxes, angles already in decimal degrees). `secondSolution`:
// the second-solution check box is ticked.
//
// No solution: an input of 0 or less, the ambiguous case's data admitting no
// triangle, or a computed value of 0 or less (no real triangle). An input too
// large for a double is an overflow failure.
OblSolution SolveOblique(const KnownCase& knownCase, double v1, double v2, double v3, bool secondSolution);

// True when all six values are greater than 0.
bool IsRealTriangle(const OblTriangle& t);

// The values a result display leaves behind: each value taken to `places`
// decimals as the display shows it; in degrees-minutes-seconds mode only the
// sides, the angles keeping their computed values.
OblTriangle OblDisplayedValues(const OblTriangle& result, int places, bool anglesInDms);

// Height on side b, area and perimeter of the displayed values:
// height = a sin(180 - C), area = b height / 2, perimeter = a + b + c.
struct OblMeasures {
  bool failed = false;
  OblFailure failure = OblFailure::Overflow;  // when failed
  double height = 0;
  double area = 0;
  double perimeter = 0;
};
OblMeasures MeasureOblique(const OblTriangle& displayed);

// "IN" after a conversion to inches, "MM" after one to millimetres, else "".
std::string OblUnitText(const UnitsState& units);

// The three status pane texts: "Area: ", "Height: ", "Perimeter: ", each
// followed by its value to five decimals, a blank and the unit text.
struct OblStatusTexts {
  std::string area;
  std::string height;
  std::string perimeter;
};
OblStatusTexts OblStatusPanes(const OblMeasures& measures, std::string_view unitText);

}  // namespace corvalen
