// Text files of the program: one item per line.
//
// Written: lines ended by CR LF, text in Windows-1252 (the degree sign is the
// one byte 176); a text that Windows-1252 cannot hold, or that would read
// back as other text, is written as UTF-8 behind a byte order mark so that
// nothing is lost. Every write goes to a fresh scratch file beside the
// target, which then replaces the target in one rename: a failed write leaves
// the old file whole.
// Read: CR LF or LF, UTF-8 or Windows-1252; files over 1 MiB are refused.
// Inside the program every text is UTF-8.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace corvalen {

inline constexpr std::uintmax_t kMaxTextFileSize = 1024 * 1024;

enum class FileError {
  None,
  Missing,     // no such file
  TooLarge,    // over kMaxTextFileSize
  Unreadable,  // could not be opened or read
  Unwritable,  // could not be written or replaced
};

struct TextFile {
  FileError error = FileError::None;
  std::vector<std::string> lines;  // without their line ends
  bool ok() const { return error == FileError::None; }
};

// Reads a whole text file into lines. A last line without a line end counts;
// a file that ends with a line end has no empty last line.
TextFile ReadTextFile(const std::filesystem::path& path);

// Replaces (or creates) the file with the lines, each ended by CR LF.
FileError WriteTextFile(const std::filesystem::path& path, const std::vector<std::string>& lines);
// The bytes that WriteTextFile writes for the lines.
std::string TextFileBytes(const std::vector<std::string>& lines);

// Creates an empty file when none exists; an existing file is left as it is.
FileError CreateIfMissing(const std::filesystem::path& path);

// Deletes the file; a file that is already gone is no error.
FileError RemoveFile(const std::filesystem::path& path);

// Text conversions used by the readers and writers.
std::string DecodeText(std::string_view bytes);                   // UTF-8 or Windows-1252 to UTF-8
bool EncodeWindows1252(std::string_view utf8, std::string& out);  // false when a character has no byte

// A message for the user about a file that could not be read or written.
std::string FileErrorMessage(FileError error, const std::string& path);

}  // namespace corvalen
