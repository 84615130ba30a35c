/*
 * Shows a finished geometry report as a modal dialog with a read-only text box, an OK button and a
 * Print Report button. The constructor places the three controls in twips, then GetData records
 * their geometry as fractions of the dialog's size, and every resize calls UseData to scale them
 * back, so the layout stretches with the window. PrintReport prints the CR LF text it was given,
 * line by line. ShowGeometryReport gathers the workspace's records, rounding setting, unit choice
 * and crossing-list items, builds the report, and shows the dialog only when building succeeds.
 */
#include "geometry/workspace/form18.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>

#include "geometry/workspace/form17.h"
#include "geometry/workspace/geometry_report.h"
#include "geometry/workspace/settings_dialogs.h"
#include "shell/platform/dialogs.h"
#include "shell/platform/messages.h"
#include "shell/platform/printer.h"
#include "shell/platform/twips.h"
#include "shell/printing.h"
#include "shell/program_state.h"
#include "shell/window_registry.h"

namespace corvalen::geometry {
namespace {

// The window's inner area as designed, twips.
constexpr double kInnerWidth = 5535;
constexpr double kInnerHeight = 4680;

}  // namespace

Form18::Form18(QWidget* workspace, const QString& text) : QDialog(workspace), report_(text) {
  setObjectName(QStringLiteral("Form18"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowCloseButtonHint);
  setModal(true);
  setWindowTitle(Caption(QStringLiteral("Geometry Report.")));
  // The dialog is sized before any control is placed, so the fractions GetData takes later are
  // measured against this designed size.
  resize(TwipsToPixels(kInnerWidth), TwipsToPixels(kInnerHeight));

  text1_ = new QPlainTextEdit(this);
  text1_->setObjectName(QStringLiteral("Text1"));
  PlaceTwips(text1_, 120, 240, 5292, 3492);
  text1_->setReadOnly(true);
  text1_->setLineWrapMode(QPlainTextEdit::NoWrap);
  text1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  text1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPointSizeF(9.75);
  font.setBold(true);
  text1_->setFont(font);
  // The box shows the text with LF line ends, while report_ keeps the CR LF form because
  // PrintReport splits on CR LF.
  text1_->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

  command1_ = new QPushButton(QStringLiteral("&OK"), this);
  command1_->setObjectName(QStringLiteral("Command1"));
  PlaceTwips(command1_, 1140, 4020, 1272, 372);
  command1_->setDefault(true);
  connect(command1_, &QPushButton::clicked, this, &QDialog::accept);
  command2_ = new QPushButton(QStringLiteral("&Print Report"), this);
  command2_->setObjectName(QStringLiteral("Command2"));
  PlaceTwips(command2_, 2940, 4020, 1272, 372);
  command2_->setAutoDefault(false);
  // An empty report leaves nothing to print, so printing stays disabled.
  command2_->setEnabled(!text.isEmpty());
  connect(command2_, &QPushButton::clicked, this, &Form18::PrintReport);
  setTabOrder(text1_, command1_);
  setTabOrder(command1_, command2_);
  // GetData must run after resize and after every PlaceTwips call, or the stored fractions would
  // describe controls that have not been placed yet.
  GetData();
}

// Stores four floats per control, in the order text box, OK, Print, so layout_ holds 12 values.
// For example, a top of 240 twips in a height of 4680 twips is stored as about 0.0513.
void Form18::GetData() {
  const double w = width();
  const double h = height();
  size_t i = 0;
  for (const QWidget* c :
       {static_cast<QWidget*>(text1_), static_cast<QWidget*>(command1_), static_cast<QWidget*>(command2_)}) {
    layout_[i++] = static_cast<float>(c->y() / h);
    layout_[i++] = static_cast<float>(c->height() / h);
    layout_[i++] = static_cast<float>(c->x() / w);
    layout_[i++] = static_cast<float>(c->width() / w);
  }
}

// Reads layout_ in the same control order and field order that GetData wrote it. Each value is
// multiplied by the current size and rounded to whole pixels, so doubling the height doubles every
// top and height.
void Form18::UseData() {
  const double w = width();
  const double h = height();
  size_t i = 0;
  for (QWidget* c :
       {static_cast<QWidget*>(text1_), static_cast<QWidget*>(command1_), static_cast<QWidget*>(command2_)}) {
    const double top = h * layout_[i++];
    const double height = h * layout_[i++];
    const double left = w * layout_[i++];
    const double width = w * layout_[i++];
    c->setGeometry(static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)),
                   static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height)));
  }
}

// The base handler runs first so that width() and height() already hold the new size when UseData
// reads them.
void Form18::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  UseData();
}

void Form18::PrintReport() {
  Printer printer;
  // A cancelled printer choice returns at once and the window stays open.
  if (!ChoosePrinter(this, printer)) return;
  // Each element of lines is one report line without its CR LF, which PrintLine then writes on its
  // own line.
  const QStringList lines = report_.split(QStringLiteral("\r\n"));
  // The lambda writes one full copy: a heading, two blank lines at font size 10, then every report
  // line. It always reports success.
  const bool printed = PrintCopies(this, printer, [&] {
    PrintHeading(printer, kAppName + QStringLiteral(" Geometry Report"), 18, 25, 1, 0);
    printer.SetFontSize(10);
    printer.PrintLine();
    printer.PrintLine();
    for (const QString& line : lines) printer.PrintLine(line);
    return true;
  });
  // The dialog closes only after a print that succeeded.
  if (printed) accept();
}

void ShowGeometryReport(Form17& workspace) {
  ReportInputs inputs;
  // If the records cannot be read, the refusal is shown and the report is still built, with no
  // entities.
  if (const Outcome<std::vector<std::string>> records = workspace.Store().Records(); records)
    inputs.records = records.value();
  else
    workspace.ShowRefusal(records.refusal());
  // The decimal places come from the settings file, and ReadGeometrySettings clamps them to the
  // range 0 to 15.
  inputs.places = ReadGeometrySettingsFile().rounding;
  // When both unit boxes are checked, Inches wins. When neither is checked, the report has no
  // scale line.
  inputs.scale = workspace.InchesChecked()        ? ReportScale::Inches
                 : workspace.MillimetersChecked() ? ReportScale::Millimeters
                                                  : ReportScale::None;
  QComboBox* crossings = workspace.Combo(QStringLiteral("Combo1"));
  // Every item of the combo box is passed on in its list order, whichever item is currently
  // selected.
  for (int i = 0; i < crossings->count(); ++i) inputs.crossings.push_back(crossings->itemText(i).toStdString());
  const Outcome<std::string> report = BuildGeometryReport(inputs);
  // A refused report shows its message, such as the overflow message, and no dialog is opened.
  if (!report) {
    workspace.ShowRefusal(report.refusal());
    return;
  }
  const QString text = QString::fromStdString(report.value());
  // The crossing list is gone through item by item and ends on its first.
  for (int i = 0; i < crossings->count(); ++i) crossings->setCurrentIndex(i);
  // The reset to the first item is guarded because an empty list has no index 0.
  if (crossings->count() > 0) crossings->setCurrentIndex(0);

  // The dialog lives on the stack, and exec blocks until it is closed.
  Form18 form18(&workspace, text);
  CentreOn(&form18, &workspace);
  form18.exec();
}

}  // namespace corvalen::geometry
