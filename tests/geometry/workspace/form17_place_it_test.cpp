// "&Place It" for circles, lines and points: the messages, the records, the
// limits, chaining and a store that can't be written.
#include <set>
#include <utility>

#include "tests/geometry/workspace/form17_fixture.h"
#include "tests/support/text_entry.h"

namespace corvalen::test {
namespace {

// One Place It the form must refuse: the boxes typed, the single message expected, where focus
// lands and which box gets cleared.
struct RefusalCase {
  const char* name;
  const char* mode;
  // Box name and typed text ("<" presses Home), in typing order.
  std::vector<std::pair<const char*, const char*>> boxes;
  // When true, Check2 is checked before anything is typed.
  bool radius;  // Check2
  const char* message;
  MsgIcon icon;
  // Object name of the box that must hold focus after the message.
  const char* focus;
  const char* emptied;  // "" for none
};

// gtest names and prints each case by its name field.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class Form17Refusals : public Form17Test, public testing::WithParamInterface<RefusalCase> {};

// Nothing may be stored on a refusal: one beep, one message with the given text, icon and title,
// focus on the named box, the file left empty, no entity number used and SaveAs still disabled.
TEST_P(Form17Refusals, EachIncompleteBoxBringsItsMessage) {
  const RefusalCase& c = GetParam();
  Open();
  Mode(c.mode);
  if (c.radius) Find<QCheckBox>(form, "Check2")->setChecked(true);
  for (const auto& [box, text] : c.boxes) Enter(box, QString::fromLatin1(text));
  // Cleared after typing so that only what Place It shows is counted.
  Messages().Clear();
  PlaceIt();
  ASSERT_EQ(Messages().shown.size(), 1);
  EXPECT_EQ(Messages().beeps, 1);
  EXPECT_EQ(Messages().shown[0].text, QString::fromLatin1(c.message));
  EXPECT_EQ(Messages().shown[0].icon, c.icon);
  EXPECT_EQ(Messages().shown[0].title, QStringLiteral("Corvalen"));
  EXPECT_EQ(Focused(), QString::fromLatin1(c.focus));
  for (const auto& [box, text] : c.boxes) {
    const bool emptied = QString::fromLatin1(box) == QLatin1String(c.emptied);
    // A box must be empty exactly when it is the case's emptied box or was typed empty (!*text
    // tests for an empty string); every other box keeps its text.
    EXPECT_EQ(BoxText(box).isEmpty(), emptied || !*text) << box;
  }
  EXPECT_EQ(Store(), QByteArray());
  EXPECT_EQ(form->Store().LastEntNum(), 0);
  EXPECT_FALSE(Enabled("SaveAs"));
}

using B = std::vector<std::pair<const char*, const char*>>;
// Short name for the icon most cases expect.
constexpr MsgIcon kQ = MsgIcon::Question;

// With "<" as Home, "-3<5" leaves "5-3" in Text1 and "-2<1" leaves "1-2" in Text9, neither of them
// a number; "5." is refused with a Critical icon, while "3." in a coordinate box brings a
// Question.
INSTANTIATE_TEST_SUITE_P(
    Geometry, Form17Refusals,
    testing::Values(
        RefusalCase{"NoDiameter", "Circle", B{{"Text3", ""}, {"Text1", "1"}, {"Text2", "1"}}, false,
                    "What is the Diameter?", kQ, "Text3", "Text3"},
        RefusalCase{"ZeroDiameter", "Circle", B{{"Text3", "0"}, {"Text1", "1"}, {"Text2", "1"}}, false,
                    "What is the Diameter?", kQ, "Text3", "Text3"},
        RefusalCase{"PointAlone", "Circle", B{{"Text3", "."}, {"Text1", "1"}, {"Text2", "1"}}, false,
                    "What is the Diameter?", kQ, "Text3", "Text3"},
        RefusalCase{"DiameterEndsInAPoint", "Circle", B{{"Text3", "5."}, {"Text1", "1"}, {"Text2", "1"}}, false,
                    "The Form Has Not Been Completed#", MsgIcon::Critical, "Text3", "Text3"},
        RefusalCase{"XMinusAlone", "Circle", B{{"Text3", "1"}, {"Text1", "-"}, {"Text2", "1"}}, false,
                    "Where is X located?", kQ, "Text1", ""},
        RefusalCase{"XEndsInAPoint", "Circle", B{{"Text3", "1"}, {"Text1", "3."}, {"Text2", "1"}}, false,
                    "Where is X located?", kQ, "Text1", ""},
        // A digit typed in front of the "-" makes no number.
        RefusalCase{"XDigitBeforeMinus", "Circle", B{{"Text3", "1"}, {"Text1", "-3<5"}, {"Text2", "1"}}, false,
                    "Where is X located?", kQ, "Text1", ""},
        RefusalCase{"NoY", "Circle", B{{"Text3", "1"}, {"Text1", "1"}, {"Text2", ""}}, false, "Where is Y located?",
                    kQ, "Text2", ""},
        RefusalCase{"DiameterTooSmall", "Circle", B{{"Text3", ".0019"}, {"Text1", "1"}, {"Text2", "1"}}, false,
                    "No Diameter less than .002 Allowed!", MsgIcon::Exclamation, "Text3", "Text3"},
        RefusalCase{"RadiusTooSmall", "Circle", B{{"Text3", ".0015"}, {"Text1", "1"}, {"Text2", "1"}}, true,
                    "No Diameter less than .002 Allowed!", MsgIcon::Exclamation, "Text3", "Text3"},
        RefusalCase{"LineNoX1", "Line", B{{"Text6", ""}, {"Text7", "1"}, {"Text8", "1"}, {"Text9", "1"}}, false,
                    "Where does X start?", kQ, "Text6", ""},
        RefusalCase{"LineY1", "Line", B{{"Text6", "1"}, {"Text7", "1."}, {"Text8", "1"}, {"Text9", "1"}}, false,
                    "Where does Y start?", kQ, "Text7", ""},
        RefusalCase{"LineX2", "Line", B{{"Text6", "1"}, {"Text7", "1"}, {"Text8", "-"}, {"Text9", "1"}}, false,
                    "Where does X end?", kQ, "Text8", ""},
        RefusalCase{"LineY2", "Line", B{{"Text6", "1"}, {"Text7", "1"}, {"Text8", "1"}, {"Text9", "-2<1"}}, false,
                    "Where does Y end?", kQ, "Text9", ""},
        RefusalCase{"PointX", "Point", B{{"Text10", ""}, {"Text11", "1"}}, false, "Where is X at?", kQ, "Text10", ""},
        RefusalCase{"PointY", "Point", B{{"Text10", "1"}, {"Text11", "."}}, false, "Where is Y at?", kQ, "Text11",
                    ""}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// A number the program writes with an exponent ("1E-05"), pasted into a box
// that takes a point, is read by the box's command as the same number
// written out: Place It gives what it gives for the number typed, and the
// record keeps the text as pasted.
struct ExponentCase {
  const char* name;
  const char* mode;
  // The box that gets the pasted text; Fill empties it first.
  const char* box;
  const char* pasted;
  const char* typed;  // the same number written out
  B others;           // the mode's other boxes, typed
};

void PrintTo(const ExponentCase& c, std::ostream* os) { *os << c.name; }

// Each case runs Place It twice, once with the pasted exponent form and once with the written-out
// number, and compares the outcomes.
class Form17Exponent : public Form17Test, public testing::WithParamInterface<ExponentCase> {
 protected:
  // The messages of the last Place It and the newest entity of each kind,
  // its number aside.
  QStringList Placed() {
    // Message texts first, then the last circle, line and point when present, then the entity
    // total, so that equal lists mean the same messages and the same coordinates.
    QStringList placed;
    for (const Message& m : Messages().shown) placed << m.text;
    const geometry::Tables& t = form->Store().tables();
    // Seventeen significant digits print a double exactly enough that values differing in the last
    // bit give different text.
    const auto n = [](double v) { return QString::number(v, 'g', 17); };
    if (!t.CircleData.empty())
      placed << n(t.CircleData.back().x) + u' ' + n(t.CircleData.back().y) + u' ' + n(t.CircleData.back().radius);
    if (!t.LineData.empty())
      placed << n(t.LineData.back().x1) + u' ' + n(t.LineData.back().y1) + u' ' + n(t.LineData.back().x2) + u' ' +
                    n(t.LineData.back().y2);
    if (!t.PointData.empty()) placed << n(t.PointData.back().x) + u' ' + n(t.PointData.back().y);
    placed << QString::number(t.EntityTotal());
    return placed;
  }
  // An empty workspace with two crossing lines (an angle for the tangent
  // circle), the mode's boxes filled and the box itself empty.
  void Fill(const ExponentCase& c) {
    // NewStuff empties the workspace so both runs of a case start alike; the two lines become
    // entities 1 and 2.
    form->NewStuff();
    Line(QStringLiteral("-2"), QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("0"));
    Line(QStringLiteral("0"), QStringLiteral("-2"), QStringLiteral("0"), QStringLiteral("2"));
    Mode(c.mode);
    for (const auto& [box, text] : c.others) Enter(box, QString::fromLatin1(text));
    // An empty string only clears the box.
    Enter(c.box, QString());
    Messages().Clear();
  }
};

TEST_P(Form17Exponent, IsReadAsTheNumberWrittenOut) {
  const ExponentCase& c = GetParam();
  Open();
  Fill(c);
  // Pastes with Ctrl+V instead of typing keys; the assert below checks that the box took the
  // pasted text unchanged.
  EnterBy(Way::CtrlV, Box(form, c.box), QString::fromLatin1(c.pasted));
  ASSERT_EQ(BoxText(c.box), QString::fromLatin1(c.pasted));
  PlaceIt();
  const QStringList pasted = Placed();
  // The two lines from Fill make a total of 2, so a greater total means this Place It created an
  // entity.
  const bool made = form->Store().tables().EntityTotal() > 2;
  // An entity is made exactly when no message appears.
  EXPECT_EQ(made, Messages().shown.isEmpty()) << Messages().LastText().toStdString();
  if (made) {
    // The record keeps the text as pasted, e.g. "1E-05" and not ".00001".
    EXPECT_TRUE(Store().contains(c.pasted)) << Store().toStdString();
  }

  Fill(c);
  Enter(c.box, QString::fromLatin1(c.typed));
  PlaceIt();
  // Same messages, same stored coordinates and same total as for the pasted form.
  EXPECT_EQ(pasted, Placed());
}

// TangentCircleSize needs no other boxes: CircTan uses the angle of the two crossing lines from
// Fill.
INSTANTIATE_TEST_SUITE_P(
    Geometry, Form17Exponent,
    testing::Values(
        ExponentCase{"CircleX", "Circle", "Text1", "1E-05", ".00001", B{{"Text3", "1"}, {"Text2", "2"}}},
        ExponentCase{"CircleY", "Circle", "Text2", "-1E-05", "-.00001", B{{"Text3", "1"}, {"Text1", "2"}}},
        // Read as 1E-05, the size is too small; read as 1 it would make a
        // circle.
        ExponentCase{"CircleSize", "Circle", "Text3", "1E-05", ".00001", B{{"Text1", "1"}, {"Text2", "2"}}},
        ExponentCase{"LineStartX", "Line", "Text6", "1E-05", ".00001",
                     B{{"Text7", "1"}, {"Text8", "2"}, {"Text9", "3"}}},
        ExponentCase{"LineEndY", "Line", "Text9", "-1E-05", "-.00001",
                     B{{"Text6", "1"}, {"Text7", "1"}, {"Text8", "2"}}},
        ExponentCase{"PointX", "Point", "Text10", "1E-05", ".00001", B{{"Text11", "1"}}},
        ExponentCase{"PointY", "Point", "Text11", "-1E-05", "-.00001", B{{"Text10", "1"}}},
        ExponentCase{"TangentCircleSize", "CircTan", "Text4", "1E-05", ".00001", B{}}),
    [](const testing::TestParamInfo<ExponentCase>& info) { return std::string(info.param.name); });

// Six records of three kinds share one numbering, 1 to 6, and each record is compared byte for
// byte at its columns.
TEST_F(Form17Test, RecordsAreExactToTheColumnAndNumbersRunAcrossKinds) {
  Open();
  Circle("2", "1", "-1");
  // After a circle is placed, focus goes back to the size box.
  EXPECT_EQ(Focused(), QStringLiteral("Text3"));
  // The radius checked: the record holds the diameter.
  Find<QCheckBox>(form, "Check2")->setChecked(true);
  // Only X is retyped; size "2" and Y "-1" stay from the previous circle, so with the radius
  // checked record 2 holds diameter 4 and the table holds radius 2.
  Enter("Text1", QStringLiteral("-.5"));
  PlaceIt();
  Find<QCheckBox>(form, "Check2")->setChecked(false);
  Circle(".002", "0", "0");  // the smallest size taken
  Line("0", "0", "1.50", "1");
  EXPECT_EQ(Focused(), QStringLiteral("Text6"));
  Line("2", "2", "2", "2");  // start and end at one place
  Point("-3", "4");
  EXPECT_EQ(Focused(), QStringLiteral("Text10"));
  EXPECT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
  // Numbers are stored as typed, so "1.50" keeps its trailing zero and "-.5" its missing leading
  // digit.
  EXPECT_EQ(Store(), Lines({
                         Columns({{2, "1"}, {16, "2"}, {43, "1"}, {71, "-1"}, {99, "Circle"}}),
                         Columns({{2, "2"}, {16, "4"}, {43, "-.5"}, {71, "-1"}, {99, "Circle"}}),
                         Columns({{2, "3"}, {16, ".002"}, {43, "0"}, {71, "0"}, {99, "Circle"}}),
                         Columns({{2, "4"}, {15, "0"}, {43, "0"}, {71, "1.50"}, {99, "1"}, {127, "Line"}}),
                         Columns({{2, "5"}, {15, "2"}, {43, "2"}, {71, "2"}, {99, "2"}, {127, "Line"}}),
                         Columns({{2, "6"}, {15, "-3"}, {43, "4"}, {71, "Point"}}),
                     }));
  const geometry::Tables& t = form->Store().tables();
  ASSERT_EQ(t.CircleData.size(), 3u);
  EXPECT_DOUBLE_EQ(t.CircleData[1].radius, 2);
  // Entity numbers run 1 to 6 across circles, lines and points together.
  EXPECT_EQ(t.LastEntNum, 6);
  // The tail of every placing.
  EXPECT_TRUE(Enabled("SaveAs"));
  EXPECT_FALSE(Enabled("RemoveIt"));
  EXPECT_TRUE(ButtonEnabled("Zoom"));
  EXPECT_TRUE(ButtonEnabled("UnZoom"));
  EXPECT_TRUE(ButtonEnabled("Connect"));
  // The zoom level is back at 0 and Label16 shows it.
  EXPECT_EQ(form->State().ZoomLevel, 0);
  EXPECT_EQ(Text(form, "Label16"), QStringLiteral("0"));
}

TEST_F(Form17Test, EnterPressesPlaceIt) {
  Open();
  Mode("Point");
  Enter("Text10", QStringLiteral("1"));
  Enter("Text11", QStringLiteral("2"));
  // Return in the last box triggers Place It as the button does.
  PressKey(Box(form, "Text11"), Qt::Key_Return);
  EXPECT_EQ(Store(), Lines({Columns({{2, "1"}, {15, "1"}, {43, "2"}, {71, "Point"}})}));
}

TEST_F(Form17Test, BeginNextLineHereChainsTheLines) {
  Open();
  // With Check1 checked, a placed line's end becomes the next line's start and the end boxes are
  // cleared.
  Find<QCheckBox>(form, "Check1")->setChecked(true);
  Line("0", "0", "1", "1");
  EXPECT_EQ(BoxText("Text6"), QStringLiteral("1"));
  EXPECT_EQ(BoxText("Text7"), QStringLiteral("1"));
  EXPECT_TRUE(BoxText("Text8").isEmpty());
  EXPECT_TRUE(BoxText("Text9").isEmpty());
  EXPECT_EQ(Focused(), QStringLiteral("Text8"));
  Enter("Text8", QStringLiteral("2"));
  Enter("Text9", QStringLiteral("0"));
  PlaceIt();
  EXPECT_EQ(form->Store().tables().LineData.size(), 2u);
  // The two lines cross within both at (1, 1): one item in "Lines".
  EXPECT_EQ(Find<QComboBox>(form, "Combo1")->count(), 1);
}

// Connect stays disabled until at least two entities exist.
TEST_F(Form17Test, OneEntityDisablesConnectAndTwoEnableIt) {
  Open();
  Point("0", "0");
  EXPECT_FALSE(ButtonEnabled("Connect"));
  Point("1", "0");
  EXPECT_TRUE(ButtonEnabled("Connect"));
}

// room is how many entities of the mode fit; boxes lists the mode's boxes, the first being where
// focus stays after the refusal.
struct LimitCase {
  const char* mode;
  int room;
  const char* message;
  std::vector<const char*> boxes;
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.mode; }

class Form17Limits : public Form17Test, public testing::WithParamInterface<LimitCase> {};

// Fills the table to room with no message, then one more Place It by Return must be refused
// without touching file or tables.
TEST_P(Form17Limits, TheTablesHoldTwelveCirclesFourteenLinesAndPoints) {
  const LimitCase& c = GetParam();
  Open();
  for (int i = 0; i < c.room; ++i) {
    const QString n = QString::number(i);
    if (QLatin1String(c.mode) == QLatin1String("Circle")) Circle(QStringLiteral("1"), n, n);
    // Vertical lines at x = 0, 1, ... so no two lines are the same.
    if (QLatin1String(c.mode) == QLatin1String("Line")) Line(n, QStringLiteral("0"), n, QStringLiteral("1"));
    if (QLatin1String(c.mode) == QLatin1String("Point")) Point(n, n);
  }
  ASSERT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
  const QByteArray full = Store();
  for (const char* box : c.boxes) Enter(box, QStringLiteral("7"));
  // Enter in a box: the focus stays there.
  Box(form, c.boxes.front())->setFocus();
  PressKey(Box(form, c.boxes.front()), Qt::Key_Return);
  ASSERT_EQ(Messages().shown.size(), 1);
  EXPECT_EQ(Messages().shown[0].text, QString::fromLatin1(c.message));
  EXPECT_EQ(Messages().shown[0].icon, MsgIcon::Exclamation);
  // Every box of the mode is emptied by the refusal.
  for (const char* box : c.boxes) EXPECT_TRUE(BoxText(box).isEmpty()) << box;
  EXPECT_EQ(Focused(), QString::fromLatin1(c.boxes.front()));
  EXPECT_EQ(Store(), full);
  // The last entity number stays at room, e.g. 12 for circles.
  EXPECT_EQ(form->Store().LastEntNum(), c.room);
}

INSTANTIATE_TEST_SUITE_P(
    Geometry, Form17Limits,
    testing::Values(LimitCase{"Circle", 12, "Sorry. Only 12 Circles Can Be Created!", {"Text3", "Text1", "Text2"}},
                    LimitCase{"Line", 14, "Sorry. Only 14 Lines Can Be Created!", {"Text6", "Text7", "Text8", "Text9"}},
                    LimitCase{"Point", 14, "Sorry. Only 14 Points Can Be Created!", {"Text10", "Text11"}}),
    [](const testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.mode); });

// After one circle is stored, every write fails: each Place It must show one message naming
// geometry.dat and leave the file and the tables as they were.
TEST_F(Form17Test, AStoreThatCantBeWrittenIsReportedAndEverythingStays) {
  Open();
  Circle("1", "0", "0");
  const QByteArray before = Store();
  // Copied by value so the comparison below sees the tables from before the failing writes.
  const geometry::Tables tables = form->Store().tables();
  // Later store writes go through this writer, which reports Unwritable without writing anything.
  form->Store().SetWriter([](const std::filesystem::path&, const std::vector<std::string>&) {
    return FileError::Unwritable;
  });
  Messages().Clear();
  for (const char* mode : {"Circle", "Line", "Point"}) {
    if (QLatin1String(mode) == QLatin1String("Circle")) Circle("1", "1", "1");
    if (QLatin1String(mode) == QLatin1String("Line")) Line("0", "0", "1", "1");
    if (QLatin1String(mode) == QLatin1String("Point")) Point("1", "1");
  }
  ASSERT_EQ(Messages().shown.size(), 3);
  for (const Message& m : Messages().shown) EXPECT_TRUE(m.text.contains(QStringLiteral("geometry.dat"))) << m.text.toStdString();
  EXPECT_EQ(Store(), before);
  EXPECT_EQ(form->Store().tables(), tables);
  // What the canvas shows is the one circle (a mode change draws over the
  // picture without clearing it first).
  std::set<std::pair<double, double>> centres;
  // Counted as distinct centres, since the one circle may be drawn again at the same place.
  for (const auto& c : Find<PictureBox>(form, "Picture1")->Circles()) centres.insert({c.centre.x(), c.centre.y()});
  EXPECT_EQ(centres.size(), 1u);
}

}  // namespace
}  // namespace corvalen::test
