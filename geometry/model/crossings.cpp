#include "geometry/model/crossings.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <optional>

#include "shell/conventions/number_text.h"

namespace corvalen::geometry {
namespace {

// The share of the largest coordinate by which the 15 significant digits of
// a written coordinate may miss the value (half a unit in the 15th digit is
// at most 5e-15 of the value), with room for the arithmetic.
constexpr double kOnLineRounding = 2e-14;
// The sine of the angle below which two lines count as parallel.
constexpr double kParallelSine = 1e-12;

// The largest coordinate of the points, in size.
double Magnitude(std::initializer_list<GeoPoint> points) {
  double m = 0;
  for (const GeoPoint& p : points) m = std::max({m, std::fabs(p.x), std::fabs(p.y)});
  return m;
}
double Magnitude(GeoPoint p, GeoPoint q) { return Magnitude({p, q}); }

struct Segment {
  int number = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

std::vector<Segment> LineSegments(const std::vector<std::string>& store) {
  std::vector<Segment> lines;
  for (const auto& text : store) {
    const RecordFields r = ReadEntityRecord(text);
    if (r.line) lines.push_back({r.number, r.field[0], r.field[1], r.field[2], r.field[3]});
  }
  return lines;
}

// Coordinates so large that their products would pass the range of a number
// are worked with at a power of two below them: a scaling that is exact, so
// that every place along the lines and every sine between them stays as it
// is. Ordinary coordinates are worked with as they are.
double ScaleOf(double magnitude) { return magnitude > 0x1p500 ? std::ldexp(1.0, -std::ilogb(magnitude)) : 1.0; }
GeoPoint Scaled(GeoPoint p, double scale) { return {p.x * scale, p.y * scale}; }
Segment Scaled(const Segment& s, double scale) {
  return {s.number, s.x1 * scale, s.y1 * scale, s.x2 * scale, s.y2 * scale};
}

// Rounded to 15 decimal places, decimally, on the value taken to 15
// significant digits.
double Round15(double value) { return LeadingNumber(PatternText(value, "0.000000000000000")); }

// The place t of the crossing along b (0 at its start, 1 at its end) and u
// along a, before rounding, and how far each may pass its line's ends and
// still count as within it; nullopt for parallel lines.
struct Places {
  double t = 0;
  double u = 0;
  double tSlack = 0;
  double uSlack = 0;
  double scale = 1;  // of the coordinates the places were worked out with

