// The "Round Numbers" dialogs: a list "1" to "15" of decimal places. The
// dialog stays with its window, hidden between uses.
#pragma once

#include <QDialog>
#include <QRectF>
#include <QString>
#include <optional>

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
  // A sizable border with a control box, minimise and maximise buttons (the
  // controls keep their places).
  bool sizable = false;
  // The list has an edit field; typing into it is refused all the same.
  bool editable = false;
  // The caption after AppTitle, the last entry of the list ("1" to it), the
  // second label ("" for none) and whether OK is the default button.
  QString title = QStringLiteral("Round Numbers");
  int listLast = 15;
  QString label2 = QStringLiteral("Decimal Places");
  bool okDefault = true;
  // The edit field takes any typing; OK then takes a number that rounds to
  // an entry of the list ("3.6" gives 4) and beeps at any other text.
  bool takesTyping = false;
};

class RoundNumbersDialog : public QDialog {
  Q_OBJECT

 public:
  RoundNumbersDialog(QWidget* owner, const RoundNumbersLayout& layout);

  // Shows the dialog modal with the list preset to `places` ("1" to "15");
  // returns the places chosen by OK, or `places` itself after Cancel.
  QString Choose(const QString& places);
  // Shows the dialog modal, centred on `over`, with the list as it was left
  // ("4" at first); returns the places chosen by OK, nothing after Cancel or
  // the close box.
  std::optional<int> ChooseAsLeft(QWidget* over);
  // Shows the dialog modal with the list preset to `number`, centred on
  // `over` (or where it was last when `over` is null); returns the number
  // chosen by OK, nothing after Cancel or the close box.
  std::optional<int> ChooseNumber(int number, QWidget* over);
  // The last showing ended by the close box.
  bool ClosedByBox() const { return closedByBox_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // OK takes only a text of the list ("1" to "15"); any other text beeps.
  void Ok();

  // The number that OK takes from the list's text; nothing when it takes none.
  std::optional<int> ChosenNumber() const;

  QComboBox* combo1_;
  bool closedByBox_ = false;
  int listLast_ = 15;
  bool takesTyping_ = false;
};

}  // namespace corvalen
