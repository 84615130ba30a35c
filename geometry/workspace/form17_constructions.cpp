// The workspace's constructions: "&Place It" in the Connect, circle-tangent
// and extension modes, the candidates a construction offers on its Keep
// buttons (and their mirrors under the maximised canvas), the connect pick
// taken on the canvas, the Connect/To options, and the small handlers of the
// line, circle and crossing frames.
//
// A construction appends all its candidates to the store at once; the Keep
// buttons show the numbers the construction returned, so a refused build
// leaves no number on them. A candidate is undecided while its button shows
// its number: keeping one drops the others that still show theirs.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <utility>

#include "geometry/model/angle_circles.h"
#include "geometry/model/connect.h"
#include "geometry/workspace/form17.h"
#include "geometry/workspace/show_hide_lists.h"
#include "shell/conventions/number_text.h"
#include "shell/platform/messages.h"
#include "shell/platform/whole_control.h"

namespace corvalen::geometry {
namespace {

// The four Keep buttons of the Connect mode. Position i of each Keep set pairs with kMirrors[i],
// its copy under the maximised canvas, so MirrorKeeps and MirrorClicked carry a candidate between
// them by index alone.
const char* const kConnectKeeps[4] = {"Command4", "Command5", "Command6", "Command7"};
const char* const kTangentKeeps[4] = {"Command17", "Command18", "Command19", "Command20"};
const char* const kMirrors[4] = {"Command8", "Command10", "Command11", "Command12"};
// The first three options are the Connect side and the last three the To side. Option i and option
// i+3 share kind i+1, and option i owns kNumberBoxes[i]: Option5 (index 4) is kind 2 on the To
// side, with box Text16.
const char* const kKindOptions[6] = {"Option1", "Option2", "Option3", "Option4", "Option5", "Option6"};
const char* const kNumberBoxes[6] = {"Text12", "Text13", "Text14", "Text15", "Text16", "Text17"};

QString L(const char* name) { return QString::fromLatin1(name); }

// Frame4, Frame8, Frame10, Frame12 among the seven mode frames.
constexpr int kConnectFrame = 3;
constexpr int kTangentFrame = 4;
constexpr int kExtendFrame = 5;
// The show/hide/delete frame, whose step belongs to the lists rather than to this file.
constexpr int kListFrame = 6;

// Runs an action when a button loses the focus to another control (not to
// a menu popping up, nor as the button goes with its window).
class FocusLost : public QObject {
 public:
  // Parented to the button, so the filter is destroyed with it and needs no owner of its own.
  FocusLost(QPushButton* button, std::function<void()> action)
      : QObject(button), button_(button), action_(std::move(action)) {
    button->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A focus taken by a popup menu is let through, so opening a menu doesn't run the action.
    if (event->type() == QEvent::FocusOut && IsWhole(watched, button_) &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
      action_();
    // The base filter's answer is returned, so the button still receives its own focus-out event.
    return QObject::eventFilter(watched, event);
  }

 private:
  QPushButton* button_;
  std::function<void()> action_;
};

}  // namespace

// Each connect call here adds one handler. Calling this a second time would run every handler
// twice per click.
void Form17::ConnectConstructionControls() {
  // "&Remove" that loses the focus goes away with the Delete button.
  new FocusLost(commands_[L("Command2")], [this] {
    buttons_[L("Delete")]->setEnabled(false);
    commands_[L("Command2")]->hide();
  });
  // Both Keep sets go to KeepClicked with the button itself, so one handler serves the Connect and
  // circle-tangent modes.
  for (const char* const* set : {kConnectKeeps, kTangentKeeps}) {
    for (int i = 0; i < 4; ++i) {
      QPushButton* keep = commands_[L(set[i])];
      connect(keep, &QPushButton::clicked, this, [this, keep] { KeepClicked(keep); });
    }
  }
  for (int i = 0; i < 4; ++i)
    connect(commands_[L(kMirrors[i])], &QPushButton::clicked, this, [this, i] { MirrorClicked(i); });
  // Command13 and its copy Command14, shown under the maximised canvas, both run Keep All.
  // Command3 and Command15 both run Cancel.
  connect(commands_[L("Command13")], &QPushButton::clicked, this, &Form17::KeepAll);
  connect(commands_[L("Command14")], &QPushButton::clicked, this, &Form17::KeepAll);
  connect(commands_[L("Command3")], &QPushButton::clicked, this, &Form17::CancelClicked);
  connect(commands_[L("Command15")], &QPushButton::clicked, this, &Form17::CancelClicked);
  for (int i = 0; i < 6; ++i)
    connect(options_[L(kKindOptions[i])], &QRadioButton::clicked, this, [this, i] { KindOptionClicked(i); });
  connect(check1_, &QCheckBox::clicked, this, &Form17::Check1Clicked);
  connect(check2_, &QCheckBox::clicked, this, &Form17::Check2Clicked);
  // Combo2 listens to every index change, including ones the program makes. FindAng blocks these
  // signals while it refills the list and then calls Combo2Clicked once itself.
  connect(combos_[L("Combo1")], &QComboBox::activated, this, &Form17::Combo1Clicked);
  connect(combos_[L("Combo2")], &QComboBox::currentIndexChanged, this, &Form17::Combo2Clicked);
}

// --- "&Place It" ---------------------------------------------------------------

bool Form17::PlaceConstruction() {
  // The first visible frame decides the step. The result is true whenever one of these frames is
  // shown, even when the step refused, so the caller tries no other mode. A false step only skips
  // the tail.
  bool goOn = false;
  if (!modeFrames_[kConnectFrame]->isHidden()) {
    goOn = ConnectStep();
  } else if (!modeFrames_[kTangentFrame]->isHidden()) {
    goOn = CircleTangentStep();
  } else if (!modeFrames_[kExtendFrame]->isHidden()) {
    goOn = ExtensionStep();
  } else if (!modeFrames_[kListFrame]->isHidden()) {
    goOn = lists_->ShowHideDelete();
  } else {
    return false;
  }
  if (goOn) ConstructionTail();
  // The focus is set after the tail, so the fit can't take it from the box a refusal named. It is
  // then reset so a later click doesn't reuse it.
  if (focusAfterTail_) focusAfterTail_->setFocus();
  focusAfterTail_ = nullptr;
  return true;
}

bool Form17::ConnectStep() {
  const ConnectPanel panel = ReadConnectPanel();
  if (const auto nothing = NothingToConnect(panel)) {
    ShowRefusal(*nothing);
    return false;
  }
  // Each check starts with no connection found.
  state_.ConnectFound = false;
  // A refusal with a named box moves the focus there. The focus value is one past the box's index,
  // so a value of 1 gives Text12 and 4 gives Text15, the first To box.
  const ConnectCheck check = CheckForError(panel, store_.tables());
  if (check.refusal) {
    ShowRefusal(*check.refusal);
    if (check.focus != ConnectBox::None) {
      focusAfterTail_ = texts_[L(kNumberBoxes[static_cast<int>(check.focus) - 1])];
      focusAfterTail_->setFocus();
    }
  } else {
    state_.ConnectFound = check.connectFound;
  }
  // While a canvas pick is under way (PickKind or PickPhase set), building is left to ConnectStat.
  // Old undecided candidates leave the store before the new ones are appended.
  if (state_.PickPhase == 0 && state_.PickKind == 0 && state_.ConnectFound) {
    state_.ConnectFound = false;
    DropWaitingCandidates();
    const Outcome<std::vector<int>> built = geometry::ConnectStuff(store_, panel, picture1_->TableShift());
    if (!built) {
      ShowRefusal(built.refusal());
    } else {
      OfferConnection(panel, built.value());
      FindAng();
    }
    // The redraw happens whether the build succeeded or was refused.
    picture1_->CircleStuff();
    picture1_->LineStuff();
    picture1_->PointStuff();
  }
  return true;
}

bool Form17::CircleTangentStep() {
  QLineEdit* text4 = texts_[L("Text4")];
  if (combos_[L("Combo1")]->count() == 0) {
    BeepAndShow(this, QStringLiteral("No Angles Exist!"), MsgIcon::Exclamation);
    return false;
  }
  if (text4->text().isEmpty()) {
    BeepAndShow(this, QStringLiteral("Enter Circle Diameter\nOr Radius!"), MsgIcon::Exclamation);
    text4->setFocus();
    return false;
  }
  // The circles still waiting on the Keep buttons make room for the new
  // ones.
  int waiting = 0;
  // Candidates still showing their numbers are about to be dropped, so they don't count toward the
  // limit.
  for (const char* name : kTangentKeeps) waiting += commands_[L(name)]->text().isEmpty() ? 0 : 1;
  const int circles = static_cast<int>(store_.tables().CircleData.size()) - waiting;
  // Up to four circles are offered per construction. With 10 circles stored and 2 waiting, 8+4=12
  // passes. With only 1 waiting, 9+4=13 is refused and the message names 13.
  if (circles + 4 > 12) {
    BeepAndShow(this,
                QStringLiteral("Sorry. Only 12 Circles Can Be Created!\nThis Operation Would\n Require ") +
                    QString::fromStdString(SignText(circles + 4)) + QStringLiteral(" Circles."),
                MsgIcon::Exclamation);
    text4->clear();
    text4->setFocus();
    return false;
  }
  DropWaitingCandidates();
  // The angle list is refilled before its current text is read. Refilling keeps the shown angle if
  // it still exists.
  FindAng();
  const AngleCirclesRun run =
      MoreAng(store_, combos_[L("Combo1")]->currentText().toStdString(), text4->text().toStdString(),
              options_[L("Option8")]->isChecked() ? SizeIs::Radius : SizeIs::Diameter, picture1_->TableShift());
  // The run's own flags decide whether the size box is emptied and whether it regains the focus.
  if (run.clearSize) text4->clear();
  if (!run.outcome) {
    ShowRefusal(run.outcome.refusal());
    if (run.focusSize) text4->setFocus();
  } else {
    OfferCandidates(run.outcome.value().numbers, true);
  }
  picture1_->CircleStuff();
  picture1_->LineStuff();
  picture1_->PointStuff();
  return true;
}

bool Form17::ExtensionStep() {
  QComboBox* combo2 = combos_[L("Combo2")];
  if (combo2->currentText().isEmpty()) {
    BeepAndShow(this, QStringLiteral("No Potential Intersections Exist."), MsgIcon::Exclamation);
    return false;
  }
  // A refused extension still falls through to the list refresh and repaint, and the step returns
  // true.
  if (const Outcome<> extended = store_.Extend(combo2->currentText().toStdString(), picture1_->TableShift());
      !extended)
    ShowRefusal(extended.refusal());
  FindAng();
  if (combo2->currentText().isEmpty()) texts_[L("Text5")]->clear();
  picture1_->Repaint();
  return true;
}

// The common tail of "&Place It": the counts, the menu and toolbar states
// and a fit.
void Form17::ConstructionTail() {
  // CheckStuff runs first because the menu and zoom states below read the EntityCount it leaves.
  CheckStuff();
  const bool any = state_.EntityCount > 0;
  saveAs_->setEnabled(any);
  buttons_[L("Zoom")]->setEnabled(any);
  buttons_[L("UnZoom")]->setEnabled(any);
  state_.ZoomLevel = 0;
  picture1_->FitAll();
}

// --- The connect panel ------------------------------------------------------------

ConnectPanel Form17::ReadConnectPanel() const {
  // Each side takes the kind of its checked option as i+1, so Option1 gives connect kind 1 and
  // Option4 gives to kind 1. A side with no checked option keeps the panel's default kind.
  ConnectPanel panel;
  for (int i = 0; i < 3; ++i) {
    panel.connect[i] = texts_[L(kNumberBoxes[i])]->text().toStdString();
    panel.to[i] = texts_[L(kNumberBoxes[i + 3])]->text().toStdString();
    if (options_[L(kKindOptions[i])]->isChecked()) panel.connectOption = static_cast<ConnectKind>(i + 1);
    if (options_[L(kKindOptions[i + 3])]->isChecked()) panel.toOption = static_cast<ConnectKind>(i + 1);
  }
  panel.pickKind = state_.PickKind;
  panel.pickedNum = state_.PickedNum;
  panel.pickPhase = state_.PickPhase;
  return panel;
}

void Form17::WriteConnectBoxes(const ConnectPanel& panel) {
  for (int i = 0; i < 3; ++i) {
    texts_[L(kNumberBoxes[i])]->setText(QString::fromStdString(panel.connect[i]));
    texts_[L(kNumberBoxes[i + 3])]->setText(QString::fromStdString(panel.to[i]));
  }
}

// A checked auto-exclusive radio button can't be unchecked directly, so exclusivity is lifted
// around setChecked(false).
void Form17::ClearConnectOptions() {
  for (const char* name : kKindOptions) {
    QRadioButton* o = options_[L(name)];
    o->setAutoExclusive(false);
    o->setChecked(false);
    o->setAutoExclusive(true);
  }
}

// The end of a refused pick or connection.
void Form17::EndPick() {
  // Everything a pick set up is undone. The number boxes are emptied and hidden, and Command1,
  // disabled while a pick waits for its second entity, is enabled again.
  state_.SelectDrag = state_.ConnectDrag = false;
  state_.ClearSelRect();
  state_.PickedNum = 0;
  state_.ClearMarks();
  state_.PickKind = state_.PickPhase = 0;
  for (const char* name : kNumberBoxes) {
    texts_[L(name)]->clear();
    texts_[L(name)]->hide();
  }
  ClearConnectOptions();
  commands_[L("Command3")]->hide();
  commands_[L("Command1")]->setEnabled(true);
}

// The canvas calls this after a pick. Kinds outside 1..3 are ignored.
void Form17::ConnectStat() {
  ConnectPanel panel = ReadConnectPanel();
  const int kind = state_.PickKind;
  if (kind < 1 || kind > 3) return;
  const int phase = state_.PickPhase;
  const PickOutcome out = geometry::ConnectStat(panel, store_.tables());
  // The option of the picked kind on the side picked, as a click chooses it.
  const int option = (phase == 0 ? 0 : 3) + kind - 1;
  if (out.step != PickStep::Refused) {
    options_[L(kKindOptions[option])]->setChecked(true);
    KindOptionClicked(option);
    WriteConnectBoxes(panel);
  }
  switch (out.step) {
    case PickStep::SelfPick:
      ShowRefusal(*out.refusal);
      state_.PickedNum = 0;
      // Phase 1 is kept so the next pick still fills the To side, and the rejected number is
      // forgotten.
      state_.PickPhase = 1;
      // The rest of this drag picks nothing, so the message shows once.
      state_.ConnectDrag = false;
      return;
    case PickStep::Refused:
      ShowRefusal(*out.refusal);
      EndPick();
      return;
    case PickStep::Waiting:
    case PickStep::Complete:
      break;
  }
  // A maximised canvas hides the frames, so the connect frame is shown only in the normal layout.
  if (!maximised_) ShowModeFrame(modeFrames_[kConnectFrame]);
  state_.PickPhase = 1;
  commands_[L("Command1")]->setEnabled(false);
  commands_[L("Command3")]->show();
  // Waiting means only the first entity is picked. Command1 stays disabled and Cancel stays shown
  // until the second pick.
  if (out.step == PickStep::Waiting) return;

  state_.PickPhase = 0;
  commands_[L("Command1")]->setEnabled(true);
  buttons_[L("Delete")]->setEnabled(false);
  commands_[L("Command2")]->hide();
  DropWaitingCandidates();
  // After a complete pick the build runs just as a Place It click would, dropping waiting
  // candidates first.
  const Outcome<std::vector<int>> built = geometry::ConnectStuff(store_, panel, picture1_->TableShift());
  if (!built) {
    ShowRefusal(built.refusal());
    EndPick();
    return;
  }
  OfferConnection(panel, built.value());
  state_.PickKind = state_.PickedNum = state_.PickPhase = 0;
  state_.SelectDrag = state_.ConnectDrag = false;
  FindAng();
}

// The Keep buttons are numbered when the construction returns its
// candidates; a later repaint that draws a picked entity leaves them alone.
void Form17::CommandCaptions() {
  // The number boxes are made read-only only in Connect mode, with no half-finished pick and no
  // candidates awaiting Keep All.
  if (!buttons_[L("Connect")]->isChecked() || state_.PickPhase == 1 || !commands_[L("Command13")]->isHidden())
    return;
  for (const char* name : kNumberBoxes) texts_[L(name)]->setReadOnly(true);
}

void Form17::OfferCandidates(const std::vector<int>& numbers, bool tangent) {
  const char* const* keeps = tangent ? kTangentKeeps : kConnectKeeps;
  bool any = false;
  // Up to four numbers are shown and any extra are ignored. For {7, 8}, the first two Keep buttons
  // show 7 and 8, and the other two are blank and disabled. A mirror is visible only on a
  // maximised canvas.
  for (size_t i = 0; i < 4; ++i) {
    QPushButton* keep = commands_[L(keeps[i])];
    const QString caption = i < numbers.size() ? QString::fromStdString(SignText(numbers[i])) : QString();
    keep->setText(caption);
    keep->setEnabled(!caption.isEmpty());
    commands_[L(kMirrors[i])]->setText(caption);
    commands_[L(kMirrors[i])]->setEnabled(!caption.isEmpty());
    commands_[L(kMirrors[i])]->setVisible(maximised_ && !caption.isEmpty());
    any = any || !caption.isEmpty();
  }
  // With nothing offered, Keep All and Cancel stay as they were.
  if (!any) return;
  commands_[L("Command13")]->show();
  if (maximised_) {
    labels_[L("Label34")]->show();
    commands_[L("Command14")]->show();
    commands_[L("Command15")]->show();
  }
  // Tangent candidates show Cancel. Connect candidates instead freeze the number boxes, so the
  // panel can't be edited while they wait.
  if (tangent) {
    commands_[L("Command3")]->show();
  } else {
    for (const char* name : kNumberBoxes) texts_[L(name)]->setReadOnly(true);
  }
}

void Form17::OfferConnection(const ConnectPanel& panel, const std::vector<int>& numbers) {
  if (OffersChoice(panel)) {
    OfferCandidates(numbers, false);
    return;
  }
  // The one line between two points is the connection itself: nothing to
  // keep, and the panel is cleared so that it can't be built twice.
  KillCaptions();
}

// A waiting candidate named in a Connect or To box has its button blanked, so KeepStuff leaves it
// in the store. With Keep buttons showing 9 and 10 and a box holding 10, only 9 is dropped.
void Form17::DropWaitingCandidates() {
  // A candidate that the new construction builds on (named in a Connect or
  // To box) is kept.
  const std::array<QString, 6> named = ConnectBoxTexts();
  for (const char* const* set : {kConnectKeeps, kTangentKeeps}) {
    for (int i = 0; i < 4; ++i) {
      QPushButton* keep = commands_[L(set[i])];
      if (keep->text().isEmpty()) continue;
      const double number = LeadingNumber(keep->text().toStdString());
      for (const QString& box : named)
        if (!box.isEmpty() && LeadingNumber(box.toStdString()) == number) keep->setText(QString());
    }
  }
  // Afterwards both Keep sets are blanked and disabled regardless of the mode, and Keep All is
  // hidden.
  KeepStuff();
  for (const char* const* set : {kConnectKeeps, kTangentKeeps}) {
    for (int i = 0; i < 4; ++i) {
      commands_[L(set[i])]->setText(QString());
      commands_[L(set[i])]->setEnabled(false);
    }
  }
  commands_[L("Command13")]->hide();
}

// --- Keep, Keep All, Cancel ------------------------------------------------------

void Form17::KeepStuff() {
  // Drops are read from the Keep set of the mode whose toolbar button is checked. All four buttons
  // are read, blank ones included. In any other mode the list is empty.
  std::vector<int> drops;
  const char* const* keeps = buttons_[L("Connect")]->isChecked()   ? kConnectKeeps
                             : buttons_[L("CircTan")]->isChecked() ? kTangentKeeps
                                                                   : nullptr;
  if (keeps) {
    for (int i = 0; i < 4; ++i)
      drops.push_back(static_cast<int>(LeadingNumber(commands_[L(keeps[i])]->text().toStdString())));
  }
  // A false result returns before any caption is cleared. A refusal still clears them, the same as
  // success.
  const Outcome<bool> kept = store_.KeepStuff(drops, picture1_->TableShift());
  if (!kept) {
    ShowRefusal(kept.refusal());
  } else if (kept.value()) {
    picture1_->Repaint();
    FindAng();
  } else {
    return;
  }
  for (const char* const* set : {kConnectKeeps, kTangentKeeps})
    for (int i = 0; i < 4; ++i) commands_[L(set[i])]->setText(QString());
  for (const char* name : kMirrors) {
    commands_[L(name)]->setText(QString());
    commands_[L(name)]->hide();
  }
  commands_[L("Command14")]->hide();
  commands_[L("Command15")]->hide();
  labels_[L("Label34")]->hide();
}

// The clicked button is blanked first, so KeepStuff drops only the candidates still showing
// numbers. A blank button does nothing.
void Form17::KeepClicked(QPushButton* keep) {
  if (keep->text().isEmpty()) return;
  keep->setText(QString());
  KeepStuff();
  KillCaptions();
}

// Every button is blank when KeepStuff reads them, so all waiting candidates stay.
void Form17::KeepAll() {
  for (const char* const* set : {kConnectKeeps, kTangentKeeps})
    for (int i = 0; i < 4; ++i) commands_[L(set[i])]->setText(QString());
  KeepStuff();
  KillCaptions();
}

void Form17::CancelClicked() {
  // The buttons still show every number, so KeepStuff drops all waiting candidates before the pick
  // is left.
  KeepStuff();
  CancelIt();
}

// Only buttons that show a number are copied, each to the mirror at its own position. The Keep All
// and Cancel copies appear only if at least one was copied.
void Form17::MirrorKeeps() {
  const auto mirror = [this](const char* const keeps[4]) {
    bool any = false;
    for (int i = 0; i < 4; ++i) {
      const QString caption = commands_[L(keeps[i])]->text();
      if (caption.isEmpty()) continue;
      QPushButton* copy = commands_[L(kMirrors[i])];
      copy->setText(caption);
      copy->setEnabled(true);
      copy->show();
      any = true;
    }
    if (any) {
      labels_[L("Label34")]->show();
      commands_[L("Command14")]->show();
      commands_[L("Command15")]->show();
    }
  };
  if (buttons_[L("Connect")]->isChecked()) mirror(kConnectKeeps);
  if (buttons_[L("CircTan")]->isChecked()) mirror(kTangentKeeps);
}

// A mirror acts as the Keep button at its position in the mode shown, and is then blanked.
void Form17::MirrorClicked(int position) {
  if (buttons_[L("Connect")]->isChecked())
    KeepClicked(commands_[L(kConnectKeeps[position])]);
  else if (buttons_[L("CircTan")]->isChecked())
    KeepClicked(commands_[L(kTangentKeeps[position])]);
  commands_[L(kMirrors[position])]->setText(QString());
}

// The number boxes end read-only and hidden. Only a kind option's click makes one editable again.
void Form17::KillCaptions() {
  state_.PickKind = 0;
  commands_[L("Command3")]->hide();
  ClearConnectOptions();
  for (const char* name : kNumberBoxes) {
    QLineEdit* box = texts_[L(name)];
    box->clear();
    box->setReadOnly(true);
    box->hide();
  }
  for (const char* const* set : {kConnectKeeps, kTangentKeeps}) {
    for (int i = 0; i < 4; ++i) {
      commands_[L(set[i])]->setText(QString());
      commands_[L(set[i])]->setEnabled(false);
    }
  }
  for (const char* name : kMirrors) commands_[L(name)]->setText(QString());
  labels_[L("Label34")]->hide();
  for (const char* name : kMirrors) commands_[L(name)]->hide();
  for (const char* name : {"Command13", "Command14", "Command15"}) commands_[L(name)]->hide();
}

void Form17::CancelIt() {
  state_.PickKind = state_.PickedNum = state_.PickPhase = 0;
  buttons_[L("Delete")]->setEnabled(false);
  for (const char* name : {"Command2", "Command3", "Command13"}) commands_[L(name)]->hide();
  removeIt_->setEnabled(false);
  commands_[L("Command1")]->setEnabled(true);
  KillCaptions();
  // The highlight colour of a pick goes back to normal before the repaint.
  state_.DrawColor = kNormalColor;
  state_.ConnectDrag = false;
  picture1_->Repaint();
}

// --- The kind options and the frames' small handlers ----------------------------

void Form17::KindOptionClicked(int index) {
  // A click that leaves the option unchecked changes nothing. For index 4: side 3, kind 2, Text16
  // shown, and Text15 and Text17 hidden and emptied.
  if (!options_[L(kKindOptions[index])]->isChecked()) return;
  const int side = index < 3 ? 0 : 3;
  const int kind = index - side + 1;
  QLineEdit* own = texts_[L(kNumberBoxes[index])];
  for (int i = side; i < side + 3; ++i) texts_[L(kNumberBoxes[i])]->setVisible(i == index);
  // When ConnectStat checks the option of the picked kind, the pick fills the box itself, so it
  // stays read-only.
  if (state_.PickKind != kind) {
    own->setReadOnly(false);
    own->setFocus();
  }
  for (int i = side; i < side + 3; ++i)
    if (i != index) texts_[L(kNumberBoxes[i])]->clear();
  commands_[L("Command3")]->show();
}

void Form17::Check1Clicked() {
  const char* names[] = {"Text6", "Text7", "Text8", "Text9"};
  QLineEdit* text6 = texts_[L("Text6")];
  QLineEdit* text7 = texts_[L("Text7")];
  QLineEdit* text8 = texts_[L("Text8")];
  QLineEdit* text9 = texts_[L("Text9")];
  // Every one of the four boxes must end in a digit. The first that doesn't takes the focus, and
  // the copy doesn't happen.
  if (check1_->isChecked()) {
    for (const char* name : names) {
      QLineEdit* box = texts_[L(name)];
      const QString t = box->text();
      if (t.isEmpty() || t.back() < QLatin1Char('0') || t.back() > QLatin1Char('9')) {
        box->setFocus();
        return;
      }
    }
    // Text8 and Text9 move into Text6 and Text7, leaving the second pair empty for the next entry.
    text6->setText(text8->text());
    text7->setText(text9->text());
    text8->clear();
    text9->clear();
    text8->setFocus();
  }
  // Runs whether or not Check1 is checked.
  if (!text6->text().isEmpty() && !text7->text().isEmpty()) text8->setFocus();
}

void Form17::Check2Clicked() {
  labels_[L("Label4")]->setText(check2_->isChecked() ? QStringLiteral("Radius:") : QStringLiteral("Diameter:"));
}

void Form17::Combo1Clicked() {
  if (!modeFrames_[kTangentFrame]->isHidden()) texts_[L("Text4")]->setFocus();
}

// An item needs a '/' followed later by a '\'. For "P/1.5\2.25", x is "1.5" and y is "2.25", each
// formatted through the ".000000" pattern. An item without both marks leaves Text5 as it was.
void Form17::Combo2Clicked() {
  const QString item = combos_[L("Combo2")]->currentText();
  if (item.isEmpty()) return;
  const qsizetype slash = item.indexOf(QLatin1Char('/'));
  const qsizetype back = item.indexOf(QLatin1Char('\\'));
  if (slash < 0 || back < 0) return;
  const QString x = item.mid(slash + 1, back - slash - 1);
  const QString y = item.mid(back + 1);
  const auto six = [](const QString& t) {
    return QString::fromStdString(PatternText(LeadingNumber(t.toStdString()), ".000000"));
  };
  texts_[L("Text5")]->setText(QStringLiteral("X ") + six(x) + QStringLiteral(", Y ") + six(y));
}

// Text5 is cleared first, so a list left empty shows no coordinates.
void Form17::FindAng() {
  texts_[L("Text5")]->clear();
  const Crossings crossings = store_.FindAng();
  const auto refill = [](QComboBox* combo, const std::vector<std::string>& items) {
    const QString shown = combo->currentText();
    const QSignalBlocker quiet(combo);
    combo->clear();
    for (const std::string& item : items) combo->addItem(QString::fromStdString(item));
    const int again = combo->findText(shown);
    // The previously shown item is chosen again. Otherwise the first item is chosen, or none (-1)
    // if the list is empty.
    combo->setCurrentIndex(again >= 0 ? again : (combo->count() > 0 ? 0 : -1));
  };
  refill(combos_[L("Combo1")], crossings.within);
  refill(combos_[L("Combo2")], crossings.beyond);
  // The signals were blocked during the refill, so Text5 is filled once here for the item now
  // current.
  Combo2Clicked();
}

}  // namespace corvalen::geometry
