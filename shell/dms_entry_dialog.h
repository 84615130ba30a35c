// The "Add Minutes And Seconds" dialogs: an angle entered as degrees, minutes
// and seconds goes back into the calling window's box in decimal degrees.
#pragma once

#include <QDialog>
#include <QRectF>
#include <QString>
#include <functional>
#include <optional>

#include "shell/conventions/checked_math.h"
#include "shell/platform/messages.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace corvalen {

struct DmsEntryOptions {
  QString name;                 // "Form3", "Form4", ...
  QString angleLabel;           // caption of the degrees box ("Angle B", "Degrees")
  QString initialText;          // the calling box's text: its whole degrees go into the degrees box
  std::optional<double> limit;  // a total of this or more is refused (90 in the right triangle window)
  double buttonWidth = 1332;    // twips
  // Places of the controls, in twips: the outer size, the three labels, the
  // left edge of the boxes and of the buttons.
  double width = 4935, height = 1905;
  QRectF label1Rect{240, 240, 852, 252};
  double labelLeft = 240, labelWidth = 852;  // "Minutes", "Seconds"
  double boxLeft = 1680;
  double buttonLeft = 3120;
  bool secondsOnePoint = true;  // the seconds box takes one "." (else any number of them)
  MsgIcon pointMessageIcon = MsgIcon::None;
  // Writes the decimal angle into the calling box (on OK only).
  std::function<void(const QString&)> writeBack;
  // Runs when the dialog closes, whichever way (clears the calling check
  // boxes): by OK, by Cancel, and by the window's close button or Alt+F4,
  // which are Cancel.
  std::function<void()> onClose;
};

class DmsEntryDialog : public QDialog {
  Q_OBJECT

 public:
  DmsEntryDialog(QWidget* owner, DmsEntryOptions options);

  // The decimal angle of the three boxes: the minutes and seconds take the
  // sign of the degrees.
  static double AngleValue(const QString& degrees, const QString& minutes, const QString& seconds);
  // The angle as the calling box receives it: its number text without the
  // sign blank.
  static QString AngleText(double angle);

 public slots:
  // Cancel, however the dialog is left without OK (the close button and
  // Alt+F4 come here too).
  void reject() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Ok();

  DmsEntryOptions options_;
  QLineEdit* text1_;
  QLineEdit* text2_;
  QLineEdit* text3_;
};

inline const QString kSixtyMessage =
    QStringLiteral("These Values Will Not Work. Neither Minutes NOR\nSeconds Can Be Equal To, Or Greater Than 60.\"");
inline const QString kNinetyMessage = QStringLiteral(
    "The Sum Of These Values Is Equal To, Or Greater Than 90.\nPlease Re-Check Your Information And Try Again.");
// The angle passes the range of a number.
inline const QString kAngleOverflowMessage =
    QString::fromStdString(NotValidMessage("An Angle In Degrees, Minutes And Seconds."));

// Shows the dialog modal, centred on its owner.
void ShowDmsEntry(QWidget* owner, DmsEntryOptions options);

}  // namespace corvalen
