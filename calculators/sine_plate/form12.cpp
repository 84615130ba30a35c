/*
 * The sine plate window: the user gives a centre spacing and either one angle (Regular) or a
 * bottom and a top angle (Compound), and Calculate turns them into buildups shown in read-only
 * boxes. Any edit of an input hides the results, and Round Numbers is enabled only while the angle
 * boxes the mode needs hold text. Calculate checks in a fixed order (missing text,
 * degrees/minutes/seconds rewrite, angle range, spacing). It refuses at the first bad control with
 * a message and focus there, then solves with the shared rounding SineRounding and the window's
 * units_. The rounding, unit and file commands finish by clicking the Calculate button, so the
 * results follow their change.
 */
#include "calculators/sine_plate/form12.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>

#include "calculators/sine_plate/sine_file.h"
#include "shell/conventions/number_text.h"
#include "shell/dms_entry_dialog.h"
#include "shell/platform/key_filter.h"
#include "shell/platform/messages.h"
#include "shell/platform/text_conversion.h"
#include "shell/platform/twips.h"
#include "shell/program_state.h"
#include "shell/round_numbers_dialog.h"
#include "shell/value_boxes.h"

namespace corvalen {
namespace {

// RegularMode sets this text back after CompoundMode has renamed the label to "Bottom Buildup=".
const QString kBuildupLabel = QStringLiteral("            Buildup=");

}  // namespace

// A function-local static: one value for all Form12 windows, kept while a window is closed. It
// starts at 4, and the constructor sets it back to 4.
int& SineRounding() {
  static int places = 4;
  return places;
}

Form12::Form12() : CalcWindow(QStringLiteral("Form12"), QStringLiteral("Solutions To Sines")) {
  BuildControls();
  BuildMenus();
  FixSize(7005, 3675);
  PlaceWindow(this);

  // The list runs from 1 to 20 inches; its text starts as 5 inches, which is
  // none of its items.
  for (int n = 1; n <= 20; ++n) combo1_->addItem(QStringLiteral(" %1\" ").arg(n));
  // No item is selected, so the edit text can be set freely; items read like " 5\" ", with blanks,
  // so "5\"" matches none of them.
  combo1_->setCurrentIndex(-1);
  combo1_->setEditText(QStringLiteral("5\""));
  // Connected only after the starting text is set, so that text does not run SpacingEdited.
  connect(combo1_, &QComboBox::editTextChanged, this, &Form12::SpacingEdited);
  // Picking an item from the list recalculates at once.
  connect(combo1_, &QComboBox::activated, this, [this] { command1_->click(); });

  // Stays disabled until an angle is entered or a result is shown.
  roundNumbers_->setEnabled(false);
  setWindowTitle(Caption(QStringLiteral("Solutions To Sine Plates")));
  // Checking Regular emits toggled and runs RegularMode, which hides the second angle and the
  // results and clears the boxes.
  option1_->setChecked(true);  // Regular
  // Overrides any rounding left by an earlier window.
  SineRounding() = 4;
  pane1_->hide();
  SetDefaultButton(command1_);
  combo1_->setFocus();
}

SineMode Form12::Mode() const { return option2_->isChecked() ? SineMode::Compound : SineMode::Regular; }

bool Form12::ResultsShown() const { return !text3_->text().isEmpty(); }

// --- Building ----------------------------------------------------------------

void Form12::BuildControls() {
  auto* central = new QWidget(this);
  setCentralWidget(central);
  // Lets eventFilter see right-button releases on the bare surface for the units pop-up.
  central->installEventFilter(this);
  QFont regular(QStringLiteral("MS Sans Serif"));
  regular.setPointSizeF(8.25);
  central->setFont(regular);

  auto label = [](QWidget* parent, const char* name, const QString& caption, double left, double top, double width) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextFormat(Qt::PlainText);
    PlaceTwips(l, left, top, width, 252);
    return l;
  };
  auto box = [this](QWidget* parent, const char* name, double left, double top, double width, bool input) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    PlaceTwips(e, left, top, width, 288);
    e->setReadOnly(!input);
    WatchBox(e, input);
    return e;
  };
  auto check = [](QWidget* parent, const char* name, double top) {
    auto* c = new QCheckBox(QStringLiteral("Add D/M/S"), parent);
    c->setObjectName(QString::fromLatin1(name));
    PlaceTwips(c, 5640, top, 1212, 252);
    return c;
  };

  frame1_ = new QGroupBox(QStringLiteral("Center Spacing"), central);
  frame1_->setObjectName(QStringLiteral("Frame1"));
  PlaceTwips(frame1_, 480, 360, 2052, 1212);
  combo1_ = new QComboBox(frame1_);
  combo1_->setObjectName(QStringLiteral("Combo1"));
  combo1_->setEditable(true);
  combo1_->setInsertPolicy(QComboBox::NoInsert);
  PlaceTwips(combo1_, 600, 480, 972, 288);
  InstallKeyRule(combo1_, kPointKeys);

  frame2_ = new QGroupBox(QStringLiteral("Angle Type"), central);
  frame2_->setObjectName(QStringLiteral("Frame2"));
  PlaceTwips(frame2_, 480, 1920, 2052, 1332);
  option1_ = new QRadioButton(QStringLiteral("Regular"), frame2_);
  option1_->setObjectName(QStringLiteral("Option1"));
  PlaceTwips(option1_, 240, 480, 1332, 252);
  option2_ = new QRadioButton(QStringLiteral("Compound"), frame2_);
  option2_->setObjectName(QStringLiteral("Option2"));
  PlaceTwips(option2_, 240, 840, 1332, 252);
  connect(option1_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) RegularMode();
  });
  connect(option2_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) CompoundMode();
  });

  label1_ = label(central, "Label1", QStringLiteral("Required Angle:"), 3120, 600, 1332);
  text1_ = box(central, "Text1", 4680, 600, 732, true);
  check1_ = check(central, "Check1", 600);
  label2_ = label(central, "Label2", QStringLiteral("Top Angle:"), 3120, 1200, 972);
  text2_ = box(central, "Text2", 4680, 1200, 732, true);
  check2_ = check(central, "Check2", 1200);
  for (QLineEdit* angle : {text1_, text2_}) {
    InstallKeyRule(angle, kDecimalKeys, {MsgIcon::None, {}, 0, [] { return true; }});
    // Runs on every text change, including Calculate's own rewrite and loading from a file.
    connect(angle, &QLineEdit::textChanged, this, &Form12::AngleEdited);
  }
  // Checking a box opens the D/M/S dialog for that angle; unchecking is ignored in OpenDmsDialog.
  connect(check1_, &QCheckBox::toggled, this, [this](bool on) { OpenDmsDialog(check1_, on); });
  connect(check2_, &QCheckBox::toggled, this, [this](bool on) { OpenDmsDialog(check2_, on); });

  command1_ = new QPushButton(QStringLiteral("&Calculate!"), central);
  command1_->setObjectName(QStringLiteral("Command1"));
  PlaceTwips(command1_, 4320, 1800, 1212, 372);
  connect(command1_, &QPushButton::clicked, this, &Form12::Calculate);

  label3_ = label(central, "Label3", kBuildupLabel, 3120, 2400, 1212);
  text3_ = box(central, "Text3", 4560, 2400, 1092, false);
  label5_ = label(central, "Label5", QStringLiteral("Top Buildup="), 3120, 3000, 1092);
  text4_ = box(central, "Text4", 4560, 3000, 1092, false);
  // The buildups show whole, widening to the right of their labels.
  for (QLineEdit* result : {text3_, text4_}) KeepTextWhole(result, BoxAnchor::Left);

  QWidget* order[] = {combo1_, option1_, option2_, text1_, check1_, text2_, check2_, command1_, text3_, text4_};
  // Chains each control to the next, giving the tab order combo, options, angles, button, results.
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

  statusBar()->setFont(regular);
  pane1_ = AddStatusPane(1, QString(), true);
}

