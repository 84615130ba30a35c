/*
 * Solves an oblique triangle from three known values and draws the answer on a figure. The user
 * picks a case in the combo box, types three values and presses Calculate. Calculate turns
 * degree-minute-second angle texts into decimal degrees, solves with SolveOblique, and measures
 * area, height and perimeter from the values as they will be shown. Only then does it keep the
 * triangle in result_ and display it, either as "letter=value" beside the figure or in the value
 * boxes, as Text On chooses. resultsShown_ gates save, print and the formula pane, and
 * displayCurrent_ gates redisplay from the Edit menu. Any edit to an input clears the result.
 */
#include "calculators/oblique_triangle/form2.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <exception>

#include "calculators/oblique_triangle/oblique_formulas.h"
#include "calculators/oblique_triangle/oblique_shape.h"
#include "shell/conventions/dms.h"
#include "shell/files/input_file.h"
#include "shell/conventions/number_text.h"
#include "shell/files/settings_file.h"
#include "shell/dms_entry_dialog.h"
#include "shell/platform/dialogs.h"
#include "shell/platform/key_filter.h"
#include "shell/platform/messages.h"
#include "shell/platform/picture_box.h"
#include "shell/platform/printer.h"
#include "shell/platform/system.h"
#include "shell/platform/text_conversion.h"
#include "shell/platform/twips.h"
#include "shell/printing.h"
#include "shell/program_state.h"
#include "shell/round_numbers_dialog.h"
#include "shell/value_boxes.h"

namespace corvalen {
namespace {

// Red marks the quantities the chosen case gives, black the solved ones, and blue draws the
// triangle's lines.
const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);
const QColor kBlue(0, 0, 255);
const QString kDegree = QStringLiteral("\u00B0");

using Qty = OblQuantity;

// valueBoxes_ is indexed by this value, and eventFilter casts an index back to a quantity, so the
// two conversions must stay inverses.
size_t Index(Qty q) { return static_cast<size_t>(q); }

// Where each quantity shows on the figure: its letter at the outer place
// (and its value there while "Text On" is off), its letter at the inner
// place while "Text On" is on, and its value box.
struct QuantityPlace {
  Qty quantity;
  const char* letter;
  // Outer place: the letter alone with no result, or "letter=value" once solved while Text On is
  // off.
  double outerX, outerY;
  // Inner place: only DoLetters2 uses it, and only while Text On is checked.
  double innerX, innerY;
  // Object name of the value box.
  const char* box;
  // The box's rectangle on the figure, in the same coordinates as the letter places.
  double boxLeft, boxTop, boxWidth;
  // Alignment of the value text inside the box.
  Qt::Alignment align;
};
// In display order: A, B, C, a, b, c.
constexpr std::array<QuantityPlace, 6> kPlaces = {{
    {Qty::AngleA, "A", 200, 2400, 850, 2175, "Text8", 120, 2520, 1536, Qt::AlignHCenter},
    {Qty::AngleB, "B", 1750, 200, 1775, 600, "Text4", 1750, 120, 1536, Qt::AlignLeft},
    {Qty::AngleC, "C", 3200, 2400, 2700, 2175, "Text6", 3000, 2520, 1536, Qt::AlignLeft},
    {Qty::SideA, "a", 2500, 1125, 2200, 1275, "Text5", 2520, 1200, 936, Qt::AlignLeft},
    {Qty::SideB, "b", 1750, 2700, 1775, 2175, "Text7", 1800, 2520, 936, Qt::AlignLeft},
    {Qty::SideC, "c", 775, 1400, 1412, 1275, "Text9", 240, 1200, 936, Qt::AlignRight},
}};

// Returns false at the first empty box, so any one empty input blocks the redisplays that use it.
bool AllFilled(const std::array<QLineEdit*, 3>& inputs) {
  for (QLineEdit* input : inputs)
    if (input->text().isEmpty()) return false;
  return true;
}

// A check box whose caption wraps within its width, with the box at the
// left, centred in height; a click anywhere on it toggles it.
class WrappingCheckBox : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;

 protected:
  // The caption is drawn separately from the indicator so it can wrap. The focus frame hugs the
  // wrapped text, not the whole widget.
  void paintEvent(QPaintEvent*) override {
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    // Clearing the text first means the style lays out the indicator alone; the saved caption is
    // drawn below into the remaining width.
    option.text.clear();
    QRect indicator = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
    // Puts the indicator at mid-height, level with a caption that may span several lines.
    indicator.moveTop((height() - indicator.height()) / 2);
    option.rect = indicator;
    p.drawPrimitive(QStyle::PE_IndicatorCheckBox, option);
    const int x = indicator.right() + 1 + style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, this);
    const QRect textRect(x, 0, width() - x, height());
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
    style()->drawItemText(&p, textRect, flags, palette(), isEnabled(), caption, QPalette::WindowText);
    if (hasFocus()) {
      QStyleOptionFocusRect focus;
      focus.initFrom(this);
      // The frame is the wrapped text's bounding rect grown by one pixel on each side.
      focus.rect = fontMetrics().boundingRect(textRect, flags, caption).adjusted(-1, -1, 1, 1);
      p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
  }
  // Any point inside the widget counts as a hit, including blank space beside short lines.
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

}  // namespace

