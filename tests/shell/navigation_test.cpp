// Moving between the calculator windows and the main menu, and the programs
// the Navigate menu starts.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

#include "shell/calc_window.h"
#include "shell/files/text_file.h"
#include "shell/main_menu.h"
#include "shell/platform/system.h"
#include "shell/program_state.h"
#include "tests/shell/shell_support.h"
#include "tests/support/other_user.h"
#include "tests/support/test_env.h"

namespace corvalen {
namespace {

struct Calc {
  const char* form;
  const char* button;  // its button on the main menu
  Qt::Key key;         // its key in the other windows' Navigate menus
};

const Calc kCalcs[] = {
    {"Form1", "Command1", Qt::Key_F2},  {"Form2", "Command2", Qt::Key_F3},  {"Form8", "Command3", Qt::Key_F4},
    {"Form12", "Command4", Qt::Key_F5}, {"Form16", "Command6", Qt::Key_F6}, {"Form17", "Command8", Qt::Key_F7},
    {"Form19", "Command7", Qt::Key_F8},
};

void PrintTo(const Calc& c, std::ostream* os) { *os << c.form; }

QString Name(const char* s) { return QString::fromUtf8(s); }

CalcWindow* Calculator(const char* form) { return Windows::Instance().Get<CalcWindow>(Name(form)); }

// Opens a calculator from the main menu as the user does.
CalcWindow* Open(Form11* menu, const Calc& c) {
  QTest::mouseClick(test::Child<QPushButton>(menu, Name(c.button)), Qt::LeftButton);
  test::Settle();
  return Calculator(c.form);
}

void Trigger(CalcWindow* window, const QString& item) {
  QAction* a = window ? window->Item(item) : nullptr;
  ASSERT_NE(a, nullptr) << item.toStdString();
  ASSERT_TRUE(a->isEnabled()) << item.toStdString();
  a->trigger();
  test::Settle();
}

// The windows name their menu items each in their own way; their shortcut
// keys are the same everywhere.
void TriggerKey(CalcWindow* window, const QKeySequence& key) {
  ASSERT_NE(window, nullptr);
  QAction* found = nullptr;
  for (QAction* a : window->findChildren<QAction*>())
    if (a->shortcut() == key) found = a;
  ASSERT_NE(found, nullptr) << key.toString().toStdString();
  ASSERT_TRUE(found->isEnabled()) << key.toString().toStdString();
  found->trigger();
  test::Settle();
}
const QKeySequence kMenuKey(Qt::Key_F9);
const QKeySequence kExitKey(Qt::CTRL | Qt::Key_E);

class Navigation : public testing::TestWithParam<Calc> {
 protected:
  void SetUp() override {
    menu = test::StartMainMenu();
    ASSERT_NE(menu, nullptr);
  }
  Form11* menu = nullptr;
};

TEST_P(Navigation, ToEveryOtherWindowAndBack) {
  const Calc& from = GetParam();
  QPointer<CalcWindow> source = Open(menu, from);
  ASSERT_TRUE(source);
  for (QAction* a : source->findChildren<QAction*>())
    EXPECT_NE(a->shortcut(), QKeySequence(from.key)) << "no item leads to the window itself";

  for (const Calc& to : kCalcs) {
    if (QByteArray(to.form) == from.form) continue;
    SCOPED_TRACE(to.form);
    ASSERT_NO_FATAL_FAILURE(TriggerKey(source, QKeySequence(to.key)));
    QPointer<CalcWindow> target = Calculator(to.form);
    ASSERT_TRUE(target);
    EXPECT_EQ(test::VisibleWindows(), QStringList{Name(to.form)});
    EXPECT_EQ(Calculator(from.form), source) << "the window left stays loaded";

    ASSERT_NO_FATAL_FAILURE(TriggerKey(target, QKeySequence(from.key)));
    EXPECT_EQ(test::VisibleWindows(), QStringList{Name(from.form)});
    EXPECT_EQ(Calculator(from.form), source) << "the same window comes back";
    EXPECT_EQ(Calculator(to.form), target);
  }

  ASSERT_NO_FATAL_FAILURE(TriggerKey(source, kMenuKey));
  EXPECT_EQ(test::VisibleWindows(), QStringList{QStringLiteral("Form11")});
  EXPECT_EQ(Calculator(from.form), source);
  EXPECT_TRUE(test::Messages().shown.isEmpty());
}

TEST_P(Navigation, ExitKeepsTheWindowAndTheCloseBoxUnloadsIt) {
  const Calc& c = GetParam();
  QPointer<CalcWindow> first = Open(menu, c);
  ASSERT_TRUE(first);
  first->setProperty("userState", 42);

  ASSERT_NO_FATAL_FAILURE(TriggerKey(first, kExitKey));
  EXPECT_EQ(test::VisibleWindows(), QStringList{QStringLiteral("Form11")});
  EXPECT_EQ(Open(menu, c), first);
  EXPECT_EQ(first->property("userState").toInt(), 42);

  first->close();
  test::Settle();
  EXPECT_FALSE(first) << "the close box unloads the window";
  EXPECT_EQ(Windows::Instance().Loaded(Name(c.form)), nullptr);
  EXPECT_EQ(test::VisibleWindows(), QStringList{QStringLiteral("Form11")});

  CalcWindow* second = Open(menu, c);
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(second->property("userState").isValid()) << "loaded afresh";
  EXPECT_TRUE(second->isVisible());
}

TEST_P(Navigation, FunctionKeysReachEveryWindow) {
  const Calc& from = GetParam();
  CalcWindow* source = Open(menu, from);
  ASSERT_NE(source, nullptr);
  for (const Calc& to : kCalcs) {
    if (QByteArray(to.form) == from.form) continue;
    SCOPED_TRACE(to.form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(source));
    QTest::keyClick(source, to.key);
    test::Settle();
    CalcWindow* target = Calculator(to.form);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(test::VisibleWindows(), QStringList{Name(to.form)});
    ASSERT_TRUE(QTest::qWaitForWindowActive(target));
    QTest::keyClick(target, from.key);
    test::Settle();
    EXPECT_EQ(test::VisibleWindows(), QStringList{Name(from.form)});
  }
  ASSERT_TRUE(QTest::qWaitForWindowActive(source));
  QTest::keyClick(source, Qt::Key_F9);
  test::Settle();
  EXPECT_EQ(test::VisibleWindows(), QStringList{QStringLiteral("Form11")});
}

INSTANTIATE_TEST_SUITE_P(Shell, Navigation, testing::ValuesIn(kCalcs),
                         [](const testing::TestParamInfo<Calc>& info) { return std::string(info.param.form); });

// --- Closing while a box has the focus --------------------------------------------

// A window closed by its close box, or by the main menu's Exit, while one of
// its boxes has the focus and a menu or a list's popup is open: hiding the
// window then leaves the focus in the box, which loses it only as it is
// destroyed. The boxes that show their text from its start, and those that
// cut it with "…", are among them.
enum class Closer { CloseBox, MainMenuExit };
enum class Popup { Menu, List };

struct FocusedClose {
  Calc calc;
  const char* box;
  Closer closer;
  Popup popup;
};

void PrintTo(const FocusedClose& c, std::ostream* os) { *os << c.calc.form << " " << c.box; }

std::vector<FocusedClose> FocusedCloses() {
  struct Focused {
    const Calc& calc;
    const char* box;
    bool list;  // the window shows a list
  };
  const Focused boxes[] = {
      {kCalcs[0], "Text1", true},  {kCalcs[1], "Text1", true}, {kCalcs[2], "Text1", false},
      {kCalcs[3], "Text1", true},  {kCalcs[4], "Text1", true}, {kCalcs[5], "Text1", false},
      {kCalcs[6], "Text3", true},
      {kCalcs[6], "Text17", true},  // a name that shows "…" when cut
  };
  std::vector<FocusedClose> out;
  for (const Focused& f : boxes)
    for (Closer closer : {Closer::CloseBox, Closer::MainMenuExit})
      for (Popup popup : {Popup::Menu, Popup::List})
        if (popup == Popup::Menu || f.list) out.push_back({f.calc, f.box, closer, popup});
  return out;
}

class FocusedBoxClosed : public testing::TestWithParam<FocusedClose> {};

TEST_P(FocusedBoxClosed, GoesWithItsWindow) {
  const FocusedClose& c = GetParam();
  Form11* menu = test::StartMainMenu();
  ASSERT_NE(menu, nullptr);
  QPointer<CalcWindow> window = Open(menu, c.calc);
  ASSERT_TRUE(window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  // The names of the speeds and feeds window are boxes in its entry mode.
  if (QByteArray(c.calc.form) == "Form19") {
    ASSERT_NO_FATAL_FAILURE(Trigger(window, QStringLiteral("DataOp")));
  }
  auto* box = window->findChild<QLineEdit*>(Name(c.box));
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(box->isVisible());
  box->setFocus(Qt::MouseFocusReason);
  QTest::keyClicks(box, QStringLiteral("12"));

  if (c.popup == Popup::Menu) {
    QMenu* first = window->menuBar()->actions().first()->menu();
    ASSERT_NE(first, nullptr);
    first->popup(window->mapToGlobal(QPoint(10, 10)));
  } else {
    QComboBox* list = nullptr;
    for (QComboBox* l : window->findChildren<QComboBox*>())
      if (!list && l->isVisible()) list = l;
    ASSERT_NE(list, nullptr) << "the window shows no list";
    list->showPopup();
  }
  ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
  // A menu leaves the focus in the box; a list's popup takes it while it is
  // open, and the box keeps the window's focus.
  ASSERT_EQ(c.popup == Popup::Menu ? QApplication::focusWidget() : window->focusWidget(), box);

  if (c.closer == Closer::CloseBox) {
    window->close();
  } else {
    test::Child<QPushButton>(menu, QStringLiteral("Command5"))->click();
  }
  test::Settle();
  EXPECT_FALSE(window) << "the window is unloaded";
}

INSTANTIATE_TEST_SUITE_P(Shell, FocusedBoxClosed, testing::ValuesIn(FocusedCloses()),
                         [](const testing::TestParamInfo<FocusedClose>& info) {
                           const FocusedClose& c = info.param;
                           return std::string(c.calc.form) + "_" + c.box +
                                  (c.closer == Closer::CloseBox ? "_CloseBox" : "_MainMenuExit") +
                                  (c.popup == Popup::Menu ? "_Menu" : "_List");
                         });

// --- Placing a window as it loads -------------------------------------------------

class Placing : public testing::TestWithParam<int> {};

TEST_P(Placing, TopLeftOnALowScreenCentredOtherwise) {
  const int height = GetParam();
  SetScreenHeightForTests(height);
  Form11* menu = test::StartMainMenu();
  ASSERT_NE(menu, nullptr);
  CalcWindow* calc = Open(menu, kCalcs[3]);
  ASSERT_NE(calc, nullptr);
  const QRect frame = calc->frameGeometry();
  if (height < 600) {
    EXPECT_EQ(frame.topLeft(), ScreenArea().topLeft());
  } else {
    // Centred as it loads, before the frame it gets when shown.
    const QPoint offCentre = frame.center() - ScreenArea().center();
    EXPECT_LE(std::abs(offCentre.x()), 2);
    EXPECT_LE(std::abs(offCentre.y()), 2);
  }
}

INSTANTIATE_TEST_SUITE_P(Shell, Placing, testing::Values(599, 600, 768),
                         [](const testing::TestParamInfo<int>& info) { return "ScreenHeight" + std::to_string(info.param); });

// --- The geometry store and the bolt circle settings ------------------------------

TEST(GeometryWindow, NavigationKeepsTheStoreExitAndCloseBoxRemoveIt) {
  Form11* menu = test::StartMainMenu();
  ASSERT_NE(menu, nullptr);
  const Calc& geometry = kCalcs[5];
  CalcWindow* window = Open(menu, geometry);
  ASSERT_NE(window, nullptr);
  const QByteArray drawing = " 1  0  0  1 Circle\r\n";
  ASSERT_TRUE(test::WriteBytes(QStringLiteral("geometry.dat"), drawing));

  ASSERT_NO_FATAL_FAILURE(TriggerKey(window, QKeySequence(Qt::Key_F5)));
  ASSERT_NO_FATAL_FAILURE(TriggerKey(Calculator("Form12"), kMenuKey));
  EXPECT_EQ(test::FileBytes(QStringLiteral("geometry.dat")), drawing) << "navigation keeps the drawing";

  // The drawing was never saved: each asks first, and No gives it up.
  window = Open(menu, geometry);
  test::Messages().answers = {MsgAnswer::No};
  ASSERT_NO_FATAL_FAILURE(TriggerKey(window, kExitKey));
  EXPECT_FALSE(QFile::exists(QStringLiteral("geometry.dat"))) << "Exit empties the workspace";

  // Shown again after its Exit, the workspace has no store until New makes
  // one.
  window = Open(menu, geometry);
  ASSERT_NO_FATAL_FAILURE(TriggerKey(window, QKeySequence(Qt::CTRL | Qt::Key_N)));
  ASSERT_TRUE(test::WriteBytes(QStringLiteral("geometry.dat"), drawing));
  test::Messages().answers = {MsgAnswer::No};
  window->close();
  test::Settle();
  EXPECT_FALSE(QFile::exists(QStringLiteral("geometry.dat")));
  EXPECT_EQ(test::VisibleWindows(), QStringList{QStringLiteral("Form11")});
}

TEST(BoltCircleWindow, CloseBoxWritesTheSettings) {
  Form11* menu = test::StartMainMenu();
  ASSERT_NE(menu, nullptr);
  CalcWindow* window = Open(menu, kCalcs[2]);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(QFile::remove(QStringLiteral("boltcirc.ini")));
  window->close();
  test::Settle();
  EXPECT_EQ(test::FileBytes(QStringLiteral("boltcirc.ini")),
            "Rounding=4\r\nX+\r\nY+\r\nX-\r\nY-\r\nTime=  3\r\nDirection=  CCW\r\n");
  EXPECT_EQ(test::VisibleWindows(), QStringList{QStringLiteral("Form11")});
}

// --- Other programs: F1 and Ctrl+F1 ----------------------------------------------------

class ExternalPrograms : public testing::Test {
 protected:
  void SetUp() override {
    savedPath_ = qgetenv("PATH");
    menu = test::StartMainMenu();
    ASSERT_NE(menu, nullptr);
    window = Open(menu, kCalcs[4]);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  }
  void TearDown() override { qputenv("PATH", savedPath_); }

  // An executable script `name` in `dir`; its path.
  static QString Script(const QString& dir, const QString& name) {
    const QString path = QDir(dir).filePath(name);
    test::WriteBytes(path, "#!/bin/sh\nexit 0\n");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
  }
  static void SetPath(const QStringList& dirs) { qputenv("PATH", dirs.join(u':').toLocal8Bit()); }

  void ExpectNothingStarted() {
    EXPECT_TRUE(test::System().started.isEmpty()) << test::System().started.join(u',').toStdString();
    ASSERT_EQ(test::Messages().shown.size(), 1);
    EXPECT_EQ(test::Messages().shown.first().title, QStringLiteral("Corvalen"));
    EXPECT_FALSE(test::Messages().shown.first().text.isEmpty());
    EXPECT_EQ(test::VisibleWindows(), QStringList{QStringLiteral("Form16")});
    EXPECT_EQ(Windows::Instance().LoadedNames(), (QStringList{QStringLiteral("Form11"), QStringLiteral("Form16")}));
  }

  QTemporaryDir bin;
  Form11* menu = nullptr;
  CalcWindow* window = nullptr;

 private:
  QByteArray savedPath_;
};

TEST_F(ExternalPrograms, F1StartsACalculatorFoundOnThePath) {
  const QString calculator = Script(bin.path(), QStringLiteral("gnome-calculator"));
  SetPath({bin.path()});
  QTest::keyClick(window, Qt::Key_F1);
  EXPECT_EQ(test::System().started, QStringList{calculator});
  EXPECT_TRUE(test::Messages().shown.isEmpty());
  EXPECT_EQ(test::VisibleWindows(), QStringList{QStringLiteral("Form16")});
}

TEST_F(ExternalPrograms, CtrlF1StartsAUnitConverterFoundOnThePath) {
  const QString converter = Script(bin.path(), QStringLiteral("qalculate-gtk"));
  SetPath({bin.path()});
  QTest::keyClick(window, Qt::Key_F1, Qt::ControlModifier);
  EXPECT_EQ(test::System().started, QStringList{converter});
  EXPECT_TRUE(test::Messages().shown.isEmpty());
}

TEST_F(ExternalPrograms, TheCurrentDirectoryIsNeverSearched) {
  // A program of the same name in the current directory, and the current
  // directory named on the PATH in every way it can be.
  Script(QDir::currentPath(), QStringLiteral("gnome-calculator"));
  Script(QDir::currentPath(), QStringLiteral("qalculate-gtk"));
  const QString onPath = Script(bin.path(), QStringLiteral("gnome-calculator"));
  SetPath({QStringLiteral("."), QString(), QStringLiteral("./"), bin.path()});
  QTest::keyClick(window, Qt::Key_F1);
  EXPECT_EQ(test::System().started, QStringList{onPath});
}

TEST_F(ExternalPrograms, NoneFoundOnlyTellsTheUser) {
  Script(QDir::currentPath(), QStringLiteral("gnome-calculator"));
  Script(QDir::currentPath(), QStringLiteral("qalculate-gtk"));
  QDir().mkdir(QStringLiteral("sub"));
  Script(QStringLiteral("sub"), QStringLiteral("kcalc"));
  SetPath({QStringLiteral("."), QString(), QStringLiteral("sub"), bin.path()});
  QTest::keyClick(window, Qt::Key_F1);
  ExpectNothingStarted();
  // The user learns what to install.
  EXPECT_EQ(test::Messages().LastText(),
            QStringLiteral("No calculator program could be started. Looked for on the PATH: gnome-calculator, kcalc, "
                           "mate-calc, galculator, qalculate-gtk, qalculate-qt, xcalc."));
  test::Messages().shown.clear();
  QTest::keyClick(window, Qt::Key_F1, Qt::ControlModifier);
  ExpectNothingStarted();
  EXPECT_EQ(test::Messages().LastText(),
            QStringLiteral("No unit conversion program could be started. Looked for on the PATH: qalculate-gtk, "
                           "qalculate-qt, gnome-calculator, kcalc."));
}

TEST_F(ExternalPrograms, AProgramThatWillNotStartOnlyTellsTheUser) {
  Script(bin.path(), QStringLiteral("gnome-calculator"));
  SetPath({bin.path()});
  test::System().startSucceeds = false;
  ASSERT_NO_FATAL_FAILURE(Trigger(window, QStringLiteral("WinCalc")));
  ASSERT_EQ(test::System().started.size(), 1);
  test::System().started.clear();
  ExpectNothingStarted();
}

TEST_F(ExternalPrograms, TheProgramReallyRuns) {
  // The real start: the program itself, no shell between.
  const QString marker = QDir::current().filePath(QStringLiteral("ran"));
  const QString path = QDir(bin.path()).filePath(QStringLiteral("gnome-calculator"));
  test::WriteBytes(path, "#!/bin/sh\necho \"$0\" > '" + marker.toLocal8Bit() + "'\n");
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  SetPath({bin.path()});
  SetSystemSeam(nullptr);
  QTest::keyClick(window, Qt::Key_F1);
  SetSystemSeam(&test::System());
  EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marker); }, 10000));
  EXPECT_TRUE(test::Messages().shown.isEmpty());
}