void Form12::BuildMenus() {
  // "Print Window" stands in the File menu itself.
  FileMenuNames names;
  names.menu = QStringLiteral("File");
  names.breakAfterSave = QStringLiteral("break4");
  names.breakBeforeExit = QStringLiteral("break3");
  AddFileMenu(names, [this] { OpenFile(); }, [this] { SaveFile(); },
              {{QStringLiteral("PrintSine"), QStringLiteral("Print Window"), QKeySequence(Qt::CTRL | Qt::Key_W),
                [this] { PrintWindowCommand(ResultsShown()); }}},
              {QStringLiteral("Exit"), QStringLiteral("&Exit"), QKeySequence(Qt::CTRL | Qt::Key_E),
               [this] { ReturnToMenu(false); }});

  QMenu* edit = AddEditMenu(QStringLiteral("Break2"));
  roundNumbers_ = AddItem(edit, QStringLiteral("RoundNumbers"), QStringLiteral("Round Numbers"),
                          QKeySequence(Qt::CTRL | Qt::Key_R), [this] { RoundNumbers(); });

  AddNavigateMenu({{QStringLiteral("Form1"), QStringLiteral("RightTri")},
                   {QStringLiteral("Form2"), QStringLiteral("Oblique")},
                   {QStringLiteral("Form8"), QStringLiteral("BoltCirc")},
                   {QStringLiteral("separator"), QStringLiteral("break1")}},
                  {});
  AddUnitsMenu([this] { ConvertUnits(true); }, [this] { ConvertUnits(false); },
               {.separator = QStringLiteral("break5")});
  AddHelpMenu(QStringLiteral("Help"), QStringLiteral("About"), QStringLiteral("About"));
}