// A function-local static, so the places text is shared by every Form2 and outlives them. It
// starts as "4" and is replaced by ReadSettings.
QString& OblRounding() {
  static QString places = QStringLiteral("4");
  return places;
}

// The order matters: ReadSettings sets the menu actions that BuildMenus creates, and
// MakeRoomForFormulas sizes panes that BuildControls creates.
Form2::Form2() : CalcWindow(QStringLiteral("Form2"), QStringLiteral("Solutions To Oblique Triangles")) {
  BuildControls();
  BuildMenus();
  FixSize(7395, 5370);
  MakeRoomForFormulas();
  PlaceWindow(this);
  ReadSettings();

  // The combo box is filled before the signal is connected, so adding items triggers no
  // CaseChanged. CaseChanged is then called once by hand for case 0.
  for (const KnownCase& c : KnownCases()) combo1_->addItem(Q(c.text));
  combo1_->setCurrentIndex(0);
  connect(combo1_, &QComboBox::currentIndexChanged, this, [this] { CaseChanged(); });
  CaseChanged();

  for (QLineEdit* box : valueBoxes_) box->setVisible(textOn_->isChecked());
  ShowEmptyFigure();
  HidePanes();
  // CaseChanged has just cleared displayCurrent_, and it is set again here. The Edit menu toggles
  // still do nothing until all three inputs are filled, because they also check AllFilled.
  resultsShown_ = false;
  displayCurrent_ = true;
  check3_->setChecked(false);
  check3_->setEnabled(false);
  combo1_->setFocus();
}

// --- Building ----------------------------------------------------------------

