// The workspace's toolbar as the user arranges it: the "Customize Toolbar"
// dialog, opened by a double click on the toolbar or from its context menu,
// changes the toolbar at once and keeps the arrangement in the user's
// settings, or says in a line that it can't; the dialog opens clear of the
// toolbar and keeps the focus where the user is; the buttons keep working by
// their keys while off the toolbar; a kept arrangement that doesn't read
// back sanely leaves the toolbar as created.
#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QSettings>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <optional>
#include <vector>

#include <sys/stat.h>

#include "shell/platform/system.h"
#include "shell/program_state.h"
#include "tests/geometry/workspace/form17_fixture.h"
#include "tests/support/other_user.h"

namespace corvalen::test {
namespace {

// The toolbar as created, as the settings keep it.
const QString kCreated = QStringLiteral("Circle Line Point Connect CircTan PotInt ID | Zoom UnZoom Fit | Delete");

class ToolbarTest : public Form17Test {
 protected:
  static QToolBar* Bar(QWidget* w) { return w->findChild<QToolBar*>(QStringLiteral("Toolbar1")); }
  QToolBar* Bar() { return Bar(form); }

  // Timer1's one restore after the load has run.
  static void Restored(QWidget* w) {
    QTimer* timer1 = w->findChild<QTimer*>(QStringLiteral("Timer1"));
    ASSERT_NE(timer1, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([timer1] { return !timer1->isActive(); }, 5000));
  }
  void OpenRestored() {
    ASSERT_NE(Open(), nullptr);
    Restored(form);
  }

  // What the toolbar shows from its left: the keys of its buttons, "|" for a
  // separator.
  static QString Shown(QToolBar* bar) {
    bar->layout()->activate();
    QList<std::pair<int, QString>> entries;
    for (QAction* a : bar->actions()) {
      QWidget* w = bar->widgetForAction(a);
      if (!w || w->isHidden()) continue;
      entries.append({w->x(), a->isSeparator() ? QStringLiteral("|") : a->objectName()});
    }
    std::sort(entries.begin(), entries.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
    QStringList keys;
    for (const auto& e : entries) keys << e.second;
    return keys.join(QLatin1Char(' '));
  }
  QString Shown() { return Shown(Bar()); }

  // The button of `key` as the toolbar shows it; null while off the toolbar.
  QToolButton* ShownButton(const char* key) {
    return qobject_cast<QToolButton*>(Bar()->widgetForAction(form->ToolbarButton(QString::fromLatin1(key))));
  }

  static QString SettingsFile() {
    return QStringLiteral("%1/%2/Geometry.conf").arg(QDir::currentPath(), Program().appTitle);
  }
  // The arrangement as the settings file on the disk holds it; "<none>"
  // when it holds none.
  static QString Kept() {
    QFile f(SettingsFile());
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("<none>");
    for (const QByteArray& line : f.readAll().split('\n'))
      if (line.startsWith("Toolbar1=")) return QString::fromUtf8(line.mid(9)).trimmed();
    return QStringLiteral("<none>");
  }

  // A point of the toolbar's empty part, right of its last entry.
  static QPoint EmptyPart(QToolBar* bar) {
    const QPoint at(bar->width() - 5, bar->height() / 2);
    EXPECT_EQ(bar->actionAt(at), nullptr);
    return at;
  }

  // Double clicks the toolbar's empty part and runs `steps` on the dialog
  // that opens; the dialog is to be closed by the steps.
  void Customize(const std::function<void(QDialog*)>& steps) {
    bool opened = false;
    WithModal([&] { QTest::mouseDClick(Bar(), Qt::LeftButton, Qt::NoModifier, EmptyPart(Bar())); },
              [&](QWidget* m) {
                opened = true;
                auto* dialog = qobject_cast<QDialog*>(m);
                ASSERT_NE(dialog, nullptr);
                ASSERT_EQ(dialog->objectName(), QStringLiteral("CustomizeToolbar"));
                // Keys go where the focus is once the dialog is active and
                // has it, which on a busy machine may be a moment after it
                // shows.
                ASSERT_TRUE(QTest::qWaitFor([dialog] {
                  return QApplication::activeWindow() == dialog && dialog->isAncestorOf(QApplication::focusWidget());
                }));
                steps(dialog);
                if (dialog->isVisible()) dialog->reject();
              });
    EXPECT_TRUE(opened);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  }

  static QListWidget* List(QDialog* d, const char* name) { return Find<QListWidget>(d, name); }
  static QStringList Entries(QDialog* d, const char* list) {
    QStringList out;
    QListWidget* l = List(d, list);
    for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
    return out;
  }
  // Clicks the entry of `list` with the text `text` (a tool tip, or
  // "Separator"); `nth` counts entries of the same text.
  static void Pick(QDialog* d, const char* list, const QString& text, int nth = 0) {
    QListWidget* l = List(d, list);
    const QList<QListWidgetItem*> found = l->findItems(text, Qt::MatchExactly);
    ASSERT_GT(found.size(), nth) << "no entry " << text.toStdString();
    QListWidgetItem* item = found[nth];
    l->scrollToItem(item);
    QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, l->visualItemRect(item).center());
    ASSERT_TRUE(item->isSelected());
  }
  static bool On(QDialog* d, const char* button) { return Find<QPushButton>(d, button)->isEnabled(); }

