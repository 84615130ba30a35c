/*
 * Builds and judges the lines of a sine plate file. SineFileLines turns a set-up into its five
 * lines. On reading, SineTruthValue reads an option line as a truth value, SineGroupValid refuses
 * a group whose option lines are unreadable or do not select exactly one angle type, and
 * SineGroupMode picks the type. ReadSineFile gives the group size and SineGroupValid to the shared
 * input-file reader.
 */
#include "calculators/sine_plate/sine_file.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace corvalen {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// `word` must be lower case: only `text` is lowered, so "TRUE" matches "true", but a word with a
// capital would match nothing.
bool SameWord(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
  return true;
}

}  // namespace

std::vector<std::string> SineFileLines(const std::string& spacing, SineMode mode, const std::string& angle1,
                                       const std::string& angle2) {
  const bool regular = mode == SineMode::Regular;
  // A Regular set-up writes an empty fifth line, so its top angle is never saved.
  return {spacing, regular ? "True" : "False", regular ? "False" : "True", angle1, regular ? std::string() : angle2};
}

std::optional<bool> SineTruthValue(std::string_view line) {
  const std::string_view s = Trim(line);
  if (SameWord(s, "true")) return true;
  if (SameWord(s, "false")) return false;
  // A number, the whole text of it.
  std::string_view digits = s;
  // The sign is dropped because only zero against non-zero matters. The first character must then
  // be a digit or ".", so spellings such as "inf" or "nan", which from_chars would accept, give
  // nothing. For example, "-2" reads as true.
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
  if (digits.empty() || !(std::isdigit(static_cast<unsigned char>(digits.front())) || digits.front() == '.'))
    return std::nullopt;
  double value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Any text after the number, as in "1x", makes the line no truth value.
  if (end != digits.data() + digits.size()) return std::nullopt;
  // For example, "1e999" is true.
  if (ec == std::errc::result_out_of_range) return true;  // beyond a double, but not zero
  if (ec != std::errc{} || std::isnan(value)) return std::nullopt;
  return value != 0;
}

bool SineGroupValid(const std::vector<std::string>& lines) {
  // With fewer than two lines there is no option line to judge.
  if (lines.size() < 2) return true;
  const std::optional<bool> regular = SineTruthValue(lines[1]);
  if (!regular) return false;
  // With only "Regular" present, the group is valid only when it reads true.
  if (lines.size() < 3) return *regular;  // "Regular" cleared and nothing selected in its place
  const std::optional<bool> compound = SineTruthValue(lines[2]);
  // For example, "True"/"False" and "0"/"1" pass; "True"/"True" and "False"/"False" fail.
  return compound && *regular != *compound;
}

std::optional<SineMode> SineGroupMode(const std::vector<std::string>& lines) {
  if (lines.size() < 2) return std::nullopt;
  // An unreadable "Regular" line counts as false and gives Compound.
  return SineTruthValue(lines[1]).value_or(false) ? SineMode::Regular : SineMode::Compound;
}

InputFileRead ReadSineFile(const std::filesystem::path& path) {
  return ReadInputFile(path, kSineFileLines, {}, SineGroupValid);
}

}  // namespace corvalen
