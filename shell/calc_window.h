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
#include <optional>
#include <string>
#include <vector>

#include "shell/files/input_file.h"
#include "shell/files/text_file.h"
#include "shell/conventions/units.h"
#include "shell/platform/messages.h"
#include "shell/window_registry.h"

class QAction;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace corvalen {

class PictureBox;

// The names of a calculator's File menu and its items that differ between
// the windows.
struct FileMenuNames {
  QString menu;                                      // "Tri", "Files", "File"
  QString open = QStringLiteral("OPenFile");         // or "OpenFile"
  QString saveAs = QStringLiteral("SaveFileAs");
  QString breakAfterSave = QStringLiteral("break5");
  QString print;                                     // the submenu's name, or empty
  QString printCaption = QStringLiteral("Print");
  QString breakBeforeExit = QStringLiteral("break1");
};

// The names of a calculator's Units menu and its items.
struct UnitMenuNames {
  QString menu = QStringLiteral("Units");
  QString inches = QStringLiteral("Inches");
  QString toMillimeters = QStringLiteral("Inches2Millimeters");
  QString separator = QStringLiteral("break3");
  QString millimeters = QStringLiteral("Millimeters");
  QString toInches = QStringLiteral("Millimeters2Inches");
};

class CalcWindow : public Form {
  Q_OBJECT

 public:
  // A resizable window also has a maximise button.
  CalcWindow(const QString& name, const QString& title, bool resizable = false);

  // The window's own title, which follows AppTitle in its caption.
  const QString& Title() const { return title_; }
  // A menu item or menu by its name.
  QAction* Item(const QString& name) const;
  QMenu* MenuNamed(const QString& name) const;

  // The close box and the shut-down: the settings written, the window
  // hidden and the main menu shown.
  void Unload() override;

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

  // The File menu: Open (Ctrl+O) and Save As (Ctrl+S), a separator, the
  // print items, a separator, Exit (Ctrl+E). The names and captions that
  // differ between the windows are parameters. With a print menu name the
  // print items stand in a "Print" submenu; without one they stand in the
  // File menu itself.
  struct MenuItem {
    QString name;
    QString caption;
    QKeySequence key;
    std::function<void()> handler;
  };
  QMenu* AddFileMenu(const FileMenuNames& names, std::function<void()> open, std::function<void()> saveAs,
                     const QList<MenuItem>& printItems, const MenuItem& exit);
  // The Edit menu with Copy (Ctrl+C) and Paste (Ctrl+V) of the focused box,
  // Paste enabled by the clipboard, and a separator of the given name (none
  // when it is empty); the window adds its own items after them.
  QMenu* AddEditMenu(const QString& separatorName = QStringLiteral("break4"),
                     const QString& menuName = QStringLiteral("Edit"));

  // The Navigate menu: the other calculators and the main menu (F2 to F9),
  // a separator, "Windows Calculator" (F1) and "Convert" (Ctrl+F1). `names`
  // gives the item names that differ from the usual ones ("TriR", "Obl",
  // "BoltHoles", "Sines", "Poly", "Geometry", "SpdFd", "Menu"), by window
  // name, and the name of the separator under "separator"; `writeSettingsFor` lists
  // the targets before which the window writes its settings.
  // `captions` gives the captions that differ from the usual ones, by window
  // name, and those of the two programs under "WinCalc" and "Convert".
  QMenu* AddNavigateMenu(const QMap<QString, QString>& names, const QStringList& writeSettingsFor,
                         const QString& menuName = QStringLiteral("Navigate"),
                         const QMap<QString, QString>& captions = {});

  // The Units menu: "Inches To" > "Millimeters" (Ctrl+M), a separator,
  // "Millimeters To" > "Inches" (Ctrl+I). The item names are parameters.
  struct UnitItems {
    QMenu* menu = nullptr;
    QMenu* inches = nullptr;           // "Inches To"
    QAction* toMillimeters = nullptr;  // "Millimeters"
    QMenu* millimeters = nullptr;      // "Millimeters To"
    QAction* toInches = nullptr;       // "Inches"
  };
  UnitItems AddUnitsMenu(std::function<void()> toMillimeters, std::function<void()> toInches,
                         const UnitMenuNames& names = {});
  // Sets the enabled states of the Units items from the window's state.
  void ShowUnits(const UnitsState& state);
  // Pops the Units menu up at the mouse.
  void PopUpUnits();
  const UnitItems& Units() const { return units_; }

  // Help > About (F12).
  QMenu* AddHelpMenu(const QString& menuName = QStringLiteral("Hlp"),
                     const QString& aboutCaption = QStringLiteral("About"),
                     const QString& aboutName = QStringLiteral("About"));

  // Enables `paste` whenever `edit` opens, exactly when the clipboard holds
  // text. `paste` is the item that the boxes' focus enables and disables.
  void PasteFollowsClipboard(QMenu* edit, QAction* paste);

  // --- The status bar -----------------------------------------------------------
  // Pane `number` of the status bar ("Panel1", ...). A value pane (area,
  // perimeter, ...) is as wide as its text, so it keeps its width while a
  // formula shows beside it; the formula pane takes the rest of the bar.
  // The bar itself is "StatusBar1", without a size grip.
  QLabel* AddStatusPane(int number, const QString& designText, bool formula);
  // Widens the window where the longest of `formulas` would not show whole in
  // `formulaPane` beside the value panes holding `widestValues` (one text a
  // pane, in the order of `valuePanes`).
  void MakeRoomForFormulas(QLabel* formulaPane, const QStringList& formulas, const QList<QLabel*>& valuePanes,
                           const QStringList& widestValues);

