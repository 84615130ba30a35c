/*
 * Runs the right-triangle window: it builds the controls and menus, reads the saved Edit-menu
 * marks and rounding, and fills the case list from RightCases. Calculate checks that both inputs
 * are present, rewrites degree-minute-second angles as decimals, and solves into work_. Only once
 * area and perimeter can be measured does it copy work_ into solved_ and call Redisplay.
 * ShowSolution rounds solved_ back into work_ and either prints each value on picture1_ or writes
 * it into the value boxes, with entered quantities marked. displayCurrent_ and resultsShown_ gate
 * the Edit toggles and the formula pane, and any edit of an input clears the results through
 * EditReset.
 */
#include "calculators/right_triangle/form1.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "calculators/right_triangle/right_formulas.h"
#include "calculators/right_triangle/right_shape.h"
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

const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kWhite(255, 255, 255);
// Colour of the guide lines that SmallTriangle draws around the true shape.
const QColor kGuide(172, 172, 200);
// Appended to angle texts in decimal display; the degree-minute-second texts come with their own
// marks.
const QString kDegree = QStringLiteral("\u00B0");

// The value boxes on the figure: name, quantity, place and alignment.
struct ValueBoxSpec {
  // Becomes the box's object name.
  const char* name;
  RightQuantity quantity;  // C is shown as the right angle
  double left, top, width;
  Qt::Alignment align;
};
// The order must match BoxIndex and valueBoxes_, which BuildControls fills entry by entry;
// eventFilter also looks up each box's quantity by the same position.
constexpr std::array<ValueBoxSpec, 6> kValueBoxes = {{
    {"Text3", RightQuantity::C, 1440, 2760, 492, Qt::AlignLeft},  // the right angle C
    {"Text4", RightQuantity::AngleB, 1500, 300, 2496, Qt::AlignLeft},
    {"Text5", RightQuantity::AngleA, 3840, 2760, 2496, Qt::AlignLeft},
    {"Text6", RightQuantity::C, 2880, 1475, 1776, Qt::AlignLeft},
    {"Text7", RightQuantity::B, 1920, 2880, 1776, Qt::AlignHCenter},
    {"Text8", RightQuantity::A, 120, 1560, 1452, Qt::AlignRight},
}};
// Positions in kValueBoxes and valueBoxes_; kBoxC is the right-angle box, which has no formula.
enum BoxIndex { kBoxC = 0, kBoxAngleB, kBoxAngleA, kBoxSideC, kBoxSideB, kBoxSideA };

const char* const kCaseListName = "Combo1";

}  // namespace

// Rounding places as text, shared by the window and its dialog: "4" until ReadSettings or
// RoundNumbers replaces it, written back by SaveSettings and read through Places.
QString& RightRounding() {
  static QString places = QStringLiteral("4");
  return places;
}

// The order matters: panes_ come from BuildControls and are needed by MakeRoomForFormulas, and the
// checkable actions come from BuildMenus and are needed by ReadSettings.
Form1::Form1() : CalcWindow(QStringLiteral("Form1"), QStringLiteral("Solutions To Right Triangles")) {
  BuildControls();
  BuildMenus();
  FixSize(7305, 5490);
  MakeRoomForFormulas();
  PlaceWindow(this);
  ReadSettings();

  // CaseChanged re-enables the check box when the selected case's second input is an angle.
  check1_->setEnabled(false);
  for (const RightCaseInfo& info : RightCases()) combo1_->addItem(Q(info.text));
  combo1_->setCurrentIndex(0);
  connect(combo1_, &QComboBox::currentIndexChanged, this, [this] { CaseChanged(); });
  // Adding the first item already made index 0 current, before the connect, so no change signal
  // fires; the call sets the labels by hand.
  CaseChanged();

  // Value boxes are visible only while Text On is checked, as read from the settings.
  for (QLineEdit* box : valueBoxes_) box->setVisible(textOn_->isChecked());
  ShowEmptyFigure();
  HidePanes();
  resultsShown_ = false;
  // Unlike after a case change, the Edit toggles act at start-up; with empty inputs they only
  // redraw the empty figure.
  displayCurrent_ = true;
  units_.Reset();
  ShowUnitsState();
  combo1_->setFocus();
}

// --- Building ----------------------------------------------------------------

