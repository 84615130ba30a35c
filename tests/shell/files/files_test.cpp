#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string_view>

#include "shell/files/beside_files.h"
#include "shell/files/file_lock.h"
#include "shell/files/input_file.h"
#include "shell/files/settings_file.h"
#include "shell/files/text_file.h"
#include "tests/support/lock_holder.h"
#include "tests/support/other_user.h"
#include "tests/support/shared_files.h"

namespace corvalen {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::Put;
using test::RecordsOf;
using test::kAnotherUser;
using test::kNobody;

TEST(TextFile, WritesCrLfInWindows1252) {
  ASSERT_EQ(WriteTextFile("a.txt", {"Angle B and side c", " 30\u00B0  15'  9\"", ""}), FileError::None);
  EXPECT_EQ(Bytes("a.txt"), "Angle B and side c\r\n 30\xB0  15'  9\"\r\n\r\n");
  TextFile f = ReadTextFile("a.txt");
  ASSERT_TRUE(f.ok());
  EXPECT_EQ(f.lines, (std::vector<std::string>{"Angle B and side c", " 30\u00B0  15'  9\"", ""}));
}

TEST(TextFile, ReadsLfUtf8AndWindows1252) {
  Put("lf.txt", "one\ntwo\n");
  EXPECT_EQ(ReadTextFile("lf.txt").lines, (std::vector<std::string>{"one", "two"}));
  Put("noend.txt", "one\r\ntwo");
  EXPECT_EQ(ReadTextFile("noend.txt").lines, (std::vector<std::string>{"one", "two"}));
  Put("utf8.txt",
      "\xEF\xBB\xBF"
      "45\xC2\xB0\r\n");
  EXPECT_EQ(ReadTextFile("utf8.txt").lines, (std::vector<std::string>{"45\u00B0"}));
  Put("cp.txt", "45\xB0 \x80\r\n");
  EXPECT_EQ(ReadTextFile("cp.txt").lines, (std::vector<std::string>{"45\u00B0 \u20AC"}));
  Put("empty.txt", "");
  TextFile e = ReadTextFile("empty.txt");
  EXPECT_TRUE(e.ok());
  EXPECT_TRUE(e.lines.empty());
}

TEST(TextFile, KeepsWhatWindows1252CannotHold) {
  ASSERT_EQ(WriteTextFile("u.txt", {"\u03C0 = 3.14"}), FileError::None);
  EXPECT_EQ(ReadTextFile("u.txt").lines, (std::vector<std::string>{"\u03C0 = 3.14"}));
}

// Texts the fuzzer found came back changed: their Windows-1252 bytes read as
// UTF-8 ("\u00C3\u00A9" as "\u00E9"), or a byte order mark was taken away.
TEST(TextFile, EveryWrittenTextReadsBackUnchanged) {
  const std::vector<std::vector<std::string>> files = {
      {"\u00C3\u00A9"},
      {"Side c and side b", "Sy----\u00C3\u00AF\u00C2\u00BB\u00C2\u00BFSide c-de b and de a", " "},
      {"Angle A, Angle B, side a", " 3Q0\u00F0\u0161\u0161\u0161de a", " 3Q0 Angle B, side "},
      {"\u00EF\u00BB\u00BF\u00E9"},  // 1252 bytes that begin like a byte order mark
      {"\uFEFF\r\r\f"},           // a text that begins with the mark itself
  };
  for (const auto& lines : files) {
    ASSERT_EQ(WriteTextFile("w.txt", lines), FileError::None);
    EXPECT_EQ(ReadTextFile("w.txt").lines, lines) << lines[0];
    EXPECT_EQ(Bytes("w.txt").substr(0, 3), "\xEF\xBB\xBF") << lines[0];
  }
  // Plain Windows-1252 texts stay as they were.
  ASSERT_EQ(WriteTextFile("w.txt", {"45\u00B0 \u20AC"}), FileError::None);
  EXPECT_EQ(Bytes("w.txt"), "45\xB0 \x80\r\n");
}

TEST(TextFile, RefusesMissingLargeAndDirectories) {
  EXPECT_EQ(ReadTextFile("none.txt").error, FileError::Missing);
  Put("big.txt", std::string(kMaxTextFileSize + 1, 'x'));
  EXPECT_EQ(ReadTextFile("big.txt").error, FileError::TooLarge);
  Put("limit.txt", std::string(kMaxTextFileSize, 'x'));
  EXPECT_TRUE(ReadTextFile("limit.txt").ok());
  fs::create_directory("dir.txt");
  EXPECT_EQ(ReadTextFile("dir.txt").error, FileError::Unreadable);
  EXPECT_NE(FileErrorMessage(FileError::TooLarge, "big.txt").find("\"big.txt\""), std::string::npos);
}

// A name never made is told missing: the read says that the file does not
// exist. On an ordinary file system at once, without a look again; on a FUSE
// file system, where the system may tell a name missing for a moment while a
// save puts a new file at it, after a few looks again, and so through a link
// into such a folder.
struct NeverMade {
  const char* name;
  bool fuse;         // the test runs in a folder of a FUSE file system, "mnt"
  const char* read;  // the name read
  const char* link;  // where a link of that name, made first, leads; none where empty
  bool looksAgain;
};
void PrintTo(const NeverMade& c, std::ostream* os) { *os << c.name; }

class NameNeverMade : public testing::TestWithParam<NeverMade> {};

TEST_P(NameNeverMade, IsToldMissing) {
  const NeverMade& c = GetParam();
  std::optional<test::BindfsFolder> fuse;
  if (c.fuse) {
    fuse.emplace();
    if (!fuse->Mounted()) GTEST_SKIP() << "bindfs is missing, or this machine mounts no FUSE file system";
  }
  std::error_code ec;
  if (*c.link) fs::create_symlink(c.link, c.read, ec);
  ASSERT_FALSE(ec) << ec.message();
  int looks = 0;
  SetInPlaceStepHook([&looks](std::string_view at) { looks += at == "looked again"; });
  const TextFile read = ReadTextFile(c.read);
  SetInPlaceStepHook({});
  EXPECT_EQ(read.error, FileError::Missing);
  EXPECT_EQ(InputFileMessage(ReadInputFile(c.read, 2), c.read),
            "The file \"" + std::string(c.read) + "\" does not exist.");
  if (c.looksAgain) {
    EXPECT_GT(looks, 0);
    EXPECT_LE(looks, 10);
  } else {
    EXPECT_EQ(looks, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(TextFile, NameNeverMade,
                         testing::Values(NeverMade{"InAnOrdinaryFolder", false, "Never.dat", "", false},
                                         NeverMade{"ALinkToOne", false, "Link.dat", "Never.dat", false},
                                         NeverMade{"OnAFuseFileSystem", true, "Never.dat", "", true},
                                         // The link beside the mount, in the test's own folder.
                                         NeverMade{"ALinkIntoAFuseFolder", true, "../Link.dat", "mnt/Never.dat", true}),
                         [](const testing::TestParamInfo<NeverMade>& info) { return std::string(info.param.name); });

// A file's bytes beside a kept copy of its earlier bytes and of the new
// bytes of the save that wrote into it: what a kill or a power cut of that
// save can leave goes back, nothing else does.
TEST(KeptCopy, TheFileIsJudgedByWhatACutOfItsSaveCanLeave) {
  const std::string earlier = "I_Drill!HSS@Steel#60-90$.002-.004%^\r\n";
  const std::string later = "I_Ream!HSS@Brass#50$.01%^\r\n";
  const std::string longer = later + "I_Tap!HSS@Brass#50$.01%^\r\n";
  // Three blocks of each, alike in length: blocks 'o' and blocks 'n'.
  const auto blocks = [](std::string_view kinds) {
    std::string b;
    for (const char k : kinds) b += std::string(kKeptBlock, k);
    return b;
  };
  const struct {
    const char* name;
    std::string file, earlier, later;
    KeptVerdict verdict;
  } cases[] = {
      {"the new bytes whole", later, earlier, later, KeptVerdict::Done},
      {"the earlier bytes whole", earlier, earlier, later, KeptVerdict::Earlier},
      {"killed after the first half", later.substr(0, 13) + earlier.substr(13), earlier, later, KeptVerdict::Cut},
      {"killed before its length was cut", later + earlier.substr(later.size()), earlier, later, KeptVerdict::Cut},
      {"grown to a length no cut of it leaves", longer.substr(0, earlier.size() + 5), earlier, longer,
       KeptVerdict::Other},
      {"grown, the earlier length", longer.substr(0, earlier.size()), earlier, longer, KeptVerdict::Cut},
      {"a power cut: blocks out of order", blocks("non"), blocks("ooo"), blocks("nnn"), KeptVerdict::Cut},
      {"a power cut after a kill in a block",
       blocks("n") + std::string(100, 'n') + std::string(kKeptBlock - 100, 'o') + blocks("n"), blocks("ooo"),
       blocks("nnn"), KeptVerdict::Cut},
      {"a put-back of a block torn within", std::string(100, 'o') + std::string(kKeptBlock - 100, 'n'),
       blocks("o"), blocks("n"), KeptVerdict::Cut},
      {"the new bytes, then the earlier, then the new, in a block",
       std::string(100, 'n') + std::string(100, 'o') + std::string(kKeptBlock - 200, 'n'), blocks("o"), blocks("n"),
       KeptVerdict::Other},
      {"another tool's write", "I_Ream!HSS@Brass#55$.01%^\r\n", earlier, later, KeptVerdict::Other},
      {"a byte of neither", later.substr(0, 13) + "x" + earlier.substr(14), earlier, later, KeptVerdict::Other},
      {"a new file", "new\r\n", earlier, later, KeptVerdict::Other},
      {"longer than both", longer + "more", earlier, longer, KeptVerdict::Other},
      {"emptied", "", earlier, later, KeptVerdict::Other},
  };
  for (const auto& c : cases)
    EXPECT_EQ(JudgeFileBeside(c.file, c.earlier, c.later), c.verdict) << c.name;
}

// Every shape a cut can leave the file in, for a save that shrinks a file
// of five blocks, one that grows it, and one within a block, and for a
// put-back of any of those cut in turn: the file at each length a cut can
// leave, each of its blocks new up to a point (none, within, all) and
// earlier after it, and a block torn as a put-back wrote it. Every one goes
// back; a file of another length, as another tool's edit leaves it (the
// last line taken away), does not.
TEST(KeptCopy, EveryShapeACutLeavesGoesBackAndNoOtherLength) {
  const struct {
    const char* name;
    std::string earlier, later;
  } saves[] = {
      {"shrinking", RecordsOf(20758, "Drill"), RecordsOf(10179, "Ream")},
      {"growing", RecordsOf(13275, "Drill"), RecordsOf(21173, "Ream")},
      {"growing past its first piece", RecordsOf(3000, "Drill"), RecordsOf(14000, "Ream")},
      {"within a block", RecordsOf(1200, "Drill"), RecordsOf(900, "Ream")},
  };
  for (const auto& save : saves) {
    // Named references, not structured bindings: a lambda below captures them.
    const std::string &earlier = save.earlier, &later = save.later;
    SCOPED_TRACE(save.name);
    const size_t e = earlier.size(), n = later.size();
    std::vector<size_t> lengths = {e, n};
    for (size_t page = kKeptBlock; page < std::max(e, n); page += kKeptBlock)
      if (page > std::min(e, n)) lengths.push_back(page);
    if (FirstPieceEnd(n) > e) lengths.push_back(FirstPieceEnd(n));
    // The byte at `i` of a file whose block holds the new bytes up to
    // `newTo` and the earlier after it, the earlier up to `tornTo` put back.
    const auto byteAt = [&](size_t i, size_t newTo, size_t tornTo) {
      if (i < e && i < tornTo) return earlier[i];
      return (i < newTo && i < n) || i >= e ? later[i] : earlier[i];
    };
    int shapes = 0;
    for (const size_t length : lengths) {
      const size_t blocks = (length + kKeptBlock - 1) / kKeptBlock;
      // Where each block is cut: nowhere (the earlier bytes), at a sector,
      // within (a piece's end), or not at all (the new bytes); and a
      // put-back that tore every other block. A block that reaches past
      // the earlier bytes' end was written by the save before the file grew
      // there: it holds the new bytes.
      for (const size_t within : {size_t{0}, size_t{512}, size_t{1000}}) {
        for (size_t mix = 0; mix < (size_t{1} << std::min<size_t>(blocks, 6)); ++mix) {
          for (const size_t torn : {size_t{0}, size_t{512}, size_t{1000}}) {
            std::string file(length, '\0');
            for (size_t i = 0; i < length; ++i) {
              const size_t block = i / kKeptBlock, begin = block * kKeptBlock;
              const bool cut = ((mix >> (block % 6)) & 1) && begin + kKeptBlock <= e;
              file[i] = byteAt(i, cut ? begin + within : begin + kKeptBlock, block % 2 ? begin + torn : begin);
            }
            ++shapes;
            const KeptVerdict verdict = JudgeFileBeside(file, earlier, later);
            ASSERT_NE(verdict, KeptVerdict::Other) << "length " << length << ", cut at " << within << " in blocks "
                                                  << mix << ", torn at " << torn;
            EXPECT_EQ(verdict == KeptVerdict::Done, file == later);
          }
        }
      }
    }
    EXPECT_GE(shapes, 30);
    // Another tool's edit of the earlier or the new bytes, or of a cut
    // between them: the last line or the last byte taken away, a line added.
    const std::string cut = later.substr(0, FirstPieceEnd(n)) + earlier.substr(std::min(FirstPieceEnd(n), e));
    for (const std::string* edited : {&earlier, &later, &cut}) {
      const std::string shorter = edited->substr(0, edited->rfind("I_"));
      for (const std::string& file : {shorter, edited->substr(0, edited->size() - 1), *edited + "I_Tap^\r\n"}) {
        if (std::find(lengths.begin(), lengths.end(), file.size()) != lengths.end()) continue;
        EXPECT_EQ(JudgeFileBeside(file, earlier, later), KeptVerdict::Other) << file.size();
      }
    }
  }
}

// A save cut at byte 7,096 (its first piece's end), then a power cut while
// the put-back wrote block 1, after its first 1,000 bytes, or block 0,
// after its first sector: the state goes back.
TEST(KeptCopy, APutBackTornWithinABlockGoesBack) {
  const std::string earlier = RecordsOf(14192, "Drill");
  const std::string later = RecordsOf(14192, "Ream");
  ASSERT_EQ(FirstPieceEnd(later.size()), 7096u);
  const auto from = [](const std::string& bytes, size_t begin, size_t end) { return bytes.substr(begin, end - begin); };
  const std::string block1 = later.substr(0, 4096) + from(earlier, 4096, 5096) + from(later, 5096, 7096) +
                             earlier.substr(7096);
  EXPECT_EQ(JudgeFileBeside(block1, earlier, later), KeptVerdict::Cut);
  const std::string block0 = earlier.substr(0, 512) + from(later, 512, 7096) + earlier.substr(7096);
  EXPECT_EQ(JudgeFileBeside(block0, earlier, later), KeptVerdict::Cut);
}

TEST(TextFile, FailedWriteLeavesTheOldFileWhole) {
  ASSERT_EQ(WriteTextFile("keep.txt", {"old"}), FileError::None);
  // A target that can't be replaced: a directory of that name.
  fs::create_directory("target");
  fs::create_directory("target/inner");
  EXPECT_EQ(WriteTextFile("target", {"new"}), FileError::Unwritable);
  EXPECT_TRUE(fs::is_directory("target/inner"));
  // A directory that can't be written at all.
  EXPECT_EQ(WriteTextFile("no/such/dir/file.txt", {"new"}), FileError::Unwritable);
  EXPECT_EQ(Bytes("keep.txt"), "old\r\n");
  // No scratch file is left behind.
  int files = 0;
  for (const auto& e : fs::directory_iterator(".")) files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 1);
}

// --- A read while saves write into the file -----------------------------------

// Two texts of a 1,000-record cutting-data file, alike in length.
const std::string& Drilling() {
  static const std::string bytes = RecordsOf(40000, "Drill");
  return bytes;
}
const std::string& Reaming() {
  static const std::string bytes = RecordsOf(40000, "Ream");
  return bytes;
}

// Mill.dat of another user, open to all, in a folder open to all: nobody's
// saves write into the file itself. Nobody saves it over and over, the one
// text and then the other, and each save waits at two of its steps to be
// told to go on: once its copy of the earlier bytes is written but not yet
// under its name ('k'), and once half its new bytes are written ('h'). The
// owner reads the file meanwhile, and its own steps pace the saves: each of
// its reads falls within a save (the file torn, half the new lines and half
// the old), and each of its looks for a kept copy between two saves. No read
// settles; after the fifth the saves run on unpaced. The owner has the one
// text or the other whole, or is told the file may be torn; never torn
// bytes without that word.
TEST(WholeRead, AReaderPacedBetweenSavesNeverGetsTornBytesWithoutWord) {
  if (!test::MayBeAnotherUser()) GTEST_SKIP() << "only root can make files of other users and act as them";
  fs::permissions(".", fs::perms(0777));
  Put("Mill.dat", Drilling());
  ASSERT_EQ(::chown("Mill.dat", kAnotherUser, kAnotherUser), 0);
  ASSERT_EQ(::chmod("Mill.dat", 0666), 0);
  constexpr auto kLimit = std::chrono::seconds(5);  // a wait that only a fault makes long
  test::Signal atStep, goOn;
  test::ChildProcess saver(
      [&] {
        bool paced = true;
        SetInPlaceStepHook([&](std::string_view at) {
          if (!paced || (at != "kept written" && at != "half written")) return;
          atStep.Say(at == "kept written" ? 'k' : 'h');
          paced = goOn.HearWithin(kLimit) != 'q';
        });
        for (int i = 0;; ++i) WriteTextFile("Mill.dat", TextLines(i % 2 ? Drilling() : Reaming()));
        return 0;
      },
      kNobody);
  ASSERT_EQ(atStep.Hear(), 'k');
  goOn.Say('c');
  ASSERT_EQ(atStep.Hear(), 'h');
  // The file torn now: its read is the owner's first.
  ASSERT_NE(Bytes("Mill.dat"), Drilling());
  ASSERT_NE(Bytes("Mill.dat"), Reaming());
  test::ChildProcess owner(
      [&] {
        int reads = 0, looks = 0;
        bool paced = true;
        SetInPlaceStepHook([&](std::string_view at) {
          // The save read into runs to its end, and the next one waits
          // before its copy bears its name...
          if (at == "read" && ++reads <= 5) {
            goOn.Say('g');
            paced = paced && atStep.HearWithin(kLimit) == 'k';
          }
          // ...until the look found none; then it writes half its bytes.
          if (at == "looked" && ++looks <= 5) {
            goOn.Say('c');
            paced = paced && atStep.HearWithin(kLimit) == 'h';
            if (looks == 5) goOn.Say('q');
          }
        });
        const TextFile read = ReadTextFile("Mill.dat");
        if (!paced || reads < 5) return 10 + reads;
        if (!read.ok()) return 20 + static_cast<int>(read.error);
        if (read.lines == TextLines(Drilling()) || read.lines == TextLines(Reaming())) return 1;
        return read.mayBeTorn ? 2 : 0;
      },
      kAnotherUser);
  const int read = owner.Wait();
  saver.Kill();
  EXPECT_TRUE(read == 1 || read == 2) << read;
}

// The owner's reads of Mill.dat of 0666 never settle: another tool writes a
// line into it between each read and the next. After some tries the file is
// read under its lock, which a save holds while it writes into it: where
// that lock is to be had (free, or held by the reader itself, as a change
// does that reads the file it writes), the file is read there, with no word
// and no wait. Where it can't be had (another copy of the program holds it,
// or no lock file can be made in the folder), the file is read as it
// stands, and said to be maybe torn, and why.
TEST(WholeRead, AFileThatNeverSettlesIsReadUnderItsLockOrSaidToBeTorn) {
  struct Case {
    const char* name;
    bool torn;
    std::function<void(const std::function<void()>& read)> around;  // runs the read
  };
  const Case cases[] = {
      {"the lock free", false, [](const auto& read) { read(); }},
      {"the lock held by the reader", false,
       [](const auto& read) {
         const FileLock lock("Mill.dat");
         ASSERT_TRUE(lock);
         read();
       }},
      {"the lock held by another copy", true,
       [](const auto& read) {
         test::OtherCopyLockHolder other("Mill.dat");
         ASSERT_TRUE(other.Held());
         SetFileLockWait(std::chrono::milliseconds(100));
         read();
         SetFileLockWait(std::chrono::milliseconds(0));
       }},
      // As root, nobody in root's folder; otherwise this user, the folder's
      // write bits taken away.
      {"a folder the reader may not write", true,
       [](const auto& read) {
         fs::permissions(".", fs::perms(test::MayBeAnotherUser() ? 0755 : 0555));
         const test::ActingAs nobody(kNobody);
         read();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::permissions(".", fs::perms(0777));
    Put("Mill.dat", "I_Drill!HSS@Steel#60-90$.002-.004%^\r\n");
    fs::permissions("Mill.dat", fs::perms(0666));
    int writes = 0;
    SetInPlaceStepHook([&writes](std::string_view at) {
      if (at != "looked") return;
      std::ofstream(std::string("Mill.dat"), std::ios::binary | std::ios::app) << "I_Ream!HSS@Brass#50$.01%^\r\n";
      ++writes;
    });
    TextFile read;
    const auto start = std::chrono::steady_clock::now();
    c.around([&read] { read = ReadTextFile("Mill.dat"); });
    const auto took = std::chrono::steady_clock::now() - start;
    SetInPlaceStepHook({});
    ASSERT_TRUE(read.ok()) << static_cast<int>(read.error);
    EXPECT_GE(writes, 5) << "every try unsettled";
    EXPECT_EQ(read.mayBeTorn, c.torn);
    EXPECT_EQ(read.lines.size(), static_cast<size_t>(1 + writes) - (c.torn ? 1 : 0));
    if (!c.torn) {
      EXPECT_LT(took, std::chrono::seconds(2)) << "the lock waited for";
    } else {
      const std::string told = TornFileMessage("Mill.dat");
      EXPECT_NE(told.find("\"Mill.dat\" may be torn: it was written into each time it was read"), std::string::npos)
          << told;
      EXPECT_EQ(told.find("corvalen-kept"), std::string::npos) << told;
    }
  }
  fs::permissions(".", fs::perms(0755));
}

// --- Scratch files of other users ---------------------------------------------

// A scratch file of another user's (nobody's) at a scratch name of the
// file, five minutes old, in a folder open to all and in a sticky one: no
// save but its maker's removes it, root's neither. A scratch file of the
// saver's own, as old, goes.
TEST(ScratchFile, OfAnotherUserStaysAndOnlyItsMakersSaveRemovesIt) {
  if (!test::MayBeAnotherUser()) GTEST_SKIP() << "only root can make files of other users and act as them";
  const auto fiveMinutesOld = [](const char* name) {
    fs::last_write_time(name, fs::file_time_type::clock::now() - std::chrono::minutes(5));
  };
  const auto as = [](uid_t uid, std::function<int()> body) {
    test::ChildProcess child(std::move(body), uid);
    return child.Wait();
  };
  for (const mode_t folder : {0777, 01777}) {
    SCOPED_TRACE(folder);
    fs::permissions(".", fs::perms(folder));
    Put("Mill.dat", "old\r\n");
    fs::permissions("Mill.dat", fs::perms(0666));
    ASSERT_EQ(as(kNobody,
                 [] {
                   Put("Mill.dat.abcdef.tmp", "nobody's\r\n");
                   return fs::exists("Mill.dat.abcdef.tmp") ? 0 : 1;
                 }),
              0);
    fiveMinutesOld("Mill.dat.abcdef.tmp");
    Put("Mill.dat.123456.tmp", "root's\r\n");
    fiveMinutesOld("Mill.dat.123456.tmp");
    ASSERT_EQ(WriteTextFile("Mill.dat", {"root's save"}), FileError::None);
    EXPECT_FALSE(fs::exists("Mill.dat.123456.tmp"));
    ASSERT_EQ(as(kAnotherUser, [] { return static_cast<int>(WriteTextFile("Mill.dat", {"another user's save"})); }),
              0);
    EXPECT_EQ(Bytes("Mill.dat.abcdef.tmp"), "nobody's\r\n");
    ASSERT_EQ(as(kNobody, [] { return static_cast<int>(WriteTextFile("Mill.dat", {"nobody's save"})); }), 0);
    EXPECT_FALSE(fs::exists("Mill.dat.abcdef.tmp"));
    EXPECT_EQ(Bytes("Mill.dat"), "nobody's save\r\n");
    fs::permissions(".", fs::perms(0777));
    for (const auto& e : fs::directory_iterator(".")) fs::remove(e.path());
  }
}

TEST(SettingsFile, CreatesEmptyOrWritesDefaults) {
  SettingsFile tri("alenr.ini");
  EXPECT_TRUE(tri.LoadCreatingEmpty().empty());
  EXPECT_TRUE(fs::exists("alenr.ini"));
  EXPECT_EQ(fs::file_size("alenr.ini"), 0u);

  const std::vector<std::string> defaults = {"Rounding = 4", "X+", "Y+", "X-", "Y-", "Time = 3", "Direction = CCW"};
  SettingsFile bolt("boltcirc.ini");
  EXPECT_EQ(bolt.LoadWithDefaults(defaults), defaults);
  EXPECT_EQ(ReadTextFile("boltcirc.ini").lines, defaults);
  // A short file is replaced by the defaults; a full one stands.
  Put("boltcirc.ini", "Rounding=7\r\nA\r\n");
  EXPECT_EQ(bolt.LoadWithDefaults(defaults), defaults);
  std::vector<std::string> full = defaults;
  full[0] = "Rounding=7";
  ASSERT_EQ(bolt.Save(full), FileError::None);
  FileError written = FileError::Unwritable;
  EXPECT_EQ(bolt.LoadWithDefaults(defaults, &written), full);
  EXPECT_EQ(written, FileError::None);
  // A default write that fails is told; the defaults stand.
  fs::create_directory("folder.ini");
  EXPECT_EQ(SettingsFile("folder.ini").LoadWithDefaults(defaults, &written), defaults);
  EXPECT_EQ(written, FileError::Unwritable);
}

TEST(SettingsFile, KeyedValuesInGroups) {
  const std::vector<size_t> keys = {4, 6, 5, 9};
  auto v = ReadKeyedValues({"DMS=-1", "Shape=0", "Text=0", "Rounding=12"}, keys);
  EXPECT_EQ(v, (std::vector<std::string>{"-1", "0", "0", "12"}));
  // The key text is not compared.
  EXPECT_EQ(ReadKeyedValues({"XYZ=-1"}, keys)[0], "-1");
  // A later group overwrites; an empty line stops; a short line gives empty.
  v = ReadKeyedValues({"DMS=0", "Shape=0", "Text=0", "Rounding=3", "DMS=-1", "Shape=-1"}, keys);
  EXPECT_EQ(v, (std::vector<std::string>{"-1", "-1", "0", "3"}));
  v = ReadKeyedValues({"DMS=-1", "", "Text=0", "Rounding=3"}, keys);
  EXPECT_EQ(v, (std::vector<std::string>{"-1", "", "", ""}));
  EXPECT_EQ(ReadKeyedValues({"DM"}, keys)[0], "");

  EXPECT_EQ(ValidRounding("2"), "2");
  EXPECT_EQ(ValidRounding("15"), "15");
  for (const char* bad : {"20", "0", "abc", "", " 2", "02"}) EXPECT_EQ(ValidRounding(bad), "4") << bad;
  EXPECT_EQ(ValidFlag("-1", "0"), "-1");
  EXPECT_EQ(ValidFlag("1", "0"), "0");
  EXPECT_EQ(ValidFlag("yes", "-1"), "-1");
}

TEST(SettingsFile, TriangleSettingsRoundTrip) {
  TriangleSettings s;
  EXPECT_EQ(TriangleSettingsLines(s), (std::vector<std::string>{"DMS=0", "Shape=-1", "Text=-1", "Rounding=4"}));
  EXPECT_EQ(ReadTriangleSettings({}), s);
  s = {true, false, false, "12"};
  EXPECT_EQ(ReadTriangleSettings(TriangleSettingsLines(s)), s);
}

TEST(InputFile, GroupsAndRefusals) {
  auto isCase = [](const std::string& s) { return s.rfind("Case", 0) == 0; };
  Put("two.rgt", "Case 1\r\n1\r\n2\r\nCase 2\r\n3\r\n4\r\n");
  InputFileRead r = ReadInputFile("two.rgt", 3, isCase);
  ASSERT_TRUE(r.ok());
  ASSERT_EQ(r.groups.size(), 2u);
  EXPECT_EQ(r.groups[1], (std::vector<std::string>{"Case 2", "3", "4"}));

  Put("stop.rgt", "Case 1\n1\n2\n\nCase 2\n");
  r = ReadInputFile("stop.rgt", 3, isCase);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.groups.size(), 1u);
  EXPECT_TRUE(r.partial.empty());

  // An empty line inside a group: the lines before it are taken.
  Put("inside.rgt", "Case 1\n1\n2\nCase 2\n5\n\n7\n");
  r = ReadInputFile("inside.rgt", 3, isCase);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.groups.size(), 1u);
  EXPECT_EQ(r.partial, (std::vector<std::string>{"Case 2", "5"}));
  EXPECT_EQ(r.GroupsToApply().back(), (std::vector<std::string>{"Case 2", "5", ""}));
  // Line by line, the lines of the partial group and no more.
  std::vector<std::pair<size_t, std::string>> lines;
  r.ForEachLine([&](size_t place, const std::string& line) { lines.emplace_back(place, line); });
  EXPECT_EQ(lines,
            (std::vector<std::pair<size_t, std::string>>{{0, "Case 1"}, {1, "1"}, {2, "2"}, {0, "Case 2"}, {1, "5"}}));

  Put("empty.rgt", "");
  r = ReadInputFile("empty.rgt", 3, isCase);
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(r.groups.empty());

  Put("short.rgt", "Case 1\r\n1\r\n");
  r = ReadInputFile("short.rgt", 3, isCase);
  EXPECT_EQ(r.status, InputFileRead::Status::CutShort);
  EXPECT_TRUE(r.groups.empty());
  EXPECT_NE(InputFileMessage(r, "short.rgt").find("\"short.rgt\""), std::string::npos);

  Put("bad.rgt", "Case 1\r\n1\r\n2\r\nNonsense\r\n1\r\n2\r\n");
  r = ReadInputFile("bad.rgt", 3, isCase);
  EXPECT_EQ(r.status, InputFileRead::Status::BadFirstLine);
  EXPECT_TRUE(r.groups.empty());

  r = ReadInputFile("missing.rgt", 3, isCase);
  EXPECT_EQ(r.status, InputFileRead::Status::FileError);
  EXPECT_EQ(r.fileError, FileError::Missing);
}

TEST(InputFile, AValueWithALineBreakIsNeverWritten) {
  for (const char* value : {"5\n", "5\r", "5\r\n", "\n5"}) {
    SCOPED_TRACE(value);
    EXPECT_TRUE(HoldsLineBreak(value));
    EXPECT_EQ(WriteInputFile("v.rgt", {"Case 1", value, "3"}), FileError::Unwritable);
    EXPECT_FALSE(std::filesystem::exists("v.rgt"));
  }
  EXPECT_EQ(FirstLine("5\r\n6"), "5");
  EXPECT_EQ(FirstLine("5\r6"), "5");
  EXPECT_EQ(FirstLine("\n5"), "");
  EXPECT_EQ(FirstLine("5 6"), "5 6");
  EXPECT_FALSE(HoldsLineBreak(std::vector<std::string>{"Case 1", "5", ""}));

  // Nor is one read: a lone CR inside a line (found by fuzzing) would open
  // and then refuse to be saved again.
  Put("cr.rgt", "Case 1\r\n1\r2\r\n3\r\n");
  const InputFileRead r = ReadInputFile("cr.rgt", 3);
  EXPECT_EQ(r.status, InputFileRead::Status::BadFirstLine);
  EXPECT_TRUE(r.groups.empty());
}

}  // namespace
}  // namespace corvalen
