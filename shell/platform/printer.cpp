/*
 * Drives one QPrinter through documents, copies and pages, with text laid out in twips. BeginDoc
 * opens a painter either on a QPdfWriter over a CheckedFile (print to a PDF file) or on the
 * printer itself, and painter() begins a document lazily. EndCopy either ends the document
 * (printer) or marks the next copy to begin on a new page of the same file, which painter() or
 * NewPage then starts. PrintLine wraps text to the printable width and turns pages at the foot.
 * Failures from the file, the painter or the test refusals surface as PrintError.
 */
#include "printer.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QPdfWriter>
#include <QStringList>
#include <algorithm>

#include "shell/conventions/line_breaks.h"

namespace corvalen {

namespace {

// What office printers print within from each edge of the paper; a PDF file
// has no margins of its own, and is often printed on paper later.
constexpr double kLeastMarginPoints = 18;

// A file that remembers a write that failed (a full disk): the PDF writer
// goes on as if it had not.
class CheckedFile : public QFile {
 public:
  using QFile::QFile;
  // True after any short write, which writeData records and never clears, or while the QFile
  // reports an error.
  bool Failed() const { return failed_ || error() != QFileDevice::NoError; }

 protected:
  qint64 writeData(const char* data, qint64 length) override {
    const qint64 written = QFile::writeData(data, length);
    if (written != length) failed_ = true;
    return written;
  }

 private:
  bool failed_ = false;
};

}  // namespace

// HighResolution gives the printer its full device resolution, which TwipsToDevice and ScaleWidth
// convert against.
Printer::Printer() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  printer_->setCopyCount(1);
  font_ = QFont(QStringLiteral("Times New Roman"), 12);
}

Printer::~Printer() { EndDoc(); }

void Printer::setOrientation(QPageLayout::Orientation orientation) {
  if (printer_->pageLayout().orientation() != orientation) printer_->setPageOrientation(orientation);
}

QPagedPaintDevice& Printer::Target() {
  // writer_ exists only from a PDF-to-file BeginDoc until EndDoc.
  if (writer_) return *writer_;
  return *printer_;
}

double Printer::Resolution() const { return writer_ ? writer_->resolution() : printer_->resolution(); }

void Printer::BeginDoc() {
  // Where the printer dialog sent the documents, before anything else
  // (tests) sets a file for each.
  if (documents_ == 0) toFile_ = !printer_->outputFileName().isEmpty();
  // Counted before the starter runs, so the first document is passed 1.
  ++documents_;
  if (starter_) starter_(*printer_, documents_);
  // Reset after the starter, which may change it; the print commands repeat copies themselves.
  printer_->setCopyCount(1);
  KeepMarginsPrintable();
  fileName_ = printer_->outputFileName();
  copyEnded_ = false;
  // Only PDF into a file goes through a writer of its own, so that a failed write can be detected.
  if (toFile_ && printer_->outputFormat() == QPrinter::PdfFormat) {
    auto file = std::make_unique<CheckedFile>(fileName_);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
      throw PrintError{WriteFailure()};
    writer_ = std::make_unique<QPdfWriter>(file.get());
    // The writer copies the printer's resolution and layout, so Resolution() and page sizes agree
    // whichever device is the target.
    writer_->setResolution(printer_->resolution());
    writer_->setPageLayout(printer_->pageLayout());
    writer_->setCreator(printer_->creator());
    writer_->setTitle(printer_->docName());
    writer_->setPdfVersion(printer_->pdfVersion());
    file_ = std::move(file);
  }
  painter_ = std::make_unique<QPainter>();
  // EndDoc frees the writer and file before the throw, so a failed start leaves nothing open.
  if (!painter_->begin(&Target()) || (!writer_ && printer_->printerState() == QPrinter::Error)) {
    EndDoc();
    throw PrintError{toFile_ ? WriteFailure() : QStringLiteral("The printer could not be started.")};
  }
  currentX = 0;
  currentY = 0;
  textFoot_ = 0;
  page_ = 1;
}

QPainter& Printer::painter() {
  if (!documentOpen()) {
    BeginDoc();
  } else if (copyEnded_) {
    copyEnded_ = false;
    BeginPage();
  }
  return *painter_;
}

void Printer::BeginPage() {
  if (pageStarter_) pageStarter_(*printer_, page_ + 1);
  // A page turned since the last begins turned.
  if (writer_) writer_->setPageLayout(printer_->pageLayout());
  // On any failure page_ stays at the last page begun.
  if ((pageRefused_ && pageRefused_(page_ + 1)) || !Target().newPage() || Failed()) throw PrintError{WriteFailure()};
  currentY = 0;
  textFoot_ = 0;
  ++page_;
}

