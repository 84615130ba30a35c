// The workspace's constructions, their Keep buttons, the canvas's mouse and
// keys, and the toolbar.
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QHelpEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QSettings>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <set>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "shell/program_state.h"
#include "shell/value_boxes.h"

#include "tests/geometry/workspace/form17_constructions_fixture.h"

namespace corvalen::test {
namespace {

// Two circles apart and two points: numbers 1 to 4.
class ConnectTest : public Form17Test {
 protected:
  void SetUp() override {
    // Four entities are put in: circles 1 and 2, both of size 1 at x 0 and 3, then points 3 and 4
    // at (0, 2) and (3, 2). The drag coordinates in the tests below are drawing positions around
    // these.
    Form17Test::SetUp();
    Circle(1, "0", "0");
    Circle(1, "3", "0");
    Point("0", "2");
    Point("3", "2");
    // Fit enables Connect, because the store holds at least two records, and fits the view so that
    // drawing positions map onto the canvas.
    Fit();
  }
};

// Circle to circle offers four candidates, numbered 5 to 8. A circle and a point offer two, and
// their last two buttons stay empty. Command8, 10, 11 and 12 carry the same captions, but stay
// hidden until the canvas is maximised.
TEST_F(ConnectTest, TypedConnectionsNumberTheKeepButtonsFromTheirCandidates) {
  struct Case {
    const char* connectOption;
    const char* connectBox;
    const char* number;
    const char* toOption;
    const char* toBox;
    const char* toNumber;
    QStringList keeps;
  };
  const Case cases[] = {
      {"Option1", "Text12", "1", "Option4", "Text15", "2", {" 5", " 6", " 7", " 8"}},
      {"Option1", "Text12", "1", "Option6", "Text17", "3", {" 5", " 6", "", ""}},
      {"Option3", "Text14", "3", "Option4", "Text15", "2", {" 5", " 6", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keeps.join(QLatin1Char('|')).toStdString());
    TypedConnection(c.connectOption, c.connectBox, c.number, c.toOption, c.toBox, c.toNumber);
    EXPECT_EQ(ConnectKeeps(), c.keeps);
    EXPECT_EQ(Mirrors(), c.keeps);  // copied, not shown
    EXPECT_FALSE(Shown("Command8"));
    EXPECT_TRUE(Shown("Command13"));
    EXPECT_TRUE(Find<QPushButton>(form, "Command4")->isEnabled());
    EXPECT_EQ(Find<QPushButton>(form, "Command5")->isEnabled(), !c.keeps[1].isEmpty());
    // Counts the non-empty captions. Each candidate is already in the store, so the last entity
    // number is 4 plus that count, for example 8 for the two circles.
    const int offered = static_cast<int>(std::count_if(c.keeps.begin(), c.keeps.end(), [](const QString& k) { return !k.isEmpty(); }));
    EXPECT_EQ(form->Store().LastEntNum(), 4 + offered);
    EXPECT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
    // Keeping the first candidate drops the others.
    Click(form, "Command4");
    // Keeping candidate 5 drops 6 to 8 from the store.
    EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(ConnectKeeps(), QStringList({"", "", "", ""}));
    EXPECT_FALSE(Shown("Command13"));
    EXPECT_FALSE(Find<QPushButton>(form, "Command4")->isEnabled());
    // Back to the four entities for the next case.
    ASSERT_TRUE(form->Store().DeleteEntities({5}, Pic()->TableShift()).ok());
    Fit();
  }
}

// The one line between two points stays in the store with no Keep decision,
// typed or picked on the canvas; "C&ancel" then drops nothing. The panel is
// cleared, so that "&Place It" can't build the same line again.
TEST_F(ConnectTest, TwoPointsConnectedOfferNoKeepButton) {
  // Checks the state after two points are connected. The line is already in the store, no Keep
  // button or mirror has a number, and both point options are cleared with their boxes empty and
  // hidden. A further Place It then refuses with "Nothing to Connect." and adds no record.
  const auto noChoice = [this](std::vector<int> numbers) {
    EXPECT_EQ(Numbers(), numbers);
    EXPECT_EQ(ConnectKeeps(), QStringList({"", "", "", ""}));
    EXPECT_EQ(Mirrors(), QStringList({"", "", "", ""}));
    EXPECT_FALSE(Find<QPushButton>(form, "Command4")->isEnabled());
    EXPECT_FALSE(Shown("Command13"));
    EXPECT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
    for (const char* option : {"Option3", "Option6"}) EXPECT_FALSE(Find<QRadioButton>(form, option)->isChecked());
    for (const char* box : {"Text14", "Text17"}) {
      EXPECT_TRUE(Box(form, box)->text().isEmpty()) << box;
      EXPECT_FALSE(Shown(box)) << box;
    }
    Click(form, "Command1");
    EXPECT_EQ(Messages().LastText(), QStringLiteral("Nothing to Connect."));
    EXPECT_EQ(Numbers(), numbers);
    Messages().Clear();
  };
  TypedConnection("Option3", "Text14", "3", "Option6", "Text17", "4");
  noChoice({1, 2, 3, 4, 5});
  // Cancel drops nothing here, because there is no waiting candidate.
  Click(form, "Command3");
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3, 4, 5}));

  Toolbar("Connect");
  // Right drags around point 3 and then point 4 pick the two sides; the resulting line is entity
  // 6.
  Drag(Qt::RightButton, {-0.2, 1.8}, {0.2, 2.2});
  Drag(Qt::RightButton, {2.8, 1.8}, {3.2, 2.2});
  noChoice({1, 2, 3, 4, 5, 6});
  Click(form, "Command3");
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

// "&Place It" again while candidates wait on the Keep buttons replaces them:
// the waiting ones leave the store first, so every candidate in the store has
// its button, and Cancel leaves the drawing as it was before the first.
TEST_F(ConnectTest, PlaceItAgainReplacesTheWaitingCandidates) {
  TypedConnection("Option1", "Text12", "1", "Option4", "Text15", "2");
  ASSERT_EQ(ConnectKeeps(), QStringList({" 5", " 6", " 7", " 8"}));
  // A second Place It gives the same numbers 5 to 8, because the waiting candidates leave the
  // store before the new ones are built.
  Click(form, "Command1");
  EXPECT_EQ(ConnectKeeps(), QStringList({" 5", " 6", " 7", " 8"}));
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
  // Cancel drops all waiting candidates, back to the four entities.
  Click(form, "Command3");
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3, 4}));

  // Circle 2 picked on the canvas while candidates wait connects it to the
  // point named on the To side: its lines replace those of circle 1.
  TypedConnection("Option1", "Text12", "1", "Option6", "Text17", "3");
  ASSERT_EQ(ConnectKeeps(), QStringList({" 5", " 6", "", ""}));
  // A right drag around circle 2's centre replaces the Connect side with 2, and its two lines take
  // numbers 5 and 6 again.
  Drag(Qt::RightButton, {2.8, -0.2}, {3.2, 0.2});
  EXPECT_EQ(Box(form, "Text12")->text(), QStringLiteral(" 2"));
  EXPECT_EQ(ConnectKeeps(), QStringList({" 5", " 6", "", ""}));
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  Click(form, "Command3");
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3, 4}));
}