// --- The angle types -------------------------------------------------------------

void Form12::RegularMode() {
  // Hiding text2_ and clearing it lets ApplyRoundNumbersRule ignore the second angle in this mode.
  for (QWidget* w : std::initializer_list<QWidget*>{label2_, label3_, text3_, label5_, text4_, text2_, check2_})
    w->hide();
  // Both captions may have been renamed by CompoundMode.
  label1_->setText(QStringLiteral("Required Angle:"));
  label3_->setText(kBuildupLabel);
  for (QLineEdit* box : {text1_, text2_, text3_, text4_}) box->clear();
  HideResults();
  ApplyRoundNumbersRule();
}

void Form12::CompoundMode() {
  // The result labels and boxes stay hidden through HideResults until the next calculation.
  for (QWidget* w : std::initializer_list<QWidget*>{label2_, text2_, check2_}) w->show();
  for (QLineEdit* box : {text3_, text4_, text1_, text2_}) box->clear();
  label1_->setText(QStringLiteral("Bottom Angle:"));
  label3_->setText(QStringLiteral("Bottom Buildup="));
  HideResults();
  ApplyRoundNumbersRule();
}

void Form12::ApplyRoundNumbersRule() {
  // Example: in Compound mode with only the bottom angle filled, text2_ is shown but empty, so the
  // item stays disabled.
  roundNumbers_->setEnabled(!text1_->text().isEmpty() && (text2_->isHidden() || !text2_->text().isEmpty()));
}

// --- Edits -----------------------------------------------------------------------

void Form12::AngleEdited() {
  HideResults();
  ApplyRoundNumbersRule();
  // The calculation's own rewrite of a degrees text keeps the unit view.
  if (rewritingAngle_) return;
  SineAngleEdited(units_);
  ShowUnits(units_);
}

// A new centre spacing: the buildups shown no longer belong to it; the unit
// view stays.
void Form12::SpacingEdited() { HideResults(); }

void Form12::HideResults() {
  for (QWidget* w : std::initializer_list<QWidget*>{label3_, text3_, label5_, text4_}) w->hide();
  // ResultsShown reads whether text3_ is empty, so clearing it also tells Print and Save that no
  // results are on show.
  text3_->clear();
  text4_->clear();
  pane1_->hide();
}

// --- The calculation ---------------------------------------------------------------

void Form12::Refuse(SineRefusal refusal, QWidget* focus) {
  ShowMessage(this, Q(SineRefusalMessage(refusal)));
  // An angle out of range is emptied.
  if (refusal == SineRefusal::AngleAbove90 || refusal == SineRefusal::AngleNegative) {
    // qobject_cast yields null for the spacing combo, so only an angle box is ever emptied here.
    if (auto* box = qobject_cast<QLineEdit*>(focus)) box->clear();
  }
  focus->setFocus();
}