void Form1::BuildControls() {
  auto* central = new QWidget(this);
  setCentralWidget(central);
  // The window's controls are laid out for this font; a wider one cuts their
  // captions.
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPointSizeF(8.25);
  central->setFont(font);
  statusBar()->setFont(font);

  frame1_ = new QGroupBox(QStringLiteral("Known Entities"), central);
  frame1_->setObjectName(QStringLiteral("Frame1"));
  QFont bold = font;
  bold.setBold(true);
  frame1_->setFont(bold);
  PlaceTwips(frame1_, 360, 120, 5412, 1332);
  QFont regular = bold;
  regular.setBold(false);

  // A label in the frame's left column at the given top, in twips.
  auto label = [&](const char* name, double top) {
    auto* l = new QLabel(frame1_);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(regular);
    PlaceTwips(l, 120, top, 1572, 252);
    return l;
  };
  // Mouse tracking lets eventFilter see moves with no button held, so the tooltip follows the
  // box's text.
  auto input = [&](const char* name, double top) {
    auto* e = new QLineEdit(frame1_);
    e->setObjectName(QString::fromLatin1(name));
    e->setFont(regular);
    e->setMouseTracking(true);
    PlaceTwips(e, 1800, top, 1092, 288);
    WatchBox(e, true);
    return e;
  };
  inputLabel1_ = label("InputLabel1", 480);
  text1_ = input("Text1", 360);
  inputLabel2_ = label("InputLabel2", 960);
  text2_ = input("Text2", 840);

  combo1_ = new QComboBox(frame1_);
  combo1_->setObjectName(QString::fromLatin1(kCaseListName));
  combo1_->setFont(regular);
  PlaceTwips(combo1_, 3120, 360, 1812, 288);
  InstallKeyRule(combo1_, kBeepKeys);

  check1_ = new QCheckBox(QStringLiteral("Add Minutes and Seconds"), frame1_);
  check1_->setObjectName(QStringLiteral("Check1"));
  check1_->setFont(regular);
  PlaceTwips(check1_, 3120, 960, 2172, 252);
  // OpenDmsDialog ignores the uncheck that its own close handler makes.
  connect(check1_, &QCheckBox::toggled, this, &Form1::OpenDmsDialog);
  // The caption shows whole: the check box, the frame and the button beside
  // it make room where the font needs more than the designed width.
  check1_->resize(std::max(check1_->width(), check1_->sizeHint().width()), check1_->height());
  frame1_->resize(std::max(frame1_->width(), check1_->x() + check1_->width() + TwipsToPixels(120)), frame1_->height());

  command1_ = new QPushButton(QStringLiteral("&Calculate!"), central);
  command1_->setObjectName(QStringLiteral("Command1"));
  PlaceTwips(command1_, 5880, 360, 1212, 372);
  // The button keeps a 108-twip gap to the right of the frame, even if the frame grew.
  command1_->move(std::max(command1_->x(), frame1_->x() + frame1_->width() + TwipsToPixels(108)), command1_->y());
  connect(command1_, &QPushButton::clicked, this, &Form1::Calculate);
  SetDefaultButton(command1_);

  // picture1_ is drawn on; picture2_ is also passed to picture printing.
  const Figure figure = AddFigure(central, 360, 1560, 6612, 3612);
  picture1_ = figure.picture1;
  picture2_ = figure.picture2;
  picture1_->setFocusPolicy(Qt::ClickFocus);
  // Moving over the figure rather than over a value box hides and empties the formula pane.
  connect(picture1_, &PictureBox::mouseMoved, this, [this] {
    panes_[2]->hide();
    panes_[2]->clear();
  });

  for (size_t i = 0; i < kValueBoxes.size(); ++i) {
    const ValueBoxSpec& spec = kValueBoxes[i];
    valueBoxes_[i] =
        AddValueBox(picture1_, QString::fromLatin1(spec.name), spec.left, spec.top, spec.width, spec.align);
    WatchBox(valueBoxes_[i], false);
  }

  InstallKeyRule(text1_, kDecimalKeys, {MsgIcon::Exclamation, [this](KeyAction action) {
                                          if (action != KeyAction::Accept) return;
                                          units_.EnableParents();
                                          ShowUnitsState();
                                        }});
  // The handler runs for every action except DropWithMessage; the last argument asks, at the time
  // of use, whether the current case's second input is an angle.
  InstallKeyRule(text2_, kDecimalKeys,
                 {MsgIcon::Exclamation,
                  [this](KeyAction action) {
                    if (action == KeyAction::DropWithMessage) return;
                    units_.EnableParents();
                    ShowUnitsState();
                  },
                  0, [this] { return SecondIsAngle(CurrentCase()); }});
  // Every change to an input, typed or set by code, clears the shown results.
  connect(text1_, &QLineEdit::textChanged, this, &Form1::EditReset);
  connect(text2_, &QLineEdit::textChanged, this, &Form1::EditReset);

  setTabOrder(combo1_, text1_);
  setTabOrder(text1_, text2_);
  setTabOrder(text2_, check1_);
  setTabOrder(check1_, command1_);
  // After the button, the tab goes through angle B, angle A, the right angle, then sides c, b and
  // a, and ends on the figure.
  setTabOrder(command1_, valueBoxes_[kBoxAngleB]);
  setTabOrder(valueBoxes_[kBoxAngleB], valueBoxes_[kBoxAngleA]);
  setTabOrder(valueBoxes_[kBoxAngleA], valueBoxes_[kBoxC]);
  setTabOrder(valueBoxes_[kBoxC], valueBoxes_[kBoxSideC]);
  setTabOrder(valueBoxes_[kBoxSideC], valueBoxes_[kBoxSideB]);
  setTabOrder(valueBoxes_[kBoxSideB], valueBoxes_[kBoxSideA]);
  setTabOrder(valueBoxes_[kBoxSideA], picture1_);

  // panes_[0] holds area, panes_[1] perimeter and panes_[2] the formula of the hovered value.
  for (int i = 0; i < 3; ++i) panes_[static_cast<size_t>(i)] = AddStatusPane(i + 1, QString(), i == 2);
}