// After New and after Open the copies under the maximised canvas take the
// numbers of the Keep buttons and can be clicked.
TEST_F(ConnectTest, TheCopiesWorkAfterNewAndOpen) {
  // The unit line "I" followed by the store's file lines makes a drawing file that Open reads back
  // as entities 1 to 4.
  std::vector<std::string> four = {"I"};
  for (const std::string& line : FileLines("geometry.dat")) four.push_back(line);
  ASSERT_EQ(WriteTextFile("four.geo", four), FileError::None);
  const std::function<void()> steps[] = {
      [this] {
        // A No answer is queued for any question that New asks before it clears the drawing.
        Messages().answers = {MsgAnswer::No};
        Trigger(form, "NewGeo");
      },
      [this] {
        Messages().answers = {MsgAnswer::No};
        Dialogs().openAnswers << QDir::current().filePath(QStringLiteral("four.geo"));
        Trigger(form, "OpenIt");
      },
  };
  for (const auto& step : steps) {
    step();
    // After New the store is empty and the four entities are built again; after Open they come
    // from four.geo.
    if (Numbers().empty()) {
      Circle(1, "0", "0");
      Circle(1, "3", "0");
      Point("0", "2");
      Point("3", "2");
      Fit();
    }
    ASSERT_EQ(Numbers(), (std::vector<int>{1, 2, 3, 4}));
    TypedConnection("Option1", "Text12", "1", "Option6", "Text17", "3");
    // Maximising shows the copies under the canvas.
    form->MaximiseCanvas();
    ASSERT_EQ(Mirrors(), QStringList({" 5", " 6", "", ""}));
    EXPECT_TRUE(Find<QPushButton>(form, "Command8")->isEnabled());
    EXPECT_TRUE(Find<QPushButton>(form, "Command10")->isEnabled());
    // Command10 copies the second Keep button, so it keeps 6 and drops 5.
    Click(form, "Command10");
    EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3, 4, 6}));
    EXPECT_FALSE(Shown("Command10"));
    // Maximising again returns the normal layout for the next step.
    form->MaximiseCanvas();
  }
}

// Keeping one candidate leaves only it. Keep-all (Command13), a mode change and a double click on
// the canvas keep all four. Cancel drops them all. Every ending clears the buttons, mirrors, boxes
// and options checked below.
TEST_F(ConnectTest, HowTheCandidatesEnd) {
  struct Case {
    const char* name;
    std::function<void(Form17Test&)> act;
    std::vector<int> left;
  };
  const Case cases[] = {
      {"keep the second", [](Form17Test& t) { Click(t.form, "Command5"); }, {1, 2, 3, 4, 6}},
      {"keep all", [](Form17Test& t) { Click(t.form, "Command13"); }, {1, 2, 3, 4, 5, 6, 7, 8}},
      {"cancel", [](Form17Test& t) { Click(t.form, "Command3"); }, {1, 2, 3, 4}},
      {"mode change", [](Form17Test& t) { t.form->ToolbarButton("Line")->trigger(); }, {1, 2, 3, 4, 5, 6, 7, 8}},
      {"double click",
       [](Form17Test& t) {
         QTest::mouseDClick(t.form->Picture1(), Qt::LeftButton);
       },
       {1, 2, 3, 4, 5, 6, 7, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TypedConnection("Option1", "Text12", "1", "Option4", "Text15", "2");
    ASSERT_EQ(ConnectKeeps(), QStringList({" 5", " 6", " 7", " 8"}));
    EXPECT_TRUE(Shown("Command3"));
    c.act(*this);
    EXPECT_EQ(Numbers(), c.left);
    EXPECT_EQ(ConnectKeeps(), QStringList({"", "", "", ""}));
    EXPECT_EQ(Mirrors(), QStringList({"", "", "", ""}));
    EXPECT_FALSE(Shown("Command13"));
    EXPECT_FALSE(Shown("Command3"));
    for (const char* box : {"Text12", "Text13", "Text14", "Text15", "Text16", "Text17"}) EXPECT_FALSE(Shown(box));
    for (const char* o : {"Option1", "Option2", "Option3", "Option4", "Option5", "Option6"})
      EXPECT_FALSE(Find<QRadioButton>(form, o)->isChecked());
    // Back to the four entities for the next case.
    std::set<int> candidates;
    // Candidates kept by the case are the numbers above 4. Deleting them, leaving the Connect mode
    // and fitting give the next case a clean start.
    for (int n : c.left)
      if (n > 4) candidates.insert(n);
    ASSERT_TRUE(form->Store().DeleteEntities(candidates, Pic()->TableShift()).ok());
    Toolbar("Circle");
    Fit();
  }
}

// Each refusal shows one message with one beep and adds no record. An empty To box is Critical and
// moves no focus. The other refusals are Exclamation and put the caret in the box holding the
// offending number.
TEST_F(ConnectTest, ConnectMessages) {
  struct Case {
    const char* connectBox;
    const char* number;
    const char* toBox;
    const char* toNumber;
    QString message;
    MsgIcon icon;
    const char* focus;
  };
  const Case cases[] = {
      {"Text12", "1", "Text15", "", QStringLiteral("Nothing to Connect."), MsgIcon::Critical, nullptr},
      {"Text12", "1", "Text15", "1", QStringLiteral("Can Not Connect an Entity To It's Self."), MsgIcon::Exclamation,
       "Text12"},
      {"Text12", "3", "Text15", "2", QStringLiteral("Entity 3 Is A Point."), MsgIcon::Exclamation, "Text12"},
      {"Text12", "1", "Text15", "9", QStringLiteral("Entity 9 Does Not Exist."), MsgIcon::Exclamation, "Text15"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message.toStdString());
    Toolbar("Connect");
    ChooseOption("Option1");
    Type(Box(form, c.connectBox), QString::fromLatin1(c.number));
    ChooseOption("Option4");
    Type(Box(form, c.toBox), QString::fromLatin1(c.toNumber));
    // Messages are cleared only now, so the single message counted comes from Place It.
    Messages().Clear();
    Click(form, "Command1");
    ASSERT_EQ(Messages().shown.size(), 1);
    EXPECT_EQ(Messages().shown[0].text, c.message);
    EXPECT_EQ(Messages().shown[0].icon, c.icon);
    EXPECT_EQ(Messages().beeps, 1);
    if (c.focus) {
      EXPECT_EQ(QApplication::focusWidget(), Box(form, c.focus));
    }
    EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(ConnectKeeps(), QStringList({"", "", "", ""}));
    EXPECT_FALSE(Shown("Command13"));
  }
}

// Maximised, Label34 shows with only the mirrors that have a number, here Command8 and Command10,
// plus Command14 and Command15.
TEST_F(ConnectTest, MirrorsUnderTheMaximisedCanvas) {
  TypedConnection("Option1", "Text12", "1", "Option6", "Text17", "3");
  ASSERT_EQ(ConnectKeeps(), QStringList({" 5", " 6", "", ""}));
  form->MaximiseCanvas();
  EXPECT_TRUE(Shown("Label34"));
  EXPECT_TRUE(Shown("Command8"));
  EXPECT_TRUE(Shown("Command10"));
  EXPECT_FALSE(Shown("Command11"));
  EXPECT_FALSE(Shown("Command12"));
  EXPECT_TRUE(Shown("Command14"));
  EXPECT_TRUE(Shown("Command15"));
  EXPECT_EQ(Mirrors(), QStringList({" 5", " 6", "", ""}));
  Click(form, "Command10");
  // Command10 keeps candidate 6, the second one, and every mirror control hides again.
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3, 4, 6}));
  for (const char* name : {"Label34", "Command8", "Command10", "Command14", "Command15"}) EXPECT_FALSE(Shown(name));
  EXPECT_EQ(ConnectKeeps(), QStringList({"", "", "", ""}));
  // "All" and "Cancel" on a second connection.
  form->MaximiseCanvas();
  TypedConnection("Option1", "Text12", "1", "Option4", "Text15", "2");
  form->MaximiseCanvas();
  // The store already holds up to 6, so the new candidates take 7 to 10.
  EXPECT_EQ(Mirrors(), QStringList({" 7", " 8", " 9", " 10"}));
  Click(form, "Command15");
  // Command15 drops all four waiting candidates and leaves the earlier kept 6 alone.
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3, 4, 6}));
  EXPECT_FALSE(Shown("Command15"));
}

