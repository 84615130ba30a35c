/*
 * The logic behind the speeds and feeds window, free of widgets. It checks a chosen speed and feed
 * against their ranges, proposes values from a range, formats the time text, and runs
 * PressCalculate, which turns the window's texts into either one message (with the box to focus)
 * or results and a save flag. PressCalculate first checks an entry-mode record. Then, when any of
 * the four calculation inputs holds text, it requires all four, checks them against the ranges and
 * runs the formulas through checked arithmetic, whose CalcFault becomes the message. The
 * conversion functions scale values and ranges between inch and metric units, and a conversion
 * fails as a whole on overflow.
 */
#include "speeds_feeds.h"

#include <cmath>

#include "calculators/speeds_feeds/cutting_data.h"
#include "shell/conventions/checked_math.h"
#include "shell/conventions/dms.h"
#include "shell/conventions/number_text.h"

namespace corvalen {
namespace {

double Value(std::string_view text) { return LeadingNumber(text); }

const char* const kCrLf = "\r\n";

// The range test of one quantity; the messages differ by quantity.
struct RangeMessages {
  const char* illegal;  // an end of value 0
  const char* outside;  // first line of a value outside the range
  SpeedsBox rangeBox;
  SpeedsBox valueBox;
};

// An empty range accepts any value. A single value must be met exactly: range "300" passes 300 and
// rejects 310. With two ends, an end of 0 is illegal and points at the range box; otherwise the
// value must lie within, ends included, so "200-400" rejects 450 with "Range of 200-400
// Specified."
std::optional<SpeedsMessage> CheckRange(std::string_view range, std::string_view chosen, const RangeMessages& m) {
  if (range.empty()) return std::nullopt;
  const double v = Value(chosen);
  const RangeEnds ends = SplitRange(range);
  if (ends.single) {
    if (Value(range) == v) return std::nullopt;
    return SpeedsMessage{std::string(m.outside) + kCrLf + "Range of " + std::string(range) + " Specified.",
                         SpeedsIcon::Critical, m.valueBox};
  }
  const double low = Value(ends.low);
  const double high = Value(ends.high);
  if (low == 0 || high == 0) return SpeedsMessage{m.illegal, SpeedsIcon::Critical, m.rangeBox};
  if (low > v || high < v)
    return SpeedsMessage{std::string(m.outside) + kCrLf + "Range of " + ends.low + "-" + ends.high + " Specified.",
                         SpeedsIcon::Critical, m.valueBox};
  return std::nullopt;
}

// A single range is proposed as written. Of two ends, the one asked for is rewritten by SignText,
// provided it reads as a number.
std::string ProposedEnd(std::string_view range, bool high) {
  const RangeEnds ends = SplitRange(range);
  if (ends.single) return std::string(range);
  const std::string& end = high ? ends.high : ends.low;
  // An end past the range of a number proposes nothing, as one that is none.
  if (!HasLeadingNumber(end) || !ReadsBackAsNumber(Value(end))) return {};
  return SignText(Value(end));
}

// True when every given box is empty, and also when no boxes are given.
bool AllEmpty(std::initializer_list<const std::string*> boxes) {
  for (const std::string* b : boxes)
    if (!b->empty()) return false;
  return true;
}

// A box that must hold text, and the question that asks for it.
struct Question {
  const std::string* text;
  const char* question;
  SpeedsBox box;
};

template <size_t N>
std::optional<SpeedsMessage> FirstEmpty(const Question (&boxes)[N], SpeedsIcon icon) {
  for (const Question& q : boxes)
    if (q.text->empty()) return SpeedsMessage{q.question, icon, q.box};
  return std::nullopt;
}

// Throws the overflow where the converted value passes the range.
std::string ConvertValue(const std::string& text, double factor, bool toMetric) {
  // An empty box stays empty. The value is multiplied going to metric, divided going back, and
  // written with four decimals.
  if (text.empty()) return text;
  const double v = Value(text);
  return PatternText(Shown(toMetric ? Mul(v, factor) : Div(v, factor)), ".0000");
}

}  // namespace

// Without a dash, the whole text is the high end and the range is single. Otherwise the first dash
// splits it, and the ends are swapped if needed so that low holds the smaller value: "0.006-0.002"
// gives low "0.002" and high "0.006".
RangeEnds SplitRange(std::string_view range) {
  RangeEnds ends;
  const size_t dash = range.find('-');
  if (dash == std::string_view::npos) {
    ends.high = std::string(range);
    return ends;
  }
  ends.single = false;
  ends.low = std::string(range.substr(0, dash));
  ends.high = std::string(range.substr(dash + 1));
  if (Value(ends.low) > Value(ends.high)) std::swap(ends.low, ends.high);
  return ends;
}

std::string ProposedSpeed(std::string_view speedRange) { return ProposedEnd(speedRange, false); }
std::string ProposedFeed(std::string_view feedRange) { return ProposedEnd(feedRange, true); }

// The feed is checked only when the speed passes, so at most one message comes back.
std::optional<SpeedsMessage> CheckItAll(std::string_view speedRange, std::string_view speed,
                                        std::string_view feedRange, std::string_view feed) {
  static const RangeMessages kSpeed{
      "SFM/SMM Range Contains an Illegal Value.\r\nSFM/SMM Range Can't Contain a Value of 0.",
      "Chosen SFM/SMM Is Not Within The", SpeedsBox::Text1, SpeedsBox::Text3};
  static const RangeMessages kFeed{
      "Feed Per Tooth Range Contains an Illegal Value.\r\nFeed Per Tooth Range Can't Contain a Value of 0.",
      "Chosen Feed Per Tooth Is Not Within The", SpeedsBox::Text2, SpeedsBox::Text4};
  if (auto m = CheckRange(speedRange, speed, kSpeed)) return m;
  return CheckRange(feedRange, feed, kFeed);
}

std::string TimeText(double t) {
  // Under one minute the time is whole seconds: 0.5 gives "30 Sec.".
  if (t < 1) return PatternText(t * 60, "00") + " Sec.";
  // The minutes and their three decimals as written; the seconds from the
  // decimals themselves, so that a half second (10.575 minutes) goes up,
  // which the binary value (10.57499...) would not.
  const std::string written = PatternText(t, ".000");
  const size_t point = written.find('.');
  double minutes = Value(written.substr(0, point));
  const int thousandths = std::stoi(written.substr(point + 1));
  // Seconds round half up: 575 thousandths gives (34500 + 500) / 1000 = 35, so 10.575 shows
  // "0:10:35". 999 thousandths round to 60, which carries into a minute.
  int seconds = (thousandths * 60 + 500) / 1000;
  if (seconds >= 60) {
    seconds = 0;
    minutes += 1;
  }
  if (minutes < 60) return "0:" + PatternText(minutes, "0") + ":" + PatternText(seconds, "00");
  // From 60 minutes on, hours lead: 125.5 gives 2 hours and "2:05:30".
  const double hours = std::floor(minutes / 60);
  return PatternText(hours, "0") + ":" + PatternText(minutes - hours * 60, "00") + ":" + PatternText(seconds, "00");
}

SpeedsPress PressCalculate(const SpeedsInputs& in) {
  SpeedsPress press;
  // k turns the speed's feet or metres into the diameter's unit: 12 inches per foot, 1000 mm per
  // metre.
  const double k = in.metric ? 1000 : 12;
  press.unit = in.metric ? 'M' : 'I';
  // A press that comes from a conversion neither runs the entry checks nor saves.
  const bool entry = in.entryMode && !in.fromConversion;

  if (entry) {
    const Question names[] = {
        {&in.operation, "What Type Of Tool? Drill etc.", SpeedsBox::Text17},
        {&in.tool, "What Tool Material? High Speed, Carbide etc.", SpeedsBox::Text18},
        {&in.work, "What Material? Stainless-406, Tool Steel-D2 etc.", SpeedsBox::Text19},
        {&in.speedRange, "What Suggested Range For SFM/SMM?", SpeedsBox::Text1},
        {&in.feedRange, "What Suggested Range For Feed Per Tooth?", SpeedsBox::Text2},
    };
    if ((press.message = FirstEmpty(names, SpeedsIcon::Critical))) return press;
    // Only the three names are tested for the separator.
    for (size_t i = 0; i < 3; ++i) {
      if (HoldsSeparator(*names[i].text)) {
        press.message = SpeedsMessage{std::string(kNameSeparatorMessage), SpeedsIcon::Critical, names[i].box};
        return press;
      }
    }
    // Whatever way a text got into its box, a separator or a line break
    // would break the record in the file.
    const UnitCaptions captions = CaptionsFor(in.metric);
    const struct {
      const std::string* text;
      std::string caption;  // the box's label
      SpeedsBox box;
    } fields[] = {
        {&in.operation, "Operation", SpeedsBox::Text17},
        {&in.tool, "Tool Material", SpeedsBox::Text18},
        {&in.work, "Material Being Cut", SpeedsBox::Text19},
        {&in.speedRange, captions.label5, SpeedsBox::Text1},
        {&in.feedRange, captions.label6, SpeedsBox::Text2},
        {&in.power, captions.label13, SpeedsBox::Text9},
    };
    for (const auto& field : fields) {
      if (BreaksRecord(*field.text)) {
        press.message =
            SpeedsMessage{field.caption + std::string(kFieldBreakMessage), SpeedsIcon::Critical, field.box};
        return press;
      }
    }
  }

  // With all four calculation inputs empty, nothing is computed; the press then only saves (in the
  // entry mode) or does nothing.
  if (!AllEmpty({&in.speed, &in.feedPerTooth, &in.diameter, &in.teeth})) {
    const Question required[] = {
        {&in.speed, "How Many Surface Feet?", SpeedsBox::Text3},
        {&in.feedPerTooth, "What is Feed Per Tooth?", SpeedsBox::Text4},
        {&in.diameter, "What is the Tool Diameter?", SpeedsBox::Text5},
        {&in.teeth, "How Many Teeth?", SpeedsBox::Text6},
    };
    if ((press.message = FirstEmpty(required, SpeedsIcon::Question))) return press;
    if (auto m = CheckItAll(in.speedRange, in.speed, in.feedRange, in.feedPerTooth)) {
      press.message = std::move(m);
      return press;
    }

    // Every step and every result a number within range; the first that is
    // not ends the press with the message that names it, and no result.
    SpeedsResults r;
    try {
      // rpm = k·SFM / (π·diameter): 300 SFM on a 0.5 in tool gives 3600 / 1.5708 ≈ 2291.8.
      const double rpm = Shown(Div(Mul(k, Value(in.speed)), Mul(kPi, Value(in.diameter))));
      r.rpm = PatternText(rpm, ".0");
      // The feed rate in inches or millimetres per minute.
      const double feed = Shown(Mul(Mul(rpm, Value(in.feedPerTooth)), Value(in.teeth)));
      r.feedRate = PatternText(feed, ".0");
      std::optional<double> mrr;
      if (!in.depth.empty() && !in.width.empty()) {
        // MRR = depth · width · feed. In metric units that is cubic millimetres per minute,
        // divided by 60000 (1000 mm³ per cm³, 60 s per minute).
        mrr = Mul(Mul(Value(in.depth), Value(in.width)), feed);
        if (in.metric) *mrr = Div(*mrr, 60000);  // cubic centimetres per second
        r.mrr = PatternText(Shown(*mrr), ".0");
      }
      if (!in.length.empty() && !in.cuts.empty())
        r.time = TimeText(Shown(Div(Mul(Value(in.length), Value(in.cuts)), feed)));
      if (mrr && !in.power.empty()) {
        // The constant is rounded to four decimals and that text is reused, so the power agrees
        // with the shown constant. Power needs the MRR, hence depth and width.
        r.powerConstant = PatternText(Shown(Value(in.power)), ".0000");
        r.power = PatternText(Shown(Mul(*mrr, Value(*r.powerConstant))), ".0");
      }
    } catch (const CalcFault& fault) {
      press.message = SpeedsMessage{NotValidMessage(kSpeedsSolving, fault.failure), SpeedsIcon::Exclamation};
      return press;
    }
    press.results = std::move(r);
  }
  // In the entry mode, a press that passed every check asks for a save, with or without results.
  press.save = entry;
  return press;
}

UnitCaptions CaptionsFor(bool metric) {
  if (metric)
    return {"REQUIRED DATA (Units: METRIC)", "To Calculate Required KW", "ENTER New METRIC Data", "Range: SMM",
            "Range: FPT", "Choose SMM", "Choose FPT", "Tool Dia.", "Width of Cut", "Power Constant/KW Factor",
            "MMPM", "Req. KW", "CONVERT To Inch Data"};
  return {"REQUIRED DATA (Units: INCHES)", "To Calculate Required H.P.", "ENTER New INCH Data", "Range: SFM",
          "Range: FPT", "Choose SFM", "Choose FPT", "Tool Dia.", "Width of Cut", "Power Constant/HP Factor",
          "IPM", "Req. H.P.", "CONVERT To Metric Data"};
}

std::string ConvertRange(std::string_view range, double factor, std::string_view pattern, bool toMetric) {
  if (range.empty()) return std::string(range);
  auto convert = [&](std::string_view end, std::string& out) {
    const double v = Value(end);
    // Each end is held in single precision. An end that comes out as 0 makes the whole range come
    // back as written.
    const auto held = static_cast<float>(toMetric ? v * factor : v / factor);
    if (held == 0) return false;
    // An end past the range of its single precision can't be held.
    if (!std::isfinite(held)) throw CalcFault{CalcFailure::Overflow};
    out = PatternText(static_cast<double>(held), pattern);
    return true;
  };
  const size_t dash = range.find('-');
  std::string low, high;
  if (dash == std::string_view::npos) {
    if (!convert(range, high)) return std::string(range);
    return high;
  }
  // If either end comes out as 0, the range is returned unconverted.
  if (!convert(range.substr(0, dash), low) || !convert(range.substr(dash + 1), high)) return std::string(range);
  return low + "-" + high;
}

// Any overflow in a value or a range gives no result at all, so the window changes nothing.
std::optional<ShownValues> ConvertData(const ShownValues& v, bool toMetric) try {
  ShownValues out = v;
  out.speed = ConvertValue(v.speed, kSpeedFactor, toMetric);
  out.feedPerTooth = ConvertValue(v.feedPerTooth, kLengthFactor, toMetric);
  out.diameter = ConvertValue(v.diameter, kLengthFactor, toMetric);
  out.depth = ConvertValue(v.depth, kLengthFactor, toMetric);
  out.width = ConvertValue(v.width, kLengthFactor, toMetric);
  out.length = ConvertValue(v.length, kLengthFactor, toMetric);
  out.power = ConvertValue(v.power, kPowerFactor, toMetric);
  out.speedRange = ConvertRange(v.speedRange, kSpeedFactor, "0", toMetric);
  out.feedRange = ConvertRange(v.feedRange, kLengthFactor, ".0000", toMetric);
  return out;
} catch (const CalcFault&) {
  return std::nullopt;
}

}  // namespace corvalen
