#include "shell/conventions/key_rules.h"

#include <gtest/gtest.h>

namespace corvalen {
namespace {

struct KeyCase {
  const char* rule;
  char32_t key;
  const char* text;
  bool whole;
  KeyAction action;
};

const KeyRule& RuleNamed(const std::string& name) {
  if (name == "digit") return kDigitKeys;
  if (name == "point") return kPointKeys;
  if (name == "decimal") return kDecimalKeys;
  if (name == "signed") return kSignedDecimalKeys;
  if (name == "list") return kListOnlyKeys;
  if (name == "anywhere") return kDecimalMinusAnywhereKeys;
  if (name == "range") return kDecimalRangeKeys;
  return kBeepKeys;
}

TEST(KeyRules, WhatEachBoxTakes) {
  const KeyCase cases[] = {
      {"digit", U'7', "", false, KeyAction::Accept},
      {"digit", kBackspace, "12", false, KeyAction::Accept},
      {"digit", U'.', "12", false, KeyAction::Drop},
      {"digit", U'-', "", false, KeyAction::Drop},
      {"point", U'.', "1.2", false, KeyAction::Accept},
      {"decimal", U'.', "12", false, KeyAction::Accept},
      {"decimal", U'.', "1.5", false, KeyAction::DropWithMessage},
      {"decimal", U'.', "1.5", true, KeyAction::Accept},
      {"decimal", U'-', "", false, KeyAction::Drop},
      {"decimal", U'a', "", false, KeyAction::Drop},
      {"decimal", U' ', "", false, KeyAction::Drop},
      {"decimal", U'\u00B0', "", false, KeyAction::Drop},
      {"signed", U'-', "", false, KeyAction::Accept},
      {"signed", U'-', "12", true, KeyAction::Accept},
      {"signed", U'-', "12", false, KeyAction::MinusToFront},
      {"signed", U'-', "-12", false, KeyAction::DropWithMessage},
      {"signed", U'.', "-1.2", false, KeyAction::DropWithMessage},
      {"signed", U'5', "-1.2", false, KeyAction::Accept},
      {"list", U'5', "4", false, KeyAction::Drop},
      {"beep", U'x', "", false, KeyAction::BeepAndAccept},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(JudgeKey(RuleNamed(c.rule), c.key, c.text, c.whole), c.action)
        << c.rule << " key " << static_cast<unsigned>(c.key) << " text '" << c.text << "'";
  }
  EXPECT_EQ(OnlyOneMessage(U'.'), "Only one instance of \".\" allowed");
  EXPECT_EQ(OnlyOneMessage(U'-'), "Only one instance of \"-\" allowed");
}

TEST(AxisLabelKeys, OneLetterAndOneSign) {
  using K = AxisLabelKey::Kind;
  struct Case {
    char32_t key;
    const char* text;
    size_t selected;
    K kind;
    char32_t inserted;
    const char* replaced;
    int beeps;
  } cases[] = {
      {U'y', "X+", 2, K::Insert, U'Y', "", 0},   // over a wholly selected label
      {U'-', "Y", 0, K::Insert, U'-', "", 0},    // the sign after the letter
      {U'+', "Y", 0, K::Insert, U'+', "", 0},    // or before it
      {U'X', "+", 0, K::Replace, 0, "X+", 0},    // a letter to a lone sign goes in front
      {U'y', "-", 1, K::Replace, 0, "Y-", 0},    // also over the selected sign
      {U'X', "Y", 0, K::Drop, 0, "", 1},         // a second letter
      {U'Y', "Y", 0, K::Drop, 0, "", 1},
      {U'+', "-", 0, K::Drop, 0, "", 1},         // a second sign
      {U'+', "Y-", 0, K::Drop, 0, "", 1},        // a third character
      {U'q', "Y-", 0, K::Drop, 0, "", 2},        // refused twice
      {kBackspace, "Y-", 0, K::Insert, kBackspace, "", 0},
      {U'+', "Y-", 2, K::Insert, U'+', "", 0},
      {U'1', "X+", 2, K::Drop, 0, "", 1},
      {U' ', "X+", 2, K::Drop, 0, "", 1},
      {U'a', "", 0, K::Drop, 0, "", 1},
      {U'x', "", 0, K::Insert, U'X', "", 0},
  };
  for (const Case& c : cases) {
    const AxisLabelKey r = AxisLabelKeys(c.key, c.text, c.selected);
    SCOPED_TRACE(std::string(c.text) + " key " + std::to_string(static_cast<unsigned>(c.key)));
    EXPECT_EQ(r.kind, c.kind);
    EXPECT_EQ(r.beeps, c.beeps);
    if (c.kind == K::Insert) {
      EXPECT_EQ(r.key, c.inserted);
    }
    if (c.kind == K::Replace) {
      EXPECT_EQ(r.text, c.replaced);
    }
  }
}

TEST(DecimalMinusAnywhereKeys, TakeMinusAnywhereButOnePoint) {
  EXPECT_EQ(JudgeKey(kDecimalMinusAnywhereKeys, U'-', "", false), KeyAction::Accept);
  EXPECT_EQ(JudgeKey(kDecimalMinusAnywhereKeys, U'-', "15", false), KeyAction::Accept);
  EXPECT_EQ(JudgeKey(kDecimalMinusAnywhereKeys, U'-', "-15-", false), KeyAction::Accept);
  EXPECT_EQ(JudgeKey(kDecimalMinusAnywhereKeys, U'.', "1.5", false), KeyAction::DropWithMessage);
  EXPECT_EQ(JudgeKey(kDecimalMinusAnywhereKeys, U'a', "1", false), KeyAction::Drop);
}

TEST(KeyRules, PastedTextIsTakenOnlyAsTypingCouldHaveMadeIt) {
  struct TextCase {
    const char* rule;
    const char* text;
    bool typeable;
  };
  const TextCase cases[] = {
      {"digit", "", true},         {"digit", "0123", true},   {"digit", "1.5", false},
      {"decimal", "1.5", true},    {"decimal", ".", true},    {"decimal", "1.5.", false},
      {"decimal", "-1", false},    {"signed", "-1.5", true},  {"signed", "5-3", true},
      {"signed", "--1", false},    {"signed", "1 2", false},  {"signed", "1e5", false},
      {"point", "1.2.3", true},    {"list", "", true},        {"list", "1", false},
  };
  for (const TextCase& c : cases)
    EXPECT_EQ(CouldBeTyped(RuleNamed(c.rule), c.text), c.typeable) << c.rule << " '" << c.text << "'";

  // An axis label box: one letter and one sign.
  for (const char* label : {"", "X", "Y", "+", "-", "X+", "Y-", "-X"}) EXPECT_TRUE(AxisLabelCouldBeTyped(label)) << label;
  for (const char* label : {"x", "XY", "+-", "X+Y", "Z", "X ", "X\n"}) EXPECT_FALSE(AxisLabelCouldBeTyped(label)) << label;
}

// Text entered into an axis label box goes in as its keys typed at the caret
// would write it, one after another, and letter first.
TEST(AxisLabelKeys, EnteredTextGoesInAsTyped) {
  struct EnteredCase {
    const char* text;
    size_t from, to;  // the selection
    const char* keys;
    const char* typed;  // nullptr when refused
  };
  const EnteredCase cases[] = {
      {"", 0, 0, "x+", "X+"},   {"", 0, 0, "-X", "X-"},  {"", 0, 0, "+y", "Y+"},  {"", 0, 0, "y", "Y"},
      {"Y", 0, 0, "+", "Y+"},   {"X+", 0, 2, "y-", "Y-"}, {"X", 1, 1, "-", "X-"}, {"", 0, 0, "X+Y", nullptr},
      {"", 0, 0, "xy", nullptr}, {"", 0, 0, "+-", nullptr}, {"X+", 2, 2, "-", nullptr}, {"", 0, 0, "Z", nullptr},
      {"", 0, 0, "X\t", nullptr},
  };
  for (const EnteredCase& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " + " + c.keys);
    const auto u16 = [](const char* t) { return std::u16string(t, t + std::char_traits<char>::length(t)); };
    const std::optional<TypedText> typed = TypeAxisLabelKeys(u16(c.text), c.from, c.to, u16(c.keys));
    ASSERT_EQ(typed.has_value(), c.typed != nullptr);
    if (!typed) continue;
    EXPECT_TRUE(typed->text == u16(c.typed));
    EXPECT_EQ(typed->caret, typed->text.size());
  }
}

// Text entered with a "-" into a box that puts a typed "-" in front goes in
// as its characters typed at the caret: the "-" in front, what follows it at
// the end, a second "-" or "." refused.
TEST(KeyRules, EnteredMinusGoesInAsTyped) {
  struct TypedCase {
    const char* text;
    size_t from, to;  // the selection
    const char* keys;
    const char* typed;  // nullptr when refused
    size_t caret;
  };
  const TypedCase cases[] = {
      {"12", 2, 2, "-5", "-125", 4},   {"12", 1, 1, "5-3", "-1523", 5}, {"12", 0, 2, "-5", "-5", 2},
      {"", 0, 0, "5-", "-5", 2},       {"123", 1, 2, "-", "-123", 4},   {"-12", 3, 3, "-5", nullptr, 0},
      {"1.5", 3, 3, "-.5", nullptr, 0}, {"12", 2, 2, "-a", nullptr, 0},
  };
  for (const TypedCase& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " + " + c.keys);
    const auto u16 = [](const char* t) { return std::u16string(t, t + std::char_traits<char>::length(t)); };
    const std::optional<TypedText> typed = TypeKeys(kSignedDecimalKeys, u16(c.text), c.from, c.to, u16(c.keys));
    ASSERT_EQ(typed.has_value(), c.typed != nullptr);
    if (!typed) continue;
    EXPECT_TRUE(typed->text == u16(c.typed));
    EXPECT_EQ(typed->caret, c.caret);
  }

