// The cutting-data file: records, the lists of each unit, saves and deletions.
#include "calculators/speeds_feeds/cutting_data.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace corvalen {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// The bytes are written raw, with no line-end translation, so each test sets its CR LF and LF
// endings exactly.
void Put(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
// The file is read back byte for byte, so line ends and the encoding can be compared exactly.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Fields go in record order: unit letter, operation, tool, work, speed range, feed range and power
// constant.
ToolData Record(char unit, std::string op, std::string tool, std::string work, std::string speed, std::string feed,
                std::string power) {
  return {unit, std::move(op), std::move(tool), std::move(work), std::move(speed), std::move(feed), std::move(power)};
}

// A record line is the unit letter followed by "_", and then each field ends at its own separator
// in a fixed order: ! @ # $ % ^. Parsing a well-formed line and writing it back gives the same
// text.
TEST(ToolData, ReadsAndWritesTheRecordLine) {
  const std::string line = "I_Drill!Carbide@Tool Steel-D2#200-300$.001-.003%1.5^";
  const auto d = ParseToolData(line);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->unit, 'I');
  EXPECT_EQ(d->operation, "Drill");
  EXPECT_EQ(d->tool, "Carbide");
  EXPECT_EQ(d->work, "Tool Steel-D2");
  EXPECT_EQ(d->speedRange, "200-300");
  EXPECT_EQ(d->feedRange, ".001-.003");
  EXPECT_EQ(d->power, "1.5");
  EXPECT_EQ(ToolDataLine(*d), line);
  // An "_" inside a name does no harm; an empty power constant is "%^".
  const auto u = ParseToolData("M_End_Mill!HSS@Al#100$.1%^");
  ASSERT_TRUE(u);
  EXPECT_EQ(u->operation, "End_Mill");
  EXPECT_EQ(u->power, "");
}

// No record is made when a separator is missing or out of order, when the unit letter is absent,
// or when a "^" sits inside a field. Empty and unstructured text give none either.
TEST(ToolData, MalformedLinesAreNoRecords) {
  for (const char* line : {"", "I", "I_Drill!Carbide@Steel#200$.001%1.5", "I_Drill@Carbide!Steel#200$.001%1.5^",
                           "I_Drill!Carbide@Steel$200#.001%1.5^", "_Drill!Carbide@Steel#200$.001%^",
                           "I_Dr^ill!Carbide@Steel#200$.001%^", "garbage"}) {
    SCOPED_TRACE(line);
    EXPECT_FALSE(ParseToolData(line));
  }
}

// This is shared input for the list and lookup tests. It mixes both units, an operation "drill"
// that differs from "Drill" only in case, two records of one choice, a malformed line, a line of
// unit X and an empty line.
const Lines kFile = {
    "I_Drill!Carbide@Steel#200-300$.001-.003%1.5^",
    "I_Drill!HSS@Steel#80-100$.002-.004%^",
    "M_Drill!Carbide@Steel#60-90$.03-.07%4^",
    "I_drill!Carbide@Brass#300-400$.002-.005%0^",
    "I_Mill!Carbide@Steel#400-600$.003-.006%1^",
    "I_Drill!Carbide@Steel#250-350$.002-.004%^",  // the later one of an equal choice
    "I_Drill!Carbide@Al#800-1000$.004-.008%.5^",
    "I_Broken!Carbide@Steel$1#2%^",  // malformed: skipped
    "X_Other!A@B#1$2%3^",            // neither unit
    "",
    "M_Tap!HSS@Steel#10$.5%^",
};

// Each list keeps its names in first-seen order and without duplicates. Names compare with case,
// so "drill" and "Drill" are both listed. Malformed lines, other units and empty names never
// appear.
TEST(CuttingLists, EachUnitListsItsOwnRecordsOnce) {
  EXPECT_EQ(Operations(kFile, 'I'), (Lines{"Drill", "drill", "Mill"}));
  EXPECT_EQ(Operations(kFile, 'M'), (Lines{"Drill", "Tap"}));
  EXPECT_EQ(ToolMaterials(kFile, 'I', "Drill"), (Lines{"Carbide", "HSS"}));
  EXPECT_EQ(ToolMaterials(kFile, 'M', "Drill"), (Lines{"Carbide"}));
  EXPECT_EQ(ToolMaterials(kFile, 'I', "drill"), (Lines{"Carbide"}));
  EXPECT_TRUE(ToolMaterials(kFile, 'I', "").empty());
  EXPECT_TRUE(ToolMaterials(kFile, 'I', "Broken").empty());
  // For I, Drill and Carbide, Steel is listed once although two records have it, followed by Al.
  EXPECT_EQ(WorkMaterials(kFile, 'I', "Drill", "Carbide"), (Lines{"Steel", "Al"}));
  EXPECT_EQ(WorkMaterials(kFile, 'M', "Drill", "Carbide"), (Lines{"Steel"}));
  EXPECT_TRUE(WorkMaterials(kFile, 'I', "Drill", "").empty());
  EXPECT_TRUE(Operations({}, 'I').empty());
  EXPECT_TRUE(Operations({"I_!A@B#1$2%^"}, 'I').empty()) << "an empty name is never listed";
}

