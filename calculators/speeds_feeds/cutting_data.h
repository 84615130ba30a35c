// The cutting-data file of a machine ("Mill.dat"): one record a line,
//   I_Drill!Carbide@Tool Steel-D2#200-300$.001-.003%1.5^
// the unit letter ("I" inch, "M" metric), then the operation after the first
// "_", the tool material after the first "!", the work material after the
// first "@", the speed range after the first "#", the feed-per-tooth range
// after the first "$" and the power constant after the first "%", the record
// closed by the first "^". Each field runs from its opening separator to the
// next field's. A line whose separators are missing or out of that order is
// not a record: the lists pass over it and every rewrite keeps it as it
// stands. Names are compared exactly, letter case included.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/files/text_file.h"

namespace corvalen {

struct ToolData {
  char unit = 'I';          // 'I' or 'M'
  std::string operation;    // Text17
  std::string tool;         // Text18
  std::string work;         // Text19
  std::string speedRange;   // Text1
  std::string feedRange;    // Text2
  std::string power;        // Text9, may be empty
};

// The characters that separate the fields; a name must hold none of them.
inline constexpr std::string_view kNameSeparators = "!@#$%^";

// The record of a line, or nothing for a malformed line.
std::optional<ToolData> ParseToolData(std::string_view line);
// The line of a record.
std::string ToolDataLine(const ToolData& data);
// True when the name holds a separator character.
bool HoldsSeparator(std::string_view name);
// True when a field holds what would break its record's line: a separator
// or a line break (CR or LF).
bool BreaksRecord(std::string_view field);
// True when the record would not read back as itself from the line it
// writes: a field that breaks it, or a unit letter that is a separator, "_"
// or a line break.
bool BreaksRecord(const ToolData& record);

// The data file of a machine: the machine's name and ".dat".
std::filesystem::path MachineFile(std::string_view machine);

// What the lists show, from the lines of the file, for the unit 'I' or 'M'.
// Each name once, empty names never, in file order (the lists sort).
std::vector<std::string> Operations(const std::vector<std::string>& lines, char unit);
std::vector<std::string> ToolMaterials(const std::vector<std::string>& lines, char unit, std::string_view operation);
std::vector<std::string> WorkMaterials(const std::vector<std::string>& lines, char unit, std::string_view operation,
                                       std::string_view tool);

// The cutting data of a choice: the ranges of the last matching record, the
// power constant of the last matching record whose constant reads other
// than 0 (none when no record has one).
struct ChosenData {
  std::string speedRange;
  std::string feedRange;
  std::optional<std::string> power;
};
std::optional<ChosenData> FindChosenData(const std::vector<std::string>& lines, char unit,
                                         std::string_view operation, std::string_view tool, std::string_view work);

// The file's lines after a save: every line that is neither empty nor equal
// to the new record, in file order, then the new record.
std::vector<std::string> LinesAfterSave(const std::vector<std::string>& lines, const ToolData& record);
// The file's lines after a deletion: the record the boxes show left out, and
// the empty lines. Of the records of the unit with the names and ranges shown,
// that is the last whose power constant is the one shown (as stored, else as
// a value: an empty box stands for a stored 0), else, when the boxes show the
// choice as the lists fill it (the ranges of its last record, the constant of
// an earlier one), its last record. Nothing when no record matches.
std::optional<std::vector<std::string>> LinesAfterDelete(const std::vector<std::string>& lines, const ToolData& shown);

// Rewrites of the file, each checked whole before anything is written: the
// file read whole, the new contents written to a fresh scratch file and
// renamed over it. On any failure the file stays as it was and `message`
// tells the user why; a change that was written may come with a message
// too (another user may have changed the file meanwhile). A save refuses a
// record that breaks its line.
struct FileChange {
  bool ok = false;
  std::string message;
};
using LineWriter = std::function<FileError(const std::filesystem::path&, const std::vector<std::string>&)>;

FileChange SaveToolData(const std::filesystem::path& file, const ToolData& record,
                        const LineWriter& write = WriteTextFile);
FileChange DeleteToolData(const std::filesystem::path& file, const ToolData& shown,
                          const LineWriter& write = WriteTextFile);

// The message of a name that holds a separator.
inline constexpr std::string_view kNameSeparatorMessage =
    "A Name Can't Contain Any Of These Characters:\r\n! @ # $ % ^";
// The message of a record that would break its line in the file.
inline constexpr std::string_view kRecordBreakMessage =
    "This Cutting Data Can't Be Saved: A Box Holds A Line Break Or One Of These Characters:\r\n! @ # $ % ^";
// The message of a deletion that found no record.
inline constexpr std::string_view kNothingToDelete = "This Operations Data Is Not In The File.";

}  // namespace corvalen
