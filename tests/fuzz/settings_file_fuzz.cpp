// Both settings-file forms on any file: the triangle form, read and written
// back, keeps the same bytes from the first rewrite on; the form with
// defaults either takes the file's lines or rewrites it with the defaults.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "shell/files/settings_file.h"

using namespace corvalen;
using corvalen::fuzz::Shown;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto folder = fuzz::ScratchFolder();
  const auto path = folder / "Settings.txt";

  // The triangle form.
  fuzz::WriteBytes(path, bytes);
  const SettingsFile file(path);
  const std::vector<std::string> lines = file.LoadCreatingEmpty();
  FUZZ_CHECK(lines == ReadTextFile(path).lines, Shown(bytes));
  const TriangleSettings settings = ReadTriangleSettings(lines);
  FUZZ_CHECK(ValidRounding(settings.rounding, "") == settings.rounding, Shown(bytes));
  const std::vector<std::string> out = TriangleSettingsLines(settings);
  FUZZ_CHECK(ReadTriangleSettings(out) == settings, Shown(bytes));
  FUZZ_CHECK(file.Save(out) == FileError::None, Shown(bytes));
  const std::string first = fuzz::ReadBytes(path);
  const TriangleSettings again = ReadTriangleSettings(file.LoadCreatingEmpty());
  FUZZ_CHECK(again == settings, Shown(bytes));
  FUZZ_CHECK(file.Save(TriangleSettingsLines(again)) == FileError::None, Shown(bytes));
  FUZZ_CHECK(fuzz::ReadBytes(path) == first, Shown(bytes));

  // The form with defaults.
  fuzz::WriteBytes(path, bytes);
  const std::vector<std::string> fileLines = ReadTextFile(path).lines;
  const std::vector<std::string> defaults = {"Rounding=4", "Units=-1", "Text=-1", "Count=6"};
  const std::vector<std::string> loaded = file.LoadWithDefaults(defaults);
  FUZZ_CHECK(loaded == (fileLines.size() >= defaults.size() ? fileLines : defaults), Shown(bytes));
  FUZZ_CHECK(ReadTextFile(path).lines == loaded, Shown(bytes));
  FUZZ_CHECK(file.Save(loaded) == FileError::None, Shown(bytes));
  FUZZ_CHECK(file.LoadWithDefaults(defaults) == loaded, Shown(bytes));

  // Keyed values with key lengths from the first bytes.
  std::vector<size_t> keys;
  for (size_t i = 0; i < size && i < 4; ++i) keys.push_back(data[i] % 16);
  const auto values = ReadKeyedValues(lines, keys);
  FUZZ_CHECK(values.size() == keys.size(), Shown(bytes));
  return 0;
}
