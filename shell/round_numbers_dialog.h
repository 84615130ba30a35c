// The "Round Numbers" dialogs: a list "1" to "15" of decimal places. The
// dialog stays with its window, hidden between uses.
#pragma once

#include <QDialog>
#include <QRectF>
#include <QString>

class QComboBox;

namespace corvalen {

struct RoundNumbersLayout {
  QString name;                        // "Form5", "Form6", ...
  double width = 4290, height = 1365;  // outer size, twips
  QString label1 = QStringLiteral("Round To");
  QRectF label1Rect{240, 240, 972, 252};
  QRectF listRect{1440, 240, 852, 288};
  QRectF label2Rect{2520, 240, 1452, 252};
  QRectF okRect{600, 840, 1092, 372};
  QRectF cancelRect{2520, 840, 1092, 372};
};

class RoundNumbersDialog : public QDialog {
  Q_OBJECT

 public:
  RoundNumbersDialog(QWidget* owner, const RoundNumbersLayout& layout);

  // Shows the dialog modal with the list preset to `places` ("1" to "15");
  // returns the places chosen by OK, or `places` itself after Cancel.
  QString Choose(const QString& places);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QComboBox* combo1_;
};

}  // namespace corvalen
