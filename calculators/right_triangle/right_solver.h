// Solving a right triangle from two known values.
//
// The right angle is at vertex C; leg a runs vertically from C up to B, leg b
// horizontally from C to A, the hypotenuse c from A to B. Angle A lies
// opposite a and angle B opposite b, so A + B = 90. Angles are decimal
// degrees.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/conventions/checked_math.h"

namespace corvalen {

// The nine cases of the case list, in list order.
enum class RightCase {
  SideCSideB,
  SideCSideA,
  SideBSideA,
  AngleBSideC,
  AngleBSideB,
  AngleBSideA,
  AngleASideC,
  AngleASideB,
  AngleASideA,
};

// The five quantities of a right triangle.
enum class RightQuantity { C, B, A, AngleB, AngleA };

struct RightCaseInfo {
  RightCase id;
  std::string_view text;         // the list item, "Side c and side b"
  std::string_view firstLabel;   // caption of the first input box
  std::string_view secondLabel;  // caption of the second input box
  RightQuantity first;           // what the first box holds
  RightQuantity second;          // what the second box holds
};

// The nine cases in list order.
const std::vector<RightCaseInfo>& RightCases();

const RightCaseInfo& RightCaseInfoOf(RightCase which);

// The case whose text is exactly `text` (capitals and blanks included).
std::optional<RightCase> RightCaseFromText(std::string_view text);

// The right triangle file: groups of three lines, the case text and the two
// input boxes; Open takes a file whose every group begins with a case text.
inline constexpr size_t kRightFileLines = 3;
bool RightFileFirstLine(const std::string& line);

// True for the six cases whose second box holds an angle.
bool SecondIsAngle(RightCase which);

// The largest angle the angle cases accept.
inline constexpr double kRightAngleBound = 89.99999;

struct RightTriangle {
  double c = 0;
  double b = 0;
  double a = 0;
  double angleB = 0;
  double angleA = 0;

  double Get(RightQuantity q) const;
  double& Get(RightQuantity q);
  bool operator==(const RightTriangle&) const = default;
};

// A solution, or nothing when the triangle has none or its arithmetic fails.
using RightSolve = std::optional<RightTriangle>;

// Solves `which` from the values of the two input boxes (decimal numbers,
// angles in degrees). No solution when an input is 0 or less, when the
// hypotenuse is not strictly longer than the given leg, or when the given
// angle is above kRightAngleBound.
RightSolve SolveRight(RightCase which, double first, double second);

enum class RightResult { Solved, NoSolution, Failure };
struct RightOutcome {
  RightResult result = RightResult::Solved;
  // Failure: an input or a step that is no number within range (a text
  // read past the range included), named as the message names it.
  CalcFailure failure = CalcFailure::Overflow;
  bool Solved() const { return result == RightResult::Solved; }
};

// The same computation on the window's working values: the two inputs and
// then each computed value are stored in `work` one after the other, so that
// after a failure `work` holds what the case had stored before it stopped
// (an input that is 0 or less, or past the range, stops before anything is
// stored). Where the squares of the sides would pass the range of a number,
// or vanish below it, the sides are worked out without them.
RightOutcome SolveRightInto(RightCase which, double first, double second, RightTriangle& work);

// What the window's message names the solving.
inline constexpr std::string_view kRightSolving = "Solutions To A Right Triangle.";

// Area and perimeter of the status bar, from the sides as displayed.
double RightArea(double b, double a);
double RightPerimeter(double c, double b, double a);

// Area and perimeter of a solution, from its sides as the display rounds
// them to `places`; nothing when either passes the range of a number.
struct RightMeasures {
  double area = 0;
  double perimeter = 0;
};
std::optional<RightMeasures> MeasureRight(const RightTriangle& solved, int places);

// "Area: 6.00000 MM"; with an empty suffix the text ends in the blank.
std::string AreaPaneText(double area, const std::string& unitSuffix);
// "Perimeter: 12.00000 MM"; likewise.
std::string PerimeterPaneText(double perimeter, const std::string& unitSuffix);

}  // namespace corvalen
