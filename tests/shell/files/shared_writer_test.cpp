// Saves into a folder that users share, made by another user than the one
// whose file it is: the file stays its owner's, with its group, mode and
// ACL; a link another user planted is not followed; and a save that writes
// into the file itself, killed at any step, leaves the old or the new bytes
// whole for the next open or save.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string_view>
#include <thread>
#include <tuple>

#include "shell/files/beside_files.h"
#include "shell/files/file_lock.h"
#include "shell/files/text_file.h"
#include "tests/support/other_user.h"
#include "tests/support/shared_files.h"
#include "tests/support/traced.h"

namespace corvalen {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::Put;
using test::RecordsOf;
using test::Acl;
using test::AclOf;
using test::kAnotherUser;
using test::kNobody;

constexpr uid_t kThirdUser = 54322;
// A group of the shop, which folders and files are shared by.
constexpr gid_t kShopGroup = 54330;
constexpr unsigned kAnyId = 0xFFFFFFFF;

struct Owner {
  uid_t uid = 0;
  gid_t gid = 0;
  mode_t mode = 0;
  bool operator==(const Owner&) const = default;
};
void PrintTo(const Owner& o, std::ostream* os) { *os << o.uid << ":" << o.gid << " " << std::oct << o.mode; }

Owner OwnerOf(const fs::path& p) {
  struct stat st {};
  if (::lstat(p.c_str(), &st) != 0) return {};
  return {st.st_uid, st.st_gid, st.st_mode & 07777};
}

// The files of the folder besides the one named (no kept copy, no scratch).
std::vector<std::string> Others(const std::string& name) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator("."))
    if (e.path().filename() != name && e.path().filename() != "private") out.push_back(e.path().filename());
  return out;
}

// The lines of Mill.dat as the program reads them, as `uid`: 1 for the old,
// 2 for the new, 0 for anything else (a torn file).
int ReadAs(uid_t uid) {
  test::ChildProcess reader(
      [] {
        const TextFile read = ReadTextFile("Mill.dat");
        if (!read.ok()) return 10 + static_cast<int>(read.error);
        if (read.lines == std::vector<std::string>{"old one", "old two"}) return 1;
        if (read.lines == std::vector<std::string>{"new"}) return 2;
        return 0;
      },
      uid);
  return reader.Wait();
}

int SaveAs(uid_t uid, std::vector<std::string> lines, const char* file = "Mill.dat") {
  test::ChildProcess saver([lines, file] { return static_cast<int>(WriteTextFile(file, lines)); }, uid);
  return saver.Wait();
}

// The same as `uid` (nobody), a member of `group` as well, with the umask
// `mask`.
int SaveAsMemberOf(gid_t group, std::vector<std::string> lines, uid_t uid = kNobody, mode_t mask = 022) {
  test::ChildProcess saver(
      [lines, group, uid] {
        if (::setgroups(1, &group) != 0 || ::setresgid(uid, uid, uid) != 0 || ::setresuid(uid, uid, uid) != 0)
          return 125;
        return static_cast<int>(WriteTextFile("Mill.dat", lines));
      },
      0, mask);
  return saver.Wait();
}

constexpr int kSaved = static_cast<int>(FileError::None);

class SharedFolderOfUsers : public testing::Test {
 protected:
  void SetUp() override {
    if (!test::MayBeAnotherUser()) GTEST_SKIP() << "only root can make files of other users and act as them";
    fs::permissions(".", fs::perms(0777));
  }
  // Mill.dat of the other user with `mode`, holding two lines.
  static void OthersFile(mode_t mode) {
    Put("Mill.dat", "old one\r\nold two\r\n");
    ASSERT_EQ(::chown("Mill.dat", kAnotherUser, kAnotherUser), 0);
    ASSERT_EQ(::chmod("Mill.dat", mode), 0);
  }
};

// --- Another user's file, saved by nobody ------------------------------------------

struct SaveCase {
  const char* name;
  mode_t folder;                      // the folder's mode
  mode_t file;                        // the other user's file
  std::string acl;                    // its access ACL, when it has one
  gid_t group = 0;                    // a group of the folder, the file and the saver besides
};
void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

class OthersFileSaved : public SharedFolderOfUsers, public testing::WithParamInterface<SaveCase> {};