  // Which entered texts go in so; a number the program writes over the
  // whole text goes in as it is.
  EXPECT_TRUE(EntersAsTyped(kSignedDecimalKeys, "-5", false, false));
  EXPECT_TRUE(EntersAsTyped(kSignedDecimalKeys, "5-", true, false));
  EXPECT_FALSE(EntersAsTyped(kSignedDecimalKeys, "-5", true, false));
  EXPECT_FALSE(EntersAsTyped(kSignedDecimalKeys, "1E-05", true, false));
  EXPECT_FALSE(EntersAsTyped(kSignedDecimalKeys, "25", false, false));
  EXPECT_FALSE(EntersAsTyped(kDecimalMinusAnywhereKeys, "-5", false, false));
}

// The texts the program writes into boxes and onto the clipboard are taken
// back where the box's reader reads them, and only there.
TEST(KeyRules, TextsTheProgramWritesAreTakenWhereTheyAreRead) {
  struct WrittenCase {
    const char* rule;
    bool angle;
    const char* text;
    bool taken;
  };
  const WrittenCase cases[] = {
      // Numbers in sign-position and plain form.
      {"decimal", false, " 7.766", true},
      {"decimal", false, " .5", true},
      {"decimal", false, "0.5", true},
      {"decimal", false, "-3", false},  // no minus where the box takes none
      {"signed", false, "-3", true},
      {"digit", false, " 12", true},
      {"digit", false, " 1.5", false},
      // The exponent form where the box takes a point.
      {"decimal", false, "1E-05", true},
      {"decimal", false, " 2.82842712474619E+154", true},
      {"signed", false, "-1.23456789012346E+15", true},
      {"decimal", false, "-1E-05", false},
      {"digit", false, "1E+05", false},
      {"decimal", false, "1e5", false},
      {"decimal", false, "1E5", false},
      {"decimal", false, "1E-", false},
      {"decimal", false, "E-05", false},
      {"decimal", false, "1E-05x", false},
      // None beyond the range of numbers, which the program never writes:
      // past the largest (its 15 digits included), or below the smallest.
      {"decimal", false, "1E+400", false},
      {"signed", false, "-1.8E+308", false},
      {"decimal", false, " 1.79769313486232E+308", false},
      {"decimal", false, "1E-400", false},
      {"decimal", false, " 1.7976931348623E+308", true},
      {"decimal", false, " 4.94065645841247E-324", true},
      // Angles in degrees, minutes and seconds, only in a box that holds one.
      {"decimal", true, " 64\u00B0  13'  50.4206\"", true},
      {"decimal", false, " 64\u00B0  13'  50.4206\"", false},
      {"decimal", true, " 30\u00B0  15'", true},
      {"decimal", true, " 64.2307\u00B0", true},
      {"decimal", true, " 30\u00B0  0'  1E-05\"", true},
      {"decimal", true, "-15\u00B0 -30'  0\"", false},
      {"anywhere", true, "-15\u00B0 -30'  0\"", true},
      {"decimal", true, "30\u00B0  15'  20\"  4", false},
      {"decimal", true, "30\u00B0  x'", false},
      {"decimal", true, "\u00B0'\"", false},
      {"decimal", true, "30'  15\u00B0", false},
      // Nothing beyond what can be typed in a range or a list.
      {"range", false, " .004", false},
      {"range", false, "1E-05", false},
      {"list", false, " 1", false},
  };
  for (const WrittenCase& c : cases) {
    EXPECT_EQ(TakesEnteredText(RuleNamed(c.rule), c.text, c.angle, true), c.taken)
        << c.rule << (c.angle ? " angle" : "") << " '" << c.text << "'";
  }
}

