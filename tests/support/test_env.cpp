/*
 * Supplies the shared test environment for a Qt program: recording message boxes, scripted file
 * and printer dialogs and a recording system seam, plus checks on the PDFs the program prints.
 * InstallEnvironment points the program's seams at the single objects returned by Messages(),
 * Dialogs() and System(), so answers a test queues there are the ones the program receives.
 * ResetEnvironment runs between tests: it closes dialogs, empties the window registry, restores
 * program state and clears what each recorder holds. The PDF helpers run the poppler tools
 * pdftotext, pdfinfo, pdftoppm and pdfimages, each waiting at most 30 seconds, and parse their
 * text output.
 */
#include "tests/support/test_env.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QTimer>

#include "calculators/bolt_circle/form8.h"
#include "calculators/oblique_triangle/form2.h"
#include "calculators/right_triangle/form1.h"
#include "program/program.h"
#include "shell/platform/key_filter.h"
#include "shell/platform/printer.h"
#include "shell/program_state.h"
#include "shell/value_boxes.h"
#include "shell/window_registry.h"

namespace corvalen::test {

// Queued answers are used first, in order. Once they run out, a default is given by button kind.
// For example, with answers {No}, two Yes/No messages get No and then Yes.
MsgAnswer RecordingMessages::Show(QWidget*, const Message& message) {
  shown << message;
  if (onShow) onShow(message);
  if (!answers.isEmpty()) return answers.takeFirst();
  switch (message.buttons) {
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel:
      return MsgAnswer::Yes;
    default:
      return MsgAnswer::Ok;
  }
}

// Records the filter either way. Once openAnswers is empty, it returns an empty string.
QString ScriptedDialogs::OpenFileName(QWidget*, const QString& filter) {
  filtersSeen << filter;
  return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
}

QString ScriptedDialogs::SaveFileName(QWidget*, const QString& filter) {
  filtersSeen << filter;
  return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
}

// A cancelling dialog returns false before the printer is touched. Otherwise the printer is set to
// PDF, Letter size and `copies`, and onPrinter runs last, so it sees those settings and can change
// them. With printToFile set, every document goes to that one file, and its name is recorded when
// each document starts.
bool ScriptedDialogs::ChoosePrinter(QWidget*, Printer& printer) {
  ++printerDialogs;
  if (printerCancels) return false;
  printer.device().setOutputFormat(QPrinter::PdfFormat);
  printer.device().setPageSize(QPageSize(QPageSize::Letter));
  printer.setCopies(copies);
  if (!printToFile.isEmpty()) {
    printer.device().setOutputFileName(QDir::current().filePath(printToFile));
    printer.setDocumentStarter([this](QPrinter& p, int) { printedFiles << p.outputFileName(); });
    if (onPrinter) onPrinter(printer);
    return true;
  }
  printer.setDocumentStarter([this](QPrinter& p, int) {
    // Numbered on through the test, so no document replaces another.
    static int documents = 0;
    QString name;
    // Names already on disk are skipped. For example, with print-1.pdf and print-2.pdf present and
    // the counter at 0, the first document becomes print-3.pdf.
    do {
      name = QDir::current().filePath(QStringLiteral("print-%1.pdf").arg(++documents));
    } while (QFile::exists(name));
    printedFiles << name;
    p.setOutputFileName(name);
  });
  if (onPrinter) onPrinter(printer);
  return true;
}

void ScriptedDialogs::Clear() {
  openAnswers.clear();
  saveAnswers.clear();
  printerCancels = false;
  copies = 1;
  filtersSeen.clear();
  printedFiles.clear();
  printToFile.clear();
  printerDialogs = 0;
  onPrinter = nullptr;
}

// Function-local statics hold one instance each for the whole process, built on first call. Clear
// and ResetEnvironment empty them but never replace them, so the seam pointers stay valid.
RecordingMessages& Messages() {
  static RecordingMessages m;
  return m;
}
ScriptedDialogs& Dialogs() {
  static ScriptedDialogs d;
  return d;
}
RecordingSystem& System() {
  static RecordingSystem s;
  return s;
}

// With quit-on-last-window-closed off, closing a test's last window does not end the application's
// event loop.
void InstallEnvironment() {
  SetMessageSeam(&Messages());
  SetDialogSeam(&Dialogs());
  SetSystemSeam(&System());
  InstallFontSubstitutes();
  InstallWheelRule();
  InstallTextEntryRule();
  InstallListItemRule();
  QApplication::setQuitOnLastWindowClosed(false);
}

// Deferred deletions are delivered explicitly in each of three rounds. Deletions or events posted
// while one round is processed are then handled by the next round.
void Settle() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
}

