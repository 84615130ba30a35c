// The bolt circle window's files, prints, clipboard, unit commands and
// dialogs.
#include <QClipboard>
#include <QDir>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMenu>
#include <QTest>

#include "shell/dms_entry_dialog.h"
#include "shell/platform/printer.h"
#include "tests/calculators/bolt_circle/form8_fixture.h"

namespace corvalen::test {
namespace {

// The caption with no file path, shown after any calculation that does not follow an Open or a
// save.
const QString kTitle = QStringLiteral("Corvalen 3.0.5- Solutions To Bolt Circles");

// The tests rely on FileBytes and WriteBytes working in this same current directory.
QString Path(const char* name) { return QDir::current().absoluteFilePath(QString::fromUtf8(name)); }

TEST_F(Form8Test, SaveAsWritesTheSixLines) {
  Open();
  Trigger(form, "SaveFileAs");
  // An incomplete form is refused before any dialog opens: one beep, the message and no filter
  // seen.
  EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("The Form Has Not Been Completed!")});
  EXPECT_EQ(Messages().beeps, 1);
  EXPECT_TRUE(Dialogs().filtersSeen.isEmpty());

  Solve("1.5", "-2", "6", "8", "15");
  // saveAnswers is taken by the next save dialog, so it must be queued before the trigger.
  Dialogs().saveAnswers << Path("holes.bcf");
  Trigger(form, "SaveFileAs");
  EXPECT_EQ(Dialogs().filtersSeen.last(), QStringLiteral("Bolt Circle Files(*.bcf)|*.bcf"));
  // Five inputs and then the state of Check1, each line ending in CRLF; " 0 " has a space on each
  // side and means unchecked.
  EXPECT_EQ(FileBytes(QStringLiteral("holes.bcf")), "1.5\r\n-2\r\n6\r\n8\r\n15\r\n 0 \r\n");
  EXPECT_EQ(form->windowTitle(), kTitle) << "the caption changes at the next calculation";
  Click(form, "Command1");
  // The next calculation's caption is appTitle followed by the saved path.
  EXPECT_EQ(form->windowTitle(), Program().appTitle + Path("holes.bcf"));

  // Open restores it over other values and calculates.
  Solve("9", "9", "9", "3", "0");
  Dialogs().openAnswers << Path("holes.bcf");
  // Open loads the file over the other values and calculates at once.
  Trigger(form, "OpenFile");
  EXPECT_EQ(Inputs(),
            QStringList({"1.5", "-2", "6", "8", "15"}));
  EXPECT_FALSE(Check("Check1")->isChecked());
  EXPECT_EQ(ReportLines().value(0), QStringLiteral("Holes:  8"));
  // kDeg comes from the fixture and is appended to every angle in the report.
  EXPECT_EQ(ReportLines().value(5), QStringLiteral("Start Angle: 15") + kDeg);
  EXPECT_EQ(form->windowTitle(), Program().appTitle + Path("holes.bcf"));
  Click(form, "Command1");
  // One calculation after Open uses the path; the next falls back to kTitle.
  EXPECT_EQ(form->windowTitle(), kTitle);

  // A sixth line " 1 " checks "Display Angles Only"; the path stays for
  // Open's calculation.
  ASSERT_TRUE(WriteBytes(QStringLiteral("angles.bcf"), "0\r\n0\r\n10\r\n4\r\n15\r\n 1 \r\n"));
  Dialogs().openAnswers << Path("angles.bcf");
  Trigger(form, "OpenFile");
  EXPECT_TRUE(Check("Check1")->isChecked());
  // With Check1 checked, the report lists angles, so its sixth line gives hole 1 at the start
  // angle of 15.
  EXPECT_EQ(ReportLines().value(5), QStringLiteral("Hole 1=  15") + kDeg);
  EXPECT_EQ(form->windowTitle(), Program().appTitle + Path("angles.bcf"));
  // The only message shown in the whole test is the first refusal; the saves and Opens added none.
  EXPECT_EQ(Messages().shown.size(), 1);
}

TEST_F(Form8Test, ASaveThatFailsIsTold) {
  Open();
  Solve("1", "2", "3", "4", "0");
  // The folder does not exist, so the save cannot be written.
  Dialogs().saveAnswers << Path("no such folder/holes.bcf");
  Trigger(form, "SaveFileAs");
  ASSERT_EQ(Messages().shown.size(), 1);
  // The message names the file it failed to write.
  EXPECT_TRUE(Messages().shown[0].text.contains(QStringLiteral("holes.bcf")));
  Click(form, "Command1");
  EXPECT_EQ(form->windowTitle(), kTitle) << "a failed save never reaches the caption";
}

