// A toolbar whose buttons the user arranges, as a desktop toolbar does: a
// double click on its empty part, or "Customize Toolbar..." in its context
// menu, opens the modal dialog "Customize Toolbar", where buttons are added,
// removed, moved and put back as created, each change taking effect on the
// toolbar at once. The arrangement is kept in the user's settings.
#pragma once

#include <QDialog>
#include <QIcon>
#include <QString>
#include <QToolBar>
#include <functional>
#include <vector>

#include "shell/conventions/toolbar_arrangement.h"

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
// enabled only where it can act. Each change is handed to `apply` at once;
// closing the dialog, however it is closed, only closes it.
class CustomizeToolbarDialog : public QDialog {
  Q_OBJECT

 public:
  // `buttons`: every button of the toolbar, in the order created; `created`
  // and `current`: the toolbar's arrangement as created and as it is.
  CustomizeToolbarDialog(std::vector<ToolbarButtonEntry> buttons, ToolbarArrangement created,
                         ToolbarArrangement current, QSize iconSize,
                         std::function<void(const ToolbarArrangement&)> apply, QWidget* parent = nullptr);

  const ToolbarArrangement& Arrangement() const { return arrangement_; }

 private:
  void Fill();
  void Add();
  void Remove();
  void Move(int by);
  void Reset();
  void Changed(int currentRow);
  void UpdateButtons();
  QListWidgetItem* Entry(const QString& key) const;
  size_t Separators() const;

  std::vector<ToolbarButtonEntry> buttons_;
  std::vector<std::string> keys_;
  ToolbarArrangement created_;
  ToolbarArrangement arrangement_;
  QSize iconSize_;
  std::function<void(const ToolbarArrangement&)> apply_;
  QListWidget* available_;
  QListWidget* current_;
  QPushButton* add_;
  QPushButton* remove_;
  QPushButton* moveUp_;
  QPushButton* moveDown_;
  QPushButton* reset_;
};

// A toolbar of buttons with keys that the user arranges with the dialog
// above. Its buttons are actions that live on while off the toolbar: they
// keep their state (enabled, checked, their group) and show it again when
// put back. A change the user makes is reported by `changed`.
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

  // Where the dialog opens: the window places it (on itself, say) before it
  // shows; without one it opens where the system puts it.
  void SetDialogPlacement(std::function<void(QWidget* dialog)> place) { place_ = std::move(place); }
  // Opens the dialog, modal, and returns when it is closed.
  void Customize();

  // The arrangement kept in the user's settings of `application` under
  // `organization`, as the value `name`. The save writes nothing where the
  // settings can't be read (OpenSettings). The restore leaves the toolbar
  // as it is where nothing is kept, the settings can't be read, or what is
  // kept is no arrangement of this toolbar (ReadToolbarArrangement): text
  // of another form, an unknown key, a key twice, or a value of another
  // kind than text.
  void SaveArrangement(const QString& organization, const QString& application, const QString& name) const;
  void RestoreArrangement(const QString& organization, const QString& application, const QString& name);

 signals:
  // The user has changed the arrangement (in the dialog).
  void changed();

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  std::vector<std::string> Keys() const;

  std::vector<QAction*> buttons_;  // in the order created
  std::vector<QAction*> separators_;
  ToolbarArrangement created_;
  std::function<void(QWidget*)> place_;
};

}  // namespace corvalen
