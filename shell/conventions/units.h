// The inch/millimetre state of a calculator window.
#pragma once

#include <string>

namespace corvalen {

struct UnitsState {
  // Flags: the inputs were converted to millimetres / to inches.
  bool inMillimeters = false;
  bool inInches = false;
  // Enabled states of the Units items: "Inches To" and its "Millimeters",
  // "Millimeters To" and its "Inches".
  bool inchesTo = true;
  bool inchesToMillimeters = true;
  bool millimetersTo = true;
  bool millimetersToInches = true;

  // An edit of an input: both flags cleared, every item enabled.
  void Reset() { *this = UnitsState{}; }
  // The inputs were converted from inches to millimetres.
  void ConvertedToMillimeters() {
    inchesTo = inchesToMillimeters = false;
    millimetersTo = millimetersToInches = true;
    inMillimeters = true;
    inInches = false;
  }
  // The inputs were converted from millimetres to inches.
  void ConvertedToInches() {
    millimetersTo = millimetersToInches = false;
    inchesTo = inchesToMillimeters = true;
    inInches = true;
    inMillimeters = false;
  }
  // Enables the two parent items only ("Inches To", "Millimeters To").
  void EnableParents() { inchesTo = millimetersTo = true; }

  bool operator==(const UnitsState&) const = default;
};

enum class UnitInEffect { None, Inches, Millimeters };

// The unit the results are in, read from the enabled states of the two parent
// items: "Inches To" off means millimetres, "Millimeters To" off means inches.
UnitInEffect UnitOf(const UnitsState& state);

enum class UnitSuffixStyle {
  Short,   // "In", "MM"
  Long,    // "Inches", "Millimeters"
  Padded,  // " In ", " MM "
};

// The unit text after a window's results; empty while no conversion is in
// effect.
std::string UnitSuffix(const UnitsState& state, UnitSuffixStyle style = UnitSuffixStyle::Short);

inline constexpr double kMillimetersPerInch = 25.4;

}  // namespace corvalen