bool Printer::Failed() const {
  // file_ is only ever set from the CheckedFile made in BeginDoc.
  if (file_) return static_cast<const CheckedFile&>(*file_).Failed();
  return !writer_ && printer_->printerState() == QPrinter::Error;
}

void Printer::EndCopy() {
  if (!documentOpen()) return;
  if (toFile_) {
    // Into a file the document stays open, so a failed write is checked here, at the end of each
    // copy.
    if (Failed()) throw PrintError{WriteFailure()};
    copyEnded_ = true;
    return;
  }
  if (!EndDoc()) throw PrintError{WriteFailure()};
}

bool Printer::EndDoc() {
  copyEnded_ = false;
  // No painter means no document is open; that counts as written.
  if (!painter_) return true;
  bool written = true;
  if (painter_->isActive() && !painter_->end()) written = false;
  painter_.reset();
  if (endRefused_ && endRefused_(documents_)) written = false;
  if (!writer_ && printer_->printerState() == QPrinter::Error) written = false;
  // The writer goes before the file it was given is closed and freed.
  writer_.reset();
  if (file_) {
    if (Failed()) written = false;
    file_->close();
    if (file_->error() != QFileDevice::NoError) written = false;
    file_.reset();
  }
  return written;
}

QString Printer::WriteFailure() const {
  if (toFile_) return QStringLiteral("The file \"%1\" could not be written.").arg(QDir::toNativeSeparators(fileName_));
  return QStringLiteral("The printer could not be written to.");
}

// 1440 twips to the inch: 1440 twips at 1200 dpi is 1200 device units.
double Printer::TwipsToDevice(double twips) { return twips * Resolution() / 1440.0; }

void Printer::KeepMarginsPrintable() {
  QPageLayout layout = printer_->pageLayout();
  layout.setUnits(QPageLayout::Point);
  const QMarginsF set = layout.margins();
  const QMarginsF least = layout.minimumMargins();
  // Each margin becomes the largest of the set one, the printer's least and 18 points; e.g. set
  // 10, least 12 gives 18.
  const auto wider = [](double a, double b) { return std::max({a, b, kLeastMarginPoints}); };
  const QMarginsF wanted(wider(set.left(), least.left()), wider(set.top(), least.top()),
                         wider(set.right(), least.right()), wider(set.bottom(), least.bottom()));
  if (wanted != set) printer_->setPageMargins(wanted, QPageLayout::Point);
}

double Printer::ScaleWidth() {
  KeepMarginsPrintable();
  const QRectF r = printer_->pageLayout().paintRectPixels(printer_->resolution());
  // Device pixels back to twips: 9000 pixels at 1200 dpi is 7.5 inches, 10800 twips.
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
  const QFontMetricsF fm(font_, &Target());
  const double twipsPerDot = 1440.0 / Resolution();
  const double width = ScaleWidth();
  // Column n starts n-1 average character widths in; column 1 is the left edge.
  if (tabColumn > 0) currentX = (tabColumn - 1) * fm.averageCharWidth() * twipsPerDot;
  // A start at or past the right edge goes back to the left.
  if (currentX >= width) currentX = 0;
  // A text wider than the room right of its start goes on over the next
  // lines, from the same place.
  const double room = (width - currentX) / twipsPerDot;
  QStringList lines{text};
  // An empty text is one empty line: it still moves y down a line.
  if (!text.isEmpty() && fm.horizontalAdvance(text) > room) {
    lines.clear();
    const auto measure = [&fm](std::string_view part) { return fm.horizontalAdvance(QString::fromUtf8(part)); };
    for (const std::string& line : LineBreaks(text.toStdString(), room, measure)) lines << QString::fromStdString(line);
  }
  const double lineHeight = fm.height() * twipsPerDot;
  for (const QString& line : lines) {
    // A line that would pass the foot of the page goes on at the top of the
    // next one.
    if (currentY > 0 && currentY + lineHeight > ScaleHeight()) NewPage();
    // Empty lines take up room but leave TextFoot where it was.
    if (!line.isEmpty()) {
      // drawText takes the baseline, so the ascent is added to the line's top.
      p.drawText(QPointF(TwipsToDevice(currentX), TwipsToDevice(currentY) + fm.ascent()), line);
      textFoot_ = currentY + lineHeight;
    }
    currentY += lineHeight;
  }
  currentX = 0;
}

void Printer::NewPage() {
  // After a copy ended, its next page is already the new one.
  const bool copyEnded = copyEnded_ && documentOpen();
  // painter() begins the document or the ended copy's page, so BeginPage here would turn a second
  // page.
  painter();
  if (!copyEnded) BeginPage();
}

}  // namespace corvalen
