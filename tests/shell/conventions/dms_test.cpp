/*
 * Checks the conversion between decimal degrees and degree-minute-second text. DmsText writes an
 * angle with its seconds rounded to a given number of places and carries into minutes and degrees.
 * ParseDms reads such text back, or reports it as not DMS text or as malformed. The tables write
 * the degree sign as '~', which D turns into the real sign.
 */
#include "shell/conventions/dms.h"

#include <gtest/gtest.h>

#include <cmath>

#include "shell/conventions/number_text.h"

namespace corvalen {
namespace {

// Copies s, replacing each '~' with the UTF-8 degree sign and keeping every other byte.
std::string D(const char* s) {
  std::string r;
  for (const char* p = s; *p; ++p) {
    if (*p == '~')
      r += "\u00B0";
    else
      r += *p;
  }
  return r;
}

TEST(DmsText, WritesSecondsRoundedWithCarry) {
  struct Case {
    double angle;
    int places;
    const char* text;
    double seconds;
  } cases[] = {
      {30.2525, 4, " 30~  15'  9\"", 9},
      {29.99999999, 4, " 30~  0'  0\"", 0},
      {89.99999, 4, " 89~  59'  59.964\"", 59.964},
      {12.999999, 1, " 13~  0'  0\"", 0},
      {45, 4, " 45~  0'  0\"", 0},
      {0.5, 4, " 0~  30'  0\"", 0},
      {-15.5, 4, "-15~ -30'  0\"", 0},
      {-0.5, 4, " 0~ -30'  0\"", 0},
      {30.000000004, 7, " 30~  0'  1.44E-05\"", 1.44e-5},
  };
  // Carry example: 29.99999999 is 29° 59' 59.999964", which rounds at 4 places to 60 seconds, then
  // to 0' and 30°. For -0.5 the minus sits on the minutes, because the degrees are zero.
  for (const auto& c : cases) {
    DmsResult r = DmsText(c.angle, c.places);
    EXPECT_EQ(r.text, D(c.text)) << c.angle;
    EXPECT_DOUBLE_EQ(r.seconds, c.seconds) << c.angle;
  }
}

TEST(DmsText, SecondsPatternAndShortForm) {
  const DmsTextOptions bolt{.secondsPattern = ".00", .shortWholeDegrees = true};
  EXPECT_EQ(DmsText(30.5, 2, bolt).text, D(" 30~  30'  .00\""));
  EXPECT_EQ(DmsText(60, 2, bolt).text, D(" 60~"));
  EXPECT_EQ(DmsText(30 - 1e-6, 2, bolt).text, D(" 30~"));
  // 59.999 seconds round at 2 places to 60.00, which carries to 1'; in the next line a further 59'
  // carries to 60' and then to 11°, so only degrees are left.
  EXPECT_EQ(DmsText(-(10 + 59.999 / 3600), 2, bolt).text, D("-10~ -1'  .00\""));
  EXPECT_EQ(DmsText(-(10 + 59.0 / 60 + 59.999 / 3600), 2, bolt).text, D("-11~"));
}

TEST(ParseDms, ReadsWhatDmsTextWrites) {
  for (double a : {30.2555555555556, 0.5, 45.0, 89.99999, -15.5, -0.5, 12.75, 1.0 / 3.0, 30.000000004}) {
    for (int places : {1, 4, 10}) {
      DmsResult written = DmsText(a, places);
      DmsParse read = ParseDms(written.text);
      ASSERT_EQ(read.kind, DmsParse::Kind::Value) << written.text;
      // The text stands for the angle to the rounding of its seconds.
      double tolerance = 0.5 * std::pow(10.0, -places) / 3600.0 + 1e-12;
      EXPECT_NEAR(read.value, a, tolerance) << written.text;
    }
  }
  DmsParse r = ParseDms(D(" 30~  15'  20\""));
  ASSERT_EQ(r.kind, DmsParse::Kind::Value);
  // 30 + 15/60 + 20/3600 = 30.25555…, written with a blank in the sign position.
  EXPECT_EQ(SignText(r.value), " 30.2555555555556");
}

TEST(ParseDms, ReadsOtherBlankCountsAndMissingParts) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"30~ 15'", 30.25},
      {"30~15'", 30.25},
      {"30~15'30\"", 30.2583333333333333},
      {" 45~", 45},
      {"45~ ", 45},
      {"30~ 0' 36\"", 30.01},
      {"30~ 36\"", 30.01},  // seconds without minutes
      {"  2~   30'   0\"  ", 2.5},
      {"-15~ 30'", -15.5},
      {"-15~ -30'", -15.5},
      {" 15~ -30'", 14.5},
      {" 0~  30'  0\"", 0.5},
      {"~ 30'", 0.5},
  };
  // A minus on the degrees governs the minutes, so "-15~ 30'" and "-15~ -30'" both give -15.5,
  // while " 15~ -30'" subtracts, giving 14.5.
  for (const auto& c : cases) {
    DmsParse r = ParseDms(D(c.text));
    ASSERT_EQ(r.kind, DmsParse::Kind::Value) << c.text;
    EXPECT_NEAR(r.value, c.value, 1e-12) << c.text;
  }
}

TEST(ParseDms, RefusesWhatItCannotRead) {
  EXPECT_EQ(ParseDms("30.25").kind, DmsParse::Kind::NotDms);
  EXPECT_EQ(ParseDms("").kind, DmsParse::Kind::NotDms);
  // Here, text without a degree sign is NotDms; every malformed case below carries one.
  EXPECT_EQ(ParseDms("30' 15").kind, DmsParse::Kind::NotDms);
  const char* malformed[] = {
      "15' 30~",         // apostrophe before the degree sign
      "30~ 10\" 15'",    // seconds before minutes
      "30~ 15' 10\" x",  // text after the last mark
      "30~ abc'",        // minutes that are no number
      "3x0~",            // degrees that are no number
      "30~~",            // two degree signs
      "30~ 1' 2'",       // two apostrophes
      "~",               // marks without a number
      "~'\"",
      "30~ 15",  // minutes without their mark
      "1e400~",  // beyond a double
      "30~ 1.2.3'",
  };
  for (const char* m : malformed) EXPECT_EQ(ParseDms(D(m)).kind, DmsParse::Kind::Malformed) << m;
}

}  // namespace
}  // namespace corvalen
