#include "key_rules.h"

namespace corvalen {

KeyAction JudgeKey(const KeyRule& rule, char32_t key, const KeyTextFacts& text, bool wholeSelected, bool locked) {
  if (rule.beepAndKeep) return KeyAction::BeepAndAccept;
  if (rule.refuseAll) return KeyAction::Drop;
  if (key == kBackspace || (key >= U'0' && key <= U'9')) return KeyAction::Accept;
  const bool onlyOne = !(rule.onlyOneWhileUnlocked && locked);
  if (key == U'.' && rule.point) {
    if (onlyOne && rule.onePoint && !wholeSelected && text.point) {
      const bool allBefore = text.minus && !text.pointAfterMinus;
      if (!(rule.pointsBeforeMinus && allBefore)) return KeyAction::DropWithMessage;
    }
    return KeyAction::Accept;
  }
  if (key == U'-' && rule.minus) {
    if (rule.oneMinus) {
      if (onlyOne && !wholeSelected && text.minus) return KeyAction::DropWithMessage;
      return KeyAction::Accept;
    }
    if (!rule.minusMove || text.empty || wholeSelected) return KeyAction::Accept;
    if (text.minus) return KeyAction::DropWithMessage;
    return KeyAction::MinusToFront;
  }
  return KeyAction::Drop;
}

AxisLabelKey AxisLabelKeys(char32_t key, std::string_view text, size_t selectionLength) {
  AxisLabelKey r;
  const bool nothingSelected = selectionLength == 0;
  bool present = true;
  // 1. Only Backspace, the two letters and the two signs.
  if (key != kBackspace && key != U'x' && key != U'X' && key != U'y' && key != U'Y' && key != U'+' && key != U'-') {
    present = false;
    ++r.beeps;
  }
  // 2. Letters in upper case.
  if (key == U'x') key = U'X';
  if (key == U'y') key = U'Y';
  // 3. No third character while nothing is selected.
  if ((!present || key != kBackspace) && text.size() >= 2 && nothingSelected) {
    present = false;
    ++r.beeps;
  }
  // 4. One letter and one sign.
  if (present && nothingSelected) {
    const bool letter = key == U'X' || key == U'Y';
    const bool sign = key == U'+' || key == U'-';
    const auto holds = [&](char c) { return text.find(c) != std::string_view::npos; };
    if ((letter && (holds('X') || holds('Y'))) || (sign && (holds('-') || holds('+')))) {
      present = false;
      ++r.beeps;
    }
  }
  // 5. A letter typed to a lone sign goes in front of it.
  if (present && (key == U'X' || key == U'Y') && (text == "+" || text == "-")) {
    r.kind = AxisLabelKey::Kind::Replace;
    r.text = std::string(1, static_cast<char>(key)) + std::string(text);
    return r;
  }
  if (present) {
    r.kind = AxisLabelKey::Kind::Insert;
    r.key = key;
  }
  return r;
}

bool CouldBeTyped(const KeyRule& rule, std::string_view text) {
  if (rule.beepAndKeep) return true;
  if (rule.refuseAll) return text.empty();
  // Points before the first "-" and after it, and the "-" signs.
  int pointsBefore = 0, pointsAfter = 0, minuses = 0;
  for (char c : text) {
    if (c >= '0' && c <= '9') continue;
    if (c == '.' && rule.point) {
      ++(minuses > 0 ? pointsAfter : pointsBefore);
      continue;
    }
    if (c == '-' && rule.minus) {
      ++minuses;
      continue;
    }
    return false;
  }
  if ((rule.minusMove || rule.oneMinus) && minuses > 1) return false;
  if (rule.onePoint) {
    // A range takes one "." in each end, any other box one in all.
    if (rule.pointsBeforeMinus) return pointsBefore <= 1 && pointsAfter <= 1;
    return pointsBefore + pointsAfter <= 1;
  }
  return true;
}

bool AxisLabelCouldBeTyped(std::string_view text) {
  const auto letter = [](char c) { return c == 'X' || c == 'Y'; };
  const auto sign = [](char c) { return c == '+' || c == '-'; };
  if (text.size() > 2) return false;
  if (text.size() == 2) return (letter(text[0]) && sign(text[1])) || (sign(text[0]) && letter(text[1]));
  return text.empty() || letter(text[0]) || sign(text[0]);
}

}  // namespace corvalen
