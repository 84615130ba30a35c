// "&Place It" (Command1): the limit checks, the preparation, the step of the
// mode shown and the common tail. The circle, line and point steps are here;
// the steps of the other modes are their own members of the window.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "geometry/workspace/form17.h"
#include "shell/conventions/exact_sum.h"
#include "shell/conventions/line_clip.h"
#include "shell/conventions/number_text.h"
#include "shell/platform/key_filter.h"
#include "shell/platform/messages.h"

namespace corvalen::geometry {
namespace {

// The smallest diameter (or radius) a circle may be given.
constexpr double kSmallestSize = 0.002;

QColor ToQColor(Rgb c) { return QColor(c.r, c.g, c.b); }

std::string S(const QLineEdit* box) { return box->text().toStdString(); }

}  // namespace

bool Form17::Complete(const QLineEdit* box) {
  const QString text = box->text();
  if (text.isEmpty() || text.back() < QLatin1Char('0') || text.back() > QLatin1Char('9')) return false;
  // One number that the box's reader reads whole, typed or pasted as the
  // program writes it ("1E-05"); a digit typed in front of the "-" makes no
  // number.
  return HoldsWholeNumber(box);
}

double Form17::Value(const QLineEdit* box) { return LeadingNumber(S(box)); }

bool Form17::Refuse(QLineEdit* box, const QString& message, MsgIcon icon, bool empty) {
  BeepAndShow(this, message, icon);
  if (empty) box->clear();
  box->setFocus();
  return false;
}

void Form17::PlaceIt() {
  const QGroupBox* shown = ShownModeFrame();
  const auto shows = [shown](const char* frame) { return shown && shown->objectName() == QLatin1String(frame); };
  const Tables& t = store_.tables();

  // Limit checks: the boxes of the mode are emptied, the focus stays.
  struct Limit {
    const char* frame;
    bool full;
    const char* message;
    QStringList boxes;
  };
  const Limit limits[] = {
      {"Frame1", t.CircleDataLen() + 4 > 48, "Sorry. Only 12 Circles Can Be Created!",
       {QStringLiteral("Text3"), QStringLiteral("Text1"), QStringLiteral("Text2")}},
      {"Frame2", t.LineDataLen() + 5 > 70, "Sorry. Only 14 Lines Can Be Created!",
       {QStringLiteral("Text6"), QStringLiteral("Text7"), QStringLiteral("Text8"), QStringLiteral("Text9")}},
      {"Frame3", t.PointDataLen() + 3 > 42, "Sorry. Only 14 Points Can Be Created!",
       {QStringLiteral("Text10"), QStringLiteral("Text11")}},
  };
  for (const Limit& limit : limits) {
    if (!shows(limit.frame) || !limit.full) continue;
    BeepAndShow(this, QString::fromLatin1(limit.message), MsgIcon::Exclamation);
    for (const QString& name : limit.boxes) texts_[name]->clear();
    return;
  }

  // Preparation. Candidates still waiting keep their Keep buttons: a
  // construction that offers new ones replaces them (DropWaitingCandidates),
  // and no candidate stays in the store without a button that names it.
  state_.DrawColor = kNormalColor;

  // The constructions and the show, hide and delete step end with a tail of
  // their own.
  if (PlaceConstruction()) return;
  // The step of the mode shown; false when it ended the click.
  bool done = false;
  if (shows("Frame1")) done = PlaceCircle();
  if (shows("Frame2")) done = PlaceLine();
  if (shows("Frame3")) done = PlacePoint();
  if (!done) return;

  // The common tail. The fit takes the focus to the canvas; the box that
  // the step chose gets it back, ready for the next entity.
  QWidget* next = focusWidget();
  CheckStuff();
  removeIt_->setEnabled(false);
  buttons_[QStringLiteral("Zoom")]->setEnabled(true);
  buttons_[QStringLiteral("UnZoom")]->setEnabled(true);
  saveAs_->setEnabled(true);
  state_.ZoomLevel = 0;
  picture1_->FitAll();
  if (next && texts_.values().contains(qobject_cast<QLineEdit*>(next))) next->setFocus();
}

void Form17::CheckStuff() {
  state_.EntityCount = store_.CheckStuff();
  if (state_.EntityCount > 0) buttons_[QStringLiteral("Connect")]->setEnabled(state_.EntityCount > 1);
}

bool Form17::PlaceCircle() {
  QLineEdit* size = texts_[QStringLiteral("Text3")];
  QLineEdit* x = texts_[QStringLiteral("Text1")];
  QLineEdit* y = texts_[QStringLiteral("Text2")];
  if (Value(size) == 0) return Refuse(size, QStringLiteral("What is the Diameter?"), MsgIcon::Question, true);
  if (!Complete(size))
    return Refuse(size, QStringLiteral("The Form Has Not Been Completed#"), MsgIcon::Critical, true);
  if (!Complete(x)) return Refuse(x, QStringLiteral("Where is X located?"), MsgIcon::Question, false);
  if (!Complete(y)) return Refuse(y, QStringLiteral("Where is Y located?"), MsgIcon::Question, false);
  if (Value(size) < kSmallestSize)
    return Refuse(size, QStringLiteral("No Diameter less than .002 Allowed!"), MsgIcon::Exclamation, true);

  const double r = check2_->isChecked() ? Value(size) : Value(size) / 2;
  const Shift shift = picture1_->TableShift();
  // The record first: a store that can't be written leaves everything as it
  // was.
  const Outcome<int> added = store_.AddCircle(r, S(x), S(y), shift);
  if (!added) {
    ShowRefusal(added.refusal());
    return false;
  }
  // The centre shifted without rounding, as the tables hold it; the number
  // at the leftmost point.
  const ScalePoint centre{SumOf(Value(x), shift.x), SumOf(Value(y), shift.y)};
  picture1_->Circle(centre, r, ToQColor(state_.DrawColor));
  const ScalePoint leftmost = Moved(centre, -r, 0);
  picture1_->PrintNumber(added.value(), leftmost.x.value, leftmost.y.value);
  size->setFocus();
  return true;
}

bool Form17::PlaceLine() {
  struct Check {
    const char* box;
    const char* message;
  };
  const Check checks[] = {{"Text6", "Where does X start?"},
                          {"Text7", "Where does Y start?"},
                          {"Text8", "Where does X end?"},
                          {"Text9", "Where does Y end?"}};
  for (const Check& c : checks) {
    QLineEdit* box = texts_[QString::fromLatin1(c.box)];
    if (!Complete(box)) return Refuse(box, QString::fromLatin1(c.message), MsgIcon::Question, false);
  }
  QLineEdit* x1 = texts_[QStringLiteral("Text6")];
  QLineEdit* y1 = texts_[QStringLiteral("Text7")];
  QLineEdit* x2 = texts_[QStringLiteral("Text8")];
  QLineEdit* y2 = texts_[QStringLiteral("Text9")];
  const Shift shift = picture1_->TableShift();
  const Outcome<int> added = store_.AddLine(S(x1), S(y1), S(x2), S(y2), shift);
  if (!added) {
    ShowRefusal(added.refusal());
    return false;
  }
  // The ends shifted without rounding, as the tables hold them.
  const ExactNumber x1Shifted = SumOf(Value(x1), shift.x), y1Shifted = SumOf(Value(y1), shift.y);
  const ExactNumber x2Shifted = SumOf(Value(x2), shift.x), y2Shifted = SumOf(Value(y2), shift.y);
  const ScalePoint start{x1Shifted, y1Shifted}, end{x2Shifted, y2Shifted};
  picture1_->Line(start, end, ToQColor(state_.DrawColor));
  const ScalePoint middle = Midpoint(start, end);
  picture1_->PrintNumber(added.value(), middle.x.value, middle.y.value);
  if (check1_->isChecked()) {
    // The next line starts where this one ends.
    x1->setText(x2->text());
    y1->setText(y2->text());
    x2->clear();
    y2->clear();
    x2->setFocus();
  } else {
    x1->setFocus();
  }
  FindAng();
  return true;
}

bool Form17::PlacePoint() {
  QLineEdit* x = texts_[QStringLiteral("Text10")];
  QLineEdit* y = texts_[QStringLiteral("Text11")];
  if (!Complete(x)) return Refuse(x, QStringLiteral("Where is X at?"), MsgIcon::Question, false);
  if (!Complete(y)) return Refuse(y, QStringLiteral("Where is Y at?"), MsgIcon::Question, false);
  const Shift shift = picture1_->TableShift();
  const Outcome<int> added = store_.AddPoint(S(x), S(y), shift);
  if (!added) {
    ShowRefusal(added.refusal());
    return false;
  }
  const double px = shift.x + Value(x), py = shift.y + Value(y);
  const double m = picture1_->MarkerHalfSize();
  const QColor color = ToQColor(state_.DrawColor);
  picture1_->Line(px - m, py + m, px + m, py - m, color);
  picture1_->Line(px + m, py + m, px - m, py - m, color);
  picture1_->PrintNumber(added.value(), px, py);
  x->setFocus();
  return true;
}

}  // namespace corvalen::geometry