TEST(KeyRules, OnlyThePointAndTheMinusReadTheText) {
  const KeyTextFacts point = KeyTextFactsFor(kDecimalRangeKeys, U'.', "12.5-3");
  EXPECT_FALSE(point.empty);
  EXPECT_TRUE(point.point);
  EXPECT_TRUE(point.minus);
  EXPECT_FALSE(point.pointAfterMinus);
  EXPECT_TRUE(KeyTextFactsFor(kDecimalRangeKeys, U'.', ".1-.2").pointAfterMinus);
  EXPECT_TRUE(KeyTextFactsFor(kSignedDecimalKeys, U'-', "-1").minus);
  // Any other key, and a key the rule does not count, reads no more than
  // whether the text is empty.
  int reads = 0;
  const auto count = [&reads](char, long long) {
    ++reads;
    return 0LL;
  };
  for (const auto& [rule, key] : {std::pair{kDecimalKeys, U'5'}, std::pair{kDecimalKeys, U'-'},
                                  std::pair{kPointKeys, U'.'}, std::pair{kDigitKeys, U'.'}}) {
    const KeyTextFacts facts = KeyTextFactsFor(rule, key, false, count);
    EXPECT_FALSE(facts.empty);
    EXPECT_FALSE(facts.point || facts.minus || facts.pointAfterMinus);
  }
  EXPECT_EQ(reads, 0);
  EXPECT_TRUE(KeyTextFactsFor(kDecimalKeys, U'5', std::string_view()).empty);
}