void Form2::BuildControls() {
  auto* central = new QWidget(this);
  setCentralWidget(central);
  // The window's controls are laid out for this font; a wider one cuts their
  // captions.
  QFont regular(QStringLiteral("MS Sans Serif"));
  regular.setPointSizeF(8.25);
  regular.setBold(false);
  central->setFont(regular);

  frame1_ = new QGroupBox(QStringLiteral("Known Entities"), central);
  frame1_->setObjectName(QStringLiteral("Frame1"));
  QFont bold = regular;
  bold.setBold(true);
  frame1_->setFont(bold);
  PlaceTwips(frame1_, 240, 120, 5532, 1692);

  // The rows are 480 apart. Label i and input i share row i and are named Label1-Label3 and
  // Text1-Text3.
  const double rows[3] = {360, 840, 1320};
  for (size_t i = 0; i < 3; ++i) {
    auto* label = new QLabel(frame1_);
    label->setObjectName(QStringLiteral("Label%1").arg(i + 1));
    label->setFont(regular);
    PlaceTwips(label, 120, rows[i], 1212, 252);
    labels_[i] = label;

    auto* input = new QLineEdit(frame1_);
    input->setObjectName(QStringLiteral("Text%1").arg(i + 1));
    input->setFont(regular);
    // With tracking on, mouse moves without a pressed button reach eventFilter, which puts the
    // box's text in its tooltip.
    input->setMouseTracking(true);
    PlaceTwips(input, 1560, rows[i], 1092, 288);
    WatchBox(input, true);
    inputs_[i] = input;
  }

  check1_ = new QCheckBox(QStringLiteral("Add Minutes And Seconds"), frame1_);
  check1_->setObjectName(QStringLiteral("Check1"));
  check1_->setFont(regular);
  PlaceTwips(check1_, 2880, 360, 2412, 252);
  check2_ = new QCheckBox(QStringLiteral("Add Minutes And Seconds"), frame1_);
  check2_->setObjectName(QStringLiteral("Check2"));
  check2_->setFont(regular);
  PlaceTwips(check2_, 2880, 840, 2292, 252);
  // Checking either box opens the entry dialog for its input. Unchecking it (for example by the
  // dialog's onClose) reaches OpenDmsDialog with false and returns.
  connect(check1_, &QCheckBox::toggled, this, [this](bool checked) { OpenDmsDialog(0, checked); });
  connect(check2_, &QCheckBox::toggled, this, [this](bool checked) { OpenDmsDialog(1, checked); });

  combo1_ = new QComboBox(frame1_);
  combo1_->setObjectName(QStringLiteral("Combo1"));
  combo1_->setFont(regular);
  PlaceTwips(combo1_, 2880, 1320, 2412, 288);
  InstallKeyRule(combo1_, kBeepKeys);

  command1_ = new QPushButton(QStringLiteral("Calculate!"), central);
  command1_->setObjectName(QStringLiteral("Command1"));
  PlaceTwips(command1_, 5880, 240, 1212, 372);
  connect(command1_, &QPushButton::clicked, this, &Form2::Calculate);
  SetDefaultButton(command1_);

  check3_ = new WrappingCheckBox(QStringLiteral("Try Second Solution (Ambiguous)"), central);
  check3_->setObjectName(QStringLiteral("Check3"));
  check3_->setToolTip(QStringLiteral("For the ambiguous case"));
  // The designed size may be narrower than the caption's longest word next to the indicator. That
  // would break the word mid-line.
  PlaceTwips(check3_, 5880, 960, 1212, 852);
  {
    // Wide enough for the longest word of its caption beside the box.
    QStyle* style = check3_->style();
    const int box = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, check3_) +
                    style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, check3_);
    int word = 0;
    for (const QString& w : check3_->text().split(QLatin1Char(' ')))
      word = std::max(word, check3_->fontMetrics().horizontalAdvance(w));
    // For example, an indicator of 13 plus spacing of 4 and a longest word of 60 gives a width of
    // at least 79 pixels.
    check3_->resize(std::max(check3_->width(), box + word + 2), check3_->height());
  }
  // It stays disabled until a solve reports that a second solution may be tried.
  check3_->setEnabled(false);
  connect(check3_, &QCheckBox::toggled, this, &Form2::SecondSolutionClicked);

  const Figure figure = AddFigure(central, 240, 1920, 6852, 3132);
  picture1_ = figure.picture1;
  picture2_ = figure.picture2;
  picture1_->setFocusPolicy(Qt::ClickFocus);
  // Moving over the figure itself drops the formula that a hover over a value box showed.
  connect(picture1_, &PictureBox::mouseMoved, this, [this] {
    panes_[3]->hide();
    panes_[3]->clear();
  });

  // Boxes are created in kPlaces display order but stored by quantity, so valueBoxes_ follows the
  // enum order, not A, B, C, a, b, c.
  for (const QuantityPlace& place : kPlaces) {
    QLineEdit* box = AddValueBox(picture1_, QString::fromLatin1(place.box), place.boxLeft, place.boxTop, place.boxWidth,
                                 place.align);
    WatchBox(box, false);
    valueBoxes_[Index(place.quantity)] = box;
  }

  // Two labels on the figure that no command fills; they go with the figure
  // when it is printed.
  label4_ = AddFigureLabel(picture1_, QStringLiteral("Label4"), 5040, 2430, 1500, 330, 13.5, true, false);
  label5_ = AddFigureLabel(picture1_, QStringLiteral("Label5"), 5160, 2760, 1500, 330, 10.5, false, false);

  // Every key judged by the filter enables the two Units submenus, except a
  // second "." (refused with its message).
  for (int i = 0; i < 3; ++i) {
    QLineEdit* input = inputs_[static_cast<size_t>(i)];
    // The rule's last argument is asked on each key whether input i holds an angle under the
    // current case. It therefore follows case changes without being reinstalled.
    InstallKeyRule(input, kDecimalKeys,
                   {MsgIcon::None,
                    [this](KeyAction action) {
                      // A refused second "." leaves the units state untouched.
                      if (action == KeyAction::DropWithMessage) return;
                      units_.EnableParents();
                      ShowUnitsState();
                    },
                    0, [this, i] { return CurrentCase().InputIsAngle(i); }});
    // Every text change, typed or set by code, goes through EditReaction and clears any result.
    connect(input, &QLineEdit::textChanged, this, &Form2::EditReaction);
  }

  QWidget* order[] = {combo1_,
                      inputs_[0],
                      check1_,
                      inputs_[1],
                      check2_,
                      inputs_[2],
                      command1_,
                      check3_,
                      valueBoxes_[Index(Qty::AngleA)],
                      valueBoxes_[Index(Qty::AngleB)],
                      valueBoxes_[Index(Qty::AngleC)],
                      valueBoxes_[Index(Qty::SideA)],
                      valueBoxes_[Index(Qty::SideB)],
                      valueBoxes_[Index(Qty::SideC)],
                      picture1_};
  // Each widget tabs to the next in the list, from the case list through the inputs and buttons to
  // the figure.
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

  statusBar()->setFont(regular);
  // Area, height and perimeter take the room their texts need; the formula
  // takes the rest.
  const char* design[] = {"Area", "Height", "Perimeter", "Formula1"};
  // Panes 0-2 hold area, height and perimeter; pane 3 (the stretching one) holds the formula shown
  // on hover.
  for (int i = 0; i < 4; ++i)
    panes_[static_cast<size_t>(i)] = AddStatusPane(i + 1, QString::fromLatin1(design[i]), i == 3);
}