TEST_F(Form8Test, OpenRefusesABadFileWhole) {
  Open();
  Solve("1", "2", "3", "4", "5");
  const QString report = Report();
  const struct {
    const char* name;
    QByteArray bytes;
  } bad[] = {{"four.bcf", "1\r\n2\r\n3\r\n4\r\n"},
             {"x.bcf", "1\r\n2\r\n3\r\n4\r\n5\r\nx\r\n"},
             {"two.bcf", "1\r\n2\r\n3\r\n4\r\n5\r\n2\r\n"},
             {"cut.bcf", "1\r\n2\r\n3\r\n4\r\n5\r\n 0 \r\n7\r\n"}};
  for (const auto& b : bad) {
    SCOPED_TRACE(b.name);
    ASSERT_TRUE(WriteBytes(QString::fromUtf8(b.name), b.bytes));
    Messages().Clear();
    Dialogs().openAnswers << Path(b.name);
    Trigger(form, "OpenFile");
    ASSERT_EQ(Messages().shown.size(), 1);
    // The message carries the full path of the refused file.
    EXPECT_TRUE(Messages().shown[0].text.contains(Path(b.name)));
    // The boxes and the report keep the values solved before.
    EXPECT_EQ(BoxText("Text1"), QStringLiteral("1"));
    EXPECT_EQ(BoxText("Text4"), QStringLiteral("4"));
    EXPECT_EQ(Report(), report);
    Click(form, "Command1");
    EXPECT_EQ(form->windowTitle(), kTitle) << "a refused file never reaches the caption";
  }
  // A file that can't be read.
  Messages().Clear();
  Dialogs().openAnswers << Path("missing.bcf");
  Trigger(form, "OpenFile");
  EXPECT_EQ(Messages().shown.size(), 1);
  EXPECT_EQ(BoxText("Text1"), QStringLiteral("1"));
  // A cancelled dialog: nothing at all.
  Messages().Clear();
  // An empty answer stands for a cancelled dialog.
  Dialogs().openAnswers << QString();
  Trigger(form, "OpenFile");
  EXPECT_TRUE(Messages().shown.isEmpty());
}

TEST_F(Form8Test, OpenTwelveLinesAndAnEmptyThirdLine) {
  Open();
  ASSERT_TRUE(
      WriteBytes(QStringLiteral("twelve.bcf"), "1\r\n2\r\n3\r\n4\r\n5\r\n 1 \r\n7\r\n8\r\n10\r\n6\r\n0\r\n 0 \r\n"));
  Dialogs().openAnswers << Path("twelve.bcf");
  Trigger(form, "OpenFile");
  // A twelve-line file gives its last six lines: the inputs, and " 0 " for Check1.
  EXPECT_EQ(Inputs(),
            QStringList({"7", "8", "10", "6", "0"}));
  EXPECT_FALSE(Check("Check1")->isChecked());
  // Hole 1 at angle 0 lies a radius of 5 from the centre: X = 7 + 5 = 12, Y = 8.
  EXPECT_EQ(ReportLines().value(6), QStringLiteral("Hole 1: X=  12 , Y=  8"));

  // An empty third line leaves Text3 at its 10, and the other lines still load.
  ASSERT_TRUE(WriteBytes(QStringLiteral("third.bcf"), "-1\r\n-3\r\n\r\n4\r\n5\r\n 0 \r\n"));
  Dialogs().openAnswers << Path("third.bcf");
  Trigger(form, "OpenFile");
  EXPECT_EQ(Inputs(),
            QStringList({"-1", "-3", "10", "6", "0"}));
  // Centre (-1, -3) with the kept diameter of 10: X = -1 + 5 = 4, Y = -3.
  EXPECT_EQ(ReportLines().value(6), QStringLiteral("Hole 1: X=  4 , Y= -3"));
  EXPECT_TRUE(Messages().shown.isEmpty());
}

