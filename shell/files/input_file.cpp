/*
 * Reads a text file through ReadTextFile and cuts its lines into groups of groupSize. A control
 * character, a cut-short group or a callback's refusal refuses the whole file and clears its
 * groups. An empty line stops the reading and keeps the unfinished group's lines in `partial`.
 * GroupsToApply hands the result back padded, and ForEachLine hands it back line by line.
 */
#include "input_file.h"

namespace corvalen {

InputFileRead ReadInputFile(const std::filesystem::path& path, size_t groupSize,
                            const std::function<bool(const std::string&)>& firstLineValid,
                            const std::function<bool(const std::vector<std::string>&)>& groupValid) {
  InputFileRead r;
  r.groupSize = groupSize;
  TextFile f = ReadTextFile(path);
  if (!f.ok()) {
    r.status = InputFileRead::Status::FileError;
    r.fileError = f.error;
    return r;
  }
  r.mayBeTorn = f.mayBeTorn;
  // With a size of zero the inner loop would never move i, so the read stops here with Ok and no
  // groups.
  if (groupSize == 0) return r;
  size_t i = 0;
  while (i < f.lines.size()) {
    std::vector<std::string> group;
    for (size_t k = 0; k < groupSize; ++k, ++i) {
      if (i >= f.lines.size()) {
        r.status = InputFileRead::Status::CutShort;
        r.groups.clear();
        return r;
      }
      if (f.lines[i].empty()) {  // an empty line ends the reading
        // An empty line in a group's first place leaves `partial` empty, and no callback is asked.
        if (groupValid && !group.empty() && !groupValid(group)) {
          r.status = InputFileRead::Status::BadFirstLine;
          r.groups.clear();
          return r;
        }
        r.partial = std::move(group);
        return r;
      }
      // A control character inside a line (a lone CR, a NUL) is none the
      // window writes, and a box would show other text than it uses: the
      // file is none of its own.
      if (HoldsControlCharacter(f.lines[i]) || (k == 0 && firstLineValid && !firstLineValid(f.lines[i]))) {
        r.status = InputFileRead::Status::BadFirstLine;
        r.groups.clear();
        return r;
      }
      group.push_back(f.lines[i]);
    }
    if (groupValid && !groupValid(group)) {
      r.status = InputFileRead::Status::BadFirstLine;
      r.groups.clear();
      return r;
    }
    r.groups.push_back(std::move(group));
  }
  return r;
}

std::vector<std::vector<std::string>> InputFileRead::GroupsToApply() const {
  auto all = groups;
  if (!partial.empty()) {
    all.push_back(partial);
    // Padded with empty strings: a partial of 2 lines in groups of 4 gets two empty ones.
    all.back().resize(groupSize);
  }
  return all;
}

void InputFileRead::ForEachLine(const std::function<void(size_t place, const std::string& line)>& apply) const {
  for (const auto& group : groups)
    for (size_t place = 0; place < group.size(); ++place) apply(place, group[place]);
  for (size_t place = 0; place < partial.size(); ++place) apply(place, partial[place]);
}

FileError WriteInputFile(const std::filesystem::path& path, const std::vector<std::string>& lines) {
  for (const std::string& line : lines)
    if (HoldsControlCharacter(line)) return FileError::Unwritable;
  return WriteTextFile(path, lines);
}

bool HoldsLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

bool HoldsLineBreak(const std::vector<std::string>& lines) {
  for (const std::string& line : lines)
    if (HoldsLineBreak(line)) return true;
  return false;
}

// With no break, find_first_of gives npos and the whole text is kept.
std::string FirstLine(std::string_view text) { return std::string(text.substr(0, text.find_first_of("\r\n"))); }

std::string InputFileMessage(const InputFileRead& read, const std::string& path) {
  const std::string quoted = "\"" + path + "\"";
  switch (read.status) {
    case InputFileRead::Status::Ok:
      return {};
    case InputFileRead::Status::FileError:
      return FileErrorMessage(read.fileError, path);
    case InputFileRead::Status::BadFirstLine:
      return "The file " + quoted + " is not a file of this window and was not opened.";
    case InputFileRead::Status::CutShort:
      return "The file " + quoted + " ends in the middle of an entry and was not opened.";
  }
  return {};
}

}  // namespace corvalen
