/*
 * Writes and reads entity records as text laid out in columns. RecordHead places the number at the
 * start and the fields at zone steps and fixed columns, and WriteEntityRecord adds the kind word
 * and one zone per tail item. ReadEntityRecord takes records back by position, and finds kind
 * words by searching from kKindFrom on. The record builders return number 0, which callers set
 * before writing.
 */
#include "geometry/model/records.h"

#include <cmath>

#include "shell/conventions/number_text.h"

namespace corvalen::geometry {
namespace {

// Pads to a 1-based column; a text already at or past it stays.
void TabTo(std::string& text, int column) {
  // Column 1 is index 0, so padding to the index makes the next appended character land on the
  // column: TabTo("ab", 5) pads to four characters.
  const size_t index = static_cast<size_t>(column - 1);
  if (text.size() < index) text.append(index - text.size(), ' ');
}

bool IsNumberCharacter(char c) {
  return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'E' || c == 'e' || c == ' ';
}

// A field text that the reader takes back as it was meant.
std::string SafeField(const std::string& text) {
  // A field that is too long, or that holds any character besides digits, point, sign, exponent
  // letter or blank, is rewritten from the value LeadingNumber takes from it. The reader then gets
  // a number back in that column.
  if (text.size() <= kMaxFieldText) {
    bool plain = true;
    for (char c : text)
      if (!IsNumberCharacter(c)) plain = false;
    if (plain) return text;
  }
  return NumberField(LeadingNumber(text));
}

bool Holds(std::string_view record, std::string_view word, size_t from) {
  // Only text at or after `from` counts, so the same word earlier in the record does not mark the
  // kind.
  return record.size() > from && record.find(word, from) != std::string_view::npos;
}

}  // namespace

void ZoneStep(std::string& text) {
  const size_t zone = static_cast<size_t>(kZoneWidth);
  // The text always moves on to the next multiple of kZoneWidth, even when it already ends on one:
  // a text exactly one zone long grows to two zones.
  const size_t next = (text.size() / zone + 1) * zone;
  text.append(next - text.size(), ' ');
}

std::string RecordHead(int number, const std::vector<std::string>& fields) {
  std::string text = SignText(number);
  for (size_t k = 0; k < fields.size() && k < kFieldColumns.size(); ++k) {
    if (k == 0)
      ZoneStep(text);
    else
      TabTo(text, kFieldColumns[k]);
    text += SafeField(fields[k]);
  }
  // The second step after the fields adds a full zone of blanks before the kind word.
  ZoneStep(text);
  ZoneStep(text);
  return text;
}

std::string WriteEntityRecord(const EntityRecord& record) {
  std::string text = RecordHead(record.number, record.fields);
  text += record.kindWord;
  for (const auto& item : record.tail) {
    // Each tail item starts on a zone boundary, so an empty item still takes a whole zone.
    ZoneStep(text);
    text += item;
  }
  return text;
}

std::string NumberField(double value) { return SignText(value); }

std::string TypedField(std::string_view typed) { return SafeField(std::string(typed)); }

EntityRecord CircleRecord(std::string diameter, std::string x, std::string y) {
  return {0, {std::move(diameter), std::move(x), std::move(y)}, std::string(kCircleWord), {}};
}

EntityRecord LineRecord(std::string x1, std::string y1, std::string x2, std::string y2) {
  return {0, {std::move(x1), std::move(y1), std::move(x2), std::move(y2)}, std::string(kLineWord), {}};
}

EntityRecord PointRecord(std::string x, std::string y) {
  return {0, {std::move(x), std::move(y)}, std::string(kPointWord), {}};
}

EntityRecord LineTangentRecord(std::string x1, std::string y1, std::string x2, std::string y2,
                               std::string connectNumber, std::string toNumber) {
  return {0,
          {std::move(x1), std::move(y1), std::move(x2), std::move(y2)},
          std::string(kLineTangentWord),
          {std::move(connectNumber), std::move(toNumber)}};
}

EntityRecord CircleTangentRecord(std::string diameter, std::string x, std::string y, std::string item, double x1,
                                 double y1, double x2, double y2) {
  std::string points = "#" + SignText(x1) + "$" + SignText(y1) + "^" + SignText(x2) + "&" + SignText(y2);
  return {0,
          {std::move(diameter), std::move(x), std::move(y)},
          std::string(kCircleTangentWord),
          {std::move(item), "", std::move(points)}};
}

bool IsDrawingNumber(double value) { return std::isfinite(value) && std::fabs(value) <= kLargestDrawingNumber; }

bool HoldsDrawingNumbers(const RecordFields& record) {
  for (size_t k = 0; k < record.FieldCount(); ++k)
    if (!IsDrawingNumber(record.field[k])) return false;
  return true;
}

RecordFields ReadEntityRecord(std::string_view record) {
  RecordFields r;
  const double number = NumberAt(record.substr(0, static_cast<size_t>(kZoneWidth)));
  // A zero value gives 0, a whole number from 1 to 32767 gives itself, and anything else (a
  // fraction, a negative number or a larger number) gives -1.
  if (number == 0)
    r.number = 0;
  else if (number >= 1 && number <= 32767 && number == std::floor(number))
    r.number = static_cast<int>(number);
  else
    r.number = -1;
  r.circle = Holds(record, kCircleWord, kKindFrom);
  r.line = Holds(record, kLineWord, kKindFrom);
  r.point = Holds(record, kPointWord, kKindFrom);
  // The tangent word is searched from the start of the record, not from kKindFrom.
  r.tangent = record.find(kTangentWord) != std::string_view::npos;
  for (size_t k = 0; k < kFieldReadColumns.size(); ++k) {
    const size_t start = static_cast<size_t>(kFieldReadColumns[k] - 1);
    // A record too short to reach a column leaves that field at the value RecordFields starts it
    // with.
    if (start < record.size()) r.field[k] = LeadingNumber(record.substr(start, static_cast<size_t>(kFieldReadWidth)));
  }
  return r;
}

std::string PrintedNumber(int number) { return SignText(number) + " "; }

int NamedEntityNumber(double value) {
  // Values outside 1 to 32767, and NaN, give 0. Values inside are floored: 12.7 names entity 12.
  if (!(value >= 1 && value <= 32767)) return 0;
  return static_cast<int>(std::floor(value));
}

double NumberAt(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  size_t end = i;
  while (end < text.size() && text[end] != ' ') ++end;
  return LeadingNumber(text.substr(i, end - i));
}

}  // namespace corvalen::geometry
