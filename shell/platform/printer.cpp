#include "printer.h"

#include <QFontMetricsF>
#include <algorithm>

namespace corvalen {

namespace {

// What office printers print within from each edge of the paper; a PDF file
// has no margins of its own, and is often printed on paper later.
constexpr double kLeastMarginPoints = 18;

}  // namespace

Printer::Printer() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  printer_->setCopyCount(1);
  font_ = QFont(QStringLiteral("Times New Roman"), 12);
}

Printer::~Printer() { EndDoc(); }

void Printer::setOrientation(QPageLayout::Orientation orientation) { printer_->setPageOrientation(orientation); }

QPainter& Printer::painter() {
  if (!documentOpen()) {
    ++documents_;
    if (starter_) starter_(*printer_, documents_);
    printer_->setCopyCount(1);
    KeepMarginsPrintable();
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(printer_.get())) {
      painter_.reset();
      throw PrintError{QStringLiteral("The printer could not be started.")};
    }
    currentX = 0;
    currentY = 0;
    page_ = 1;
  }
  return *painter_;
}

void Printer::EndDoc() {
  if (painter_) {
    if (painter_->isActive()) painter_->end();
    painter_.reset();
  }
}

double Printer::TwipsToDevice(double twips) { return twips * printer_->resolution() / 1440.0; }

void Printer::KeepMarginsPrintable() {
  QPageLayout layout = printer_->pageLayout();
  layout.setUnits(QPageLayout::Point);
  const QMarginsF set = layout.margins();
  const QMarginsF least = layout.minimumMargins();
  const auto wider = [](double a, double b) { return std::max({a, b, kLeastMarginPoints}); };
  const QMarginsF wanted(wider(set.left(), least.left()), wider(set.top(), least.top()),
                         wider(set.right(), least.right()), wider(set.bottom(), least.bottom()));
  if (wanted != set) printer_->setPageMargins(wanted, QPageLayout::Point);
}

double Printer::ScaleWidth() {
  KeepMarginsPrintable();
  const QRectF r = printer_->pageLayout().paintRectPixels(printer_->resolution());
  return r.width() * 1440.0 / printer_->resolution();
}

double Printer::ScaleHeight() {
  KeepMarginsPrintable();
  const QRectF r = printer_->pageLayout().paintRectPixels(printer_->resolution());
  return r.height() * 1440.0 / printer_->resolution();
}

void Printer::SetFont(const QString& family, double points, bool bold) {
  font_ = QFont(family);
  font_.setPointSizeF(points);
  font_.setBold(bold);
}

void Printer::SetFontSize(double points) { font_.setPointSizeF(points); }

void Printer::PrintLine(const QString& text, int tabColumn) {
  QPainter& p = painter();
  p.setFont(font_);
  QFontMetricsF fm(font_, printer_.get());
  if (tabColumn > 0) currentX = (tabColumn - 1) * fm.averageCharWidth() * 1440.0 / printer_->resolution();
  // A line that would pass the foot of the page goes on at the top of the
  // next one.
  const double lineHeight = fm.height() * 1440.0 / printer_->resolution();
  if (currentY > 0 && currentY + lineHeight > ScaleHeight()) NewPage();
  if (!text.isEmpty()) {
    const double x = TwipsToDevice(currentX);
    const double y = TwipsToDevice(currentY);
    p.drawText(QPointF(x, y + fm.ascent()), text);
  }
  currentX = 0;
  currentY += lineHeight;
}

void Printer::NewPage() {
  painter();
  if (pageStarter_) pageStarter_(*printer_, page_ + 1);
  if (!printer_->newPage()) throw PrintError{QStringLiteral("The printer could not start a new page.")};
  currentY = 0;
  ++page_;
}

}  // namespace corvalen
