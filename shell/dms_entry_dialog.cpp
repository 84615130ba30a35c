/*
 * Builds and runs the modal "Add Minutes And Seconds" dialog, with its layout taken from
 * DmsEntryOptions in twips and three boxes for degrees, minutes and seconds. Ok checks that
 * minutes and seconds are each under 60, that the signed total is under the optional limit, and
 * that the angle reads back as a number. It then hands AngleText to writeBack. onClose runs on OK
 * and in reject, Escape only beeps, and ShowDmsEntry owns the dialog for the length of exec.
 */
#include "dms_entry_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "shell/conventions/number_text.h"
#include "shell/platform/key_filter.h"
#include "shell/platform/messages.h"
#include "shell/platform/twips.h"
#include "shell/program_state.h"
#include "shell/window_registry.h"

namespace corvalen {

DmsEntryDialog::DmsEntryDialog(QWidget* owner, DmsEntryOptions options) : QDialog(owner), options_(std::move(options)) {
  setObjectName(options_.name);
  // A close button only; closing is Cancel.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setModal(true);
  setWindowTitle(Caption(QStringLiteral("Add Minutes And Seconds")));
  setFixedSize(InnerSizeOfOuterTwips(options_.width, options_.height));

  // Every label is 252 twips high at labelLeft; every box is 852 by 288 twips at boxLeft; the rows
  // sit at tops 240, 720 and 1200.
  auto label = [this](const char* name, const QString& caption, double top) {
    auto* l = new QLabel(caption, this);
    l->setObjectName(QString::fromLatin1(name));
    PlaceTwips(l, options_.labelLeft, top, options_.labelWidth, 252);
    return l;
  };
  auto box = [this](const char* name, double top) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    PlaceTwips(e, options_.boxLeft, top, 852, 288);
    return e;
  };
  const QRectF& r1 = options_.label1Rect;
  QLabel* const labels[] = {label("Label1", options_.angleLabel, 240), label("Label2", QStringLiteral("Minutes"), 720),
                            label("Label3", QStringLiteral("Seconds"), 1200)};
  // The degrees label then moves to label1Rect, away from the common label column.
  PlaceTwips(labels[0], r1.x(), r1.y(), r1.width(), r1.height());
  text1_ = box("Text1", 240);
  text2_ = box("Text2", 720);
  text3_ = box("Text3", 1200);

  auto* ok = new QPushButton(QStringLiteral("&OK"), this);
  ok->setObjectName(QStringLiteral("Command1"));
  PlaceTwips(ok, options_.buttonLeft, 360, options_.buttonWidth, 372);
  auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
  cancel->setObjectName(QStringLiteral("Command2"));
  PlaceTwips(cancel, options_.buttonLeft, 1080, options_.buttonWidth, 372);
  // Enter presses OK.
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &DmsEntryDialog::Ok);
  connect(cancel, &QPushButton::clicked, this, &DmsEntryDialog::reject);
  // Each label shows its whole caption (the degrees label that of the
  // calling box); the boxes and buttons move right where a caption needs it.
  int shift = 0;
  // Labels only grow to fit their captions. Were a label's right() 119, the gap 4 pixels and Text1
  // at x 112, shift would be 119+1+4-112 = 12. Because shift starts at 0, nothing ever moves left.
  for (QLabel* l : labels) {
    l->resize(std::max(l->width(), l->sizeHint().width()), l->height());
    shift = std::max(shift, l->geometry().right() + 1 + TwipsToPixels(60) - text1_->x());
  }
  if (shift > 0)
    for (QWidget* w : std::initializer_list<QWidget*>{text1_, text2_, text3_, ok, cancel})
      w->move(w->x() + shift, w->y());
  // A designed size too small for its boxes grows until they show whole.
  const QRect kids = childrenRect();
  // expandedTo only grows the size. The 120-twip margin is added past the farthest child.
  if (kids.bottom() >= height() || kids.right() >= width()) {
    const int margin = TwipsToPixels(120);
    setFixedSize(size().expandedTo(QSize(kids.right() + 1 + margin, kids.bottom() + 1 + margin)));
  }
  WideEnoughForTitle(this);

  InstallKeyRule(text1_, kDigitKeys);
  InstallKeyRule(text2_, kDigitKeys);
  // The point-key message uses the icon from the options.
  InstallKeyRule(text3_, options_.secondsOnePoint ? kDecimalKeys : kPointKeys,
                 KeyFilterOptions{options_.pointMessageIcon, {}});

  // The degrees box takes the calling box's whole degrees; the calling box
  // itself changes only on OK.
  QString degrees = options_.initialText;
  // "12.75" gives "12" and "-3.5" gives "-3"; text without a point is kept whole.
  const int point = degrees.indexOf(QLatin1Char('.'));
  if (point >= 0) degrees = degrees.left(point);
  text1_->setText(degrees);
  text1_->setCursorPosition(degrees.size());

  // With degrees already filled, focus starts in Minutes, and Tab cycles Minutes, Seconds, OK,
  // Cancel, Degrees.
  if (!degrees.isEmpty()) {
    setTabOrder(text2_, text3_);
    setTabOrder(text3_, ok);
    setTabOrder(ok, cancel);
    setTabOrder(cancel, text1_);
    text2_->setFocus();
  } else {
    setTabOrder(text1_, text2_);
    setTabOrder(text2_, text3_);
    setTabOrder(text3_, ok);
    setTabOrder(ok, cancel);
    text1_->setFocus();
  }
}