void Form12::Calculate() {
  const SineMode mode = Mode();
  QList<QLineEdit*> angles{text1_};
  if (mode == SineMode::Compound) angles << text2_;

  for (QLineEdit* angle : angles) {
    // Refuse returns void, so each return stops Calculate at the first empty angle; angles are
    // checked before the spacing.
    if (SineAngleMissing(S(angle->text()))) return Refuse(SineRefusal::Incomplete, angle);
  }
  if (combo1_->currentText().isEmpty()) return Refuse(SineRefusal::Incomplete, combo1_);

  // Angles in degrees, minutes and seconds become decimal degrees before
  // they are judged.
  for (QLineEdit* angle : angles) {
    const SineAngleRewrite rewrite = RewriteDmsAngle(S(angle->text()));
    if (rewrite.malformed) return Refuse(SineRefusal::Incomplete, angle);
    if (rewrite.text) {
      // setText emits textChanged before returning, so the flag needs to be set only around the
      // call for AngleEdited to see it.
      rewritingAngle_ = true;
      angle->setText(Q(*rewrite.text));
      rewritingAngle_ = false;
    }
  }
  // Range is judged only after every angle has been rewritten to decimal degrees.
  for (QLineEdit* angle : angles) {
    const SineRefusal refusal = JudgeSineAngle(S(angle->text()));
    if (refusal != SineRefusal::None) return Refuse(refusal, angle);
  }
  const QString spacing = combo1_->currentText();
  if (const SineRefusal refusal = JudgeSineSpacing(S(spacing)); refusal != SineRefusal::None)
    return Refuse(refusal, combo1_);

  ShowFileCaption();

  const double a = LeadingNumber(S(text1_->text()));
  // Regular mode passes 0 for the top angle, which it never reads from text2_.
  const double b = mode == SineMode::Compound ? LeadingNumber(S(text2_->text())) : 0.0;
  const SineBuildups buildups = SolveSinePlate(mode, a, b, LeadingNumber(S(spacing)), SineUnitFactor(units_));
  const int places = SineRounding();
  label3_->show();
  text3_->show();
  // The top buildup is shown only in Compound mode; Regular shows the bottom buildup alone.
  if (mode == SineMode::Compound) {
    label5_->show();
    text4_->show();
    text4_->setText(Q(SineBuildupText(buildups.top, places)));
  }
  text3_->setText(Q(SineBuildupText(buildups.bottom, places)));
  pane1_->setText(Q(SineUnitText(units_)));
  pane1_->show();
  // Enabled after a result even if the angle rule would otherwise leave it off.
  roundNumbers_->setEnabled(true);
  // Focus returns to the first angle with its text selected, ready for the next value.
  text1_->setFocus();
  text1_->selectAll();
}

// --- Commands ----------------------------------------------------------------------

void Form12::OpenDmsDialog(QCheckBox* check, bool checked) {
  // onClose unchecks both boxes, which emits toggled(false); this return keeps that from reopening
  // the dialog.
  if (!checked) return;
  const bool first = check == check1_;
  DmsEntryOptions options;
  options.name = QStringLiteral("Form13");
  options.angleLabel = (first ? label1_ : label2_)->text();
  options.initialText = (first ? text1_ : text2_)->text();
  options.buttonWidth = 972;
  options.width = 4950;
  options.height = 1875;
  options.label1Rect = {480, 240, 1332, 252};
  options.labelLeft = 600;
  options.labelWidth = 972;
  options.boxLeft = 2160;
  options.buttonLeft = 3360;
  // Writes to each angle box whose check is on.
  options.writeBack = [this](const QString& angle) {
    if (check1_->isChecked()) text1_->setText(angle);
    if (check2_->isChecked()) text2_->setText(angle);
  };
  options.onClose = [this] {
    check1_->setChecked(false);
    check2_->setChecked(false);
  };
  ShowDmsEntry(this, std::move(options));
}

