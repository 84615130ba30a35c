// Number texts as every window writes and reads them.
//
// Four forms:
//  - sign-position text: up to 15 significant digits, "." as the point, no 0
//    before the point of a value between -1 and 1, a blank in front of a value
//    that is not negative ("  .5", "-3"); very small and very large magnitudes
//    keep the classic exponent form (" 1E-05", " 1.4E+15");
//  - plain text: the same without the sign blank and with the 0 before the
//    point ("0.5");
//  - pattern text: the value rounded to the decimals of a pattern such as
//    ".0000" or "0.000", written out in full, "-" before a negative value;
//  - leading number: the value of the longest numeric prefix of a text,
//    blanks inside it skipped, an exponent part read too, 0 when there is none.
//
// Rounding is decimal, half away from zero, on the value taken to 15
// significant digits; a negative zero is written as zero.
#pragma once

#include <string>
#include <string_view>

namespace corvalen {

// " 12.5", " .5", "-3", " 0", " 1E-05", "-1.23456789012346E+15".
std::string SignText(double value);

// "12.5", "0.5", "-3", "0", "1E-05".
std::string PlainText(double value);

// The value rounded and written after a pattern: zeros before the point give
// the least number of whole digits (none: ".5000" for one half), zeros after it
// the decimals; a pattern without a point writes a whole number.
//   PatternText(0.5, ".0000") == ".5000"; PatternText(0.5, "0.0") == "0.5";
//   PatternText(4, ".00") == "4.00"; PatternText(7, "00") == "07".
std::string PatternText(double value, std::string_view pattern);

// The pattern "." followed by `places` zeros ("." alone for 0 or less).
std::string DecimalPattern(int places);

// Value of the longest numeric prefix: leading blanks skipped, optional sign,
// digits with at most one ".", blanks inside the number skipped, an optional
// exponent ("E-05"). Returns 0 for a text without a number and +/-infinity for
// a number beyond the range of a double.
double LeadingNumber(std::string_view text);

// True when the text holds a number as its leading part.
bool HasLeadingNumber(std::string_view text);

// True for a finite value whose text reads back as a number: the few
// largest doubles take 15 significant digits past the range.
bool ReadsBackAsNumber(double value);

// The leading number of `text` written with `places` decimals, trailing zeros
// cut (12 gives "12.", 3.14159 at 4 places gives "3.1416", 0.00001 gives ".").
std::string RoundTrim(std::string_view text, int places);

// The display rounding of a value: the leading number of
// RoundTrim(SignText(value), places).
double DisplayRound(double value, int places);

// SignText(DisplayRound(value, places)) in one step, for long lists of
// figures; empty for a value that is not finite or whose text reads back
// past the range of a number (which DisplayRound gives as 0).
std::string RoundedSignText(double value, int places);

}  // namespace corvalen
