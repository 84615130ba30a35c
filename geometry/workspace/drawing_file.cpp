/*
 * Turns a drawing file's lines into a Drawing and back. ReadDrawingFile reads the text file,
 * passes on its torn flag, and hands the lines to ReadDrawingLines, which checks them one at a
 * time and refuses at the first bad line before CheckStoreLines judges the kept records together.
 * WriteDrawingFile puts the units line first and tells apart a clean write, a written file that
 * still has a message, and a failure.
 */
#include "geometry/workspace/drawing_file.h"

#include "geometry/model/records.h"
#include "geometry/model/tables.h"

namespace corvalen::geometry {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Blanks, one number (sign, digits with a point, an exponent), blanks.
bool OneNumberBetweenBlanks(std::string_view text) {
  // A single cursor shared by the two lambdas walks the text once from left to right.
  size_t i = 0;
  const auto blanks = [&] {
    while (i < text.size() && text[i] == ' ') ++i;
  };
  const auto digits = [&] {
    const size_t from = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    return i - from;
  };
  blanks();
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  // Digits may stand on either side of the point, so ".5" and "5." both count, but "." alone has
  // no digit and is refused.
  size_t count = digits();
  if (i < text.size() && text[i] == '.') {
    ++i;
    count += digits();
  }
  if (count == 0) return false;
  // An exponent needs at least one digit, so "1E" and "1E+" are refused, while "-1.5E+3" passes.
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    if (digits() == 0) return false;
  }
  blanks();
  // Anything left after the trailing blanks makes it more than one number, so "1 2" is refused.
  return i == text.size();
}

}  // namespace

bool DiameterWindowIsOneNumber(const std::string& record) {
  // The column is counted from 1, hence the minus one; substr takes whatever is left when the
  // record ends inside the window.
  const size_t start = static_cast<size_t>(kFieldReadColumns[0] - 1);
  if (record.size() <= start) return false;
  return OneNumberBetweenBlanks(std::string_view(record).substr(start, static_cast<size_t>(kFieldReadWidth)));
}

Outcome<Drawing> ReadDrawingLines(const std::vector<std::string>& lines, const std::string& name) {
  const std::string file = "The file \"" + name + "\" ";
  Drawing drawing;
  for (const auto& line : lines) {
    // Units lines are tested before empty lines, and each one overwrites the unit, so the last one
    // decides.
    if (line == "I" || line == "M") {
      drawing.unit = line == "M" ? Unit::Millimeters : Unit::Inches;
      continue;
    }
    if (line.empty()) continue;
    const RecordFields r = ReadEntityRecord(line);
    // A control character (a NUL in a number) is none the program writes.
    if (!r.NamesKind() || HoldsControlCharacter(line))
      return Refusal{file + "holds a line that is no drawing record.", MessageIcon::Exclamation};
    // A number past the range of a double, or past what the view holds.
    if (r.IsEntity() && !HoldsDrawingNumbers(r))
      return Refusal{file + "holds a record with a number out of range.", MessageIcon::Exclamation};
    // The diameter check applies only to a record that reads as a circle alone.
    if (r.circle && !r.line && !r.point && !DiameterWindowIsOneNumber(line))
      return Refusal{file + "holds a circle whose diameter is not one number.", MessageIcon::Exclamation};
    drawing.records.push_back(line);
  }
  // The per-line checks pass first; the checks on the whole set of records run only on the lines
  // that were kept.
  if (auto check = CheckStoreLines(drawing.records, name); !check) return check.refusal();
  return drawing;
}

Outcome<Drawing> ReadDrawingFile(const std::filesystem::path& path, bool* mayBeTorn) {
  const TextFile file = ReadTextFile(path);
  if (!file.ok()) return Refusal{FileErrorMessage(file.error, path.string()), MessageIcon::Exclamation};
  // The flag is set only once the read has succeeded.
  if (mayBeTorn) *mayBeTorn = file.mayBeTorn;
  return ReadDrawingLines(file.lines, path.string());
}

std::vector<std::string> DrawingLines(const Drawing& drawing) {
  std::vector<std::string> lines;
  lines.reserve(drawing.records.size() + 1);
  lines.emplace_back(drawing.unit == Unit::Millimeters ? "M" : "I");
  lines.insert(lines.end(), drawing.records.begin(), drawing.records.end());
  return lines;
}

Outcome<std::string> WriteDrawingFile(const std::filesystem::path& path, const Drawing& drawing) {
  const FileError error = WriteTextFile(path, DrawingLines(drawing));
  // A clean write gives an empty message, while an error that still left the file written becomes
  // a message inside a success.
  if (error == FileError::None) return std::string();
  if (Written(error)) return FileErrorMessage(error, path.string());
  return Refusal{FileErrorMessage(error, path.string()), MessageIcon::Exclamation};
}

}  // namespace corvalen::geometry
