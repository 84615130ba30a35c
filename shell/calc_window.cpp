/*
 * Builds the menu frame that the calculator windows share: menus and items with window-wide
 * shortcuts, the move from one window to another, the Units menu and its state, the figure boxes
 * and the status panes. Menus, items and named separators carry object names, and Item and
 * MenuNamed find them later by those names. The first window constructed installs one
 * application-wide event filter. The filter sends keys typed in a child control of a CalcWindow to
 * the window's menu actions, and sends Enter to the focused button or the default button.
 * ShowUnits and PopUpUnits do nothing until AddUnitsMenu has filled units_.
 */
#include "calc_window.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>

#include "shell/about_window.h"
#include "shell/platform/picture_box.h"
#include "shell/platform/system.h"
#include "shell/platform/twips.h"
#include "shell/program_state.h"
#include "shell/value_boxes.h"

namespace corvalen {
namespace {

// Lets a menu shortcut of a calculator window reach its command while an
// input box has the focus (a line edit would take Ctrl+C and Ctrl+V for
// itself), and keeps the keys of disabled items from the box. Only the
// paste keys stay with a box or list that takes typing (PasteKeyBox).
class ShortcutFilter : public QObject {
 public:
  // Returning true consumes the event and false lets it reach the control. Only ShortcutOverride
  // and KeyPress events on a child widget of a CalcWindow are examined; events on the window
  // itself pass untouched.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;
    auto* window = qobject_cast<CalcWindow*>(widget->window());
    if (!window || widget == window) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Enter presses the window's default button, unless a button has the
    // focus: then it presses that one.
    if (event->type() == QEvent::KeyPress && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        key->modifiers() == Qt::NoModifier) {
      // A focused push button is clicked itself, so Enter on it never falls through to the default
      // button.
      if (auto* button = qobject_cast<QPushButton*>(widget)) {
        button->click();
        return true;
      }
      // With no default button, or a disabled one, Enter goes on to the control as usual.
      if (QPushButton* def = window->DefaultButton(); def && def->isEnabled()) {
        def->click();
        return true;
      }
      return false;
    }
    // The key combination includes the modifiers, so it matches only an identical shortcut:
    // Ctrl+Shift+C does not match Ctrl+C.
    const QKeySequence pressed(key->keyCombination());
    // Covers every QAction under the window, menu items included. When two actions share a
    // shortcut, the first one found decides.
    for (QAction* action : window->findChildren<QAction*>()) {
      if (action->shortcut().isEmpty() || action->shortcut() != pressed) continue;
      // A paste key in a box or list one types in pastes there, at the
      // caret, whatever the item of that key does.
      if (QLineEdit* box = key->matches(QKeySequence::Paste) ? window->PasteKeyBox(widget) : nullptr) {
        // Qt sends ShortcutOverride before the shortcut system acts. Accepting it delivers the key
        // as a KeyPress to the control instead, and this filter then catches that KeyPress in the
        // else branch.
        if (event->type() == QEvent::ShortcutOverride) {
          event->accept();  // taken by the box: the item's shortcut does not run
        } else {
          window->PasteAtCaret(box);
        }
        return true;
      }
      if (event->type() == QEvent::ShortcutOverride) {
        // For a disabled item the control may claim the key. The KeyPress that follows is then
        // swallowed below without effect.
        if (!action->isEnabled()) return false;
        // Ignoring the override leaves the key to Qt's shortcut map, which triggers the item
        // through its WindowShortcut context.
        event->ignore();  // not taken by the box: the shortcut runs
        return true;
      }
      // The key reached the box after all: an enabled item's command runs, a
      // disabled item's key does nothing.
      if (action->isEnabled()) action->trigger();
      // The key is consumed even when the item is disabled, so the control never acts on it.
      return true;
    }
    // A key that matches no item's shortcut goes on to the control.
    return false;
  }
};

// The filter is created on the first call and reused by every later window; it is never deleted.
void InstallShortcutFilter() {
  static ShortcutFilter* filter = nullptr;
  if (!filter) {
    filter = new ShortcutFilter;
    qApp->installEventFilter(filter);
  }
}

}  // namespace