// The ranges come from the last matching record. The power comes from the last match whose
// constant is neither empty nor "0", and it is absent if there is none. For I, Drill, Carbide and
// Steel the last match has an empty constant, so the 1.5 of the first line is given.
TEST(CuttingLists, LastMatchGivesTheRangesAndTheLastNonZeroConstant) {
  struct Case {
    char unit;
    const char* op;
    const char* tool;
    const char* work;
    const char* speed;
    const char* feed;
    std::optional<std::string> power;
  };
  const Case cases[] = {
      {'I', "Drill", "Carbide", "Steel", "250-350", ".002-.004", "1.5"},
      {'M', "Drill", "Carbide", "Steel", "60-90", ".03-.07", "4"},
      {'I', "drill", "Carbide", "Brass", "300-400", ".002-.005", std::nullopt},  // "0" reads as none
      {'I', "Drill", "HSS", "Steel", "80-100", ".002-.004", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op + std::string(" ") + c.work);
    const auto d = FindChosenData(kFile, c.unit, c.op, c.tool, c.work);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->speedRange, c.speed);
    EXPECT_EQ(d->feedRange, c.feed);
    EXPECT_EQ(d->power, c.power);
  }
  // No M record has the tool HSS, and an empty work name matches nothing.
  EXPECT_FALSE(FindChosenData(kFile, 'M', "Drill", "HSS", "Steel"));
  EXPECT_FALSE(FindChosenData(kFile, 'I', "Drill", "Carbide", ""));
}

// A save removes an existing line equal to the new record and appends the record at the end. It
// drops empty lines, keeps malformed ones, and writes every line end as CR LF. A record that
// differs only in its unit letter is not equal, so it is appended as well.
TEST(CuttingFile, SaveMovesAnEqualLineLastDropsEmptyLinesKeepsMalformed) {
  Put("Mill.dat", "I_A!B@C#1-2$.1-.2%^\r\n\r\nbroken line\nI_X!Y@Z#3$.3%1^\r\n\r\n");
  const FileChange r = SaveToolData("Mill.dat", Record('I', "A", "B", "C", "1-2", ".1-.2", ""));
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(Bytes("Mill.dat"), "broken line\r\nI_X!Y@Z#3$.3%1^\r\nI_A!B@C#1-2$.1-.2%^\r\n");
  ASSERT_TRUE(SaveToolData("Mill.dat", Record('M', "A", "B", "C", "1-2", ".1-.2", "2.7300")).ok);
  EXPECT_EQ(Bytes("Mill.dat"),
            "broken line\r\nI_X!Y@Z#3$.3%1^\r\nI_A!B@C#1-2$.1-.2%^\r\nM_A!B@C#1-2$.1-.2%2.7300^\r\n");
}

// A save into a missing file creates it. The degree sign U+00B0 is written as the single
// Windows-1252 byte B0.
TEST(CuttingFile, SaveCreatesAMissingFileAndWritesWindows1252) {
  ASSERT_TRUE(SaveToolData("Mill.dat", Record('I', "Drill", "Carbide", "Steel \u00B0", "200-300", ".001", "")).ok);
  EXPECT_EQ(Bytes("Mill.dat"), "I_Drill!Carbide@Steel \xB0#200-300$.001%^\r\n");
}

