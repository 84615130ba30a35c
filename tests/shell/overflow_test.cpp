// Values whose arithmetic passes the range of a number, typed into each box
// of every calculator that takes digits, the other boxes holding ordinary
// values: Calculate says so in one message and shows no result, or shows a
// result worked out within the range; the display and unit commands after
// it bring one message at most; and no text the user can see anywhere holds
// "inf" or "nan".
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <array>
#include <vector>

#include "geometry/workspace/form17.h"
#include "shell/calc_window.h"
#include "tests/shell/shell_support.h"
#include "tests/support/test_env.h"
#include "tests/support/window_driver.h"

namespace corvalen::test {
namespace {

// True when the control shows a result: a visible, non-empty text.
bool ShowsResult(QWidget* window, const char* name) {
  QWidget* w = Find<QWidget>(window, name);
  if (!w || !w->isVisibleTo(window)) return false;
  if (auto* box = qobject_cast<QLineEdit*>(w)) return !box->text().isEmpty();
  if (auto* label = qobject_cast<QLabel*>(w)) return !label->text().isEmpty();
  if (auto* report = qobject_cast<QPlainTextEdit*>(w)) return !report->toPlainText().isEmpty();
  return false;
}

// What each window shows its result in, and what it offers after a result:
// the display, unit and report commands.
struct WindowSpec {
  const char* window;
  bool (*showsResult)(CalcWindow*);
  std::vector<const char*> afterwards;
};

const WindowSpec kWindows[] = {
    {"Form1", [](CalcWindow* w) { return ShowsResult(w, "Panel1"); }, {"DIDMS", "Inches2Millimeters"}},
    {"Form2", [](CalcWindow* w) { return ShowsResult(w, "Panel1"); }, {"DIDMSO", "Inches2Millimeters"}},
    {"Form8", [](CalcWindow* w) { return ShowsResult(w, "Text6"); }, {"Inches2Millimeters"}},
    {"Form12", [](CalcWindow* w) { return ShowsResult(w, "Text3"); }, {"Inches2Millimeters"}},
    {"Form16", [](CalcWindow* w) { return ShowsResult(w, "Text2"); }, {"Inch2MM"}},
    {"Form19", [](CalcWindow* w) { return ShowsResult(w, "Text10"); }, {"ConvDat"}},
    // The workspace's result is the entity placed in its store.
    {"Form17", [](CalcWindow* w) { return static_cast<geometry::Form17*>(w)->Store().CheckStuff() > 0; },
     {"MM", "GeoRpt"}},
};

const WindowSpec& SpecOf(const char* window) {
  for (const WindowSpec& w : kWindows)
    if (qstrcmp(w.window, window) == 0) return w;
  return kWindows[0];
}

const char* const kRightOverflow =
    "These Values Are Not Valid For Calculating\rSolutions To A Right Triangle.\rError: OVERFLOW";
const char* const kRightNoSolution = "No Solution Exists For This Triangle.";
const char* const kObliqueOverflow =
    "These Values Are Not Valid For Calculating\rSolutions To An Oblique Triangle.\rError: OVERFLOW";
const char* const kObliqueRoot =
    "These Values Are Not Valid For Calculating\rSolutions To An Oblique Triangle.\rError: ILLEGAL FUNCTION CALL";
const char* const kObliqueNoSolution = "No Solution Exists for this Triangle.";
const char* const kBoltError = "An Unexpected Error Has Occured.\nTry Reducing the Number of Holes In The Circle.";
const char* const kSineOverflow =
    "These Values Are Not Valid For Calculating\rSolutions To A Sine Plate.\rError: OVERFLOW";
const char* const kSineAngle = "Angle Must Be 90 Degrees Or Less";
const char* const kPolygonOverflow =
    "These Values Are Not Valid For Calculating\rSolutions To A Polygon.\rError: OVERFLOW";
const char* const kSpeedsOverflow =
    "These Values Are Not Valid For Calculating\rSpeeds And Feeds.\rError: OVERFLOW";
const char* const kSpeedOutsideRange = "Chosen SFM/SMM Is Not Within The\r\nRange of 1000";

// The number of zeros after the 1: a square of the first passes the range
// of a number only just, the second passes it, the third is near its end.
constexpr std::array<int, 3> kZeros = {154, 200, 308};

struct OverflowCase {
  const char* name;
  const char* window;
  const char* caseText;  // the case list's choice, where the window has one
  std::vector<std::pair<const char*, const char*>> ordinary;  // boxes typed first, in order
  const char* box;                                            // the box given 1 and the zeros
  // The message of Calculate for each count of zeros; nullptr: solved.
  std::array<const char*, 3> message;
  const char* before = nullptr;  // a menu item or option that comes first
};

const OverflowCase kCases[] = {
    // The right triangle: a side, with the other side or the angle ordinary.
    {"Hypotenuse", "Form1", "Side c and side b", {{"Text2", "3"}}, "Text1", {nullptr, nullptr, kRightOverflow}},
    {"LegLongerThanHypotenuse", "Form1", "Side c and side b", {{"Text1", "5"}}, "Text2",
     {kRightNoSolution, kRightNoSolution, kRightNoSolution}},
    {"Legs", "Form1", "Side b and side a", {{"Text2", "4"}}, "Text1", {nullptr, nullptr, kRightOverflow}},
    {"HypotenuseAndAngle", "Form1", "Angle B and side c", {{"Text2", "30"}}, "Text1",
     {nullptr, kRightOverflow, kRightOverflow}},
    {"AngleB", "Form1", "Angle B and side c", {{"Text1", "5"}}, "Text2",
     {kRightNoSolution, kRightNoSolution, kRightNoSolution}},
    {"LegAndAngle", "Form1", "Angle A and side a", {{"Text2", "45"}}, "Text1",
     {nullptr, kRightOverflow, kRightOverflow}},
    // The oblique triangle.
    {"SideA", "Form2", "Side a, side b, side c", {{"Text2", "4"}, {"Text3", "5"}}, "Text1",
     {kObliqueRoot, kObliqueOverflow, kObliqueOverflow}},
    {"AngleA", "Form2", "Angle A, Angle B, side a", {{"Text2", "60"}, {"Text3", "5"}}, "Text1",
     {kObliqueNoSolution, kObliqueNoSolution, kObliqueNoSolution}},
    {"AngleB", "Form2", "Angle A, Angle B, side a", {{"Text1", "30"}, {"Text3", "5"}}, "Text2",
     {kObliqueNoSolution, kObliqueNoSolution, kObliqueNoSolution}},
    {"GivenSide", "Form2", "Angle A, Angle B, side a", {{"Text1", "30"}, {"Text2", "60"}}, "Text3",
     {nullptr, kObliqueOverflow, kObliqueOverflow}},
    // The bolt circle: centre 0, 0, diameter 10, 6 holes from 0 degrees.
    {"CentreX", "Form8", nullptr, {{"Text2", "0"}, {"Text3", "10"}, {"Text4", "6"}, {"Text5", "0"}}, "Text1",
     {nullptr, nullptr, nullptr}},
    {"CentreY", "Form8", nullptr, {{"Text1", "0"}, {"Text3", "10"}, {"Text4", "6"}, {"Text5", "0"}}, "Text2",
     {nullptr, nullptr, nullptr}},
    {"Diameter", "Form8", nullptr, {{"Text1", "0"}, {"Text2", "0"}, {"Text4", "6"}, {"Text5", "0"}}, "Text3",
     {nullptr, kBoltError, kBoltError}},
    {"Holes", "Form8", nullptr, {{"Text1", "0"}, {"Text2", "0"}, {"Text3", "10"}, {"Text5", "0"}}, "Text4",
     {kBoltError, kBoltError, kBoltError}},
    {"StartAngle", "Form8", nullptr, {{"Text1", "0"}, {"Text2", "0"}, {"Text3", "10"}, {"Text4", "6"}}, "Text5",
     {nullptr, nullptr, nullptr}},
    // The sine plate.
    {"Angle", "Form12", nullptr, {{"Combo1", "5"}}, "Text1", {kSineAngle, kSineAngle, kSineAngle}},
    {"CentreSpacing", "Form12", nullptr, {{"Text1", "30"}}, "Combo1", {nullptr, nullptr, kSineOverflow}},
    {"TopAngle", "Form12", nullptr, {{"Combo1", "5"}, {"Text1", "30"}}, "Text2", {kSineAngle, kSineAngle, kSineAngle},
     "Option2"},
    // The polygon: a hexagon across flats, the circle through its corners.
    // Its count takes no more than 36.
    {"Dimension", "Form16", nullptr, {}, "Text1", {nullptr, kPolygonOverflow, kPolygonOverflow}},
    // Speeds and feeds in inches: 100 feet a minute, .005 a tooth, a tool
    // of 1 with 2 teeth, a cut .1 deep and .5 wide, power constant 1.5, one
    // cut 10 long.
    {"SurfaceSpeed", "Form19", nullptr,
     {{"Text4", ".005"}, {"Text5", "1"}, {"Text6", "2"}, {"Text7", ".1"}, {"Text8", ".5"}, {"Text9", "1.5"},
      {"Text14", "10"}, {"Text15", "1"}},
     "Text3", {nullptr, nullptr, kSpeedsOverflow}},
    {"FeedPerTooth", "Form19", nullptr,
     {{"Text3", "100"}, {"Text5", "1"}, {"Text6", "2"}, {"Text7", ".1"}, {"Text8", ".5"}, {"Text9", "1.5"},
      {"Text14", "10"}, {"Text15", "1"}},
     "Text4", {nullptr, nullptr, kSpeedsOverflow}},
    {"ToolDiameter", "Form19", nullptr,
     {{"Text3", "100"}, {"Text4", ".005"}, {"Text6", "2"}, {"Text7", ".1"}, {"Text8", ".5"}, {"Text9", "1.5"},
      {"Text14", "10"}, {"Text15", "1"}},
     "Text5", {nullptr, nullptr, kSpeedsOverflow}},
    {"Teeth", "Form19", nullptr,
     {{"Text3", "100"}, {"Text4", ".005"}, {"Text5", "1"}, {"Text7", ".1"}, {"Text8", ".5"}, {"Text9", "1.5"},
      {"Text14", "10"}, {"Text15", "1"}},
     "Text6", {nullptr, nullptr, kSpeedsOverflow}},
    {"DepthOfCut", "Form19", nullptr,
     {{"Text3", "100"}, {"Text4", ".005"}, {"Text5", "1"}, {"Text6", "2"}, {"Text8", ".5"}, {"Text9", "1.5"},
      {"Text14", "10"}, {"Text15", "1"}},
     "Text7", {nullptr, nullptr, kSpeedsOverflow}},
    {"WidthOfCut", "Form19", nullptr,
     {{"Text3", "100"}, {"Text4", ".005"}, {"Text5", "1"}, {"Text6", "2"}, {"Text7", ".1"}, {"Text9", "1.5"},
      {"Text14", "10"}, {"Text15", "1"}},
     "Text8", {nullptr, nullptr, nullptr}},
    {"PowerConstant", "Form19", nullptr,
     {{"Text3", "100"}, {"Text4", ".005"}, {"Text5", "1"}, {"Text6", "2"}, {"Text7", ".1"}, {"Text8", ".5"},
      {"Text14", "10"}, {"Text15", "1"}},
     "Text9", {nullptr, nullptr, nullptr}},
    {"LengthOfCut", "Form19", nullptr,
     {{"Text3", "100"}, {"Text4", ".005"}, {"Text5", "1"}, {"Text6", "2"}, {"Text7", ".1"}, {"Text8", ".5"},
      {"Text9", "1.5"}, {"Text15", "1"}},
     "Text14", {nullptr, nullptr, nullptr}},
    {"NumberOfCuts", "Form19", nullptr,
     {{"Text3", "100"}, {"Text4", ".005"}, {"Text5", "1"}, {"Text6", "2"}, {"Text7", ".1"}, {"Text8", ".5"},
      {"Text9", "1.5"}, {"Text14", "10"}},
     "Text15", {nullptr, nullptr, kSpeedsOverflow}},
    // The geometry workspace: a coordinate or size takes 20 characters, so
    // that the rest of the zeros are refused as they are typed.
    {"CircleSize", "Form17", nullptr, {{"Text1", "0"}, {"Text2", "0"}}, "Text3", {nullptr, nullptr, nullptr}, "Circle"},
    {"CircleX", "Form17", nullptr, {{"Text3", "1"}, {"Text2", "0"}}, "Text1", {nullptr, nullptr, nullptr}, "Circle"},
    {"CircleY", "Form17", nullptr, {{"Text3", "1"}, {"Text1", "0"}}, "Text2", {nullptr, nullptr, nullptr}, "Circle"},
    {"LineStartX", "Form17", nullptr, {{"Text7", "0"}, {"Text8", "1"}, {"Text9", "1"}}, "Text6",
     {nullptr, nullptr, nullptr}, "Line"},
    {"LineStartY", "Form17", nullptr, {{"Text6", "0"}, {"Text8", "1"}, {"Text9", "1"}}, "Text7",
     {nullptr, nullptr, nullptr}, "Line"},
    {"LineEndX", "Form17", nullptr, {{"Text6", "0"}, {"Text7", "0"}, {"Text9", "1"}}, "Text8",
     {nullptr, nullptr, nullptr}, "Line"},
    {"LineEndY", "Form17", nullptr, {{"Text6", "0"}, {"Text7", "0"}, {"Text8", "1"}}, "Text9",
     {nullptr, nullptr, nullptr}, "Line"},
    {"PointX", "Form17", nullptr, {{"Text11", "0"}}, "Text10", {nullptr, nullptr, nullptr}, "Point"},
    {"PointY", "Form17", nullptr, {{"Text10", "0"}}, "Text11", {nullptr, nullptr, nullptr}, "Point"},
    // New cutting data whose speed range is one value far from the speed.
    {"SpeedRange", "Form19", nullptr,
     {{"Text17", "Drill"}, {"Text18", "Carbide"}, {"Text19", "Steel"}, {"Text2", ".001-.01"}, {"Text3", "100"},
      {"Text4", ".005"}, {"Text5", "1"}, {"Text6", "2"}},
     "Text1", {kSpeedOutsideRange, kSpeedOutsideRange, kSpeedOutsideRange}, "DataOp"},
};

struct OverflowParam {
  const OverflowCase* c;
  size_t zeros;  // index into kZeros
};

void PrintTo(const OverflowParam& p, std::ostream* os) {
  *os << p.c->window << " " << p.c->name << " with " << kZeros[p.zeros] << " zeros";
}

std::vector<OverflowParam> Params() {
  std::vector<OverflowParam> out;
  for (const OverflowCase& c : kCases)
    for (size_t z = 0; z < kZeros.size(); ++z) out.push_back({&c, z});
  return out;
}

class Overflow : public testing::TestWithParam<OverflowParam> {};

TEST_P(Overflow, IsSaidOnceAndNeverShown) {
  const OverflowCase& c = *GetParam().c;
  const int zeros = kZeros[GetParam().zeros];
  const WindowSpec& spec = SpecOf(c.window);
  if (qstrcmp(c.window, "Form19") == 0) WriteBytes(QStringLiteral("Mill.dat"), QByteArray());
  auto* form = ShowWindow<CalcWindow>(c.window);
  ASSERT_NE(form, nullptr);
  if (c.before) {
    if (auto* option = form->findChild<QRadioButton*>(QString::fromLatin1(c.before)))
      QTest::mouseClick(option, Qt::LeftButton);
    else if (auto* action = form->findChild<QAction*>(QString::fromLatin1(c.before)))
      action->trigger();
  }
  if (c.caseText) Choose(form, "Combo1", QString::fromLatin1(c.caseText));
  for (const auto& [box, text] : c.ordinary) {
    QWidget* w = Find<QWidget>(form, box);
    ASSERT_NE(w, nullptr);
    if (auto* list = qobject_cast<QComboBox*>(w)) list->lineEdit()->clear();
    Type(w, QString::fromLatin1(text));
  }
  QWidget* big = Find<QWidget>(form, c.box);
  ASSERT_NE(big, nullptr);
  if (auto* list = qobject_cast<QComboBox*>(big)) list->lineEdit()->clear();
  Type(big, QStringLiteral("1") + QString(zeros, QLatin1Char('0')));
  Messages().Clear();
  Click(form, "Command1");

  const char* expected = c.message[GetParam().zeros];
  if (expected) {
    ASSERT_EQ(Messages().shown.size(), 1) << Messages().LastText().toStdString();
    EXPECT_TRUE(Messages().LastText().startsWith(QString::fromLatin1(expected)))
        << Messages().LastText().left(200).toStdString();
    EXPECT_FALSE(spec.showsResult(form)) << "a result beside the message";
  } else {
    EXPECT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().left(200).toStdString();
    EXPECT_TRUE(spec.showsResult(form)) << "no result";
  }
  EXPECT_EQ(NotANumberShown(), QStringList());

  // A command that opens a window (the geometry report) is read while it
  // shows, then closed.
  for (const char* command : spec.afterwards) {
    SCOPED_TRACE(command);
    Messages().Clear();
    QStringList shownByDialog;
    WithModal([&] { Trigger(form, command); },
              [&](QWidget* dialog) {
                shownByDialog = NotANumberShown();
                dialog->close();
              });
    EXPECT_LE(Messages().shown.size(), 1) << Messages().LastText().left(200).toStdString();
    EXPECT_EQ(shownByDialog, QStringList());
    EXPECT_EQ(NotANumberShown(), QStringList());
  }
}

INSTANTIATE_TEST_SUITE_P(EveryCalculator, Overflow, testing::ValuesIn(Params()),
                         [](const testing::TestParamInfo<OverflowParam>& info) {
                           return std::string(info.param.c->window) + "_" + info.param.c->name + "_" +
                                  std::to_string(kZeros[info.param.zeros]);
                         });

}  // namespace
}  // namespace corvalen::test
