// Another program, which a text is dragged from, or which has the focus
// while a test clicks on a window of its own: a small window that begins a
// drag of its text as soon as a button is pressed on it. Its arguments: the
// text, the actions it offers ("copy", "move" or "copy,move"), and the place
// of its window on the screen (left, top).
//
// It writes one line on its standard output at each step, so that a test
// drives it by the real pointer and knows what it saw:
//   shown <id> <x> <y>  its window <id> is on the screen; <x> <y> a point of it
//   dragging            the drag has begun and follows the pointer
//   ended <action>      the drag ended: "copy", "move" or "refused"
// After the drag it stays, and hands its text to the program it was dropped
// on as long as that asks for it, until its standard input is closed.
#include <QDrag>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QRasterWindow>
#include <QSocketNotifier>
#include <QTimer>
#include <unistd.h>

#include <cstdio>

#include "program/sanitizer_options.h"

namespace {

void Say(const QByteArray& line) {
  std::fputs(line.constData(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

class Source : public QRasterWindow {
 public:
  Source(QString text, Qt::DropActions offered) : text_(std::move(text)), offered_(offered) {}

 protected:
  void exposeEvent(QExposeEvent* event) override {
    QRasterWindow::exposeEvent(event);
    if (shown_ || !isExposed()) return;
    shown_ = true;
    const QPoint centre = mapToGlobal(QPoint(width() / 2, height() / 2));
    Say("shown " + QByteArray::number(winId()) + ' ' + QByteArray::number(centre.x()) + ' ' +
        QByteArray::number(centre.y()));
  }

  void mousePressEvent(QMouseEvent*) override {
    if (dragged_) return;
    dragged_ = true;
    auto* mime = new QMimeData;
    mime->setText(text_);
    // Qt deletes the drag once the program it was dropped on has its text.
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    // Said from within the drag's own loop: it follows the pointer by then.
    QTimer::singleShot(0, this, [] { Say("dragging"); });
    const Qt::DropAction done = drag->exec(offered_, offered_ & Qt::CopyAction ? Qt::CopyAction : Qt::MoveAction);
    Say(done == Qt::CopyAction   ? "ended copy"
        : done == Qt::MoveAction ? "ended move"
                                 : "ended refused");
  }

 private:
  QString text_;
  Qt::DropActions offered_;
  bool shown_ = false;
  bool dragged_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 5) return 2;
  Qt::DropActions offered;
  for (const QByteArray& action : QByteArray(argv[2]).split(','))
    offered |= action == "copy" ? Qt::CopyAction : action == "move" ? Qt::MoveAction : Qt::IgnoreAction;
  Source source(QString::fromLocal8Bit(argv[1]), offered);
  source.setFlags(Qt::Window | Qt::FramelessWindowHint);
  source.setGeometry(QByteArray(argv[3]).toInt(), QByteArray(argv[4]).toInt(), 40, 40);
  source.show();
  QSocketNotifier closed(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&closed, &QSocketNotifier::activated, &app, [] {
    char byte;
    if (read(STDIN_FILENO, &byte, 1) <= 0) QCoreApplication::quit();
  });
  return app.exec();
}
