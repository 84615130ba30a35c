// The speed and feed ranges, the press of the calculate button and the
// conversion of the shown values.
#include "calculators/speeds_feeds/speeds_feeds.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace corvalen {
namespace {

// SplitRange cuts only at the first dash, so "100-200-300" keeps "200-300" whole as its high end.
// It puts the smaller end in low, so "500-300" still gives low 300 and high 500. A missing end
// comes out as an empty low with the present end in high. Text with no dash is flagged single,
// with its value in high and low left empty.
TEST(Ranges, SplitAtTheFirstDashAndOrdered) {
  struct Case {
    const char* range;
    bool single;
    const char* low;
    const char* high;
  };
  const Case cases[] = {
      {"300-500", false, "300", "500"}, {"500-300", false, "300", "500"}, {"100-200-300", false, "100", "200-300"},
      {"300-", false, "", "300"},       {"-500", false, "", "500"},       {"300", true, "", "300"},
      {".002-.005", false, ".002", ".005"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range);
    const RangeEnds e = SplitRange(c.range);
    EXPECT_EQ(e.single, c.single);
    EXPECT_EQ(e.low, c.low);
    EXPECT_EQ(e.high, c.high);
  }
}

// The speed proposal is the lower end and the feed proposal the upper, each with a leading space;
// a single value is proposed as typed, with no space. An end that is empty, not a number, or past
// the range of a number gives an empty proposal for that side only, so "300-1E400" still proposes
// " 300". An end of 0 is proposed here, although CheckItAll refuses it.
TEST(Ranges, ProposalsAreTheLowestSpeedAndTheHighestFeed) {
  struct Case {
    const char* range;
    const char* speed;
    const char* feed;
  };
  const Case cases[] = {
      {"300-500", " 300", " 500"}, {"500-300", " 300", " 500"},   {".002-.005", " .002", " .005"},
      {"300", "300", "300"},       {"", "", ""},                  {"300-", "", " 300"},
      {"-500", "", " 500"},        {"abc-def", "", ""},           {"0-500", " 0", " 500"},
      {"300-1E400", " 300", ""},   // an end past the range of a number
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range);
    EXPECT_EQ(ProposedSpeed(c.range), c.speed);
    EXPECT_EQ(ProposedFeed(c.range), c.feed);
  }
}

// The outside messages end in CR LF, and the expected text appends the range rebuilt from its
// ordered ends. So a typed "500-300" is reported as 300-500, while "100-200-300" reads back as
// typed.
const char* const kSpeedOutside = "Chosen SFM/SMM Is Not Within The\r\n";
const char* const kFeedOutside = "Chosen Feed Per Tooth Is Not Within The\r\n";
// These messages answer a range with an end of 0 or a missing end, and they focus the range box
// itself (Text1 or Text2) instead of the chosen value's box.
const char* const kSpeedIllegal = "SFM/SMM Range Contains an Illegal Value.\r\nSFM/SMM Range Can't Contain a Value of 0.";
const char* const kFeedIllegal =
    "Feed Per Tooth Range Contains an Illegal Value.\r\nFeed Per Tooth Range Can't Contain a Value of 0.";