  // --- The figure ------------------------------------------------------------------
  // Picture1, the figure, at its place in twips, with Picture2 under it: the
  // hidden box that Print > Picture draws on. A right click on the figure
  // pops up the Units menu.
  struct Figure {
    PictureBox* picture1 = nullptr;
    PictureBox* picture2 = nullptr;
  };
  Figure AddFigure(QWidget* parent, double left, double top, double width, double height);

  // --- The boxes of the window ---------------------------------------------------
  // A box that selects its whole text when the focus comes to it from
  // another control (not when the window or a closing menu or message gives
  // it back) and is then the box of Copy; an input box also of Paste, which
  // its focus enables (a value box's disables it).
  // A window without Copy and Paste passes `copyPaste` false: its boxes
  // select their whole text all the same, and leave FocusedBox alone.
  void WatchBox(QLineEdit* box, bool input, bool copyPaste = true);
  // A multi-line result box: its focus makes it the box of Copy, which takes
  // its selection, and keeps the selection as it is; Paste never writes it.
  void WatchBox(QPlainTextEdit* box);

  // --- The shared commands ------------------------------------------------------
  // Open: the file chosen with `filter` ("Right Triangle Files(*.rgt)|*.rgt")
  // and read whole; nothing when the dialog is cancelled; a message naming
  // the file when it is refused.
  // A file opened or saved shows its path in the caption at the next
  // calculation (ShowFileCaption), and the calculation after that shows the
  // window's own title again.
  struct OpenedFile {
    QString path;
    InputFileRead read;
  };
  // `groupValid` (when given) judges every group of the file whole.
  std::optional<OpenedFile> OpenInputFile(const char* filter, size_t groupSize,
                                          const std::function<bool(const std::string&)>& firstLineValid,
                                          const std::function<bool(const std::vector<std::string>&)>& groupValid = {});
  // Save As: refused with "The Form Has Not Been Completed!" while no result
  // is shown; writes the lines to the chosen file. False when refused,
  // cancelled or failed (a failure is reported).
  bool SaveInputFile(bool resultsShown, const char* filter, const std::vector<std::string>& lines,
                     MsgIcon notCompletedIcon = MsgIcon::Exclamation);
  // Print > Window and Print > Picture: refused with "Nothing to Print!"
  // while no result is shown; one document per copy. Print > Picture puts
  // the heading over the figure with the value boxes on it; `canvas` is the
  // hidden box it prints from.
  void PrintWindowCommand(bool resultsShown);
  // The caption of a calculation: AppTitle and the path of the file last
  // opened or saved, once; otherwise AppTitle and the window's title.
  void ShowFileCaption();
  void PrintPictureCommand(bool resultsShown, PictureBox* figure, PictureBox* canvas);
  // Copy and Paste act on the box named by FocusedBox, if it is one of this
  // window's watched boxes; Paste only into an input box, and only text.
  void CopyFocusedBox();
  void PasteIntoFocusedBox();
  // A unit command: a beep when this conversion is already in effect;
  // otherwise, when every input holds text and every length box a number,
  // the length boxes converted at full precision and the state moved. A
  // length box without a number leaves every box and the state as they
  // were: the caller's calculation, which follows, names that box.
  // `pattern` writes the converted values; `mustHold` names the boxes that
  // must hold text (every input box when empty). A length whose conversion
  // is past the range of a number converts nothing: the user is told, and
  // the result is false, for the caller not to calculate. With
  // `inchPlaces`, millimetres to inches writes the quotient as the window's
  // display rounding does (RoundTrim of its sign-position text to that many
  // places: "1." for 25.4 mm at 4 places) instead of after `pattern`.
  bool ConvertLengths(UnitsState& units, bool toMillimeters, const QList<QLineEdit*>& lengths,
                      const char* pattern = ".000000000000000", const QList<QLineEdit*>& mustHold = {},
                      std::optional<int> inchPlaces = std::nullopt);

  bool eventFilter(QObject* watched, QEvent* event) override;

  // Writes the window's settings file; windows with one override it.
  virtual void SaveSettings() {}
  // Hides the window and shows the main menu.
  void ReturnToMenu(bool writeSettings);

  // The button that Enter presses in any control of the window but another
  // button.
  void SetDefaultButton(QPushButton* button) { defaultButton_ = button; }

 public:
  QPushButton* DefaultButton() const { return defaultButton_; }

  // Where the paste keys paste while the focus is in `widget`: at the caret
  // of the input box that Paste acts on, or of a list one types in; none for
  // any other control, where they run the window's Paste into FocusedBox.
  QLineEdit* PasteKeyBox(QWidget* widget) const;
  // The clipboard's text pasted into that box over its selection at the
  // caret, under the box's rule; with no text on the clipboard, a beep.
  void PasteAtCaret(QLineEdit* box);

 private:
  QLineEdit* FocusedBoxOfWindow() const;

  QString title_;
  UnitItems units_;
  QPushButton* defaultButton_ = nullptr;
  QAction* paste_ = nullptr;
  QString pendingPath_;  // the file last opened or saved, for the next caption
  QList<QLineEdit*> watchedInputs_;
  QList<QLineEdit*> watchedValues_;
  QList<QPlainTextEdit*> watchedReports_;
  QList<QLineEdit*> watchedSelectOnly_;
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
