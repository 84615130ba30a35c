/*
 * Reads and writes the bolt circle's settings lines and the lines of a saved bolt circle file.
 * ReadBoltSettings picks values by line position and by characters counted from a line's end, so
 * padded and unpadded forms both read back. BoltSettingsLines writes the same positions in a fixed
 * form. For saved files, BoltFileLines writes the sixth line as " 0 " or " 1 ". BoltFileCheckState
 * trims that line back to a bool, and BoltFileGroupValid uses it to accept or reject each group.
 */
#include "calculators/bolt_circle/bolt_settings.h"

#include "shell/files/settings_file.h"

namespace corvalen {
namespace {

// Gives the last n characters, or the whole line when it is shorter: Tail("Time = 3", 2) is " 3".
std::string Tail(const std::string& line, size_t n) { return line.size() > n ? line.substr(line.size() - n) : line; }

// Strips blanks and tabs from both ends; a line of blanks alone gives an empty text.
std::string Trimmed(const std::string& s) {
  const size_t first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

}  // namespace

const std::vector<std::string>& BoltDefaultLines() {
  static const std::vector<std::string> lines = {"Rounding = 4", "X+", "Y+", "X-", "Y-", "Time = 3", "Direction = CCW"};
  return lines;
}

BoltSettings ReadBoltSettings(const std::vector<std::string>& lines) {
  BoltSettings s;
  // Stands in an empty text for a line the file lacks, so a short file falls through to the
  // defaults below.
  const auto line = [&lines](size_t i) { return i < lines.size() ? lines[i] : std::string{}; };
  const std::string first = line(0);
  // For the written "Rounding=4" the first nine characters are "Rounding=", leaving "4"; the
  // default "Rounding = 4" leaves "= 4", and a line of nine characters or fewer passes an empty
  // text to ValidRounding.
  s.rounding = ValidRounding(first.size() > 9 ? first.substr(9) : std::string{});
  for (size_t i = 0; i < 4; ++i)
    if (i + 1 < lines.size()) s.labels[i] = lines[i + 1];
  // Both "Time=  12" and "Time = 12" end in "12", and "Time=  3" ends in " 3", so either spacing
  // reads the same.
  const std::string time = Tail(line(5), 2);
  if (time == "12") {
    s.zero = BoltZero::Twelve;
  } else if (time == " 9") {
    s.zero = BoltZero::Nine;
  } else if (time == " 6") {
    s.zero = BoltZero::Six;
  } else {
    s.zero = BoltZero::Three;  // " 3", and a line that names none
  }
  // "Direction=  CW" ends in " CW"; "Direction=  CCW" ends in "CCW", and any other ending is
  // counter-clockwise.
  s.direction = Tail(line(6), 3) == " CW" ? BoltDirection::Clockwise : BoltDirection::CounterClockwise;
  return s;
}

std::vector<std::string> BoltSettingsLines(const BoltSettings& s) {
  // Indexed by the BoltZero value, so the order must follow the enum's Three, Twelve, Nine, Six.
  static constexpr const char* kTimes[] = {"3", "12", "9", "6"};
  std::vector<std::string> lines = {"Rounding=" + s.rounding};
  for (const std::string& label : s.labels) lines.push_back(label);
  // Two blanks keep a one-digit time at the position ReadBoltSettings reads: "Time=  9" ends in "
  // 9".
  lines.push_back(std::string("Time=  ") + kTimes[static_cast<size_t>(s.zero)]);
  lines.push_back(s.direction == BoltDirection::Clockwise ? "Direction=  CW" : "Direction=  CCW");
  return lines;
}

std::vector<std::string> BoltFileLines(const std::array<std::string, 5>& texts, bool anglesOnly) {
  std::vector<std::string> lines(texts.begin(), texts.end());
  // The blanks around the digit are trimmed away again by BoltFileCheckState.
  lines.push_back(anglesOnly ? " 1 " : " 0 ");
  return lines;
}

std::optional<bool> BoltFileCheckState(const std::string& line) {
  const std::string t = Trimmed(line);
  if (t == "0") return false;
  if (t == "1") return true;
  return std::nullopt;
}

bool BoltFileGroupValid(const std::vector<std::string>& group) {
  // A short group passes unchecked; only a full group's last line, index 5, must be "0" or "1".
  return group.size() < kBoltFileLines || BoltFileCheckState(group[kBoltFileLines - 1]).has_value();
}

}  // namespace corvalen