double DmsEntryDialog::AngleValue(const QString& degrees, const QString& minutes, const QString& seconds) {
  const double d = LeadingNumber(degrees.toStdString());
  const double m = LeadingNumber(minutes.toStdString());
  const double s = LeadingNumber(seconds.toStdString());
  // Minutes and seconds take the sign of the degrees: "-15" and 30' is -15.5.
  const bool negative = degrees.trimmed().startsWith(QLatin1Char('-'));
  // The sign comes from the text, so "-0" with 30 minutes gives -0.5, which the sign of d alone
  // would miss. For example, "-15", 30 and 36 give -15 - 0.5 - 0.01 = -15.51.
  return negative ? (d - m / 60.0) - s / 3600.0 : (d + m / 60.0) + s / 3600.0;
}

QString DmsEntryDialog::AngleText(double angle) {
  QString text = QString::fromStdString(SignText(angle));
  // Only one leading blank is dropped.
  if (text.startsWith(QLatin1Char(' '))) text.remove(0, 1);
  return text;
}

void DmsEntryDialog::Ok() {
  const double m = LeadingNumber(text2_->text().toStdString());
  const double s = LeadingNumber(text3_->text().toStdString());
  // Each part is checked alone, before they are combined: 59.9 passes and 60 is refused. After a
  // message the dialog stays open.
  if (m >= 60 || s >= 60) {
    ShowMessage(this, kSixtyMessage);
    return;
  }
  const double angle = AngleValue(text1_->text(), text2_->text(), text3_->text());
  // The signed total is compared with the limit: 89° 59' 59" passes a limit of 90, while 90° 0' 0"
  // is refused.
  if (options_.limit && angle >= *options_.limit) {
    ShowMessage(this, kNinetyMessage);
    return;
  }
  // Degrees so many that the angle passes the range of a number.
  if (!ReadsBackAsNumber(angle)) {
    ShowMessage(this, kAngleOverflowMessage);
    return;
  }
  // The calling box receives the value before onClose runs, and onClose runs before accept.
  if (options_.writeBack) options_.writeBack(AngleText(angle));
  if (options_.onClose) options_.onClose();
  accept();
}

void DmsEntryDialog::reject() {
  if (options_.onClose) options_.onClose();
  QDialog::reject();
}

void DmsEntryDialog::keyPressEvent(QKeyEvent* event) {
  // QDialog's own handler would take Escape as reject; catching it first keeps the dialog open.
  if (event->key() == Qt::Key_Escape) {
    Beep();  // only OK and Cancel close the dialog
    return;
  }
  QDialog::keyPressEvent(event);
}

void ShowDmsEntry(QWidget* owner, DmsEntryOptions options) {
  // The dialog lives on the stack, and exec blocks until OK or reject closes it.
  DmsEntryDialog dialog(owner, std::move(options));
  CentreOn(&dialog, owner);
  dialog.exec();
}

}  // namespace corvalen
