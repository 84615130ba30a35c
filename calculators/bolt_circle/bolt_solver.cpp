/*
 * Checks the bolt circle form, works out hole angles and coordinates, and places holes on the
 * figure. CheckBoltForm judges the raw texts and axis labels. SolveBoltCircle reads the numbers,
 * may refuse with a box to focus or fail with a fixed message, and otherwise writes a CR LF report
 * of either angles alone or coordinates. HoleAngle is shared by the coordinate report and the
 * figure functions, so a hole's drawn position and its reported coordinates come from the same
 * angle. The figure functions work in twips, with screen y growing downward.
 */
#include "calculators/bolt_circle/bolt_solver.h"

#include <cmath>

#include "shell/conventions/dms.h"
#include "shell/conventions/number_text.h"

namespace corvalen {
namespace {

// The degree sign is held once as a std::string, so it can be appended with +.
const std::string kDeg(kDegreeSign);

bool Holds(const std::string& text, char c) { return text.find(c) != std::string::npos; }

// What a label names: the X or the Y coordinate, growing or shrinking.
struct Axis {
  bool x = true;
  bool negative = false;
};
// Any 'X' makes the label name the X coordinate, otherwise Y; any '-' makes it negative, so "Y-"
// gives {false, true}.
Axis AxisOf(const std::string& label) { return {Holds(label, 'X'), Holds(label, '-')}; }

// A start angle reads as another angle than it shows when a "-" stands
// after its first character (but in an exponent, " 1E-05").
bool MinusInside(const std::string& text) {
  // A minus at the first non-blank character is the sign and is allowed; the scan starts after it.
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return false;
  for (size_t i = first + 1; i < text.size(); ++i)
    if (text[i] == '-' && text[i - 1] != 'E' && text[i - 1] != 'e') return true;
  return false;
}

BoltSolution Refused(std::string_view message, int box) {
  BoltSolution s;
  s.outcome = BoltSolution::Outcome::Refused;
  s.refusal = {std::string(message), box};
  return s;
}

BoltSolution Failed() {
  BoltSolution s;
  s.outcome = BoltSolution::Outcome::Failed;
  s.failure = std::string(kBoltErrorMessage);
  return s;
}

}  // namespace

// Degrees counter-clockwise from the right-hand side at which each zero position lies.
double ZeroAngle(BoltZero zero) {
  switch (zero) {
    case BoltZero::Three:
      return 0;
    case BoltZero::Twelve:
      return 90;
    case BoltZero::Nine:
      return 180;
    case BoltZero::Six:
      return 270;
  }
  // Reached only by a value outside the four enumerators.
  return 0;
}

// Clockwise negates the offset: Twelve, clockwise, start 10, spacing 90, k 3 gives 90 - (10 + 180)
// = -100.
double HoleAngle(BoltZero zero, BoltDirection direction, double start, double spacing, int k) {
  const double d = direction == BoltDirection::Clockwise ? -1.0 : 1.0;
  return ZeroAngle(zero) + d * (start + (k - 1) * spacing);
}

std::optional<BoltRefusal> CheckBoltForm(const std::array<std::string, 5>& texts, bool anglesOnly,
                                         const std::array<std::string, 4>& labels) {
  // An empty hole count is allowed in angles-only mode; focus box 0 moves the focus nowhere.
  if (texts[0].empty() || texts[1].empty() || texts[2].empty() || (texts[3].empty() && !anglesOnly))
    return BoltRefusal{std::string(kBoltNotCompleted), 0};
  // Compares the text, so at this stage only the exact "0" is caught.
  if (texts[2] == "0" && !anglesOnly) return BoltRefusal{std::string(kBoltDiameterMessage), 3};
  if (texts[3] == "0" && !anglesOnly) return BoltRefusal{std::string(kBoltHolesMessage), 4};
  // labels[0] is the right-hand label and labels[1] the top one; both naming X, or both Y, leaves
  // the figure with one axis.
  if (Holds(labels[0], 'X') && Holds(labels[1], 'X')) return BoltRefusal{std::string(kBoltConflictMessage), 0};
  if (Holds(labels[0], 'Y') && Holds(labels[1], 'Y')) return BoltRefusal{std::string(kBoltConflictMessage), 0};
  // Box numbers 7 to 10 are the label boxes Text7 to Text10. Empty labels are reported first, then
  // a label with no axis, then one with no sign.
  for (int i = 0; i < 4; ++i)
    if (labels[static_cast<size_t>(i)].empty()) return BoltRefusal{std::string(kBoltFillAxisMessage), 7 + i};
  for (int i = 0; i < 4; ++i) {
    const std::string& l = labels[static_cast<size_t>(i)];
    if (!Holds(l, 'X') && !Holds(l, 'Y')) return BoltRefusal{std::string(kBoltFillAxisMessage), 7 + i};
  }
  for (int i = 0; i < 4; ++i) {
    const std::string& l = labels[static_cast<size_t>(i)];
    if (!Holds(l, '-') && !Holds(l, '+')) return BoltRefusal{std::string(kBoltDirectionMessage), 7 + i};
  }
  return std::nullopt;
}

BoltSolution SolveBoltCircle(const BoltInput& in) {
  // Every box must stand for a number; an empty hole count (let through in
  // angles-only mode) counts as none.
  for (int i = 0; i < 5; ++i) {
    const std::string& t = in.texts[static_cast<size_t>(i)];
    if ((i == 3 || i == 4) && t.empty()) continue;
    if (!HasLeadingNumber(t)) return Refused(kBoltNotCompleted, i + 1);
  }
  // A minus after a start angle's first character is refused even when a leading number reads.
  if (MinusInside(in.texts[4])) return Refused(kBoltNotCompleted, 5);

  const double cx = LeadingNumber(in.texts[0]);
  const double cy = LeadingNumber(in.texts[1]);
  const double diameter = LeadingNumber(in.texts[2]);
  const double n = LeadingNumber(in.texts[3]);
  const double start = LeadingNumber(in.texts[4]);
  // A value that reads as infinite or NaN fails rather than being refused.
  for (double v : {cx, cy, diameter, n, start})
    if (!std::isfinite(v)) return Failed();
  if (diameter < 0) return Refused(kBoltDiameterMessage, 3);
  if (n <= 0) return Refused(kBoltHolesMessage, 4);
  // A count such as 2.5 is refused here, after the sign checks.
  if (n != std::floor(n)) return Refused(kBoltWholeHolesMessage, 4);
  // More than 32767 holes fails.
  if (n > kBoltMaxHoles) return Failed();

  BoltSolution out;
  out.holes = static_cast<int>(n);
  out.start = start;
  // Six holes give a spacing of 60 degrees.
  const double s = 360.0 / n;
  out.spacing = s;
  const double r = diameter / 2;
  const double rad = kRadiansPerDegree;
  // By the law of cosines, sqrt(2r²(1 - cos s)): a diameter of 100 and six holes give r = 50 and a
  // chord of 50.
  const double chord = std::sqrt(r * r + r * r - 2 * r * r * std::cos(s * rad));
  // The square of the radius overflows from a diameter of about 1.9E154 on.
  if (!std::isfinite(chord)) return Failed();
  const int places = in.places;
  const std::string pattern = DecimalPattern(places);
  // The report is written in one pass into one text, line after line.
  std::string& text = out.report;
  // A capacity guess per line plus six header lines; the text can still grow past it.
  text.reserve((static_cast<size_t>(out.holes) + 6) * (in.anglesOnly ? 32 : 40 + 2 * static_cast<size_t>(places)));
  const auto endLine = [&text] { text += "\r\n"; };
  // "Hole 1" and "Hole" with the number in its sign-position text.
  const auto holeName = [&text](int k) {
    if (k == 1) {
      text += "Hole 1";
    } else {
      text += "Hole";
      text += SignText(k);
    }
  };

  // The angles-only report counts from the start angle alone, without the zero position or
  // direction that HoleAngle adds.
  if (in.anglesOnly) {
    text += "Holes: " + SignText(n);
    endLine();
    text += "Chordal Distance:  " + PatternText(chord, pattern);
    endLine();
    text += "Angle Spacing:  " + PatternText(s, pattern) + kDeg;
    endLine();
    text += "Diameter Of Circle:" + SignText(diameter);
    endLine();
    text += "Center at: X= " + SignText(cx) + " , Y= " + SignText(cy);
    endLine();
    for (int k = 1; k <= out.holes; ++k) {
      const double angle = start + (k - 1) * s;
      // Whole degrees beyond 16 bits are more than the list can take.
      if (std::fabs(std::trunc(angle)) >= 32768) return Failed();
      // Hole 1 at a zero start angle is written as a bare "0" plus the degree sign, not through
      // BoltAngleText.
      if (k == 1 && start == 0) {
        text += "Hole 1= 0" + kDeg;
      } else {
        holeName(k);
        text += "= ";
        text += BoltAngleText(angle, places);
      }
      endLine();
    }
    return out;
  }

  // Only what the report shows is rounded; every hole comes from the centre
  // and the diameter as read. A value whose text reads back past the range
  // of a number has no rounding: the calculation overflows.
  bool pastRange = false;
  // An empty rounded text marks the value as past range; the flag is checked once after the header
  // and again after each hole line.
  const auto shown = [places, &pastRange](double v) {
    std::string t = RoundedSignText(v, places);
    if (t.empty()) pastRange = true;
    return t;
  };
  // Only the right and top labels decide where the cosine and sine parts go; the left and bottom
  // labels are their opposites.
  const Axis right = AxisOf(in.labels[0]);
  const Axis top = AxisOf(in.labels[1]);
  // The cosine part u moves along the right label's axis and the sine part v along the top
  // label's; a '-' label flips the sign. With right "Y-" and top "X+", x = cx + v and y = cy - u.
  // CheckBoltForm keeps the two on different axes, so each pass sets a different coordinate.
  const auto place = [&](double u, double v, double& x, double& y) {
    x = cx;
    y = cy;
    for (const auto& [axis, amount] : {std::pair{right, u}, std::pair{top, v}}) {
      const double step = axis.negative ? -amount : amount;
      if (axis.x) {
        x = cx + step;
      } else {
        y = cy + step;
      }
    }
  };

  text += "Holes: " + SignText(n);
  endLine();
  text += "Chordal Distance: " + shown(chord);
  endLine();
  text += "Angle Spacing: " + shown(s) + kDeg;
  endLine();
  text += "Diameter Of Circle:" + shown(diameter);
  endLine();
  // The text before Y depends on the start angle: ", Y=" when it is 0, " , Y=" otherwise.
  text += "Center at: X=" + shown(cx) + (start == 0 ? ", Y=" : " , Y=") + shown(cy);
  endLine();
  // The start angle is copied as its text, already in decimal degrees, not rounded.
  text += "Start Angle: " + in.texts[4] + kDeg;
  endLine();
  if (pastRange) return Failed();

  for (int k = 1; k <= out.holes; ++k) {
    double x = cx;
    double y = cy;
    // At a zero start, hole 1 is placed by adding the radius along one axis rather than through
    // cos and sin. The label at the zero position is labels[0] for Three through labels[3] for
    // Six, so Nine with "X-" gives x = cx - r.
    if (k == 1 && start == 0) {
      // The label at the zero position moves one coordinate by the radius.
      static constexpr size_t kBoxAtZero[] = {0, 1, 2, 3};
      const Axis axis = AxisOf(in.labels[kBoxAtZero[static_cast<size_t>(in.zero)]]);
      const double step = axis.negative ? -r : r;
      if (axis.x) {
        x = cx + step;
      } else {
        y = cy + step;
      }
    } else {
      // HoleAngle gives degrees; rad turns them into the radians std::cos and std::sin take.
      const double theta = HoleAngle(in.zero, in.direction, start, s, k) * rad;
      place(r * std::cos(theta), r * std::sin(theta), x, y);
    }
    holeName(k);
    text += ": X= ";
    text += shown(x);
    text += " , Y= ";
    text += shown(y);
    endLine();
    if (pastRange) return Failed();
  }
  return out;
}

std::string BoltAngleText(double angle, int places) {
  const std::string pattern = DecimalPattern(places);
  return DmsText(angle, places, {.secondsPattern = pattern, .shortWholeDegrees = true}).text;
}

// Screen y grows downward, so the sine is subtracted: an angle of 90 at the figure radius gives
// (1806, 406).
TwipPoint BoltFigurePoint(double angle, double radius) {
  const double a = angle * kRadiansPerDegree;
  return {kBoltFigureCentre + radius * std::cos(a), kBoltFigureCentre - radius * std::sin(a)};
}

TwipPoint BoltFirstHole(BoltZero zero, BoltDirection direction, double start) {
  // At a zero start, hole 1 is set at the exact point for its zero position, away from any
  // rounding in cos and sin.
  if (start == 0) {
    const double c = kBoltFigureCentre;
    const double r = kBoltFigureRadius;
    switch (zero) {
      case BoltZero::Three:
        return {c + r, c};
      case BoltZero::Twelve:
        return {c, c - r};
      case BoltZero::Nine:
        return {c - r, c};
      case BoltZero::Six:
        return {c, c + r};
    }
  }
  // A spacing of 0 with k = 1 makes HoleAngle give the zero angle plus or minus the start.
  return BoltFigurePoint(HoleAngle(zero, direction, start, 0, 1), kBoltFigureRadius);
}

TwipPoint BoltNumberCorner(double angle) {
  const TwipPoint p = BoltFigurePoint(angle, kBoltNumberRadius);
  // The number's corner lies 100 twips up and left of its point on radius 1175, which is inside
  // the hole ring at 1400.
  return {p.x - 100, p.y - 100};
}

}  // namespace corvalen
