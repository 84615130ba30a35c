/*
 * Reads and rewrites a machine's cutting-data lines. ParseToolData and ToolDataLine convert
 * between a line and a ToolData. The list builders and FindChosenData scan the parsed records of
 * one unit. LinesAfterSave and LinesAfterDelete compute new file contents purely from the lines.
 * SaveToolData and DeleteToolData lock the file, read it whole, apply one of those, and write
 * through the given LineWriter only after a size check.
 */
#include "cutting_data.h"

#include <algorithm>
#include <array>

#include "shell/files/file_lock.h"
#include "shell/conventions/number_text.h"

namespace corvalen {
namespace {

// The separators in their order in a record.
constexpr std::array<char, 7> kSeparators = {'_', '!', '@', '#', '$', '%', '^'};

bool Contains(const std::vector<std::string>& list, std::string_view name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

void AddOnce(std::vector<std::string>& list, const std::string& name) {
  // Empty names and repeats are dropped, and first-seen order is kept.
  if (!name.empty() && !Contains(list, name)) list.push_back(name);
}

// The records of one unit, in file order.
template <class F>
void ForEachRecord(const std::vector<std::string>& lines, char unit, F&& f) {
  for (const std::string& line : lines) {
    // The unit letter must be the line's first character. A line that fails to parse is skipped.
    if (line.empty() || line.front() != unit) continue;
    if (auto record = ParseToolData(line)) f(*record);
  }
}

// Returns the bare path text; callers add the quote marks.
std::string Quoted(const std::filesystem::path& file) { return file.string(); }

// Reads the whole file for a rewrite; a missing file is created empty first.
FileChange ReadForRewrite(const std::filesystem::path& file, std::vector<std::string>& lines) {
  // Creating the file first means a save to a new machine's file reads zero lines instead of
  // failing.
  if (const FileError error = CreateIfMissing(file); error != FileError::None)
    return {false, SaveErrorMessage(error, file)};
  TextFile read = ReadTextFile(file);
  if (!read.ok()) return {false, SaveErrorMessage(read.error, file)};
  lines = std::move(read.lines);
  return {true, {}};
}

FileChange Write(const std::filesystem::path& file, const std::vector<std::string>& lines, const LineWriter& write) {
  // The size is measured on the bytes the lines would make, so an oversized rewrite leaves the
  // file untouched.
  if (TextFileBytes(lines).size() > kMaxTextFileSize)
    return {false, "The file \"" + Quoted(file) +
                       "\" can't take this cutting data: it would grow past 1 MiB. Delete some data first."};
  const FileError error = write(file, lines);
  // Written(error) decides whether the change counts as done even though a message comes with it.
  if (error != FileError::None) return {Written(error), SaveErrorMessage(error, file)};
  return {true, {}};
}

}  // namespace

std::optional<ToolData> ParseToolData(std::string_view line) {
  if (line.empty()) return std::nullopt;
  std::array<size_t, kSeparators.size()> at{};
  for (size_t i = 0; i < kSeparators.size(); ++i) {
    // Each separator's first occurrence must exist and follow the previous one's. For example,
    // "I!a_b@…" fails because "_" comes after "!".
    at[i] = line.find(kSeparators[i]);
    if (at[i] == std::string_view::npos) return std::nullopt;
    if (i > 0 && at[i] <= at[i - 1]) return std::nullopt;
  }
  // For example, a line starting with "_" fails here.
  if (at[0] == 0) return std::nullopt;  // no unit letter before the first "_"
  // Field i runs from just after separator i to separator i+1. Text between the first character
  // and "_", and anything after "^", is dropped.
  auto field = [&](size_t i) { return std::string(line.substr(at[i] + 1, at[i + 1] - at[i] - 1)); };
  ToolData d;
  d.unit = line.front();
  d.operation = field(0);
  d.tool = field(1);
  d.work = field(2);
  d.speedRange = field(3);
  d.feedRange = field(4);
  d.power = field(5);
  return d;
}

std::string ToolDataLine(const ToolData& d) {
  std::string line(1, d.unit);
  line += '_' + d.operation + '!' + d.tool + '@' + d.work + '#' + d.speedRange + '$' + d.feedRange + '%' + d.power +
          '^';
  return line;
}

// "_" is not among kNameSeparators, so a name may hold it: only its first occurrence, which
// follows the unit letter, is used.
bool HoldsSeparator(std::string_view name) { return name.find_first_of(kNameSeparators) != std::string_view::npos; }

bool BreaksRecord(std::string_view field) { return HoldsSeparator(field) || field.find_first_of("\r\n") != field.npos; }

bool BreaksRecord(const ToolData& d) {
  // A "_" as the unit would put the first "_" at position 0, which ParseToolData refuses.
  if (d.unit == '_' || BreaksRecord(std::string_view(&d.unit, 1))) return true;
  for (const std::string* field : {&d.operation, &d.tool, &d.work, &d.speedRange, &d.feedRange, &d.power})
    if (BreaksRecord(*field)) return true;
  return false;
}

std::filesystem::path MachineFile(std::string_view machine) { return std::string(machine) + ".dat"; }

std::vector<std::string> Operations(const std::vector<std::string>& lines, char unit) {
  std::vector<std::string> out;
  ForEachRecord(lines, unit, [&](const ToolData& d) { AddOnce(out, d.operation); });
  return out;
}

std::vector<std::string> ToolMaterials(const std::vector<std::string>& lines, char unit, std::string_view operation) {
  std::vector<std::string> out;
  // An empty choice gives an empty list without scanning.
  if (operation.empty()) return out;
  ForEachRecord(lines, unit, [&](const ToolData& d) {
    if (d.operation == operation) AddOnce(out, d.tool);
  });
  return out;
}

std::vector<std::string> WorkMaterials(const std::vector<std::string>& lines, char unit, std::string_view operation,
                                       std::string_view tool) {
  std::vector<std::string> out;
  if (tool.empty()) return out;
  ForEachRecord(lines, unit, [&](const ToolData& d) {
    if (d.operation == operation && d.tool == tool) AddOnce(out, d.work);
  });
  return out;
}

std::optional<ChosenData> FindChosenData(const std::vector<std::string>& lines, char unit,
                                         std::string_view operation, std::string_view tool, std::string_view work) {
  std::optional<ChosenData> out;
  if (work.empty()) return out;
  ForEachRecord(lines, unit, [&](const ToolData& d) {
    if (d.operation != operation || d.tool != tool || d.work != work) return;
    // Later matches overwrite the ranges. The power is overwritten only when it reads non-zero, so
    // with powers "1.5" then "0" the result keeps "1.5" with the second record's ranges.
    if (!out) out.emplace();
    out->speedRange = d.speedRange;
    out->feedRange = d.feedRange;
    if (LeadingNumber(d.power) != 0) out->power = d.power;
  });
  return out;
}

std::vector<std::string> LinesAfterSave(const std::vector<std::string>& lines, const ToolData& record) {
  const std::string newLine = ToolDataLine(record);
  std::vector<std::string> out;
  for (const std::string& line : lines)
    if (!line.empty() && line != newLine) out.push_back(line);
  out.push_back(newLine);
  return out;
}

std::optional<std::vector<std::string>> LinesAfterDelete(const std::vector<std::string>& lines, const ToolData& shown) {
  // The records the boxes may show: the unit, the names and the ranges shown.
  std::vector<std::pair<size_t, std::string>> candidates;  // line, power constant
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty() || lines[i].front() != shown.unit) continue;
    const auto d = ParseToolData(lines[i]);
    if (d && d->operation == shown.operation && d->tool == shown.tool && d->work == shown.work &&
        d->speedRange == shown.speedRange && d->feedRange == shown.feedRange)
      candidates.emplace_back(i, d->power);
  }
  const auto lastWhere = [&](auto&& matches) -> std::optional<size_t> {
    // Scans from the back so the last matching record wins.
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it)
      if (matches(it->second)) return it->first;
    return std::nullopt;
  };
  // The one whose constant the box shows as stored, else as a value (a
  // stored 0 shows as an empty box).
  std::optional<size_t> match = lastWhere([&](const std::string& power) { return power == shown.power; });
  if (!match)
    match = lastWhere([&](const std::string& power) { return LeadingNumber(power) == LeadingNumber(shown.power); });
  // Else the boxes show the choice as the lists fill it: the ranges of its
  // last record with the constant of an earlier one.
  if (!match && !candidates.empty()) {
    const auto chosen = FindChosenData(lines, shown.unit, shown.operation, shown.tool, shown.work);
    if (chosen && chosen->speedRange == shown.speedRange && chosen->feedRange == shown.feedRange &&
        chosen->power.value_or(std::string()) == shown.power)
      match = candidates.back().first;
  }
  if (!match) return std::nullopt;
  std::vector<std::string> out;
  for (size_t i = 0; i < lines.size(); ++i)
    if (i != *match && !lines[i].empty()) out.push_back(lines[i]);
  return out;
}

