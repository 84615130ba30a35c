// The cutting-data file ("Mill.dat") on any bytes: the records and lists the
// window reads from it, the writer's refusal of a record that would break its
// line, and a save and a deletion written back through the file, each read
// again.
#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "calculators/speeds_feeds/cutting_data.h"
#include "fuzz_support.h"
#include "shell/conventions/number_text.h"

using namespace corvalen;
using corvalen::fuzz::Shown;

namespace {

void CheckNames(const std::vector<std::string>& names, std::string_view bytes) {
  std::set<std::string> seen;
  for (const std::string& n : names) {
    FUZZ_CHECK(!n.empty(), Shown(bytes));
    FUZZ_CHECK(seen.insert(n).second, Shown(bytes));
  }
}

bool Equal(const ToolData& a, const ToolData& b) {
  return a.unit == b.unit && a.operation == b.operation && a.tool == b.tool && a.work == b.work &&
         a.speedRange == b.speedRange && a.feedRange == b.feedRange && a.power == b.power;
}

size_t NonEmpty(const std::vector<std::string>& lines) {
  return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [](const auto& l) { return !l.empty(); }));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto file = fuzz::ScratchFolder() / "Mill.dat";
  fuzz::WriteBytes(file, bytes);
  const TextFile read = ReadTextFile(file);
  if (!read.ok()) return 0;
  const std::vector<std::string>& lines = read.lines;

  // A record reads back from the line it writes.
  std::vector<ToolData> records;
  for (const std::string& line : lines) {
    const auto record = ParseToolData(line);
    if (!record) continue;
    const std::string written = ToolDataLine(*record);
    const auto again = ParseToolData(written);
    FUZZ_CHECK(again && Equal(*again, *record), Shown(line));
    records.push_back(*record);
  }

  // The writer refuses a record that would break its line (a separator in a
  // later field, a lone CR, a line break for a unit) and leaves the file as
  // it was.
  for (const ToolData& r : records) {
    if (!BreaksRecord(r)) continue;
    const FileChange refused = SaveToolData(file, r);
    FUZZ_CHECK(!refused.ok, Shown(bytes));
    FUZZ_CHECK(fuzz::ReadBytes(file) == bytes, Shown(bytes));
    break;
  }

  // The lists of each unit: every name once, none empty; every listed choice
  // finds its cutting data.
  for (char unit : {'I', 'M'}) {
    const auto operations = Operations(lines, unit);
    CheckNames(operations, bytes);
    for (const std::string& op : operations) {
      const auto tools = ToolMaterials(lines, unit, op);
      CheckNames(tools, bytes);
      for (const std::string& tool : tools) {
        const auto works = WorkMaterials(lines, unit, op, tool);
        CheckNames(works, bytes);
        for (const std::string& work : works) {
          const auto chosen = FindChosenData(lines, unit, op, tool, work);
          FUZZ_CHECK(chosen.has_value(), Shown(bytes));
          if (chosen->power) FUZZ_CHECK(LeadingNumber(*chosen->power) != 0, Shown(bytes));
        }
      }
    }
  }

  // A save puts the record last, once, and drops the empty lines; deleting it
  // again takes one line away. Both go through the file and read back.
  ToolData record{'I', "Drill", "Carbide", "Steel", "200-300", ".001-.003", "1.5"};
  // The program writes records of its two units only, that keep their line:
  // the first such record of the file, if any.
  for (const ToolData& r : records) {
    if ((r.unit == 'I' || r.unit == 'M') && !BreaksRecord(r)) {
      record = r;
      break;
    }
  }
  const std::vector<std::string> saved = LinesAfterSave(lines, record);
  FUZZ_CHECK(saved.back() == ToolDataLine(record), Shown(bytes));
  FUZZ_CHECK(NonEmpty(saved) == saved.size(), Shown(bytes));
  FUZZ_CHECK(std::count(saved.begin(), saved.end(), saved.back()) == 1, Shown(bytes));
  const FileChange save = SaveToolData(file, record);
  if (save.ok) {
    const TextFile back = ReadTextFile(file);
    FUZZ_CHECK(back.ok() && back.lines == saved, Shown(bytes));
    const auto deleted = LinesAfterDelete(saved, record);
    FUZZ_CHECK(deleted.has_value() && deleted->size() + 1 == saved.size(), Shown(bytes));
    FUZZ_CHECK(DeleteToolData(file, record).ok, Shown(bytes));
    const TextFile after = ReadTextFile(file);
    FUZZ_CHECK(after.ok() && after.lines == *deleted, Shown(bytes));
  } else {
    FUZZ_CHECK(fuzz::ReadBytes(file) == bytes, Shown(bytes));
  }
  return 0;
}