TEST(KeyRules, RangeBoxes) {
  struct RangeCase {
    bool decimal;
    char32_t key;
    const char* text;
    bool whole;
    bool locked;
    KeyAction action;
  };
  const RangeCase cases[] = {
      {false, U'-', "200", false, false, KeyAction::Accept},
      {false, U'-', "200-300", false, false, KeyAction::DropWithMessage},
      {false, U'-', "200-300", true, false, KeyAction::Accept},
      {false, U'-', "200-300", false, true, KeyAction::Accept},  // locked: no message, the box changes nothing
      {false, U'.', "200", false, false, KeyAction::Drop},
      {false, U'.', "200", false, true, KeyAction::Drop},
      {false, U'a', "", false, true, KeyAction::Drop},
      {true, U'.', ".001-.003", false, false, KeyAction::DropWithMessage},
      {true, U'.', ".001-3", false, false, KeyAction::Accept},
      {true, U'.', ".001-3.", false, false, KeyAction::DropWithMessage},
      {true, U'.', ".5", false, false, KeyAction::DropWithMessage},
      {true, U'.', ".5", true, false, KeyAction::Accept},
      {true, U'.', ".5", false, true, KeyAction::Accept},
      {true, U'-', ".001-.003", false, false, KeyAction::DropWithMessage},
      {true, U'-', ".001", false, false, KeyAction::Accept},
      {true, U'x', ".001", false, false, KeyAction::Drop},
  };
  for (const RangeCase& c : cases) {
    EXPECT_EQ(JudgeKey(c.decimal ? kDecimalRangeKeys : kWholeRangeKeys, c.key, c.text, c.whole, c.locked), c.action)
        << (c.decimal ? "feed" : "speed") << " key " << static_cast<unsigned>(c.key) << " text '" << c.text << "'"
        << (c.locked ? " locked" : "");
  }
}

}  // namespace
}  // namespace corvalen