TEST_F(Form8Test, PrintsPictureReportAndBoth) {
  Open();
  // With nothing calculated, each of the three items says so, and no printer dialog opens.
  for (const char* item : {"EntFrm", "TextOnly", "Both"}) Trigger(form, item);
  EXPECT_EQ(MessageTexts(), QStringList({"Nothing to Print!", "Nothing to Print!", "Nothing to Print!"}));
  EXPECT_EQ(Dialogs().printerDialogs, 0);

  Solve("0", "0", "10", "6", "0");
  Trigger(form, "TextOnly");
  ASSERT_EQ(Dialogs().printedFiles.size(), 1);
  const QString report = PdfText(Dialogs().printedFiles[0]);
  EXPECT_TRUE(report.contains(QStringLiteral("Corvalen Bolt Circle Report")));
  int at = 0;
  // Each report line must appear after the one before it; simplified collapses the line's runs of
  // spaces, and a line not found gives -1 and fails.
  for (const QString& line : ReportLines()) {
    const int next = report.indexOf(line.simplified(), at);
    EXPECT_GE(next, at) << line.toStdString();
    at = next;
  }

  // Two copies are two documents.
  Dialogs().copies = 2;
  Trigger(form, "EntFrm");
  ASSERT_EQ(Dialogs().printedFiles.size(), 3);
  for (int i = 1; i < 3; ++i) {
    EXPECT_TRUE(PdfText(Dialogs().printedFiles[i]).contains(QStringLiteral("Corvalen Bolt Circle Report")));
    // EntFrm prints the heading and figure without the report lines.
    EXPECT_FALSE(PdfText(Dialogs().printedFiles[i]).contains(QStringLiteral("Holes:")));
  }
  ExpectSharpAndWithinTheMargins(Dialogs().printedFiles[1]);
  Dialogs().copies = 1;
  Trigger(form, "Both");
  ASSERT_EQ(Dialogs().printedFiles.size(), 4);
  const QString both = PdfText(Dialogs().printedFiles[3]);
  // Both puts the heading before the report.
  EXPECT_LT(both.indexOf(QStringLiteral("Corvalen Bolt Circle Report")), both.indexOf(QStringLiteral("Holes:")));
  // Hole 6 lies at 300 degrees: 5 cos 300 = 2.5 and 5 sin 300 = -4.3301.
  EXPECT_TRUE(both.contains(QStringLiteral("Hole 6: X= 2.5 , Y= -4.33")));
  ExpectSharpAndWithinTheMargins(Dialogs().printedFiles[3]);
  // Picture2 holds no drawing once printing is over.
  EXPECT_TRUE(Find<PictureBox>(form, "Picture2")->Image().isNull() ||
              Find<PictureBox>(form, "Picture2")->Circles().empty());

  // A report of 60 holes runs onto a second page.
  Solve("0", "0", "10", "60", "0");
  Trigger(form, "TextOnly");
  ASSERT_EQ(Dialogs().printedFiles.size(), 5);
  EXPECT_GE(PdfPageSizes(Dialogs().printedFiles[4]).size(), 2);
  // Hole 60 lies at 354 degrees: 5 cos 354 = 4.9726 and 5 sin 354 = -.5226, written without a
  // leading zero.
  EXPECT_TRUE(PdfText(Dialogs().printedFiles[4]).contains(QStringLiteral("Hole 60: X= 4.9726 , Y= -.5226")));
  ExpectSharpAndWithinTheMargins(Dialogs().printedFiles[4]);

  // A cancelled printer dialog prints nothing.
  Dialogs().printerCancels = true;
  Trigger(form, "Both");
  EXPECT_EQ(Dialogs().printedFiles.size(), 5);
  EXPECT_EQ(Messages().shown.size(), 3);
}

