#include "key_rules.h"

namespace corvalen {

KeyAction JudgeKey(const KeyRule& rule, char32_t key, std::string_view text, bool wholeSelected) {
  if (rule.beepAndKeep) return KeyAction::BeepAndAccept;
  if (rule.refuseAll) return KeyAction::Drop;
  if (key == kBackspace || (key >= U'0' && key <= U'9')) return KeyAction::Accept;
  if (key == U'.' && rule.point) {
    if (rule.onePoint && !wholeSelected && text.find('.') != std::string_view::npos) return KeyAction::DropWithMessage;
    return KeyAction::Accept;
  }
  if (key == U'-' && rule.minus) {
    if (!rule.minusMove || text.empty() || wholeSelected) return KeyAction::Accept;
    if (text.find('-') != std::string_view::npos) return KeyAction::DropWithMessage;
    return KeyAction::MinusToFront;
  }
  return KeyAction::Drop;
}

bool CouldBeTyped(const KeyRule& rule, std::string_view text) {
  if (rule.beepAndKeep) return true;
  if (rule.refuseAll) return text.empty();
  int points = 0, minuses = 0;
  for (char c : text) {
    if (c >= '0' && c <= '9') continue;
    if (c == '.' && rule.point) {
      ++points;
      continue;
    }
    if (c == '-' && rule.minus) {
      ++minuses;
      continue;
    }
    return false;
  }
  return !(rule.onePoint && points > 1) && !(rule.minusMove && minuses > 1);
}

}  // namespace corvalen
