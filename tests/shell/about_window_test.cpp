// The About window: its heading, its column of labels, its links and keys.
#include "shell/about_window.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QUrl>

#include "shell/main_menu.h"
#include "shell/platform/system.h"
#include "tests/shell/shell_support.h"
#include "tests/support/test_env.h"

namespace corvalen {
namespace {

// The labels of the column from top to bottom, in the order ExpectColumnLayout walks them. Label4
// must come first: it alone is placed against the window's corner, and each later label is checked
// against the one before it, starting from x and nextTop of -1.
const QStringList kColumn = {"Label4", "Label1", "Label6", "Label5", "Label2", "Label3"};
// The labels drawn as links (blue, underlined, hand cursor). These are the labels the AboutLink
// cases click; Label4 and Label5 of kColumn stay plain text.
const QStringList kLinks = {"Label1", "Label6", "Label2", "Label3"};

// Each test starts from a freshly started main menu, with the user settings redirected to the
// current directory before the menu is made.
class About : public testing::Test {
 protected:
  void SetUp() override {
    // The addresses are the user's settings: kept in the test's directory.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QDir::currentPath());
    // Both formats are redirected, so the file the window reads lies under the current directory
    // whichever format is in use. AHugeSettingsFileGivesTheDefaults writes its oversized file at
    // that relative path.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QDir::currentPath());
    menu = test::StartMainMenu();
    // An assertion in SetUp ends the test here, so no test body runs with a null menu.
    ASSERT_NE(menu, nullptr);
  }

  // Writes the four addresses into the About group that the window reads. It must run before
  // UseAbout opens the window. The QSettings destructor flushes the values when s goes out of
  // scope, so they are on disk before the window looks for them.
  static void SetAddresses(const AboutAddresses& a) {
    QSettings s(QStringLiteral("Corvalen"), QStringLiteral("Corvalen"));
    s.beginGroup(QStringLiteral("About"));
    s.setValue(QStringLiteral("MakerWebSite"), a.makerWebSite);
    s.setValue(QStringLiteral("ProductPage"), a.productPage);
    s.setValue(QStringLiteral("MakerMail"), a.makerMail);
    s.setValue(QStringLiteral("SupportMail"), a.supportMail);
  }

  // Opens the About window by the main menu's button and runs `use` on it;
  // returns whether the window was still open afterwards (it is then closed).
  bool UseAbout(const std::function<void(Form7*)>& use) {
    bool opened = false;
    bool leftOpen = false;
    // The first lambda clicks Command9 on the main menu. The second receives the window that then
    // comes up modally, so everything in it runs while that window is open.
    test::WithModal(
        [&] { QTest::mouseClick(test::Child<QPushButton>(menu, QStringLiteral("Command9")), Qt::LeftButton); },
        [&](QWidget* w) {
          // qobject_cast gives null if the modal window is not a Form7, for instance a message
          // box. Then `use` is skipped and opened stays false, but the window is still closed
          // below.
          auto* about = qobject_cast<Form7*>(w);
          opened = about != nullptr;
          if (about) {
            // A dialog counts as active with its parent; wait for its own turn.
            EXPECT_TRUE(QTest::qWaitFor([about] { return QApplication::activeWindow() == about; }));
            use(about);
          }
          // Read before the close below, so the result tells whether `use` itself closed the
          // window (Enter, OK or a link) rather than this cleanup.
          leftOpen = w->isVisible();
          if (leftOpen) w->close();
        });
    EXPECT_TRUE(opened) << "no About window opened";
    // No modal widget may remain once the handler returns. Otherwise the window's close did not
    // end its modal loop.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    return leftOpen;
  }

