// The speeds and feeds window: the cutting data chosen from four lists or
// typed in the entry mode, the calculation, the conversion between inch and
// metric units and a layout that follows the window's size.
#pragma once

#include <QString>
#include <array>
#include <string>
#include <vector>

#include "shell/calc_window.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace corvalen {

struct ToolData;

class Form19 : public CalcWindow {
  Q_OBJECT

 public:
  Form19();

  // Window state, for reading the window back.
  bool Metric() const { return metric_; }
  bool EntryMode() const;
  const QString& MachFile() const { return machFile_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Building.
  void BuildControls();
  void BuildMenus();
  void Load();

  // The layout that follows the window's size.
  void GetFormData();
  void UseFormData();

  // The lists and the boxes over them.
  void ComboClick(int n);
  void OverlayChanged(int n);
  void InputChanged();
  void ChooseFromCode(int n, const QString& text);
  void AddSorted(int n, const QString& text);
  // Adds, sorted, each of the names the list does not hold yet.
  void AddMissing(int n, const std::vector<std::string>& names);
  void EmptyList(int n);
  QString Choice(int n) const;
  void FilCmbos();
  void SortItOut();
  void DelDatTest();
  bool ReadMachineFile(std::vector<std::string>& lines, bool report);

  // Commands.
  void ClearAll();
  void ChkMach();
  void ApplyCaptions();
  void ToggleEntryMode();
  void SwitchUnit(bool metric);
  void FlTxt(bool keepWhereRangeEmpty = false);
  void Calculate(bool fromConversion = false);
  // The cutting data the boxes show, as a record of the unit.
  ToolData ShownData(char unit) const;
  void SaveStep(char unit);
  void ConvDat();
  void DelDat();

  QLineEdit* T(int n) const { return text_[static_cast<size_t>(n)]; }
  void SetText(int n, const QString& text);
  void Empty(int from, int to);

  std::array<QGroupBox*, 7> frame_{};    // Frame1 to Frame6
  std::array<QLabel*, 21> label_{};      // Label1 to Label20
  std::array<QComboBox*, 5> combo_{};    // Combo1 to Combo4
  std::array<QLineEdit*, 20> text_{};    // Text1 to Text19
  QPushButton* command1_ = nullptr;
  QPushButton* command2_ = nullptr;
  QWidget* central_ = nullptr;

  QAction* convDat_ = nullptr;
  QAction* delDat_ = nullptr;
  QAction* inchTo_ = nullptr;
  QAction* mmTo_ = nullptr;
  QAction* dataOp_ = nullptr;

  QString machFile_;
  bool metric_ = false;
  bool listBusy_ = false;
  bool converting_ = false;    // the tick of ConvDat while the conversion runs
  bool pressWriting_ = false;  // the calculation rewrites the power constant
  bool quietRefill_ = false;   // a refill tells nothing of an unreadable file
  bool tornTold_ = false;      // the user was told that the file may be torn

  // Proportions of the design layout: every control, in creation order.
  struct Ratio {
    float height = 0, width = 0, top = 0, left = 0, font = 0;
  };
  std::vector<QWidget*> controls_;
  std::vector<Ratio> ctlRatios_;
  std::array<std::array<float, 3>, 5> comboRatios_{};  // left, top, width
  QSize designInner_;
};

void RegisterSpeedsFeedsWindows();

}  // namespace corvalen
