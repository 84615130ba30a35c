/*
 * Reads and writes the three geometry settings by line position. Value takes the number after a
 * fixed key length, rounds it and clamps it to its range, and falls back to the default on a bad
 * or missing line. Loading fills in the default lines before parsing.
 */
#include "geometry/workspace/geometry_settings.h"

#include <algorithm>
#include <cmath>

#include "shell/conventions/number_text.h"
#include "shell/files/settings_file.h"

namespace corvalen::geometry {
namespace {

// The value after a line's key, clamped; the default when the line is
// missing, shorter than its key or holds no number.
int Value(const std::vector<std::string>& lines, size_t index, size_t keyLength, int low, int high, int fallback) {
  // A missing line, or one shorter than its key, gives the default.
  if (index >= lines.size() || lines[index].size() < keyLength) return fallback;
  const std::string_view text = std::string_view(lines[index]).substr(keyLength);
  if (!HasLeadingNumber(text)) return fallback;
  // The number is rounded to a whole value, so "Rounding=3.6" reads as 4 and "Scroll=0" clamps up
  // to 1.
  const double value = std::round(LeadingNumber(text));
  // An infinite value becomes the high bound if positive; otherwise, including NaN, it becomes the
  // low bound, so the cast below never sees a value outside int.
  if (!std::isfinite(value)) return value > 0 ? high : low;
  return static_cast<int>(std::clamp(value, static_cast<double>(low), static_cast<double>(high)));
}

}  // namespace

const std::vector<std::string>& GeometrySettingsDefaults() {
  // These lines give the same values as the struct's own initialisers: 4, 5 and 5.
  static const std::vector<std::string> lines = {"Rounding=4", "Scroll=5", "Zoom=5"};
  return lines;
}

GeometrySettings ReadGeometrySettings(const std::vector<std::string>& lines) {
  // The fallbacks are taken from a default-built struct rather than from the default lines.
  const GeometrySettings defaults;
  GeometrySettings s;
  // The key lengths 9, 7 and 5 are the lengths of "Rounding=", "Scroll=" and "Zoom=".
  s.rounding = Value(lines, 0, 9, 0, 15, defaults.rounding);
  s.scroll = Value(lines, 1, 7, 1, 10, defaults.scroll);
  s.zoom = Value(lines, 2, 5, 1, 10, defaults.zoom);
  return s;
}

std::vector<std::string> GeometrySettingsLines(const GeometrySettings& s) {
  return {"Rounding=" + std::to_string(s.rounding), "Scroll=" + std::to_string(s.scroll),
          "Zoom=" + std::to_string(s.zoom)};
}

GeometrySettings LoadGeometrySettings(FileError* defaultsWritten) {
  // Even a file that was just filled with defaults goes through ReadGeometrySettings, so its
  // values are clamped like any other.
  return ReadGeometrySettings(
      SettingsFile(kGeometrySettingsFile).LoadWithDefaults(GeometrySettingsDefaults(), defaultsWritten));
}

}  // namespace corvalen::geometry
