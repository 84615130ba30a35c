// "boltcirc.ini" on any file: the window loads the file's lines or the
// defaults, reads settings it can hold (a rounding of 1 to 15, one zero
// position, one direction), and what it writes back reads back the same.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "calculators/bolt_circle/bolt_settings.h"
#include "fuzz_support.h"
#include "shell/files/settings_file.h"

using namespace corvalen;
using corvalen::fuzz::Shown;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto path = fuzz::ScratchFolder() / "boltcirc.ini";
  fuzz::WriteBytes(path, bytes);
  const SettingsFile file(path);
  const std::vector<std::string> lines = file.LoadWithDefaults(BoltDefaultLines());
  FUZZ_CHECK(lines.size() >= BoltDefaultLines().size(), Shown(bytes));
  const BoltSettings settings = ReadBoltSettings(lines);
  FUZZ_CHECK(ValidRounding(settings.rounding, "") == settings.rounding, Shown(bytes));
  const std::vector<std::string> out = BoltSettingsLines(settings);
  FUZZ_CHECK(out.size() == BoltDefaultLines().size(), Shown(bytes));
  FUZZ_CHECK(file.Save(out) == FileError::None, Shown(bytes));
  const std::vector<std::string> again = file.LoadWithDefaults(BoltDefaultLines());
  FUZZ_CHECK(again == out, Shown(bytes));
  FUZZ_CHECK(ReadBoltSettings(again) == settings, Shown(bytes));
  return 0;
}