void Form1::MakeRoomForFormulas() {
  // Every formula shows whole beside area and perimeter of five whole digits.
  QStringList formulas;
  // Every case's formula for each of the five quantities, so the formula pane is sized for the
  // longest one.
  for (const RightCaseInfo& info : RightCases())
    for (RightQuantity q :
         {RightQuantity::C, RightQuantity::B, RightQuantity::A, RightQuantity::AngleB, RightQuantity::AngleA})
      formulas << Q(RightFormula(info.id, q));
  CalcWindow::MakeRoomForFormulas(panes_[2], formulas, {panes_[0], panes_[1]},
                                  {Q(AreaPaneText(99999.99999, "MM")), Q(PerimeterPaneText(99999.99999, "MM"))});
}

void Form1::BuildMenus() {
  AddFileMenu(
      {.menu = QStringLiteral("Tri"), .print = QStringLiteral("Prnt")}, [this] { OpenFile(); },
      [this] {
        // Writes the case text and both input texts in that order, the order OpenFile reads them
        // back.
        SaveInputFile(resultsShown_, kFileFilter, {S(combo1_->currentText()), S(text1_->text()), S(text2_->text())});
      },
      {{QStringLiteral("PrntWin"), QStringLiteral("Window"), QKeySequence(Qt::CTRL | Qt::Key_W),
        [this] { PrintWindowCommand(resultsShown_); }},
       {QStringLiteral("PrntPic"), QStringLiteral("Picture"), QKeySequence(Qt::CTRL | Qt::Key_P),
        [this] { PrintPictureCommand(resultsShown_, picture1_, picture2_); }}},
      {QStringLiteral("Ext"), QStringLiteral("Exit"), QKeySequence(Qt::CTRL | Qt::Key_E),
       [this] { ReturnToMenu(true); }});

  QMenu* edit = AddEditMenu();
  didms_ = AddItem(edit, QStringLiteral("DIDMS"), QStringLiteral("Display in Degrees/Minutes/Seconds"),
                   QKeySequence(Qt::CTRL | Qt::Key_D), [this] { ToggleDms(); });
  shapeR_ = AddItem(edit, QStringLiteral("ShapeR"), QStringLiteral("Display Shape"), QKeySequence(Qt::CTRL | Qt::Key_H),
                    [this] { ToggleShape(); });
  textOn_ = AddItem(edit, QStringLiteral("TextOn"), QStringLiteral("Text On"), QKeySequence(Qt::CTRL | Qt::Key_T),
                    [this] { ToggleTextOn(); });
  // Checkable so the marks can carry the saved state and be written back by SaveSettings.
  for (QAction* a : {didms_, shapeR_, textOn_}) a->setCheckable(true);
  AddItem(edit, QStringLiteral("RN"), QStringLiteral("Round Numbers"), QKeySequence(Qt::CTRL | Qt::Key_R),
          [this] { RoundNumbers(); });

  AddNavigateMenu({{QStringLiteral("separator"), QStringLiteral("break2")}},
                  {QStringLiteral("Form2"), QStringLiteral("Form8"), QStringLiteral("Form12"), QStringLiteral("Form16"),
                   QStringLiteral("Form11")});
  // The first handler converts to millimeters, the second away from them.
  AddUnitsMenu([this] { ConvertUnits(true); }, [this] { ConvertUnits(false); });
  AddHelpMenu();
}

