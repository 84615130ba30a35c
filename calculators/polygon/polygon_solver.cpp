/*
 * Computes the polygon calculator's results and the figures drawn for them, in twips around
 * kPolygonCentre. ApplyCountRule settles which dimension options an odd or even count allows, and
 * PolygonOutline gives the outline's corner points. SolvePolygon turns the count, dimension and
 * options into a result diameter, a dimension figure of a circle and arrow lines, and the side,
 * area and perimeter. PolygonPaneTexts formats those three values for the status panes. An
 * overflow in any shown value clears every result of SolvePolygon.
 */
#include "polygon_solver.h"

#include <cmath>

#include "shell/conventions/checked_math.h"
#include "shell/conventions/dms.h"
#include "shell/conventions/number_text.h"

namespace corvalen {
namespace {

// The arrow head's length along the dimension line; each head's base lies this far inside its tip.
constexpr double kArrowLength = 150;
constexpr double kArrowLower = 1902;  // y of the lower corner of a head's base
constexpr double kArrowUpper = 1782;


// The figure takes its coordinates in single precision.
double Single(double v) { return static_cast<double>(static_cast<float>(v)); }
TwipPoint Point(double x, double y) { return {Single(x), Single(y)}; }

// A head of the dimension: tip, lower corner of the base, upper corner, tip.
void AddHead(std::vector<TwipSegment>& lines, double tipX, double baseX) {
  const TwipPoint tip = Point(tipX, kPolygonCentre);
  const TwipPoint lower = Point(baseX, kArrowLower);
  const TwipPoint upper = Point(baseX, kArrowUpper);
  lines.push_back({tip, lower});
  lines.push_back({lower, upper});
  lines.push_back({upper, tip});
}

// Builds a circle of the given radius and a level dimension line at centre height between two
// tips, each end with a triangular head. For example, tips at 600 and 1800 give a shaft from 750
// to 1650.
PolygonFigure DimensionAcross(double radius, double leftTip, double rightTip) {
  PolygonFigure f;
  f.radius = Single(radius);
  const double leftBase = leftTip + kArrowLength;
  const double rightBase = rightTip - kArrowLength;
  f.lines.push_back({Point(leftBase, kPolygonCentre), Point(rightBase, kPolygonCentre)});
  AddHead(f.lines, leftTip, leftBase);
  AddHead(f.lines, rightTip, rightBase);
  return f;
}

}  // namespace

bool PolygonCountIsOdd(double count) {
  // Odd when half the count has a fraction: 5 gives 2.5, odd; 6 gives 3, even. A fractional count
  // such as 5.5 gives 2.75 and counts as odd.
  const double half = count / 2;
  return half != std::floor(half);
}

int PolygonCornerCount(double count) {
  // Zero, negative and NaN counts give 0, and counts beyond 32767 are capped there. Others round
  // to the nearest integer, with ties to even under the default rounding mode.
  if (!(count > 0)) return 0;
  if (count > 32767) return 32767;
  return static_cast<int>(std::nearbyint(count));
}

DimensionOptions ApplyCountRule(DimensionOptions o, bool odd) {
  // Across 1 Flat, once selected, stays selected. Otherwise an even count selects Across Flats and
  // an odd one Across 1 Flat and 1 Sharp Corner. Each count enables only one of those two.
  if (!o.oneFlat) {
    o.acrossFlats = !odd;
    o.flatAndCorner = odd;
  }
  o.acrossFlatsEnabled = !odd;
  o.flatAndCornerEnabled = odd;
  return o;
}

std::vector<TwipPoint> PolygonOutline(int sides) {
  std::vector<TwipPoint> points;
  // The list offers 3 to 36 sides.
  if (sides < 3 || sides > 36) return points;
  const double degToRad = kRadiansPerDegree;
  const double step = 360.0 / sides;
  // An odd polygon puts a corner straight up at 90 degrees. An even one starts half a step off, so
  // that flats lie at top and bottom; for example, 6 sides start at 30 degrees.
  const double offset = (sides % 2 != 0) ? 90.0 : 180.0 / sides;
  auto corner = [&](double angle) {
    return Point(kPolygonCentre + kPolygonRadius * std::cos(angle * degToRad),
                 kPolygonCentre - kPolygonRadius * std::sin(angle * degToRad));
  };
  // The first point is the same corner as the last one (sides steps past the offset), so the drawn
  // path closes with sides + 1 points. y is subtracted because screen y grows downward.
  points.push_back(corner(sides * step + offset));
  double angle = offset;
  for (int k = 1; k <= sides; ++k) {
    angle += step;
    points.push_back(corner(angle));
  }
  return points;
}

PolygonFigure InscribedFigure() {
  return DimensionAcross(kPolygonRadius, kPolygonCentre - kPolygonRadius, kPolygonCentre + kPolygonRadius);
}

PolygonFigure CircumscribedFigure(double radius) {
  return DimensionAcross(radius, kPolygonCentre - radius, kPolygonCentre + radius);
}

PolygonSolution SolvePolygon(const PolygonInputs& in) {
  PolygonSolution out;
  const double degToRad = kRadiansPerDegree;
  const int n = PolygonCornerCount(in.count);
  if (n < 1) return out;
  // t is half the central angle of one side: 6 sides give 30 degrees.
  const double t = 360.0 / n / 2;
  const double d = in.dimension;
  const DimensionOptions& o = in.options;
  // A value past the range of a number spoils the whole solution.
  auto shown = [&out](double v) {
    if (!AllShown({v})) out.overflow = true;
    return v;
  };
  auto write = [&](double diameter) { out.result = PatternText(shown(diameter), ".0000"); };
  // The circle through the corners of a polygon of side s.
  auto throughCorners = [&](double s) { return s * std::sin((90 - t) * degToRad) / std::sin(2 * t * degToRad) * 2; };

  if (in.inscribed) {
    // Several write calls may run for one input; the last one reached sets the result, so the
    // order of these tests decides which formula wins.
    if (o.flatAndCorner && n == 3) write(d + d / 3);
    if (o.acrossFlats && !o.flatAndCornerEnabled) {
      // Across flats, d is twice the apothem, so the corner circle's diameter is d / cos t. For
      // example, 6 sides and d = 10 give about 11.547.
      write(d / 2 / std::cos(t * degToRad) * 2);
    } else if (o.oneFlat && !o.flatAndCornerEnabled) {
      write(throughCorners(d));
    }
    if (o.flatAndCorner && n != 3) {
      write(throughCorners(d * std::tan(t / 2 * degToRad) * 2));
    } else if (o.oneFlat && !o.acrossFlatsEnabled) {
      write(throughCorners(d));
    }
    out.figure = InscribedFigure();
  }
  if (in.circumscribed) {
    // The circumscribed figure's circle is the drawing radius scaled by cos t, the apothem of the
    // drawn outline.
    const double r = kPolygonRadius * std::cos(t * degToRad);
    if (o.flatAndCorner && n == 3) {
      write((d + d / 3) / 2);
      out.figure = CircumscribedFigure(600);
    }
    if (o.acrossFlats && !o.flatAndCornerEnabled) {
      write(d);
      out.figure = CircumscribedFigure(r);
    } else if (o.oneFlat && !o.flatAndCornerEnabled) {
      write(d / 2 / std::tan(t * degToRad) * 2);
      out.figure = CircumscribedFigure(r);
    }
    if (o.flatAndCorner && n != 3) {
      write(d * std::tan(t / 2 * degToRad) / std::tan(t * degToRad) * 2);
      out.figure = CircumscribedFigure(r);
    } else if (o.oneFlat && !o.acrossFlatsEnabled) {
      write(d / 2 / std::tan(t * degToRad) * 2);
      out.figure = CircumscribedFigure(r);
    }
  }

  // Side, area and perimeter.
  double s = 0;
  // The side comes from the chosen dimension, and the last option that applies wins. Across flats
  // s = d tan t, so 6 sides and d = 10 give about 5.7735.
  if (o.acrossFlats) s = 2 * (std::tan(t * degToRad) / 2 * d);
  if (o.flatAndCorner) s = 4 * (std::tan(t / 2 * degToRad) / 2 * d);
  if (o.oneFlat) s = d;
  // corner is the circumradius, since s sin(90 - t) / sin 2t reduces to s / (2 sin t). The apothem
  // then follows by Pythagoras: s = 5.7735 gives corner 5.7735 and apothem 5.
  const double corner = s * std::sin((90 - t) * degToRad) / std::sin(2 * t * degToRad);
  const double apothem = std::sqrt(shown(corner * corner) - shown(s * s) / 4);
  out.side = shown(s);
  out.area = shown(n * s / 2 * apothem);
  out.perimeter = shown(s * in.count);
  // An overflow in any shown value drops every result, so the caller gets an empty result, no
  // figure and no pane values.
  if (out.overflow) {
    out.result.clear();
    out.figure.reset();
    out.side = out.area = out.perimeter = std::nullopt;
  }
  return out;
}

std::array<std::string, 3> PolygonPaneTexts(const PolygonSolution& solution, const std::string& unit) {
  // A value out of range shows its caption alone.
  auto text = [&unit](const char* caption, const std::optional<double>& value) {
    // A present value prints with five decimals. The unit text is appended even when the value is
    // absent.
    return std::string(caption) + (value ? PatternText(*value, ".00000") : std::string()) + unit;
  };
  return {text("Polygon Area= ", solution.area), text("Polygon Perimeter= ", solution.perimeter),
          text("Polygon Line Segment Length= ", solution.side)};
}

}  // namespace corvalen