// A page whose printable area is as tall as the heading and half a line, so that the figure's empty
// line starts the second page; the printer refuses the first start of that
// page in every document. The figure fails, and is told once; each copy goes
// on with the report.
TEST_F(Form8Test, AFigureThatFailsStillPrintsTheReport) {
  Open();
  Solve("0", "0", "10", "6", "0");
  Dialogs().copies = 2;
  // The dialog mock calls this on the Printer before printing, so the page set here is used by
  // each copy.
  Dialogs().onPrinter = [](Printer& printer) {
    QFont heading(QStringLiteral("Times New Roman"));
    heading.setPointSizeF(18);
    heading.setBold(true);
    QPrinter& device = printer.device();
    // Pixel height times 72 over the device's dots per inch gives the heading's line height in
    // points.
    const double line = QFontMetricsF(heading, &device).height() * 72 / device.resolution();
    // The printer keeps a quarter inch clear of every edge.
    const double margin = 18;
    device.setPageMargins(QMarginsF(margin, margin, margin, margin), QPageLayout::Point);
    // The printable area is 5.5 heading lines tall; the page adds the margin at the top and
    // bottom.
    device.setPageSize(
        QPageSize(QSizeF(612, 5.5 * line + 2 * margin), QPageSize::Point, QString(), QPageSize::ExactMatch));
    // The mutable refusedIn keeps its value across calls, so page 2 is refused at most once for
    // each value of documentsPrinted; printer is captured by reference and must outlive the
    // starter.
    printer.setPageStarter([&printer, refusedIn = 0](QPrinter&, int page) mutable {
      if (page != 2 || refusedIn == printer.documentsPrinted()) return;
      refusedIn = printer.documentsPrinted();
      throw PrintError{QStringLiteral("Out of paper.")};
    });
  };
  Trigger(form, "Both");
  // Two copies, yet the failure is told only once.
  ASSERT_EQ(Messages().shown.size(), 1);
  EXPECT_EQ(Messages().shown[0].title, QStringLiteral("Printer Error!"));
  EXPECT_EQ(Messages().shown[0].text, QStringLiteral("Out of paper."));
  // Both copies still come out, each with the report.
  ASSERT_EQ(Dialogs().printedFiles.size(), 2);
  for (const QString& pdf : Dialogs().printedFiles) {
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Corvalen Bolt Circle Report")));
    EXPECT_TRUE(text.contains(QStringLiteral("Hole 6: X= 2.5 , Y= -4.33"))) << text.toStdString();
  }
  EXPECT_TRUE(Find<PictureBox>(form, "Picture2")->Circles().empty());
}

TEST_F(Form8Test, CopiesPrintedToAFileFollowOneAnotherInIt) {
  Open();
  Solve("0", "0", "10", "8", "0");
  Dialogs().copies = 3;
  Dialogs().printToFile = QStringLiteral("bolt.pdf");
  Trigger(form, "Both");
  EXPECT_TRUE(Messages().shown.isEmpty());
  // Printing to a file puts every copy into a single document: three pages, each with the heading
  // and hole 8.
  EXPECT_EQ(Dialogs().printedFiles.size(), 1) << "one document";
  EXPECT_EQ(PdfPageSizes(Path("bolt.pdf")).size(), 3);
  const QString text = PdfText(Path("bolt.pdf"));
  EXPECT_EQ(text.count(QStringLiteral("Corvalen Bolt Circle Report")), 3);
  EXPECT_EQ(text.count(QStringLiteral("Hole 8:")), 3);
  ExpectSharpAndWithinTheMargins(Path("bolt.pdf"));
}

// A print whose document can't be written is told once, naming the file or
// the printer; the command stops there.
TEST_F(Form8Test, APrintThatCannotBeWrittenIsToldOnce) {
  struct Case {
    const char* name;
    const char* holes;
    // An empty QString sends the print to the printer.
    QString file;     // print to this file; a printer when empty
    int refusedPage;  // the printer refuses to begin this page
    bool endRefused;  // the printer refuses the end of each document
    QString message;
  };
  // Writes to /dev/full fail as if the disk were full.
  const QString fileMessage = QStringLiteral("The file \"/dev/full\" could not be written.");
  const QString printerMessage = QStringLiteral("The printer could not be written to.");
  const Case cases[] = {
      {"a full disk, one page", "8", QStringLiteral("/dev/full"), 0, false, fileMessage},
      {"a full disk, many pages", "60", QStringLiteral("/dev/full"), 0, false, fileMessage},
      {"a printer that can't end a document", "8", QString(), 0, true, printerMessage},
      {"a printer that refuses a new page", "60", QString(), 2, false, printerMessage},
  };
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Solve("0", "0", "10", c.holes, "0");
    Messages().Clear();
    Dialogs().Clear();
    Dialogs().copies = 3;
    Dialogs().printToFile = c.file;
    Dialogs().onPrinter = [&c](Printer& printer) {
      // A refusedPage of 0 marks the cases with no page refusal; c is captured by reference, and
      // cases outlives every trigger.
      printer.setRefusals([&c](int page) { return page == c.refusedPage; }, [&c](int) { return c.endRefused; });
    };
    Trigger(form, "Both");
    EXPECT_EQ(MessageTexts(), QStringList{c.message});
    for (const Message& m : Messages().shown) EXPECT_EQ(m.title, QStringLiteral("Printer Error!"));
    // Printing stops at the first failure, so only the first document's file is recorded.
    EXPECT_EQ(Dialogs().printedFiles.size(), 1) << "the copies after the failure are not printed";
  }
}

