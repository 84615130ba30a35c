// The geometry workspace's drawing: the working store "geometry.dat" in the
// current directory and the entity tables built from it.
//
// The store is the master. Every operation reads the store whole and checks
// it (CheckStoreLines) before it uses it; a change builds the new store in
// memory and replaces the file whole in one write (a fresh scratch file,
// then one rename), and only then sets the tables. A change holds the
// store's lock from its reading to its writing. A refused operation (a store
// that can't be read or is beyond the tables' room, a failed write, an add
// beyond 12 circles, 14 lines, 14 points or entity number 32767) changes
// neither the store nor the tables and returns the message and icon to show.
// A missing store is an empty drawing to every operation: count 0, no
// entities, nothing refused; the store file is created by the first change
// that leaves a record in it.
//
// The workspace's own store (Workspace()) is the one file it made for
// itself (own_file.h), never whatever else comes to bear its name: until it
// is made, and after the workspace removed it, it is an empty drawing
// whatever stands at the name; once the name bears anything but the file it
// made, every operation is refused (a lasting refusal that says so) until
// NewStore or ReplaceRecords, asked after that was told, makes it afresh:
// in the place of what of this user's bears the name, or once nothing
// does. Another user's file there is never removed: the refusal says it
// has to be removed by its user or the folder's owner.
// Outside the workspace's opening the store takes its name from nothing
// else untold: what comes to bear it while the store has no file is named
// with its user, and stays. A store of another path, or one made by the
// default constructor, works on the file its name bears.
//
// The workspace drives it; the canvas reads tables(). Operations that make
// table entries take the canvas's Shift (half its ScaleWidth and ScaleHeight)
// of the moment.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/model/crossings.h"
#include "geometry/model/outcome.h"
#include "geometry/model/records.h"
#include "geometry/model/rescale.h"
#include "geometry/model/tables.h"
#include "shell/files/file_lock.h"
#include "shell/files/own_file.h"
#include "shell/files/text_file.h"

namespace corvalen::geometry {

// Table positions (0-based: the entity's place in CircleData, LineData,
// PointData) of the entities highlighted on the canvas; a position may stand
// more than once (a selection lists each entity twice).
struct Marks {
  std::vector<int> circles;
  std::vector<int> lines;
  std::vector<int> points;
};

class GeometryStore {
 public:
  // Replaces a file whole; a test may give a writer that fails.
  using Writer = std::function<FileError(const std::filesystem::path&, const std::vector<std::string>&)>;

  // The file "geometry.dat" in the current directory (written without a
  // sync to the disk: the program deletes it before it ends), or another
  // path, by its name.
  GeometryStore();
  explicit GeometryStore(std::filesystem::path path, Writer writer = WriteTextFile);
  // The workspace's own store "geometry.dat" in the current directory.
  static GeometryStore Workspace();

  const std::filesystem::path& path() const { return path_; }
  // Replaces the writer (a test's writer that fails, for instance). In the
  // workspace's own store it stands before the store's own write: a failure
  // it gives back refuses the write; an empty one leaves the store's own.
  void SetWriter(Writer writer) { writer_ = std::move(writer); }
  const Tables& tables() const { return tables_; }
  int LastEntNum() const { return tables_.LastEntNum; }

  // --- The workspace opening and telling ---

  // How the workspace opens on its own store.
  struct Opening {
    bool opens = true;
    std::string message;  // to tell as it opens; empty: nothing
  };
  // What the workspace finds as it begins to open, before it takes the
  // store's lock.
  struct OpeningStart {
    std::optional<struct stat> stood;  // what bore the store's name (none: nothing)
    bool lockFileStood = false;        // a plain file stood where the store's lock file belongs
  };
  OpeningStart BeginOpening() const;
  // The workspace opening on its own store, whose lock it took after
  // `start` (or could not take, its folder being one this user may not
  // write). Where its folder can't be written it opens, saying once that it
  // can keep no drawing there. Otherwise what bears the store's name goes
  // only where a copy of this user's program can have left it there (the
  // store of a copy that ended while its workspace was open), as at the
  // shut-down, and where `make` (the first showing) the store is made
  // empty. Anything else at the name stays as its user made it, and the
  // workspace stays closed: the message names it and its user, and that a
  // copy of the program may have left it only where one can have (a copy
  // that ends with its workspace open leaves the store's lock file too).
  Opening OpenWorkspace(const OpeningStart& start, bool make);
  // The workspace not opening, as something stands where the store's lock
  // file belongs and can't give way (FileError::StaleLock): the message
  // names it, its user, and that it has to be removed.
  Opening LockInTheWay() const;
  // True where the workspace shows `refusal`: a lasting one once (and the
  // store keeps that it was told), any other always.
  bool Tell(const Refusal& refusal);

  // --- The drawing as a whole ---

