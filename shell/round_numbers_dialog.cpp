/*
 * Builds a modal dialog from a RoundNumbersLayout: a label, a list of "1" to listLast, an optional
 * second label, and OK and Cancel buttons. Choose, ChooseAsLeft and ChooseNumber each set the
 * list, show the dialog with exec() and read the list back after it closes. Ok and the two
 * optional-returning callers share ChosenNumber, so a text OK refuses is never returned. Escape is
 * swallowed, so only Cancel, the close box or OK ends a showing.
 */
#include "round_numbers_dialog.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "shell/platform/key_filter.h"
#include "shell/platform/messages.h"
#include "shell/platform/twips.h"
#include "shell/program_state.h"
#include "shell/window_registry.h"

namespace corvalen {
namespace {

void Place(QWidget* w, const QRectF& r) { PlaceTwips(w, r.x(), r.y(), r.width(), r.height()); }

}  // namespace

RoundNumbersDialog::RoundNumbersDialog(QWidget* owner, const RoundNumbersLayout& layout)
    : QDialog(owner), listLast_(layout.listLast), takesTyping_(layout.takesTyping) {
  setObjectName(layout.name);
  if (layout.sizable) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    resize(InnerSizeOfOuterTwips(layout.width, layout.height));
  } else {
    // A close button only; closing is Cancel.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(InnerSizeOfOuterTwips(layout.width, layout.height));
  }
  setModal(true);
  setWindowTitle(Caption(layout.title));

  auto* label1 = new QLabel(layout.label1, this);
  label1->setObjectName(QStringLiteral("Label1"));
  Place(label1, layout.label1Rect);
  combo1_ = new QComboBox(this);
  combo1_->setObjectName(QStringLiteral("Combo1"));
  Place(combo1_, layout.listRect);
  combo1_->setEditable(layout.editable);
  for (int n = 1; n <= layout.listLast; ++n) combo1_->addItem(QString::number(n));
  // With listLast 15 this selects index 3, "4"; with listLast 2 it selects index 1, "2", the last
  // entry.
  combo1_->setCurrentIndex(std::min(3, layout.listLast - 1));
  if (!layout.takesTyping) InstallKeyRule(combo1_, kListOnlyKeys);
  QLabel* label2 = nullptr;
  if (!layout.label2.isEmpty()) {
    label2 = new QLabel(layout.label2, this);
    label2->setObjectName(QStringLiteral("Label2"));
    Place(label2, layout.label2Rect);
  }

  auto* ok = new QPushButton(QStringLiteral("&OK"), this);
  ok->setObjectName(QStringLiteral("Command1"));
  Place(ok, layout.okRect);
  auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
  cancel->setObjectName(QStringLiteral("Command2"));
  Place(cancel, layout.cancelRect);
  ok->setDefault(layout.okDefault);
  ok->setAutoDefault(layout.okDefault);
  cancel->setAutoDefault(layout.okDefault);
  connect(ok, &QPushButton::clicked, this, &RoundNumbersDialog::Ok);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  setTabOrder(combo1_, ok);
  setTabOrder(ok, cancel);

  // The labels show their whole captions in the font they have.
  for (QLabel* label : {label1, label2})
    if (label) label->resize(std::max(label->width(), label->sizeHint().width()), label->height());

  // The designed outer size leaves too little room under the caption for
  // the buttons: the dialog grows until they show whole.
  const QRect kids = childrenRect();
  const int margin = TwipsToPixels(120);
  // With the default layout the buttons' bottom is at 840 + 372 twips, which puts their last row
  // at pixel 80. The margin is 120 / 15 = 8 pixels, so the height becomes 81 + 8 = 89, up from the
  // designed 1365 − 405 = 960 twips, which is 64 pixels.
  const QSize whole = size().expandedTo(QSize(kids.right() + 1 + margin, kids.bottom() + 1 + margin));
  if (layout.sizable) {
    resize(whole);
  } else {
    setFixedSize(whole);
  }
  WideEnoughForTitle(this);
}

std::optional<int> RoundNumbersDialog::ChooseAsLeft(QWidget* over) {
  // Cleared before each showing so that ClosedByBox reports this showing only; closeEvent sets it
  // again.
  closedByBox_ = false;
  combo1_->setFocus();
  CentreOn(this, over);
  if (exec() != QDialog::Accepted) return std::nullopt;
  return ChosenNumber();
}

std::optional<int> RoundNumbersDialog::ChooseNumber(int number, QWidget* over) {
  closedByBox_ = false;
  const int index = combo1_->findText(QString::number(number), Qt::MatchExactly);
  // A number missing from the list is written into the edit field when there is one; otherwise the
  // list keeps its last selection.
  if (index >= 0)
    combo1_->setCurrentIndex(index);
  else if (combo1_->isEditable())
    combo1_->setEditText(QString::number(number));
  combo1_->setFocus();
  if (over) CentreOn(this, over);
  if (exec() != QDialog::Accepted) return std::nullopt;
  return ChosenNumber();
}

std::optional<int> RoundNumbersDialog::ChosenNumber() const {
  const QString text = combo1_->currentText();
  if (!takesTyping_) {
    // Without takesTyping, only a text matching an entry exactly counts, so toInt can't fail here.
    if (combo1_->findText(text, Qt::MatchExactly) < 0) return std::nullopt;
    return text.toInt();
  }
  bool ok = false;
  // The C locale reads "3.6" the same under any system locale. It rounds to 4, while "0.4" rounds
  // to 0 and is refused as below 1.
  const double value = QLocale::c().toDouble(text.trimmed(), &ok);
  if (!ok || !std::isfinite(value)) return std::nullopt;
  const long n = std::lround(value);
  if (n < 1 || n > listLast_) return std::nullopt;
  return static_cast<int>(n);
}

void RoundNumbersDialog::Ok() {
  // On a refused text the dialog stays open, so exec() never returns Accepted for it.
  if (!ChosenNumber()) {
    Beep();
    return;
  }
  accept();
}

void RoundNumbersDialog::closeEvent(QCloseEvent* event) {
  closedByBox_ = true;
  // QDialog's handler rejects, so exec() returns something other than Accepted and the callers
  // return nothing.
  QDialog::closeEvent(event);
}

QString RoundNumbersDialog::Choose(const QString& places) {
  const int index = combo1_->findText(places);
  // A text not found in the list falls back to index 3, "4".
  combo1_->setCurrentIndex(index >= 0 ? index : 3);
  combo1_->setFocus();
  CentreOn(this, parentWidget());
  if (exec() == QDialog::Accepted) return combo1_->currentText();
  return places;
}

void RoundNumbersDialog::keyPressEvent(QKeyEvent* event) {
  // QDialog would reject on Escape; returning before it keeps the dialog open.
  if (event->key() == Qt::Key_Escape) {
    Beep();  // a key like any other here: it closes nothing
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace corvalen