TEST_F(Form8Test, LongReportLinesPrintWithinThePrintableWidth) {
  Open();
  // "0." followed by ninety zeros and a 1, giving a very long start angle line.
  const QString start = QStringLiteral("0.") + QString(90, QLatin1Char('0')) + QStringLiteral("1");
  Solve("-123456789.123", "-123456789.123", "123456789.123", "8", start);
  for (const char* item : {"TextOnly", "Both"}) {
    SCOPED_TRACE(item);
    Dialogs().Clear();
    Trigger(form, item);
    ASSERT_EQ(Dialogs().printedFiles.size(), 1);
    const QString pdf = Dialogs().printedFiles[0];
    // Words are joined and compared with the report's spaces removed, so a line wrapped to fit the
    // page still matches.
    const QString words = JoinedWords(PdfWords(pdf));
    for (const QString& line : ReportLines())
      EXPECT_TRUE(words.contains(QString(line).remove(QLatin1Char(' ')))) << line.toStdString();
    ExpectSharpAndWithinTheMargins(pdf);
  }
}

TEST_F(Form8Test, CopyAndPasteThroughTheirKeys) {
  Open();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  Solve("1", "2", "3", "4", "0");
  QClipboard* clipboard = QGuiApplication::clipboard();
  Box(form, "Text3")->setFocus();
  // The window's Ctrl+C copies the focused value box's text.
  PressKey(form, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(clipboard->text(), QStringLiteral("3"));
  Box(form, "Text2")->setFocus();
  PressKey(form, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(BoxText("Text2"), QStringLiteral("3"));
  // A paste is an edit, so it clears the report.
  EXPECT_TRUE(Report().isEmpty()) << "a paste is an edit";

  // The report's selection: two lines.
  Click(form, "Command1");
  auto* report = Find<QPlainTextEdit>(form, "Text6");
  report->setFocus();
  QTextCursor cursor = report->textCursor();
  cursor.movePosition(QTextCursor::Start);
  cursor.movePosition(QTextCursor::Down, QTextCursor::KeepAnchor, 2);
  report->setTextCursor(cursor);
  PressKey(form, Qt::Key_C, Qt::ControlModifier);
  // Two lines with their newlines; the chord of 4 holes on a diameter of 3 is 3 sin 45 = 2.1213.
  EXPECT_EQ(clipboard->text(), QStringLiteral("Holes:  4\nChordal Distance:  2.1213\n"));
  // Paste never writes the report.
  const QString shown = Report();
  // Ctrl+V with the report focused leaves its text as it was.
  PressKey(form, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Report(), shown);
  // An axis label box leaves Copy with the report.
  Box(form, "Text7")->setFocus();
  // The clipboard is cleared first, so the text found after Ctrl+C comes from this copy: the
  // report's selection, since a label box does not become the focused box.
  clipboard->clear();
  PressKey(form, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(clipboard->text(), QStringLiteral("Holes:  4\nChordal Distance:  2.1213\n"));

  // An empty clipboard: a beep and nothing else.
  clipboard->clear();
  Box(form, "Text1")->setFocus();
  Messages().Clear();
  // An empty clipboard pastes nothing: the box keeps its text, the report stays and one beep is
  // made.
  PressKey(form, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(BoxText("Text1"), QStringLiteral("1"));
  EXPECT_EQ(Messages().beeps, 1);
  EXPECT_FALSE(Report().isEmpty());
}

// A centre with a minus pasted: the Paste command replaces the whole box;
// Ctrl+V takes the text where the caret is, over the selection only, and the
// minus goes in front as typed. Calculate reads what the box then shows.
TEST_F(Form8Test, APastedMinusLosesNothingUnselected) {
  Open();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  Solve("12", "0", "10", "4", "0");
  QLineEdit* x = Box(form, "Text1");
  SetClipboardText(QStringLiteral("-5"));

  // The box focused: its text selected, the paste over all of it.
  x->setFocus(Qt::TabFocusReason);
  // Settle lets the focus handling run, so the select-all is in place before the paste.
  Settle();
  ASSERT_EQ(x->selectedText(), QStringLiteral("12"));
  PressKey(form, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(x->text(), QStringLiteral("-5"));

  // The caret behind the digits, nothing selected.
  Retype(x, QStringLiteral("12"));
  // end(false) puts the caret after the digits with nothing selected.
  x->end(false);
  Messages().Clear();
  PressKey(form, Qt::Key_V, Qt::ControlModifier);
  // "-5" goes in at the caret as "12-5"; the minus moves to the front, giving "-125", and the
  // caret stays at 4, after the 5.
  EXPECT_EQ(x->text(), QStringLiteral("-125"));
  EXPECT_EQ(x->cursorPosition(), 4);
  EXPECT_EQ(Messages().beeps, 1) << "the beep of the minus put in front";
  Click(form, "Command1");
  const QStringList pasted = ReportLines();
  Retype(x, QStringLiteral("-125"));
  Click(form, "Command1");
  // The pasted box and the retyped "-125" give the same report, so Calculate reads the text the
  // box shows.
  EXPECT_EQ(pasted, ReportLines());

  // Edit > Paste writes the whole box.
  Retype(x, QStringLiteral("12"));
  x->end(false);
  // The menu's Paste replaces the whole box, wherever the caret is.
  Trigger(form, "Paste");
  EXPECT_EQ(x->text(), QStringLiteral("-5"));
}

TEST_F(Form8Test, UnitCommands) {
  Open();
  Solve("1", "2", "3", "4", "0");
  Trigger(form, "Inches2Millimeters");
  // Each length is multiplied by 25.4 and written with 15 decimals; the count is not converted.
  EXPECT_EQ(QStringList({BoxText("Text1"), BoxText("Text2"), BoxText("Text3")}),
            QStringList({"25.400000000000000", "50.800000000000000", "76.200000000000000"}));
  EXPECT_EQ(BoxText("Text4"), QStringLiteral("4"));
  EXPECT_EQ(PaneText(), QStringLiteral("Millimeters"));
  EXPECT_FALSE(Item(form, "Inches2Millimeters")->isEnabled());
  EXPECT_TRUE(Item(form, "Millimeters2Inches")->isEnabled());
  EXPECT_EQ(ReportLines().value(3), QStringLiteral("Diameter Of Circle: 76.2"));
  // A second conversion the same way only beeps.
  Messages().Clear();
  // Ctrl+M asks for the same conversion again while it is disabled.
  PressKey(form, Qt::Key_M, Qt::ControlModifier);
  Trigger(form, "Inches");  // a parent item: nothing
  EXPECT_EQ(BoxText("Text1"), QStringLiteral("25.400000000000000"));
  Trigger(form, "Millimeters2Inches");
  EXPECT_EQ(QStringList({BoxText("Text1"), BoxText("Text2"), BoxText("Text3")}),
            QStringList({"1.000000000000000", "2.000000000000000", "3.000000000000000"}));
  EXPECT_EQ(PaneText(), QStringLiteral("Inches"));
  Messages().Clear();
  // Enabled by hand so that the handler runs in the state it refuses: one beep and no message.
  form->findChild<QAction*>(QStringLiteral("Millimeters2Inches"))->setEnabled(true);
  form->findChild<QAction*>(QStringLiteral("Millimeters2Inches"))->trigger();
  EXPECT_EQ(Messages().beeps, 1);
  EXPECT_TRUE(Messages().shown.isEmpty());

  // An empty diameter: nothing converted, the calculation's refusal.
  Box(form, "Text3")->clear();
  Messages().Clear();
  // With the diameter empty, nothing is converted, the calculation's refusal is shown, and the
  // item stays enabled.
  Trigger(form, "Inches2Millimeters");
  EXPECT_EQ(BoxText("Text1"), QStringLiteral("1.000000000000000"));
  EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("The Form Has Not Been Completed!")});
  EXPECT_TRUE(Item(form, "Inches2Millimeters")->isEnabled());

  // A diameter past the range in millimetres: nothing converted, one message.
  Write("Text3", QStringLiteral("1e308"));
  Messages().Clear();
  Trigger(form, "Inches2Millimeters");
  EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("The Value Is Too Large To Convert.")});
  EXPECT_EQ(BoxText("Text1"), QStringLiteral("1.000000000000000"));
  EXPECT_EQ(BoxText("Text3"), QStringLiteral("1e308"));
  EXPECT_TRUE(Item(form, "Inches2Millimeters")->isEnabled());
}

TEST_F(Form8Test, UnitCommandsConvertNothingWhereABoxHoldsNoNumber) {
  Open();
  for (const char* centre : {"-", ".", "abc"}) {
    SCOPED_TRACE(centre);
    Fill("1", "2", "6", "8", "15");
    Write("Text1", QString::fromLatin1(centre));  // "-" and "." typed, "abc" opened from a file
    const QStringList before = Inputs();
    Messages().Clear();
    // Ctrl+M converts nothing when a box holds no number and gives the calculation's refusal.
    PressKey(form, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(Inputs(), before);
    EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("The Form Has Not Been Completed!")});
    // Focus goes to the box that holds no number.
    EXPECT_EQ(Focused(), Box(form, "Text1"));
    EXPECT_TRUE(Item(form, "Inches2Millimeters")->isEnabled()) << "no conversion took place";
    EXPECT_EQ(PaneText(), QStringLiteral("(hidden)"));
    EXPECT_TRUE(Report().isEmpty());
  }
}