  // A selection drag on the canvas between two drawing positions.
  void Select(QPointF from, QPointF to) {
    geometry::Canvas* pic = form->Picture1();
    const auto px = [pic](QPointF drawing) {
      return pic->ToPixels(QPointF(drawing.x() + pic->ViewWidth() / 2.0, drawing.y() + pic->ViewHeight() / 2.0))
          .toPoint();
    };
    QTest::mousePress(pic, Qt::LeftButton, Qt::NoModifier, px(from));
    for (int i = 1; i <= 3; ++i) {
      QMouseEvent move(QEvent::MouseMove, px(from + (to - from) * (i / 3.0)), pic->mapToGlobal(px(from)), Qt::NoButton,
                       Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(pic, &move);
    }
    QTest::mouseRelease(pic, Qt::LeftButton, Qt::NoModifier, px(to));
  }
};

// The toolbar's own dialog: Fit moved before Zoom, Delete removed and a
// separator added, each shown on the toolbar and kept at once; the dialog
// then closed in each of its ways. The arrangement comes back when the
// window is opened again and after the program is started again.
TEST_F(ToolbarTest, TheUserArrangesTheToolbarAndTheArrangementComesBack) {
  OpenRestored();
  EXPECT_EQ(Shown(), kCreated);
  EXPECT_EQ(Kept(), QStringLiteral("<none>"));
  Customize([&](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Customize Toolbar"));
    EXPECT_TRUE(d->isModal());
    EXPECT_EQ(Entries(d, "Available"), QStringList{QStringLiteral("Separator")});
    EXPECT_EQ(Entries(d, "Current"),
              (QStringList{"Create a Circle", "Create a Line", "Create a Point", "Connect 2 Entities",
                           "Circle Tangent To Angle", "Extend Lines to Intersection", "Show, Hide, Delete Entities",
                           "Separator", "Zoom In", "Zoom Out", "Fit In Window", "Separator", "Delete Entity"}));
    // Each entry with its button's picture.
    QListWidget* current = List(d, "Current");
    EXPECT_EQ(current->item(0)->icon().pixmap(24, 24).toImage(),
              form->ToolbarButton(QStringLiteral("Circle"))->icon().pixmap(24, 24).toImage());
    EXPECT_EQ(Find<QPushButton>(d, "Add")->text(), QStringLiteral("&Add ->"));
    EXPECT_EQ(Find<QPushButton>(d, "Remove")->text(), QStringLiteral("<- &Remove"));
    EXPECT_EQ(Find<QPushButton>(d, "MoveUp")->text(), QStringLiteral("Move &Up"));
    EXPECT_EQ(Find<QPushButton>(d, "MoveDown")->text(), QStringLiteral("Move &Down"));
    EXPECT_EQ(Find<QPushButton>(d, "Reset")->text(), QStringLiteral("R&eset"));
    EXPECT_EQ(Find<QPushButton>(d, "Close")->text(), QStringLiteral("&Close"));
    // The separator chosen, nothing changed: only Add and Close act.
    for (const char* b : {"Remove", "MoveUp", "MoveDown", "Reset"}) EXPECT_FALSE(On(d, b)) << b;
    EXPECT_TRUE(On(d, "Add"));
    EXPECT_TRUE(On(d, "Close"));

    Pick(d, "Current", QStringLiteral("Fit In Window"));
    EXPECT_TRUE(On(d, "MoveUp"));
    EXPECT_TRUE(On(d, "MoveDown"));
    EXPECT_TRUE(On(d, "Remove"));
    Click(d, "MoveUp");
    EXPECT_EQ(Shown(), QStringLiteral("Circle Line Point Connect CircTan PotInt ID | Zoom Fit UnZoom | Delete"));
    EXPECT_EQ(Kept(), Shown());
    EXPECT_TRUE(On(d, "Reset"));
    Click(d, "MoveUp");
    EXPECT_EQ(Shown(), QStringLiteral("Circle Line Point Connect CircTan PotInt ID | Fit Zoom UnZoom | Delete"));
    EXPECT_EQ(Kept(), Shown());
    EXPECT_EQ(current->currentItem()->text(), QStringLiteral("Fit In Window"));

    Pick(d, "Current", QStringLiteral("Delete Entity"));
    EXPECT_FALSE(On(d, "MoveDown"));
    Click(d, "Remove");
    EXPECT_EQ(Shown(), QStringLiteral("Circle Line Point Connect CircTan PotInt ID | Fit Zoom UnZoom |"));
    EXPECT_EQ(Kept(), Shown());
    EXPECT_EQ(Entries(d, "Available"), (QStringList{"Separator", "Delete Entity"}));

    // A separator after the chosen entry.
    Pick(d, "Available", QStringLiteral("Separator"));
    EXPECT_TRUE(On(d, "Add"));
    Pick(d, "Current", QStringLiteral("Create a Circle"));
    EXPECT_FALSE(On(d, "MoveUp"));
    Click(d, "Add");
    EXPECT_EQ(Shown(), QStringLiteral("Circle | Line Point Connect CircTan PotInt ID | Fit Zoom UnZoom |"));
    EXPECT_EQ(Kept(), Shown());
    // The separator stays on offer.
    EXPECT_EQ(Entries(d, "Available"), (QStringList{"Separator", "Delete Entity"}));
    QTest::keyClick(d, Qt::Key_Escape);
    EXPECT_FALSE(d->isVisible());
  });
  const QString arranged = QStringLiteral("Circle | Line Point Connect CircTan PotInt ID | Fit Zoom UnZoom |");
  EXPECT_EQ(Shown(), arranged);
  EXPECT_EQ(Kept(), arranged);

  // Closed by its close button (as the window manager's close box closes
  // it) or by Close, with a change each time: only closed, the change kept.
  Customize([&](QDialog* d) {
    Pick(d, "Current", QStringLiteral("Separator"), 2);
    Click(d, "Remove");
    d->close();
  });
  EXPECT_EQ(Shown(), QStringLiteral("Circle | Line Point Connect CircTan PotInt ID | Fit Zoom UnZoom"));
  Customize([&](QDialog* d) {
    Pick(d, "Available", QStringLiteral("Separator"));
    Click(d, "Add");  // nothing chosen in Current: at the end
    Click(d, "Close");
    EXPECT_FALSE(d->isVisible());
  });
  EXPECT_EQ(Shown(), arranged);
  EXPECT_EQ(Kept(), arranged);

  // The window closed and opened again.
  form->close();
  Settle();
  OpenRestored();
  EXPECT_EQ(Shown(), arranged);

  // The program started again.
  form->close();
  ResetEnvironment();
  OpenRestored();
  EXPECT_EQ(Shown(), arranged);
  EXPECT_EQ(Kept(), arranged);

  // Reset: the toolbar as created, shown and kept.
  Customize([&](QDialog* d) {
    EXPECT_TRUE(On(d, "Reset"));
    Click(d, "Reset");
    EXPECT_EQ(Shown(), kCreated);
    EXPECT_EQ(Kept(), kCreated);
    EXPECT_FALSE(On(d, "Reset"));
    EXPECT_EQ(Entries(d, "Available"), QStringList{QStringLiteral("Separator")});
    EXPECT_EQ(Entries(d, "Current").size(), 13);
    Click(d, "Close");
  });
  form->close();
  Settle();
  OpenRestored();
  EXPECT_EQ(Shown(), kCreated);
}

// "Customize Toolbar..." is the one item of the toolbar's context menu, on
// its empty part and on a button alike; the menu bar offers no menu.
TEST_F(ToolbarTest, TheContextMenuOpensTheDialog) {
  OpenRestored();
  for (const char* on : {"empty part", "button"}) {
    SCOPED_TRACE(on);
    const QPoint at =
        QLatin1String(on) == QLatin1String("button") ? ShownButton("Line")->geometry().center() : EmptyPart(Bar());
    QStringList offered;
    // The menu that pops up is read, and its item clicked.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      poll.stop();
      for (QAction* a : menu->actions()) offered << a->text();
      if (!menu->actions().isEmpty())
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(menu->actions()[0]).center());
    });
    poll.start();
    bool opened = false;
    WithModal(
        [&] {
          QContextMenuEvent click(QContextMenuEvent::Mouse, at, Bar()->mapToGlobal(at));
          QApplication::sendEvent(Bar(), &click);
        },
        [&](QWidget* m) {
          opened = m->objectName() == QLatin1String("CustomizeToolbar");
          QTest::keyClick(m, Qt::Key_Escape);
        });
    EXPECT_EQ(offered, QStringList{QStringLiteral("Customize Toolbar...")});
    EXPECT_TRUE(opened);
    EXPECT_EQ(Shown(), kCreated);
  }
}

