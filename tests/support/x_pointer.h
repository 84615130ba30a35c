// The pointer of the X server, moved and its buttons pressed by the
// server's test input (xdotool), beside another program: a text dragged from
// that program onto a window of this one, as the window system carries it
// between two programs on X11, and the middle button pressed on a box while
// that program, or this one, is the active one. The other program
// (tests/support/drag_source.cpp) is a process of its own, so that the two
// speak the drag and drop protocol of X11 with each other as they do for
// the user.
//
// No step is timed: each waits for the other side to have seen the last
// one (the other program its press, this program the pointer at a point),
// and only a guard far beyond any step's time ends one that hangs.
#pragma once

#include <QCoreApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <optional>

namespace corvalen::test {

// Why the pointer of the X server can't be driven here; empty where it can.
inline QString XPointerMissing() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return QStringLiteral("this platform is not X11");
  if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
    return QStringLiteral("xdotool is not installed");
  return {};
}

namespace x_pointer {

// Far beyond what a step takes; only ends a step that hangs.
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

// The drags, drops and middle button releases a window gets, as the window
// system hands them over.
class Seen : public QObject {
 public:
  explicit Seen(QWindow* window) : window_(window) { window->installEventFilter(this); }
  ~Seen() override {
    if (window_) window_->removeEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::DragMove) moves << static_cast<QDragMoveEvent*>(event)->position().toPoint();
    if (event->type() == QEvent::Drop) ++drops;
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton)
      ++middleReleases;
    return false;
  }
  QList<QPoint> moves;
  int drops = 0;
  int middleReleases = 0;

 private:
  QPointer<QWindow> window_;
};

// Another program, with a small window of its own in the corner of the
// screen farthest from `awayFrom`, that offers `text` to drag with the
// actions `offered` ("copy", "move" or "copy,move") once a button is pressed
// on its window. It ends when this ends.
class AnotherProgram {
 public:
  AnotherProgram(const QString& text, const char* offered, QPoint awayFrom, const QRect& screen) {
    const QSize size(40, 40);
    const QPoint corner(awayFrom.x() - screen.left() > screen.right() - awayFrom.x() ? screen.left()
                                                                                      : screen.right() + 1 - size.width(),
                        awayFrom.y() - screen.top() > screen.bottom() - awayFrom.y()
                            ? screen.top()
                            : screen.bottom() + 1 - size.height());
    process_.start(QStringLiteral(CORVALEN_DRAG_SOURCE),
                   {text, QString::fromLatin1(offered), QString::number(corner.x()), QString::number(corner.y())});
    const QList<QByteArray> shown = NextLine().split(' ');
    if (shown.size() == 4 && shown[0] == "shown") {
      id_ = QString::fromLatin1(shown[1]);
      centre_ = {QString::fromLatin1(shown[2]), QString::fromLatin1(shown[3])};
    }
  }
  ~AnotherProgram() {
    process_.closeWriteChannel();
    WaitUntil([&] { return process_.state() == QProcess::NotRunning; });
  }

  bool Shown() const { return !id_.isEmpty(); }
  // Its window takes the focus from `from`, as the window manager gives it
  // to a program the user clicks on.
  bool TakeFocus(QWindow* from) {
    return Xdotool({QStringLiteral("windowfocus"), id_}) &&
           WaitUntil([&] { return QGuiApplication::focusWindow() != from; });
  }
  // The pointer pressed on its window: its drag begins.
  bool BeginDrag() {
    return Xdotool(QStringList{QStringLiteral("mousemove")} + centre_ +
                   QStringList{QStringLiteral("mousedown"), QStringLiteral("1")}) &&
           NextLine() == "dragging";
  }
  // The next line it says; empty when it ended without one.
  QByteArray NextLine() {
    WaitUntil([&] { return process_.canReadLine() || process_.state() == QProcess::NotRunning; });
    return process_.canReadLine() ? process_.readLine().trimmed() : QByteArray();
  }

 private:
  QProcess process_;
  QString id_;
  QStringList centre_;
};

}  // namespace x_pointer

// What the drag's source saw of it: the action of its end (Qt::IgnoreAction
// when refused), or why it broke off.
struct ForeignDrag {
  Qt::DropAction ended = Qt::IgnoreAction;
  QString failure;  // empty when the drag ran to its end
  // The drops the window got.
  int drops = 0;
};

// Drags `text` from another program that offers `offered` ("copy", "move"
// or "copy,move") onto `target` at `at` (in the target's coordinates) and
// drops it there. The other program's window takes the focus from this
// program's window, as a press on another program makes it the active one.
// The pointer is pressed on it, goes onto the target a pixel above the
// point, then onto the point, and lets go there; `hovering` runs before it
// lets go, once the window has answered the drag at the point. Events the
// drop posts are handled before it returns.
inline ForeignDrag DragFromAnotherProgram(QWidget* target, QPoint at, const QString& text, const char* offered,
                                          const std::function<void()>& hovering = nullptr) {
  using namespace x_pointer;
  ForeignDrag drag;
  QWindow* window = target->window()->windowHandle();
  const QPoint point = target->mapToGlobal(at);
  const QPoint beside = target->mapToGlobal(at + QPoint(0, at.y() > 0 ? -1 : 1));
  Seen seen(window);
  AnotherProgram source(text, offered, point, target->screen()->geometry());
  if (!source.Shown()) {
    drag.failure = QStringLiteral("the source showed no window");
  } else if (!source.TakeFocus(window)) {
    drag.failure = QStringLiteral("the source's window could not take the focus");
  } else if (!source.BeginDrag()) {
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
  const QByteArray ended = source.NextLine();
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
  // A drop the source made comes to the window, which then takes the text
  // from the source (still running); what the window posts is handled.
  if (drag.failure.isEmpty() && drag.ended != Qt::IgnoreAction && !WaitUntil([&] { return seen.drops > 0; }))
    drag.failure = QStringLiteral("the window got no drop");
  QCoreApplication::processEvents();
  drag.drops = seen.drops;
  return drag;
}

// Clicks the middle button on `target` at `at` (in the target's
// coordinates); with `fromAnotherProgram`, another program has the focus
// until then. Why it could not, or nothing once the window has handled the
// click.
inline QString MiddleClick(QWidget* target, QPoint at, bool fromAnotherProgram) {
  using namespace x_pointer;
  QWindow* window = target->window()->windowHandle();
  const QPoint point = target->mapToGlobal(at);
  Seen seen(window);
  std::optional<AnotherProgram> other;
  if (fromAnotherProgram) {
    other.emplace(QString(), "copy", point, target->screen()->geometry());
    if (!other->Shown()) return QStringLiteral("the other program showed no window");
    if (!other->TakeFocus(window)) return QStringLiteral("the other program's window could not take the focus");
  }
  if (!Xdotool(QStringList{QStringLiteral("mousemove")} + At(point) + QStringList{QStringLiteral("click"), QStringLiteral("2")}))
    return QStringLiteral("xdotool could not click");
  if (!WaitUntil([&] { return seen.middleReleases > 0; })) return QStringLiteral("the window got no click");
  QCoreApplication::processEvents();
  return {};
}

}  // namespace corvalen::test
