#include "geometry/canvas/canvas.h"

#include <QFontMetricsF>
#include <QLabel>
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "shell/conventions/checked_math.h"
#include "shell/conventions/dms.h"
#include "shell/conventions/line_clip.h"
#include "shell/conventions/number_text.h"
#include "shell/conventions/units.h"
#include "shell/platform/text_conversion.h"

namespace corvalen::geometry {
namespace {

// The proportion of width to height of the canvas as designed, for a canvas
// that has no size yet.
constexpr double kDesignedAspect = 1.870819398;
constexpr double kMarkerHalfSizeInches = 0.0884;
// Pixels kept free along every edge, so that no line of the drawing lies on
// the canvas's border.
constexpr double kRoomForLines = 3;
// Pixels beyond the canvas's edges within which an entity or a number is
// still drawn, as near ones are: far more than a number's size, and well
// inside the reach of the painter, which places a figure in fixed-point
// pixels (to about 8 million) and a text no further than it can count.
constexpr double kNearTheCanvas = 1e6;

std::string P(double value, const char* pattern) { return PatternText(value, pattern); }
// A value of a hover readout; nothing for one past the range of a number.
std::string Readout(double value, const char* pattern) {
  return ReadsBackAsNumber(value) ? P(value, pattern) : std::string();
}

// The slope of dy / dx in whole degrees' terms: -90 to 90, a zero divisor
// giving 90 or -90 by the sign of dy.
double SlopeDegrees(double dy, double dx) {
  if (dx == 0) return dy > 0 ? 90 : -90;
  return std::atan(dy / dx) * kDegreesPerRadian;
}

// The direction from a line's start to its end, counter-clockwise from the
// positive X axis, 0 up to 360; dx and dy run from the end to the start.
double DirectionDegrees(double dx, double dy, double t) {
  if (dx < 0 && dy < 0) return t;
  if (dx == 0 && dy < 0) return 90;
  if (dx > 0 && dy < 0) return t + 180;
  if (dx > 0 && dy == 0) return 180;
  if (dx > 0 && dy > 0) return t + 180;
  if (dx == 0 && dy > 0) return 270;
  if (dx < 0 && dy > 0) return t + 360;
  return 0;  // dx < 0, dy == 0; and a line whose ends coincide
}

// A point of the tables in single precision, as the view is kept. A
// coordinate that single precision holds keeps what the shift rounded off,
// whatever the compiler makes of the rounding (g++ 12 at -O2 has been seen
// to drop a pair of such roundings side by side).
ScalePoint SinglePrecision(const ScalePoint& point) {
  const auto single = [](const ExactNumber& n) {
    const float rounded = static_cast<float>(n.value);
    return rounded == n.value ? n : ExactNumber{rounded};
  };
  return {single(point.x), single(point.y)};
}

// The point as one double each way.
QPointF Rounded(const ScalePoint& point) { return {point.x.value, point.y.value}; }

}  // namespace

Canvas::Canvas(WorkspaceState& state, GeometryStore& store, CanvasHost& host, QWidget* parent)
    : PictureBox(parent), state_(state), store_(store), host_(host) {
  setObjectName(QStringLiteral("Picture1"));
  setCursor(Qt::CrossCursor);
  setFocusPolicy(Qt::ClickFocus);
  SetDefaultInchView();
}

void Canvas::SetReadouts(QLabel* zoom, QLabel* centreX, QLabel* centreY) {
  zoomReadout_ = zoom;
  centreXReadout_ = centreX;
  centreYReadout_ = centreY;
}

// --- The view ------------------------------------------------------------------

void Canvas::SetView(double x1, double y1, double x2, double y2) {
  left_ = static_cast<float>(x1);
  top_ = static_cast<float>(y1);
  width_ = static_cast<float>(x2 - x1);
  height_ = static_cast<float>(y2 - y1);
  ApplyScale();
}

double Canvas::Aspect() const {
  return width() > 0 && height() > 0 ? static_cast<double>(width()) / height() : kDesignedAspect;
}

QMarginsF Canvas::Room() const {
  if (width() <= 0 || height() <= 0) return {};
  // The widest number of the drawing, two digits at least, so that the
  // drawing does not move as its numbers grow.
  const QFontMetricsF metrics(DrawFont(), this);
  const double number = metrics.horizontalAdvance(Q(SignText(std::max(store_.LastEntNum(), 99))));
  return {kRoomForLines, kRoomForLines, kRoomForLines + number, kRoomForLines + metrics.height()};
}

void Canvas::ApplyScale() {
  // One scale serves both axes: the view widened along one axis to the
  // proportion of the canvas less its room, about its centre, so that all of
  // it shows inside the room.
  const QMarginsF room = Room();
  const double innerWidth = std::max(1.0, width() - room.left() - room.right());
  const double innerHeight = std::max(1.0, height() - room.top() - room.bottom());
  const double aspect = width() > 0 && height() > 0 ? innerWidth / innerHeight : kDesignedAspect;
  double w = width_;
  double h = height_;
  if (w != 0 && h != 0) {
    if (std::fabs(w) < std::fabs(h) * aspect)
      w = std::copysign(std::fabs(h) * aspect, w);
    else
      h = std::copysign(std::fabs(w) / aspect, h);
  }
  // Drawing units a pixel, along each axis with its sign.
  const double unitX = w / innerWidth;
  const double unitY = h / innerHeight;
  const double left = left_ + width_ / 2.0 - w / 2 - room.left() * unitX;
  const double top = top_ + height_ / 2.0 - h / 2 - room.top() * unitY;
  if (width() > 0 && height() > 0)
    SetScale(left, top, left + width() * unitX, top + height() * unitY);
  else
    SetScale(left, top, left + w, top + h);
}

void Canvas::resizeEvent(QResizeEvent* event) {
  PictureBox::resizeEvent(event);
  ApplyScale();
}

Shift Canvas::TableShift() const { return {width_ / 2.0, height_ / 2.0}; }

void Canvas::SetDefaultInchView() { SetView(0, 0, 4.475, -2.391667); }

void Canvas::SetDefaultMillimeterView() { SetView(0, 0, 113.665, -60.7483418); }

void Canvas::SetDefaultView() {
  if (host_.MillimetersChecked())
    SetDefaultMillimeterView();
  else
    SetDefaultInchView();
}

double Canvas::MarkerHalfSize() const {
  if (host_.InchesChecked()) return kMarkerHalfSizeInches;
  if (host_.MillimetersChecked()) return kMarkerHalfSizeInches * kMillimetersPerInch;
  return 0;
}

// --- Redraw --------------------------------------------------------------------

void Canvas::CrossHairs() {
  const QColor axis(kAxisColor.r, kAxisColor.g, kAxisColor.b);
  // A scale that tells no points apart has no place for the axes.
  if (!ScaleHasArea()) return;
  const double w = width_ / 2.0;
  const double h = height_ / 2.0;
  drawStyle = LineStyle::DashDotDot;
  Line(w, ScaleTop(), w, ScaleTop() + ScaleHeight(), axis);
  Line(ScaleLeft(), h, ScaleLeft() + ScaleWidth(), h, axis);
  drawStyle = LineStyle::Solid;
}

bool Canvas::ReDraw() {
  const Outcome<> loaded = store_.Load(TableShift(), LoadRule::FromZero);
  if (!loaded) {
    host_.ShowRefusal(loaded.refusal());
    return false;
  }
  Repaint();
  return true;
}

void Canvas::Repaint() {
  Cls();
  PaintAll();
}

void Canvas::PaintAll() {
  // The scale follows a size the canvas took while hidden, too.
  ApplyScale();
  CrossHairs();
  CircleStuff();
  LineStuff();
  PointStuff();
}

void Canvas::UpdateBand(Band& band) const {
  if (!state_.BandExists()) return;
  const auto& r = state_.SelRect;
  if (r[0] != r[2]) {
    band.left = std::min(r[0], r[2]);
    band.right = std::max(r[0], r[2]);
  }
  if (r[1] != r[3]) {
    band.bottom = std::min(r[1], r[3]);
    band.top = std::max(r[1], r[3]);
  }
}

void Canvas::Mark(Kind kind, int position) {
  switch (kind) {
    case Kind::Circle:
      if (state_.marks.circles.size() < kCircleMarkRoom) state_.marks.circles.push_back(position);
      break;
    case Kind::Line:
      if (state_.marks.lines.size() < kLineMarkRoom) state_.marks.lines.push_back(position);
      break;
    case Kind::Point:
      if (state_.marks.points.size() < kPointMarkRoom) state_.marks.points.push_back(position);
      break;
  }
}

void Canvas::BandStep(Kind kind, int at, int number, bool inside) {
  if (!inside) {
    state_.DrawColor = kNormalColor;
    return;
  }
  if (state_.SelectDrag) {
    state_.DrawColor = kSelectColor;
    Mark(kind, at);
    state_.Selected = 1;
  }
  // Every entity inside the connect band is marked; the first one becomes
  // the pick, and only the pick is drawn in its colour.
  if (state_.ConnectDrag) {
    if (state_.PickedNum == 0) TakePick(kind, number);
    state_.DrawColor = kPickColor;
    Mark(kind, at);
    if (number != state_.PickedNum) state_.DrawColor = kNormalColor;
  }
}

void Canvas::OutlineSteps(Kind kind, int at, int number, bool under) {
  if (state_.SelectDrag && under) {
    state_.DrawColor = kSelectColor;
    Mark(kind, at);
    state_.Selected = 1;
    setToolTip(QString());
  }
  if (state_.ConnectDrag && under) {
    if (state_.PickedNum == 0) TakePick(kind, number);
    state_.DrawColor = kPickColor;
    Mark(kind, at);
  }
}

void Canvas::Hovered(Kind kind, int at, const std::function<std::string()>& toolTip) {
  state_.DrawColor = kHoverColor;
  state_.Hover = true;
  Mark(kind, at);
  if (!host_.CancelShown()) setToolTip(Q(toolTip()));
}

void Canvas::TakePick(Kind kind, int number) {
  state_.PickedNum = number;
  state_.PickKind = static_cast<int>(kind);
  host_.ConnectStat();
}

QColor Canvas::DrawQColor() const { return QColor(state_.DrawColor.r, state_.DrawColor.g, state_.DrawColor.b); }

bool Canvas::Shows(double x1, double y1, double x2, double y2) const {
  if (!ScaleResolvesPixels()) return false;
  const QPointF a = ToPixels({x1, y1});
  const QPointF b = ToPixels({x2, y2});
  if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x()) || !std::isfinite(b.y())) return false;
  return std::min(a.x(), b.x()) <= width() + kNearTheCanvas && std::max(a.x(), b.x()) >= -kNearTheCanvas &&
         std::min(a.y(), b.y()) <= height() + kNearTheCanvas && std::max(a.y(), b.y()) >= -kNearTheCanvas;
}