// The formula pane is sized for the widest text among all cases, both first and second solutions.
void Form2::MakeRoomForFormulas() {
  // Every formula shows whole beside area, height and perimeter of five
  // whole digits.
  QStringList formulas;
  for (const KnownCase& c : KnownCases())
    for (bool second : {false, true})
      for (const std::string& f : OblFormulaTexts(c, second)) formulas << Q(f);
  OblMeasures widest;
  // 99999.99999 stands for five whole digits plus decimals, the widest measure allowed for. "MM"
  // supplies the unit text.
  widest.area = widest.height = widest.perimeter = 99999.99999;
  const OblStatusTexts texts = OblStatusPanes(widest, "MM");
  CalcWindow::MakeRoomForFormulas(panes_[3], formulas, {panes_[0], panes_[1], panes_[2]},
                                  {Q(texts.area), Q(texts.height), Q(texts.perimeter)});
}

void Form2::BuildMenus() {
  AddFileMenu(
      {.menu = QStringLiteral("TriO"), .print = QStringLiteral("PRNTO")}, [this] { OpenFile(); },
      [this] {
        // Saves four lines: the case text, then the three inputs. OpenFile reads them back in that
        // order.
        SaveInputFile(resultsShown_, kFileFilter,
                      {S(combo1_->currentText()), S(inputs_[0]->text()), S(inputs_[1]->text()), S(inputs_[2]->text())},
                      MsgIcon::None);
      },
      {{QStringLiteral("PrntWin"), QStringLiteral("Window"), QKeySequence(Qt::CTRL | Qt::Key_W),
        [this] { PrintWindowCommand(resultsShown_); }},
       {QStringLiteral("PrntPic"), QStringLiteral("Picture"), QKeySequence(Qt::CTRL | Qt::Key_P),
        [this] { PrintPictureCommand(resultsShown_, picture1_, picture2_); }}},
      {QStringLiteral("Ext2"), QStringLiteral("Exit"), QKeySequence(Qt::CTRL | Qt::Key_E),
       [this] { ReturnToMenu(true); }});

  QMenu* edit = AddEditMenu();
  // Toggling redisplays an existing result in the other angle format through ToggleDms.
  didmso_ = AddItem(edit, QStringLiteral("DIDMSO"), QStringLiteral("Display in Degrees/Minutes/Seconds"),
                    QKeySequence(Qt::CTRL | Qt::Key_D), [this] { ToggleDms(); });
  // Holds only the flag of line 2 of the settings file: never shown, never
  // enabled, so Ctrl+H does nothing here.
  shapeO_ =
      AddItem(edit, QStringLiteral("ShapeO"), QStringLiteral("Show Shape"), QKeySequence(Qt::CTRL | Qt::Key_H), {});
  textOn_ = AddItem(edit, QStringLiteral("TextOn"), QStringLiteral("Text On"), QKeySequence(Qt::CTRL | Qt::Key_T),
                    [this] { ToggleTextOn(); });
  // All three hold their state as check marks, which ReadSettings and SaveSettings carry to and
  // from the file.
  for (QAction* a : {didmso_, shapeO_, textOn_}) a->setCheckable(true);
  shapeO_->setVisible(false);
  shapeO_->setEnabled(false);
  AddItem(edit, QStringLiteral("RNO"), QStringLiteral("Round Numbers"), QKeySequence(Qt::CTRL | Qt::Key_R),
          [this] { RoundNumbers(); });

  AddNavigateMenu({{QStringLiteral("separator"), QStringLiteral("break3")}},
                  {QStringLiteral("Form1"), QStringLiteral("Form8"), QStringLiteral("Form12"), QStringLiteral("Form16"),
                   QStringLiteral("Form11")});
  // This window names the Units menu's separator "break2" ("break3" is the
  // Navigate menu's).
  AddUnitsMenu([this] { ConvertUnits(true); }, [this] { ConvertUnits(false); },
               {.separator = QStringLiteral("break2")});
  AddHelpMenu(QStringLiteral("Hlp"), QStringLiteral("&About"));
}

// --- Settings ----------------------------------------------------------------

void Form2::ReadSettings() {
  // A missing settings file is created empty before being read.
  const TriangleSettings settings = ReadTriangleSettings(SettingsFile(kSettingsFile).LoadCreatingEmpty());
  didmso_->setChecked(settings.dms);
  shapeO_->setChecked(settings.shape);
  textOn_->setChecked(settings.text);
  // The rounding text goes to the shared OblRounding, where Places() reads it.
  OblRounding() = QString::fromStdString(settings.rounding);
}

