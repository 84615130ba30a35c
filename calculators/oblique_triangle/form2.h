// The oblique triangle calculator window.
#pragma once

#include <QString>
#include <array>

#include "calculators/oblique_triangle/oblique_solver.h"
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

// The oblique triangle window's number of decimal places ("1" to "15"); it
// outlives the window.
QString& OblRounding();

class Form2 : public CalcWindow {
  Q_OBJECT

 public:
  Form2();


  // Window state, for reading the window back.
  bool DisplayCurrent() const { return displayCurrent_; }
  bool ResultsShown() const { return resultsShown_; }
  const UnitsState& UnitState() const { return units_; }
  // The values as last displayed (the angles keep their computed values in
  // degrees-minutes-seconds mode), and the unrounded last solution.
  const OblTriangle& Working() const { return work_; }
  const OblTriangle& Result() const { return result_; }

  static constexpr const char* kSettingsFile = "aleno.ini";
  static constexpr const char* kFileFilter = "Oblique Triangle Files(*.obl)|*.obl";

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
  const KnownCase& CurrentCase() const;
  void CaseChanged();
  void Calculate();
  void NoSolution();
  void Failure(const QString& message);
  void ShowEmptyFigure();

  // The display.
  void ShowResult();
  void NotDegreesO();
  void DegreesO();
  void ShowValues(const std::array<QString, 6>& texts);
  void DrawOblique();
  void SmallObl();
  void DoLetters();
  void DoLetters2();
  void TransferText();
  void PrintAt(double x, double y, const QString& text, bool given);
  int Places() const;

  // Editing.
  void EditReaction();
  void ClearResults();
  void HidePanes();
  void ShowUnitsState();
  void FormulaPane(QLineEdit* box, OblQuantity quantity);

  // Menu and control handlers.
  void ToggleDms();
  void ToggleTextOn();
  void RoundNumbers();
  void SecondSolutionClicked();
  void OpenDmsDialog(int box, bool checked);
  void OpenFile();
  void ConvertUnits(bool toMillimeters);

  QGroupBox* frame1_ = nullptr;
  std::array<QLabel*, 3> labels_{};     // Label1-Label3
  std::array<QLineEdit*, 3> inputs_{};  // Text1-Text3
  QCheckBox* check1_ = nullptr;
  QCheckBox* check2_ = nullptr;
  QCheckBox* check3_ = nullptr;
  QComboBox* combo1_ = nullptr;
  QPushButton* command1_ = nullptr;
  PictureBox* picture1_ = nullptr;
  PictureBox* picture2_ = nullptr;
  QLabel* label4_ = nullptr;
  QLabel* label5_ = nullptr;
  // The value boxes by quantity (a, b, c, A, B, C): Text5, Text7, Text9,
  // Text8, Text4, Text6.
  std::array<QLineEdit*, 6> valueBoxes_{};
  std::array<QLabel*, 4> panes_{};  // area, height, perimeter, formula

  QAction* didmso_ = nullptr;
  QAction* shapeO_ = nullptr;
  QAction* textOn_ = nullptr;
  RoundNumbersDialog* form6_ = nullptr;

  bool displayCurrent_ = true;
  bool resultsShown_ = false;
  UnitsState units_;
  bool rewritingAngle_ = false;  // the calculation rewrites an angle text

  OblTriangle work_;
  OblTriangle result_;
};

void RegisterObliqueTriangleWindows();

}  // namespace corvalen