TEST_P(OthersFileSaved, KeepsItsOwnerGroupModeAndAcl) {
  const SaveCase& c = GetParam();
  OthersFile(c.file);
  if (!c.acl.empty() && ::setxattr("Mill.dat", "system.posix_acl_access", c.acl.data(), c.acl.size(), 0) != 0)
    GTEST_SKIP() << "this file system keeps no ACLs";
  if (c.group != 0) {
    ASSERT_EQ(::chown(".", 0, c.group), 0);
    ASSERT_EQ(::chown("Mill.dat", kAnotherUser, c.group), 0);
    ASSERT_EQ(::chmod("Mill.dat", c.file), 0);  // as chown cut it
  }
  ASSERT_EQ(::chmod(".", c.folder), 0);
  const Owner before = OwnerOf("Mill.dat");
  const std::string acl = AclOf("Mill.dat");

  EXPECT_EQ(c.group != 0 ? SaveAsMemberOf(c.group, {"new"}) : SaveAs(kNobody, {"new"}), kSaved);
  EXPECT_EQ(Bytes("Mill.dat"), "new\r\n");
  EXPECT_EQ(OwnerOf("Mill.dat"), before);
  EXPECT_EQ(AclOf("Mill.dat"), acl);
  EXPECT_TRUE(Others("Mill.dat").empty());
  // Its owner reads and saves it as before.
  EXPECT_EQ(ReadAs(kAnotherUser), 2);
  if (c.group == 0) {
    EXPECT_EQ(SaveAs(kAnotherUser, {"old one", "old two"}), kSaved);
    EXPECT_EQ(ReadAs(kNobody), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Writer, OthersFileSaved,
    testing::Values(
        // A sticky folder forbids putting a new file in the place of another
        // user's: the file that user lets everyone write is written into.
        SaveCase{"WritableByAllInAStickyFolder", 01777, 0666, {}},
        // A shop's group folder (setgid and sticky): a file its group may write.
        SaveCase{"WritableByItsGroupInASetgidStickyFolder", 03775, 0664, {}, kShopGroup},
        // The owner shares the file with the one user by an ACL entry
        // (chmod 640; setfacl -m u:nobody:rw).
        SaveCase{"SharedByAnAclEntry", 0777, 0640,
                 Acl({{0x01, 6, kAnyId}, {0x02, 6, kNobody}, {0x04, 4, kAnyId}, {0x10, 6, kAnyId}, {0x20, 0, kAnyId}})},
        SaveCase{"SharedByAnAclEntryInAStickyFolder", 01777, 0640,
                 Acl({{0x01, 6, kAnyId}, {0x02, 6, kNobody}, {0x04, 4, kAnyId}, {0x10, 6, kAnyId}, {0x20, 0, kAnyId}})}),
    [](const testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

// --- Links in a folder others may write ---------------------------------------------

// Nobody's private file, and links to it in the shared folder.
class PlantedLink : public SharedFolderOfUsers {
 protected:
  void SetUp() override {
    SharedFolderOfUsers::SetUp();
    if (IsSkipped()) return;
    fs::create_directory("private");
    Put("private/notes.txt", "my notes\n");
    ASSERT_EQ(::chown("private", kNobody, kNobody), 0);
    ASSERT_EQ(::chown("private/notes.txt", kNobody, kNobody), 0);
    ASSERT_EQ(::chmod("private", 0700), 0);
    ASSERT_EQ(::chmod("private/notes.txt", 0600), 0);
  }
  static void Link(const char* name, uid_t owner) {
    fs::create_symlink(fs::absolute("private/notes.txt"), name);
    ASSERT_EQ(::lchown(name, owner, owner), 0);
  }
  static std::string Notes() { return Bytes("private/notes.txt"); }
};

TEST_F(PlantedLink, OfAnotherUserIsNotFollowedAndSaysWhose) {
  for (const mode_t folder : {0777, 02775, 01777}) {
    SCOPED_TRACE(folder);
    ASSERT_EQ(::chmod(".", folder), 0);
    Link("alenr.ini", kThirdUser);
    test::ChildProcess saver([] {
      if (WriteTextFile("alenr.ini", {"DMS=0"}) != FileError::UntrustedLink) return 1;
      const std::string message = FileErrorMessage(FileError::UntrustedLink, "alenr.ini");
      const bool names = message.find("\"alenr.ini\" is a link of the user number 54322 to \"") != std::string::npos;
      const std::string why = SettingsErrorMessage(FileError::UntrustedLink, "alenr.ini");
      return names && why.find("a link of the user number 54322") != std::string::npos ? 0 : 2;
    }, kNobody);
    EXPECT_EQ(saver.Wait(), 0);
    EXPECT_EQ(Notes(), "my notes\n");
    EXPECT_EQ(OwnerOf("private/notes.txt"), (Owner{kNobody, kNobody, 0600}));
    EXPECT_TRUE(fs::is_symlink("alenr.ini"));
    EXPECT_EQ(fs::read_symlink("alenr.ini"), fs::absolute("private/notes.txt"));
    EXPECT_EQ(OwnerOf("alenr.ini").uid, kThirdUser);
    EXPECT_EQ(Others("alenr.ini"), std::vector<std::string>{});
    fs::remove("alenr.ini");
  }
}

TEST_F(PlantedLink, OfTheSaverOrOfTheFolderOwnerIsFollowed) {
  for (const uid_t owner : {kNobody, uid_t{0}}) {  // the folder is root's
    SCOPED_TRACE(owner);
    Link("alenr.ini", owner);
    EXPECT_EQ(SaveAs(kNobody, {"DMS=0"}, "alenr.ini"), kSaved);
    EXPECT_EQ(Notes(), "DMS=0\r\n");
    EXPECT_TRUE(fs::is_symlink("alenr.ini"));
    fs::remove("alenr.ini");
  }
  Link("Mill.dat", kNobody);
  EXPECT_EQ(SaveAs(kNobody, {"new"}), kSaved);
  EXPECT_EQ(Notes(), "new\r\n");
  EXPECT_TRUE(fs::is_symlink("Mill.dat"));
  // In a folder only its owner may write, another's link is followed.
  fs::remove("Mill.dat");
  Link("Mill.dat", kThirdUser);
  ASSERT_EQ(::chown(".", kNobody, kNobody), 0);
  ASSERT_EQ(::chmod(".", 0755), 0);
  EXPECT_EQ(SaveAs(kNobody, {"again"}), kSaved);
  EXPECT_EQ(Notes(), "again\r\n");
}

// Another user changes what bears a name while the program looks at it:
// between a look by name and the open, a plain file becomes a pipe or a
// link. What the program opens is judged as it was opened: no open waits on
// a pipe, no link of another user is followed, whichever turn the name
// takes.
TEST_F(PlantedLink, NamesChangingHandsMeanwhileAreJudgedAsOpened) {
  // The planter's things, and a link of the folder's owner (root), which a
  // save follows, to a file of the folder.
  Put("safe.txt", "");
  ASSERT_EQ(::chmod("safe.txt", 0666), 0);
  fs::create_symlink("safe.txt", "trusted.lnk");
  // Runs until it is killed.
  test::ChildProcess planter(
      [] {
        fs::create_symlink(fs::absolute("private/notes.txt"), "notes.lnk");
        fs::create_symlink(fs::absolute("private/made.txt"), "made.lnk");
        for (;;) {
          // A plain file, a pipe, a link to a file the saver may make, the
          // folder owner's link, a link to the saver's file, nothing: at
          // each of the three names in turn.
          for (const char* name : {"Mill.dat", "alenr.ini", "boltcirc.ini"}) {
            const int fd = ::open(name, O_WRONLY | O_CREAT | O_EXCL, 0666);
            if (fd >= 0) ::close(fd);
            ::unlink(name);
            ::mkfifo(name, 0666);
            ::unlink(name);
            ::rename("made.lnk", name);
            ::rename(name, "made.lnk");
            ::rename("trusted.lnk", name);
            ::rename(name, "trusted.lnk");
            ::rename("notes.lnk", name);
            ::rename(name, "notes.lnk");
          }
        }
        return 0;
      },
      kThirdUser);
  test::Progress rounds;
  test::ChildProcess opener(
      [&rounds] {
        for (int i = 0; i < 3000; ++i) {
          CreateIfMissing("Mill.dat");
          ReadTextFile("Mill.dat");
          WriteTextFile(i % 2 ? "alenr.ini" : "boltcirc.ini", {"DMS=0"});
          rounds.Step();
        }
        return 0;
      },
      kNobody);
  // An open that waits on a pipe waits for good: no round ends any more.
  EXPECT_EQ(opener.Wait(rounds, std::chrono::seconds(60)), 0)
      << "an open waited on a pipe: no round ended for 60 s after " << rounds.Rounds() << " of 3000";
  EXPECT_TRUE(planter.KillRunning()) << "the names stopped changing hands before the opens ended";
  EXPECT_EQ(Notes(), "my notes\n");
  EXPECT_FALSE(fs::exists("private/made.txt"));
}

// The folder owner's link and another user's swapped back and forth under
// one name: the link that was judged is the one followed.
TEST_F(PlantedLink, ALinkSwappedWhileItIsJudgedIsNotFollowed) {
  fs::create_symlink("safe.txt", "alenr.ini");  // root's: the folder owner's
  test::ChildProcess planter(
      [] {
        fs::create_symlink(fs::absolute("private/notes.txt"), "notes.lnk");
        for (;;) ::renameat2(AT_FDCWD, "notes.lnk", AT_FDCWD, "alenr.ini", RENAME_EXCHANGE);
        return 0;
      },
      kThirdUser);
  test::Progress rounds;
  test::ChildProcess follower(
      [&rounds] {
        for (int i = 0; i < 200000; ++i) {
          fs::path target;
          const FileError error = FollowLinks("alenr.ini", target);
          if (error == FileError::None && target != "safe.txt") return 1;
          rounds.Step();
        }
        return 0;
      },
      kNobody);
  EXPECT_EQ(follower.Wait(rounds, std::chrono::seconds(60)), 0);
}

// --- A save into the file, killed at each step --------------------------------------

struct KillCase {
  const char* step;
  bool openedNext;  // the next to touch the file opens it (else saves it)
};
void PrintTo(const KillCase& c, std::ostream* os) { *os << c.step << (c.openedNext ? " open" : " save"); }

class KilledInPlaceSave : public SharedFolderOfUsers, public testing::WithParamInterface<KillCase> {};

TEST_P(KilledInPlaceSave, LeavesTheOldOrTheNewFileWhole) {
  const KillCase& c = GetParam();
  OthersFile(0666);
  ASSERT_EQ(test::SaveKilledAt(c.step, "Mill.dat", {"new"}, kNobody), 99);
  EXPECT_EQ(OwnerOf("Mill.dat"), (Owner{kAnotherUser, kAnotherUser, 0666}));
  if (c.openedNext) {
    // The owner opens it: the old or the new lines, never a torn file; and
    // then the file itself holds them, its kept copy gone.
    const int read = ReadAs(kAnotherUser);
    EXPECT_TRUE(read == 1 || read == 2) << read;
    EXPECT_EQ(ReadAs(kNobody), read);
    EXPECT_EQ(Bytes("Mill.dat"), read == 1 ? "old one\r\nold two\r\n" : "new\r\n");
  } else {
    EXPECT_EQ(SaveAs(kAnotherUser, {"third"}), kSaved);
    EXPECT_EQ(Bytes("Mill.dat"), "third\r\n");
    EXPECT_EQ(SaveAs(kNobody, {"fourth"}), kSaved);
    EXPECT_EQ(Bytes("Mill.dat"), "fourth\r\n");
  }
  // No kept copy stays. The killed copy's lock file may, and the scratch
  // file of a copy killed before it was named (a later save removes it once
  // it is a minute old).
  for (const std::string& left : Others("Mill.dat"))
    EXPECT_TRUE(left == "Mill.dat.lock" || left.ends_with(".tmp")) << left;
}

INSTANTIATE_TEST_SUITE_P(
    Writer, KilledInPlaceSave,
    testing::Values(KillCase{"kept written", true}, KillCase{"kept", true}, KillCase{"half written", true},
                    KillCase{"written", true}, KillCase{"synced", true}, KillCase{"kept written", false},
                    KillCase{"kept", false}, KillCase{"half written", false}, KillCase{"written", false},
                    KillCase{"synced", false}),
    [](const testing::TestParamInfo<KillCase>& info) {
      std::string name = info.param.step;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name + (info.param.openedNext ? "_ThenOpened" : "_ThenSaved");
    });

// A torn save in a sticky folder, whose kept copy only its maker may
// remove: another user opening the file reads the old lines from the copy;
// a save of theirs is refused, naming the copy and its user, until the
// maker opens or saves the file.
TEST_F(SharedFolderOfUsers, AKeptCopyOthersMayNotRemoveIsReadNotReplaced) {
  OthersFile(0666);
  ASSERT_EQ(::chmod(".", 01777), 0);
  ASSERT_EQ(test::SaveKilledAt("half written", "Mill.dat", {"a new line long enough to tear"}, kNobody), 99);
  EXPECT_EQ(ReadAs(kAnotherUser), 1);
  test::ChildProcess owner([] {
    if (WriteTextFile("Mill.dat", {"new"}) != FileError::KeptCopy) return 1;
    const std::string message = FileErrorMessage(FileError::KeptCopy, "Mill.dat");
    return message.find("Mill.dat.corvalen-kept\" of the user \"nobody\"") != std::string::npos ? 0 : 2;
  }, kAnotherUser);
  EXPECT_EQ(owner.Wait(), 0);
  EXPECT_EQ(ReadAs(kNobody), 1);
  EXPECT_EQ(Bytes("Mill.dat"), "old one\r\nold two\r\n");
  EXPECT_FALSE(fs::exists("Mill.dat.corvalen-kept"));
  EXPECT_EQ(SaveAs(kAnotherUser, {"new"}), kSaved);
  EXPECT_EQ(ReadAs(kNobody), 2);
}

// A torn save's copy in a sticky folder, and a new file put in the torn
// one's place by rename: the copy is that of an earlier file of the name. No
// one's open puts it into the new file; its maker's open removes it. Until
// then, a save into the new file by a user who may not replace the copy
// writes nothing, and says what the copy is and that it has to go.
TEST_F(SharedFolderOfUsers, TheCopyOfAnEarlierFileOfTheNameIsNeverPutBack) {
  OthersFile(0666);
  ASSERT_EQ(::chmod(".", 01777), 0);
  ASSERT_EQ(test::SaveKilledAt("half written", "Mill.dat", {"a new line long enough to tear"}, kNobody), 99);
  Put("Mill.new", "new\r\n");
  ASSERT_EQ(::chown("Mill.new", kAnotherUser, kAnotherUser), 0);
  ASSERT_EQ(::chmod("Mill.new", 0666), 0);
  ASSERT_EQ(::rename("Mill.new", "Mill.dat"), 0);
  EXPECT_EQ(ReadAs(kAnotherUser), 2);
  EXPECT_EQ(ReadAs(kThirdUser), 2);
  EXPECT_TRUE(fs::exists("Mill.dat.corvalen-kept"));
  test::ChildProcess third([] {
    if (WriteTextFile("Mill.dat", {"third"}) != FileError::KeptCopy) return 1;
    const std::string message = FileErrorMessage(FileError::KeptCopy, "Mill.dat");
    return message.find("\"Mill.dat.corvalen-kept\" of the user \"nobody\" of the earlier bytes of another file "
                        "that bore its name") != std::string::npos &&
                   message.find("it has to be removed") != std::string::npos
               ? 0
               : 2;
  }, kThirdUser);
  EXPECT_EQ(third.Wait(), 0);
  EXPECT_EQ(Bytes("Mill.dat"), "new\r\n");
  EXPECT_EQ(ReadAs(kNobody), 2);
  EXPECT_FALSE(fs::exists("Mill.dat.corvalen-kept"));
  EXPECT_EQ(SaveAs(kThirdUser, {"third"}), kSaved);
  EXPECT_EQ(Bytes("Mill.dat"), "third\r\n");
}

// A save into another user's file, in a folder open to all, whose copy of
// the earlier bytes a third user replaces by a file of theirs once the new
// bytes are in: the save removes its own copy, and no other file that came
// to bear its name.
TEST_F(SharedFolderOfUsers, ASaveRemovesItsOwnCopyAndNoFileThatTookItsName) {
  OthersFile(0666);
  test::ChildProcess saver([] {
    SetInPlaceStepHook([](std::string_view step) {
      if (step != "synced") return;
      test::ChildProcess third([] {
        Put("theirs.txt", "theirs\n");
        return ::rename("theirs.txt", "Mill.dat.corvalen-kept");
      }, kThirdUser);
      if (third.Wait() != 0) ::_exit(98);
    });
    return static_cast<int>(WriteTextFile("Mill.dat", {"new"}));
  }, kNobody);
  EXPECT_EQ(saver.Wait(), kSaved);
  EXPECT_EQ(Bytes("Mill.dat"), "new\r\n");
  EXPECT_EQ(Bytes("Mill.dat.corvalen-kept"), "theirs\n");
  // No copy of a save: the file opens as it stands.
  EXPECT_EQ(ReadAs(kAnotherUser), 2);
  EXPECT_EQ(Bytes("Mill.dat.corvalen-kept"), "theirs\n");
}

// Things another user put at the kept copy's name that no save makes: a
// pipe, a folder, a link, a file larger than any the program reads. The
// file opens as it stands (no open waits on the pipe) and nothing of them
// is put into it; a save into the file puts its own copy in their place,
// or where that can't be (a folder), writes nothing and says what stands in
// the way.
TEST_F(SharedFolderOfUsers, WhatNoSaveMakesAtTheKeptNameIsPassedOver) {
  Put("notes.txt", "notes\n");
  ASSERT_EQ(::chmod("notes.txt", 0666), 0);
  const std::pair<const char*, std::function<int()>> kinds[] = {
      {"pipe", [] { return ::mkfifo("Mill.dat.corvalen-kept", 0666); }},
      {"folder",
       [] {
         if (::mkdir("Mill.dat.corvalen-kept", 0777) != 0) return 1;
         Put("Mill.dat.corvalen-kept/part", "part\n");
         return 0;
       }},
      {"link", [] { return ::symlink("notes.txt", "Mill.dat.corvalen-kept"); }},
      {"huge file",
       [] {
         // Its maker may write the file, as a saver would.
         Put("Mill.dat.corvalen-kept", "x");
         return ::truncate("Mill.dat.corvalen-kept", 2 * 1024 * 1024);
       }},
  };
  for (const auto& [kind, plant] : kinds) {
    SCOPED_TRACE(kind);
    OthersFile(0666);
    test::ChildProcess planter(plant, kThirdUser);
    ASSERT_EQ(planter.Wait(), 0);
    EXPECT_EQ(ReadAs(kNobody), 1);
    EXPECT_EQ(Bytes("Mill.dat"), "old one\r\nold two\r\n");
    const bool folder = std::string_view(kind) == "folder";
    EXPECT_EQ(SaveAs(kNobody, {"new"}), static_cast<int>(folder ? FileError::KeptCopy : FileError::None));
    EXPECT_EQ(Bytes("Mill.dat"), folder ? "old one\r\nold two\r\n" : "new\r\n");
    EXPECT_EQ(Bytes("notes.txt"), "notes\n");
    if (folder) {
      EXPECT_EQ(Bytes("Mill.dat.corvalen-kept/part"), "part\n");
      EXPECT_NE(FileErrorMessage(FileError::KeptCopy, "Mill.dat")
                    .find("a folder \"Mill.dat.corvalen-kept\" of the user number 54322"),
                std::string::npos);
    } else {
      EXPECT_FALSE(fs::exists(fs::symlink_status("Mill.dat.corvalen-kept")));
    }
    fs::remove_all("Mill.dat.corvalen-kept");
  }
}

// A save killed while it wrote into a file that one user shares with
// another for reading only (u:B:rw cut by mask::r): the copy of its earlier
// bytes gives that user no more than the file does.
TEST_F(SharedFolderOfUsers, AKeptCopyGivesNoOneMoreThanTheFileGives) {
  // The owner rw, user B rw under a mask of r, its group r, others rw (the
  // saver, nobody, writes it as one of them).
  OthersFile(0646);
  const std::string acl = Acl({{0x01, 6, kAnyId}, {0x02, 6, kThirdUser}, {0x04, 4, kAnyId}, {0x10, 4, kAnyId},
                               {0x20, 6, kAnyId}});
  if (::setxattr("Mill.dat", "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
    GTEST_SKIP() << "this file system keeps no ACLs";
  ASSERT_EQ(test::SaveKilledAt("half written", "Mill.dat", {"a new line long enough to tear"}, kNobody), 99);
  ASSERT_TRUE(fs::exists("Mill.dat.corvalen-kept"));
  EXPECT_EQ(OwnerOf("Mill.dat.corvalen-kept").uid, kNobody);
  // B may read it, as B may read the file, and may not write it.
  const auto opens = [](int how) {
    test::ChildProcess b(
        [how] {
          const int fd = ::open("Mill.dat.corvalen-kept", how);
          if (fd >= 0) ::close(fd);
          return fd >= 0 ? 0 : 1;
        },
        kThirdUser);
    return b.Wait() == 0;
  };
  EXPECT_TRUE(opens(O_RDONLY));
  EXPECT_FALSE(opens(O_WRONLY));
  EXPECT_FALSE(opens(O_RDWR));
  // Others, who may write the file, may only read the copy.
  test::ChildProcess other([] { return ::open("Mill.dat.corvalen-kept", O_WRONLY) < 0 ? 0 : 1; }, kAnotherUser + 5);
  EXPECT_EQ(other.Wait(), 0);
  // The owner opens the file: the old lines, put back.
  EXPECT_EQ(ReadAs(kAnotherUser), 1);
  EXPECT_FALSE(fs::exists("Mill.dat.corvalen-kept"));
}

// A save into the other user's file, which everyone may read and write,
// killed between its two pieces: a user of nobody's group (not the file's),
// who reads the file as one of the others, reads the copy of its earlier
// bytes as well, and has the earlier lines.
TEST_F(SharedFolderOfUsers, AMemberOfTheSaversGroupMayReadTheCopy) {
  OthersFile(0666);
  ASSERT_EQ(test::SaveKilledAt("half written", "Mill.dat", {"a new line long enough to tear"}, kNobody), 99);
  ASSERT_TRUE(fs::exists("Mill.dat.corvalen-kept"));
  test::ChildProcess member(
      [] {
        const gid_t group = kNobody;
        if (::setgroups(1, &group) != 0 || ::setresgid(kThirdUser, kThirdUser, kThirdUser) != 0 ||
            ::setresuid(kThirdUser, kThirdUser, kThirdUser) != 0)
          return 125;
        const TextFile read = ReadTextFile("Mill.dat");
        if (!read.ok()) return 10 + static_cast<int>(read.error);
        return read.lines == std::vector<std::string>{"old one", "old two"} ? 0 : 1;
      },
      0);
  EXPECT_EQ(member.Wait(), 0);
}

// A put-back that is itself cut short, in a file of several blocks: what
// it leaves is again what a cut of the save can leave, and the next open
// puts the rest back.
TEST_F(SharedFolderOfUsers, APutBackCutShortIsPutBackByTheNextOpen) {
  std::string earlier, later;
  for (int i = 0; i < 2000; ++i) {
    earlier += "old " + std::to_string(i) + "\r\n";
    later += "new " + std::to_string(i) + "\r\n";
  }
  ASSERT_GT(earlier.size(), 3 * kKeptBlock);
  Put("Mill.dat", earlier);
  ASSERT_EQ(::chown("Mill.dat", kAnotherUser, kAnotherUser), 0);
  ASSERT_EQ(::chmod("Mill.dat", 0666), 0);
  ASSERT_EQ(test::SaveKilledAt("half written", "Mill.dat", TextLines(later), kNobody), 99);
  ASSERT_NE(Bytes("Mill.dat"), earlier);
  test::ChildProcess opener(
      [] {
        SetInPlaceStepHook([](std::string_view step) {
          if (step == "block put back") ::_exit(99);
        });
        ReadTextFile("Mill.dat");
        return 0;
      },
      kAnotherUser);
  ASSERT_EQ(opener.Wait(), 99);
  const std::string left = Bytes("Mill.dat");
  EXPECT_NE(left, earlier);
  EXPECT_EQ(JudgeFileBeside(left, earlier, later), KeptVerdict::Cut);
  test::ChildProcess next([earlier] { return ReadTextFile("Mill.dat").lines == TextLines(earlier) ? 0 : 1; },
                         kNobody);
  EXPECT_EQ(next.Wait(), 0);
  EXPECT_EQ(Bytes("Mill.dat"), earlier);
  EXPECT_FALSE(fs::exists("Mill.dat.corvalen-kept"));
}

// A copy of the user's own that is larger than any the program makes, headed
// as the copy of another file: passed over, before a save and after it.
TEST_F(SharedFolderOfUsers, ACopyOverTheSizeBoundIsLeftAlone) {
  Put("Mill.dat", "old one\r\nold two\r\n");
  Put("other.dat", "");
  std::string copy;
  {
    const Descriptor other(::open("other.dat", O_PATH | O_CLOEXEC));
    copy = KeptCopyHeading(other.fd, kMaxTextFileSize + 1, 0) + std::string(kMaxTextFileSize + 1, 'x');
  }
  ASSERT_LE(copy.size(), kMaxKeptCopy);
  Put("Mill.dat.corvalen-kept", copy);
  for (const char* name : {"Mill.dat", "Mill.dat.corvalen-kept"}) {
    ASSERT_EQ(::chown(name, kNobody, kNobody), 0);
    ASSERT_EQ(::chmod(name, 0600), 0);
  }
  EXPECT_EQ(ReadAs(kNobody), 1);
  EXPECT_EQ(SaveAs(kNobody, {"new"}), kSaved);
  EXPECT_EQ(ReadAs(kNobody), 2);
  EXPECT_EQ(Bytes("Mill.dat.corvalen-kept"), copy);
}

// A small ext4 file system made with 128-byte inodes, which keep no birth
// time, mounted in a folder open to all: a file made there after another is
// removed takes the removed one's inode number, and nothing tells the two
// apart by their identity.
// A folder "mnt" made here, on which a file system of its own is mounted,
// open to all: the test's current folder while it runs.
class MountedFolder : public SharedFolderOfUsers {
 protected:
  // Mounts by `command` (run here); where the system refuses, the test is
  // skipped, saying `refused`.
  void MountHere(const char* command, const char* refused) {
    mount_.emplace(command);
    if (!mount_->Mounted()) GTEST_SKIP() << refused;
  }
  void TearDown() override { mount_.reset(); }
  std::optional<test::MountedHere> mount_;
};

class FileSystemWithoutBirthTimes : public MountedFolder {
 protected:
  void SetUp() override {
    SharedFolderOfUsers::SetUp();
    if (IsSkipped()) return;
    if (std::system("truncate -s 16M ext4.img && mkfs.ext4 -q -F -I 128 ext4.img >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "mkfs.ext4 is missing or refused to make a file system";
    MountHere("mount -o loop ext4.img mnt >/dev/null 2>&1", "this machine refuses to mount a file system from a file");
  }
  void TearDown() override {
    MountedFolder::TearDown();
    std::error_code ec;
    fs::remove("ext4.img", ec);
  }
};

TEST_F(FileSystemWithoutBirthTimes, ANewFileWithTheOldInodeIsReadAsItStands) {
  Put("Mill.dat", "old one\r\nold two\r\n");
  ASSERT_EQ(::chmod("Mill.dat", 0666), 0);
  struct statx old {};
  ASSERT_EQ(::statx(AT_FDCWD, "Mill.dat", 0, STATX_INO | STATX_BTIME, &old), 0);
  ASSERT_EQ(old.stx_mask & STATX_BTIME, 0u) << "this file system keeps birth times";
  ASSERT_EQ(test::SaveKilledAt("half written", "Mill.dat", {"a new line long enough to tear"}, kNobody), 99);
  ASSERT_NE(Bytes("Mill.dat.corvalen-kept").find(" born unknown"), std::string::npos);
  // Root removes the torn file and writes a new one.
  ASSERT_EQ(::unlink("Mill.dat"), 0);
  Put("Mill.dat", "new\r\n");
  ASSERT_EQ(::chmod("Mill.dat", 0666), 0);
  struct statx made {};
  ASSERT_EQ(::statx(AT_FDCWD, "Mill.dat", 0, STATX_INO | STATX_BTIME, &made), 0);
  ASSERT_EQ(made.stx_ino, old.stx_ino) << "the new file took another inode";
  ASSERT_EQ(made.stx_mask & STATX_BTIME, 0u);
  EXPECT_EQ(ReadAs(kNobody), 2);
  EXPECT_EQ(Bytes("Mill.dat"), "new\r\n");
  EXPECT_FALSE(fs::exists("Mill.dat.corvalen-kept"));
  EXPECT_EQ(ReadAs(kAnotherUser), 2);
}

// A lock file that is a second name of another file is no lock file: the
// bytes of its waiters and the cut of its holder would go into that file.
TEST_F(SharedFolderOfUsers, ALockFileThatIsASecondNameOfAFileIsReplacedNotWritten) {
  OthersFile(0666);
  Put("notes.txt", "notes\n");
  ASSERT_EQ(::chown("notes.txt", kAnotherUser, kAnotherUser), 0);
  ASSERT_EQ(::chmod("notes.txt", 0666), 0);
  const std::string longer = "a much longer new line";
  for (const char* linked : {"Mill.dat", "notes.txt"}) {
    SCOPED_TRACE(linked);
    ASSERT_EQ(::link(linked, "Mill.dat.lock"), 0);
    // Two savers at once, so that one waits on the other.
    test::ChildProcess first([longer] { return static_cast<int>(WriteTextFile("Mill.dat", {longer})); }, kNobody);
    test::ChildProcess second([longer] { return static_cast<int>(WriteTextFile("Mill.dat", {longer})); }, kNobody);
    EXPECT_EQ(first.Wait(), kSaved);
    EXPECT_EQ(second.Wait(), kSaved);
    EXPECT_EQ(Bytes("Mill.dat"), longer + "\r\n");
    EXPECT_EQ(Bytes("notes.txt"), "notes\n");
    EXPECT_EQ(OwnerOf("Mill.dat"), (Owner{kAnotherUser, kAnotherUser, 0666}));
    struct stat st {};
    ASSERT_EQ(::stat(linked, &st), 0);
    EXPECT_EQ(st.st_nlink, 1u);
    EXPECT_FALSE(fs::exists("Mill.dat.lock"));
    fs::remove("Mill.dat.lock");
    Put("Mill.dat", "old one\r\nold two\r\n");
  }
  // Where it can't be replaced (another user's, in a sticky folder), the
  // save is refused and says why; nothing is written.
  ASSERT_EQ(::link("notes.txt", "Mill.dat.lock"), 0);
  ASSERT_EQ(::chmod(".", 01777), 0);
  test::ChildProcess refused([] {
    if (WriteTextFile("Mill.dat", {"new"}) != FileError::StaleLock) return 1;
    const std::string message = FileErrorMessage(FileError::StaleLock, "Mill.dat");
    return message.find("\"Mill.dat.lock\" of the user number 54321, which is no lock file") != std::string::npos ? 0
                                                                                                                 : 2;
  }, kNobody);
  EXPECT_EQ(refused.Wait(), 0);
  EXPECT_EQ(Bytes("Mill.dat"), "old one\r\nold two\r\n");
  EXPECT_EQ(Bytes("notes.txt"), "notes\n");
}

// --- Kills at every call of the system --------------------------------------

// Runs `body` as `uid` (with the umask `mask`) in a child process that this
// one traces, and kills it right after the `count`-th call of the system in
// `body` that `counts` takes: 1 when it was killed there, 0 when `body`
// ended before that call, -1 when the trace failed, kNoTrace where this
// machine lets no process be traced.
using test::kNoTrace;
int KilledAfterCall(int count, const std::function<void()>& body, uid_t uid, mode_t mask,
                    const std::function<bool(long)>& counts) {
  test::RoundDone();  // each traced save is a round of its test
  int calls = 0;
  const int ended = test::RunTraced(
      [&body] {
        body();
        return 0;
      },
      uid, mask,
      [&](const test::EndedCall& call) {
        return counts(call.number) && ++calls == count ? test::AfterCall::Kill : test::AfterCall::GoOn;
      });
  if (ended == test::kTracedKilled) return 1;
  if (ended == 0 || ended == kNoTrace) return ended;
  return -1;
}

// The same, killed right after the `count`-th call that changes something
// (makes, writes, sets the length of, syncs, names, removes or closes a
// file, or gives it rights).
int KilledAfterChange(int count, const std::function<void()>& body, uid_t uid, mode_t mask = 022) {
  static const std::vector<long> kChanges = {
#ifdef SYS_open
      SYS_open,   SYS_creat,     SYS_rename,   SYS_unlink,    SYS_link,
#endif
      SYS_openat, SYS_write,     SYS_pwrite64, SYS_writev,    SYS_pwritev,  SYS_ftruncate, SYS_truncate,
      SYS_fsync,  SYS_fdatasync, SYS_renameat, SYS_renameat2, SYS_unlinkat, SYS_close,     SYS_fchown,
      SYS_fchmod, SYS_fsetxattr, SYS_linkat};
  return KilledAfterCall(count, body, uid, mask, [](long number) {
    return std::find(kChanges.begin(), kChanges.end(), number) != kChanges.end();
  });
}

struct ResizingSave {
  const char* name;
  size_t earlier, later;  // the file's length before the save, and after
};
void PrintTo(const ResizingSave& c, std::ostream* os) { *os << c.name; }

class KilledAtEveryChange : public SharedFolderOfUsers, public testing::WithParamInterface<ResizingSave> {
 protected:
  void SetUp() override {
    SharedFolderOfUsers::SetUp();
    if (IsSkipped()) return;
    earlier_ = RecordsOf(GetParam().earlier, "Drill");
    later_ = RecordsOf(GetParam().later, "Ream");
  }
  // The other user's file holding `bytes`, which everyone may write.
  static void OthersFileHolding(const std::string& bytes) {
    fs::remove("Mill.dat.corvalen-kept");
    Put("Mill.dat", bytes);
    ASSERT_EQ(::chown("Mill.dat", kAnotherUser, kAnotherUser), 0);
    ASSERT_EQ(::chmod("Mill.dat", 0666), 0);
  }
  // The file as its owner opens it next: 1 for the earlier lines and 2 for
  // the new, where the file then holds them and no kept copy stays; 0 for
  // anything else.
  int OpenedByItsOwner() const {
    const std::vector<std::string> earlier = TextLines(earlier_), later = TextLines(later_);
    test::ChildProcess owner(
        [earlier, later] {
          const TextFile read = ReadTextFile("Mill.dat");
          return read.lines == earlier ? 1 : read.lines == later ? 2 : 0;
        },
        kAnotherUser);
    const int read = owner.Wait();
    if (read == 1 && Bytes("Mill.dat") != earlier_) return 0;
    if (read == 2 && Bytes("Mill.dat") != later_) return 0;
    return fs::exists("Mill.dat.corvalen-kept") ? 0 : read;
  }
  std::string earlier_, later_;
};

// A save into another user's file killed right after each call of the
// system that changes something, from its lock to its end: the next open
// reads the earlier or the new bytes whole, and the file holds them.
TEST_P(KilledAtEveryChange, TheSaveLeavesTheEarlierOrTheNewFileWhole) {
  const std::vector<std::string> lines = TextLines(later_);
  int kills = 0;
  for (int count = 1;; ++count) {
    SCOPED_TRACE("killed after change " + std::to_string(count));
    OthersFileHolding(earlier_);
    if (HasFatalFailure()) return;
    const int killed = KilledAfterChange(count, [&lines] { WriteTextFile("Mill.dat", lines); }, kNobody);
    if (killed == kNoTrace) GTEST_SKIP() << "this machine lets no process be traced";
    ASSERT_NE(killed, -1) << "the save could not be traced";
    if (killed == 0) break;
    ++kills;
    const int read = OpenedByItsOwner();
    EXPECT_TRUE(read == 1 || read == 2) << read;
  }
  // The save's own steps at least: its copy made, given its rights,
  // written, synced, closed, named and its folder synced; the file written
  // in two pieces, its length set, synced and closed; the copy removed and
  // the folder synced.
  EXPECT_GE(kills, 22);
}

// A cut whose pages reached the disk out of order (a power cut after the
// save was killed with the new bytes written: the first block still the
// earlier one), then the put-back by the next open killed after each
// change: the open after it puts the earlier bytes back whole.
TEST_P(KilledAtEveryChange, ThePutBackLeavesWhatTheNextOpenPutsBack) {
  int kills = 0;
  for (int count = 1;; ++count) {
    SCOPED_TRACE("put-back killed after change " + std::to_string(count));
    OthersFileHolding(earlier_);
    if (HasFatalFailure()) return;
    ASSERT_EQ(test::SaveKilledAt("written", "Mill.dat", TextLines(later_), kNobody), 99);
    {
      const int fd = ::open("Mill.dat", O_WRONLY);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(::pwrite(fd, earlier_.data(), kKeptBlock, 0), static_cast<ssize_t>(kKeptBlock));
      ::close(fd);
    }
    ASSERT_EQ(JudgeFileBeside(Bytes("Mill.dat"), earlier_, later_), KeptVerdict::Cut);
    const int killed = KilledAfterChange(count, [] { ReadTextFile("Mill.dat"); }, kAnotherUser);
    if (killed == kNoTrace) GTEST_SKIP() << "this machine lets no process be traced";
    ASSERT_NE(killed, -1) << "the open could not be traced";
    if (killed == 0) break;
    ++kills;
    EXPECT_EQ(OpenedByItsOwner(), 1);
  }
  EXPECT_GT(kills, 3);
}

INSTANTIATE_TEST_SUITE_P(Writer, KilledAtEveryChange,
                         testing::Values(ResizingSave{"Shrinking", 20758, 10179},
                                         ResizingSave{"Growing", 13275, 21173},
                                         ResizingSave{"GrowingPastItsFirstPiece", 5000, 21173}),
                         [](const testing::TestParamInfo<ResizingSave>& info) { return std::string(info.param.name); });

// A save within one block that grows the file, and one that shrinks it,
// killed after each change: root opens it next, and has the earlier or the
// new lines, the file holding them.
TEST_F(SharedFolderOfUsers, ASaveWithinABlockKilledAtEveryChangeLeavesAWholeFile) {
  for (const std::vector<std::string>& lines :
       {std::vector<std::string>{"a new line longer than both old ones"}, std::vector<std::string>{"new"}}) {
    for (int count = 1;; ++count) {
      SCOPED_TRACE(lines.front() + ", killed after change " + std::to_string(count));
      fs::remove("Mill.dat.corvalen-kept");
      OthersFile(0666);
      const int killed = KilledAfterChange(count, [&lines] { WriteTextFile("Mill.dat", lines); }, kNobody);
      if (killed == kNoTrace) GTEST_SKIP() << "this machine lets no process be traced";
      ASSERT_NE(killed, -1);
      if (killed == 0) break;
      const TextFile read = ReadTextFile("Mill.dat");
      EXPECT_TRUE(read.lines == lines || read.lines == (std::vector<std::string>{"old one", "old two"}));
      EXPECT_EQ(Bytes("Mill.dat"), TextFileBytes(read.lines));
      EXPECT_FALSE(fs::exists("Mill.dat.corvalen-kept"));
    }
  }
}

// A save that meets another user's lock file that no one holds (one that
// user, who may write the file, made under a private umask), and replaces
// it, killed right after each call of the system that changes something:
// its scratch files, and the other user's lock file that the kill left
// under a scratch name, are gone once its user and then the other user
// have saved the file a minute later. Only the lock file the killed save
// put in the other's place may stay, which later saves take.
TEST_F(SharedFolderOfUsers, AReplaceOfAStaleLockFileKilledAtEveryChangeLeavesNothingForGood) {
  int kills = 0;
  for (int count = 1;; ++count) {
    SCOPED_TRACE("killed after change " + std::to_string(count));
    for (const auto& entry : fs::directory_iterator(".")) fs::remove(entry.path());
    Put("Mill.dat", "old one\r\nold two\r\n");
    ASSERT_EQ(::chown("Mill.dat", kNobody, kNobody), 0);
    ASSERT_EQ(::chmod("Mill.dat", 0666), 0);
    Put("Mill.dat.lock", "");
    ASSERT_EQ(::chown("Mill.dat.lock", kAnotherUser, kAnotherUser), 0);
    ASSERT_EQ(::chmod("Mill.dat.lock", 0600), 0);
    const int killed = KilledAfterChange(count, [] { WriteTextFile("Mill.dat", {"new"}); }, kNobody);
    if (killed == kNoTrace) GTEST_SKIP() << "this machine lets no process be traced";
    ASSERT_NE(killed, -1) << "the save could not be traced";
    if (killed == 0) break;
    ++kills;
    // A minute later.
    for (const auto& entry : fs::directory_iterator(".")) {
      if (entry.path().extension() != ".tmp") continue;
      const struct timespec before[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 120, 0}};
      ASSERT_EQ(::utimensat(AT_FDCWD, entry.path().c_str(), before, AT_SYMLINK_NOFOLLOW), 0);
    }
    EXPECT_EQ(SaveAs(kNobody, {"new"}), kSaved);
    EXPECT_EQ(SaveAs(kAnotherUser, {"newer"}), kSaved);
    EXPECT_EQ(Bytes("Mill.dat"), "newer\r\n");
    std::vector<std::string> left = Others("Mill.dat");
    std::erase_if(left, [](const std::string& name) {
      return name == "Mill.dat.lock" && OwnerOf(name).uid == kNobody;
    });
    EXPECT_TRUE(left.empty()) << left.front() << " of " << OwnerOf(left.front()).uid;
  }
  // The replace's own steps at least: the fresh lock file made and given its
  // mode, the two exchanged, the stale one removed.
  EXPECT_GE(kills, 4);
}

// --- A lock file while its maker makes it ----------------------------------

// From now on, in this process and every thread and process it starts, a
// rename that asks the system for more than a plain rename (renameat2 with
// flags: no replace, an exchange) is refused as a file system that knows no
// such rename refuses it (EINVAL): an older ZFS, say. False where the
// system refused the filter.
bool RefuseRenamesWithFlags() {
#if defined(__NR_renameat2) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  // The flags are the fifth argument; their low word tells.
  constexpr __u32 kFlags = static_cast<__u32>(offsetof(struct seccomp_data, args) + 4 * sizeof(__u64));
  struct sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, static_cast<__u32>(offsetof(struct seccomp_data, nr))),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<__u32>(__NR_renameat2), 0, 3),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, kFlags),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, 0, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EINVAL),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  const struct sock_fprog program = {static_cast<unsigned short>(std::size(filter)), filter};
  return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
#else
  return false;
#endif
}

// The folder of a group, and its file system.
struct GroupFolder {
  const char* name;
  mode_t mode;                  // sticky 3775, where no one may replace another's file; 2775; 1733, which
                                // users may add to but not list
  bool renamesRefused = false;  // the file system knows no rename with flags (RefuseRenamesWithFlags)
};
void PrintTo(const GroupFolder& c, std::ostream* os) { *os << c.name; }

// Two users of the shop's group, both with the private umask 077, save the
// group's Mill.dat (nobody's, 0664) in the group's folder.
class GroupWritersOfAPrivateUmask : public SharedFolderOfUsers, public testing::WithParamInterface<GroupFolder> {
 protected:
  void SetUp() override {
    SharedFolderOfUsers::SetUp();
    if (IsSkipped()) return;
    if (GetParam().renamesRefused) {
      test::ChildProcess probe([] { return RefuseRenamesWithFlags() ? 0 : 1; }, 0);
      if (probe.Wait() != 0) GTEST_SKIP() << "this machine refuses a filter of the calls of the system";
    }
    Fresh();
  }
  // The folder holding Mill.dat alone, as it first was.
  static void Fresh() {
    for (const auto& entry : fs::directory_iterator(".")) fs::remove(entry.path());
    ASSERT_EQ(::chown(".", 0, kShopGroup), 0);
    ASSERT_EQ(::chmod(".", GetParam().mode), 0);
    Put("Mill.dat", "old one\r\nold two\r\n");
    ASSERT_EQ(::chown("Mill.dat", kNobody, kShopGroup), 0);
    ASSERT_EQ(::chmod("Mill.dat", 0664), 0);
  }
  // `uid` becomes a member of the group on the folder's file system: 0, or
  // 125 where it could not.
  static int BecomeMember(uid_t uid) {
    const gid_t group = kShopGroup;
    if (::setgroups(1, &group) != 0 || ::setresgid(uid, uid, uid) != 0 || ::setresuid(uid, uid, uid) != 0) return 125;
    return GetParam().renamesRefused && !RefuseRenamesWithFlags() ? 125 : 0;
  }
  // nobody's save, in a process that this one traces: `afterCall` is
  // called as each of its calls of the system ends.
  static int NobodysSave(const std::function<test::AfterCall(const test::EndedCall&)>& afterCall) {
    test::RoundDone();
    return test::RunTraced(
        [] {
          if (BecomeMember(kNobody) != 0) return 125;
          return static_cast<int>(WriteTextFile("Mill.dat", {"nobody's"}));
        },
        0, 077, afterCall);
  }
  static int SaveOf(uid_t uid, const char* line) {
    test::RoundDone();  // each save is a round of its test
    test::ChildProcess saver(
        [uid, line] {
          if (BecomeMember(uid) != 0) return 125;
          return static_cast<int>(WriteTextFile("Mill.dat", {line}));
        },
        0, 077);
    return saver.Wait();
  }
  // The scratch file of a lock file that a save made and has not named yet.
  static bool ALockScratchFileStands() {
    return std::ranges::any_of(fs::directory_iterator("."), [](const fs::directory_entry& entry) {
      const std::string name = entry.path().filename().string();
      return name.starts_with("Mill.dat.lock.") && name.ends_with(".tmp");
    });
  }
  // The scratch files here backdated two minutes: a minute later.
  static void AMinuteLater() {
    for (const auto& entry : fs::directory_iterator(".")) {
      if (entry.path().extension() != ".tmp") continue;
      const struct timespec before[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 120, 0}};
      ASSERT_EQ(::utimensat(AT_FDCWD, entry.path().c_str(), before, AT_SYMLINK_NOFOLLOW), 0);
    }
  }
};

// nobody's save is held after each call of the system until it holds the
// file's lock, while the other user saves: the other's save is done every
// time, never refused for a lock file no one holds; then nobody's save is
// done too.
TEST_P(GroupWritersOfAPrivateUmask, ASaveMeetingALockFileBeingMadeIsDone) {
  std::vector<std::string> refused;  // the calls after which the other's save was not done, and its error
  int held = 0;
  bool holds = false;
  const int saved = NobodysSave([&](const test::EndedCall&) {
    if (holds || (holds = AWriterHoldsTheLock("Mill.dat"))) return test::AfterCall::GoOn;
    ++held;
    if (const int other = SaveOf(kAnotherUser, "the other's"); other != kSaved)
      refused.push_back(std::to_string(held) + ": " + std::to_string(other));
    return test::AfterCall::GoOn;
  });
  if (saved == test::kNoTrace) GTEST_SKIP() << "this machine lets no process be traced";
  EXPECT_EQ(saved, kSaved);
  EXPECT_TRUE(holds) << "nobody's save was never seen holding the lock";
  // The save's own calls before it holds the lock: its lock file looked
  // for, made and locked among them.
  EXPECT_GE(held, 4);
  EXPECT_EQ(refused, std::vector<std::string>{}) << "of " << held << " saves held by a save making its lock file";
  EXPECT_EQ(Bytes("Mill.dat"), "nobody's\r\n");
  EXPECT_EQ(Others("Mill.dat"), std::vector<std::string>{});
}

// nobody's save killed right after each call of the system until it holds
// the file's lock: the other user's save is done, and so are nobody's next
// saves. What the kill left goes with nobody's save a minute later: at most
// a lock file stays, which every user may open, and later saves take.
TEST_P(GroupWritersOfAPrivateUmask, ASaveKilledMakingItsLockFileLeavesNothingInTheWay) {
  int window = 0;
  bool holds = false;
  const int first = NobodysSave([&](const test::EndedCall&) {
    if (!holds && !(holds = AWriterHoldsTheLock("Mill.dat"))) ++window;
    return test::AfterCall::GoOn;
  });
  if (first == test::kNoTrace) GTEST_SKIP() << "this machine lets no process be traced";
  ASSERT_EQ(first, kSaved);
  ASSERT_GE(window, 4);
  for (int count = 1; count <= window; ++count) {
    SCOPED_TRACE("killed after call " + std::to_string(count));
    Fresh();
    if (HasFatalFailure()) return;
    int calls = 0;
    const int killed = NobodysSave([&](const test::EndedCall&) {
      return ++calls == count ? test::AfterCall::Kill : test::AfterCall::GoOn;
    });
    ASSERT_EQ(killed, test::kTracedKilled);
    EXPECT_EQ(SaveOf(kAnotherUser, "the other's"), kSaved);
    EXPECT_EQ(SaveOf(kNobody, "nobody's"), kSaved);
    ASSERT_NO_FATAL_FAILURE(AMinuteLater());
    EXPECT_EQ(SaveOf(kNobody, "nobody's again"), kSaved);
    EXPECT_EQ(SaveOf(kAnotherUser, "the other's again"), kSaved);
    EXPECT_EQ(Bytes("Mill.dat"), "the other's again\r\n");
    std::vector<std::string> left = Others("Mill.dat");
    std::erase_if(left, [](const std::string& name) {
      return name == "Mill.dat.lock" && (OwnerOf(name).mode & 0666) == 0666;
    });
    EXPECT_EQ(left, std::vector<std::string>{});
  }
}

// nobody's save stands still between its lock file's scratch file and its
// rename for over a minute, and nobody's next save takes that scratch file
// for one a killed save left, and removes it; then the other user saves
// after each call of the system of the first save until it holds the lock:
// every save is done, never refused for a lock file no one holds.
TEST_P(GroupWritersOfAPrivateUmask, ASaveWhoseLockScratchFileWasRemovedMeanwhileIsDone) {
  bool stoodStill = false;
  bool holds = false;
  int nobodysNext = -1;
  std::vector<std::string> refused;  // the calls after which the other's save was not done, and its error
  int held = 0;
  const int saved = NobodysSave([&](const test::EndedCall&) {
    if (holds || (holds = AWriterHoldsTheLock("Mill.dat"))) return test::AfterCall::GoOn;
    if (!stoodStill) {
      if (!ALockScratchFileStands()) return test::AfterCall::GoOn;
      stoodStill = true;
      AMinuteLater();
      nobodysNext = SaveOf(kNobody, "nobody's next");
      return test::AfterCall::GoOn;
    }
    ++held;
    if (const int other = SaveOf(kAnotherUser, "the other's"); other != kSaved)
      refused.push_back(std::to_string(held) + ": " + std::to_string(other));
    return test::AfterCall::GoOn;
  });
  if (saved == test::kNoTrace) GTEST_SKIP() << "this machine lets no process be traced";
  ASSERT_TRUE(stoodStill) << "no scratch file of a lock file was seen";
  EXPECT_EQ(nobodysNext, kSaved);
  EXPECT_EQ(saved, kSaved);
  EXPECT_TRUE(holds);
  EXPECT_EQ(refused, std::vector<std::string>{}) << "of " << held << " saves";
  EXPECT_EQ(Bytes("Mill.dat"), "nobody's\r\n");
  EXPECT_EQ(Others("Mill.dat"), std::vector<std::string>{});
}

// A lock file of nobody's that the group can't open (made by hand under
// the umask 077, say), taken by nobody's save: the other user's save is
// done after it.
TEST_P(GroupWritersOfAPrivateUmask, AUsersOwnLockFileShutToTheGroupIsOpenedToItAsItIsTaken) {
  Put("Mill.dat.lock", "");
  ASSERT_EQ(::chown("Mill.dat.lock", kNobody, kNobody), 0);
  ASSERT_EQ(::chmod("Mill.dat.lock", 0600), 0);
  EXPECT_EQ(SaveOf(kNobody, "nobody's"), kSaved);
  EXPECT_EQ(SaveOf(kAnotherUser, "the other's"), kSaved);
  EXPECT_EQ(Bytes("Mill.dat"), "the other's\r\n");
}

// A lock file of nobody's that no one may open (made by hand with mode
// 0000): nobody's save, which can't open it either, puts a fresh one in its
// place and is done, in a folder users may add to but not list too. Where
// the file system can't exchange two names, it can't be replaced: the save
// is refused, and the file and the lock file are left as they were.
TEST_P(GroupWritersOfAPrivateUmask, AUsersOwnLockFileNoOneMayOpenGivesWayToTheirSave) {
  Put("Mill.dat.lock", "");
  ASSERT_EQ(::chown("Mill.dat.lock", kNobody, kNobody), 0);
  ASSERT_EQ(::chmod("Mill.dat.lock", 0), 0);
  const int saved = SaveOf(kNobody, "nobody's");
  if (GetParam().renamesRefused) {
    EXPECT_EQ(saved, static_cast<int>(FileError::StaleLock));
    EXPECT_EQ(Bytes("Mill.dat"), "old one\r\nold two\r\n");
    EXPECT_EQ(Others("Mill.dat"), std::vector<std::string>{"Mill.dat.lock"});
    return;
  }
  EXPECT_EQ(saved, kSaved);
  EXPECT_EQ(Bytes("Mill.dat"), "nobody's\r\n");
  EXPECT_EQ(Others("Mill.dat"), std::vector<std::string>{});
}

// nobody's save replaces a stale lock file of theirs by an exchange with a
// fresh one that it makes under a scratch name; where the file system
// refuses the exchange, it removes that file again. Meanwhile the other user,
// who may write the folder (one without the sticky bit), has put a file of
// theirs at that scratch name: it stays, theirs and whole.
TEST_P(GroupWritersOfAPrivateUmask, WhatAnotherPutsAtAReplacesScratchNameStays) {
  if (!GetParam().renamesRefused || (GetParam().mode & S_ISVTX) != 0)
    GTEST_SKIP() << "only where the exchange is refused, and the other user may rename over nobody's file";
  Put("Mill.dat.lock", "");
  ASSERT_EQ(::chown("Mill.dat.lock", kNobody, kNobody), 0);
  ASSERT_EQ(::chmod("Mill.dat.lock", 0), 0);
  std::string planted;  // the scratch name the other user's file took
  const int saved = NobodysSave([&](const test::EndedCall& call) {
    const std::string name = call.number == SYS_openat && call.returned >= 0 && (call.args[2] & O_CREAT) != 0
                                 ? fs::path(test::NameOfCall(call, 1)).filename().string()
                                 : std::string();
    if (planted.empty() && name.starts_with("Mill.dat.lock.") && name.ends_with(".tmp")) {
      test::ChildProcess other(
          [&name] {
            if (BecomeMember(kAnotherUser) != 0) return 125;
            Put("theirs", "the other's own\n");
            return ::rename("theirs", name.c_str()) == 0 ? 0 : 1;
          },
          0, 022);
      if (other.Wait() == 0) planted = name;
    }
    return test::AfterCall::GoOn;
  });
  if (saved == test::kNoTrace) GTEST_SKIP() << "this machine lets no process be traced";
  ASSERT_FALSE(planted.empty()) << "no scratch file of a replace was seen made, or the other could not rename";
  EXPECT_EQ(saved, static_cast<int>(FileError::StaleLock));
  EXPECT_EQ(Bytes(planted), "the other's own\n");
  struct stat theirs {};
  ASSERT_EQ(::lstat(planted.c_str(), &theirs), 0);
  EXPECT_EQ(theirs.st_uid, kAnotherUser);
  EXPECT_EQ(Bytes("Mill.dat"), "old one\r\nold two\r\n");
}

INSTANTIATE_TEST_SUITE_P(Writer, GroupWritersOfAPrivateUmask,
                         testing::Values(GroupFolder{"InAStickyFolder", 03775}, GroupFolder{"InAGroupFolder", 02775},
                                         GroupFolder{"InAFolderUsersMayAddToButNotList", 01733},
                                         GroupFolder{"InAStickyFolderOfAFileSystemThatRenamesPlainly", 03775, true},
                                         GroupFolder{"InAGroupFolderOfAFileSystemThatRenamesPlainly", 02775, true},
                                         GroupFolder{"InAFolderUsersMayAddToOfAFileSystemThatRenamesPlainly", 01733,
                                                     true}),
                         [](const testing::TestParamInfo<GroupFolder>& info) { return std::string(info.param.name); });

// What the daemon, who may write the folder but not Mill.dat, puts in the
// place of nobody's new lock file while it still has its scratch name:
// made by `plant` (as the daemon, in the folder, at the name `at`);
// `lockStands`: a lock file of the daemon's stands at the lock file's name
// by then, so that the new one can't be given that name.
struct PlantedScratch {
  const char* name;
  std::function<bool(const std::string& at)> plant;
  bool lockStands = false;
  FileError saved = FileError::None;
};
void PrintTo(const PlantedScratch& c, std::ostream* os) { *os << c.name; }

// The daemon's file "theirs.txt" put at `at` under another name: as a
// second name of it (`linked`), or renamed there.
bool PutTheirs(const std::string& at, bool linked) {
  const std::string made = "theirs.new";
  if (linked ? ::link("theirs.txt", made.c_str()) != 0 : ::rename("theirs.txt", made.c_str()) != 0) return false;
  return ::rename(made.c_str(), at.c_str()) == 0;
}

class PlantedAtTheLockFilesScratchName : public SharedFolderOfUsers,
                                         public testing::WithParamInterface<PlantedScratch> {};

// nobody's save into their own Mill.dat, in a folder every user may write,
// meets the daemon's file, a second name of it, a pipe or a folder in the
// place of its new lock file's scratch name, put there right after it was
// made: the daemon's file is never written, nothing is waited on, and the
// save is done or refused with a message that tells what stands in its
// lock file's place. A scratch name that bears no file of the save's own
// keeps what bears it.
TEST_P(PlantedAtTheLockFilesScratchName, IsNeverWrittenNorRemoved) {
  const PlantedScratch& c = GetParam();
  Put("Mill.dat", "old one\r\nold two\r\n");
  ASSERT_EQ(::chown("Mill.dat", kNobody, kNobody), 0);
  ASSERT_EQ(::chmod("Mill.dat", 0644), 0);
  Put("theirs.txt", "theirs\n");
  ASSERT_EQ(::chown("theirs.txt", test::kDaemon, test::kDaemon), 0);
  // The test keeps the daemon's file open, to read it wherever it went.
  const int theirs = ::open("theirs.txt", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(theirs, 0);
  std::string planted;
  const int saved = test::RunTraced(
      [] { return static_cast<int>(WriteTextFile("Mill.dat", {"new"})); }, kNobody, 022,
      [&](const test::EndedCall& call) {
        if (!planted.empty() || call.number != SYS_openat || !(call.args[2] & O_CREAT) || call.returned < 0)
          return test::AfterCall::GoOn;
        for (const auto& entry : fs::directory_iterator("."))
          if (const std::string name = entry.path().filename(); name.starts_with("Mill.dat.lock.")) planted = name;
        if (planted.empty()) return test::AfterCall::GoOn;
        test::ChildProcess daemon(
            [&c, &planted] {
              if (c.lockStands) Put("Mill.dat.lock", "");
              return c.plant(planted) ? 0 : 1;
            },
            test::kDaemon);
        EXPECT_EQ(daemon.Wait(), 0) << "the daemon could not put it there";
        return test::AfterCall::GoOn;
      });
  if (saved == test::kNoTrace) GTEST_SKIP() << "this machine lets no process be traced";
  ASSERT_FALSE(planted.empty()) << "the save made no scratch file for its lock file";
  EXPECT_EQ(saved, static_cast<int>(c.saved));
  if (c.saved != FileError::None) {
    EXPECT_EQ(SaveErrorMessage(c.saved, "Mill.dat"),
              "The file \"Mill.dat\" was not written: a folder \"Mill.dat.lock\" of the user \"daemon\" stands where "
              "its lock file belongs; it has to be removed. Any earlier file of that name is unchanged.");
  }
  EXPECT_EQ(Bytes("Mill.dat"), c.saved == FileError::None ? "new\r\n" : "old one\r\nold two\r\n");
  char read[16] = {};
  EXPECT_EQ(::pread(theirs, read, sizeof read, 0), 7);
  EXPECT_EQ(std::string(read), "theirs\n");
  ::close(theirs);
  if (c.lockStands) {
    EXPECT_EQ(OwnerOf(planted).uid, test::kDaemon) << planted << " removed";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Writer, PlantedAtTheLockFilesScratchName,
    testing::Values(PlantedScratch{"TheirFile", [](const std::string& at) { return PutTheirs(at, false); }},
                    PlantedScratch{"ASecondNameOfTheirFile", [](const std::string& at) { return PutTheirs(at, true); }},
                    PlantedScratch{"APipe",
                                   [](const std::string& at) {
                                     return ::mkfifo("pipe.new", 0666) == 0 && ::rename("pipe.new", at.c_str()) == 0;
                                   }},
                    PlantedScratch{"AFolder",
                                   [](const std::string& at) {
                                     return ::unlink(at.c_str()) == 0 && ::mkdir("folder.new", 0777) == 0 &&
                                            ::rename("folder.new", at.c_str()) == 0;
                                   },
                                   false, FileError::StaleLock},
                    PlantedScratch{"TheirFileWhereTheirLockFileStands",
                                   [](const std::string& at) { return PutTheirs(at, false); }, true}),
    [](const testing::TestParamInfo<PlantedScratch>& info) { return std::string(info.param.name); });

// What stands beforehand at nobody's own scratch name for a lock file (the
// name a save of theirs takes each time, so that a killed save's scratch
// file is found again where the folder can't be listed), two minutes old:
// the daemon's file, pipe or folder, or a second name of a file of nobody's.
// nobody's saves are done, in a folder every user may write and in one
// users may add to but not list, and what stands there stays, unwritten.
TEST_F(SharedFolderOfUsers, WhatStandsAtTheUsersOwnLockScratchNameStaysAndTheSavesAreDone) {
  // nobody's own scratch name, as nobody's first save makes its lock file.
  Put("Mill.dat", "old\r\n");
  ASSERT_EQ(::chown("Mill.dat", kNobody, kNobody), 0);
  std::string own;
  const int first =
      test::RunTraced([] { return static_cast<int>(WriteTextFile("Mill.dat", {"first"})); }, kNobody, 022,
                      [&](const test::EndedCall& call) {
                        if (!own.empty() || call.number != SYS_openat || !(call.args[2] & O_CREAT) || call.returned < 0)
                          return test::AfterCall::GoOn;
                        for (const auto& entry : fs::directory_iterator("."))
                          if (const std::string name = entry.path().filename(); name.starts_with("Mill.dat.lock."))
                            own = name;
                        return test::AfterCall::GoOn;
                      });
  if (first == test::kNoTrace) GTEST_SKIP() << "this machine lets no process be traced";
  ASSERT_EQ(first, kSaved);
  ASSERT_FALSE(own.empty()) << "the save made no scratch file for its lock file";

  struct Planted {
    const char* name;
    uid_t by;  // who puts it there
    std::function<bool(const std::string& at)> plant;
  };
  const Planted planted[] = {
      {"the daemon's file", test::kDaemon,
       [](const std::string& at) {
         Put(at, "theirs\n");
         return Bytes(at) == "theirs\n";
       }},
      {"the daemon's pipe", test::kDaemon, [](const std::string& at) { return ::mkfifo(at.c_str(), 0666) == 0; }},
      {"the daemon's folder", test::kDaemon, [](const std::string& at) { return ::mkdir(at.c_str(), 0777) == 0; }},
      {"a second name of nobody's notes", 0,
       [](const std::string& at) { return ::link("notes.txt", at.c_str()) == 0; }},
  };
  for (const mode_t folder : {01777, 01733}) {
    for (const Planted& p : planted) {
      SCOPED_TRACE(std::string(p.name) + (folder == 01733 ? ", in a folder users may not list" : ""));
      for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
      ASSERT_EQ(::chmod(".", folder), 0);
      Put("Mill.dat", "old\r\n");
      Put("notes.txt", "notes\n");
      for (const char* name : {"Mill.dat", "notes.txt"}) ASSERT_EQ(::chown(name, kNobody, kNobody), 0);
      test::ChildProcess planter([&p, &own] { return p.plant(own) ? 0 : 1; }, p.by);
      ASSERT_EQ(planter.Wait(), 0) << "it could not be put there";
      const struct timespec before[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 120, 0}};
      ASSERT_EQ(::utimensat(AT_FDCWD, own.c_str(), before, AT_SYMLINK_NOFOLLOW), 0);
      struct stat was {};
      ASSERT_EQ(::lstat(own.c_str(), &was), 0);

      EXPECT_EQ(SaveAs(kNobody, {"new"}), kSaved);
      EXPECT_EQ(SaveAs(kNobody, {"newer"}), kSaved);
      EXPECT_EQ(Bytes("Mill.dat"), "newer\r\n");
      struct stat is {};
      ASSERT_EQ(::lstat(own.c_str(), &is), 0) << "it was removed";
      EXPECT_TRUE(SameFile(is, was)) << "another file bears its name";
      EXPECT_EQ(is.st_size, was.st_size);
      if (S_ISREG(is.st_mode)) {
        EXPECT_EQ(Bytes(own), p.by == 0 ? "notes\n" : "theirs\n");
      }
      std::vector<std::string> left = Others("Mill.dat");
      std::sort(left.begin(), left.end());
      EXPECT_EQ(left, (std::vector<std::string>{own, "notes.txt"}));
    }
  }
}

// --- A read while another user's save writes into the file ------------------

// The owner opens the file while nobody's save writes into it: its read
// falls at a step of the save, and the save then runs to its end before the
// open looks for a kept copy. The open has the earlier or the new bytes
// whole, never a file torn in two.
TEST_F(SharedFolderOfUsers, AReadWhileASaveWritesIntoTheFileIsWhole) {
  const std::string earlier = RecordsOf(9000, "Drill"), later = RecordsOf(9000, "Ream");
  for (const char* step : {"kept", "half written", "written"}) {
    SCOPED_TRACE(step);
    Put("Mill.dat", earlier);
    ASSERT_EQ(::chown("Mill.dat", kAnotherUser, kAnotherUser), 0);
    ASSERT_EQ(::chmod("Mill.dat", 0666), 0);
    test::Signal atStep, goOn, saved;
    test::ChildProcess saver(
        [&, step] {
          SetInPlaceStepHook([&, step](std::string_view at) {
            if (at != step) return;
            atStep.Say('s');
            goOn.Hear();
          });
          const bool ok = WriteTextFile("Mill.dat", TextLines(later)) == FileError::None;
          saved.Say('d');
          return ok ? 0 : 1;
        },
        kNobody);
    ASSERT_EQ(atStep.Hear(), 's');
    test::ChildProcess owner(
        [&] {
          bool held = false;
          SetInPlaceStepHook([&](std::string_view at) {
            if (at != "read" || held) return;
            held = true;
            goOn.Say('g');
            saved.Hear();
          });
          const TextFile read = ReadTextFile("Mill.dat");
          return read.lines == TextLines(earlier) ? 1 : read.lines == TextLines(later) ? 2 : 0;
        },
        kAnotherUser);
    const int read = owner.Wait();
    EXPECT_TRUE(read == 1 || read == 2) << read;
    EXPECT_EQ(saver.Wait(), 0);
    EXPECT_TRUE(Bytes("Mill.dat") == later);
  }
}

// --- Reads through another user's link --------------------------------------

// `uid` (nobody where none is given) saves `name` over and over, one text
// and then the other, each save that writes into the file itself dwelling a
// moment between its two pieces, until this goes. Where `done` is given,
// each save done is counted there.
std::unique_ptr<test::ChildProcess> SavingOverAndOver(std::string name, std::string one, std::string other,
                                                      uid_t uid = kNobody, test::Progress* done = nullptr) {
  return std::make_unique<test::ChildProcess>(
      [name, one, other, done] {
        SetInPlaceStepHook([](std::string_view at) {
          if (at == "half written") std::this_thread::sleep_for(std::chrono::milliseconds(2));
        });
        for (int i = 0;; ++i)
          if (WriteTextFile(name, TextLines(i % 2 ? one : other)) == FileError::None && done) done->Step();
        return 0;
      },
      uid);
}

// `uid` reads `name` `reads` times, each read slowed between its read of the
// file and its look beside it, and counts each in `done`. Its exit code: the
// reads that had neither text whole and said nothing (at most 99); 100 where
// none was whole, 200 and the error where one failed. Where `missing` is
// given, a read told that the file does not exist is counted there, and the
// reads go on.
std::unique_ptr<test::ChildProcess> ReadingOverAndOver(std::string name, uid_t uid, int reads, std::string one,
                                                       std::string other, test::Progress& done,
                                                       test::Progress* missing = nullptr) {
  return std::make_unique<test::ChildProcess>(
      [name, reads, one, other, &done, missing] {
        SetFileLockWait(std::chrono::milliseconds(50));
        SetInPlaceStepHook([](std::string_view at) {
          if (at == "read") std::this_thread::sleep_for(std::chrono::microseconds(500));
        });
        int whole = 0, unsaid = 0;
        for (int i = 0; i < reads; ++i) {
          const TextFile read = ReadTextFile(name);
          if (read.error == FileError::Missing && missing) {
            missing->Step();
            done.Step();
            continue;
          }
          if (!read.ok()) return 200 + static_cast<int>(read.error);
          if (read.lines == TextLines(one) || read.lines == TextLines(other))
            ++whole;
          else if (!read.mayBeTorn)
            ++unsaid;
          done.Step();
        }
        return whole == 0 ? 100 : std::min(unsaid, 99);
      },
      uid);
}

// nobody saves `saved` over and over, one text and then the other
// (SavingOverAndOver), while the third user reads `read` 400 times
// (ReadingOverAndOver): the reader's exit code (-1 where no read ended for a
// minute); the saver is killed once the reads are done.
int ThirdUsersReadsWhileSaving(const std::string& saved, const std::string& read, const std::string& one,
                               const std::string& other) {
  const auto saver = SavingOverAndOver(saved, one, other);
  test::Progress reads;
  const auto reader = ReadingOverAndOver(read, kThirdUser, 400, one, other, reads);
  const int code = reader->Wait(reads);
  if (code == -1) ADD_FAILURE() << "no read ended for a minute, after " << reads.Rounds();
  if (!saver->KillRunning()) ADD_FAILURE() << "the saves ended before the reads did";
  return code;
}

// Nobody's link Mill.dat in the shared folder, to data/Mill.dat: a file of
// the other user's that nobody may write (a member of its group) and the
// third user may only read. The link is nobody's: its owner and the third
// user would not save through it, but they open what it leads to.
class LinkOfAnotherUser : public SharedFolderOfUsers {
 protected:
  void SetUp() override {
    SharedFolderOfUsers::SetUp();
    if (IsSkipped()) return;
    fs::create_directory("data");
    fs::permissions("data", fs::perms(0777));
    fs::create_symlink("data/Mill.dat", "Mill.dat");
    ASSERT_EQ(::lchown("Mill.dat", kNobody, kNobody), 0);
  }
  static void Holding(const std::string& bytes) {
    Put("data/Mill.dat", bytes);
    ASSERT_EQ(::chown("data/Mill.dat", kAnotherUser, kNobody), 0);
    ASSERT_EQ(::chmod("data/Mill.dat", 0664), 0);
  }
};

// Nobody saves through the link over and over, one text and then the other,
// each save dwelling a moment between its two pieces. The owner and the
// third user read through the link meanwhile, each read slowed between its
// read of the file and its look beside it: every read has the one text or
// the other whole, or says the file may be torn.
TEST_F(LinkOfAnotherUser, ReadsRacingSavesThroughItAreWholeOrSaidToBeTorn) {
  const std::string drilling = RecordsOf(20000, "Drill"), reaming = RecordsOf(20000, "Ream");
  Holding(drilling);
  const auto saver = SavingOverAndOver("Mill.dat", drilling, reaming);
  test::Progress ownersReads, thirdUsersReads;
  const auto owner = ReadingOverAndOver("Mill.dat", kAnotherUser, 300, drilling, reaming, ownersReads);
  const auto readOnly = ReadingOverAndOver("Mill.dat", kThirdUser, 300, drilling, reaming, thirdUsersReads);
  EXPECT_EQ(owner->Wait(ownersReads), 0)
      << "the owner's reads torn without a word (-1: no read ended for a minute, after " << ownersReads.Rounds() << ")";
  EXPECT_EQ(readOnly->Wait(thirdUsersReads), 0) << "the third user's reads torn without a word (-1: no read ended "
                                                << "for a minute, after " << thirdUsersReads.Rounds() << ")";
  EXPECT_TRUE(saver->KillRunning()) << "the saves ended before the reads did";
}

// Nobody's save through the link killed by the system between its two
// pieces, a thousand lines: the third user, who may not put the earlier
// bytes back, reads them from the copy; the owner's read puts them back,
// as a read of data/Mill.dat does.
TEST_F(LinkOfAnotherUser, AfterASaveThroughItKilledInItsSecondWriteReadsAreWhole) {
  const std::string earlier = RecordsOf(42000, "Drill"), later = RecordsOf(42000, "Ream");
  ASSERT_GE(TextLines(earlier).size(), 1000u);
  Holding(earlier);
  ASSERT_TRUE(test::SaveKilledBySystemAt("half written", "Mill.dat", TextLines(later), kNobody));
  const std::string torn = Bytes("data/Mill.dat");
  ASSERT_EQ(JudgeFileBeside(torn, earlier, later), KeptVerdict::Cut);
  const auto readsEarlier = [&earlier](uid_t uid) {
    test::ChildProcess reader(
        [&earlier] {
          const TextFile read = ReadTextFile("Mill.dat");
          if (!read.ok()) return 10 + static_cast<int>(read.error);
          return read.lines == TextLines(earlier) && !read.mayBeTorn ? 0 : 1;
        },
        uid);
    return reader.Wait();
  };
  EXPECT_EQ(readsEarlier(kThirdUser), 0);
  EXPECT_TRUE(Bytes("data/Mill.dat") == torn);
  EXPECT_TRUE(fs::exists("data/Mill.dat.corvalen-kept"));
  EXPECT_EQ(readsEarlier(kAnotherUser), 0);
  EXPECT_TRUE(Bytes("data/Mill.dat") == earlier);
  EXPECT_FALSE(fs::exists("data/Mill.dat.corvalen-kept"));
  EXPECT_TRUE(fs::is_symlink("Mill.dat"));
}

// --- A cut save's copy beside a file changed since ---------------------------

// Nobody's save into the other user's file (nobody may write it by its
// group; the third user may only read it) killed by the system in its first
// write leaves its copy; the owner then adds a record by hand. The third
// user's reads have the file as it stands, with no word, while no one holds
// its lock. Where a writer holds the lock and writes into the file each
// time it is read, the read still says it may be torn.
TEST_F(SharedFolderOfUsers, ACutSavesCopyBesideAFileChangedSinceByHandIsNoSaveUnderWay) {
  const std::string record = "I_Tap!HSS@Brass#50$.01%^\r\n";
  for (const mode_t folder : {0777, 01777}) {
    SCOPED_TRACE(folder);
    ASSERT_EQ(::chmod(".", 0777), 0);
    for (const char* left : {"Mill.dat.corvalen-kept", "Mill.dat.lock"}) ::unlink(left);
    const std::string earlier = RecordsOf(9000, "Drill");
    Put("Mill.dat", earlier);
    ASSERT_EQ(::chown("Mill.dat", kAnotherUser, kNobody), 0);
    ASSERT_EQ(::chmod("Mill.dat", 0664), 0);
    ASSERT_EQ(::chmod(".", folder), 0);
    ASSERT_TRUE(test::SaveKilledBySystemAt("kept", "Mill.dat", TextLines(RecordsOf(9000, "Ream")), kNobody));
    ASSERT_TRUE(fs::exists("Mill.dat.corvalen-kept"));
    test::ChildProcess edit(
        [&record] {
          std::ofstream("Mill.dat", std::ios::binary | std::ios::app) << record;
          return 0;
        },
        kAnotherUser);
    ASSERT_EQ(edit.Wait(), 0);
    const std::string edited = earlier + record;
    ASSERT_TRUE(Bytes("Mill.dat") == edited);
    // Every open alike.
    for (int open = 0; open < 2; ++open) {
      test::ChildProcess reader(
          [&edited] {
            const TextFile read = ReadTextFile("Mill.dat");
            if (!read.ok()) return 10 + static_cast<int>(read.error);
            if (read.lines != TextLines(edited)) return 1;
            return read.mayBeTorn ? 2 : 0;
          },
          kThirdUser);
      EXPECT_EQ(reader.Wait(), 0) << "open " << open;
    }
    EXPECT_TRUE(Bytes("Mill.dat") == edited);
    EXPECT_TRUE(fs::exists("Mill.dat.corvalen-kept"));
    // The owner holds the lock, and writes a record into the file each time
    // the third user's read of it has looked beside it.
    test::Signal held, ask, done;
    test::ChildProcess writer(
        [&] {
          const FileLock lock("Mill.dat");
          held.Say(lock ? 'h' : 'n');
          while (ask.Hear() == 'a') {
            std::ofstream("Mill.dat", std::ios::binary | std::ios::app) << record;
            done.Say('d');
          }
          return 0;
        },
        kAnotherUser);
    ASSERT_EQ(held.Hear(), 'h');
    test::ChildProcess reader(
        [&] {
          SetFileLockWait(std::chrono::milliseconds(100));
          SetInPlaceStepHook([&](std::string_view at) {
            if (at != "looked") return;
            ask.Say('a');
            done.HearWithin(std::chrono::seconds(5));
          });
          const TextFile read = ReadTextFile("Mill.dat");
          if (!read.ok()) return 10 + static_cast<int>(read.error);
          return read.mayBeTorn ? 0 : 1;
        },
        kThirdUser);
    EXPECT_EQ(reader.Wait(), 0) << "a file written into at each read, its lock held, said to be whole";
    writer.Kill();
  }
}

// --- A lock that changed hands -----------------------------------------------

// daemon, who may write the folder, puts a file of theirs at the lock
// file's name while nobody's save writes into another user's file: the
// save writes it, and says that its lock changed hands, leaving daemon's
// file where it is. The messages of a file and of a settings file say that
// it was written, may have been changed by another user meanwhile, and that
// either change may be lost.
TEST_F(SharedFolderOfUsers, ASaveWhoseLockFileIsReplacedMeanwhileSaysSo) {
  OthersFile(0666);
  test::Signal atStep, goOn;
  test::ChildProcess saver(
      [&] {
        SetInPlaceStepHook([&](std::string_view at) {
          if (at != "kept") return;
          atStep.Say('s');
          goOn.Hear();
        });
        return static_cast<int>(WriteTextFile("Mill.dat", {"new"}));
      },
      kNobody);
  ASSERT_EQ(atStep.Hear(), 's');
  test::ChildProcess daemon(
      [] {
        Put("theirs", "");
        return ::rename("theirs", "Mill.dat.lock") == 0 ? 0 : 1;
      },
      test::kDaemon);
  EXPECT_EQ(daemon.Wait(), 0);
  const Owner theirs = OwnerOf("Mill.dat.lock");
  goOn.Say('g');
  EXPECT_EQ(saver.Wait(), static_cast<int>(FileError::LockLost));
  EXPECT_EQ(Bytes("Mill.dat"), "new\r\n");
  EXPECT_EQ(OwnerOf("Mill.dat.lock"), theirs);
  EXPECT_EQ(theirs.uid, test::kDaemon);
  EXPECT_EQ(FileErrorMessage(FileError::LockLost, "Mill.dat"),
            "The file \"Mill.dat\" was written, but its lock file \"Mill.dat.lock\" was replaced or removed while it "
            "was saved, as any user who may write the folder can do: the file may have been changed by another user "
            "meanwhile, and either that change or this save may be lost. Check the file.");
  EXPECT_EQ(SettingsErrorMessage(FileError::LockLost, "aleno.ini"),
            "The settings file \"aleno.ini\" was written, but its lock file \"aleno.ini.lock\" was replaced or "
            "removed while it was saved, as any user who may write the folder can do: the file may have been changed "
            "by another user meanwhile, and either that change or this save may be lost. Check the file.");
}

// --- A file replaced or removed while it is saved ---------------------------

// The file and its identity: its inode and when it was last changed.
struct Identity {
  ino_t inode = 0;
  timespec changed{};
  bool operator==(const Identity& o) const {
    return inode == o.inode && changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
  }
};
Identity IdentityOf(const char* name) {
  struct stat st {};
  if (::lstat(name, &st) != 0) return {};
  return {st.st_ino, st.st_mtim};
}

// nobody's save into another user's file is held by the system (stopped)
// halfway through its write, or once it is written; meanwhile the file's
// owner takes the file away from its name: as an editor saves, keeping it
// as its backup under another name and putting a new file in its place (or
// not yet), or removing it. The save is not done and says why: the file was
// replaced, and the new one left as it is; or it was removed, and a save
// makes it anew. The file it wrote into holds what it held before, as it
// did, and nothing of the save is left beside it; the save made again
// writes the file that bears the name, or makes one.
TEST_F(SharedFolderOfUsers, ASaveIntoAFileReplacedOrRemovedMeanwhileIsNotDone) {
  const std::string folder = fs::current_path().string();
  const std::string replaced = "the file was replaced by another program while it was being saved. ";
  const std::string removed = "another program removed the file while it was being saved. ";
  struct Meanwhile {
    const char* name;
    std::function<bool()> owner;  // what the file's owner does meanwhile
    FileError error;
    std::string why, file, settings;  // the message: why, then what follows for a file and for settings
    bool backup;                      // the file stands as "Mill.dat~" after
    bool theirs;                      // a new file of the owner's bears the name
  };
  const auto keep = [] { return ::rename("Mill.dat", "Mill.dat~") == 0; };
  const std::vector<Meanwhile> cases = {
      {"kept as a backup and a new file put in its place",
       [keep] {
         Put("Mill.dat.new", "the owner's\r\n");
         return ::chmod("Mill.dat.new", 0666) == 0 && keep() && ::rename("Mill.dat.new", "Mill.dat") == 0;
       },
       FileError::ReplacedMeanwhile, replaced, "The file that now bears its name was left as it is; save again.",
       "The program goes on with the settings it has; the file that now bears its name was left as it is.", true, true},
      {"kept as a backup, nothing in its place yet", keep, FileError::RemovedMeanwhile, removed,
       "Saving again makes it anew.",
       "The program goes on with the settings it has, and its next save of them makes the file anew.", true, false},
      {"removed", [] { return ::unlink("Mill.dat") == 0; }, FileError::RemovedMeanwhile, removed,
       "Saving again makes it anew.",
       "The program goes on with the settings it has, and its next save of them makes the file anew.", false, false},
  };
  for (const Meanwhile& c : cases) {
    for (const char* step : {"half written", "written"}) {
      SCOPED_TRACE(std::string(c.name) + ", " + step);
      fs::remove("Mill.dat~");
      OthersFile(0666);
      const Identity written = IdentityOf("Mill.dat");
      test::ChildProcess saver(
          [&c, step, folder] {
            SetInPlaceStepHook([step](std::string_view at) {
              if (at == step) ::raise(SIGSTOP);
            });
            const FileError error = WriteTextFile("Mill.dat", {"new"});
            if (error != c.error) return 10 + static_cast<int>(error);
            if (Written(error)) return 4;
            const std::string why = "\"Mill.dat\" could not be written in the folder \"" + folder + "\": " + c.why;
            const std::string told = SaveErrorMessage(error, "Mill.dat");
            if (told != "The file " + why + c.file) {
              std::fprintf(stderr, "%s\n", told.c_str());
              return 2;
            }
            const std::string settings = SettingsErrorMessage(error, "Mill.dat");
            if (settings != "The settings file " + why + c.settings) {
              std::fprintf(stderr, "%s\n", settings.c_str());
              return 3;
            }
            return 0;
          },
          kNobody);
      ASSERT_TRUE(saver.WaitStopped());
      test::ChildProcess owner([&c] { return c.owner() ? 0 : 1; }, kAnotherUser);
      EXPECT_EQ(owner.Wait(), 0);
      const Identity theirs = IdentityOf("Mill.dat");
      saver.Continue();
      EXPECT_EQ(saver.Wait(), 0);
      if (c.backup) {
        EXPECT_EQ(Bytes("Mill.dat~"), "old one\r\nold two\r\n") << "the backup holds what it held";
        EXPECT_EQ(IdentityOf("Mill.dat~").inode, written.inode);
      }
      if (c.theirs) {
        EXPECT_EQ(Bytes("Mill.dat"), "the owner's\r\n");
        EXPECT_TRUE(IdentityOf("Mill.dat") == theirs) << "the owner's new file is left as it is";
      } else {
        EXPECT_FALSE(fs::exists("Mill.dat")) << "a file removed is not made again";
      }
      EXPECT_EQ(Others("Mill.dat"), c.backup ? std::vector<std::string>{"Mill.dat~"} : std::vector<std::string>{});
      EXPECT_EQ(SaveAs(kNobody, {"new"}), kSaved);
      EXPECT_EQ(Bytes("Mill.dat"), "new\r\n");
      EXPECT_EQ(OwnerOf("Mill.dat").uid, c.theirs ? kAnotherUser : kNobody);
    }
  }
}

// --- A second name of a third user's file ------------------------------------

// In a folder open to all, or a sticky one, a file of daemon's that nobody
// may write (by its group, or as everyone may) is hard-linked under the name
// of a file nobody saves: nobody's save writes nothing into it, and says
// which file and why.
TEST_F(SharedFolderOfUsers, NoSaveWritesIntoAnotherUsersFileThroughASecondName) {
  for (const mode_t folder : {0777, 01777}) {
    for (const char* name : {"alenr.ini", "Mill.dat"}) {
      for (const auto& [group, mode] : {std::pair<gid_t, mode_t>{kNobody, 0664}, {test::kDaemon, 0666}}) {
        SCOPED_TRACE(std::to_string(folder) + " " + name + " " + std::to_string(mode));
        ASSERT_EQ(::chmod(".", 0777), 0);
        Put("daemon.txt", "daemon's own\r\n");
        ASSERT_EQ(::chown("daemon.txt", test::kDaemon, group), 0);
        ASSERT_EQ(::chmod("daemon.txt", mode), 0);
        ASSERT_EQ(::link("daemon.txt", name), 0);
        ASSERT_EQ(::chmod(".", folder), 0);
        const std::string file = name;
        test::ChildProcess saver(
            [file] {
              if (WriteTextFile(file, {"DMS=0"}) != FileError::Unwritable) return 1;
              const std::string told = SaveErrorMessage(FileError::Unwritable, file);
              const bool says =
                  told.find("\"" + file + "\" could not be written") != std::string::npos &&
                  told.find("the file has another name besides and belongs to the user \"daemon\"") !=
                      std::string::npos &&
                  told.find("a save writes into no file that has another name") != std::string::npos;
              return says ? 0 : 2;
            },
            kNobody);
        EXPECT_EQ(saver.Wait(), 0);
        EXPECT_EQ(Bytes("daemon.txt"), "daemon's own\r\n");
        EXPECT_EQ(Others("daemon.txt"), std::vector<std::string>{name});
        ASSERT_EQ(::chmod(".", 0777), 0);
        for (const auto& e : fs::directory_iterator(".")) fs::remove(e.path());
      }
    }
  }
}

// --- A second name in the saver's own folder ----------------------------------

// The other user's Mill.dat, 0664 of nobody's group, in a folder "shared" of
// that group (2775); nobody, a member of it, gives it a second name in
// nobody's own folder "own" (0755), which no other user may write, as the
// system lets a user who may read and write a file do. The third user may
// only read it.
class SecondNameInTheSaversFolder : public SharedFolderOfUsers {
 protected:
  void SetUp() override {
    SharedFolderOfUsers::SetUp();
    if (IsSkipped()) return;
    for (const auto& [folder, owner, mode] : {std::tuple{"shared", kAnotherUser, 02775}, {"own", kNobody, 0755}}) {
      fs::create_directory(folder);
      ASSERT_EQ(::chown(folder, owner, kNobody), 0);
      ASSERT_EQ(::chmod(folder, static_cast<mode_t>(mode)), 0);
    }
  }
  static void Holding(const std::string& bytes) {
    ::unlink("own/Mill.dat");
    Put("shared/Mill.dat", bytes);
    ASSERT_EQ(::chown("shared/Mill.dat", kAnotherUser, kNobody), 0);
    ASSERT_EQ(::chmod("shared/Mill.dat", 0664), 0);
    test::ChildProcess linker([] { return ::link("shared/Mill.dat", "own/Mill.dat"); }, kNobody);
    ASSERT_EQ(linker.Wait(), 0);
  }
  // A read of shared/Mill.dat as `uid`: 0 when it has `bytes` whole, 1 when
  // it says it may be torn, 2 for anything else, 10 and more for an error.
  static int ReadsWhole(uid_t uid, const std::string& bytes) {
    test::ChildProcess reader(
        [&bytes] {
          const TextFile read = ReadTextFile("shared/Mill.dat");
          if (!read.ok()) return 10 + static_cast<int>(read.error);
          return read.lines == TextLines(bytes) && !read.mayBeTorn ? 0 : read.mayBeTorn ? 1 : 2;
        },
        uid);
    return reader.Wait();
  }
};

// nobody saves through the second name: the save is refused, names the
// file, its owner and why, and leaves nothing beside it; the file holds what
// it held. Its owner's save by its first name puts a new file there, and the
// second name keeps the earlier bytes.
TEST_F(SecondNameInTheSaversFolder, ASaveThroughItIsRefusedAndSaysWhy) {
  Holding("old one\r\nold two\r\n");
  const std::string expected = "The file \"Mill.dat\" could not be written in the folder \"" +
                               fs::absolute("own").string() +
                               "\": the file has another name besides and belongs to the user number 54321; a save "
                               "writes into no file that has another name, as its other names are read and saved "
                               "without this save's lock. Any earlier file of that name is unchanged.";
  test::ChildProcess saver(
      [&expected] {
        if (const FileError error = WriteTextFile("own/Mill.dat", {"new"}); error != FileError::Unwritable)
          return 10 + static_cast<int>(error);
        const std::string told = SaveErrorMessage(FileError::Unwritable, "own/Mill.dat");
        if (told == expected) return 0;
        std::fprintf(stderr, "%s\n", told.c_str());
        return 1;
      },
      kNobody);
  EXPECT_EQ(saver.Wait(), 0);
  EXPECT_EQ(Bytes("shared/Mill.dat"), "old one\r\nold two\r\n");
  for (const char* folder : {"own", "shared"}) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"Mill.dat"}) << folder;
  }
  EXPECT_EQ(SaveAs(kAnotherUser, {"new"}, "shared/Mill.dat"), kSaved);
  EXPECT_EQ(Bytes("shared/Mill.dat"), "new\r\n");
  EXPECT_EQ(OwnerOf("shared/Mill.dat"), (Owner{kAnotherUser, kNobody, 0664}));
  EXPECT_EQ(Bytes("own/Mill.dat"), "old one\r\nold two\r\n");
}

