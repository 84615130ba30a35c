// A calculator's settings file in the current directory: one setting a line,
// in fixed order, read back by line position and rewritten whole.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "text_file.h"

namespace corvalen {

class SettingsFile {
 public:
  explicit SettingsFile(std::filesystem::path path) : path_(std::move(path)) {}

  const std::filesystem::path& path() const { return path_; }

  // The triangle form: the file is created empty when it is missing and its
  // lines are returned as they stand (none when it can't be read).
  std::vector<std::string> LoadCreatingEmpty() const;

  // The form with defaults: a file that is missing, unreadable or holds fewer
  // lines than `defaults` is written with the default lines, which are then
  // what is read. When the file can't be written the defaults still stand,
  // and `defaultsWritten` (when given) tells why.
  std::vector<std::string> LoadWithDefaults(const std::vector<std::string>& defaults,
                                            FileError* defaultsWritten = nullptr) const;

  // Rewrites the file whole.
  FileError Save(const std::vector<std::string>& lines) const;

 private:
  std::filesystem::path path_;
};

// Reads keyed lines in groups: line n of each group gives value n, read as
// the line without its first keyLengths[n] characters (the key itself is not
// compared); an empty line stops the reading, and a later group overwrites
// the values of the one before, also when the file ends inside it. A value
// that was never read is empty.
std::vector<std::string> ReadKeyedValues(const std::vector<std::string>& lines, const std::vector<size_t>& keyLengths);

// "1" to "15" stand as they are; anything else gives `fallback`.
std::string ValidRounding(const std::string& value, const std::string& fallback = "4");

// A flag value "-1" or "0" stands; anything else gives `fallback`.
std::string ValidFlag(const std::string& value, const std::string& fallback);

// The settings file of the two triangle windows: "DMS=", "Shape=", "Text="
// and "Rounding=" lines. A value that is not valid takes its default.
struct TriangleSettings {
  bool dms = false;
  bool shape = true;
  bool text = true;
  std::string rounding = "4";
  bool operator==(const TriangleSettings&) const = default;
};
TriangleSettings ReadTriangleSettings(const std::vector<std::string>& lines);
std::vector<std::string> TriangleSettingsLines(const TriangleSettings& settings);

}  // namespace corvalen