bool Canvas::ShowsCircle(const ScalePoint& centre, double radius) const {
  const QPointF low = Rounded(Moved(centre, -radius, -radius)), high = Rounded(Moved(centre, radius, radius));
  if (!Shows(low.x(), low.y(), high.x(), high.y())) return false;
  // The canvas's corner farthest from the centre lies inside the outline:
  // the outline runs round the canvas. How far inside, from the full
  // numbers: the outline of a circle far larger than the canvas may pass it.
  const QPointF at = ToPixels(Rounded(centre));
  const QPointF corner = ToScale({at.x() < width() / 2.0 ? width() : 0.0, at.y() < height() / 2.0 ? height() : 0.0});
  return BeyondCircle({{corner.x()}, {corner.y()}}, centre, radius) * LengthToPixels(1) + kNearTheCanvas >= 0;
}

template <class DrawShape>
void Canvas::FinishEntity(int number, bool shows, double labelX, double labelY, const DrawShape& draw) {
  // An entity named in a Connect or To box is the pick's colour whatever else
  // holds, and lets another entity be hovered later in the repaint.
  for (const QString& text : host_.ConnectBoxTexts()) {
    if (LeadingNumber(text.toStdString()) != number) continue;
    state_.DrawColor = kPickColor;
    state_.Hover = false;
    if (state_.PickKind != 0) host_.CommandCaptions();
    break;
  }
  // The show/hide filter applies while one of the lists holds a choice;
  // without one every entity is drawn with its number.
  bool label = true;
  const auto lists = host_.FilterListTexts();
  const bool anyChoice = std::any_of(lists.begin(), lists.end(), [](const QString& t) { return !t.isEmpty(); });
  if (state_.FilterOn && anyChoice) {
    const bool listed = std::any_of(lists.begin(), lists.end(), [number](const QString& t) {
      return !t.isEmpty() && LeadingNumber(t.toStdString()) == number;
    });
    label = host_.ShowOnlyChosen() ? listed : !listed;
    if (label && shows) draw();
  } else if (shows) {
    draw();
  }
  if (label && shows && !host_.NoNumbersChecked()) PrintNumber(number, labelX, labelY);
}