// --- Settings ----------------------------------------------------------------

void Form1::ReadSettings() {
  const TriangleSettings settings = ReadTriangleSettings(SettingsFile(kSettingsFile).LoadCreatingEmpty());
  didms_->setChecked(settings.dms);
  shapeR_->setChecked(settings.shape);
  textOn_->setChecked(settings.text);
  RightRounding() = QString::fromStdString(settings.rounding);
}

void Form1::SaveSettings() {
  // Same field order as ReadSettings reads, rounding text included.
  const TriangleSettings settings{didms_->isChecked(), shapeR_->isChecked(), textOn_->isChecked(), S(RightRounding())};
  ReportSettingsFailure(this, SettingsFile(kSettingsFile).Save(TriangleSettingsLines(settings)), kSettingsFile);
}

// --- Case list and calculation ---------------------------------------------

RightCase Form1::CurrentCase() const {
  // An empty list gives index -1, which is read as the first case.
  const int i = combo1_->currentIndex();
  return RightCases()[static_cast<size_t>(i < 0 ? 0 : i)].id;
}

// Labels are set first because Given, and so the letter colours and TransferText, compare against
// their texts.
void Form1::CaseChanged() {
  const RightCaseInfo& info = RightCaseInfoOf(CurrentCase());
  inputLabel1_->setText(Q(info.firstLabel));
  inputLabel2_->setText(Q(info.secondLabel));
  check1_->setEnabled(SecondIsAngle(info.id));
  // Clearing fires EditReset for each box; the explicit resets below still run.
  text1_->clear();
  text2_->clear();
  ShowEmptyFigure();
  for (QLineEdit* box : valueBoxes_) box->clear();
  TransferText();
  units_.Reset();
  ShowUnitsState();
  HidePanes();
  resultsShown_ = false;
  // Until the next calculation the Shape and Text On toggles put their marks back and Display DMS
  // does nothing.
  displayCurrent_ = false;
}

// Blank figure: the frame and letters only, using the text-on letter positions when the value
// boxes are shown.
void Form1::ShowEmptyFigure() {
  picture1_->Cls();
  DrawTriangle();
  if (textOn_->isChecked()) {
    PlaceLetters2();
  } else {
    PlaceLetters();
  }
}

void Form1::Calculate() {
  // Each early return below sets it false again: directly, through NoSolution, or through
  // Failure's ClearResults.
  displayCurrent_ = true;
  picture1_->Cls();

  ShowFileCaption();

  // text1_ is checked before text2_, so the first empty input is the one asked for; with the label
  // "Angle B" the message is "What is Angle B".
  for (auto [box, label] : {std::pair{text1_, inputLabel1_}, std::pair{text2_, inputLabel2_}}) {
    if (box->text().isEmpty()) {
      BeepAndShow(this, QStringLiteral("What is ") + label->text(), MsgIcon::Question);
      displayCurrent_ = false;  // nothing shown belongs to these inputs
      ShowEmptyFigure();
      box->setFocus();
      return;
    }
  }

  // Angle texts in degrees, minutes and seconds become decimal degrees.
  for (QLineEdit* box : {text1_, text2_}) {
    const DmsParse parsed = ParseDms(S(box->text()));
    // An unreadable angle text ends the calculation as having no solution.
    if (parsed.kind == DmsParse::Kind::Malformed) {
      NoSolution();
      return;
    }
    if (parsed.kind == DmsParse::Kind::Value) {
      // The setText fires EditReset; the flag makes it clear the results but keep the units state.
      rewritingAngle_ = true;
      box->setText(Q(SignText(parsed.value)));
      rewritingAngle_ = false;
    }
  }

  const double first = LeadingNumber(S(text1_->text()));
  const double second = LeadingNumber(S(text2_->text()));
  // The solver writes only into work_; solved_ keeps the previous solution until this one is
  // measured.
  const RightOutcome outcome = SolveRightInto(CurrentCase(), first, second, work_);
  if (outcome.result == RightResult::NoSolution) {
    NoSolution();
    return;
  }
  // Area and perimeter come from the sides as they will be shown; a failure
  // there leaves the last solution as it was.
  const std::optional<RightMeasures> measures =
      outcome.Solved() ? MeasureRight(work_, static_cast<int>(Places())) : std::nullopt;
  if (!measures) {
    Failure(outcome.failure);
    return;
  }
  // solved_ keeps the unrounded values, so each redisplay rounds afresh and roundings never stack.
  solved_ = work_;

  // Focus goes back with the text selected, so the next value replaces it.
  text1_->setFocus();
  text1_->selectAll();
  Redisplay();

  const std::string suffix = UnitSuffix(units_);
  panes_[0]->setText(Q(AreaPaneText(measures->area, suffix)));
  panes_[0]->show();
  panes_[1]->setText(Q(PerimeterPaneText(measures->perimeter, suffix)));
  panes_[1]->show();
  // Lets hovering a value box show its formula.
  resultsShown_ = true;
}