TEST_F(ConnectTest, ARefusedBuildLeavesNoNumberOnTheKeepButtons) {
  // Circle 5 inside circle 1 has no common tangent with it.
  Circle(0.2, "0", "0");
  // The small circle is entity 5, inside circle 1.
  Fit();
  TypedConnection("Option1", "Text12", "1", "Option4", "Text15", "5");
  ASSERT_EQ(Messages().shown.size(), 1);
  // A build that is refused leaves no number on any Keep button, and circle 5 stays in the store.
  EXPECT_EQ(ConnectKeeps(), QStringList({"", "", "", ""}));
  EXPECT_FALSE(Shown("Command13"));
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(ConnectTest, PickedConnectionByRightDrags) {
  Toolbar("Connect");
  // Around circle 1's centre: the Connect side.
  Drag(Qt::RightButton, {-0.3, -0.3}, {0.3, 0.3});
  // The first pick sets the Connect side, shows Cancel and disables Place It until the pair is
  // complete. PickPhase 1 marks that one side has been picked.
  EXPECT_TRUE(Find<QRadioButton>(form, "Option1")->isChecked());
  EXPECT_EQ(Box(form, "Text12")->text(), QStringLiteral(" 1"));
  EXPECT_TRUE(Shown("Text12"));
  EXPECT_TRUE(Shown("Command3"));
  EXPECT_FALSE(Find<QPushButton>(form, "Command1")->isEnabled());
  EXPECT_EQ(form->State().PickPhase, 1);
  // Around circle 2's centre: the To side, and the candidates.
  Drag(Qt::RightButton, {2.7, -0.3}, {3.3, 0.3});
  EXPECT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
  EXPECT_EQ(Box(form, "Text15")->text(), QStringLiteral(" 2"));
  EXPECT_EQ(ConnectKeeps(), QStringList({" 5", " 6", " 7", " 8"}));
  EXPECT_TRUE(Shown("Command13"));
  // With the pair picked the candidates are built at once, and the Connect box is made read-only.
  EXPECT_TRUE(Box(form, "Text12")->isReadOnly());
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  // A hover repaint and a key leave the captions alone.
  Hover({1.5, 1});
  // The hover before this key repaints the canvas; neither the repaint nor the key may renumber
  // the captions.
  CanvasKey(Qt::Key_Right);
  EXPECT_EQ(ConnectKeeps(), QStringList({" 5", " 6", " 7", " 8"}));
  // Command7 keeps the fourth candidate, 8.
  Click(form, "Command7");
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3, 4, 8}));
  EXPECT_EQ(ConnectKeeps(), QStringList({"", "", "", ""}));
}