  // NewStuff's part: the store recreated empty, the tables emptied,
  // LastEntNum 0.
  Outcome<> NewStore();
  // The workspace's Exit: the store deleted, the tables emptied.
  Outcome<> DeleteStore();
  // The records of the store as they stand (none for a missing store), for
  // Save As and the report; checked like every read.
  Outcome<std::vector<std::string>> Records() const;
  // Open: the store replaced by a drawing's records (the lines after its
  // units line, copied as they stand), checked whole first (a refusal names
  // `sourceName`, the store's name when empty), then the tables loaded from
  // zero.
  Outcome<> ReplaceRecords(const std::vector<std::string>& records, Shift shift, const std::string& sourceName = {});

  // --- Tables and counts ---

  // LoadTables: the tables rebuilt from the store, from zero or keeping
  // LastEntNum as a floor.
  Outcome<> Load(Shift shift, LoadRule rule);
  // CheckStuff's count: the lines of the store (0 for a missing one). The
  // workspace enables "Connect" at 2 or more, disables it at 1 and leaves it
  // at 0.
  int CheckStuff() const;
  // True when the store holds an empty line (the unit commands then do
  // nothing).
  bool HoldsEmptyLine() const;

  // --- Adding ---

  // Place It: a circle of the given radius (written as its diameter's number
  // text) at the typed centre; a line and a point from their typed
  // coordinates. Returns the new entity's number (LastEntNum + 1). A value
  // beyond the range of a double is refused ("That Number Is Too Large!").
  Outcome<int> AddCircle(double radius, std::string_view x, std::string_view y, Shift shift);
  Outcome<int> AddLine(std::string_view x1, std::string_view y1, std::string_view x2, std::string_view y2,
                       Shift shift);
  Outcome<int> AddPoint(std::string_view x, std::string_view y, Shift shift);
  // The constructions' candidates: the records numbered LastEntNum + 1
  // onward in order (their own numbers are ignored), appended to the store
  // and the tables all together or not at all. Returns the numbers given.
  Outcome<std::vector<int>> AddRecords(std::vector<EntityRecord> records, Shift shift);

  // --- Crossings ---

  // FindAng's two lists from the store (empty lists for a store that can't
  // be read, as the scan passes over what fails).
  Crossings FindAng() const;
  // Extend: the two lines of a "Potential Intersections:" item made to reach
  // their crossing, in the store and in LineData.
  Outcome<> Extend(std::string_view item, Shift shift);

  // --- Keeping, removing, rescaling ---

  // KeepStuff. `drops`: the values of the four Keep button captions of the
  // pressed mode ("Connect" or "CircTan"; an empty caption is 0); with neither
  // mode pressed, pass an empty list. When a mode is pressed and all four are
  // 0 nothing happens (value false). Otherwise the records of the dropped
  // numbers leave the store, the tables are loaded from zero (LastEntNum
  // falls back to the highest number kept), tangent references are repaired
  // (value true).
  Outcome<bool> KeepStuff(const std::vector<int>& drops, Shift shift);
  // RemoveStuff: the marked entities leave the tables (the others keep their
  // places and order) and the store; tangent references are repaired;
  // LastEntNum becomes the highest number left.
  Outcome<> RemoveStuff(const Marks& marks);
  // The delete step of the show/hide/delete mode with EasyDel: the records of
  // `numbers` leave the store, tangent references are repaired, the tables
  // are loaded again; LastEntNum becomes the highest number left.
  Outcome<> DeleteEntities(const std::set<int>& numbers, Shift shift);
  // CheckTangents on the store alone; the tables are unchanged.
  Outcome<> CheckTangents();
  // ConvertStuff: every length and coordinate of the store rescaled towards
  // `to`, then the tables loaded keeping LastEntNum as a floor with the new
  // unit's Shift. Refused, nothing changed, when a value would pass the range
  // of a double or a circle would shrink to no size.
  Outcome<> ConvertStuff(Unit to, Shift shift);

 private:
  // The store's lines as they stand, unchecked: by name, or its own file's
  // (none for a missing store, or where it has no file of its own).
  Outcome<std::vector<std::string>> Lines() const;
  Outcome<std::vector<std::string>> ReadChecked() const;
  // ReadChecked for a change, with the store's lock taken into `lock`.
  Outcome<std::vector<std::string>> ReadForChange(std::optional<FileLock>& lock) const;
  // AddRecords of one record: the number it was given.
  Outcome<int> AddOne(EntityRecord record, Shift shift);
  Outcome<> Write(const std::vector<std::string>& lines);

  // The lines written whatever stood before; the workspace's own store
  // made afresh with them where `afresh`.
  Outcome<> WriteAlways(const std::vector<std::string>& lines, bool afresh = false);
  // The refusal of the workspace's own store where `result` is no success;
  // `failed`: what a failure of the system is told as.
  Refusal OwnRefusal(OwnFile::Result result, FileError failed) const;

  std::filesystem::path path_;
  Writer writer_;
  Tables tables_;
  // The workspace's own store: the file it made.
  std::optional<OwnFile> own_;
  // The lasting refusal told last, until the store is made again.
  std::string told_;
};

}  // namespace corvalen::geometry