void Form1::Failure(CalcFailure failure) {
  BeepAndShow(this, Q(NotValidMessage(kRightSolving, failure)), MsgIcon::Exclamation);
  // The inputs stay for the user to mend; the window shows no result.
  ClearResults();
  text1_->setFocus();
  text1_->selectAll();
}

// Panes and resultsShown_ are left as they are here; only the figure is emptied.
void Form1::NoSolution() {
  BeepAndShow(this, QStringLiteral("No Solution Exists For This Triangle."), MsgIcon::Exclamation);
  // Zeroes the legs that SmallTriangle scales from.
  work_.a = 0;
  work_.b = 0;
  ShowEmptyFigure();
  text1_->setFocus();
  units_.EnableParents();
  ShowUnitsState();
  displayCurrent_ = false;
}

// --- Display -------------------------------------------------------------------

double Form1::Places() const { return std::round(LeadingNumber(S(RightRounding()))); }

// Decides from the label texts whether a quantity was entered: the angles can only be the second
// input, side c only the first, and sides a and b either one.
bool Form1::Given(RightQuantity q) const {
  const QString l1 = inputLabel1_->text();
  const QString l2 = inputLabel2_->text();
  switch (q) {
    case RightQuantity::AngleB:
      return l2 == QLatin1String("Angle B");
    case RightQuantity::AngleA:
      return l2 == QLatin1String("Angle A");
    case RightQuantity::C:
      return l1 == QLatin1String("Length of side c");
    case RightQuantity::B:
      return l1 == QLatin1String("Length of side b") || l2 == QLatin1String("Length of side b");
    case RightQuantity::A:
      return l1 == QLatin1String("Length of side a") || l2 == QLatin1String("Length of side a");
  }
  return false;
}

// Position, boldness and colour stay set on the picture after printing, so callers put them back
// to plain black.
void Form1::PrintAt(double x, double y, const QString& text, bool bold, const QColor& color) {
  picture1_->currentX = x;
  picture1_->currentY = y;
  picture1_->SetFontBold(bold);
  picture1_->foreColor = color;
  picture1_->Print(text);
}

// Fixed frame, drawn C to B to A and back to C in blue.
void Form1::DrawTriangle() {
  picture1_->currentX = kFrameC.x;
  picture1_->currentY = kFrameC.y;
  picture1_->LineTo(kFrameB.x, kFrameB.y, kBlue);
  picture1_->LineTo(kFrameA.x, kFrameA.y, kBlue);
  picture1_->LineTo(kFrameC.x, kFrameC.y, kBlue);
}

void Form1::SmallTriangle() {
  const RightShape shape = TrueShape(work_.b, work_.a);
  // Built from legs b and a as they stand in work_.
  if (!shape.hasShape) return;  // legs too small to scale: the frame stays alone
  for (const TwipSegment& g : shape.guides) picture1_->Line(g.from.x, g.from.y, g.to.x, g.to.y, kGuide);
  auto draw = [&](const QColor& color) {
    picture1_->currentX = shape.c.x;
    picture1_->currentY = shape.c.y;
    picture1_->LineTo(shape.b.x, shape.b.y, color);
    picture1_->LineTo(shape.a.x, shape.a.y, color);
    picture1_->LineTo(shape.c.x, shape.c.y, color);
  };
  draw(kBlue);
  // With Display Shape off, the same lines redrawn in white erase the shape; ToggleShape uses this
  // to remove it.
  if (!shapeR_->isChecked()) draw(kWhite);
}

