#include "value_boxes.h"

#include <QLabel>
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

QLabel* AddFigureLabel(QWidget* figure, const QString& name, double left, double top, double width, double height,
                       double points, bool underline, bool whiteBack) {
  auto* label = new QLabel(figure);
  label->setObjectName(name);
  QFont f(QStringLiteral("Times New Roman"));
  f.setPointSizeF(points);
  f.setBold(true);
  f.setUnderline(underline);
  label->setFont(f);
  if (whiteBack) {
    label->setAutoFillBackground(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, Qt::white);
    label->setPalette(pal);
  } else {
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  PlaceTwips(label, left, top, width, height);
  return label;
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