// Each of the six names, placed in each of the three name fields, is refused with
// kNameSeparatorMessage. That is 18 refusals, and the file stays as it was.
TEST(CuttingFile, SaveRefusesSeparatorsInNames) {
  Put("Mill.dat", "I_A!B@C#1$2%^\r\n");
  for (const char* name : {"A!", "B@x", "#", "$5", "50%", "x^y"}) {
    SCOPED_TRACE(name);
    for (int field = 0; field < 3; ++field) {
      ToolData d = Record('I', "Op", "Tool", "Work", "1", "2", "");
      (field == 0 ? d.operation : field == 1 ? d.tool : d.work) = name;
      const FileChange r = SaveToolData("Mill.dat", d);
      EXPECT_FALSE(r.ok);
      EXPECT_EQ(r.message, kNameSeparatorMessage);
    }
  }
  EXPECT_EQ(Bytes("Mill.dat"), "I_A!B@C#1$2%^\r\n");
}

TEST(CuttingFile, SaveRefusesARecordThatWouldBreakItsLine) {
  // Separators in the ranges or the constant, a line break in any field or
  // as the unit letter: the record would not read back as itself.
  Put("Mill.dat", "I_A!B@C#1$2%^\r\n");
  // Builds a record with one field replaced: indexes 0 to 2 are the names, and 3 to 5 are the
  // speed range, the feed range and the power.
  const auto with = [](int field, const std::string& text) {
    ToolData d = Record('I', "Op", "Tool", "Work", "1-2", ".1-.2", "1.5");
    std::string* fields[] = {&d.operation, &d.tool, &d.work, &d.speedRange, &d.feedRange, &d.power};
    *fields[field] = text;
    return d;
  };
  std::vector<ToolData> broken;
  // Separators placed in the three value fields: 6 texts × 3 fields makes 18 records.
  for (const char* text : {"800$900", ".004^.008", "1%", "1#2", "1!", "@"})
    for (int field = 3; field < 6; ++field) broken.push_back(with(field, text));
  // A CR or LF in any field: 4 texts × 6 fields makes 24 records.
  for (const char* text : {"Face\nMill", "Face\r", "\r\n", "x\ry"})
    for (int field = 0; field < 6; ++field) broken.push_back(with(field, text));
  // The unit letter alone breaks the line when it is a line break, "_" or another separator. That
  // adds 4 records whose fields are all ordinary.
  for (char unit : {'\n', '\r', '_', '$'}) {
    broken.push_back(with(0, "Op"));
    broken.back().unit = unit;
  }
  // Each of the 46 records is flagged by BreaksRecord and refused by the save with
  // kRecordBreakMessage.
  for (const ToolData& d : broken) {
    SCOPED_TRACE(ToolDataLine(d));
    EXPECT_TRUE(BreaksRecord(d));
    const FileChange r = SaveToolData("Mill.dat", d);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, kRecordBreakMessage);
  }
  EXPECT_EQ(Bytes("Mill.dat"), "I_A!B@C#1$2%^\r\n");
  // An "_" in a field does no harm.
  ToolData fine = with(0, "Face_Mill");
  EXPECT_FALSE(BreaksRecord(fine));
  // The accepted record is appended after the existing line, with its "_" kept inside the
  // operation.
  ASSERT_TRUE(SaveToolData("Mill.dat", fine).ok);
  EXPECT_EQ(Bytes("Mill.dat"), "I_A!B@C#1$2%^\r\nI_Face_Mill!Tool@Work#1-2$.1-.2%1.5^\r\n");
}

