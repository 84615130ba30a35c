// The show, hide and delete lists driven through the workspace window.
#include <QRadioButton>

#include "geometry/model/records.h"
#include "tests/geometry/workspace/workspace_fixture.h"

namespace corvalen::geometry::testing {
namespace {

using test::Choose;
using test::Click;
using test::Messages;

// Items as the ID lists show them: a leading space, the number, a fixed run of spaces, and the
// type after a slash.
const QString kC1 = QStringLiteral(" 1               /Circle");
const QString kC2 = QStringLiteral(" 2               /Circle");
const QString kL3 = QStringLiteral(" 3               /Line");
const QString kP4 = QStringLiteral(" 4               /Point");
// The six lists that ID mode fills and filters against one another.
const char* const kLists[] = {"Combo3", "Combo4", "Combo5", "Combo6", "Combo7", "Combo8"};

class ListsTest : public WorkspaceTest {
 public:
  // The four entities are made before entering ID mode, so the lists are filled from a non-empty
  // store. Entering ID with an empty store leaves them empty.
  void IdMode() {
    FourEntities();
    Toolbar("ID");
  }
  QRadioButton* Option(const char* name) { return form->Option(QString::fromLatin1(name)); }
  // The caption of Command1 follows the mode and option: &Place It outside ID, then &Show, H&ide
  // or &Delete.
  QString PlaceItCaption() { return form->Command(QStringLiteral("Command1"))->text(); }
  // Entity numbers of the records in the store.
  std::vector<int> StoreNumbers() {
    std::vector<int> out;
    // Each line of the store file is one record; its entity number is read from it.
    for (const std::string& record : FileLines("geometry.dat")) out.push_back(ReadEntityRecord(record).number);
    return out;
  }
};

TEST_F(ListsTest, IdFillsEveryListInStoreOrderWithNothingChosen) {
  IdMode();
  const QStringList all = {kC1, kC2, kL3, kP4};
  for (const char* list : kLists) {
    EXPECT_EQ(Items(list), all) << list;
    // An empty currentText means no item is chosen, even though the list holds all four.
    EXPECT_EQ(List(list)->currentText(), QString()) << list;
  }
  EXPECT_EQ(PlaceItCaption(), QStringLiteral("&Show"));
}

TEST_F(ListsTest, AnEmptyStoreLeavesTheListsEmptyAndShowOnlyChangesTheCaption) {
  Toolbar("ID");
  for (const char* list : kLists) EXPECT_EQ(List(list)->count(), 0);
  // Option10 sets the caption to H&ide, but with nothing to hide the filter stays off.
  QTest::mouseClick(Option("Option10"), Qt::LeftButton);
  EXPECT_EQ(PlaceItCaption(), QStringLiteral("H&ide"));
  EXPECT_FALSE(form->State().FilterOn);
}

TEST_F(ListsTest, AChoiceStaysOutOfTheOtherFiveLists) {
  struct Step {
    const char* list;
    QString item;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::map<std::string, QStringList> expected;  // items of each list afterwards
    std::map<std::string, QString> shown;
  };
  // A chosen item leaves the other five lists but stays in its own. In the second case Combo5
  // lacks both kC2 and kL3, so a choice replaced in the same list is still left out elsewhere. In
  // the third case each list keeps its own choice and loses the other list's.
  const Case cases[] = {
      {"one choice",
       {{"Combo3", kC2}},
       {{"Combo3", {kC1, kC2, kL3, kP4}}, {"Combo4", {kC1, kL3, kP4}}, {"Combo8", {kC1, kL3, kP4}}},
       {{"Combo3", kC2}, {"Combo4", QString()}}},
      {"two choices in one list",
       {{"Combo3", kC2}, {"Combo3", kL3}},
       {{"Combo3", {kC1, kC2, kL3, kP4}}, {"Combo5", {kC1, kP4}}, {"Combo8", {kC1, kP4}}},
       {{"Combo3", kL3}}},
      {"a choice in a second list",
       {{"Combo3", kC2}, {"Combo4", kL3}},
       {{"Combo3", {kC1, kC2, kP4}}, {"Combo4", {kC1, kL3, kP4}}, {"Combo6", {kC1, kP4}}},
       {{"Combo3", kC2}, {"Combo4", kL3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IdMode();
    for (const Step& s : c.steps) Choose(form, s.list, s.item);
    for (const auto& [list, items] : c.expected) EXPECT_EQ(Items(list.c_str()), items) << list;
    for (const auto& [list, text] : c.shown) EXPECT_EQ(List(list.c_str())->currentText(), text) << list;
    // Each case starts again with NewStuff and a fresh IdMode, so choices from one case don't
    // carry into the next.
    form->NewStuff();
  }
}

TEST_F(ListsTest, FilterFollowsTheOptionsTheListsAndReset) {
  IdMode();
  auto& state = form->State();
  // Show Only while an entity is chosen: filter on, only it drawn.
  Choose(form, "Combo3", kC2);
  // Option9 turns on show-only. Only the chosen circle 2 is drawn, so one circle is on the
  // picture.
  QTest::mouseClick(Option("Option9"), Qt::LeftButton);
  EXPECT_TRUE(state.FilterOn);
  EXPECT_EQ(form->Picture1()->Circles().size(), 1u);
  // A choice in another list: filter off, nothing redrawn.
  Choose(form, "Combo4", kL3);
  EXPECT_FALSE(state.FilterOn);
  EXPECT_EQ(form->Picture1()->Circles().size(), 1u);
  // Hide Only: the two chosen are left out.
  QTest::mouseClick(Option("Option10"), Qt::LeftButton);
  EXPECT_TRUE(state.FilterOn);
  EXPECT_EQ(PlaceItCaption(), QStringLiteral("H&ide"));
  EXPECT_EQ(form->Picture1()->Circles().size(), 1u);
  // Delete: caption and filter off.
  QTest::mouseClick(Option("Option11"), Qt::LeftButton);
  EXPECT_EQ(PlaceItCaption(), QStringLiteral("&Delete"));
  EXPECT_FALSE(state.FilterOn);
  // Reset: every entity back in every list, nothing chosen, all drawn.
  QTest::mouseClick(Option("Option10"), Qt::LeftButton);
  ASSERT_TRUE(state.FilterOn);
  // Command16 is the reset. It refills every list, clears each choice, and redraws both circles,
  // while the option and caption stay on hide.
  Click(form, "Command16");
  EXPECT_FALSE(state.FilterOn);
  for (const char* list : kLists) {
    EXPECT_EQ(Items(list), QStringList({kC1, kC2, kL3, kP4})) << list;
    EXPECT_EQ(List(list)->currentText(), QString());
  }
  EXPECT_EQ(form->Picture1()->Circles().size(), 2u);
  EXPECT_EQ(PlaceItCaption(), QStringLiteral("H&ide"));
  // Another mode empties the lists and switches the filter off.
  Choose(form, "Combo5", kC1);
  QTest::mouseClick(Option("Option9"), Qt::LeftButton);
  ASSERT_TRUE(state.FilterOn);
  // Leaving ID for the line tool empties the lists, switches the filter off and restores the
  // &Place It caption.
  Toolbar("Line");
  EXPECT_FALSE(state.FilterOn);
  for (const char* list : kLists) EXPECT_EQ(List(list)->count(), 0);
  EXPECT_EQ(PlaceItCaption(), QStringLiteral("&Place It"));
}

TEST_F(ListsTest, ChoosingTheShownItemAgainSwitchesTheFilterOff) {
  IdMode();
  Choose(form, "Combo5", kL3);
  QTest::mouseClick(Option("Option9"), Qt::LeftButton);
  ASSERT_TRUE(form->State().FilterOn);
  // Emitting activated with the current index stands in for choosing the shown item again. It
  // switches the filter off and keeps the choice.
  emit List("Combo5")->activated(List("Combo5")->currentIndex());
  EXPECT_FALSE(form->State().FilterOn);
  EXPECT_EQ(List("Combo5")->currentText(), kL3);
}

TEST_F(ListsTest, PlaceItWithoutAChoiceSaysWhatIsMissing) {
  Toolbar("ID");
  // With an empty store, Place It in ID mode names that no entity exists.
  Click(form, "Command1");
  ASSERT_EQ(Messages().shown.size(), 1);
  EXPECT_EQ(Messages().shown[0].text, QStringLiteral("No Entities Exist."));
  EXPECT_EQ(Messages().shown[0].icon, MsgIcon::Exclamation);
  Messages().Clear();
  IdMode();
  // With entities but nothing chosen, the message asks for a choice and one beep is counted.
  Click(form, "Command1");
  ASSERT_EQ(Messages().shown.size(), 1);
  EXPECT_EQ(Messages().shown[0].text, QStringLiteral("Choose Entity From A Dropdown List."));
  EXPECT_EQ(Messages().beeps, 1);
}

TEST_F(ListsTest, DeleteDropsTheChosenEntitiesAndRefillsTheLists) {
  IdMode();
  // Option11 selects delete. The two choices are made in different lists and both are removed by
  // one Command1.
  QTest::mouseClick(Option("Option11"), Qt::LeftButton);
  Choose(form, "Combo6", kP4);
  Choose(form, "Combo4", kC1);
  Click(form, "Command1");
  EXPECT_TRUE(Messages().shown.isEmpty());
  // The entities left keep their numbers 2 and 3; nothing is renumbered.
  EXPECT_EQ(StoreNumbers(), (std::vector<int>{2, 3}));
  for (const char* list : kLists) {
    EXPECT_EQ(Items(list), QStringList({kC2, kL3})) << list;
    EXPECT_EQ(List(list)->currentText(), QString());
  }
  EXPECT_EQ(form->Store().tables().EntityTotal(), 2);
  EXPECT_FALSE(form->State().FilterOn);
}

TEST_F(ListsTest, ShowAndHideByPlaceItSetTheFilter) {
  IdMode();
  QTest::mouseClick(Option("Option10"), Qt::LeftButton);
  Choose(form, "Combo3", kC1);
  ASSERT_FALSE(form->State().FilterOn);
  // Choosing alone leaves the filter off; Place It turns it on, and in hide mode the store is not
  // changed.
  Click(form, "Command1");
  EXPECT_TRUE(form->State().FilterOn);
  EXPECT_EQ(form->Picture1()->Circles().size(), 1u);
  EXPECT_EQ(StoreNumbers(), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(ListsTest, TheListsTakeNoTyping) {
  IdMode();
  // The lists take no typed text: the key leaves nothing chosen and beeps.
  QTest::keyClicks(List("Combo3"), QStringLiteral("1"));
  EXPECT_EQ(List("Combo3")->currentText(), QString());
  EXPECT_GE(Messages().beeps, 1);
}

}  // namespace
}  // namespace corvalen::geometry::testing
