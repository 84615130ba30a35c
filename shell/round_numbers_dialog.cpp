#include "round_numbers_dialog.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "shell/platform/key_filter.h"
#include "shell/platform/messages.h"
#include "shell/platform/twips.h"
#include "shell/program_state.h"
#include "shell/window_registry.h"

namespace corvalen {
namespace {

void Place(QWidget* w, const QRectF& r) { PlaceTwips(w, r.x(), r.y(), r.width(), r.height()); }

}  // namespace

RoundNumbersDialog::RoundNumbersDialog(QWidget* owner, const RoundNumbersLayout& layout) : QDialog(owner) {
  setObjectName(layout.name);
  if (layout.sizable) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    resize(InnerSizeOfOuterTwips(layout.width, layout.height));
  } else {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(InnerSizeOfOuterTwips(layout.width, layout.height));
  }
  setModal(true);
  setWindowTitle(Caption(QStringLiteral("Round Numbers")));

  auto* label1 = new QLabel(layout.label1, this);
  label1->setObjectName(QStringLiteral("Label1"));
  Place(label1, layout.label1Rect);
  combo1_ = new QComboBox(this);
  combo1_->setObjectName(QStringLiteral("Combo1"));
  Place(combo1_, layout.listRect);
  combo1_->setEditable(layout.editable);
  for (int n = 1; n <= 15; ++n) combo1_->addItem(QString::number(n));
  combo1_->setCurrentIndex(3);
  InstallKeyRule(combo1_, kListOnlyKeys);
  auto* label2 = new QLabel(QStringLiteral("Decimal Places"), this);
  label2->setObjectName(QStringLiteral("Label2"));
  Place(label2, layout.label2Rect);

  auto* ok = new QPushButton(QStringLiteral("&OK"), this);
  ok->setObjectName(QStringLiteral("Command1"));
  Place(ok, layout.okRect);
  auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
  cancel->setObjectName(QStringLiteral("Command2"));
  Place(cancel, layout.cancelRect);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &RoundNumbersDialog::Ok);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  setTabOrder(combo1_, ok);
  setTabOrder(ok, cancel);

  // The designed outer size leaves too little room under the caption for
  // the buttons: the dialog grows until they show whole.
  const QRect kids = childrenRect();
  const int margin = TwipsToPixels(120);
  const QSize whole = size().expandedTo(QSize(kids.right() + 1 + margin, kids.bottom() + 1 + margin));
  if (layout.sizable) {
    resize(whole);
  } else {
    setFixedSize(whole);
  }
}

std::optional<int> RoundNumbersDialog::ChooseAsLeft(QWidget* over) {
  closedByBox_ = false;
  combo1_->setFocus();
  CentreOn(this, over);
  if (exec() != QDialog::Accepted) return std::nullopt;
  return combo1_->currentText().toInt();
}

void RoundNumbersDialog::Ok() {
  if (combo1_->findText(combo1_->currentText(), Qt::MatchExactly) < 0) {
    Beep();
    return;
  }
  accept();
}

void RoundNumbersDialog::closeEvent(QCloseEvent* event) {
  closedByBox_ = true;
  QDialog::closeEvent(event);
}

QString RoundNumbersDialog::Choose(const QString& places) {
  const int index = combo1_->findText(places);
  combo1_->setCurrentIndex(index >= 0 ? index : 3);
  combo1_->setFocus();
  CentreOn(this, parentWidget());
  if (exec() == QDialog::Accepted) return combo1_->currentText();
  return places;
}

void RoundNumbersDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    Beep();  // a key like any other here: it closes nothing
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace corvalen
