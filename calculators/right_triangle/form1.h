// The right triangle calculator window.
#pragma once

#include <QString>
#include <array>

#include "calculators/right_triangle/right_solver.h"
#include "shell/calc_window.h"
#include "shell/conventions/units.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace corvalen {

class PictureBox;
class RoundNumbersDialog;

// The right triangle window's number of decimal places ("1" to "15"); it
// outlives the window.
QString& RightRounding();

class Form1 : public CalcWindow {
  Q_OBJECT

 public:
  Form1();


  // Window state, for the menu commands and for reading the window back.
  bool DisplayCurrent() const { return displayCurrent_; }
  bool ResultsShown() const { return resultsShown_; }
  const UnitsState& UnitState() const { return units_; }
  // The working values: the sides as last displayed (the angles after a
  // decimal display), and the unrounded last solution.
  const RightTriangle& Working() const { return work_; }
  const RightTriangle& Solved() const { return solved_; }

  // The settings file of the window.
  static constexpr const char* kSettingsFile = "alenr.ini";
  static constexpr const char* kFileFilter = "Right Triangle Files(*.rgt)|*.rgt";

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void SaveSettings() override;

 private:
  // Building.
  void BuildControls();
  void BuildMenus();
  void ReadSettings();
  void MakeRoomForFormulas();

  // The case list and the calculation.
  void CaseChanged();
  void Calculate();
  void NoSolution();
  // A step of the calculation that is no number within range: the message,
  // and no result on show.
  void Failure(CalcFailure failure);
  void ShowEmptyFigure();
  RightCase CurrentCase() const;

  // The display.
  void Redisplay();
  void ShowSolution(bool dms);
  void DrawTriangle();
  void SmallTriangle();
  void PlaceLetters();
  void PlaceLetters2();
  void TransferText();
  void PrintAt(double x, double y, const QString& text, bool bold, const QColor& color);
  // Bold red for a given value, regular black for a computed one.
  void PrintQuantity(double x, double y, const QString& text, RightQuantity q);
  bool Given(RightQuantity q) const;
  double Places() const;

  // Editing.
  void EditReset();
  void ClearResults();
  void HidePanes();
  void ShowUnitsState();
  void FormulaPane(QLineEdit* box, RightQuantity quantity);

  // Menu handlers.
  void ToggleDms();
  void ToggleTextOn();
  void ToggleShape();
  void RoundNumbers();
  void OpenFile();
  void ConvertUnits(bool toMillimeters);
  void OpenDmsDialog(bool checked);

  QGroupBox* frame1_ = nullptr;
  QLabel* inputLabel1_ = nullptr;
  QLabel* inputLabel2_ = nullptr;
  QLineEdit* text1_ = nullptr;
  QLineEdit* text2_ = nullptr;
  QComboBox* combo1_ = nullptr;
  QCheckBox* check1_ = nullptr;
  QPushButton* command1_ = nullptr;
  PictureBox* picture1_ = nullptr;
  PictureBox* picture2_ = nullptr;
  // Text3 (C), Text4 (B), Text5 (A), Text6 (c), Text7 (b), Text8 (a).
  std::array<QLineEdit*, 6> valueBoxes_{};
  std::array<QLabel*, 3> panes_{};

  QAction* didms_ = nullptr;
  QAction* shapeR_ = nullptr;
  QAction* textOn_ = nullptr;
  RoundNumbersDialog* form5_ = nullptr;

  bool displayCurrent_ = true;
  bool resultsShown_ = false;
  UnitsState units_;
  bool rewritingAngle_ = false;  // the calculation rewrites an angle text

  RightTriangle work_;
  RightTriangle solved_;
};

void RegisterRightTriangleWindows();

}  // namespace corvalen
