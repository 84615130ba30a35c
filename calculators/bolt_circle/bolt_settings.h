// The bolt circle's files: the settings file "boltcirc.ini" and the user's
// bolt circle files "*.bcf".
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "calculators/bolt_circle/bolt_solver.h"

namespace corvalen {

inline constexpr const char* kBoltSettingsFile = "boltcirc.ini";

struct BoltSettings {
  std::string rounding = "4";
  std::array<std::string, 4> labels = {"X+", "Y+", "X-", "Y-"};
  BoltZero zero = BoltZero::Three;
  BoltDirection direction = BoltDirection::CounterClockwise;
  bool operator==(const BoltSettings&) const = default;
};

// The seven lines written when the file is missing or short.
const std::vector<std::string>& BoltDefaultLines();

// Reads the lines by position: the rounding after the first nine characters
// of line 1 ("1" to "15", else "4"), the labels whole, the zero position from
// the last two characters of line 6 and the direction from the last three of
// line 7 (the defaults when they name none).
BoltSettings ReadBoltSettings(const std::vector<std::string>& lines);

// "Rounding=4", the labels, "Time=  3", "Direction=  CCW".
std::vector<std::string> BoltSettingsLines(const BoltSettings& settings);

// A bolt circle file: six lines, the centre, the diameter, the hole count
// and the start angle as the boxes show them, then " 0 " or " 1 " for
// "Display Angles Only".
inline constexpr size_t kBoltFileLines = 6;
std::vector<std::string> BoltFileLines(const std::array<std::string, 5>& texts, bool anglesOnly);

// The state of "Display Angles Only" that a sixth line stands for: its whole
// number value 0 or 1, blanks around it allowed; nothing for any other line.
std::optional<bool> BoltFileCheckState(const std::string& line);

// A group of a bolt circle file the window can take: a sixth line, when the
// group has one, that is a state of the check box.
bool BoltFileGroupValid(const std::vector<std::string>& group);

}  // namespace corvalen
