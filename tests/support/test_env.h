// What the widget tests put in place of the user and the system: message
// boxes that are recorded and answered, file and printer dialogs that are
// answered from a script, programs and addresses that are recorded, a screen
// of a set height.
#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>

#include "shell/platform/dialogs.h"
#include "shell/platform/messages.h"
#include "shell/platform/system.h"

class QWidget;

namespace corvalen::test {

class RecordingMessages : public MessageSeam {
 public:
  MsgAnswer Show(QWidget* parent, const Message& message) override;
  void Beep() override { ++beeps; }

  QList<Message> shown;
  int beeps = 0;
  QList<MsgAnswer> answers;  // taken in turn; Ok (or Yes) when empty
  // Runs while a message is "on the screen", before it is answered.
  std::function<void(const Message&)> onShow;

  void Clear() {
    shown.clear();
    beeps = 0;
    answers.clear();
    onShow = nullptr;
  }
  QString LastText() const { return shown.isEmpty() ? QString() : shown.last().text; }
};

class ScriptedDialogs : public DialogSeam {
 public:
  QString OpenFileName(QWidget* parent, const QString& filter) override;
  QString SaveFileName(QWidget* parent, const QString& filter) override;
  bool ChoosePrinter(QWidget* parent, Printer& printer) override;

  QStringList openAnswers;  // taken in turn; "" cancels
  QStringList saveAnswers;
  bool printerCancels = false;
  int copies = 1;
  QStringList filtersSeen;
  // Every printed document goes to a PDF file of its own in the current
  // directory: print-1.pdf, print-2.pdf, ... (a printer takes each document
  // on its own).
  QStringList printedFiles;
  // When set, the dialog answers "print to file" with this file (a name in
  // the current directory, or a path), as a user who prints into a PDF file;
  // printedFiles then names it once for each document begun in it.
  QString printToFile;
  int printerDialogs = 0;
  // Runs on the chosen printer before the command prints.
  std::function<void(Printer&)> onPrinter;

  void Clear();
};

class RecordingSystem : public SystemSeam {
 public:
  bool StartProgram(const QString& path) override {
    started << path;
    return startSucceeds;
  }
  bool OpenUrl(const QString& url) override {
    opened << url;
    return true;
  }
  QStringList started;
  QStringList opened;
  bool startSucceeds = true;
};

RecordingMessages& Messages();
ScriptedDialogs& Dialogs();
RecordingSystem& System();

// Installs the stand-ins (once, from the test main) and resets them and the
// program (before and after every test): no window loaded, the windows
// registered, AppTitle set, a screen 768 pixels high, the screen's own area
// for windows.
void InstallEnvironment();
void ResetEnvironment();

// Runs `action` on the next modal dialog that opens while `trigger` runs.
void WithModal(const std::function<void()>& trigger, const std::function<void(QWidget*)>& action);

// Text of a PDF file, by pdftotext; empty when it can't be read.
QString PdfText(const QString& path);
// The words of a PDF file, each with its page (from 1) and its box in points
// from the top-left corner of the page, by pdftotext.
struct PdfWord {
  int page = 0;
  QString text;
  QRectF box;
};
QList<PdfWord> PdfWords(const QString& path);
// The words joined without blanks, in reading order.
QString JoinedWords(const QList<PdfWord>& words);
// Page sizes of a PDF file in points (width, height), by pdfinfo.
QList<QSizeF> PdfPageSizes(const QString& path);
// Page `page` of a PDF file at 72 dots per inch, so that a pixel is a point,
// by pdftoppm; a null image when it can't be read. `complaints`, where
// given, receives what pdftoppm said of the file on its error output.
QImage PdfPage(const QString& path, int page = 1, QString* complaints = nullptr);
// The images in a PDF file (masks included) as pdfimages lists them: the
// page, and the resolution at the printed size in dots per inch.
struct PdfImage {
  int page = 0;
  int xPpi = 0;
  int yPpi = 0;
};
QList<PdfImage> PdfImages(const QString& path);
// The images of a PDF file, as pdfimages writes them out (masks included).
QList<QImage> PdfImageFiles(const QString& path);
// Checks that every word of a PDF file lies within the printable area: a
// quarter inch from every edge of its page.
void ExpectTextWithinTheMargins(const QString& path);
// Checks a printed PDF file as paper takes it: every image in it has 300 dots
// per inch or more at its printed size (figures are drawn on the printer, not
// pasted as pictures of the screen), and nothing on any page lies within a
// quarter inch of the paper's edges, where office printers don't reach, and
// no word either (ExpectTextWithinTheMargins).
void ExpectSharpAndWithinTheMargins(const QString& path);

// Processes pending events, deferred deletes included.
void Settle();

}  // namespace corvalen::test
