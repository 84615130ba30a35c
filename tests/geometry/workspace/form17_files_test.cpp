// File > Open and Save As of drawing files, and the two unit commands.
#include <sys/stat.h>
#include <unistd.h>

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetricsF>
#include <QRadioButton>
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/geometry/workspace/form17_fixture.h"
#include "tests/support/other_user.h"
#include "tests/support/shared_files.h"

namespace corvalen::test {
namespace {

const std::string kCircle1 = Columns({{2, "1"}, {16, "2"}, {43, "1"}, {71, "-1"}, {99, "Circle"}});
const std::string kLine2 = Columns({{2, "2"}, {15, "0"}, {43, "0"}, {71, "25.4"}, {99, "0"}, {127, "Line"}});
const std::string kPoint3 = Columns({{2, "3"}, {15, "-3"}, {43, "4"}, {71, "Point"}});

// The pixels of `image` that `drawn` takes, and of them those that `off`
// takes: how many, and where the first of these lies.
struct OffPixels {
  int drawn = 0;
  int off = 0;
  std::string first;
};
template <class Drawn, class Off>
OffPixels PixelsOff(const QImage& image, const Drawn& drawn, const Off& off) {
  OffPixels found;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      if (!drawn(x, y)) continue;
      ++found.drawn;
      if (off(x, y) && found.off++ == 0) found.first = std::to_string(x) + "," + std::to_string(y);
    }
  return found;
}

// True where `drawn` takes the pixel (x, y) or one beside it.
template <class Drawn>
bool DrawnNear(const Drawn& drawn, int x, int y) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (drawn(x + dx, y + dy)) return true;
  return false;
}

class Form17Files : public Form17Test {
 protected:
  // A number into a box: typed, or pasted where written as the program
  // writes a far number.
  void EnterNumber(const char* box, const char* number) {
    if (std::strchr(number, 'E'))
      ASSERT_NO_FATAL_FAILURE(Paste(box, number));
    else
      Enter(box, QString::fromLatin1(number));
  }
  // A line's ends, x1, y1, x2 and y2, into the line's boxes.
  void EnterLineEnds(const std::array<const char*, 4>& ends) {
    const char* boxes[] = {"Text6", "Text7", "Text8", "Text9"};
    for (size_t i = 0; i < ends.size(); ++i) ASSERT_NO_FATAL_FAILURE(EnterNumber(boxes[i], ends[i]));
  }
  void OpenFile(const QString& path) {
    Dialogs().openAnswers << path;
    Trigger(form, "OpenIt");
  }
  void SaveFile(const QString& path) {
    Dialogs().saveAnswers << path;
    Trigger(form, "SaveAs");
  }
  QString Caption(const char* file) { return QStringLiteral("Corvalen 3.0.5- Geometry- ") + Path(file); }
  // Pastes `text` into the emptied box by the clipboard and Ctrl+V.
  void Paste(const char* box, const char* text) {
    Enter(box, QString());
    QApplication::clipboard()->setText(QString::fromLatin1(text));
    QTest::keyClick(Box(form, box), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(BoxText(box), QString::fromLatin1(text));
  }

  // What the workspace holds before a file is refused, which it keeps.
  struct Held {
    QByteArray store;
    geometry::Tables tables;
    QString caption;
  };
  // The workspace opened with a circle in millimetres, saved as "good.geo".
  Held OpenADrawing() {
    Open();
    Circle("2", "1", "-1");
    Trigger(form, "MM");
    SaveFile(Path("good.geo"));
    Held held{Store(), form->Store().tables(), form->windowTitle()};
    Messages().Clear();
    return held;
  }
};

// A drawing whose save by another user was cut short, and whose saver may
// no longer write it: the copy of its earlier bytes is not put back, and the
// drawing opens as it stands with word that it may be torn.
TEST_F(Form17Files, ADrawingBesideACopyThatCantBeTrustedOpensAsItStandsAndIsSaidToBeTorn) {
  if (!MayBeAnotherUser()) GTEST_SKIP() << "only root can make files of other users and act as them";
  namespace fs = std::filesystem;
  fs::permissions(".", fs::perms::all);
  Put("part.geo", "I\r\n" + kCircle1 + "\r\n");
  fs::permissions("part.geo", fs::perms(0666));
  const std::string moved = Columns({{2, "1"}, {16, "2"}, {43, "1"}, {71, "5"}, {99, "Circle"}});
  ASSERT_EQ(SaveKilledAt("half written", "part.geo", {"M", moved}, kDaemon), 99);
  ASSERT_EQ(::chown("part.geo", 0, kNobody), 0);
  ASSERT_EQ(::chmod("part.geo", 0664), 0);
  // The new units line over the earlier circle: a drawing of neither save.
  ASSERT_EQ(Bytes("part.geo"), "M\r\n" + kCircle1 + "\r\n");
  const ActingAs nobody(kNobody);
  ASSERT_TRUE(nobody.Acting());
  Open();
  Messages().Clear();
  OpenFile(Path("part.geo"));
  ASSERT_EQ(Messages().shown.size(), 1) << Messages().LastText().toStdString();
  const std::string told = Messages().LastText().toStdString();
  for (const char* says : {"part.geo\" may be torn", "part.geo.corvalen-kept\" of the user \"daemon\"",
                           "was not put back, as that user may not write the file"})
    EXPECT_NE(told.find(says), std::string::npos) << told;
  EXPECT_EQ(Store(), QByteArray::fromStdString(kCircle1 + "\r\n"));
  EXPECT_TRUE(fs::exists("part.geo.corvalen-kept"));
}

// A user who may write the folder puts a file at the lock file's name while
// the save writes into another user's drawing: the drawing is saved, its
// name shows in the caption, and the user is told that the file may have
// been changed meanwhile.
TEST_F(Form17Files, ASaveWhoseLockIsTakenMeanwhileIsDoneAndSaysSo) {
  if (!MayBeAnotherUser()) GTEST_SKIP() << "only root can make files of other users and act as them";
  namespace fs = std::filesystem;
  Open();
  Circle("2", "1", "-1");
  const QByteArray store = Store();
  fs::permissions(".", fs::perms(0777));
  const std::string file = Path("part.geo").toStdString();
  Put(file, "I\r\n");
  fs::permissions(file, fs::perms(0666));
  Messages().Clear();
  {
    const LockTakenAt lockTaken("kept", file);
    const ActingAs nobody(kNobody);
    ASSERT_TRUE(nobody.Acting());
    SaveFile(Path("part.geo"));
    EXPECT_TRUE(lockTaken.Taken());
  }
  ASSERT_EQ(Messages().shown.size(), 1);
  EXPECT_TRUE(Messages().LastText().toStdString().starts_with(LockLostWords(file)))
      << Messages().LastText().toStdString();
  EXPECT_EQ(QByteArray::fromStdString(Bytes(file)), "I\r\n" + store);
  EXPECT_EQ(form->windowTitle(), Caption("part.geo"));
}

TEST_F(Form17Files, SaveAsWritesTheUnitsLineAndTheStore) {
  Open();
  Circle("2", "1", "-1");
  Point("-3", "4");
  SaveFile(Path("a.geo"));
  EXPECT_EQ(Dialogs().filtersSeen.last(), QStringLiteral("Geometry Files(*.geo)|*.geo"));
  EXPECT_EQ(ReadBytes(Path("a.geo")), "I\r\n" + Store());
  EXPECT_EQ(form->windowTitle(), Caption("a.geo"));
  EXPECT_TRUE(Enabled("SaveAs"));

  // Open it again and save it under another name: the same bytes.
  Trigger(form, "NewGeo");
  OpenFile(Path("a.geo"));
  SaveFile(Path("b.geo"));
  EXPECT_EQ(ReadBytes(Path("b.geo")), ReadBytes(Path("a.geo")));
  EXPECT_EQ(form->windowTitle(), Caption("b.geo"));

  // Cancel writes nothing and changes nothing.
  SaveFile(QString());
  EXPECT_EQ(form->windowTitle(), Caption("b.geo"));
}

TEST_F(Form17Files, OpenReplacesTheDrawing) {
  WriteBytes(Path("d.geo"), Lines({"M", kCircle1, kLine2, kPoint3}));
  Open();
  Circle("1", "0", "0");
  Messages().answers = {MsgAnswer::No};  // the drawing given up
  OpenFile(Path("d.geo"));
  ASSERT_EQ(Messages().shown.size(), 1) << Messages().LastText().toStdString();
  EXPECT_EQ(Store(), Lines({kCircle1, kLine2, kPoint3}));
  EXPECT_TRUE(Checked("MM"));
  EXPECT_FALSE(Checked("InchTo"));
  EXPECT_EQ(Text(form, "Label26"), QStringLiteral("Millimeters"));
  EXPECT_EQ(form->windowTitle(), Caption("d.geo"));
  EXPECT_TRUE(Enabled("SaveAs"));
  EXPECT_TRUE(ButtonEnabled("Connect"));
  EXPECT_TRUE(ButtonEnabled("Zoom"));
  const geometry::Tables& t = form->Store().tables();
  ASSERT_EQ(t.CircleData.size(), 1u);
  ASSERT_EQ(t.LineData.size(), 1u);
  ASSERT_EQ(t.PointData.size(), 1u);
  EXPECT_EQ(t.LastEntNum, 3);
  // The next entity takes the number after the drawing's last.
  Point("0", "0");
  EXPECT_EQ(form->Store().LastEntNum(), 4);
}

struct UnitsLineCase {
  const char* name;
  QByteArray file;
  bool millimetres;
};

void PrintTo(const UnitsLineCase& c, std::ostream* os) { *os << c.name; }

class Form17OpenUnits : public Form17Files, public testing::WithParamInterface<UnitsLineCase> {};

TEST_P(Form17OpenUnits, TheLastUnitsLineGivesTheUnitsAndTheView) {
  const UnitsLineCase& c = GetParam();
  WriteBytes(Path("u.geo"), c.file);
  Open();
  OpenFile(Path("u.geo"));
  EXPECT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
  EXPECT_EQ(Checked("MM"), c.millimetres);
  EXPECT_EQ(Checked("InchTo"), !c.millimetres);
  auto* canvas = Find<geometry::Canvas>(form, "Picture1");
  // Every table entry was made on the view of the drawing's unit: the
  // circle's centre lies at the drawing's (1, -1).
  const geometry::Tables& t = form->Store().tables();
  if (!t.CircleData.empty()) {
    const geometry::Shift shift = canvas->TableShift();
    EXPECT_NEAR(t.CircleData[0].x - shift.x, 1, 1e-4);
    EXPECT_NEAR(t.CircleData[0].y - shift.y, -1, 1e-4);
  } else {
    EXPECT_FLOAT_EQ(canvas->ViewWidth(), c.millimetres ? 113.665f : 4.475f);
  }
  EXPECT_EQ(Store().count("\r\n\r\n"), 0) << "no empty line in the store";
}

INSTANTIATE_TEST_SUITE_P(
    Geometry, Form17OpenUnits,
    testing::Values(UnitsLineCase{"OnlyM", "M\r\n", true}, UnitsLineCase{"None", Lines({kCircle1}), false},
                    UnitsLineCase{"Empty", "", false},
                    UnitsLineCase{"MAfterTheRecords", Lines({"I", kCircle1, "", kPoint3, "M"}), true},
                    UnitsLineCase{"LastWins", Lines({"M", kCircle1, "I"}), false},
                    UnitsLineCase{"LfOnly", QByteArray::fromStdString("M\n" + kCircle1 + "\n"), true}),
    [](const testing::TestParamInfo<UnitsLineCase>& info) { return std::string(info.param.name); });

struct BadFileCase {
  const char* name;
  QByteArray bytes;  // "<none>": no file
};

void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }

class Form17BadFiles : public Form17Files, public testing::WithParamInterface<BadFileCase> {};

TEST_P(Form17BadFiles, ARefusedFileKeepsDrawingUnitsAndCaption) {
  const BadFileCase& c = GetParam();
  if (c.bytes != "<none>") WriteBytes(Path("bad.geo"), c.bytes);
  const Held held = OpenADrawing();
  OpenFile(Path("bad.geo"));
  ASSERT_EQ(Messages().shown.size(), 1);
  EXPECT_TRUE(Messages().shown[0].text.contains(QStringLiteral("bad.geo"))) << Messages().LastText().toStdString();
  EXPECT_EQ(Store(), held.store);
  EXPECT_EQ(form->Store().tables(), held.tables);
  EXPECT_TRUE(Checked("MM"));
  EXPECT_EQ(Text(form, "Label26"), QStringLiteral("Millimeters"));
  EXPECT_EQ(form->windowTitle(), held.caption);
  EXPECT_TRUE(Enabled("SaveAs"));
}

QByteArray Circles(int n) {
  QByteArray out = "I\r\n";
  for (int i = 1; i <= n; ++i)
    out += QByteArray::fromStdString(
        Columns({{2, std::to_string(i)}, {16, "1"}, {43, "0"}, {71, "0"}, {99, "Circle"}}) + "\r\n");
  return out;
}
QByteArray Points(int n) {
  QByteArray out;
  for (int i = 1; i <= n; ++i)
    out += QByteArray::fromStdString(Columns({{2, std::to_string(i)}, {15, "0"}, {43, "0"}, {71, "Point"}}) + "\r\n");
  return out;
}

INSTANTIATE_TEST_SUITE_P(
    Geometry, Form17BadFiles,
    testing::Values(
        BadFileCase{"Missing", "<none>"}, BadFileCase{"TooLarge", QByteArray(1024 * 1024 + 1, ' ')},
        BadFileCase{"NoRecord", Lines({"I", "hello"})}, BadFileCase{"LowerCaseUnits", Lines({"i", kCircle1})},
        BadFileCase{"BlankBeforeUnits", Lines({" I", kCircle1})},
        BadFileCase{"NumberZero", Lines({Columns({{2, "0"}, {16, "2"}, {43, "1"}, {71, "1"}, {99, "Circle"}})})},
        BadFileCase{"NumberTooLarge", Lines({Columns({{2, "32768"}, {16, "2"}, {43, "1"}, {71, "1"}, {99, "Circle"}})})},
        BadFileCase{"NumbersNotIncreasing", Lines({kLine2, kCircle1})}, BadFileCase{"NumberTwice", Lines({kCircle1, kCircle1})},
        BadFileCase{"KindBeforeColumn14", Lines({" 1 Circle"})},
        BadFileCase{"DiameterNotOneNumber",
                    Lines({Columns({{2, "1"}, {16, "2 3"}, {43, "1"}, {71, "1"}, {99, "Circle"}})})},
        BadFileCase{"DiameterMissing", Lines({Columns({{2, "1"}, {43, "1"}, {71, "1"}, {99, "Circle"}})})},
        BadFileCase{"DiameterZero", Lines({Columns({{2, "1"}, {16, "0"}, {43, "1"}, {71, "1"}, {99, "Circle"}})})},
        BadFileCase{"DiameterNegative",
                    Lines({"I", kPoint3, Columns({{2, "4"}, {15, "-1"}, {43, "1"}, {71, "1"}, {99, "Circle"}})})},
        BadFileCase{"CoordinateInfinite",
                    Lines({Columns({{2, "1"}, {15, "1e999"}, {43, "1"}, {71, "Point"}})})},
        BadFileCase{"ThirteenCircles", Circles(13)}, BadFileCase{"FifteenPoints", Points(15)}),
    [](const testing::TestParamInfo<BadFileCase>& info) { return std::string(info.param.name); });

// Qt's warnings while it lives, passed on as well.
class QtWarnings {
 public:
  QtWarnings() {
    seen_ = &said_;
    previous_ = qInstallMessageHandler(&QtWarnings::Handle);
  }
  ~QtWarnings() {
    qInstallMessageHandler(previous_);
    seen_ = nullptr;
  }
  QStringList Containing(const QString& word) const { return said_.filter(word); }

 private:
  static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (seen_) seen_->append(message);
    if (previous_) previous_(type, context, message);
  }
  QStringList said_;
  static inline QStringList* seen_ = nullptr;
  static inline QtMessageHandler previous_ = nullptr;
};

// A drawing whose figures lie far beyond what the view can hold (a circle
// at 1E+300 of that diameter, a point at -1E+300) is refused before
// anything of it is drawn: the workspace keeps its drawing, units and
// caption, and the view is never asked to draw what is no number.
TEST_F(Form17Files, ADrawingBeyondWhatTheViewHoldsIsRefused) {
  WriteBytes(Path("far.geo"),
             Lines({"I", Columns({{2, "1"}, {15, " 1E+300"}, {43, " 1E+300"}, {71, " 1E+300"}, {99, "Circle"}}),
                    Columns({{2, "3"}, {15, "-1E+300"}, {43, "-1E+300"}, {71, "Point"}})}));
  const Held held = OpenADrawing();
  const QtWarnings warnings;
  OpenFile(Path("far.geo"));
  Settle();
  ASSERT_EQ(Messages().shown.size(), 1);
  EXPECT_EQ(Messages().LastText(),
            QStringLiteral("The file \"%1\" holds a record with a number out of range.").arg(Path("far.geo")));
  EXPECT_EQ(Store(), held.store);
  EXPECT_EQ(form->Store().tables(), held.tables);
  EXPECT_TRUE(Checked("MM"));
  EXPECT_EQ(form->windowTitle(), held.caption);
  EXPECT_EQ(warnings.Containing(QStringLiteral("NaN")), QStringList());
}