// nobody saves through the second name over and over, one text and then the
// other, each save dwelling a moment between its two pieces, while the third
// user reads the first name 400 times, each read slowed between its read of
// the file and its look beside it: no read is torn without a word.
TEST_F(SecondNameInTheSaversFolder, ReadsByTheFirstNameWhileSavesGoThroughItAreWhole) {
  const std::string drilling = RecordsOf(20000, "Drill"), reaming = RecordsOf(20000, "Ream");
  Holding(drilling);
  EXPECT_EQ(ThirdUsersReadsWhileSaving("own/Mill.dat", "shared/Mill.dat", drilling, reaming), 0)
      << "reads torn without a word";
  EXPECT_TRUE(Bytes("shared/Mill.dat") == drilling);
}

// A save through the second name held by the system where it would have
// kept the earlier bytes aside or written the first piece, then killed:
// it never wrote, and every read by the first name has the earlier bytes
// whole.
TEST_F(SecondNameInTheSaversFolder, ASaveThroughItKilledBySystemLeavesTheFileWhole) {
  const std::string earlier = RecordsOf(42000, "Drill"), later = RecordsOf(42000, "Ream");
  for (const char* step : {"kept", "half written"}) {
    SCOPED_TRACE(step);
    Holding(earlier);
    EXPECT_FALSE(test::SaveKilledBySystemAt(step, "own/Mill.dat", TextLines(later), kNobody))
        << "the save came to that step";
    EXPECT_EQ(ReadsWhole(kThirdUser, earlier), 0);
    EXPECT_EQ(ReadsWhole(kAnotherUser, earlier), 0);
    EXPECT_TRUE(Bytes("shared/Mill.dat") == earlier);
    EXPECT_EQ(test::LeftBySaves("own"), std::vector<std::string>{});
  }
}

