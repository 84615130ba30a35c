// The speeds and feeds window: conversion, key rules of the boxes, the layout
// that follows the window's size, and the menus.
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include "shell/platform/twips.h"
#include "shell/program_state.h"
#include "tests/calculators/speeds_feeds/form19_fixture.h"

namespace corvalen::test {
namespace {

// Ctrl+C converts the shown inch values to metric. The diameter .5 becomes 12.7000 and the depth
// .1 becomes 2.5400. The ranges, speed and feed convert too, while the count boxes Text6 and
// Text15 keep their values. Results are computed again from the converted values. The menu
// caption, the frame titles and the rate label switch to their metric texts.
TEST_F(Form19Test, ConversionToMetricAndBack) {
  Open();
  ChooseData(QStringLiteral("Drill"), QStringLiteral("Carbide"), QStringLiteral("Steel"));
  Fill("Text5", QStringLiteral(".5"));
  Fill("Text6", QStringLiteral("2"));
  Fill("Text7", QStringLiteral(".1"));  // width empty: the depth converts on its own
  Fill("Text15", QStringLiteral("3"));
  // Enter in Text6 calculates, which makes ConvDat available.
  PressEnter("Text6");
  ASSERT_TRUE(Item(form, "ConvDat")->isEnabled());

  PressKey(form, Qt::Key_C, Qt::ControlModifier);
  EXPECT_TRUE(form->Metric());
  EXPECT_TRUE(Item(form, "MMTo")->isChecked());
  EXPECT_EQ(BoxText("Text1"), QStringLiteral("76-107"));
  EXPECT_EQ(BoxText("Text2"), QStringLiteral(".0508-.1016"));
  EXPECT_EQ(BoxText("Text5"), QStringLiteral("12.7000"));
  EXPECT_EQ(BoxText("Text7"), QStringLiteral("2.5400"));
  EXPECT_TRUE(BoxText("Text8").isEmpty());
  EXPECT_EQ(BoxText("Text9"), QStringLiteral("4.0950"));
  EXPECT_EQ(BoxText("Text3"), QStringLiteral(" 76"));
  EXPECT_EQ(BoxText("Text4"), QStringLiteral(" .1016"));
  EXPECT_EQ(BoxText("Text6"), QStringLiteral("2"));
  EXPECT_EQ(BoxText("Text15"), QStringLiteral("3"));
  EXPECT_EQ(BoxText("Text10"), QStringLiteral("1904.8"));  // 1000 x 76 / (pi x 12.7)
  EXPECT_EQ(FrameTitle("Frame1"), QStringLiteral("REQUIRED DATA (Units: METRIC)"));
  EXPECT_EQ(FrameTitle("Frame4"), QStringLiteral("To Calculate Required KW"));
  EXPECT_EQ(Text(form, "Label17"), QStringLiteral("MMPM"));
  EXPECT_EQ(Item(form, "ConvDat")->text(), QStringLiteral("CONVERT To Inch Data"));
  EXPECT_TRUE(Messages().shown.isEmpty());
  // The lists and overlay boxes stay.
  EXPECT_EQ(BoxText("Text19"), QStringLiteral("Steel"));

  // The menu item converts back to inches. The speed range now reads 249-351, converted from
  // 76-107, and the data file is byte-for-byte unchanged.
  Trigger(form, "ConvDat");
  EXPECT_FALSE(form->Metric());
  EXPECT_EQ(BoxText("Text1"), QStringLiteral("249-351"));
  EXPECT_EQ(BoxText("Text5"), QStringLiteral(".5000"));
  EXPECT_EQ(Text(form, "Label17"), QStringLiteral("IPM"));
  EXPECT_EQ(Mill(), kMillFixture);
}

// In entry mode Command1 calculates and then appends the typed record to the file, with an empty
// power constant because no power was typed.
TEST_F(Form19Test, ConversionInEntryModeLeavesTheFile) {
  Open();
  Trigger(form, "DataOp");
  const struct {
    const char* box;
    const char* text;
  } record[] = {{"Text17", "Drill"},  {"Text18", "Carbide"}, {"Text19", "New"},  {"Text1", "90-110"},
                {"Text2", ".004-.006"}, {"Text3", "100"},   {"Text4", ".005"}, {"Text5", "1"},
                {"Text6", "2"}};
  for (const auto& r : record) Fill(r.box, QString::fromLatin1(r.text));
  Click(form, "Command1");  // calculates, then saves
  EXPECT_TRUE(Messages().shown.isEmpty());
  const QByteArray saved = Mill();
  // The new record is the last line of the file and ends in CR LF.
  ASSERT_TRUE(saved.endsWith("I_Drill!Carbide@New#90-110$.004-.006%^\r\n"));
  ASSERT_TRUE(Item(form, "ConvDat")->isEnabled());

  // A half-typed record, then the conversion: it only calculates.
  Fill("Text17", QStringLiteral("Tap"));
  // Only entries 5 onward are filled again, which are Text3 to Text6, so the name boxes keep the
  // half-typed operation "Tap".
  for (size_t i = 5; i < std::size(record); ++i) Fill(record[i].box, QString::fromLatin1(record[i].text));
  Messages().Clear();
  // With a half-typed record, the conversion only converts and calculates. No message appears and
  // the file keeps its bytes.
  Trigger(form, "ConvDat");
  EXPECT_TRUE(Messages().shown.isEmpty());
  EXPECT_EQ(Mill(), saved);
  EXPECT_EQ(BoxText("Text3"), QStringLiteral("30.4800")) << "no range: the converted speed stays";
  // The speed 100 becomes 100 × 0.3048 = 30.48, and the feed .005 becomes .005 × 25.4 = .127.
  EXPECT_EQ(BoxText("Text4"), QStringLiteral(".1270"));
  // 1000 × 30.48 / (π × 25.4) ≈ 382.0, and 382.0 × .127 × 2 ≈ 97.0.
  EXPECT_EQ(BoxText("Text10"), QStringLiteral("382.0"));
  EXPECT_EQ(BoxText("Text11"), QStringLiteral("97.0"));
  EXPECT_EQ(BoxText("Text17"), QStringLiteral("Tap"));
}

// A value whose conversion would pass the range of a number: the conversion
// says so and changes nothing, the results of the values shown included.
TEST_F(Form19Test, AConversionPastTheRangeConvertsNothing) {
  Open();
  // A "1" followed by 308 zeros is 1e308, which is still a finite double, but its conversion would
  // pass the largest double.
  const QString huge = QStringLiteral("1") + QString(308, QLatin1Char('0'));
  Fill({{"Text3", "100"}, {"Text4", ".005"}, {"Text5", "1"}, {"Text6", "2"}, {"Text7", ".1"}, {"Text8", ".5"},
        {"Text14", "10"}, {"Text15", "1"}});
  Fill("Text9", huge);
  // Enter calculates first, so the result boxes hold values that the refused conversion must leave
  // alone.
  PressEnter("Text6");
  ASSERT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
  const QString power = BoxText("Text16");
  ASSERT_FALSE(power.isEmpty());

  // The refusal shows exactly one message and beeps once. The inch mode, the ConvDat caption, the
  // frame title, the inputs and the power result all stay as they were.
  Trigger(form, "ConvDat");
  ASSERT_EQ(Messages().shown.size(), 1);
  EXPECT_EQ(Messages().LastText(), QStringLiteral("The Value Is Too Large To Convert."));
  EXPECT_EQ(Messages().beeps, 1);
  EXPECT_FALSE(form->Metric());
  EXPECT_EQ(Item(form, "ConvDat")->text(), QStringLiteral("CONVERT To Metric Data"));
  EXPECT_EQ(FrameTitle("Frame1"), QStringLiteral("REQUIRED DATA (Units: INCHES)"));
  EXPECT_EQ(BoxText("Text5"), QStringLiteral("1"));
  EXPECT_FALSE(BoxText("Text9").isEmpty());
  EXPECT_EQ(BoxText("Text16"), power);
}

// Command1 with empty boxes reports nothing and still enables ConvDat. Command2 disables it, and
// after that Ctrl+C neither converts nor changes the typed text.
TEST_F(Form19Test, ClearAllMakesTheConversionUnavailable) {
  Open();
  Click(form, "Command1");  // nothing to compute: ConvDat becomes available
  EXPECT_TRUE(Messages().shown.isEmpty());
  EXPECT_TRUE(Item(form, "ConvDat")->isEnabled());
  Click(form, "Command2");
  EXPECT_FALSE(Item(form, "ConvDat")->isEnabled());
  // Ctrl+C in a box does nothing then.
  Fill("Text5", QStringLiteral("1"));
  PressKey(form, Qt::Key_C, Qt::ControlModifier);
  EXPECT_FALSE(form->Metric());
  EXPECT_EQ(BoxText("Text5"), QStringLiteral("1"));
}

// --- Keys ------------------------------------------------------------------------

TEST_F(Form19Test, KeyRulesOfTheBoxes) {
  Open();
  struct Case {
    bool entryMode;
    const char* box;
    const char* start;
    bool selectAll;
    int caret;  // -1: at the end
    QString keys;
    const char* result;
    const char* message;  // empty: none
    int beeps;
  };
  // In entry mode Text1 takes one "-" and no "."; outside entry mode a "-" there is dropped
  // without a beep, while "." and letters beep. Text2 and Text4 refuse a second "." with a
  // message, unless a selection is replaced. Text3 and Text6 refuse "." with a beep only, and
  // Text15 takes it. Text17 takes every character, the record separators included.
  const Case cases[] = {
      {true, "Text1", "200-300", false, -1, "-", "200-300", "Only one instance of \"-\" allowed", 1},
      {true, "Text1", "200-300", true, -1, "-", "-", "", 0},
      {true, "Text1", "200", false, -1, ".", "200", "", 1},
      {false, "Text1", "", false, -1, ".", "", "", 1},
      {false, "Text1", "", false, -1, "-", "", "", 0},
      {false, "Text1", "", false, -1, "a", "", "", 1},
      {true, "Text2", ".001-.003", false, -1, ".", ".001-.003", "Only one instance of \".\" allowed", 1},
      {true, "Text2", ".001-3", false, 0, ".", "..001-3", "", 0},
      {true, "Text2", ".001-3", false, -1, "..", ".001-3.", "Only one instance of \".\" allowed", 1},
      {true, "Text2", ".5", false, -1, ".", ".5", "Only one instance of \".\" allowed", 1},
      {false, "Text3", "", false, -1, ".", "", "", 1},
      {false, "Text6", "", false, -1, ".", "", "", 1},
      {false, "Text15", "1", false, -1, ".", "1.", "", 0},
      {false, "Text4", ".5", true, -1, ".", ".", "", 0},
      {false, "Text4", ".5", false, -1, ".", ".5", "Only one instance of \".\" allowed", 1},
      {true, "Text17", "", false, -1, "A!@#$%^ _-.", "A!@#$%^ _-.", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.box) + " '" + c.start + "' + '" + c.keys.toStdString() + "'");
    // DataOp is triggered only when a case needs the other mode, since each trigger flips it.
    if (form->EntryMode() != c.entryMode) Trigger(form, "DataOp");
    QLineEdit* box = Box(form, c.box);
    box->setFocus();
    // A read-only box keeps its current text, and the keys are still sent and checked.
    if (!box->isReadOnly()) {
      box->setText(QString::fromLatin1(c.start));
    }
    if (c.selectAll) {
      box->selectAll();
    } else {
      box->deselect();
      // With no selection, the caret goes to the given index or to the end, so typed keys insert
      // rather than replace.
      box->setCursorPosition(c.caret < 0 ? static_cast<int>(box->text().size()) : c.caret);
    }
    Messages().Clear();
    // Each character arrives as its own key press, so ".." is judged one key at a time.
    QTest::keyClicks(box, c.keys);
    EXPECT_EQ(box->text(), QString::fromLatin1(c.result));
    EXPECT_EQ(Messages().beeps, c.beeps);
    // A nonempty message must appear as exactly one box with the exclamation icon.
    if (*c.message) {
      ASSERT_EQ(Messages().shown.size(), 1);
      EXPECT_EQ(Messages().LastText(), QString::fromLatin1(c.message));
      EXPECT_EQ(Messages().shown[0].icon, MsgIcon::Exclamation);
    } else {
      EXPECT_TRUE(Messages().shown.isEmpty());
    }
  }
}

// Tab from Text4 moves the focus to Text5 and selects its text, so a typed 7 replaces "1.25"
// entirely.
TEST_F(Form19Test, TabbingIntoABoxSelectsItsText) {
  Open();
  Fill("Text5", QStringLiteral("1.25"));
  Fill("Text6", QStringLiteral("4"));
  Box(form, "Text4")->setFocus();
  QTest::keyClick(Box(form, "Text4"), Qt::Key_Tab);
  ASSERT_EQ(FocusName(), QStringLiteral("Text5"));
  QTest::keyClick(Box(form, "Text5"), Qt::Key_7);
  EXPECT_EQ(BoxText("Text5"), QStringLiteral("7"));
  // This window never records Text5 as the program's focused box.
  EXPECT_TRUE(Program().focusedBox.isEmpty() || Program().focusedBox != QStringLiteral("Text5"))
      << "this window has no Copy or Paste";
}

// --- Layout ------------------------------------------------------------------------

TEST_F(Form19Test, OverlayBoxesAndTextHeightsFollowTheLists) {
  Open();
  // Each overlay box must sit at its list's position with the list's height and a width 268 twips
  // narrower. Boxes Text1 to Text16 must all share Combo1's height.
  auto check = [&] {
    for (auto [overlay, list] : {std::pair{"Text17", "Combo2"}, {"Text18", "Combo3"}, {"Text19", "Combo4"}}) {
      SCOPED_TRACE(overlay);
      EXPECT_EQ(Box(form, overlay)->height(), List(list)->height());
      EXPECT_EQ(Box(form, overlay)->width(), List(list)->width() - TwipsToPixels(268));
      EXPECT_EQ(Box(form, overlay)->pos(), List(list)->pos());
    }
    for (int n = 1; n <= 16; ++n) {
      const QByteArray name = "Text" + QByteArray::number(n);
      EXPECT_EQ(Box(form, name.constData())->height(), List("Combo1")->height()) << name.constData();
    }
  };
  check();
  // At the design size the frames keep their design places.
  EXPECT_EQ(Find<QGroupBox>(form, "Frame4")->geometry(),
            QRect(TwipsToPixels(5040), TwipsToPixels(60), TwipsToPixels(2892), TwipsToPixels(1092)));

  // The design-size geometry and font size are kept for comparison after each resize.
  QWidget* inner = form->centralWidget();
  const QSize design = inner->size();
  const QRect frame4 = Find<QGroupBox>(form, "Frame4")->geometry();
  const QRect combo2 = List("Combo2")->geometry();
  const double font = Box(form, "Text5")->font().pointSizeF();

  // Adding one design width doubles the central area's width. Left edges, widths and the font
  // double, while tops and heights stay.
  form->resize(form->width() + design.width(), form->height());
  Settle();
  ASSERT_EQ(inner->width(), 2 * design.width());
  const QRect wide = Find<QGroupBox>(form, "Frame4")->geometry();
  EXPECT_NEAR(wide.left(), 2 * frame4.left(), 1);
  EXPECT_NEAR(wide.width(), 2 * frame4.width(), 1);
  EXPECT_NEAR(wide.top(), frame4.top(), 1);
  EXPECT_NEAR(wide.height(), frame4.height(), 1);
  EXPECT_NEAR(List("Combo2")->x(), 2 * combo2.x(), 1);
  EXPECT_NEAR(Box(form, "Text5")->font().pointSizeF(), 2 * font, 0.01);
  check();

  // Doubling only the height: tops and the frames' heights double, the
  // lists keep the height their font gives.
  form->resize(form->width() - design.width(), form->height() + design.height());
  // Doubling only the height doubles tops and frame heights. The lists keep their design height,
  // and the font keeps its design size.
  Settle();
  ASSERT_EQ(inner->height(), 2 * design.height());
  const QRect tall = Find<QGroupBox>(form, "Frame4")->geometry();
  EXPECT_NEAR(tall.top(), 2 * frame4.top(), 1);
  EXPECT_NEAR(tall.height(), 2 * frame4.height(), 1);
  EXPECT_EQ(List("Combo2")->height(), combo2.height());
  EXPECT_NEAR(Box(form, "Text5")->font().pointSizeF(), font, 0.01);
  check();

  // Back to the design size: no drift.
  form->resize(form->width(), form->height() - design.height());
  Settle();
  // Back at the design size the geometry is exactly the original, so resizing leaves no rounding
  // drift.
  EXPECT_EQ(Find<QGroupBox>(form, "Frame4")->geometry(), frame4);
  EXPECT_EQ(List("Combo2")->geometry(), combo2);
}

// --- Menus and navigation --------------------------------------------------------------

TEST_F(Form19Test, MenuItems) {
  // Each item is found by its object name and checked for caption and shortcut. The menu bar must
  // list its six menus in this order.
  Open();
  const struct {
    const char* name;
    const char* caption;
    QKeySequence key;
  } items[] = {
      {"File", "&File", {}},
      {"Exit", "&Exit", QKeySequence(Qt::CTRL | Qt::Key_E)},
      {"Edit", "&Edit", {}},
      {"ConvDat", "CONVERT To Metric Data", QKeySequence(Qt::CTRL | Qt::Key_C)},
      {"DelDat", "DELETE This Operations Data", {}},
      {"Navigate", "&Navigate", {}},
      {"RightTri", "&Right Triangles", QKeySequence(Qt::Key_F2)},
      {"OblTri", "&Oblique Triangles", QKeySequence(Qt::Key_F3)},
      {"BoltC", "&Bolt Circles", QKeySequence(Qt::Key_F4)},
      {"Sin", "S&ine Plates", QKeySequence(Qt::Key_F5)},
      {"Poly", "Poly&gons", QKeySequence(Qt::Key_F6)},
      {"Geom", "Geometr&y", QKeySequence(Qt::Key_F7)},
      {"Menu", "Men&u", QKeySequence(Qt::Key_F9)},
      {"WinCalc", "Windows &Calculator", QKeySequence(Qt::Key_F1)},
      {"Convert", "Convert", QKeySequence(Qt::CTRL | Qt::Key_F1)},
      {"Units", "&Units", {}},
      {"InchTo", "Enter Inch Data", QKeySequence(Qt::CTRL | Qt::Key_I)},
      {"MMTo", "Enter Metric Data", QKeySequence(Qt::CTRL | Qt::Key_M)},
      {"Custom", "&Operations", {}},
      {"DataOp", "ENTER New INCH Data", QKeySequence(Qt::CTRL | Qt::Key_N)},
      {"Help", "&Help", {}},
      {"About", "&About", QKeySequence(Qt::Key_F12)},
  };
  for (const auto& i : items) {
    SCOPED_TRACE(i.name);
    QAction* a = Item(form, i.name);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(), QString::fromLatin1(i.caption));
    EXPECT_EQ(a->shortcut(), i.key);
  }
  EXPECT_TRUE(Item(form, "Sep2")->isSeparator());
  EXPECT_TRUE(Item(form, "sep3")->isSeparator());
  EXPECT_TRUE(Item(form, "Sep4")->isSeparator());
  // This window has no SpdFd item.
  EXPECT_EQ(form->Item(QStringLiteral("SpdFd")), nullptr);
  QStringList menus;
  for (QAction* a : form->menuBar()->actions()) menus << a->objectName();
  EXPECT_EQ(menus, (QStringList{QStringLiteral("File"), QStringLiteral("Edit"), QStringLiteral("Navigate"),
                                QStringLiteral("Units"), QStringLiteral("Custom"), QStringLiteral("Help")}));
}

