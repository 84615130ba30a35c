/*
 * Rescales store records between units: each record is read, and for each kind it names it is
 * rebuilt by RecordHead from its fields times the factor, then its text from that kind word on is
 * copied with the number after each mark rescaled. Lines naming no kind yield nothing, and a
 * record naming two kinds yields one line per kind.
 */
#include "geometry/model/rescale.h"

#include "geometry/model/records.h"
#include "shell/conventions/number_text.h"
#include "shell/conventions/units.h"

namespace corvalen::geometry {
namespace {

constexpr std::string_view kMarks = "#$^&";

// The tail with the number after each of "#", "$", "^", "&" rescaled.
std::string RescaleTail(std::string_view tail, double factor) {
  std::string out;
  size_t i = 0;
  while (i < tail.size()) {
    const size_t mark = tail.find_first_of(kMarks, i);
    if (mark == std::string_view::npos) {
      out += tail.substr(i);
      break;
    }
    out += tail.substr(i, mark + 1 - i);
    size_t end = tail.find_first_of(kMarks, mark + 1);
    if (end == std::string_view::npos) end = tail.size();
    // The number runs from just after the mark to the next mark or the end: in "#2$" with factor
    // 25.4 the value 50.8 follows "#".
    out += SignText(LeadingNumber(tail.substr(mark + 1, end - mark - 1)) * factor);
    i = end;
  }
  return out;
}

std::string Rescaled(const std::string& text, const RecordFields& r, std::string_view word, size_t fieldCount,
                     double factor) {
  std::vector<std::string> fields;
  // The fields are rebuilt from the values read back, so typed texts such as "1.50" become number
  // texts.
  for (size_t k = 0; k < fieldCount; ++k) fields.push_back(NumberField(r.field[k] * factor));
  // The word is found here because the caller passes only a kind this record names.
  const size_t at = text.find(word, kKindFrom);
  std::string out = RecordHead(r.number, fields);
  out += RescaleTail(std::string_view(text).substr(at), factor);
  return out;
}

}  // namespace

double RescaleFactor(Unit to) { return to == Unit::Millimeters ? kMillimetersPerInch : 1 / kMillimetersPerInch; }

std::vector<std::string> RescaleRecords(const std::vector<std::string>& store, double factor) {
  std::vector<std::string> out;
  out.reserve(store.size());
  for (const auto& text : store) {
    const RecordFields r = ReadEntityRecord(text);
    if (r.circle) out.push_back(Rescaled(text, r, kCircleWord, 3, factor));
    if (r.line) out.push_back(Rescaled(text, r, kLineWord, 4, factor));
    if (r.point) out.push_back(Rescaled(text, r, kPointWord, 2, factor));
  }
  return out;
}

}  // namespace corvalen::geometry
