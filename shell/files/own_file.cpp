#include "own_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "beside_files.h"
#include "text_file.h"

namespace corvalen {
namespace {

namespace fs = std::filesystem;

// How often a make removes what came to bear the name before it gives up.
constexpr int kMakeTries = 5;

std::function<void(std::string_view)>& StepHook() {
  static std::function<void(std::string_view)> hook;
  return hook;
}

// The file made, and no other that came after it: a number of a file
// removed may be given again, to a link or a folder, or to another user's
// file.
bool IsOwn(const struct stat& found, const struct stat& own) {
  return SameFile(found, own) && S_ISREG(found.st_mode) && found.st_uid == own.st_uid;
}

bool Bears(const fs::path& path, const struct stat& file) {
  struct stat named {};
  return ::lstat(path.c_str(), &named) == 0 && IsOwn(named, file);
}

// Removes `file` by its name, while the name still bears it.
bool RemoveWhileBorne(const fs::path& path, const struct stat& file) {
  return Bears(path, file) && ::unlink(path.c_str()) == 0;
}

// A fresh file beside `target` that only this user may write, holding
// `bytes`; `made` is what it is. -1 (and errno) where none could be made or
// written.
int WriteScratch(const fs::path& target, const std::string& bytes, fs::path& scratch, struct stat& made) {
  const int fd = MakeScratchFile(target, 0644, scratch);
  if (fd < 0) return -1;
  // Others read it as the umask lets them; its user reads and writes it
  // whatever the umask.
  bool ok = ::fstat(fd, &made) == 0 && ::fchmod(fd, (made.st_mode & 0644) | 0600) == 0 && ::fstat(fd, &made) == 0;
  for (size_t done = 0; ok && done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  ok = ::close(fd) == 0 && ok;
  if (ok) return 0;
  const int error = errno;
  ::unlink(scratch.c_str());
  errno = error;
  return -1;
}

// Gives `scratch` the name, only where nothing bears it.
bool PutWhereNothingIs(const fs::path& scratch, const fs::path& path) {
  if (::renameat2(AT_FDCWD, scratch.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without that rename: a second name that only a free name
  // takes, then the scratch name goes.
  if (::link(scratch.c_str(), path.c_str()) != 0) return false;
  ::unlink(scratch.c_str());
  return true;
}

bool TooLargeForTheProgram(const struct stat& st) {
  return st.st_size < 0 || static_cast<std::uintmax_t>(st.st_size) > kMaxTextFileSize;
}

bool FolderRefused(int error) { return error == EACCES || error == EPERM || error == EROFS || error == ENOENT; }

}  // namespace

void SetOwnFileStepHook(std::function<void(std::string_view step)> hook) { StepHook() = std::move(hook); }

OwnFile::Result OwnFile::Check() const {
  if (state_ == State::Held && !Bears(path_, own_)) state_ = State::Lost;
  return state_ == State::Held ? Result::Done : Result::Lost;
}

OwnFile::Result OwnFile::Make(const std::string& bytes, Take take) {
  fs::path scratch;
  struct stat made {};
  if (WriteScratch(path_, bytes, scratch, made) != 0)
    return FolderRefused(errno) && !FolderBarredReason(path_).empty() ? Result::Barred : Result::Failed;
  const auto done = [&] {
    own_ = made;
    state_ = State::Held;
    // Something put in the scratch file's place meanwhile took the name in
    // its stead: it is no file of ours.
    return Check();
  };
  for (int attempt = 0; attempt < kMakeTries; ++attempt) {
    // Its own file gives way to the new one in one step.
    if (state_ == State::Held && Bears(path_, own_)) {
      if (::rename(scratch.c_str(), path_.c_str()) == 0) return done();
      break;
    }
    const bool cleared = take == Take::Nothing       ? true
                         : take == Take::LeftOwnFile ? ClearLeftOwnFile(path_)
                                                     : ClearName(path_);
    if (!cleared) {
      ::unlink(scratch.c_str());
      return Result::Taken;
    }
    if (StepHook()) StepHook()("put");
    if (PutWhereNothingIs(scratch, path_)) return done();
    if (errno != EEXIST || take == Take::Nothing) break;
  }
  const int error = errno;
  ::unlink(scratch.c_str());
  return error == EEXIST ? Result::Taken : Result::Failed;
}

OwnFile::Result OwnFile::Read(std::string& bytes) const {
  bytes.clear();
  if (state_ == State::None) return Result::Done;
  if (Check() != Result::Done) return Result::Lost;
  const Descriptor file(::open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat st {};
  if (file.fd < 0 || ::fstat(file.fd, &st) != 0) return Check() == Result::Done ? Result::Failed : Result::Lost;
  if (!IsOwn(st, own_)) {
    state_ = State::Lost;
    return Result::Lost;
  }
  if (static_cast<std::uintmax_t>(st.st_size) > kMaxTextFileSize) return Result::TooLarge;
  if (ReadAllOf(file.fd, bytes)) return Result::Done;
  return bytes.size() > kMaxTextFileSize ? Result::TooLarge : Result::Failed;
}

OwnFile::Result OwnFile::Replace(const std::string& bytes) {
  if (state_ == State::None) return Make(bytes, Take::Nothing);
  if (Check() != Result::Done) return Result::Lost;
  fs::path scratch;
  struct stat made {};
  if (WriteScratch(path_, bytes, scratch, made) != 0) return Result::Failed;
  if (::rename(scratch.c_str(), path_.c_str()) != 0) {
    ::unlink(scratch.c_str());
    return Check() == Result::Done ? Result::Failed : Result::Lost;
  }
  own_ = made;
  return Check();
}

void OwnFile::Remove() {
  if (state_ == State::Held) RemoveWhileBorne(path_, own_);
  state_ = State::None;
}

OwnFile::Result OwnFile::Standing() const {
  if (state_ != State::None) return Check();
  struct stat st {};
  return ::lstat(path_.c_str(), &st) == 0 ? Result::Taken : Result::Done;
}

bool CopyCanHaveLeft(const struct stat& found) {
  return S_ISREG(found.st_mode) && found.st_nlink == 1 && !TooLargeForTheProgram(found);
}

bool RemoveLeftOwnFile(const fs::path& path) {
  return RemoveWhereJudged(path,
                           [](const struct stat& st) { return CopyCanHaveLeft(st) && st.st_uid == ::geteuid(); });
}

bool ClearLeftOwnFile(const fs::path& path) {
  if (RemoveLeftOwnFile(path)) return true;
  struct stat st {};
  return ::lstat(path.c_str(), &st) != 0 && errno == ENOENT;
}

NameBearer JudgeNameBearer(const fs::path& path, const std::optional<struct stat>& before) {
  NameBearer found;
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return found;
  found.exists = true;
  const bool regular = S_ISREG(st.st_mode);
  const bool large = TooLargeForTheProgram(st);
  found.plainFile = CopyCanHaveLeft(st);
  found.thisUsers = st.st_uid == ::geteuid();
  found.cameSince = !before || before->st_dev != st.st_dev || before->st_ino != st.st_ino;
  const std::string name = "\"" + path.string() + "\"";
  const std::string owner = OwnerOf(path);
  if (S_ISDIR(st.st_mode)) {
    found.what = "a folder " + name + ", which belongs to " + owner + ",";
  } else if (S_ISLNK(st.st_mode)) {
    found.what = "a link " + name + ", which belongs to " + owner + ",";
  } else if (!regular) {
    found.what = name + ", which is no plain file and belongs to " + owner + ",";
  } else if (st.st_nlink != 1) {
    found.what = "the file " + name + ", which has another name besides and belongs to " + owner + ",";
  } else if (large) {
    found.what = "the file " + name + ", too large to be a file of the program, which belongs to " + owner + ",";
  } else {
    found.what = "the file " + name + ", which belongs to " + owner + ",";
  }
  return found;
}

bool ClearName(const fs::path& path) {
  if (RemoveWhereJudged(path, [](const struct stat& st) { return !S_ISDIR(st.st_mode) && st.st_uid == ::geteuid(); }))
    return true;
  struct stat st {};
  return ::lstat(path.c_str(), &st) != 0 && errno == ENOENT;
}

}  // namespace corvalen