// Built once on first use and kept for the program's life. The order of the entries is the order
// of the Navigate menu, and the entry whose form matches a window's objectName is left out of that
// window's menu.
const QList<NavigationTarget>& NavigationTargets() {
  static const QList<NavigationTarget> targets = {
      {QStringLiteral("Form1"), QStringLiteral("TriR"), QStringLiteral("Right Triangles"), QKeySequence(Qt::Key_F2)},
      {QStringLiteral("Form2"), QStringLiteral("Obl"), QStringLiteral("Oblique Triangles"), QKeySequence(Qt::Key_F3)},
      {QStringLiteral("Form8"), QStringLiteral("BoltHoles"), QStringLiteral("Bolt Circles"), QKeySequence(Qt::Key_F4)},
      {QStringLiteral("Form12"), QStringLiteral("Sines"), QStringLiteral("Sine Plates"), QKeySequence(Qt::Key_F5)},
      {QStringLiteral("Form16"), QStringLiteral("Poly"), QStringLiteral("Polygons"), QKeySequence(Qt::Key_F6)},
      {QStringLiteral("Form17"), QStringLiteral("Geometry"), QStringLiteral("Geometry"), QKeySequence(Qt::Key_F7)},
      {QStringLiteral("Form19"), QStringLiteral("SpdFd"), QStringLiteral("Speeds + Feeds"), QKeySequence(Qt::Key_F8)},
      {QStringLiteral("Form11"), QStringLiteral("Menu"), QStringLiteral("Menu"), QKeySequence(Qt::Key_F9)},
  };
  return targets;
}

// Caption(title) builds the visible caption, while title_ keeps the bare title for Title.
CalcWindow::CalcWindow(const QString& name, const QString& title, bool resizable) : Form(name), title_(title) {
  setWindowTitle(Caption(title));
  // A window of fixed size has a minimise button and a close box but no
  // maximise button: said by the window's flags, not only by its fixed size.
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
  // CustomizeWindowHint keeps only the title-bar buttons whose hints are listed, so the maximise
  // button appears only when its hint is added here.
  if (resizable) flags |= Qt::WindowMaximizeButtonHint;
  setWindowFlags(flags);
  // Called by every constructor, but only the first call installs anything.
  InstallShortcutFilter();
}

// Actions are searched before menus, so a name shared by an item and a menu yields the item. A
// menu found by name yields its menuAction, which enables or disables the whole submenu.
QAction* CalcWindow::Item(const QString& name) const {
  for (QAction* a : findChildren<QAction*>())
    if (a->objectName() == name) return a;
  if (QMenu* m = MenuNamed(name)) return m->menuAction();
  return nullptr;
}

QMenu* CalcWindow::MenuNamed(const QString& name) const { return findChild<QMenu*>(name); }

QMenu* CalcWindow::AddMenu(const QString& name, const QString& caption) {
  QMenu* menu = menuBar()->addMenu(caption);
  menu->setObjectName(name);
  // The menu's action gets the same name, so Item finds a menu among the plain actions too.
  menu->menuAction()->setObjectName(name);
  return menu;
}

QMenu* CalcWindow::AddSubmenu(QMenu* parent, const QString& name, const QString& caption) {
  QMenu* menu = parent->addMenu(caption);
  menu->setObjectName(name);
  menu->menuAction()->setObjectName(name);
  return menu;
}

QAction* CalcWindow::AddItem(QMenu* menu, const QString& name, const QString& caption, const QKeySequence& key,
                             std::function<void()> handler) {
  QAction* a = menu->addAction(caption);
  a->setObjectName(name);
  if (!key.isEmpty()) {
    a->setShortcut(key);
    // WindowShortcut makes the key act while any widget of this window has the focus, and not from
    // other windows.
    a->setShortcutContext(Qt::WindowShortcut);
  }
  // With an empty handler the item is created but does nothing when triggered.
  if (handler) connect(a, &QAction::triggered, this, [handler] { handler(); });
  // Shortcuts of items in the menus act whether or not the menu is open.
  addAction(a);
  return a;
}

QAction* CalcWindow::AddSeparator(QMenu* menu, const QString& name) {
  QAction* a = menu->addSeparator();
  // An unnamed separator cannot be found later by Item.
  if (!name.isEmpty()) a->setObjectName(name);
  return a;
}

void CalcWindow::NavigateTo(const QString& target, bool writeSettings) {
  // Settings are written before the switch, even if the target then fails to open.
  if (writeSettings) SaveSettings();
  // A window that refuses to open leaves this one where it is.
  if (Windows::Instance().Show(target)) hide();
}

// The close path always writes the settings before returning to the main menu.
void CalcWindow::Unload() { ReturnToMenu(true); }

void CalcWindow::ReturnToMenu(bool writeSettings) { NavigateTo(QStringLiteral("Form11"), writeSettings); }