// The largest numbers the boxes take, typed (twenty digits, as a diameter
// and as a radius) and pasted in the form the program writes ("1E+30"),
// make a drawing that is saved and opens again whole; a pasted number past
// what the view can hold is refused at Place It.
TEST_F(Form17Files, ADrawingOfTheLargestNumbersTheBoxesTakeOpensAgain) {
  Open();
  const QString nines = QString(20, QLatin1Char('9'));
  const QString minusNines = QLatin1Char('-') + QString(19, QLatin1Char('9'));
  Circle(nines, minusNines, nines);
  Mode("Circle");
  QTest::mouseClick(Find<QCheckBox>(form, "Check2"), Qt::LeftButton);
  ASSERT_TRUE(Find<QCheckBox>(form, "Check2")->isChecked());
  Circle(nines, nines, minusNines);
  Line(minusNines, nines, nines, minusNines);
  Mode("Point");
  Paste("Text10", "-1E+30");
  Paste("Text11", "1E+30");
  PlaceIt();
  ASSERT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
  ASSERT_EQ(form->Store().tables().EntityTotal(), 4);
  const QByteArray store = Store();
  SaveFile(Path("large.geo"));

  Trigger(form, "NewGeo");
  ASSERT_EQ(form->Store().tables().EntityTotal(), 0);
  const QtWarnings warnings;
  OpenFile(Path("large.geo"));
  form->ToolbarButton(QStringLiteral("Fit"))->trigger();
  Settle();
  EXPECT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
  EXPECT_EQ(Store(), store);
  EXPECT_EQ(form->Store().tables().EntityTotal(), 4);
  EXPECT_EQ(form->windowTitle(), Caption("large.geo"));
  EXPECT_EQ(warnings.Containing(QStringLiteral("NaN")), QStringList());

  // A number past the bound: refused at Place It, nothing added.
  Mode("Point");
  Paste("Text10", "1.1E+30");
  Paste("Text11", "0");
  PlaceIt();
  ASSERT_EQ(Messages().shown.size(), 1);
  EXPECT_EQ(Messages().LastText(), QStringLiteral("That Number Is Too Large!"));
  EXPECT_EQ(Store(), store);
}

// The canvas as it shows after each step: what lies in it besides the white
// ground and the grey cross hairs (lines, circles, markers and numbers).
struct Shown {
  QRect drawn;  // the box of those pixels, in the image's pixels
  QStringList labels;
  size_t circles = 0;
};

// A circle of diameter 1 far out (X = 1E+30, pasted), where single precision
// gives the fitted view's sides one number: the view is the default one and
// nothing is drawn where no entity lies, neither the circle nor its number,
// after Place It, Fit, the Home key and Open. A pasted number past the bound
// shows in its box and is refused at Place It.
TEST_F(Form17Files, ASmallCircleFarOutIsDrawnNowhereItDoesNotLie) {
  Open();
  Trigger(form, "NewGeo");
  geometry::Canvas* canvas = form->Picture1();
  const auto shown = [&] {
    Settle();
    Shown out;
    const QImage image = canvas->Image();
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        if (c != Qt::white && c != QColor(150, 150, 150)) out.drawn |= QRect(x, y, 1, 1);
      }
    for (const auto& text : canvas->Texts()) out.labels << text.text;
    out.circles = canvas->Circles().size();
    return out;
  };
  const auto expectNothingDrawnInTheDefaultView = [&](const char* step) {
    SCOPED_TRACE(step);
    const Shown now = shown();
    EXPECT_TRUE(now.drawn.isEmpty()) << now.drawn.x() << "," << now.drawn.y() << " " << now.drawn.width() << "x"
                                     << now.drawn.height();
    EXPECT_EQ(now.labels, QStringList());
    EXPECT_EQ(now.circles, 0u);
    EXPECT_FLOAT_EQ(canvas->ViewWidth(), 4.475f);
    EXPECT_FLOAT_EQ(canvas->ViewLeft(), 0);
    EXPECT_EQ(Text(form, "Label16"), QStringLiteral("0"));
    EXPECT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
  };

  Mode("Circle");
  Enter("Text3", QStringLiteral("1"));
  Paste("Text1", "1E+30");
  Enter("Text2", QStringLiteral("0"));
  PlaceIt();
  ASSERT_EQ(form->Store().tables().EntityTotal(), 1);
  expectNothingDrawnInTheDefaultView("Place It");
  form->ToolbarButton(QStringLiteral("Fit"))->trigger();
  expectNothingDrawnInTheDefaultView("the toolbar's Fit");
  canvas->setFocus();
  QTest::keyClick(canvas, Qt::Key_Home);
  expectNothingDrawnInTheDefaultView("the Home key");
  const QByteArray store = Store();
  SaveFile(Path("far.geo"));
  Trigger(form, "NewGeo");
  OpenFile(Path("far.geo"));
  ASSERT_EQ(Store(), store);
  expectNothingDrawnInTheDefaultView("Open");

  // A circle near the origin beside it: it shows, with its number, where it lies.
  Circle(QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"));
  const Shown near = shown();
  EXPECT_EQ(near.labels, QStringList{QStringLiteral(" 2")});
  EXPECT_EQ(near.circles, 1u);
  const QPointF centre = canvas->ToPixels(QPointF(canvas->ViewWidth() / 2.0, canvas->ViewHeight() / 2.0));
  const double radius = canvas->LengthToPixels(0.5);
  EXPECT_TRUE(QRectF(centre.x() - radius - 1, centre.y() - radius - 1, 2 * radius + 40, 2 * radius + 40)
                  .contains(near.drawn))
      << near.drawn.x() << "," << near.drawn.y() << " " << near.drawn.width() << "x" << near.drawn.height();

  // Past the bound: shown in its box as pasted, refused at Place It.
  Mode("Circle");
  Enter("Text3", QStringLiteral("1"));
  Paste("Text1", "1E+31");
  Enter("Text2", QStringLiteral("0"));
  const QByteArray two = Store();
  PlaceIt();
  ASSERT_EQ(Messages().shown.size(), 1);
  EXPECT_EQ(Messages().LastText(), QStringLiteral("That Number Is Too Large!"));
  EXPECT_EQ(Store(), two);
  EXPECT_EQ(BoxText("Text1"), QStringLiteral("1E+31"));
}

// A circle of diameter 1, a line 1 long and a point placed far from the
// origin, each alone in a new drawing, after Place It, the toolbar's Fit, the
// Home key, zoom steps, scrolls, a Save As and Open, and with No Numbers: the
// shape is drawn where it lies to the pixel, as its number is, or neither is
// drawn. Where the fitted view frames the shape (it is framed beside its
// place, single precision keeping the view's centre), both show.
enum class FarKind { Circle, Line, Point };
struct FarShape {
  FarKind kind;
  const char* far;  // pasted as the program writes the number
  double value;
  bool framed;  // shown after a fit
};

void PrintTo(const FarShape& c, std::ostream* os) {
  *os << (c.kind == FarKind::Circle ? "circle" : c.kind == FarKind::Line ? "line" : "point") << " at " << c.far;
}

class Form17FarShapes : public Form17Files, public testing::WithParamInterface<FarShape> {
 protected:
  // The place of a drawing point on the canvas, in its pixels.
  QPointF Place(double x, double y) {
    geometry::Canvas* canvas = form->Picture1();
    return canvas->ToPixels({x + canvas->ViewWidth() / 2.0, y + canvas->ViewHeight() / 2.0});
  }
  // Where the shape lies, in the canvas's pixels.
  QRectF ShapeBox() {
    const FarShape& c = GetParam();
    geometry::Canvas* canvas = form->Picture1();
    switch (c.kind) {
      case FarKind::Circle: {
        const double r = canvas->LengthToPixels(0.5);
        const QPointF centre = Place(c.value, 0);
        return {centre.x() - r, centre.y() - r, 2 * r, 2 * r};
      }
      case FarKind::Line:  // one pixel wide
        return QRectF(Place(c.value, 0), Place(c.value, 1)).normalized().adjusted(-0.5, 0, 0.5, 0);
      case FarKind::Point: {
        const double h = canvas->LengthToPixels(canvas->MarkerHalfSize());
        const QPointF at = Place(0, c.value);
        return {at.x() - h, at.y() - h, 2 * h, 2 * h};
      }
    }
    return {};
  }
  // Where its number stands.
  QPointF LabelPlace() {
    const FarShape& c = GetParam();
    switch (c.kind) {
      case FarKind::Circle:
        return Place(c.value - 0.5, 0);
      case FarKind::Line:
        return Place(c.value, 0.5);
      case FarKind::Point:
        return Place(0, c.value);
    }
    return {};
  }

