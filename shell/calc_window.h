// The menu frame that the calculator windows share: File, Edit, Navigate,
// Units and Help, the shortcut keys, navigation between the windows, the
// external programs and the About window. A calculator builds its menus with
// these pieces and adds its own items and handlers.
#pragma once

#include <QKeySequence>
#include <QMap>
#include <QMenu>
#include <QString>
#include <functional>

#include "shell/conventions/units.h"
#include "shell/window_registry.h"

class QAction;
class QPushButton;

namespace corvalen {

class CalcWindow : public Form {
  Q_OBJECT

 public:
  CalcWindow(const QString& name, const QString& title);

  // The window's own title, which follows AppTitle in its caption.
  const QString& Title() const { return title_; }
  // A menu item or menu by its name.
  QAction* Item(const QString& name) const;
  QMenu* MenuNamed(const QString& name) const;

  // One navigation step: the settings written when asked, this window
  // hidden (it stays loaded) and the target shown.
  void NavigateTo(const QString& target, bool writeSettings);

 protected:
  // --- Building the menus ------------------------------------------------------
  QMenu* AddMenu(const QString& name, const QString& caption);
  QMenu* AddSubmenu(QMenu* parent, const QString& name, const QString& caption);
  QAction* AddItem(QMenu* menu, const QString& name, const QString& caption, const QKeySequence& key,
                   std::function<void()> handler);
  QAction* AddSeparator(QMenu* menu, const QString& name = QString());

  // The Navigate menu: the other calculators and the main menu (F2 to F9),
  // a separator, "Windows Calculator" (F1) and "Convert" (Ctrl+F1). `names`
  // gives the item names that differ from the usual ones ("TriR", "Obl",
  // "BoltHoles", "Sines", "Poly", "Geometry", "SpdFd", "Menu"), by window
  // name, and the name of the separator under "separator"; `writeSettingsFor` lists
  // the targets before which the window writes its settings.
  QMenu* AddNavigateMenu(const QMap<QString, QString>& names, const QStringList& writeSettingsFor,
                         const QString& menuName = QStringLiteral("Navigate"));

  // The Units menu: "Inches To" > "Millimeters" (Ctrl+M), a separator,
  // "Millimeters To" > "Inches" (Ctrl+I).
  struct UnitItems {
    QMenu* menu = nullptr;
    QMenu* inches = nullptr;          // "Inches To"
    QAction* toMillimeters = nullptr; // "Millimeters"
    QMenu* millimeters = nullptr;     // "Millimeters To"
    QAction* toInches = nullptr;      // "Inches"
  };
  UnitItems AddUnitsMenu(std::function<void()> toMillimeters, std::function<void()> toInches);
  // Sets the enabled states of the Units items from the window's state.
  void ShowUnits(const UnitsState& state);
  // Pops the Units menu up at the mouse.
  void PopUpUnits();
  const UnitItems& Units() const { return units_; }

  // Help > About (F12).
  QMenu* AddHelpMenu(const QString& menuName = QStringLiteral("Hlp"),
                     const QString& aboutCaption = QStringLiteral("About"));

  // Enables `paste` whenever `edit` opens, exactly when the clipboard holds
  // text.
  void PasteFollowsClipboard(QMenu* edit, QAction* paste);

  // Writes the window's settings file; windows with one override it.
  virtual void SaveSettings() {}

  // Hides the window and shows the main menu.
  void ReturnToMenu(bool writeSettings);

  // The button that Enter presses in any control of the window but another
  // button.
  void SetDefaultButton(QPushButton* button) { defaultButton_ = button; }

 public:
  QPushButton* DefaultButton() const { return defaultButton_; }

 private:
  QString title_;
  UnitItems units_;
  QPushButton* defaultButton_ = nullptr;
};

// The usual navigation targets: window name, caption and key.
struct NavigationTarget {
  QString form;
  QString itemName;
  QString caption;
  QKeySequence key;
};
const QList<NavigationTarget>& NavigationTargets();

}  // namespace corvalen
