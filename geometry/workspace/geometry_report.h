// The geometry report: the drawing's unit, then every entity of the working
// store in store order with its measures and its relations (the lines or
// entities it touches, the lines it crosses), as plain text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "geometry/model/outcome.h"

namespace corvalen::geometry {

enum class ReportScale { None, Inches, Millimeters };

struct ReportInputs {
  std::vector<std::string> records;  // the store's lines, in order
  int places = 4;                    // decimal places ("Rounding=" of "geometry.ini")
  ReportScale scale = ReportScale::Inches;
  std::vector<std::string> crossings;  // the items of the crossing list, in order
};

// A measure for the report: the value of the text at `places` decimals, at
// least one digit before the point, trailing zeros and a bare point cut
// ("0.75", "2", "-1.5"; "3" for 2.5 at 0 places). A negative value that
// rounds to zero is "0".
std::string ReportRound(std::string_view text, int places);

// The report: lines joined by CR LF; the scale line and an empty line, then
// one block per entity, each followed by an empty line. Refused with the
// overflow message when a measure passes the range of a number.
Outcome<std::string> BuildGeometryReport(const ReportInputs& inputs);

// What the report's overflow message names the solving.
inline constexpr std::string_view kReportSolving = "A Geometry Report.";

}  // namespace corvalen::geometry