// Records of one choice that differ in their ranges or power constant: the
// window shows the ranges of the last and the constant of the last whose
// constant is not 0; Delete removes the record the boxes show.
TEST(CuttingFile, DeleteRemovesTheRecordTheBoxesShow) {
  const Lines file = {"I_A!B@C#1-2$.1%1^", "", "M_A!B@C#1-2$.1%^", "I_A!B@C#1-2$.1%3^", "I_A!B@C#1-2$.1%0^",
                      "I_A!B@C#5-6$.1%^"};
  const struct {
    const char* name;
    const char* speed;
    const char* power;
    int deleted;  // the line of `file`; -1 for none
  } cases[] = {
      {"the constant shown", "1-2", "3", 3},
      {"an earlier constant typed in", "1-2", "1", 0},
      {"the same value written otherwise", "1-2", "1.0000", 0},
      {"an empty box for a stored 0", "1-2", "", 4},
      {"the last ranges with the constant of another record", "5-6", "3", 5},
      {"a constant no record has", "1-2", "9", -1},
      {"ranges no record has", "1-3", "3", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto after = LinesAfterDelete(file, Record('I', "A", "B", "C", c.speed, ".1", c.power));
    if (c.deleted < 0) {
      EXPECT_FALSE(after);
      continue;
    }
    Lines expected;
    for (size_t i = 0; i < file.size(); ++i)
      if (static_cast<int>(i) != c.deleted && !file[i].empty()) expected.push_back(file[i]);
    ASSERT_TRUE(after);
    EXPECT_EQ(*after, expected);
  }

  // Through the file.
  Put("Mill.dat", "I_A!B@C#1-2$.1%1.5^\r\n\r\nI_A!B@C#1-2$.1%^\r\n");
  // The delete finds the first line by its 1.5 and keeps the line with the empty constant; the
  // empty line between them goes too.
  ASSERT_TRUE(DeleteToolData("Mill.dat", Record('I', "A", "B", "C", "1-2", ".1", "1.5")).ok);
  EXPECT_EQ(Bytes("Mill.dat"), "I_A!B@C#1-2$.1%^\r\n");
}

// A difference in the ranges, the unit, the case of a name or the feed leaves no match. Each
// delete then reports kNothingToDelete, and the file, empty and malformed lines included, keeps
// every byte.
TEST(CuttingFile, DeleteWithNoMatchChangesNothing) {
  const std::string start = "I_A!B@C#1-2$.1%1^\r\n\r\nbroken\r\n";
  Put("Mill.dat", start);
  for (const ToolData& d : {Record('I', "A", "B", "C", "1-3", ".1", "1"), Record('M', "A", "B", "C", "1-2", ".1", "1"),
                            Record('I', "a", "B", "C", "1-2", ".1", "1"), Record('I', "A", "B", "C", "1-2", ".2", "")}) {
    const FileChange r = DeleteToolData("Mill.dat", d);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, kNothingToDelete);
  }
  EXPECT_EQ(Bytes("Mill.dat"), start);
}

// With the default writer, a Mill.tmp that is already there is left untouched. A writer that fails
// makes both the save and the delete report failure, with "could not be written" in the save's
// message. Both Mill.dat and Mill.tmp then stay as they were.
TEST(CuttingFile, AFailedRewriteLeavesTheFileAndAStaleScratchAsTheyWere) {
  const std::string start = "I_A!B@C#1-2$.1%1^\r\n";
  Put("Mill.dat", start);
  Put("Mill.tmp", "stale\r\n");
  // The real writer goes to a fresh scratch file: the stale one stays.
  ASSERT_TRUE(SaveToolData("Mill.dat", Record('I', "X", "Y", "Z", "3", "4", "")).ok);
  EXPECT_EQ(Bytes("Mill.dat"), start + "I_X!Y@Z#3$4%^\r\n");
  EXPECT_EQ(Bytes("Mill.tmp"), "stale\r\n");

  // A writer that fails part-way through.
  const LineWriter failing = [](const fs::path& path, const Lines&) {
    // Leaves a partial file beside the path it is given and then reports Unwritable.
    Put(path.string() + ".partial", "I_A!");
    return FileError::Unwritable;
  };
  const std::string before = Bytes("Mill.dat");
  FileChange r = SaveToolData("Mill.dat", Record('I', "Q", "R", "S", "1", "2", ""), failing);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("could not be written"), std::string::npos);
  // The delete fails through the same writer even though its record is in the file.
  r = DeleteToolData("Mill.dat", Record('I', "A", "B", "C", "1-2", ".1", "1"), failing);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(Bytes("Mill.dat"), before);
  EXPECT_EQ(Bytes("Mill.tmp"), "stale\r\n");
}

// A folder named like the data file cannot be read as a file, so the save and the delete both fail
// and it stays a folder. A file one byte past kMaxTextFileSize is refused with a message
// containing "too large", and its size is unchanged.
TEST(CuttingFile, AFileThatCantBeReadWholeIsLeftAlone) {
  fs::create_directory("Dir.dat");
  EXPECT_FALSE(SaveToolData("Dir.dat", Record('I', "A", "B", "C", "1", "2", "")).ok);
  EXPECT_FALSE(DeleteToolData("Dir.dat", Record('I', "A", "B", "C", "1", "2", "")).ok);
  EXPECT_TRUE(fs::is_directory("Dir.dat"));

  const std::string big(kMaxTextFileSize + 1, 'x');
  Put("Big.dat", big);
  const FileChange r = SaveToolData("Big.dat", Record('I', "A", "B", "C", "1", "2", ""));
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("too large"), std::string::npos);
  EXPECT_EQ(fs::file_size("Big.dat"), big.size());
}

