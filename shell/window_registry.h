// The program's windows: a window loads when it is first shown, stays loaded
// while hidden, and its close box unloads it, so that the next showing loads
// it afresh.
#pragma once

#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QString>
#include <functional>

namespace corvalen {

// A top-level window of the program, named as the rest of the program knows
// it ("Form1", "Form11", ...).
class Form : public QMainWindow {
  Q_OBJECT

 public:
  explicit Form(const QString& name, QWidget* parent = nullptr);

  // The window's unload handler: runs once when its close box unloads it and
  // at the shut-down. Windows write their settings and return to the main
  // menu here.
  virtual void Unload() {}

  // Asked before the window unloads by its close box, and before the
  // shut-down unloads it, while it may still stay: a window holding work
  // that the unloading would throw away asks the user what to do with it.
  // False keeps the window, and the program, as they were.
  virtual bool ReadyToUnload() { return true; }

  // Asked before a loaded window shows again, whether it was hidden or is
  // in sight: a window that can't be had now says why and answers false,
  // and stays as it is, as a window that refuses to load does.
  virtual bool ReadyToShow() { return true; }

  // Fixes the window's size from its designed outer size in twips, grown
  // where the controls of its inner area need more room.
  void FixSize(double outerWidth, double outerHeight);

  // No window offers the menu of its toolbars (a right click on the menu
  // bar or a toolbar): nothing may hide a toolbar.
  QMenu* createPopupMenu() override { return nullptr; }

 protected:
  void closeEvent(QCloseEvent* event) override;
};

class Windows {
 public:
  using Factory = std::function<Form*()>;

  static Windows& Instance();

  void Register(const QString& name, Factory factory);
  bool IsRegistered(const QString& name) const { return factories_.contains(name); }

  // Shows a window modeless and makes it active, loading it first when it is
  // not loaded. During the shut-down nothing is shown. None when the window
  // refuses to load or to show again: the caller then stays where it is.
  Form* Show(const QString& name);
  Form* Loaded(const QString& name) const;
  template <class T>
  T* Get(const QString& name) const {
    return qobject_cast<T*>(Loaded(name));
  }
  QStringList LoadedNames() const;

  // Runs the window's unload handler and destroys it.
  void Unload(Form* form);

  // Asks every loaded window but `asking` whether it may unload, in load
  // order; false at the first that may not.
  bool ReadyToShutDown(const Form* asking = nullptr) const;

  // Unloads every loaded window, each handler once; what the handlers ask
  // to be shown is not shown. Then the program ends.
  void Shutdown();
  bool ShuttingDown() const { return shuttingDown_; }

  // How the program ends (tests replace it).
  void SetQuit(std::function<void()> quit) { quit_ = std::move(quit); }

  // Destroys every window without its handler and forgets the shut-down.
  void Reset();

 private:
  QMap<QString, Factory> factories_;
  QMap<QString, QPointer<Form>> loaded_;
  QStringList order_;  // load order
  bool shuttingDown_ = false;
  std::function<void()> quit_;
};

// Places a calculator window when it loads: at the top-left corner of the
// screen when the screen is under 600 pixels high, centred otherwise.
void PlaceWindow(QWidget* window);
// Centres a window on the screen or on another window.
void CentreOnScreen(QWidget* window);
void CentreOn(QWidget* window, QWidget* over);

// The width a window needs for its whole title in its caption bar: the
// title in the caption font, beside the icon and the buttons its flags ask
// for.
int TitleWidthNeeded(const QWidget* window);
// Widens a window (a dialog) too narrow for its title; its controls keep
// their places.
void WideEnoughForTitle(QWidget* window);

}  // namespace corvalen
