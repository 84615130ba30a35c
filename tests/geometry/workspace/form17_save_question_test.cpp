// A drawing changed since its last Open or Save As is thrown away by no
// command without the question "Save changes to the drawing?": the
// workspace's New, Open, Exit and close box, and the main menu's Exit and
// close box, which end the program.
#include <QPointer>

#include "shell/main_menu.h"
#include "tests/geometry/workspace/form17_fixture.h"

namespace corvalen::test {
namespace {

// The text the question box must carry; every case that expects a question compares the first
// message shown against it.
const QString kQuestion = QStringLiteral("Save changes to the drawing?");
// One line of drawing data that is written to other.geo after an "I" line; once the Open command
// goes on, the store must hold just this line.
const std::string kOther = Columns({{2, "1"}, {15, "5"}, {43, "6"}, {71, "Point"}});

// One way of leaving the current drawing. The name begins the case name, run performs the command
// on the workspace and the main menu, and endsProgram says whether the quit callback must then
// fire once and every window be unloaded.
struct Command {
  const char* name;
  std::function<void(Form17*, Form11*)> run;
  bool endsProgram;
};

// Each case refers to a command by its index here. A name beginning with "MainMenu" marks a
// command that leaves the workspace for the main menu before it acts.
const Command kCommands[] = {
    {"MainMenuAltE",
     [](Form17* form, Form11* menu) {
       Trigger(form, "Menu");
       // The key is sent only once the menu is the active window, so that it reaches the menu and
       // not the workspace.
       ASSERT_TRUE(QTest::qWaitForWindowActive(menu));
       // The access key presses the button as a click would, a moment later.
       const QPointer<QPushButton> exit = menu->findChild<QPushButton*>(QStringLiteral("Command5"));
       PressKey(menu, Qt::Key_E, Qt::AltModifier);
       // The QPointer becomes null if the button is destroyed as the program ends. The wait
       // therefore stops when the button is gone or when it is no longer down, and it never reads
       // a deleted widget.
       ASSERT_TRUE(QTest::qWaitFor([exit] { return !exit || !exit->isDown(); }));
     },
     true},
    {"MainMenuCloseBox",
     [](Form17* form, Form11* menu) {
       Trigger(form, "Menu");
       // Closing the main menu window is the program's own close box, so this command ends the
       // program.
       menu->close();
     },
     true},
    {"Exit", [](Form17* form, Form11*) { Trigger(form, "Exit"); }, false},
    {"CloseBox", [](Form17* form, Form11*) { form->close(); }, false},
    {"New", [](Form17* form, Form11*) { Trigger(form, "NewGeo"); }, false},
    {"Open",
     [](Form17* form, Form11*) {
       // The open dialog's answer is queued before the command, because the dialog is shown while
       // the command runs.
       Dialogs().openAnswers << Path("other.geo");
       Trigger(form, "OpenIt");
     },
     false},
};

// Unchanged and JustSaved expect no question. Yes, No and Cancel are the answers given to it. The
// two YesBut cases answer Yes and then have Save As cancelled or failing, and both keep the
// drawing.
enum class Drawing { Unchanged, JustSaved, Yes, YesButSaveAsCancelled, YesButSaveAsFails, No, Cancel };

// The name is the command's name followed by the drawing state, so (0, Drawing::Yes) gives
// "MainMenuAltEYes". The drawings array is indexed by the enum's value and must list the names in
// enum order.
std::string CaseName(const testing::TestParamInfo<std::tuple<int, Drawing>>& info) {
  const char* drawings[] = {"Unchanged", "JustSaved", "Yes", "YesButSaveAsCancelled", "YesButSaveAsFails", "No",
                            "Cancel"};
  return std::string(kCommands[std::get<0>(info.param)].name) + drawings[static_cast<int>(std::get<1>(info.param))];
}

class SaveQuestion : public Form17Test, public testing::WithParamInterface<std::tuple<int, Drawing>> {
 protected:
  void SetUp() override {
    // The quit callback only counts calls. A command that ends the program therefore leaves the
    // test running, and the count shows that the program was ended exactly once.
    Windows::Instance().SetQuit([this] { ++quits; });
    ASSERT_TRUE(StartUp());
    menu = Windows::Instance().Get<Form11>(QStringLiteral("Form11"));
    ASSERT_NE(menu, nullptr);
    // Any failed ASSERT here stops the case before a command runs; Open shows the workspace that
    // the commands act on.
    ASSERT_NE(Open(), nullptr);
    // other.geo is written fresh for every case, ready for the Open command.
    WriteBytes(Path("other.geo"), Lines({"I", kOther}));
  }

