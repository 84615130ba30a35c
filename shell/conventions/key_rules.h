// What an input box does with a typed character. Only characters judged here:
// Backspace and the printable characters; other keys pass untouched.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace corvalen {

struct KeyRule {
  bool point = false;        // "." is taken
  bool onePoint = false;     // a second "." is refused with a message
  bool minus = false;        // "-" is taken
  bool minusMove = false;    // "-" goes in front of the text; a second one is refused with a message
  bool refuseAll = false;    // every key is dropped (a list that takes no typing)
  bool beepAndKeep = false;  // every key beeps and goes on (a case list)
  bool oneMinus = false;     // "-" goes in where the caret is; a second one is refused with a message
  bool pointsBeforeMinus = false;  // a further "." passes while every "." stands before the first "-"
  bool onlyOneWhileUnlocked = false;  // the one-"." and one-"-" rules hold only while the box is unlocked
  bool range = false;                 // the box holds a range ("200-300"), its "-" no sign
};

// Backspace and the digits.
inline constexpr KeyRule kDigitKeys{};
// Backspace, the digits and any number of ".".
inline constexpr KeyRule kPointKeys{.point = true};
// Backspace, the digits and one ".".
inline constexpr KeyRule kDecimalKeys{.point = true, .onePoint = true};
// As DecimalKeys, and one "-" that always goes in front.
inline constexpr KeyRule kSignedDecimalKeys{.point = true, .onePoint = true, .minus = true, .minusMove = true};
// As DecimalKeys, and "-" anywhere, any number of times.
inline constexpr KeyRule kDecimalMinusAnywhereKeys{.point = true, .onePoint = true, .minus = true};
// A list that takes no typed key.
inline constexpr KeyRule kListOnlyKeys{.refuseAll = true};
// A case list: beeps at every key and keeps it.
inline constexpr KeyRule kBeepKeys{.beepAndKeep = true};
// A range of whole numbers ("200-300"): the digits and one "-", the "-"
// rule only while the box is unlocked.
inline constexpr KeyRule kWholeRangeKeys{
    .minus = true, .oneMinus = true, .onlyOneWhileUnlocked = true, .range = true};
// A range of decimals (".001-.003"): as above, and one "." in each end.
inline constexpr KeyRule kDecimalRangeKeys{.point = true,
                                           .onePoint = true,
                                           .minus = true,
                                           .oneMinus = true,
                                           .pointsBeforeMinus = true,
                                           .onlyOneWhileUnlocked = true,
                                           .range = true};

enum class KeyAction {
  Accept,           // the character goes into the box
  Drop,             // dropped with a beep
  DropWithMessage,  // dropped with a beep and "Only one instance of "x" allowed"
  MinusToFront,     // "-" put in front of the text, caret to the end, a beep
  BeepAndAccept,    // a beep, and the key goes on
};

inline constexpr char32_t kBackspace = 8;

// What a rule reads of a box's text for a key. Only a "." or a "-" that the
// rule counts reads the text, so that any other key costs the same in a box
// of any length.
struct KeyTextFacts {
  bool empty = true;
  bool point = false;            // the text holds a "."
  bool minus = false;            // the text holds a "-"
  bool pointAfterMinus = false;  // a "." stands after the first "-"
};
// `find(c, from)` gives the place of the first `c` at or after `from` in
// the text, or a negative number when there is none.
template <class Find>
KeyTextFacts KeyTextFactsFor(const KeyRule& rule, char32_t key, bool empty, Find&& find) {
  KeyTextFacts facts;
  facts.empty = empty;
  if (key == U'.' && rule.point && rule.onePoint) {
    facts.point = find('.', 0) >= 0;
    if (facts.point && rule.pointsBeforeMinus) {
      const long long minus = find('-', 0);
      facts.minus = minus >= 0;
      facts.pointAfterMinus = facts.minus && find('.', minus) >= 0;
    }
  } else if (key == U'-' && rule.minus) {
    facts.minus = find('-', 0) >= 0;
  }
  return facts;
}
inline KeyTextFacts KeyTextFactsFor(const KeyRule& rule, char32_t key, std::string_view text) {
  return KeyTextFactsFor(rule, key, text.empty(), [text](char c, long long from) {
    const size_t at = text.find(c, static_cast<size_t>(from));
    return at == std::string_view::npos ? -1LL : static_cast<long long>(at);
  });
}