TEST_F(ConnectTest, PickingTheConnectEntityAgainIsRefused) {
  Toolbar("Connect");
  Drag(Qt::RightButton, {-0.3, -0.3}, {0.3, 0.3});
  // The same circle again: one message, however long the drag goes on.
  Drag(Qt::RightButton, {-0.3, -0.3}, {0.3, 0.3});
  // Picking the same circle again gives one message for the whole drag, not one per mouse move.
  ASSERT_EQ(Messages().shown.size(), 1);
  EXPECT_EQ(Messages().shown[0].text, QStringLiteral("Can't Connect an Entity to It's Self"));
  EXPECT_EQ(Messages().shown[0].icon, MsgIcon::Exclamation);
  EXPECT_TRUE(Box(form, "Text15")->text().isEmpty());
  // The refusal leaves the pick waiting for its To side.
  EXPECT_EQ(form->State().PickPhase, 1);
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3, 4}));
  // The To side picked next completes the pair: a point and a circle.
  Drag(Qt::RightButton, {2.8, 1.8}, {3.2, 2.2});
  EXPECT_EQ(Box(form, "Text17")->text(), QStringLiteral(" 4"));
  EXPECT_EQ(ConnectKeeps(), QStringList({" 5", " 6", "", ""}));
  // "C&ancel" drops both.
  Click(form, "Command3");
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(ConnectTest, ARightDragPicksNothingOutsideTheConnectModeOrOnAnEmptyDrawing) {
  Drag(Qt::RightButton, {-0.3, -0.3}, {0.3, 0.3});
  // Outside the Connect mode a right drag picks nothing, so PickKind stays 0.
  EXPECT_EQ(form->State().PickKind, 0);
  EXPECT_TRUE(Box(form, "Text12")->text().isEmpty());
  // Exit's missing store: no drag starts.
  Toolbar("Connect");
  // DeleteStore removes the store itself, so even in the Connect mode no drag starts.
  form->Store().DeleteStore();
  Drag(Qt::RightButton, {-0.3, -0.3}, {0.3, 0.3});
  EXPECT_EQ(form->State().PickKind, 0);
  EXPECT_TRUE(Box(form, "Text12")->text().isEmpty());
}

TEST_F(ConnectTest, KindOptionsShowTheirBoxes) {
  Toolbar("Connect");
  // Text typed into Text13 before any option is chosen is cleared when Option1 is chosen. Option1
  // shows only its own box, editable and with the caret.
  Type(Box(form, "Text13"), QStringLiteral("7"));
  ChooseOption("Option1");
  EXPECT_TRUE(Shown("Text12"));
  EXPECT_FALSE(Shown("Text13"));
  EXPECT_FALSE(Shown("Text14"));
  EXPECT_FALSE(Box(form, "Text12")->isReadOnly());
  EXPECT_EQ(QApplication::focusWidget(), Box(form, "Text12"));
  EXPECT_TRUE(Box(form, "Text13")->text().isEmpty());
  EXPECT_TRUE(Shown("Command3"));
  // Choosing the To side's Option6 adds Text17 and keeps the Connect side's box shown.
  ChooseOption("Option6");
  EXPECT_TRUE(Shown("Text17"));
  EXPECT_TRUE(Shown("Text12"));
}

// --- Circles tangent to an angle, extension -----------------------------------

TEST_F(Form17Test, TangentCirclesOfferedAndOneKept) {
  Line("-2", "0", "2", "0");
  Line("0", "-2", "0", "2");
  Fit();
  Toolbar("CircTan");
  // Two crossing lines give one angle in the list.
  ASSERT_EQ(Find<QComboBox>(form, "Combo1")->count(), 1);
  Type(Box(form, "Text4"), QStringLiteral(".5"));
  Click(form, "Command1");
  EXPECT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
  // The four circles in the angle take numbers 3 to 6, and the size box is emptied after the
  // build.
  EXPECT_EQ(TangentKeeps(), QStringList({" 3", " 4", " 5", " 6"}));
  EXPECT_EQ(Mirrors(), QStringList({" 3", " 4", " 5", " 6"}));
  EXPECT_TRUE(Shown("Command13"));
  EXPECT_TRUE(Shown("Command3"));
  EXPECT_TRUE(Box(form, "Text4")->text().isEmpty());
  // Placed again while they wait: four new circles in their place.
  Type(Box(form, "Text4"), QStringLiteral(".25"));
  Click(form, "Command1");
  EXPECT_EQ(TangentKeeps(), QStringList({" 3", " 4", " 5", " 6"}));
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  // 0.125 is half of the .25 typed, so the size box was taken as a diameter here.
  EXPECT_DOUBLE_EQ(form->Store().tables().CircleData[0].radius, 0.125);
  // Command19 is the third tangent Keep button, so circle 5 is kept.
  Click(form, "Command19");
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 5}));
  // Choosing a pair puts the caret into the size box.
  Find<QComboBox>(form, "Combo1")->setFocus();
  // Emitting activated directly runs the same slot as a user's choice without opening the list.
  emit Find<QComboBox>(form, "Combo1")->activated(0);
  EXPECT_EQ(QApplication::focusWidget(), Box(form, "Text4"));
  EXPECT_EQ(TangentKeeps(), QStringList({"", "", "", ""}));
  // Another scan builds no circles, whatever the size box holds.
  Type(Box(form, "Text4"), QStringLiteral(".5"));
  // Leaving the mode and returning scans the angles again but builds nothing, though Text4 holds a
  // size.
  Toolbar("PotInt");
  Toolbar("CircTan");
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 5}));
}

// A closed list too narrow for its item draws the item's start and "…", and
// shows the whole item as its tool tip.
TEST_F(Form17Test, AListItemTooWideShowsAnEllipsisAndItsWholeTextAsTip) {
  Line("0", "0", "4", "1");
  Line("0", "1", "4", "-1");
  Fit();
  Toolbar("CircTan");
  auto* lines = Find<QComboBox>(form, "Combo1");
  ASSERT_EQ(lines->count(), 1);
  const QString item = lines->currentText();
  // The two lines and where they cross: " 1  ,  2 ... / 1.33333333333333\ .333333333333334".
  ASSERT_TRUE(item.endsWith(QStringLiteral("1.33333333333333\\ .333333333333334"))) << item.toStdString();
  // The current text is too wide for the closed list.
  EXPECT_TRUE(ShowsEllipsis(lines));

  // The list draws what it draws for the item cut with "…".
  const QImage drawn = lines->grab().toImage();
  QStyleOptionComboBox option;
  option.initFrom(lines);
  option.subControls = QStyle::SC_All;
  // The edit field's width less 2 is used as the room the list draws its text in.
  const int room =
      lines->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, lines).width() - 2;
  const QString cut = lines->fontMetrics().elidedText(item, Qt::ElideRight, room);
  ASSERT_NE(cut, item);
  lines->setItemText(0, cut);
  EXPECT_FALSE(ShowsEllipsis(lines));
  // With the elided text set, the list draws the same pixels and no longer needs an ellipsis. This
  // shows the list drew exactly that elided text before.
  EXPECT_EQ(drawn, lines->grab().toImage());
  // The whole item is put back so that the tool tip test sees it.
  lines->setItemText(0, item);

  QHelpEvent tip(QEvent::ToolTip, QPoint(5, 5), lines->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(lines, &tip);
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(), item);
  QToolTip::hideText();
}

TEST_F(Form17Test, PlaceItMessagesOfTheTangentAndExtensionModes) {
  struct Case {
    const char* name;
    std::function<void(Form17Test&)> setUp;
    const char* mode;
    const char* size;
    QString message;
    const char* focus;
  };
  const auto crossing = [](Form17Test& t) {
    t.Line("-2", "0", "2", "0");
    t.Line("0", "-2", "0", "2");
  };
  const Case cases[] = {
      {"no angles", [](Form17Test&) {}, "CircTan", "", QStringLiteral("No Angles Exist!"), nullptr},
      {"no size", crossing, "CircTan", "", QStringLiteral("Enter Circle Diameter\nOr Radius!"), "Text4"},
      {"no room",
       [crossing](Form17Test& t) {
         crossing(t);
         // Nine small circles along y = 1, added to the two crossing lines.
         for (int i = 0; i < 9; ++i) t.Circle(0.1, std::to_string(i * 0.2 - 2).c_str(), "1");
       },
       "CircTan", "1",
       QStringLiteral("Sorry. Only 12 Circles Can Be Created!\nThis Operation Would\n Require  13 Circles."), "Text4"},
      {"no crossing", [](Form17Test&) {}, "PotInt", "", QStringLiteral("No Potential Intersections Exist."), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // NewStuff empties the store so each case starts from its own setUp.
    form->NewStuff();
    c.setUp(*this);
    Fit();
    Toolbar(c.mode);
    // An empty size leaves the box untouched.
    if (*c.size) Type(Box(form, "Text4"), QString::fromLatin1(c.size));
    const std::vector<int> before = Numbers();
    Messages().Clear();
    Click(form, "Command1");
    ASSERT_EQ(Messages().shown.size(), 1);
    EXPECT_EQ(Messages().shown[0].text, c.message);
    EXPECT_EQ(Messages().shown[0].icon, MsgIcon::Exclamation);
    if (c.focus) {
      EXPECT_EQ(QApplication::focusWidget(), Box(form, c.focus));
    }
    EXPECT_TRUE(Box(form, "Text4")->text().isEmpty());
    // Every refusal empties the size box and leaves the store as it was.
    EXPECT_EQ(Numbers(), before);
  }
}

TEST_F(Form17Test, ExtensionMeetsTheCrossing) {
  Line("0", "0", "1", "0");
  Line("2", "1", "2", "2");
  Fit();
  Toolbar("PotInt");
  QComboBox* combo2 = Find<QComboBox>(form, "Combo2");
  ASSERT_EQ(combo2->count(), 1);
  EXPECT_EQ(Box(form, "Text5")->text(), QStringLiteral("X 2.000000, Y .000000"));
  Click(form, "Command1");
  EXPECT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
  // The crossing, once made, is no longer offered. The angle it forms is then offered in the
  // tangent list.
  EXPECT_EQ(combo2->count(), 0);
  EXPECT_TRUE(Box(form, "Text5")->text().isEmpty());
  EXPECT_EQ(Find<QComboBox>(form, "Combo1")->count(), 1);
}

// Lines parallel, or on one line, in ordinary decimals offer no crossing to
// extend to and no angle to fill.
TEST_F(Form17Test, ParallelLinesOfferNoCrossing) {
  // The first pair are both of slope 3, and the second pair both lie on y = x + 1.1. None of these
  // decimals is exact in binary, so the test checks that rounding still finds no crossing.
  const std::array<std::array<const char*, 8>, 2> pairs = {{{"0", "0", ".1", ".3", "1", "1", "1.1", "1.3"},
                                                           {"1.1", "2.2", "3.3", "4.4", "5.5", "6.6", "7.7", "8.8"}}};
  for (const auto& p : pairs) {
    SCOPED_TRACE(p[0]);
    form->NewStuff();
    Line(p[0], p[1], p[2], p[3]);
    Line(p[4], p[5], p[6], p[7]);
    Fit();
    // The store's file is read before and compared after, so neither refusal may write to it.
    const std::vector<std::string> before = FileLines("geometry.dat");
    Toolbar("PotInt");
    EXPECT_EQ(Find<QComboBox>(form, "Combo2")->count(), 0);
    Messages().Clear();
    Click(form, "Command1");
    EXPECT_EQ(Messages().LastText(), QStringLiteral("No Potential Intersections Exist."));
    Toolbar("CircTan");
    EXPECT_EQ(Find<QComboBox>(form, "Combo1")->count(), 0);
    Type(Box(form, "Text4"), QStringLiteral(".5"));
    Click(form, "Command1");
    EXPECT_EQ(Messages().LastText(), QStringLiteral("No Angles Exist!"));
    EXPECT_EQ(FileLines("geometry.dat"), before);
  }
}

TEST_F(Form17Test, LineChainingAndTheRadiusBox) {
  Toolbar("Line");
  Type(Box(form, "Text6"), QStringLiteral("1"));
  Type(Box(form, "Text7"), QStringLiteral("2"));
  Type(Box(form, "Text8"), QStringLiteral("3."));
  QCheckBox* check1 = Find<QCheckBox>(form, "Check1");
  // With "3." in the end box, checking chain mode leaves the start as it was and puts the caret in
  // the end box.
  QTest::mouseClick(check1, Qt::LeftButton);
  EXPECT_EQ(QApplication::focusWidget(), Box(form, "Text8"));
  EXPECT_EQ(Box(form, "Text6")->text(), QStringLiteral("1"));
  Retype(Box(form, "Text8"), QStringLiteral("3"));
  Type(Box(form, "Text9"), QStringLiteral("4"));
  QTest::mouseClick(check1, Qt::LeftButton);  // unchecked
  // Checking again with a valid end moves it to the start, empties the end boxes and puts the
  // caret back in Text8.
  QTest::mouseClick(check1, Qt::LeftButton);  // checked: the end becomes the start
  EXPECT_TRUE(check1->isChecked());
  EXPECT_EQ(Box(form, "Text6")->text(), QStringLiteral("3"));
  EXPECT_EQ(Box(form, "Text7")->text(), QStringLiteral("4"));
  EXPECT_TRUE(Box(form, "Text8")->text().isEmpty());
  EXPECT_TRUE(Box(form, "Text9")->text().isEmpty());
  EXPECT_EQ(QApplication::focusWidget(), Box(form, "Text8"));

  Toolbar("Circle");
  QCheckBox* check2 = Find<QCheckBox>(form, "Check2");
  // Check2 switches Label4 between the radius and diameter captions on each click.
  QTest::mouseClick(check2, Qt::LeftButton);
  EXPECT_EQ(Text(form, "Label4"), QStringLiteral("Radius:"));
  QTest::mouseClick(check2, Qt::LeftButton);
  EXPECT_EQ(Text(form, "Label4"), QStringLiteral("Diameter:"));
}

// --- Selection and removal --------------------------------------------------------

TEST_F(Form17Test, RemoveDeletesExactlyTheSelection) {
  const char* const commands[] = {"Command2", "RemoveIt", "Delete"};
  for (const char* command : commands) {
    SCOPED_TRACE(command);
    form->NewStuff();
    Circle(1, "0", "0");
    Point("0.2", "0.2");
    Circle(1, "3", "0");
    Line("-1", "2", "1", "2");
    Fit();
    // The band around the origin takes circle 1, by its centre, and point 2 at (0.2, 0.2), so
    // entities 3 and 4 must remain.
    Drag(Qt::LeftButton, {-0.5, -0.5}, {0.5, 0.5});
    EXPECT_TRUE(Shown("Command2"));
    EXPECT_TRUE(Shown("Command3"));
    EXPECT_FALSE(Find<QPushButton>(form, "Command1")->isEnabled());
    EXPECT_TRUE(form->ToolbarButton("Delete")->isEnabled());
    // Later repaints mark nothing more for removal.
    Hover({3.5, 0});
    CanvasKey(Qt::Key_A);
    Trigger(form, "NoNums");
    Trigger(form, "NoNums");
    RemoveBy(command);
    EXPECT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
    EXPECT_EQ(Numbers(), (std::vector<int>{3, 4}));
    EXPECT_FALSE(Shown("Command2"));
    EXPECT_FALSE(Shown("Command3"));
    EXPECT_FALSE(form->ToolbarButton("Delete")->isEnabled());
  }
}

// Whatever counts the store sets "Connect" by the count: Place It, each of
// the three removals and the right button's press in the Connect mode
// disable it on a store of one record and enable it on two.
TEST_F(Form17Test, EveryCountOfTheStoreSetsConnect) {
  // Places a circle of size 1 at (x, 0) through the Circle panel, so that Place It does the
  // counting.
  const auto place = [&](const char* x) {
    Toolbar("Circle");
    Retype(Box(form, "Text3"), QStringLiteral("1"));
    Retype(Box(form, "Text1"), QString::fromLatin1(x));
    Retype(Box(form, "Text2"), QStringLiteral("0"));
    Click(form, "Command1");
  };
  for (const char* command : {"Command2", "RemoveIt", "Delete"}) {
    SCOPED_TRACE(command);
    form->NewStuff();
    place("0");
    EXPECT_FALSE(form->ToolbarButton("Connect")->isEnabled());
    place("3");
    EXPECT_TRUE(form->ToolbarButton("Connect")->isEnabled());
    // The second circle caught by a band and removed.
    Drag(Qt::LeftButton, {2.3, -0.7}, {3.7, 0.7});
    // The band around (3, 0) selected the second circle, so the remove controls show.
    ASSERT_TRUE(Shown("Command2"));
    RemoveBy(command);
    EXPECT_EQ(Numbers(), std::vector<int>{1});
    EXPECT_FALSE(form->ToolbarButton("Connect")->isEnabled());
  }

  // The normal layout after the enlarged canvas enables "Connect" whatever
  // the store holds; a right press in the Connect mode counts one record.
  form->NewStuff();
  place("0");
  // Two calls maximise and then restore the layout, and the restore enables Connect even with one
  // record.
  form->MaximiseCanvas();
  form->MaximiseCanvas();
  ASSERT_TRUE(form->ToolbarButton("Connect")->isEnabled());
  Toolbar("Connect");
  // A right press and release in the Connect mode count the store; with one record Connect is
  // disabled, with no message.
  Mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, {0, 0});
  Mouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, {0, 0});
  EXPECT_FALSE(form->ToolbarButton("Connect")->isEnabled());
  EXPECT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
}

