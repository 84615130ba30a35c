// The speeds and feeds window: its load, the lists, the two modes, the
// calculation and the cutting-data file, driven as the user does.
#include <QDir>
#include <functional>

#include "calculators/speeds_feeds/cutting_data.h"
#include "shell/value_boxes.h"
#include "tests/calculators/speeds_feeds/form19_fixture.h"
#include "tests/support/text_entry.h"

namespace corvalen::test {
namespace {

// The first load makes Mill.dat when it is missing, and the second load, through Open, leaves its
// bytes equal to kMillFixture.
TEST_F(Form19Test, LoadCreatesAMissingFileAndKeepsAnExistingOne) {
  // The test relies on each run starting in a folder with no Mill.dat, so the first load must
  // create the file itself.
  ASSERT_FALSE(QFile::exists(QStringLiteral("Mill.dat")));
  form = ShowWindow<Form19>("Form19");
  EXPECT_TRUE(QFile::exists(QStringLiteral("Mill.dat")));
  EXPECT_TRUE(Mill().isEmpty());
  EXPECT_EQ(Items("Combo2"), QStringList{QString()}) << "an empty file lists one empty operation";
  EXPECT_EQ(List("Combo3")->count(), 0);
  // The first window is closed and settled before Open, so the second load is a new window reading
  // the file that now exists.
  form->close();
  Settle();

  Open();
  EXPECT_EQ(Mill(), kMillFixture);
}

// A data file that can't be read is told once when the window loads, which
// then goes on with empty lists.
TEST_F(Form19Test, AnUnreadableFileIsToldOnceAtLoad) {
  // Both cases put something at Mill.dat that the window cannot read as a data file: a folder, or
  // a file of 1,100,000 bytes made of 'x'.
  const struct {
    const char* name;
    std::function<void()> make;
  } cases[] = {{"a folder", [] { ASSERT_TRUE(QDir().mkdir(QStringLiteral("Mill.dat"))); }},
               {"too large", [] { ASSERT_TRUE(WriteBytes(QStringLiteral("Mill.dat"), QByteArray(1100000, 'x'))); }}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both removals run before each case so the folder or file left by the previous case is gone.
    // Each one fails without effect when the other kind stands at the name, and neither result is
    // checked.
    QDir().rmdir(QStringLiteral("Mill.dat"));
    QFile::remove(QStringLiteral("Mill.dat"));
    c.make();
    // This clears the messages so that the count below covers only the message from this case's
    // load.
    Messages().Clear();
    form = ShowWindow<Form19>("Form19");
    ASSERT_EQ(Messages().shown.size(), 1);
    EXPECT_TRUE(Messages().LastText().contains(QStringLiteral("Mill.dat")));
    EXPECT_EQ(Items("Combo2"), QStringList{QString()});
    // Even after the failed read, the unit list still shows Mill and the operation box is visible,
    // so the window stays usable.
    EXPECT_EQ(ChoiceOf("Combo1"), QStringLiteral("Mill"));
    EXPECT_EQ(Box(form, "Text17")->isVisible(), true);
    form->close();
    Settle();
  }
}

// After a normal load the window starts in safe mode with inch units. The three name boxes and the
// two range boxes are locked, and nothing has been calculated yet.
TEST_F(Form19Test, LoadState) {
  Open();
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Corvalen 3.0.5-  Mill Speeds and Feeds"));
  EXPECT_EQ(ChoiceOf("Combo1"), QStringLiteral("Mill"));
  EXPECT_EQ(List("Combo1")->toolTip(), QStringLiteral("Mill"));
  for (const char* name : {"Text17", "Text18", "Text19"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(Box(form, name)->isVisible());
    EXPECT_TRUE(Box(form, name)->text().isEmpty());
    EXPECT_TRUE(Box(form, name)->isReadOnly());
  }
  EXPECT_TRUE(Box(form, "Text1")->isReadOnly());
  EXPECT_TRUE(Box(form, "Text2")->isReadOnly());
  EXPECT_EQ(FrameTitle("Frame1"), QStringLiteral("REQUIRED DATA (Units: INCHES)"));
  EXPECT_EQ(FrameTitle("Frame2"), QStringLiteral("Operations (Mode: SAFE)"));
  EXPECT_EQ(Find<QPushButton>(form, "Command1")->text(), QStringLiteral("Calculate!"));
  EXPECT_EQ(form->DefaultButton(), Find<QPushButton>(form, "Command1"));
  // Convert and Delete start disabled. Later tests enable Convert after a calculation or a save,
  // and enable Delete after a record is chosen in entry mode.
  EXPECT_FALSE(Item(form, "ConvDat")->isEnabled());
  EXPECT_FALSE(Item(form, "DelDat")->isEnabled());
  EXPECT_TRUE(Item(form, "InchTo")->isChecked());
  EXPECT_FALSE(Item(form, "MMTo")->isChecked());
  EXPECT_FALSE(Item(form, "DataOp")->isChecked());
  // Operations of the inch records, sorted, after the empty item.
  EXPECT_EQ(Items("Combo2"), (QStringList{QString(), QStringLiteral("Drill"), QStringLiteral("Mill")}));
  EXPECT_EQ(Box(form, "Text10")->toolTip(), QStringLiteral("Revolutions Per Minute"));
  EXPECT_EQ(Find<QLabel>(form, "Label20")->toolTip(), QStringLiteral("Required Horse Power"));
  // The file holds a line that does not parse ("broken line", as the delete test shows), yet the
  // load raises no message.
  EXPECT_TRUE(Messages().shown.isEmpty());
}

// Each pick fills the list below it and copies the chosen text into its box. The third pick fills
// the ranges, the constant and a proposed speed and feed.
TEST_F(Form19Test, TheCascadeInSafeMode) {
  Open();
  Pick(form, "Combo2", QStringLiteral("Drill"));
  EXPECT_EQ(BoxText("Text17"), QStringLiteral("Drill"));
  EXPECT_EQ(List("Combo2")->toolTip(), QStringLiteral("Drill"));
  EXPECT_EQ(Items("Combo3"), (QStringList{QStringLiteral("Carbide"), QStringLiteral("HSS")}));
  // The material list stays empty until a tool is picked.
  EXPECT_EQ(List("Combo4")->count(), 0);

  Pick(form, "Combo3", QStringLiteral("Carbide"));
  EXPECT_EQ(BoxText("Text18"), QStringLiteral("Carbide"));
  EXPECT_EQ(Items("Combo4"), (QStringList{QStringLiteral("Brass"), QStringLiteral("Steel")}));
  EXPECT_TRUE(BoxText("Text1").isEmpty());

  Pick(form, "Combo4", QStringLiteral("Steel"));
  EXPECT_EQ(BoxText("Text19"), QStringLiteral("Steel"));
  // The later of the two records gives the ranges, the earlier one the constant.
  EXPECT_EQ(BoxText("Text1"), QStringLiteral("250-350"));
  EXPECT_EQ(BoxText("Text2"), QStringLiteral(".002-.004"));
  EXPECT_EQ(BoxText("Text9"), QStringLiteral("1.5"));
  // The proposal takes the low end of the surface range, 250 of 250-350, and puts a leading space
  // before it.
  EXPECT_EQ(BoxText("Text3"), QStringLiteral(" 250"));
  // For the feed, the proposal takes the high end of .002-.004, so the box shows " .004".
  EXPECT_EQ(BoxText("Text4"), QStringLiteral(" .004"));
  // After the proposal, focus moves on to the first box the user still has to fill.
  EXPECT_EQ(FocusName(), QStringLiteral("Text5"));
  // Picking a material leaves the material list as it was, without refilling it.
  EXPECT_EQ(Items("Combo4"), (QStringList{QStringLiteral("Brass"), QStringLiteral("Steel")}));

  // Another operation empties what hung on the first one.
  Fill("Text5", QStringLiteral(".5"));
  // Picking another operation empties Text5 too, even though the user typed ".5" there.
  Pick(form, "Combo2", QStringLiteral("Mill"));
  for (const char* name : {"Text18", "Text19", "Text1", "Text2", "Text3", "Text4", "Text5", "Text9"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(BoxText(name).isEmpty());
  }
  // The inch Mill operation has a single tool, so the tool list holds only Carbide.
  EXPECT_EQ(Items("Combo3"), QStringList{QStringLiteral("Carbide")});
  EXPECT_EQ(List("Combo4")->count(), 0);
}

// A name too long for its list shows its start and "…", and its whole text
// as the tool tip; picked, it stands whole in the box and the record.
TEST_F(Form19Test, ALongNameShowsAnEllipsisAndItsWholeTextAsTip) {
  const QString operation = QStringLiteral("Face Milling With A Very Long Operation Name");
  // A record is one line: I_ for inch, then the operation, "!" tool, "@" material, "#" surface
  // range, "$" feed range, "%" power constant, "^" and CRLF. The second record's constant is
  // empty.
  Open("I_" + operation.toLatin1() + "!Carbide@Steel#400-600$.003-.006%1^\r\nI_Mill!HSS@Steel#60-90$.002-.004%^\r\n");
  Pick(form, "Combo2", operation);
  QLineEdit* shown = Box(form, "Text17");
  EXPECT_EQ(shown->text(), operation);
  EXPECT_TRUE(ShowsEllipsis(shown));
  EXPECT_EQ(List("Combo2")->toolTip(), operation);
  // In the box, the user sees the whole text to move through it.
  shown->setFocus();
  // Once the box has focus, it shows its whole text and no ellipsis.
  EXPECT_FALSE(ShowsEllipsis(shown));
  // A short name shows whole.
  Retype(Box(form, "Text5"), QStringLiteral("1"));
  // Picking a short operation in the same box clears the ellipsis that the long name had set.
  Pick(form, "Combo2", QStringLiteral("Mill"));
  EXPECT_FALSE(ShowsEllipsis(shown));
}

// Clear All leaves the lists showing their choices; a pick of the shown item
// runs its list's handling all the same.
TEST_F(Form19Test, PickingTheShownItemRunsItsListAgain) {
  Open();
  const struct {
    const char* list;
    const char* item;
    const char* box;
    const char* below;  // the list it fills
    QStringList items;
  } cases[] = {{"Combo2", "Drill", "Text17", "Combo3", {QStringLiteral("Carbide"), QStringLiteral("HSS")}},
               {"Combo3", "Carbide", "Text18", "Combo4", {QStringLiteral("Brass"), QStringLiteral("Steel")}},
               {"Combo4", "Steel", "Text19", nullptr, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    // Every case starts from a full choice and then Clear All. The boxes are empty again, but each
    // list still shows the item chosen before.
    ChooseData(QStringLiteral("Drill"), QStringLiteral("Carbide"), QStringLiteral("Steel"));
    Click(form, "Command2");
    ASSERT_TRUE(BoxText(c.box).isEmpty());
    ASSERT_EQ(ChoiceOf(c.list), QString::fromLatin1(c.item));
    // The item picked is the one the list already shows, so the list's current item does not
    // change.
    Pick(form, c.list, QString::fromLatin1(c.item));
    EXPECT_EQ(BoxText(c.box), QString::fromLatin1(c.item));
    // The material list fills nothing below it, so its case has no list to check.
    if (c.below) {
      EXPECT_EQ(Items(c.below), c.items);
    }
  }
  EXPECT_EQ(BoxText("Text1"), QStringLiteral("250-350"));
  EXPECT_EQ(BoxText("Text3"), QStringLiteral(" 250"));

  // After a speed the ranges refuse, the same pick proposes again.
  Fill("Text3", QStringLiteral("400"));
  Fill("Text5", QStringLiteral("1"));
  Fill("Text6", QStringLiteral("2"));
  Click(form, "Command1");
  ASSERT_EQ(Messages().shown.size(), 1);
  // Picking Steel again puts back the proposal of " 250" and " .004" and returns focus to Text5.
  // No second message appears.
  Pick(form, "Combo4", QStringLiteral("Steel"));
  EXPECT_EQ(BoxText("Text3"), QStringLiteral(" 250"));
  EXPECT_EQ(BoxText("Text4"), QStringLiteral(" .004"));
  EXPECT_EQ(FocusName(), QStringLiteral("Text5"));
  EXPECT_EQ(Messages().shown.size(), 1);
}

// A new user's first record: entered, then chosen at once in the safe mode,
// although the operation list holds it alone and shows it already.
TEST_F(Form19Test, ASavedRecordIsChoosableAtOnce) {
  // The test opens an empty file, as a user would have before saving any record.
  Open(QByteArray());
  PressKey(form, Qt::Key_N, Qt::ControlModifier);
  ASSERT_TRUE(form->EntryMode());
  Fill({{"Text17", "End Mill"},
        {"Text18", "HSS"},
        {"Text19", "Aluminum"},
        {"Text1", "300-600"},
        {"Text2", ".002-.004"},
        {"Text9", ".25"}});
  Click(form, "Command1");
  // The boxes map onto the record in order. Text17 "End Mill", Text18 "HSS" and Text19 "Aluminum"
  // become the names, and Text1, Text2 and Text9 become the fields after "#", "$" and "%".
  ASSERT_EQ(Mill(), QByteArray("I_End Mill!HSS@Aluminum#300-600$.002-.004%.25^\r\n"));
  PressKey(form, Qt::Key_N, Qt::ControlModifier);
  ASSERT_FALSE(form->EntryMode());
  // After the save, the list holds only the new operation, with no leading empty item, and it
  // already shows that operation.
  ASSERT_EQ(Items("Combo2"), QStringList{QStringLiteral("End Mill")});
  ASSERT_EQ(ChoiceOf("Combo2"), QStringLiteral("End Mill"));

  ChooseData(QStringLiteral("End Mill"), QStringLiteral("HSS"), QStringLiteral("Aluminum"));
  EXPECT_EQ(BoxText("Text17"), QStringLiteral("End Mill"));
  EXPECT_EQ(BoxText("Text1"), QStringLiteral("300-600"));
  EXPECT_EQ(BoxText("Text2"), QStringLiteral(".002-.004"));
  EXPECT_EQ(BoxText("Text9"), QStringLiteral(".25"));
  // The proposal is " 300", the low end of 300-600, and the feed proposal is " .004", the high end
  // of .002-.004.
  EXPECT_EQ(BoxText("Text3"), QStringLiteral(" 300"));
  EXPECT_EQ(BoxText("Text4"), QStringLiteral(" .004"));
  EXPECT_TRUE(Messages().shown.isEmpty());
}

// In metric units only the M_ records are listed, the captions switch to SMM, MMPM and KW, and the
// proposal is built from the metric ranges.
TEST_F(Form19Test, MetricUnitsListOnlyMetricRecords) {
  Open();
  Fill("Text5", QStringLiteral("1"));
  PressKey(form, Qt::Key_M, Qt::ControlModifier);
  EXPECT_TRUE(Item(form, "MMTo")->isChecked());
  EXPECT_FALSE(Item(form, "InchTo")->isChecked());
  // The switch clears even a box the user had typed into.
  EXPECT_TRUE(BoxText("Text5").isEmpty()) << "a unit switch clears the window";
  const struct {
    const char* name;
    const char* caption;
  } captions[] = {{"Label5", "Range: SMM"},  {"Label7", "Choose SMM"}, {"Label13", "Power Constant/KW Factor"},
                  {"Label17", "MMPM"},       {"Label20", "Req. KW"}};
  for (const auto& c : captions) EXPECT_EQ(Text(form, c.name), QString::fromLatin1(c.caption));
  EXPECT_EQ(FrameTitle("Frame1"), QStringLiteral("REQUIRED DATA (Units: METRIC)"));
  EXPECT_EQ(FrameTitle("Frame4"), QStringLiteral("To Calculate Required KW"));
  EXPECT_EQ(Item(form, "DataOp")->text(), QStringLiteral("ENTER New METRIC Data"));
  EXPECT_EQ(Item(form, "ConvDat")->text(), QStringLiteral("CONVERT To Inch Data"));

  // The only metric record is M_Drill!Carbide@Steel#60-90$.03-.07%4, so Drill is the one operation
  // listed after the empty item.
  EXPECT_EQ(Items("Combo2"), (QStringList{QString(), QStringLiteral("Drill")}));
  ChooseData(QStringLiteral("Drill"), QStringLiteral("Carbide"), QStringLiteral("Steel"));
  EXPECT_EQ(Items("Combo3"), QStringList{QStringLiteral("Carbide")});
  EXPECT_EQ(BoxText("Text1"), QStringLiteral("60-90"));
  EXPECT_EQ(BoxText("Text2"), QStringLiteral(".03-.07"));
  EXPECT_EQ(BoxText("Text9"), QStringLiteral("4"));
  // The proposal takes the low end of 60-90 for the speed and the high end of .03-.07 for the
  // feed.
  EXPECT_EQ(BoxText("Text3"), QStringLiteral(" 60"));
  EXPECT_EQ(BoxText("Text4"), QStringLiteral(" .07"));
}

// Choosing the unit that is already ticked changes nothing, and choosing it again keeps it. Only
// the other unit switches.
TEST_F(Form19Test, UnitItemsSwitchOnlyToTheOtherUnit) {
  Open();
  ChooseData(QStringLiteral("Drill"), QStringLiteral("Carbide"), QStringLiteral("Steel"));
  Fill("Text5", QStringLiteral(".5"));
  // Already ticked: no switch, no clearing, no refill.
  PressKey(form, Qt::Key_I, Qt::ControlModifier);
  EXPECT_TRUE(Item(form, "InchTo")->isChecked());
  EXPECT_FALSE(Item(form, "MMTo")->isChecked());
  EXPECT_EQ(BoxText("Text5"), QStringLiteral(".5"));
  EXPECT_EQ(BoxText("Text1"), QStringLiteral("250-350"));
  EXPECT_EQ(Items("Combo3"), (QStringList{QStringLiteral("Carbide"), QStringLiteral("HSS")}));

  // The first trigger switches to metric, and the second trigger on the same item keeps metric.
  Trigger(form, "MMTo");
  EXPECT_TRUE(form->Metric());
  Trigger(form, "MMTo");
  EXPECT_TRUE(form->Metric());
  EXPECT_TRUE(Item(form, "MMTo")->isChecked());
  // Switching back to inch restores the IPM caption and the inch operation list.
  Trigger(form, "InchTo");
  EXPECT_FALSE(form->Metric());
  EXPECT_TRUE(Item(form, "InchTo")->isChecked());
  EXPECT_FALSE(Item(form, "MMTo")->isChecked());
  EXPECT_EQ(Text(form, "Label17"), QStringLiteral("IPM"));
  EXPECT_EQ(Items("Combo2"), (QStringList{QString(), QStringLiteral("Drill"), QStringLiteral("Mill")}));
}

// --- The calculation -------------------------------------------------------------

TEST_F(Form19Test, InchExampleTypedInAndAnEditClearsTheResults) {
  // The expected results match the inch formulas. RPM is 100×12÷(π×1) = 381.97, shown as 382.0.
  // Feed is 382×.005×2 = 3.82, shown as 3.8. Removal is 3.82×.1×.5 = .19, shown as .2. Power is
  // .19×1.5 = .29, shown as .3. Time is 10×1÷3.82 = 2.618 minutes, shown as 0:2:37.
  Open();
  Fill({{"Text3", "100"},
        {"Text4", ".005"},
        {"Text5", "1"},
        {"Text6", "2"},
        {"Text7", ".1"},
        {"Text8", ".5"},
        {"Text9", "1.5"},
        {"Text14", "10"},
        {"Text15", "1"}});
  PressEnter("Text15");
  EXPECT_TRUE(Messages().shown.isEmpty());
  EXPECT_EQ(BoxText("Text10"), QStringLiteral("382.0"));
  EXPECT_EQ(BoxText("Text11"), QStringLiteral("3.8"));
  EXPECT_EQ(BoxText("Text12"), QStringLiteral(".2"));
  // The calculation rewrites the constant the user typed with four decimals.
  EXPECT_EQ(BoxText("Text9"), QStringLiteral("1.5000"));
  EXPECT_EQ(BoxText("Text16"), QStringLiteral(".3"));
  EXPECT_EQ(BoxText("Text13"), QStringLiteral("0:2:37"));
  EXPECT_TRUE(Item(form, "ConvDat")->isEnabled());
  EXPECT_EQ(Mill(), kMillFixture) << "the safe mode stores nothing";

  // An edit of an input clears the results.
  Fill("Text6", QStringLiteral("4"));
  // Editing one input empties all five result boxes, but the inputs are kept.
  for (const char* name : {"Text10", "Text11", "Text12", "Text13", "Text16"}) EXPECT_TRUE(BoxText(name).isEmpty());
  PressEnter("Text6");
  // With 4 teeth, the feed is 382×.005×4 = 7.64, and 10÷7.64 = 1.309 minutes, or 78.5 seconds,
  // shown as 0:1:19.
  EXPECT_EQ(BoxText("Text13"), QStringLiteral("0:1:19"));
  // Without a width no removal rate and no power: the earlier ones go.
  Fill("Text8", QString());
  Click(form, "Command1");
  EXPECT_TRUE(BoxText("Text12").isEmpty());
  EXPECT_TRUE(BoxText("Text16").isEmpty());
  EXPECT_EQ(BoxText("Text10"), QStringLiteral("382.0"));
}

// RPM is 30×1000÷(π×25) = 381.97, shown as 382.0, and the feed is 382×.1×2 = 76.4 millimetres per
// minute.
TEST_F(Form19Test, MetricExample) {
  Open();
  Trigger(form, "MMTo");
  Fill("Text3", QStringLiteral("30"));
  Fill("Text4", QStringLiteral(".1"));
  Fill("Text5", QStringLiteral("25"));
  Fill("Text6", QStringLiteral("2"));
  PressEnter("Text6");
  EXPECT_EQ(BoxText("Text10"), QStringLiteral("382.0"));
  EXPECT_EQ(BoxText("Text11"), QStringLiteral("76.4"));
  EXPECT_EQ(Text(form, "Label17"), QStringLiteral("MMPM"));
}

// 10.575 minutes: ten minutes and 34.5 seconds, shown as 35.
TEST_F(Form19Test, TimeInCutOfAHalfSecond) {
  Open();
  // RPM is 2404×12÷(π×2.21) ≈ 4155.1 and the feed is 4155.1×.36901×3 ≈ 4599.8. Length times passes
  // over feed gives 2210.95×22÷4599.8 ≈ 10.575 minutes.
  Fill({{"Text3", "2404"},
        {"Text4", ".36901"},
        {"Text5", "2.21"},
        {"Text6", "3"},
        {"Text14", "2210.95"},
        {"Text15", "22"}});
  PressEnter("Text15");
  EXPECT_TRUE(Messages().shown.isEmpty());
  EXPECT_EQ(BoxText("Text13"), QStringLiteral("0:10:35"));
}

// Each refusal shows one message under the Corvalen title with one beep, moves focus to the box at
// fault, and calculates nothing.
TEST_F(Form19Test, MessagesWithIconAndFocus) {
  Open();
  struct Case {
    std::function<void()> setUp;
    const char* message;
    MsgIcon icon;
    const char* focus;
  };
  const Case cases[] = {
      {[&] { Fill("Text5", QStringLiteral("1")); }, "How Many Surface Feet?", MsgIcon::Question, "Text3"},
      {[&] { Fill("Text3", QStringLiteral("100")); }, "What is Feed Per Tooth?", MsgIcon::Question, "Text4"},
      {[&] {
         ChooseData(QStringLiteral("Drill"), QStringLiteral("Carbide"), QStringLiteral("Steel"));
         Fill("Text3", QStringLiteral("400"));
         Fill("Text5", QStringLiteral("1"));
         Fill("Text6", QStringLiteral("2"));
       },
       "Chosen SFM/SMM Is Not Within The\r\nRange of 250-350 Specified.", MsgIcon::Critical, "Text3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Clear All and an empty message list make sure each case meets only its own missing or wrong
    // input.
    Click(form, "Command2");
    Messages().Clear();
    c.setUp();
    Click(form, "Command1");
    ASSERT_EQ(Messages().shown.size(), 1);
    EXPECT_EQ(Messages().shown[0].text, QString::fromLatin1(c.message));
    EXPECT_EQ(Messages().shown[0].icon, c.icon);
    EXPECT_EQ(Messages().shown[0].title, QStringLiteral("Corvalen"));
    // Only one beep is counted for each refused calculation.
    EXPECT_EQ(Messages().beeps, 1);
    EXPECT_EQ(FocusName(), QString::fromLatin1(c.focus));
    EXPECT_TRUE(BoxText("Text10").isEmpty());
    // Because the calculation was refused, Convert stays disabled.
    EXPECT_FALSE(Item(form, "ConvDat")->isEnabled());
  }
}

// --- Entry mode and the cutting-data file -------------------------------------------

TEST_F(Form19Test, ARecordTypedAndSavedByEnter) {
  // The file ends with an empty line, which the save below does not write back.
  Open("I_Drill!Carbide@Steel#200-300$.001-.003%1.5^\r\n\r\n");
  Trigger(form, "DataOp");
  EXPECT_TRUE(Item(form, "DataOp")->isChecked());
  EXPECT_EQ(FrameTitle("Frame2"), QStringLiteral("Operations (Mode: ENTER DATA)"));
  EXPECT_EQ(Find<QPushButton>(form, "Command1")->text(), QStringLiteral("Enter Data"));
  // Entry mode unlocks the five name and range boxes and puts focus on the operation box.
  EXPECT_EQ(FocusName(), QStringLiteral("Text17"));
  for (const char* name : {"Text17", "Text18", "Text19", "Text1", "Text2"}) EXPECT_FALSE(Box(form, name)->isReadOnly());

  QTest::keyClicks(Box(form, "Text17"), QStringLiteral("End Mill"));
  QTest::keyClick(Box(form, "Text17"), Qt::Key_Tab);
  EXPECT_EQ(FocusName(), QStringLiteral("Text18"));
  QTest::keyClicks(Box(form, "Text18"), QStringLiteral("Carbide"));
  // A hyphen and digits are allowed in a name. Only the six separators are refused.
  Fill("Text19", QStringLiteral("Stainless-406"));
  Fill("Text1", QStringLiteral("300-500"));
  Fill("Text2", QStringLiteral(".002-.005"));
  Fill("Text9", QStringLiteral("1.25"));
  PressEnter("Text9");
  EXPECT_TRUE(Messages().shown.isEmpty());
  // The new record goes after the existing one, and the empty line is gone.
  EXPECT_EQ(Mill(), QByteArray("I_Drill!Carbide@Steel#200-300$.001-.003%1.5^\r\n"
                               "I_End Mill!Carbide@Stainless-406#300-500$.002-.005%1.25^\r\n"));
  for (const char* name : {"Text17", "Text18", "Text19", "Text1", "Text2", "Text9"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(BoxText(name).isEmpty());
  }
  // After the save, the boxes are empty and focus is back on the operation box, ready for the next
  // record.
  EXPECT_EQ(FocusName(), QStringLiteral("Text17"));
  EXPECT_TRUE(Items("Combo2").contains(QStringLiteral("End Mill")));
  EXPECT_TRUE(Item(form, "ConvDat")->isEnabled());

  // Saved again after a calculation: the equal line moves last, the boxes empty.
  ChooseData(QStringLiteral("Drill"), QStringLiteral("Carbide"), QStringLiteral("Steel"));
  EXPECT_EQ(BoxText("Text1"), QStringLiteral("200-300"));
  Fill("Text3", QStringLiteral("250"));
  Fill("Text4", QStringLiteral(".002"));
  Fill("Text5", QStringLiteral(".5"));
  Fill("Text6", QStringLiteral("2"));
  Fill("Text9", QStringLiteral("1.5"));
  Click(form, "Command1");
  EXPECT_TRUE(Messages().shown.isEmpty());
  EXPECT_EQ(Mill(), QByteArray("I_End Mill!Carbide@Stainless-406#300-500$.002-.005%1.25^\r\n"
                               "I_Drill!Carbide@Steel#200-300$.001-.003%1.5^\r\n"));
  EXPECT_TRUE(BoxText("Text3").isEmpty());
  EXPECT_TRUE(BoxText("Text17").isEmpty());
}

// A refused save changes neither the file nor what was typed, and focus goes to the box at fault.
TEST_F(Form19Test, EntryModeRefusalsLeaveTheFileAndTheBoxes) {
  Open();
  Trigger(form, "DataOp");
  Click(form, "Command1");
  ASSERT_EQ(Messages().shown.size(), 1);
  EXPECT_EQ(Messages().LastText(), QStringLiteral("What Type Of Tool? Drill etc."));
  EXPECT_EQ(Messages().shown[0].icon, MsgIcon::Critical);
  EXPECT_EQ(FocusName(), QStringLiteral("Text17"));

  Fill("Text17", QStringLiteral("Drill"));
  Fill("Text18", QStringLiteral("Carbide"));
  // The "#" in "Steel #4" is a record separator, so this material name is refused.
  Fill("Text19", QStringLiteral("Steel #4"));
  Fill("Text1", QStringLiteral("200"));
  Fill("Text2", QStringLiteral(".1"));
  Messages().Clear();
  Click(form, "Command1");
  EXPECT_EQ(Messages().LastText(), QStringLiteral("A Name Can't Contain Any Of These Characters:\r\n! @ # $ % ^"));
  EXPECT_EQ(FocusName(), QStringLiteral("Text19"));
  EXPECT_EQ(BoxText("Text19"), QStringLiteral("Steel #4"));
  EXPECT_EQ(Mill(), kMillFixture);

  // A file that can't be read whole is left alone, and what was typed stays.
  Fill("Text19", QStringLiteral("Steel"));
  QFile::remove(QStringLiteral("Mill.dat"));
  ASSERT_TRUE(QDir().mkdir(QStringLiteral("Mill.dat")));
  Messages().Clear();
  Click(form, "Command1");
  ASSERT_EQ(Messages().shown.size(), 1);
  EXPECT_TRUE(Messages().LastText().contains(QStringLiteral("Mill.dat")));
  EXPECT_EQ(BoxText("Text17"), QStringLiteral("Drill"));
  EXPECT_EQ(BoxText("Text1"), QStringLiteral("200"));
  // Convert stays disabled because nothing was saved.
  EXPECT_FALSE(Item(form, "ConvDat")->isEnabled());
}

// Text that comes in through the menu, keys, a drop or an input method passes the same rules as
// typed text.
TEST_F(Form19Test, PastedTextNeverBreaksARecord) {
  Open("I_Drill!Carbide@Steel#200-300$.001-.003%1.5^\r\n");
  Trigger(form, "DataOp");
  // The window has to be active before the input ways below are driven into it.
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  // Each box takes what its rule takes, whatever the way in; a refused
  // text leaves the box as it was.
  EnterBy(Way::ContextMenu, Box(form, "Text17"), QStringLiteral("Face\nMill"));
  // Only the text up to the line break stays in the box.
  EXPECT_EQ(BoxText("Text17"), QStringLiteral("Face"));
  EnterBy(Way::CtrlV, Box(form, "Text18"), QStringLiteral("Carbide\r\n"));
  EnterBy(Way::Drop, Box(form, "Text19"), QStringLiteral("Alu"));
  EnterBy(Way::CtrlV, Box(form, "Text1"), QStringLiteral("800$900"));
  // Text holding "$" is refused as a whole, so the box stays empty.
  EXPECT_EQ(BoxText("Text1"), QString());
  EnterBy(Way::CtrlV, Box(form, "Text1"), QStringLiteral("800-900"));
  EnterBy(Way::Drop, Box(form, "Text2"), QStringLiteral(".004^.008"));
  EXPECT_EQ(BoxText("Text2"), QString());
  EnterBy(Way::ShiftInsert, Box(form, "Text2"), QStringLiteral(".004-.008"));
  EnterBy(Way::InputMethod, Box(form, "Text9"), QStringLiteral("2.5%"));
  // A trailing "%" is refused, but a trailing line break is dropped, so the constant becomes 2.5.
  EXPECT_EQ(BoxText("Text9"), QString());
  EnterBy(Way::InputMethod, Box(form, "Text9"), QStringLiteral("2.5\n"));
  Messages().Clear();
  Click(form, "Command1");
  EXPECT_TRUE(Messages().shown.isEmpty());
  EXPECT_EQ(Mill(), QByteArray("I_Drill!Carbide@Steel#200-300$.001-.003%1.5^\r\n"
                               "I_Face!Carbide@Alu#800-900$.004-.008%2.5^\r\n"));

  // The file reads back with every record in the lists.
  const TextFile back = ReadTextFile("Mill.dat");
  ASSERT_TRUE(back.ok());
  // Every line of the saved file parses, so the file holds no blank or broken lines.
  for (const std::string& line : back.lines) EXPECT_TRUE(ParseToolData(line).has_value()) << line;
  EXPECT_TRUE(Items("Combo2").contains(QStringLiteral("Drill")));
  EXPECT_TRUE(Items("Combo2").contains(QStringLiteral("Face")));
  Choose(form, "Combo2", QStringLiteral("Drill"));  // the save left "Face" chosen
  ChooseData(QStringLiteral("Face"), QStringLiteral("Carbide"), QStringLiteral("Alu"));
  EXPECT_EQ(BoxText("Text1"), QStringLiteral("800-900"));
  EXPECT_EQ(BoxText("Text2"), QStringLiteral(".004-.008"));
  EXPECT_EQ(BoxText("Text9"), QStringLiteral("2.5"));
}

// Setting a box's text directly skips the input rules, so the save itself has to refuse it. The
// message begins with the box's caption, which switches with the unit: "Range: SFM" or "Range:
// SMM", and the HP or KW factor.
TEST_F(Form19Test, TheSaveRefusesABoxThatWouldBreakTheRecord) {
  // However a text got into its box (here written straight in), a separator
  // or a line break never reaches the file: the message names the box.
  const struct {
    const char* box;
    const char* text;
    bool metric;
    const char* message;
  } cases[] = {
      {"Text1", "800$900", false, "Range: SFM"},
      {"Text1", "800\n900", true, "Range: SMM"},
      {"Text2", ".004^.008", false, "Range: FPT"},
      {"Text9", "1.5%", false, "Power Constant/HP Factor"},
      {"Text9", "1.5\r", true, "Power Constant/KW Factor"},
      {"Text17", "Face\nMill", false, "Operation"},
      {"Text19", "Alu\r\nx", false, "Material Being Cut"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.box) + " " + c.text);
    // Each case opens its own file, because the case ends with ResetEnvironment.
    Open("I_Drill!Carbide@Steel#200-300$.001-.003%1.5^\r\n");
    const QByteArray before = Mill();
    if (c.metric) Trigger(form, "MMTo");
    Trigger(form, "DataOp");
    for (const char* name : {"Text17", "Text18", "Text19"}) Fill(name, QStringLiteral("Name"));
    Fill("Text1", QStringLiteral("800-900"));
    Fill("Text2", QStringLiteral(".004-.008"));
    // This text is set after the valid fills, so exactly one box breaks the rule.
    Box(form, c.box)->setText(QString::fromLatin1(c.text));
    Messages().Clear();
    Click(form, "Command1");
    ASSERT_EQ(Messages().shown.size(), 1);
    EXPECT_EQ(Messages().LastText(),
              QString::fromLatin1(c.message) +
                  QStringLiteral(" Can't Contain A Line Break Or Any Of These Characters:\r\n! @ # $ % ^"));
    EXPECT_EQ(Messages().shown[0].icon, MsgIcon::Critical);
    EXPECT_EQ(FocusName(), QString::fromLatin1(c.box));
    EXPECT_EQ(BoxText(c.box), QString::fromLatin1(c.text));
    // The file is byte-for-byte what it was before the refused save.
    EXPECT_EQ(Mill(), before);
    ResetEnvironment();
  }
}

// Delete asks before it removes anything. An answer of No leaves the file and the boxes as they
// are, and an answer of Yes removes the one record shown.
TEST_F(Form19Test, DeleteAnsweredNoThenYes) {
  Open();
  Trigger(form, "DataOp");
  ChooseData(QStringLiteral("Drill"), QStringLiteral("Carbide"), QStringLiteral("Steel"));
  EXPECT_EQ(BoxText("Text1"), QStringLiteral("250-350"));
  EXPECT_TRUE(BoxText("Text3").isEmpty()) << "no proposal in the entry mode";
  ASSERT_TRUE(Item(form, "DelDat")->isEnabled());

  // The queued answer No is consumed by the first question.
  Messages().answers = {MsgAnswer::No};
  Trigger(form, "DelDat");
  ASSERT_EQ(Messages().shown.size(), 1);
  const Message& ask = Messages().shown[0];
  EXPECT_EQ(ask.text, QStringLiteral("Delete This Operations Data?"));
  EXPECT_EQ(ask.buttons, MsgButtons::YesNo);
  EXPECT_EQ(ask.icon, MsgIcon::Question);
  EXPECT_EQ(ask.defaultButton, MsgAnswer::No);
  EXPECT_EQ(Mill(), kMillFixture);
  EXPECT_EQ(BoxText("Text17"), QStringLiteral("Drill"));

  Messages().Clear();
  Trigger(form, "DelDat");  // answered Yes
  // Only the record shown, the later Drill, Carbide and Steel record with the 250-350 range, is
  // gone. The other lines, including the broken one, stay in order.
  EXPECT_EQ(Mill(), QByteArray("I_Drill!Carbide@Steel#200-300$.001-.003%1.5^\r\n"
                               "I_Drill!HSS@Steel#60-90$.002-.004%^\r\n"
                               "I_Drill!Carbide@Brass#300-400$.002-.005%^\r\n"
                               "M_Drill!Carbide@Steel#60-90$.03-.07%4^\r\n"
                               "I_Mill!Carbide@Steel#400-600$.003-.006%1^\r\n"
                               "broken line\r\n"));
  for (const char* name : {"Text17", "Text18", "Text19", "Text1", "Text2"}) EXPECT_TRUE(BoxText(name).isEmpty());
  // Delete is disabled again until a record is chosen once more.
  EXPECT_FALSE(Item(form, "DelDat")->isEnabled());

  // The earlier record shows now; edited boxes match nothing and change nothing.
  ChooseData(QStringLiteral("Drill"), QStringLiteral("Carbide"), QStringLiteral("Steel"));
  EXPECT_EQ(BoxText("Text1"), QStringLiteral("200-300"));
  Fill("Text1", QStringLiteral("200-301"));
  const QByteArray before = Mill();
  Messages().Clear();
  Trigger(form, "DelDat");
  // Two messages appear: the question, and then the notice that the edited record matches no line.
  ASSERT_EQ(Messages().shown.size(), 2);
  EXPECT_EQ(Messages().LastText(), QStringLiteral("This Operations Data Is Not In The File."));
  EXPECT_EQ(Mill(), before);
  EXPECT_EQ(BoxText("Text1"), QStringLiteral("200-301"));
}

// Two records that differ only in their power constant: the window shows the
// constant of the earlier one, the later one's being 0; Delete removes the
// record shown, then the other one when it shows.
TEST_F(Form19Test, DeleteRemovesTheRecordWhoseConstantIsShown) {
  // The only difference between these two records is the constant after "%".
  const QByteArray shown = "I_Drill!Carbide@Steel#200-300$.001-.003%1.5^\r\n";
  const QByteArray zero = "I_Drill!Carbide@Steel#200-300$.001-.003%0^\r\n";
  const QByteArray other = "I_Mill!Carbide@Steel#400-600$.003-.006%1^\r\n";
  Open(shown + zero + other);
  Trigger(form, "DataOp");
  ChooseData(QStringLiteral("Drill"), QStringLiteral("Carbide"), QStringLiteral("Steel"));
  ASSERT_EQ(BoxText("Text9"), QStringLiteral("1.5"));
  Trigger(form, "DelDat");
  EXPECT_EQ(Mill(), zero + other);

  ChooseData(QStringLiteral("Drill"), QStringLiteral("Carbide"), QStringLiteral("Steel"));
  EXPECT_EQ(BoxText("Text1"), QStringLiteral("200-300"));
  // A constant of 0 shows as an empty box.
  EXPECT_TRUE(BoxText("Text9").isEmpty());
  Trigger(form, "DelDat");
  EXPECT_EQ(Mill(), other);
  ASSERT_EQ(Messages().shown.size(), 2);
  // Each delete asks its question once, and no other message appears.
  for (const Message& m : Messages().shown) EXPECT_EQ(m.text, QStringLiteral("Delete This Operations Data?"));
}

// Leaving entry mode locks the name and range boxes, empties them, and disables Delete. A unit
// switch or Clear All inside the mode does neither.
TEST_F(Form19Test, LeavingTheEntryModeLocksAndEmpties) {
  Open();
  Trigger(form, "DataOp");
  ChooseData(QStringLiteral("Drill"), QStringLiteral("Carbide"), QStringLiteral("Steel"));
  ASSERT_TRUE(Item(form, "DelDat")->isEnabled());
  Trigger(form, "MMTo");
  EXPECT_TRUE(Item(form, "DelDat")->isEnabled()) << "a unit switch leaves it";
  Click(form, "Command2");
  EXPECT_FALSE(Box(form, "Text17")->isReadOnly()) << "Clear All in the entry mode leaves the boxes unlocked";
  Trigger(form, "DataOp");
  EXPECT_FALSE(Item(form, "DelDat")->isEnabled());
  for (const char* name : {"Text17", "Text18", "Text19", "Text1", "Text2"}) {
    EXPECT_TRUE(Box(form, name)->isReadOnly());
    EXPECT_TRUE(BoxText(name).isEmpty());
  }
  // Back in safe mode, focus goes to the speed box.
  EXPECT_EQ(FocusName(), QStringLiteral("Text3"));
  EXPECT_EQ(Find<QPushButton>(form, "Command1")->text(), QStringLiteral("Calculate!"));
}

// Typing an operation name empties the calculation boxes and leaves the ranges as they are. The
// name also becomes the tool tip of its box and of the operation list.
TEST_F(Form19Test, TypingANameEmptiesTheCalculationBoxes) {
  Open();
  Trigger(form, "DataOp");
  Fill("Text1", QStringLiteral("200"));
  Fill("Text3", QStringLiteral("200"));
  Fill("Text9", QStringLiteral("1"));
  Fill("Text17", QStringLiteral("D"));
  EXPECT_TRUE(BoxText("Text3").isEmpty());
  EXPECT_TRUE(BoxText("Text9").isEmpty());
  EXPECT_EQ(BoxText("Text1"), QStringLiteral("200"));
  EXPECT_EQ(Box(form, "Text17")->toolTip(), QStringLiteral("D"));
  EXPECT_EQ(List("Combo2")->toolTip(), QStringLiteral("D"));
}

}  // namespace
}  // namespace corvalen::test