// An entered quantity is printed bold red, a derived one plain black.
void Form1::PrintQuantity(double x, double y, const QString& text, RightQuantity q) {
  const bool given = Given(q);
  PrintAt(x, y, text, given, given ? kRed : kBlack);
}

void Form1::PlaceLetters() {
  // The right angle C is always bold red.
  PrintAt(1500, 2750, QStringLiteral("C"), true, kRed);
  PrintQuantity(1500, 400, QStringLiteral("B"), RightQuantity::AngleB);
  PrintQuantity(3750, 2750, QStringLiteral("A"), RightQuantity::AngleA);
  PrintQuantity(1450, 1575, QStringLiteral("a"), RightQuantity::A);
  PrintQuantity(2575, 2750, QStringLiteral("b"), RightQuantity::B);
  PrintQuantity(2675, 1475, QStringLiteral("c"), RightQuantity::C);
  picture1_->SetFontBold(false);
  picture1_->foreColor = kBlack;
}

void Form1::PlaceLetters2() {
  PrintAt(1625, 2575, QStringLiteral("C"), true, kRed);
  // Without Text On only C is printed at these positions.
  if (!textOn_->isChecked()) return;
  PrintQuantity(1610, 700, QStringLiteral("B"), RightQuantity::AngleB);
  PrintQuantity(3500, 2575, QStringLiteral("A"), RightQuantity::AngleA);
  PrintQuantity(2650, 1475, QStringLiteral("c"), RightQuantity::C);
  PrintQuantity(2600, 2575, QStringLiteral("b"), RightQuantity::B);
  PrintQuantity(1625, 1575, QStringLiteral("a"), RightQuantity::A);
}

// Copies each typed input into the value box of the quantity its label names, marked as given; it
// does nothing while the boxes are hidden.
void Form1::TransferText() {
  if (!textOn_->isChecked()) return;
  const QString l1 = inputLabel1_->text();
  const QString l2 = inputLabel2_->text();
  if (l1 == QLatin1String("Length of side c")) ShowValue(valueBoxes_[kBoxSideC], text1_->text(), true);
  if (l1 == QLatin1String("Length of side b")) ShowValue(valueBoxes_[kBoxSideB], text1_->text(), true);
  if (l1 == QLatin1String("Length of side a")) ShowValue(valueBoxes_[kBoxSideA], text1_->text(), true);
  if (l2 == QLatin1String("Length of side b")) ShowValue(valueBoxes_[kBoxSideB], text2_->text(), true);
  if (l2 == QLatin1String("Length of side a")) ShowValue(valueBoxes_[kBoxSideA], text2_->text(), true);
  if (l2 == QLatin1String("Angle B")) ShowValue(valueBoxes_[kBoxAngleB], text2_->text(), true);
  if (l2 == QLatin1String("Angle A")) ShowValue(valueBoxes_[kBoxAngleA], text2_->text(), true);
}

void Form1::Redisplay() { ShowSolution(didms_->isChecked()); }

