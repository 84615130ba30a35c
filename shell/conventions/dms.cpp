/*
 * Converts between decimal angles and degree, minute and second text. DmsText cuts the degrees and
 * minutes toward zero, rounds only the seconds and carries a rounded 60 upward. ParseDms finds the
 * degree sign and the two marks and checks their order and count. It then reads each part with
 * ReadPart and recombines the parts into decimal degrees.
 */
#include "dms.h"

#include <cmath>

#include "number_text.h"

namespace corvalen {

DmsResult DmsText(double angle, int places, const DmsTextOptions& options) {
  double degrees = std::trunc(angle);
  // All three parts keep the angle's sign. For -30.5 the degrees are -30, the fraction is -0.5,
  // the minutes are -30 and the seconds are -0.
  double fraction = angle - std::trunc(angle);
  double minutesExact = fraction * 60.0;
  double minutes = std::trunc(minutesExact);
  const double exactSeconds = (minutesExact - std::trunc(minutesExact)) * 60.0;
  double seconds = DisplayRound(exactSeconds, places);
  // With no decimals, 1.99999 gives 59 minutes and 59.964 seconds. The seconds round to 60, carry
  // to 60 minutes, and then carry again to 2 degrees and 0 minutes.
  const bool carried = seconds == 60.0 || seconds == -60.0;
  if (seconds == 60.0) {
    seconds = 0;
    minutes += 1;
  } else if (seconds == -60.0) {
    seconds = 0;
    minutes -= 1;
  }
  if (minutes == 60.0) {
    minutes = 0;
    degrees += 1;
  } else if (minutes == -60.0) {
    minutes = 0;
    degrees -= 1;
  }
  DmsResult r;
  r.text = SignText(degrees);
  r.text += kDegreeSign;
  r.seconds = seconds;
  // The short form is written only when the seconds were exactly zero or became zero by a carry.
  // r.seconds is already set for this early return.
  if (options.shortWholeDegrees && minutes == 0.0 && (carried || exactSeconds == 0.0)) return r;
  r.text += ' ';
  r.text += SignText(minutes);
  r.text += kMinuteMark;
  if (options.secondsPattern.empty()) {
    r.text += ' ';
    r.text += SignText(seconds);
  } else {
    r.text += "  ";
    r.text += PatternText(seconds, options.secondsPattern);
  }
  r.text += kSecondMark;
  return r;
}

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// One part of an angle text: blank (0) or a whole number text with an
// optional sign, point and exponent. Returns false for anything else.
bool ReadPart(std::string_view part, double& value, bool& negative) {
  // A blank part reads as 0 and counts as valid. ParseDms alone rejects a text whose parts are all
  // blank.
  part = Trim(part);
  value = 0;
  negative = false;
  if (part.empty()) return true;
  size_t i = 0;
  if (part[0] == '-' || part[0] == '+') {
    negative = part[0] == '-';
    ++i;
    while (i < part.size() && IsBlank(part[i])) ++i;
  }
  bool digits = false;
  bool point = false;
  for (; i < part.size(); ++i) {
    char c = part[i];
    if (c >= '0' && c <= '9') {
      digits = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  // A lone sign or a lone "." has no digits and fails.
  if (!digits) return false;
  if (i < part.size() && (part[i] == 'E' || part[i] == 'e')) {
    ++i;
    if (i < part.size() && (part[i] == '-' || part[i] == '+')) ++i;
    bool expDigits = false;
    while (i < part.size() && part[i] >= '0' && part[i] <= '9') {
      expDigits = true;
      ++i;
    }
    if (!expDigits) return false;
  }
  if (i != part.size()) return false;
  value = LeadingNumber(part);
  // A part whose value is infinite, such as "1E999", is refused.
  return std::isfinite(value);
}

}  // namespace

DmsParse ParseDms(std::string_view text) {
  DmsParse r;
  const size_t deg = text.find(kDegreeSign);
  if (deg == std::string_view::npos) return r;
  // From here on, every early return reports Malformed, because a degree sign was found.
  r.kind = DmsParse::Kind::Malformed;
  const size_t afterDeg = deg + kDegreeSign.size();
  if (text.find(kDegreeSign, afterDeg) != std::string_view::npos) return r;

  const size_t min = text.find(kMinuteMark);
  const size_t sec = text.find(kSecondMark);
  if (min != std::string_view::npos) {
    // The minute mark must come after the degree sign and appear only once.
    if (min < deg || text.find(kMinuteMark, min + 1) != std::string_view::npos) return r;
  }
  if (sec != std::string_view::npos) {
    if (sec < deg || (min != std::string_view::npos && sec < min) ||
        text.find(kSecondMark, sec + 1) != std::string_view::npos)
      return r;
  }

  std::string_view degreesPart = text.substr(0, deg);
  std::string_view minutesPart;
  std::string_view secondsPart;
  // end tracks the position just past the last mark read, so the seconds start after the minute
  // mark or, without one, after the degree sign.
  size_t end = afterDeg;
  if (min != std::string_view::npos) {
    minutesPart = text.substr(afterDeg, min - afterDeg);
    end = min + 1;
  }
  if (sec != std::string_view::npos) {
    secondsPart = text.substr(end, sec - end);
    end = sec + 1;
  }
  // Nothing but blanks may follow the last mark.
  if (!Trim(text.substr(end)).empty()) return r;

  double d = 0, m = 0, s = 0;
  bool dNeg = false, mNeg = false, sNeg = false;
  if (!ReadPart(degreesPart, d, dNeg) || !ReadPart(minutesPart, m, mNeg) || !ReadPart(secondsPart, s, sNeg)) return r;
  if (Trim(degreesPart).empty() && Trim(minutesPart).empty() && Trim(secondsPart).empty())
    return r;  // marks without any number

  // The sign flag decides, not d's value. "-0° 30'" has d equal to -0 yet gives -0.5.
  if (dNeg) {
    // Negative degrees: the minutes and seconds count toward minus.
    m = -std::fabs(m);
    s = -std::fabs(s);
  }
  double v = (d + m / 60.0) + s / 3600.0;
  // Parts that are each finite may still sum past the range of a double, and such an angle counts
  // as Malformed.
  if (!std::isfinite(v)) return r;
  r.kind = DmsParse::Kind::Value;
  // A negative zero, as from "-0°", comes back as plain 0.
  r.value = v == 0.0 ? 0.0 : v;
  return r;
}

}  // namespace corvalen
