#include "number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <system_error>

namespace corvalen {
namespace {

// A decimal number: value = 0.digits x 10^point, digits without leading or
// trailing zeros ("" for zero).
struct Decimal {
  bool negative = false;
  std::string digits;
  int point = 0;
};

// The value as decimal digits: taken to `precision` significant digits,
// correctly rounded, or (precision 0) the shortest digits that read back as
// the value.
Decimal ToDecimal(double value, int precision = 15) {
  Decimal d;
  if (value == 0.0 || !std::isfinite(value)) return d;
  char buf[64];
  // d.ddd...e±x
  auto res = precision > 0
                 ? std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, precision - 1)
                 : std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  std::string_view s(buf, static_cast<size_t>(res.ptr - buf));
  size_t i = 0;
  if (s[i] == '-') {
    d.negative = true;
    ++i;
  }
  std::string digits;
  for (; i < s.size() && s[i] != 'e'; ++i)
    if (s[i] != '.') digits += s[i];
  int exponent = std::atoi(std::string(s.substr(i + 1)).c_str());
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  d.digits = digits;
  d.point = exponent + 1;
  return d;
}

// Rounds half away from zero at `decimals` places (a negative count rounds
// left of the point).
Decimal RoundAt(Decimal d, int decimals) {
  const int keep = d.point + decimals;
  if (keep >= static_cast<int>(d.digits.size())) return d;
  if (keep < 0) return Decimal{};
  const bool up = d.digits[static_cast<size_t>(keep)] >= '5';
  d.digits.resize(static_cast<size_t>(keep));
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') d.digits[static_cast<size_t>(i--)] = '0';
    if (i < 0) {
      d.digits.insert(0, "1");
      ++d.point;
    } else {
      ++d.digits[static_cast<size_t>(i)];
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) return Decimal{};
  return d;
}

// The digits a pattern of `places` decimals rounds: the value taken to 15
// significant digits, as every number text takes it. Where the pattern cuts
// that text short, it would be rounded twice: a value whose shortest text
// holds at most 16 significant digits is then rounded once from that text
// (1 / 25.4 to 15 decimals gives .039370078740157, not .039370078740158); a
// value with more digits than that, the noise of arithmetic, keeps its 15
// (1.00499999999999989 is 1.005).
Decimal PatternDigits(double value, int places) {
  const Decimal fifteen = ToDecimal(value);
  if (places >= 15 - fifteen.point) return fifteen;
  const Decimal shortest = ToDecimal(value, 0);
  if (shortest.digits.size() > 16) return fifteen;
  return RoundAt(shortest, places);
}

// The classic form: plain digits for decimal exponents -5 < e < 15, else
// mantissa and exponent ("1.4E-06", "1E+15").
std::string Classic(const Decimal& d, bool zeroBeforePoint) {
  if (d.digits.empty()) return "0";
  const int exponent = d.point - 1;
  std::string out;
  if (exponent < -4 || exponent >= 15) {
    out += d.digits[0];
    if (d.digits.size() > 1) {
      out += '.';
      out += d.digits.substr(1);
    }
    out += exponent < 0 ? "E-" : "E+";
    std::string e = std::to_string(std::abs(exponent));
    if (e.size() < 2) e.insert(0, "0");
    out += e;
    return out;
  }
  if (d.point <= 0) {
    if (zeroBeforePoint) out += '0';
    out += '.';
    out.append(static_cast<size_t>(-d.point), '0');
    out += d.digits;
  } else if (static_cast<size_t>(d.point) >= d.digits.size()) {
    out += d.digits;
    out.append(static_cast<size_t>(d.point) - d.digits.size(), '0');
  } else {
    out += d.digits.substr(0, static_cast<size_t>(d.point));
    out += '.';
    out += d.digits.substr(static_cast<size_t>(d.point));
  }
  return out;
}

std::string NonFinite(double value) {
  if (std::isnan(value)) return "NaN";
  return value < 0 ? "-Infinity" : "Infinity";
}

}  // namespace

