/*
 * Turns between the bytes of a text file and its lines as UTF-8 text. Reading checks the file,
 * reads it whole, decodes it as UTF-8 or else as Windows-1252, and splits it at LF, dropping a CR
 * before each LF. Writing joins the lines with CR LF, encodes them as Windows-1252 only where
 * decoding gives the same text back, and otherwise writes UTF-8 behind a byte order mark. The
 * bytes go to a fresh scratch file beside the target, which is then renamed over it.
 */
#include "text_file.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <random>
#include <system_error>

#if __has_include(<unistd.h>)
#include <unistd.h>
// fsync is called only where the POSIX header exists.
#define CORVALEN_HAVE_FSYNC 1
#endif

namespace corvalen {
namespace {

// Windows-1252 bytes 0x80 to 0x9F; 0 marks the five unused bytes.
constexpr std::array<char32_t, 32> kHigh1252 = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Callers here pass values below 0x10000 (a byte, a table entry or U+FFFD), so the four-byte
// branch is not reached from this file.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Decodes one UTF-8 sequence at `i`; returns false when it is not valid.
bool NextUtf8(std::string_view s, size_t& i, char32_t& c) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    c = b0;
    ++i;
    return true;
  }
  int len = 0;
  char32_t min = 0;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2;
    c = b0 & 0x1F;
    min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3;
    c = b0 & 0x0F;
    min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4;
    c = b0 & 0x07;
    min = 0x10000;
  } else {
    return false;
  }
  // A sequence cut short by the end of the text is invalid.
  if (i + static_cast<size_t>(len) > s.size()) return false;
  for (int k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
    if ((b & 0xC0) != 0x80) return false;
    c = (c << 6) | (b & 0x3F);
  }
  // Overlong forms, values past U+10FFFF and surrogates are refused; on failure `i` is left where
  // it was.
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
  i += static_cast<size_t>(len);
  return true;
}

bool IsValidUtf8(std::string_view s) {
  size_t i = 0;
  char32_t c = 0;
  while (i < s.size())
    if (!NextUtf8(s, i, c)) return false;
  return true;
}

// The suffix is added to the whole target name, so the scratch file lies in the target's directory
// and the later rename stays within it.
std::filesystem::path ScratchPath(const std::filesystem::path& target) {
  static std::mt19937 gen{std::random_device{}()};
  std::uniform_int_distribution<unsigned> dist(0, 0xFFFFFF);
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, ".%06x.tmp", dist(gen));
  std::filesystem::path p = target;
  p += suffix;
  return p;
}

}  // namespace

std::string DecodeText(std::string_view bytes) {
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  // Only wholly valid UTF-8 is kept as it is; otherwise every byte is read as Windows-1252, even
  // bytes that form valid sequences.
  if (IsValidUtf8(bytes)) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 4);
  for (char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    char32_t c = b;
    // Bytes 0x80 to 0x9F go through the table, and its unused slots become U+FFFD; every other
    // byte keeps its own value as a code point.
    if (b >= 0x80 && b < 0xA0) c = kHigh1252[b - 0x80] ? kHigh1252[b - 0x80] : 0xFFFD;
    AppendUtf8(out, c);
  }
  return out;
}

// On false, `out` holds the bytes encoded so far.
bool EncodeWindows1252(std::string_view utf8, std::string& out) {
  out.clear();
  size_t i = 0;
  while (i < utf8.size()) {
    char32_t c = 0;
    if (!NextUtf8(utf8, i, c)) return false;
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      out += static_cast<char>(c);
      continue;
    }
    bool found = false;
    // The table's zero slots never match, since every value below 0x80 was handled above.
    for (size_t k = 0; k < kHigh1252.size(); ++k) {
      if (kHigh1252[k] == c) {
        out += static_cast<char>(0x80 + k);
        found = true;
        break;
      }
    }
    if (!found) return false;
  }
  return true;
}

