/*
 * Reads and writes the lines of the settings file at path_ through the text-file routines, and
 * picks values out of those lines by position, checking each against the texts its setting allows.
 */
#include "settings_file.h"

namespace corvalen {

std::vector<std::string> SettingsFile::LoadCreatingEmpty() const {
  CreateIfMissing(path_);
  // The file is created empty first, so a missing file gives no lines; any read failure also gives
  // none.
  TextFile f = ReadTextFile(path_);
  if (!f.ok()) return {};
  return f.lines;
}

std::vector<std::string> SettingsFile::LoadWithDefaults(const std::vector<std::string>& defaults) const {
  TextFile f = ReadTextFile(path_);
  // A file with fewer lines than the defaults is replaced by the defaults.
  if (f.ok() && f.lines.size() >= defaults.size()) return f.lines;
  Save(defaults);
  return defaults;
}

FileError SettingsFile::Save(const std::vector<std::string>& lines) const {
  return WriteTextFile(path_, lines);
}

std::vector<std::string> ReadKeyedValues(const std::vector<std::string>& lines,
                                         const std::vector<size_t>& keyLengths) {
  std::vector<std::string> values(keyLengths.size());
  if (keyLengths.empty()) return values;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.empty()) break;
    // Line i belongs to key i mod count, so later lines overwrite earlier ones; reading stops at
    // the first empty line (key lengths {5, 3} with "Name=Bob", "Age42" give "Bob", "42").
    const size_t n = i % keyLengths.size();
    values[n] = line.size() > keyLengths[n] ? line.substr(keyLengths[n]) : std::string{};
  }
  return values;
}

std::string ValidRounding(const std::string& value, const std::string& fallback) {
  // Only the exact texts "1" to "15" pass; "01" or " 5" give the fallback.
  for (int n = 1; n <= 15; ++n)
    if (value == std::to_string(n)) return value;
  return fallback;
}

std::string ValidFlag(const std::string& value, const std::string& fallback) {
  return value == "-1" || value == "0" ? value : fallback;
}

}  // namespace corvalen
