// File > Open and File > Save As of drawing files, and the Units menu's two
// scales.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <filesystem>

#include "geometry/workspace/drawing_file.h"
#include "geometry/workspace/form17.h"
#include "geometry/workspace/show_hide_lists.h"
#include "shell/platform/dialogs.h"
#include "shell/platform/messages.h"
#include "shell/program_state.h"

namespace corvalen::geometry {
namespace {

std::filesystem::path FsPath(const QString& path) { return std::filesystem::path(path.toStdString()); }

// True when `target` names the working store itself.
bool IsStore(const std::filesystem::path& target, const std::filesystem::path& store) {
  std::error_code ec;
  if (std::filesystem::equivalent(target, store, ec)) return true;
  const auto a = std::filesystem::weakly_canonical(target, ec);
  if (ec) return false;
  const auto b = std::filesystem::weakly_canonical(store, ec);
  return !ec && a == b;
}

}  // namespace

Form17::View Form17::SaveView() const {
  return {picture1_->ViewLeft(), picture1_->ViewTop(), picture1_->ViewWidth(), picture1_->ViewHeight()};
}

void Form17::RestoreView(const View& v) {
  picture1_->SetView(v.left, v.top, static_cast<double>(v.left) + v.width, static_cast<double>(v.top) + v.height);
}

void Form17::SetUnitView(Unit unit) {
  if (unit == Unit::Millimeters)
    picture1_->SetDefaultMillimeterView();
  else
    picture1_->SetDefaultInchView();
}

void Form17::ShowUnits(Unit unit) {
  const bool mm = unit == Unit::Millimeters;
  mm_->setChecked(mm);
  inchTo_->setChecked(!mm);
  labels_[QStringLiteral("Label26")]->setText(mm ? QStringLiteral("Millimeters") : QStringLiteral("Inches"));
}

void Form17::ShowDrawingCaption(const QString& path) {
  setWindowTitle(Caption(Title()) + QStringLiteral("- ") + path);
}

void Form17::OpenDrawing() {
  if (!MayDiscardDrawing()) return;
  const QString path = ChooseOpenFile(this, QString::fromLatin1(kDrawingFilter));
  if (path.isEmpty()) return;
  // The whole file is checked before the workspace gives up its drawing.
  bool mayBeTorn = false;
  const Outcome<Drawing> read = ReadDrawingFile(FsPath(path), &mayBeTorn);
  if (!read) {
    ShowRefusal(read.refusal());
    return;
  }
  // The drawing is taken as it stands, and the user told what stands beside it.
  if (mayBeTorn) ShowRefusal(Refusal{TornFileMessage(FsPath(path).string()), MessageIcon::Exclamation});
  const Drawing& drawing = read.value();
  // The table entries are made on the view of the drawing's unit.
  const View before = SaveView();
  SetUnitView(drawing.unit);
  if (const Outcome<> replaced = store_.ReplaceRecords(drawing.records, picture1_->TableShift()); !replaced) {
    RestoreView(before);
    ShowRefusal(replaced.refusal());
    return;
  }
  ClearWorkspace();
  keptRecords_ = drawing.records;
  keptUnit_ = drawing.unit;
  ShowUnits(drawing.unit);
  SetUnitView(drawing.unit);
  if (drawing.records.size() >= 2) buttons_[QStringLiteral("Connect")]->setEnabled(true);
  buttons_[QStringLiteral("Zoom")]->setEnabled(true);
  buttons_[QStringLiteral("UnZoom")]->setEnabled(true);
  picture1_->Repaint();  // what a view too small or too large to fit shows
  picture1_->FitAll();
  saveAs_->setEnabled(true);
  commands_[QStringLiteral("Command1")]->setEnabled(true);
  ShowDrawingCaption(path);
  FindAng();
  lists_->FillLists();
}

bool Form17::SaveDrawing() {
  const QString path = ChooseSaveFile(this, QString::fromLatin1(kDrawingFilter));
  if (path.isEmpty()) return false;
  const std::filesystem::path target = FsPath(path);
  if (IsStore(target, store_.path())) {
    BeepAndShow(this,
                QStringLiteral("\"%1\" is the workspace's working store. Save the drawing under another name.")
                    .arg(QString::fromStdString(store_.path().filename().string())),
                MsgIcon::Exclamation);
    return false;
  }
  const Outcome<std::vector<std::string>> records = store_.Records();
  if (!records) {
    ShowRefusal(records.refusal());
    return false;
  }
  const Drawing drawing{mm_->isChecked() ? Unit::Millimeters : Unit::Inches, records.value()};
  const Outcome<std::string> written = WriteDrawingFile(target, drawing);
  if (!written) {
    ShowRefusal(written.refusal());
    return false;
  }
  keptRecords_ = drawing.records;
  keptUnit_ = drawing.unit;
  ShowDrawingCaption(path);
  if (!written.value().empty()) ShowRefusal(Refusal{written.value(), MessageIcon::Exclamation});
  return true;
}

bool Form17::DrawingChanged() const {
  const Outcome<std::vector<std::string>> records = store_.Records();
  // A store lost to something outside the program holds nothing to save.
  if (!records) return !records.refusal().lasting;
  // An empty drawing loses nothing, in either unit.
  if (records.value().empty() && keptRecords_.empty()) return false;
  return records.value() != keptRecords_ || (mm_->isChecked() ? Unit::Millimeters : Unit::Inches) != keptUnit_;
}

bool Form17::MayDiscardDrawing() {
  if (!DrawingChanged()) return true;
  // Asked over the window the user sees: the workspace may be hidden behind
  // the main menu.
  QWidget* parent = isVisible() ? this : QApplication::activeWindow();
  switch (ShowMessage(parent, QStringLiteral("Save changes to the drawing?"), MsgIcon::Exclamation,
                      MsgButtons::YesNoCancel)) {
    case MsgAnswer::Yes:
      return SaveDrawing();
    case MsgAnswer::No:
      return true;
    default:
      return false;
  }
}

void Form17::ChangeUnits(Unit to) {
  QAction* item = to == Unit::Millimeters ? mm_ : inchTo_;
  // Choosing the item has turned its check mark over; the command sets the
  // marks itself.
  const bool already = !item->isChecked();
  item->setChecked(already);
  if (already) return;
  if (store_.HoldsEmptyLine()) return;
  const View before = SaveView();
  SetUnitView(to);
  if (const Outcome<> converted = store_.ConvertStuff(to, picture1_->TableShift()); !converted) {
    RestoreView(before);
    ShowRefusal(converted.refusal());
    return;
  }
  ShowUnits(to);
  picture1_->Repaint();
  picture1_->FitAll();
  FindAng();
}

}  // namespace corvalen::geometry