// Both ends are inclusive (300 and 500 pass, 299 and 501 fail), a single-value range passes only
// the equal value, and an empty range skips its check. The speed is judged before the feed, so
// when both are outside only the speed is reported, and every refusal here carries the Critical
// icon.
TEST(Ranges, CheckItAll) {
  struct Case {
    const char* speedRange;
    const char* speed;
    const char* feedRange;
    const char* feed;
    std::string message;  // empty: passes
    // The box given the focus with the message; None where the inputs pass.
    SpeedsBox focus;
  };
  const Case cases[] = {
      {"300-500", "300", "", "", "", SpeedsBox::None},
      {"300-500", "500", "", "", "", SpeedsBox::None},
      {"300-500", "299", "", "", kSpeedOutside + std::string("Range of 300-500 Specified."), SpeedsBox::Text3},
      {"300-500", "501", "", "", kSpeedOutside + std::string("Range of 300-500 Specified."), SpeedsBox::Text3},
      {"500-300", "501", "", "", kSpeedOutside + std::string("Range of 300-500 Specified."), SpeedsBox::Text3},
      {"500-300", "400", "", "", "", SpeedsBox::None},
      {"0-500", "300", "", "", kSpeedIllegal, SpeedsBox::Text1},
      {"300-", "300", "", "", kSpeedIllegal, SpeedsBox::Text1},
      {"-500", "300", "", "", kSpeedIllegal, SpeedsBox::Text1},
      {"300", "300", "", "", "", SpeedsBox::None},
      {"300", "301", "", "", kSpeedOutside + std::string("Range of 300 Specified."), SpeedsBox::Text3},
      {"100-200-300", "250", "", "", kSpeedOutside + std::string("Range of 100-200-300 Specified."),
       SpeedsBox::Text3},
      {"", "5", "", "7", "", SpeedsBox::None},
      {"", "", ".002-.005", ".002", "", SpeedsBox::None},
      {"", "", ".002-.005", ".004", "", SpeedsBox::None},
      {"", "", ".002-.005", ".005", "", SpeedsBox::None},
      {"", "", ".002-.005", ".006", kFeedOutside + std::string("Range of .002-.005 Specified."), SpeedsBox::Text4},
      {"", "", "0-.005", ".004", kFeedIllegal, SpeedsBox::Text2},
      {"", "", ".5", ".4", kFeedOutside + std::string("Range of .5 Specified."), SpeedsBox::Text4},
      // Both outside: only the speed is told.
      {"300-500", "100", ".002-.005", ".1", kSpeedOutside + std::string("Range of 300-500 Specified."),
       SpeedsBox::Text3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.speedRange) + " " + c.speed + " " + c.feedRange + " " + c.feed);
    const auto m = CheckItAll(c.speedRange, c.speed, c.feedRange, c.feed);
    // A passing case must return no message at all, not an empty one.
    if (c.message.empty()) {
      EXPECT_FALSE(m);
      continue;
    }
    ASSERT_TRUE(m);
    EXPECT_EQ(m->text, c.message);
    EXPECT_EQ(m->icon, SpeedsIcon::Critical);
    EXPECT_EQ(m->focus, c.focus);
  }
}

TEST(Press, TimeTexts) {
  const std::pair<double, const char*> cases[] = {
      {0.5, "30 Sec."},     {5.25, "0:5:15"},     {75.5, "1:15:30"}, {5.995, "0:6:00"},
      {59.995, "1:00:00"},  {119.995, "2:00:00"}, {1, "0:1:00"},     {0.995, "60 Sec."},
      {0.0833, "05 Sec."},  {2.61799, "0:2:37"},
  };
  for (const auto& [t, text] : cases) {
    SCOPED_TRACE(t);
    EXPECT_EQ(TimeText(t), text);
  }
}

// The seconds are the three decimals of the minutes as written, times 60,
// rounded: each of the twenty fractions .025, .075, ... .975 lands on a half
// second, which goes up (.025 is 1.5 s, 2 s; .975 is 58.5 s, 59 s), whatever
// the binary value of the minutes.
TEST(Press, TimeTextsRoundHalfSecondsUp) {
  for (int minutes : {1, 2, 10, 33, 59, 75, 119, 600, 1000}) {
    for (int j = 0; j < 20; ++j) {
      // Fraction j is .025 + .05j of a minute, or 1.5 + 3j seconds, so the half second rounds to
      // 3j + 2; j = 0 expects 2 and j = 19 expects 59.
      const int thousandths = 25 + 50 * j;
      const int seconds = 3 * j + 2;
      char want[32];
      // Under an hour the hours field is 0 and the minutes are unpadded; from 60 minutes on they
      // split into hours and two-digit minutes, so 75 gives "1:15:" and 600 gives "10:00:".
      if (minutes < 60) {
        std::snprintf(want, sizeof want, "0:%d:%02d", minutes, seconds);
      } else {
        std::snprintf(want, sizeof want, "%d:%02d:%02d", minutes / 60, minutes % 60, seconds);
      }
      const double t = minutes + thousandths / 1000.0;
      EXPECT_EQ(TimeText(t), want) << minutes << " + ." << thousandths;
    }
  }
}

// The smallest inch inputs for a spindle speed and feed rate; depth, width, power, length and cuts
// stay empty, so the steps needing them do not run.
SpeedsInputs Inch() {
  SpeedsInputs in;
  in.speed = "100";
  in.feedPerTooth = ".005";
  in.diameter = "1";
  in.teeth = "2";
  return in;
}

