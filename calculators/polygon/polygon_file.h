// Polygon files "*.pgf": seven lines, the inputs as the window shows them:
// the number of sides; "Inscribed", "Circumscribed", "Across Flats",
// "Across 1 Flat", "Across 1 Flat and 1 Sharp Corner" each "True" or
// "False"; the dimension. A file may hold several groups of seven; an empty
// line ends the reading.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/files/input_file.h"

namespace corvalen {

inline constexpr size_t kPolygonFileLines = 7;
inline constexpr const char* kPolygonFileFilter = "Polygon Files(*.pgf)|*.pgf";

// The inputs of one group.
struct PolygonFileInputs {
  std::string sides;
  bool inscribed = false;
  bool circumscribed = false;
  bool acrossFlats = false;
  bool oneFlat = false;
  bool flatAndCorner = false;
  std::string dimension;
};

std::vector<std::string> PolygonFileLines(const PolygonFileInputs& inputs);

// A truth value of a file: "True" or "False" in any case, or a number (0 is
// false). None for anything else.
std::optional<bool> TruthValue(const std::string& line);

// The number of sides as its number: a count typed with leading zeros
// ("008") without them ("8"); any other text as it is.
std::string SidesText(std::string_view text);

// A number of sides that the window takes: the digits of a count from 3 to
// 36, leading zeros allowed.
bool PolygonSidesLineValid(const std::string& line);

// A group (complete, or the lines before an empty line): its option lines
// are truth values, and each option group has exactly one option selected
// (a group cut short by an empty line at most one).
bool PolygonGroupValid(const std::vector<std::string>& lines);

// Reads and judges a whole polygon file.
InputFileRead ReadPolygonFile(const std::filesystem::path& path);

}  // namespace corvalen
