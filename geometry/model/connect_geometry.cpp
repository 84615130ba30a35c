/*
 * Checks candidate lines' coordinates for range and builds the straight connecting lines between
 * points and line ends. StraightLines pairs every defining point of the Connect side with every
 * defining point of the To side.
 */
#include "geometry/model/connect_geometry.h"

#include <algorithm>

#include "shell/conventions/number_text.h"

namespace corvalen::geometry {

bool Finite(GeoPoint p) { return ReadsBackAsNumber(p.x) && ReadsBackAsNumber(p.y); }

bool AllFinite(const std::vector<CandidateLine>& lines) {
  return std::all_of(lines.begin(), lines.end(),
                     [](const CandidateLine& line) { return Finite(line.start) && Finite(line.end); });
}

bool IsStraightPair(ConnectKind connect, ConnectKind to) {
  const auto straight = [](ConnectKind k) { return k == ConnectKind::Line || k == ConnectKind::Point; };
  return straight(connect) && straight(to);
}

std::vector<CandidateLine> StraightLines(const ConnectEntity& connect, const ConnectEntity& to) {
  if (!IsStraightPair(connect.kind, to.kind)) return {};
  // The defining points of each side: a point its own place, a line its start
  // then its end.
  const auto ends = [](const ConnectEntity& e) {
    std::vector<GeoPoint> points{e.a};
    if (e.kind == ConnectKind::Line) points.push_back(e.b);
    return points;
  };
  std::vector<CandidateLine> lines;
  // The outer loop runs over the Connect side, so its start comes first: a line-line pair gives
  // start-start, start-end, end-start, end-end, the fixed order the header promises.
  for (const GeoPoint& from : ends(connect)) {
    for (const GeoPoint& onto : ends(to)) lines.push_back({from, onto});
  }
  return lines;
}

}  // namespace corvalen::geometry
