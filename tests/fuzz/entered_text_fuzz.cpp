// Text that enters a box by another way than typing (the clipboard, a drop,
// the X11 selection): what each box's rule takes of any text, and every text
// the program writes taken back where the box's reader reads it.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "shell/conventions/dms.h"
#include "shell/conventions/key_rules.h"
#include "shell/conventions/number_text.h"

using namespace corvalen;
using corvalen::fuzz::Shown;

namespace {

const KeyRule kRules[] = {kDigitKeys,       kPointKeys,        kDecimalKeys,      kSignedDecimalKeys,
                          kDecimalMinusAnywhereKeys, kListOnlyKeys, kBeepKeys, kWholeRangeKeys, kDecimalRangeKeys};

bool IsNumberCharacter(char c) { return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'E' || c == ' '; }

// A text taken as a written number is one number, whole, that the box's
// rule allows: its reader reads all of it.
void CheckWrittenNumber(const KeyRule& rule, std::string_view text) {
  for (char c : text) FUZZ_CHECK(IsNumberCharacter(c), Shown(text));
  FUZZ_CHECK(HasLeadingNumber(text), Shown(text));
  FUZZ_CHECK(rule.point || (text.find('.') == std::string_view::npos && text.find('E') == std::string_view::npos),
             Shown(text));
  const size_t exponent = text.find('E');
  const std::string_view mantissa = text.substr(0, exponent);
  FUZZ_CHECK(rule.minus || mantissa.find('-') == std::string_view::npos, Shown(text));
  FUZZ_CHECK(mantissa.find('-') == std::string_view::npos || mantissa.find('-') == 0, Shown(text));
  // An exponent text is one within the range of numbers.
  if (exponent != std::string_view::npos) {
    const double value = LeadingNumber(text);
    FUZZ_CHECK(std::isfinite(value), Shown(text));
    FUZZ_CHECK(value != 0 || mantissa.find_first_of("123456789") == std::string_view::npos, Shown(text));
  }
}

void CheckText(std::string_view text) {
  for (const KeyRule& rule : kRules) {
    for (bool angle : {false, true}) {
      const bool written = IsWrittenText(rule, text, angle);
      FUZZ_CHECK(TakesEnteredText(rule, text, angle, true) == (CouldBeTyped(rule, text) || written), Shown(text));
      // Joined to what the box held, only as it could have been typed.
      FUZZ_CHECK(TakesEnteredText(rule, text, angle, false) == CouldBeTyped(rule, text), Shown(text));
      if (!written) continue;
      FUZZ_CHECK(!rule.range && !rule.refuseAll && !rule.beepAndKeep, "a list or range took " + Shown(text));
      if (IsWrittenText(rule, text, false)) {
        CheckWrittenNumber(rule, text);
      } else {
        // Only a box that holds an angle takes an angle text, and its reader
        // reads it to a number.
        FUZZ_CHECK(angle, Shown(text));
        const DmsParse parse = ParseDms(text);
        FUZZ_CHECK(parse.kind == DmsParse::Kind::Value && std::isfinite(parse.value), Shown(text));
        FUZZ_CHECK(rule.minus || text.find('-') == std::string_view::npos ||
                       text.find("E-") != std::string_view::npos,
                   Shown(text));
      }
    }
  }
  AxisLabelCouldBeTyped(text);
  // Entered into an empty axis label box: a label typing could make, letter
  // first.
  {
    const std::u16string keys(text.begin(), text.end());
    if (const std::optional<TypedText> label = TypeAxisLabelKeys(u"", 0, 0, keys)) {
      const std::string result(label->text.begin(), label->text.end());
      FUZZ_CHECK(AxisLabelCouldBeTyped(result), Shown(text));
      FUZZ_CHECK(result.size() < 2 || result[0] == 'X' || result[0] == 'Y', Shown(text));
      FUZZ_CHECK(label->caret == label->text.size(), Shown(text));
    }
  }

  // Entered as typed into a box that puts a typed "-" in front, empty or
  // holding "12" with the caret at its end or start: the result holds one
  // "-" at most, in front, and could have been typed.
  const std::u16string keys(text.begin(), text.end());
  for (const std::u16string_view box : {u"", u"12"}) {
    for (const size_t at : {size_t{0}, box.size()}) {
      const std::optional<TypedText> typed = TypeKeys(kSignedDecimalKeys, box, at, at, keys);
      if (!typed) continue;
      const std::string result(typed->text.begin(), typed->text.end());
      FUZZ_CHECK(typed->caret <= typed->text.size(), Shown(text));
      FUZZ_CHECK(result.find('-') == std::string::npos || result.rfind('-') == 0, Shown(text));
      FUZZ_CHECK(CouldBeTyped(kSignedDecimalKeys, result), Shown(text));
    }
  }
}

// The texts the program writes of a value, taken back by every box whose
// rule allows the value.
void CheckWrittenValue(double value, int places) {
  const bool negative = std::signbit(value) && value != 0;
  for (const KeyRule& rule : kRules) {
    if (rule.range || rule.refuseAll || rule.beepAndKeep || (negative && !rule.minus)) continue;
    for (const std::string& text : {SignText(value), PlainText(value)}) {
      const bool whole = text.find_first_of(".E") == std::string::npos;
      if (!rule.point && !whole) continue;
      FUZZ_CHECK(IsWrittenText(rule, text, false), Shown(text) + " refused");
    }
    if (rule.point) {
      const std::string angle = DmsText(value, places).text;
      FUZZ_CHECK(IsWrittenText(rule, angle, true), Shown(angle) + " refused as an angle");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CheckText(std::string_view(reinterpret_cast<const char*>(data), size));
  // The first nine bytes as a value and a number of places.
  if (size >= 9) {
    double value = 0;
    std::memcpy(&value, data, sizeof value);
    if (std::isfinite(value) && std::fabs(value) < 1e300) CheckWrittenValue(value, data[8] % 16);
  }
  return 0;
}
