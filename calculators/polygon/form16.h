// The polygon calculator window.
#pragma once

#include <QString>
#include <array>

#include "calculators/polygon/polygon_solver.h"
#include "shell/calc_window.h"
#include "shell/conventions/units.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace corvalen {

class PictureBox;

class Form16 : public CalcWindow {
  Q_OBJECT

 public:
  Form16();

  const UnitsState& UnitState() const { return units_; }

 private:
  void BuildControls();
  void BuildMenus();
  void SizePanes();

  // The outline of the polygon for the list's count, and the dimension
  // options that exist for it.
  void DrawPolygon();
  void Calculate();
  void DrawResultFigure(const PolygonFigure& figure);

  // The handlers of the controls.
  void SidesChanged();
  void SidesPicked();
  // What a new count does: the outline drawn, both boxes emptied.
  void NewCount();
  void OptionClicked();
  void DimensionChanged();
  // Writes the list's text as code does: its change handling runs when the
  // text changes.
  void SetSidesText(const QString& text);

  double Count() const;
  DimensionOptions Options() const;
  void ClearLabels();
  void HidePanes();

  // The menu commands.
  void OpenFile();
  void SaveFile();
  void ConvertUnits(bool toMillimeters);

  QGroupBox* frame1_ = nullptr;
  QGroupBox* frame3_ = nullptr;
  QGroupBox* frame4_ = nullptr;
  QComboBox* combo1_ = nullptr;
  QRadioButton* option1_ = nullptr;  // Across Flats
  QRadioButton* option2_ = nullptr;  // Across 1 Flat and 1 Sharp Corner
  QRadioButton* option3_ = nullptr;  // Across 1 Flat
  QRadioButton* option4_ = nullptr;  // Inscribed
  QRadioButton* option5_ = nullptr;  // Circumscribed
  QLabel* label2_ = nullptr;
  QLineEdit* text1_ = nullptr;
  QPushButton* command1_ = nullptr;
  PictureBox* picture1_ = nullptr;
  PictureBox* picture2_ = nullptr;
  QLineEdit* text2_ = nullptr;
  QLabel* label3_ = nullptr;
  QLabel* label1_ = nullptr;
  std::array<QLabel*, 3> panes_{};  // area, perimeter, side

  UnitsState units_;
};

void RegisterPolygonWindows();

}  // namespace corvalen