  Form11* menu = nullptr;
};

// x and nextTop carry the previous label's left edge and bottom edge down the column. For example,
// if Label4 sits at (16, 16) and is 60 high, Label1 must sit exactly at (16, 76).
void ExpectColumnLayout(Form7* about) {
  int x = -1;
  int nextTop = -1;
  for (const QString& name : kColumn) {
    SCOPED_TRACE(name.toStdString());
    auto* l = test::Child<QLabel>(about, name);
    ASSERT_NE(l, nullptr);
    if (name == QLatin1String("Label4")) {
      EXPECT_EQ(l->pos(), QPoint(16, 16)) << "240 twips from the window's corner";
    } else {
      EXPECT_EQ(l->x(), x);
      EXPECT_EQ(l->y(), nextTop) << "right under the label above, without a gap";
    }
    x = l->x();
    nextTop = l->y() + l->height();
    // The whole text shows: the label is as large as its text and inside
    // the window, above the OK button.
    EXPECT_GE(l->width(), l->sizeHint().width());
    EXPECT_GE(l->height(), l->sizeHint().height());
    // geometry().right() is x + width - 1, so it is compared with width - 1: the label's last
    // pixel column lies inside the window.
    EXPECT_LE(l->geometry().right(), about->width() - 1);
  }
  auto* ok = test::Child<QPushButton>(about, QStringLiteral("Command1"));
  ASSERT_NE(ok, nullptr);
  // After the loop nextTop is the bottom edge of Label3, the last label of the column.
  EXPECT_LE(nextTop, ok->y()) << "the OK button lies below the column";
  EXPECT_TRUE(about->rect().contains(ok->geometry()));
}

TEST_F(About, HeadingColumnAndLinkLooks) {
  const bool leftOpen = UseAbout([this](Form7* about) {
    EXPECT_EQ(about->windowTitle(), QStringLiteral("Corvalen 3.0.5- Contacts"));
    EXPECT_TRUE(about->isModal());
    EXPECT_TRUE(menu->isVisible()) << "the main menu stays behind the About window";
    // The title bar offers no close button, so the window can only be dismissed from inside it.
    EXPECT_FALSE(about->windowFlags() & Qt::WindowCloseButtonHint);
    // Centred before it is shown, so without the frame it then gets.
    const QPoint offCentre = about->frameGeometry().center() - ScreenArea().center();
    // Two pixels of slack on each axis; the existing comment explains why the framed centre is not
    // exact.
    EXPECT_LE(std::abs(offCentre.x()), 2);
    EXPECT_LE(std::abs(offCentre.y()), 2);

    const QStringList heading = test::Child<QLabel>(about, QStringLiteral("Label4"))->text().split(u'\n');
    // The heading holds four '\n'-separated lines. The first is not checked.
    ASSERT_EQ(heading.size(), 4);
    EXPECT_TRUE(heading[1].startsWith(QStringLiteral("Corvalen 3.0.5")));
    // The heading carries the version without the "-" that follows it in the window title.
    EXPECT_FALSE(heading[1].startsWith(QStringLiteral("Corvalen 3.0.5-")));
    EXPECT_EQ(heading[2], QStringLiteral("The Most Recent Version of"));
    EXPECT_EQ(heading[3], QStringLiteral("Corvalen Can Be DownLoaded At:"));
    EXPECT_EQ(test::Child<QLabel>(about, QStringLiteral("Label5"))->text(),
              QStringLiteral("For Support And Bug Reporting Contact:"));

    ExpectColumnLayout(about);

    for (const QString& name : kColumn) {
      SCOPED_TRACE(name.toStdString());
      auto* l = test::Child<QLabel>(about, name);
      const bool link = kLinks.contains(name);
      // Link labels are exactly pure blue and underlined; the other labels are neither. The cursor
      // shape is checked only for links.
      EXPECT_EQ(l->palette().color(l->foregroundRole()) == QColor(0, 0, 255), link);
      EXPECT_EQ(l->font().underline(), link);
      if (link) {
        EXPECT_EQ(l->cursor().shape(), Qt::PointingHandCursor);
      }
    }
    auto* ok = test::Child<QPushButton>(about, QStringLiteral("Command1"));
    // The '&' makes O the button's keyboard mnemonic. isDefault makes Return press it, which
    // EnterClosesItAndEscapeDoesNot relies on.
    EXPECT_EQ(ok->text(), QStringLiteral("&OK"));
    EXPECT_TRUE(ok->isDefault());
  });
  // Nothing in the lambda closes the window, so it is still open when the handler looks.
  EXPECT_TRUE(leftOpen);
}

TEST_F(About, LongAddressesWidenTheirLabelsButKeepTheColumn) {
  // These addresses are far longer than usual. ExpectColumnLayout requires each label to reach its
  // size hint and stay inside the window, so the window has to widen while the column keeps its x
  // and its gap-free stacking.
  SetAddresses({QStringLiteral("https://www.corvalen-shop-floor-tools.example.com/"),
                QStringLiteral("https://downloads.corvalen-shop-floor-tools.example.com/releases/latest/"),
                QStringLiteral("sales.department@corvalen-shop-floor-tools.example.com"),
                QStringLiteral("support.and.bug.reports@corvalen-shop-floor-tools.example.com")});
  UseAbout([](Form7* about) {
    EXPECT_EQ(test::Child<QLabel>(about, QStringLiteral("Label6"))->text(),
              QStringLiteral("https://downloads.corvalen-shop-floor-tools.example.com/releases/latest/"));
    ExpectColumnLayout(about);
  });
}

TEST_F(About, ALargerFontPutsTheOkButtonUnderTheColumn) {
  const QFont normal = QApplication::font();
  QFont large = normal;
  large.setPointSizeF(16);
  // The font is restored on the next line even when a check fails: ASSERTs inside
  // ExpectColumnLayout return only from that function.
  QApplication::setFont(large);
  UseAbout([](Form7* about) { ExpectColumnLayout(about); });
  QApplication::setFont(normal);
}

TEST_F(About, EnterClosesItAndEscapeDoesNot) {
  const bool leftOpen = UseAbout([](Form7* about) {
    QWidget* focus = QApplication::focusWidget();
    // The focus must be inside the About window, or the key clicks below would go to another
    // window.
    ASSERT_TRUE(focus && focus->window() == about);
    QTest::keyClick(focus, Qt::Key_Escape);
    EXPECT_TRUE(about->isVisible());
    QTest::keyClick(focus, Qt::Key_Return);
    EXPECT_FALSE(about->isVisible());
  });
  EXPECT_FALSE(leftOpen);
  // Nothing was opened, so Return pressed the default OK button rather than acting on a focused
  // link.
  EXPECT_TRUE(test::System().opened.isEmpty());
}

TEST_F(About, OkClosesIt) {
  EXPECT_FALSE(UseAbout([](Form7* about) {
    QTest::mouseClick(test::Child<QPushButton>(about, QStringLiteral("Command1")), Qt::LeftButton);
  }));
}

TEST_F(About, TheHeadingAndTheSupportLineAreNoLinks) {
  EXPECT_TRUE(UseAbout([](Form7* about) {
    QTest::mouseClick(test::Child<QLabel>(about, QStringLiteral("Label4")), Qt::LeftButton);
    // Clicking the two plain labels neither closes the window (the result is true) nor opens an
    // address.
    QTest::mouseClick(test::Child<QLabel>(about, QStringLiteral("Label5")), Qt::LeftButton);
  }));
  EXPECT_TRUE(test::System().opened.isEmpty());
}

// A shell that finds no program for any address.
class RefusingSystem : public test::RecordingSystem {
 public:
  bool OpenUrl(const QString& url) override {
    opened << url;
    return false;
  }
};

// A link label's name and the exact URL its click must hand on.
struct LinkCase {
  const char* label;
  const char* target;
};

// gtest prints the parameter by its label name instead of its raw bytes.
void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.label; }

// The parameter pairs a link with whether the system manages to open it.
class AboutLink : public About, public testing::WithParamInterface<std::tuple<LinkCase, bool>> {};

TEST_P(AboutLink, OpensItsOwnAddressAndClosesTheWindow) {
  const auto [c, shellSucceeds] = GetParam();
  SetAddresses({QStringLiteral("https://www.corvalen-tools.example/"),
                QStringLiteral("https://www.corvalen-tools.example/download/corvalen.html"),
                QStringLiteral("sales@corvalen-tools.example"), QStringLiteral("help@corvalen-tools.example")});
  RefusingSystem refusing;
  if (!shellSucceeds) SetSystemSeam(&refusing);

  const QString label = QString::fromUtf8(c.label);
  QString shown;
  const bool leftOpen = UseAbout([&](Form7* about) {
    auto* l = test::Child<QLabel>(about, label);
    shown = l->text();
    // Clicks three pixels in from the label's left edge, halfway down.
    QTest::mouseClick(l, Qt::LeftButton, {}, QPoint(3, l->height() / 2));
  });
  SetSystemSeam(&test::System());

  // A link click closes the window whether or not the system could open the address.
  EXPECT_FALSE(leftOpen);
  // Reads the recorder that matched the seam in use during the click.
  const QStringList opened = shellSucceeds ? test::System().opened : refusing.opened;
  EXPECT_EQ(opened, QStringList{QString::fromUtf8(c.target)});
  // The label's text appears inside the URL; a mail label shows the bare mail address that its
  // mailto: URL contains.
  EXPECT_TRUE(opened.value(0).contains(shown)) << "the address the label shows";
  // Even when the system refuses, no message box is recorded.
  EXPECT_TRUE(test::Messages().shown.isEmpty());
}

// Four links times two system outcomes give eight tests, named for example Label2Opened and
// Label2NoProgram. The mail targets keep their subjects' trailing blanks exactly.
INSTANTIATE_TEST_SUITE_P(
    About, AboutLink,
    testing::Combine(
        testing::Values(LinkCase{"Label1", "https://www.corvalen-tools.example/"},
                        LinkCase{"Label6", "https://www.corvalen-tools.example/download/corvalen.html"},
                        LinkCase{"Label2", "mailto:sales@corvalen-tools.example?subject=RE: Corvalen Version "},
                        LinkCase{"Label3", "mailto:help@corvalen-tools.example?subject=RE: Corvalen. Version  "}),
        testing::Bool()),
    [](const testing::TestParamInfo<std::tuple<LinkCase, bool>>& info) {
      return std::string(std::get<0>(info.param).label) + (std::get<1>(info.param) ? "Opened" : "NoProgram");
    });

TEST_F(About, DefaultAddressesAreKeptAsSettings) {
  UseAbout([](Form7* about) {
    // With no addresses written by the test, LoadAboutAddresses gives the defaults, and each link
    // label shows one of them.
    const AboutAddresses a = LoadAboutAddresses();
    EXPECT_EQ(test::Child<QLabel>(about, QStringLiteral("Label1"))->text(), a.makerWebSite);
    EXPECT_EQ(test::Child<QLabel>(about, QStringLiteral("Label6"))->text(), a.productPage);
    EXPECT_EQ(test::Child<QLabel>(about, QStringLiteral("Label2"))->text(), a.makerMail);
    EXPECT_EQ(test::Child<QLabel>(about, QStringLiteral("Label3"))->text(), a.supportMail);
    for (const QString& name : kLinks)
      EXPECT_FALSE(test::Child<QLabel>(about, name)->text().isEmpty()) << name.toStdString();
  });
  QSettings s(QStringLiteral("Corvalen"), QStringLiteral("Corvalen"));
  // The key exists after the window has opened, so opening it stored the defaults.
  EXPECT_TRUE(s.contains(QStringLiteral("About/ProductPage"))) << "written so that the user can change it";
}

// A settings file far over the program's file-size limit is not read (it
// would hold the program up for many seconds) and not written: the window
// shows the default addresses.
TEST_F(About, AHugeSettingsFileGivesTheDefaults) {
  // The defaults are read before the oversized file replaces whatever the settings file held.
  const AboutAddresses defaults = LoadAboutAddresses();
  QFile::remove(QStringLiteral("Corvalen/Corvalen.conf"));
  ASSERT_TRUE(QDir().mkpath(QStringLiteral("Corvalen")));
  QFile big(QStringLiteral("Corvalen/Corvalen.conf"));
  ASSERT_TRUE(big.open(QIODevice::WriteOnly));
  // The file starts with a valid About group giving a different MakerWebSite. If the file were
  // read, Label1 would show that address instead of the default.
  big.write("[About]\nMakerWebSite=https://www.example.org/other/\n");
  // Each filler line is a ';' comment line of 1 + 1022 + 1 = 1024 bytes. 50 × 1024 of them make
  // 52,428,800 bytes plus the header, which passes the 50,000,000-byte check below.
  const QByteArray filler = ";" + QByteArray(1022, 'x') + "\n";
  for (int i = 0; i < 50 * 1024; ++i) big.write(filler);
  big.close();
  const qint64 size = big.size();
  ASSERT_GT(size, 50 * 1000 * 1000);
  UseAbout([&](Form7* about) {
    EXPECT_EQ(test::Child<QLabel>(about, QStringLiteral("Label1"))->text(), defaults.makerWebSite);
    EXPECT_EQ(test::Child<QLabel>(about, QStringLiteral("Label3"))->text(), defaults.supportMail);
  });
  // The size is unchanged, so the window did not write its defaults into this file.
  EXPECT_EQ(QFileInfo(QStringLiteral("Corvalen/Corvalen.conf")).size(), size) << "the file is left as it was";
}

TEST(AboutMail, SubjectsReachTheMailProgramWithTheirBlanks) {
  // The address is handed on as a URL; the blanks at the end of the subject
  // must survive that.
  EXPECT_EQ(QUrl(QStringLiteral("mailto:help@example.com?subject=RE: Corvalen. Version  ")).query(QUrl::FullyDecoded),
            QStringLiteral("subject=RE: Corvalen. Version  "));
  // QUrl keeps the trailing blanks when decoding the query: two blanks after the support subject
  // and one after the sales subject, the same as in the LinkCase targets.
  EXPECT_EQ(QUrl(QStringLiteral("mailto:help@example.com?subject=RE: Corvalen Version ")).query(QUrl::FullyDecoded),
            QStringLiteral("subject=RE: Corvalen Version "));
}

// --- Addresses the program opens ---------------------------------------------------

struct AddressCase {
  // The address handed to OpenAddress, and whether it is expected to reach the system.
  const char* address;
  bool opened;
};

void PrintTo(const AddressCase& c, std::ostream* os) { *os << '"' << c.address << '"'; }

class OpenAddressCase : public testing::TestWithParam<AddressCase> {};

// OpenAddress returns whether it handed the address on. The recorder holds exactly that address
// when it did, and nothing when it did not.
TEST_P(OpenAddressCase, OnlyWebAndMailAddressesAreOpened) {
  const AddressCase& c = GetParam();
  const QString address = QString::fromUtf8(c.address);
  EXPECT_EQ(OpenAddress(address), c.opened);
  EXPECT_EQ(test::System().opened, c.opened ? QStringList{address} : QStringList{});
}

// http and https are accepted in any letter case, with mailto. Other schemes, a bare path, a host
// without a scheme and the empty string are all refused before reaching the system.
INSTANTIATE_TEST_SUITE_P(About, OpenAddressCase,
                         testing::Values(AddressCase{"http://www.example.com/", true},
                                         AddressCase{"https://www.example.com/corvalen/", true},
                                         AddressCase{"HTTPS://WWW.EXAMPLE.COM/", true},
                                         AddressCase{"mailto:help@example.com?subject=RE: Corvalen. Version  ", true},
                                         AddressCase{"file:///etc/passwd", false},
                                         AddressCase{"javascript:alert(1)", false},
                                         AddressCase{"ftp://example.com/", false}, AddressCase{"/usr/bin/xterm", false},
                                         AddressCase{"www.example.com", false}, AddressCase{"", false}));

}  // namespace
}  // namespace corvalen