// A settings file that can't be written (a folder stands in its place) is
// told once in a run, naming the folder and why: neither again at each
// change of window, nor at the window's unload, nor at its next load.
struct SettingsCase {
  const char* file;
  Calc calc;
};
void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.file; }

class UnwritableSettings : public testing::TestWithParam<SettingsCase> {};

TEST_P(UnwritableSettings, AreToldOncePerFileAndRun) {
  const SettingsCase& c = GetParam();
  ASSERT_TRUE(QDir().mkdir(Name(c.file)));
  Form11* menu = test::StartMainMenu();
  ASSERT_NE(menu, nullptr);
  for (int load = 0; load < 2; ++load) {
    QPointer<CalcWindow> window = Open(menu, c.calc);
    ASSERT_TRUE(window);
    for (int change = 0; change < 2; ++change) {
      ASSERT_NO_FATAL_FAILURE(TriggerKey(window, kMenuKey));
      ASSERT_EQ(Open(menu, c.calc), window);
    }
    window->close();
    test::Settle();
  }
  ASSERT_EQ(test::Messages().shown.size(), 1);
  const QString told = test::Messages().shown[0].text;
  EXPECT_EQ(told, QString::fromStdString(SettingsErrorMessage(FileError::Unwritable, c.file)));
  EXPECT_TRUE(told.contains(QLatin1Char('"') + QDir::currentPath() + QLatin1Char('"'))) << told.toStdString();
  EXPECT_TRUE(told.contains(QStringLiteral("not a file"))) << told.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Navigation, UnwritableSettings,
                         testing::Values(SettingsCase{"alenr.ini", kCalcs[0]}, SettingsCase{"aleno.ini", kCalcs[1]},
                                         SettingsCase{"boltcirc.ini", kCalcs[2]},
                                         SettingsCase{"geometry.ini", kCalcs[5]}),
                         [](const testing::TestParamInfo<SettingsCase>& info) {
                           return std::string(info.param.calc.form);
                         });