// --- Leftovers of a killed save -----------------------------------------------

// A save into another user's file killed while it made the copy of the
// earlier bytes leaves that copy under a scratch name: the next save of its
// maker, once it is a minute old, removes it, in a folder open to all, in a
// sticky one, and in one whose names its users may not list (they may only
// add to it).
TEST_F(SharedFolderOfUsers, AKilledSavesScratchCopyIsRemovedByItsMakersNextSave) {
  for (const mode_t folder : {0777, 01777, 01733}) {
    SCOPED_TRACE(folder);
    ASSERT_EQ(::chmod(".", folder), 0);
    OthersFile(0666);
    ASSERT_EQ(test::SaveKilledAt("kept written", "Mill.dat", {"new"}, kNobody), 99);
    std::vector<std::string> scratch;
    for (const std::string& name : Others("Mill.dat"))
      if (name.ends_with(".tmp")) scratch.push_back(name);
    ASSERT_EQ(scratch.size(), 1u);
    fs::last_write_time(scratch.front(), fs::file_time_type::clock::now() - std::chrono::minutes(2));
    EXPECT_EQ(SaveAs(kNobody, {"newer"}), kSaved);
    EXPECT_EQ(Bytes("Mill.dat"), "newer\r\n");
    EXPECT_FALSE(fs::exists(scratch.front()));
    EXPECT_EQ(test::LeftBySaves(), std::vector<std::string>{});
  }
}

