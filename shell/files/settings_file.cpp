/*
 * Keeps a settings file's path and reads or rewrites it whole through ReadTextFile and
 * WriteTextFile, finding values by line position, not by key. LoadWithDefaults reads once without
 * the file's lock, then again under it before it writes defaults. ReadTriangleSettings and
 * TriangleSettingsLines are two halves of one layout, and each value read is checked and given its
 * default when not valid.
 */
#include "settings_file.h"

#include "file_lock.h"

namespace corvalen {

std::vector<std::string> SettingsFile::LoadCreatingEmpty() const {
  CreateIfMissing(path_);
  TextFile f = ReadTextFile(path_);
  // A failed create is not told; a file that can't be read then gives no lines.
  if (!f.ok()) return {};
  return f.lines;
}

std::vector<std::string> SettingsFile::LoadWithDefaults(const std::vector<std::string>& defaults,
                                                        FileError* defaultsWritten) const {
  if (defaultsWritten) *defaultsWritten = FileError::None;
  TextFile f = ReadTextFile(path_);
  if (f.ok() && f.lines.size() >= defaults.size()) return f.lines;
  // Read again under the file's lock: another copy may have written the
  // file meanwhile, and its lines then stand.
  const FileLock lock(path_);
  f = ReadTextFile(path_);
  if (f.ok() && f.lines.size() >= defaults.size()) return f.lines;
  // Where the lock is not had, its error is given back and the defaults are not written.
  const FileError error = lock ? Save(defaults) : lock.error();
  if (defaultsWritten) *defaultsWritten = error;
  return defaults;
}

FileError SettingsFile::Save(const std::vector<std::string>& lines) const { return WriteTextFile(path_, lines); }

std::vector<std::string> ReadKeyedValues(const std::vector<std::string>& lines, const std::vector<size_t>& keyLengths) {
  std::vector<std::string> values(keyLengths.size());
  if (keyLengths.empty()) return values;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.empty()) break;
    const size_t n = i % keyLengths.size();
    // A line of the key alone, such as "DMS=", gives an empty value.
    values[n] = line.size() > keyLengths[n] ? line.substr(keyLengths[n]) : std::string{};
  }
  return values;
}

std::string ValidRounding(const std::string& value, const std::string& fallback) {
  for (int n = 1; n <= 15; ++n)
    if (value == std::to_string(n)) return value;
  return fallback;
}

std::string ValidFlag(const std::string& value, const std::string& fallback) {
  return value == "-1" || value == "0" ? value : fallback;
}

TriangleSettings ReadTriangleSettings(const std::vector<std::string>& lines) {
  // The lengths of "DMS=", "Shape=", "Text=" and "Rounding=", the keys TriangleSettingsLines
  // writes.
  const auto values = ReadKeyedValues(lines, {4, 6, 5, 9});
  TriangleSettings s;
  s.dms = ValidFlag(values[0], "0") == "-1";
  s.shape = ValidFlag(values[1], "-1") == "-1";
  s.text = ValidFlag(values[2], "-1") == "-1";
  s.rounding = ValidRounding(values[3]);
  return s;
}

std::vector<std::string> TriangleSettingsLines(const TriangleSettings& s) {
  auto flag = [](bool on) { return std::string(on ? "-1" : "0"); };
  return {"DMS=" + flag(s.dms), "Shape=" + flag(s.shape), "Text=" + flag(s.text), "Rounding=" + s.rounding};
}

}  // namespace corvalen