  // The canvas as it shows now: the shape where it lies with its number
  // where it belongs, or neither; `framed` asks for both on the canvas.
  void ExpectDrawnWhereItLies(const char* step, bool framed) {
    SCOPED_TRACE(step);
    Settle();
    geometry::Canvas* canvas = form->Picture1();
    const QImage image = canvas->Image();
    const double ratio = image.devicePixelRatio();
    QRectF blue;  // the shape's pixels, in the canvas's pixels
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, y) == QColor(0, 0, 255)) blue |= QRectF(x / ratio, y / ratio, 1 / ratio, 1 / ratio);
    const QRectF canvasRect(0, 0, canvas->width(), canvas->height());
    const QRectF lies = ShapeBox();
    const QRectF seen = lies.adjusted(-1, -1, 1, 1) & canvasRect;
    const std::string where = "shape drawn at " + Describe(blue) + ", lies at " + Describe(lies);

    // The shapes the canvas keeps, and its number.
    std::vector<QPointF> records;
    for (const auto& c : canvas->Circles()) {
      const QPointF centre = canvas->ToPixels(c.centre);
      const double r = canvas->LengthToPixels(c.radius);
      records.push_back(centre - QPointF(r, r));
      records.push_back(centre + QPointF(r, r));
    }
    for (const auto& l : canvas->Lines()) {
      if (l.color == QColor(150, 150, 150)) continue;
      records.push_back(canvas->ToPixels(l.from));
      records.push_back(canvas->ToPixels(l.to));
    }
    for (const QPointF& at : records)
      EXPECT_TRUE(lies.adjusted(-0.5, -0.5, 0.5, 0.5).contains(at))
          << "a shape kept at " << at.x() << "," << at.y() << "; " << where;
    ASSERT_LE(canvas->Texts().size(), 1u);
    const bool numbered = !canvas->Texts().empty();
    if (numbered) {
      const QPointF label = canvas->ToPixels(canvas->Texts()[0].at);
      const QPointF belongs = LabelPlace();
      EXPECT_NEAR(label.x(), belongs.x(), 0.5) << where;
      EXPECT_NEAR(label.y(), belongs.y(), 0.5) << where;
      EXPECT_FALSE(records.empty()) << "a number without its shape; " << where;
    } else if (!Checked("NoNums")) {
      EXPECT_TRUE(records.empty()) << "a shape without its number; " << where;
    }
    if (blue.isEmpty()) {
      EXPECT_FALSE(framed) << "nothing drawn where the view frames the shape; " << where;
    } else {
      // Where it lies, to the pixel, the canvas's edges cutting it: all of a
      // circle or line that the canvas holds; a point's marker through its
      // place.
      EXPECT_TRUE(seen.contains(blue)) << where;
      if (GetParam().kind != FarKind::Point) {
        EXPECT_TRUE(blue.adjusted(-1.5, -1.5, 1.5, 1.5).contains(lies & canvasRect)) << where;
      } else if (canvasRect.contains(LabelPlace())) {
        const QPointF at = LabelPlace() * ratio;
        bool through = false;
        for (int y = static_cast<int>(at.y()) - 1; y <= static_cast<int>(at.y()) + 1; ++y)
          for (int x = static_cast<int>(at.x()) - 1; x <= static_cast<int>(at.x()) + 1; ++x)
            through |= image.valid(x, y) && image.pixelColor(x, y) == QColor(0, 0, 255);
        EXPECT_TRUE(through) << "the marker misses its place; " << where;
      }
    }
    if (framed) {
      EXPECT_TRUE(canvasRect.contains(LabelPlace())) << where;
      EXPECT_TRUE(numbered || Checked("NoNums")) << where;
    }
  }

  static std::string Describe(const QRectF& r) {
    if (r.isEmpty()) return "nowhere";
    return std::to_string(r.left()) + ".." + std::to_string(r.right()) + " x " + std::to_string(r.top()) + ".." +
           std::to_string(r.bottom());
  }
};

TEST_P(Form17FarShapes, AShapeIsDrawnWhereItLiesAsItsNumberIsOrNotAtAll) {
  const FarShape& c = GetParam();
  Open();
  Trigger(form, "NewGeo");
  // The kind's boxes in order: the far number pasted, the others typed.
  using Boxes = std::vector<std::pair<const char*, const char*>>;
  const Boxes boxes = c.kind == FarKind::Circle ? Boxes{{"Text3", "1"}, {"Text1", c.far}, {"Text2", "0"}}
                      : c.kind == FarKind::Line
                          ? Boxes{{"Text6", c.far}, {"Text7", "0"}, {"Text8", c.far}, {"Text9", "1"}}
                          : Boxes{{"Text10", "0"}, {"Text11", c.far}};
  Mode(c.kind == FarKind::Circle ? "Circle" : c.kind == FarKind::Line ? "Line" : "Point");
  for (const auto& [box, text] : boxes) {
    if (text == c.far)
      ASSERT_NO_FATAL_FAILURE(Paste(box, text));
    else
      Enter(box, QString::fromLatin1(text));
  }
  PlaceIt();
  ASSERT_EQ(form->Store().tables().EntityTotal(), 1);
  ASSERT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
  ExpectDrawnWhereItLies("Place It", c.framed);
  form->ToolbarButton(QStringLiteral("Fit"))->trigger();
  ExpectDrawnWhereItLies("the toolbar's Fit", c.framed);
  geometry::Canvas* canvas = form->Picture1();
  canvas->setFocus();
  QTest::keyClick(canvas, Qt::Key_Home);
  ExpectDrawnWhereItLies("the Home key", c.framed);
  QTest::keyClick(canvas, Qt::Key_PageUp);
  ExpectDrawnWhereItLies("a zoom in", false);
  QTest::keyClick(canvas, Qt::Key_PageDown);
  QTest::keyClick(canvas, Qt::Key_PageDown);
  ExpectDrawnWhereItLies("two zooms out", false);
  QTest::keyClick(canvas, Qt::Key_Right);
  QTest::keyClick(canvas, Qt::Key_Up);
  ExpectDrawnWhereItLies("two scrolls", false);
  form->ToolbarButton(QStringLiteral("Zoom"))->trigger();
  ExpectDrawnWhereItLies("the toolbar's zoom in", false);

  const QByteArray store = Store();
  SaveFile(Path("far.geo"));
  Trigger(form, "NewGeo");
  OpenFile(Path("far.geo"));
  ASSERT_EQ(Store(), store);
  ExpectDrawnWhereItLies("Save As and Open", c.framed);
  Trigger(form, "NoNums");
  ASSERT_TRUE(Checked("NoNums"));
  QTest::keyClick(canvas, Qt::Key_Home);
  ExpectDrawnWhereItLies("No Numbers", c.framed);
  EXPECT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    , Form17FarShapes,
    testing::Values(FarShape{FarKind::Circle, "1E+7", 1E+7, true}, FarShape{FarKind::Circle, "1E+8", 1E+8, true},
                    FarShape{FarKind::Circle, "1E+12", 1E+12, false}, FarShape{FarKind::Circle, "1E+15", 1E+15, false},
                    FarShape{FarKind::Line, "1E+7", 1E+7, true}, FarShape{FarKind::Line, "1E+8", 1E+8, true},
                    FarShape{FarKind::Line, "1E+12", 1E+12, false}, FarShape{FarKind::Line, "1E+15", 1E+15, false},
                    FarShape{FarKind::Point, "1E+7", 1E+7, true}, FarShape{FarKind::Point, "1E+8", 1E+8, true},
                    FarShape{FarKind::Point, "1E+12", 1E+12, false}, FarShape{FarKind::Point, "1E+15", 1E+15, false}));

// A line with an end far beyond the canvas, out to where the painter can't
// place a point, or with both ends far on either side of the canvas, in a new
// drawing whose view stays its own (the line is too long for a fit): after
// Place It and each of six zoom steps in, its pixels run where the line lies,
// along all of its part on the canvas.
struct FarLine {
  const char* name;
  const char *x1, *y1, *x2, *y2;  // typed, or pasted as the program writes a number
  // A point of the line near the origin and the line's direction there;
  // `fromThere`: an end of the line lies there, the line runs only that way.
  double atX, atY, alongX, alongY;
  bool fromThere;
};

void PrintTo(const FarLine& c, std::ostream* os) { *os << c.name; }

class Form17FarLines : public Form17Files, public testing::WithParamInterface<FarLine> {
 protected:
  // The line's pixels on the canvas against the line, in the image's pixels:
  // each within a pixel of the line (and not behind an end that lies on the
  // canvas), and one at every pixel's step of the line's part on the canvas.
  void ExpectDrawnAlongTheLine(const std::string& step) {
    SCOPED_TRACE(step);
    Settle();
    const FarLine& c = GetParam();
    geometry::Canvas* canvas = form->Picture1();
    const QImage image = canvas->Image();
    const double ratio = image.devicePixelRatio();
    const auto place = [&](double x, double y) {
      return canvas->ToPixels({x + canvas->ViewWidth() / 2.0, y + canvas->ViewHeight() / 2.0}) * ratio;
    };
    const double length = std::hypot(c.alongX, c.alongY);
    const QPointF at = place(c.atX, c.atY);
    const QPointF further = place(c.atX + c.alongX / length, c.atY + c.alongY / length);
    const QPointF along = (further - at) / std::hypot(further.x() - at.x(), further.y() - at.y());
    // The line's number, where it shows, stands on the line's midpoint.
    QRectF number;
    const QFontMetricsF metrics(canvas->DrawFont());
    for (const auto& text : canvas->Texts())
      number |= QRectF(canvas->ToPixels(text.at) * ratio,
                       QSizeF(metrics.horizontalAdvance(text.text), metrics.height()) * ratio)
                    .adjusted(-2, -2, 2, 2);
    // The line's pixels: in any colour of an entity (the mouse, still at the
    // origin, may hover a line through it), its number's left out.
    const auto lineAt = [&](int x, int y) {
      if (!image.valid(x, y) || number.contains(x + 0.5, y + 0.5)) return false;
      const QColor colour = image.pixelColor(x, y);
      return colour != Qt::white && colour != QColor(150, 150, 150);
    };

    const OffPixels off = PixelsOff(image, lineAt, [&](int x, int y) {
      const QPointF d = QPointF(x + 0.5, y + 0.5) - at;
      const double across = d.x() * along.y() - d.y() * along.x();
      const double ahead = d.x() * along.x() + d.y() * along.y();
      return !(std::fabs(across) <= 1 && (!c.fromThere || ahead >= -1.5));
    });
    // The part of the line on the canvas: from `from` to `to` along it.
    double from = c.fromThere ? 0 : -1e300, to = 1e300;
    const double size[2] = {static_cast<double>(image.width()), static_cast<double>(image.height())};
    const double start[2] = {at.x(), at.y()}, way[2] = {along.x(), along.y()};
    for (int axis = 0; axis < 2; ++axis) {
      if (way[axis] == 0) {
        if (start[axis] < 1 || start[axis] > size[axis] - 1) to = from - 1;
        continue;
      }
      const double a = (1 - start[axis]) / way[axis], b = (size[axis] - 1 - start[axis]) / way[axis];
      from = std::max(from, std::min(a, b));
      to = std::min(to, std::max(a, b));
    }
    int missed = 0;
    std::string firstMissed;
    for (double t = from + 1; t < to - 1; t += 1) {
      const QPointF p = at + t * along;
      const int x = static_cast<int>(std::floor(p.x())), y = static_cast<int>(std::floor(p.y()));
      if (number.adjusted(-2, -2, 2, 2).contains(p)) continue;
      if (!DrawnNear(lineAt, x, y) && missed++ == 0) firstMissed = std::to_string(x) + "," + std::to_string(y);
    }
    const std::string where = "the line runs from " + std::to_string(at.x()) + "," + std::to_string(at.y()) +
                              " towards " + std::to_string(along.x()) + "," + std::to_string(along.y());
    EXPECT_GT(off.drawn, 0) << where;
    EXPECT_EQ(off.off, 0) << off.off << " of " << off.drawn << " pixels off the line, the first at " << off.first
                          << "; " << where;
    EXPECT_EQ(missed, 0) << missed << " steps of the line without its pixels, the first at " << firstMissed << "; "
                         << where;
  }
};

