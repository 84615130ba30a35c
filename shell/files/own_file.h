// A file the program makes for its own use under a fixed name, in a folder
// that other users may write: the geometry workspace's store. POSIX only.
//
// A name is not a file. The program relies on the one file it made, known by
// its identity (device and inode), and on nothing else that comes to bear
// the name. The file
// - is made only where nothing bears the name at that moment: what stood
//   there, or came meanwhile, is removed first where its maker asks for it
//   (only a file that a copy of this user's program can have left, or
//   anything of this user's but a folder; another user's never), and is
//   never read, written or followed;
// - is read through a descriptor of the file it made, checked before a byte
//   is read;
// - is rewritten by a fresh file of its own that takes the name in one
//   rename, only while the name still bears the file it replaces;
// - is written by its maker alone: no other user may write it (it is made
//   with mode 644 less the umask, and its maker may read and write it).
// Once the name bears anything else (the file was removed, replaced, or a
// link stands in its place) the file is lost: nothing is read or written
// until it is made afresh.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace corvalen {

class OwnFile {
 public:
  enum class State {
    None,  // no file of its own: none made yet, or the program removed it
    Held,  // its file bears the name
    Lost,  // its file no longer bears the name
  };
  enum class Result {
    Done,
    Lost,      // the name no longer bears its file
    Taken,     // (making) what bears the name can't be removed
    Barred,    // (making) its folder can't be written (FolderBarredReason)
    Failed,    // the system refused otherwise (a full disk, ...)
    TooLarge,  // (reading) more than the largest file the program reads
  };

  explicit OwnFile(std::filesystem::path path) : path_(std::move(path)) {}

  const std::filesystem::path& path() const { return path_; }
  State state() const { return state_; }

  // What a make removes of what else bears the name (what comes meanwhile
  // too, a few times over); what it may not remove stays (Taken).
  enum class Take {
    Nothing,
    // Only a file that a copy of this user's program can have left there
    // (RemoveLeftOwnFile).
    LeftOwnFile,
    // Anything of this user's but a folder (ClearName).
    Anything,
  };
  // Makes the file afresh with `bytes`. Its own file, where the name bears
  // it, is replaced in one rename; the new file takes the name only where
  // nothing else bears it, once `take` removed what it may. Anything but
  // Done leaves the state as it was.
  Result Make(const std::string& bytes, Take take = Take::Anything);
  // The bytes of its file; none (Done) while it has no file.
  Result Read(std::string& bytes) const;
  // Its file replaced by a new one of `bytes`, while the name bears it;
  // while it has none, one made where nothing bears the name.
  Result Replace(const std::string& bytes);
  // Its file removed, where the name still bears it; whatever else bears
  // the name stays. No file of its own after that.
  void Remove();
  // What the name bears for it: Done where it bears its file, or where it
  // has none and nothing bears the name; Lost where its file no longer
  // bears it; Taken where it has none and something else bears it.
  Result Standing() const;

 private:
  // Lost, and the state too, unless the name bears its file.
  Result Check() const;

  std::filesystem::path path_;
  mutable State state_ = State::None;
  struct stat own_ {};
};

// Tests: called at each try of a make between removing what bore the name
// and putting the new file in its place ("put"); none when empty.
void SetOwnFileStepHook(std::function<void(std::string_view step)> hook);

// True where `found` (what bears a name, the name not followed) can be a
// file that a copy of the program made there for its own use and left: a
// plain file of one name and no more bytes than the program reads.
bool CopyCanHaveLeft(const struct stat& found);

// What bears a name, as found by this user (the name not followed).
struct NameBearer {
  bool exists = false;
  // CopyCanHaveLeft.
  bool plainFile = false;
  // Not what bore the name before (JudgeNameBearer's `before`): it came
  // since, or the name bore nothing then.
  bool cameSince = false;
  // Owned by this user (a link by its own owner).
  bool thisUsers = false;
  // For a message: "the file \"geometry.dat\", which belongs to the user
  // \"ann\"," (ending with a comma, for the middle of a sentence); a folder,
  // a link, a second name of another file or anything else is named so.
  std::string what;
};
// `before`: what bore the name when the program began to rely on it (as
// lstat found it; none where nothing did). Told apart by identity, not by
// the file's time stamps, which the system gives only to the clock's tick.
NameBearer JudgeNameBearer(const std::filesystem::path& path, const std::optional<struct stat>& before = {});

// Removes what bears the name where it is this user's (a link by its own
// owner) and this user may; a folder never, nor anything of another user's,
// for root neither. True when nothing bears it after that.
bool ClearName(const std::filesystem::path& path);

// Removes what bears the name only where it is a file that a copy of this
// user's program can have made there for its own use and left
// (CopyCanHaveLeft, and this user's): judged on what the name was opened as,
// never followed, and removed by its name only while the name still bears
// what was judged. Anything else stays, and nothing is made. True when it
// was removed. The program's one rule for what of its own it may remove
// without a word: the shut-down keeps it, and so does a make that asks for
// Take::LeftOwnFile.
bool RemoveLeftOwnFile(const std::filesystem::path& path);

// RemoveLeftOwnFile; true when nothing bears the name after that.
bool ClearLeftOwnFile(const std::filesystem::path& path);

}  // namespace corvalen