// A link that another user planted in a shared folder in the place of a
// settings file, to a file of this user's own: the window writes nothing
// through it, and the user is told once which link of whom was not followed.
TEST(PlantedSettingsLink, IsNotFollowedAndToldOnce) {
  if (!test::MayBeAnotherUser()) GTEST_SKIP() << "only root can make a link of another user";
  ASSERT_TRUE(QDir().mkdir(QStringLiteral("private")));
  ASSERT_TRUE(test::WriteBytes(QStringLiteral("private/notes.txt"), "my notes\n"));
  const QByteArray notes = QFile::encodeName(QDir::current().filePath(QStringLiteral("private/notes.txt")));
  ASSERT_EQ(::symlink(notes.constData(), "alenr.ini"), 0);
  ASSERT_EQ(::lchown("alenr.ini", 54321, 54321), 0);
  ASSERT_EQ(::chown(".", 54322, 54322), 0);  // nor is the folder the saver's
  ASSERT_EQ(::chmod(".", 02777), 0);
  Form11* menu = test::StartMainMenu();
  ASSERT_NE(menu, nullptr);
  for (int load = 0; load < 2; ++load) {
    QPointer<CalcWindow> window = Open(menu, kCalcs[0]);
    ASSERT_TRUE(window);
    ASSERT_NO_FATAL_FAILURE(TriggerKey(window, kMenuKey));
    ASSERT_EQ(Open(menu, kCalcs[0]), window);
    window->close();
    test::Settle();
  }
  ASSERT_EQ(test::Messages().shown.size(), 1);
  const QString told = test::Messages().shown[0].text;
  EXPECT_TRUE(told.contains(QStringLiteral("\"alenr.ini\" is a link of the user number 54321 to \"") +
                            QFile::decodeName(notes)))
      << told.toStdString();
  QFile file(QFile::decodeName(notes));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("my notes\n"));
  EXPECT_TRUE(QFileInfo(QStringLiteral("alenr.ini")).isSymLink());
}

}  // namespace
}  // namespace corvalen
