#include "value_boxes.h"

#include <QLineEdit>

#include "shell/platform/twips.h"

namespace corvalen {

QLineEdit* AddValueBox(QWidget* figure, const QString& name, double left, double top, double width,
                       Qt::Alignment alignment) {
  auto* box = new QLineEdit(figure);
  box->setObjectName(name);
  box->setReadOnly(true);
  box->setFrame(false);
  box->setAlignment(alignment | Qt::AlignVCenter);
  QPalette pal = box->palette();
  pal.setColor(QPalette::Base, Qt::white);
  box->setPalette(pal);
  QFont f(QStringLiteral("MS Sans Serif"));
  f.setPointSizeF(8.25);
  box->setFont(f);
  box->setMouseTracking(true);
  box->setTextMargins(0, 0, 0, 0);
  box->setContentsMargins(0, 0, 0, 0);
  PlaceTwips(box, left, top, width, 288);
  return box;
}

void ShowValue(QLineEdit* box, const QString& text, bool given) {
  QFont f = box->font();
  f.setBold(given);
  box->setFont(f);
  QPalette pal = box->palette();
  pal.setColor(QPalette::Text, given ? QColor(255, 0, 0) : QColor(0, 0, 0));
  box->setPalette(pal);
  box->setText(text);
  box->setCursorPosition(0);
}

}  // namespace corvalen