TEST_P(Form17FarLines, ALineIsDrawnWhereItLiesAtEveryZoom) {
  const FarLine& c = GetParam();
  Open();
  Trigger(form, "NewGeo");
  Mode("Line");
  ASSERT_NO_FATAL_FAILURE(EnterLineEnds({c.x1, c.y1, c.x2, c.y2}));
  PlaceIt();
  ASSERT_EQ(form->Store().tables().LineData.size(), 1u);
  ASSERT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
  geometry::Canvas* canvas = form->Picture1();
  ASSERT_FLOAT_EQ(canvas->ViewWidth(), 4.475f);
  ExpectDrawnAlongTheLine("Place It");
  for (int zoom = 1; zoom <= 6; ++zoom) {
    form->ToolbarButton(QStringLiteral("Zoom"))->trigger();
    ExpectDrawnAlongTheLine("zoomed in " + std::to_string(zoom) + " times");
  }
}

INSTANTIATE_TEST_SUITE_P(
    , Form17FarLines,
    testing::Values(FarLine{"to 1E+5", "0", "0", "1E+5", "-1E+5", 0, 0, 1, -1, true},
                    FarLine{"to 1E+14", "0", "0", "1E+14", "-1E+14", 0, 0, 1, -1, true},
                    FarLine{"to 1E+15", "0", "0", "1E+15", "-1E+15", 0, 0, 1, -1, true},
                    FarLine{"to 1E+20", "0", "0", "1E+20", "-1E+20", 0, 0, 1, -1, true},
                    FarLine{"to 1E+30", "0", "0", "1E+30", "-1E+30", 0, 0, 1, -1, true},
                    FarLine{"from -1E+15", "-1E+15", "-1E+15", "0", "0", 0, 0, -1, -1, true},
                    FarLine{"to 1E+15 rising", "0", "0", "1E+15", "3E+14", 0, 0, 10, 3, true},
                    FarLine{"across, both ends far", "-3E+14", "-1E+14", "6E+14", "2E+14", 0, 0, 3, 1, false},
                    FarLine{"across, both ends at 1E+30", "-1E+30", "-5E+29", "5E+29", "2.5E+29", 0, 0, 2, 1, false},
                    FarLine{"across, nearly level", "-1E+15", ".01", "1E+15", ".03", 0, .02, 1, 0, false},
                    FarLine{"across, nearly upright", ".01", "-1E+15", ".03", "1E+15", .02, 0, 0, 1, false},
                    FarLine{"to 1E+15, nearly level", "0", "0", "1E+15", "-1E+13", 0, 0, 100, -1, true},
                    FarLine{"to 1E+15, nearly upright", "0", "0", "1E+13", "-1E+15", 0, 0, 1, -100, true}),
    [](const testing::TestParamInfo<FarLine>& info) {
      std::string name;
      for (const char ch : std::string(info.param.name))
        if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
      return name;
    });

// A line across the view whose ends lie near 1E+29 (or 1E+30), and the same
// line with its ends near 1E+5 (or 1E+6): both too long for a fit, so the
// view stays as a new drawing has it. Its number stands at its midpoint, worked out
// from the line's full numbers: on the same pixels for both lines, and not
// drawn at all where the midpoint lies far off the view.
struct FarAndNear {
  const char* name;
  std::array<const char*, 4> far, near;  // x1, y1, x2, y2
  bool numbered;                         // its midpoint, the origin, on the view
};

const FarAndNear kFarAndNear[] = {
    {"rising through the origin",
     {"-8.660254037844E+28", "-5E+28", "8.660254037844E+28", "5E+28"},
     {"-86602.54037844", "-50000", "86602.54037844", "50000"},
     true},
    {"level through the origin", {"-1E+29", "0", "1E+29", "0"}, {"-100000", "0", "100000", "0"}, true},
    {"upright through the origin", {"0", "-1E+29", "0", "1E+29"}, {"0", "-100000", "0", "100000"}, true},
    {"level, its midpoint far right", {"-1E+29", "0", "3E+29", "0"}, {"-100000", "0", "300000", "0"}, false},
    {"rising, its midpoint far down left",
     {"-1E+30", "-5E+29", "5E+29", "2.5E+29"},
     {"-1000000", "-500000", "500000", "250000"},
     false},
};

// Far entities against the same entities nearer in, each in a new drawing
// whose view stays its own.
class Form17FarAgainstNear : public Form17Files {
 protected:
  // A new drawing, the unsaved one given up.
  void NewDrawing() {
    Messages().answers = {MsgAnswer::No};
    Trigger(form, "NewGeo");
    Messages().Clear();
  }
  // A drawing file in inches of the records, opened in a new drawing.
  void OpenDrawing(const char* file, const std::vector<std::string>& records) {
    std::string text = "I\r\n";
    for (const std::string& record : records) text += record + "\r\n";
    Put(file, text);
    NewDrawing();
    OpenFile(Path(file));
    ASSERT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
    ASSERT_EQ(form->Store().tables().EntityTotal(), static_cast<int>(records.size()));
  }

  struct Shown {
    QImage picture;
    std::vector<QPointF> numbers;  // where the numbers stand, in the canvas's pixels
  };
  Shown Now() {
    Settle();
    geometry::Canvas* canvas = form->Picture1();
    EXPECT_FLOAT_EQ(canvas->ViewWidth(), 4.475f) << "the view was fitted";
    Shown shown{canvas->Image(), {}};
    for (const auto& text : canvas->Texts()) shown.numbers.push_back(canvas->ToPixels(text.at));
    return shown;
  }
  // The far entities' canvas as the near ones', their numbers where they
  // belong: on the origin.
  void ExpectAsNear(const Shown& far, const Shown& near, size_t numbers) {
    ASSERT_EQ(near.numbers.size(), numbers);
    geometry::Canvas* canvas = form->Picture1();
    const QPointF origin = canvas->ToPixels({canvas->ViewWidth() / 2.0, canvas->ViewHeight() / 2.0});
    for (const QPointF& at : near.numbers) {
      EXPECT_NEAR(at.x(), origin.x(), 0.5);
      EXPECT_NEAR(at.y(), origin.y(), 0.5);
    }
    std::string drawnAt;
    for (const QPointF& at : far.numbers) drawnAt += " " + std::to_string(at.x()) + "," + std::to_string(at.y());
    EXPECT_EQ(far.numbers.size(), numbers) << "numbers drawn at" << drawnAt;
    for (const QPointF& at : far.numbers) {
      EXPECT_NEAR(at.x(), origin.x(), 0.5) << "numbers drawn at" << drawnAt;
      EXPECT_NEAR(at.y(), origin.y(), 0.5) << "numbers drawn at" << drawnAt;
    }
    // The pictures, an entity's pixels in any of its colours (the mouse,
    // where it was left, may hover one entity or another).
    ASSERT_EQ(far.picture.size(), near.picture.size());
    const auto pixel = [](const QImage& image, int x, int y) {
      const QColor colour = image.pixelColor(x, y);
      for (const QColor& entity : {QColor(255, 0, 0), QColor(255, 115, 0), QColor(0, 180, 0)})
        if (colour == entity) return QColor(0, 0, 255);
      return colour;
    };
    int differ = 0;
    QPoint first;
    for (int y = 0; y < far.picture.height(); ++y)
      for (int x = 0; x < far.picture.width(); ++x)
        if (pixel(far.picture, x, y) != pixel(near.picture, x, y) && differ++ == 0) first = {x, y};
    EXPECT_EQ(differ, 0) << differ << " pixels differ, the first at " << first.x() << "," << first.y();
  }
  // The drawing of the far records, opened, as that of the near ones, with
  // `numbered` numbers stacked on the origin.
  void ExpectOpenedAsNear(const std::vector<std::string>& far, const std::vector<std::string>& near, size_t numbered) {
    SCOPED_TRACE("opened");
    ASSERT_NO_FATAL_FAILURE(OpenDrawing("near.geo", near));
    const Shown opened = Now();
    ASSERT_NO_FATAL_FAILURE(OpenDrawing("far.geo", far));
    ExpectAsNear(Now(), opened, numbered);
  }
};