// Buttons act only where they can: the first entry doesn't move up, the
// last doesn't move down, and the separator is added up to one for each
// button; the toolbar keeps its height with no buttons at all, and comes
// back so.
TEST_F(ToolbarTest, TheDialogActsOnlyWhereItCan) {
  OpenRestored();
  const int height = Bar()->height();
  Customize([&](QDialog* d) {
    Pick(d, "Current", QStringLiteral("Create a Circle"));
    EXPECT_FALSE(On(d, "MoveUp"));
    EXPECT_TRUE(On(d, "MoveDown"));
    while (List(d, "Current")->count() > 0) {
      Pick(d, "Current", List(d, "Current")->item(0)->text());
      Click(d, "Remove");
    }
    for (const char* b : {"Remove", "MoveUp", "MoveDown"}) EXPECT_FALSE(On(d, b)) << b;
    EXPECT_EQ(Entries(d, "Available").size(), 12);
    EXPECT_EQ(Shown(), QString());
    EXPECT_EQ(Bar()->height(), height);
    Pick(d, "Available", QStringLiteral("Separator"));
    for (int i = 0; i < 11; ++i) {
      ASSERT_TRUE(On(d, "Add")) << i;
      Click(d, "Add");
    }
    EXPECT_FALSE(On(d, "Add"));
    // A button may still be added.
    Pick(d, "Available", QStringLiteral("Zoom In"));
    EXPECT_TRUE(On(d, "Add"));
    Click(d, "Close");
  });
  const QString separators = QStringList(11, QStringLiteral("|")).join(QLatin1Char(' '));
  EXPECT_EQ(Shown(), separators);
  EXPECT_EQ(Kept(), separators);
  EXPECT_EQ(Bar()->height(), height);
  form->close();
  Settle();
  OpenRestored();
  EXPECT_EQ(Shown(), separators);
  EXPECT_EQ(Bar()->height(), height);
  // With no buttons on it, the toolbar's empty part still opens the dialog.
  Customize([&](QDialog* d) { Click(d, "Reset"); });
  EXPECT_EQ(Shown(), kCreated);
}

