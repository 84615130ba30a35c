// The geometry workspace: a canvas of circles, lines and points with a
// toolbar of modes above it, the command panel of the mode shown, readouts of
// the mouse position and the view, and the working store "geometry.dat"
// behind it all.
#pragma once

#include <QMap>
#include <QPointF>
#include <QSize>
#include <array>
#include <memory>

#include "geometry/canvas/canvas.h"
#include "geometry/canvas/canvas_state.h"
#include "geometry/model/connect.h"
#include "geometry/model/store.h"
#include "geometry/workspace/geometry_settings.h"
#include "shell/calc_window.h"

class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace corvalen {
class ArrangedToolbar;
class RoundNumbersDialog;
}

namespace corvalen::geometry {

class ShowHideLists;

class Form17 : public CalcWindow, public CanvasHost {
  Q_OBJECT

 public:
  // `storeLock`: the working store's lock, which the workspace holds while
  // it is open (from its load, or its showing again, to its Exit or unload);
  // `store`: the workspace's own store, made for it as it opened. Without a
  // lock the workspace takes it, and makes its store, itself.
  explicit Form17(std::unique_ptr<FileLock> storeLock = nullptr, GeometryStore store = GeometryStore::Workspace());
  ~Form17() override;

  void Unload() override;
  // The close box and the shut-down ask first about a changed drawing.
  bool ReadyToUnload() override;
  // Shown again after its Exit, the workspace takes the store's lock again;
  // false, the user told, while another copy has the workspace of this
  // folder open.
  bool ReadyToShow() override;

  // --- What the rest of the workspace reads ---
  WorkspaceState& State() { return state_; }
  GeometryStore& Store() { return store_; }
  Canvas* Picture1() const { return picture1_; }
  // A toolbar button by its key ("Circle", "Line", ... "Delete").
  QAction* ToolbarButton(const QString& key) const { return buttons_.value(key); }
  // The mode frame shown: "Frame1", "Frame2", ...
  QGroupBox* ShownModeFrame() const;

  // Empties the workspace: store, tables, state, panel boxes and lists, the
  // default inch view.
  void NewStuff();
  // "&Place It": the step of the mode shown, then the fit.
  void PlaceIt();
  // CheckStuff: the store's records counted; "Connect" enabled from two on,
  // disabled at one, left as it is for none. Every count of the store goes
  // through it: the tails of Place It, Remove and the right button's press.
  void CheckStuff();
  // The toolbar's click, by the button's key.
  void ToolbarClick(const QString& key);
  // The normal layout of the drawing area for the window's size.
  void UsePBoxData();
  // The maximise button of the canvas: maximise or restore.
  void MaximiseCanvas();
  // The show, hide and delete lists (FillLists, ClearShowHide and the step
  // of "&Place It" in that mode).
  ShowHideLists& Lists() { return *lists_; }
  // True when the store holds a circle, a line or a point.
  bool HoldsEntities() const;

  // --- CanvasHost ---
  bool InchesChecked() const override;
  bool MillimetersChecked() const override;
  bool NoNumbersChecked() const override;
  bool CancelShown() const override;
  std::array<QString, 6> ConnectBoxTexts() const override;
  std::array<QString, 6> FilterListTexts() const override;
  bool ShowOnlyChosen() const override;
  void ConnectStat() override;
  void CommandCaptions() override;
  void ShowRefusal(const Refusal& refusal) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void BuildModeFrames(QWidget* central);
  // Places a row of readout labels (caption, or readout with its widest
  // text) so that none covers another.
  void SpaceReadouts(const QList<std::pair<const char*, QString>>& row);
  void BuildToolbar();
  void BuildMenus();
  void Load();
  void Exit();
  void ShowModeFrame(QGroupBox* frame);
  // Hides the removal and pick controls and lets "&Place It" work again.
  void EndSelection(bool hideCancel);

  // The canvas's mouse and keys.
  void CanvasPressed(Qt::MouseButton button, QPointF at);
  void CanvasMoved(Qt::MouseButtons buttons, QPointF at);
  void CanvasReleased(Qt::MouseButton button);
  void CanvasClicked();
  void CanvasDoubleClicked();
  void CanvasKey(int key);
  void RemoveSelected();
  void ToggleNoNumbers();

  // NewStuff without the store: tables and store are the caller's.
  void ClearWorkspace();

  // "&Place It" (place_it.cpp). A step returns false when it ended the
  // click (a message shown): no tail then.
  bool PlaceCircle();
  bool PlaceLine();
  bool PlacePoint();
  // A box holds one number, as its key rule takes it, that ends in a digit.
  static bool Complete(const QLineEdit* box);
  // The number the box's text begins with; 0 when none.
  static double Value(const QLineEdit* box);
  // A beep and the message; the box emptied when asked, then the focus.
  // Always false, for the steps to return.
  bool Refuse(QLineEdit* box, const QString& message, MsgIcon icon, bool empty);