// Saves of one user killed twice within a minute at one call, in a folder
// users may add to but not list (1733; run by a user who is not root, the
// saver's own folder of mode 1333, which they may not list either): the
// killed saves' scratch files, two minutes later, go with that user's next
// save, which can't list the folder to find them.
struct KilledTwice {
  const char* name;
  // The call right after which a save is killed.
  std::function<bool(const test::EndedCall&)> at;
  // A lock file of the saver's own that no one may open stands before each
  // save, for the save to replace.
  bool staleLock = false;
};
void PrintTo(const KilledTwice& c, std::ostream* os) { *os << c.name; }

class SavesKilledTwiceInAMinute : public testing::TestWithParam<KilledTwice> {
 protected:
  // nobody where the tests run as root; else the test's own user.
  static uid_t Saver() { return test::MayBeAnotherUser() ? kNobody : ::geteuid(); }
  static mode_t Folder() { return test::MayBeAnotherUser() ? 01733 : 01333; }
  // What `look` sees in the folder, looked at by its owner, who lets
  // themselves list it meanwhile where they may not.
  template <typename Look>
  static auto Listed(Look look) {
    fs::permissions(".", fs::perms(0777));
    auto seen = look();
    fs::permissions(".", fs::perms(Folder()));
    return seen;
  }
  static void ShutLockFile() {
    fs::remove("Mill.dat.lock");
    Put("Mill.dat.lock", "");
    if (test::MayBeAnotherUser()) {
      ASSERT_EQ(::chown("Mill.dat.lock", kNobody, kNobody), 0);
    }
    ASSERT_EQ(::chmod("Mill.dat.lock", 0), 0);
  }
};