TEST(CuttingFile, ASaveThatWouldPassTheReadersLimitIsRefused) {
  // One byte too many: the file and its new record come to 1 MiB and 1 byte.
  Put("Mill.dat", std::string(kMaxTextFileSize - 15 - 2 + 1, 'x') + "\r\n");
  const std::string before = Bytes("Mill.dat");
  FileChange r = SaveToolData("Mill.dat", Record('I', "A", "B", "C", "1", "2", ""));
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("1 MiB"), std::string::npos);
  // The refused save names the 1 MiB limit in its message and leaves the file unchanged.
  EXPECT_TRUE(Bytes("Mill.dat") == before);
  // One that just fits is taken.
  Put("Mill.dat", std::string(kMaxTextFileSize - 15 - 2, 'x') + "\r\n");
  // With one "x" fewer, the saved file is exactly kMaxTextFileSize bytes, and ReadTextFile still
  // takes it whole.
  r = SaveToolData("Mill.dat", Record('I', "A", "B", "C", "1", "2", ""));
  EXPECT_TRUE(r.ok) << r.message;
  EXPECT_EQ(fs::file_size("Mill.dat"), kMaxTextFileSize);
  EXPECT_TRUE(ReadTextFile("Mill.dat").ok());
}

// Two copies of the program (or two users sharing the folder) saving into
// one file at once: each save reads the file, adds its record and writes the
// whole file back, and no save may undo another.
enum class Writers { Threads, Processes };
// Names each parameter in gtest's output.
void PrintTo(Writers w, std::ostream* os) { *os << (w == Writers::Threads ? "two threads" : "two processes"); }

class TwoWriters : public testing::TestWithParam<Writers> {};

// Each writer saves 200 distinct records and counts its failed saves. Afterwards the file must
// hold exactly 400 lines, with each record appearing once. A record lost when two
// read-then-rewrite saves overlap shows up as a missing line.
TEST_P(TwoWriters, EachAdding200RecordsLeaveAll400) {
  constexpr int kEach = 200;
  // The count of saves of one writer that reported a failure.
  const auto save = [](char who) {
    int failed = 0;
    for (int i = 0; i < kEach; ++i)
      failed += !SaveToolData("Mill.dat", Record('I', std::string(1, who) + std::to_string(i), "HSS", "Steel", "100",
                                                 ".001", ""))
                     .ok;
    return failed;
  };
  int failedA = 0, failedB = 0;
  if (GetParam() == Writers::Threads) {
    // In thread mode the B writer runs on its own thread while this thread saves A.
    std::thread other([&] { failedB = save('B'); });
    failedA = save('A');
    other.join();
  } else {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The forked child saves B and ends with _exit, reporting 0 only if none of its saves failed.
    // _exit skips exit handlers and static destructors in the copied process.
    if (child == 0) ::_exit(save('B') == 0 ? 0 : 1);
    failedA = save('A');
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child that did not exit normally counts as a failure, so failedB is 0 or 1 here, not a
    // count.
    failedB = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
  }
  EXPECT_EQ(failedA, 0);
  EXPECT_EQ(failedB, 0);
  const TextFile file = ReadTextFile("Mill.dat");
  ASSERT_TRUE(file.ok());
  EXPECT_EQ(file.lines.size(), 2u * kEach);
  int missing = 0;
  for (char who : {'A', 'B'})
    for (int i = 0; i < kEach; ++i) {
      const std::string line = ToolDataLine(Record('I', std::string(1, who) + std::to_string(i), "HSS", "Steel",
                                                   "100", ".001", ""));
      // Counts each record that is absent or that appears more than once.
      missing += std::count(file.lines.begin(), file.lines.end(), line) != 1;
    }
  EXPECT_EQ(missing, 0);
}

// Runs the test once with threads and once with processes, each named by its parameter.
INSTANTIATE_TEST_SUITE_P(CuttingFile, TwoWriters, testing::Values(Writers::Threads, Writers::Processes),
                         [](const testing::TestParamInfo<Writers>& info) {
                           return std::string(info.param == Writers::Threads ? "Threads" : "Processes");
                         });

}  // namespace
}  // namespace corvalen
