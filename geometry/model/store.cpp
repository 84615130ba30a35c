#include "geometry/model/store.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "geometry/model/tangent_refs.h"
#include "shell/conventions/number_text.h"
#include "shell/files/working_files.h"

namespace corvalen::geometry {

GeometryStore::GeometryStore() : GeometryStore(kGeometryStore, WriteWorkingFile) {}

GeometryStore::GeometryStore(std::filesystem::path path, Writer writer)
    : path_(std::move(path)), writer_(std::move(writer)) {}

GeometryStore GeometryStore::Workspace() {
  GeometryStore store(kGeometryStore, nullptr);
  store.own_.emplace(store.path_);
  return store;
}

namespace {

// The full path of the folder a store's name is in, quoted.
std::string FolderText(const std::filesystem::path& path) { return "\"" + FullFolderOf(path) + "\""; }

std::string BarredText(const std::filesystem::path& path, const std::string& why) {
  return "The geometry workspace can keep no drawing or settings in the folder " + FolderText(path) + ": " + why +
         ". Please start the program in a folder you may write.";
}

// Something that took the store's name, `when`, that the workspace did not
// make: while it made the store, where this user can't remove it, or while
// the workspace had no store.
std::string TakenText(const NameBearer& standing, const std::filesystem::path& path, const std::string& when) {
  return (standing.exists ? standing.what : std::string("something else")) +
         " took the name of the workspace's drawing in the folder " + FolderText(path) + " " + when +
         ", so no copy of the program left it. The workspace writes nothing into it and does not remove it; it has "
         "to be removed by its user or the folder's owner.";
}

constexpr const char* kCantOpen = "The geometry workspace can't open here: ";

// Something at the store's name as the workspace opens, which stays there:
// what it is, whose, and what can have put it there.
std::string StandingText(const NameBearer& standing, const std::filesystem::path& path, bool lockFileStood) {
  if (standing.cameSince) return TakenText(standing, path, "while the workspace opened");
  if (!standing.plainFile)
    return standing.what +
           " stands where the workspace keeps its drawing, and it is no drawing a copy of the program can have "
           "left; the workspace does not remove it. It has to be removed by its user or the folder's owner.";
  // A copy of the program that ended while its workspace was open left the
  // store's lock file beside its store: without one, no claim is made.
  return standing.what + " stands where the workspace keeps its drawing" +
         (lockFileStood ? ", and may be the drawing of a copy of the program that ended while its workspace was open"
                        : "") +
         ". " +
         (standing.thisUsers ? "You may not remove it in this folder"
                             : "The workspace removes no file of another user's and writes nothing into it") +
         "; it has to be removed by its user or the folder's owner.";
}

}  // namespace

GeometryStore::OpeningStart GeometryStore::BeginOpening() const {
  OpeningStart start;
  struct stat st {};
  if (::lstat(path_.c_str(), &st) == 0) start.stood = st;
  const std::filesystem::path lockPath = LockPathOf(path_);
  start.lockFileStood = ::lstat(lockPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  return start;
}

GeometryStore::Opening GeometryStore::OpenWorkspace(const OpeningStart& start, bool make) {
  if (!own_) return {};
  if (const std::string why = FolderBarredReason(path_); !why.empty()) {
    told_ = BarredText(path_, why);
    return {true, told_};
  }
  // What stood when the workspace began to open may be the store of a copy
  // that ended while its workspace was open (killed, or the machine went
  // down): its drawing is that copy's. The same rule as the shut-down's
  // decides whether it goes; another user's file stays in any folder.
  const NameBearer standing = JudgeNameBearer(path_, start.stood);
  if (standing.exists && !ClearLeftOwnFile(path_))
    return {false, kCantOpen + StandingText(standing, path_, start.lockFileStood)};
  if (!make) return {};
  const OwnFile::Result made = own_->Make(TextFileBytes({}), OwnFile::Take::LeftOwnFile);
  if (made == OwnFile::Result::Done) {
    tables_ = {};
    told_.clear();
    return {};
  }
  if (made == OwnFile::Result::Taken)
    return {false, kCantOpen + TakenText(JudgeNameBearer(path_, start.stood), path_, "while the workspace opened")};
  const Refusal refusal = OwnRefusal(made, FileError::Unwritable);
  if (refusal.lasting) told_ = refusal.message;
  return {true, refusal.message};
}

GeometryStore::Opening GeometryStore::LockInTheWay() const {
  return {false, "The geometry workspace can't open here, as its drawing \"" + path_.string() + "\" in the folder " +
                     FolderText(path_) + " can't be locked: " +
                     LockInTheWayReason(path_, LockGuards::TheFolder, LockBeside::TheName) + "."};
}

bool GeometryStore::Tell(const Refusal& refusal) {
  if (!refusal.lasting) return true;
  if (refusal.message == told_) return false;
  told_ = refusal.message;
  return true;
}

Refusal GeometryStore::OwnRefusal(OwnFile::Result result, FileError failed) const {
  switch (result) {
    case OwnFile::Result::Done:
      break;
    case OwnFile::Result::Lost: {
      const std::string drawing = "The workspace's drawing \"" + path_.string() + "\" in the folder " +
                                  FolderText(path_);
      const NameBearer standing = JudgeNameBearer(path_);
      if (!standing.exists)
        return {drawing + " was removed from outside the program. The workspace writes no drawing there until "
                          "File > New starts a new one.",
                MessageIcon::Exclamation, true};
      // Another user's stays: File > New starts a drawing once that user
      // or the folder's owner has removed it.
      return {drawing + " was replaced from outside the program: " + standing.what +
                  " now bears its name. The workspace reads nothing of it and writes nothing into it" +
                  (standing.thisUsers ? "; File > New starts a new drawing."
                                      : ", and removes no file of another user's; it has to be removed by its user or "
                                        "the folder's owner, and File > New then starts a new drawing."),
              MessageIcon::Exclamation, true};
    }
    case OwnFile::Result::Taken:
      return {"The workspace's drawing could not be made: " + TakenText(JudgeNameBearer(path_), path_, "meanwhile"),
              MessageIcon::Exclamation, true};
    case OwnFile::Result::Barred:
      return {BarredText(path_, FolderBarredReason(path_)), MessageIcon::Exclamation, true};
    case OwnFile::Result::TooLarge:
      return {FileErrorMessage(FileError::TooLarge, path_.string()), MessageIcon::Stop};
    case OwnFile::Result::Failed:
      break;
  }
  return {FileErrorMessage(failed, path_.string()), MessageIcon::Stop};
}

Outcome<std::vector<std::string>> GeometryStore::Lines() const {
  if (own_) {
    std::string bytes;
    if (const OwnFile::Result read = own_->Read(bytes); read != OwnFile::Result::Done)
      return OwnRefusal(read, FileError::Unreadable);
    return TextLines(bytes);
  }
  TextFile file = ReadTextFile(path_);
  if (file.error == FileError::Missing) return std::vector<std::string>{};
  if (!file.ok()) return Refusal{FileErrorMessage(file.error, path_.string()), MessageIcon::Stop};
  return std::move(file.lines);
}

Outcome<std::vector<std::string>> GeometryStore::ReadChecked() const {
  Outcome<std::vector<std::string>> lines = Lines();
  if (!lines) return lines;
  if (auto check = CheckStoreLines(lines.value(), path_.string()); !check) return check.refusal();
  return lines;
}

Outcome<std::vector<std::string>> GeometryStore::ReadForChange(std::optional<FileLock>& lock) const {
  lock.emplace(path_, FileLockWait(), LockGuards::TheFile, own_ ? LockBeside::TheName : LockBeside::TheTarget);
  if (!*lock) {
    // No lock in a folder that takes no file: no store either.
    if (own_ && !FolderBarredReason(path_).empty()) return OwnRefusal(OwnFile::Result::Barred, lock->error());
    // Nor where the name bears what is not the store (a link of another
    // user's, which the lock does not follow): told as what bears it, once.
    if (own_)
      if (const OwnFile::Result standing = own_->Standing(); standing != OwnFile::Result::Done)
        return OwnRefusal(standing, lock->error());
    return Refusal{FileErrorMessage(lock->error(), path_.string()), MessageIcon::Stop};
  }
  return ReadChecked();
}

Outcome<> GeometryStore::WriteAlways(const std::vector<std::string>& lines, bool afresh) {
  const FileError error = writer_ ? writer_(path_, lines) : FileError::None;
  if (error != FileError::None) return Refusal{FileErrorMessage(error, path_.string()), MessageIcon::Stop};
  if (!own_) return {};
  const OwnFile::State state = own_->state();
  const bool fresh = afresh || state != OwnFile::State::Held;
  const std::string bytes = TextFileBytes(lines);
  // The store takes its name from nothing else before the user has been told
  // what bears it. What of this user's took the place of its file gives way
  // to a new drawing (File > New, Open) once that was told; another user's
  // stays, and is told of once; what came while it had none stays.
  OwnFile::Result written = afresh ? own_->Make(bytes, OwnFile::Take::Nothing) : own_->Replace(bytes);
  if (written == OwnFile::Result::Taken && state != OwnFile::State::None) {
    const Refusal replaced = OwnRefusal(OwnFile::Result::Lost, FileError::Unwritable);
    if (replaced.message != told_ || !JudgeNameBearer(path_).thisUsers) return replaced;
    written = own_->Make(bytes, OwnFile::Take::Anything);
  }
  if (written != OwnFile::Result::Done) return OwnRefusal(written, FileError::Unwritable);
  if (fresh) told_.clear();
  return {};
}

Outcome<> GeometryStore::Write(const std::vector<std::string>& lines) {
  std::error_code ec;
  const bool none = own_ ? own_->state() == OwnFile::State::None : !std::filesystem::exists(path_, ec);
  if (lines.empty() && none) return {};
  return WriteAlways(lines);
}

Outcome<> GeometryStore::NewStore() {
  if (auto written = WriteAlways({}, true); !written) return written;
  tables_ = {};
  return {};
}

Outcome<> GeometryStore::DeleteStore() {
  if (own_) {
    own_->Remove();
    told_.clear();
  } else if (const FileError error = RemoveFile(path_); error != FileError::None) {
    return Refusal{FileErrorMessage(error, path_.string()), MessageIcon::Stop};
  }
  tables_ = {};
  return {};
}

Outcome<std::vector<std::string>> GeometryStore::Records() const { return ReadChecked(); }

Outcome<> GeometryStore::ReplaceRecords(const std::vector<std::string>& records, Shift shift,
                                        const std::string& sourceName) {
  if (auto check = CheckStoreLines(records, sourceName.empty() ? path_.string() : sourceName); !check) return check;
  if (auto written = WriteAlways(records, true); !written) return written;
  tables_ = LoadTables(records, shift, LoadRule::FromZero);
  return {};
}

Outcome<> GeometryStore::Load(Shift shift, LoadRule rule) {
  auto lines = ReadChecked();
  if (!lines) return lines.refusal();
  tables_ = LoadTables(lines.value(), shift, rule, tables_.LastEntNum);
  return {};
}

int GeometryStore::CheckStuff() const {
  const auto lines = Lines();
  return lines ? static_cast<int>(lines.value().size()) : 0;
}

bool GeometryStore::HoldsEmptyLine() const {
  const auto lines = Lines();
  return lines && std::any_of(lines.value().begin(), lines.value().end(), [](const std::string& l) { return l.empty(); });
}

namespace {

// A typed value beyond what the view holds (or beyond the range of a
// double, which can't be written back as a number) can't be drawn.
std::optional<Refusal> Unbounded(std::initializer_list<double> values) {
  for (double v : values)
    if (!IsDrawingNumber(v)) return Refusal{"That Number Is Too Large!", MessageIcon::Exclamation};
  return std::nullopt;
}

}  // namespace

Outcome<int> GeometryStore::AddCircle(double radius, std::string_view x, std::string_view y, Shift shift) {
  if (auto refusal = Unbounded({radius * 2, LeadingNumber(x), LeadingNumber(y)})) return *refusal;
  return AddOne(CircleRecord(NumberField(radius * 2), TypedField(x), TypedField(y)), shift);
}

Outcome<int> GeometryStore::AddLine(std::string_view x1, std::string_view y1, std::string_view x2,
                                    std::string_view y2, Shift shift) {
  if (auto refusal = Unbounded({LeadingNumber(x1), LeadingNumber(y1), LeadingNumber(x2), LeadingNumber(y2)}))
    return *refusal;
  return AddOne(LineRecord(TypedField(x1), TypedField(y1), TypedField(x2), TypedField(y2)), shift);
}

Outcome<int> GeometryStore::AddPoint(std::string_view x, std::string_view y, Shift shift) {
  if (auto refusal = Unbounded({LeadingNumber(x), LeadingNumber(y)})) return *refusal;
  return AddOne(PointRecord(TypedField(x), TypedField(y)), shift);
}

Outcome<int> GeometryStore::AddOne(EntityRecord record, Shift shift) {
  auto numbers = AddRecords({std::move(record)}, shift);
  if (!numbers) return numbers.refusal();
  return numbers.value().front();
}

Outcome<std::vector<int>> GeometryStore::AddRecords(std::vector<EntityRecord> records, Shift shift) {
  std::optional<FileLock> lock;
  auto read = ReadForChange(lock);
  if (!read) return read.refusal();
  std::vector<std::string> lines = std::move(read.value());

  int circles = 0, lineCount = 0, points = 0, highest = tables_.LastEntNum;
  for (const auto& text : lines) {
    const RecordFields r = ReadEntityRecord(text);
    circles += r.circle;
    lineCount += r.line;
    points += r.point;
    if (r.NamesKind()) highest = std::max(highest, r.number);
  }
  int newCircles = 0, newLines = 0, newPoints = 0;
  for (const auto& record : records) {
    newCircles += record.kindWord.starts_with(kCircleWord);
    newLines += record.kindWord.starts_with(kLineWord);
    newPoints += record.kindWord.starts_with(kPointWord);
  }
  if (circles + newCircles > kMaxCircles)
    return Refusal{"Sorry. Only 12 Circles Can Be Created!", MessageIcon::Exclamation};
  if (lineCount + newLines > kMaxLines) return Refusal{"Sorry. Only 14 Lines Can Be Created!", MessageIcon::Exclamation};
  if (points + newPoints > kMaxPoints) return Refusal{"Sorry. Only 14 Points Can Be Created!", MessageIcon::Exclamation};
  if (highest + static_cast<long long>(records.size()) > kMaxEntityNumber)
    return Refusal{"Sorry. Entity Numbers Only Go Up To 32767!", MessageIcon::Exclamation};

  std::vector<int> numbers;
  std::vector<std::string> added;
  for (auto& record : records) {
    record.number = highest + 1 + static_cast<int>(numbers.size());
    std::string text = WriteEntityRecord(record);
    const RecordFields read = ReadEntityRecord(text);
    if (!read.IsEntity())
      return Refusal{"\"" + record.kindWord + "\" is no kind of entity.", MessageIcon::Stop};
    // A construction that reaches past what the view holds (a tangent
    // point beyond a circle at the bound) would make a drawing no reader
    // takes back.
    if (!HoldsDrawingNumbers(read)) return OverflowRefusal();
    numbers.push_back(record.number);
    added.push_back(std::move(text));
  }
  lines.insert(lines.end(), added.begin(), added.end());
  if (auto written = Write(lines); !written) return written.refusal();
  for (const auto& text : added) AppendEntry(tables_, text, shift);
  if (!numbers.empty()) tables_.LastEntNum = numbers.back();
  return numbers;
}

Crossings GeometryStore::FindAng() const {
  auto lines = ReadChecked();
  if (!lines) return {};
  return FindCrossings(lines.value());
}

Outcome<> GeometryStore::Extend(std::string_view item, Shift shift) {
  std::optional<FileLock> lock;
  auto lines = ReadForChange(lock);
  if (!lines) return lines.refusal();
  auto extended = ExtendLines(lines.value(), item);
  if (!extended) return extended.refusal();
  // Two lines that meet past what the view holds are not extended there.
  for (const auto& text : extended.value())
    if (!HoldsDrawingNumbers(ReadEntityRecord(text))) return OverflowRefusal();
  if (auto written = Write(extended.value()); !written) return written;
  const ParsedItem p = ParseIntersectionItem(item);
  for (const auto& text : extended.value()) {
    const RecordFields r = ReadEntityRecord(text);
    if (!r.line || (r.number != p.first && r.number != p.second)) continue;
    for (auto& entry : tables_.LineData)
      if (entry.number == r.number)
        entry = LineEntryOf(r, shift);
  }
  return {};
}

Outcome<bool> GeometryStore::KeepStuff(const std::vector<int>& drops, Shift shift) {
  if (!drops.empty() && std::all_of(drops.begin(), drops.end(), [](int n) { return n == 0; })) return false;
  std::optional<FileLock> lock;
  auto lines = ReadForChange(lock);
  if (!lines) return lines.refusal();
  const std::set<int> drop(drops.begin(), drops.end());
  const std::vector<std::string> kept = geometry::CheckTangents(DropRecords(lines.value(), drop));
  if (auto written = Write(kept); !written) return written.refusal();
  tables_ = LoadTables(kept, shift, LoadRule::FromZero);
  return true;
}

Outcome<> GeometryStore::RemoveStuff(const Marks& marks) {
  std::optional<FileLock> lock;
  auto lines = ReadForChange(lock);
  if (!lines) return lines.refusal();
  std::set<int> removed;
  auto mark = [&removed](const auto& table, const std::vector<int>& positions) {
    for (int pos : positions)
      if (pos >= 0 && static_cast<size_t>(pos) < table.size()) removed.insert(table[static_cast<size_t>(pos)].number);
  };
  mark(tables_.CircleData, marks.circles);
  mark(tables_.LineData, marks.lines);
  mark(tables_.PointData, marks.points);
  const std::vector<std::string> kept = geometry::CheckTangents(DropRecords(lines.value(), removed));
  if (auto written = Write(kept); !written) return written;

  auto compact = [&removed](auto& table) {
    std::erase_if(table, [&removed](const auto& entry) { return removed.count(entry.number) > 0; });
  };
  compact(tables_.CircleData);
  compact(tables_.LineData);
  compact(tables_.PointData);
  tables_.LastEntNum = 0;
  for (const auto& text : kept) tables_.LastEntNum = std::max(tables_.LastEntNum, ReadEntityRecord(text).number);
  return {};
}

Outcome<> GeometryStore::DeleteEntities(const std::set<int>& numbers, Shift shift) {
  std::optional<FileLock> lock;
  auto lines = ReadForChange(lock);
  if (!lines) return lines.refusal();
  const std::vector<std::string> kept = geometry::CheckTangents(DropRecords(lines.value(), numbers));
  if (auto written = Write(kept); !written) return written;
  tables_ = LoadTables(kept, shift, LoadRule::FromZero);
  return {};
}

Outcome<> GeometryStore::CheckTangents() {
  std::optional<FileLock> lock;
  auto lines = ReadForChange(lock);
  if (!lines) return lines.refusal();
  const std::vector<std::string> repaired = geometry::CheckTangents(lines.value());
  if (repaired == lines.value()) return {};
  return Write(repaired);
}

Outcome<> GeometryStore::ConvertStuff(Unit to, Shift shift) {
  std::optional<FileLock> lock;
  auto lines = ReadForChange(lock);
  if (!lines) return lines.refusal();
  // A coordinate that the new unit can't hold would be written as no number
  // (the largest ones, written with 15 digits, read back past the range),
  // or as one past what the view holds.
  const double factor = RescaleFactor(to);
  for (const auto& text : lines.value()) {
    const RecordFields r = ReadEntityRecord(text);
    for (size_t k = 0; k < r.FieldCount(); ++k)
      if (!ReadsBackAsNumber(r.field[k] * factor) ||
          !IsDrawingNumber(LeadingNumber(NumberField(r.field[k] * factor))))
        return Refusal{"Entity " + std::to_string(r.number) + " is too large to be converted.",
                       MessageIcon::Exclamation};
    // A circle too small for the new unit would become one of no size.
    if (r.circle && !(r.field[0] * factor > 0))
      return Refusal{"Entity " + std::to_string(r.number) + " is too small to be converted.",
                     MessageIcon::Exclamation};
  }
  const std::vector<std::string> rescaled = RescaleRecords(lines.value(), factor);
  if (auto written = Write(rescaled); !written) return written;
  tables_ = LoadTables(rescaled, shift, LoadRule::KeepFloor, tables_.LastEntNum);
  return {};
}

}  // namespace corvalen::geometry
