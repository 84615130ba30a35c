// The number-text readers on any text, and every number text the program
// writes read back to the value it shows.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "shell/conventions/number_text.h"

using namespace corvalen;
using corvalen::fuzz::Shown;

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// What the leading number of a text is, worked out another way: the blanks
// taken out, the longest prefix of the form [sign] digits [. digits]
// [E [sign] digits] with at least one mantissa digit, read by strtod.
double ExpectedLeadingNumber(std::string_view text, bool& any) {
  std::string s;
  for (char c : text)
    if (!IsBlank(c)) s += c;
  size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  size_t digits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  }
  any = digits > 0;
  if (!any) return 0.0;
  size_t end = i;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '-' || s[j] == '+')) ++j;
    size_t expDigits = 0;
    while (j < s.size() && IsDigit(s[j])) ++j, ++expDigits;
    if (expDigits > 0) end = j;
  }
  const std::string number = s.substr(0, end);
  return std::strtod(number.c_str(), nullptr);
}

// The value taken to 15 significant digits, as the writers take it.
double Fifteen(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14e", v);
  return std::strtod(buf, nullptr);
}

void CheckReader(std::string_view text) {
  const double v = LeadingNumber(text);
  bool any = false;
  const double expected = ExpectedLeadingNumber(text, any);
  FUZZ_CHECK(HasLeadingNumber(text) == any, Shown(text));
  FUZZ_CHECK(!std::isnan(v), Shown(text));
  FUZZ_CHECK(!std::signbit(v) || v < 0, "negative zero from " + Shown(text));
  FUZZ_CHECK(v == expected, Shown(text) + " read as " + std::to_string(v));
}

void CheckWriters(double v, int places) {
  const double fifteen = Fifteen(v);
  // The largest doubles take 15 digits past the range ("1.79769313486232E+308").
  if (!std::isfinite(fifteen)) return;
  for (const std::string& text : {SignText(v), PlainText(v)}) {
    FUZZ_CHECK(HasLeadingNumber(text), text);
    FUZZ_CHECK(LeadingNumber(text) == fifteen, text + " for " + std::to_string(v));
  }
  const std::string sign = SignText(v);
  FUZZ_CHECK(sign[0] == ' ' || sign[0] == '-', sign);

  const std::string pattern = PatternText(v, DecimalPattern(places));
  const double rounded = LeadingNumber(pattern);
  const double step = std::pow(10.0, -places);
  FUZZ_CHECK(std::fabs(rounded - fifteen) <= step / 2 * (1 + 1e-9) + std::fabs(v) * 1e-15,
             pattern + " for " + sign + " at " + std::to_string(places));

  // Display rounding settles at once: a shown value shows again as itself.
  const std::string trimmed = RoundTrim(sign, places);
  FUZZ_CHECK(RoundTrim(trimmed, places) == trimmed, trimmed + " from " + sign);
  const double shown = DisplayRound(v, places);
  FUZZ_CHECK(DisplayRound(shown, places) == shown, sign + " at " + std::to_string(places));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckReader(text);
  for (int places : {0, 4, 15}) {
    const std::string trimmed = RoundTrim(text, places);
    const double value = LeadingNumber(trimmed);
    if (std::isfinite(LeadingNumber(text))) FUZZ_CHECK(RoundTrim(trimmed, places) == trimmed, Shown(text));
    FUZZ_CHECK(!std::isnan(value), Shown(text));
  }

  // The first nine bytes as a value and a number of places.
  if (size >= 9) {
    double v = 0;
    std::memcpy(&v, data, sizeof v);
    if (std::isfinite(v)) CheckWriters(v, data[8] % 16);
  }
  return 0;
}
