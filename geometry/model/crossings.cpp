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
};
std::optional<Places> CrossingPlaces(const Segment& a, const Segment& b) {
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
  return p;
}

bool Within(double place, double slack) { return place >= -slack && place <= 1 + slack; }

}  // namespace

bool Parallel(GeoPoint aStart, GeoPoint aEnd, GeoPoint bStart, GeoPoint bEnd) {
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
      if (Within(t, places->tSlack) && Within(u, places->uSlack)) {
        c.within.push_back(IntersectionItemText(a.number, b.number, b.x1 + (b.x2 - b.x1) * t, b.y1 + (b.y2 - b.y1) * t));
      } else {
        c.beyond.push_back(IntersectionItemText(a.number, b.number, b.x1 + (b.x2 - b.x1) * places->t,
                                                b.y1 + (b.y2 - b.y1) * places->t));
      }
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
  const double cx = LeadingNumber(SignText(b->x1 + (b->x2 - b->x1) * places->t));
  const double cy = LeadingNumber(SignText(b->y1 + (b->y2 - b->y1) * places->t));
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
