// What the user sees: every caption, label and button text of the windows
// and dialogs whole in the fonts the set-up installs, every formula of the
// two triangle windows whole in its status pane, the window decorations the
// windows ask for, and message boxes with plain buttons.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QRadioButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextLayout>
#include <functional>

#include "calculators/bolt_circle/form8.h"
#include "calculators/oblique_triangle/form2.h"
#include "calculators/oblique_triangle/oblique_formulas.h"
#include "calculators/polygon/form16.h"
#include "calculators/right_triangle/form1.h"
#include "calculators/right_triangle/right_formulas.h"
#include "calculators/sine_plate/form12.h"
#include "calculators/speeds_feeds/form19.h"
#include "geometry/workspace/form17.h"
#include "shell/about_window.h"
#include "shell/main_menu.h"
#include "shell/platform/messages.h"
#include "shell/platform/system.h"
#include "tests/shell/shell_support.h"
#include "tests/support/test_env.h"
#include "tests/support/window_driver.h"

namespace corvalen::test {
namespace {

// An empty list from CutTexts is what each window here must give, first for the main menu, then
// for the About window and each calculator window.
TEST(WholeTexts, MainMenuAboutAndEveryCalculatorWindow) {
  Form11* menu = StartMainMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(CutTexts(menu), QStringList());
  WithModal([&] { QTest::mouseClick(Child<QPushButton>(menu, QStringLiteral("Command9")), Qt::LeftButton); },
            [](QWidget* about) {
              EXPECT_EQ(CutTexts(about), QStringList());
              // Command1 is the About window's OK button; clicking it ends the modal window before
              // the calculators open.
              Click(about, "Command1");
            });
  // Each calculator window is opened through the window registry by its object name and checked
  // while it is showing.
  for (const char* name : {"Form1", "Form2", "Form8", "Form12", "Form16", "Form19"}) {
    SCOPED_TRACE(name);
    QWidget* window = Windows::Instance().Show(QString::fromLatin1(name));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(CutTexts(window, {QStringLiteral("Check3")}), QStringList());
  }
}

TEST(WholeTexts, TheDialogsOfTheTriangleWindows) {
  auto wholeThenCancel = [](QWidget* dialog) {
    EXPECT_EQ(CutTexts(dialog), QStringList()) << dialog->objectName().toStdString();
    Click(dialog, "Command2");
  };
  auto* form1 = ShowWindow<Form1>("Form1");
  // The case is chosen first, so that checking Check1 opens the degrees dialog caught by
  // WithModal. wholeThenCancel then dismisses each dialog with its Command2.
  Choose(form1, "Combo1", QStringLiteral("Angle B and side c"));
  WithModal([&] { Find<QCheckBox>(form1, "Check1")->setChecked(true); }, wholeThenCancel);
  WithModal([&] { Trigger(form1, "RN"); }, wholeThenCancel);
  auto* form2 = ShowWindow<Form2>("Form2");
  // The oblique window needs its own case chosen before its Check1 opens a dialog.
  Choose(form2, "Combo1", QStringLiteral("Angle A, Angle B, side a"));
  WithModal([&] { Find<QCheckBox>(form2, "Check1")->setChecked(true); }, wholeThenCancel);
  WithModal([&] { Trigger(form2, "RNO"); }, wholeThenCancel);
}

TEST(WholeTexts, TheDialogsOfTheSinePlateAndBoltCircleWindows) {
  auto wholeThenCancel = [](QWidget* dialog) {
    EXPECT_EQ(CutTexts(dialog), QStringList()) << dialog->objectName().toStdString();
    Click(dialog, "Command2");
  };
  auto* form12 = ShowWindow<Form12>("Form12");
  // The degrees label copies the calling box's "Required Angle:".
  WithModal([&] { Find<QCheckBox>(form12, "Check1")->setChecked(true); }, wholeThenCancel);
  Type(Box(form12, "Text1"), QStringLiteral("30"));
  Click(form12, "Command1");
  // Typing 30 and calculating first puts the window into a state with results before the rounding
  // dialog is opened and checked.
  WithModal([&] { Trigger(form12, "RoundNumbers"); }, wholeThenCancel);
  auto* form8 = ShowWindow<Form8>("Form8");
  // The bolt circle window's dialog is opened by its Check2, not Check1.
  WithModal([&] { Find<QCheckBox>(form8, "Check2")->setChecked(true); }, wholeThenCancel);
}

// --- Results shown whole ---------------------------------------------------------

// Drives a window to results with the longest texts their formats give, and
// names the boxes and panes whose whole text must show, and the input boxes
// the program wrote, whose start must show.
struct ShownTexts {
  // Controls whose whole text must show, and boxes the program wrote into of which only the start
  // must show.
  QList<QWidget*> whole;
  QList<QLineEdit*> start;
};
// A named case whose show() drives one window to its results and names what to check.
struct ResultCase {
  const char* name;
  std::function<ShownTexts()> show;
};

// A pick from a list, as a click on its item makes it.
void Pick(QWidget* window, const char* comboName, const QString& item) {
  auto* c = Find<QComboBox>(window, comboName);
  const int i = c->findText(item);
  ASSERT_GE(i, 0) << item.toStdString();
  c->setCurrentIndex(i);
  emit c->activated(i);
}

// click() fires the button's clicked and toggled signals as a mouse click does.
void Select(QWidget* window, const char* option) { Find<QRadioButton>(window, option)->click(); }

// Types a box's text as the user does, the box's selection on focus done.
void Enter(QLineEdit* box, const QString& text) {
  Retype(box, text);
  Settle();
}

// 30 degrees, 15 minutes and 20 seconds through the degrees dialog that the
// check box opens; the degrees typed into it unless the calling box has them.
void AngleThroughTheDialog(QWidget* window, const char* check, bool typeDegrees) {
  // The dialog is filled with 30 degrees, 15 minutes and 20 seconds, which gives 30 + 15/60 +
  // 20/3600 = 30.2555555555556. The cases below expect that text in the calling box.
  WithModal([&] { Find<QCheckBox>(window, check)->setChecked(true); },
            [typeDegrees](QWidget* dialog) {
              if (typeDegrees) Type(Box(dialog, "Text1"), QStringLiteral("30"));
              Type(Box(dialog, "Text2"), QStringLiteral("15"));
              Type(Box(dialog, "Text3"), QStringLiteral("20"));
              Click(dialog, "Command1");
            });
}

// Find may return null for a missing name. WholeResults asserts on each entry before checking it.
QList<QWidget*> Named(QWidget* window, std::initializer_list<const char*> names) {
  QList<QWidget*> out;
  for (const char* name : names) out << Find<QWidget>(window, name);
  return out;
}

// The order is sides, result option, dimension option, value, then Command1 to calculate.
Form16* Polygon(const char* sides, const char* result, const char* dimension, const char* d) {
  auto* form = ShowWindow<Form16>("Form16");
  Pick(form, "Combo1", QString::fromLatin1(sides));
  Select(form, result);
  Select(form, dimension);
  Enter(Box(form, "Text1"), QString::fromLatin1(d));
  Click(form, "Command1");
  return form;
}

// Inputs are entered in list order, each settled before the next, and then Command1 calculates.
Form19* SpeedsAndFeeds(std::initializer_list<std::pair<const char*, const char*>> inputs) {
  auto* form = ShowWindow<Form19>("Form19");
  for (const auto& [box, text] : inputs) Enter(Box(form, box), QString::fromLatin1(text));
  Click(form, "Command1");
  return form;
}

// The five result boxes of the speeds and feeds window; `start` adds the input boxes the program
// rewrote.
ShownTexts SpeedsResults(Form19* form, const QList<QLineEdit*>& start = {}) {
  return {Named(form, {"Text10", "Text11", "Text12", "Text13", "Text16"}), start};
}

// A time in cut of hours.
Form19* TimeOfHours() {
  Form19* form = SpeedsAndFeeds(
      {{"Text3", "100"}, {"Text4", ".005"}, {"Text5", "1"}, {"Text6", "2"}, {"Text14", "12500"}, {"Text15", "1"}});
  // 54 hours stay as 54 and are not folded into days, which makes the time result longer.
  EXPECT_EQ(Text(form, "Text13"), QStringLiteral("54:32:30"));
  return form;
}

// Each lambda runs inside the test body, so its EXPECTs count toward that parameterised test.
const ResultCase kResultCases[] = {
    {"PolygonOfFourDigits",
     [] {
       Form16* form = Polygon("4", "Option5", "Option1", "1234.5678");
       EXPECT_EQ(Text(form, "Text2"), QStringLiteral("1234.5678"));
       return ShownTexts{Named(form, {"Text2", "Panel1", "Panel2", "Panel3"}), {}};
     }},
    {"PolygonInMillimetresOfFiveDigits",
     [] {
       Form16* form = Polygon("4", "Option4", "Option1", "500");
       Trigger(form, "Inch2MM");
       EXPECT_EQ(Text(form, "Text2"), QStringLiteral("17960.5122"));
       return ShownTexts{Named(form, {"Text2", "Panel1", "Panel2", "Panel3"}), {Box(form, "Text1")}};
     }},
    {"PentagonSideInMillimetres",
     [] {
       Form16* form = Polygon("5", "Option5", "Option2", "1.25");
       Trigger(form, "Inch2MM");
       // The length starts the pane's text, so it is checked with startsWith rather than for the
       // whole text.
       EXPECT_TRUE(Text(form, "Panel3").startsWith(QStringLiteral("Polygon Line Segment Length= 20.63240 MM")));
       return ShownTexts{Named(form, {"Text2", "Panel1", "Panel2", "Panel3"}), {Box(form, "Text1")}};
     }},
    {"PentagonOfAFourDigitSideInMillimetres",
     [] {
       Form16* form = Polygon("5", "Option5", "Option3", "123.456");
       Trigger(form, "Inch2MM");
       // 123.456 in × 25.4 = 3135.7824 mm, shown with five decimals, which gives the longest
       // length this case can show.
       EXPECT_TRUE(Text(form, "Panel3").startsWith(QStringLiteral("Polygon Line Segment Length= 3135.78240 MM")));
       return ShownTexts{Named(form, {"Text2", "Panel1", "Panel2", "Panel3"}), {Box(form, "Text1")}};
     }},
    {"SinePlateCompoundInMillimetresToFifteenPlaces",
     [] {
       auto* form = ShowWindow<Form12>("Form12");
       Pick(form, "Combo1", QStringLiteral(" 20\" "));
       Select(form, "Option2");
       Enter(Box(form, "Text1"), QStringLiteral("45"));
       Enter(Box(form, "Text2"), QStringLiteral("30"));
       Trigger(form, "Inches2Millimeters");
       WithModal([&] { Trigger(form, "RoundNumbers"); },
                 [](QWidget* dialog) {
                   Choose(dialog, "Combo1", QStringLiteral("15"));
                   Click(dialog, "Command1");
                 });
       // The rounding dialog's choice of 15 puts fifteen digits after the point.
       EXPECT_EQ(Text(form, "Text4"), QStringLiteral("254.000000000000000"));
       return ShownTexts{Named(form, {"Text3", "Text4", "Panel1"}), {}};
     }},
    {"SinePlateAngleFromTheDegreesDialog",
     [] {
       auto* form = ShowWindow<Form12>("Form12");
       Enter(Box(form, "Text1"), QStringLiteral("30"));
       AngleThroughTheDialog(form, "Check1", false);
       EXPECT_EQ(Text(form, "Text1"), QStringLiteral("30.2555555555556"));
       // Nothing must show whole here; only the start of Text1, written by the dialog, must show.
       return ShownTexts{{}, {Box(form, "Text1")}};
     }},
    {"SpeedsAndFeedsTimeInHours", [] { return SpeedsResults(TimeOfHours()); }},
    {"SpeedsAndFeedsTimeInHoursAfterAResize",
     [] {
       Form19* form = TimeOfHours();
       // The layout gives every control its place anew; the results widen again.
       form->resize(form->width() * 9 / 10, form->height());
       Settle();
       form->resize(form->width() * 13 / 10, form->height() * 12 / 10);
       Settle();
       EXPECT_EQ(Text(form, "Text13"), QStringLiteral("54:32:30"));
       return SpeedsResults(form);
     }},
    {"SpeedsAndFeedsOfFiveDigits",
     [] {
       Form19* form = SpeedsAndFeeds({{"Text3", "1000"},
                                      {"Text4", ".05"},
                                      {"Text5", ".1"},
                                      {"Text6", "8"},
                                      {"Text7", "10"},
                                      {"Text8", "10"},
                                      {"Text9", "1.5"},
                                      {"Text14", "99999"},
                                      {"Text15", "99"}});
       EXPECT_EQ(Text(form, "Text10"), QStringLiteral("38197.2"));
       return SpeedsResults(form);
     }},
    {"SpeedsAndFeedsConvertedToMetric",
     [] {
       Form19* form = SpeedsAndFeeds({{"Text3", "100"},
                                      {"Text4", ".005"},
                                      {"Text5", "1"},
                                      {"Text6", "2"},
                                      {"Text7", "1"},
                                      {"Text8", "1"},
                                      {"Text9", "1.5"},
                                      {"Text14", "1000"},
                                      {"Text15", "1"}});
       Trigger(form, "ConvDat");
       // The conversion multiplies by 25.4: the typed 1000 becomes 25400.0000.
       EXPECT_EQ(Text(form, "Text14"), QStringLiteral("25400.0000"));
       QList<QLineEdit*> inputs;
       for (const char* name : {"Text3", "Text4", "Text5", "Text7", "Text8", "Text9", "Text14"})
         inputs << Box(form, name);
       return SpeedsResults(form, inputs);
     }},
    {"RightTriangleInMillimetres",
     [] {
       auto* form = ShowWindow<Form1>("Form1");
       Choose(form, "Combo1", QStringLiteral("Side c and side b"));
       Enter(Box(form, "Text1"), QStringLiteral("1234.5678"));
       Enter(Box(form, "Text2"), QStringLiteral("987.654321"));
       Click(form, "Command1");
       Trigger(form, "Inches2Millimeters");
       return ShownTexts{Named(form, {"Text3", "Text4", "Text5", "Text6", "Text7", "Text8"}),
                         {Box(form, "Text1"), Box(form, "Text2")}};
     }},
    {"ObliqueTriangleInMillimetres",
     [] {
       auto* form = ShowWindow<Form2>("Form2");
       Choose(form, "Combo1", QStringLiteral("Angle A, Angle B, side a"));
       Enter(Box(form, "Text1"), QStringLiteral("40.123456789"));
       Enter(Box(form, "Text2"), QStringLiteral("60"));
       Enter(Box(form, "Text3"), QStringLiteral("1234.5678"));
       Click(form, "Command1");
       Trigger(form, "Inches2Millimeters");
       return ShownTexts{Named(form, {"Text4", "Text5", "Text6", "Text7", "Text8", "Text9"}), {Box(form, "Text3")}};
     }},
    {"BoltCircleStartAngleFromTheDegreesDialog",
     [] {
       auto* form = ShowWindow<Form8>("Form8");
       AngleThroughTheDialog(form, "Check2", true);
       EXPECT_EQ(Text(form, "Text5"), QStringLiteral("30.2555555555556"));
       return ShownTexts{{}, {Box(form, "Text5")}};
     }},
    {"BoltCircleCentreTypedAndLeft",
     [] {
       auto* form = ShowWindow<Form8>("Form8");
       Enter(Box(form, "Text1"), QStringLiteral("-12345.6789"));
       // Tab moves the focus out of the box, so the typed negative value is checked after the box
       // has been left.
       QTest::keyClick(Box(form, "Text1"), Qt::Key_Tab);
       return ShownTexts{{}, {Box(form, "Text1")}};
     }},
};

void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.name; }

class WholeResults : public testing::TestWithParam<ResultCase> {};

TEST_P(WholeResults, ShowEveryDigit) {
  // show() drives the window. Settle then lets pending layout and repaint events run before
  // anything is measured.
  const ShownTexts shown = GetParam().show();
  Settle();
  // A case that names nothing to check would pass vacuously, so it fails here.
  ASSERT_FALSE(shown.whole.isEmpty() && shown.start.isEmpty());
  for (QWidget* control : shown.whole) {
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(control->isVisible()) << control->objectName().toStdString();
    EXPECT_TRUE(ShowsWhole(control));
  }
  for (QLineEdit* box : shown.start) EXPECT_TRUE(ShowsStart(box));
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, WholeResults, testing::ValuesIn(kResultCases),
                         [](const testing::TestParamInfo<ResultCase>& info) { return std::string(info.param.name); });

// A result too long for any room: "…" and the whole text in the tool tip;
// a shorter one gives the box its size and tool tip back.
TEST(WholeTexts, AResultWiderThanItsWindowShowsAnEllipsisAndItsToolTip) {
  auto* form = ShowWindow<Form19>("Form19");
  QLineEdit* rpm = Box(form, "Text10");
  const QRect designed = rpm->geometry();
  const QString tip = rpm->toolTip();
  // Sixty nines are wider than any room the window can give the box.
  const QString huge(60, QLatin1Char('9'));
  rpm->setText(huge);
  Settle();
  EXPECT_TRUE(ShowsEllipsis(rpm));
  EXPECT_EQ(rpm->toolTip(), huge);
  // ShowsWhole still holds while the ellipsis shows, with the whole text in the tool tip.
  EXPECT_TRUE(ShowsWhole(rpm));
  // Never over its neighbour.
  EXPECT_FALSE(rpm->geometry().intersects(Box(form, "Text11")->geometry()));
  rpm->setText(QStringLiteral("382.0"));
  Settle();
  EXPECT_FALSE(ShowsEllipsis(rpm));
  EXPECT_EQ(rpm->toolTip(), tip);
  // A short text again returns the designed geometry and the original tool tip exactly.
  EXPECT_EQ(rpm->geometry(), designed);
}

// Each line of the bolt circle report reads whole in its box: one line for
// four-digit coordinates at four places; longer lines wrap between words,
// never inside a number, and nothing hides beside the box. (The box holds
// several report lines to a paragraph, joined by line separators.)
TEST(WholeTexts, EveryLineOfTheBoltCircleReport) {
  auto* form = ShowWindow<Form8>("Form8");
  auto* report = Find<QPlainTextEdit>(form, "Text6");
  auto solve = [&](std::initializer_list<const char*> values) {
    // Values go to Text1, Text2 and onward in the order given.
    int i = 1;
    for (const char* v : values)
      Retype(Box(form, QStringLiteral("Text%1").arg(i++).toLatin1().constData()), QString::fromLatin1(v));
    Click(form, "Command1");
    Settle();
    ASSERT_FALSE(report->toPlainText().isEmpty());
  };
  // Each report line: its text and the lines of the box it takes.
  struct ShownLine {
    QString text;
    QString paragraph;  // the text of the document's paragraph that holds it
    QList<QTextLine> lines;
  };
  auto shownLines = [&] {
    QList<ShownLine> shown;
    for (QTextBlock b = report->document()->begin(); b.isValid(); b = b.next()) {
      // Lays out the block if it is not yet laid out, so that lineCount and lineAt below see its
      // real lines and not an empty layout.
      qobject_cast<QPlainTextDocumentLayout*>(report->document()->documentLayout())->ensureBlockLayout(b);
      const QString text = b.text();
      int start = 0;
      for (int i = 0; i < b.layout()->lineCount(); ++i) {
        const QTextLine line = b.layout()->lineAt(i);
        // A report line begins wherever a layout line starts at the current report line's start.
        // It collects every layout line until a line separator or the block's end.
        if (line.textStart() == start) shown.append({{}, text, {}});
        shown.last().lines.append(line);
        const int end = line.textStart() + line.textLength();
        // A layout line ending in a line separator closes the report line. Its text excludes the
        // separator, and the next report line starts after it.
        if (end > 0 && end <= text.size() && text.at(end - 1) == QChar::LineSeparator) {
          shown.last().text = text.mid(start, end - 1 - start);
          start = end;
        } else if (i + 1 == b.layout()->lineCount()) {
          shown.last().text = text.mid(start);
        }
      }
    }
    // Empty report lines, such as blank lines between sections, are dropped before counting.
    shown.removeIf([](const ShownLine& line) { return line.text.isEmpty(); });
    return shown;
  };
  solve({"-1234.5678", "-2345.6789", "4567.891", "36", "15"});
  const QList<ShownLine> lines = shownLines();
  // Expects 42 report lines, written as 6 + 36, each taking exactly one box line.
  EXPECT_EQ(lines.size(), 6 + 36);
  for (const ShownLine& line : lines) EXPECT_EQ(line.lines.size(), 1) << line.text.toStdString();
  EXPECT_FALSE(report->horizontalScrollBar()->isVisible());

  // Fifteen decimal places make the longest report lines, so that the wrap checks below see the
  // worst case.
  WithModal([&] { Trigger(form, "RoundNumbers"); },
            [](QWidget* dialog) {
              Choose(dialog, "Combo1", QStringLiteral("15"));
              Click(dialog, "Command1");
            });
  // The report is solved again with Check1 off and then on, and each layout is checked.
  for (bool anglesOnly : {false, true}) {
    Find<QCheckBox>(form, "Check1")->setChecked(anglesOnly);
    solve({"-12345.6789", "-23456.7891", "45678.9123", "360", "-15.123456789"});
    for (const ShownLine& shown : shownLines()) {
      for (int i = 0; i < shown.lines.size(); ++i) {
        const QTextLine& line = shown.lines[i];
        EXPECT_LE(line.naturalTextWidth(), report->viewport()->width()) << shown.text.toStdString();
        // A wrapped line starts after a blank.
        if (i > 0) {
          // A continuation line must start right after a blank, so a wrap falls between words and
          // never inside a number.
          EXPECT_EQ(shown.paragraph.at(line.textStart() - 1), QLatin1Char(' ')) << shown.text.toStdString();
        }
      }
    }
    EXPECT_FALSE(report->horizontalScrollBar()->isVisible());
  }
}

// The readouts of the workspace: every caption whole and uncovered, every
// readout whole with the widest text it writes, in both layouts; "Keep"
// after the last readout.
TEST(WholeTexts, TheReadoutsOfTheWorkspace) {
  auto* form = ShowWindow<geometry::Form17>("Form17");
  auto rowsWhole = [&](const char* layout) {
    SCOPED_TRACE(layout);
    // The widest texts the readouts write are put in by hand, with no drawing done, so the layout
    // is checked against them.
    const QStringList widest = {QStringLiteral("-99999.9999"), QStringLiteral("-100x")};
    for (const char* name : {"Label21", "Label23", "Label13", "Label14"}) Find<QLabel>(form, name)->setText(widest[0]);
    Find<QLabel>(form, "Label16")->setText(widest[1]);
    Find<QLabel>(form, "Label26")->setText(QStringLiteral("Millimeters"));
    const std::initializer_list<const char*> rows[] = {
        {"Label20", "Label21", "Label22", "Label23", "Label25", "Label26"},
        {"Label15", "Label16", "Label11", "Label13", "Label12", "Label14"}};
    for (const auto& row : rows) {
      int right = -1;
      for (const char* name : row) {
        auto* label = Find<QLabel>(form, name);
        EXPECT_TRUE(ShowsWhole(label));
        EXPECT_FALSE(ShowsEllipsis(label)) << name;
        EXPECT_GT(label->x(), right) << name << " covers the label before it";
        // `right` is where the text ends, not where the label ends. The next label only has to
        // start after the previous label's text.
        right = label->x() + label->fontMetrics().horizontalAdvance(label->text());
        // Mapped to form coordinates, because labels may sit in nested containers.
        EXPECT_LE(label->parentWidget()->mapTo(form, QPoint(right, 0)).x(), form->width()) << name;
      }
    }
  };
  rowsWhole("normal");
  SetScreenHeightForTests(std::max(481, form->frameGeometry().height()));
  form->UsePBoxData();
  // The readouts are checked again after the window switches to its maximised-canvas layout.
  form->MaximiseCanvas();
  rowsWhole("maximised");
  auto* label14 = Find<QLabel>(form, "Label14");
  // The Label34 control, called "Keep" in the test's comment, starts after the end of Label14's
  // text.
  EXPECT_GT(Find<QLabel>(form, "Label34")->x(),
            label14->x() + label14->fontMetrics().horizontalAdvance(label14->text()));
}

// Each formula the window can show, put into its pane after a calculation;
// the area, height and perimeter panes keep their widths meanwhile.
void EachFormulaFits(CalcWindow* window, const char* formulaPane, const QStringList& valuePanes,
                     const QStringList& formulas) {
  auto* pane = Find<QLabel>(window, formulaPane);
  ASSERT_NE(pane, nullptr);
  // The value panes' widths are recorded before any formula is shown, so it can be checked that
  // long formulas did not resize them.
  QList<int> widths;
  for (const QString& name : valuePanes) widths << Find<QLabel>(window, name.toLatin1().constData())->width();
  for (const QString& formula : formulas) {
    // Some combinations have no formula and give an empty string; those are skipped.
    if (formula.isEmpty()) continue;
    pane->setText(formula);
    pane->show();
    Settle();
    EXPECT_LE(pane->fontMetrics().horizontalAdvance(formula), pane->contentsRect().width()) << formula.toStdString();
    // The pane's bottom-right corner must lie inside the window, so the pane is not pushed past
    // the window's edge.
    EXPECT_TRUE(window->rect().contains(pane->mapTo(window, pane->rect().bottomRight()))) << formula.toStdString();
  }
  for (qsizetype i = 0; i < valuePanes.size(); ++i)
    EXPECT_EQ(Find<QLabel>(window, valuePanes[i].toLatin1().constData())->width(), widths[i]);
}

TEST(WholeTexts, EveryFormulaOfTheRightTriangleWindow) {
  auto* form = ShowWindow<Form1>("Form1");
  Choose(form, "Combo1", QStringLiteral("Side c and side b"));
  Type(Box(form, "Text1"), QStringLiteral("12345.6789"));
  Type(Box(form, "Text2"), QStringLiteral("1234.5"));
  Click(form, "Command1");
  ASSERT_TRUE(form->ResultsShown());
  QStringList formulas;
  for (const RightCaseInfo& info : RightCases())
    for (RightQuantity q :
         {RightQuantity::C, RightQuantity::B, RightQuantity::A, RightQuantity::AngleB, RightQuantity::AngleA})
      formulas << QString::fromUtf8(RightFormula(info.id, q).data(), RightFormula(info.id, q).size());
  EachFormulaFits(form, "Panel3", {QStringLiteral("Panel1"), QStringLiteral("Panel2")}, formulas);
}

TEST(WholeTexts, EveryFormulaOfTheObliqueTriangleWindow) {
  auto* form = ShowWindow<Form2>("Form2");
  Choose(form, "Combo1", QStringLiteral("Angle A, Angle B, side a"));
  Type(Box(form, "Text1"), QStringLiteral("40"));
  Type(Box(form, "Text2"), QStringLiteral("60"));
  Type(Box(form, "Text3"), QStringLiteral("1234.5678"));
  Click(form, "Command1");
  ASSERT_TRUE(form->ResultsShown());
  // The mouse over a computed value shows its formula whole.
  QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(Box(form, "Text9"), &move);
  Settle();
  auto* pane = Find<QLabel>(form, "Panel4");
  ASSERT_TRUE(pane->isVisible());
  EXPECT_LE(pane->fontMetrics().horizontalAdvance(pane->text()), pane->contentsRect().width());

  QStringList formulas;
  for (const KnownCase& c : KnownCases())
    for (bool second : {false, true})
      for (const std::string& f : OblFormulaTexts(c, second)) formulas << QString::fromStdString(f);
  EachFormulaFits(form, "Panel4", {QStringLiteral("Panel1"), QStringLiteral("Panel2"), QStringLiteral("Panel3")},
                  formulas);
}

// True when the window asks for the given decoration hint.
bool Has(QWidget* w, Qt::WindowType hint) { return w->windowFlags().testFlag(hint); }

TEST(WindowDecorations, FixedWindowsMinimiseAndDialogsOnlyClose) {
  for (const char* name : {"Form1", "Form2"}) {
    SCOPED_TRACE(name);
    QWidget* window = Windows::Instance().Show(QString::fromLatin1(name));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(Has(window, Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(Has(window, Qt::WindowCloseButtonHint));
    EXPECT_FALSE(Has(window, Qt::WindowMaximizeButtonHint));
    // CustomizeWindowHint makes the window manager show only the buttons whose hints are set, so
    // the missing maximise hint takes effect.
    EXPECT_TRUE(Has(window, Qt::CustomizeWindowHint));
  }
  auto dialogOnlyCloses = [](QWidget* dialog) {
    EXPECT_TRUE(Has(dialog, Qt::CustomizeWindowHint)) << dialog->objectName().toStdString();
    EXPECT_TRUE(Has(dialog, Qt::WindowCloseButtonHint)) << dialog->objectName().toStdString();
    EXPECT_FALSE(Has(dialog, Qt::WindowMinimizeButtonHint)) << dialog->objectName().toStdString();
    EXPECT_FALSE(Has(dialog, Qt::WindowMaximizeButtonHint)) << dialog->objectName().toStdString();
    // close() ends each dialog, so the next WithModal starts with no modal window open.
    dialog->close();
  };
  auto* form1 = Windows::Instance().Get<Form1>(QStringLiteral("Form1"));
  Choose(form1, "Combo1", QStringLiteral("Angle B and side c"));
  WithModal([&] { Find<QCheckBox>(form1, "Check1")->setChecked(true); }, dialogOnlyCloses);
  WithModal([&] { Trigger(form1, "RN"); }, dialogOnlyCloses);
  auto* form2 = Windows::Instance().Get<Form2>(QStringLiteral("Form2"));
  Choose(form2, "Combo1", QStringLiteral("Angle A, Angle B, side a"));
  WithModal([&] { Find<QCheckBox>(form2, "Check1")->setChecked(true); }, dialogOnlyCloses);
  WithModal([&] { Trigger(form2, "RNO"); }, dialogOnlyCloses);
  // The About window: neither minimise nor maximise.
  WithModal([&] { Trigger(form2, "About"); },
            [](QWidget* about) {
              EXPECT_EQ(about->objectName(), QStringLiteral("Form7"));
              EXPECT_TRUE(Has(about, Qt::CustomizeWindowHint));
              EXPECT_FALSE(Has(about, Qt::WindowMinimizeButtonHint));
              EXPECT_FALSE(Has(about, Qt::WindowMaximizeButtonHint));
              Click(about, "Command1");
            });
}

// A style that puts its icons on the buttons of dialogs, as some desktops do.
class IconButtonsStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  // Asks for icons on dialog buttons and passes every other hint to the wrapped style.
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 1;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

TEST(MessageBoxes, ButtonsShowNoIconsAndTheMessageKeepsItsIcon) {
  const QString styleName = QApplication::style()->name();
  // QApplication takes ownership of the new style. The name is kept so the original style can be
  // restored by name at the end.
  QApplication::setStyle(new IconButtonsStyle(styleName));
  // A null seam makes ShowMessage show a real QMessageBox instead of recording it. The recording
  // seam is put back afterwards.
  SetMessageSeam(nullptr);
  bool shown = false;
  WithModal([] { ShowMessage(nullptr, QStringLiteral("Keep this?"), MsgIcon::Exclamation, MsgButtons::OkCancel); },
            [&](QWidget* dialog) {
              auto* box = qobject_cast<QMessageBox*>(dialog);
              ASSERT_NE(box, nullptr);
              shown = true;
              EXPECT_EQ(box->windowTitle(), QStringLiteral("Corvalen"));
              // MsgIcon::Exclamation appears as QMessageBox::Warning.
              EXPECT_EQ(box->icon(), QMessageBox::Warning);
              ASSERT_EQ(box->buttons().size(), 2);
              // The style asks for icons, yet each button must have none.
              for (QAbstractButton* button : box->buttons()) EXPECT_TRUE(button->icon().isNull());
              // Cancel ends the box, so WithModal returns and the seam and style can be restored.
              box->button(QMessageBox::Cancel)->click();
            });
  SetMessageSeam(&Messages());
  QApplication::setStyle(styleName);
  EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace corvalen::test
