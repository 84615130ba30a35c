// The reader of the system's list of held locks on any text: it never reads
// past a line, names an inode only where the line holds its digits after a
// ":", names a holder only where the line holds its number as a field of
// its own, tells a lock of the lock's kind only where the line names it so
// ("FLOCK" as a field of its own), and reads every line the system writes.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "shell/files/file_lock.h"

using namespace corvalen;
using corvalen::fuzz::Shown;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  while (start <= text.size()) {
    const size_t nl = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, nl - start);
    if (const std::optional<unsigned long long> inode = LockedInodeOf(line)) {
      // Digits after a ":" in the line, up to a blank or the line's end.
      bool stands = false;
      for (size_t at = line.find(':'); at != std::string_view::npos && !stands; at = line.find(':', at + 1)) {
        const size_t end = std::min(line.find(' ', at), line.size());
        unsigned long long read = 0;
        const auto [ptr, ec] = std::from_chars(line.data() + at + 1, line.data() + end, read);
        stands = ec == std::errc() && ptr == line.data() + end && read == *inode;
      }
      if (!stands) corvalen::fuzz::Fail("the inode read stands in the line", __FILE__, __LINE__, Shown(line));
      long long holder = -1;
      if (LockedInodeOf(line, &holder) != inode)
        corvalen::fuzz::Fail("the inode read with its holder", __FILE__, __LINE__, Shown(line));
      // A field of the line between blanks that is the holder's number.
      bool named = holder == 0;
      for (size_t at = 0; at < line.size() && !named; at = std::min(line.find(' ', at), line.size()) + 1) {
        const size_t end = std::min(line.find(' ', at), line.size());
        long long read = 0;
        const auto [ptr, ec] = std::from_chars(line.data() + at, line.data() + end, read);
        named = ec == std::errc() && ptr == line.data() + end && read == holder;
      }
      if (holder < 0 || !named)
        corvalen::fuzz::Fail("the holder read stands in the line", __FILE__, __LINE__, Shown(line));
    }
    if (NamesFlockLock(line)) {
      bool named = false;
      for (size_t at = 0; at < line.size() && !named; at = std::min(line.find(' ', at), line.size()) + 1)
        named = line.substr(at, std::min(line.find(' ', at), line.size()) - at) == "FLOCK";
      if (!named) corvalen::fuzz::Fail("the kind read stands in the line", __FILE__, __LINE__, Shown(line));
    }
    start = nl + 1;
  }
  // A line as the system writes it, with numbers taken from the input.
  unsigned long long inode = 0;
  for (size_t i = 0; i < size && i < 8; ++i) inode = inode << 8 | data[i];
  const std::string written = "7: FLOCK  ADVISORY  WRITE 4242 fd:01:" + std::to_string(inode) + " 0 EOF";
  long long holder = 0;
  if (LockedInodeOf(written, &holder) != inode || holder != 4242 || !NamesFlockLock(written) ||
      !NamesFlockLock("7: -> " + written.substr(3)) || NamesFlockLock("7: OFDLCK" + written.substr(8)))
    corvalen::fuzz::Fail("a written line read back", __FILE__, __LINE__, written);
  return 0;
}