void Form2::SaveSettings() {
  // The fields are DMS, shape, text and rounding, matching what ReadSettings takes out.
  const TriangleSettings settings{didmso_->isChecked(), shapeO_->isChecked(), textOn_->isChecked(), S(OblRounding())};
  ReportSettingsFailure(this, SettingsFile(kSettingsFile).Save(TriangleSettingsLines(settings)), kSettingsFile);
}

// --- Case list and calculation ---------------------------------------------

const KnownCase& Form2::CurrentCase() const {
  // An empty combo box gives -1, which falls back to the first case.
  const int i = combo1_->currentIndex();
  return KnownCases()[static_cast<size_t>(i < 0 ? 0 : i)];
}

// Choosing a case resets the window: new labels, cleared inputs and boxes, units reset and no
// result.
void Form2::CaseChanged() {
  const KnownCase& c = CurrentCase();
  for (size_t i = 0; i < 3; ++i) labels_[i]->setText(Q(c.labels[i]));
  // Only the first two inputs have a minutes-and-seconds box, and each is enabled only when the
  // case makes that input an angle.
  check1_->setEnabled(c.InputIsAngle(0));
  check2_->setEnabled(c.InputIsAngle(1));
  for (QLineEdit* input : inputs_) input->clear();
  for (QLineEdit* box : valueBoxes_) box->clear();
  for (QLineEdit* box : valueBoxes_) box->setVisible(textOn_->isChecked());
  ShowEmptyFigure();
  units_.Reset();
  ShowUnitsState();
  label4_->clear();
  label5_->clear();
  label5_->setToolTip(QString());
  HidePanes();
  resultsShown_ = false;
  // displayCurrent_ is cleared before check3_ is unchecked below. Otherwise the toggle's
  // SecondSolutionClicked could click Calculate.
  displayCurrent_ = false;
  check3_->setEnabled(false);
  check3_->setChecked(false);
}

void Form2::ShowEmptyFigure() {
  picture1_->Cls();
  DrawOblique();
  if (textOn_->isChecked()) {
    DoLetters2();
  } else {
    DoLetters();
  }
}

void Form2::Calculate() {
  // Every return path below redraws the figure itself, so the plain outer letters drawn here are
  // only a starting point.
  displayCurrent_ = true;
  picture1_->Cls();
  DrawOblique();
  DoLetters();

  ShowFileCaption();

  // The first empty input, in order, stops the calculation with a message naming its label.
  for (size_t i = 0; i < 3; ++i) {
    if (inputs_[i]->text().isEmpty()) {
      BeepAndShow(this, Q(OblMissingInputMessage(S(labels_[i]->text()))), MsgIcon::Question);
      ShowEmptyFigure();
      // Nothing on show belongs to these inputs.
      displayCurrent_ = false;
      inputs_[i]->setFocus();
      return;
    }
  }

  try {
    // Angle texts in degrees, minutes and seconds become decimal degrees,
    // box by box.
    for (QLineEdit* input : inputs_) {
      // A malformed angle text stops everything. A DMS value is rewritten in decimal degrees, and
      // other kinds of text stay as typed.
      const DmsParse parsed = ParseDms(S(input->text()));
      if (parsed.kind == DmsParse::Kind::Malformed) {
        Failure(Q(OblFailureMessage(OblFailure::IllegalFunctionCall)));
        return;
      }
      if (parsed.kind == DmsParse::Kind::Value) {
        // The flag tells EditReaction that this text change comes from the calculation, so the
        // units state survives it.
        rewritingAngle_ = true;
        input->setText(Q(SignText(parsed.value)));
        rewritingAngle_ = false;
      }
    }

    const OblSolution solution =
        SolveOblique(CurrentCase(), LeadingNumber(S(inputs_[0]->text())), LeadingNumber(S(inputs_[1]->text())),
                     LeadingNumber(S(inputs_[2]->text())), check3_->isChecked());
    // Any other box value leaves the second-solution check box as it was.
    if (solution.secondSolutionBox == OblSecondSolutionBox::Enable) check3_->setEnabled(true);
    if (solution.secondSolutionBox == OblSecondSolutionBox::Disable) check3_->setEnabled(false);
    if (solution.outcome == OblOutcome::NoSolution) {
      NoSolution();
      return;
    }
    if (solution.outcome == OblOutcome::Failure) {
      Failure(Q(OblFailureMessage(solution.failure)));
      return;
    }

    // Height, area and perimeter come from the values as they will be shown;
    // a failure there leaves the last solution as it was.
    const OblMeasures measures = MeasureOblique(OblDisplayedValues(solution.triangle, Places(), didmso_->isChecked()));
    if (measures.failed) {
      Failure(Q(OblFailureMessage(measures.failure)));
      return;
    }

    // result_ changes only after both the solve and the measures succeed. Every failure above
    // leaves the previous triangle stored.
    result_ = solution.triangle;
    ShowResult();
    // Focus returns to the first input with its text selected, ready to be typed over.
    inputs_[0]->setFocus();
    inputs_[0]->selectAll();

    const OblStatusTexts texts = OblStatusPanes(measures, OblUnitText(units_));
    panes_[0]->setText(Q(texts.area));
    panes_[1]->setText(Q(texts.height));
    panes_[2]->setText(Q(texts.perimeter));
    // Only the measure panes are shown here; the formula pane appears on hover.
    for (size_t i = 0; i < 3; ++i) panes_[i]->show();
    resultsShown_ = true;
    displayCurrent_ = true;
  } catch (const std::exception&) {
    // An exception can escape while the flag is set, so it is cleared before the window is reset.
    rewritingAngle_ = false;
    Failure(Q(kOblUnknownErrorMessage));
  }
}

