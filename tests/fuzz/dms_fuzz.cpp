// Angle texts: ParseDms on any text, and every angle text the program writes
// read back to the angle it shows.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "shell/conventions/dms.h"
#include "shell/conventions/number_text.h"

using namespace corvalen;
using corvalen::fuzz::Shown;

namespace {

// The angle text of `angle` read back: within the rounding of the seconds
// and the 15 digits of the degrees.
void CheckRoundTrip(double angle, int places, const std::string& from) {
  const DmsResult dms = DmsText(angle, places);
  FUZZ_CHECK(std::fabs(dms.seconds) < 60, dms.text + from);
  const DmsParse back = ParseDms(dms.text);
  FUZZ_CHECK(back.kind == DmsParse::Kind::Value, dms.text + from);
  const double slack = 0.5 * std::pow(10.0, -places) / 3600 * (1 + 1e-9) + std::fabs(angle) * 6e-15 + 1e-300;
  FUZZ_CHECK(std::fabs(back.value - angle) <= slack,
             dms.text + " read as " + PlainText(back.value) + " for " + PlainText(angle) + from);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const DmsParse parse = ParseDms(text);
  const bool hasDegreeSign = text.find(kDegreeSign) != std::string_view::npos;
  FUZZ_CHECK((parse.kind == DmsParse::Kind::NotDms) == !hasDegreeSign, Shown(text));
  if (parse.kind == DmsParse::Kind::Value) {
    FUZZ_CHECK(std::isfinite(parse.value), Shown(text));
    FUZZ_CHECK(!std::signbit(parse.value) || parse.value < 0, "negative zero from " + Shown(text));
    // A text read shows again as the same angle.
    if (std::fabs(parse.value) < 1e15) CheckRoundTrip(parse.value, 15, " from " + Shown(text));
  } else {
    FUZZ_CHECK(parse.value == 0, Shown(text));
  }

  // The first nine bytes as an angle and a number of places.
  if (size >= 9) {
    double angle = 0;
    std::memcpy(&angle, data, sizeof angle);
    if (std::isfinite(angle) && std::fabs(angle) < 1e300) CheckRoundTrip(angle, data[8] % 16, "");
  }
  return 0;
}
