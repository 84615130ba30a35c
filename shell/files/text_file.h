// Text files of the program: one item per line.
//
// Written: lines ended by CR LF, text in Windows-1252 (the degree sign is the
// one byte 176); a text that Windows-1252 cannot hold, or that would read
// back as other text, is written as UTF-8 behind a byte order mark so that
// nothing is lost. Every write goes to a fresh scratch file beside the
// target, which then replaces the target in one rename: a failed write leaves
// the old file whole. The writer also
// - refuses a file the user may not write, or that has no write bit at all
//   (a file marked as not to be changed, for root too);
// - gives the new file the old one's mode and access ACL, and its owner
//   and group where it may and the new file does not show them already (a
//   mount that shows every file of one group would pass that group on to
//   the file below); a new file gets the default mode;
// - where the new file can't have the old one's owner, group, mode or ACL
//   (another user's file in a shared folder, a sticky folder among them; a
//   mount that shows every file as one user's), writes the new bytes into
//   the file itself instead, so that its owner, group, mode
//   and ACL stay: the old bytes are kept aside first, in a copy beside it
//   (its name and ".corvalen-kept", headed by the file's identity), which
//   goes once the new bytes are synced. A save killed meanwhile leaves that
//   copy, which holds the new bytes too; the next open or save of the file
//   puts the old bytes back from it, into that file alone and only where the
//   file holds what a cut of that save can leave: a file made or put under
//   the name since, or written into by a later save or another tool, is read
//   as it stands, and the copy removed. Anything under that name that such
//   a save can't have left is passed over; a copy of the file whose user may
//   not write it is passed over and told of (beside_files.h). The save goes
//   ahead only where its copy, as the system shows it once made, is one
//   that every user who may read the file takes and may read
//   (KeptCopyStands); where a mount changes it (one that shows every file
//   of one mode), the save is refused before the file is touched, and says
//   that the folder's file system does not keep the copy's rights. Where
//   another program took the file away from its name meanwhile (an editor
//   that saves by a rename and keeps the file as its backup, or a removal),
//   the bytes went into a file that no longer bears the name: what that file
//   held goes back into it, and the save is not done
//   (FileError::ReplacedMeanwhile, or RemovedMeanwhile where nothing bears
//   the name); a new file at the name is left as it is, and the copy goes
//   with the file it was made for. Where what the file held can't be put
//   back (WrittenElsewhere), the copy stays beside the name. It writes into
//   no file that has another name besides, in any folder: its other names
//   are read and saved without this save's lock (and in a folder others may
//   write, the name may be a second name of a third user's file);
// - follows a symbolic link and replaces the file it names, in that file's
//   folder: the link stays; in a folder that other users may write, only a
//   link of this user's or of the folder's owner (UntrustedLink);
// - holds the file's lock (file_lock.h) while it writes;
// - removes its own scratch files of the file that a killed write left
//   behind, once they are a minute old (a few scratch names of its user's
//   own find them in a folder whose names its user may not list), and
//   those of its lock file that a killed replace of a stale one left
//   (file_lock.h);
// - syncs the file and its folder to the disk for files that outlive the
//   program (all but the working files).
// Read: whole, never torn by a save that writes into the file meanwhile (read
// again until no such save began or ended while it was read; after a few
// tries, one save after another, under the file's lock, which every save
// holds while it writes; where that lock is not to be had, a file that is
// still written into each time it is read is read as it stands, and said to
// be maybe torn; a cut save's copy beside a file changed since by another
// tool is no save under way once no writer holds the lock: the file is read
// as it stands, without a word). A read follows every link, another user's
// too, and judges the file it leads to (its lock and kept copy beside it)
// as a read of that file does. A file found missing on a FUSE file system,
// which may tell a name missing for a moment while a save puts a new file at
// it, is looked for again a few times over about an eighth of a second
// before it is told missing; elsewhere it is told at once. CR LF or LF,
// UTF-8 or Windows-1252; files
// over 1 MiB are refused. The five bytes Windows-1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D: letters in other code pages) are read as
// the control characters of the same number and written back as the bytes
// they were.
// Inside the program every text is UTF-8.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace corvalen {

inline constexpr std::uintmax_t kMaxTextFileSize = 1024 * 1024;

enum class FileError {
  None,
  Missing,     // no such file
  TooLarge,    // over kMaxTextFileSize
  Unreadable,  // could not be opened or read
  Unwritable,  // could not be written or replaced
  Locked,      // the file's lock was not to be had within the wait (another copy or user holds it)
  StaleLock,   // a lock file that no program holds stands in the way and can't be replaced here
  UntrustedLink,  // a link another user made in a folder other users may write: not followed
  KeptCopy,    // a killed save's copy of the old bytes that this user can't put back or remove
  KeptUnreadable,  // a killed save's copy of the old bytes that this user may not read
  LockLost,    // written, but the file's lock file no longer bore its name at the end: the lock changed hands
  // Written into the file itself, which another program took away from its name meanwhile; what it held put
  // back into it: not saved.
  ReplacedMeanwhile,  // another file bears the name now
  RemovedMeanwhile,   // nothing bears the name now
  WrittenElsewhere,   // as those, but what it held could not be put back into it, which has a name still
};

// True when a write left the file holding the new bytes: done, or done
// with a word for the user (LockLost, told by FileErrorMessage).
inline bool Written(FileError error) { return error == FileError::None || error == FileError::LockLost; }

struct TextFile {
  FileError error = FileError::None;
  std::vector<std::string> lines;  // without their line ends
  // Read as it stands beside the copy of its earlier bytes that a save cut
  // short left, which was not put back (its user may not write the file),
  // while the file holds what that cut can leave; or read as it stands
  // though it was written into each time it was read (or stood beside a cut
  // save's copy while a writer held its lock), its lock not to be had: it
  // may be torn (TornFileMessage).
  bool mayBeTorn = false;
  bool ok() const { return error == FileError::None; }
};

// Reads a whole text file into lines. A last line without a line end counts;
// a file that ends with a line end has no empty last line.
TextFile ReadTextFile(const std::filesystem::path& path);
// The lines of a text file's bytes, as ReadTextFile gives them.
std::vector<std::string> TextLines(std::string_view bytes);

// Replaces (or creates) the file with the lines, each ended by CR LF.
FileError WriteTextFile(const std::filesystem::path& path, const std::vector<std::string>& lines);
// The same for a working file that the program deletes before it ends: the
// file replaced in one rename, nothing synced to the disk.
FileError WriteWorkingFile(const std::filesystem::path& path, const std::vector<std::string>& lines);
// The bytes that WriteTextFile writes for the lines.
std::string TextFileBytes(const std::vector<std::string>& lines);

// A fresh file beside `target` under a scratch name (its name, a dot, six
// hexadecimal digits and ".tmp"), made with `mode` less the umask and open
// for reading and writing; `made` is its name. -1 when none can be made.
// With `unmasked`, it is made with `mode` whatever the umask (OpenUnmasked
// of file_rights.h), and `masked`, where given, is set where it could not
// be. The writer removes scratch files of its target that a killed write
// left.
int MakeScratchFile(const std::filesystem::path& target, unsigned mode, std::filesystem::path& made,
                    bool unmasked = false, bool* masked = nullptr);
// The same under the first of a few scratch names of this user's own (six
// digits that the user's number and the name's place give) that is free or
// bears a scratch file of this user's a minute old or more (removed first),
// else under another: so a write killed meanwhile leaves a scratch file that
// this user's next write finds where the folder's names can't be listed.
int MakeOwnScratchFile(const std::filesystem::path& target, unsigned mode, std::filesystem::path& made,
                       bool unmasked = false, bool* masked = nullptr);

// Tests: `hook` is called at each step of a save that writes into the file
// itself ("kept written", "kept", "half written", "written", "synced"),
// after each block of kept bytes put back ("block put back"), and in each
// try of a read between its read of the file and its look for a kept copy
// ("read") and after that look ("looked"), and before each look again for a
// file found missing on a FUSE file system ("looked again"); none when empty.
void SetInPlaceStepHook(std::function<void(std::string_view step)> hook);

// Creates an empty file when none exists; an existing file is left as it is.
FileError CreateIfMissing(const std::filesystem::path& path);

// Deletes the file; a file that is already gone is no error.
FileError RemoveFile(const std::filesystem::path& path);

// Who owns what bears the name (a link's own owner, the link not followed):
// "the user \"name\"", or "the user number 1234" where the system knows no
// name; empty when nothing bears it.
std::string OwnerOf(const std::filesystem::path& path);

// Text conversions used by the readers and writers.
std::string DecodeText(std::string_view bytes);                   // UTF-8 or Windows-1252 to UTF-8
bool EncodeWindows1252(std::string_view utf8, std::string& out);  // false when a character has no byte

// True when the text (UTF-8) holds a control character: one of C0 (a tab,
// a line break and NUL among them), DEL or one of C1. A line of a file that
// holds one would show in a box as other text than the box holds.
bool HoldsControlCharacter(std::string_view utf8);

// Why this user can't make a file in the folder of `file`: "you may not
// write in that folder", "the disk it is on can't be written", "the folder
// does not exist"; empty where they may.
std::string FolderBarredReason(const std::filesystem::path& file);

// The folder of `file` as named: its parent, or "." for a bare name.
std::filesystem::path FolderOf(const std::filesystem::path& file);

// The full path of the folder of `file` (named from the current folder or
// not), for a message.
std::string FullFolderOf(const std::filesystem::path& file);

// A message for the user about a file that could not be read or written. A
// file not written is told with why (WriteFailureReason); one named from the
// current folder is named with the full path of its folder besides. A file
// written whose lock changed hands meanwhile (LockLost) is told as written,
// and that another user may have changed it meanwhile and either change may
// be lost. A save into a file that another program replaced meanwhile
// (ReplacedMeanwhile) is told as not written, the file that bears the name
// now left as it is, and to be saved again; one into a file that another
// program removed meanwhile (RemovedMeanwhile), as not written, and that a
// save makes it anew; one whose file was taken away from its name and could
// not be given back what it held (WrittenElsewhere), as not written, that
// the file that no longer bears the name was changed by it, where what it
// held is kept, and to be saved again.
std::string FileErrorMessage(FileError error, const std::string& path);

// A message for the user about a file that was read as it stands though it
// may be torn (TextFile::mayBeTorn): the copy beside it, whose it is, that
// it was not put back and why; or, where none such stands, that it was
// written into each time it was read and its lock was not to be had.
std::string TornFileMessage(const std::string& path);

// Why a write of the file failed with `error`, as far as can be told: "you
// may not write in that folder", "the file is read-only", "the file can't be
// read to keep its earlier bytes", ... Unreadable: a save that keeps the
// file's earlier bytes could not read it; TooLarge: the file was over the
// size bound, and left as it was.
std::string WriteFailureReason(FileError error, const std::filesystem::path& path);

// A message for the user about a save that failed with `error`: as
// FileErrorMessage, but a file the save could not read (Unreadable) is told
// as a file not written, and why.
std::string SaveErrorMessage(FileError error, const std::filesystem::path& path);

// A message for the user about a settings file that could not be written:
// the file, the full path of its folder and why; the program goes on with
// the settings it has.
std::string SettingsErrorMessage(FileError error, const std::filesystem::path& path);

}  // namespace corvalen