TEST_P(SavesKilledTwiceInAMinute, LeaveNoScratchFileAfterTheSaversNextSave) {
  const KilledTwice& c = GetParam();
  Put("Mill.dat", "old\r\n");
  if (test::MayBeAnotherUser()) {
    ASSERT_EQ(::chown("Mill.dat", kNobody, kNobody), 0);
  }
  ASSERT_EQ(::chmod(".", Folder()), 0);
  for (int kill = 1; kill <= 2; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    if (c.staleLock) {
      ASSERT_NO_FATAL_FAILURE(ShutLockFile());
    }
    test::RoundDone();
    const int killed = test::RunTraced(
        [] { return static_cast<int>(WriteTextFile("Mill.dat", {"new"})); }, Saver(), 022,
        [&c](const test::EndedCall& call) { return c.at(call) ? test::AfterCall::Kill : test::AfterCall::GoOn; });
    if (killed == test::kNoTrace) GTEST_SKIP() << "this machine lets no process be traced";
    ASSERT_EQ(killed, test::kTracedKilled) << "the save was not killed there";
  }
  // Two minutes later.
  const std::vector<std::string> scratch = Listed([] {
    std::vector<std::string> left = test::LeftBySaves();
    for (const std::string& name : left) {
      const struct timespec before[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 120, 0}};
      EXPECT_EQ(::utimensat(AT_FDCWD, name.c_str(), before, AT_SYMLINK_NOFOLLOW), 0);
    }
    return left;
  });
  EXPECT_FALSE(scratch.empty()) << "the kills left no scratch file";
  EXPECT_EQ(SaveAs(Saver(), {"newer"}), kSaved);
  EXPECT_EQ(Bytes("Mill.dat"), "newer\r\n");
  EXPECT_EQ(Listed([] { return test::LeftBySaves(); }), std::vector<std::string>{}) << "of " << scratch.size();
}

INSTANTIATE_TEST_SUITE_P(Writer, SavesKilledTwiceInAMinute,
                         testing::Values(
                             // Its new bytes written to the scratch file, before its rename.
                             KilledTwice{"AfterTheSyncOfItsBytes",
                                         [](const test::EndedCall& call) { return call.number == SYS_fsync; }},
                             // Its fresh lock file locked under a scratch name, before its name.
                             KilledTwice{"AfterItsFreshLockFileIsLocked",
                                         [](const test::EndedCall& call) {
                                           return call.number == SYS_flock && call.args[1] == (LOCK_EX | LOCK_NB);
                                         }},
                             // The stale lock file exchanged for a fresh one, and left under the
                             // fresh one's scratch name.
                             KilledTwice{"AfterAStaleLockFileIsExchanged",
                                         [](const test::EndedCall& call) {
                                           return call.number == SYS_renameat2 && call.args[4] == RENAME_EXCHANGE &&
                                                  call.returned == 0;
                                         },
                                         true}),
                         [](const testing::TestParamInfo<KilledTwice>& info) { return std::string(info.param.name); });

// --- A disk without room for the copy -------------------------------------------

// A small file system in memory, mounted in a folder open to all.
class SmallDisk : public MountedFolder {
 protected:
  void SetUp() override {
    SharedFolderOfUsers::SetUp();
    if (IsSkipped()) return;
    MountHere("mount -t tmpfs -o size=256k,mode=0777 tmpfs mnt >/dev/null 2>&1",
              "this machine refuses to mount a file system");
  }
  // Fills the disk up to `free` bytes left.
  static void LeaveFree(std::uintmax_t free) {
    struct statvfs disk {};
    ASSERT_EQ(::statvfs(".", &disk), 0);
    const std::uintmax_t left = static_cast<std::uintmax_t>(disk.f_bavail) * disk.f_frsize;
    ASSERT_GT(left, free);
    Put("filler", std::string(left - free, 'x'));
    ASSERT_EQ(::statvfs(".", &disk), 0);
    ASSERT_EQ(static_cast<std::uintmax_t>(disk.f_bavail) * disk.f_frsize, free);
  }
};

// Another user's file of 17,600 bytes that nobody saves with as many new
// bytes: with 12 or 32 KiB left on the disk, the copy of 35 KiB can't be
// written. Nothing is written, and the message says the disk is full.
TEST_F(SmallDisk, ACopyWithoutRoomIsToldAsAFullDisk) {
  const std::string earlier = RecordsOf(17600, "Drill"), later = RecordsOf(17600, "Ream");
  for (const std::uintmax_t free : {12 * 1024, 32 * 1024}) {
    SCOPED_TRACE(free);
    fs::remove("filler");
    Put("Mill.dat", earlier);
    ASSERT_EQ(::chown("Mill.dat", kAnotherUser, kAnotherUser), 0);
    ASSERT_EQ(::chmod("Mill.dat", 0666), 0);
    LeaveFree(free);
    test::ChildProcess saver(
        [later] {
          if (WriteTextFile("Mill.dat", TextLines(later)) != FileError::Unwritable) return 1;
          const std::string told = SaveErrorMessage(FileError::Unwritable, "Mill.dat");
          return told.find("could not be written in the folder \"" + fs::current_path().string() +
                           "\": the disk is full.") != std::string::npos
                     ? 0
                     : 2;
        },
        kNobody);
    EXPECT_EQ(saver.Wait(), 0);
    EXPECT_TRUE(Bytes("Mill.dat") == earlier);
    EXPECT_EQ(test::LeftBySaves(), std::vector<std::string>{});
  }
}