FileChange SaveToolData(const std::filesystem::path& file, const ToolData& record, const LineWriter& write) {
  // Names are checked first so that they get the more specific message. BreaksRecord then covers
  // the ranges, the power, line breaks and the unit.
  for (const std::string* name : {&record.operation, &record.tool, &record.work})
    if (HoldsSeparator(*name)) return {false, std::string(kNameSeparatorMessage)};
  if (BreaksRecord(record)) return {false, std::string(kRecordBreakMessage)};
  // Held from the reading to the writing: another copy's save in between
  // would otherwise be undone.
  const FileLock lock(file);
  // The lock is released when the function returns, after the write.
  if (!lock) return {false, SaveErrorMessage(lock.error(), file)};
  std::vector<std::string> lines;
  if (FileChange read = ReadForRewrite(file, lines); !read.ok) return read;
  // Like the delete, this refuses rather than writes when the new contents would pass the size
  // limit.
  return Write(file, LinesAfterSave(lines, record), write);
}

FileChange DeleteToolData(const std::filesystem::path& file, const ToolData& shown, const LineWriter& write) {
  // The same lock as a save keeps a concurrent save and delete from undoing each other.
  const FileLock lock(file);
  if (!lock) return {false, SaveErrorMessage(lock.error(), file)};
  std::vector<std::string> lines;
  if (FileChange read = ReadForRewrite(file, lines); !read.ok) return read;
  auto after = LinesAfterDelete(lines, shown);
  // When nothing matches, the file is not written.
  if (!after) return {false, std::string(kNothingToDelete)};
  return Write(file, *after, write);
}

}  // namespace corvalen
