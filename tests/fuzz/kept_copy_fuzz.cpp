// A copy of a file's earlier bytes beside it ("<name>.corvalen-kept") on any
// bytes: only a copy headed by the identity of the file beside it goes back
// into the file (and is then gone); a copy headed by another file's identity
// never does, and goes; anything else is passed over, the file read as it
// stands and the copy left alone.
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "shell/files/beside_files.h"
#include "shell/files/text_file.h"

using namespace corvalen;
using corvalen::fuzz::Shown;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Copies writable by their owner alone, as the program makes them.
  ::umask(022);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte chooses what heads the rest: nothing (the bytes as they
  // come), the file's own heading, or the heading of another file.
  const unsigned heading = data[0] % 3;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const auto folder = fuzz::ScratchFolder();
  const std::filesystem::path file = folder / "kept.txt";
  const std::filesystem::path copy = folder / "kept.txt.corvalen-kept";
  const std::filesystem::path other = folder / "other.txt";
  const std::string later = "later\r\n";
  fuzz::WriteBytes(file, later);
  fuzz::WriteBytes(other, "");
  std::string written(bytes);
  std::string expected = later;
  bool gone = false;
  {
    const Descriptor own(::open(file.c_str(), O_PATH | O_CLOEXEC));
    const Descriptor another(::open(other.c_str(), O_PATH | O_CLOEXEC));
    if (heading == 1) written = KeptCopyHeading(own.fd) + written;
    if (heading == 2) written = KeptCopyHeading(another.fd) + written;
    bool stale = false;
    const auto behind = KeptBytesOf(written, own.fd, &stale);
    FUZZ_CHECK(heading != 1 || (behind && *behind == bytes), Shown(written));
    FUZZ_CHECK(heading != 2 || (!behind && stale), Shown(written));
    FUZZ_CHECK(!behind || !stale, Shown(written));
    const bool putBack = behind && behind->size() <= kMaxTextFileSize;
    if (putBack) expected = std::string(*behind);
    gone = putBack || stale;
  }
  fuzz::WriteBytes(copy, written);
  const TextFile read = ReadTextFile(file);
  FUZZ_CHECK(read.ok(), Shown(written));
  FUZZ_CHECK(fuzz::ReadBytes(file) == expected, Shown(written));
  if (gone) {
    FUZZ_CHECK(!std::filesystem::exists(copy), Shown(written));
  } else {
    FUZZ_CHECK(fuzz::ReadBytes(copy) == written, Shown(written));
  }
  std::error_code ec;
  std::filesystem::remove(copy, ec);
  return 0;
}
