#include "key_rules.h"

#include <cmath>

#include "dms.h"
#include "number_text.h"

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

std::optional<TypedText> TypeKeys(const KeyRule& rule, std::u16string_view text, size_t from, size_t to,
                                  std::u16string_view keys) {
  TypedText typed{std::u16string(text), to, false};
  for (const char16_t key : keys) {
    // Only printable characters are typed; Backspace and the other control
    // characters stand for no key here.
    if (key < 0x20 || key == 0x7f) return std::nullopt;
    const std::u16string& now = typed.text;
    const KeyTextFacts facts = KeyTextFactsFor(rule, key, now.empty(), [&now](char c, long long at) {
      const size_t found = now.find(static_cast<char16_t>(c), static_cast<size_t>(at));
      return found == std::u16string::npos ? -1LL : static_cast<long long>(found);
    });
    const bool whole = !now.empty() && to - from == now.size();
    switch (JudgeKey(rule, key, facts, whole)) {
      case KeyAction::Accept:
      case KeyAction::BeepAndAccept:
        typed.text.replace(from, to - from, 1, key);
        typed.caret = from + 1;
        break;
      case KeyAction::MinusToFront:
        typed.text.insert(typed.text.begin(), u'-');
        typed.caret = typed.text.size();
        typed.minusMoved = true;
        break;
      case KeyAction::Drop:
      case KeyAction::DropWithMessage:
        return std::nullopt;
    }
    from = to = typed.caret;
  }
  return typed;
}

bool EntersAsTyped(const KeyRule& rule, std::string_view entered, bool wholeText, bool angle) {
  if (!rule.minusMove || entered.find('-') == std::string_view::npos) return false;
  return !(wholeText && IsWrittenText(rule, entered, angle));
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

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The number is one a double holds: not past the largest, and not so small
// that it reads as zero.
bool WithinRange(std::string_view number) {
  const double value = LeadingNumber(number);
  if (!std::isfinite(value)) return false;
  if (value != 0) return true;
  const std::string_view mantissa = number.substr(0, number.find('E'));
  return mantissa.find_first_of("123456789") == std::string_view::npos;
}

// A number as the program writes it: an optional sign place (a blank, or a
// "-" where the box takes one), digits with at most one ".", and an
// exponent part with its sign where the box takes a point.
bool IsWrittenNumber(const KeyRule& rule, std::string_view text) {
  size_t i = 0;
  if (i < text.size() && (text[i] == ' ' || (text[i] == '-' && rule.minus))) ++i;
  bool digits = false, point = false;
  for (; i < text.size(); ++i) {
    if (IsDigit(text[i])) {
      digits = true;
    } else if (text[i] == '.' && rule.point && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return false;
  if (i < text.size() && text[i] == 'E' && rule.point) {
    if (++i == text.size() || (text[i] != '+' && text[i] != '-')) return false;
    const size_t from = ++i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    if (i == from) return false;
    // The program writes no exponent beyond the range of numbers.
    if (i == text.size() && !WithinRange(text)) return false;
  }
  return i == text.size();
}

// An angle as the program writes it: the numbers of its degrees, minutes and
// seconds (each a number as above) with their marks and blanks, which the
// angle reader reads.
bool IsWrittenAngle(const KeyRule& rule, std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (text.substr(i, kDegreeSign.size()) == kDegreeSign) {
      i += kDegreeSign.size() - 1;
      continue;
    }
    const bool exponentSign = i > 0 && text[i - 1] == 'E' && (c == '+' || c == '-');
    const bool taken = IsDigit(c) || c == ' ' || c == kMinuteMark || c == kSecondMark || c == 'E' || exponentSign ||
                       (c == '.' && rule.point) || (c == '-' && rule.minus);
    if (!taken) return false;
  }
  return ParseDms(text).kind == DmsParse::Kind::Value;
}

}  // namespace

bool IsWrittenText(const KeyRule& rule, std::string_view text, bool angle) {
  if (rule.range || rule.refuseAll || rule.beepAndKeep) return false;
  return IsWrittenNumber(rule, text) || (angle && IsWrittenAngle(rule, text));
}

std::u16string AxisLabelInOrder(std::u16string_view text) {
  const bool reversed =
      text.size() == 2 && (text[0] == u'+' || text[0] == u'-') && (text[1] == u'X' || text[1] == u'Y');
  if (!reversed) return std::u16string(text);
  return std::u16string{text[1], text[0]};
}

namespace {

// The text as the axis label keys read it, its UTF-8 bytes: a character
// past ASCII, which they only count, as placeholders of its length.
std::string AxisLabelBytes(std::u16string_view text) {
  std::string bytes;
  for (const char16_t c : text) {
    if (c < 0x80) {
      bytes += static_cast<char>(c);
    } else {
      // Two bytes up to U+07FF, three for the rest; each half of a
      // surrogate pair counts two of the four bytes of its character.
      const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
      bytes.append(c < 0x800 || surrogate ? 2 : 3, '?');
    }
  }
  return bytes;
}

}  // namespace

std::optional<TypedText> TypeAxisLabelKeys(std::u16string_view text, size_t from, size_t to,
                                           std::u16string_view keys) {
  std::u16string now(text);
  for (const char16_t key : keys) {
    if (key < 0x20 || key == 0x7f) return std::nullopt;
    const AxisLabelKey judged = AxisLabelKeys(key, AxisLabelBytes(now), to - from);
    switch (judged.kind) {
      case AxisLabelKey::Kind::Drop:
        return std::nullopt;
      case AxisLabelKey::Kind::Replace:
        now.assign(judged.text.begin(), judged.text.end());
        from = to = now.size();
        break;
      case AxisLabelKey::Kind::Insert:
        now.replace(from, to - from, 1, static_cast<char16_t>(judged.key));
        from = to = from + 1;
        break;
    }
    // The box's change handling.
    const std::u16string inOrder = AxisLabelInOrder(now);
    if (inOrder != now) {
      now = inOrder;
      from = to = now.size();
    }
  }
  return TypedText{now, to, false};
}

bool AxisLabelCouldBeTyped(std::string_view text) {
  const auto letter = [](char c) { return c == 'X' || c == 'Y'; };
  const auto sign = [](char c) { return c == '+' || c == '-'; };
  if (text.size() > 2) return false;
  if (text.size() == 2) return (letter(text[0]) && sign(text[1])) || (sign(text[0]) && letter(text[1]));
  return text.empty() || letter(text[0]) || sign(text[0]);
}

}  // namespace corvalen