// A button off the toolbar follows the workspace's rules by its key, and
// shows its state when it is put back.
TEST_F(ToolbarTest, AButtonOffTheToolbarKeepsItsState) {
  OpenRestored();
  const auto take = [&](std::initializer_list<const char*> tips) {
    Customize([&](QDialog* d) {
      for (const char* tip : tips) {
        Pick(d, "Current", QString::fromLatin1(tip));
        Click(d, "Remove");
      }
    });
  };
  const auto putBack = [&](const char* tip) {
    Customize([&](QDialog* d) {
      Pick(d, "Available", QString::fromLatin1(tip));
      Click(d, "Add");
    });
  };
  take({"Delete Entity", "Connect 2 Entities", "Create a Circle", "Create a Point"});
  EXPECT_EQ(Shown(), QStringLiteral("Line CircTan PotInt ID | Zoom UnZoom Fit |"));

  // Connect: disabled with one record, enabled from two on.
  Circle("1", "0", "0");
  EXPECT_FALSE(ButtonEnabled("Connect"));
  putBack("Connect 2 Entities");
  ASSERT_NE(ShownButton("Connect"), nullptr);
  EXPECT_FALSE(ShownButton("Connect")->isEnabled());
  take({"Connect 2 Entities"});
  Circle("0.5", "2", "0");
  EXPECT_TRUE(ButtonEnabled("Connect"));
  putBack("Connect 2 Entities");
  EXPECT_TRUE(ShownButton("Connect")->isEnabled());

  // Delete: enabled by a selection on the canvas while off the toolbar;
  // put back, it deletes the selection.
  Select({-0.6, -0.6}, {0.6, 0.6});
  EXPECT_TRUE(ButtonEnabled("Delete"));
  putBack("Delete Entity");
  ASSERT_NE(ShownButton("Delete"), nullptr);
  EXPECT_TRUE(ShownButton("Delete")->isEnabled());
  QTest::mouseClick(ShownButton("Delete"), Qt::LeftButton);
  EXPECT_EQ(Store().count("Circle"), 1);
  EXPECT_FALSE(ShownButton("Delete")->isEnabled());

  // The mode group: Circle, pressed at the load, is released by a click on
  // Line while off the toolbar.
  QTest::mouseClick(ShownButton("Line"), Qt::LeftButton);
  EXPECT_FALSE(form->ToolbarButton(QStringLiteral("Circle"))->isChecked());
  putBack("Create a Circle");
  EXPECT_FALSE(ShownButton("Circle")->isChecked());
  EXPECT_TRUE(ShownButton("Line")->isChecked());

  // The maximised canvas disables the Point button off the toolbar too, and
  // the normal layout enables it again.
  form->MaximiseCanvas();
  EXPECT_FALSE(ButtonEnabled("Point"));
  putBack("Create a Point");
  EXPECT_FALSE(ShownButton("Point")->isEnabled());
  form->MaximiseCanvas();
  EXPECT_TRUE(ShownButton("Point")->isEnabled());
  EXPECT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
}