// Rounds from solved_ each time, so a rounding change or a DMS toggle uses the full values.
void Form1::ShowSolution(bool dms) {
  const int n = static_cast<int>(Places());
  picture1_->Cls();
  DrawTriangle();

  work_.c = DisplayRound(solved_.c, n);
  work_.b = DisplayRound(solved_.b, n);
  work_.a = DisplayRound(solved_.a, n);
  QString angleB;  // as printed after "B="
  QString angleA;
  QString angleBBox;  // as written into the box
  QString angleABox;
  // In degree-minute-second display work_'s angles keep the solver's unrounded values, which the
  // toggles test against zero.
  if (dms) {
    angleB = angleBBox = Q(DmsText(solved_.angleB, n).text);
    angleA = angleABox = Q(DmsText(solved_.angleA, n).text);
  } else {
    work_.angleB = DisplayRound(solved_.angleB, n);
    work_.angleA = DisplayRound(solved_.angleA, n);
    angleB = Q(PlainText(work_.angleB)) + kDegree;
    angleA = Q(PlainText(work_.angleA)) + kDegree;
    angleBBox = Q(SignText(work_.angleB)) + kDegree;
    angleABox = Q(SignText(work_.angleA)) + kDegree;
  }

  const bool textOn = textOn_->isChecked();
  // The right angle is printed on the figure, or written into box C; the box gets a degree sign
  // only in decimal display.
  if (!textOn) {
    PrintAt(1500, 2750, QStringLiteral("C= 90") + kDegree, true, kRed);
  } else {
    ShowValue(valueBoxes_[kBoxC], dms ? QStringLiteral("90") : QStringLiteral("90") + kDegree, true);
    PlaceLetters2();  // each letter once: printed again at the same place it would look bold
  }

  struct Shown {
    RightQuantity quantity;
    double x, y;
    QString printed;
    BoxIndex box;
    QString boxText;
  };
  // For each quantity: where its "name=value" is printed without Text On, and which box gets its
  // text with Text On.
  const Shown shown[] = {
      {RightQuantity::AngleB, 1500, 400, QStringLiteral("B=") + angleB, kBoxAngleB, angleBBox},
      {RightQuantity::AngleA, 3750, 2750, QStringLiteral("A=") + angleA, kBoxAngleA, angleABox},
      {RightQuantity::C, 2850, 1475, QStringLiteral("c=") + Q(SignText(work_.c)), kBoxSideC, Q(SignText(work_.c))},
      {RightQuantity::B, 2675, 2950, QStringLiteral("b=") + Q(SignText(work_.b)), kBoxSideB, Q(SignText(work_.b))},
      {RightQuantity::A, 500, 1575, QStringLiteral("a=") + Q(SignText(work_.a)), kBoxSideA, Q(SignText(work_.a))},
  };
  for (const Shown& s : shown) {
    if (!textOn) {
      PrintQuantity(s.x, s.y, s.printed, s.quantity);
    } else {
      ShowValue(valueBoxes_[s.box], s.boxText, Given(s.quantity));
    }
  }
  // Restores plain black after the bold red prints.
  picture1_->SetFontBold(false);
  picture1_->foreColor = kBlack;

  // Drawn last, on top of the printed values.
  if (shapeR_->isChecked()) {
    SmallTriangle();
  } else {
    DrawTriangle();
  }
}

// --- Editing ---------------------------------------------------------------------

void Form1::EditReset() {
  // The calculation's own rewrite of an angle text leaves the units as they are.
  if (!rewritingAngle_) {
    // Only an edit by the user resets the units state.
    units_.Reset();
    ShowUnitsState();
  }
  ClearResults();
}

void Form1::ClearResults() {
  // The boxes are cleared only while visible; TransferText then refills the entered ones.
  if (textOn_->isChecked())
    for (QLineEdit* box : valueBoxes_) box->clear();
  ShowEmptyFigure();
  TransferText();
  HidePanes();
  resultsShown_ = false;
  displayCurrent_ = false;
}

void Form1::HidePanes() {
  for (QLabel* pane : panes_) pane->hide();
}

void Form1::ShowUnitsState() { ShowUnits(units_); }

// The tooltip always mirrors the text; the formula shows only once results are displayed.
void Form1::FormulaPane(QLineEdit* box, RightQuantity quantity) {
  box->setToolTip(box->text());
  if (!resultsShown_) return;
  const std::string_view formula = RightFormula(CurrentCase(), quantity);
  if (formula.empty()) return;  // a given value: the pane stays as it is
  panes_[2]->setText(Q(formula));
  panes_[2]->show();
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseMove) {
    if (auto* box = qobject_cast<QLineEdit*>(watched)) {
      // Inputs and the right-angle box have no formula, so they only get the tooltip.
      if (box == text1_ || box == text2_ || box == valueBoxes_[kBoxC]) {
        box->setToolTip(box->text());
      } else {
        // Starts at 1 to skip the right-angle box; the box's position gives its quantity.
        for (size_t i = 1; i < valueBoxes_.size(); ++i)
          if (valueBoxes_[i] == box) FormulaPane(box, kValueBoxes[i].quantity);
      }
    }
  }
  // Every event goes on to the base filter, so nothing is consumed here.
  return CalcWindow::eventFilter(watched, event);
}

// --- Edit menu -----------------------------------------------------------------