// `text` is what the rules read of the box's text; `wholeSelected` is true
// when the selection covers the whole text; `locked` when the box takes no
// typing.
KeyAction JudgeKey(const KeyRule& rule, char32_t key, const KeyTextFacts& text, bool wholeSelected,
                   bool locked = false);
// The same with the box's text itself (UTF-8).
inline KeyAction JudgeKey(const KeyRule& rule, char32_t key, std::string_view text, bool wholeSelected,
                          bool locked = false) {
  return JudgeKey(rule, key, KeyTextFactsFor(rule, key, text), wholeSelected, locked);
}

// What typing `keys` one after another gives in a box under the rule that
// holds `text` with the characters from `from` to `to` selected and the
// caret at `to`: the text and the caret afterwards, or nothing when the rule
// drops one of the keys. `minusMoved` tells that a "-" went in front (which
// beeps when typed).
struct TypedText {
  std::u16string text;
  size_t caret = 0;
  bool minusMoved = false;
};
std::optional<TypedText> TypeKeys(const KeyRule& rule, std::u16string_view text, size_t from, size_t to,
                                  std::u16string_view keys);

// An axis label box: one letter "X" or "Y" and one sign, typed in either
// order. The tests run in order on the typed character; a character dropped
// by one test is gone for the later ones, which still run (and may beep).
struct AxisLabelKey {
  enum class Kind {
    Insert,   // `key` goes in at the caret, replacing the selection
    Drop,     // nothing goes in
    Replace,  // the box's whole text becomes `text` (a letter typed to a lone sign)
  };
  Kind kind = Kind::Drop;
  char32_t key = 0;  // the character to insert, "x" and "y" in upper case
  std::string text;  // the new text for Replace
  int beeps = 0;
};
// `text` is the box's text when the key arrived; `selectionLength` the
// length of its selection.
AxisLabelKey AxisLabelKeys(char32_t key, std::string_view text, size_t selectionLength);

// True when typing into an empty box under the rule could have made `text`
// (a pasted or dropped text is taken only then).
bool CouldBeTyped(const KeyRule& rule, std::string_view text);
// True when `text` is one the program itself writes, and reads back, for a
// box under the rule: a number in sign-position or plain form (" 7.766",
// "-3", "0.5"), in the classic exponent form ("1E-05", " 2.8E+154") where the
// box takes a point, and, in a box that holds an angle, an angle in degrees,
// minutes and seconds (" 64°  13'  50.4206\"", " 30°  15'", " 64.2307°"). A
// "-" only where the box takes one as a sign; a range box takes none of
// these beyond what can be typed.
bool IsWrittenText(const KeyRule& rule, std::string_view text, bool angle);
// What a box takes of text that enters it by another way than typing: the
// text that results could have been typed, or it is the entered text alone
// (`wholeText`: the entered text took the place of all the box held) and one
// the program writes. A text the program writes that joins what the box
// held before is no copied value; its characters go in only as typed there.
inline bool TakesEnteredText(const KeyRule& rule, std::string_view text, bool angle, bool wholeText) {
  return CouldBeTyped(rule, text) || (wholeText && IsWrittenText(rule, text, angle));
}
// True when text that enters a box by another way than typing goes in as
// its characters typed there would (TypeKeys): a text with a "-" in a box
// that puts a typed "-" in front of its text. Only a text the program writes
// that replaces the whole text (`wholeText`) goes in as it is.
bool EntersAsTyped(const KeyRule& rule, std::string_view entered, bool wholeText, bool angle);
// The same for an axis label box: empty, or one letter "X" or "Y" and one
// sign, each at most once, in either order.
bool AxisLabelCouldBeTyped(std::string_view text);
// An axis label box's own handling of a change to its text: a label typed
// sign first ("+X", "-X", "+Y", "-Y") is written letter first ("X+"); any
// other text stays as it is.
std::u16string AxisLabelInOrder(std::u16string_view text);
// What typing `keys` one after another at the caret gives in an axis label
// box that holds `text` with the characters from `from` to `to` selected and
// the caret at `to` (AxisLabelKeys), a label typed sign first then written
// letter first as the box's change handling writes it. The keys go in
// together, as a paste: the label the first keys make is not selected for
// the next. Nothing when a key is dropped.
std::optional<TypedText> TypeAxisLabelKeys(std::u16string_view text, size_t from, size_t to,
                                           std::u16string_view keys);

// The message for a refused second "." or "-".
inline std::string_view OnlyOneMessage(char32_t key) {
  return key == U'-' ? "Only one instance of \"-\" allowed" : "Only one instance of \".\" allowed";
}

}  // namespace corvalen
