/*
 * Checks the sine plate inputs and computes the buildups. An angle text goes through
 * RewriteDmsAngle before JudgeSineAngle, and SolveSinePlate runs only when both judges give None.
 * SineUnitFactor, SineUnitText and SineAngleEdited read or reset the shared UnitsState that
 * decides whether results are in inches or millimetres.
 */
#include "calculators/sine_plate/sine_solver.h"

#include <cmath>

#include "shell/conventions/checked_math.h"
#include "shell/conventions/dms.h"
#include "shell/conventions/number_text.h"

namespace corvalen {

std::string_view SineRefusalMessage(SineRefusal refusal) {
  switch (refusal) {
    case SineRefusal::None:
      return {};
    case SineRefusal::Incomplete:
      return "You Haven't Completed The Form";
    case SineRefusal::AngleAbove90:
      return "Angle Must Be 90 Degrees Or Less";
    case SineRefusal::AngleNegative:
      return "Angle Must Be 0 Degrees Or More";
    case SineRefusal::Spacing:
      return "Center Spacing Must Be Greater Than Zero";
    case SineRefusal::Overflow: {
      // It is static, so the returned string_view still points at live text after the function
      // returns; it is built on first use.
      static const std::string overflow = NotValidMessage("Solutions To A Sine Plate.");
      return overflow;
    }
  }
  return {};
}

// Only the exact text "0" counts as missing, so "0.0" is judged as a number.
bool SineAngleMissing(std::string_view text) { return text.empty() || text == "0"; }

SineAngleRewrite RewriteDmsAngle(std::string_view text) {
  SineAngleRewrite r;
  const DmsParse parsed = ParseDms(text);
  if (parsed.kind == DmsParse::Kind::Malformed) {
    r.malformed = true;
  } else if (parsed.kind == DmsParse::Kind::Value) {
    r.text = SignText(parsed.value);
  }
  return r;
}

SineRefusal JudgeSineAngle(std::string_view text) {
  // A lone "." or letters give no leading number, so the form is incomplete rather than refused.
  if (!HasLeadingNumber(text)) return SineRefusal::Incomplete;
  const double value = LeadingNumber(text);
  if (value < 0) return SineRefusal::AngleNegative;
  // 90 itself passes.
  if (value > 90) return SineRefusal::AngleAbove90;  // infinity too
  return SineRefusal::None;
}

SineRefusal JudgeSineSpacing(std::string_view text) {
  if (text.empty()) return SineRefusal::Incomplete;
  const double value = LeadingNumber(text);
  // The negated test refuses NaN as well as zero and negatives.
  if (!(value > 0)) return SineRefusal::Spacing;
  // Small enough that a buildup in millimetres is a number.
  if (!AllShown({value * kMillimetersPerInch})) return SineRefusal::Overflow;
  return SineRefusal::None;
}

SineBuildups SolveSinePlate(SineMode mode, double a, double b, double spacing, double factor) {
  const double degToRad = kRadiansPerDegree;
  SineBuildups r;
  if (mode == SineMode::Regular) {
    // For example, a = 30, spacing 5, factor 1: sin 30° = 0.5, so the buildup is 2.5 in; with
    // factor 25.4 it is 63.5 mm.
    r.bottom = std::sin(a * degToRad) * spacing * factor;
    return r;
  }
  r.top = std::sin(b * degToRad) * spacing * factor;
  // The bottom plate tilts to the angle whose tangent is the wanted angle's
  // tangent shortened by the top plate's tilt.
  const double theta = std::atan(std::cos(b * degToRad) * std::tan(a * degToRad)) * kDegreesPerRadian;
  r.bottom = std::sin(theta * degToRad) * spacing * factor;
  return r;
}

double SineUnitFactor(const UnitsState& units) {
  return UnitOf(units) == UnitInEffect::Millimeters ? kMillimetersPerInch : 1.0;
}

std::string SineUnitText(const UnitsState& units) {
  return UnitOf(units) == UnitInEffect::Millimeters ? "Millimeters" : "Inches";
}

void SineAngleEdited(UnitsState& units) {
  units.inMillimeters = false;
  units.inInches = false;
  units.inchesTo = true;
  units.inchesToMillimeters = true;
  units.millimetersTo = false;
}

// For example, 2.5 with 4 places shows as "2.5000".
std::string SineBuildupText(double value, int places) { return PatternText(value, DecimalPattern(places)); }

}  // namespace corvalen
