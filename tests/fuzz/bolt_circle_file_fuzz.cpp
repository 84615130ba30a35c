// The bolt circle file, judged as the window's Open judges it: refused
// whole, or every group of six lines with a sixth line of 0 or 1; each group
// the window takes calculates without a crash, and saved again reads back as
// the same inputs.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "calculators/bolt_circle/bolt_settings.h"
#include "calculators/bolt_circle/bolt_solver.h"
#include "input_file_check.h"

using namespace corvalen;
using corvalen::fuzz::Shown;

namespace {

void Calculate(const std::vector<std::string>& group, bool anglesOnly) {
  BoltInput in;
  for (size_t i = 0; i < 5 && i < group.size(); ++i) in.texts[i] = group[i];
  in.labels = {"X+", "Y+", "X-", "Y-"};
  in.anglesOnly = anglesOnly;
  if (CheckBoltForm(in.texts, anglesOnly, in.labels)) return;
  const BoltSolution s = SolveBoltCircle(in);
  if (s.outcome == BoltSolution::Outcome::Solved) {
    FUZZ_CHECK(s.holes >= 1 && s.holes <= kBoltMaxHoles, fuzz::Lines(group));
    // One line a hole after the heading, each ended by CR LF.
    size_t lines = 0;
    for (size_t at = s.report.find("\r\n"); at != std::string::npos; at = s.report.find("\r\n", at + 2)) ++lines;
    FUZZ_CHECK(lines == static_cast<size_t>(s.holes) + (anglesOnly ? 5 : 6), fuzz::Lines(group));
    FUZZ_CHECK(s.report.size() >= 2 && s.report.ends_with("\r\n"), fuzz::Lines(group));
  } else if (s.outcome == BoltSolution::Outcome::Refused) {
    FUZZ_CHECK(s.refusal.focusBox >= 1 && s.refusal.focusBox <= 5, fuzz::Lines(group));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto path = fuzz::ScratchFolder() / "opened.bcf";
  fuzz::WriteBytes(path, bytes);
  const InputFileRead read = ReadInputFile(path, kBoltFileLines, {}, BoltFileGroupValid);
  if (!read.ok()) {
    FUZZ_CHECK(read.groups.empty(), Shown(bytes));
    FUZZ_CHECK(!InputFileMessage(read, "f").empty(), Shown(bytes));
    return 0;
  }
  FUZZ_CHECK(read.partial.size() < kBoltFileLines, Shown(bytes));
  const auto saved = fuzz::ScratchFolder() / "saved.bcf";
  for (const auto& group : read.groups) {
    FUZZ_CHECK(group.size() == kBoltFileLines, Shown(bytes));
    const auto state = BoltFileCheckState(group.back());
    FUZZ_CHECK(state.has_value(), Shown(bytes));
    Calculate(group, *state);
    // Save As writes what the boxes show; Open takes it back unchanged.
    const std::vector<std::string> lines = BoltFileLines({group[0], group[1], group[2], group[3], group[4]}, *state);
    FUZZ_CHECK(WriteInputFile(saved, lines) == FileError::None, fuzz::Lines(lines));
    const InputFileRead back = ReadInputFile(saved, kBoltFileLines, {}, BoltFileGroupValid);
    FUZZ_CHECK(back.ok() && back.groups.size() == 1 && back.groups[0] == lines, fuzz::Lines(lines));
  }
  if (!read.partial.empty()) Calculate(read.partial, false);
  return 0;
}