// --- The dialogs ---------------------------------------------------------------------------

struct DmsCase {
  const char* name;
  const char* start;
  // The degrees the dialog shows: the whole-number part of start, empty when start is empty.
  const char* shownDegrees;
  const char* minutes;
  const char* seconds;
  bool ok;
  // Text5 after the dialog closes.
  const char* after;  // Text5 afterwards
  // True when OK is refused with kSixtyMessage.
  bool message;
};

void PrintTo(const DmsCase& c, std::ostream* os) { *os << c.name; }

// The Form15 dialog is opened from Form8Test's window, so it reuses that fixture.
class Form15Cases : public Form8Test, public testing::WithParamInterface<DmsCase> {};

TEST_P(Form15Cases, WriteTheStartAngle) {
  const DmsCase& c = GetParam();
  Open();
  Box(form, "Text5")->setText(QString::fromUtf8(c.start));
  bool sawDialog = false;
  // The first lambda opens the modal by checking Check2; the second runs against the dialog while
  // it is up.
  WithModal([&] { Check("Check2")->setChecked(true); },
            [&](QWidget* dialog) {
              sawDialog = true;
              EXPECT_EQ(dialog->objectName(), QStringLiteral("Form15"));
              EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Corvalen 3.0.5- Add Minutes And Seconds"));
              EXPECT_EQ(Text(dialog, "Label1"), QStringLiteral("Degrees"));
              EXPECT_EQ(Text(dialog, "Text1"), QString::fromUtf8(c.shownDegrees));
              EXPECT_EQ(BoxText("Text5"), QString::fromUtf8(c.start)) << "the start angle changes only on OK";
              // Focus starts on the minutes when degrees are shown, and on the degrees box when
              // they are empty.
              EXPECT_EQ(dialog->focusWidget(), Box(dialog, *c.shownDegrees ? "Text2" : "Text1"));
              Type(Box(dialog, "Text2"), QString::fromUtf8(c.minutes));
              Type(Box(dialog, "Text3"), QString::fromUtf8(c.seconds));
              // Command1 is OK and Command2 is Cancel.
              Click(dialog, c.ok ? "Command1" : "Command2");
              if (c.message) {
                EXPECT_EQ(MessageTexts(), QStringList{kSixtyMessage});
                // After the refusal the dialog stays open, so it is cancelled to let the modal
                // end.
                EXPECT_TRUE(dialog->isVisible());
                Click(dialog, "Command2");
              }
            });
  EXPECT_TRUE(sawDialog);
  EXPECT_EQ(BoxText("Text5"), QString::fromUtf8(c.after));
  // Check2 is unchecked once the dialog closes, whether it was OK or Cancel.
  EXPECT_FALSE(Check("Check2")->isChecked());
  EXPECT_TRUE(Report().isEmpty());
}