  Form11* menu = nullptr;
  int quits = 0;
};

TEST_P(SaveQuestion, AsksBeforeAChangedDrawingIsThrownAway) {
  const Command& command = kCommands[std::get<0>(GetParam())];
  const Drawing drawing = std::get<1>(GetParam());
  // Only the commands not beginning with "MainMenu" leave the workspace showing. The main-menu
  // commands switch to the menu first, so for them a kept drawing's window is expected to be
  // hidden.
  const bool wasVisible = std::string(command.name).rfind("MainMenu", 0) != 0;
  // One circle makes the drawing changed. JustSaved then saves it through Save As to kept.geo,
  // after which it must count as unchanged.
  if (drawing != Drawing::Unchanged) Circle("1", "0", "0");
  if (drawing == Drawing::JustSaved) {
    Dialogs().saveAnswers << Path("kept.geo");
    Trigger(form, "SaveAs");
  }
  // The store just before the command: what a kept drawing must still hold, and what a Yes must
  // write.
  const QByteArray store = Store();
  // The answers are queued in the order the boxes appear. YesButSaveAsFails needs a second answer,
  // Ok, for the failure message, and an empty path from the save dialog stands for a cancelled
  // dialog.
  switch (drawing) {
    case Drawing::Yes:
      Messages().answers = {MsgAnswer::Yes};
      Dialogs().saveAnswers << Path("saved.geo");
      break;
    case Drawing::YesButSaveAsCancelled:
      Messages().answers = {MsgAnswer::Yes};
      Dialogs().saveAnswers << QString();
      break;
    case Drawing::YesButSaveAsFails:
      Messages().answers = {MsgAnswer::Yes, MsgAnswer::Ok};
      Dialogs().saveAnswers << Path("no-such-folder/saved.geo");
      break;
    case Drawing::No:
      Messages().answers = {MsgAnswer::No};
      break;
    case Drawing::Cancel:
      Messages().answers = {MsgAnswer::Cancel};
      break;
    case Drawing::Unchanged:
    case Drawing::JustSaved:
      break;
  }
  // Messages left by the set-up, such as those from Save As, are dropped so that only the
  // command's messages are checked.
  Messages().shown.clear();

  command.run(form, menu);
  Settle();

  const bool asked = drawing != Drawing::Unchanged && drawing != Drawing::JustSaved;
  if (asked) {
    ASSERT_FALSE(Messages().shown.isEmpty());
    EXPECT_EQ(Messages().shown[0].text, kQuestion);
    EXPECT_EQ(Messages().shown[0].title, QStringLiteral("Corvalen"));
    EXPECT_EQ(Messages().shown[0].buttons, MsgButtons::YesNoCancel);
  } else {
    EXPECT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
  }
  if (drawing == Drawing::Yes) {
    // The saved file is the "I" header line followed by the store's bytes, the same layout as
    // other.geo.
    EXPECT_EQ(ReadBytes(Path("saved.geo")), "I\r\n" + store);
  }
  if (drawing == Drawing::YesButSaveAsFails) {
    // The question first, then the message that the save failed.
    EXPECT_EQ(Messages().shown.size(), 2);  // the failure told
  }

  // These outcomes back out of the command and leave everything as it was.
  const bool kept =
      drawing == Drawing::Cancel || drawing == Drawing::YesButSaveAsCancelled || drawing == Drawing::YesButSaveAsFails;
  if (kept) {
    // All as it was: the drawing, its window, the program.
    EXPECT_EQ(Store(), store);
    EXPECT_EQ(quits, 0);
    EXPECT_EQ(Windows::Instance().Loaded(QStringLiteral("Form17")), form);
    EXPECT_EQ(Windows::Instance().Loaded(QStringLiteral("Form11")), menu);
    EXPECT_EQ(form->isVisible(), wasVisible);
    // The one circle added before the command is still in the drawing.
    EXPECT_EQ(form->Store().tables().CircleData.size(), 1u);
    return;
  }
  // The command went on.
  if (command.endsProgram) {
    EXPECT_EQ(quits, 1);
    // A command that ends the program unloads every window.
    EXPECT_TRUE(Windows::Instance().LoadedNames().isEmpty());
  } else {
    EXPECT_EQ(quits, 0);
  }
  // For commands that go on: New leaves an empty store, Open leaves the single line of other.geo,
  // and every other command leaves no geometry.dat behind.
  const QString name = QString::fromLatin1(command.name);
  if (name == QLatin1String("New")) {
    EXPECT_EQ(Store(), QByteArray());
  } else if (name == QLatin1String("Open")) {
    EXPECT_EQ(Store(), Lines({kOther}));
  } else {
    EXPECT_FALSE(QFile::exists(Path("geometry.dat")));
  }
}

// An opened drawing is unchanged until something in it changes; the units
// are part of it, but an empty drawing loses nothing in either unit.
TEST_F(Form17Test, AnOpenedDrawingIsChangedByItsEntitiesAndUnits) {
  Open();
  WriteBytes(Path("other.geo"), Lines({"I", kOther}));
  // Switching units on an empty drawing must not count as a change, so the New that follows asks
  // nothing.
  Trigger(form, "MM");
  Trigger(form, "NewGeo");
  EXPECT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
  // A drawing just opened and left untouched is thrown away by New without a question.
  Dialogs().openAnswers << Path("other.geo");
  Trigger(form, "OpenIt");
  Trigger(form, "NewGeo");
  EXPECT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();

  Dialogs().openAnswers << Path("other.geo");
  Trigger(form, "OpenIt");
  // Switching units on a drawing that holds an entity is a change. The Cancel answer keeps the
  // drawing, and the question must be the only message shown.
  Trigger(form, "MM");
  Messages().answers = {MsgAnswer::Cancel};
  Trigger(form, "NewGeo");
  ASSERT_EQ(Messages().shown.size(), 1);
  EXPECT_EQ(Messages().shown[0].text, kQuestion);
}

// Every command is crossed with every drawing state, giving 6 × 7 = 42 cases, each named by
// CaseName.
INSTANTIATE_TEST_SUITE_P(Form17, SaveQuestion,
                         testing::Combine(testing::Range(0, static_cast<int>(std::size(kCommands))),
                                          testing::Values(Drawing::Unchanged, Drawing::JustSaved, Drawing::Yes,
                                                          Drawing::YesButSaveAsCancelled, Drawing::YesButSaveAsFails,
                                                          Drawing::No, Drawing::Cancel)),
                         CaseName);

}  // namespace
}  // namespace corvalen::test