std::string SignText(double value) {
  if (!std::isfinite(value)) return (value < 0 ? "" : " ") + NonFinite(value);
  // A whole number below the exponent form: its digits as they stand.
  if (std::fabs(value) < 1e15 && value == std::trunc(value)) {
    char buf[24];
    buf[0] = value < 0 ? '-' : ' ';
    const auto res = std::to_chars(buf + 1, buf + sizeof buf, static_cast<long long>(std::fabs(value)));
    return std::string(buf, res.ptr);
  }
  Decimal d = ToDecimal(value);
  std::string body = Classic(d, false);
  return (d.negative && !d.digits.empty() ? "-" : " ") + body;
}

std::string PlainText(double value) {
  if (!std::isfinite(value)) return NonFinite(value);
  Decimal d = ToDecimal(value);
  std::string body = Classic(d, true);
  return (d.negative && !d.digits.empty() ? "-" : "") + body;
}

std::string DecimalPattern(int places) {
  std::string p = ".";
  if (places > 0) p.append(static_cast<size_t>(places), '0');
  return p;
}

std::string PatternText(double value, std::string_view pattern) {
  if (!std::isfinite(value)) return NonFinite(value);
  size_t dot = pattern.find('.');
  const bool hasPoint = dot != std::string_view::npos;
  const std::string_view whole = hasPoint ? pattern.substr(0, dot) : pattern;
  const std::string_view frac = hasPoint ? pattern.substr(dot + 1) : std::string_view{};
  size_t minWhole = 0;
  for (char c : whole)
    if (c == '0') ++minWhole;
  int places = 0;
  for (char c : frac)
    if (c == '0') ++places;

  const Decimal d = PatternDigits(value, places);
  // Every digit of the value placed on a grid: whole digits then `places`
  // decimals, plus one guard digit that decides the rounding.
  std::string wholeDigits;
  std::string fracDigits;
  if (!d.digits.empty()) {
    if (d.point > 0) {
      const size_t p = static_cast<size_t>(d.point);
      wholeDigits = d.digits.substr(0, std::min(p, d.digits.size()));
      if (p > d.digits.size()) wholeDigits.append(p - d.digits.size(), '0');
      if (p < d.digits.size()) fracDigits = d.digits.substr(p);
    } else {
      fracDigits.assign(static_cast<size_t>(-d.point), '0');
      fracDigits += d.digits;
    }
  }
  // Round half away from zero at `places` decimals.
  bool roundUp = fracDigits.size() > static_cast<size_t>(places) && fracDigits[static_cast<size_t>(places)] >= '5';
  fracDigits.resize(static_cast<size_t>(places), '0');
  std::string all = wholeDigits + fracDigits;
  if (roundUp) {
    int i = static_cast<int>(all.size()) - 1;
    for (; i >= 0; --i) {
      if (all[static_cast<size_t>(i)] == '9') {
        all[static_cast<size_t>(i)] = '0';
      } else {
        ++all[static_cast<size_t>(i)];
        break;
      }
    }
    if (i < 0) {
      all.insert(0, "1");
      wholeDigits.insert(0, "0");  // one more whole digit
    }
  }
  std::string w = all.substr(0, wholeDigits.size());
  std::string f = all.substr(wholeDigits.size());
  size_t firstNonZero = w.find_first_not_of('0');
  w = firstNonZero == std::string::npos ? std::string{} : w.substr(firstNonZero);
  if (w.size() < minWhole) w.insert(0, minWhole - w.size(), '0');

  bool isZero = all.find_first_not_of('0') == std::string::npos;
  std::string out = (d.negative && !isZero) ? "-" : "";
  out += w;
  if (hasPoint) {
    out += '.';
    out += f;
  }
  return out;
}

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Collects the numeric prefix of a text into a compact form ("-12.5e-3");
// returns false when there is none.
bool NumericPrefix(std::string_view text, std::string& out, long& decimalExponent) {
  out.clear();
  size_t i = 0;
  auto skipBlanks = [&] {
    while (i < text.size() && IsBlank(text[i])) ++i;
  };
  skipBlanks();
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    if (text[i] == '-') out += '-';
    ++i;
  }
  bool anyDigit = false;
  bool seenPoint = false;
  long wholeDigits = 0;
  bool leadingZeros = true;
  long zerosAfterPoint = 0;
  for (;;) {
    skipBlanks();
    if (i >= text.size()) break;
    char c = text[i];
    if (IsDigit(c)) {
      anyDigit = true;
      out += c;
      if (c != '0') leadingZeros = false;
      if (!seenPoint && !leadingZeros) ++wholeDigits;
      if (seenPoint && leadingZeros) ++zerosAfterPoint;
      ++i;
    } else if (c == '.' && !seenPoint) {
      seenPoint = true;
      out += c;
      ++i;
    } else {
      break;
    }
  }
  if (!anyDigit) return false;
  // Exponent: E or e, optional sign, at least one digit.
  long exponent = 0;
  size_t save = i;
  skipBlanks();
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    skipBlanks();
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
      negative = text[i] == '-';
      ++i;
    }
    skipBlanks();
    bool expDigits = false;
    std::string e;
    while (i < text.size() && (IsDigit(text[i]) || IsBlank(text[i]))) {
      if (IsDigit(text[i])) {
        expDigits = true;
        // Leading zeros count nothing; an exponent of more than nine digits
        // is past every double either way and stands as 999999999.
        if (e.empty() && text[i] == '0') {
        } else if (e.size() < 9) {
          e += text[i];
        } else {
          e = "999999999";
        }
      }
      ++i;
    }
    if (expDigits) {
      exponent = std::atol(e.c_str());
      if (negative) exponent = -exponent;
      out += 'e';
      out += std::to_string(exponent);
    } else {
      i = save;
    }
  }
  decimalExponent = (leadingZeros ? 0 : (wholeDigits > 0 ? wholeDigits : -zerosAfterPoint)) + exponent;
  return true;
}

}  // namespace