// Modal dialogs are closed from the top down. The loop stops if closing one leaves the same widget
// active, so a dialog that refuses to close cannot loop forever.
void ResetEnvironment() {
  QWidget* modal = QApplication::activeModalWidget();
  while (modal) {
    modal->close();
    QWidget* next = QApplication::activeModalWidget();
    if (next == modal) break;
    modal = next;
  }
  Windows::Instance().Reset();
  Windows::Instance().SetQuit([] {});
  // This runs before the program state is replaced, so the deletions that the registry reset
  // posted are carried out first.
  Settle();
  Program() = ProgramState{};
  RightRounding() = QStringLiteral("4");
  OblRounding() = QStringLiteral("4");
  BoltRounding() = QStringLiteral("4");
  Program().scrHeight = 768;
  SetScreenHeightForTests(768);
  SetWindowAreaForTests(QRect());
  Messages().Clear();
  Dialogs().Clear();
  System().started.clear();
  System().opened.clear();
  System().startSucceeds = true;
  QGuiApplication::clipboard()->clear();
  RegisterWindows();
}

void WithModal(const std::function<void()>& trigger, const std::function<void(QWidget*)>& action) {
  // A timer of this call looks for the dialog while `trigger` runs its
  // event loop, and is gone when the call ends.
  bool done = false;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    // `done` keeps `action` to a single call, even if a timeout was already queued. If `trigger`
    // opens no modal dialog, or runs no event loop, `action` never runs.
    if (done) return;
    if (QWidget* m = QApplication::activeModalWidget()) {
      done = true;
      poll.stop();
      action(m);
    }
  });
  poll.start();
  trigger();
  done = true;
  poll.stop();
}

// The "-" argument sends the text to standard output. A timeout gives an empty string; the exit
// code is not checked.
QString PdfText(const QString& path) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
  if (!p.waitForFinished(30000)) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

QList<PdfWord> PdfWords(const QString& path) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
  QList<PdfWord> words;
  if (!p.waitForFinished(30000)) return words;
  const QString out = QString::fromUtf8(p.readAllStandardOutput());
  // One pattern matches both page starts and words, so globalMatch meets them in document order.
  // Words are numbered from page 1 at the first page start.
  static const QRegularExpression re(QStringLiteral(
      "<page |<word xMin=\"([-\\d.]+)\" yMin=\"([-\\d.]+)\" xMax=\"([-\\d.]+)\" yMax=\"([-\\d.]+)\">([^<]*)</word>"));
  int page = 0;
  auto it = re.globalMatch(out);
  while (it.hasNext()) {
    const auto m = it.next();
    if (m.captured(0) == QStringLiteral("<page ")) {
      ++page;
      continue;
    }
    QString text = m.captured(5);
    // &amp; is decoded last, so "&amp;lt;" becomes the literal "&lt;", not "<".
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    const QPointF from(m.captured(1).toDouble(), m.captured(2).toDouble());
    const QPointF to(m.captured(3).toDouble(), m.captured(4).toDouble());
    words << PdfWord{page, text, QRectF(from, to)};
  }
  return words;
}

// Words are joined with no separator: "Bolt" and "Circle" give "BoltCircle".
QString JoinedWords(const QList<PdfWord>& words) {
  QString out;
  for (const PdfWord& w : words) out += w.text;
  return out;
}

QList<QImage> PdfImageFiles(const QString& path) {
  const QString folder = QDir::current().filePath(QStringLiteral("pdf-images"));
  // The folder is emptied first, so images from an earlier call are not returned again. The files
  // are read back in name order.
  QDir(folder).removeRecursively();
  QDir().mkpath(folder);
  QProcess p;
  p.start(QStringLiteral("pdfimages"), {QStringLiteral("-png"), path, folder + QStringLiteral("/image")});
  QList<QImage> images;
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return images;
  for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name))
    images << QImage(folder + QLatin1Char('/') + name);
  return images;
}

