// What the tests of files and their locks share: a file's bytes put and
// read back, access ACLs as the system keeps them, and a folder that users
// share with the cutting-data file in it, for tables of cases.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "shell/files/text_file.h"
#include "tests/support/other_user.h"

namespace corvalen::test {

inline std::string Bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void Put(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

// An access ACL as the system keeps it: a version word, then entries of a
// tag, rights and an id, little-endian.
inline std::string Acl(std::initializer_list<std::array<unsigned, 3>> entries) {
  std::string v;
  const auto put = [&v](unsigned value, int bytes) {
    for (int i = 0; i < bytes; ++i) v += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  put(2, 4);
  for (const auto& [tag, rights, id] : entries) {
    put(tag, 2);
    put(rights, 2);
    put(id, 4);
  }
  return v;
}

inline std::string AclOf(const std::filesystem::path& p) {
  std::string v(256, '\0');
  const ssize_t n = ::getxattr(p.c_str(), "system.posix_acl_access", v.data(), v.size());
  v.resize(n < 0 ? 0 : static_cast<size_t>(n));
  return v;
}

// What saves left in a folder: scratch files and kept copies of old bytes.
inline std::vector<std::string> LeftBySaves(const std::filesystem::path& folder = ".") {
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with(".tmp") || name.ends_with(".corvalen-kept")) left.push_back(name);
  }
  return left;
}

// What is made or put in a folder while this watches: each name, and whose
// file bore it as it was looked at, at once (by a thread of its own), or
// none where it was gone by then.
class FolderWatch {
 public:
  struct Made {
    std::string name;
    bool looked = false;  // the file was there to be looked at
    uid_t owner = 0;
  };

  explicit FolderWatch(const std::filesystem::path& folder = ".") : folder_(folder) {
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ >= 0 && ::inotify_add_watch(fd_, folder.c_str(), IN_CREATE | IN_MOVED_TO) < 0) {
      ::close(fd_);
      fd_ = -1;
    }
    if (fd_ >= 0) thread_ = std::thread([this] {
      while (!stop_)
        if (struct pollfd ready {fd_, POLLIN, 0}; ::poll(&ready, 1, 20) > 0) Take();
    });
  }
  ~FolderWatch() { Stop(); }
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;

  bool Watching() const { return fd_ >= 0; }
  // Everything seen until now, when the watch stops.
  const std::vector<Made>& Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) {
      Take();
      ::close(fd_);
      fd_ = -1;
    }
    return made_;
  }

 private:
  void Take() {
    alignas(struct inotify_event) char buffer[4096];
    for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) {
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const struct inotify_event*>(buffer + at);
        at += static_cast<ssize_t>(sizeof(struct inotify_event) + event->len);
        if (event->len == 0) continue;
        Made made{event->name};
        struct stat st {};
        made.looked = ::lstat((folder_ / made.name).c_str(), &st) == 0;
        made.owner = st.st_uid;
        made_.push_back(made);
      }
    }
  }
  std::filesystem::path folder_;
  int fd_ = -1;
  std::atomic<bool> stop_{false};
  std::vector<Made> made_;
  std::thread thread_;
};

// A cutting-data file of `size` bytes whose records all have the operation
// `what` (inch data of one tool material and work materials by number, the
// last of them long enough to make up the size).
inline std::string RecordsOf(size_t size, std::string_view what) {
  const auto record = [what](int i, size_t longer) {
    return "I_" + std::string(what) + "!HSS@Steel " + std::to_string(i) + std::string(longer, 'x') +
           "#60-90$.002-.004%^\r\n";
  };
  std::string bytes;
  int i = 0;
  while (bytes.size() + record(i, 0).size() <= size) bytes += record(i++, 0);
  if (bytes.size() < size && i > 0) {
    const size_t last = record(i - 1, 0).size();
    bytes.resize(bytes.size() - last);
    bytes += record(i - 1, size - bytes.size() - last);
  }
  return bytes;
}

// A save of `lines` into `file` as `uid`, killed at `step` of writing into
// the file itself: 99 when it was killed there.
inline int SaveKilledAt(std::string_view step, const std::string& file, std::vector<std::string> lines, uid_t uid) {
  ChildProcess killed(
      [step, file, lines] {
        SetInPlaceStepHook([step](std::string_view at) {
          if (at == step) ::_exit(99);  // killed: nothing after this step runs
        });
        WriteTextFile(file, lines);
        return 0;
      },
      uid);
  return killed.Wait();
}