// The angle is degrees + minutes / 60 + seconds / 3600, with the sign of the degrees: -15 and 30
// minutes give -15.5. It is written with 15 significant digits and no leading zero, 60 minutes or
// more than 60 seconds are refused, and "1.2.3" is read as 1.2 seconds, so 1 + 1.2 / 3600 =
// 1.00033333333333.
INSTANTIATE_TEST_SUITE_P(
    Bolt, Form15Cases,
    testing::Values(DmsCase{"CancelKeepsTheAngle", "12.75", "12", "", "", false, "12.75", false},
                    DmsCase{"HalfDegree", "12", "12", "30", "", true, "12.5", false},
                    DmsCase{"Third", "30", "30", "20", "", true, "30.3333333333333", false},
                    DmsCase{"BelowOne", "0", "0", "30", "", true, ".5", false},
                    DmsCase{"DegreesAlone", "45", "45", "", "", true, "45", false},
                    DmsCase{"NegativeDegrees", "-15", "-15", "30", "", true, "-15.5", false},
                    DmsCase{"CutAtThePoint", "12.75", "12", "", "", true, "12", false},
                    DmsCase{"SixtyMinutes", "1", "1", "60", "", true, "1", true},
                    DmsCase{"SecondsOver", "1", "1", "", "75.5", true, "1", true},
                    DmsCase{"SecondsJustUnder", "1", "1", "", "59.99", true, "1.01666388888889", false},
                    DmsCase{"SecondsWithPoints", "1", "1", "", "1.2.3", true, "1.00033333333333", false},
                    DmsCase{"EmptyStart", "", "", "30", "", true, ".5", false}),
    [](const testing::TestParamInfo<DmsCase>& info) { return std::string(info.param.name); });

