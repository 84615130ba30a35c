// The printer of the print commands: one QPrinter, a document begun when the
// first thing is drawn and ended by EndDoc, a text position in twips, a font.
#pragma once

#include <QFont>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QString>
#include <functional>
#include <memory>

class QFile;
class QPagedPaintDevice;
class QPdfWriter;

namespace corvalen {

class Printer {
 public:
  Printer();
  ~Printer();
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  // The printer as the printer dialog sets it up: its page, its margins,
  // where the documents go.
  QPrinter& device() { return *printer_; }

  // Copies chosen in the printer dialog; the printer itself always prints one
  // copy of a document, the commands print the copies (EndCopy).
  int copies() const { return copies_; }
  void setCopies(int copies) { copies_ = copies < 1 ? 1 : copies; }

  // Runs before each document begins (tests send each document to a file of
  // its own). The argument counts the documents from 1.
  void setDocumentStarter(std::function<void(QPrinter&, int)> starter) { starter_ = std::move(starter); }
  int documentsPrinted() const { return documents_; }
  // Runs before each further page of a document begins, with the page's
  // number (2 for the second page); a PrintError it throws is that page's
  // failure (tests stand in for a printer that refuses a page).
  void setPageStarter(std::function<void(QPrinter&, int)> starter) { pageStarter_ = std::move(starter); }
  // Tests stand in for a printer that can't take what it is sent: true from
  // `pageRefused` (asked with the page's number, 2 for the second page of a
  // document) refuses to begin that page, and true from `endRefused` (asked
  // with the document's number) to end that document, as the platform's
  // newPage() and QPainter::end() do when they return false.
  void setRefusals(std::function<bool(int)> pageRefused, std::function<bool(int)> endRefused) {
    pageRefused_ = std::move(pageRefused);
    endRefused_ = std::move(endRefused);
  }

  // Page orientation of the document to come or of the next page.
  void setOrientation(QPageLayout::Orientation orientation);

  // The painter of the open document; begins one when none is open, and the
  // next copy's first page after EndCopy. Throws PrintError when the printer
  // can't be started or the page begun.
  QPainter& painter();
  bool documentOpen() const { return painter_ && painter_->isActive(); }
  // Ends a copy. To a printer the document ends, so that each copy is a
  // document of its own; into a file the next copy follows in the same
  // document, from a new page. Throws PrintError when the document could not
  // be written.
  void EndCopy();
  // Ends the open document; nothing when none is open. False when it could
  // not be written whole or ended (a full disk, a printer in its error state).
  bool EndDoc();
  // What to tell when a document could not be written: the file by its name,
  // or the printer.
  QString WriteFailure() const;
  // A print command tells its first failure alone (ReportPrintError).
  bool failureTold = false;

  // The printable area in twips, and twips to device units. Whatever the
  // printer was set to, the area keeps at least a quarter inch from each
  // edge of the paper, and more where the printer can't print nearer.
  double ScaleWidth();
  double ScaleHeight();
  double TwipsToDevice(double twips);

  // Text: the top-left corner of the next text, in twips.
  double currentX = 0;
  double currentY = 0;
  void SetFont(const QString& family, double points, bool bold);
  void SetFontSize(double points);
  // Ends the page and goes on at the top of the next (a document is begun
  // when none is open). Throws PrintError when the page can't be begun.
  void NewPage();
  const QFont& font() const { return font_; }
  // Prints the text at the given tab column (1 is the left edge; 0 for the
  // current x), then moves to the start of the next line. A text wider than
  // the printable area right of its start goes on over the next lines, from
  // the same place, broken after a path separator or at a blank where it
  // can be (LineBreaks). A line that would pass the foot of the page starts
  // a new page first.
  void PrintLine(const QString& text = QString(), int tabColumn = 0);
  // The foot of the last text printed on the present page, in twips (0 when
  // none was).
  double TextFoot() const { return textFoot_; }

 private:
  void KeepMarginsPrintable();
  // What the document is drawn on: the file's PDF writer or the printer.
  QPagedPaintDevice& Target();
  double Resolution() const;
  // Begins the document: into a file through a PDF writer that tells a write
  // that failed, to a printer on the printer itself.
  void BeginDoc();
  // Begins the next page of the open document. Throws PrintError when the
  // page is refused or what was drawn could not be written.
  void BeginPage();
  // A write of the document failed, or the printer is in its error state.
  bool Failed() const;

  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<QFile> file_;
  std::unique_ptr<QPdfWriter> writer_;
  std::unique_ptr<QPainter> painter_;
  std::function<void(QPrinter&, int)> starter_;
  std::function<void(QPrinter&, int)> pageStarter_;
  std::function<bool(int)> pageRefused_;
  std::function<bool(int)> endRefused_;
  int page_ = 0;  // the page of the open document
  bool copyEnded_ = false;  // the next copy begins a new page
  // The documents go into a file (the printer dialog's "print to file"),
  // not to a printer: known once the first document began.
  bool toFile_ = false;
  QString fileName_;  // the file the documents go into
  QFont font_;
  int copies_ = 1;
  int documents_ = 0;
  double textFoot_ = 0;
};

// A print failure, with the platform's description.
struct PrintError {
  QString description;
};

}  // namespace corvalen
