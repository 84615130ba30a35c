// The sine plate file "*.sin": five lines, the inputs as the window shows
// them: the centre spacing, "True" or "False" for "Regular", the same for
// "Compound", the required (or bottom) angle and the top angle (an empty
// line in a Regular file). A file may hold several groups of five; the
// window takes them in turn.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calculators/sine_plate/sine_solver.h"
#include "shell/files/input_file.h"
#include "shell/files/text_file.h"

namespace corvalen {

inline constexpr size_t kSineFileLines = 5;

// The five lines of a set-up.
std::vector<std::string> SineFileLines(const std::string& spacing, SineMode mode, const std::string& angle1,
                                       const std::string& angle2);

// A truth value as the file holds it: "True" or "False" in any letter case,
// or a number, true unless zero. Nothing for any other text.
std::optional<bool> SineTruthValue(std::string_view line);

// Judges one group (all five lines, or the lines before an empty one): the
// option lines that are present must be truth values and select exactly one
// angle type.
bool SineGroupValid(const std::vector<std::string>& lines);

// The angle type that a judged group selects; nothing when its option lines
// are missing.
std::optional<SineMode> SineGroupMode(const std::vector<std::string>& lines);

// Reads and judges a whole sine plate file.
InputFileRead ReadSineFile(const std::filesystem::path& path);

}  // namespace corvalen
