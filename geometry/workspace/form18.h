// The geometry report window: the report text in a read-only box, "&OK" and
// "&Print Report". Shown modal by the workspace; every showing builds the
// report afresh from the current drawing.
#pragma once

#include <QDialog>
#include <QString>
#include <array>

class QPlainTextEdit;
class QPushButton;

namespace corvalen::geometry {

class Form17;

class Form18 : public QDialog {
  Q_OBJECT

 public:
  // `text`: the report, lines joined by CR LF.
  Form18(QWidget* workspace, const QString& text);

  // Records the places and sizes of the text box and the two buttons as
  // fractions of the inner size; UseData puts them back for the size now.
  void GetData();
  void UseData();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Prints the report once per copy, a document each, then closes; a
  // cancelled printer dialog leaves the window open, a failure is reported.
  void PrintReport();

  QPlainTextEdit* text1_;
  QPushButton* command1_;
  QPushButton* command2_;
  QString report_;
  // For Text1, Command1, Command2: top, height (of the inner height), left,
  // width (of the inner width).
  std::array<float, 12> layout_{};
};

// Geometry > Report and File > Print > Report: the report of the workspace's
// drawing shown modal. Its crossing list ends on its first item.
void ShowGeometryReport(Form17& workspace);

}  // namespace corvalen::geometry