// Another user's file of 17,600 bytes that nobody saves with five: held
// once the new bytes are written, the owner keeps the file as a backup and
// puts a new file in its place, and the disk fills up meanwhile. What the
// backup held can't be put back into it: the save is not done, and the
// message says that the file that bore the name was changed by this save,
// and where its earlier bytes are kept, which stay there, whole.
TEST_F(SmallDisk, ASaveThatCantPutBackWhatAReplacedFileHeldSaysItChangedThatFile) {
  const std::string earlier = RecordsOf(17600, "Drill");
  Put("Mill.dat", earlier);
  ASSERT_EQ(::chown("Mill.dat", kAnotherUser, kAnotherUser), 0);
  ASSERT_EQ(::chmod("Mill.dat", 0666), 0);
  const std::string folder = fs::current_path().string();
  test::ChildProcess saver(
      [folder] {
        SetInPlaceStepHook([](std::string_view at) {
          if (at == "written") ::raise(SIGSTOP);
        });
        const FileError error = WriteTextFile("Mill.dat", {"new"});
        if (error != FileError::WrittenElsewhere) return 10 + static_cast<int>(error);
        if (Written(error)) return 4;
        const std::string why = "\"Mill.dat\" could not be written in the folder \"" + folder +
                                "\": another program moved the file away from its name while it was being saved, "
                                "and what it held could not be put back into it. ";
        const std::string changed =
            "That file, which no longer bears the name, was changed by this save; what it "
            "held is kept in \"Mill.dat.corvalen-kept\", until an open or save of "
            "\"Mill.dat\" removes it.";
        const std::string told = SaveErrorMessage(error, "Mill.dat");
        if (told != "The file " + why + changed + " Save again.") {
          std::fprintf(stderr, "%s\n", told.c_str());
          return 2;
        }
        const std::string settings = SettingsErrorMessage(error, "Mill.dat");
        if (settings != "The settings file " + why + "The program goes on with the settings it has. " + changed) {
          std::fprintf(stderr, "%s\n", settings.c_str());
          return 3;
        }
        return 0;
      },
      kNobody);
  ASSERT_TRUE(saver.WaitStopped());
  test::ChildProcess owner(
      [] {
        Put("Mill.dat.new", "the owner's\r\n");
        return ::chmod("Mill.dat.new", 0666) == 0 && ::rename("Mill.dat", "Mill.dat~") == 0 &&
                       ::rename("Mill.dat.new", "Mill.dat") == 0
                   ? 0
                   : 1;
      },
      kAnotherUser);
  ASSERT_EQ(owner.Wait(), 0);
  LeaveFree(0);
  saver.Continue();
  EXPECT_EQ(saver.Wait(), 0);
  EXPECT_TRUE(Bytes("Mill.dat~") != earlier) << "the disk had no room to put back what it held";
  EXPECT_EQ(Bytes("Mill.dat"), "the owner's\r\n");
  const std::string kept = Bytes("Mill.dat.corvalen-kept");
  EXPECT_NE(kept.find("\r\n" + earlier + "new\r\n"), std::string::npos) << "what the backup held is kept, whole";

  // Later, with room again: the copy is the backup's, never the new file's.
  // The owner's open reads their file as it stands; the saver's open reads
  // it too and removes the copy, as the message said.
  fs::remove("filler");
  const std::string backup = Bytes("Mill.dat~");
  for (const uid_t reader : {kAnotherUser, kNobody}) {
    SCOPED_TRACE(reader);
    test::ChildProcess open(
        [] {
          const TextFile read = ReadTextFile("Mill.dat");
          return read.ok() && !read.mayBeTorn && read.lines == std::vector<std::string>{"the owner's"} ? 0 : 1;
        },
        reader);
    EXPECT_EQ(open.Wait(), 0);
    EXPECT_EQ(Bytes("Mill.dat"), "the owner's\r\n");
    EXPECT_TRUE(Bytes("Mill.dat~") == backup);
  }
  EXPECT_FALSE(fs::exists("Mill.dat.corvalen-kept"));
}

// --- A file system that can't exchange two names -------------------------------

// A folder open to all on a FUSE file system (bindfs, over a folder here)
// that can't exchange two names in one step, of a kind whose locks the
// system can't tell the holders of. Skipped where bindfs is missing or the
// system mounts no FUSE file system.
class FileSystemWithoutExchange : public MountedFolder {
 protected:
  void SetUp() override {
    SharedFolderOfUsers::SetUp();
    if (IsSkipped()) return;
    fs::create_directory("below");
    fs::permissions("below", fs::perms(0777));
    MountHere("bindfs below mnt >/dev/null 2>&1", "bindfs is missing, or this machine mounts no FUSE file system");
    if (IsSkipped()) return;
    Put("one", "");
    Put("two", "");
    const bool exchanges = ::renameat2(AT_FDCWD, "one", AT_FDCWD, "two", RENAME_EXCHANGE) == 0;
    fs::remove("one");
    fs::remove("two");
    if (exchanges) GTEST_SKIP() << "this FUSE file system exchanges two names";
  }
};

// What stands at the lock file's name and the file system can't replace,
// in a folder that nobody may write: a lock file of another user who may
// write the file, which nobody may not open (held by no one, but the system
// can't tell); and, put there by daemon, who may not change the file, a lock
// file, a pipe, a link, and a second name of a file of theirs. nobody's save
// is refused at once; the message says what stands there, whose it is, that
// the file system can't replace it and that it has to be removed. Nothing
// else is left beside the file.
TEST_F(FileSystemWithoutExchange, WhatStandsInTheLockFilesPlaceIsToldAtOnceWithTheFileSystemAsTheCause) {
  struct Case {
    const char* name;
    mode_t file;                // root's, of nobody's group
    uid_t owner;                // of what stands at the lock file's name
    std::function<bool()> put;  // run as that owner
    std::string why;
  };
  const auto lockFile = [](mode_t mode) {
    return [mode] {
      Put("Mill.dat.lock", "");
      return ::chmod("Mill.dat.lock", mode) == 0;
    };
  };
  const std::string cantReplace =
      "the file system this folder is on can't replace it in one step; it has to be removed";
  const Case cases[] = {
      {"a lock file the saver may not open", 0666, kAnotherUser, lockFile(0600),
       "its lock file \"Mill.dat.lock\", which belongs to the user number 54321, stands in the way: you may not open "
       "it, and " + cantReplace},
      {"a lock file of a user who may not change the file", 0664, test::kDaemon, lockFile(0666),
       "its lock file \"Mill.dat.lock\", which belongs to the user \"daemon\", who may not change the file, stands "
       "in the way, and " + cantReplace},
      {"a pipe", 0664, test::kDaemon, [] { return ::mkfifo("Mill.dat.lock", 0666) == 0; },
       "\"Mill.dat.lock\" of the user \"daemon\", which is no lock file, stands where its lock file belongs, and " +
           cantReplace},
      {"a link", 0664, test::kDaemon, [] { return ::symlink("daemon.txt", "Mill.dat.lock") == 0; },
       "a link \"Mill.dat.lock\" of the user \"daemon\" to \"daemon.txt\" stands where its lock file belongs, and " +
           cantReplace},
      {"a second name of a file", 0664, test::kDaemon,
       [] {
         Put("daemon.txt", "");
         return ::chmod("daemon.txt", 0666) == 0 && ::link("daemon.txt", "Mill.dat.lock") == 0;
       },
       "\"Mill.dat.lock\" of the user \"daemon\", which is no lock file, stands where its lock file belongs, and " +
           cantReplace},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& e : fs::directory_iterator(".")) fs::remove(e.path());
    Put("Mill.dat", "old one\r\nold two\r\n");
    ASSERT_EQ(::chown("Mill.dat", 0, kNobody), 0);
    ASSERT_EQ(::chmod("Mill.dat", c.file), 0);
    test::ChildProcess putter([&c] { return c.put() ? 0 : 1; }, c.owner);
    ASSERT_EQ(putter.Wait(), 0);
    const auto besides = [] {
      std::vector<std::string> names = Others("Mill.dat");
      std::sort(names.begin(), names.end());
      return names;
    };
    const std::vector<std::string> before = besides();
    const std::string expected =
        "The file \"Mill.dat\" was not written: " + c.why + ". Any earlier file of that name is unchanged.";
    test::ChildProcess saver(
        [expected] {
          SetFileLockWait(std::chrono::seconds(5));
          const auto start = std::chrono::steady_clock::now();
          const FileError error = WriteTextFile("Mill.dat", {"new"});
          if (error != FileError::StaleLock) return 10 + static_cast<int>(error);
          if (std::chrono::steady_clock::now() - start > std::chrono::seconds(2)) return 2;
          const std::string told = FileErrorMessage(FileError::StaleLock, "Mill.dat");
          if (told == expected) return 0;
          std::fprintf(stderr, "%s\n", told.c_str());
          return 3;
        },
        kNobody);
    EXPECT_EQ(saver.Wait(), 0);
    EXPECT_EQ(Bytes("Mill.dat"), "old one\r\nold two\r\n");
    EXPECT_EQ(besides(), before);
  }
}

// --- Mounts that show files otherwise than they are below --------------------

// The other user's folder "below" (2775, of nobody's group) holding their
// Mill.dat (0664), mounted here by bindfs with some options, as some sites
// mount shared folders: nobody may write the file by its group, the third
// user may only read it. Skipped where bindfs is missing or the system
// mounts no FUSE file system.
class BindfsMount : public MountedFolder {
 protected:
  // The folder and its file of `owner` and `group`, mounted with `options`.
  void MountBelow(const std::string& options, uid_t owner = kAnotherUser, gid_t group = kNobody) {
    below_ = fs::absolute("below");
    owner_ = owner;
    group_ = group;
    fs::create_directory(below_);
    ASSERT_EQ(::chown(below_.c_str(), owner, group), 0);
    HoldingBelow("old one\r\nold two\r\n");
    const std::string command = "bindfs " + options + " below mnt >/dev/null 2>&1";
    MountHere(command.c_str(), "bindfs is missing, or this machine mounts no FUSE file system");
    if (IsSkipped()) return;
    ASSERT_EQ(::chmod(".", 02775), 0);
  }
  // What bears `name` below the mount.
  fs::path Below(const std::string& name = "Mill.dat") const { return below_ / name; }
  // The folder below holds Mill.dat alone, holding `bytes`: made below
  // before the mount, and through it once mounted, where the system may
  // show for a while what it saw of a file changed below it.
  void HoldingBelow(const std::string& bytes) const {
    const fs::path folder = mount_ && mount_->Mounted() ? fs::path(".") : below_;
    for (const auto& e : fs::directory_iterator(folder)) fs::remove(e.path());
    Put(folder / "Mill.dat", bytes);
    ASSERT_EQ(::chown((folder / "Mill.dat").c_str(), owner_, group_), 0);
    ASSERT_EQ(::chmod((folder / "Mill.dat").c_str(), 0664), 0);
    ASSERT_TRUE(Bytes(Below()) == bytes);
    ASSERT_EQ(OwnerOf(Below()), (Owner{owner_, group_, 0664}));
  }
  // The names in the folder below, once the mount has let go of the files
  // removed while they were open (a saver's lock file, which it removes
  // before it closes it): bindfs keeps such a file under a name of its own
  // (".fuse_hidden...") until the system tells it that the file was
  // closed, which it does after the close has returned. A name of that kind
  // that stays is among those given.
  std::vector<std::string> NamesBelow() const {
    std::vector<std::string> names;
    for (int look = 0; look < 5000; ++look) {
      names.clear();
      for (const auto& e : fs::directory_iterator(below_)) names.push_back(e.path().filename());
      std::sort(names.begin(), names.end());
      if (std::none_of(names.begin(), names.end(), [](const std::string& n) { return n.starts_with(".fuse_hidden"); }))
        break;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return names;
  }
  fs::path below_;
  uid_t owner_ = kAnotherUser;
  gid_t group_ = kNobody;
};

// bindfs keeping what it shows of nobody's folder for an hour, as a mount
// with long caches does (for the whole test, however slow the machine).
class MountKeepingWhatItShows : public BindfsMount {
 protected:
  void SetUp() override {
    SharedFolderOfUsers::SetUp();
    if (IsSkipped()) return;
    MountBelow("-o entry_timeout=3600,attr_timeout=3600", kNobody, kNobody);
  }
};

// A lock file removed below while the mount still shows it: nobody's save
// looks at it again no faster than a waiter looks (a pause at least every
// few looks), and is refused at the end of its wait saying that the lock
// file shown could not be opened, not that another copy keeps it.
TEST_F(MountKeepingWhatItShows, ALockFileShownButGoneBelowIsLookedAtAsAWaiterLooksAndToldAsSuch) {
  Put("Mill.dat.lock", "");
  struct stat shown {};
  ASSERT_EQ(::lstat("Mill.dat.lock", &shown), 0);
  ASSERT_EQ(::unlink(Below("Mill.dat.lock").c_str()), 0);
  if (::lstat("Mill.dat.lock", &shown) != 0) GTEST_SKIP() << "this mount shows no file removed below it";
  int opens = 0;
  int pauses = 0;
  const int result = test::RunTraced(
      [] {
        SetFileLockWait(std::chrono::milliseconds(1000));
        const FileError error = WriteTextFile("Mill.dat", {"new"});
        if (error != FileError::StaleLock) return 10 + static_cast<int>(error);
        const std::string words = FileErrorMessage(error, "Mill.dat");
        return words.find("its lock file \"Mill.dat.lock\" is shown in this folder, but ") != std::string::npos ? 0 : 1;
      },
      kNobody, 022,
      [&](const test::EndedCall& call) {
        if (call.number == SYS_openat) ++opens;
        if (call.number == SYS_clock_nanosleep || call.number == SYS_nanosleep) ++pauses;
        return test::AfterCall::GoOn;
      });
  if (result == test::kNoTrace) GTEST_SKIP() << "this machine lets no process be traced";
  EXPECT_EQ(result, 0) << "10 and more: refused as FileError " << result - 10 << "; 1: in other words";
  EXPECT_LE(opens, 4 * pauses + 40) << opens << " opens, " << pauses << " pauses";
  EXPECT_EQ(Bytes(Below()), "old one\r\nold two\r\n");
}

// bindfs showing every file as the other user's, of nobody's group.
class MountShowingOneOwner : public BindfsMount {
 protected:
  void SetUp() override {
    SharedFolderOfUsers::SetUp();
    if (IsSkipped()) return;
    MountBelow("--force-user=54321 --force-group=65534");
  }
};

// nobody, who may write Mill.dat by its group, saves it 20 times: the mount
// refuses to give a new file the owner, group and mode shown, and every save
// writes into the file itself. All are done; the file below keeps its owner,
// group and mode, and nothing is left beside it. daemon, who may only read
// it, is refused as anywhere.
TEST_F(MountShowingOneOwner, AGroupWritersSavesAreDone) {
  test::ChildProcess daemon(
      [] {
        if (const FileError error = WriteTextFile("Mill.dat", {"daemon's"}); error != FileError::Unwritable)
          return 10 + static_cast<int>(error);
        const std::string told = SaveErrorMessage(FileError::Unwritable, "Mill.dat");
        return told.find(": you may not change the file.") != std::string::npos ? 0 : 1;
      },
      test::kDaemon);
  EXPECT_EQ(daemon.Wait(), 0);
  test::Progress saves;
  test::ChildProcess saver(
      [&saves] {
        int done = 0;
        for (int i = 0; i < 20; ++i) {
          done += WriteTextFile("Mill.dat", {"save " + std::to_string(i)}) == FileError::None;
          saves.Step();
        }
        return done;
      },
      kNobody);
  EXPECT_EQ(saver.Wait(saves), 20) << "saves done (-1: none ended for a minute, after " << saves.Rounds() << ")";
  EXPECT_EQ(Bytes(Below()), "save 19\r\n");
  EXPECT_EQ(OwnerOf(Below()), (Owner{kAnotherUser, kNobody, 0664}));
  EXPECT_EQ(test::LeftBySaves(below_), std::vector<std::string>{});
}

// A read of Mill.dat as `uid`: the number of the first of `texts` it has
// whole (from 1), 50 where it has none of them and says it may be torn, 0
// where it says nothing of it, 100 and the error where it failed.
int ReadsOneOf(uid_t uid, const std::vector<std::string>& texts) {
  test::ChildProcess reader(
      [&texts] {
        const TextFile read = ReadTextFile("Mill.dat");
        if (!read.ok()) return 100 + static_cast<int>(read.error);
        for (size_t i = 0; i < texts.size(); ++i)
          if (read.lines == TextLines(texts[i])) return static_cast<int>(i) + 1;
        return read.mayBeTorn ? 50 : 0;
      },
      uid);
  return reader.Wait();
}

// What a save that writes into the file says where the file system of its
// folder, the current one, does not keep the rights of its copy.
std::string CopysRightsNotKept() {
  return "The file \"Mill.dat\" could not be written in the folder \"" + fs::current_path().string() +
         "\": the file system this folder is on does not keep the rights a save gives the copy of its earlier "
         "bytes kept beside it. Any earlier file of that name is unchanged.";
}

// A save of `lines` into Mill.dat by nobody with the umask `mask`: 0 where
// it was done; 1 where it was refused and said that the file system does not
// keep the rights of its copy; 2 where it was refused with another word; 10
// and the error otherwise.
int SaveOnMount(std::vector<std::string> lines, mode_t mask = 022) {
  const std::string expected = CopysRightsNotKept();
  test::ChildProcess saver(
      [lines, expected] {
        const FileError error = WriteTextFile("Mill.dat", lines);
        if (error == FileError::None) return 0;
        if (error != FileError::Unwritable) return 10 + static_cast<int>(error);
        const std::string told = SaveErrorMessage(error, "Mill.dat");
        if (told == expected) return 1;
        std::fprintf(stderr, "%s\n", told.c_str());
        return 2;
      },
      kNobody, mask);
  return saver.Wait();
}

// A bindfs mount of the other user's folder (as BindfsMount) that shows its
// files otherwise than they are below, and a save of nobody's there, with
// its umask.
struct ShownMount {
  const char* name;
  const char* options;
  mode_t mask;
  bool copyStands;  // a save can make its copy there so that every reader of the file takes it and may read it
};
void PrintTo(const ShownMount& c, std::ostream* os) { *os << c.name; }
std::string ShownMountName(const testing::TestParamInfo<ShownMount>& info) { return info.param.name; }

class MountShowingFilesOtherwise : public BindfsMount, public testing::WithParamInterface<ShownMount> {
 protected:
  void SetUp() override {
    SharedFolderOfUsers::SetUp();
    if (IsSkipped()) return;
    MountBelow(GetParam().options);
  }
};

// nobody saves the other user's file once. Where the copy of its earlier
// bytes can be made so that the readers of the file take it and may read
// it, the save is done into the file itself; where not, it is refused
// before the file is touched, and says why: the file and the folder below
// are as they were.
TEST_P(MountShowingFilesOtherwise, AGroupWritersSaveIsDoneOrRefusedBeforeTheFileIsTouched) {
  const ShownMount& c = GetParam();
  EXPECT_EQ(SaveOnMount({"new"}, c.mask), c.copyStands ? 0 : 1);
  EXPECT_EQ(Bytes(Below()), c.copyStands ? "new\r\n" : "old one\r\nold two\r\n");
  EXPECT_EQ(OwnerOf(Below()), (Owner{kAnotherUser, kNobody, 0664}));
  EXPECT_EQ(NamesBelow(), std::vector<std::string>{"Mill.dat"});
}

INSTANTIATE_TEST_SUITE_P(
    Writer, MountShowingFilesOtherwise,
    testing::Values(ShownMount{"OneOwner", "--force-user=54321 --force-group=65534", 022, true},
                    ShownMount{"DaemonAsTheOwner", "--force-user=daemon --force-group=65534", 022, true},
                    // The copy is made with its rights whatever the umask.
                    ShownMount{"OneOwnerToASaverOfUmask077", "--force-user=54321 --force-group=65534", 077, true},
                    ShownMount{"OneOwnerToASaverOfUmask027", "--force-user=54321 --force-group=65534", 027, true},
                    ShownMount{"OneOwnerToASaverOfUmask007", "--force-user=54321 --force-group=65534", 007, true},
                    ShownMount{"OneOwnerToASaverOfUmask002", "--force-user=54321 --force-group=65534", 002, true},
                    ShownMount{"EveryFileGroupWritable", "--perms=0664:a+X", 022, false},
                    ShownMount{"EveryFileGroupWritableToASaverOfUmask077", "--perms=0664:a+X", 077, false}),
    ShownMountName);

// Another user of nobody's group, who may write Mill.dat by it.
constexpr uid_t kAnotherGroupWriter = 54323;

// nobody's save with the umask 077, killed right after each call of the
// system: what it leaves beside the file (its lock file, which the mount
// shows as the other user's, among them) stops no save of another group
// writer's (with the umask 027), which is done.
TEST_F(MountShowingOneOwner, ASaveOfAPrivateUmaskKilledAtEveryCallStopsNoOtherGroupWritersSave) {
  int kills = 0;
  std::vector<std::string> refused;  // the kills after which it was not, and what it said
  for (int count = 1;; ++count) {
    HoldingBelow("old one\r\nold two\r\n");
    if (HasFatalFailure()) return;
    const int killed = KilledAfterCall(
        count, [] { WriteTextFile("Mill.dat", {"nobody's"}); }, kNobody, 077, [](long) { return true; });
    if (killed == kNoTrace) GTEST_SKIP() << "this machine lets no process be traced";
    ASSERT_NE(killed, -1) << "the save could not be traced after call " << count;
    if (killed == 0) break;
    ++kills;
    const int saved = SaveAsMemberOf(kNobody, {"the group writer's"}, kAnotherGroupWriter, 027);
    if (saved != kSaved || Bytes(Below()) != "the group writer's\r\n")
      refused.push_back(std::to_string(count) + ": " + std::to_string(saved));
  }
  EXPECT_EQ(refused.size(), 0u) << "of " << kills << " kills; after call: error " << ::testing::PrintToString(refused);
  // The save's own steps at least: its lock file made and locked, its copy
  // made (twice), written and named, the file written, the copy removed.
  EXPECT_GE(kills, 50);
}

// A call of the system and what the system does with it in a sandbox: a
// seccomp action (SECCOMP_RET_ERRNO with an error, SECCOMP_RET_KILL_PROCESS).
struct SandboxedCall {
  long number;
  __u32 action = SECCOMP_RET_ERRNO | EPERM;
};

// The calls `calls` are met by their actions in this process from now on,
// and in every thread and process it starts, as some sandboxes meet them:
// false where the system refused the filter.
bool FilterCalls(const std::vector<SandboxedCall>& calls) {
  std::vector<struct sock_filter> filter = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, static_cast<__u32>(offsetof(struct seccomp_data, nr)))};
  for (const SandboxedCall& call : calls) {
    filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<__u32>(call.number), 0, 1));
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, call.action));
  }
  filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  const struct sock_fprog program = {static_cast<unsigned short>(filter.size()), filter.data()};
  return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// nobody's save of "new" into Mill.dat with the umask 077, in a child
