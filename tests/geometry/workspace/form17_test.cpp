// The geometry workspace as it loads, its settings file, its input boxes'
// keys and pasted text, New, Exit and Navigate.
#include <QClipboard>
#include <QDir>
#include <QMimeData>
#include <QRadioButton>
#include <algorithm>

#include "shell/program_state.h"

#include "tests/geometry/workspace/form17_fixture.h"
#include "tests/support/text_entry.h"

namespace corvalen::test {
namespace {

TEST_F(Form17Test, LoadShowsAnEmptyWorkspaceInInches) {
  // A geometry.dat file already on disk must not leak into the new workspace, since the store is
  // expected to be empty.
  WriteBytes(Path("geometry.dat"), " 1  0  0  1 Circle\r\n");  // left by an earlier run
  Open();
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Corvalen 3.0.5- Geometry"));
  // The workspace opens in the mode shown by Frame1, with Place It as its default button and
  // inches chosen.
  EXPECT_EQ(form->ShownModeFrame()->objectName(), QStringLiteral("Frame1"));
  QPushButton* place = Find<QPushButton>(form, "Command1");
  EXPECT_EQ(place->text(), QStringLiteral("&Place It"));
  EXPECT_EQ(form->DefaultButton(), place);
  EXPECT_TRUE(Checked("InchTo"));
  EXPECT_FALSE(Checked("MM"));
  EXPECT_EQ(Text(form, "Label26"), QStringLiteral("Inches"));
  // With nothing drawn there is nothing to save or remove, and Delete is disabled while Connect
  // stays enabled.
  EXPECT_FALSE(Enabled("SaveAs"));
  EXPECT_FALSE(Enabled("RemoveIt"));
  EXPECT_TRUE(ButtonEnabled("Connect"));
  EXPECT_FALSE(ButtonEnabled("Delete"));
  EXPECT_EQ(Text(form, "Label16"), QStringLiteral("0"));
  EXPECT_EQ(Store(), QByteArray());
}

struct SettingsCase {
  const char* name;
  // after is the file's expected content once loading is done; scrollStep and zoomMultiplier are
  // the values that loading must derive.
  QByteArray file;  // "<missing>" for none
  QByteArray after;
  double scrollStep;
  float zoomMultiplier;
};

// gtest prints the parameter by its name instead of its bytes.
void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }

class Form17Settings : public Form17Test, public testing::WithParamInterface<SettingsCase> {};

TEST_P(Form17Settings, LoadTakesScrollAndZoomFromTheSettingsFile) {
  const SettingsCase& c = GetParam();
  // In the "<missing>" case nothing is written, so loading finds no file.
  if (c.file != "<missing>") WriteBytes(Path("geometry.ini"), c.file);
  Open();
  // The cases expect a missing file, or one without a Zoom line, to be replaced by the defaults. A
  // complete file is left as it was, including any extra fourth line.
  EXPECT_EQ(ReadBytes(Path("geometry.ini")), c.after);
  EXPECT_DOUBLE_EQ(form->State().ScrollStep, c.scrollStep);
  EXPECT_FLOAT_EQ(form->State().ZoomMultiplier, c.zoomMultiplier);
}

// The file that loading writes when it finds none, or finds one without its three lines.
const QByteArray kDefaultSettings = "Rounding=4\r\nScroll=5\r\nZoom=5\r\n";

INSTANTIATE_TEST_SUITE_P(
    Geometry, Form17Settings,
    testing::Values(SettingsCase{"Missing", "<missing>", kDefaultSettings, 0.05, 1.55f},
                    SettingsCase{"TwoLines", "Rounding=7\r\nScroll=9\r\n", kDefaultSettings, 0.05, 1.55f},
                    SettingsCase{"OwnValues", "Rounding=7\r\nScroll=10\r\nZoom=1\r\n",
                                 "Rounding=7\r\nScroll=10\r\nZoom=1\r\n", 0.1, 1.19f},
                    SettingsCase{"FourthLineChangesNothing", "Rounding=7\r\nScroll=2\r\nZoom=3\r\nMore\r\n",
                                 "Rounding=7\r\nScroll=2\r\nZoom=3\r\nMore\r\n", 0.02, 1.37f},
                    // Out of range: clamped; no number: the default.
                    SettingsCase{"Clamped", "Rounding=4\r\nScroll=0\r\nZoom=40\r\n", "Rounding=4\r\nScroll=0\r\nZoom=40\r\n",
                                 0.01, 2.0f},
                    SettingsCase{"NoNumber", "Rounding=4\r\nScroll=ab\r\nZoom=\r\n", "Rounding=4\r\nScroll=ab\r\nZoom=\r\n",
                                 0.05, 1.55f}),
    [](const testing::TestParamInfo<SettingsCase>& info) { return std::string(info.param.name); });

// A folder in the place of the settings file: the workspace loads with the
// defaults and says once that the file could not be written.
TEST_F(Form17Test, ASettingsFileThatCantBeWrittenAtLoadIsReported) {
  // A folder of that name makes the file impossible to write, while reading it simply fails.
  ASSERT_TRUE(QDir().mkdir(QStringLiteral("geometry.ini")));
  Open();
  // Exactly one message, with the Exclamation icon, and the defaults still in force.
  ASSERT_EQ(Messages().shown.size(), 1);
  EXPECT_EQ(Messages().shown[0].text,
            QString::fromStdString(SettingsErrorMessage(FileError::Unwritable, "geometry.ini")));
  EXPECT_EQ(Messages().shown[0].icon, MsgIcon::Exclamation);
  EXPECT_DOUBLE_EQ(form->State().ScrollStep, 0.05);
  EXPECT_FLOAT_EQ(form->State().ZoomMultiplier, 1.55f);
}

// --- The input boxes' keys ---------------------------------------------------------

struct KeyCase {
  const char* name;
  const char* box;
  // The "before" text is put in by typing, so it went through the same key checks as the keys
  // under test.
  const char* before;  // the box's text, put there by typing
  bool selectAll;      // the whole text selected before the key, else the caret at the end
  const char* keys;
  const char* after;
  // beeps counts the keys the box turned away, and message is the box that may follow them.
  int beeps;
  const char* message;  // "" for none
  MsgIcon icon;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class Form17Keys : public Form17Test, public testing::WithParamInterface<KeyCase> {};

// A Connect or To number box takes typing once its kind is chosen.
void ChooseKind(const char* box) {
  // The box's number is taken from the characters after "Text", so "Text13" gives 13 and chooses
  // "Option2". The active window is searched first, then every top-level window. If the radio
  // button is not found, the ASSERT ends only this helper.
  const int n = QString::fromLatin1(box).mid(4).toInt();  // 12 to 17
  const QString option = QStringLiteral("Option%1").arg(n - 11);
  QRadioButton* kind = QApplication::activeWindow()
                           ? QApplication::activeWindow()->findChild<QRadioButton*>(option)
                           : nullptr;
  if (!kind)
    for (QWidget* w : QApplication::topLevelWidgets())
      if ((kind = w->findChild<QRadioButton*>(option))) break;
  ASSERT_NE(kind, nullptr) << option.toStdString();
  kind->click();
}

TEST_P(Form17Keys, EachBoxTakesTheKeysOfItsKind) {
  const KeyCase& c = GetParam();
  Open();
  const char* key = c.box;
  // Boxes 12 and up belong to Connect, and Text4 to CircTan. Of the rest, 1 to 3 belong to Circle,
  // 4 to 9 to Line and 10 and up to Point; for example Text7 is a Line box and Text10 a Point box.
  if (QString::fromLatin1(key).mid(4).toInt() >= 12) {
    Mode("Connect");
    ChooseKind(key);
  } else if (QString::fromLatin1(key) == QLatin1String("Text4")) {
    Mode("CircTan");
  } else {
    const int n = QString::fromLatin1(key).mid(4).toInt();
    Mode(n <= 3 ? "Circle" : n <= 9 ? "Line" : "Point");
  }
  QLineEdit* box = Box(form, key);
  Enter(key, QString::fromLatin1(c.before));
  // A selected whole text is replaced by the key. Otherwise the caret sits at the end, so a typed
  // minus has to move to the front.
  if (c.selectAll)
    box->selectAll();
  else
    box->end(false);
  // Messages and beeps from the setup are cleared, so that only those caused by the keys are
  // counted.
  Messages().Clear();
  QTest::keyClicks(box, QString::fromLatin1(c.keys));
  EXPECT_EQ(box->text(), QString::fromLatin1(c.after));
  EXPECT_EQ(Messages().beeps, c.beeps);
  if (*c.message) {
    ASSERT_EQ(Messages().shown.size(), 1);
    EXPECT_EQ(Messages().shown[0].text, QString::fromLatin1(c.message));
    EXPECT_EQ(Messages().shown[0].icon, c.icon);
    EXPECT_EQ(Messages().shown[0].title, QStringLiteral("Corvalen"));
  } else {
    EXPECT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
  }
}

// Twenty characters: the longest text a box takes, as the cases below show.
const char* const k20 = "12345678901234567890";

INSTANTIATE_TEST_SUITE_P(
    Geometry, Form17Keys,
    testing::Values(
        KeyCase{"MinusMovesToTheFront", "Text1", "12.5", false, "-", "-12.5", 1, "", MsgIcon::None},
        KeyCase{"SecondMinusInText1", "Text1", "-12.5", false, "-", "-12.5", 1, "Only one instance of \"-\" allowed",
                MsgIcon::Exclamation},
        KeyCase{"SecondMinusInText2", "Text2", "-12.5", false, "-", "-12.5", 1, "Only one instance of \"-\" allowed",
                MsgIcon::None},
        KeyCase{"MinusOverTheWholeText", "Text6", "12.5", true, "-", "-", 0, "", MsgIcon::None},
        KeyCase{"MinusIntoAnEmptyBox", "Text11", "", false, "-", "-", 0, "", MsgIcon::None},
        KeyCase{"SecondPoint", "Text7", "1.5", false, ".", "1.5", 1, "Only one instance of \".\" allowed",
                MsgIcon::None},
        KeyCase{"PointOverTheWholeText", "Text8", "1.5", true, ".", ".", 0, "", MsgIcon::None},
        KeyCase{"SecondPointInASizeBoxHasNoIcon", "Text3", "1.5", false, ".", "1.5", 1,
                "Only one instance of \".\" allowed", MsgIcon::None},
        KeyCase{"MinusInASizeBox", "Text4", "2", false, "-", "2", 1, "", MsgIcon::None},
        KeyCase{"PointInANumberBox", "Text12", "3", false, ".", "3", 1, "", MsgIcon::None},
        KeyCase{"LettersBlanksCommas", "Text9", "1", false, "a ,", "1", 3, "", MsgIcon::None},
        KeyCase{"BackspaceAlwaysWorks", "Text15", "12", false, "\b", "1", 0, "", MsgIcon::None},
        // The longest texts: 20 characters, 5 digits; the minus move too.
        KeyCase{"TwentyCharacters", "Text10", k20, false, "1", k20, 1, "", MsgIcon::None},
        KeyCase{"NoMinusMovePastTwenty", "Text2", k20, false, "-", k20, 1, "", MsgIcon::None},
        KeyCase{"TwentyInASizeBox", "Text3", k20, false, "5", k20, 1, "", MsgIcon::None},
        KeyCase{"FiveDigits", "Text17", "12345", false, "6", "12345", 1, "", MsgIcon::None}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(Form17Test, ABoxSelectsItsTextOnFocusAndKeepsTheOtherWindowsFocusedBox) {
  Open();
  // The focused box recorded for another window must survive this window's focus changes.
  Program().focusedBox = QStringLiteral("Text7");
  Enter("Text1", QStringLiteral("2.5"));
  Box(form, "Text2")->setFocus();
  // Focus that arrives by Tab selects the whole text of the box.
  Box(form, "Text1")->setFocus(Qt::TabFocusReason);
  Settle();
  EXPECT_EQ(Box(form, "Text1")->selectedText(), QStringLiteral("2.5"));
  EXPECT_EQ(Program().focusedBox, QStringLiteral("Text7"));
}

struct PasteCase {
  const char* name;
  const char* box;
  const char* before;
  const char* pasted;
  const char* after;
};

void PrintTo(const PasteCase& c, std::ostream* os) { *os << c.name; }

class Form17Paste : public Form17Test, public testing::WithParamInterface<PasteCase> {};

TEST_P(Form17Paste, PastedTextOnlyAsTypingCouldHaveMadeIt) {
  const PasteCase& c = GetParam();
  Open();
  // Text13 takes typing only once Connect is chosen and its kind is picked.
  if (QString::fromLatin1(c.box) == QLatin1String("Text13")) {
    Mode("Connect");
    ChooseKind(c.box);
  }
  Enter(c.box, QString::fromLatin1(c.before));
  QLineEdit* box = Box(form, c.box);
  box->end(false);
  // Ctrl+V pastes the clipboard into the box, with the caret at the end.
  QApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
  Messages().Clear();
  QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(box->text(), QString::fromLatin1(c.after));
  // Dropped text goes the same way.
  Enter(c.box, QString::fromLatin1(c.before));
  EnterBy(Way::Drop, box, QString::fromLatin1(c.pasted));
  EXPECT_EQ(box->text(), QString::fromLatin1(c.after));
}

INSTANTIATE_TEST_SUITE_P(Geometry, Form17Paste,
                         testing::Values(PasteCase{"Number", "Text1", "", "-1.25", "-1.25"},
                                         PasteCase{"TwoPoints", "Text1", "1.5", "2.5", "1.5"},
                                         PasteCase{"Blank", "Text1", "", "1 000", ""},
                                         PasteCase{"Letter", "Text1", "", "1e5", ""},
                                         PasteCase{"TwoMinusSigns", "Text1", "-1", "-2", "-1"},
                                         PasteCase{"MinusGoesInFrontAsTyped", "Text1", "5", "-3", "-53"},
                                         PasteCase{"MinusInASize", "Text3", "", "-2", ""},
                                         PasteCase{"TwentyOneCharacters", "Text3", "", "123456789012345678901", ""},
                                         PasteCase{"LineNumber", "Text13", "", "12", "12"},
                                         PasteCase{"LineNumberTooLong", "Text13", "", "123456", ""},
                                         // An entity number takes no point, so no exponent.
                                         PasteCase{"ExponentInALineNumber", "Text13", "", "1E+01", ""}),
                         [](const testing::TestParamInfo<PasteCase>& info) { return std::string(info.param.name); });

// --- New, Exit, Navigate ------------------------------------------------------------

TEST_F(Form17Test, NewEmptiesTheWorkspaceButTheModeAndText4) {
  Open();
  Circle("1", "0", "0");
  Circle("1", "2", "0");
  Mode("CircTan");
  Enter("Text4", QStringLiteral(".5"));
  // The Keep button is given a number and enabled, and the pick kind is set, so that New must be
  // seen to reset each of them.
  Find<QPushButton>(form, "Command17")->setText(QStringLiteral(" 9"));
  Find<QPushButton>(form, "Command17")->setEnabled(true);
  form->State().PickKind = 2;
  // The question before New is answered No, so the drawing is given up.
  Messages().answers = {MsgAnswer::No};  // the drawing given up
  Trigger(form, "NewGeo");
  EXPECT_EQ(Store(), QByteArray());
  EXPECT_EQ(form->Store().tables().EntityTotal(), 0);
  EXPECT_EQ(form->Store().LastEntNum(), 0);
  // New keeps the CircTan mode shown (Frame8) and the text in Text4, and it empties the other
  // boxes.
  EXPECT_EQ(form->ShownModeFrame()->objectName(), QStringLiteral("Frame8"));
  EXPECT_EQ(BoxText("Text4"), QStringLiteral(".5"));
  EXPECT_TRUE(BoxText("Text3").isEmpty());
  EXPECT_TRUE(BoxText("Text1").isEmpty());
  EXPECT_FALSE(Enabled("SaveAs"));
  // No Keep number of the old drawing can drop an entity of the new one.
  EXPECT_TRUE(Find<QPushButton>(form, "Command17")->text().isEmpty());
  EXPECT_FALSE(Find<QPushButton>(form, "Command17")->isEnabled());
  EXPECT_EQ(form->State().PickKind, 0);
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Corvalen 3.0.5- Geometry"));
}

TEST_F(Form17Test, AfterExitPlaceItMakesTheStoreAgain) {
  Open();
  Circle("1", "0", "0");
  Messages().answers = {MsgAnswer::No};  // the drawing given up
  Trigger(form, "Exit");
  // Exit hides the workspace and leaves no geometry.dat behind.
  EXPECT_FALSE(form->isVisible());
  EXPECT_FALSE(QFile::exists(Path("geometry.dat")));
  // Showing the workspace again starts from an empty drawing, and the first Place It writes the
  // store anew with just the new circle.
  form = ShowWindow<Form17>("Form17");
  EXPECT_EQ(form->Store().tables().EntityTotal(), 0);
  Circle("2", "1", "1");
  EXPECT_EQ(Store(), Lines({Columns({{2, "1"}, {16, "2"}, {43, "1"}, {71, "1"}, {99, "Circle"}})}));
}

TEST_F(Form17Test, NavigateKeepsTheDrawing) {
  Open();
  Circle("1", "0", "0");
  const QByteArray before = Store();
  // Moving to another window hides the workspace but leaves its drawing in place.
  Trigger(form, "RightTri");
  EXPECT_FALSE(form->isVisible());
  form = ShowWindow<Form17>("Form17");
  // The store is unchanged when the workspace is shown again, and Save As is still enabled for it.
  EXPECT_EQ(Store(), before);
  EXPECT_EQ(form->Store().tables().CircleData.size(), 1u);
  EXPECT_TRUE(Enabled("SaveAs"));
}

}  // namespace
}  // namespace corvalen::test

namespace corvalen::test {
namespace {

// --- The drawing area's layout -------------------------------------------------------

// A control's place in inches of the client area, the toolbar inside it.
QRectF Inches(QWidget* w) {
  // Each pixel counts as 15 twips and each inch as 1440, and the 540-twip toolbar is added to y. A
  // control at y = 100 therefore starts (1500 + 540) / 1440 ≈ 1.417 inches down.
  const double twips = 15, inch = 1440, toolbar = 540;
  return {w->x() * twips / inch, (w->y() * twips + toolbar) / inch, w->width() * twips / inch,
          w->height() * twips / inch};
}

TEST_F(Form17Test, TheCanvasTakesTheHeightTheWindowLeavesItInItsAspect) {
  Open();
  QWidget* canvas = Find<QWidget>(form, "Picture1");
  // The client area's height in inches, including the toolbar. The canvas height h is what remains
  // after two fixed margins, and its width is h divided by the canvas's aspect ratio.
  const double client = (form->centralWidget()->height() * 15 + 540) / 1440.0;
  const double h = client - 0.4104 - 1.75;
  const QRectF at = Inches(canvas);
  // A tolerance of 0.011 inch is about one pixel (15 / 1440 ≈ 0.0104).
  EXPECT_NEAR(at.left(), 0.278, 0.011);
  EXPECT_NEAR(at.top(), 1.75, 0.011);
  EXPECT_NEAR(at.height(), h, 0.011);
  EXPECT_NEAR(at.width(), h / 0.53452516, 0.011);
  // The view readouts under it, the maximise button at its corner, the
  // printing box behind it.
  EXPECT_NEAR(Inches(Find<QWidget>(form, "Label16")).top(), at.bottom() + 0.275, 0.011);
  QWidget* command9 = Find<QWidget>(form, "Command9");
  EXPECT_EQ(command9->x() + command9->width(), canvas->x() + canvas->width());
  // Picture2 lies exactly behind Picture1, and the maximise button's right edge lines up with the
  // canvas's right edge.
  EXPECT_EQ(Find<QWidget>(form, "Picture2")->geometry(), canvas->geometry());
  // Lower than 90 % of the screen: no maximise button.
  EXPECT_FALSE(command9->isVisible());
}

TEST_F(Form17Test, OnAScreenOf7200TwipsTheDesignedLayoutStays) {
  // 480 pixels × 15 = 7200 twips; on such a screen the canvas keeps its designed pixel geometry.
  SetScreenHeightForTests(480);
  Open();
  QWidget* canvas = Find<QWidget>(form, "Picture1");
  EXPECT_EQ(canvas->geometry(), QRect(28, 140, 430, 230));
  EXPECT_FALSE(Find<QWidget>(form, "Command9")->isVisible());
}

TEST_F(Form17Test, TheMaximisedCanvasTakesTheWindowsWidthAndComesBack) {
  Open();
  Circle("2", "0", "0");
  // A window as high as the screen shows the maximise button.
  SetScreenHeightForTests(std::max(481, form->frameGeometry().height()));
  form->UsePBoxData();
  QPushButton* command9 = Find<QPushButton>(form, "Command9");
  ASSERT_TRUE(command9->isVisible());
  QWidget* canvas = Find<QWidget>(form, "Picture1");
  const QRect normal = canvas->geometry();
  QTest::mouseClick(command9, Qt::LeftButton);
  EXPECT_EQ(command9->text(), "-");
  EXPECT_EQ(command9->toolTip(), "Minumize");
  EXPECT_EQ(canvas->x(), 0);
  EXPECT_EQ(canvas->width(), form->centralWidget()->width());
  EXPECT_FALSE(Find<QWidget>(form, "Command1")->isVisible());
  EXPECT_FALSE(form->ToolbarButton(QStringLiteral("Circle"))->isEnabled());
  // One scale along both axes on the wider canvas.
  auto* picture = Find<PictureBox>(form, "Picture1");
  ASSERT_FALSE(picture->Circles().empty());
  // Going from (0,0) to (1,1) moves x and y by the same amount, with y flipped because pixel rows
  // grow downward, so both axes share one scale.
  const QPointF step = picture->ToPixels({1, 1}) - picture->ToPixels({0, 0});
  EXPECT_NEAR(step.x(), -step.y(), 1e-9);
  // A second click restores the canvas's earlier geometry, the Place It button and the Circle
  // tool.
  QTest::mouseClick(command9, Qt::LeftButton);
  EXPECT_EQ(command9->text(), "+");
  EXPECT_EQ(command9->toolTip(), "Maximize");
  EXPECT_EQ(canvas->geometry(), normal);
  EXPECT_TRUE(Find<QWidget>(form, "Command1")->isVisible());
  EXPECT_TRUE(form->ToolbarButton(QStringLiteral("Circle"))->isEnabled());
}

// A window manager that maximises one axis alone (a middle click on the
// maximise box) stretches the window along that axis whatever size the
// window asks for: the window takes the full maximise, laid out for it.
TEST_F(Form17Test, AOneAxisMaximiseBecomesTheFullMaximise) {
  Open();
  Circle("2", "0", "0");
  const QSize designed = form->size();
  form->showMaximized();
  Settle();
  ASSERT_TRUE(form->isMaximized());
  QWidget* canvas = Find<QWidget>(form, "Picture1");
  const QRect maximised = canvas->geometry();
  const QSize full = form->size();
  struct Axis {
    const char* name;
    QSize stretched;
  };
  // For each axis the window is restored and then stretched along that axis alone. It must then
  // turn into the full maximise, with the canvas laid out exactly as in a real maximise.
  // SCOPED_TRACE names the axis in any failure.
  for (const Axis& axis : {Axis{"tall", QSize(designed.width(), full.height())},
                           Axis{"wide", QSize(full.width(), designed.height())}}) {
    SCOPED_TRACE(axis.name);
    form->showNormal();
    Settle();
    ASSERT_EQ(form->size(), designed);
    form->resize(axis.stretched);
    Settle();
    EXPECT_TRUE(form->isMaximized());
    EXPECT_EQ(form->size(), full);
    EXPECT_EQ(canvas->geometry(), maximised);
  }
  // Restored, it comes back to its own size, not to the stretch.
  form->showNormal();
  Settle();
  EXPECT_EQ(form->size(), designed);
}

// Maximised on a screen narrower than the canvas's proportion (4:3, 5:4;
// the test screen is square) the canvas ends at the client area's right
// edge, the maximise button with it.
TEST_F(Form17Test, TheCanvasIsNeverWiderThanTheWindow) {
  Open();
  Circle("2", "0", "0");
  form->showMaximized();
  Settle();
  ASSERT_TRUE(form->isMaximized());
  const double client = (form->centralWidget()->height() * 15 + 540) / 1440.0;
  const double h = client - 0.4104 - 1.75;
  // A precondition: at its aspect ratio the canvas would run past the client width, so this case
  // really tests the limit.
  ASSERT_GT(0.278 + h / 0.53452516, form->centralWidget()->width() * 15 / 1440.0);
  QWidget* canvas = Find<QWidget>(form, "Picture1");
  QWidget* command9 = Find<QWidget>(form, "Command9");
  // The canvas is cut at the client's right edge, with the maximise button there too, and it keeps
  // its full height.
  EXPECT_EQ(canvas->x() + canvas->width(), form->centralWidget()->width());
  EXPECT_EQ(command9->x() + command9->width(), canvas->x() + canvas->width());
  EXPECT_NEAR(Inches(canvas).height(), h, 0.011);
  // The drawing fills the canvas in its own proportion.
  auto* picture = Find<PictureBox>(form, "Picture1");
  const QPointF step = picture->ToPixels({1, 1}) - picture->ToPixels({0, 0});
  EXPECT_NEAR(step.x(), -step.y(), 1e-9);
}

// A fixed single border: the window keeps its size unless maximised, and
// the toolbar stays along the top edge.
TEST_F(Form17Test, TheWindowHasAFixedSizeAndTheToolbarStaysOnTop) {
  Open();
  const QSize designed = form->size();
  EXPECT_TRUE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
  // A tiny size, a larger one and a narrower one are each expected to snap back to the designed
  // size.
  for (const QSize tried : {QSize(62, 58), designed + QSize(300, 200), QSize(designed.width() - 50, designed.height())}) {
    form->resize(tried);
    Settle();
    EXPECT_EQ(form->size(), designed) << tried.width() << "x" << tried.height();
  }
  // Only maximising changes the size, and restoring brings back the designed size.
  form->showMaximized();
  Settle();
  EXPECT_NE(form->size(), designed);
  form->showNormal();
  Settle();
  EXPECT_EQ(form->size(), designed);

  auto* toolbar = Find<QToolBar>(form, "Toolbar1");
  // The toolbar can be neither moved nor floated, and it is allowed only at the top.
  EXPECT_FALSE(toolbar->isMovable());
  EXPECT_FALSE(toolbar->isFloatable());
  EXPECT_EQ(toolbar->allowedAreas(), Qt::TopToolBarArea);
  EXPECT_EQ(form->toolBarArea(toolbar), Qt::TopToolBarArea);
}

}  // namespace
}  // namespace corvalen::test
