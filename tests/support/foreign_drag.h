// A text dragged from another program onto a window of this one, as the
// window system carries it between two programs on X11: the drag source
// (tests/support/drag_source.cpp) is a process of its own, and the pointer
// is moved and its button pressed by the X server's test input (xdotool),
// so that the two programs speak the drag and drop protocol of X11 with
// each other as they do for the user.
//
// No step is timed: each waits for the other side to have seen the last
// one (the source its press, this program the pointer at a point), and
// only a guard far beyond any step's time ends a drag that hangs.
#pragma once

#include <QCoreApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <functional>

namespace corvalen::test {

// Why a drag from another program can't be made here; empty where it can.
inline QString ForeignDragMissing() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return QStringLiteral("this platform is not X11");
  if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
    return QStringLiteral("xdotool is not installed");
  return {};
}

// What the drag's source saw of it: the action of its end (Qt::IgnoreAction
// when refused), or why it broke off.
struct ForeignDrag {
  Qt::DropAction ended = Qt::IgnoreAction;
  QString failure;  // empty when the drag ran to its end
  // The drops the window got.
  int drops = 0;
};

namespace foreign_drag {

// Far beyond what a step takes; only ends a drag that hangs.
constexpr int kHangGuardMs = 60000;

inline bool WaitUntil(const std::function<bool()>& done) { return QTest::qWaitFor(done, kHangGuardMs); }

// Runs xdotool with `args` while this program goes on answering the window
// system.
inline bool Xdotool(const QStringList& args) {
  QProcess xdotool;
  xdotool.start(QStandardPaths::findExecutable(QStringLiteral("xdotool")), args);
  return WaitUntil([&] { return xdotool.state() == QProcess::NotRunning; }) &&
         xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
}

inline QStringList At(QPoint global) { return {QString::number(global.x()), QString::number(global.y())}; }

// The next line the source says; empty when it ended without one.
inline QByteArray NextLine(QProcess& source) {
  WaitUntil([&] { return source.canReadLine() || source.state() == QProcess::NotRunning; });
  return source.canReadLine() ? source.readLine().trimmed() : QByteArray();
}

// The drags and drops a window gets, as the window system hands them over.
class Seen : public QObject {
 public:
  explicit Seen(QWindow* window) : window_(window) { window->installEventFilter(this); }
  ~Seen() override {
    if (window_) window_->removeEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::DragMove) moves << static_cast<QDragMoveEvent*>(event)->position().toPoint();
    if (event->type() == QEvent::Drop) ++drops;
    return false;
  }
  QList<QPoint> moves;
  int drops = 0;

 private:
  QPointer<QWindow> window_;
};

}  // namespace foreign_drag

// Drags `text` from another program that offers `offered` ("copy", "move"
// or "copy,move") onto `target` at `at` (in the target's coordinates) and
// drops it there. The source's window stands in the corner of the screen
// farthest from the point, and takes the focus from this program's window
// as a press on another program makes it the active one. The pointer is
// pressed on it, goes onto the target a pixel above the point, then onto
// the point, and lets go there; `hovering` runs before it lets go, once the
// window has answered the drag at the point. Events the drop posts are
// handled before it returns.
inline ForeignDrag DragFromAnotherProgram(QWidget* target, QPoint at, const QString& text, const char* offered,
                                          const std::function<void()>& hovering = nullptr) {
  using namespace foreign_drag;
  ForeignDrag drag;
  QWindow* window = target->window()->windowHandle();
  const QPoint point = target->mapToGlobal(at);
  const QPoint beside = target->mapToGlobal(at + QPoint(0, at.y() > 0 ? -1 : 1));
  const QRect screen = target->screen()->geometry();
  const QSize size(40, 40);
  const QPoint corner((point.x() - screen.left() > screen.right() - point.x()) ? screen.left()
                                                                                : screen.right() + 1 - size.width(),
                      (point.y() - screen.top() > screen.bottom() - point.y()) ? screen.top()
                                                                                : screen.bottom() + 1 - size.height());
  Seen seen(window);
  QProcess source;
  source.start(QStringLiteral(CORVALEN_DRAG_SOURCE),
               {text, QString::fromLatin1(offered), QString::number(corner.x()), QString::number(corner.y())});
  const QList<QByteArray> shown = NextLine(source).split(' ');
  if (shown.size() != 4 || shown[0] != "shown") {
    drag.failure = QStringLiteral("the source showed no window");
  } else if (!Xdotool({QStringLiteral("windowfocus"), QString::fromLatin1(shown[1])}) ||
             !WaitUntil([&] { return QGuiApplication::focusWindow() != window; })) {
    // As a press on another program makes that program the active one.
    drag.failure = QStringLiteral("the source's window could not take the focus");
  } else if (!Xdotool({QStringLiteral("mousemove"), QString::fromLatin1(shown[2]), QString::fromLatin1(shown[3]),
                       QStringLiteral("mousedown"), QStringLiteral("1")})) {
    drag.failure = QStringLiteral("xdotool could not press the button on the source");
  } else if (NextLine(source) != "dragging") {
    drag.failure = QStringLiteral("the source began no drag");
  } else {
    // Each position once this program has answered the one before.
    for (const QPoint global : {beside, point}) {
      const QPoint inWindow = window->mapFromGlobal(global);
      if (!Xdotool(QStringList{QStringLiteral("mousemove")} + At(global)) ||
          !WaitUntil([&] { return seen.moves.contains(inWindow); })) {
        drag.failure = QStringLiteral("the window got no drag at %1,%2").arg(inWindow.x()).arg(inWindow.y());
        break;
      }
    }
    if (drag.failure.isEmpty() && hovering) hovering();
  }
  // The button is let go however the drag went, so that the pointer is
  // free for the next.
  const bool released = Xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
  const QByteArray ended = NextLine(source);
  if (drag.failure.isEmpty() && !released) drag.failure = QStringLiteral("xdotool could not let go of the button");
  if (drag.failure.isEmpty()) {
    if (ended == "ended copy") {
      drag.ended = Qt::CopyAction;
    } else if (ended == "ended move") {
      drag.ended = Qt::MoveAction;
    } else if (ended != "ended refused") {
      drag.failure = QStringLiteral("the source said \"%1\"").arg(QString::fromLatin1(ended));
    }
  }
  // A drop the source made comes to the window; what the window then posts
  // is handled.
  if (drag.failure.isEmpty() && drag.ended != Qt::IgnoreAction && !WaitUntil([&] { return seen.drops > 0; }))
    drag.failure = QStringLiteral("the window got no drop");
  QCoreApplication::processEvents();
  drag.drops = seen.drops;
  source.closeWriteChannel();
  WaitUntil([&] { return source.state() == QProcess::NotRunning; });
  return drag;
}

}  // namespace corvalen::test
