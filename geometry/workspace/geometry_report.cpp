/*
 * Turns the store's entity records into report text. BuildGeometryReport reads each record with
 * ReadEntityRecord and appends a block for each kind flag that is set: circle, line or point.
 * Circle and line blocks look up other records through KindOf to describe tangency references, and
 * line blocks also scan the crossing-list items for intersections that name them. Every number
 * passes through Round or RoundText, whose range check throws CalcFault; BuildGeometryReport
 * catches it and returns the overflow refusal instead of partial text.
 */
#include "geometry/workspace/geometry_report.h"

#include <cmath>
#include <utility>

#include "geometry/model/crossings.h"
#include "geometry/model/records.h"
#include "geometry/model/tangent_refs.h"
#include "shell/conventions/checked_math.h"
#include "shell/conventions/dms.h"
#include "shell/conventions/number_text.h"

namespace corvalen::geometry {
namespace {

// These are the indents of the block lines: kIndent for measures and relations, and kPointIndent
// for the X and Y lines under a tangency heading.
constexpr std::string_view kIndent = "          ";                  // 10 blanks
constexpr std::string_view kPointIndent = "                     ";  // 21 blanks

// A measure as the report writes it. One past the range of a number ends
// the report: it throws the overflow.
std::string Round(double value, int places) { return ReportRound(SignText(Shown(value)), places); }
// A number text of a record as the report writes it, likewise.
std::string RoundText(const std::string& text, int places) {
  // The checked value is discarded. The call is there only so that a number text out of range
  // throws, just as Round does.
  Shown(LeadingNumber(text));
  return ReportRound(text, places);
}

// The search starts at kKindFrom, so a record no longer than that never matches.
bool HoldsFrom(std::string_view record, std::string_view word) {
  return record.size() > kKindFrom && record.find(word, kKindFrom) != std::string_view::npos;
}

// The kind word of the store's record with this number (the last one when
// several carry it); empty when no record carries it.
std::string KindOf(const std::vector<std::string>& records, int number) {
  // The loop runs to the end rather than stopping at the first match, which is why a later record
  // with the same number decides the kind.
  std::string kind;
  // Number 0 never names a record, so the store is not scanned for it.
  if (number == 0) return kind;
  for (const std::string& record : records) {
    const RecordFields f = ReadEntityRecord(record);
    if (f.number != number) continue;
    if (f.circle)
      kind = std::string(kCircleWord);
    else if (f.line)
      kind = std::string(kLineWord);
    else if (f.point)
      kind = std::string(kPointWord);
  }
  return kind;
}

// The X and Y texts of a tangent-point part "#X$Y" or "^X&Y": the X text
// between its two marks, the Y text after the second to the end.
std::pair<std::string, std::string> PointTexts(std::string_view part, char second) {
  // An empty part gives two empty texts. For example, "#1.5$2" with '$' gives X "1.5" and Y "2",
  // and "#1.5" gives X "1.5" and an empty Y.
  if (part.empty()) return {};
  const size_t mark = part.find(second);
  // Without the second mark, everything after the first character is X and Y is empty.
  if (mark == std::string_view::npos) return {std::string(part.substr(1)), std::string()};
  return {std::string(part.substr(1, mark - 1)), std::string(part.substr(mark + 1))};
}

void AddCircleTangents(std::vector<std::string>& block, std::string_view record,
                       const std::vector<std::string>& records, int places) {
  const TangentRefs refs = ReadTangentRefs(record);
  const auto [x1, y1] = PointTexts(refs.firstPoint, '$');
  const auto [x2, y2] = PointTexts(refs.secondPoint, '&');
  // Empty texts stay empty instead of being passed to RoundText, so a missing Y prints as a bare
  // "Y ".
  const auto rounded = [places](const std::string& text) { return text.empty() ? text : RoundText(text, places); };
  const auto group = [&](int n, const std::string& x, const std::string& y) {
    const std::string kind = KindOf(records, n);
    // A reference that no record carries names nothing.
    if (n == 0 || kind.empty()) return;
    block.push_back(std::string(kIndent) + "Tangent to " + kind + " " + SignText(n) + " at:");
    block.push_back(std::string(kPointIndent) + "X " + rounded(x));
    block.push_back(std::string(kPointIndent) + "Y " + rounded(y));
  };
  group(refs.first, x1, y1);
  group(refs.second, x2, y2);
}

std::vector<std::string> CircleBlock(std::string_view record, const RecordFields& f,
                                     const std::vector<std::string>& records, int places) {
  // field[0] holds the diameter. For d = 2 at 4 places the block prints radius 1, area 3.1416 and
  // circumference 6.2832.
  const double d = f.field[0];
  const double r = d / 2;
  std::vector<std::string> block = {
      std::to_string(f.number) + " Circle:",
      std::string(kIndent) + "Center X " + Round(f.field[1], places) + ",  Y " + Round(f.field[2], places),
      std::string(kIndent) + "Diameter: " + Round(d, places),
      std::string(kIndent) + "Radius: " + Round(r, places),
      std::string(kIndent) + "Area: " + Round((d / 2) * (d / 2) * kPi, places),
      std::string(kIndent) + "Circumference: " + Round(kPi * d, places),
  };
  // Tangency lines are added only when the tangent word appears after kKindFrom.
  if (HoldsFrom(record, kTangentWord)) AddCircleTangents(block, record, records, places);
  return block;
}

// The direction from the start to the end, counter-clockwise from the
// positive X axis, 0 up to 360; 0 for a line whose ends coincide.
double LineAngle(double dx, double dy) {
  // dx and dy run from end to start. For a start at (0,0) and an end at (1,1), dx = dy = -1, and
  // the angle is atan(1) = 45 degrees; an end at (-1,0) gives 180 degrees.
  if (dx < 0 && dy < 0) return std::atan(dy / dx) * kDegreesPerRadian;
  if (dx == 0 && dy < 0) return 90;
  if (dx > 0 && dy < 0) return std::atan(dy / dx) * kDegreesPerRadian + 180;
  if (dx > 0 && dy == 0) return 180;
  if (dx > 0 && dy > 0) return std::atan(dy / dx) * kDegreesPerRadian + 180;
  if (dx == 0 && dy > 0) return 270;
  if (dx < 0 && dy > 0) return std::atan(dy / dx) * kDegreesPerRadian + 360;
  return 0;
}

void AddLineTangents(std::vector<std::string>& block, std::string_view record, const RecordFields& f,
                     const std::vector<std::string>& records, int places) {
  const TangentRefs refs = ReadTangentRefs(record);
  const auto line = [&](int n, double x, double y) {
    const std::string kind = KindOf(records, n);
    // A referenced line, or a number that no record carries, is not listed.
    if (n == 0 || kind.empty() || kind == kLineWord) return;
    // A circle is touched at a tangent point. Any other kind that reaches this line, such as a
    // point, is reported as an intersection.
    const std::string label = kind == kCircleWord ? "Tangent to " : "Intersects ";
    block.push_back(std::string(kIndent) + label + kind + " " + SignText(n) + " at: X " + Round(x, places) + ",  Y " +
                    Round(y, places));
  };
  // The first reference is reported at the line's start, and the second at its end.
  line(refs.first, f.field[0], f.field[1]);
  line(refs.second, f.field[2], f.field[3]);
}

void AddCrossings(std::vector<std::string>& block, int number, const std::vector<std::string>& crossings, int places) {
  // Each crossing item that names this line on either side is listed under the other number. An
  // item that names neither is skipped.
  for (const std::string& item : crossings) {
    const ParsedItem p = ParseIntersectionItem(item);
    int other = 0;
    if (p.first == number)
      other = p.second;
    else if (p.second == number)
      other = p.first;
    else
      continue;
    block.push_back(std::string(kIndent) + "Intersects Line " + SignText(other) + " at X " + Round(p.x, places) +
                    ",  Y " + Round(p.y, places));
  }
}

std::vector<std::string> LineBlock(std::string_view record, const RecordFields& f, const ReportInputs& in) {
  // For a start at (0,0) and an end at (3,4), dx = -3 and dy = -4, which gives a length of 5 and
  // an angle of about 53.1301 degrees.
  const double dx = f.field[0] - f.field[2];
  const double dy = f.field[1] - f.field[3];
  const int places = in.places;
  std::vector<std::string> block = {
      SignText(f.number) + " Line:",
      std::string(kIndent) + "Start: X " + Round(f.field[0], places) + ",  Y " + Round(f.field[1], places),
      std::string(kIndent) + "End: X " + Round(f.field[2], places) + ",  Y " + Round(f.field[3], places),
      std::string(kIndent) + "Length: " + Round(Hypotenuse(dx, dy), places),
      std::string(kIndent) + "Angle: " + Round(LineAngle(dx, dy), places),
  };
  // Tangency lines come before crossing lines within a line's block.
  if (HoldsFrom(record, kTangentWord)) AddLineTangents(block, record, f, in.records, places);
  AddCrossings(block, f.number, in.crossings, places);
  return block;
}

std::vector<std::string> PointBlock(const RecordFields& f, int places) {
  return {SignText(f.number) + " Point:",
          std::string(kIndent) + "X " + Round(f.field[0], places) + ",  Y " + Round(f.field[1], places)};
}

}  // namespace

std::string ReportRound(std::string_view text, int places) {
  // A negative places count acts as 0.
  const int n = places < 0 ? 0 : places;
  std::string out = PatternText(LeadingNumber(text), "0." + std::string(static_cast<size_t>(n), '0'));
  while (!out.empty() && out.back() == '0' && out.find('.') != std::string::npos) out.pop_back();
  if (!out.empty() && out.back() == '.') out.pop_back();
  // A text such as "-0.0000" trims to "-0" and is written as "0".
  if (out == "-0") out = "0";
  return out;
}

// The function-try-block turns a CalcFault from any block into a refusal, so no partial text is
// returned.
Outcome<std::string> BuildGeometryReport(const ReportInputs& in) try {
  std::string text;
  // With no scale chosen, the text starts directly with the first block.
  if (in.scale == ReportScale::Inches) text = "Scale: Inches\r\n\r\n";
  if (in.scale == ReportScale::Millimeters) text = "Scale: Millimeters\r\n\r\n";
  for (const std::string& record : in.records) {
    const RecordFields f = ReadEntityRecord(record);
    std::vector<std::vector<std::string>> blocks;
    // A record with several flags set gets one block per flag, in the order circle, line, point.
    if (f.circle) blocks.push_back(CircleBlock(record, f, in.records, in.places));
    if (f.line) blocks.push_back(LineBlock(record, f, in));
    if (f.point) blocks.push_back(PointBlock(f, in.places));
    for (const auto& block : blocks) {
      // Lines within a block are joined by CR LF. For example, point 3 at (1,2) gives "3 Point:",
      // a CR LF, the indented X and Y line, then a blank line.
      for (size_t i = 0; i < block.size(); ++i) text += (i ? "\r\n" : "") + block[i];
      text += "\r\n\r\n";
    }
  }
  return text;
} catch (const CalcFault&) {
  return OverflowRefusal(kReportSolving);
}

}  // namespace corvalen::geometry
