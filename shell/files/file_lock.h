// The lock of a file that the program rewrites from what it read (the
// cutting-data file, the settings files, the geometry store): held for the
// whole of the reading, changing and writing, so that two copies of the
// program, or two users sharing a folder, never undo each other's changes.
//
// The lock is a file beside the file, its name and ".lock", locked by the
// system for its holder. The system lets go of a lock whose holder has
// ended, so a copy that was killed never blocks the file: the next writer
// takes the lock file over. Locking asks no write access: a lock file
// another user left is taken with whatever access this user has to it, and
// one this copy makes in a folder others may write is open to every user
// (mode 666, whatever the umask, from the moment it bears its name), so
// that users sharing a folder never shut each other out. On a file system
// of this machine it is made under a scratch name beside it (as below; the
// first of a few of the user's own that is free, so that it is found again
// where the folder can't be listed), given its mode, locked, and then given
// its name in one step that fails where a file stands there: the name never
// bears a fresh lock file shut to others (under a private umask), nor one its
// maker does not hold yet, which others would take for one no one holds. A
// maker killed meanwhile leaves the scratch file, in no one's way. Elsewhere
// (a mount that lets no one but the owner it shows change a file's rights
// keeps the mode a file was made with; a file system that can't give a name
// in that one step) it is made at its name with its mode whatever the umask.
// Nothing but a plain file with one link is taken as a lock file (a second
// name of another file would take the holder's cut), judged on what was
// opened, and nothing is waited on in opening it (a pipe of that name holds
// nothing up). The holder removes the lock file when it lets go, if it made
// it (a file of that name that was there before stays: the user's own, or
// another's in a folder others may write); a maker that another copy beat to
// the lock keeps the file open and stays its maker.
// A lock file this user may not open at all (another user's of mode 600, or
// one made under a private umask by another program) is judged by what the
// system tells of it: held by a program of this machine whose lock counts
// (below), it is waited for; held by none, it is stale. A stale lock file,
// and anything but a lock file in its place (a pipe, a link, a second name
// of a file), gives way to a fresh lock file of this holder's, put in its
// place in one step that can't take a lock file another holds meanwhile (the
// two exchanged, and exchanged back when what came out is held); a folder
// there is never removed. A replace killed meanwhile leaves the fresh lock
// file, or the stale one, under a scratch name beside it (the lock file's
// name, a dot, six hexadecimal digits and ".tmp"; one of the replacing
// user's own, as a fresh lock file's): the writer's next save of the file
// removes its user's own a minute later, as its scratch files, where the
// folder can't be listed too.
// Where it can't give way (a sticky folder and another user's file, a
// folder this user may not write, a file system that can't exchange two
// names) the change is refused at once (FileError::StaleLock). On a network
// file system, where a lock may be held from another machine, such a lock
// file is waited for all the same; but one that this user may not open, on
// a file system that can't exchange two names, could never be replaced: it
// is refused once it has stood half a second (a holder's fresh lock file is
// shut to others for a moment under a private umask). Every holder makes
// sure, once it has the lock, that the lock file's name still names the
// file it locked, and takes the lock again when not. A user who
// may write the folder can still put another file at that name, or remove
// it, while the lock is held (and the file itself as well): no lock stops
// them, and two holders may then change the file at once. A save looks at
// its end, while it holds the lock, whether its lock file still bears the
// name (Kept), and says so where not (FileError::LockLost).
// A user who may not change the file (by its mode, group and ACL, nor as
// its owner; nor where the system says they may not write it, or the file
// can't be looked at, as on a FUSE file system for a moment while another
// save renames a new file in its place) makes no lock file and takes none:
// such a change is refused at
// once (FileError::Unwritable), after a lock that a user who may change it
// holds is let go of, so that what they read meanwhile is no save's under
// way; nothing is made beside the file.
// What another user holds or leaves beside a file counts only where that
// user may write what it guards (the file, by its mode, group and ACL, or as
// its owner; or the folder it is in, for the workspace's store). A lock file
// held by programs of users who may not is as stale as one held by none; a
// lock file of such a user is no lock file at all, held or not: no holder
// takes it, and it gives way to a fresh one in the same way (or, where it
// can't, the change is refused), so that in a sticky folder what that user
// puts at the lock file's name, even file after file, never makes two
// holders at once. (Without the sticky bit, a user who may write the folder
// may replace the file itself, and any lock file beside it.) The holders
// are told by the system's list of held locks and the users their
// processes run as; where that can't be told (a holder in another process
// namespace, or hidden by the system) the lock is waited for.
// In a folder that no user but this one may write, the lock files this
// holder makes are writable by their owner alone (mode 644), and one left
// there is made so as it is taken: its mode changed where it is this
// user's, a fresh one put in its place where it is another's. In a folder
// others may write, lock files stay open to every user, so that those who
// may write the file can lock it: one of this user's that is not (shut to
// others) is made so as it is taken.
// A lock file the system shows but says is not there as it is opened (a
// mount that still shows one removed below it) is looked at again as a
// waiter looks; where that lasts the wait, the change is refused saying so
// (FileError::StaleLock).
// A lock that another holds is waited for as long as it changes hands, and
// given up once one holder has kept it for FileLockWait(): the change is then
// reported (FileError::Locked), and nothing is written. The wait is counted
// from when the waiter first saw it held, or last saw it change hands: the
// lock file it waited on gone from its name (a holder that made it removes it
// as it lets go), another file in its place, other processes holding it in
// the system's list of held locks, or another thread of this process having
// taken it. Where none of these shows (a lock file that stays, on a network
// file system, whose holders this machine can't see), the lock counts as kept
// by one holder. A user who may not change the file waits in the same way. A
// waiter shows that it waits by a record lock of the system on the lock
// file's first byte, which the system keeps apart from the lock itself and
// lets go of as the waiter stops waiting, however it stops: nothing is
// written into the lock file. Its holder, seeing one as it lets go, gives
// way: it keeps the lock file open, let go of, until every waiter has looked
// again (a waiter keeps the lock file it waited on, and its sign, until it
// has tried the lock file that bears the name now) or one of them holds it,
// half a second at most. So a copy that lets go does not take the lock again
// before those that waited for it have tried, unless the system runs none of
// them for that long; among themselves, waiters take it in no set order. A
// thread that holds a file's lock may take it again (the writer does, inside
// a change).
// Links are followed: every name of a file has the one lock beside the file.
// A name that is the program's own (the workspace's store, which is never a
// link) is locked beside the name itself, and no link there is followed.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text_file.h"

namespace corvalen {

// What a lock guards, by which the users whose locks count are told: the
// file, or the folder it is in (for a file that the program makes and
// removes, such as the workspace's store).
enum class LockGuards { TheFile, TheFolder };

// Where the lock file lies: beside the file a name leads to (its links
// followed), or beside the name itself, for a name that is the program's own
// (the workspace's store), where no link is followed.
enum class LockBeside { TheTarget, TheName };

class FileLock {
 public:
  explicit FileLock(const std::filesystem::path& file);
  // Waits until one other holder has kept the lock for `wait` (zero: one
  // try), however long the lock keeps changing hands before that.
  FileLock(const std::filesystem::path& file, std::chrono::milliseconds wait,
           LockGuards guards = LockGuards::TheFile, LockBeside beside = LockBeside::TheTarget);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // None while held; Locked when one other holder kept it for the wait;
  // StaleLock when a lock file no one holds, one of a user who may not
  // write what it guards, or a folder, stands in its place and can't be
  // replaced; Unwritable when no lock could be made
  // beside the file (a folder that can't be written, links in a circle), or
  // this user may not change the file.
  FileError error() const { return error_; }
  explicit operator bool() const { return error_ == FileError::None; }
  // True while the lock file this thread holds (taken here, or before by the
  // same thread) still bears its name. A user who may write the folder may
  // put another file in its place, or remove it, whatever the lock: another
  // holder may have taken the lock since.
  bool Kept() const;

 private:
  FileError error_ = FileError::None;
  std::string key_;              // the lock file, as the holders of this process know it
  bool owner_ = false;           // false when taken again by the thread that holds it
  bool made_ = false;            // the lock file was made by this holder
  int fd_ = -1;                  // the lock file held
  bool signs_ = false;           // waiters show that they wait (a file system of this machine)
};

// The lock file of a file (its links followed first): its name and ".lock".
std::filesystem::path LockPathOf(const std::filesystem::path& file);

// The inode that a line of the system's list of held locks (/proc/locks)
// names: "1: FLOCK  ADVISORY  WRITE 1234 fd:01:123456 0 EOF" gives 123456;
// nothing for a line that names none. `holder`, where given, is the number
// of the process the line names just before the inode (1234), or 0 where it
// names none (the system shows 0 or -1 for a holder it can't name here).
std::optional<unsigned long long> LockedInodeOf(std::string_view line, long long* holder = nullptr);
// True when the line is one of a lock of the kind the lock is ("FLOCK", a
// waiter's line "1: -> FLOCK ..." as well); record locks ("POSIX",
// "OFDLCK"), which the system keeps apart from it, and leases are not.
bool NamesFlockLock(std::string_view line);

// The processes that hold the lock of the file of inode `inode`, as the
// system's list of held locks (`list`, the whole of /proc/locks) names them
// in its lines of the lock's kind (a waiter's line not among them): in
// order, each once. Nothing where a holder's line names no process here.
// (The system gives a list that changes meanwhile piece by piece: one lock
// may be listed twice, or, in a long list, not at all.)
std::optional<std::vector<long long>> LockHoldersListed(std::string_view list, unsigned long long inode);

// How long one other holder may keep the lock of a file before a change
// that waits for it is given up: a few seconds.
std::chrono::milliseconds FileLockWait();
// Tests wait less; zero or less restores the few seconds.
void SetFileLockWait(std::chrono::milliseconds wait);

// The file a path names, its symbolic links followed (a link to a link as
// well); the path itself when it is no link. Unwritable for links in a
// circle or too deep. In a folder that other users may write, a link is
// followed only when it is this user's or the folder owner's; otherwise
// UntrustedLink, and `target` is that link.
FileError FollowLinks(const std::filesystem::path& path, std::filesystem::path& target);
// The file a read of the path opens: its links followed, whoever's they are
// (the reader opens what a link leads to, and judges that file as a read of
// it would). Unwritable for links in a circle or too deep.
FileError FollowLinksToRead(const std::filesystem::path& path, std::filesystem::path& target);

// True while a program of a user who may change the file (its links
// followed as a read does) holds its lock, or where that can't be told (a
// file system whose locks may be held from another machine, a holder the
// system hides); false where no lock file stands, or none whose lock counts.
bool AWriterHoldsTheLock(const std::filesystem::path& file);

// What stands where the lock file of `file` belongs (locked as `guards` and
// `beside` say) and can't give way (FileError::StaleLock), in a few words
// for a message: a lock file that no program of a user who may change what
// it guards holds, a lock file of a user who may not change it, one this
// user may not open, a folder, a link, or anything else that is no lock
// file; whose it is; what keeps it from being replaced where that is the
// file system (as this thread's lock found); and that it has to be removed.
std::string LockInTheWayReason(const std::filesystem::path& file, LockGuards guards = LockGuards::TheFile,
                               LockBeside beside = LockBeside::TheTarget);

}  // namespace corvalen
