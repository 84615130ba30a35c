#include "picture_box.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "shell/platform/twips.h"

namespace corvalen {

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

void PictureBox::SetFontBold(bool bold) { font_.setBold(bold); }
void PictureBox::SetFontSize(double points) { font_.setPointSizeF(points); }
void PictureBox::SetFontName(const QString& family) { font_.setFamily(family); }

void PictureBox::EnsureImage() {
  const QSize size = this->size().expandedTo(QSize(1, 1));
  if (image_.size() == size) return;
  QImage next(size, QImage::Format_RGB32);
  next.fill(backColor);
  if (!image_.isNull()) {
    QPainter p(&next);
    p.drawImage(0, 0, image_);
  }
  image_ = next;
}

QPen PictureBox::MakePen(const QColor& color) const {
  QPen pen(color);
  pen.setWidth(drawWidth < 1 ? 1 : drawWidth);
  pen.setCosmetic(true);
  switch (drawStyle) {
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
  return pen;
}

void PictureBox::Cls() {
  EnsureImage();
  image_.fill(backColor);
  texts_.clear();
  lines_.clear();
  circles_.clear();
  currentX = twipsScale_ ? 0 : scaleLeft_;
  currentY = twipsScale_ ? 0 : scaleTop_;
  update();
}

void PictureBox::Line(double x1, double y1, double x2, double y2, const QColor& color) {
  EnsureImage();
  {
    QPainter p(&image_);
    p.setPen(MakePen(color));
    p.drawLine(ToPixels({x1, y1}), ToPixels({x2, y2}));
  }
  lines_.push_back({{x1, y1}, {x2, y2}, color});
  currentX = x2;
  currentY = y2;
  update();
}

void PictureBox::LineTo(double x, double y, const QColor& color) { Line(currentX, currentY, x, y, color); }

void PictureBox::Box(double x1, double y1, double x2, double y2, const QColor& color, bool filled) {
  EnsureImage();
  {
    QPainter p(&image_);
    QRectF r(ToPixels({x1, y1}), ToPixels({x2, y2}));
    r = r.normalized();
    if (filled) {
      p.fillRect(r, color);
    } else {
      p.setPen(MakePen(color));
      p.drawRect(r);
    }
  }
  lines_.push_back({{x1, y1}, {x2, y1}, color});
  lines_.push_back({{x2, y1}, {x2, y2}, color});
  lines_.push_back({{x2, y2}, {x1, y2}, color});
  lines_.push_back({{x1, y2}, {x1, y1}, color});
  currentX = x2;
  currentY = y2;
  update();
}

void PictureBox::Circle(double x, double y, double radius, const QColor& color) {
  EnsureImage();
  {
    QPainter p(&image_);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(MakePen(color));
    const double r = LengthToPixels(radius);
    p.drawEllipse(ToPixels({x, y}), r, r);
  }
  circles_.push_back({{x, y}, radius, color});
  currentX = x;
  currentY = y;
  update();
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
  EnsureImage();
  {
    QPainter p(&image_);
    p.setPen(foreColor);
    p.setFont(font_);
    const QPointF at = ToPixels({currentX, currentY});
    p.drawText(QRectF(at, QSizeF(100000, 100000)), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
  }
  texts_.push_back({text, {currentX, currentY}, foreColor, font_.bold(), font_.pointSizeF()});
  currentX += TextWidth(text);
  update();
}

void PictureBox::Print(const QString& text) {
  if (!text.isEmpty()) PrintInline(text);
  currentX = twipsScale_ ? 0 : scaleLeft_;
  currentY += TextHeight();
}

void PictureBox::SetImage(const QImage& image) {
  texts_.clear();
  lines_.clear();
  circles_.clear();
  image_ = image.convertToFormat(QImage::Format_RGB32);
  EnsureImage();
  update();
}

QImage PictureBox::Snapshot() {
  EnsureImage();
  QImage out(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  out.fill(backColor);
  render(&out, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
  return out;
}

void PictureBox::paintEvent(QPaintEvent*) {
  EnsureImage();
  QPainter p(this);
  p.drawImage(0, 0, image_);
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