QMenu* CalcWindow::AddFileMenu(const FileMenuNames& names, std::function<void()> open, std::function<void()> saveAs,
                               const QList<MenuItem>& printItems, const MenuItem& exit) {
  QMenu* file = AddMenu(names.menu, QStringLiteral("&File"));
  AddItem(file, names.open, QStringLiteral("Open"), QKeySequence(Qt::CTRL | Qt::Key_O), std::move(open));
  AddItem(file, names.saveAs, QStringLiteral("Save As"), QKeySequence(Qt::CTRL | Qt::Key_S), std::move(saveAs));
  AddSeparator(file, names.breakAfterSave);
  // Without a print submenu name, the print items sit directly in File between the two separators.
  QMenu* print = names.print.isEmpty() ? file : AddSubmenu(file, names.print, names.printCaption);
  for (const MenuItem& item : printItems) AddItem(print, item.name, item.caption, item.key, item.handler);
  AddSeparator(file, names.breakBeforeExit);
  AddItem(file, exit.name, exit.caption, exit.key, exit.handler);
  return file;
}

QMenu* CalcWindow::AddEditMenu(const QString& separatorName, const QString& menuName) {
  QMenu* edit = AddMenu(menuName, QStringLiteral("&Edit"));
  AddItem(edit, QStringLiteral("Copy"), QStringLiteral("Copy"), QKeySequence(Qt::CTRL | Qt::Key_C),
          [this] { CopyFocusedBox(); });
  // The Paste item is also kept in paste_, and its enabled state is refreshed each time Edit
  // opens.
  PasteFollowsClipboard(edit, AddItem(edit, QStringLiteral("Paste"), QStringLiteral("Paste"),
                                      QKeySequence(Qt::CTRL | Qt::Key_V), [this] { PasteIntoFocusedBox(); }));
  if (!separatorName.isEmpty()) AddSeparator(edit, separatorName);
  return edit;
}

QMenu* CalcWindow::AddNavigateMenu(const QMap<QString, QString>& names, const QStringList& writeSettingsFor,
                                   const QString& menuName, const QMap<QString, QString>& captions) {
  QMenu* nav = AddMenu(menuName, QStringLiteral("&Navigate"));
  for (const NavigationTarget& t : NavigationTargets()) {
    // A window never lists itself: "Form2" gets seven targets, F3 among them missing.
    if (t.form == objectName()) continue;
    const QString item = names.value(t.form, t.itemName);
    const bool write = writeSettingsFor.contains(t.form);
    const QString form = t.form;
    // The form name and the write flag are captured by value for each item's handler.
    AddItem(nav, item, captions.value(t.form, t.caption), t.key, [this, form, write] { NavigateTo(form, write); });
  }
  // Without a "separator" key the separator is left unnamed.
  AddSeparator(nav, names.value(QStringLiteral("separator")));
  AddItem(nav, QStringLiteral("WinCalc"), captions.value(QStringLiteral("WinCalc"), QStringLiteral("Windows Calculator")),
          QKeySequence(Qt::Key_F1),
          [this] { StartExternalProgram(this, QStringLiteral("CALC.EXE")); });
  AddItem(nav, QStringLiteral("Convert"), captions.value(QStringLiteral("Convert"), QStringLiteral("Convert")),
          QKeySequence(Qt::CTRL | Qt::Key_F1),
          [this] { StartExternalProgram(this, QStringLiteral("Convert.exe")); });
  return nav;
}

CalcWindow::UnitItems CalcWindow::AddUnitsMenu(std::function<void()> toMillimeters, std::function<void()> toInches,
                                               const UnitMenuNames& names) {
  // The pointers stay in units_ for ShowUnits and PopUpUnits; the caller receives a copy of them.
  units_.menu = AddMenu(names.menu, QStringLiteral("&Units"));
  units_.inches = AddSubmenu(units_.menu, names.inches, QStringLiteral("Inches To"));
  units_.toMillimeters = AddItem(units_.inches, names.toMillimeters, QStringLiteral("Millimeters"),
                                 QKeySequence(Qt::CTRL | Qt::Key_M), std::move(toMillimeters));
  AddSeparator(units_.menu, names.separator);
  units_.millimeters = AddSubmenu(units_.menu, names.millimeters, QStringLiteral("Millimeters To"));
  units_.toInches = AddItem(units_.millimeters, names.toInches, QStringLiteral("Inches"),
                            QKeySequence(Qt::CTRL | Qt::Key_I), std::move(toInches));
  return units_;
}

void CalcWindow::ShowUnits(const UnitsState& s) {
  // Before AddUnitsMenu the pointers are null, so nothing is touched.
  if (!units_.menu) return;
  // Disabling a submenu's menuAction greys out the whole "Inches To" entry with its item.
  units_.inches->menuAction()->setEnabled(s.inchesTo);
  units_.toMillimeters->setEnabled(s.inchesToMillimeters);
  units_.millimeters->menuAction()->setEnabled(s.millimetersTo);
  units_.toInches->setEnabled(s.millimetersToInches);
}

void CalcWindow::PopUpUnits() {
  if (units_.menu) units_.menu->popup(QCursor::pos());
}