// A save of `lines` into `file` as `uid`, killed by the system at `step` of
// writing into the file itself: the saver stops itself there, and is sent
// SIGKILL. True when it came to that step.
inline bool SaveKilledBySystemAt(std::string_view step, const std::string& file, std::vector<std::string> lines,
                                 uid_t uid) {
  Signal there;
  ChildProcess saver(
      [&there, step, file, lines] {
        there.CloseRead();
        SetInPlaceStepHook([&there, step](std::string_view at) {
          if (at != step) return;
          there.Say('s');
          ::raise(SIGSTOP);
        });
        WriteTextFile(file, lines);
        return 0;
      },
      uid);
  there.CloseWrite();
  const bool came = there.Hear() == 's';
  saver.Kill();
  return came;
}

// Until this goes, the first time a save comes to `step`, the daemon puts a
// file of its own at the lock file's name of `file`, as any user who may
// write the folder can do; Taken() tells whether it did.
class LockTakenAt {
 public:
  LockTakenAt(std::string step, std::string file) {
    SetInPlaceStepHook([this, step = std::move(step), file = std::move(file)](std::string_view at) {
      if (at != step || taken_) return;
      ChildProcess daemon(
          [&file] {
            const std::string theirs = file + ".theirs";
            Put(theirs, "");
            return ::rename(theirs.c_str(), (file + ".lock").c_str()) == 0 ? 0 : 1;
          },
          kDaemon);
      taken_ = daemon.Wait() == 0;
    });
  }
  ~LockTakenAt() { SetInPlaceStepHook({}); }
  LockTakenAt(const LockTakenAt&) = delete;
  LockTakenAt& operator=(const LockTakenAt&) = delete;
  bool Taken() const { return taken_; }

 private:
  bool taken_ = false;
};

// The start of what a save of `file` whose lock changed hands says.
inline std::string LockLostWords(const std::string& file) {
  return "The file \"" + file + "\" was written, but its lock file \"" + file + ".lock\"";
}

// A file system mounted on "mnt" here by `command` (run here), the current
// folder until this goes, when it is unmounted. Mounted() is false where the
// system refused it (the current folder stays then).
class MountedHere {
 public:
  explicit MountedHere(const char* command) : home_(std::filesystem::current_path()) {
    namespace fs = std::filesystem;
    fs::create_directory("mnt");
    if (std::system(command) != 0) return;
    mounted_ = true;
    fs::permissions("mnt", fs::perms(0777));
    fs::current_path("mnt");
  }
  ~MountedHere() {
    std::filesystem::current_path(home_);
    if (mounted_) {
      EXPECT_EQ(std::system("umount mnt"), 0);
    }
  }
  MountedHere(const MountedHere&) = delete;
  MountedHere& operator=(const MountedHere&) = delete;
  bool Mounted() const { return mounted_; }

 private:
  std::filesystem::path home_;
  bool mounted_ = false;
};

// A folder open to all on a FUSE file system: bindfs over the folder "below"
// here, mounted on "mnt" here, as MountedHere.
class BindfsFolder : public MountedHere {
 public:
  BindfsFolder() : MountedHere(Below()) {}

 private:
  static const char* Below() {
    std::filesystem::create_directory("below");
    std::filesystem::permissions("below", std::filesystem::perms(0777));
    return "bindfs below mnt >/dev/null 2>&1";
  }
};

// A case of a table, by its name.
struct NamedCase {
  const char* name;
  std::function<void()> run;
};
inline void PrintTo(const NamedCase& c, std::ostream* os) { *os << c.name; }
inline std::string CaseName(const testing::TestParamInfo<NamedCase>& info) { return info.param.name; }

// The folder and the cutting-data file open to all (0777, 0666), the file
// holding "old".
class SharedMillFolder : public testing::TestWithParam<NamedCase> {
 protected:
  void SetUp() override {
    std::filesystem::permissions(".", std::filesystem::perms(0777));
    Put("Mill.dat", "old\r\n");
    std::filesystem::permissions("Mill.dat", std::filesystem::perms(0666));
  }
};

}  // namespace corvalen::test