// A kept arrangement that doesn't read back sanely leaves the toolbar as
// created: the workspace opened over each shows its buttons as created. Two
// that read show what they hold.
TEST_F(ToolbarTest, AKeptArrangementThatDoesNotReadLeavesTheToolbarAsCreated) {
  // What this program kept before it kept arrangements: the window's own
  // record of where its toolbars stood.
  QByteArray windowState;
  {
    QMainWindow other;
    auto* toolbar = new QToolBar(&other);
    toolbar->setObjectName(QStringLiteral("Toolbar1"));
    toolbar->addAction(QStringLiteral("Circle"));
    other.addToolBar(Qt::TopToolBarArea, toolbar);
    other.show();
    Settle();
    windowState = other.saveState();
  }
  const auto keep = [](const QVariant& value) {
    QSettings(Program().appTitle, QStringLiteral("Geometry")).setValue(QStringLiteral("Toolbar1"), value);
  };
  const auto keepLine = [](const QByteArray& line) {
    QDir().mkpath(QFileInfo(SettingsFile()).path());
    WriteBytes(SettingsFile(), "[General]\n" + line + "\n");
  };
  struct Case {
    const char* name;
    std::function<void()> make;
    QString shown;
  };
  const Case cases[] = {
      {"an unknown key", [&] { keep(QStringLiteral("Fit Zoom Square")); }, kCreated},
      {"a key of other case", [&] { keep(QStringLiteral("fit Zoom")); }, kCreated},
      {"a key twice", [&] { keep(QStringLiteral("Fit Zoom Fit")); }, kCreated},
      {"two blanks", [&] { keep(QStringLiteral("Fit  Zoom")); }, kCreated},
      {"a blank in front", [&] { keepLine("Toolbar1=\" Fit Zoom\""); }, kCreated},
      {"a tab", [&] { keep(QStringLiteral("Fit\tZoom")); }, kCreated},
      {"commas", [&] { keep(QStringLiteral("Fit,Zoom")); }, kCreated},
      {"another separator word", [&] { keep(QStringLiteral("Fit Separator Zoom")); }, kCreated},
      {"more separators than buttons", [&] { keep(QStringLiteral("Fit ") + QStringList(12, "|").join(' ')); },
       kCreated},
      {"the window's state", [&] { keep(windowState); }, kCreated},
      {"a list",
       [&] {
         keep(QStringList{QStringLiteral("Fit"), QStringLiteral("Zoom")});
       },
       kCreated},
      {"a list in the file", [&] { keepLine("Toolbar1=Fit, Zoom"); }, kCreated},
      {"a number", [&] { keep(5); }, kCreated},
      {"a rectangle", [&] { keep(QRect(1, 2, 3, 4)); }, kCreated},
      {"a text over the settings' size bound",
       [&] { keep(QStringLiteral("Fit Zoom ") + QString(1024 * 1024, QLatin1Char('|'))); }, kCreated},
      {"two buttons", [&] { keep(QStringLiteral("Fit Zoom")); }, QStringLiteral("Fit Zoom")},
      {"no buttons", [&] { keepLine("Toolbar1="); }, QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(SettingsFile());
    c.make();
    ASSERT_TRUE(QFileInfo::exists(SettingsFile()));
    const QByteArray before = ReadBytes(SettingsFile());
    form = Open();
    Restored(form);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_TRUE(Bar()->isVisible());
    EXPECT_EQ(form->toolBarArea(Bar()), Qt::TopToolBarArea);
    EXPECT_EQ(ReadBytes(SettingsFile()), before) << "the file is left as it was";
    form->close();
    Settle();
  }
}

// The dialog opens below the toolbar, or above it where the screen has no
// room below, so that each change shows where it can be seen; it stays
// whole on the screen's area for windows.
TEST_F(ToolbarTest, TheDialogLeavesTheToolbarInSight) {
  OpenRestored();
  const QRect screen = form->screen()->availableGeometry();
  struct Case {
    const char* name;
    std::function<void()> place;
  };
  const Case cases[] = {
      {"where the window opens", [] {}},
      {"at the screen's top left corner", [&] { form->move(screen.topLeft()); }},
      {"at the screen's right edge, low",
       [&] { form->move(screen.right() + 1 - form->frameGeometry().width(), screen.top() + screen.height() / 2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.place();
    Settle();
    Customize([&](QDialog* d) {
      const QRect bar(Bar()->mapToGlobal(QPoint(0, 0)), Bar()->size());
      EXPECT_FALSE(d->frameGeometry().intersects(bar)) << "the toolbar is covered";
      EXPECT_TRUE(screen.contains(d->frameGeometry())) << "the dialog is not whole on the screen";
    });
  }
}

// The line that tells of an arrangement not kept grows the dialog after it
// was placed, and a change kept again takes the line away: each time the
// dialog is placed again, whole on the screen's area for windows, and clear
// of the toolbar wherever the screen has room for it above or below. On
// screens of three sizes, with the window at every height of the screen
// from its top to as low as it goes, in steps smaller than the line.
TEST_F(ToolbarTest, TheDialogStaysOnTheScreenAsItsLineComesAndGoes) {
  OpenRestored();
  const QString file = SettingsFile();
  ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
  struct Case {
    QRect screen;
    int x;
    std::vector<int> heights;  // of the window's top, besides the steps
  };
  const Case cases[] = {
      {QRect(0, 0, 800, 600), 0, {60}},
      {QRect(0, 0, 1280, 1024), 300, {496}},
      {QRect(0, 0, 1024, 768), 100, {}},
  };
  // Whole on the screen; off the toolbar where it has room.
  const auto check = [&](QDialog* d, const QRect& screen, const char* when) {
    SCOPED_TRACE(when);
    const QRect dialog = d->frameGeometry();
    const QRect bar(Bar()->mapToGlobal(QPoint(0, 0)), Bar()->size());
    EXPECT_TRUE(screen.contains(dialog)) << "the dialog runs from y " << dialog.top() << " to " << dialog.bottom()
                                         << ", x " << dialog.left() << " to " << dialog.right();
    const bool room = dialog.height() <= screen.bottom() - bar.bottom() || dialog.height() <= bar.top() - screen.top();
    if (room) {
      EXPECT_FALSE(dialog.intersects(bar)) << "the toolbar is covered";
    }
  };
  for (const Case& c : cases) {
    SetWindowAreaForTests(c.screen);
    const int lowest = c.screen.bottom() + 1 - form->frameGeometry().height();
    std::vector<int> heights = c.heights;
    for (int y = c.screen.top(); y < lowest; y += 16) heights.push_back(y);
    heights.push_back(lowest);
    for (const int y : heights) {
      SCOPED_TRACE(QStringLiteral("%1 x %2, the window at (%3, %4)")
                       .arg(c.screen.width())
                       .arg(c.screen.height())
                       .arg(c.x)
                       .arg(y)
                       .toStdString());
      form->move(c.x, y);
      Settle();
      ASSERT_TRUE(c.screen.contains(form->frameGeometry()));
      // The settings file can't be written: a folder stands at its name.
      QFile::remove(file);
      ASSERT_TRUE(QDir().mkpath(file));
      Customize([&](QDialog* d) {
        auto* line = d->findChild<QLabel*>(QStringLiteral("NotKept"));
        ASSERT_NE(line, nullptr);
        check(d, c.screen, "as it opens");
        const int opened = d->frameGeometry().height();
        Pick(d, "Current", QStringLiteral("Fit In Window"));
        Click(d, "MoveUp");
        Settle();
        ASSERT_TRUE(line->isVisible());
        ASSERT_GT(d->frameGeometry().height(), opened);
        check(d, c.screen, "grown by the line");
        // The file can be written again: the next change is kept, and the
        // line goes.
        ASSERT_TRUE(QDir(file).removeRecursively());
        Click(d, "MoveDown");
        Settle();
        ASSERT_FALSE(line->isVisible());
        ASSERT_EQ(d->frameGeometry().height(), opened);
        check(d, c.screen, "without the line again");
      });
      EXPECT_EQ(Kept(), kCreated);
    }
  }
}

// A button pressed from the keyboard that turns grey leaves the focus on
// the list it acts on, never on another button: a further Space changes
// nothing.
TEST_F(ToolbarTest, TheFocusStaysWhereTheUserIs) {
  OpenRestored();
  const QString separators = QStringList(9, QStringLiteral("|")).join(QLatin1Char(' '));
  struct Case {
    const char* button;
    const char* list;
    const char* entry;  // chosen in `list` first, where given
    int presses;        // Space presses that turn the button grey
    QString shown;
  };
  const Case cases[] = {
      {"MoveUp", "Current", "Connect 2 Entities", 3,
       QStringLiteral("Connect Circle Line Point CircTan PotInt ID | Zoom UnZoom Fit | Delete")},
      {"MoveDown", "Current", "Fit In Window", 2,
       QStringLiteral("Circle Line Point Connect CircTan PotInt ID | Zoom UnZoom | Delete Fit")},
      {"Remove", "Current", "Create a Circle", 13, QString()},
      {"Add", "Available", "Separator", 9, kCreated + QLatin1Char(' ') + separators},
      {"Reset", "Current", nullptr, 1, kCreated},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Customize([&](QDialog* d) {
      if (On(d, "Reset")) Click(d, "Reset");
    });
    Customize([&](QDialog* d) {
      if (QLatin1String(c.button) == QLatin1String("Reset")) {
        // A change to undo.
        Pick(d, "Current", QStringLiteral("Delete Entity"));
        Click(d, "Remove");
      }
      if (c.entry) Pick(d, c.list, QString::fromLatin1(c.entry));
      auto* button = Find<QPushButton>(d, c.button);
      button->setFocus(Qt::TabFocusReason);
      for (int i = 0; i < c.presses; ++i) {
        ASSERT_EQ(QApplication::focusWidget(), button) << i;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
      }
      EXPECT_FALSE(button->isEnabled());
      EXPECT_EQ(Shown(), c.shown);
      EXPECT_EQ(Kept(), c.shown);
      EXPECT_EQ(QApplication::focusWidget(), List(d, c.list));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
      EXPECT_EQ(Shown(), c.shown);
      EXPECT_TRUE(d->isVisible());
    });
  }
}

// The entry that looks chosen in a list is the one chosen: the first of
// Available as the dialog opens, the first of Current as the Tab key
// reaches it, none after a Ctrl+click took the choice away. Enter and a
// double click on an entry of Available add it, on an entry of Current
// remove it; Enter in a list never closes the dialog.
TEST_F(ToolbarTest, TheListsAsTheUserMeetsThem) {
  OpenRestored();
  Customize([&](QDialog* d) {
    QListWidget* available = List(d, "Available");
    QListWidget* current = List(d, "Current");
    ASSERT_EQ(QApplication::focusWidget(), available);
    ASSERT_NE(available->currentItem(), nullptr);
    EXPECT_TRUE(available->currentItem()->isSelected());
    EXPECT_TRUE(On(d, "Add"));
    for (int i = 0; i < 5 && QApplication::focusWidget() != current; ++i)
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), current);
    ASSERT_NE(current->currentItem(), nullptr);
    EXPECT_EQ(current->currentItem()->text(), QStringLiteral("Create a Circle"));
    EXPECT_TRUE(current->currentItem()->isSelected());
    EXPECT_TRUE(On(d, "Remove"));
    QTest::mouseClick(current->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      current->visualItemRect(current->currentItem()).center());
    EXPECT_TRUE(current->selectedItems().isEmpty());
    EXPECT_EQ(current->currentItem(), nullptr);
    EXPECT_FALSE(On(d, "Remove"));

    Pick(d, "Current", QStringLiteral("Delete Entity"));
    Click(d, "Remove");
    const QString without = QStringLiteral("Circle Line Point Connect CircTan PotInt ID | Zoom UnZoom Fit |");
    ASSERT_EQ(Shown(), without);
    struct Case {
      const char* list;
      bool enter;  // else a double click
      QString shown;
    };
    const Case cases[] = {
        {"Available", true, kCreated},
        {"Current", false, without},
        {"Available", false, kCreated},
        {"Current", true, without},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.list) + (c.enter ? " Enter" : " double click"));
      QListWidget* list = List(d, c.list);
      const QList<QListWidgetItem*> found = list->findItems(QStringLiteral("Delete Entity"), Qt::MatchExactly);
      ASSERT_EQ(found.size(), 1);
      const QPoint at = list->visualItemRect(found.first()).center();
      if (c.enter) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        ASSERT_EQ(QApplication::focusWidget(), list);
        QTest::keyClick(list, Qt::Key_Return);
      } else {
        // As the system sends a double click: a click, then the second
        // press as a double click, and its release.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
      }
      EXPECT_EQ(Shown(), c.shown);
      EXPECT_EQ(Kept(), c.shown);
      EXPECT_TRUE(d->isVisible());
    }
  });
}