// Shows the no-solution message and leaves the empty figure with letters, in the current Text On
// mode.
void Form2::NoSolution() {
  picture1_->Cls();
  displayCurrent_ = false;
  Beep();
  ShowMessage(this, Q(kOblNoSolutionMessage));
  inputs_[0]->setFocus();
  inputs_[0]->selectAll();
  // displayCurrent_ was cleared above, so unchecking here does not start another calculation.
  check3_->setChecked(false);
  DrawOblique();
  if (textOn_->isChecked()) {
    DoLetters2();
  } else {
    DoLetters();
  }
  // No result is on show: nothing to save or print.
  HidePanes();
  resultsShown_ = false;
}

// Used for malformed angles, solver and measure failures, and exceptions alike.
void Form2::Failure(const QString& message) {
  BeepAndShow(this, message, MsgIcon::Exclamation);
  // The inputs stay as the user typed them; the window shows no result.
  ClearResults();
  inputs_[0]->setFocus();
  inputs_[0]->selectAll();
}

// --- Display -------------------------------------------------------------------

int Form2::Places() const { return static_cast<int>(std::lround(LeadingNumber(S(OblRounding())))); }

// Draws the values in the chosen angle format, then the scaled triangle over the reference shape.
void Form2::ShowResult() {
  if (didmso_->isChecked()) {
    DegreesO();
  } else {
    NotDegreesO();
  }
  SmallObl();
}

// work_ keeps the rounded values. Angles get a degree sign, and sides are bare numbers.
void Form2::NotDegreesO() {
  picture1_->Cls();
  DrawOblique();
  work_ = OblDisplayedValues(result_, Places(), false);
  auto angle = [](double v) { return Q(SignText(v)) + kDegree; };
  ShowValues({angle(work_.A), angle(work_.B), angle(work_.C), Q(SignText(work_.a)), Q(SignText(work_.b)),
              Q(SignText(work_.c))});
}

// Angles are formatted from the unrounded result_ with n places by DmsText. Sides come from work_
// as in decimal mode.
void Form2::DegreesO() {
  picture1_->Cls();
  DrawOblique();
  const int n = Places();
  work_ = OblDisplayedValues(result_, n, true);
  auto angle = [n](double v) { return Q(DmsText(v, n).text); };
  ShowValues({angle(result_.A), angle(result_.B), angle(result_.C), Q(SignText(work_.a)), Q(SignText(work_.b)),
              Q(SignText(work_.c))});
  // Restores the default weight and colour for later prints.
  picture1_->SetFontBold(false);
  picture1_->foreColor = kBlack;
}

// Shows the value texts of A, B, C, a, b, c: printed on the figure after
// their labels, or in the value boxes with the letters inside the triangle.
void Form2::ShowValues(const std::array<QString, 6>& texts) {
  const bool textOn = textOn_->isChecked();
  for (size_t i = 0; i < kPlaces.size(); ++i) {
    const QuantityPlace& place = kPlaces[i];
    const bool given = CurrentCase().Gives(place.quantity);
    if (textOn) {
      ShowValue(valueBoxes_[Index(place.quantity)], texts[i], given);
    } else {
      // For example, a given angle A of 40 prints "A=40°" in bold red at the outer place.
      PrintAt(place.outerX, place.outerY, QString::fromLatin1(place.letter) + QStringLiteral("=") + texts[i], given);
    }
  }
  if (textOn) DoLetters2();
}

