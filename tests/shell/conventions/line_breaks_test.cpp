/*
 * Checks LineBreaks, which splits a text into lines that fit a width measured by the function it
 * is given. It breaks at the last place that fits, drops blanks there, keeps a path separator at a
 * line's end, cuts a word with no such place, repeats leading blanks and keeps multi-byte
 * characters whole.
 */
#include "shell/conventions/line_breaks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvalen {
namespace {

// Every character one unit wide.
double Characters(std::string_view text) {
  // Counts each byte but continuation bytes (10xxxxxx), so every UTF-8 character is one unit
  // whatever its length.
  double n = 0;
  for (const char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

// A named text, the width it must fit and the lines expected.
struct BreakCase {
  const char* name;
  const char* text;
  double width;
  std::vector<std::string> lines;
};

// At width 0 each line still takes one character. Where leading blanks alone exceed the width, the
// first line keeps them and one character, and the rest drop them.
TEST(LineBreaks, BreakWhereALineOfThePaperEnds) {
  const BreakCase cases[] = {
      {"fits", "one two", 7, {"one two"}},
      {"empty", "", 5, {""}},
      {"at blanks, which go", "one two  three four", 9, {"one two", "three", "four"}},
      {"after path separators, which stay",
       "/home/shop/parts/bracket.rgt",
       12,
       {"/home/shop/", "parts/", "bracket.rgt"}},
      {"the last place that fits",
       "Corvalen 3.0.5- /home/shop/Bracket Plate.rgt",
       24,
       {"Corvalen 3.0.5- /home/", "shop/Bracket Plate.rgt"}},
      {"Windows paths", "C:\\Parts\\bracket.rgt", 9, {"C:\\Parts\\", "bracket.r", "gt"}},
      {"no place to break", "abcdefghij", 4, {"abcd", "efgh", "ij"}},
      {"leading blanks go before each line", "    Hole 1: X= 1 , Y= 2", 14, {"    Hole 1: X=", "    1 , Y= 2"}},
      {"leading blanks are no place to break", "   abcdef", 5, {"   ab", "   cd", "   ef"}},
      {"leading blanks that leave no room", "    abc", 3, {"    a", "bc"}},
      {"whole characters", "\xC2\xB0\xC2\xB0\xC2\xB0\xC2\xB0", 3, {"\xC2\xB0\xC2\xB0\xC2\xB0", "\xC2\xB0"}},
      {"one character at the least", "abc", 0, {"a", "b", "c"}},
  };
  for (const BreakCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LineBreaks(c.text, c.width, Characters), c.lines);
  }
}

}  // namespace
}  // namespace corvalen