class Form17FarLineNumbers : public Form17FarAgainstNear {
 protected:
  // The line placed in a new drawing, its far numbers pasted.
  void PlaceLine(const std::array<const char*, 4>& ends) {
    NewDrawing();
    Mode("Line");
    ASSERT_NO_FATAL_FAILURE(EnterLineEnds(ends));
    PlaceIt();
    ASSERT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
    ASSERT_EQ(form->Store().tables().LineData.size(), 1u);
  }
  static std::string Record(size_t number, const std::array<const char*, 4>& e) {
    return Columns({{2, std::to_string(number)}, {15, e[0]}, {43, e[1]}, {71, e[2]}, {99, e[3]}, {127, "Line"}});
  }
};

TEST_F(Form17FarLineNumbers, ANumberStandsWhereTheNearLinePutsItOrNowhere) {
  Open();
  for (const FarAndNear& c : kFarAndNear) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(PlaceLine(c.near));
    const Shown near = Now();
    ASSERT_NO_FATAL_FAILURE(PlaceLine(c.far));
    ExpectAsNear(Now(), near, c.numbered ? 1 : 0);
  }
  // Opened, all of them at once: the numbers of the lines through the
  // origin stacked on it.
  std::vector<std::string> far, near;
  size_t numbered = 0;
  for (const FarAndNear& c : kFarAndNear) {
    far.push_back(Record(far.size() + 1, c.far));
    near.push_back(Record(near.size() + 1, c.near));
    numbered += c.numbered ? 1 : 0;
  }
  ExpectOpenedAsNear(far, near, numbered);
}

// A circle through the origin whose centre lies 1E+14 to 1E+29 out (or
// aslant, 5E+20 out), and the same circle with its centre 1E+6 out (or
// 5E+6): both too large for a fit, so the view stays as a new drawing has
// it. Both show the same pixels, an upright (or slanted) line through the
// origin where the outline runs, and the number stands at the circle's
// leftmost point, worked out from its full numbers: on the origin for both,
// or nowhere.
struct FarCircle {
  const char* name;
  std::array<const char*, 3> far, near;  // diameter, x, y
  bool numbered;                         // its leftmost point, the origin, on the view
  double alongX, alongY;                 // the outline's way through the origin
};

const FarCircle kFarCircles[] = {
    {"1E+14 right", {"2E+14", "1E+14", "0"}, {"2000000", "1000000", "0"}, true, 0, 1},
    {"1E+16 right", {"2E+16", "1E+16", "0"}, {"2000000", "1000000", "0"}, true, 0, 1},
    {"1E+20 right", {"2E+20", "1E+20", "0"}, {"2000000", "1000000", "0"}, true, 0, 1},
    {"1E+29 right", {"2E+29", "1E+29", "0"}, {"2000000", "1000000", "0"}, true, 0, 1},
    {"1E+20 left", {"2E+20", "-1E+20", "0"}, {"2000000", "-1000000", "0"}, false, 0, 1},
    {"5E+20 up and right", {"1E+21", "3E+20", "4E+20"}, {"10000000", "3000000", "4000000"}, false, 4, -3},
};

class Form17FarCircles : public Form17FarAgainstNear {
 protected:
  // The circle placed in a new drawing, its far numbers pasted.
  void PlaceCircle(const std::array<const char*, 3>& circle) {
    NewDrawing();
    Mode("Circle");
    const char* boxes[] = {"Text3", "Text1", "Text2"};
    for (size_t i = 0; i < circle.size(); ++i) ASSERT_NO_FATAL_FAILURE(EnterNumber(boxes[i], circle[i]));
    PlaceIt();
    ASSERT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
    ASSERT_EQ(form->Store().tables().CircleData.size(), 1u);
  }
  static std::string Record(size_t number, const std::array<const char*, 3>& circle) {
    return Columns({{2, std::to_string(number)}, {15, circle[0]}, {43, circle[1]}, {71, circle[2]}, {99, "Circle"}});
  }
  // The picture shows the circle as a line through the origin, (alongX,
  // alongY) its way there: each pixel of an entity's colour within a pixel
  // of it, and one in every row (or column, for a line nearer level) it
  // crosses.
  void ExpectALineThroughTheOrigin(const QImage& picture, double alongX, double alongY) {
    geometry::Canvas* canvas = form->Picture1();
    const double ratio = picture.devicePixelRatio();
    const QPointF origin = canvas->ToPixels({canvas->ViewWidth() / 2.0, canvas->ViewHeight() / 2.0}) * ratio;
    const double length = std::hypot(alongX, alongY), wx = alongX / length, wy = -alongY / length;
    const bool steep = std::fabs(wy) >= std::fabs(wx);
    const auto entity = [&](int x, int y) {
      const QColor colour = picture.pixelColor(x, y);
      for (const QColor& drawn : {QColor(0, 0, 255), QColor(255, 0, 0), QColor(255, 115, 0), QColor(0, 180, 0)})
        if (colour == drawn) return true;
      return false;
    };
    int off = 0;
    std::vector<int> across(steep ? picture.height() : picture.width());
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) {
        if (!entity(x, y)) continue;
        const double dx = x + 0.5 - origin.x(), dy = y + 0.5 - origin.y();
        off += std::fabs(dx * wy - dy * wx) > 1;
        ++across[steep ? y : x];
      }
    EXPECT_EQ(off, 0) << "pixels off the line";
    // The rows or columns it crosses away from the canvas's edges.
    int missed = 0;
    for (size_t i = 2; i + 2 < across.size(); ++i) {
      const double other = steep ? origin.x() + (i + 0.5 - origin.y()) * wx / wy
                                 : origin.y() + (i + 0.5 - origin.x()) * wy / wx;
      if (other > 2 && other < (steep ? picture.width() : picture.height()) - 2) missed += across[i] == 0;
    }
    EXPECT_EQ(missed, 0) << (steep ? "rows" : "columns") << " without a pixel of the line";
  }
};

TEST_F(Form17FarCircles, ACircleShowsAsTheNearOneWithItsNumberAtItsLeftmostPointOrNowhere) {
  Open();
  for (const FarCircle& c : kFarCircles) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(PlaceCircle(c.near));
    const Shown near = Now();
    ExpectALineThroughTheOrigin(near.picture, c.alongX, c.alongY);
    ASSERT_NO_FATAL_FAILURE(PlaceCircle(c.far));
    ExpectAsNear(Now(), near, c.numbered ? 1 : 0);
  }
  // Opened, all of them at once: the numbers of the circles whose leftmost
  // point is the origin stacked on it.
  std::vector<std::string> far, near;
  size_t numbered = 0;
  for (const FarCircle& c : kFarCircles) {
    far.push_back(Record(far.size() + 1, c.far));
    near.push_back(Record(near.size() + 1, c.near));
    numbered += c.numbered ? 1 : 0;
  }
  ExpectOpenedAsNear(far, near, numbered);
}

// Print > Picture of a circle through the origin whose centre lies 1E+20
// out prints the page of the same circle 1E+6 out: the circle an upright
// blue line through the origin, as high as the picture, its number beside
// it; the printed file reads without a complaint.
TEST_F(Form17FarCircles, APictureOfAFarCirclePrintsAsTheNearOne) {
  Open();
  std::vector<QImage> pages;
  for (const auto& circle : {std::array{"2000000", "1000000", "0"}, std::array{"2E+20", "1E+20", "0"}}) {
    SCOPED_TRACE(circle[1]);
    ASSERT_NO_FATAL_FAILURE(PlaceCircle(circle));
    Dialogs().Clear();
    Trigger(form, "PrntPic");
    EXPECT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
    ASSERT_EQ(Dialogs().printedFiles.size(), 1);
    QString complaints;
    const QImage page = PdfPage(Dialogs().printedFiles[0], 1, &complaints);
    EXPECT_EQ(complaints.toStdString(), "");
    ASSERT_FALSE(page.isNull());
    const QList<PdfWord> words = PdfWords(Dialogs().printedFiles[0]);
    EXPECT_TRUE(std::any_of(words.begin(), words.end(), [](const PdfWord& w) { return w.text == "1"; }));
    int tallest = 0;
    for (int x = 0; x < page.width(); ++x) {
      int blue = 0;
      for (int y = 0; y < page.height(); ++y) {
        const QColor c = page.pixelColor(x, y);
        blue += c.blue() - c.red() > 60 && c.blue() - c.green() > 60;
      }
      tallest = std::max(tallest, blue);
    }
    EXPECT_GT(tallest, form->Picture1()->height() * 0.75 * 0.9);  // a point is 0.75 pixels
    pages.push_back(page);
  }
  // Each page's ink within a point of the other's: the near circle's
  // outline bends by a fraction of a pixel over the canvas, and is smoothed
  // over the points beside it where an upright line is not.
  ASSERT_EQ(pages[0].size(), pages[1].size());
  for (const size_t i : {0u, 1u}) {
    const QImage &page = pages[i], &other = pages[1 - i];
    const auto ink = [](const QImage& image, int x, int y) {
      return image.valid(x, y) && image.pixel(x, y) != qRgb(255, 255, 255);
    };
    int apart = 0;
    for (int y = 0; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x) {
        if (!ink(page, x, y)) continue;
        bool near = false;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) near |= ink(other, x + dx, y + dy);
        apart += !near;
      }
    EXPECT_EQ(apart, 0) << "points of ink on page " << i << " without ink within a point on the other";
  }
}

