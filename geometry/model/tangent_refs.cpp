/*
 * Reads and repairs the references a tangent record holds to the entities it was built from, and
 * drops records by number. ReadTangentRefs finds the tangent word and then the kind word from
 * kKindFrom on. It takes the numbers on either side of a comma, or for a line without a comma a
 * fixed zone and the tail, plus a circle's "#" and "^" point texts. CheckTangents first gathers
 * every live entity number. It keeps each tangent record whose two references both live and cuts
 * the others back to their kind word, writing back only the reference that survives.
 */
#include "geometry/model/tangent_refs.h"

#include "geometry/model/records.h"

namespace corvalen::geometry {
namespace {

// Scanning back from the end stops at the first character that no number can hold.
bool IsNumberEnd(char c) { return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+'; }

// The number that ends the text, trailing blanks passed over; 0 when the
// text ends in something else.
int TrailingNumber(std::string_view text) {
  // For "... 12  " the blanks are passed over and "12" is read.
  size_t end = text.size();
  while (end > 0 && text[end - 1] == ' ') --end;
  size_t start = end;
  while (start > 0 && IsNumberEnd(text[start - 1])) --start;
  return NamedEntityNumber(NumberAt(text.substr(start, end - start)));
}

size_t Find(std::string_view text, std::string_view what, size_t from) {
  // A start at or past the end finds nothing.
  return text.size() > from ? text.find(what, from) : std::string_view::npos;
}

}  // namespace

TangentRefs ReadTangentRefs(std::string_view record) {
  TangentRefs refs;
  const size_t tangent = record.find(kTangentWord);
  if (tangent == std::string_view::npos) return refs;
  // Kind words and the comma count only from kKindFrom on.
  const bool circle = Find(record, kCircleWord, kKindFrom) != std::string_view::npos;
  const bool line = Find(record, kLineWord, kKindFrom) != std::string_view::npos;
  const size_t comma = Find(record, ",", kKindFrom);
  if (circle) {
    if (comma != std::string_view::npos) {
      refs.first = TrailingNumber(record.substr(0, comma));
      refs.second = NamedEntityNumber(NumberAt(record.substr(comma + 1)));
    }
    // Without a comma, "#" and "^" are looked for from kKindFrom.
    const size_t from = comma == std::string_view::npos ? kKindFrom : comma;
    const size_t hash = Find(record, "#", from);
    const size_t caret = Find(record, "^", from);
    if (hash != std::string_view::npos) {
      // The first point runs to the "^" that follows it; a stray "^" before
      // the "#" does not end it.
      const size_t next = Find(record, "^", hash);
      const size_t end = next != std::string_view::npos ? next : record.size();
      refs.firstPoint = std::string(record.substr(hash, end - hash));
    }
    // The second point text runs to the end of the record.
    if (caret != std::string_view::npos) refs.secondPoint = std::string(record.substr(caret));
  } else if (line) {
    if (comma == std::string_view::npos) {
      const size_t at = tangent + 9;
      if (at < record.size())
        refs.first = NamedEntityNumber(NumberAt(record.substr(at, static_cast<size_t>(kZoneWidth))));
      refs.second = TrailingNumber(record);
      // A record whose tail holds one number only names no To entity.
      if (at + static_cast<size_t>(kZoneWidth) >= record.size()) refs.second = 0;
    } else {
      refs.first = TrailingNumber(record.substr(0, comma));
      refs.second = NamedEntityNumber(NumberAt(record.substr(comma + 1)));
    }
  }
  return refs;
}

std::vector<std::string> CheckTangents(const std::vector<std::string>& store) {
  std::set<int> alive;
  for (const auto& text : store) {
    // Every record's number counts as alive, tangent records included.
    const int n = ReadEntityRecord(text).number;
    if (n > 0) alive.insert(n);
  }
  std::vector<std::string> out;
  out.reserve(store.size());
  for (const auto& text : store) {
    if (text.find(kTangentWord) == std::string::npos) {
      out.push_back(text);
      continue;
    }
    const size_t circleAt = Find(text, kCircleWord, kKindFrom);
    const size_t lineAt = Find(text, kLineWord, kKindFrom);
    if (circleAt == std::string::npos && lineAt == std::string::npos) {
      out.push_back(text);
      continue;
    }
    const TangentRefs refs = ReadTangentRefs(text);
    // A reference of 0 is no entity, so it never counts as alive.
    const bool firstAlive = refs.first != 0 && alive.count(refs.first);
    const bool secondAlive = refs.second != 0 && alive.count(refs.second);
    if (firstAlive && secondAlive) {
      out.push_back(text);
      continue;
    }
    const bool circle = circleAt != std::string::npos;
    // The repaired record keeps its text up to and including its kind word. When neither reference
    // lives, that is all it keeps.
    const size_t cutEnd = circle ? circleAt + kCircleWord.size() : lineAt + kLineWord.size();
    std::string repaired = text.substr(0, cutEnd);
    if (firstAlive || secondAlive) {
      repaired += " ";
      repaired += kTangentWord;
      ZoneStep(repaired);
      // The surviving number keeps its side of the comma: before it when it was the first, after
      // it when it was the second.
      repaired += firstAlive ? PrintedNumber(refs.first) + " ," : " ," + PrintedNumber(refs.second);
      if (circle) {
        ZoneStep(repaired);
        ZoneStep(repaired);
        // A circle tangent also keeps the point text of the surviving side, two zone steps further
        // on.
        repaired += firstAlive ? refs.firstPoint : refs.secondPoint;
      }
    }
    out.push_back(std::move(repaired));
  }
  return out;
}

std::vector<std::string> DropRecords(const std::vector<std::string>& store, const std::set<int>& drop) {
  std::vector<std::string> out;
  out.reserve(store.size());
  for (const auto& text : store) {
    const RecordFields r = ReadEntityRecord(text);
    // Lines that name no kind are dropped as well.
    if (r.NamesKind() && !drop.count(r.number)) out.push_back(text);
  }
  return out;
}

}  // namespace corvalen::geometry
