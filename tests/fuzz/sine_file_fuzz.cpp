// The sine plate file judge on any file, and the checks of the calculation
// on every line it lets through: a file is taken whole or refused, what it
// gives the window selects exactly one angle type, a set-up saved again
// reads back the same, and an angle and spacing that pass the checks give
// buildups that are numbers.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "calculators/sine_plate/sine_file.h"
#include "calculators/sine_plate/sine_solver.h"
#include "fuzz_support.h"
#include "shell/conventions/number_text.h"

using namespace corvalen;
using corvalen::fuzz::Shown;

namespace {

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += Shown(l) + " | ";
  return out;
}

// An angle as the calculation judges it: degrees texts rewritten first.
void CheckAngle(const std::string& text, const std::string& spacing) {
  const SineAngleRewrite rewrite = RewriteDmsAngle(text);
  std::string angle = text;
  if (rewrite.text) {
    FUZZ_CHECK(!rewrite.malformed, Shown(text));
    FUZZ_CHECK(HasLeadingNumber(*rewrite.text), Shown(text) + " gave " + *rewrite.text);
    FUZZ_CHECK(RewriteDmsAngle(*rewrite.text).text == std::nullopt, *rewrite.text);
    angle = *rewrite.text;
  }
  if (rewrite.malformed || JudgeSineAngle(angle) != SineRefusal::None) return;
  const double a = LeadingNumber(angle);
  FUZZ_CHECK(a >= 0 && a <= 90, Shown(angle));
  if (JudgeSineSpacing(spacing) != SineRefusal::None) return;
  const double c = LeadingNumber(spacing);
  for (double factor : {1.0, 25.4}) {
    for (SineMode mode : {SineMode::Regular, SineMode::Compound}) {
      const SineBuildups b = SolveSinePlate(mode, a, a, c, factor);
      FUZZ_CHECK(std::isfinite(b.bottom) && std::isfinite(b.top), Shown(angle) + " on " + Shown(spacing));
      FUZZ_CHECK(b.bottom >= -1e-9 * c * factor && b.top >= 0, Shown(angle) + " on " + Shown(spacing));
      const std::string shown = SineBuildupText(b.bottom, 15);
      FUZZ_CHECK(HasLeadingNumber(shown), shown);
    }
  }
}

void CheckGroup(const std::vector<std::string>& lines, bool whole) {
  FUZZ_CHECK(whole ? lines.size() == kSineFileLines : lines.size() < kSineFileLines, Joined(lines));
  FUZZ_CHECK(SineGroupValid(lines), Joined(lines));
  for (const std::string& l : lines) FUZZ_CHECK(!l.empty(), Joined(lines));
  if (lines.size() >= 3) {
    const auto regular = SineTruthValue(lines[1]);
    const auto compound = SineTruthValue(lines[2]);
    FUZZ_CHECK(regular && compound && *regular != *compound, Joined(lines));
    FUZZ_CHECK(SineGroupMode(lines) == (*regular ? SineMode::Regular : SineMode::Compound), Joined(lines));
  }
  for (size_t i = 3; i < lines.size(); ++i) CheckAngle(lines[i], lines[0]);

  // Saved again as the window saves it, the set-up reads back the same:
  // unless the text file itself reads its bytes otherwise, which is the text
  // file's own matter (Windows-1252 that happens to be UTF-8, "\xC2\xB9";
  // a byte-order mark at the start of the first line).
  if (!whole || lines.size() < kSineFileLines) return;
  const SineMode mode = *SineGroupMode(lines);
  std::string all;
  for (const std::string& l : SineFileLines(lines[0], mode, lines[3], lines[4])) all += l + "\r\n";
  std::string encoded;
  if (DecodeText(EncodeWindows1252(all, encoded) ? encoded : all) != all) return;
  const auto path = fuzz::ScratchFolder() / "again.sin";
  FUZZ_CHECK(WriteInputFile(path, SineFileLines(lines[0], mode, lines[3], lines[4])) == FileError::None,
             Joined(lines));
  const InputFileRead again = ReadSineFile(path);
  FUZZ_CHECK(again.ok(), Joined(lines));
  const std::vector<std::string> back = again.GroupsToApply().at(0);
  FUZZ_CHECK(back[0] == lines[0] && back[3] == lines[3], Joined(lines) + " read back as " + Joined(back));
  FUZZ_CHECK(SineGroupMode(back) == mode, Joined(lines));
  FUZZ_CHECK(back[4] == (mode == SineMode::Regular ? std::string() : lines[4]), Joined(back));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto path = fuzz::ScratchFolder() / "set.sin";
  fuzz::WriteBytes(path, bytes);
  const InputFileRead read = ReadSineFile(path);
  if (!read.ok()) {
    // Refused whole: nothing of it reaches the window.
    FUZZ_CHECK(read.groups.empty() && read.partial.empty(), Shown(bytes));
    return 0;
  }
  for (const auto& group : read.groups) CheckGroup(group, true);
  CheckGroup(read.partial, false);
  // Every line of the file as an angle and as a spacing.
  for (size_t start = 0; start <= bytes.size();) {
    size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    const std::string line(bytes.substr(start, end - start));
    CheckAngle(line, "5\"");
    CheckAngle("30", line);
    start = end + 1;
  }
  return 0;
}