// Degrees so many that the angle passes the range of a number: the dialog
// says so, stays, and the start angle keeps its text.
TEST_F(Form8Test, AnAngleOfTheDialogPastTheRangeIsRefused) {
  Open();
  // A 1 with 400 zeros is past the range of a double.
  const QString start = QStringLiteral("1") + QString(400, QLatin1Char('0'));
  Type(Box(form, "Text5"), start);
  bool sawDialog = false;
  WithModal([&] { Check("Check2")->setChecked(true); },
            [&](QWidget* dialog) {
              sawDialog = true;
              Type(Box(dialog, "Text2"), QStringLiteral("30"));
              Messages().Clear();
              Click(dialog, "Command1");
              EXPECT_EQ(MessageTexts(), QStringList{kAngleOverflowMessage});
              EXPECT_TRUE(dialog->isVisible());
              Click(dialog, "Command2");
            });
  EXPECT_TRUE(sawDialog);
  EXPECT_EQ(BoxText("Text5"), start);
  // The message separates its lines with a bare carriage return.
  EXPECT_EQ(kAngleOverflowMessage, QStringLiteral("These Values Are Not Valid For Calculating\rAn Angle In Degrees, "
                                                  "Minutes And Seconds.\rError: OVERFLOW"));
}

TEST_F(Form8Test, RoundNumbersDialog) {
  Open();
  Solve("0", "0", "10", "6", "0");
  // Opens Form9 from RoundNumbers, checks the list against the current rounding, picks places and
  // closes with the given button.
  const auto choose = [this](const char* places, const char* button) {
    WithModal([&] { Trigger(form, "RoundNumbers"); },
              [&](QWidget* dialog) {
                EXPECT_EQ(dialog->objectName(), QStringLiteral("Form9"));
                EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Corvalen 3.0.5- Round Numbers"));
                EXPECT_EQ(Text(dialog, "Label1"), QStringLiteral("Round Numbers To"));
                auto* list = Find<QComboBox>(dialog, "Combo1");
                EXPECT_EQ(list->currentText(), BoltRounding());
                // The list has 15 entries.
                EXPECT_EQ(list->count(), 15);
                Messages().Clear();
                // The list takes no typed key: it beeps and keeps its choice.
                QTest::keyClick(list, Qt::Key_7);
                EXPECT_EQ(Messages().beeps, 1);
                EXPECT_EQ(list->currentText(), BoltRounding());
                Choose(dialog, "Combo1", QString::fromUtf8(places));
                Click(dialog, button);
              });
  };
  Box(form, "Text3")->setText(QStringLiteral("10"));  // the same text: the report stays
  choose("6", "Command2");
  EXPECT_EQ(BoltRounding(), QStringLiteral("4"));
  // Cancel keeps 4 places and still recalculates: 5 sin 60 = 4.3301.
  EXPECT_EQ(ReportLines().value(7), QStringLiteral("Hole 2: X=  2.5 , Y=  4.3301")) << "Cancel still recalculates";
  choose("6", "Command1");
  EXPECT_EQ(BoltRounding(), QStringLiteral("6"));
  // Six places give the format ".000000".
  EXPECT_EQ(form->BoltFormat(), QStringLiteral(".000000"));
  // At six places, 5 sin 60 shows as 4.330127.
  EXPECT_EQ(ReportLines().value(7), QStringLiteral("Hole 2: X=  2.5 , Y=  4.330127"));
  choose("1", "Command1");
  EXPECT_EQ(ReportLines().value(7), QStringLiteral("Hole 2: X=  2.5 , Y=  4.3"));
  form->close();
  Settle();
  // Closing the window saves the last rounding as the first line of boltcirc.ini.
  EXPECT_TRUE(FileBytes(QStringLiteral("boltcirc.ini")).startsWith("Rounding=1\r\n"));
}

}  // namespace
}  // namespace corvalen::test
