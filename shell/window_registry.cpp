/*
 * Keeps the program's windows by name. Windows holds a factory for each registered name, builds
 * the window the first time Show asks for it, and forgets it when its close box or the shut-down
 * unloads it, so the next Show builds it afresh. A Form's close box first asks ReadyToUnload, then
 * hands the window to Windows::Unload, which runs the window's own Unload handler and deletes it
 * later. Shutdown sets shuttingDown_ before it unloads anything, so a handler that asks Show for
 * another window gets none. The free functions place windows on the screen and widen them for
 * their titles.
 */
#include "window_registry.h"

#include <QApplication>
#include <QCloseEvent>
#include <QStyle>

#include "shell/platform/system.h"
#include "shell/platform/twips.h"
#include "shell/program_state.h"

namespace corvalen {

ProgramState& Program() {
  static ProgramState state;
  return state;
}

Form::Form(const QString& name, QWidget* parent) : QMainWindow(parent) { setObjectName(name); }

void Form::FixSize(double outerWidth, double outerHeight) {
  QWidget* inner = centralWidget();
  if (!inner) return;
  // The inner area takes the larger of the designed size and what its children cover plus a
  // 120-twip margin, each side on its own: a designed width of 400 px, children ending at right
  // 419 and a margin m give max(400, 420 + m).
  const QSize designed = InnerSizeOfOuterTwips(outerWidth, outerHeight);
  const QRect kids = inner->childrenRect();
  const int margin = TwipsToPixels(120);
  const QSize needed(kids.right() + 1 + margin, kids.bottom() + 1 + margin);
  inner->setFixedSize(designed.expandedTo(needed));
  // adjustSize fits the window round the fixed inner area; setFixedSize then locks the window at
  // that size.
  adjustSize();
  setFixedSize(sizeHint());
}

void Form::closeEvent(QCloseEvent* event) {
  // Ignoring the event leaves a refusing window open and unchanged.
  if (!ReadyToUnload()) {
    event->ignore();
    return;
  }
  event->accept();
  Windows::Instance().Unload(this);
}

Windows& Windows::Instance() {
  static Windows w;
  return w;
}

void Windows::Register(const QString& name, Factory factory) { factories_[name] = std::move(factory); }

Form* Windows::Loaded(const QString& name) const {
  auto it = loaded_.find(name);
  // The QPointer turns null once its form is deleted, so a destroyed form reads as not loaded even
  // while its entry remains.
  return it == loaded_.end() ? nullptr : it->data();
}

QStringList Windows::LoadedNames() const {
  QStringList names;
  for (const QString& n : order_)
    if (Loaded(n)) names << n;
  return names;
}

Form* Windows::Show(const QString& name) {
  if (shuttingDown_) return nullptr;
  Form* form = Loaded(name);
  if (!form) {
    auto it = factories_.find(name);
    if (it == factories_.end()) return nullptr;
    // A factory may return null to refuse loading. Only a built form is recorded, and its name
    // moves to the end of the load order.
    form = (*it)();
    if (!form) return nullptr;
    loaded_[name] = form;
    order_.removeAll(name);
    order_ << name;
  } else if (!form->ReadyToShow()) {
    return nullptr;
  }
  form->show();
  form->raise();
  form->activateWindow();
  return form;
}

void Windows::Unload(Form* form) {
  if (!form) return;
  const QString name = form->objectName();
  // Compares the pointer, not just the name: a second call for the same form, or one for a stale
  // form whose name a newer form now holds, does nothing.
  if (Loaded(name) != form) return;  // already unloading
  loaded_.remove(name);
  order_.removeAll(name);
  form->Unload();
  form->hide();
  // deleteLater keeps the object alive until control returns to the event loop, so the caller may
  // still touch it.
  form->deleteLater();
}

bool Windows::ReadyToShutDown(const Form* asking) const {
  for (const QString& name : LoadedNames()) {
    Form* form = Loaded(name);
    if (form && form != asking && !form->ReadyToUnload()) return false;
  }
  return true;
}

void Windows::Shutdown() {
  if (shuttingDown_) return;
  shuttingDown_ = true;
  const QStringList names = LoadedNames();
  for (const QString& name : names) {
    Form* form = Loaded(name);
    if (!form) continue;
    loaded_.remove(name);
    order_.removeAll(name);
    form->Unload();
    form->hide();
    form->deleteLater();
  }
  if (quit_) {
    quit_();
  } else {
    QApplication::exit(0);
  }
}

void Windows::Reset() {
  // Deletes at once, without Unload; entries whose forms are already gone are skipped.
  for (auto& f : loaded_)
    if (f) delete f.data();
  loaded_.clear();
  order_.clear();
  shuttingDown_ = false;
}

void PlaceWindow(QWidget* window) {
  if (Program().scrHeight < 600) {
    window->move(0, 0);
  } else {
    CentreOnScreen(window);
  }
}

void CentreOnScreen(QWidget* window) {
  const QRect screen = ScreenArea();
  // The larger of the frame's size and the widget's own in each dimension. On a 1920-wide screen
  // at x 0, an 800-wide window lands at x 560.
  const QSize size = window->frameGeometry().size().expandedTo(window->size());
  window->move(screen.x() + (screen.width() - size.width()) / 2, screen.y() + (screen.height() - size.height()) / 2);
}

void CentreOn(QWidget* window, QWidget* over) {
  if (!over) {
    CentreOnScreen(window);
    return;
  }
  const QRect r = over->frameGeometry();
  const QSize size = window->frameGeometry().size().expandedTo(window->size());
  window->move(r.x() + (r.width() - size.width()) / 2, r.y() + (r.height() - size.height()) / 2);
}

int TitleWidthNeeded(const QWidget* window) {
  // Caption bars mostly write their titles in bold.
  QFont font = QApplication::font("QMdiSubWindowTitleBar");
  font.setBold(true);
  const Qt::WindowFlags flags = window->windowFlags();
  // The icon and the close button, then the minimise and maximise buttons.
  int buttons = 2;
  if (flags.testFlag(Qt::WindowMinimizeButtonHint)) ++buttons;
  if (flags.testFlag(Qt::WindowMaximizeButtonHint)) ++buttons;
  const int button = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
  // Each button counts as one title-bar height wide, with one more for a margin: a 200 px title
  // with both hints and a 30 px bar needs 200 + 5 × 30 = 350.
  return QFontMetrics(font).horizontalAdvance(window->windowTitle()) + (buttons + 1) * button;
}

void WideEnoughForTitle(QWidget* window) {
  const int need = TitleWidthNeeded(window);
  if (need <= window->width()) return;
  // For a window of fixed width, resize alone would be held to the old width, so the fixed width
  // itself is raised.
  if (window->minimumWidth() == window->maximumWidth()) {
    window->setFixedWidth(need);
  } else {
    window->resize(need, window->height());
  }
}

}  // namespace corvalen
