/*
 * Works out which unit the results are in from the two parent item flags, and turns that unit into
 * the text shown after a window's results in one of three styles.
 */
#include "units.h"

namespace corvalen {

UnitInEffect UnitOf(const UnitsState& state) {
  if (state.inchesTo && !state.millimetersTo) return UnitInEffect::Inches;
  if (!state.inchesTo && state.millimetersTo) return UnitInEffect::Millimeters;
  // Both parent items enabled, as after Reset, or both disabled, gives no unit.
  return UnitInEffect::None;
}

std::string UnitSuffix(const UnitsState& state, UnitSuffixStyle style) {
  switch (UnitOf(state)) {
    case UnitInEffect::None:
      return {};
    case UnitInEffect::Inches:
      return style == UnitSuffixStyle::Short ? "In" : style == UnitSuffixStyle::Long ? "Inches" : " In ";
    case UnitInEffect::Millimeters:
      return style == UnitSuffixStyle::Short ? "MM" : style == UnitSuffixStyle::Long ? "Millimeters" : " MM ";
  }
  // Reached only by a value outside the enum's three members.
  return {};
}

}  // namespace corvalen
