// "geometry.ini": the geometry workspace's settings, three lines
// "Rounding=", "Scroll=", "Zoom=" read by line position.
#pragma once

#include <string>
#include <vector>

#include "shell/files/text_file.h"

namespace corvalen::geometry {

inline constexpr const char* kGeometrySettingsFile = "geometry.ini";

struct GeometrySettings {
  int rounding = 4;  // decimal places of the report, 0 to 15
  int scroll = 5;    // scroll speed, 1 to 10
  int zoom = 5;      // zoom scale, 1 to 10

  // The arrow keys' step in drawing units and the zoom step's factor.
  double ScrollStep() const { return scroll * 0.01; }
  float ZoomMultiplier() const { return static_cast<float>(zoom * 0.09 + 1.1); }
  bool operator==(const GeometrySettings&) const = default;
};

// The default lines, written when the file is missing or short.
const std::vector<std::string>& GeometrySettingsDefaults();

// The three values of the file's lines: each the whole number after its key
// (the text after the line's first "=", or after the key's length where
// there is none), clamped to its range; a line that holds no number, or is
// missing, gives its default.
GeometrySettings ReadGeometrySettings(const std::vector<std::string>& lines);

// The file's three lines for the values.
std::vector<std::string> GeometrySettingsLines(const GeometrySettings& settings);

// Loads the file from the current directory, writing the default lines when
// it is missing or holds fewer than three lines; `defaultsWritten` (when
// given) tells why that write failed.
GeometrySettings LoadGeometrySettings(FileError* defaultsWritten = nullptr);

}  // namespace corvalen::geometry
