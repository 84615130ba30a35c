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

namespace corvalen {

class Printer {
 public:
  Printer();
  ~Printer();
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  QPrinter& device() { return *printer_; }

  // Copies chosen in the printer dialog; the printer itself always prints one
  // copy of a document, the commands print one document per copy.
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

  // Page orientation of the document to come or of the next page.
  void setOrientation(QPageLayout::Orientation orientation);

  // The painter of the open document; begins one when none is open. Throws
  // PrintError when the printer can't be started.
  QPainter& painter();
  bool documentOpen() const { return painter_ && painter_->isActive(); }
  // Ends the open document; nothing when none is open.
  void EndDoc();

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
  // when none is open).
  void NewPage();
  const QFont& font() const { return font_; }
  // Prints the text at the given tab column (1 is the left edge; 0 for the
  // current x), then moves to the start of the next line. A line that would
  // pass the foot of the page starts a new page first.
  void PrintLine(const QString& text = QString(), int tabColumn = 0);

 private:
  void KeepMarginsPrintable();

  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<QPainter> painter_;
  std::function<void(QPrinter&, int)> starter_;
  std::function<void(QPrinter&, int)> pageStarter_;
  int page_ = 0;  // the page of the open document
  QFont font_;
  int copies_ = 1;
  int documents_ = 0;
};

// A print failure, with the platform's description.
struct PrintError {
  QString description;
};

}  // namespace corvalen
