// The check of one calculator's input file, for the targets of the files a
// window's Open reads: the file is refused or read whole, and each group the
// window takes, saved again, reads back as the same group.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "shell/files/input_file.h"

namespace corvalen::fuzz {

inline std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += Shown(l) + "|";
  return out;
}

// `groupSize`, `firstLineValid` and `groupValid` (when the window judges
// its groups whole) are what the window's Open passes.
inline void CheckInputFile(const uint8_t* data, size_t size, size_t groupSize,
                           bool (*firstLineValid)(const std::string&),
                           bool (*groupValid)(const std::vector<std::string>&) = nullptr) {
  using GroupJudge = std::function<bool(const std::vector<std::string>&)>;
  const GroupJudge judge = groupValid ? GroupJudge(groupValid) : GroupJudge();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto path = ScratchFolder() / "opened.txt";
  WriteBytes(path, bytes);
  const InputFileRead read = ReadInputFile(path, groupSize, firstLineValid, judge);
  if (!read.ok()) {
    FUZZ_CHECK(read.groups.empty(), Shown(bytes));
    FUZZ_CHECK(!InputFileMessage(read, "f").empty(), Shown(bytes));
    return;
  }
  for (const auto& group : read.groups) {
    FUZZ_CHECK(group.size() == groupSize, Shown(bytes));
    FUZZ_CHECK(firstLineValid(group[0]), Shown(bytes));
    if (groupValid) FUZZ_CHECK(groupValid(group), Shown(bytes));
    for (const auto& line : group) FUZZ_CHECK(!line.empty() && !HoldsControlCharacter(line), Shown(bytes));
  }
  for (const auto& line : read.partial) FUZZ_CHECK(!HoldsControlCharacter(line), Shown(bytes));
  FUZZ_CHECK(read.partial.size() < groupSize, Shown(bytes));
  if (!read.partial.empty()) FUZZ_CHECK(firstLineValid(read.partial[0]), Shown(bytes));
  if (!read.partial.empty() && groupValid) FUZZ_CHECK(groupValid(read.partial), Shown(bytes));

  // The window shows each group in turn; Save writes what it shows.
  const auto saved = ScratchFolder() / "saved.txt";
  for (const auto& group : read.GroupsToApply()) {
    FUZZ_CHECK(group.size() == groupSize, Shown(bytes));
    FUZZ_CHECK(WriteInputFile(saved, group) == FileError::None, Shown(bytes));
    const InputFileRead back = ReadInputFile(saved, groupSize, firstLineValid, judge);
    FUZZ_CHECK(back.ok(), Lines(group));
    const auto applied = back.GroupsToApply();
    FUZZ_CHECK(applied.size() == 1 && applied[0] == group,
               Lines(group) + " came back as " + (applied.empty() ? "nothing" : Lines(applied[0])));
  }
}

}  // namespace corvalen::fuzz