// Each word's box must lie within the page inset by 17.9 points. For a Letter page of 612 x 792,
// that is from (17.9, 17.9) to (594.1, 774.1). A word on a page beyond those pdfinfo reported
// fails the ASSERT.
void ExpectTextWithinTheMargins(const QString& path) {
  SCOPED_TRACE(path.toStdString());
  const QList<QSizeF> pages = PdfPageSizes(path);
  const QList<PdfWord> words = PdfWords(path);
  for (const PdfWord& word : words) {
    ASSERT_GE(word.page, 1);
    ASSERT_LE(word.page, pages.size());
    // A quarter inch is 18 points; a tenth of a point for the rounding of
    // the numbers pdftotext writes.
    const QRectF printable = QRectF(QPointF(), pages[word.page - 1]).adjusted(17.9, 17.9, -17.9, -17.9);
    EXPECT_TRUE(printable.contains(word.box))
        << "page " << word.page << ": \"" << word.text.toStdString() << "\" from (" << word.box.left() << ", "
        << word.box.top() << ") to (" << word.box.right() << ", " << word.box.bottom() << ") on a page of "
        << pages[word.page - 1].width() << " x " << pages[word.page - 1].height() << " points";
  }
}

// pdfinfo is asked for pages 1 to 100 and prints one size line per page; the pattern takes the
// width and height in points.
QList<QSizeF> PdfPageSizes(const QString& path) {
  QProcess p;
  p.start(QStringLiteral("pdfinfo"),
          {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("100"), path});
  QList<QSizeF> sizes;
  if (!p.waitForFinished(30000)) return sizes;
  const QString out = QString::fromUtf8(p.readAllStandardOutput());
  static const QRegularExpression re(QStringLiteral("Page\\s+\\d+\\s+size:\\s+([\\d.]+)\\s+x\\s+([\\d.]+)"));
  auto it = re.globalMatch(out);
  while (it.hasNext()) {
    auto m = it.next();
    sizes << QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
  }
  return sizes;
}

// At 72 dpi, one pixel is one point. -singlefile writes prefix.png with no page suffix, so each
// call overwrites the last image. Standard error goes to `complaints` even when rendering fails.
QImage PdfPage(const QString& path, int page, QString* complaints) {
  const QString prefix = QDir::current().filePath(QStringLiteral("page"));
  QProcess p;
  p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                                       QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                       QString::number(page), QStringLiteral("-singlefile"), path, prefix});
  const bool finished = p.waitForFinished(30000);
  if (complaints) *complaints = QString::fromUtf8(p.readAllStandardError());
  if (!finished || p.exitCode() != 0) return {};
  return QImage(prefix + QStringLiteral(".png"));
}

QList<PdfImage> PdfImages(const QString& path) {
  QProcess p;
  p.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
  QList<PdfImage> images;
  if (!p.waitForFinished(30000)) return images;
  // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
  const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
  for (const QString& line : lines) {
    // Header and rule lines fail the integer test on their first field and are skipped. A row
    // needs 14 fields, because x-ppi and y-ppi are fields 12 and 13.
    const QStringList f = line.simplified().split(QLatin1Char(' '));
    bool isRow = false;
    const int page = f.value(0).toInt(&isRow);
    if (!isRow || f.size() < 14) continue;
    images << PdfImage{page, f[12].toInt(), f[13].toInt()};
  }
  return images;
}

// Three checks are made in turn: every image is at least 300 ppi each way, the text stays within
// the margins, and each page's ink stays within them when rendered.
void ExpectSharpAndWithinTheMargins(const QString& path) {
  SCOPED_TRACE(path.toStdString());
  for (const PdfImage& image : PdfImages(path)) {
    EXPECT_GE(image.xPpi, 300) << "an image on page " << image.page;
    EXPECT_GE(image.yPpi, 300) << "an image on page " << image.page;
  }
  ExpectTextWithinTheMargins(path);
  const int pages = static_cast<int>(PdfPageSizes(path).size());
  ASSERT_GT(pages, 0);
  for (int page = 1; page <= pages; ++page) {
    const QImage shown = PdfPage(path, page);
    ASSERT_FALSE(shown.isNull());
    // A quarter inch is 18 points; one point more for the smoothing of edges.
    const QRect printable = shown.rect().adjusted(17, 17, -17, -17);
    QRect ink;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x)
        if (shown.pixel(x, y) != qRgb(255, 255, 255)) ink |= QRect(x, y, 1, 1);
    EXPECT_TRUE(ink.isEmpty() || printable.contains(ink))
        << "page " << page << ": printed from (" << ink.left() << ", " << ink.top() << ") to (" << ink.right()
        << ", " << ink.bottom() << ") on a page of " << shown.width() << " x " << shown.height() << " points";
  }
}

}  // namespace corvalen::test