// Weight and colour are set before each print: bold red for given quantities, normal black
// otherwise.
void Form2::PrintAt(double x, double y, const QString& text, bool given) {
  picture1_->currentX = x;
  picture1_->currentY = y;
  picture1_->SetFontBold(given);
  picture1_->foreColor = given ? kRed : kBlack;
  picture1_->Print(text);
}

// The fixed reference triangle is drawn from corner A along its segments, the same for every
// result.
void Form2::DrawOblique() {
  const OblFigureTriangle t = OblReferenceTriangle();
  picture1_->currentX = t.A.x;
  picture1_->currentY = t.A.y;
  for (const TwipSegment& s : t.segments) picture1_->LineTo(s.to.x, s.to.y, kBlue);
}

void Form2::SmallObl() {
  const auto t = OblScaledTriangle(result_);
  // When OblScaledTriangle gives nothing, only the reference triangle stays on the figure.
  if (!t) return;
  picture1_->currentX = t->A.x;
  picture1_->currentY = t->A.y;
  for (const TwipSegment& s : t->segments) picture1_->LineTo(s.to.x, s.to.y, kBlue);
}

// Restores normal black text after the letters, since PrintAt leaves the last letter's style set.
void Form2::DoLetters() {
  for (const QuantityPlace& place : kPlaces)
    PrintAt(place.outerX, place.outerY, QString::fromLatin1(place.letter), CurrentCase().Gives(place.quantity));
  picture1_->SetFontBold(false);
  picture1_->foreColor = kBlack;
}

void Form2::DoLetters2() {
  if (!textOn_->isChecked()) return;
  for (const QuantityPlace& place : kPlaces)
    PrintAt(place.innerX, place.innerY, QString::fromLatin1(place.letter), CurrentCase().Gives(place.quantity));
}

// Copies the three typed inputs into the boxes of the quantities the case gives, marked as given.
// c.inputs[i] names input i's quantity.
void Form2::TransferText() {
  if (!textOn_->isChecked()) return;
  const KnownCase& c = CurrentCase();
  for (size_t i = 0; i < 3; ++i) ShowValue(valueBoxes_[Index(c.inputs[i])], inputs_[i]->text(), true);
}

// --- Editing ---------------------------------------------------------------------

void Form2::EditReaction() {
  // The calculation's own rewrite of an angle text leaves the units as they are.
  if (!rewritingAngle_) {
    // A user edit resets the units state, so a later conversion starts over.
    units_.Reset();
    ShowUnitsState();
  }
  ClearResults();
}

// Back to a window without a result: the figure with its letters (and the
// given values in their boxes in Text On mode), no panes, no second solution.
void Form2::ClearResults() {
  // The order follows Text On. Without it the outer letters are drawn. With it, the boxes are
  // emptied, the inner letters drawn, and TransferText refills the given boxes.
  picture1_->Cls();
  DrawOblique();
  if (!textOn_->isChecked()) {
    DoLetters();
  } else {
    for (QLineEdit* box : valueBoxes_) box->clear();
    DoLetters2();
  }
  label4_->clear();
  label5_->clear();
  label5_->setToolTip(QString());
  TransferText();
  HidePanes();
  resultsShown_ = false;
  // displayCurrent_ is cleared before check3_ is unchecked so that the toggle does not click
  // Calculate.
  displayCurrent_ = false;
  check3_->setEnabled(false);
  check3_->setChecked(false);
}

void Form2::HidePanes() {
  for (QLabel* pane : panes_) pane->hide();
}

void Form2::ShowUnitsState() { ShowUnits(units_); }

// The tooltip always shows the box's text. The formula goes to pane 3 only while a result is
// shown, and only for solved quantities.
void Form2::FormulaPane(QLineEdit* box, OblQuantity quantity) {
  box->setToolTip(box->text());
  if (!resultsShown_) return;
  const std::string formula = OblFormulaText(CurrentCase(), quantity, check3_->isChecked());
  if (formula.empty()) return;  // a given value: the pane stays as it is
  panes_[3]->setText(Q(formula));
  panes_[3]->show();
}

bool Form2::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseMove) {
    if (auto* box = qobject_cast<QLineEdit*>(watched)) {
      // Input boxes only get the tooltip. Value boxes are found by position in valueBoxes_, which
      // is their quantity.
      if (std::find(inputs_.begin(), inputs_.end(), box) != inputs_.end()) {
        box->setToolTip(box->text());
      } else {
        for (size_t i = 0; i < valueBoxes_.size(); ++i)
          if (valueBoxes_[i] == box) FormulaPane(box, static_cast<OblQuantity>(i));
      }
    }
  }
  // Every event, handled or not, is passed on to CalcWindow.
  return CalcWindow::eventFilter(watched, event);
}

