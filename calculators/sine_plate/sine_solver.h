// The sine plate calculation: the height of the gauge-block buildup under one
// sine plate, or under each of two stacked plates, for a wanted angle and
// centre spacing; and the checks of the inputs before it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shell/conventions/units.h"

namespace corvalen {

// The two angle types: one plate, or two plates stacked.
enum class SineMode { Regular, Compound };

// Why a calculation stops before it computes.
enum class SineRefusal {
  None,
  Incomplete,     // "You Haven't Completed The Form"
  AngleAbove90,   // "Angle Must Be 90 Degrees Or Less"
  AngleNegative,  // "Angle Must Be 0 Degrees Or More"
  Spacing,        // "Center Spacing Must Be Greater Than Zero"
  Overflow,       // the overflow message: a spacing too large for a buildup
};

std::string_view SineRefusalMessage(SineRefusal refusal);

// An angle text as typed: missing when it is empty or exactly "0".
bool SineAngleMissing(std::string_view text);

// An angle text in degrees, minutes and seconds, turned into decimal
// degrees. `malformed` when it holds a degree sign but cannot be read;
// otherwise `text` holds the number text that replaces it (nothing when the
// text is no degrees text).
struct SineAngleRewrite {
  bool malformed = false;
  std::optional<std::string> text;
};
SineAngleRewrite RewriteDmsAngle(std::string_view text);

// An angle text once any degrees text has been rewritten: no number in it
// (a lone ".", letters) is an incomplete form; below 0 or above 90 degrees
// is refused. 90 itself passes.
SineRefusal JudgeSineAngle(std::string_view text);

// The centre-spacing text: empty is an incomplete form; a value that is not
// a number above 0 is refused; one too large for its buildup in millimetres
// to be a number is an overflow.
SineRefusal JudgeSineSpacing(std::string_view text);

// The buildups in inches, or millimetres when `factor` is 25.4.
struct SineBuildups {
  double bottom = 0;  // the single plate's buildup, or the bottom plate's
  double top = 0;     // the top plate's (Compound only)
};
// `a` the required (Regular) or bottom (Compound) angle and `b` the top
// angle in decimal degrees, `spacing` the centre spacing in inches.
SineBuildups SolveSinePlate(SineMode mode, double a, double b, double spacing, double factor);

// The factor of the unit view: 1 in the inch view, 25.4 in the millimetre
// view (read from the Units items, "Millimeters To" enabled and "Inches To"
// disabled).
double SineUnitFactor(const UnitsState& units);
// The unit text of the status pane: "Inches" or "Millimeters".
std::string SineUnitText(const UnitsState& units);

// An edit of an angle: both flags cleared, the Units menu back to the inch
// view ("Inches To" and its "Millimeters" enabled, "Millimeters To"
// disabled; its "Inches" keeps its state).
void SineAngleEdited(UnitsState& units);

// A buildup as shown: rounded to `places` decimals, every decimal written.
std::string SineBuildupText(double value, int places);

}  // namespace corvalen
