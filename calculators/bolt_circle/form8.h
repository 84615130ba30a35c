// The bolt circle calculator window.
#pragma once

#include <QString>
#include <array>
#include <string>

#include "calculators/bolt_circle/bolt_settings.h"
#include "calculators/bolt_circle/bolt_solver.h"
#include "shell/calc_window.h"
#include "shell/conventions/units.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace corvalen {

class PictureBox;
class ReportBox;
class RoundNumbersDialog;

// The bolt circle window's number of decimal places ("1" to "15"); it
// outlives the window.
QString& BoltRounding();

class Form8 : public CalcWindow {
  Q_OBJECT

 public:
  Form8();

  // Window state, for reading the window back.
  const UnitsState& UnitState() const { return units_; }
  // The report of the last calculation that got as far as its holes; it
  // outlives the report box's text.
  const std::string& BoltReport() const { return boltReport_; }
  const QString& BoltFormat() const { return boltFormat_; }

  static constexpr const char* kFileFilter = "Bolt Circle Files(*.bcf)|*.bcf";

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void SaveSettings() override;

 private:
  // Building.
  void BuildControls();
  void BuildMenus();
  void LoadSettings();
  void RoundEm();

  // The calculation.
  void Calculate();
  void Refuse(const BoltRefusal& refusal);
  void Fail(const QString& message);
  void ClearAnglesOnly();
  bool ConvertDegreeTexts();
  BoltZero Zero() const;
  BoltDirection Direction() const;
  std::array<std::string, 5> InputTexts() const;
  std::array<std::string, 4> LabelTexts() const;
  bool CentreDiameterAndCountFilled() const;
  void ShowUnitPane();

  // The figure.
  void DrawCircle();
  void DrawFirstHole(double start);
  // Holes 2 to `holes`, numbered up to the most numbered holes.
  void DrawHoles(int holes, double start, double spacing);

  // Editing.
  void InputChanged(int box);
  void LabelChanged(int box);
  bool LabelKey(QLineEdit* box, QKeyEvent* key);

  // Menu and control handlers.
  void AnglesOnlyClicked();
  void AddDmsClicked(bool checked);
  void ChooseZero(BoltZero zero);
  void ChooseDirection(BoltDirection direction);
  void ConventionalSystem();
  void RoundNumbers();
  void OpenFile();
  void SaveFileAs();
  void Print(bool picture, bool report);
  void ConvertUnits(bool toMillimeters);

  QLineEdit* Box(int n) const;  // Text1 to Text10 (Text6 is the report)

  std::array<QLineEdit*, 5> inputs_{};  // Text1-Text5
  std::array<QLineEdit*, 4> labels_{};  // Text7-Text10
  ReportBox* text6_ = nullptr;
  QCheckBox* check1_ = nullptr;
  QCheckBox* check2_ = nullptr;
  QPushButton* command1_ = nullptr;
  PictureBox* picture1_ = nullptr;
  PictureBox* picture2_ = nullptr;
  QLabel* label6_ = nullptr;
  QLabel* pane_ = nullptr;

  std::array<QAction*, 4> zeroItems_{};      // ThreeO, TwelveO, NineO, SixO
  std::array<QAction*, 2> directionItems_{};  // CCW, CW
  QAction* roundNumbers_ = nullptr;
  RoundNumbersDialog* form9_ = nullptr;

  UnitsState units_;
  bool opening_ = false;  // Open is applying a file
  QString boltFormat_;
  std::string boltReport_;
};

void RegisterBoltCircleWindows();

}  // namespace corvalen