bool HasLeadingNumber(std::string_view text) {
  std::string s;
  long e = 0;
  return NumericPrefix(text, s, e);
}

double LeadingNumber(std::string_view text) {
  std::string s;
  long decimalExponent = 0;
  if (!NumericPrefix(text, s, decimalExponent)) return 0.0;
  const bool negative = !s.empty() && s[0] == '-';
  const char* first = s.data() + (negative ? 1 : 0);
  double value = 0.0;
  auto res = std::from_chars(first, s.data() + s.size(), value, std::chars_format::general);
  if (res.ec == std::errc::result_out_of_range) {
    // Too large gives infinity; too small gives zero.
    value = decimalExponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (res.ec != std::errc{}) {
    value = 0.0;
  }
  if (negative) value = -value;
  if (value == 0.0) value = 0.0;  // no negative zero
  return value;
}

std::string RoundTrim(std::string_view text, int places) {
  std::string s = PatternText(LeadingNumber(text), DecimalPattern(places));
  while (!s.empty() && s.back() == '0') s.pop_back();
  return s;
}

namespace {

// The display rounding as a decimal: the value taken to 15 significant
// digits, as its sign-position text writes it, then rounded half away from
// zero at `places` decimals, as RoundTrim rounds that text. Nothing for a
// value that is not finite, or whose text reads back past the range of a
// double (the digits of the largest double taken to 15 are past it).
std::optional<Decimal> DisplayDecimal(double value, int places) {
  if (!std::isfinite(value)) return std::nullopt;
  const Decimal fifteen = ToDecimal(value);
  if (fifteen.point > 309 || (fifteen.point == 309 && fifteen.digits > "179769313486231")) return std::nullopt;
  return RoundAt(fifteen, places);
}

// A decimal close to the smallest doubles, which the shortcut below would
// read otherwise than the text it stands for.
bool Tiny(const Decimal& d) { return !d.digits.empty() && d.point < -290; }

}  // namespace

bool ReadsBackAsNumber(double value) { return DisplayDecimal(value, 0).has_value(); }

double DisplayRound(double value, int places) {
  const std::optional<Decimal> d = DisplayDecimal(value, places);
  // What the rounded text reads back as: 0 for "Infinity" and "NaN".
  if (!d || d->digits.empty()) return 0.0;
  if (Tiny(*d)) return LeadingNumber(RoundTrim(SignText(value), places));
  const std::string text = "0." + d->digits + "e" + std::to_string(d->point);
  double out = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), out, std::chars_format::general);
  return d->negative ? -out : out;
}

std::string RoundedSignText(double value, int places) {
  const std::optional<Decimal> d = DisplayDecimal(value, places);
  if (!d) return {};
  if (Tiny(*d)) return SignText(DisplayRound(value, places));
  return (d->negative && !d->digits.empty() ? "-" : " ") + Classic(*d, false);
}

}  // namespace corvalen