// process whose calls `sandbox` meets: 0 where it was done, 1 where it was
// refused with the message `refusal`, 2 where with another (printed), 125
// where the system refused the filter.
int SaveInSandbox(const std::vector<SandboxedCall>& sandbox, const std::string& refusal) {
  test::ChildProcess saver(
      [&sandbox, &refusal] {
        if (!FilterCalls(sandbox)) return 125;
        const FileError error = WriteTextFile("Mill.dat", {"new"});
        if (error == FileError::None) return 0;
        const std::string told = SaveErrorMessage(error, "Mill.dat");
        if (told == refusal) return 1;
        std::fprintf(stderr, "%s\n", told.c_str());
        return 2;
      },
      kNobody, 077);
  // One save, done in a moment: only one that never ends waits this long.
  return saver.Wait(std::chrono::minutes(2));
}

// nobody's save with the umask 077 where a sandbox lets no thread have a
// umask of its own (it refuses unshare): done all the same. Where it starts
// no thread or process either, the copy can't be made with its rights: the
// save is refused before the file is touched, and says that the umask is
// the cause.
TEST_F(MountShowingOneOwner, ASaveOfAPrivateUmaskInASandboxIsDoneOrSaysTheUmaskIsTheCause) {
  const std::string umaskCause =
      "The file \"Mill.dat\" could not be written in the folder \"" + fs::current_path().string() +
      "\": your umask 0077 takes rights from the copy of its earlier bytes kept beside it that those who may read "
      "the file need, and on the file system this folder is on no one but the owner it shows may give them back. "
      "Any earlier file of that name is unchanged.";
  struct Sandbox {
    const char* name;
    std::vector<SandboxedCall> refused;
    bool done;
  };
  for (const Sandbox& sandbox :
       {Sandbox{"no unshare", {{SYS_unshare}}, true},
        Sandbox{"no unshare, clone or clone3", {{SYS_unshare}, {SYS_clone}, {SYS_clone3}}, false}}) {
    SCOPED_TRACE(sandbox.name);
    HoldingBelow("old one\r\nold two\r\n");
    if (HasFatalFailure()) return;
    const int saved = SaveInSandbox(sandbox.refused, umaskCause);
    if (saved == 125) GTEST_SKIP() << "this machine refuses a filter of the calls of the system";
    EXPECT_EQ(saved, sandbox.done ? 0 : 1);
    EXPECT_EQ(Bytes(Below()), sandbox.done ? "new\r\n" : "old one\r\nold two\r\n");
    EXPECT_EQ(OwnerOf(Below()), (Owner{kAnotherUser, kNobody, 0664}));
    EXPECT_EQ(NamesBelow(), std::vector<std::string>{"Mill.dat"});
  }
}

// nobody's save with the umask 077 where a sandbox refuses unshare, so that
// the file is made by a child process that hands it over, and the system
// ends that child as it hands it over (kills it, or refuses its send): the
// save ends, refused with a word, leaving the file as it was; the next
// save, whose child is let be, is done.
TEST_F(MountShowingOneOwner, ASaveWhoseFileMakerEndsWithoutAWordEndsAndTheNextIsDone) {
  const std::string refusal = "The file \"Mill.dat\" could not be written in the folder \"" +
                              fs::current_path().string() +
                              "\": the system refused to write it. Any earlier file of that name is unchanged.";
  struct Ending {
    const char* name;
    __u32 action;
  };
  for (const Ending& ending : {Ending{"killed", SECCOMP_RET_KILL_PROCESS}, Ending{"send refused", SECCOMP_RET_ERRNO | ENOBUFS}}) {
    SCOPED_TRACE(ending.name);
    HoldingBelow("old one\r\nold two\r\n");
    if (HasFatalFailure()) return;
    const int ended = SaveInSandbox({{SYS_unshare}, {SYS_sendmsg, ending.action}}, refusal);
    if (ended == 125) GTEST_SKIP() << "this machine refuses a filter of the calls of the system";
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(Bytes(Below()), "old one\r\nold two\r\n");
    EXPECT_EQ(SaveInSandbox({{SYS_unshare}}, refusal), 0);
    EXPECT_EQ(Bytes(Below()), "new\r\n");
    EXPECT_EQ(OwnerOf(Below()), (Owner{kAnotherUser, kNobody, 0664}));
  }
}

// Mounts that show every file as the saver's own: bindfs --force-user
// naming the saver, and --mirror naming them. nobody's save (with the umask
// 077) puts a new file at the name, which below is nobody's, no longer the
// other user's; it keeps the folder's group and the file's mode.
class MountShowingEveryFileAsTheSavers : public MountShowingFilesOtherwise {};

TEST_P(MountShowingEveryFileAsTheSavers, TheFileBelowBecomesTheSavers) {
  EXPECT_EQ(SaveOnMount({"new"}, GetParam().mask), 0);
  EXPECT_EQ(Bytes(Below()), "new\r\n");
  EXPECT_EQ(OwnerOf(Below()), (Owner{kNobody, kNobody, 0664}));
  EXPECT_EQ(NamesBelow(), std::vector<std::string>{"Mill.dat"});
}

INSTANTIATE_TEST_SUITE_P(
    Writer, MountShowingEveryFileAsTheSavers,
    testing::Values(ShownMount{"ForceUserNamingTheSaver", "--force-user=nobody --force-group=65534", 077, true},
                    ShownMount{"MirrorNamingTheSaver", "--mirror=nobody", 077, true}),
    ShownMountName);

// The same mounts, with saves killed.
class MountShowingFilesOtherwiseKilled : public MountShowingFilesOtherwise {};

// nobody's save of the other user's file, killed right after each call of
// the system that changes something: the third user, who may only read the
// file, reads it whole or is told it may be torn; nobody's next save is done
// or refused with a word; then every user reads the file whole, and the
// file below is whole.
TEST_P(MountShowingFilesOtherwiseKilled, AtEveryChangeEveryReadIsWholeOrToldAndTheNextSaveDoneOrRefused) {
  const ShownMount& c = GetParam();
  const std::string earlier = RecordsOf(13275, "Drill"), later = RecordsOf(21173, "Ream"),
                    next = RecordsOf(6000, "Tap");
  const auto save = [&later] { WriteTextFile("Mill.dat", TextLines(later)); };
  int kills = 0;
  for (int count = 1;; ++count) {
    SCOPED_TRACE("killed after change " + std::to_string(count));
    HoldingBelow(earlier);
    if (HasFatalFailure()) return;
    const int killed = KilledAfterChange(count, save, kNobody, c.mask);
    if (killed == kNoTrace) GTEST_SKIP() << "this machine lets no process be traced";
    ASSERT_NE(killed, -1) << "the save could not be traced";
    if (killed == 0) break;
    ++kills;
    const int read = ReadsOneOf(kThirdUser, {earlier, later});
    EXPECT_TRUE(read == 1 || read == 2 || read == 50) << read;
    const int saved = SaveOnMount(TextLines(next), c.mask);
    EXPECT_EQ(saved, c.copyStands ? 0 : 1);
    const std::vector<std::string> whole =
        saved == 0 ? std::vector<std::string>{next} : std::vector<std::string>{earlier, later};
    for (const uid_t reader : {kThirdUser, kNobody, kAnotherUser}) {
      const int again = ReadsOneOf(reader, whole);
      EXPECT_TRUE(again >= 1 && again <= static_cast<int>(whole.size())) << reader << " read " << again;
    }
    const std::string below = Bytes(Below());
    EXPECT_TRUE(std::find(whole.begin(), whole.end(), below) != whole.end()) << "torn below";
  }
  // The save's own steps at least: its lock, its copy made (twice where the
  // first does not stand), written and named, the file written, the copy
  // removed.
  EXPECT_GE(kills, c.copyStands ? 30 : 20);
}

// nobody's save killed by the system in its second write, the file a
// thousand lines: every user reads the earlier lines whole (the third user
// from the copy, nobody's read puts them back), and nobody's next save is
// done or refused with a word.
TEST_P(MountShowingFilesOtherwiseKilled, AfterASaveKilledInItsSecondWriteEveryReadIsWhole) {
  const ShownMount& c = GetParam();
  const std::string earlier = RecordsOf(42000, "Drill"), later = RecordsOf(42000, "Ream");
  HoldingBelow(earlier);
  EXPECT_EQ(test::SaveKilledBySystemAt("half written", "Mill.dat", TextLines(later), kNobody), c.copyStands)
      << "the save came to its second write";
  for (const uid_t reader : {kThirdUser, kNobody, kAnotherUser}) EXPECT_EQ(ReadsOneOf(reader, {earlier}), 1) << reader;
  EXPECT_TRUE(Bytes(Below()) == earlier);
  EXPECT_EQ(SaveOnMount(TextLines(later)), c.copyStands ? 0 : 1);
}

// nobody saves the file over and over, one text and then the other, each
// save dwelling a moment between its two pieces, while the third user reads
// it 400 times, each read slowed between its read of the file and its look
// beside it: no read fails, none is torn without a word.
TEST_P(MountShowingFilesOtherwiseKilled, ReadsRacingSavesAreWholeOrSaidToBeTorn) {
  const std::string drilling = RecordsOf(20000, "Drill"), reaming = RecordsOf(20000, "Ream");
  HoldingBelow(drilling);
  EXPECT_EQ(ThirdUsersReadsWhileSaving("Mill.dat", "Mill.dat", drilling, reaming), 0)
      << "reads failed (200 and more) or torn without a word";
  const int read = ReadsOneOf(kNobody, {drilling, reaming});
  EXPECT_TRUE(read == 1 || read == 2) << read;
  EXPECT_TRUE(Bytes(Below()) == drilling || Bytes(Below()) == reaming);
}

INSTANTIATE_TEST_SUITE_P(Writer, MountShowingFilesOtherwiseKilled,
                         testing::Values(ShownMount{"OneOwner", "--force-user=54321 --force-group=65534", 022, true},
                                         ShownMount{"DaemonAsTheOwner", "--force-user=daemon --force-group=65534", 022,
                                                    true},
                                         ShownMount{"EveryFileGroupWritable", "--perms=0664:a+X", 022, false}),
                         ShownMountName);

// --- Reads while the owner's saves put new files in the file's place ----------------

// A bindfs mount of the owner's folder with some options, as sites mount
// shared folders; the file and the folder are of the owner's own group, so
// that each save of the owner's puts a new file in the file's place.
struct OwnersMount {
  const char* name;
  const char* options;
};
void PrintTo(const OwnersMount& c, std::ostream* os) { *os << c.name; }

class MountWhileTheOwnerSaves : public BindfsMount, public testing::WithParamInterface<OwnersMount> {
 protected:
  void SetUp() override {
    SharedFolderOfUsers::SetUp();
    if (IsSkipped()) return;
    MountBelow(GetParam().options, kAnotherUser, kAnotherUser);
  }
};

// The owner saves the file over and over, one text and then the other, while
// the third user, who may only read it, reads it 400 times. The mount tells
// the name missing for a moment while a save puts a new file there; no read
// is told that the file does not exist, and every read has one text whole.
TEST_P(MountWhileTheOwnerSaves, NoReadIsToldTheFileDoesNotExist) {
  const std::string drilling = RecordsOf(20000, "Drill"), reaming = RecordsOf(20000, "Ream");
  HoldingBelow(drilling);
  test::Progress saves;
  const auto saver = SavingOverAndOver("Mill.dat", drilling, reaming, kAnotherUser, &saves);
  test::Progress reads, missing;
  const auto reader = ReadingOverAndOver("Mill.dat", kThirdUser, 400, drilling, reaming, reads, &missing);
  const int code = reader->Wait(reads);
  const unsigned long savesWhileRead = saves.Rounds();
  saver->Kill();
  EXPECT_EQ(missing.Rounds(), 0u) << "reads of " << reads.Rounds() << " told that the file does not exist";
  EXPECT_EQ(code, 0) << "reads failed (200 and more), had neither text (100) or were torn without a word (-1: no "
                     << "read ended for a minute, after " << reads.Rounds() << ")";
  // Each of the owner's saves puts a new file in the file's place. (Its
  // inode number tells nothing: the file system may give a freed number
  // again, and the last save's file may have the first one's.)
  EXPECT_GT(savesWhileRead, 0u) << "no save put a new file in the file's place while the file was read";
}

INSTANTIATE_TEST_SUITE_P(Writer, MountWhileTheOwnerSaves,
                         testing::Values(OwnersMount{"NoOptions", ""}, OwnersMount{"OneMode", "--perms=0664:a+X"},
                                         OwnersMount{"TheOwnerShown", "--force-user=54321"},
                                         OwnersMount{"TheOwnersGroupShown", "--force-group=54321"},
                                         OwnersMount{"MirroredForTheOwner", "--mirror=54321"}),
                         [](const testing::TestParamInfo<OwnersMount>& info) { return std::string(info.param.name); });

// --- A mount that shows every file of the saver's own group --------------------

// A save through a mount that shows every file of nobody's own group: the
// folder below is of a group of the shop (2775, 54330), and so is the file.
struct GroupCase {
  const char* name;
  uid_t owner;  // of the file and the folder
  uid_t saver;
  bool inPlace;  // the save writes into the file itself (the saver is not its owner)
};
void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.name; }

class MountShowingTheSaversGroup : public BindfsMount, public testing::WithParamInterface<GroupCase> {
 protected:
  void SetUp() override {
    SharedFolderOfUsers::SetUp();
    if (IsSkipped()) return;
    MountBelow("--force-group=65534", GetParam().owner, kShopGroup);
  }
};

// The file below keeps its group after the save: a new file at its name
// takes the folder's group below, and keeps it; so does the copy of its
// earlier bytes that a save into the file itself makes, which a kill leaves.
TEST_P(MountShowingTheSaversGroup, TheFileBelowKeepsItsGroup) {
  const GroupCase& c = GetParam();
  if (c.inPlace) {
    ASSERT_EQ(test::SaveKilledAt("kept", "Mill.dat", {"new"}, c.saver), 99);
    EXPECT_EQ(OwnerOf(Below("Mill.dat.corvalen-kept")), (Owner{c.saver, kShopGroup, 0644}));
    EXPECT_EQ(ReadsOneOf(c.saver, {"old one\r\nold two\r\n"}), 1);
  }
  EXPECT_EQ(SaveAs(c.saver, {"new"}), kSaved);
  EXPECT_EQ(Bytes(Below()), "new\r\n");
  EXPECT_EQ(OwnerOf(Below()), (Owner{c.owner, kShopGroup, 0664}));
  EXPECT_EQ(test::LeftBySaves(below_), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Writer, MountShowingTheSaversGroup,
                         testing::Values(GroupCase{"TheSaversOwnFile", kNobody, kNobody, false},
                                         GroupCase{"RootsSaveOfAUsersFile", kNobody, 0, false},
                                         GroupCase{"AGroupWritersSaveIntoAnotherUsersFile", kAnotherUser, kNobody,
                                                   true}),
                         [](const testing::TestParamInfo<GroupCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvalen
