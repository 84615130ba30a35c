// A toolbar whose buttons the user arranges, as a desktop toolbar does: a
// double click on its empty part, or "Customize Toolbar..." in its context
// menu, opens the modal dialog "Customize Toolbar" below the toolbar, where
// buttons are added, removed, moved and put back as created, each change
// taking effect on the toolbar at once. The arrangement is kept in the
// user's settings; one that can't be kept is said so in the dialog.
#pragma once

#include <QDialog>
#include <QIcon>
#include <QString>
#include <QToolBar>
#include <functional>
#include <vector>

#include "shell/conventions/toolbar_arrangement.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace corvalen {

// A button of a toolbar as the dialog shows it.
struct ToolbarButtonEntry {
  QString key;
  QIcon icon;
  QString tip;
};

// The "Customize Toolbar" dialog (objectName "CustomizeToolbar"): the list
// `Available` (the separator, which may be added again and again, then the
// buttons not on the toolbar, in the order created) and the list `Current`
// (the toolbar's entries in order), with the buttons `Add` (the chosen
// available entry after the chosen current one, or at the end), `Remove`,
// `MoveUp`, `MoveDown`, `Reset` (the toolbar as created) and `Close`, each
// enabled only where it can act. Enter or a double click on an entry of
// Available adds it, on an entry of Current removes it. The entry that looks
// chosen in a list is the one chosen. A button that turns grey while it has
// the focus hands it to the list it acts on. Each change is handed to
// `apply` at once; closing the dialog, however it is closed, only closes it.
class CustomizeToolbarDialog : public QDialog {
  Q_OBJECT

 public:
  // `buttons`: every button of the toolbar, in the order created; `created`
  // and `current`: the toolbar's arrangement as created and as it is.
  // `apply` shows an arrangement and keeps it; it returns why it could not
  // be kept (empty when it was), which the line `NotKept` under the lists
  // then says until a change is kept.
  CustomizeToolbarDialog(std::vector<ToolbarButtonEntry> buttons, ToolbarArrangement created,
                         ToolbarArrangement current, QSize iconSize,
                         std::function<QString(const ToolbarArrangement&)> apply, QWidget* parent = nullptr);

  const ToolbarArrangement& Arrangement() const { return arrangement_; }

 private:
  void Fill();
  void Add();
  void Remove();
  void Move(int by);
  void Reset();
  void Changed(int currentRow);
  void UpdateButtons();
  bool eventFilter(QObject* watched, QEvent* event) override;
  QListWidgetItem* Entry(const QString& key) const;
  size_t Separators() const;

  std::vector<ToolbarButtonEntry> buttons_;
  std::vector<std::string> keys_;
  ToolbarArrangement created_;
  ToolbarArrangement arrangement_;
  QSize iconSize_;
  std::function<QString(const ToolbarArrangement&)> apply_;
  QListWidget* available_;
  QListWidget* current_;
  QPushButton* add_;
  QPushButton* remove_;
  QPushButton* moveUp_;
  QPushButton* moveDown_;
  QPushButton* reset_;
  QLabel* notKept_;
};

// A toolbar of buttons with keys that the user arranges with the dialog
// above. Its buttons are actions that live on while off the toolbar: they
// keep their state (enabled, checked, their group) and show it again when
// put back. A change the user makes goes to the window's change handler.
class ArrangedToolbar : public QToolBar {
  Q_OBJECT

 public:
  explicit ArrangedToolbar(QWidget* parent = nullptr);

  // The toolbar as created, entry by entry from the left. `key` must be a
  // toolbar key (IsToolbarKey), one for each button.
  QAction* AddButton(const QString& key, const QIcon& icon, const QString& tip);
  void AddSeparatorEntry();

  QAction* Button(const QString& key) const;
  ToolbarArrangement Arrangement() const;
  const ToolbarArrangement& CreatedArrangement() const { return created_; }
  // Shows the entries of `arrangement`, which must be one of this
  // toolbar's (IsToolbarArrangement). Not a change of the user's.
  void Arrange(const ToolbarArrangement& arrangement);

  // The window's Change: called after each change the user makes in the
  // dialog, it keeps the arrangement and returns why it could not (empty
  // when it did), for the dialog to say.
  void SetChangeHandler(std::function<QString()> handler) { changeHandler_ = std::move(handler); }
  // Opens the dialog, modal, below the toolbar (above it where the screen
  // has no room below), whole on the screen's area for windows, placed so
  // again each time it grows or shrinks; returns when it is closed.
  void Customize();

  // The arrangement kept in the user's settings of `application` under
  // `organization`, as the value `name`. The save writes nothing where the
  // settings can't be read (OpenSettings), and returns why the arrangement
  // was not kept, naming the file (SettingsErrorMessage); empty when it
  // was. The restore leaves the toolbar as it is where nothing is kept, the
  // settings can't be read, or what is kept is no arrangement of this
  // toolbar (ReadToolbarArrangement): text of another form, an unknown key,
  // a key twice, or a value of another kind than text.
  QString SaveArrangement(const QString& organization, const QString& application, const QString& name) const;
  void RestoreArrangement(const QString& organization, const QString& application, const QString& name);

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  std::vector<std::string> Keys() const;

  std::vector<QAction*> buttons_;  // in the order created
  std::vector<QAction*> separators_;
  ToolbarArrangement created_;
  std::function<QString()> changeHandler_;
};

}  // namespace corvalen
