/*
 * The Qt window for bolt circles. It builds five value boxes, four axis-label boxes around a
 * figure, two check boxes, a report box and its menus. The constructor loads the settings file.
 * Calculate runs CheckBoltForm, turns degree texts into decimal degrees, calls SolveBoltCircle,
 * then draws the figure and shows the report. Any edit to a value box clears the report and the
 * figure. Changing the zero position, direction or labels from the menu calculates again once the
 * first four boxes hold text. While a file is being applied, opening_ stops the "Display Angles
 * Only" handler from calculating for each group.
 */
#include "calculators/bolt_circle/form8.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <new>

#include "shell/conventions/dms.h"
#include "shell/conventions/number_text.h"
#include "shell/files/settings_file.h"
#include "shell/dms_entry_dialog.h"
#include "shell/platform/dialogs.h"
#include "shell/platform/key_filter.h"
#include "shell/platform/messages.h"
#include "shell/platform/picture_box.h"
#include "shell/platform/printer.h"
#include "shell/platform/report_box.h"
#include "shell/platform/text_conversion.h"
#include "shell/platform/twips.h"
#include "shell/printing.h"
#include "shell/program_state.h"
#include "shell/round_numbers_dialog.h"
#include "shell/value_boxes.h"

namespace corvalen {
namespace {

// Blue draws the dash-dot circle and pink the line from the centre to hole 1.
const QColor kBlue(0, 0, 255);
const QColor kPink(255, 150, 150);

// The opposite of a complete label, or nothing.
QString Opposite(const QString& label) {
  // Only the four exact two-character labels have an opposite; anything partial gives an empty
  // text.
  if (label == QStringLiteral("X+")) return QStringLiteral("X-");
  if (label == QStringLiteral("X-")) return QStringLiteral("X+");
  if (label == QStringLiteral("Y+")) return QStringLiteral("Y-");
  if (label == QStringLiteral("Y-")) return QStringLiteral("Y+");
  return {};
}

// Writes a text unless the box holds it already: the write of an equal
// text runs no change handling, which ends the exchange within a pair.
void Write(QLineEdit* box, const QString& text) {
  if (box->text() != text) box->setText(text);
}

}  // namespace

// One rounding text shared across all Form8 windows, held as the number of places; RoundEm turns
// it into boltFormat_.
QString& BoltRounding() {
  static QString places = QStringLiteral("4");
  return places;
}

// Order matters: LoadSettings needs the label boxes from BuildControls and the zero and direction
// items from BuildMenus, and RoundEm needs the rounding that LoadSettings sets.
Form8::Form8() : CalcWindow(QStringLiteral("Form8"), QStringLiteral("Solutions To Bolt Circles")) {
  BuildControls();
  BuildMenus();
  FixSize(7425, 6105);
  PlaceWindow(this);
  // Round Numbers stays off until InputChanged finds the first four boxes filled.
  roundNumbers_->setEnabled(false);
  LoadSettings();
  RoundEm();
  SetDefaultButton(command1_);
  DrawCircle();
  pane_->hide();
}

// --- Building ----------------------------------------------------------------

void Form8::BuildControls() {
  auto* central = new QWidget(this);
  setCentralWidget(central);
  QFont regular(QStringLiteral("MS Sans Serif"));
  regular.setPointSizeF(8.25);
  central->setFont(regular);

  auto label = [central](const char* name, const char* caption, double x, double y, double w, double h) {
    auto* l = new QLabel(QString::fromLatin1(caption), central);
    l->setObjectName(QString::fromLatin1(name));
    l->setWordWrap(true);
    PlaceTwips(l, x, y, w, h);
    return l;
  };
  // Every value box and label box is 288 twips high.
  auto box = [central](int n, double x, double y, double w) {
    auto* e = new QLineEdit(central);
    e->setObjectName(QStringLiteral("Text%1").arg(n));
    PlaceTwips(e, x, y, w, 288);
    return e;
  };
  label("Label1", "Bolt Circle X Center", 480, 360, 1572, 252);
  inputs_[0] = box(1, 2280, 360, 732);
  label("Label2", "Bolt Circle Y Center", 480, 960, 1572, 252);
  inputs_[1] = box(2, 2280, 960, 732);
  label("Label3", "Bolt Circle Diameter", 480, 1560, 1572, 372);
  inputs_[2] = box(3, 2280, 1560, 732);
  label("Label4", "Number Of Holes", 3600, 360, 1452, 252);
  inputs_[3] = box(4, 5280, 360, 732);
  label("Label5", "Start Angle", 3600, 840, 972, 252);
  inputs_[4] = box(5, 5280, 840, 732);

  check2_ = new QCheckBox(QStringLiteral("Add D/M/S"), central);
  check2_->setObjectName(QStringLiteral("Check2"));
  PlaceTwips(check2_, 6120, 840, 1332, 252);
  connect(check2_, &QCheckBox::toggled, this, &Form8::AddDmsClicked);

  command1_ = new QPushButton(QStringLiteral("&Calculate!"), central);
  command1_->setObjectName(QStringLiteral("Command1"));
  PlaceTwips(command1_, 5040, 1320, 1332, 372);
  connect(command1_, &QPushButton::clicked, this, &Form8::Calculate);

  check1_ = new QCheckBox(QStringLiteral("Display Angles Only"), central);
  check1_->setObjectName(QStringLiteral("Check1"));
  check1_->setToolTip(QStringLiteral("Toggles between Angles and Coordinates"));
  PlaceTwips(check1_, 5040, 1800, 1932, 252);
  connect(check1_, &QCheckBox::toggled, this, &Form8::AnglesOnlyClicked);

  // picture1_ is the figure on screen; picture2_ is filled from it only when printing.
  const Figure figure = AddFigure(central, 240, 2160, 3612, 3612);
  picture1_ = figure.picture1;
  picture2_ = figure.picture2;

  label6_ = AddFigureLabel(picture1_, QStringLiteral("Label6"), 2160, 0, 1452, 372, 13.5, true, true);

  text6_ = new ReportBox(central);
  text6_->setObjectName(QStringLiteral("Text6"));
  text6_->setReadOnly(true);
  text6_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  text6_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  PlaceTwips(text6_, 4320, 2160, 2772, 3612);
  // A hole line of four-digit coordinates at four places shows on one line;
  // a longer line wraps between its words, never inside a number, so that no
  // part of a line hides beside the box.
  text6_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  text6_->setWordWrapMode(QTextOption::WordWrap);
  text6_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The width comes from a sample hole line. std::max only ever widens the box, never narrows it.
  const QString usualLine = QStringLiteral("Hole 360: X= -1234.5678 , Y= -1234.5678");
  const int lineWidth = text6_->fontMetrics().horizontalAdvance(usualLine) +
                        2 * static_cast<int>(std::ceil(text6_->document()->documentMargin())) + 1;
  const int around = 2 * text6_->frameWidth() + text6_->verticalScrollBar()->sizeHint().width();
  text6_->resize(std::max(text6_->width(), lineWidth + around), text6_->height());
  WatchBox(text6_);

  // Right, top, left and bottom of the figure, in the order the solver reads labels: labels[0] is
  // right and labels[1] is top.
  const double labelPlaces[4][2] = {{3720, 3840}, {1920, 2040}, {120, 3840}, {1920, 5640}};
  for (int i = 0; i < 4; ++i) {
    QLineEdit* l = box(7 + i, labelPlaces[i][0], labelPlaces[i][1], 312);
    l->setAlignment(Qt::AlignCenter);
    // Lets eventFilter route these boxes' key presses to LabelKey.
    l->installEventFilter(this);
    // Pasted or dropped text goes in as its characters typed there would.
    InstallTypedTextRule(l, TypeAxisLabelKeys);
    WatchBox(l, false, false);  // the whole label selected on focus; Copy and Paste stay where they were
    labels_[static_cast<size_t>(i)] = l;
    connect(l, &QLineEdit::textChanged, this, [this, i] { LabelChanged(i); });
  }
  // Each write runs LabelChanged, which writes the opposite box; the pairs are already opposites,
  // so Write stops the exchange.
  labels_[0]->setText(QStringLiteral("X+"));
  labels_[1]->setText(QStringLiteral("Y+"));
  labels_[2]->setText(QStringLiteral("X-"));
  labels_[3]->setText(QStringLiteral("Y-"));

  // A key that passes a value box's filter enables the two Units parents; a
  // refused key changes nothing.
  const KeyFilterOptions keys{MsgIcon::None, [this](KeyAction action) {
                                // Only an accepted key, or a minus that the filter moves to the
                                // front, counts as an edit that enables the Units parents.
                                if (action != KeyAction::Accept && action != KeyAction::MinusToFront) return;
                                units_.EnableParents();
                                ShowUnits(units_);
                              }};
  // The centres take signed decimals, the diameter unsigned decimals, and the count digits alone.
  // The start angle takes a minus anywhere, which is why the solver checks for one inside the
  // text.
  InstallKeyRule(inputs_[0], kSignedDecimalKeys, keys);
  InstallKeyRule(inputs_[1], kSignedDecimalKeys, keys);
  InstallKeyRule(inputs_[2], kDecimalKeys, keys);
  InstallKeyRule(inputs_[3], kDigitKeys, keys);
  KeyFilterOptions angleKeys = keys;
  angleKeys.holdsAngle = [] { return true; };
  InstallKeyRule(inputs_[4], kDecimalMinusAnywhereKeys, angleKeys);
  for (int i = 0; i < 5; ++i) {
    WatchBox(inputs_[static_cast<size_t>(i)], true);
    connect(inputs_[static_cast<size_t>(i)], &QLineEdit::textChanged, this, [this, i] { InputChanged(i); });
  }

  // Tab moves through the value boxes, the D/M/S box, the labels, then Calculate, angles-only and
  // the report.
  QWidget* order[] = {inputs_[0], inputs_[1], inputs_[2], inputs_[3], inputs_[4], check2_,   labels_[0],
                      labels_[1], labels_[2], labels_[3], command1_,  check1_,    text6_};
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

  // The unit pane is hidden by the constructor until a result shows its unit.
  pane_ = AddStatusPane(1, QStringLiteral("IorM"), true);
}

void Form8::BuildMenus() {
  FileMenuNames file;
  file.menu = QStringLiteral("Files");
  file.open = QStringLiteral("OpenFile");
  file.print = QStringLiteral("PrintIt");
  file.printCaption = QStringLiteral("&Print");
  AddFileMenu(
      file, [this] { OpenFile(); }, [this] { SaveFileAs(); },
      {{QStringLiteral("EntFrm"), QStringLiteral("Picture"), QKeySequence(Qt::CTRL | Qt::Key_P),
        [this] { Print(true, false); }},
       {QStringLiteral("TextOnly"), QStringLiteral("Report"), QKeySequence(Qt::CTRL | Qt::Key_G),
        [this] { Print(false, true); }},
       {QStringLiteral("Both"), QStringLiteral("Both"), QKeySequence(Qt::CTRL | Qt::Key_B),
        [this] { Print(true, true); }}},
      {QStringLiteral("ExitPgm"), QStringLiteral("Exit"), QKeySequence(Qt::CTRL | Qt::Key_E),
       [this] { ReturnToMenu(true); }});

  QMenu* edit = AddEditMenu(QStringLiteral("break4"));
  roundNumbers_ = AddItem(edit, QStringLiteral("RoundNumbers"), QStringLiteral("Round Numbers"),
                          QKeySequence(Qt::CTRL | Qt::Key_R), [this] { RoundNumbers(); });
  AddSeparator(edit, QStringLiteral("Sep6"));
  AddItem(edit, QStringLiteral("DCCS"), QStringLiteral("Use Conventional Coordinate System"),
          QKeySequence(Qt::CTRL | Qt::Key_U), [this] { ConventionalSystem(); });
  QMenu* zda = AddSubmenu(edit, QStringLiteral("ZDA"), QStringLiteral("Zero Degrees At:"));
  // Listed in BoltZero order, so item i stands for static_cast<BoltZero>(i); Zero, LoadSettings
  // and ChooseZero rely on this.
  const struct {
    const char* name;
    const char* caption;
    Qt::Key key;
    BoltZero zero;
  } zeros[] = {{"ThreeO", "3 O'clock", Qt::Key_F3, BoltZero::Three},
               {"TwelveO", "12 O'clock", Qt::Key_F12, BoltZero::Twelve},
               {"NineO", "9 O'clock", Qt::Key_F9, BoltZero::Nine},
               {"SixO", "6 O'clock", Qt::Key_F6, BoltZero::Six}};
  for (size_t i = 0; i < 4; ++i) {
    const BoltZero zero = zeros[i].zero;
    zeroItems_[i] = AddItem(zda, QString::fromLatin1(zeros[i].name), QString::fromLatin1(zeros[i].caption),
                            QKeySequence(Qt::CTRL | zeros[i].key), [this, zero] { ChooseZero(zero); });
    zeroItems_[i]->setCheckable(true);
  }
  QMenu* go = AddSubmenu(edit, QStringLiteral("DegreeGo"), QStringLiteral("Degrees go:"));
  // Item 0 is counter-clockwise and item 1 clockwise, as Direction and the settings code expect.
  directionItems_[0] = AddItem(go, QStringLiteral("CCW"), QStringLiteral("Counter Clockwise"),
                               QKeySequence(Qt::CTRL | Qt::Key_F4),
                               [this] { ChooseDirection(BoltDirection::CounterClockwise); });
  directionItems_[1] = AddItem(go, QStringLiteral("CW"), QStringLiteral("Clockwise"), QKeySequence(Qt::CTRL | Qt::Key_F2),
                               [this] { ChooseDirection(BoltDirection::Clockwise); });
  for (QAction* a : directionItems_) a->setCheckable(true);

  AddNavigateMenu({{QStringLiteral("Form1"), QStringLiteral("GoToRight")},
                   {QStringLiteral("Form2"), QStringLiteral("GoToOblique")},
                   {QStringLiteral("separator"), QStringLiteral("break2")}},
                  {QStringLiteral("Form1"), QStringLiteral("Form2"), QStringLiteral("Form12"), QStringLiteral("Form16"),
                   QStringLiteral("Form11")});
  AddUnitsMenu([this] { ConvertUnits(true); }, [this] { ConvertUnits(false); });
  AddHelpMenu(QStringLiteral("HelpMe"), QStringLiteral("About"), QStringLiteral("AboutIt"));
}

// --- Settings ------------------------------------------------------------------

void Form8::LoadSettings() {
  // A file that is missing, short or unreadable gives the defaults; a
  // default write that fails is told once, as the later writes are.
  FileError defaultsWritten = FileError::None;
  const BoltSettings settings =
      ReadBoltSettings(SettingsFile(kBoltSettingsFile).LoadWithDefaults(BoltDefaultLines(), &defaultsWritten));
  ReportSettingsFailure(this, defaultsWritten, kBoltSettingsFile);
  BoltRounding() = Q(settings.rounding);
  // Each label goes through its box's handling, which may rewrite the
  // opposite box.
  for (size_t i = 0; i < 4; ++i) Write(labels_[i], Q(settings.labels[i]));
  // The checked item's index is the enum value, so exactly one zero position is checked.
  for (size_t i = 0; i < 4; ++i) zeroItems_[i]->setChecked(static_cast<size_t>(settings.zero) == i);
  directionItems_[0]->setChecked(settings.direction == BoltDirection::CounterClockwise);
  directionItems_[1]->setChecked(settings.direction == BoltDirection::Clockwise);
}

void Form8::SaveSettings() {
  // Gathers the rounding, the four labels as shown and the checked menu items, then writes them; a
  // write failure is reported.
  BoltSettings settings;
  settings.rounding = S(BoltRounding());
  for (size_t i = 0; i < 4; ++i) settings.labels[i] = S(labels_[i]->text());
  settings.zero = Zero();
  settings.direction = Direction();
  ReportSettingsFailure(this, SettingsFile(kBoltSettingsFile).Save(BoltSettingsLines(settings)), kBoltSettingsFile);
}

void Form8::RoundEm() {
  // The pattern's length is used again in Calculate to count decimal places, so both must stay in
  // step.
  boltFormat_ = Q(DecimalPattern(static_cast<int>(std::lround(LeadingNumber(S(BoltRounding()))))));
}

// --- The calculation -------------------------------------------------------------

QLineEdit* Form8::Box(int n) const {
  // Maps the box numbers used by refusals to widgets; 0, 6 or any other number gives null, and
  // Refuse then focuses nothing.
  if (n >= 1 && n <= 5) return inputs_[static_cast<size_t>(n - 1)];
  if (n >= 7 && n <= 10) return labels_[static_cast<size_t>(n - 7)];
  return nullptr;
}

BoltZero Form8::Zero() const {
  for (size_t i = 0; i < 4; ++i)
    if (zeroItems_[i]->isChecked()) return static_cast<BoltZero>(i);
  return BoltZero::Three;
}

BoltDirection Form8::Direction() const {
  // Clockwise only when its item alone is checked; both or neither checked give counter-clockwise.
  return directionItems_[1]->isChecked() && !directionItems_[0]->isChecked() ? BoltDirection::Clockwise
                                                                             : BoltDirection::CounterClockwise;
}

std::array<std::string, 5> Form8::InputTexts() const {
  std::array<std::string, 5> texts;
  for (size_t i = 0; i < 5; ++i) texts[i] = S(inputs_[i]->text());
  return texts;
}

std::array<std::string, 4> Form8::LabelTexts() const {
  std::array<std::string, 4> texts;
  for (size_t i = 0; i < 4; ++i) texts[i] = S(labels_[i]->text());
  return texts;
}

// Checks the centre X, centre Y, diameter and hole count, but not the start angle.
bool Form8::CentreDiameterAndCountFilled() const {
  for (size_t i = 0; i < 4; ++i)
    if (inputs_[i]->text().isEmpty()) return false;
  return true;
}

void Form8::Calculate() {
  pane_->hide();
  ShowFileCaption();

  const std::optional<BoltRefusal> refusal = CheckBoltForm(InputTexts(), check1_->isChecked(), LabelTexts());
  // The start angle is filled in once the form is complete and the
  // diameter and hole count are not "0".
  const bool formChecks = refusal && (refusal->message == kBoltNotCompleted || refusal->message == kBoltDiameterMessage ||
                                      refusal->message == kBoltHolesMessage);
  // A refusal from these three checks is shown before the start angle is touched.
  if (formChecks) {
    Refuse(*refusal);
    return;
  }
  // An empty start angle becomes "0" before any label refusal is shown. The write runs
  // InputChanged, which clears the report.
  if (inputs_[4]->text().isEmpty()) inputs_[4]->setText(QStringLiteral("0"));
  if (refusal) {
    Refuse(*refusal);
    return;
  }

  // Rewrites the boxes in place, so the solver reads decimal degrees.
  if (!ConvertDegreeTexts()) return;

  BoltInput input;
  input.texts = InputTexts();
  input.labels = LabelTexts();
  input.anglesOnly = check1_->isChecked();
  input.zero = Zero();
  input.direction = Direction();
  // One character of the pattern is not a decimal place, so its length minus one is the count.
  input.places = static_cast<int>(boltFormat_.size()) - 1;

  BoltSolution solution;
  // A report too large to allocate is shown as the usual error instead of ending the program.
  try {
    solution = SolveBoltCircle(input);
  } catch (const std::bad_alloc&) {
    solution.outcome = BoltSolution::Outcome::Failed;
    solution.failure = std::string(kBoltErrorMessage);
  }
  if (solution.outcome == BoltSolution::Outcome::Refused) {
    Refuse(solution.refusal);
    return;
  }
  if (solution.outcome == BoltSolution::Outcome::Failed) {
    Fail(Q(solution.failure));
    return;
  }

  // The circle is redrawn first, then hole 1 with its pink line, then the rest; the report is kept
  // for printing.
  DrawCircle();
  DrawFirstHole(solution.start);
  DrawHoles(solution.holes, solution.start, solution.spacing);
  boltReport_ = std::move(solution.report);
  text6_->SetReport(boltReport_);
  inputs_[0]->setFocus();
  inputs_[0]->selectAll();
  ShowUnitPane();
}

// Degree texts become decimal degrees, box by box; a text that can't be read
// is refused as an incomplete form.
bool Form8::ConvertDegreeTexts() {
  // A text that parses as degrees, minutes and seconds is replaced by its decimal value. A
  // malformed one refuses the form at box i + 1. Any other parse result leaves the text as it is.
  for (size_t i = 0; i < 5; ++i) {
    QLineEdit* box = inputs_[i];
    const DmsParse parsed = ParseDms(S(box->text()));
    if (parsed.kind == DmsParse::Kind::Malformed) {
      Refuse({std::string(kBoltNotCompleted), static_cast<int>(i) + 1});
      return false;
    }
    if (parsed.kind == DmsParse::Kind::Value) box->setText(Q(SignText(parsed.value)));
  }
  return true;
}

// The angles-only box is switched off after every refusal, without calculating again.
void Form8::Refuse(const BoltRefusal& refusal) {
  BeepAndShow(this, Q(refusal.message), MsgIcon::Exclamation);
  ClearAnglesOnly();
  if (QLineEdit* box = Box(refusal.focusBox)) {
    box->setFocus();
    box->selectAll();
  }
}

// A calculation that can't be carried out: the inputs stay for the user to
// mend; nothing of a result is on show.
void Form8::Fail(const QString& message) {
  BeepAndShow(this, message, MsgIcon::Exclamation);
  text6_->clear();
  DrawCircle();
  ClearAnglesOnly();
  inputs_[0]->setFocus();
  inputs_[0]->selectAll();
}

// "Display Angles Only" goes off after an error without its own handling,
// which would calculate again: one error, one message, and no result.
void Form8::ClearAnglesOnly() {
  // The blocker keeps AnglesOnlyClicked from running, and so from calculating, while the box is
  // switched off.
  const QSignalBlocker quiet(check1_);
  check1_->setChecked(false);
}

void Form8::ShowUnitPane() {
  // An empty unit suffix hides the pane.
  const QString unit = Q(UnitSuffix(units_, UnitSuffixStyle::Long));
  pane_->setText(unit);
  pane_->setVisible(!unit.isEmpty());
}

// --- The figure ---------------------------------------------------------------------

void Form8::DrawCircle() {
  // Clears the figure and draws the dash-dot circle, then restores solid lines so the hole line
  // and holes draw solid.
  picture1_->Cls();
  picture1_->currentX = kBoltFigureCentre;
  picture1_->currentY = kBoltFigureCentre;
  picture1_->drawStyle = PictureBox::LineStyle::DashDot;
  picture1_->Circle(kBoltFigureCentre, kBoltFigureCentre, kBoltFigureRadius, kBlue);
  picture1_->drawStyle = PictureBox::LineStyle::Solid;
}

void Form8::DrawFirstHole(double start) {
  // Hole 1 is drawn apart from the others so it carries the pink line from the centre.
  const TwipPoint p = BoltFirstHole(Zero(), Direction(), start);
  picture1_->Line(kBoltFigureCentre, kBoltFigureCentre, p.x, p.y, kPink);
  picture1_->Circle(p.x, p.y, kBoltHoleRadius, picture1_->foreColor);
}

void Form8::DrawHoles(int holes, double start, double spacing) {
  // The zero position and direction are read once for the whole figure.
  const BoltZero zero = Zero();
  const BoltDirection direction = Direction();
  // With more than 40 holes the numbers are left out and all circles are drawn in one call. In
  // both branches k starts at 2, since DrawFirstHole draws hole 1.
  if (holes > kBoltMostNumberedHoles) {
    // Circles alone, drawn all at once.
    std::vector<QPointF> centres;
    centres.reserve(static_cast<size_t>(holes));
    for (int k = 2; k <= holes; ++k) {
      const TwipPoint p = BoltFigurePoint(HoleAngle(zero, direction, start, spacing, k), kBoltFigureRadius);
      centres.emplace_back(p.x, p.y);
    }
    picture1_->Circles(centres, kBoltHoleRadius, picture1_->foreColor);
    return;
  }
  for (int k = 2; k <= holes; ++k) {
    const double angle = HoleAngle(zero, direction, start, spacing, k);
    const TwipPoint p = BoltFigurePoint(angle, kBoltFigureRadius);
    picture1_->Circle(p.x, p.y, kBoltHoleRadius, picture1_->foreColor);
    const TwipPoint corner = BoltNumberCorner(angle);
    picture1_->currentX = corner.x;
    picture1_->currentY = corner.y;
    // The leading blank sits between the corner and the number.
    picture1_->PrintInline(QStringLiteral(" %1").arg(k));
  }
}

// --- Editing ---------------------------------------------------------------------------

void Form8::InputChanged(int box) {
  // box is 0-based: 0 to 3 are the centre, diameter and count, which decide whether Round Numbers
  // is enabled.
  QLineEdit* edit = inputs_[static_cast<size_t>(box)];
  if (box <= 3) roundNumbers_->setEnabled(CentreDiameterAndCountFilled());
  edit->setToolTip(edit->text());
  text6_->clear();
  DrawCircle();
  // The centre and the diameter are lengths: an edit ends a conversion.
  if (box <= 2) {
    units_.Reset();
    ShowUnits(units_);
    pane_->hide();
  }
}

void Form8::LabelChanged(int box) {
  QLineEdit* edit = labels_[static_cast<size_t>(box)];
  // A full two-character label is selected, so the next key replaces it.
  if (edit->text().size() == 2) edit->selectAll();
  const QString inOrder = QString::fromStdU16String(AxisLabelInOrder(edit->text().toStdU16String()));
  // Writing the reordered text runs this handler again; the second pass finds the order unchanged.
  if (inOrder != edit->text()) edit->setText(inOrder);
  const QString opposite = Opposite(edit->text());
  // Boxes 0 and 2, and 1 and 3, are opposites. Typing "Y-" in box 0 writes "Y+" to box 2, whose
  // own handler finds box 0 already holding "Y-".
  if (!opposite.isEmpty()) Write(labels_[static_cast<size_t>((box + 2) % 4)], opposite);
}

bool Form8::LabelKey(QLineEdit* box, QKeyEvent* key) {
  const QString typed = key->text();
  // Keys with Ctrl, Alt or Meta, and keys with no text, go to the box untouched; so do control
  // characters other than backspace.
  if (typed.isEmpty() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) return false;
  const char32_t ch = typed.at(0).unicode();
  if (ch != kBackspace && ch < 0x20) return false;
  const AxisLabelKey judged =
      AxisLabelKeys(ch, S(box->text()), static_cast<size_t>(box->selectedText().size()));
  // AxisLabelKeys says how many beeps the key earns.
  for (int i = 0; i < judged.beeps; ++i) Beep();
  switch (judged.kind) {
    case AxisLabelKey::Kind::Drop:
      return true;
    case AxisLabelKey::Kind::Replace:
      box->setText(Q(judged.text));
      box->selectAll();
      return true;
    case AxisLabelKey::Kind::Insert:
      // A key inserted unchanged goes to the box; a translated key is inserted here and the
      // original is consumed.
      if (judged.key == ch) return false;  // the box takes the key itself
      box->insert(QString(QChar(static_cast<char16_t>(judged.key))));
      return true;
  }
  return true;
}

bool Form8::eventFilter(QObject* watched, QEvent* event) {
  auto* box = qobject_cast<QLineEdit*>(watched);
  // Only key presses on the four label boxes go to LabelKey; everything else goes to the base
  // class.
  if (box && event->type() == QEvent::KeyPress && std::find(labels_.begin(), labels_.end(), box) != labels_.end())
    return LabelKey(box, static_cast<QKeyEvent*>(event));
  return CalcWindow::eventFilter(watched, event);
}

// --- Menu and control handlers -----------------------------------------------------------

void Form8::AnglesOnlyClicked() {
  // Runs on both checking and unchecking, since it is connected to toggled.
  const bool checked = check1_->isChecked();
  // Empty centre boxes get "0" in either state.
  if (inputs_[0]->text().isEmpty()) inputs_[0]->setText(QStringLiteral("0"));
  if (inputs_[1]->text().isEmpty()) inputs_[1]->setText(QStringLiteral("0"));
  const QString diameter = inputs_[2]->text();
  const QString count = inputs_[3]->text();
  QLineEdit* refused = nullptr;
  // A diameter or count of exactly "0" is refused in either state; an empty one only when the box
  // is being checked.
  if (diameter == QStringLiteral("0") || (diameter.isEmpty() && checked)) {
    BeepAndShow(this, Q(kBoltDiameterMessage));
    refused = inputs_[2];
  } else if (count == QStringLiteral("0") || (count.isEmpty() && checked)) {
    BeepAndShow(this, Q(kBoltHolesMessage));
    refused = inputs_[3];
  }
  if (!refused) {
    // Calculates only when the diameter and count hold text and no file is being applied.
    if (!diameter.isEmpty() && !count.isEmpty() && !opening_) command1_->click();
    return;
  }
  refused->setFocus();
  refused->selectAll();
  // The centre boxes keep what the user typed (an empty one got its 0 above).
  check1_->setChecked(false);
}

void Form8::AddDmsClicked(bool checked) {
  // Only checking opens the dialog. The chosen angle is written back to the start-angle box, and
  // closing the dialog unchecks the box.
  if (!checked) return;
  DmsEntryOptions options;
  options.name = QStringLiteral("Form15");
  options.angleLabel = QStringLiteral("Degrees");
  options.initialText = inputs_[4]->text();
  options.secondsOnePoint = false;
  options.writeBack = [this](const QString& angle) { inputs_[4]->setText(angle); };
  options.onClose = [this] { check2_->setChecked(false); };
  ShowDmsEntry(this, std::move(options));
}

void Form8::ChooseZero(BoltZero zero) {
  // Checks only the chosen item, then calculates when the first four boxes are filled.
  for (size_t i = 0; i < 4; ++i) zeroItems_[i]->setChecked(static_cast<size_t>(zero) == i);
  if (CentreDiameterAndCountFilled()) command1_->click();
}

void Form8::ChooseDirection(BoltDirection direction) {
  directionItems_[0]->setChecked(direction == BoltDirection::CounterClockwise);
  directionItems_[1]->setChecked(direction == BoltDirection::Clockwise);
  if (CentreDiameterAndCountFilled()) command1_->click();
}

// Writes the four labels, then sets zero at 3 o'clock and counter-clockwise; Write skips labels
// that already hold those texts.
void Form8::ConventionalSystem() {
  Write(labels_[0], QStringLiteral("X+"));
  Write(labels_[1], QStringLiteral("Y+"));
  Write(labels_[2], QStringLiteral("X-"));
  Write(labels_[3], QStringLiteral("Y-"));
  for (size_t i = 0; i < 4; ++i) zeroItems_[i]->setChecked(i == 0);
  directionItems_[0]->setChecked(true);
  directionItems_[1]->setChecked(false);
  if (CentreDiameterAndCountFilled()) command1_->click();
}

void Form8::RoundNumbers() {
  // The dialog is built on first use and kept for later calls.
  if (!form9_) {
    RoundNumbersLayout layout{QStringLiteral("Form9")};
    layout.width = 4275;
    layout.height = 1350;
    layout.label1 = QStringLiteral("Round Numbers To");
    layout.label1Rect = {120, 240, 1692, 252};
    layout.listRect = {2040, 240, 732, 288};
    layout.label2Rect = {2880, 240, 1332, 252};
    layout.okRect = {720, 720, 972, 372};
    layout.cancelRect = {2520, 720, 972, 372};
    form9_ = new RoundNumbersDialog(this, layout);
  }
  // The chosen places replace the shared rounding, and Calculate runs even if the form is
  // incomplete, refusing it as usual.
  BoltRounding() = form9_->Choose(BoltRounding());
  RoundEm();
  command1_->click();
}

// --- File menu ------------------------------------------------------------------------------

void Form8::OpenFile() {
  // The whole file is judged before anything of it is applied: whole groups
  // of six lines, each sixth line a state of "Display Angles Only".
  const auto file = OpenInputFile(kFileFilter, kBoltFileLines, {}, BoltFileGroupValid);
  // A file that fails the group check or isn't opened changes nothing.
  if (!file) return;
  // Each line goes through its box's handling; Open itself calculates once,
  // at the end, with the file's path in the caption.
  opening_ = true;
  const auto apply = [this](const std::vector<std::string>& lines) {
    for (size_t i = 0; i < lines.size() && i < 5; ++i) inputs_[i]->setText(Q(lines[i]));
    // Only a full group sets the check box. Its state needs no test here, because
    // BoltFileGroupValid has already required one.
    if (lines.size() == kBoltFileLines) check1_->setChecked(*BoltFileCheckState(lines.back()));
  };
  // Each group overwrites the same boxes, so the last group's values are the ones left.
  for (const auto& group : file->read.groups) apply(group);
  // A group that an empty line ends early applies only the lines it has.
  apply(file->read.partial);
  opening_ = false;
  // One calculation runs at the end, with the last values applied.
  command1_->click();
}

void Form8::SaveFileAs() {
  // Whether a report is on show is passed to SaveInputFile along with the six lines.
  SaveInputFile(!text6_->toPlainText().isEmpty(), kFileFilter, BoltFileLines(InputTexts(), check1_->isChecked()),
                MsgIcon::None);
}

void Form8::Print(bool picture, bool report) {
  // With no report there is nothing to print, for the picture as well as the text.
  if (text6_->toPlainText().isEmpty()) {
    BeepAndShow(this, QStringLiteral("Nothing to Print!"));
    return;
  }
  Printer printer;
  if (!ChoosePrinter(this, printer)) return;
  // A long report goes on to the next page.
  const QStringList lines = Q(boltReport_).split(QStringLiteral("\r\n"));
  // A failure is told once; a figure that fails leaves its place on the page
  // empty and the command goes on with the report and the other copies.
  PrintCopies(this, printer, [&] {
    // The heading takes 2 when the picture is printed and 1 otherwise.
    PrintHeading(printer, QStringLiteral("Corvalen Bolt Circle Report"), 18, 24, picture ? 2 : 1, 2);
    if (picture) {
      // The figure with the label on it.
      picture2_->CopyFigure(*picture1_);
      PrintPicBox(this, printer, picture2_, 1000, 1500);
    }
    if (report) {
      if (picture)
        for (int i = 0; i < 10; ++i) printer.PrintLine();
      for (int i = 0; i + 1 < lines.size(); ++i) printer.PrintLine(lines[i]);
    }
    return true;
  });
  // The print copy of the figure is cleared after all copies are done.
  picture2_->Cls();
}

// --- Units -----------------------------------------------------------------------------------

void Form8::ConvertUnits(bool toMillimeters) {
  // Only the centre and the diameter are lengths; the same boxes are read and rewritten, and a
  // conversion that succeeds calculates again.
  const QList<QLineEdit*> lengths = {inputs_[0], inputs_[1], inputs_[2]};
  if (ConvertLengths(units_, toMillimeters, lengths, "0.000000000000000", lengths)) command1_->click();
}

void RegisterBoltCircleWindows() {
  // Registers a factory that makes a new Form8 under the name "Form8".
  Windows::Instance().Register(QStringLiteral("Form8"), [] { return new Form8; });
}

}  // namespace corvalen
