// A file the program makes for its own use: it works on the one file it
// made, and on nothing that comes to bear its name.
#include "shell/files/own_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "tests/support/other_user.h"
#include "tests/support/shared_files.h"

namespace corvalen {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::Put;
using Result = OwnFile::Result;

TEST(OwnFile, IsMadeReadRewrittenAndRemovedWritableByItsMakerAlone) {
  OwnFile own("own.dat");
  std::string bytes = "x";
  EXPECT_EQ(own.Read(bytes), Result::Done);  // none made yet: no bytes
  EXPECT_EQ(bytes, "");
  // What stood at the name goes first. No umask lets another user write the
  // file, nor keeps its maker from it.
  Put("own.dat", "left\r\n");
  for (const auto& [mask, mode] : {std::pair<mode_t, mode_t>{0, 0644}, {0077, 0600}, {0777, 0600}}) {
    const mode_t before = ::umask(mask);
    ASSERT_EQ(own.Make("1\r\n"), Result::Done);
    ::umask(before);
    struct stat st {};
    ASSERT_EQ(::lstat("own.dat", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode) << "umask " << mask;
  }
  ASSERT_EQ(own.Read(bytes), Result::Done);
  EXPECT_EQ(bytes, "1\r\n");
  ASSERT_EQ(own.Replace("2\r\n"), Result::Done);
  EXPECT_EQ(Bytes("own.dat"), "2\r\n");
  ASSERT_EQ(own.Make("3\r\n"), Result::Done);
  EXPECT_EQ(Bytes("own.dat"), "3\r\n");
  // Bytes written into the file itself are still its own file's.
  Put("own.dat", "4\r\n");
  ASSERT_EQ(own.Read(bytes), Result::Done);
  EXPECT_EQ(bytes, "4\r\n");
  own.Remove();
  EXPECT_FALSE(fs::exists("own.dat"));
  EXPECT_EQ(own.state(), OwnFile::State::None);
  // None of its own: the first write makes one.
  ASSERT_EQ(own.Replace("5\r\n"), Result::Done);
  EXPECT_EQ(Bytes("own.dat"), "5\r\n");
  // No scratch file stays.
  for (const auto& entry : fs::directory_iterator(".")) EXPECT_EQ(entry.path().filename(), "own.dat");
}

// Whatever comes to bear the name instead of the file made is lost to it:
// nothing is read from it or written into it, it stays when the file is
// removed, and a new make takes the name back where this user may remove it.
TEST(OwnFile, WhatElseBearsItsNameIsNeverReadNorWritten) {
  struct Case {
    const char* name;
    std::function<void()> put;  // in place of the file made
    bool remade;                // a new make takes the name back
  };
  const Case cases[] = {
      {"removed", [] { fs::remove("own.dat"); }, true},
      {"another file", [] {
         Put("other.dat", "theirs\r\n");
         fs::rename("other.dat", "own.dat");
       }, true},
      {"a link to a file", [] {
         Put("target.dat", "theirs\r\n");
         fs::remove("own.dat");
         fs::create_symlink("target.dat", "own.dat");
       }, true},
      {"a second name of another file", [] {
         Put("target.dat", "theirs\r\n");
         fs::remove("own.dat");
         fs::create_hard_link("target.dat", "own.dat");
       }, true},
      // Never opened, so never waited on.
      {"a pipe", [] {
         fs::remove("own.dat");
         ASSERT_EQ(::mkfifo("own.dat", 0666), 0);
       }, true},
      {"a file larger than any the program reads", [] {
         Put("other.dat", std::string(2 * 1024 * 1024, 'x'));
         fs::rename("other.dat", "own.dat");
       }, true},
      {"a folder", [] {
         fs::remove("own.dat");
         fs::create_directory("own.dat");
       }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all("own.dat");
    fs::remove("target.dat");
    OwnFile own("own.dat");
    ASSERT_EQ(own.Make("mine\r\n"), Result::Done);
    c.put();
    const auto theirs = [] {
      if (fs::is_directory("own.dat")) return std::string("folder");
      if (fs::is_fifo("own.dat")) return std::string("pipe");
      return Bytes("own.dat");
    };
    const std::string before = theirs();
    std::string bytes;
    EXPECT_EQ(own.Read(bytes), Result::Lost);
    EXPECT_EQ(bytes, "");
    EXPECT_EQ(own.Replace("again\r\n"), Result::Lost);
    EXPECT_EQ(own.state(), OwnFile::State::Lost);
    EXPECT_EQ(theirs(), before);
    if (fs::exists("target.dat")) {
      EXPECT_EQ(Bytes("target.dat"), "theirs\r\n");
    }
    own.Remove();
    EXPECT_EQ(theirs(), before);
    if (c.remade) {
      ASSERT_EQ(own.Make("new\r\n"), Result::Done);
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status("own.dat")));
      EXPECT_EQ(Bytes("own.dat"), "new\r\n");
      if (fs::exists("target.dat")) {
        EXPECT_EQ(Bytes("target.dat"), "theirs\r\n");
      }
    } else {
      EXPECT_EQ(own.Make("new\r\n"), Result::Taken);
      EXPECT_TRUE(fs::is_directory("own.dat"));
    }
  }
}

// Another user's file or link in the place of the file made: no make takes
// the name from it, whatever it asks for, root's neither. It stays as its
// user made it.
TEST(OwnFile, NoMakeRemovesWhatAnotherUserPutInItsPlace) {
  if (!test::MayBeAnotherUser()) GTEST_SKIP() << "only root can make files of other users";
  const std::pair<const char*, std::function<void()>> puts[] = {
      {"a file", [] { Put("other.dat", "theirs\r\n"); }},
      {"a link", [] { fs::create_symlink("target.dat", "other.dat"); }},
  };
  for (const auto& [what, put] : puts) {
    for (const OwnFile::Take take : {OwnFile::Take::Nothing, OwnFile::Take::LeftOwnFile, OwnFile::Take::Anything}) {
      SCOPED_TRACE(std::string(what) + ", take " + std::to_string(static_cast<int>(take)));
      OwnFile own("own.dat");
      ASSERT_EQ(own.Make("mine\r\n"), Result::Done);
      put();
      ASSERT_EQ(::lchown("other.dat", test::kAnotherUser, test::kAnotherUser), 0);
      ASSERT_EQ(::rename("other.dat", "own.dat"), 0);
      struct stat before {};
      ASSERT_EQ(::lstat("own.dat", &before), 0);
      EXPECT_EQ(own.Make("new\r\n", take), Result::Taken);
      struct stat after {};
      ASSERT_EQ(::lstat("own.dat", &after), 0);
      EXPECT_EQ(after.st_ino, before.st_ino);
      EXPECT_EQ(after.st_uid, test::kAnotherUser);
      fs::remove("own.dat");
    }
  }
}

// Without a file of its own, a write makes one only where nothing else
// bears the name; only a make that asks for the name takes it, and one that
// asks only for a file that this user's copy can have left takes nothing
// else.
TEST(OwnFile, WithoutAFileTakesTheNameOnlyWhenAskedTo) {
  OwnFile own("own.dat");
  fs::create_symlink("target.dat", "own.dat");
  EXPECT_EQ(own.Make("mine\r\n", OwnFile::Take::LeftOwnFile), Result::Taken);
  EXPECT_TRUE(fs::is_symlink("own.dat"));
  fs::remove("own.dat");
  Put("own.dat", "theirs\r\n");
  EXPECT_EQ(own.Replace("mine\r\n"), Result::Taken);
  EXPECT_EQ(own.Make("mine\r\n", OwnFile::Take::Nothing), Result::Taken);
  EXPECT_EQ(own.state(), OwnFile::State::None);
  EXPECT_EQ(Bytes("own.dat"), "theirs\r\n");
  ASSERT_EQ(own.Make("mine\r\n", OwnFile::Take::LeftOwnFile), Result::Done);
  EXPECT_EQ(Bytes("own.dat"), "mine\r\n");
  // Its own file gives way whether asked or not.
  ASSERT_EQ(own.Make("again\r\n", OwnFile::Take::Nothing), Result::Done);
  EXPECT_EQ(Bytes("own.dat"), "again\r\n");
  for (const auto& entry : fs::directory_iterator(".")) EXPECT_EQ(entry.path().filename(), "own.dat");
}

// A file that a copy of this user's program can have left at the name goes;
// anything else stays as it is, and nothing is made or followed.
TEST(LeftOwnFile, IsRemovedWhereAndOnlyWhereThisUsersCopyCanHaveLeftIt) {
  struct Case {
    const char* name;
    std::function<void()> put;  // at "own.dat"
    bool removed;
  };
  const auto asAnotherUser = [](std::function<int()> body) {
    test::ChildProcess other(std::move(body), test::kAnotherUser);
    ASSERT_EQ(other.Wait(), 0);
  };
  const Case cases[] = {
      {"nothing", [] {}, false},
      {"a file of this user's", [] { Put("own.dat", "left\r\n"); }, true},
      {"a link to a name where nothing is", [] { fs::create_symlink("target.dat", "own.dat"); }, false},
      {"a link to a file", [] {
         Put("target.dat", "theirs\r\n");
         fs::create_symlink("target.dat", "own.dat");
       }, false},
      {"a second name of another file", [] {
         Put("target.dat", "theirs\r\n");
         fs::create_hard_link("target.dat", "own.dat");
       }, false},
      {"a pipe", [] { ASSERT_EQ(::mkfifo("own.dat", 0666), 0); }, false},
      {"a file larger than any the program reads", [] { Put("own.dat", std::string(2 * 1024 * 1024, 'x')); }, false},
      {"a folder", [] { fs::create_directory("own.dat"); }, false},
      {"a file of another user's", [&] {
         // Only root can act as another user; others put nothing.
         if (test::MayBeAnotherUser()) asAnotherUser([] {
           Put("own.dat", "theirs\r\n");
           return fs::exists("own.dat") ? 0 : 1;
         });
       }, false},
  };
  ASSERT_EQ(::chmod(".", 0777), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all("own.dat");
    fs::remove("target.dat");
    c.put();
    struct stat before {};
    const bool stood = ::lstat("own.dat", &before) == 0;
    const std::string target = fs::exists("target.dat") ? Bytes("target.dat") : "";
    EXPECT_EQ(RemoveLeftOwnFile("own.dat"), c.removed);
    struct stat after {};
    const bool stands = ::lstat("own.dat", &after) == 0;
    EXPECT_EQ(stands, stood && !c.removed);
    if (stands) {
      EXPECT_EQ(after.st_ino, before.st_ino);
      EXPECT_EQ(after.st_size, before.st_size);
    }
    EXPECT_EQ(fs::exists("target.dat") ? Bytes("target.dat") : "", target) << "nothing made or written through a link";
  }
}

}  // namespace
}  // namespace corvalen
