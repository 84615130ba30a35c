#include "picture_box.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>
#include <thread>

#include "shell/platform/twips.h"

namespace corvalen {

namespace {

// The controls on a figure go to the printer as pictures of four times the
// screen's resolution: 384 dots per inch at the figure's size on the screen.
constexpr int kControlPictureRatio = 4;

// Pixels beyond the box's edges to which a line is kept: past the painter's
// own edge and the width of a line on paper, so that the painter cuts what
// shows of it, as it cuts a line that ends nearby.
constexpr double kKeptBeyondTheBox = 16;

// The painter draws a circle as four curves, which part from the true
// outline by up to some three ten-thousandths of its radius: within a pixel
// up to a radius of this many pixels. A larger circle, or one whose centre
// lies further than this beyond the box, goes to the painter as the part of
// its outline that passes the box, worked out from its full numbers.
constexpr double kWholeCircle = 2048;

// Circles drawn side by side: at most this many layers, each of at least
// this many circles.
constexpr size_t kMostCircleLayers = 8;
constexpr size_t kLeastCirclesALayer = 1024;

// While it lives, the line edits on a widget show their texts as paper
// takes them: without a selection (a read-only box shows no caret). Their
// selections come back afterwards, with the cursor at the end it was at; the
// boxes tell nobody of either change.
class PaperLook {
 public:
  explicit PaperLook(QWidget* widget) {
    for (QLineEdit* box : widget->findChildren<QLineEdit*>()) {
      if (!box->hasSelectedText()) continue;
      const int start = box->selectionStart();
      const int length = box->selectionLength();
      kept_.push_back({box, box->cursorPosition() == start ? start + length : start,
                       box->cursorPosition() == start ? -length : length});
      const QSignalBlocker quiet(box);
      box->deselect();
    }
  }
  ~PaperLook() {
    for (const Selection& kept : kept_) {
      if (!kept.box) continue;
      const QSignalBlocker quiet(kept.box.data());
      kept.box->setSelection(kept.from, kept.length);
    }
  }
  PaperLook(const PaperLook&) = delete;
  PaperLook& operator=(const PaperLook&) = delete;