void Canvas::PrintNumber(int number, double x, double y) {
  if (!Shows(x, y, x, y)) return;
  currentX = x;
  currentY = y;
  PrintInline(Q(SignText(number)));
}

void Canvas::CircleStuff() {
  Band band;
  const size_t count = store_.tables().CircleData.size();
  for (size_t position = 0; position < count && position < store_.tables().CircleData.size(); ++position) {
    const CircleEntry c = store_.tables().CircleData[position];
    const int at = static_cast<int>(position);
    const double w = width_ / 2.0;
    const double h = height_ / 2.0;

    UpdateBand(band);
    BandStep(Kind::Circle, at, c.number, band.left < c.x && c.x < band.right && band.bottom < c.y && c.y < band.top);

    const double dx = state_.MouseX - (c.x - w);
    const double dy = state_.MouseY - (c.y - h);
    const double d = std::sqrt(dx * dx + dy * dy);
    const char* pattern = host_.InchesChecked() ? ".0" : host_.MillimetersChecked() ? "0." : nullptr;
    const bool under = pattern && P(c.radius, pattern) == P(d, pattern);

    if (!state_.SelectDrag && !state_.ConnectDrag && !state_.Hover && under) {
      Hovered(Kind::Circle, at, [&] {
        return "Circle " + SignText(c.number) + "  Diameter = " + P(2 * c.radius, ".0000") + "  X = " +
               P(c.x - w, ".0000") + "  Y = " + P(c.y - h, ".0000");
      });
    }
    OutlineSteps(Kind::Circle, at, c.number, under);
    // In single precision, as the view is, where that keeps the circle on
    // its own pixels; else where it lies, with what the shift rounded off.
    // The number stands at its leftmost point, worked out from the full
    // numbers: on the view where the outline of a circle far out passes it.
    const ScalePoint centre{{c.x, c.xRest}, {c.y, c.yRest}};
    const ScalePoint singleCentre = SinglePrecision(centre);
    const double singleRadius = static_cast<float>(c.radius);
    const bool single = OnOnePixel(Rounded(Moved(singleCentre, -singleRadius, -singleRadius)),
                                   Rounded(Moved(centre, -c.radius, -c.radius))) &&
                        OnOnePixel(Rounded(Moved(singleCentre, singleRadius, singleRadius)),
                                   Rounded(Moved(centre, c.radius, c.radius)));
    const ScalePoint& drawn = single ? singleCentre : centre;
    const double r = single ? singleRadius : c.radius;
    const QPointF leftmost = Rounded(Moved(centre, -c.radius, 0));
    FinishEntity(c.number, ShowsCircle(drawn, r), leftmost.x(), leftmost.y(), [&] { Circle(drawn, r, DrawQColor()); });
  }
}

