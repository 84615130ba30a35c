// Geometry > Report and File > Print > Report: the report window, its
// layout, OK and Print Report.
#include <QDir>
#include <QPlainTextEdit>
#include <QPointer>

#include "geometry/model/crossings.h"
#include "geometry/workspace/form18.h"
#include "shell/platform/printer.h"
#include "tests/geometry/workspace/workspace_fixture.h"

namespace corvalen::geometry::testing {
namespace {

using test::Dialogs;
using test::Messages;
using test::WithModal;

class ReportWindowTest : public WorkspaceTest {
 public:
  // Opens the report by a menu item and runs `action` in it; true when the
  // window was closed by the end.
  bool InReport(const char* item, const std::function<void(QWidget*)>& action) {
    QPointer<QWidget> report;
    WithModal([&] { test::Trigger(form, item); },
              [&](QWidget* dialog) {
                report = dialog;
                action(dialog);
                // When the action left the window open, the test closes it and notes that.
                // InReport then returns false, which marks a window the report did not close
                // itself.
                if (dialog->isVisible()) {
                  closedByTest = true;
                  dialog->close();
                }
              });
    return !closedByTest;
  }
  static QString ReportText(QWidget* report) {
    // Text1 holds the report; its plain text shows the \n line ends the expected strings here use,
    // where BuildGeometryReport writes \r\n.
    return report->findChild<QPlainTextEdit*>(QStringLiteral("Text1"))->toPlainText();
  }
  bool closedByTest = false;
};

TEST_F(ReportWindowTest, ShowsTheReportOfTheDrawing) {
  Circle(2, "1", "-1");
  QString text;
  QString caption;
  EXPECT_TRUE(InReport("GeoRpt", [&](QWidget* report) {
    text = ReportText(report);
    caption = report->windowTitle();
    // Command1 is OK, which closes the report.
    QTest::mouseClick(report->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
  }));
  // The caption is the program's title followed by "Geometry Report.".
  EXPECT_EQ(caption, Program().appTitle + QStringLiteral("Geometry Report."));
  EXPECT_EQ(text, QStringLiteral("Scale: Inches\n\n"
                                 "1 Circle:\n"
                                 "          Center X 1,  Y -1\n"
                                 "          Diameter: 2\n"
                                 "          Radius: 1\n"
                                 "          Area: 3.1416\n"
                                 "          Circumference: 6.2832\n\n"));
}

TEST_F(ReportWindowTest, RoundingOfTheSettingsFileAndCrossingListEndsOnItsFirstItem) {
  // The settings file is written before the drawing, and its Rounding=2 applies to the report. The
  // line from (0, 0) to (4, 4) has length sqrt(32) = 5.6569, shown as 5.66.
  ASSERT_EQ(WriteTextFile("geometry.ini", {"Rounding=2", "Scroll=5", "Zoom=5"}), FileError::None);
  Line("0", "0", "4", "4");
  Line("0", "4", "4", "0");
  Line("2", "0", "2", "4");
  QComboBox* crossings = List("Combo1");
  const Crossings found = FindCrossings(FileLines("geometry.dat"));
  // Combo1 is filled with the crossings found in the store, and the third item is made current
  // before the report opens.
  for (const std::string& item : found.within) crossings->addItem(QString::fromStdString(item));
  ASSERT_EQ(crossings->count(), 3);
  crossings->setCurrentIndex(2);
  QString text;
  InReport("Rep", [&](QWidget* report) {
    text = ReportText(report);
    QTest::keyClick(report, Qt::Key_Escape);
  });
  EXPECT_TRUE(
      text.contains(QStringLiteral("          Length: 5.66\n"
                                   "          Angle: 45\n"
                                   "          Intersects Line  2 at X 2,  Y 2\n"
                                   "          Intersects Line  3 at X 2,  Y 2\n\n")))
      << text.toStdString();
  // After the report, the crossing list is back on its first item whichever item was current.
  EXPECT_EQ(crossings->currentIndex(), 0);
}

TEST_F(ReportWindowTest, EnterPressesOkAndAMissingStoreReportsItsScaleLine) {
  // As after the workspace's Exit.
  ASSERT_TRUE(form->Store().DeleteStore().ok());
  QString text;
  bool printEnabled = false;
  EXPECT_TRUE(InReport("GeoRpt", [&](QWidget* report) {
    text = ReportText(report);
    printEnabled = report->findChild<QPushButton*>(QStringLiteral("Command2"))->isEnabled();
    QTest::keyClick(report, Qt::Key_Return);
  }));
  EXPECT_EQ(text, QStringLiteral("Scale: Inches\n\n"));
  EXPECT_TRUE(printEnabled);
  EXPECT_TRUE(Messages().shown.isEmpty());
}

TEST_F(ReportWindowTest, ResizeKeepsTheLayoutInProportionAndTheFontSize) {
  // The report window is built directly from text, so its layout can be measured without a menu.
  Form18 report(form, QStringLiteral("Scale: Inches\r\n\r\n"));
  report.show();
  auto* text1 = report.findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
  auto* ok = report.findChild<QPushButton*>(QStringLiteral("Command1"));
  auto* print = report.findChild<QPushButton*>(QStringLiteral("Command2"));
  const QSize size = report.size();
  const QRect text = text1->geometry();
  const QRect okAt = ok->geometry();
  const QRect printAt = print->geometry();
  const qreal points = text1->font().pointSizeF();
  // Doubling the width and halving the height should scale each position and size by the same
  // factors, within a pixel. The font size does not change.
  report.resize(size.width() * 2, size.height() / 2);
  test::Settle();
  EXPECT_NEAR(text1->x(), text.x() * 2, 1);
  EXPECT_NEAR(text1->width(), text.width() * 2, 1);
  EXPECT_NEAR(ok->x(), okAt.x() * 2, 1);
  EXPECT_NEAR(print->x(), printAt.x() * 2, 1);
  EXPECT_NEAR(ok->y(), okAt.y() / 2.0, 1);
  EXPECT_NEAR(print->height(), printAt.height() / 2.0, 1);
  EXPECT_EQ(text1->font().pointSizeF(), points);
  EXPECT_TRUE(text1->isReadOnly());
  // An empty report can't be printed.
  Form18 empty(form, QString());
  EXPECT_FALSE(empty.findChild<QPushButton*>(QStringLiteral("Command2"))->isEnabled());
}

TEST_F(ReportWindowTest, PrintReportPrintsOneDocumentPerCopyThenCloses) {
  Circle(2, "1", "-1");
  Point("0", "2.5");
  // Three copies give three printed files, and each holds the whole report.
  Dialogs().copies = 3;
  EXPECT_TRUE(InReport("Rep", [&](QWidget* report) {
    QTest::mouseClick(report->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
  }));
  ASSERT_EQ(Dialogs().printedFiles.size(), 3);
  for (const QString& file : Dialogs().printedFiles) {
    const QString pdf = test::PdfText(file);
    EXPECT_TRUE(pdf.contains(QStringLiteral("Corvalen Geometry Report")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("Scale: Inches")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("Circumference: 6.2832")));
    // Extracted PDF text may join the two spaces after the comma into one, so either form is
    // accepted.
    EXPECT_TRUE(pdf.contains(QStringLiteral("X 0, Y 2.5")) || pdf.contains(QStringLiteral("X 0,  Y 2.5")))
        << pdf.toStdString();
  }
}

TEST_F(ReportWindowTest, ALongReportGoesOnOverSeveralPages) {
  // This makes 12 circles, 14 lines and 14 points: 40 entities numbered 1 to 40, so the last block
  // is point 40.
  for (int i = 0; i < 12; ++i) Circle(1, "0", QByteArray::number(i).constData());
  for (int i = 0; i < 14; ++i) Line("0", "0", "1", QByteArray::number(i + 1).constData());
  for (int i = 0; i < 14; ++i) Point("3", QByteArray::number(i).constData());
  InReport("Rep", [&](QWidget* report) {
    QTest::mouseClick(report->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
  });
  ASSERT_EQ(Dialogs().printedFiles.size(), 1);
  // The 40 blocks need at least three pages.
  EXPECT_GE(test::PdfPageSizes(Dialogs().printedFiles[0]).size(), 3);
  const QString pdf = test::PdfText(Dialogs().printedFiles[0]);
  EXPECT_TRUE(pdf.contains(QStringLiteral("1 Circle:")));
  EXPECT_TRUE(pdf.contains(QStringLiteral("40 Point:")));
}

TEST_F(ReportWindowTest, CancelledPrinterDialogLeavesTheReportOpen) {
  Circle(2, "1", "-1");
  // When the printer dialog is cancelled, nothing is printed and the report stays open.
  Dialogs().printerCancels = true;
  bool openAfter = false;
  InReport("GeoRpt", [&](QWidget* report) {
    QTest::mouseClick(report->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
    openAfter = report->isVisible();
  });
  EXPECT_TRUE(openAfter);
  EXPECT_TRUE(Dialogs().printedFiles.isEmpty());
}

// A printer that can't start: its document goes to a folder that isn't there.
class BrokenPrinterDialogs : public DialogSeam {
 public:
  // No file names are offered; only the printer path matters here.
  QString OpenFileName(QWidget*, const QString&) override { return {}; }
  QString SaveFileName(QWidget*, const QString&) override { return {}; }
  bool ChoosePrinter(QWidget*, Printer& printer) override {
    printer.device().setOutputFormat(QPrinter::PdfFormat);
    // The document starter sends each document to a folder that does not exist, so the output file
    // cannot be opened.
    printer.setDocumentStarter([](QPrinter& p, int) {
      p.setOutputFileName(QDir::current().filePath(QStringLiteral("no-such-folder/print.pdf")));
    });
    return true;
  }
};

TEST_F(ReportWindowTest, APrintFailureIsReportedAndTheReportStaysOpen) {
  Circle(2, "1", "-1");
  BrokenPrinterDialogs broken;
  SetDialogSeam(&broken);
  bool openAfter = false;
  InReport("GeoRpt", [&](QWidget* report) {
    QTest::mouseClick(report->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
    openAfter = report->isVisible();
  });
  // The normal seam is restored before the checks, because broken is a local that is gone once the
  // test ends.
  SetDialogSeam(&Dialogs());
  EXPECT_TRUE(openAfter);
  ASSERT_EQ(Messages().shown.size(), 1);
  // The failure comes back as one message titled "Printer Error!".
  EXPECT_EQ(Messages().shown[0].title, QStringLiteral("Printer Error!"));
}

}  // namespace
}  // namespace corvalen::geometry::testing
