/*
 * Checks the number texts. SignText writes a blank or minus before the value and drops the zero
 * before the point, PlainText keeps that zero, and PatternText writes to a picture of zeros and a
 * point. LeadingNumber reads back the number a text starts with, and HasLeadingNumber says whether
 * there is one. RoundTrim rounds a written text to a count of places, while DisplayRound and
 * RoundedSignText give the value and text of that rounding, held bit for bit to LeadingNumber of
 * RoundTrim of SignText.
 */
#include "shell/conventions/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace corvalen {
namespace {

// A value with its expected sign-position and plain texts.
struct TextCase {
  double value;
  const char* sign;
  const char* plain;
};

// The exponent form starts below 1E-04 and at 1E+15. At most 15 significant digits are written, so
// 99.99999999999999 becomes 100 and 0.1 + 0.2 becomes .3. Negative zero prints as zero.
TEST(NumberText, SignAndPlainForms) {
  const TextCase cases[] = {
      {0.5, " .5", "0.5"},
      {-3, "-3", "-3"},
      {0, " 0", "0"},
      {-0.0, " 0", "0"},
      {12.5, " 12.5", "12.5"},
      {-0.25, "-.25", "-0.25"},
      {(30 + 15 / 60.0) + 20 / 3600.0, " 30.2555555555556", "30.2555555555556"},
      {1.0 / 3.0, " .333333333333333", "0.333333333333333"},
      {0.0001, " .0001", "0.0001"},
      {0.00001, " 1E-05", "1E-05"},
      {0.0000014, " 1.4E-06", "1.4E-06"},
      {-0.000012345, "-1.2345E-05", "-1.2345E-05"},
      {123456789012345.0, " 123456789012345", "123456789012345"},
      {1e15, " 1E+15", "1E+15"},
      {1234567890123456.0, " 1.23456789012346E+15", "1.23456789012346E+15"},
      {1e100, " 1E+100", "1E+100"},
      {50.8, " 50.8", "50.8"},
      {0.1 + 0.2, " .3", "0.3"},
      {99.99999999999999, " 100", "100"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SignText(c.value), c.sign) << c.value;
    EXPECT_EQ(PlainText(c.value), c.plain) << c.value;
  }
}

// A value, the picture it is written to and the expected text.
struct PatternCase {
  double value;
  const char* pattern;
  const char* text;
};

TEST(NumberText, PatternForms) {
  const PatternCase cases[] = {
      {0.5, ".0000", ".5000"},
      {0.5, "0.0000", "0.5000"},
      {4, ".0000", "4.0000"},
      {-4, ".00", "-4.00"},
      {6, ".00000", "6.00000"},
      {3870.96, ".00000", "3870.96000"},
      {2.675, ".00", "2.68"},    // decimal rounding, not binary
      {-2.675, ".00", "-2.68"},  // half away from zero
      {0.125, ".00", ".13"},
      {-0.00001, ".0000", ".0000"},  // no negative zero
      {9.99995, ".0000", "10.0000"},
      {0.99995, ".0000", "1.0000"},
      {50.8, ".000000000000000", "50.800000000000000"},
      {2.0, "0.000000000000000", "2.000000000000000"},
      {0.254, ".000000000000000", ".254000000000000"},
      {12.5, ".", "13."},
      {12.4, "0", "12"},
      {7, "00", "07"},
      {0.4, "0", "0"},
      {0.5, "0", "1"},
      {1e20, ".0", "100000000000000000000.0"},
      {1.4e-6, ".0000000", ".0000014"},
      {1 / 25.4, ".000000000000000", ".039370078740157"},  // rounded once, not twice
      {1.005, ".00", "1.01"},                               // the shortest text that reads back
      {0.1 * 3, ".000000000000000", ".300000000000000"},    // arithmetic noise taken to 15 digits
      {1234.567890123457, ".000000000000000", "1234.567890123460000"},  // at most 15 digits
      {1234567890123456.0, "0", "1234567890123460"},
  };
  for (const auto& c : cases) EXPECT_EQ(PatternText(c.value, c.pattern), c.text) << c.value << " " << c.pattern;
}

// An empty text, or one with a sign or point but no digit, reads as 0.
TEST(NumberText, LeadingNumber) {
  EXPECT_EQ(LeadingNumber(""), 0);
  EXPECT_EQ(LeadingNumber("abc"), 0);
  EXPECT_EQ(LeadingNumber("."), 0);
  EXPECT_EQ(LeadingNumber("-"), 0);
  EXPECT_EQ(LeadingNumber(" .5"), 0.5);
  EXPECT_EQ(LeadingNumber("-3"), -3);
  EXPECT_EQ(LeadingNumber("+3"), 3);
  // Reading stops at a second point, and blanks between digits are passed over, so " 1 2 3" reads
  // 123.
  EXPECT_EQ(LeadingNumber("1.5.7"), 1.5);
  EXPECT_EQ(LeadingNumber(" 1 2 3"), 123);
  EXPECT_EQ(LeadingNumber(" 30\u00B0  15'  9\""), 30);
  EXPECT_EQ(LeadingNumber("12.5 In"), 12.5);
  // A second sign ends the reading before any digit, so no number is read.
  EXPECT_EQ(LeadingNumber("--5"), 0);
  // The exponent that the classic form writes is read back.
  EXPECT_DOUBLE_EQ(LeadingNumber(" 1.4E-06"), 1.4e-6);
  EXPECT_DOUBLE_EQ(LeadingNumber("1E+15"), 1e15);
  EXPECT_DOUBLE_EQ(LeadingNumber("2e3x"), 2000);
  // An E with no digits after it is left off, and the number before it stands.
  EXPECT_EQ(LeadingNumber("2E"), 2);
  EXPECT_EQ(LeadingNumber("2Ex"), 2);
  // Minus zero reads as zero without its sign.
  EXPECT_FALSE(std::signbit(LeadingNumber("-0")));
  // Beyond a double: infinity; below it: zero.
  EXPECT_TRUE(std::isinf(LeadingNumber("1" + std::string(400, '0'))));
  EXPECT_TRUE(std::isinf(LeadingNumber("-1e400")));
  EXPECT_LT(LeadingNumber("-1e400"), 0);
  EXPECT_EQ(LeadingNumber("1e-400"), 0);
  EXPECT_EQ(LeadingNumber("0.000000000000000000001e-390"), 0);
  // A sign and a point with no digit count as no number.
  EXPECT_TRUE(HasLeadingNumber(" -.5"));
  EXPECT_FALSE(HasLeadingNumber(" -."));
}

// Texts the fuzzer found read as another value than they show.
TEST(NumberText, LeadingNumberOfLongExponents) {
  EXPECT_EQ(LeadingNumber("+1E+0000000000012"), 1e12);  // leading zeros of the exponent count nothing
  EXPECT_EQ(LeadingNumber("2e-00000000000000003"), 2e-3);
  // An exponent too long for any integer still overflows to infinity, or with a minus sign to
  // zero. A zero before the E stays zero however large its exponent.
  EXPECT_EQ(LeadingNumber("1E+0000000000012531158312526747868\xB4"), HUGE_VAL);
  EXPECT_EQ(LeadingNumber("1e-12345678901"), 0);
  EXPECT_EQ(LeadingNumber("0e12345678901"), 0);
}

// Each text must read back within the few units in the last place that EXPECT_DOUBLE_EQ allows.
TEST(NumberText, EveryWrittenTextReadsBack) {
  const double values[] = {0.5, -3, 1e-5, 1.4e-6, 1e15, 1.23456789012346e15, 123.456, -0.000123, 1e-300, 1e300};
  for (double v : values) {
    EXPECT_DOUBLE_EQ(LeadingNumber(SignText(v)), v) << v;
    EXPECT_DOUBLE_EQ(LeadingNumber(PlainText(v)), v) << v;
  }
}

// RoundTrim rounds a text's digits to the places, drops trailing zeros and keeps the point. So
// "7.001" at 2 gives "7." and "0.00001" at 4 gives a bare ".". It also keeps at most 15
// significant digits, so the 17-place text ends at 14 places.
TEST(NumberText, RoundTrimAndDisplayRounding) {
  EXPECT_EQ(RoundTrim("12.5", 4), "12.5");
  EXPECT_EQ(RoundTrim("12", 4), "12.");
  EXPECT_EQ(RoundTrim("0.00001", 4), ".");
  EXPECT_EQ(RoundTrim("3.14159", 4), "3.1416");
  EXPECT_EQ(RoundTrim(".5", 4), ".5");
  EXPECT_EQ(RoundTrim("120", 2), "120.");
  EXPECT_EQ(RoundTrim("2.346", 2), "2.35");
  EXPECT_EQ(RoundTrim("7.001", 2), "7.");
  EXPECT_EQ(RoundTrim("1.23456789012345678", 15), "1.23456789012346");
  EXPECT_EQ(RoundTrim("5", 0), "5.");

  // DisplayRound rounds the value itself. Both signs of 0.00004 come out as zero written without a
  // minus.
  EXPECT_EQ(SignText(DisplayRound(12.34567, 4)), " 12.3457");
  EXPECT_EQ(SignText(DisplayRound(12, 4)), " 12");
  EXPECT_EQ(SignText(DisplayRound(0.00004, 4)), " 0");
  EXPECT_EQ(SignText(DisplayRound(-0.00004, 4)), " 0");
  EXPECT_EQ(SignText(DisplayRound(0.5, 4)), " .5");
  EXPECT_EQ(SignText(DisplayRound(1.4e-6, 7)), " 1.4E-06");
}

// The display rounding worked out from the digits gives what its definition
// gives, the leading number of RoundTrim of the sign-position text, to the
// last bit; the rounded text is that value's sign-position text. Values of
// every size, halves at the places, whole numbers and the edges of the range.
TEST(NumberText, DisplayRoundingFromTheDigitsIsTheDefinition) {
  // The definition: write the value, round that text, then read it back.
  const auto reference = [](double v, int places) { return LeadingNumber(RoundTrim(SignText(v), places)); };
  std::vector<double> values = {0.0,
                                -0.0,
                                1e-310,
                                -1e-310,
                                1e-300,
                                1e15 - 1,
                                1e15,
                                -1e16,
                                2.5,
                                -2.5,
                                0.125,
                                1.0005,
                                std::numeric_limits<double>::max(),
                                -std::numeric_limits<double>::max(),
                                1.797693134862315e308,
                                1.79769313486231e308,
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN()};
  // The fixed seed gives the same values on every run.
  std::mt19937_64 random(35);
  std::uniform_real_distribution<double> mantissa(-10, 10);
  std::uniform_int_distribution<int> exponent(-20, 20);
  std::uniform_int_distribution<long long> whole(-999999999999999, 999999999999999);
  for (int i = 0; i < 20000; ++i) {
    values.push_back(mantissa(random) * std::pow(10.0, exponent(random)));
    values.push_back(std::round(mantissa(random) * 1e6) / 1e6 + 0.00005);  // halves at 4 places
    values.push_back(static_cast<double>(whole(random)));
  }
  for (double v : values) {
    for (int places : {0, 1, 2, 4, 7, 15}) {
      const double expected = reference(v, places);
      const double got = DisplayRound(v, places);
      // Compared as bits, so the sign of zero and the bits of NaN must agree as well.
      ASSERT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(expected)) << v << " at " << places;
      // Infinity, NaN and values whose sign text reads back as infinity give an empty text. The
      // largest double is one of these, because its 15-digit text rounds up past it.
      const bool readable = std::isfinite(v) && std::isfinite(LeadingNumber(SignText(v)));
      ASSERT_EQ(RoundedSignText(v, places), readable ? SignText(expected) : std::string()) << v << " at " << places;
    }
  }
  // Whole numbers of up to 15 digits print as their plain digits, with a blank for the sign when
  // not negative.
  for (long long n : {0LL, 7LL, -42LL, 999999999999999LL})
    EXPECT_EQ(SignText(static_cast<double>(n)), (n < 0 ? "" : " ") + std::to_string(n));
}

}  // namespace
}  // namespace corvalen