void Canvas::LineStuff() {
  Band band;
  const size_t count = store_.tables().LineData.size();
  double direction = 0;  // kept from line to line as the quadrant rules leave it
  for (size_t position = 0; position < count && position < store_.tables().LineData.size(); ++position) {
    const LineEntry l = store_.tables().LineData[position];
    const int at = static_cast<int>(position);
    const double w = width_ / 2.0;
    const double h = height_ / 2.0;

    // The ends with what the shift rounded off, and the midpoint worked out
    // from them, which a band takes and where the number stands: the
    // midpoint of a line whose ends lie far out either side of the view
    // lies on it.
    const ScalePoint start{{l.x1, l.x1Rest}, {l.y1, l.y1Rest}};
    const ScalePoint end{{l.x2, l.x2Rest}, {l.y2, l.y2Rest}};
    const QPointF middle = Rounded(Midpoint(start, end));

    UpdateBand(band);
    const bool inside = middle.x() < band.right && middle.x() > band.left && middle.y() < band.top &&
                        middle.y() > band.bottom;
    BandStep(Kind::Line, at, l.number, inside);

    // A line whose ends coincide has no slope: its angle is 0 and the angle
    // tests never hold for it.
    const double dx = l.x1 - l.x2;
    const double dy = l.y1 - l.y2;
    const double length = Hypotenuse(dx, dy);
    const bool sloped = dx != 0 || dy != 0;
    const double slope = sloped ? SlopeDegrees(dy, dx) : 0;
    direction = sloped ? DirectionDegrees(dx, dy, slope) : 0;
    double sx = l.x1 - w, sy = l.y1 - h, ex = l.x2 - w, ey = l.y2 - h;
    const double toMouseX = sx - state_.MouseX;
    const double toMouseY = sy - state_.MouseY;
    const bool mouseOffStart = toMouseX != 0 || toMouseY != 0;
    const double mouseSlope = mouseOffStart ? SlopeDegrees(toMouseY, toMouseX) : 0;
    if (sy > ey) std::swap(sy, ey);
    if (sx > ex) std::swap(sx, ex);
    const bool sameSlope = sloped && mouseOffStart && P(slope, "0") == P(mouseSlope, "0");
    const bool xTest = sameSlope && sx < state_.MouseX && state_.MouseX < ex;
    const bool yTest = sameSlope && sy < state_.MouseY && state_.MouseY < ey;
    const bool flatTest =
        sy - ey == 0 && sx < state_.MouseX && state_.MouseX < ex && P(state_.MouseY, "0.0") == P(sy, "0.0");
    const bool under = xTest || yTest;

    if (!state_.SelectDrag && !state_.ConnectDrag && !state_.Hover) {
      const auto hovered = [&] {
        Hovered(Kind::Line, at, [&] {
          return "Line " + SignText(l.number) + "  Length= " + Readout(length, ".0000") +
                 " Start X= " + P(l.x1 - w, ".0000") + ", Start Y= " + P(l.y1 - h, ".0000") +
                 " - End X= " + P(l.x2 - w, ".0000") + ", End Y= " + P(l.y2 - h, ".0000") +
                 ", Angle= " + (ReadsBackAsNumber(direction) ? SignText(direction) : std::string());
        });
      };
      if (under) hovered();
      if (flatTest) hovered();
    }
    OutlineSteps(Kind::Line, at, l.number, under);
    // In single precision where that keeps the ends on their own pixels;
    // else where the line lies, with what the shift rounded off.
    const ScalePoint singleStart = SinglePrecision(start), singleEnd = SinglePrecision(end);
    const bool single =
        OnOnePixel(Rounded(singleStart), Rounded(start)) && OnOnePixel(Rounded(singleEnd), Rounded(end));
    const ScalePoint& from = single ? singleStart : start;
    const ScalePoint& to = single ? singleEnd : end;
    FinishEntity(l.number, Shows(from.x.value, from.y.value, to.x.value, to.y.value), middle.x(), middle.y(),
                 [&] { Line(from, to, DrawQColor()); });
  }
}