// The same with a cut .1 deep and .5 wide, power constant 1.5 and one cut 10
// long.
SpeedsInputs InchCut() {
  SpeedsInputs in = Inch();
  in.depth = ".1";
  in.width = ".5";
  in.power = "1.5";
  in.length = "10";
  in.cuts = "1";
  return in;
}

// With 100 SFM on a 1 inch tool the spindle speed is about 381.97, shown "382.0", and two teeth at
// .005 give about 3.82 per minute. The removal rate .1 x .5 x 3.82 is about .191, shown ".2", and
// times the constant 1.5 about .29, shown ".3". Ten inches at 3.82 take about 2.618 minutes, the
// "0:2:37" of the time test. Results drop the leading zero.
TEST(Press, InchExample) {
  SpeedsInputs in = InchCut();
  const SpeedsPress p = PressCalculate(in);
  ASSERT_FALSE(p.message);
  ASSERT_TRUE(p.results);
  EXPECT_EQ(p.results->rpm, "382.0");
  EXPECT_EQ(p.results->feedRate, "3.8");
  EXPECT_EQ(p.results->mrr, ".2");
  EXPECT_EQ(p.results->powerConstant, "1.5000");
  EXPECT_EQ(p.results->power, ".3");
  EXPECT_EQ(p.results->time, "0:2:37");
  EXPECT_FALSE(p.save);
  EXPECT_EQ(p.unit, 'I');

  // Doubling the teeth halves the time.
  in.teeth = "4";
  // Four teeth double the feed to about 7.64, so ten inches take about 1.309 minutes, near 78.5 s,
  // which shows as 79 s.
  EXPECT_EQ(PressCalculate(in).results->time, "0:1:19");
}

// In metric, 30 SMM on a 25 mm tool gives the same 382.0 spindle speed, and two teeth at .1 mm
// give 76.4 mm per minute; the unit is reported as 'M' instead of 'I'.
TEST(Press, MetricFeedIsInMillimetresPerMinute) {
  SpeedsInputs in;
  in.metric = true;
  in.speed = "30";
  in.diameter = "25";
  in.feedPerTooth = ".1";
  in.teeth = "2";
  in.depth = "2";
  in.width = "10";
  in.power = ".5";
  const SpeedsPress p = PressCalculate(in);
  ASSERT_TRUE(p.results);
  EXPECT_EQ(p.unit, 'M');
  EXPECT_EQ(p.results->rpm, "382.0");
  EXPECT_EQ(p.results->feedRate, "76.4");
  EXPECT_EQ(p.results->mrr, ".0");  // 2 x 10 x 76.4 / 60000 cubic centimetres per second
  EXPECT_EQ(p.results->powerConstant, ".5000");
  EXPECT_EQ(p.results->power, ".0");
}

// A step runs only when its inputs are filled; otherwise its box stays empty. Power here needs the
// removal rate this same press computed.
TEST(Press, StepsThatDoNotRunLeaveTheirBoxesEmpty) {
  SpeedsInputs in = Inch();
  in.depth = ".1";  // width empty: no removal rate
  in.power = "1.5";
  in.length = "10";  // number of cuts empty: no time
  const SpeedsPress p = PressCalculate(in);
  ASSERT_TRUE(p.results);
  EXPECT_EQ(p.results->mrr, "");
  EXPECT_EQ(p.results->time, "");
  EXPECT_EQ(p.results->power, "") << "no power without this press's removal rate";
  // The constant is an unset optional here, not an empty string, so its box keeps what was typed.
  EXPECT_FALSE(p.results->powerConstant) << "the constant is left as typed";
}