void Form1::ToggleDms() {
  // Nothing is redrawn unless the display belongs to the current inputs; the mark itself stays
  // toggled.
  if (!displayCurrent_) return;
  if (text1_->text().isEmpty() || text2_->text().isEmpty()) return;
  // Both angles non-zero means work_ holds a solution to redraw.
  if (work_.angleB != 0 && work_.angleA != 0) Redisplay();
}

void Form1::ToggleTextOn() {
  if (!displayCurrent_) {
    textOn_->setChecked(!textOn_->isChecked());  // the mark stays as it was
    return;
  }
  const bool on = textOn_->isChecked();
  for (QLineEdit* box : valueBoxes_) box->setVisible(on);
  ShowEmptyFigure();
  // With no solution only the empty figure is shown, in the newly chosen layout.
  if (text1_->text().isEmpty() || text2_->text().isEmpty() || work_.angleB == 0 || work_.angleA == 0) return;
  Redisplay();
}

void Form1::ToggleShape() {
  if (!displayCurrent_) {
    shapeR_->setChecked(!shapeR_->isChecked());
    return;
  }
  // With no solution to scale, the mark changes and nothing is drawn.
  if (work_.angleB == 0 || work_.angleA == 0) return;
  if (shapeR_->isChecked()) {
    // Erase the frame and draw the true shape in its place.
    picture1_->currentX = kFrameC.x;
    picture1_->currentY = kFrameC.y;
    picture1_->LineTo(kFrameB.x, kFrameB.y, kWhite);
    picture1_->LineTo(kFrameA.x, kFrameA.y, kWhite);
    picture1_->LineTo(kFrameC.x, kFrameC.y, kWhite);
    SmallTriangle();
  } else {
    // With the mark now off, SmallTriangle draws in white, erasing the shape; the frame comes back
    // and a recalculation rebuilds the values.
    SmallTriangle();
    DrawTriangle();
    command1_->click();
  }
}

void Form1::RoundNumbers() {
  // The dialog is created once and kept for later calls.
  if (!form5_) form5_ = new RoundNumbersDialog(this, RoundNumbersLayout{QStringLiteral("Form5")});
  RightRounding() = form5_->Choose(RightRounding());
  // Redraws only a current display that holds a solution.
  if (displayCurrent_ && (solved_.angleB != 0 || solved_.angleA != 0)) Redisplay();
}

void Form1::OpenDmsDialog(bool checked) {
  // The close handler's uncheck also reaches here and is ignored.
  if (!checked) return;
  DmsEntryOptions options;
  options.name = QStringLiteral("Form3");
  options.angleLabel = inputLabel2_->text();
  options.initialText = text2_->text();
  options.limit = 90;
  options.pointMessageIcon = MsgIcon::None;
  // The angle chosen in the dialog goes into the second input, which fires EditReset.
  options.writeBack = [this](const QString& angle) { text2_->setText(angle); };
  options.onClose = [this] { check1_->setChecked(false); };
  ShowDmsEntry(this, std::move(options));
}

// --- File menu -------------------------------------------------------------------

void Form1::OpenFile() {
  const auto file = OpenInputFile(kFileFilter, kRightFileLines, RightFileFirstLine);
  if (!file) return;
  // Each line as it comes; a box that an empty line kept the reading from
  // keeps its text (only a change of case empties the boxes).
  file->read.ForEachLine([this](size_t place, const std::string& line) {
    if (place == 0) combo1_->setCurrentIndex(static_cast<int>(*RightCaseFromText(line)));
    if (place == 1) text1_->setText(Q(line));
    if (place == 2) text2_->setText(Q(line));
  });
  // Clicking rather than calling Calculate keeps the same path as the button.
  command1_->click();
}

// --- Units ---------------------------------------------------------------------------

void Form1::ConvertUnits(bool toMillimeters) {
  // Text1 always holds a side; Text2 a side or an angle.
  QList<QLineEdit*> lengths{text1_};
  // Only the inputs that hold lengths are converted, e.g. text2_ is left out when it holds Angle
  // B.
  if (!SecondIsAngle(CurrentCase())) lengths << text2_;
  // Recalculates when the conversion reports that it changed the boxes.
  if (ConvertLengths(units_, toMillimeters, lengths)) command1_->click();
}

void RegisterRightTriangleWindows() {
  // The window is created on demand by the factory registered under "Form1".
  Windows::Instance().Register(QStringLiteral("Form1"), [] { return new Form1; });
}

}  // namespace corvalen