void Form12::RoundNumbers() {
  // The dialog lives on while this window is closed and loaded again: it
  // belongs to the main menu when there is one.
  QWidget* owner = Windows::Instance().Loaded(QStringLiteral("Form11"));
  // Without a main menu the dialog is owned by this window and goes with it.
  if (!owner) owner = this;
  // Reuses a dialog left from an earlier opening, found by its name among the owner's direct
  // children.
  auto* form14 = owner->findChild<RoundNumbersDialog*>(QStringLiteral("Form14"), Qt::FindDirectChildrenOnly);
  if (!form14) {
    RoundNumbersLayout layout{QStringLiteral("Form14")};
    layout.width = 4275;
    layout.height = 1365;
    layout.label1 = QStringLiteral("Round to ");
    // "Round to " needs more than its designed 732 in this font.
    layout.label1Rect = {240, 240, 945, 252};
    layout.listRect = {1200, 240, 852, 288};
    layout.label2Rect = {2280, 240, 1572, 252};
    layout.okRect = {720, 840, 972, 372};
    layout.cancelRect = {2520, 840, 972, 372};
    layout.sizable = true;
    layout.editable = true;
    form14 = new RoundNumbersDialog(owner, layout);
  }
  // Only a chosen number of places changes the shared rounding; the recalculation below runs
  // either way.
  if (const std::optional<int> places = form14->ChooseAsLeft(this)) SineRounding() = *places;
  // Its close box unloads it: the next opening starts afresh.
  if (form14->ClosedByBox()) {
    // Detaching at once keeps findChild from finding it again before the deferred deletion runs.
    form14->setParent(nullptr);
    form14->deleteLater();
  }
  // Recalculates with the new rounding; with incomplete inputs Calculate shows its refusal
  // instead.
  command1_->click();
}

void Form12::ConvertUnits(bool toMillimeters) {
  // Converting to the unit already in use only beeps and skips the recalculation.
  if (toMillimeters ? units_.inMillimeters : units_.inInches) {
    Beep();
    return;
  }
  if (toMillimeters) {
    units_.ConvertedToMillimeters();
  } else {
    units_.ConvertedToInches();
  }
  ShowUnits(units_);
  // Recalculates so the buildups show in the new unit.
  command1_->click();
}

void Form12::OpenFile() {
  // Reads groups of kSineFileLines lines, each checked by SineGroupValid; nothing comes back when
  // no file is read.
  const auto file = OpenInputFile(kFileFilter, kSineFileLines, {}, SineGroupValid);
  if (!file) return;
  // Each line goes to its control in turn: the angle type first, which
  // empties the angles, then the angles.
  auto apply = [this](const std::vector<std::string>& lines) {
    if (lines.size() > 0) combo1_->setEditText(Q(lines[0]));
    if (const std::optional<SineMode> mode = SineGroupMode(lines))
      (*mode == SineMode::Regular ? option1_ : option2_)->setChecked(true);
    if (lines.size() > 3) text1_->setText(Q(lines[3]));
    if (lines.size() > 4) text2_->setText(Q(lines[4]));
  };
  // Groups are applied in turn, so the last complete group wins. A trailing partial group then
  // overlays only the lines it has.
  for (const auto& group : file->read.groups) apply(group);
  apply(file->read.partial);
  // Recalculates from the values loaded last.
  command1_->click();
}

void Form12::SaveFile() {
  SaveInputFile(ResultsShown(), kFileFilter,
                SineFileLines(S(combo1_->currentText()), Mode(), S(text1_->text()), S(text2_->text())),
                MsgIcon::None);
}

// --- The units pop-up ------------------------------------------------------------------

bool Form12::eventFilter(QObject* watched, QEvent* event) {
  if (watched == centralWidget() && event->type() == QEvent::MouseButtonRelease) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    // Over the bare surface only, not over a control.
    if (mouse->button() == Qt::RightButton && !centralWidget()->childAt(mouse->position().toPoint())) PopUpUnits();
  }
  // Always passes the event on, so the pop-up does not consume it.
  return CalcWindow::eventFilter(watched, event);
}

void RegisterSinePlateWindows() {
  // Registered under the window's name, with a factory that builds a new Form12 on each call.
  Windows::Instance().Register(QStringLiteral("Form12"), [] { return new Form12; });
}

}  // namespace corvalen
