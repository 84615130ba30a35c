// A user's file of one calculator's inputs: groups of N lines, one value a
// line, the first line of a group naming what the group holds (a case text,
// for instance). The whole file is checked before the window takes anything
// from it.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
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
  bool ok() const { return status == Status::Ok; }
  // What the window applies, in order: the complete groups, then the partial
  // one with its missing lines empty.
  std::vector<std::vector<std::string>> GroupsToApply() const;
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

// Writes one group.
FileError WriteInputFile(const std::filesystem::path& path, const std::vector<std::string>& lines);

// The message for a file that was refused.
std::string InputFileMessage(const InputFileRead& read, const std::string& path);

}  // namespace corvalen
