// Text that enters a box by any way but typing passes the box's key rule,
// in every window: the paste keys (through the window's Paste command where
// it has one), the context menu, a drop, the X11 selection, an input method.
// And the keypad's decimal key types "." in a decimal-comma locale.
#include <gtest/gtest.h>

#include <QLocale>
#include <vector>

#include "shell/calc_window.h"
#include "tests/shell/shell_support.h"
#include "tests/support/test_env.h"
#include "tests/support/text_entry.h"
#include "tests/support/window_driver.h"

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

const std::vector<Way> kAllWays = {Way::CtrlV,     Way::ShiftInsert, Way::ContextMenu,
                                   Way::Drop,      Way::Selection,   Way::InputMethod};
// Where the window's Paste command takes Ctrl+V.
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
};

const EntryCase kEntryCases[] = {
    // The speeds and feeds window has no Paste command.
    {"NameEndsAtItsLineBreak", "Form19", "Text17", "", "Face\nMill", "Face", kAllWays},
    {"SpeedRangeRefusesASeparator", "Form19", "Text1", "", "800$900", "", kAllWays},
    {"SpeedRangeTakesARange", "Form19", "Text1", "", "800-900", "800-900", kAllWays},
    {"FeedRangeRefusesASeparator", "Form19", "Text2", "", ".004^.008", "", kAllWays},
    {"SpeedRefusesAMinus", "Form19", "Text3", "", "-2", "", kAllWays},
    {"DiameterRefusesLetters", "Form19", "Text5", "", "abc", "", kAllWays},
    {"DiameterRefusesASecondPoint", "Form19", "Text5", "2.", "5.5", "2.", kAllWays},
    {"DiameterTakesItsFirstLine", "Form19", "Text5", "2", ".5\r\n7", "2.5", kAllWays},
    // The bolt circle's Paste command replaces the whole text.
    {"CentreByThePasteCommand", "Form8", "Text1", "5", "-2\n", "-2", {Way::CtrlV}},
    {"CentreRefusesLettersByThePasteCommand", "Form8", "Text1", "5", "abc", "5", {Way::CtrlV}},
    {"HolesRefuseAPoint", "Form8", "Text4", "1", ".5", "1", kAllButCtrlV},
    {"AxisLabelTakesALabel", "Form8", "Text7", "", "Y-", "Y-", kAllButCtrlV},
    {"AxisLabelRefusesAThirdCharacter", "Form8", "Text7", "", "X+Y", "", kAllButCtrlV},
    // The polygon's count list.
    {"CountTakesDigits", "Form16", "Combo1", "", "12", "12", kAllButCtrlV},
    {"CountRefusesLetters", "Form16", "Combo1", "", "1a", "", kAllButCtrlV},
    // The geometry workspace has no Paste command.
    {"CoordinateRefusesAnExponent", "Form17", "Text1", "", "1e5", "", kAllWays},
    {"RightTriangleSideRefusesLetters", "Form1", "Text1", "5", "3x", "5", {Way::CtrlV}},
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
  CalcWindow* form = ShowActive(c.window);
  ASSERT_NE(form, nullptr);
  auto* box = Find<QWidget>(form, c.box);
  ASSERT_NE(box, nullptr);
  Write(box, QString::fromLatin1(c.before));
  Messages().Clear();
  EnterBy(way, box, QString::fromLatin1(c.inserted));
  EXPECT_EQ(LineEditOf(box)->text(), QString::fromLatin1(c.after));
  const bool refused = QString::fromLatin1(c.after) == QString::fromLatin1(c.before);
  EXPECT_EQ(Messages().beeps, refused ? 1 : 0);
  EXPECT_TRUE(Messages().shown.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, TextEntry, testing::ValuesIn(EntryParams()),
                         [](const testing::TestParamInfo<EntryParam>& info) {
                           return std::string(info.param.entry->window) + "_" + info.param.entry->name + "_" +
                                  WayName(info.param.way);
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