// A step that is no number within range ends the press with the message
// that names it, and no result.
TEST(Press, AStepPastTheRangeIsNamed) {
  // "1" followed by 308 zeros is 10^308, just under the largest double. A speed or a depth that
  // large drives the spindle speed or the removal rate past the range of a number. A diameter that
  // large makes the feed so small that the length divided by it passes the range. A diameter of 0
  // divides by zero, and 0 teeth give a zero feed that the time divides by.
  const std::string zeros(308, '0');
  const struct {
    const char* why;
    // A pointer to a member lets each case overwrite one box of otherwise valid InchCut inputs.
    std::string SpeedsInputs::*box;
    std::string text;
    const char* failure;
  } cases[] = {
      {"a tool diameter of 0", &SpeedsInputs::diameter, "0", "DIVISION BY ZERO"},
      {"no feed for the time", &SpeedsInputs::teeth, "0", "DIVISION BY ZERO"},
      {"a speed past the range", &SpeedsInputs::speed, "1" + zeros, "OVERFLOW"},
      {"a spindle speed too small for the time", &SpeedsInputs::diameter, "1" + zeros, "OVERFLOW"},
      {"a removal rate past the range", &SpeedsInputs::depth, "1" + zeros, "OVERFLOW"},
      {"a power constant read past the range", &SpeedsInputs::power, "1e400", "OVERFLOW"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    SpeedsInputs in = InchCut();
    in.*c.box = c.text;
    const SpeedsPress p = PressCalculate(in);
    ASSERT_TRUE(p.message);
    // This message breaks lines with a bare CR, unlike the CR LF of the range messages, and ends
    // with the failure's name.
    EXPECT_EQ(p.message->text,
              std::string("These Values Are Not Valid For Calculating\rSpeeds And Feeds.\rError: ") + c.failure);
    EXPECT_EQ(p.message->icon, SpeedsIcon::Exclamation);
    EXPECT_FALSE(p.results);
    EXPECT_FALSE(p.save);
  }

  // No teeth and no time asked for: the speed stands, the feed is 0.
  SpeedsInputs in = Inch();
  in.teeth = "0";
  const SpeedsPress p = PressCalculate(in);
  ASSERT_TRUE(p.results);
  EXPECT_EQ(p.results->rpm, "382.0");
  EXPECT_EQ(p.results->feedRate, ".0");
}

// Each case fills what is asked before its question and leaves its own answer missing, so the
// messages pin the order. Entry mode asks for the operation, tool, work, speed range and feed
// range, then checks the name characters, then asks for the feed per tooth. Clearing the tool and
// speed range together still names the tool. The calculation then asks for the speed, diameter and
// teeth, and checks the range last. Missing values get the Question icon; the other refusals are
// Critical.
TEST(Press, MessagesInOrder) {
  struct Case {
    const char* name;
    std::function<void(SpeedsInputs&)> setUp;
    const char* message;
    SpeedsIcon icon;
    SpeedsBox focus;
  };
  // Fills every field entry mode asks for, with names free of refused characters.
  auto entry = [](SpeedsInputs& in) {
    in.entryMode = true;
    in.operation = "Drill";
    in.tool = "Carbide";
    in.work = "Steel";
    in.speedRange = "200-300";
    in.feedRange = ".001-.003";
  };
  const Case cases[] = {
      {"EntryOperation", [](SpeedsInputs& in) { in = {}; in.entryMode = true; }, "What Type Of Tool? Drill etc.",
       SpeedsIcon::Critical, SpeedsBox::Text17},
      {"EntryTool", [&](SpeedsInputs& in) { entry(in); in.tool.clear(); in.speedRange.clear(); },
       "What Tool Material? High Speed, Carbide etc.", SpeedsIcon::Critical, SpeedsBox::Text18},
      {"EntryWork", [&](SpeedsInputs& in) { entry(in); in.work.clear(); },
       "What Material? Stainless-406, Tool Steel-D2 etc.", SpeedsIcon::Critical, SpeedsBox::Text19},
      {"EntrySpeedRange", [&](SpeedsInputs& in) { entry(in); in.speedRange.clear(); },
       "What Suggested Range For SFM/SMM?", SpeedsIcon::Critical, SpeedsBox::Text1},
      {"EntryFeedRange", [&](SpeedsInputs& in) { entry(in); in.feedRange.clear(); },
       "What Suggested Range For Feed Per Tooth?", SpeedsIcon::Critical, SpeedsBox::Text2},
      {"EntrySeparator", [&](SpeedsInputs& in) { entry(in); in.work = "Steel #4"; },
       "A Name Can't Contain Any Of These Characters:\r\n! @ # $ % ^", SpeedsIcon::Critical, SpeedsBox::Text19},
      {"EntryOnlySpeed", [&](SpeedsInputs& in) { entry(in); in.speed = "250"; }, "What is Feed Per Tooth?",
       SpeedsIcon::Question, SpeedsBox::Text4},
      {"Speed", [](SpeedsInputs& in) { in.teeth = "2"; }, "How Many Surface Feet?", SpeedsIcon::Question,
       SpeedsBox::Text3},
      {"Diameter", [](SpeedsInputs& in) { in = Inch(); in.diameter.clear(); }, "What is the Tool Diameter?",
       SpeedsIcon::Question, SpeedsBox::Text5},
      {"Teeth", [](SpeedsInputs& in) { in = Inch(); in.teeth.clear(); }, "How Many Teeth?", SpeedsIcon::Question,
       SpeedsBox::Text6},
      {"Range", [](SpeedsInputs& in) { in = Inch(); in.speedRange = "200-300"; },
       "Chosen SFM/SMM Is Not Within The\r\nRange of 200-300 Specified.", SpeedsIcon::Critical, SpeedsBox::Text3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from default inputs, and some setUps replace them whole.
    SpeedsInputs in;
    c.setUp(in);
    const SpeedsPress p = PressCalculate(in);
    ASSERT_TRUE(p.message);
    EXPECT_EQ(p.message->text, c.message);
    EXPECT_EQ(p.message->icon, c.icon);
    EXPECT_EQ(p.message->focus, c.focus);
    EXPECT_FALSE(p.results);
    EXPECT_FALSE(p.save);
  }
}

TEST(Press, NothingToComputeSavesInEntryModeOnly) {
  SpeedsInputs in;
  SpeedsPress p = PressCalculate(in);
  EXPECT_FALSE(p.message);
  EXPECT_FALSE(p.results);
  EXPECT_FALSE(p.save);

  // In entry mode, with every entry field filled and nothing to calculate, the press asks only for
  // a save.
  in.entryMode = true;
  in.operation = "Drill";
  in.tool = "Carbide";
  in.work = "Steel";
  in.speedRange = "200-300";
  in.feedRange = ".001-.003";
  p = PressCalculate(in);
  EXPECT_FALSE(p.message);
  EXPECT_FALSE(p.results);
  EXPECT_TRUE(p.save);

  // In range: calculates, then saves.
  in.speed = "250";
  in.feedPerTooth = ".002";
  in.diameter = ".5";
  in.teeth = "2";
  p = PressCalculate(in);
  EXPECT_TRUE(p.results);
  EXPECT_TRUE(p.save);

  // The conversion's press only calculates: no questions, no save.
  in.fromConversion = true;
  in.operation.clear();
  p = PressCalculate(in);
  EXPECT_FALSE(p.message);
  EXPECT_TRUE(p.results);
  EXPECT_FALSE(p.save);
}

// CaptionsFor switches the labels between inch and metric wording, such as IPM and MMPM, or KW for
// metric power.
TEST(Units, Captions) {
  const UnitCaptions inch = CaptionsFor(false);
  const UnitCaptions metric = CaptionsFor(true);
  EXPECT_EQ(inch.frame1, "REQUIRED DATA (Units: INCHES)");
  EXPECT_EQ(metric.frame1, "REQUIRED DATA (Units: METRIC)");
  EXPECT_EQ(metric.frame4, "To Calculate Required KW");
  EXPECT_EQ(metric.dataOp, "ENTER New METRIC Data");
  EXPECT_EQ(metric.label5, "Range: SMM");
  EXPECT_EQ(metric.label7, "Choose SMM");
  EXPECT_EQ(metric.label13, "Power Constant/KW Factor");
  EXPECT_EQ(metric.label17, "MMPM");
  EXPECT_EQ(inch.label17, "IPM");
  EXPECT_EQ(metric.label20, "Req. KW");
  EXPECT_EQ(inch.convDat, "CONVERT To Metric Data");
  EXPECT_EQ(metric.convDat, "CONVERT To Inch Data");
}

// Each end is multiplied by the factor toward metric, or divided by it going back, and formatted
// by the pattern; the ends keep their typed order. With the speed factor .3048, 250 and 350 give
// 76.2 and 106.68, shown "76-107". Going back, 76 and 107 give about 249.3 and 351.0, so a round
// trip widens the range. The ".0000" pattern drops the leading zero. An empty text, or a range
// with a 0 or missing end, is returned unchanged.
TEST(Units, RangesBothWays) {
  struct Case {
    const char* range;
    double factor;
    const char* pattern;
    bool toMetric;
    const char* converted;
  };
  const Case cases[] = {
      {"250-350", kSpeedFactor, "0", true, "76-107"},
      {"76-107", kSpeedFactor, "0", false, "249-351"},
      {".002-.004", kLengthFactor, ".0000", true, ".0508-.1016"},
      {".0508-.1016", kLengthFactor, ".0000", false, ".0020-.0040"},
      {"350-250", kSpeedFactor, "0", true, "107-76"},  // kept in its order
      {"300", kSpeedFactor, "0", true, "91"},           // a single value too
      {".5", kLengthFactor, ".0000", true, "12.7000"},
      {"", kSpeedFactor, "0", true, ""},
      {"300-", kSpeedFactor, "0", true, "300-"},  // an end of 0 leaves the range
      {"0-500", kSpeedFactor, "0", true, "0-500"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range);
    EXPECT_EQ(ConvertRange(c.range, c.factor, c.pattern, c.toMetric), c.converted);
  }
}

// Each box converts on its own, so the depth converts though the width is empty, and a lone length
// still becomes 254.0000. Single values keep four decimals (250 x .3048 is "76.2000"), while the
// speed range rounds to whole numbers. The power constant is multiplied by 2.73 toward metric.
TEST(Units, ConvertDataTakesEachBoxOnItsOwn) {
  ShownValues v;
  v.speedRange = "250-350";
  v.feedRange = ".002-.004";
  v.speed = "250";
  v.feedPerTooth = ".004";
  v.diameter = ".5";
  v.depth = ".1";   // width empty
  v.length = "10";  // a lone length
  v.power = "1";
  ShownValues m = ConvertData(v, true).value();
  EXPECT_EQ(m.speedRange, "76-107");
  EXPECT_EQ(m.feedRange, ".0508-.1016");
  EXPECT_EQ(m.speed, "76.2000");
  EXPECT_EQ(m.feedPerTooth, ".1016");
  EXPECT_EQ(m.diameter, "12.7000");
  EXPECT_EQ(m.depth, "2.5400");
  EXPECT_EQ(m.width, "");
  EXPECT_EQ(m.length, "254.0000");
  EXPECT_EQ(m.power, "2.7300");

  // The four-decimal values return exactly, but the whole-number range comes back as 249-351.
  ShownValues back = ConvertData(m, false).value();
  EXPECT_EQ(back.speedRange, "249-351");
  EXPECT_EQ(back.diameter, ".5000");
  EXPECT_EQ(back.power, "1.0000");
  EXPECT_EQ(back.length, "10.0000");

  // Empty boxes stay empty (no ".0000" for a missing diameter).
  ShownValues empty;
  EXPECT_EQ(ConvertData(empty, true)->diameter, "");
  EXPECT_EQ(ConvertData(empty, true)->speed, "");
  EXPECT_EQ(ConvertData(empty, true)->power, "");
}

// A value whose conversion would pass the range of a number, or a range end
// that of its single precision: nothing is converted.
TEST(Units, ConvertDataPastTheRangeConvertsNothing) {
  const struct {
    const char* why;
    std::string ShownValues::*box;
    const char* text;
    bool toMetric;
  } cases[] = {
      {"a length times 25.4", &ShownValues::diameter, "1e308", true},
      {"a power constant times 2.73", &ShownValues::power, "1e308", true},
      {"a speed divided by .3048", &ShownValues::speed, "1e308", false},
      {"a value read past the range", &ShownValues::length, "1e400", true},
      {"a speed range end past a single", &ShownValues::speedRange, "1-1e39", false},
      {"a feed range end past a single", &ShownValues::feedRange, "1e38-2e38", true},
  };
  // Speed and diameter stay valid in every case, so the empty result comes from the one changed
  // box. A single-precision number tops out near 3.4 x 10^38: 10^39 already passes that, and 10^38
  // and 2 x 10^38 pass it once multiplied by 25.4.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    ShownValues v;
    v.speed = "250";
    v.diameter = ".5";
    v.*c.box = c.text;
    EXPECT_FALSE(ConvertData(v, c.toMetric));
  }
}

}  // namespace
}  // namespace corvalen