// A circle of diameter 20 through the origin, aslant, and a small circle
// that centres a fit on the origin, numbers off: at each zoom step in, to
// the last, every pixel drawn lies on one of the outlines, and the large
// circle's outline has its pixels wherever it crosses the canvas.
TEST_F(Form17Files, ACircleZoomedFarIntoIsDrawnWhereItLies) {
  struct Outline {
    double x, y, radius;
  };
  const Outline large{8, 6, 10}, small{-17, -15, 1};
  Open();
  Trigger(form, "NewGeo");
  Circle(QStringLiteral("20"), QStringLiteral("8"), QStringLiteral("6"));
  Circle(QStringLiteral("2"), QStringLiteral("-17"), QStringLiteral("-15"));
  Trigger(form, "NoNums");
  ASSERT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
  geometry::Canvas* canvas = form->Picture1();
  ASSERT_EQ(canvas->ViewLeft(), 0);
  ASSERT_EQ(canvas->ViewTop(), 0);
  canvas->setFocus();
  for (int zoom = 0;; ++zoom) {
    SCOPED_TRACE("zoomed in " + std::to_string(zoom) + " times");
    Settle();
    const QImage image = canvas->Image();
    const double ratio = image.devicePixelRatio();
    const double pixels = canvas->LengthToPixels(1) * ratio;  // image pixels a unit
    // An image pixel's centre and a drawing point.
    const auto drawing = [&](double x, double y) {
      return canvas->ToScale(QPointF(x, y) / ratio) - QPointF(canvas->ViewWidth() / 2.0, canvas->ViewHeight() / 2.0);
    };
    const auto pixel = [&](double x, double y) {
      return canvas->ToPixels({x + canvas->ViewWidth() / 2.0, y + canvas->ViewHeight() / 2.0}) * ratio;
    };
    const auto drawn = [&](int x, int y) {
      if (!image.valid(x, y)) return false;
      const QColor c = image.pixelColor(x, y);
      return c != Qt::white && c != QColor(150, 150, 150);
    };
    const OffPixels off = PixelsOff(image, drawn, [&](int x, int y) {
      const QPointF at = drawing(x + 0.5, y + 0.5);
      double nearest = HUGE_VAL;
      for (const Outline& o : {large, small})
        nearest = std::min(nearest, std::fabs(std::hypot(at.x() - o.x, at.y() - o.y) - o.radius) * pixels);
      return nearest > 1;
    });
    EXPECT_EQ(off.off, 0) << off.off << " of " << off.drawn << " pixels off the outlines, the first at " << off.first;
    // Where the large outline crosses each row and column of pixels, away
    // from the canvas's edges.
    int missed = 0;
    std::string firstMissed;
    const auto expectDrawnAt = [&](QPointF p) {
      if (p.x() < 2 || p.y() < 2 || p.x() > image.width() - 2 || p.y() > image.height() - 2) return;
      const int x = static_cast<int>(std::floor(p.x())), y = static_cast<int>(std::floor(p.y()));
      if (!DrawnNear(drawn, x, y) && missed++ == 0) firstMissed = std::to_string(x) + "," + std::to_string(y);
    };
    for (int y = 0; y < image.height(); ++y) {
      const double across = drawing(0, y + 0.5).y() - large.y;
      if (std::fabs(across) >= large.radius) continue;
      const double half = std::sqrt(large.radius * large.radius - across * across);
      for (const double x : {large.x - half, large.x + half}) expectDrawnAt({pixel(x, 0).x(), y + 0.5});
    }
    for (int x = 0; x < image.width(); ++x) {
      const double along = drawing(x + 0.5, 0).x() - large.x;
      if (std::fabs(along) >= large.radius) continue;
      const double half = std::sqrt(large.radius * large.radius - along * along);
      for (const double y : {large.y - half, large.y + half}) expectDrawnAt({x + 0.5, pixel(0, y).y()});
    }
    EXPECT_EQ(missed, 0) << missed << " crossings without a pixel of the outline, the first at " << firstMissed;
    if (canvas->ViewWidth() / 2 <= 0.002f) break;
    QTest::keyClick(canvas, Qt::Key_PageUp);
    ASSERT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
  }
  EXPECT_LT(canvas->ViewWidth(), 0.005);
}

TEST_F(Form17Files, OpenCancelledKeepsTheDrawing) {
  Open();
  Circle("1", "0", "0");
  const QByteArray store = Store();
  Messages().answers = {MsgAnswer::No};
  OpenFile(QString());
  ASSERT_EQ(Messages().shown.size(), 1);
  EXPECT_EQ(Messages().LastText(), QStringLiteral("Save changes to the drawing?"));
  EXPECT_EQ(Store(), store);
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Corvalen 3.0.5- Geometry"));
}

TEST_F(Form17Files, SaveAsRefusesTheStoreItselfAndReportsAFailure) {
  Open();
  Circle("1", "0", "0");
  const QByteArray store = Store();
  SaveFile(Path("geometry.dat"));
  ASSERT_EQ(Messages().shown.size(), 1);
  EXPECT_TRUE(Messages().LastText().contains(QStringLiteral("geometry.dat")));
  EXPECT_EQ(Store(), store);
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Corvalen 3.0.5- Geometry"));

  Messages().Clear();
  SaveFile(Path("no-such-folder/x.geo"));
  ASSERT_EQ(Messages().shown.size(), 1);
  EXPECT_TRUE(Messages().LastText().contains(QStringLiteral("x.geo")));
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Corvalen 3.0.5- Geometry"));

  // A store that can't be read is reported too; no file is written.
  WriteBytes(Path("geometry.dat"), Lines({kLine2, kCircle1}));
  Messages().Clear();
  SaveFile(Path("y.geo"));
  ASSERT_EQ(Messages().shown.size(), 1);
  EXPECT_FALSE(QFile::exists(Path("y.geo")));
}

// A Save As the system refuses says why, in the words of the settings
// message; the file, the store and the caption stay. The folders and the
// files are made by the tests' user; where the tests run as root, the save
// is made as the user nobody where the case says so (root may write any
// file).
struct RefusedDrawingSave {
  const char* name;
  bool needsOtherUser;  // the case can't be made without another user
  bool asNobody;        // saved as nobody, where the tests run as root
  std::function<void()> setUp;
  std::string file;  // saved as, in the current folder or below it
  std::string reason;
};
void PrintTo(const RefusedDrawingSave& c, std::ostream* os) { *os << c.name; }

// Names of 242, 246 and 256 bytes: the save's scratch file beside the file
// (11 bytes longer) fits the folder's 255 bytes, the kept copy (14 longer)
// not; the second one's scratch file does not fit either; the third one is
// no name the folder takes.
const std::string kLongName = std::string(238, 'g') + ".geo";
const std::string kLongerName = std::string(242, 'g') + ".geo";
const std::string kOverlongName = std::string(252, 'g') + ".geo";
const QByteArray kOldDrawing = Lines({"M", kCircle1});

void PutOldDrawing(const std::string& file, int mode) {
  WriteBytes(QString::fromStdString(file), kOldDrawing);
  std::filesystem::permissions(file, std::filesystem::perms(mode));
}

class Form17RefusedSave : public Form17Files, public testing::WithParamInterface<RefusedDrawingSave> {
 protected:
  void TearDown() override {
    std::error_code ec;
    std::filesystem::permissions("theirs", std::filesystem::perms(0755), ec);
  }
};

TEST_P(Form17RefusedSave, SaysWhyAndKeepsTheFile) {
  namespace fs = std::filesystem;
  const RefusedDrawingSave& c = GetParam();
  if (c.needsOtherUser && !MayBeAnotherUser())
    GTEST_SKIP() << "only root can make files of other users and act as them";
  Open();
  Circle("2", "1", "-1");
  const QByteArray store = Store();
  fs::permissions(".", fs::perms(0755));
  c.setUp();
  std::error_code ec;
  const bool existed = fs::exists(c.file, ec);
  Messages().Clear();
  {
    std::optional<ActingAs> nobody;
    if (c.asNobody && MayBeAnotherUser()) {
      ASSERT_TRUE(nobody.emplace(kNobody).Acting());
    }
    SaveFile(QString::fromStdString(fs::absolute(c.file).string()));
  }
  ASSERT_EQ(Messages().shown.size(), 1);
  EXPECT_EQ(Messages().LastText(),
            QString::fromStdString("The file \"" + fs::absolute(c.file).string() + "\" could not be written: " +
                                   c.reason + ". Any earlier file of that name is unchanged."));
  if (existed) {
    EXPECT_EQ(ReadBytes(QString::fromStdString(c.file)), kOldDrawing);
  } else {
    EXPECT_FALSE(fs::exists(c.file, ec));
  }
  EXPECT_TRUE(LeftBySaves().empty());
  EXPECT_EQ(Store(), store);
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Corvalen 3.0.5- Geometry"));
}