 private:
  struct Selection {
    QPointer<QLineEdit> box;
    int from;
    int length;  // towards the cursor
  };
  std::vector<Selection> kept_;
};

}  // namespace

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
  font_ = QFont(QStringLiteral("MS Sans Serif"));
  font_.setPointSizeF(8.25);
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::SetTwipsScale() { twipsScale_ = true; }

void PictureBox::SetScale(double left, double top, double right, double bottom) {
  twipsScale_ = false;
  scaleLeft_ = left;
  scaleTop_ = top;
  scaleRight_ = right;
  scaleBottom_ = bottom;
}

double PictureBox::ScaleWidth() const { return twipsScale_ ? PixelsToTwips(width()) : scaleRight_ - scaleLeft_; }

double PictureBox::ScaleHeight() const { return twipsScale_ ? PixelsToTwips(height()) : scaleBottom_ - scaleTop_; }

QPointF PictureBox::ToPixels(QPointF p) const {
  if (twipsScale_) return p / kTwipsPerPixel;
  const double w = scaleRight_ - scaleLeft_;
  const double h = scaleBottom_ - scaleTop_;
  if (w == 0 || h == 0) return {};
  return {(p.x() - scaleLeft_) * width() / w, (p.y() - scaleTop_) * height() / h};
}

QPointF PictureBox::ToScale(QPointF px) const {
  if (twipsScale_) return px * kTwipsPerPixel;
  const double w = scaleRight_ - scaleLeft_;
  const double h = scaleBottom_ - scaleTop_;
  if (width() == 0 || height() == 0) return {scaleLeft_, scaleTop_};
  return {scaleLeft_ + px.x() * w / width(), scaleTop_ + px.y() * h / height()};
}

double PictureBox::LengthToPixels(double length) const {
  if (twipsScale_) return length / kTwipsPerPixel;
  const double w = scaleRight_ - scaleLeft_;
  return w == 0 ? 0 : std::fabs(length * width() / w);
}

bool PictureBox::ScaleHasArea() const {
  if (twipsScale_) return true;
  for (double side : {scaleLeft_, scaleTop_, scaleRight_, scaleBottom_})
    if (!std::isfinite(side)) return false;
  return scaleLeft_ != scaleRight_ && scaleTop_ != scaleBottom_;
}

bool PictureBox::ScaleResolvesPixels() const {
  if (twipsScale_) return true;
  if (!ScaleHasArea() || width() <= 0 || height() <= 0) return false;
  // The distance from a number to the next one up, at the larger side.
  const auto spacing = [](double a, double b) {
    const double size = std::max(std::fabs(a), std::fabs(b));
    return std::nextafter(size, HUGE_VAL) - size;
  };
  return spacing(scaleLeft_, scaleRight_) <= std::fabs(scaleRight_ - scaleLeft_) / width() &&
         spacing(scaleTop_, scaleBottom_) <= std::fabs(scaleBottom_ - scaleTop_) / height();
}

bool PictureBox::OnOnePixel(QPointF a, QPointF b) const {
  const qreal ratio = devicePixelRatioF();
  const QPointF pa = ToPixels(a) * ratio;
  const QPointF pb = ToPixels(b) * ratio;
  return std::floor(pa.x()) == std::floor(pb.x()) && std::floor(pa.y()) == std::floor(pb.y());
}

void PictureBox::SetFontBold(bool bold) { font_.setBold(bold); }
void PictureBox::SetFontSize(double points) { font_.setPointSizeF(points); }
void PictureBox::SetFontName(const QString& family) { font_.setFamily(family); }

PictureBox::Op PictureBox::ShapeOp(Op::Kind kind, const QColor& color) const {
  Op op;
  op.kind = kind;
  op.style = drawStyle;
  op.width = drawWidth;
  op.color = color;
  return op;
}

PictureBox::Op PictureBox::FillOp() const {
  Op op;
  op.kind = Op::Kind::Fill;
  op.area = size().expandedTo(QSize(1, 1));
  op.color = backColor;
  return op;
}

// The kept image follows the size of the box and the pixel ratio of its
// screen. A new size keeps what was drawn at the top-left corner, the rest
// in the back colour; a new ratio draws everything again in the new pixels.
void PictureBox::EnsureImage() {
  const QSize size = this->size().expandedTo(QSize(1, 1));
  const qreal ratio = devicePixelRatioF();
  if (!image_.isNull() && imageSize_ == size && image_.devicePixelRatio() == ratio) return;
  if (imageSize_ != size) ops_.insert(ops_.begin(), FillOp());
  QImage next(size * ratio, QImage::Format_RGB32);
  next.setDevicePixelRatio(ratio);
  next.fill(backColor);
  if (!image_.isNull()) {
    QPainter p(&next);
    if (image_.devicePixelRatio() == ratio) {
      p.drawImage(0, 0, image_);
    } else {
      DrawOps(p, ops_, Surface::Screen);
    }
  }
  image_ = next;
  imageSize_ = size;
}

void PictureBox::Draw(Op op) {
  EnsureImage();
  op.area = imageSize_;
  if (op.kind == Op::Kind::Circles) {
    DrawCirclesOnImage(op);
  } else {
    QPainter p(&image_);
    DrawOp(p, op, Surface::Screen);
  }
  ops_.push_back(std::move(op));
  update();
}

// Each processor draws its share of the circles on a clear layer of its own;
// the drawn pixels of the layers then go onto the image. The circles have one
// colour, every pixel of them in full, so the image is the same as if they
// were drawn on it one after the other.
void PictureBox::DrawCirclesOnImage(const Op& op) {
  const std::vector<QPointF>& centres = op.extra->points;
  const size_t processors = std::max(1u, std::thread::hardware_concurrency());
  const size_t layers = std::min({processors, kMostCircleLayers, centres.size() / kLeastCirclesALayer});
  if (layers < 2 || op.color.alpha() != 255) {
    QPainter p(&image_);
    DrawOp(p, op, Surface::Screen);
    return;
  }
  std::vector<QImage> drawn(layers);
  std::vector<std::thread> workers;
  const double radius = op.b.x();
  for (size_t layer = 0; layer < layers; ++layer) {
    workers.emplace_back([&, layer] {
      QImage image(image_.size(), QImage::Format_ARGB32_Premultiplied);
      image.setDevicePixelRatio(image_.devicePixelRatio());
      image.fill(Qt::transparent);
      QPainter p(&image);
      p.setPen(MakePen(op, Surface::Screen, p));
      p.setBrush(Qt::NoBrush);
      const size_t from = centres.size() * layer / layers;
      const size_t to = centres.size() * (layer + 1) / layers;
      for (size_t i = from; i < to; ++i) p.drawEllipse(centres[i], radius, radius);
      p.end();
      drawn[layer] = std::move(image);
    });
  }
  for (std::thread& worker : workers) worker.join();
  for (const QImage& layer : drawn) {
    for (int y = 0; y < image_.height(); ++y) {
      const auto* from = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
      auto* to = reinterpret_cast<QRgb*>(image_.scanLine(y));
      for (int x = 0; x < image_.width(); ++x)
        if (qAlpha(from[x]) != 0) to[x] = from[x];
    }
  }
}

void PictureBox::DrawOps(QPainter& p, const std::vector<Op>& ops, Surface surface) const {
  p.save();
  p.setClipRect(QRectF(QPointF(), QSizeF(size().expandedTo(QSize(1, 1)))), Qt::IntersectClip);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setBrush(Qt::NoBrush);
  // Each op is clipped to the size the box had when it was drawn.
  QSize area;
  for (const Op& op : ops) {
    if (op.area != area) {
      if (area.isValid()) p.restore();
      p.save();
      area = op.area;
      p.setClipRect(QRectF(QPointF(), QSizeF(area)), Qt::IntersectClip);
    }
    DrawOp(p, op, surface);
  }
  if (area.isValid()) p.restore();
  p.restore();
}

void PictureBox::DrawOp(QPainter& p, const Op& op, Surface surface) const {
  const QRectF rect(op.a, QSizeF(op.b.x(), op.b.y()));
  switch (op.kind) {
    case Op::Kind::Fill:
      p.fillRect(QRectF(QPointF(), QSizeF(op.area)), op.color);
      break;
    case Op::Kind::Line:
      p.setPen(MakePen(op, surface, p));
      p.drawLine(op.a, op.b);
      break;
    case Op::Kind::Rect:
      p.setPen(MakePen(op, surface, p));
      p.drawRect(rect);
      break;
    case Op::Kind::FillRect:
      p.fillRect(rect, op.color);
      break;
    case Op::Kind::Circle:
      p.setPen(MakePen(op, surface, p));
      p.drawEllipse(op.a, op.b.x(), op.b.x());
      break;
    case Op::Kind::Circles:
      p.setPen(MakePen(op, surface, p));
      for (const QPointF& centre : op.extra->points) p.drawEllipse(centre, op.b.x(), op.b.x());
      break;
    case Op::Kind::Polyline:
      p.setPen(MakePen(op, surface, p));
      p.drawPolyline(op.extra->points.data(), static_cast<int>(op.extra->points.size()));
      break;
    case Op::Kind::Text: {
      QFont font = op.extra->font;
      // The size the text has in the screen's image, in the painter's
      // coordinates, whatever the resolution of the painter's device.
      if (surface == Surface::Paper && font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * image_.logicalDpiY() / p.device()->logicalDpiY());
      p.setPen(op.color);
      p.setFont(font);
      p.drawText(QRectF(op.a, QSizeF(100000, 100000)), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                 op.extra->text);
      break;
    }
    case Op::Kind::Picture:
      p.drawImage(rect, op.extra->image);
      break;
  }
}

QPen PictureBox::MakePen(const Op& op, Surface surface, const QPainter& painter) const {
  QPen pen(op.color);
  switch (op.style) {
    case LineStyle::Solid:
      break;
    case LineStyle::DashDot:
      pen.setStyle(Qt::DashDotLine);
      break;
    case LineStyle::Dot:
      pen.setStyle(Qt::DotLine);
      break;
    case LineStyle::DashDotDot:
      pen.setStyle(Qt::DashDotDotLine);
      break;
  }
  const int width = op.width < 1 ? 1 : op.width;
  if (surface == Surface::Paper) {
    // As wide as on a screen of 96 dots per inch, dashes and dots as long.
    pen.setWidthF(width);
    if (op.style != LineStyle::Solid) pen.setCapStyle(Qt::FlatCap);
    return pen;
  }
  // Screen pixels wide; dashes as long as on a screen of ratio 1.
  pen.setWidth(width);
  pen.setCosmetic(true);
  const qreal ratio = painter.device()->devicePixelRatioF();
  if (ratio != 1 && op.style != LineStyle::Solid) {
    QList<qreal> pattern = pen.dashPattern();
    for (qreal& length : pattern) length *= ratio;
    pen.setDashPattern(pattern);
  }
  return pen;
}

void PictureBox::Cls() {
  EnsureImage();
  image_.fill(backColor);
  ops_.clear();
  ops_.push_back(FillOp());
  texts_.clear();
  lines_.clear();
  circles_.clear();
  currentX = twipsScale_ ? 0 : scaleLeft_;
  currentY = twipsScale_ ? 0 : scaleTop_;
  update();
}

std::pair<PixelAxis, PixelAxis> PictureBox::KeptPixels() const {
  const QSize area = size().expandedTo(QSize(1, 1));
  const double w = scaleRight_ - scaleLeft_;
  const double h = scaleBottom_ - scaleTop_;
  const PixelAxis x{twipsScale_ ? 0 : scaleLeft_, twipsScale_ ? 1 / kTwipsPerPixel : width() / w, -kKeptBeyondTheBox,
                    area.width() + kKeptBeyondTheBox};
  const PixelAxis y{twipsScale_ ? 0 : scaleTop_, twipsScale_ ? 1 / kTwipsPerPixel : height() / h, -kKeptBeyondTheBox,
                    area.height() + kKeptBeyondTheBox};
  return {x, y};
}

std::optional<std::pair<QPointF, QPointF>> PictureBox::LinePixels(const ScalePoint& from, const ScalePoint& to) const {
  const QPointF a = ToPixels({from.x.value, from.y.value});
  const QPointF b = ToPixels({to.x.value, to.y.value});
  // A scale that tells no points apart places every point on its corner.
  if (!twipsScale_ && (scaleRight_ - scaleLeft_ == 0 || scaleBottom_ - scaleTop_ == 0)) return std::pair{a, b};
  const auto [x, y] = KeptPixels();
  const auto part = LineWithin(from, to, {a.x(), a.y()}, {b.x(), b.y()}, x, y);
  if (!part) return std::nullopt;
  return std::pair{QPointF(part->first.x, part->first.y), QPointF(part->second.x, part->second.y)};
}

void PictureBox::Line(const ScalePoint& from, const ScalePoint& to, const QColor& color) {
  if (const auto pixels = LinePixels(from, to)) {
    Op op = ShapeOp(Op::Kind::Line, color);
    op.a = pixels->first;
    op.b = pixels->second;
    Draw(std::move(op));
  }
  lines_.push_back({{from.x.value, from.y.value}, {to.x.value, to.y.value}, color});
  currentX = to.x.value;
  currentY = to.y.value;
}

void PictureBox::Line(double x1, double y1, double x2, double y2, const QColor& color) {
  Line({{x1}, {y1}}, {{x2}, {y2}}, color);
}

void PictureBox::LineTo(double x, double y, const QColor& color) { Line(currentX, currentY, x, y, color); }

void PictureBox::Box(double x1, double y1, double x2, double y2, const QColor& color, bool filled) {
  const QRectF r = QRectF(ToPixels({x1, y1}), ToPixels({x2, y2})).normalized();
  Op op = ShapeOp(filled ? Op::Kind::FillRect : Op::Kind::Rect, color);
  op.a = r.topLeft();
  op.b = QPointF(r.width(), r.height());
  Draw(std::move(op));
  lines_.push_back({{x1, y1}, {x2, y1}, color});
  lines_.push_back({{x2, y1}, {x2, y2}, color});
  lines_.push_back({{x2, y2}, {x1, y2}, color});
  lines_.push_back({{x1, y2}, {x1, y1}, color});
  currentX = x2;
  currentY = y2;
}

void PictureBox::Circle(const ScalePoint& centre, double radius, const QColor& color) {
  const QPointF at = ToPixels({centre.x.value, centre.y.value});
  const double pixels = LengthToPixels(radius);
  const QSize area = size().expandedTo(QSize(1, 1));
  if (pixels <= kWholeCircle && -kWholeCircle <= at.x() && at.x() <= area.width() + kWholeCircle &&
      -kWholeCircle <= at.y() && at.y() <= area.height() + kWholeCircle) {
    Op op = ShapeOp(Op::Kind::Circle, color);
    op.a = at;
    op.b = QPointF(pixels, 0);
    Draw(std::move(op));
  } else {
    const auto [x, y] = KeptPixels();
    const std::vector<PixelPoint> outline = CircleWithin(centre, radius, x, y);
    if (!outline.empty()) {
      auto extra = std::make_shared<Extra>();
      for (const PixelPoint& p : outline) extra->points.emplace_back(p.x, p.y);
      Op op = ShapeOp(Op::Kind::Polyline, color);
      op.extra = std::move(extra);
      Draw(std::move(op));
    }
  }
  circles_.push_back({{centre.x.value, centre.y.value}, radius, color});
  currentX = centre.x.value;
  currentY = centre.y.value;
}

void PictureBox::Circle(double x, double y, double radius, const QColor& color) { Circle({{x}, {y}}, radius, color); }

void PictureBox::Circles(const std::vector<QPointF>& centres, double radius, const QColor& color) {
  if (centres.empty()) return;
  auto extra = std::make_shared<Extra>();
  extra->points.reserve(centres.size());
  circles_.reserve(circles_.size() + centres.size());
  for (const QPointF& centre : centres) {
    extra->points.push_back(ToPixels(centre));
    circles_.push_back({centre, radius, color});
  }
  Op op = ShapeOp(Op::Kind::Circles, color);
  op.b = QPointF(LengthToPixels(radius), 0);
  op.extra = std::move(extra);
  Draw(std::move(op));
  currentX = centres.back().x();
  currentY = centres.back().y();
}

double PictureBox::TextWidth(const QString& text) const {
  const double px = QFontMetricsF(font_, this).horizontalAdvance(text);
  if (twipsScale_) return px * kTwipsPerPixel;
  return width() == 0 ? 0 : px * (scaleRight_ - scaleLeft_) / width();
}

double PictureBox::TextHeight(const QString&) const {
  const double px = QFontMetricsF(font_, this).height();
  if (twipsScale_) return px * kTwipsPerPixel;
  return height() == 0 ? 0 : px * (scaleBottom_ - scaleTop_) / height();
}

void PictureBox::PrintInline(const QString& text) {
  Op op;
  op.kind = Op::Kind::Text;
  op.color = foreColor;
  op.a = ToPixels({currentX, currentY});
  op.extra = std::make_shared<const Extra>(Extra{text, font_, {}, {}});
  Draw(std::move(op));
  texts_.push_back({text, {currentX, currentY}, foreColor, font_.bold(), font_.pointSizeF()});
  currentX += TextWidth(text);
}

void PictureBox::Print(const QString& text) {
  if (!text.isEmpty()) PrintInline(text);
  currentX = twipsScale_ ? 0 : scaleLeft_;
  currentY += TextHeight();
}

QImage PictureBox::Snapshot() {
  EnsureImage();
  QImage out(image_.size(), QImage::Format_RGB32);
  out.setDevicePixelRatio(image_.devicePixelRatio());
  out.fill(backColor);
  render(&out, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
  return out;
}

std::vector<PictureBox::Op> PictureBox::DrawingWithControls() {
  EnsureImage();
  std::vector<Op> ops = ops_;
  for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (control->isHidden() || control->isWindow()) continue;
    QImage picture(control->size() * kControlPictureRatio, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(kControlPictureRatio);
    picture.fill(Qt::transparent);
    control->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    Op op;
    op.kind = Op::Kind::Picture;
    op.area = imageSize_;
    op.a = control->pos();
    op.b = QPointF(control->width(), control->height());
    op.extra = std::make_shared<const Extra>(Extra{{}, {}, picture, {}});
    ops.push_back(std::move(op));
  }
  return ops;
}

void PictureBox::CopyFigure(PictureBox& source) {
  QImage shown;
  std::vector<Op> drawing;
  {
    const PaperLook look(&source);
    shown = source.Snapshot();
    drawing = source.DrawingWithControls();
  }
  EnsureImage();
  ops_.clear();
  ops_.push_back(FillOp());
  for (Op& op : drawing) ops_.push_back(std::move(op));
  image_.fill(backColor);
  {
    QPainter p(&image_);
    p.drawImage(0, 0, shown);
  }
  texts_.clear();
  lines_.clear();
  circles_.clear();
  update();
}

void PictureBox::Replay(QPainter& painter) {
  std::vector<Op> drawing;
  {
    const PaperLook look(this);
    drawing = DrawingWithControls();
  }
  DrawOps(painter, drawing, Surface::Paper);
}

void PictureBox::paintEvent(QPaintEvent*) {
  EnsureImage();
  QPainter p(this);
  const QTransform t = p.deviceTransform();
  const qreal ratio = image_.devicePixelRatio();
  if (t.type() <= QTransform::TxScale && qFuzzyCompare(t.m11(), ratio) && qFuzzyCompare(t.m22(), ratio)) {
    p.drawImage(0, 0, image_);
  } else {
    // Painted at another resolution than the screen's (the window's image
    // for the printer): the drawing again, at that resolution.
    DrawOps(p, ops_, Surface::Paper);
  }
}

void PictureBox::resizeEvent(QResizeEvent* event) {
  EnsureImage();
  QWidget::resizeEvent(event);
}

void PictureBox::mousePressEvent(QMouseEvent* e) {
  pressedButton_ = e->button();
  emit mousePressed(e->button(), e->modifiers(), ToScale(e->position()));
}

void PictureBox::mouseReleaseEvent(QMouseEvent* e) {
  const bool click = e->button() == pressedButton_ && rect().contains(e->position().toPoint());
  pressedButton_ = Qt::NoButton;
  emit mouseReleased(e->button(), e->modifiers(), ToScale(e->position()));
  if (click) emit clicked(e->button(), ToScale(e->position()));
}

void PictureBox::mouseMoveEvent(QMouseEvent* e) {
  emit mouseMoved(e->buttons(), e->modifiers(), ToScale(e->position()));
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent* e) { emit doubleClicked(ToScale(e->position())); }

void PictureBox::keyPressEvent(QKeyEvent* e) {
  if (focusPolicy() == Qt::NoFocus) {
    QWidget::keyPressEvent(e);
    return;
  }
  emit keyPressed(e->key(), e->modifiers());
}

}  // namespace corvalen