// An arrangement that can't be kept is said so once, in a line under the
// dialog's lists that names the file; each change still shows on the
// toolbar, the file is left as it was, and no message box comes up.
TEST_F(ToolbarTest, AnArrangementThatCantBeKeptIsSaidSo) {
  OpenRestored();
  const QString file = SettingsFile();
  const QString folder = QFileInfo(file).path();
  ASSERT_TRUE(QDir().mkpath(folder));
  const auto put = [&](const QByteArray& bytes) {
    QFile::remove(file);
    WriteBytes(file, "[General]\nToolbar1=" + kCreated.toUtf8() + "\n" + bytes);
  };
  struct Case {
    const char* name;
    std::function<void()> make;
    bool kept;
    bool asAnotherUser = false;
  };
  const Case cases[] = {
      {"a plain file", [&] { put({}); }, true},
      {"a file over the size bound", [&] { put(QByteArray(2048, ';').append('\n').repeated(1024)); }, false},
      {"a folder",
       [&] {
         QFile::remove(file);
         ASSERT_TRUE(QDir().mkpath(file));
       },
       false},
      {"a FIFO",
       [&] {
         QDir(file).removeRecursively();
         ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
       },
       false},
      // As another user where the tests run as root: a file and a folder
      // with no write bit hold root back from nothing.
      {"a file this user may not change",
       [&] {
         QFile::remove(file);
         put({});
         ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0444), 0);
         ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
         ASSERT_EQ(::chmod(QFile::encodeName(QDir::currentPath()).constData(), 0755), 0);
       },
       false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.make();
    const QFileInfo before(file);
    const QByteArray bytes = before.isFile() ? ReadBytes(file) : QByteArray();
    std::optional<ActingAs> other;
    if (c.asAnotherUser && MayBeAnotherUser()) {
      ASSERT_TRUE(other.emplace(kNobody).Acting());
    }
    Messages().Clear();
    ASSERT_EQ(Shown(), kCreated);
    Customize([&](QDialog* d) {
      auto* line = d->findChild<QLabel*>(QStringLiteral("NotKept"));
      ASSERT_NE(line, nullptr);
      EXPECT_TRUE(line->isHidden());
      Pick(d, "Current", QStringLiteral("Fit In Window"));
      Click(d, "MoveUp");
      const QString moved = QStringLiteral("Circle Line Point Connect CircTan PotInt ID | Zoom Fit UnZoom | Delete");
      EXPECT_EQ(Shown(), moved);
      EXPECT_EQ(line->isHidden(), c.kept);
      if (c.kept) {
        EXPECT_EQ(Kept(), moved);
        Click(d, "MoveDown");
        return;
      }
      const QString said = line->text();
      EXPECT_TRUE(said.contains(QLatin1Char('"') + file + QLatin1Char('"'))) << said.toStdString();
      EXPECT_TRUE(said.contains(QStringLiteral("could not be written"))) << said.toStdString();
      EXPECT_TRUE(line->isVisibleTo(d));
      EXPECT_GT(line->geometry().top(), List(d, "Current")->geometry().bottom());
      // Said once: a second change leaves the line as it is.
      Click(d, "MoveDown");
      EXPECT_EQ(Shown(), kCreated);
      EXPECT_EQ(line->text(), said);
    });
    other.reset();
    EXPECT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
    if (!c.kept) {
      const QFileInfo after(file);
      EXPECT_EQ(after.isFile(), before.isFile());
      EXPECT_EQ(after.size(), before.size());
      EXPECT_EQ(before.isFile() ? ReadBytes(file) : QByteArray(), bytes) << "the file is left as it was";
    }
  }
  ::chmod(QFile::encodeName(folder).constData(), 0755);
}

}  // namespace
}  // namespace corvalen::test
