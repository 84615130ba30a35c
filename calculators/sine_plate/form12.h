// The sine plate calculator window.
#pragma once

#include <QString>

#include "calculators/sine_plate/sine_solver.h"
#include "shell/calc_window.h"
#include "shell/conventions/units.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace corvalen {

// The sine plate window's number of decimal places (1 to 15); 4 whenever the
// window loads.
int& SineRounding();

class Form12 : public CalcWindow {
  Q_OBJECT

 public:
  Form12();

  // Window state, for reading the window back.
  const UnitsState& UnitState() const { return units_; }
  SineMode Mode() const;
  bool ResultsShown() const;

  static constexpr const char* kFileFilter = "Sine Files(*.sin)|*.sin";

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void BuildMenus();

  // The two angle types.
  void RegularMode();
  void CompoundMode();
  void ApplyRoundNumbersRule();

  // Edits.
  void AngleEdited();
  void SpacingEdited();
  void HideResults();

  // The calculation.
  void Calculate();
  void Refuse(SineRefusal refusal, QWidget* focus);

  // Commands.
  void OpenDmsDialog(QCheckBox* check, bool checked);
  void RoundNumbers();
  void ConvertUnits(bool toMillimeters);
  void OpenFile();
  void SaveFile();

  QGroupBox* frame1_ = nullptr;
  QGroupBox* frame2_ = nullptr;
  QComboBox* combo1_ = nullptr;
  QRadioButton* option1_ = nullptr;
  QRadioButton* option2_ = nullptr;
  QLabel* label1_ = nullptr;
  QLabel* label2_ = nullptr;
  QLabel* label3_ = nullptr;
  QLabel* label5_ = nullptr;
  QLineEdit* text1_ = nullptr;
  QLineEdit* text2_ = nullptr;
  QLineEdit* text3_ = nullptr;
  QLineEdit* text4_ = nullptr;
  QCheckBox* check1_ = nullptr;
  QCheckBox* check2_ = nullptr;
  QPushButton* command1_ = nullptr;
  QLabel* pane1_ = nullptr;
  QAction* roundNumbers_ = nullptr;

  UnitsState units_;
  bool rewritingAngle_ = false;  // the calculation rewrites a degrees text
};

void RegisterSinePlateWindows();

}  // namespace corvalen