void Canvas::PointStuff() {
  Band band;
  const size_t count = store_.tables().PointData.size();
  for (size_t position = 0; position < count && position < store_.tables().PointData.size(); ++position) {
    const PointEntry p = store_.tables().PointData[position];
    const int at = static_cast<int>(position);
    const double w = width_ / 2.0;
    const double h = height_ / 2.0;

    UpdateBand(band);
    BandStep(Kind::Point, at, p.number, band.left < p.x && p.x < band.right && band.bottom < p.y && p.y < band.top);

    const double px = p.x - w;
    const double py = p.y - h;
    const char* pattern = host_.InchesChecked() ? ".0" : host_.MillimetersChecked() ? "0" : nullptr;
    const bool under =
        pattern && P(state_.MouseX, pattern) == P(px, pattern) && P(state_.MouseY, pattern) == P(py, pattern);

    if (!state_.SelectDrag && !state_.ConnectDrag && !state_.Hover && under) {
      Hovered(Kind::Point, at,
              [&] { return "Point " + SignText(p.number) + "  X = " + P(px, ".0000") + " Y = " + P(py, ".0000"); });
    }
    OutlineSteps(Kind::Point, at, p.number, under);
    // The marker's sides in single precision where that keeps its corners
    // on their own pixels; else where they lie.
    const double half = MarkerHalfSize();
    const QPointF topLeft(static_cast<float>(p.x - half), static_cast<float>(p.y + half));
    const QPointF bottomRight(static_cast<float>(p.x + half), static_cast<float>(p.y - half));
    const bool single =
        OnOnePixel(topLeft, {p.x - half, p.y + half}) && OnOnePixel(bottomRight, {p.x + half, p.y - half});
    const double left = single ? topLeft.x() : p.x - half, right = single ? bottomRight.x() : p.x + half;
    const double bottom = single ? bottomRight.y() : p.y - half, top = single ? topLeft.y() : p.y + half;
    FinishEntity(p.number, Shows(left, bottom, right, top), p.x, p.y, [&] {
      const QColor color = DrawQColor();
      Line(left, top, right, bottom, color);
      Line(right, top, left, bottom, color);
    });
  }
}