// Picture2 is created first, so Picture1, a later sibling at the same place, is drawn above it.
CalcWindow::Figure CalcWindow::AddFigure(QWidget* parent, double left, double top, double width, double height) {
  Figure figure;
  figure.picture2 = new PictureBox(parent);
  figure.picture2->setObjectName(QStringLiteral("Picture2"));
  PlaceTwips(figure.picture2, left, top, width, height);
  figure.picture2->hide();

  figure.picture1 = new PictureBox(parent);
  figure.picture1->setObjectName(QStringLiteral("Picture1"));
  PlaceTwips(figure.picture1, left, top, width, height);
  // Only a right button release on the visible figure pops up the Units menu.
  connect(figure.picture1, &PictureBox::mouseReleased, this, [this](Qt::MouseButton button) {
    if (button == Qt::RightButton) PopUpUnits();
  });
  return figure;
}

QMenu* CalcWindow::AddHelpMenu(const QString& menuName, const QString& aboutCaption, const QString& aboutName) {
  QMenu* help = AddMenu(menuName, QStringLiteral("&Help"));
  AddItem(help, aboutName, aboutCaption, QKeySequence(Qt::Key_F12), [this] { ShowAbout(this); });
  return help;
}

QLabel* CalcWindow::AddStatusPane(int number, const QString& designText, bool formula) {
  // Naming the bar and removing its grip is repeated for every pane, to the same effect.
  statusBar()->setObjectName(QStringLiteral("StatusBar1"));
  statusBar()->setSizeGripEnabled(false);
  auto* pane = new QLabel(designText, statusBar());
  pane->setObjectName(QStringLiteral("Panel%1").arg(number));
  pane->setTextFormat(Qt::PlainText);
  pane->setFrameShape(QFrame::Panel);
  pane->setFrameShadow(QFrame::Sunken);
  // Fixed value panes keep the width of their text, while the formula pane, with stretch 1 below,
  // takes the space left over.
  pane->setSizePolicy(formula ? QSizePolicy::Preferred : QSizePolicy::Fixed, QSizePolicy::Preferred);
  ElideWhenCut(pane);
  statusBar()->addWidget(pane, formula ? 1 : 0);
  return pane;
}

// The window is measured once with the worst-case texts and then widened by the missing amount.
void CalcWindow::MakeRoomForFormulas(QLabel* formulaPane, const QStringList& formulas, const QList<QLabel*>& valuePanes,
                                     const QStringList& widestValues) {
  const QFontMetrics metrics = formulaPane->fontMetrics();
  QString longest;
  for (const QString& f : formulas)
    if (metrics.horizontalAdvance(f) > metrics.horizontalAdvance(longest)) longest = f;

  // The bar laid out with the widest texts, then given its own texts back.
  QList<QLabel*> panes = valuePanes;
  panes << formulaPane;
  QStringList texts = widestValues;
  texts << longest;
  QStringList kept;
  QList<bool> hidden;
  for (qsizetype i = 0; i < panes.size(); ++i) {
    kept << panes[i]->text();
    hidden << panes[i]->isHidden();
    // A pane with no matching entry in widestValues is measured with empty text. Hidden panes are
    // shown for the moment, so their width counts too.
    panes[i]->setText(i < texts.size() ? texts[i] : QString());
    panes[i]->setHidden(false);
  }
  // Without invalidating the layouts, minimumSizeHint could still reflect the old texts.
  for (QLayout* layout : statusBar()->findChildren<QLayout*>()) layout->invalidate();
  const int needed = statusBar()->minimumSizeHint().width();
  for (qsizetype i = 0; i < panes.size(); ++i) {
    // Each pane gets back its text and its hidden state before anything is resized.
    panes[i]->setText(kept[i]);
    panes[i]->setHidden(hidden[i]);
  }

  QWidget* inner = centralWidget();
  // Without a central widget, or when the bar already fits, the window stays as it is.
  if (!inner || needed <= width()) return;
  // The controls keep their places to one another, in the middle.
  const int extra = needed - width();
  // For example, with needed 620 and width 560, extra is 60: the inner widget grows by 60 and each
  // direct child moves right by 30. An odd extra such as 61 still moves each child by 30.
  inner->setFixedWidth(inner->width() + extra);
  for (QWidget* control : inner->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    control->move(control->x() + extra / 2, control->y());
  adjustSize();
  // The window is fixed at its new size hint, so the extra width stays.
  setFixedSize(sizeHint());
}

void CalcWindow::PasteFollowsClipboard(QMenu* edit, QAction* paste) {
  paste_ = paste;
  // The item is enabled just before the menu shows, exactly when ClipboardHasText is true at that
  // moment.
  connect(edit, &QMenu::aboutToShow, paste, [paste] { paste->setEnabled(ClipboardHasText()); });
}

}  // namespace corvalen
