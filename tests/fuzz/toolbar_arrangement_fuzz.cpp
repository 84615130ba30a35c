// The kept arrangement of a toolbar on any text: what reads is an
// arrangement of the toolbar and is the very text its writer writes for it;
// and any arrangement made from the bytes reads back the same once written,
// exactly when it is one the toolbar may have.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "shell/conventions/toolbar_arrangement.h"

using namespace corvalen;
using corvalen::fuzz::Shown;

namespace {

const std::vector<std::string> kKeys = {"Circle", "Line", "Point",  "Connect", "CircTan", "PotInt",
                                        "ID",     "Zoom", "UnZoom", "Fit",     "Delete"};

void CheckText(std::string_view text, const std::vector<std::string>& keys) {
  const std::optional<ToolbarArrangement> read = ReadToolbarArrangement(text, keys);
  if (!read) return;
  FUZZ_CHECK(IsToolbarArrangement(*read, keys), Shown(text));
  FUZZ_CHECK(ToolbarArrangementText(*read) == text, Shown(text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The text against the workspace's buttons, and against the first few of
  // them (fewer separators allowed).
  const std::vector<std::string> fewer(kKeys.begin(), kKeys.begin() + (size > 0 ? data[0] % 12 : 0));
  CheckText(bytes, kKeys);
  CheckText(bytes, fewer);

  // Each byte an entry: a key, or a separator.
  ToolbarArrangement made;
  for (size_t i = 0; i < size && i < 64; ++i) {
    const size_t pick = data[i] % (kKeys.size() + 1);
    made.push_back(pick == kKeys.size() ? std::string() : kKeys[pick]);
  }
  const std::string text = ToolbarArrangementText(made);
  const std::optional<ToolbarArrangement> back = ReadToolbarArrangement(text, kKeys);
  FUZZ_CHECK(back.has_value() == IsToolbarArrangement(made, kKeys), Shown(text));
  if (back) FUZZ_CHECK(*back == made, Shown(text));
  return 0;
}