// F9 and Ctrl+E hide the window and show the menu window Form11. Reopening then gives the same
// window, still in entry mode and with its texts. The close box destroys the window, so reopening
// gives a fresh one out of entry mode. No way of leaving writes to the data file.
TEST_F(Form19Test, LeavingKeepsTheValuesButTheCloseBox) {
  for (const char* how : {"F9", "CtrlE", "Close"}) {
    SCOPED_TRACE(how);
    // The QPointer becomes null once the window is deleted, which is how the close-box case is
    // told apart.
    QPointer<Form19> first = Open();
    Trigger(form, "DataOp");
    Fill("Text17", QStringLiteral("Half"));
    Fill("Text5", QStringLiteral(".5"));
    const QByteArray mill = Mill();
    if (QByteArray(how) == "F9") {
      PressKey(form, Qt::Key_F9);
    } else if (QByteArray(how) == "CtrlE") {
      PressKey(form, Qt::Key_E, Qt::ControlModifier);
    } else {
      form->close();
    }
    Settle();
    Form* menu = Windows::Instance().Loaded(QStringLiteral("Form11"));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(Mill(), mill) << "nothing written";
    menu->hide();
    Form19* again = ShowWindow<Form19>("Form19");
    if (QByteArray(how) == "Close") {
      EXPECT_FALSE(first);
      EXPECT_FALSE(again->EntryMode());
      EXPECT_TRUE(Box(again, "Text17")->text().isEmpty());
    } else {
      EXPECT_EQ(again, first.data());
      EXPECT_TRUE(again->EntryMode());
      EXPECT_EQ(Box(again, "Text17")->text(), QStringLiteral("Half"));
      EXPECT_EQ(Box(again, "Text5")->text(), QStringLiteral(".5"));
      EXPECT_EQ(FrameTitle("Frame2"), QStringLiteral("Operations (Mode: ENTER DATA)"));
    }
    // The window is closed and Form11 hidden again, so each pass starts from the same state.
    again->close();
    Settle();
    Windows::Instance().Loaded(QStringLiteral("Form11"))->hide();
  }
}

// F1 and Ctrl+F1 each either start an external program or show a message, two events in all, and
// neither changes the box text. F12 opens the About window Form7, which closes through its
// Command1 and leaves this window visible with its text.
TEST_F(Form19Test, ExternalProgramsAndAbout) {
  Open();
  Fill("Text5", QStringLiteral(".5"));
  PressKey(form, Qt::Key_F1);
  PressKey(form, Qt::Key_F1, Qt::ControlModifier);
  EXPECT_EQ(System().started.size() + Messages().shown.size(), 2);
  EXPECT_EQ(BoxText("Text5"), QStringLiteral(".5"));
  WithModal([&] { PressKey(form, Qt::Key_F12); },
            [](QWidget* about) {
              EXPECT_EQ(about->objectName(), QStringLiteral("Form7"));
              Click(about, "Command1");
            });
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(BoxText("Text5"), QStringLiteral(".5"));
}

}  // namespace
}  // namespace corvalen::test