TEST_F(Form17Test, ALoneLineThroughTheOriginIsSelected) {
  Line("-1", "0", "1", "0");
  Fit();
  // The band spans the whole line from x = -1 to 1 around the origin.
  Drag(Qt::LeftButton, {-1.5, -0.5}, {1.5, 0.5});
  EXPECT_TRUE(Shown("Command2"));
  Click(form, "Command2");
  EXPECT_TRUE(Numbers().empty());
}

TEST_F(Form17Test, AClickWithoutADragEndsTheSelection) {
  Circle(1, "0", "0");
  Fit();
  Drag(Qt::LeftButton, {-0.4, -0.4}, {0.4, 0.4});
  ASSERT_TRUE(Shown("Command2"));
  // A press and release at one pixel with no drag between them ends the selection. The Delete
  // button and the Remove item are disabled with it.
  QTest::mouseClick(Pic(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
  EXPECT_FALSE(Shown("Command2"));
  EXPECT_FALSE(form->ToolbarButton("Delete")->isEnabled());
  EXPECT_FALSE(form->Item(QStringLiteral("RemoveIt"))->isEnabled());
}

// --- Keys and read-outs ------------------------------------------------------------

TEST_F(Form17Test, KeysScrollZoomAndFit) {
  Circle(1, "0", "0");
  Fit();
  const QString x = Text(form, "Label13");
  const QString y = Text(form, "Label14");
  // Each PageUp steps the zoom by 2: 2x, then 6x after three presses, and PageDown goes back to
  // 4x.
  CanvasKey(Qt::Key_PageUp);
  EXPECT_EQ(Text(form, "Label16"), QStringLiteral(" 2x"));
  CanvasKey(Qt::Key_PageUp);
  CanvasKey(Qt::Key_PageUp);
  EXPECT_EQ(Text(form, "Label16"), QStringLiteral(" 6x"));
  CanvasKey(Qt::Key_PageDown);
  EXPECT_EQ(Text(form, "Label16"), QStringLiteral(" 4x"));
  CanvasKey(Qt::Key_Up);
  EXPECT_NE(Text(form, "Label14"), y);
  CanvasKey(Qt::Key_Right);
  EXPECT_NE(Text(form, "Label13"), x);
  // Home fits the drawing again, so the zoom reads "0" and both readouts return to their values
  // after Fit.
  CanvasKey(Qt::Key_Home);
  EXPECT_EQ(Text(form, "Label16"), QStringLiteral("0"));
  EXPECT_EQ(Text(form, "Label13"), x);
  EXPECT_EQ(Text(form, "Label14"), y);
  // Zoom out, then in, until refused: the view stays.
  Messages().Clear();
  // At most 200 presses, so a zoom that is never refused fails the assert instead of looping for
  // ever. The loop stops at the first message.
  for (int i = 0; i < 200 && Messages().shown.isEmpty(); ++i) CanvasKey(Qt::Key_PageDown);
  ASSERT_EQ(Messages().shown.size(), 1);
  EXPECT_EQ(Messages().shown[0].text, QStringLiteral("Minimum UnZoom!"));
  EXPECT_EQ(Messages().shown[0].icon, MsgIcon::None);
  // The view is fitted again so that zooming in starts from the fitted view.
  CanvasKey(Qt::Key_Home);
  // Zoom in until refused.
  Messages().Clear();
  for (int i = 0; i < 200 && Messages().shown.isEmpty(); ++i) CanvasKey(Qt::Key_PageUp);
  ASSERT_EQ(Messages().shown.size(), 1);
  EXPECT_EQ(Messages().shown[0].text, QStringLiteral("Maximum Zoom!"));
  EXPECT_EQ(Messages().shown[0].icon, MsgIcon::None);
}

TEST_F(Form17Test, PositionReadouts) {
  Circle(1, "0", "0");
  Fit();
  Hover({0, 0});
  EXPECT_EQ(Text(form, "Label21"), QStringLiteral(".0000"));
  EXPECT_EQ(Text(form, "Label23"), QStringLiteral(".0000"));
  QMouseEvent off(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  // A move delivered to another label clears both position readouts.
  QApplication::sendEvent(Find<QLabel>(form, "Label26"), &off);
  EXPECT_TRUE(Text(form, "Label21").isEmpty());
  EXPECT_TRUE(Text(form, "Label23").isEmpty());

  // Over the bare window, as the window system delivers the move: to the
  // control under the mouse, none here.
  Hover({0, 0});
  ASSERT_FALSE(Text(form, "Label21").isEmpty());
  QWidget* central = form->centralWidget();
  // A point 3 pixels inside the central widget's bottom-right corner, where no child control lies.
  const QPoint bare(central->width() - 3, central->height() - 3);
  ASSERT_EQ(central->childAt(bare), nullptr);
  // Moving through the window handle routes the event as the window system would, to whatever lies
  // under the mouse.
  QTest::mouseMove(form->windowHandle(), central->mapTo(form, bare));
  EXPECT_TRUE(Text(form, "Label21").isEmpty());
  EXPECT_TRUE(Text(form, "Label23").isEmpty());
}

// --- Toolbar -------------------------------------------------------------------------

TEST_F(Form17Test, ModeButtonsShowTheirFrame) {
  Line("0", "0", "1", "0");
  Line("2", "1", "2", "2");
  Fit();
  struct Case {
    const char* key;
    const char* frame;
    const char* focus;
    QString caption;
  };
  const Case cases[] = {
      {"Line", "Frame2", "Text6", QStringLiteral("&Place It")},
      {"Point", "Frame3", "Text10", QStringLiteral("&Place It")},
      {"Connect", "Frame4", nullptr, QStringLiteral("&Place It")},
      {"CircTan", "Frame8", "Text4", QStringLiteral("&Place It")},
      {"PotInt", "Frame10", "Combo2", QStringLiteral("&Place It")},
      {"ID", "Frame12", nullptr, QStringLiteral("&Show")},
      {"Circle", "Frame1", "Text3", QStringLiteral("&Place It")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Toolbar(c.key);
    EXPECT_TRUE(form->ToolbarButton(QString::fromLatin1(c.key))->isChecked());
    EXPECT_EQ(form->ShownModeFrame()->objectName(), QString::fromLatin1(c.frame));
    int shown = 0;
    // Adding each bool counts the frames shown, which must be exactly one.
    for (const char* f : {"Frame1", "Frame2", "Frame3", "Frame4", "Frame8", "Frame10", "Frame12"}) shown += Shown(f);
    EXPECT_EQ(shown, 1);
    if (c.focus) {
      // Modes with a focus name put the caret in that control when chosen.
      EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(c.focus));
    }
    EXPECT_EQ(Find<QPushButton>(form, "Command1")->text(), c.caption);
  }
  Toolbar("Zoom");
  EXPECT_EQ(Text(form, "Label16"), QStringLiteral(" 2x"));
  EXPECT_EQ(QApplication::focusWidget(), Pic());
  Toolbar("UnZoom");
  // UnZoom from 2x shows " 0x", and Fit below shows "0".
  EXPECT_EQ(Text(form, "Label16"), QStringLiteral(" 0x"));
  Toolbar("Zoom");
  Toolbar("Fit");
  EXPECT_EQ(Text(form, "Label16"), QStringLiteral("0"));
}

// A stored layout that would put the toolbar anywhere but along the top
// edge, or hide it, is read as the top.
TEST_F(Form17Test, AStoredToolbarLayoutKeepsTheToolbarOnTop) {
  // Timer1's single restore has run.
  const auto restored = [](Form17* w) {
    // Waits up to 5 seconds for Timer1 to stop, which the test takes as the end of its single
    // restore.
    QTimer* timer1 = w->findChild<QTimer*>(QStringLiteral("Timer1"));
    return QTest::qWaitFor([timer1] { return !timer1->isActive(); }, 5000);
  };
  ASSERT_TRUE(restored(form));
  // The fixture's window is closed so only the new windows below read and use the settings.
  form->close();
  Settle();
  struct Layout {
    const char* name;
    std::function<void(QMainWindow&, QToolBar*)> arrange;
  };
  const Layout layouts[] = {
      {"left", [](QMainWindow& w, QToolBar* t) { w.addToolBar(Qt::LeftToolBarArea, t); }},
      {"bottom", [](QMainWindow& w, QToolBar* t) { w.addToolBar(Qt::BottomToolBarArea, t); }},
      {"hidden", [](QMainWindow& w, QToolBar* t) {
         w.addToolBar(Qt::TopToolBarArea, t);
         t->hide();
       }},
      {"junk", nullptr},
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    // A layout without an arrange function stores these bytes, which are no saved state.
    QByteArray stored = "junk";
    if (layout.arrange) {
      // Another main window with a toolbar of the same object name saves a state that places
      // Toolbar1 as the layout says.
      QMainWindow other;
      auto* toolbar = new QToolBar(&other);
      toolbar->setObjectName(QStringLiteral("Toolbar1"));
      toolbar->addAction(QStringLiteral("Circle"));
      layout.arrange(other, toolbar);
      other.show();
      Settle();
      stored = other.saveState();
    }
    // Stored under the program title and "Geometry", where a new Form17 looks for its toolbar
    // layout.
    QSettings(Program().appTitle, QStringLiteral("Geometry")).setValue(QStringLiteral("Toolbar1"), stored);
    Form17 again;
    again.show();
    ASSERT_TRUE(restored(&again));
    auto* toolbar = again.findChild<QToolBar*>(QStringLiteral("Toolbar1"));
    EXPECT_EQ(again.toolBarArea(toolbar), Qt::TopToolBarArea);
    EXPECT_FALSE(toolbar->isHidden());
    EXPECT_FALSE(toolbar->isFloating());
  }
}

// The layout's settings file is read like the program's other settings
// files: one far larger than a layout, or one that is no plain file (a FIFO
// would hold the window up for ever), is not read at all.
TEST_F(Form17Test, AToolbarLayoutFileTooLargeOrNoPlainFileIsNotRead) {
  // An arrangement of two buttons: read, the toolbar shows those two.
  const QString file = QStringLiteral("%1/%2/Geometry.conf").arg(QDir::currentPath(), Program().appTitle);
  // Each case starts from a fresh file holding a layout of two buttons, Fit and Zoom.
  const auto store = [&] {
    QFile::remove(file);
    QSettings(Program().appTitle, QStringLiteral("Geometry"))
        .setValue(QStringLiteral("Toolbar1"), QStringLiteral("Fit Zoom"));
  };
  struct Case {
    const char* name;
    std::function<void()> make;
    bool read;
  };
  const Case cases[] = {
      {"a small file", store, true},
      {"a file of 2 MB",
       [&] {
         store();
         QFile f(file);
         ASSERT_TRUE(f.open(QIODevice::Append));
         // Each filler line is 1024 bytes, a ";" plus 1022 x's plus a newline. 2048 of them append
         // 2 MiB after the small layout.
         const QByteArray filler = ";" + QByteArray(1022, 'x') + "\n";
         for (int i = 0; i < 2048; ++i) f.write(filler);
       },
       false},
      {"a FIFO",
       [&] {
         QFile::remove(file);
         // The settings file is replaced by a FIFO with mode 0600, which a blocking read would
         // wait on.
         ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.make();
    const QFileInfo before(file);
    // A reader held up by the FIFO is let go after a while, and the case
    // fails.
    std::atomic<bool> done{false};
    std::atomic<bool> heldUp{false};
    // The guard waits up to 100 times 100 ms, 10 seconds. If the window has still not finished, it
    // opens the FIFO for writing without blocking and closes it at once, so a reader held up in
    // the FIFO is let go and the case fails through heldUp.
    std::thread guard([&] {
      for (int i = 0; i < 100 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (done) return;
      heldUp = true;
      const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) ::close(fd);
    });
    bool read = false;
    {
      // The window lives only in this block, so it is destroyed before done is set and the guard
      // is joined.
      Form17 again;
      auto* toolbar = again.findChild<QToolBar*>(QStringLiteral("Toolbar1"));
      again.show();
      QTimer* timer1 = again.findChild<QTimer*>(QStringLiteral("Timer1"));
      EXPECT_TRUE(QTest::qWaitFor([timer1] { return !timer1->isActive(); }, 20000));
      EXPECT_TRUE(toolbar->isVisible());
      EXPECT_EQ(again.toolBarArea(toolbar), Qt::TopToolBarArea);
      // Exactly two actions means the two-button layout was read.
      read = toolbar->actions().size() == 2;
    }
    done = true;
    guard.join();
    EXPECT_FALSE(heldUp);
    EXPECT_EQ(read, c.read);
    const QFileInfo after(file);
    // Size and kind are compared with the state before the window, so reading must neither grow,
    // shrink nor replace the file.
    EXPECT_EQ(after.size(), before.size()) << "the file is left as it was";
    EXPECT_EQ(after.isFile(), before.isFile());
  }
}

// No right click offers a menu of the toolbars (one would hide the toolbar,
// and with it the mode, zoom, fit and delete buttons), and the toolbar's
// internal name is never shown: the toolbar's own menu offers only the
// arranging of its buttons.
TEST_F(Form17Test, NoMenuHidesTheToolbar) {
  auto* toolbar = Find<QToolBar>(form, "Toolbar1");
  EXPECT_TRUE(toolbar->windowTitle().isEmpty());
  // The main window offers no menu of its toolbars.
  EXPECT_EQ(form->createPopupMenu(), nullptr);
  for (QWidget* at : {static_cast<QWidget*>(form->menuBar()), static_cast<QWidget*>(toolbar)}) {
    SCOPED_TRACE(at->metaObject()->className());
    const QStringList expected = at == toolbar ? QStringList{QStringLiteral("Customize Toolbar...")} : QStringList();
    QStringList offered;
    // A menu that pops up is read and closed.
    QTimer::singleShot(0, form, [&offered] {
      if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        for (QAction* a : menu->actions()) offered << a->text();
        menu->close();
      }
    });
    const QPoint inside(at->width() - 5, at->height() / 2);
    // A mouse context-menu event near the right end of each bar, at half its height.
    QContextMenuEvent click(QContextMenuEvent::Mouse, inside, at->mapToGlobal(inside));
    QApplication::sendEvent(at, &click);
    Settle();
    // The menu bar offers no menu, and the toolbar offers only "Customize Toolbar...".
    EXPECT_EQ(offered, expected) << offered.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(toolbar->isVisible());
  }
}

}  // namespace
}  // namespace corvalen::test