TextFile ReadTextFile(const std::filesystem::path& path) {
  TextFile r;
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  // An error from the status check is reported as Missing.
  if (ec || !std::filesystem::exists(status)) {
    r.error = FileError::Missing;
    return r;
  }
  if (!std::filesystem::is_regular_file(status)) {
    r.error = FileError::Unreadable;
    return r;
  }
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    r.error = FileError::Unreadable;
    return r;
  }
  if (size > kMaxTextFileSize) {
    r.error = FileError::TooLarge;
    return r;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    r.error = FileError::Unreadable;
    return r;
  }
  std::string bytes;
  bytes.resize(static_cast<size_t>(size));
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A short read counts as unreadable.
  if (in.gcount() != static_cast<std::streamsize>(bytes.size()) || in.bad()) {
    r.error = FileError::Unreadable;
    return r;
  }
  // A file that grew while it was read is judged by what was read.
  const std::string text = DecodeText(bytes);
  size_t start = 0;
  // Empty text gives no lines; "a\n\nb" gives "a", "", "b"; a CR is removed only when it ends a
  // line.
  while (start < text.size()) {
    size_t nl = text.find('\n', start);
    size_t end = nl == std::string::npos ? text.size() : nl;
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    r.lines.push_back(std::move(line));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return r;
}

std::string TextFileBytes(const std::vector<std::string>& lines) {
  std::string joined;
  for (const auto& l : lines) {
    joined += l;
    joined += "\r\n";
  }
  // A text that Windows-1252 cannot hold, or whose 1252 bytes would read
  // back as other text (they form UTF-8, or begin like its byte order mark),
  // is written as UTF-8 behind a byte order mark: nothing is lost or changed.
  std::string bytes;
  // "Ã©" encodes to the bytes C3 A9, which are valid UTF-8 and decode to "é", so such text is
  // written as UTF-8. No lines give no bytes.
  if (!EncodeWindows1252(joined, bytes) || DecodeText(bytes) != joined) bytes = "\xEF\xBB\xBF" + joined;
  return bytes;
}

FileError WriteTextFile(const std::filesystem::path& path, const std::vector<std::string>& lines) {
  const std::string bytes = TextFileBytes(lines);

  std::filesystem::path scratch;
  std::FILE* f = nullptr;
  // Mode "x" fails when the file exists, so a name clash draws a new suffix; any other failure is
  // retried too, and is given up after 16 tries.
  for (int attempt = 0; attempt < 16 && !f; ++attempt) {
    scratch = ScratchPath(path);
    f = std::fopen(scratch.c_str(), "wbx");  // a fresh file, never an existing one
  }
  if (!f) return FileError::Unwritable;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Each step runs even after an earlier one failed, so fclose is always reached.
  ok = std::fflush(f) == 0 && ok;
#ifdef CORVALEN_HAVE_FSYNC
  ok = ::fsync(fileno(f)) == 0 && ok;
#endif
  ok = std::fclose(f) == 0 && ok;
  std::error_code ec;
  if (ok) {
    std::filesystem::rename(scratch, path, ec);
    ok = !ec;
  }
  if (!ok) {
    // On failure the scratch file is removed and the target is left untouched.
    std::filesystem::remove(scratch, ec);
    return FileError::Unwritable;
  }
  return FileError::None;
}

FileError CreateIfMissing(const std::filesystem::path& path) {
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) return FileError::None;
  // Append mode creates the file without truncating one that appeared after the check.
  std::FILE* f = std::fopen(path.c_str(), "ab");
  if (!f) return FileError::Unwritable;
  return std::fclose(f) == 0 ? FileError::None : FileError::Unwritable;
}

FileError RemoveFile(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
  return ec ? FileError::Unwritable : FileError::None;
}

// Gives an empty message for None.
std::string FileErrorMessage(FileError error, const std::string& path) {
  const std::string quoted = "\"" + path + "\"";
  switch (error) {
    case FileError::None:
      return {};
    case FileError::Missing:
      return "The file " + quoted + " does not exist.";
    case FileError::TooLarge:
      return "The file " + quoted + " is too large to be a file of this program.";
    case FileError::Unreadable:
      return "The file " + quoted + " could not be read.";
    case FileError::Unwritable:
      return "The file " + quoted + " could not be written; any earlier file of that name is unchanged.";
  }
  return {};
}

}  // namespace corvalen
