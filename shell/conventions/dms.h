// Angles as degrees, minutes and seconds.
#pragma once

#include <numbers>
#include <string>
#include <string_view>

namespace corvalen {

// The marks of an angle text, as UTF-8.
inline constexpr std::string_view kDegreeSign = "\u00B0";
inline constexpr char kMinuteMark = '\'';
inline constexpr char kSecondMark = '"';

// Pi as the figures take it: four times the arctangent of 1, which is this
// very double.
inline constexpr double kPi = std::numbers::pi;
// Turns degrees into radians.
inline constexpr double kRadiansPerDegree = kPi / 180;
// Turns an arctangent in radians into degrees. Written as this decimal number
// (not 180 / pi) so that every angle comes out as the program always gave it.
inline constexpr double kDegreesPerRadian = 57.2957795130824;

struct DmsResult {
  std::string text;    // " 30°  15'  9\""
  double seconds = 0;  // the rounded seconds after the carry
};

// How an angle text is laid out where a window writes it its own way.
struct DmsTextOptions {
  // Empty: the seconds are a sign-position text after one blank. Otherwise
  // they are written after this pattern (".00") after two blanks.
  std::string_view secondsPattern;
  // An angle of whole degrees (no minutes, seconds exactly 0) is written as
  // its degrees and the degree sign alone.
  bool shortWholeDegrees = false;
};

// A decimal angle as degrees, minutes and seconds. Degrees and minutes are
// cut toward zero; only the seconds are rounded, to `places` decimals, and
// 60" carries to 1' and 60' to 1° (-60" and -60' carry the same way). Each
// number is a sign-position text, so a blank stands before the degrees and
// two blanks after each mark.
DmsResult DmsText(double angle, int places, const DmsTextOptions& options = {});

struct DmsParse {
  enum class Kind {
    NotDms,     // no degree sign: the text is not an angle text
    Value,      // read: `value` holds the decimal degrees
    Malformed,  // marks out of order, repeated, or parts that are no numbers
  };
  Kind kind = Kind::NotDms;
  double value = 0;
};

// Reads an angle text back into decimal degrees: the degrees before the
// degree sign, the minutes between it and the apostrophe, the seconds between
// the apostrophe (or the degree sign) and the double quote. Any number of
// blanks may stand around the numbers; a missing minutes or seconds part
// counts 0. The minutes and seconds take the sign of negative degrees, so
// "-15° 30'" is -15.5 as is "-15° -30'".
DmsParse ParseDms(std::string_view text);

}  // namespace corvalen
