// Edit > Round Numbers, Set Scroll Speed and Set Zoom Scale: their dialogs
// and "geometry.ini" after each.
#include <QComboBox>
#include <QDir>
#include <QLineEdit>

#include "shell/round_numbers_dialog.h"
#include "tests/geometry/workspace/workspace_fixture.h"

namespace corvalen::geometry::testing {
namespace {

using test::Messages;
using test::WithModal;

using Lines = std::vector<std::string>;

// What the test does in the dialog: choose or type a text, then press a
// button ("Command1" OK, "Command2" Cancel).
struct DialogAction {
  // The item to choose from the list, or the text to type when typed is set.
  QString text;  // empty: leave the list as preset
  const char* button = "Command1";
  // When true, the edit is cleared and the text is typed, which exercises the dialog's own check
  // of typed input.
  bool typed = false;
};

class SettingsDialogsTest : public WorkspaceTest {
 public:
  // Runs a menu item and acts in its dialog; returns what the dialog showed.
  struct Seen {
    QString name;
    QString caption;
    QString preset;
    QStringList items;
  };
  Seen Run(const char* item, const DialogAction& action) {
    Seen seen;
    WithModal([&] { test::Trigger(form, item); },
              [&](QWidget* dialog) {
                seen.name = dialog->objectName();
                seen.caption = dialog->windowTitle();
                auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("Combo1"));
                seen.preset = combo->currentText();
                for (int i = 0; i < combo->count(); ++i) seen.items << combo->itemText(i);
                if (action.typed) {
                  // Select-all then Backspace empties the editable combo, so the typed text
                  // replaces the preset rather than adding to it.
                  combo->lineEdit()->selectAll();
                  QTest::keyClick(combo->lineEdit(), Qt::Key_Backspace);
                  QTest::keyClicks(combo->lineEdit(), action.text);
                } else if (!action.text.isEmpty()) {
                  combo->setCurrentIndex(combo->findText(action.text));
                }
                QTest::mouseClick(dialog->findChild<QPushButton*>(QString::fromLatin1(action.button)), Qt::LeftButton);
                // A refused OK leaves the dialog open: cancel it then.
                if (dialog->isVisible())
                  QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
              });
    return seen;
  }
  static void PutIni(const Lines& lines) { ASSERT_EQ(WriteTextFile("geometry.ini", lines), FileError::None); }
};

TEST_F(SettingsDialogsTest, ScrollSpeedPresetChosenAndWritten) {
  // Without any change, the file holds the three default lines.
  EXPECT_EQ(FileLines("geometry.ini"), (Lines{"Rounding=4", "Scroll=5", "Zoom=5"}));
  const Seen seen = Run("ScrollSpeed", {QStringLiteral("10")});
  EXPECT_EQ(seen.name, QStringLiteral("Form22"));
  EXPECT_EQ(seen.caption, Program().appTitle + QStringLiteral("Set Scroll Speed"));
  EXPECT_EQ(seen.preset, QStringLiteral("5"));
  // The scroll list has ten choices and the preset is the file's 5. Choosing 10 gives a scroll
  // step of 0.1 and rewrites only the Scroll line.
  EXPECT_EQ(seen.items.size(), 10);
  EXPECT_DOUBLE_EQ(form->State().ScrollStep, 0.1);
  EXPECT_EQ(FileLines("geometry.ini"), (Lines{"Rounding=4", "Scroll=10", "Zoom=5"}));
  EXPECT_TRUE(form->Picture1()->hasFocus() || QApplication::focusWidget() == nullptr);
  // The next showing presets the value written.
  EXPECT_EQ(Run("ScrollSpeed", {{}, "Command2"}).preset, QStringLiteral("10"));
}

TEST_F(SettingsDialogsTest, ZoomScaleSetsTheZoomFactor) {
  struct Case {
    const char* choice;
    float factor;
  };
  // Zoom choice 1 gives a factor of 1.19, 7 gives 1.73 and 10 gives 2.0. Each choice is written
  // back as Zoom=n.
  for (const Case c : {Case{"1", 1.19f}, Case{"10", 2.0f}, Case{"7", 1.73f}}) {
    const Seen seen = Run("SetZoom", {QString::fromLatin1(c.choice)});
    EXPECT_EQ(seen.name, QStringLiteral("Form23"));
    EXPECT_FLOAT_EQ(form->State().ZoomMultiplier, c.factor) << c.choice;
    EXPECT_EQ(FileLines("geometry.ini"), (Lines{"Rounding=4", "Scroll=5", "Zoom=" + std::string(c.choice)}));
  }
}

TEST_F(SettingsDialogsTest, CancelRewritesTheFileWholeWithWhatItRead) {
  // The file has a misspelled first key, a padded Scroll value and a fourth line. Its values are
  // still taken by line, so Rounding 7 and Scroll 5 are kept.
  PutIni({"Roundinx=7", "Scroll=05", "Zoom=3", "a fourth line"});
  const float zoomBefore = form->State().ZoomMultiplier;
  for (const char* item : {"RndNum", "ScrollSpeed", "SetZoom"}) {
    SCOPED_TRACE(item);
    Run(item, {{}, "Command2"});
    // Cancel still rewrites the file as three normal lines and drops the fourth.
    EXPECT_EQ(FileLines("geometry.ini"), (Lines{"Rounding=7", "Scroll=5", "Zoom=3"}));
  }
  EXPECT_FLOAT_EQ(form->State().ZoomMultiplier, zoomBefore);
}

TEST_F(SettingsDialogsTest, OddValuesAreClampedOrTakeTheirDefaults) {
  struct Case {
    Lines file;
    const char* item;
    const char* preset;
    Lines written;
  };
  // Scroll=99 is clamped to 10, and Scroll=0 and Zoom=-7 are clamped to 1. Zoom=abc and the short
  // or empty lines take the default 5. Rounding=0 presets 1 but is written back as 0, and an
  // oversized Rounding is clamped to 15.
  const Case cases[] = {
      {{"Rounding=4", "Scroll=99", "Zoom=abc"}, "ScrollSpeed", "10", {"Rounding=4", "Scroll=10", "Zoom=5"}},
      {{"Rounding=4", "Scroll=0", "Zoom=-7"}, "SetZoom", "1", {"Rounding=4", "Scroll=1", "Zoom=1"}},
      {{"Rounding=0"}, "RndNum", "1", {"Rounding=0", "Scroll=5", "Zoom=5"}},
      {{"Rounding=99999999999", "Scr", ""}, "RndNum", "15", {"Rounding=15", "Scroll=5", "Zoom=5"}},
      {{}, "ScrollSpeed", "5", {"Rounding=4", "Scroll=5", "Zoom=5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    PutIni(c.file);
    EXPECT_EQ(Run(c.item, {{}, "Command2"}).preset, QString::fromLatin1(c.preset));
    EXPECT_EQ(FileLines("geometry.ini"), c.written);
  }
  // A missing file reads as the defaults.
  ASSERT_TRUE(QFile::remove(QStringLiteral("geometry.ini")));
  EXPECT_EQ(Run("SetZoom", {{}, "Command2"}).preset, QStringLiteral("5"));
  EXPECT_EQ(FileLines("geometry.ini"), (Lines{"Rounding=4", "Scroll=5", "Zoom=5"}));
}

TEST_F(SettingsDialogsTest, RoundNumbersTakesANumberThatRoundsIntoItsList) {
  struct Case {
    const char* typed;
    const char* written;  // the file's first line afterwards
    bool refused;
  };
  // Typed 3.6 rounds to 4 and is accepted. 0 and 16 fall outside the list's 1 to 15. Empty,
  // non-numeric or part-numeric text is refused with one beep, and the file keeps Rounding=4.
  const Case cases[] = {
      {"7", "Rounding=7", false},  {"3.6", "Rounding=4", false}, {"15", "Rounding=15", false},
      {"abc", "Rounding=4", true}, {"0", "Rounding=4", true},    {"16", "Rounding=4", true},
      {"", "Rounding=4", true},    {"7x", "Rounding=4", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    PutIni({"Rounding=4", "Scroll=5", "Zoom=5"});
    Messages().Clear();
    const Seen seen = Run("RndNum", {QString::fromLatin1(c.typed), "Command1", true});
    EXPECT_EQ(seen.name, QStringLiteral("Form24"));
    EXPECT_EQ(seen.preset, QStringLiteral("4"));
    EXPECT_EQ(seen.items.size(), 15);
    EXPECT_EQ(Messages().beeps, c.refused ? 1 : 0);
    EXPECT_EQ(FileLines("geometry.ini"), (Lines{c.written, "Scroll=5", "Zoom=5"}));
  }
}

TEST_F(SettingsDialogsTest, RoundNumbersDialogStaysLoadedWhereItWasLeft) {
  QPoint movedTo;
  QWidget* first = nullptr;
  // The dialog is moved and cancelled. The next showing must give the same widget at the moved
  // place, so it is kept rather than rebuilt.
  WithModal([&] { test::Trigger(form, "RndNum"); },
            [&](QWidget* dialog) {
              first = dialog;
              dialog->move(dialog->pos() + QPoint(37, 23));
              movedTo = dialog->pos();
              QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
            });
  WithModal([&] { test::Trigger(form, "RndNum"); },
            [&](QWidget* dialog) {
              EXPECT_EQ(dialog, first);
              EXPECT_EQ(dialog->pos(), movedTo);
              QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
            });
}

TEST_F(SettingsDialogsTest, AFailedWriteIsReported) {
  ASSERT_TRUE(QFile::remove(QStringLiteral("geometry.ini")));
  // A folder at the file's path makes the write fail. The failure is reported once, with an
  // exclamation icon, naming geometry.ini.
  ASSERT_TRUE(QDir().mkdir(QStringLiteral("geometry.ini")));
  Run("ScrollSpeed", {QStringLiteral("8")});
  ASSERT_EQ(Messages().shown.size(), 1);
  EXPECT_EQ(Messages().shown[0].icon, MsgIcon::Exclamation);
  EXPECT_TRUE(Messages().shown[0].text.contains(QStringLiteral("geometry.ini")));
}

}  // namespace
}  // namespace corvalen::geometry::testing
