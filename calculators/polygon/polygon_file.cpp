/*
 * Writes and checks the seven-line groups of polygon files. PolygonFileLines turns the window's
 * inputs into lines, with "True" or "False" for each option. TruthValue reads such a line back and
 * accepts either word in any case, or a plain number. SidesText strips leading zeros from an
 * all-digit count. PolygonSidesLineValid checks a group's count and PolygonGroupValid checks its
 * option lines. ReadPolygonFile hands both checks and the seven-line group size to ReadInputFile.
 */
#include "polygon_file.h"

#include <algorithm>
#include <cctype>

#include "shell/conventions/number_text.h"

namespace corvalen {
namespace {

// Trims blanks only, not tabs; an all-blank line gives an empty text.
std::string Trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A text that is a number and nothing else: sign, digits with at most one
// point, an exponent.
bool IsNumber(const std::string& s) {
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t digits = 0;
  bool point = false;
  for (; i < s.size(); ++i) {
    if (std::isdigit(static_cast<unsigned char>(s[i]))) {
      ++digits;
    } else if (s[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  // A sign or a point with no digit, such as "-" or ".", is no number.
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const size_t start = i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    // An exponent mark needs at least one digit, so "1e" and "1e+" fail.
    if (i == start) return false;
  }
  // Anything left over, such as "12x" or the second point of "1.2.3", makes the text no number.
  return i == s.size();
}

const char* Truth(bool b) { return b ? "True" : "False"; }

}  // namespace

std::vector<std::string> PolygonFileLines(const PolygonFileInputs& in) {
  return {in.sides,           Truth(in.inscribed),     Truth(in.circumscribed), Truth(in.acrossFlats),
          Truth(in.oneFlat), Truth(in.flatAndCorner), in.dimension};
}

std::optional<bool> TruthValue(const std::string& line) {
  const std::string s = Lower(Trimmed(line));
  if (s == "true") return true;
  if (s == "false") return false;
  // A numeric line is true unless its value is zero: "1", "-2" and "0.5" are true, "0" and "0.0"
  // false.
  if (IsNumber(s)) return LeadingNumber(s) != 0;
  return std::nullopt;
}

std::string SidesText(std::string_view text) {
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::string(text);
  // An all-digit text loses its leading zeros: "008" gives "8" and "000" gives "0". A text with
  // any non-digit, such as " 8" or "8.0", comes back untouched.
  const size_t first = text.find_first_not_of('0');
  return first == std::string_view::npos ? "0" : std::string(text.substr(first));
}

bool PolygonSidesLineValid(const std::string& line) {
  const std::string s = SidesText(Trimmed(line));
  // After trimming and zero stripping, the count must be one or two digits. So "0036" passes as
  // "36", "000" fails the range as 0, and stoi never sees a long text.
  if (s.empty() || s.size() > 2) return false;
  if (!std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
  const int n = std::stoi(s);
  return n >= 3 && n <= 36;
}

bool PolygonGroupValid(const std::vector<std::string>& lines) {
  if (lines.empty()) return true;
  if (!PolygonSidesLineValid(lines[0])) return false;
  // Lines 2 and 3 the result kind, lines 4 to 6 the dimension kind.
  const bool complete = lines.size() >= kPolygonFileLines;
  auto groupValid = [&](size_t first, size_t last) {
    int selected = 0;
    size_t present = 0;
    for (size_t i = first; i <= last && i < lines.size(); ++i, ++present) {
      const std::optional<bool> v = TruthValue(lines[i]);
      if (!v) return false;
      selected += *v ? 1 : 0;
    }
    if (selected > 1) return false;
    return !complete || present == 0 || selected == 1;
  };
  return groupValid(1, 2) && groupValid(3, 5);
}

InputFileRead ReadPolygonFile(const std::filesystem::path& path) {
  return ReadInputFile(path, kPolygonFileLines, PolygonSidesLineValid, PolygonGroupValid);
}

}  // namespace corvalen