INSTANTIATE_TEST_SUITE_P(
    Form17, Form17RefusedSave,
    testing::Values(
        RefusedDrawingSave{"InAFolderTheUserMayNotWrite", false, true,
                           [] {
                             std::filesystem::create_directory("theirs");
                             std::filesystem::permissions("theirs",
                                                          std::filesystem::perms(MayBeAnotherUser() ? 0755 : 0555));
                           },
                           "theirs/a.geo", "you may not write in that folder"},
        // Another user's file in a folder all may write, as /tmp is: nobody's
        // save writes into it in place.
        RefusedDrawingSave{"AFileTheUserMayWriteButNotRead", true, true,
                           [] {
                             std::filesystem::permissions(".", std::filesystem::perms(01777));
                             PutOldDrawing("a.geo", 0620);
                             ASSERT_EQ(::chown("a.geo", 0, kNobody), 0);
                           },
                           "a.geo", "the file can't be read to keep its earlier bytes"},
        RefusedDrawingSave{"ANameTooLongForTheKeptCopy", true, true,
                           [] {
                             std::filesystem::permissions(".", std::filesystem::perms(0777));
                             PutOldDrawing(kLongName, 0666);
                           },
                           kLongName, "its name is too long for the copy of its earlier bytes kept beside it"},
        RefusedDrawingSave{"ANameTooLongForTheScratchFile", false, false, [] { PutOldDrawing(kLongerName, 0644); },
                           kLongerName, "its name is too long for the scratch file written beside it"},
        RefusedDrawingSave{"ANameTooLongForAFile", false, false, [] {}, kOverlongName,
                           "its name is too long for a file"}),
    [](const testing::TestParamInfo<RefusedDrawingSave>& info) { return std::string(info.param.name); });

TEST_F(Form17Files, UnitCommandsRescaleTheStore) {
  Open();
  Circle("2", "1", "-1");
  Line("0", "0", "1", "0.5");
  Trigger(form, "MM");
  EXPECT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
  EXPECT_TRUE(Checked("MM"));
  EXPECT_FALSE(Checked("InchTo"));
  EXPECT_EQ(Text(form, "Label26"), QStringLiteral("Millimeters"));
  EXPECT_EQ(Store(), Lines({Columns({{2, "1"}, {16, "50.8"}, {44, "25.4"}, {71, "-25.4"}, {99, "Circle"}}),
                            Columns({{2, "2"}, {16, "0"}, {44, "0"}, {72, "25.4"}, {100, "12.7"}, {127, "Line"}})}));
  const QByteArray mm = Store();
  // A second time: nothing at all.
  Trigger(form, "MM");
  EXPECT_EQ(Store(), mm);
  EXPECT_TRUE(Checked("MM"));
  Trigger(form, "InchTo");
  EXPECT_TRUE(Checked("InchTo"));
  EXPECT_FALSE(Checked("MM"));
  EXPECT_EQ(Text(form, "Label26"), QStringLiteral("Inches"));
  EXPECT_EQ(Store(), Lines({Columns({{2, "1"}, {16, "2"}, {44, "1"}, {71, "-1"}, {99, "Circle"}}),
                            Columns({{2, "2"}, {16, "0"}, {44, "0"}, {72, "1"}, {100, ".5"}, {127, "Line"}})}));
  const geometry::Tables& t = form->Store().tables();
  ASSERT_EQ(t.CircleData.size(), 1u);
  EXPECT_NEAR(t.CircleData[0].radius, 1, 1e-12);
}

TEST_F(Form17Files, UnitCommandsOnAMissingStoreSwitchUnitsAndView) {
  // Shown again after its Exit, the workspace has no store until a command
  // makes one.
  Open();
  Trigger(form, "Exit");
  Open();
  ASSERT_FALSE(QFile::exists(Path("geometry.dat")));
  Trigger(form, "MM");
  EXPECT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
  EXPECT_TRUE(Checked("MM"));
  EXPECT_FLOAT_EQ(Find<geometry::Canvas>(form, "Picture1")->ViewWidth(), 113.665f);
  EXPECT_FALSE(QFile::exists(Path("geometry.dat")));
}

TEST_F(Form17Files, AUnitCommandThatFailsKeepsItsMarksAndView) {
  Open();
  Circle("2", "1", "-1");
  auto* canvas = Find<geometry::Canvas>(form, "Picture1");
  const float width = canvas->ViewWidth();
  const QByteArray store = Store();
  form->Store().SetWriter([](const std::filesystem::path&, const std::vector<std::string>&) {
    return FileError::Unwritable;
  });
  Trigger(form, "MM");
  ASSERT_EQ(Messages().shown.size(), 1);
  EXPECT_TRUE(Checked("InchTo"));
  EXPECT_FALSE(Checked("MM"));
  EXPECT_EQ(Text(form, "Label26"), QStringLiteral("Inches"));
  EXPECT_FLOAT_EQ(canvas->ViewWidth(), width);
  EXPECT_EQ(Store(), store);

  // A coordinate too large for millimetres is refused the same way.
  form->Store().SetWriter({});
  WriteBytes(Path("big.geo"), Lines({"I", Columns({{2, "1"}, {15, "1e30"}, {43, "1"}, {71, "Point"}})}));
  Messages().answers = {MsgAnswer::No};
  OpenFile(Path("big.geo"));
  const QByteArray big = Store();
  Messages().Clear();
  Trigger(form, "MM");
  ASSERT_EQ(Messages().shown.size(), 1);
  EXPECT_TRUE(Checked("InchTo"));
  EXPECT_EQ(Store(), big);

  // An empty line in the store stops both commands without a word.
  form->Store().SetWriter({});
  WriteBytes(Path("geometry.dat"), store + "\r\n");
  Messages().Clear();
  Trigger(form, "MM");
  EXPECT_TRUE(Messages().shown.isEmpty());
  EXPECT_TRUE(Checked("InchTo"));
  EXPECT_EQ(Store(), store + "\r\n");
}

// A drawing at the bound of what the view holds, as a file can hold one: it
// opens and its crossings are listed as numbers; a construction and the
// unit command whose figures would pass the bound say so in one message
// and add nothing; no text anywhere shows "inf" or "nan".
TEST_F(Form17Files, ADrawingWhoseFiguresPassTheBoundSaysSo) {
  WriteBytes(Path("big.geo"),
             Lines({"I",
                    Columns({{2, "1"}, {15, "-1E+30"}, {43, "-1E+30"}, {71, " 1E+30"}, {99, " 1E+30"},
                             {127, "Line"}}),
                    Columns({{2, "2"}, {15, "-1E+30"}, {43, " 1E+30"}, {71, " 1E+30"}, {99, "-1E+30"},
                             {127, "Line"}}),
                    Columns({{2, "3"}, {15, " 1E+30"}, {43, " 1E+30"}, {71, " 0"}, {99, "Circle"}}),
                    Columns({{2, "4"}, {15, " 1E+30"}, {43, " 1E+30"}, {71, "Point"}})}));
  Open();
  const QtWarnings warnings;
  OpenFile(Path("big.geo"));
  ASSERT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
  const QByteArray store = Store();
  EXPECT_EQ(NotANumberShown(), QStringList());
  // Drawn as the view comes closest to it, and fitted.
  for (int i = 0; i < 16; ++i) form->ToolbarButton(QStringLiteral("Zoom"))->trigger();
  EXPECT_LT(Find<geometry::Canvas>(form, "Picture1")->ViewWidth(), 0.01f);
  form->ToolbarButton(QStringLiteral("Fit"))->trigger();
  Settle();
  EXPECT_EQ(warnings.Containing(QStringLiteral("NaN")), QStringList());
  EXPECT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
  QComboBox* crossings = Find<QComboBox>(form, "Combo1");
  ASSERT_EQ(crossings->count(), 1);
  EXPECT_TRUE(crossings->itemText(0).endsWith(QStringLiteral("/ 0\\ 0"))) << crossings->itemText(0).toStdString();

  const struct {
    const char* what;
    std::function<void()> command;
    QString message;
  } steps[] = {
      // They touch the circle 1.43E+30 from the centre's X.
      {"the tangents of circle 3 to point 4",
       [&] {
         Mode("Connect");
         QTest::mouseClick(Find<QRadioButton>(form, "Option1"), Qt::LeftButton);
         Enter("Text12", QStringLiteral("3"));
         QTest::mouseClick(Find<QRadioButton>(form, "Option6"), Qt::LeftButton);
         Enter("Text17", QStringLiteral("4"));
         PlaceIt();
       },
       QStringLiteral("These Values Are Not Valid For Calculating\rGeometry Constructions.\rError: OVERFLOW")},
      {"millimetres", [&] { Trigger(form, "MM"); }, QStringLiteral("Entity 1 is too large to be converted.")},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    Messages().Clear();
    step.command();
    ASSERT_EQ(Messages().shown.size(), 1);
    EXPECT_EQ(Messages().LastText(), step.message);
    EXPECT_EQ(Store(), store);
    EXPECT_EQ(NotANumberShown(), QStringList());
  }
}

}  // namespace
}  // namespace corvalen::test
