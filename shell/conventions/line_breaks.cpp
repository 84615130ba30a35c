#include "line_breaks.h"

#include <algorithm>

namespace corvalen {
namespace {

bool StartsCodePoint(std::string_view text, size_t at) {
  return at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
}

size_t NextCodePoint(std::string_view text, size_t at) {
  do ++at;
  while (!StartsCodePoint(text, at));
  return std::min(at, text.size());
}

size_t PreviousCodePoint(std::string_view text, size_t at) {
  do --at;
  while (at > 0 && !StartsCodePoint(text, at));
  return at;
}

std::string_view TrimEndBlanks(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

std::vector<std::string> LineBreaks(std::string_view text, double width,
                                    const std::function<double(std::string_view)>& measure) {
  const size_t indentSize = std::min(text.find_first_not_of(' '), text.size());
  const std::string_view indent = text.substr(0, indentSize);
  std::vector<std::string> lines;
  std::string_view rest = text;
  std::string prefix;  // the leading blanks of the lines after the first
  while (true) {
    const auto fits = [&](std::string_view part) { return measure(prefix + std::string(part)) <= width; };
    if (fits(rest)) {
      lines.push_back(prefix + std::string(rest));
      return lines;
    }
    // On the first line the leading blanks are no place to break.
    const size_t from = lines.empty() ? indentSize : 0;
    // The last place to break at that leaves a line that fits: its end, and
    // where the next line begins.
    size_t end = 0;
    size_t next = 0;
    for (size_t i = rest.size(); i-- > from;) {
      const char c = rest[i];
      if (c == '/' || c == '\\') {
        if (fits(rest.substr(0, i + 1))) {
          end = i + 1;
          next = i + 1;
          break;
        }
      } else if (c == ' ' && i > from) {
        const std::string_view line = TrimEndBlanks(rest.substr(0, i));
        if (line.size() > from && fits(line)) {
          end = line.size();
          next = i;
          break;
        }
      }
    }
    if (end == 0) {
      // No such place: as many characters as fit, one at the least.
      const size_t least = NextCodePoint(rest, from);
      end = rest.size();
      while (end > least && !fits(rest.substr(0, end))) end = PreviousCodePoint(rest, end);
      next = end;
    }
    lines.push_back(prefix + std::string(rest.substr(0, end)));
    rest.remove_prefix(next);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    if (rest.empty()) return lines;
    // The leading blanks go before the lines that follow while they leave
    // room for a character.
    prefix.clear();
    if (!indent.empty() && measure(std::string(indent) + std::string(rest.substr(0, NextCodePoint(rest, 0)))) <= width)
      prefix = indent;
  }
}

}  // namespace corvalen
