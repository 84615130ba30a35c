// A copy of a file's earlier bytes beside it ("<name>.corvalen-kept") on any
// bytes: a copy headed by the identity of the file beside it, with its
// earlier and new bytes, goes back into the file only where the file holds
// what a cut of that save, or of its put-back, can leave (at a length such
// a cut leaves), and is gone either way; a copy headed
// by another file's identity never goes back, and goes; anything else is
// passed over, the file read as it stands and the copy left alone.
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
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
  if (size < 3) return 0;
  // The first byte chooses what heads the rest: nothing (the bytes as they
  // come), the file's own heading, or the heading of another file; the
  // second what the file holds, and a point in it; the third where the
  // rest splits into the earlier bytes and the new.
  const unsigned heading = data[0] % 3;
  const unsigned holds = data[1] % 6;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 3, size - 3);
  const std::string_view earlier = rest.substr(0, rest.size() * data[2] / 255);
  const std::string_view later = rest.substr(earlier.size());
  const auto newThenEarlier = [&](size_t point) {
    return std::string(later.substr(0, std::min(point, later.size()))) +
           std::string(earlier.substr(std::min(point, earlier.size())));
  };
  // A kill of the save leaves the new bytes up to a point and the earlier
  // after it; past the earlier bytes' end, only at a length a cut leaves
  // (a page's end, the end of the save's first piece, the new length).
  size_t point = later.size() * (data[1] / 6) / 42;
  if (point > earlier.size()) {
    size_t cut = earlier.size();
    for (size_t page = kKeptBlock; page <= point; page += kKeptBlock)
      if (page > earlier.size()) cut = page;
    if (FirstPieceEnd(later.size()) > cut && FirstPieceEnd(later.size()) <= point) cut = FirstPieceEnd(later.size());
    point = point == later.size() ? point : cut;
  }
  // The file: the new bytes whole, the earlier whole, what a kill of the
  // save leaves, that cut at the first piece's end with a put-back torn
  // within a block (the earlier bytes from the block's start to the point),
  // another tool's edit of the earlier bytes (its last byte taken away), or
  // another tool's bytes.
  std::string file = "later\r\n";
  if (holds == 0) file = later;
  if (holds == 1) file = earlier;
  if (holds == 2) file = newThenEarlier(point);
  if (holds == 3) {
    file = newThenEarlier(FirstPieceEnd(later.size()));
    for (size_t i = point / kKeptBlock * kKeptBlock; i < point && i < earlier.size() && i < file.size(); ++i)
      file[i] = earlier[i];
  }
  if (holds == 4 && !earlier.empty()) file = earlier.substr(0, earlier.size() - 1);
  const auto folder = fuzz::ScratchFolder();
  const std::filesystem::path path = folder / "kept.txt";
  const std::filesystem::path copy = folder / "kept.txt.corvalen-kept";
  const std::filesystem::path other = folder / "other.txt";
  fuzz::WriteBytes(path, file);
  fuzz::WriteBytes(other, "");
  std::string written(rest);
  std::string expected = file;
  bool gone = false;
  {
    const Descriptor own(::open(path.c_str(), O_PATH | O_CLOEXEC));
    const Descriptor another(::open(other.c_str(), O_PATH | O_CLOEXEC));
    if (heading == 1) written = KeptCopyHeading(own.fd, earlier.size(), later.size()) + written;
    if (heading == 2) written = KeptCopyHeading(another.fd, earlier.size(), later.size()) + written;
    bool stale = false;
    const auto parts = KeptBytesOf(written, own.fd, &stale);
    FUZZ_CHECK(heading != 1 || (parts && parts->earlier == earlier && parts->later == later), Shown(written));
    FUZZ_CHECK(heading != 2 || (!parts && stale), Shown(written));
    FUZZ_CHECK(!parts || !stale, Shown(written));
    if (parts) {
      const KeptVerdict verdict = JudgeFileBeside(file, parts->earlier, parts->later);
      if (heading == 1) {
        FUZZ_CHECK(holds != 0 || verdict == KeptVerdict::Done, Shown(written));
        FUZZ_CHECK(holds != 1 || verdict == KeptVerdict::Earlier || verdict == KeptVerdict::Done, Shown(written));
        FUZZ_CHECK(holds != 2 || verdict != KeptVerdict::Other, Shown(written));
        FUZZ_CHECK(holds != 3 || verdict != KeptVerdict::Other, Shown(written));
        // No cut leaves a length one short of the earlier one, unless it is
        // the new length or a page's end.
        const bool cutLength = file.size() == later.size() || file.size() % kKeptBlock == 0 ||
                               file.size() == FirstPieceEnd(later.size());
        FUZZ_CHECK(holds != 4 || earlier.empty() || cutLength || verdict == KeptVerdict::Other, Shown(written));
      }
      if (verdict == KeptVerdict::Cut) expected = std::string(parts->earlier);
    }
    gone = parts || stale;
  }
  fuzz::WriteBytes(copy, written);
  const TextFile read = ReadTextFile(path);
  FUZZ_CHECK(read.ok(), Shown(written));
  FUZZ_CHECK(fuzz::ReadBytes(path) == expected, Shown(written));
  FUZZ_CHECK(read.lines == TextLines(expected), Shown(written));
  if (gone) {
    FUZZ_CHECK(!std::filesystem::exists(copy), Shown(written));
  } else {
    FUZZ_CHECK(fuzz::ReadBytes(copy) == written, Shown(written));
  }
  std::error_code ec;
  std::filesystem::remove(copy, ec);
  return 0;
}