  // Drawing files and units (drawing_commands.cpp).
  struct View {
    float left, top, width, height;
  };
  View SaveView() const;
  void RestoreView(const View& view);
  void SetUnitView(Unit unit);
  void ShowUnits(Unit unit);
  void ShowDrawingCaption(const QString& path);
  void OpenDrawing();
  // Save As; true when the drawing was saved.
  bool SaveDrawing();
  // True when the drawing differs from what it was at its last Open or Save
  // As (or when it was emptied); a store that can't be read counts as
  // changed, one lost to something outside the program as unchanged.
  bool DrawingChanged() const;
  // Before a command throws the drawing away: a changed drawing brings the
  // question "Save changes to the drawing?". True when the command may go
  // on: the drawing unchanged, saved (Yes), or given up (No); false for
  // Cancel, and for a Save As cancelled or failed.
  bool MayDiscardDrawing();
  void ChangeUnits(Unit to);

  // File > Print > Picture.
  void PrintPicture();
  // The toolbar's Change, and Timer1's restore after each load: the
  // arrangement of its buttons in the user's settings. The save returns why
  // the arrangement was not kept (empty when it was).
  QString SaveToolbarLayout();
  void RestoreToolbarLayout();


  // --- Constructions: the connect, circle-tangent and extension steps of
  // "&Place It", the candidates and their Keep buttons, the connect panel's
  // options, and the small handlers of the line, circle and crossing frames.
  // (form17_constructions.cpp)
 public:
  // Resets the Connect/To panel and every Keep control.
  void KillCaptions();
  // Leaves the current pick or construction and repaints.
  void CancelIt();
  // "&Place It" in the Connect, circle-tangent, extension and
  // show/hide/delete modes; false when another mode is shown.
  bool PlaceConstruction();

 private:
  void ConnectConstructionControls();
  bool ConnectStep();
  bool CircleTangentStep();
  bool ExtensionStep();
  void ConstructionTail();
  ConnectPanel ReadConnectPanel() const;
  void WriteConnectBoxes(const ConnectPanel& panel);
  void ClearConnectOptions();
  void EndPick();
  void OfferCandidates(const std::vector<int>& numbers, bool tangent);
  // The lines of a connection offered on the Keep buttons; a connection of
  // two points offers none and clears the panel.
  void OfferConnection(const ConnectPanel& panel, const std::vector<int>& numbers);
  // A construction about to offer its candidates replaces those still
  // waiting on the Keep buttons: they leave the store first.
  void DropWaitingCandidates();
  void KeepStuff();
  void KeepClicked(QPushButton* keep);
  void KeepAll();
  void CancelClicked();
  // Candidates waiting to be kept get copies of their Keep buttons under the
  // maximised canvas.
  void MirrorKeeps();
  void MirrorClicked(int position);
  void KindOptionClicked(int index);
  void Check1Clicked();
  void Check2Clicked();
  void Combo1Clicked();
  void Combo2Clicked();
  // FindAng: the two crossing lists from the store, each choosing again
  // what it showed (else its first item).
  void FindAng();
  // The box a refused connection names keeps the focus after the fit.
  QWidget* focusAfterTail_ = nullptr;
  // --- End of the constructions ---

  // "&Place It".
  // Edit > Round Numbers, Set Scroll Speed, Set Zoom Scale.
  void RndNum();
  void ScrollSpeed();
  void SetZoom();

  WorkspaceState state_;
  GeometryStore store_;
  // Held while the workspace is open, none after its Exit: another copy of
  // the program in this folder leaves the store alone meanwhile.
  std::unique_ptr<FileLock> storeLock_;
  GeometrySettings settings_;
  // The entities the last selection drag caught, each once: what Remove
  // deletes.
  Marks selection_;
  // The drawing as its last Open or Save As left it (or as emptied).
  std::vector<std::string> keptRecords_;
  Unit keptUnit_ = Unit::Inches;
  bool loaded_ = false;
  bool maximised_ = false;
  // The window's size as designed, the only one it takes unless maximised.
  QSize designedSize_;

  ArrangedToolbar* toolbar1_ = nullptr;
  QActionGroup* modes_ = nullptr;
  QMap<QString, QAction*> buttons_;
  QTimer* timer1_ = nullptr;

  Canvas* picture1_ = nullptr;
  PictureBox* picture2_ = nullptr;
  QList<QGroupBox*> modeFrames_;  // Frame1, 2, 3, 4, 8, 10, 12
  QMap<QString, QLineEdit*> texts_;
  QMap<QString, QLabel*> labels_;
  QMap<QString, QPushButton*> commands_;
  QMap<QString, QRadioButton*> options_;
  QMap<QString, QComboBox*> combos_;
  QCheckBox* check1_ = nullptr;
  QCheckBox* check2_ = nullptr;

  QAction* removeIt_ = nullptr;
  QAction* noNums_ = nullptr;
  QAction* inchTo_ = nullptr;
  QAction* mm_ = nullptr;
  QAction* saveAs_ = nullptr;

  std::unique_ptr<ShowHideLists> lists_;
  std::unique_ptr<RoundNumbersDialog> form24_;  // kept between uses

 public:
  // Controls by their names, for the rest of the workspace.
  QLineEdit* Text(const QString& name) const { return texts_.value(name); }
  QLabel* Label(const QString& name) const { return labels_.value(name); }
  QPushButton* Command(const QString& name) const { return commands_.value(name); }
  QRadioButton* Option(const QString& name) const { return options_.value(name); }
  QComboBox* Combo(const QString& name) const { return combos_.value(name); }
};

// Registers the workspace window with the program's windows.
void RegisterGeometryWindows();

}  // namespace corvalen::geometry
