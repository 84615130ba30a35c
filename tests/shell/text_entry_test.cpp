// Text that enters a box by any way but typing passes the box's key rule,
// in every window: the paste keys at the caret, the context menu, a drop,
// the X11 selection, an input method. Keys with Alt, AltGr or Meta pass the
// rules too, and choose no item of a list. And the keypad's decimal key
// types "." in a decimal-comma locale.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSet>
#include <vector>

#include "shell/calc_window.h"
#include "shell/program_state.h"
#include "tests/shell/shell_support.h"
#include "tests/support/test_env.h"
#include "tests/support/text_entry.h"
#include "tests/support/window_driver.h"
#include "tests/support/x_pointer.h"

namespace corvalen::test {
namespace {

CalcWindow* ShowActive(const char* window) {
  auto* form = ShowWindow<CalcWindow>(window);
  if (!form) return nullptr;
  if (QString::fromLatin1(window) == QLatin1String("Form19")) Trigger(form, "DataOp");  // names and ranges open
  EXPECT_TRUE(QTest::qWaitForWindowActive(form));
  return form;
}

void Write(QWidget* box, const QString& text) {
  if (auto* list = qobject_cast<QComboBox*>(box))
    list->setEditText(text);
  else
    LineEditOf(box)->setText(text);
}

// The box `name` of `window`, the window shown active, the box holding
// `text` as the program writes it.
QWidget* BoxHolding(const char* window, const char* name, const QString& text) {
  CalcWindow* form = ShowActive(window);
  auto* box = form ? Find<QWidget>(form, name) : nullptr;
  if (box) Write(box, text);
  return box;
}

const std::vector<Way> kAllWays = {Way::CtrlV,     Way::ShiftInsert, Way::ContextMenu,
                                   Way::Drop,      Way::Selection,   Way::InputMethod};
// Where Ctrl+V is the window's Paste into the box last focused.
const std::vector<Way> kAllButCtrlV = {Way::ShiftInsert, Way::ContextMenu, Way::Drop, Way::Selection,
                                       Way::InputMethod};

struct EntryCase {
  const char* name;
  const char* window;
  const char* box;
  const char* before;
  const char* inserted;
  const char* after;  // the box's text afterwards; `before` when refused
  std::vector<Way> ways;
  int beeps = -1;  // one when refused, none when taken, unless given
};

const EntryCase kEntryCases[] = {
    // The speeds and feeds window has no Paste command.
    {"NameEndsAtItsLineBreak", "Form19", "Text17", "", "Face\nMill", "Face", kAllWays},
    // A name takes what typing takes: no control character.
    {"OperationRefusesATab", "Form19", "Text17", "", "Tap\tX", "", kAllWays},
    {"OperationRefusesABell", "Form19", "Text17", "Face", "Mill\aB", "Face", kAllWays},
    {"ToolMaterialRefusesATab", "Form19", "Text18", "", "Tap\tX", "", kAllWays},
    {"ToolMaterialRefusesABell", "Form19", "Text18", "", "Mill\aB", "", kAllWays},
    {"WorkMaterialRefusesATab", "Form19", "Text19", "", "Tap\tX", "", kAllWays},
    {"WorkMaterialRefusesABell", "Form19", "Text19", "", "Mill\aB", "", kAllWays},
    {"WorkMaterialTakesWhatTypingTakes", "Form19", "Text19", "", "Messing \u00D8 6 \u00B5m", "Messing \u00D8 6 \u00B5m",
     kAllWays},
    {"SpeedRangeRefusesASeparator", "Form19", "Text1", "", "800$900", "", kAllWays},
    {"SpeedRangeTakesARange", "Form19", "Text1", "", "800-900", "800-900", kAllWays},
    {"FeedRangeRefusesASeparator", "Form19", "Text2", "", ".004^.008", "", kAllWays},
    {"SpeedRefusesAMinus", "Form19", "Text3", "", "-2", "", kAllWays},
    {"DiameterRefusesLetters", "Form19", "Text5", "", "abc", "", kAllWays},
    {"DiameterRefusesASecondPoint", "Form19", "Text5", "2.", "5.5", "2.", kAllWays},
    {"DiameterTakesItsFirstLine", "Form19", "Text5", "2", ".5\r\n7", "2.5", kAllWays},
    // A "-" entered into a box that puts a typed "-" in front of its text
    // goes where typing puts it, with the beep of that move; a second one is
    // refused. Nothing that was not selected is lost.
    {"CentreMinusGoesInFront", "Form8", "Text1", "12", "-5\n", "-125", kAllWays, 1},
    {"CentreMinusBehindTheDigitsGoesInFront", "Form8", "Text1", "12", "5-", "-125", kAllWays, 1},
    {"CentreRefusesASecondMinus", "Form8", "Text1", "-12", "-5", "-12", kAllWays},
    {"CentreTakesANegativeNumberIntoAnEmptyBox", "Form8", "Text1", "", "-5", "-5", kAllWays},
    {"CentreRefusesLetters", "Form8", "Text1", "5", "abc", "5", kAllWays},
    {"HolesRefuseAPoint", "Form8", "Text4", "1", ".5", "1", kAllWays},
    // Ctrl+V in an axis label box is the window's Paste into the value box.
    {"AxisLabelTakesALabel", "Form8", "Text7", "", "Y-", "Y-", kAllButCtrlV},
    {"AxisLabelRefusesAThirdCharacter", "Form8", "Text7", "", "X+Y", "", kAllButCtrlV},
    // The lists one types in: the polygon's count, the sine plate's spacing.
    {"CountTakesDigits", "Form16", "Combo1", "", "12", "12", kAllWays},
    {"CountRefusesLetters", "Form16", "Combo1", "", "1a", "", kAllWays},
    {"SpacingTakesDecimals", "Form12", "Combo1", "", "2.5", "2.5", kAllWays},
    {"SpacingRefusesAMinus", "Form12", "Combo1", "", "-2", "", kAllWays},
    // The geometry workspace has no Paste command.
    {"CoordinateRefusesAnExponent", "Form17", "Text1", "", "1e5", "", kAllWays},
    {"CoordinateMinusGoesInFront", "Form17", "Text1", "12", "-5", "-125", kAllWays, 1},
    {"CoordinateRefusesASecondMinus", "Form17", "Text1", "-1.5", "-2", "-1.5", kAllWays},
    {"RightTriangleSideRefusesLetters", "Form1", "Text1", "5", "3x", "5", kAllWays},
    // A text the program writes goes in whole only where it becomes the
    // box's whole text: beside the box's own digits its characters are
    // judged as typed there, and what they make is no copied value.
    {"AngleRefusesAnAngleAfterItsDigits", "Form2", "Text1", "7", "34\u00B0  3'  20.8719\"", "7", kAllWays},
    {"AngleRefusesDegreesAfterItsDigits", "Form12", "Text1", "1", "5\u00B0", "1", kAllWays},
    {"SizeRefusesAnExponentAfterItsDigits", "Form16", "Text1", "1", "E-05", "1", kAllWays},
    // The program writes no exponent beyond the range of numbers, and a box
    // takes none: past the largest number, or below the smallest.
    {"SizeRefusesAnExponentPastTheLargestNumber", "Form16", "Text1", "", "1E+400", "", kAllWays},
    {"SizeRefusesAnExponentBelowTheSmallestNumber", "Form16", "Text1", "", "1E-400", "", kAllWays},
    {"SizeTakesTheLargestExponentItWrites", "Form16", "Text1", "", " 1.7976931348623E+308", "1.7976931348623E+308",
     kAllWays},
    {"CentreRefusesANegativeExponentPastTheLargestNumber", "Form8", "Text1", "", "-1.8E+308", "", kAllWays},
};

struct EntryParam {
  const EntryCase* entry;
  Way way;
};

std::vector<EntryParam> EntryParams() {
  std::vector<EntryParam> out;
  for (const EntryCase& c : kEntryCases)
    for (Way way : c.ways) out.push_back({&c, way});
  return out;
}

void PrintTo(const EntryParam& p, std::ostream* os) { *os << p.entry->name << " by " << WayName(p.way); }

class TextEntry : public testing::TestWithParam<EntryParam> {};

TEST_P(TextEntry, PassesTheBoxsRule) {
  const EntryCase& c = *GetParam().entry;
  const Way way = GetParam().way;
  if (!PlatformHas(way)) GTEST_SKIP() << "this platform has no X11 selection";
  QWidget* box = BoxHolding(c.window, c.box, QString::fromUtf8(c.before));
  ASSERT_NE(box, nullptr);
  Messages().Clear();
  const bool refused = QString::fromUtf8(c.after) == QString::fromUtf8(c.before);
  if (way == Way::Drop) {
    // A drag is answered while it hovers as its drop will be: one the box
    // refuses is never dropped, and so never beeps.
    const DragAnswers answers = DropAtEnd(box, QString::fromUtf8(c.inserted));
    EXPECT_EQ(answers.hovering == Qt::IgnoreAction, refused);
    EXPECT_EQ(answers.dropped, answers.hovering);
  } else {
    EnterBy(way, box, QString::fromUtf8(c.inserted));
  }
  EXPECT_EQ(LineEditOf(box)->text(), QString::fromUtf8(c.after));
  EXPECT_EQ(Messages().beeps, c.beeps >= 0 ? c.beeps : refused && way != Way::Drop ? 1 : 0);
  EXPECT_TRUE(Messages().shown.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, TextEntry, testing::ValuesIn(EntryParams()),
                         [](const testing::TestParamInfo<EntryParam>& info) {
                           return std::string(info.param.entry->window) + "_" + info.param.entry->name + "_" +
                                  WayName(info.param.way);
                         });

// A text dragged from a program that offers to move it, or to copy it as
// well. The source removes its text when the box answers a move, hovering
// or at the drop: a box moves a text only when it takes the whole of it.
struct DragCase {
  const char* name;
  const char* dragged;
  Qt::DropActions offered;
  Qt::DropAction answer;  // while hovering, and at the drop
  const char* after;      // the box, which held "125"
};

const DragCase kDragCases[] = {
    {"RefusedTextIsRefusedHovering", "abc", Qt::MoveAction, Qt::IgnoreAction, "125"},
    {"TextTakenInPartIsNoMove", "8\n9", Qt::MoveAction, Qt::IgnoreAction, "125"},
    {"TextTakenInPartIsCopied", "8\n9", Qt::CopyAction | Qt::MoveAction, Qt::CopyAction, "1258"},
    {"TextTakenWholeIsMoved", "4", Qt::MoveAction, Qt::MoveAction, "1254"},
    {"TextTakenWholeIsCopiedWhereTheSourceOffersIt", "4", Qt::CopyAction | Qt::MoveAction, Qt::CopyAction, "1254"},
};

void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class DraggedText : public testing::TestWithParam<DragCase> {};

TEST_P(DraggedText, IsMovedOnlyWhenTakenWhole) {
  const DragCase& c = GetParam();
  QWidget* box = BoxHolding("Form1", "Text1", QStringLiteral("125"));
  ASSERT_NE(box, nullptr);
  const DragAnswers answers = DropAtEnd(box, QString::fromLatin1(c.dragged), c.offered);
  EXPECT_EQ(answers.hovering, c.answer);
  EXPECT_EQ(answers.dropped, c.answer);
  EXPECT_EQ(LineEditOf(box)->text(), QString::fromLatin1(c.after));
}

INSTANTIATE_TEST_SUITE_P(RightTriangle, DraggedText, testing::ValuesIn(kDragCases),
                         [](const testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

// A text dragged from another program and dropped on a box, or pasted from
// the X11 selection by the middle button, goes in where the pointer puts it,
// as Ctrl+V with the caret there puts it, at every place before, between and
// after the box's characters, the pointer moved by the X server. The answer
// the source of a drag saw while it hovered there is what the drop did. The
// window is not active while a drag goes on (the press that began it went
// to the source), nor where the middle button comes from another program;
// otherwise another box of the window has the focus.
struct PointedCase {
  const char* window;
  const char* box;
  const char* holds;    // as the program writes it
  const char* entered;  // dragged, or the X11 selection
  const char* offered;  // by the source of a drag
  bool clicked;         // pasted by the middle button too
};

struct PointedParam {
  const PointedCase* entry;
  Way way;                  // a drop, or the X11 selection
  bool fromAnotherProgram;  // which has the focus until then
};

std::string PointedName(const PointedParam& p) {
  return WayName(p.way) + (p.way == Way::Drop ? "" : p.fromAnotherProgram ? "FromAnotherProgram" : "InTheWindow");
}

void PrintTo(const PointedParam& p, std::ostream* os) {
  *os << p.entry->window << " " << p.entry->box << " holding \"" << p.entry->holds << "\", \"" << p.entry->entered
      << "\" by " << PointedName(p);
}

// The points of a box to drop or click on, at half its height: its first and
// last pixel, and the middle of the pixels that put the caret at each place
// of its text.
QList<QPoint> PointsOf(QLineEdit* edit) {
  const int y = edit->height() / 2;
  QList<QPoint> points{QPoint(0, y)};
  int from = 0;
  for (int x = 1; x <= edit->width(); ++x) {
    if (x < edit->width() && edit->cursorPositionAt(QPoint(x, y)) == edit->cursorPositionAt(QPoint(from, y))) continue;
    points << QPoint((from + x - 1) / 2, y);
    from = x;
  }
  points << QPoint(edit->width() - 1, y);
  return points;
}

// Another box of the window, which the focus may go to.
QLineEdit* AnotherBox(QLineEdit* edit) {
  for (QLineEdit* other : edit->window()->findChildren<QLineEdit*>())
    if (other != edit && other->isVisible() && other->isEnabled() && (other->focusPolicy() & Qt::ClickFocus))
      return other;
  return nullptr;
}

class PointedText : public testing::TestWithParam<PointedParam> {};

TEST_P(PointedText, GoesInWhereCtrlVAtThatPlacePutsIt) {
  const PointedCase& c = *GetParam().entry;
  const Way way = GetParam().way;
  if (const QString missing = XPointerMissing(); !missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
  const QString holds = QString::fromLatin1(c.holds);
  const QString entered = QString::fromLatin1(c.entered);
  QWidget* box = BoxHolding(c.window, c.box, holds);
  ASSERT_NE(box, nullptr);
  QLineEdit* edit = LineEditOf(box);
  QSet<int> places;
  for (const QPoint at : PointsOf(edit)) {
    Write(box, holds);
    const int place = edit->cursorPositionAt(at);
    places << place;
    SCOPED_TRACE(testing::Message() << "at x " << at.x() << ", before character " << place);
    // By Ctrl+V with the caret there, in the active window.
    box->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(box->window()));
    box->setFocus();
    QApplication::processEvents();  // the box's selection on focus
    edit->setCursorPosition(place);
    QGuiApplication::clipboard()->setText(entered);
    Messages().Clear();
    PressKey(box, Qt::Key_V, Qt::ControlModifier);
    const QString pasted = edit->text();
    const bool taken = pasted != holds;
    const int pasteBeeps = Messages().beeps;
    Write(box, holds);
    Messages().Clear();
    if (way == Way::Drop) {
      // While it hovers there, the box shows the caret where it would go in.
      int caretWhileHovering = -1;
      const ForeignDrag drop =
          DragFromAnotherProgram(edit, at, entered, c.offered, [&] { caretWhileHovering = edit->cursorPosition(); });
      ASSERT_TRUE(drop.failure.isEmpty()) << drop.failure.toStdString();
      EXPECT_EQ(caretWhileHovering, place);
      const Qt::DropAction answer = !taken                                  ? Qt::IgnoreAction
                                    : QByteArray(c.offered).contains("copy") ? Qt::CopyAction
                                                                             : Qt::MoveAction;
      EXPECT_EQ(drop.ended, answer);
      // A drag the box refuses is refused while it hovers, and never dropped.
      EXPECT_EQ(drop.drops, taken ? 1 : 0);
      EXPECT_EQ(Messages().beeps, taken ? pasteBeeps : 0);
    } else {
      QGuiApplication::clipboard()->setText(entered, QClipboard::Selection);
      QLineEdit* other = AnotherBox(edit);
      ASSERT_NE(other, nullptr);
      other->setFocus();
      QApplication::processEvents();
      const QString failure = MiddleClick(edit, at, GetParam().fromAnotherProgram);
      ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
      EXPECT_EQ(Messages().beeps, pasteBeeps);
    }
    EXPECT_EQ(edit->text(), pasted);
    EXPECT_TRUE(Messages().shown.isEmpty());
  }
  EXPECT_EQ(places.size(), holds.size() + 1) << "not every place of the text was pointed at";
}

const PointedCase kPointedCases[] = {
    {"Form1", "Text1", "12", "5", "copy", true},
    {"Form1", "Text2", "12", "5", "copy,move", false},
    {"Form2", "Text2", "12", "5", "copy", false},
    {"Form8", "Text1", "12", "5", "copy", false},
    {"Form12", "Text1", "12", "5", "copy", false},
    {"Form16", "Text1", "12", "5", "copy", false},
    {"Form19", "Text4", "12", "5", "copy", false},
    {"Form17", "Text3", "12", "5", "copy", true},
    // The polygon's list of sides (up to 36).
    {"Form16", "Combo1", "1", "2", "copy", true},
    // A feed range takes a second "." only after its "-": the place decides,
    // and a source that offers only to move its text keeps it where it is
    // refused.
    {"Form19", "Text2", ".1-2", ".5", "move", true},
};

std::vector<PointedParam> PointedParams() {
  std::vector<PointedParam> out;
  for (const PointedCase& c : kPointedCases) {
    out.push_back({&c, Way::Drop, true});
    if (!c.clicked) continue;
    for (bool fromAnotherProgram : {true, false}) out.push_back({&c, Way::Selection, fromAnotherProgram});
  }
  return out;
}

// The cases (named *_XPointer) run under a virtual X server with the test
// TextEntry.XPointerUnderAVirtualXServer.
INSTANTIATE_TEST_SUITE_P(EveryCalculator, PointedText, testing::ValuesIn(PointedParams()),
                         [](const testing::TestParamInfo<PointedParam>& info) {
                           return std::string(info.param.entry->window) + "_" + info.param.entry->box + "_" +
                                  PointedName(info.param) + "_XPointer";
                         });

// A text longer than the box holds (a line edit holds 32,767 characters) is
// refused whole by every way in, never cut to what fits: the source of a
// drag keeps it, even where it offers only to move it. The longest text
// the box holds goes in whole, and a drag of it is moved.
struct LongTextCase {
  const char* window;
  const char* box;
  Way way;
};

void PrintTo(const LongTextCase& c, std::ostream* os) { *os << c.window << " " << c.box << " by " << WayName(c.way); }

class LongText : public testing::TestWithParam<LongTextCase> {};

TEST_P(LongText, IsRefusedWhenLongerThanTheBoxHolds) {
  const LongTextCase& c = GetParam();
  if (!PlatformHas(c.way)) GTEST_SKIP() << "this platform has no X11 selection";
  QWidget* box = BoxHolding(c.window, c.box, QString());
  ASSERT_NE(box, nullptr);
  QLineEdit* edit = LineEditOf(box);
  const auto enter = [&](const QString& text) {
    if (c.way != Way::Drop) {
      EnterBy(c.way, box, text);
      return Qt::IgnoreAction;
    }
    const DragAnswers answers = DropAtEnd(box, text, Qt::MoveAction);
    EXPECT_EQ(answers.dropped, answers.hovering);
    return answers.hovering;
  };
  Messages().Clear();
  const Qt::DropAction tooLong = enter(QString(edit->maxLength() + 1, QLatin1Char('1')));
  EXPECT_EQ(tooLong, Qt::IgnoreAction);
  EXPECT_TRUE(edit->text().isEmpty()) << edit->text().size() << " characters taken";
  EXPECT_EQ(Messages().beeps, c.way == Way::Drop ? 0 : 1);

  Messages().Clear();
  const QString longest(edit->maxLength(), QLatin1Char('1'));
  const Qt::DropAction fits = enter(longest);
  if (c.way == Way::Drop) {
    EXPECT_EQ(fits, Qt::MoveAction);
  }
  EXPECT_TRUE(edit->text() == longest) << edit->text().size() << " characters taken";
  EXPECT_EQ(Messages().beeps, 0);
}

std::vector<LongTextCase> LongTextCases() {
  std::vector<LongTextCase> out;
  // An angle box, a number box and a name box, with Ctrl+V the window's
  // Paste or the box's own.
  for (const auto& [window, box] : {std::pair{"Form12", "Text1"}, {"Form1", "Text2"}, {"Form19", "Text17"}})
    for (Way way : kAllWays) out.push_back({window, box, way});
  return out;
}

INSTANTIATE_TEST_SUITE_P(EveryWay, LongText, testing::ValuesIn(LongTextCases()),
                         [](const testing::TestParamInfo<LongTextCase>& info) {
                           return std::string(info.param.window) + "_" + info.param.box + "_" +
                                  WayName(info.param.way);
                         });

// Ctrl+V pastes where the caret is while it stands in a list one types in,
// under the list's rule, and leaves the box of the window's Paste as it was.
// With the focus on a control that takes no paste (a check box, an axis
// label) it is the window's Paste into the box last focused, over its whole
// text.
struct PasteKeyCase {
  const char* window;
  const char* focused;  // the control with the focus when the key comes
  const char* box;      // the box of the window's Paste, holding "45"
  bool intoFocused;     // the paste goes into the focused list
  const char* boxAfter = "45";  // the box afterwards (a new count empties the polygon's dimension)
};

void PrintTo(const PasteKeyCase& c, std::ostream* os) { *os << c.window << " " << c.focused; }

class PasteKey : public testing::TestWithParam<PasteKeyCase> {};

TEST_P(PasteKey, GoesWhereTheFocusIs) {
  const PasteKeyCase& c = GetParam();
  CalcWindow* form = ShowActive(c.window);
  ASSERT_NE(form, nullptr);
  QLineEdit* box = Box(form, c.box);
  auto* focused = Find<QWidget>(form, c.focused);
  ASSERT_TRUE(box && focused);
  Retype(box, QStringLiteral("45"));
  ASSERT_EQ(Program().focusedBox, QString::fromLatin1(c.box));
  QLineEdit* list = LineEditOf(focused);
  const QString listText = c.intoFocused ? list->text() : QString();
  if (c.intoFocused) {
    // Into the list by the mouse, its text then selected by Ctrl+A.
    QTest::mouseClick(list, Qt::LeftButton);
    PressKey(form, Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(list->selectedText(), listText);
  } else {
    focused->setFocus(Qt::TabFocusReason);
  }
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), focused);
  QGuiApplication::clipboard()->setText(QStringLiteral("4"));
  Messages().Clear();
  PressKey(form, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(box->text(), c.intoFocused ? QString::fromLatin1(c.boxAfter) : QStringLiteral("4"));
  if (!c.intoFocused) return;
  EXPECT_EQ(list->text(), QStringLiteral("4"));
  EXPECT_EQ(Messages().beeps, 0);
  // What the list's keys refuse, it refuses pasted: a beep, nothing changes.
  ASSERT_EQ(QApplication::focusWidget(), focused);
  QGuiApplication::clipboard()->setText(QStringLiteral("x"));
  PressKey(form, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(list->text(), QStringLiteral("4"));
  EXPECT_EQ(box->text(), QString::fromLatin1(c.boxAfter));
  EXPECT_EQ(Messages().beeps, 1);
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, PasteKey,
                         testing::Values(PasteKeyCase{"Form12", "Combo1", "Text1", true},
                                         PasteKeyCase{"Form16", "Combo1", "Text1", true, ""},
                                         PasteKeyCase{"Form12", "Check1", "Text1", false},
                                         PasteKeyCase{"Form8", "Check1", "Text1", false},
                                         PasteKeyCase{"Form8", "Text7", "Text1", false}),
                         [](const testing::TestParamInfo<PasteKeyCase>& info) {
                           return std::string(info.param.window) + "_" + info.param.focused;
                         });

// A paste at the caret, or a drop, is one step of the box's undo, as the
// line edit's own paste is: Ctrl+Z takes back the paste and leaves what was
// typed before it, and a key typed after it is a step of its own.
struct UndoCase {
  const char* name;
  const char* window;
  const char* box;
  const char* typed;
  const char* pasted;
  const char* after;  // `typed`, then `pasted`
  const char* then;   // typed after the paste; none where it would pass the box's limit
  bool emptied = false;  // `typed` selected and taken away by Backspace before the paste
};

const UndoCase kUndoCases[] = {
    {"BoltCircleDiameter", "Form8", "Text3", "12", "5", "125", "7"},
    {"BoltCircleCentreMinus", "Form8", "Text1", "12", "-5", "-125", "7"},
    {"SineSpacingList", "Form12", "Combo1", "12", "5", "125", "7"},
    {"PolygonCountList", "Form16", "Combo1", "1", "2", "12", nullptr},  // up to 36 sides
    {"RightTriangleSideJustEmptied", "Form1", "Text1", "15", "7", "7", "8", true},
};

struct UndoParam {
  const UndoCase* undo;
  Way way;
};

void PrintTo(const UndoParam& p, std::ostream* os) { *os << p.undo->name << " by " << WayName(p.way); }

std::vector<UndoParam> UndoParams() {
  std::vector<UndoParam> out;
  for (const UndoCase& c : kUndoCases)
    for (Way way : {Way::CtrlV, Way::ShiftInsert, Way::ContextMenu, Way::Drop, Way::Selection})
      out.push_back({&c, way});
  return out;
}

class PastedUndo : public testing::TestWithParam<UndoParam> {};

TEST_P(PastedUndo, IsAStepOfItsOwn) {
  const UndoCase& c = *GetParam().undo;
  const Way way = GetParam().way;
  if (!PlatformHas(way)) GTEST_SKIP() << "this platform has no X11 selection";
  QWidget* box = BoxHolding(c.window, c.box, QString());
  ASSERT_NE(box, nullptr);
  QLineEdit* edit = LineEditOf(box);
  // Into the box, and once its text is selected there, typing.
  box->setFocus();
  QApplication::processEvents();
  QTest::keyClicks(box, QString::fromLatin1(c.typed));
  const QString before = c.emptied ? QString() : QString::fromLatin1(c.typed);
  if (c.emptied) {
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Backspace);
    ASSERT_EQ(edit->text(), QString());
  }
  EnterBy(way, box, QString::fromLatin1(c.pasted));
  ASSERT_EQ(edit->text(), QString::fromLatin1(c.after));
  auto undo = [box] {
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
  };
  undo();
  EXPECT_EQ(edit->text(), before);
  if (c.emptied) {
    // The Backspace is a step of its own too.
    undo();
    EXPECT_EQ(edit->text(), QString::fromLatin1(c.typed));
    edit->redo();
    ASSERT_EQ(edit->text(), before);
  }
  edit->redo();
  EXPECT_EQ(edit->text(), QString::fromLatin1(c.after));
  if (!c.then) return;
  QTest::keyClicks(box, QString::fromLatin1(c.then));
  ASSERT_EQ(edit->text(), QString::fromLatin1(c.after) + QString::fromLatin1(c.then));
  undo();
  EXPECT_EQ(edit->text(), QString::fromLatin1(c.after));
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, PastedUndo, testing::ValuesIn(UndoParams()),
                         [](const testing::TestParamInfo<UndoParam>& info) {
                           return std::string(info.param.undo->window) + "_" + info.param.undo->name + "_" +
                                  WayName(info.param.way);
                         });

// Edit > Paste, chosen with the mouse, puts the clipboard's first line in
// place of the focused box's whole text as one step of the box's undo, as
// Ctrl+V does: one Ctrl+Z gives back what the box held, an empty box
// included, and Ctrl+Y the paste again.
struct MenuPasteCase {
  const char* name;
  const char* window;
  const char* box;
  const char* typed;  // into the box before the paste
  const char* clipboard;
  const char* after;
};

void PrintTo(const MenuPasteCase& c, std::ostream* os) { *os << c.name; }

class MenuPaste : public testing::TestWithParam<MenuPasteCase> {};

TEST_P(MenuPaste, IsOneStepOfTheBoxsUndo) {
  const MenuPasteCase& c = GetParam();
  CalcWindow* form = ShowActive(c.window);
  ASSERT_NE(form, nullptr);
  QLineEdit* box = Box(form, c.box);
  ASSERT_NE(box, nullptr);
  QTest::mouseClick(box, Qt::LeftButton);
  QTest::keyClicks(box, QString::fromLatin1(c.typed));
  ASSERT_EQ(box->text(), QString::fromLatin1(c.typed));
  QGuiApplication::clipboard()->setText(QString::fromLatin1(c.clipboard));

  QMenuBar* bar = form->menuBar();
  QMenu* edit = form->MenuNamed(QStringLiteral("Edit"));
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(edit->menuAction()).center());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(edit));
  QAction* paste = Item(form, "Paste");
  ASSERT_TRUE(paste->isEnabled());
  QTest::mouseClick(edit, Qt::LeftButton, {}, edit->actionGeometry(paste).center());
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), box);
  EXPECT_EQ(box->text(), QString::fromLatin1(c.after));

  QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(box->text(), QString::fromLatin1(c.typed));
  QTest::keyClick(box, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(box->text(), QString::fromLatin1(c.after));
}

INSTANTIATE_TEST_SUITE_P(
    EveryWindow, MenuPaste,
    testing::Values(MenuPasteCase{"SinePlateAngleEmpty", "Form12", "Text1", "", "30", "30"},
                    MenuPasteCase{"RightTriangleSideEmpty", "Form1", "Text1", "", "5", "5"},
                    MenuPasteCase{"BoltCircleDiameterEmpty", "Form8", "Text3", "", "10", "10"},
                    MenuPasteCase{"ObliqueTriangleAngleEmpty", "Form2", "Text1", "", "60", "60"},
                    // Over a typed text: its first line; a "-" behind the
                    // digits goes in front, as typed.
                    MenuPasteCase{"RightTriangleSideTyped", "Form1", "Text2", "12", "3.5\r\n7", "3.5"},
                    MenuPasteCase{"BoltCircleCentreMinusTyped", "Form8", "Text1", "12", "5-", "-5"}),
    [](const testing::TestParamInfo<MenuPasteCase>& info) { return std::string(info.param.name); });

// Values carried from one calculator to another: a value box's text copied
// by the window's Copy, then put into an input box of another window by
// every way in. A box takes what its reader reads, and Calculate then gives
// what the same value typed gives.
enum class Kind { SignPosition, Plain, Exponent, DegreesMinutesSeconds };

std::string KindName(Kind kind) {
  switch (kind) {
    case Kind::SignPosition:
      return "SignPosition";
    case Kind::Plain:
      return "Plain";
    case Kind::Exponent:
      return "Exponent";
    case Kind::DegreesMinutesSeconds:
      return "DegreesMinutesSeconds";
  }
  return "?";
}

// Copies the focused value box of `form` by the window's Copy.
QString CopyValueBox(CalcWindow* form, const char* box) {
  Box(form, box)->setFocus();
  QApplication::processEvents();
  QGuiApplication::clipboard()->clear();
  Trigger(form, "Copy");
  return QGuiApplication::clipboard()->text();
}

// A value of each kind, as the program writes it into a value box.
QString CopiedText(Kind kind) {
  if (kind == Kind::Plain) {
    CalcWindow* polygon = ShowActive("Form16");
    Choose(polygon, "Combo1", QStringLiteral("6"));
    Retype(Box(polygon, "Text1"), QStringLiteral("2"));
    Click(polygon, "Command1");
    return CopyValueBox(polygon, "Text2");
  }
  CalcWindow* right = ShowActive("Form1");
  if (kind == Kind::SignPosition) {
    Choose(right, "Combo1", QStringLiteral("Side c and side a"));
    Retype(Box(right, "Text1"), QStringLiteral("10"));
    Retype(Box(right, "Text2"), QStringLiteral("6.3"));
  } else if (kind == Kind::Exponent) {
    Choose(right, "Combo1", QStringLiteral("Side c and side b"));
    Retype(Box(right, "Text1"), QStringLiteral("2000000000000000"));
    Retype(Box(right, "Text2"), QStringLiteral("1000000000000000"));
  } else {
    Choose(right, "Combo1", QStringLiteral("Side b and side a"));
    Retype(Box(right, "Text1"), QStringLiteral("7.25"));
    Retype(Box(right, "Text2"), QStringLiteral("3.5"));
    if (!Item(right, "DIDMS")->isChecked()) Trigger(right, "DIDMS");
  }
  Click(right, "Command1");
  const QString copied = CopyValueBox(right, kind == Kind::SignPosition ? "Text7"
                                             : kind == Kind::Exponent   ? "Text8"
                                                                        : "Text4");
  if (Item(right, "DIDMS")->isChecked()) Trigger(right, "DIDMS");
  return copied;
}

// What each kind reads as, typed.
QString TypedValue(Kind kind) {
  switch (kind) {
    case Kind::SignPosition:
      return QStringLiteral("7.766");
    case Kind::Plain:
      return QStringLiteral("2.3094");
    case Kind::Exponent:
      return QStringLiteral("1732050807568880");
    case Kind::DegreesMinutesSeconds:
      break;  // the text Calculate writes in its place
  }
  return {};
}

struct CarryTarget {
  const char* window;
  const char* box;
  const char* caseText;  // the case or count list's choice, when any
  std::vector<std::pair<const char*, const char*>> others;
  bool angle;  // the box holds an angle
  bool point;  // the box takes a point
};

const CarryTarget kCarryTargets[] = {
    {"Form1", "Text1", "Side c and side b", {{"Text2", "3"}}, false, true},
    {"Form1", "Text2", "Angle B and side c", {{"Text1", "10"}}, true, true},
    {"Form2", "Text2", "Angle C, side a, side b", {{"Text1", "60"}, {"Text3", "10"}}, false, true},
    {"Form2", "Text1", "Angle C, side a, side b", {{"Text2", "10"}, {"Text3", "10"}}, true, true},
    {"Form8", "Text3", nullptr, {{"Text1", "0"}, {"Text2", "0"}, {"Text4", "8"}, {"Text5", "0"}}, false, true},
    {"Form8", "Text5", nullptr, {{"Text1", "0"}, {"Text2", "0"}, {"Text3", "10"}, {"Text4", "8"}}, true, true},
    {"Form12", "Text1", nullptr, {}, true, true},
    {"Form16", "Text1", "6", {}, false, true},
    {"Form16", "Combo1", nullptr, {{"Text1", "2"}}, false, false},
    {"Form19", "Text5", nullptr, {{"Text3", "400"}, {"Text4", ".004"}, {"Text6", "2"}}, false, true},
};

struct CarryParam {
  Kind kind;
  const CarryTarget* target;
  Way way;
};

void PrintTo(const CarryParam& p, std::ostream* os) {
  *os << KindName(p.kind) << " into " << p.target->window << " " << p.target->box << " by " << WayName(p.way);
}

// What a window shows after a calculation, but the box the value went into:
// its computed boxes, labels, status panes and report, and the messages.
// Where the window shows the given value as it was written or as the
// reference typed it, it stands as "<value>".
QStringList Shown(CalcWindow* form, QWidget* except, const QStringList& values) {
  QStringList shown;
  for (QLineEdit* box : form->findChildren<QLineEdit*>())
    if (box != LineEditOf(except) && box->isVisible()) shown << box->objectName() + QLatin1Char('=') + box->text();
  for (QLabel* label : form->findChildren<QLabel*>())
    if (label->isVisible()) shown << label->text();
  for (QPlainTextEdit* report : form->findChildren<QPlainTextEdit*>()) shown << report->toPlainText();
  for (const Message& m : Messages().shown) shown << QStringLiteral("message: ") + m.text;
  for (const QString& value : values) shown.replaceInStrings(value, QStringLiteral("<value>"));
  return shown;
}

class CarriedValue : public testing::TestWithParam<CarryParam> {};

TEST_P(CarriedValue, IsTakenWhereItsReaderReadsIt) {
  const CarryParam& p = GetParam();
  const CarryTarget& t = *p.target;
  if (!PlatformHas(p.way)) GTEST_SKIP() << "this platform has no X11 selection";
  const QString copied = CopiedText(p.kind);
  ASSERT_FALSE(copied.isEmpty());
  const bool taken = p.kind == Kind::DegreesMinutesSeconds ? t.angle : t.point;

  CalcWindow* form = ShowActive(t.window);
  ASSERT_NE(form, nullptr);
  if (t.caseText) Choose(form, "Combo1", QString::fromLatin1(t.caseText));
  for (const auto& [name, text] : t.others) Write(Find<QWidget>(form, name), QString::fromLatin1(text));
  auto* box = Find<QWidget>(form, t.box);
  ASSERT_NE(box, nullptr);
  Write(box, QString());
  Messages().Clear();
  EnterBy(p.way, box, copied);
  EXPECT_EQ(LineEditOf(box)->text(), taken ? copied.trimmed() : QString()) << "copied " << copied.toStdString();
  // A drag the box refuses is refused while it hovers, and never dropped.
  EXPECT_EQ(Messages().beeps, taken || p.way == Way::Drop ? 0 : 1);
  if (!taken) return;

  // Calculate reads the value the text shows: the same as the value typed.
  Messages().Clear();
  Click(form, "Command1");
  QString typed = TypedValue(p.kind);
  if (p.kind == Kind::DegreesMinutesSeconds) {
    // The angle text becomes its decimal degrees in the box: 64 + 13/60 +
    // 50.4206/3600, as a sign-position text.
    typed = LineEditOf(box)->text();
    EXPECT_EQ(typed, QStringLiteral(" 64.2306723888889"));
  }
  const QStringList values = {copied.trimmed(), typed};
  const QStringList pasted = Shown(form, box, values);
  Write(box, typed);
  Messages().Clear();
  Click(form, "Command1");
  EXPECT_EQ(pasted, Shown(form, box, values));
}

std::vector<CarryParam> CarryParams() {
  std::vector<CarryParam> out;
  for (Kind kind : {Kind::SignPosition, Kind::Plain, Kind::Exponent, Kind::DegreesMinutesSeconds})
    for (const CarryTarget& t : kCarryTargets)
      for (Way way : kAllWays) out.push_back({kind, &t, way});
  return out;
}

INSTANTIATE_TEST_SUITE_P(BetweenWindows, CarriedValue, testing::ValuesIn(CarryParams()),
                         [](const testing::TestParamInfo<CarryParam>& info) {
                           return KindName(info.param.kind) + "_" + info.param.target->window + "_" +
                                  info.param.target->box + "_" + WayName(info.param.way);
                         });

// A key pressed with Alt, AltGr or Meta that reaches a number box as a
// character (no menu item of the window has it) passes the box's rule as the
// key alone does.
struct ModifiedKeyCase {
  const char* window;
  const char* box;
};

void PrintTo(const ModifiedKeyCase& c, std::ostream* os) { *os << c.window << " " << c.box; }

class ModifiedKeys : public testing::TestWithParam<ModifiedKeyCase> {};

TEST_P(ModifiedKeys, PassTheBoxsRule) {
  CalcWindow* form = ShowActive(GetParam().window);
  ASSERT_NE(form, nullptr);
  auto* box = Find<QWidget>(form, GetParam().box);
  ASSERT_NE(box, nullptr);
  QWindow* window = form->windowHandle();
  const Qt::KeyboardModifiers held[] = {Qt::AltModifier, Qt::MetaModifier, Qt::AltModifier | Qt::ControlModifier,
                                        Qt::GroupSwitchModifier};
  for (Qt::KeyboardModifiers modifiers : held) {
    Write(box, QStringLiteral("1"));
    box->setFocus();
    QApplication::processEvents();
    LineEditOf(box)->end(false);
    Messages().Clear();
    for (char key : {'z', 'q'}) QTest::keyClick(window, key, modifiers);
    EXPECT_EQ(LineEditOf(box)->text(), QStringLiteral("1")) << "modifiers " << modifiers.toInt();
    EXPECT_EQ(Messages().beeps, 2);
    // The digits a layout types with these keys go in.
    QTest::keyClick(window, '2', modifiers);
    EXPECT_EQ(LineEditOf(box)->text(), QStringLiteral("12")) << "modifiers " << modifiers.toInt();
  }
  // A "." typed with AltGr goes in where the box takes one.
  if (GetParam().box != std::string("Combo1")) {
    QTest::keyClick(window, '.', Qt::GroupSwitchModifier);
    EXPECT_EQ(LineEditOf(box)->text(), QStringLiteral("12."));
  }
}

INSTANTIATE_TEST_SUITE_P(NumberBoxes, ModifiedKeys,
                         testing::Values(ModifiedKeyCase{"Form16", "Text1"}, ModifiedKeyCase{"Form16", "Combo1"},
                                         ModifiedKeyCase{"Form1", "Text1"}, ModifiedKeyCase{"Form8", "Text5"},
                                         ModifiedKeyCase{"Form12", "Text1"}, ModifiedKeyCase{"Form19", "Text5"},
                                         ModifiedKeyCase{"Form17", "Text1"}),
                         [](const testing::TestParamInfo<ModifiedKeyCase>& info) {
                           return std::string(info.param.window) + "_" + info.param.box;
                         });

// The same keys in a list that opens to choose (no text is typed into it):
// they choose no item, and the window keeps what it holds. A menu's own
// letter still opens its menu.
struct ListKeyCase {
  const char* window;
  std::vector<std::pair<const char*, const char*>> picks;  // lists and items, the list under test last
  std::vector<std::pair<const char*, const char*>> boxes;  // texts typed after the picks
};

void PrintTo(const ListKeyCase& c, std::ostream* os) { *os << c.window << " " << c.picks.back().first; }

class ModifiedKeysInAList : public testing::TestWithParam<ListKeyCase> {};

TEST_P(ModifiedKeysInAList, ChooseNoItem) {
  const ListKeyCase& c = GetParam();
  // Cutting data for the speeds and feeds lists: two items in each.
  ASSERT_TRUE(WriteBytes(QStringLiteral("Mill.dat"), "I_Drill!Tungsten@Steel#200-300$.001-.003%1.5^\r\n"
                                                     "I_Drill!Tungsten@Zinc#300-400$.002-.005%^\r\n"
                                                     "I_Drill!Vanadium@Steel#60-90$.002-.004%^\r\n"
                                                     "I_Ream!Tungsten@Steel#400-600$.003-.006%1^\r\n"));
  CalcWindow* form = ShowActive(c.window);
  ASSERT_NE(form, nullptr);
  for (const auto& [name, item] : c.picks) Pick(form, name, QString::fromLatin1(item));
  for (const auto& [name, text] : c.boxes) Retype(Box(form, name), QString::fromLatin1(text));
  auto* list = Find<QComboBox>(form, c.picks.back().first);
  ASSERT_NE(list, nullptr);
  const QString chosen = list->currentText();
  const auto boxTexts = [form] {
    QStringList texts;
    for (QLineEdit* box : form->findChildren<QLineEdit*>()) texts << box->objectName() + QLatin1Char('=') + box->text();
    return texts;
  };
  const QStringList before = boxTexts();
  // The first letters of the other items, which the list's search would
  // choose, but those of the window's menus and buttons.
  QString taken;
  for (QAction* menu : form->menuBar()->actions()) taken += QKeySequence::mnemonic(menu->text()).toString();
  for (QAbstractButton* button : form->findChildren<QAbstractButton*>())
    taken += QKeySequence::mnemonic(button->text()).toString();
  QList<char> letters;
  for (int i = 0; i < list->count(); ++i) {
    const QString item = list->itemText(i);
    if (i != list->currentIndex() && !item.isEmpty() && !taken.contains(item.at(0).toUpper()))
      letters << item.at(0).toLower().toLatin1();
  }
  ASSERT_FALSE(letters.isEmpty()) << "every item's letter is taken: " << taken.toStdString();
  list->setFocus();
  QApplication::processEvents();
  const Qt::KeyboardModifiers held[] = {Qt::AltModifier, Qt::MetaModifier, Qt::AltModifier | Qt::ControlModifier,
                                        Qt::GroupSwitchModifier};
  for (Qt::KeyboardModifiers modifiers : held) {
    for (char letter : letters) {
      Messages().Clear();
      QTest::keyClick(form->windowHandle(), letter, modifiers);
      EXPECT_EQ(list->currentText(), chosen) << "'" << letter << "' with modifiers " << modifiers.toInt();
      EXPECT_EQ(Messages().beeps, 1) << "'" << letter << "' with modifiers " << modifiers.toInt();
    }
  }
  EXPECT_EQ(boxTexts(), before);
  EXPECT_EQ(QApplication::focusWidget(), list);

  // Alt and the File menu's letter open that menu.
  QTest::keyClick(form->windowHandle(), Qt::Key_F, Qt::AltModifier);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr) << "no menu opened";
  EXPECT_EQ(menu->title(), QStringLiteral("&File"));
  menu->close();
}

INSTANTIATE_TEST_SUITE_P(
    EveryList, ModifiedKeysInAList,
    testing::Values(ListKeyCase{"Form1", {{"Combo1", "Angle B and side c"}}, {{"Text1", "10"}, {"Text2", "30"}}},
                    ListKeyCase{"Form2", {{"Combo1", "Angle C, side a, side b"}}, {{"Text1", "60"}, {"Text2", "10"}}},
                    ListKeyCase{"Form19", {{"Combo2", "Drill"}}, {}},
                    ListKeyCase{"Form19", {{"Combo2", "Drill"}, {"Combo3", "Tungsten"}}, {}},
                    ListKeyCase{"Form19", {{"Combo2", "Drill"}, {"Combo3", "Tungsten"}, {"Combo4", "Steel"}}, {}}),
    [](const testing::TestParamInfo<ListKeyCase>& info) {
      return std::string(info.param.window) + "_" + info.param.picks.back().first;
    });

// The keypad's decimal key, which types "," where the locale writes numbers
// with a decimal comma.
struct KeypadCase {
  const char* window;
  const char* box;
};

void PrintTo(const KeypadCase& c, std::ostream* os) { *os << c.window << " " << c.box; }

class KeypadPoint : public testing::TestWithParam<KeypadCase> {
 protected:
  void SetUp() override { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
  void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

TEST_P(KeypadPoint, TypesAPointWhereATypedCommaIsRefused) {
  CalcWindow* form = ShowActive(GetParam().window);
  ASSERT_NE(form, nullptr);
  auto* box = Find<QWidget>(form, GetParam().box);
  ASSERT_NE(box, nullptr);
  QWindow* window = form->windowHandle();
  box->setFocus();
  QApplication::processEvents();  // the box's selection on focus
  for (Qt::Key key : {Qt::Key_Comma, Qt::Key_Period}) {
    Write(box, QStringLiteral("5"));
    LineEditOf(box)->end(false);
    Messages().Clear();
    QTest::keyClick(window, key, Qt::KeypadModifier);
    QTest::keyClick(window, Qt::Key_5);
    EXPECT_EQ(LineEditOf(box)->text(), QStringLiteral("5.5")) << (key == Qt::Key_Comma ? "keypad ','" : "keypad '.'");
    EXPECT_EQ(Messages().beeps, 0);
  }
  // A "," typed on the main keyboard stays refused.
  Write(box, QStringLiteral("5"));
  LineEditOf(box)->end(false);
  QTest::keyClick(window, Qt::Key_Comma);
  EXPECT_EQ(LineEditOf(box)->text(), QStringLiteral("5"));
  EXPECT_EQ(Messages().beeps, 1);
}

INSTANTIATE_TEST_SUITE_P(EveryNumberBox, KeypadPoint,
                         testing::Values(KeypadCase{"Form19", "Text5"}, KeypadCase{"Form8", "Text1"},
                                         KeypadCase{"Form12", "Combo1"}, KeypadCase{"Form16", "Text1"},
                                         KeypadCase{"Form17", "Text1"}, KeypadCase{"Form1", "Text1"}),
                         [](const testing::TestParamInfo<KeypadCase>& info) {
                           return std::string(info.param.window) + "_" + info.param.box;
                         });

}  // namespace
}  // namespace corvalen::test
