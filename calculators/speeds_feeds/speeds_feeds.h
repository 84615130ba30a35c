// The speeds and feeds calculation: the speed and feed-per-tooth ranges of
// the cutting data, the proposal and the check of the chosen speed and feed,
// the press of the calculate button, the conversion of the shown values
// between inch and metric units and the captions of each unit. Box texts in,
// box texts out.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace corvalen {

// --- Ranges -----------------------------------------------------------------

// A range text ("300-500", ".002-.005", or one value "300") split at its
// first "-" and ordered so that `low` holds the smaller value; each end keeps
// its text as written.
struct RangeEnds {
  bool single = true;  // no "-": the whole text is one value
  std::string low;
  std::string high;
};
RangeEnds SplitRange(std::string_view range);

// The proposals: the lowest speed and the highest feed of the ranges, in the
// sign-position layout (" 300", " .005"); a range of one value proposes its
// text as it stands; an end that is empty, no number or one past the range
// of a number proposes nothing.
std::string ProposedSpeed(std::string_view speedRange);
std::string ProposedFeed(std::string_view feedRange);

// The boxes a message sends the focus to.
enum class SpeedsBox { None, Text1, Text2, Text3, Text4, Text5, Text6, Text17, Text18, Text19, Text9 };
enum class SpeedsIcon { Critical, Question, Exclamation };

struct SpeedsMessage {
  std::string text;  // lines joined by CR LF
  SpeedsIcon icon = SpeedsIcon::Critical;
  SpeedsBox focus = SpeedsBox::None;
};

// The check of the chosen speed and feed against the ranges; nothing when
// they pass. An empty range is not checked.
std::optional<SpeedsMessage> CheckItAll(std::string_view speedRange, std::string_view speed,
                                        std::string_view feedRange, std::string_view feed);

// --- The press of the calculate button ----------------------------------------

struct SpeedsInputs {
  bool metric = false;
  bool entryMode = false;
  bool fromConversion = false;  // the conversion's press only calculates
  std::string operation, tool, work;  // Text17, Text18, Text19
  std::string speedRange, feedRange;  // Text1, Text2
  std::string speed, feedPerTooth, diameter, teeth;  // Text3 to Text6
  std::string depth, width;                          // Text7, Text8
  std::string power;                                 // Text9
  std::string length, cuts;                          // Text14, Text15
};

struct SpeedsResults {
  std::string rpm;       // Text10
  std::string feedRate;  // Text11
  std::string mrr;       // Text12
  std::string time;      // Text13
  std::string power;     // Text16
  std::optional<std::string> powerConstant;  // Text9 rewritten
};

struct SpeedsPress {
  // The message that ends the press; nothing is written then.
  std::optional<SpeedsMessage> message;
  // The results, when the press calculated (every result box written, an
  // empty text where its step did not run or its value is not finite).
  std::optional<SpeedsResults> results;
  // The save step of the cutting-data file runs.
  bool save = false;
  char unit = 'I';
};

SpeedsPress PressCalculate(const SpeedsInputs& in);

// What the overflow message names the solving.
inline constexpr std::string_view kSpeedsSolving = "Speeds And Feeds.";

// The end of the message of a box whose text would break the record in the
// cutting-data file; the box's caption comes first.
inline constexpr std::string_view kFieldBreakMessage =
    " Can't Contain A Line Break Or Any Of These Characters:\r\n! @ # $ % ^";

// The time in cut of t minutes: "30 Sec.", "0:2:37", "1:15:30".
std::string TimeText(double minutes);

// --- Units ------------------------------------------------------------------

// The captions that follow the unit.
struct UnitCaptions {
  std::string frame1, frame4, dataOp, label5, label6, label7, label8, label9, label12, label13, label17, label20,
      convDat;
};
UnitCaptions CaptionsFor(bool metric);

// The shown values converted to the other unit: each that holds text on its
// own, empty ones left empty; the number of teeth and of cuts stay. Nothing
// when a converted value would pass the range of a number (a range end, of
// a single-precision number).
struct ShownValues {
  std::string speedRange, feedRange;                       // Text1, Text2
  std::string speed, feedPerTooth, diameter;               // Text3 to Text5
  std::string depth, width, length, power;                 // Text7, Text8, Text14, Text9
};
std::optional<ShownValues> ConvertData(const ShownValues& values, bool toMetric);

// One range text converted: each end times the factor (divided going back),
// held in single precision and written with the pattern; a range with an end
// that reads 0 or is no number stays as it is, and so does an empty one. An
// end past the range of a single-precision number throws the overflow.
std::string ConvertRange(std::string_view range, double factor, std::string_view pattern, bool toMetric);

inline constexpr double kSpeedFactor = 0.3048;
inline constexpr double kLengthFactor = 25.4;
inline constexpr double kPowerFactor = 2.73;

}  // namespace corvalen