// --- Fit, zoom, scroll ----------------------------------------------------------

void Canvas::GetExtents() {
  const Tables& t = store_.tables();
  const double w = width_ / 2.0;
  const double h = height_ / 2.0;
  ExtentsBox e = state_.Extents;
  bool first = true;
  const auto take = [&](double minX, double maxX, double minY, double maxY) {
    const auto fx = [](double v) { return static_cast<float>(v); };
    if (first) {
      e = {fx(minX), fx(maxX), fx(minY), fx(maxY)};
      first = false;
      return;
    }
    e.minX = std::min(e.minX, fx(minX));
    e.maxX = std::max(e.maxX, fx(maxX));
    e.minY = std::min(e.minY, fx(minY));
    e.maxY = std::max(e.maxY, fx(maxY));
  };
  for (const CircleEntry& c : t.CircleData)
    take(c.x - c.radius - w, c.x + c.radius - w, c.y - c.radius - h, c.y + c.radius - h);
  for (const LineEntry& l : t.LineData)
    take(std::min(l.x1, l.x2) - w, std::max(l.x1, l.x2) - w, std::min(l.y1, l.y2) - h, std::max(l.y1, l.y2) - h);
  const double half = MarkerHalfSize();
  for (const PointEntry& p : t.PointData) take(p.x - half - w, p.x + half - w, p.y - half - h, p.y + half - h);
  state_.Extents = e;
}

void Canvas::ExtentsZero() { state_.Extents = {}; }

void Canvas::FitIt() {
  ShowZoom(QStringLiteral("0"));
  const ExtentsBox e = state_.Extents;
  const double tall = static_cast<double>(e.maxY) - e.minY;
  // The drawing fitted into the canvas's own proportion.
  const double aspect = Aspect();
  double h = tall;
  double w = static_cast<double>(e.maxX) - e.minX;
  if (h >= w) {
    w = h * aspect;
  } else {
    h = w / aspect;
  }
  if (h < tall) {
    h = tall;
    w = h * aspect;
  }
  if (!(w > 0.002 && w < 31000)) return;
  const float before[4] = {left_, top_, width_, height_};
  height_ = static_cast<float>(-h);
  width_ = static_cast<float>(w);
  top_ = static_cast<float>(e.minY + tall / 2);
  left_ = static_cast<float>(e.minX + (static_cast<double>(e.maxX) - e.minX) / 2);
  ApplyScale();
  // Far out, single precision may give the view's sides one number: no view
  // to draw by.
  if (!ScaleHasArea()) SetDefaultView();
  setFocus();
  if (!ReDraw()) {
    // The drawing and the view stay as they were.
    left_ = before[0];
    top_ = before[1];
    width_ = before[2];
    height_ = before[3];
    ApplyScale();
    Repaint();
  }
  ShowViewCentre();
}

void Canvas::FitAll() {
  GetExtents();
  FitIt();
  ExtentsZero();
}

bool Canvas::ZoomIn() {
  if (width_ / 2 <= 0.002f) return false;
  ZoomStep(true);
  return true;
}

bool Canvas::ZoomOut() {
  if (width_ * 2 >= 31000.0f) return false;
  ZoomStep(false);
  return true;
}

void Canvas::ZoomStep(bool in) {
  const float before[2] = {width_, height_};
  const float m = state_.ZoomMultiplier;
  width_ = in ? width_ / m : width_ * m;
  // The zoomed view in the canvas's own proportion.
  height_ = static_cast<float>(-std::fabs(width_) / Aspect());
  ApplyScale();
  if (!ReDraw()) {
    width_ = before[0];
    height_ = before[1];
    ApplyScale();
    Repaint();
    return;
  }
  state_.ZoomLevel += in ? 2 : -2;
  ShowZoom(Q(SignText(state_.ZoomLevel)) + QStringLiteral("x"));
}

void Canvas::ScrollBy(double dx, double dy) {
  left_ = static_cast<float>(left_ + dx);
  top_ = static_cast<float>(top_ + dy);
  ApplyScale();
  Repaint();
}

void Canvas::ShowViewCentre() {
  if (centreXReadout_) centreXReadout_->setText(Q(P(left_, ".0000")));
  if (centreYReadout_) centreYReadout_->setText(Q(P(top_, ".0000")));
}

void Canvas::ShowZoom(const QString& text) {
  if (zoomReadout_) zoomReadout_->setText(text);
}

}  // namespace corvalen::geometry
