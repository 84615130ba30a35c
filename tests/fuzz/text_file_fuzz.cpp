// The text-file reader on any bytes: CR LF and LF, UTF-8 and Windows-1252,
// the size limit, a kept copy of the earlier bytes beside the file; and
// every file the program writes read back line for line.
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "shell/files/beside_files.h"
#include "shell/files/text_file.h"

using namespace corvalen;
using corvalen::fuzz::Shown;

namespace {

bool ValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    size_t len = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    if (len == 0 || i + len > s.size()) return false;
    uint32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (size_t k = 1; k < len; ++k) {
      const auto n = static_cast<unsigned char>(s[i + k]);
      if ((n & 0xC0) != 0x80) return false;
      c = (c << 6) | (n & 0x3F);
    }
    const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < least[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    i += len;
  }
  return true;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += Shown(l) + "|";
  return out;
}

std::vector<std::string> Read(const std::filesystem::path& path, std::string_view from) {
  const TextFile f = ReadTextFile(path);
  FUZZ_CHECK(f.ok(), Shown(from));
  return f.lines;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Kept copies writable by their owner alone, as the program makes them.
  ::umask(022);
  // The size limit, once: a file of the limit is read, one byte more is not.
  const auto path = fuzz::ScratchFolder() / "limit.txt";
  std::string bytes(kMaxTextFileSize, 'x');
  fuzz::WriteBytes(path, bytes);
  FUZZ_CHECK(ReadTextFile(path).ok(), "a file of the size limit");
  bytes += 'x';
  fuzz::WriteBytes(path, bytes);
  FUZZ_CHECK(ReadTextFile(path).error == FileError::TooLarge, "a file over the size limit");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto folder = fuzz::ScratchFolder();

  const std::string decoded = DecodeText(bytes);
  FUZZ_CHECK(ValidUtf8(decoded), Shown(bytes));
  const bool bom = bytes.substr(0, 3) == "\xEF\xBB\xBF";
  if (!bom && ValidUtf8(bytes)) FUZZ_CHECK(decoded == bytes, Shown(bytes));

  fuzz::WriteBytes(folder / "read.txt", bytes);
  const std::vector<std::string> lines = Read(folder / "read.txt", bytes);
  for (const auto& line : lines) {
    FUZZ_CHECK(line.find('\n') == std::string::npos, Shown(bytes));
    FUZZ_CHECK(ValidUtf8(line), Shown(bytes));
  }

  // LF alone reads as CR LF does.
  if (bytes.find('\r') == std::string_view::npos) {
    std::string crlf;
    for (char c : bytes) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    fuzz::WriteBytes(folder / "crlf.txt", crlf);
    FUZZ_CHECK(Read(folder / "crlf.txt", crlf) == lines, Shown(bytes));
  }

  // The same bytes as the earlier bytes of a save cut after the first three
  // of its new bytes, kept in the copy it left beside the file (this user's
  // own, headed by the file's identity): read as the file's lines, put back
  // into the file, and the copy gone.
  const std::string later = "later\r\n";
  const std::string cut = later.substr(0, 3) + std::string(bytes.substr(std::min<size_t>(3, bytes.size())));
  fuzz::WriteBytes(folder / "kept.txt", cut);
  {
    const Descriptor file(::open((folder / "kept.txt").c_str(), O_PATH | O_CLOEXEC));
    fuzz::WriteBytes(folder / "kept.txt.corvalen-kept",
                     KeptCopyHeading(file.fd, bytes.size(), later.size()) + std::string(bytes) + later);
  }
  // Unless the cut left the new bytes whole: then they stay.
  const std::string_view kept = cut == later ? std::string_view(later) : bytes;
  FUZZ_CHECK(Read(folder / "kept.txt", bytes) == TextLines(kept), Shown(bytes));
  FUZZ_CHECK(fuzz::ReadBytes(folder / "kept.txt") == kept, Shown(bytes));
  FUZZ_CHECK(!std::filesystem::exists(folder / "kept.txt.corvalen-kept"), Shown(bytes));

  // What the program writes reads back as the same lines, and writing those
  // again gives the same bytes.
  FUZZ_CHECK(WriteTextFile(folder / "written.txt", lines) == FileError::None, Shown(bytes));
  const std::string written = fuzz::ReadBytes(folder / "written.txt");
  const std::vector<std::string> back = Read(folder / "written.txt", written);
  FUZZ_CHECK(back == lines, Joined(lines) + " came back as " + Joined(back));
  FUZZ_CHECK(WriteTextFile(folder / "written.txt", back) == FileError::None, Shown(bytes));
  FUZZ_CHECK(fuzz::ReadBytes(folder / "written.txt") == written, Shown(bytes));
  return 0;
}