// --- Edit menu -----------------------------------------------------------------

void Form2::ToggleDms() {
  // Redisplays only when the shown result still matches the inputs and B or C of the stored
  // triangle is non-zero.
  if (!displayCurrent_ || !AllFilled(inputs_)) return;
  if (result_.B == 0 || result_.C == 0) return;
  ShowResult();
}

void Form2::ToggleTextOn() {
  const bool on = textOn_->isChecked();
  // The figure is redrawn without a result even when none is shown. The result then returns if the
  // same conditions as ToggleDms hold.
  for (QLineEdit* box : valueBoxes_) box->setVisible(on);
  ShowEmptyFigure();
  if (!displayCurrent_ || !AllFilled(inputs_)) return;
  if (result_.B == 0 || result_.C == 0) return;
  ShowResult();
}

void Form2::RoundNumbers() {
  // The dialog is made once, on first use, and kept for later calls.
  if (!form6_) {
    RoundNumbersLayout layout{QStringLiteral("Form6")};
    // "Round To" needs a little more than its designed 732 in this font;
    // the label stops short of the list all the same.
    layout.label1Rect = {240, 240, 1020, 252};
    layout.listRect = {1320, 240, 972, 288};
    layout.label2Rect = {2640, 240, 1332, 252};
    layout.okRect = {720, 840, 1092, 372};
    layout.cancelRect = {2520, 840, 972, 372};
    form6_ = new RoundNumbersDialog(this, layout);
  }
  // The chosen places text replaces the shared value, and the settings keep it when the window
  // saves.
  OblRounding() = form6_->Choose(OblRounding());
  // Here a result is redisplayed if either B or C is non-zero, and AllFilled is not checked.
  if (displayCurrent_ && (result_.B != 0 || result_.C != 0)) ShowResult();
}

void Form2::SecondSolutionClicked() {
  // Recalculates through the button, so a second-solution choice takes the full Calculate path.
  if (displayCurrent_ && AllFilled(inputs_)) command1_->click();
}

void Form2::OpenDmsDialog(int box, bool checked) {
  if (!checked) return;
  const size_t i = static_cast<size_t>(box);
  DmsEntryOptions options;
  options.name = QStringLiteral("Form4");
  options.angleLabel = labels_[i]->text();
  options.initialText = inputs_[i]->text();
  options.buttonWidth = 1212;
  options.pointMessageIcon = MsgIcon::None;
  // The dialog's angle text goes to whichever input has its check box on.
  options.writeBack = [this](const QString& angle) {
    if (check1_->isChecked()) inputs_[0]->setText(angle);
    if (check2_->isChecked()) inputs_[1]->setText(angle);
  };
  // Closing the dialog unchecks both boxes. Each toggle comes back here with false and returns.
  options.onClose = [this] {
    check1_->setChecked(false);
    check2_->setChecked(false);
  };
  ShowDmsEntry(this, std::move(options));
}

// --- File menu -------------------------------------------------------------------

void Form2::OpenFile() {
  const auto file = OpenInputFile(kFileFilter, kObliqueFileLines, ObliqueFileFirstLine);
  if (!file) return;
  file->read.ForEachLine([this](size_t place, const std::string& line) {
    if (place > 0) {
      inputs_[place - 1]->setText(Q(line));
      return;
    }
    // Case numbers start at 1, so case 3 selects combo index 2.
    const int index = FindKnownCase(line)->number - 1;
    if (index == combo1_->currentIndex()) {
      // setCurrentIndex would emit nothing for the same index, so the reset is done by hand.
      CaseChanged();  // the same case: chosen again all the same
    } else {
      combo1_->setCurrentIndex(index);
    }
  });
  // The file's values are solved at once, as if Calculate had been pressed.
  command1_->click();
}

// --- Units ---------------------------------------------------------------------------

void Form2::ConvertUnits(bool toMillimeters) {
  // Lengths only; angles stay as they are. To millimetres at full
  // precision; to inches rounded as the results are shown, to the window's
  // places, trailing zeros cut.
  QList<QLineEdit*> lengths;
  // Only the inputs that are lengths under the current case are converted, the third input first.
  for (int i : {2, 0, 1})
    if (CurrentCase().InputIsLength(i)) lengths << inputs_[static_cast<size_t>(i)];
  // A recalculation follows only when ConvertLengths reports true.
  if (ConvertLengths(units_, toMillimeters, lengths, ".000000000000000", {}, Places())) command1_->click();
}

void RegisterObliqueTriangleWindows() {
  // The factory makes a new Form2 each time the window is asked for by name.
  Windows::Instance().Register(QStringLiteral("Form2"), [] { return new Form2; });
}

}  // namespace corvalen
