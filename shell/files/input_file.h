// A user's file of one calculator's inputs: groups of N lines, one value a
// line, the first line of a group naming what the group holds (a case text,
// for instance). The whole file is checked before the window takes anything
// from it.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "text_file.h"

namespace corvalen {

struct InputFileRead {
  enum class Status {
    Ok,
    FileError,     // see `fileError`
    BadFirstLine,  // a group's first line is none the window knows, or a group it cannot take
    CutShort,      // the file ends inside a group
  };
  Status status = Status::Ok;
  FileError fileError = FileError::None;
  std::vector<std::vector<std::string>> groups;  // complete groups, in file order
  // The lines of a group that an empty line ended early (its first line
  // judged like any other); the window takes them and leaves the rest empty.
  std::vector<std::string> partial;
  size_t groupSize = 0;
  // Read as it stands though it may be torn (TextFile::mayBeTorn): beside
  // the copy of its earlier bytes that a cut save left and that was not put
  // back, or written into each time it was read.
  bool mayBeTorn = false;
  bool ok() const { return status == Status::Ok; }
  // What the window applies, in order: the complete groups, then the partial
  // one with its missing lines empty. A window that must leave the controls
  // an empty line kept the reading from as they are uses ForEachLine.
  std::vector<std::vector<std::string>> GroupsToApply() const;
  // Every line read, in file order, with its place in its group (0 for the
  // group's first line): the complete groups, then the lines of a group that
  // an empty line ended early. The lines the reading never reached are not
  // given, so their controls keep what they hold.
  void ForEachLine(const std::function<void(size_t place, const std::string& line)>& apply) const;
};

// Reads groups of `groupSize` lines. The reading stops at an empty line, or
// at the end of the file met before a group begins; a file that ends inside a
// group is cut short. `firstLineValid` (when given) judges each group's first
// line. The lines of a group that an empty line ends early are `partial`.
// `groupValid` (when given) judges each group whole, a partial one by the
// lines it has.
InputFileRead ReadInputFile(const std::filesystem::path& path, size_t groupSize,
                            const std::function<bool(const std::string&)>& firstLineValid = {},
                            const std::function<bool(const std::vector<std::string>&)>& groupValid = {});

// Writes one group. A value that holds a line break would break the
// file's layout, and one with another control character would not be read
// back: such a group is refused (Unwritable) and nothing is written.
FileError WriteInputFile(const std::filesystem::path& path, const std::vector<std::string>& lines);

// True when the text holds a line break (CR or LF).
bool HoldsLineBreak(std::string_view text);
bool HoldsLineBreak(const std::vector<std::string>& lines);
// The text up to its first line break: what a one-line box takes of a
// pasted text.
std::string FirstLine(std::string_view text);
// The message of Save As when a value holds a line break.
inline constexpr const char* kLineBreakMessage =
    "A box holds a line break, which the file cannot keep. Please type that value again.";
// The message of Save As when a value holds another control character.
inline constexpr const char* kControlCharacterMessage =
    "A box holds a control character, which the file cannot keep. Please type that value again.";

// The message for a file that was refused.
std::string InputFileMessage(const InputFileRead& read, const std::string& path);

}  // namespace corvalen