  // The point at place `at` along b; nothing when it lies past the range of
  // a number.
  std::optional<GeoPoint> Along(const Segment& b, double at) const {
    const Segment s = Scaled(b, scale);
    const GeoPoint p{(s.x1 + (s.x2 - s.x1) * at) / scale, (s.y1 + (s.y2 - s.y1) * at) / scale};
    if (!Finite(p)) return std::nullopt;
    return p;
  }
};
std::optional<Places> CrossingPlaces(const Segment& original, const Segment& originalB) {
  const double scale = ScaleOf(Magnitude({{original.x1, original.y1},
                                          {original.x2, original.y2},
                                          {originalB.x1, originalB.y1},
                                          {originalB.x2, originalB.y2}}));
  const Segment a = Scaled(original, scale);
  const Segment b = Scaled(originalB, scale);
  const GeoPoint a1{a.x1, a.y1}, a2{a.x2, a.y2}, b1{b.x1, b.y1}, b2{b.x2, b.y2};
  if (Parallel(a1, a2, b1, b2)) return std::nullopt;
  const double den = (b.x2 - b.x1) * (a.y2 - a.y1) - (b.y2 - b.y1) * (a.x2 - a.x1);
  Places p;
  p.t = ((b.y1 - a.y1) * (a.x2 - a.x1) - (b.x1 - a.x1) * (a.y2 - a.y1)) / den;
  p.u = ((b.y1 - a.y1) * (b.x2 - b.x1) - (b.x1 - a.x1) * (b.y2 - b.y1)) / den;
  // An end of one line that lies on the other within the rounding of the
  // coordinates' 15 digits counts as on it: a distance d from b's line moves
  // the place along a by d |b| / |den|.
  const double slack = kOnLineRounding * Magnitude({a1, a2, b1, b2});
  p.uSlack = slack * std::hypot(b.x2 - b.x1, b.y2 - b.y1) / std::fabs(den);
  p.tSlack = slack * std::hypot(a.x2 - a.x1, a.y2 - a.y1) / std::fabs(den);
  p.scale = scale;
  return p;
}

bool Within(double place, double slack) { return place >= -slack && place <= 1 + slack; }

}  // namespace

bool Parallel(GeoPoint aStart, GeoPoint aEnd, GeoPoint bStart, GeoPoint bEnd) {
  const double scale = ScaleOf(Magnitude({aStart, aEnd, bStart, bEnd}));
  aStart = Scaled(aStart, scale);
  aEnd = Scaled(aEnd, scale);
  bStart = Scaled(bStart, scale);
  bEnd = Scaled(bEnd, scale);
  const double ax = aEnd.x - aStart.x, ay = aEnd.y - aStart.y;
  const double bx = bEnd.x - bStart.x, by = bEnd.y - bStart.y;
  const double lengthA = std::hypot(ax, ay);
  const double lengthB = std::hypot(bx, by);
  const double cross = bx * ay - by * ax;  // |a| |b| sin of the angle between them
  // A line's direction is known to the binary rounding of its decimal end
  // points, a few units in the last place of its largest coordinate: on a
  // short line far from the origin that tips it by more than 1e-12.
  const double blur = 8 * std::numeric_limits<double>::epsilon() *
                      (Magnitude(aStart, aEnd) * lengthB + Magnitude(bStart, bEnd) * lengthA);
  return !(std::fabs(cross) > kParallelSine * lengthA * lengthB + blur);
}

std::string LineNumberText(int number) {
  std::string text = SignText(number);
  if (text.size() < 3) text.append(3 - text.size(), ' ');
  return text;
}

std::string IntersectionItemText(int first, int second, double x, double y) {
  return LineNumberText(first) + " , " + LineNumberText(second) + std::string(15, ' ') + "/" + SignText(x) + "\\" +
         SignText(y);
}

Crossings FindCrossings(const std::vector<std::string>& store) {
  Crossings c;
  const std::vector<Segment> lines = LineSegments(store);
  for (size_t i = 0; i < lines.size(); ++i) {
    for (size_t j = i + 1; j < lines.size(); ++j) {
      const Segment& a = lines[i];
      const Segment& b = lines[j];
      const auto places = CrossingPlaces(a, b);
      if (!places) continue;
      const double t = Round15(places->t);
      const double u = Round15(places->u);
      const bool within = Within(t, places->tSlack) && Within(u, places->uSlack);
      // A crossing past the range of a number is listed nowhere, as lines
      // that never cross are not.
      const std::optional<GeoPoint> at = places->Along(b, within ? t : places->t);
      if (!at) continue;
      (within ? c.within : c.beyond).push_back(IntersectionItemText(a.number, b.number, at->x, at->y));
    }
  }
  return c;
}

ParsedItem ParseIntersectionItem(std::string_view item) {
  ParsedItem p;
  const size_t comma = item.find(',');
  const size_t slash = item.find('/');
  const size_t back = item.find('\\', slash == std::string_view::npos ? 0 : slash);
  p.first = NamedEntityNumber(LeadingNumber(item.substr(0, comma)));
  if (comma != std::string_view::npos) {
    const size_t end = slash == std::string_view::npos ? item.size() : slash;
    p.second = end > comma ? NamedEntityNumber(LeadingNumber(item.substr(comma + 1, end - comma - 1))) : 0;
  }
  if (slash != std::string_view::npos) {
    const size_t end = back == std::string_view::npos ? item.size() : back;
    p.x = LeadingNumber(item.substr(slash + 1, end - slash - 1));
  }
  if (back != std::string_view::npos) p.y = LeadingNumber(item.substr(back + 1));
  return p;
}

Outcome<RecordFields> ItemLine(const std::vector<std::string>& store, int number) {
  std::optional<RecordFields> found;
  for (const auto& text : store) {
    const RecordFields r = ReadEntityRecord(text);
    if (r.NamesKind() && r.number == number) found = r;
  }
  const std::string entity = "Entity " + std::to_string(number);
  if (!found || number < 1) return Refusal{entity + " Does Not Exist.", MessageIcon::Exclamation};
  if (!found->line)
    return Refusal{entity + (found->circle ? " Is A Circle." : " Is A Point."), MessageIcon::Exclamation};
  return *found;
}

Outcome<std::vector<std::string>> ExtendLines(const std::vector<std::string>& store, std::string_view item) {
  const ParsedItem p = ParseIntersectionItem(item);
  std::optional<Segment> a, b;
  for (int want : {p.first, p.second}) {
    const Outcome<RecordFields> found = ItemLine(store, want);
    if (!found) return found.refusal();
    const auto& f = found.value().field;
    const Segment s{want, f[0], f[1], f[2], f[3]};
    (want == p.first && !a ? a : b) = s;
  }
  if (!a || !b || a->number == b->number)
    return Refusal{"Entity " + std::to_string(p.first) + " Can Not Be Extended To It's Self.",
                   MessageIcon::Exclamation};
  const auto places = CrossingPlaces(*a, *b);
  if (!places)
    return Refusal{"Lines " + std::to_string(a->number) + " And " + std::to_string(b->number) + " Do Not Intersect.",
                   MessageIcon::Exclamation};
  // The crossing as the list writes it, and the places along each line.
  const std::optional<GeoPoint> at = places->Along(*b, places->t);
  if (!at) return OverflowRefusal();
  const double cx = LeadingNumber(SignText(at->x));
  const double cy = LeadingNumber(SignText(at->y));
  const double sA = Round15(places->u);
  const double sB = Round15(places->t);

  auto extended = [&](const Segment& s, double place) {
    double x1 = s.x1, y1 = s.y1, x2 = s.x2, y2 = s.y2;
    if (place >= 1) {
      x2 = cx;
      y2 = cy;
    } else if (place <= 0) {
      x1 = s.x2;
      y1 = s.y2;
      x2 = cx;
      y2 = cy;
    }
    EntityRecord r = LineRecord(NumberField(x1), NumberField(y1), NumberField(x2), NumberField(y2));
    r.number = s.number;
    return WriteEntityRecord(r);
  };

  std::vector<std::string> out;
  out.reserve(store.size());
  for (const auto& text : store) {
    const RecordFields r = ReadEntityRecord(text);
    if (r.NamesKind() && r.number == a->number)
      out.push_back(extended(*a, sA));
    else if (r.NamesKind() && r.number == b->number)
      out.push_back(extended(*b, sB));
    else
      out.push_back(text);
  }
  return out;
}

}  // namespace corvalen::geometry
