/*
 * Loads the game's command scripts and stage 1's wave tables from one data archive and drives them
 * at run time. CompileAll makes one engine per registered script name, reads the archive into
 * memory once and compiles each entry. Any entry that fails gets an empty engine in its place, so
 * later RunScript and ResetScript calls on it do nothing. LoadWaveFiles parses four wave files
 * into fixed tables, and SelectWaveTable copies one of them into current_. Each RunWaveTable call
 * spawns at most the next row, once the world's scroll position reaches its distance, and advances
 * the world's WaveIndex. Engines and wave rows create objects through the same spawner, or through
 * SpawnObject when none is given.
 */
#include "script/ScriptManager.h"

#include <exception>
#include <utility>

#include "archive/DataArchive.h"
#include "platform/sys/Fs.h"
#include "platform/sys/Log.h"
#include "platform/sys/MemoryStream.h"
#include "objects/GameMath.h"
#include "objects/GameText.h"
#include "world/RequiredStageData.h"
#include "world/World.h"

// ---- Wave files ----

namespace {

// What an integer field of a wave row holds, and so the values it may take. The ranges are
// far wider than the game's own files use, and narrow enough that no object's arithmetic on
// them can overflow and no object can be placed where it never arrives (and so never ends).
enum class TWaveValue { Position, Choice, Duration, Count };

// The inclusive range an integer wave field must fall in, and how the error message names that
// field.
struct TWaveRange {
  int32_t Low, High;
  const char* What;
};

constexpr TWaveRange RangeOf(TWaveValue v) {
  switch (v) {
    case TWaveValue::Position: return {-2000, 2000, "a position"};
    case TWaveValue::Choice: return {-1000, 1000, "a pattern number"};
    case TWaveValue::Duration: return {0, 100000, "a duration"};
    case TWaveValue::Count: return {0, 1000, "a count"};
  }
  return {0, 0, ""};
}

// Describes one wave row type: the name in field 2, the Type number stored in the row, and which
// letters are read, in order, from field 3 onwards.
struct TWaveType {
  const char* Name;
  int32_t Type;
  const char* Fields;  // the fields after the type name: a, b, c, d integers, f the flag
  TWaveValue Values[4];  // what a, b, c and d hold
};

constexpr TWaveValue kPos = TWaveValue::Position, kChoice = TWaveValue::Choice;

// Each Values entry covers a, b, c and d by position, even when Fields reads fewer. For example,
// s1zako4 reads only c and then d, from fields 3 and 4, checked as a count (0..1000) and a pattern
// number (-1000..1000).
constexpr TWaveType kWaveTypes[] = {
    {"warning", 1, "abcd", {kPos, kPos, TWaveValue::Duration, kChoice}},
    {"s1zako1", 2, "abcf", {kPos, kPos, kChoice, kChoice}},
    {"s1zako2", 3, "abc", {kPos, kPos, kChoice, kChoice}},
    {"s1zako3", 4, "abc", {kPos, kPos, kChoice, kChoice}},
    {"s1zako4", 5, "cd", {kPos, kPos, TWaveValue::Count, kChoice}},
    {"s1z4war", 6, "abf", {kPos, kPos, kChoice, kChoice}},
    {"s1zako5", 7, "abcdf", {kPos, kPos, kChoice, kChoice}},
    {"s1vup", 8, "", {kPos, kPos, kChoice, kChoice}},
    {"s1vdown", 9, "", {kPos, kPos, kChoice, kChoice}},
    {"s1boss", 10, "ab", {kPos, kPos, kChoice, kChoice}},
};

// Exact, case-sensitive match on the name; null for any name not listed.
const TWaveType* FindWaveType(const std::string& name) {
  for (const TWaveType& t : kWaveTypes)
    if (name == t.Name) return &t;
  return nullptr;
}

// Maps a field letter to its row member. 'f' and any other letter give null, so callers must
// handle 'f' first.
int32_t* WaveField(TWaveRow& row, char f) {
  switch (f) {
    case 'a': return &row.A;
    case 'b': return &row.B;
    case 'c': return &row.C;
    case 'd': return &row.D;
    default: return nullptr;
  }
}

// Reads one data line into Row; on failure Why says which field.
bool ParseWaveRow(std::string_view line, TWaveRow& row, std::string& why) {
  // Fields 0 and 1 are required for every row, even one whose type name is unknown.
  const std::string ref = GetField(line, 0), dist = GetField(line, 1);
  if (!ReadScriptInt(ref, row.Reference)) {
    why = "field 0 (reference) is not an integer: '" + ref + "'";
    return false;
  }
  if (!ReadScriptInt(dist, row.Distance)) {
    why = "field 1 (distance) is not an integer: '" + dist + "'";
    return false;
  }
  const std::string name = GetField(line, 2);
  const TWaveType* type = FindWaveType(name);
  // An unknown name leaves Type at -1 and reads no further fields. The row is still stored, takes
  // part in references and advances the wave index when it is reached.
  if (!type) return true;  // spawns nothing
  row.Type = type->Type;
  // Fields is a null-terminated letter string, so the loop reads one field per letter, and none
  // for an empty string.
  for (int32_t k = 0; type->Fields[k]; ++k) {
    const char f = type->Fields[k];
    const std::string text = GetField(line, 3 + k);
    // 'f' is read as a flag into Flag and every other letter as an integer into its member, so
    // WaveField is never null here.
    const bool ok = f == 'f' ? ReadScriptBool(text, row.Flag) : ReadScriptInt(text, *WaveField(row, f));
    if (!ok) {
      why = name + ": field " + std::to_string(3 + k) + " is not " + (f == 'f' ? "a flag" : "an integer") + ": '" +
            text + "'";
      return false;
    }
    if (f == 'f') continue;
    // f - 'a' turns a..d into 0..3, which picks the matching Values entry.
    const TWaveRange range = RangeOf(type->Values[f - 'a']);
    const int32_t v = *WaveField(row, f);
    // The limits are inclusive: a position of 2000 passes and 2001 fails.
    if (v < range.Low || v > range.High) {
      why = name + ": field " + std::to_string(3 + k) + " (" + range.What + ") is outside " +
            std::to_string(range.Low) + ".." + std::to_string(range.High) + ": '" + text + "'";
      return false;
    }
  }
  return true;
}

void ReportWaveOutside(std::string_view file, int32_t line, int32_t ref) {
  plat::LogLine(std::string(file) + " line " + std::to_string(line) + ": reference " + std::to_string(ref) +
                " points outside the table; its distance counts as absolute");
}

// Negative references, from the last row up: a row below has already been resolved when it
// is read.
void ResolveWaveBelow(std::string_view file, TWaveTable& table, const std::array<int32_t, TWaveTable::kMaxRows>& lineOf) {
  // Walking from the last row up makes chains compound. Rows 5 and 6, each with reference -1 and
  // distance 10, above row 7 at 300, resolve to 290 for row 6 and then 280 for row 5.
  for (int32_t i = table.Count - 1; i >= 0; --i) {
    TWaveRow& row = table.Rows[static_cast<size_t>(i)];
    if (row.Reference >= 0) continue;
    // Subtracting a negative reference gives the index |ref| rows down. A target at or past Count
    // leaves the distance absolute and is logged with the row's file line.
    const int64_t below = static_cast<int64_t>(i) - row.Reference;
    if (below < table.Count)
      row.Distance = WrapSub(table.Rows[static_cast<size_t>(below)].Distance, row.Distance);
    else
      ReportWaveOutside(file, lineOf[static_cast<size_t>(i)], row.Reference);
  }
}

}  // namespace

bool ParseWaveTable(std::string_view FileName, std::string_view Text, TWaveTable& Table, std::string* Error) {
  // Table is emptied first, so rows from an earlier read never remain.
  Table = TWaveTable{};
  const std::vector<std::string_view> lines = ScriptLines(Text);
  // The file line of each stored row, kept for ResolveWaveBelow's messages, since comment lines
  // make row index and file line differ.
  std::array<int32_t, TWaveTable::kMaxRows> lineOf{};
  for (size_t i = 0; i < lines.size(); ++i) {
    // Comment lines take no row, so references count data rows only.
    if (IsScriptComment(lines[i])) continue;
    const int32_t lineNo = static_cast<int32_t>(i + 1);
    // The check comes before parsing, so the first data line past row 256 stops reading, and
    // nothing after it is checked for errors.
    if (Table.Count == TWaveTable::kMaxRows) {
      plat::LogLine(std::string(FileName) + " line " + std::to_string(lineNo) + ": more than 256 rows; the rest is ignored");
      break;
    }
    TWaveRow row;
    std::string why;
    // Any bad field empties the whole table, not just the row.
    if (!ParseWaveRow(lines[i], row, why)) {
      Table = TWaveTable{};
      if (Error) *Error = std::string(FileName) + " line " + std::to_string(lineNo) + ": " + why;
      return false;
    }
    // Positive references resolve while reading. Count is the current row's index, so reference 1
    // adds the distance of the row just stored, which already has its own positive reference
    // applied: a row at 400 followed by reference 1 with 50 gives 450.
    if (row.Reference > 0) {
      const int64_t above = static_cast<int64_t>(Table.Count) - row.Reference;
      if (above >= 0)
        row.Distance = WrapAdd(row.Distance, Table.Rows[static_cast<size_t>(above)].Distance);
      else
        ReportWaveOutside(FileName, lineNo, row.Reference);
    }
    // lineOf and Rows share the index Count before it is incremented.
    lineOf[static_cast<size_t>(Table.Count)] = lineNo;
    Table.Rows[static_cast<size_t>(Table.Count++)] = row;
  }
  // Negative references wait until every row is stored, since they look at rows further down.
  ResolveWaveBelow(FileName, Table, lineOf);
  return true;
}

// ---- Manager ----

namespace {

// File names in script-number order; the index here is the number passed to RunScript and Engine.
constexpr const char* kScriptFiles[kScriptCount] = {
    "keyboard.txt",   "stage2.txt",     "nightvision.txt", "stage3.txt",     "stage4.txt",     "stage5.txt",
    "stage2demo.txt", "stage5demo.txt", "stage2_e.txt",    "stage3_e.txt",   "stage4_e.txt",   "stage2_n.txt",
    "stage3_n.txt",   "stage4_n.txt",   "stage2_h.txt",    "stage3_h.txt",   "stage4_h.txt"};

// Joins messages with "; ", so one error string can report several files.
void Append(std::string& all, const std::string& one) {
  if (!all.empty()) all += "; ";
  all += one;
}

// Reads the whole archive once; false with a message when it cannot be read or is damaged
// (`problem` says which, without the path).
bool ReadArchive(const std::string& path, plat::MemoryStream& out, std::string& why, std::string* problem = nullptr) {
  // The whole archive file is read into memory, so every entry can be extracted from one stream.
  std::vector<uint8_t> bytes;
  if (!plat::ReadFile(path, bytes)) {
    why = "cannot read " + path;
    if (problem) *problem = "cannot be read";
    return false;
  }
  out = plat::MemoryStream(std::move(bytes));
  // problem gets the reason without the path, for EDataFileError, while why carries the full
  // message.
  if (!ArchiveHeaderValid(out)) {
    why = path + " is not a data archive";
    if (problem) *problem = "is not a data archive";
    return false;
  }
  return true;
}

// One text entry of the archive; false with a message when it is missing or damaged.
bool ReadEntry(plat::MemoryStream& archive, const std::string& archivePath, const std::string& id, std::string& text,
               std::string& why) {
  try {
    // The shared stream is rewound before each entry, so each extraction starts from the same
    // position whatever an earlier one left.
    archive.Seek(0);
    std::unique_ptr<plat::MemoryStream> s = ArchiveExtractFromStream(archive, id);
    // A missing entry is turned into an exception, so it reaches the same message path as
    // extraction failures.
    if (!s) throw EQDAError("entry missing");
    // The entry's bytes are copied into text as they stand, with no character conversion.
    text.assign(reinterpret_cast<const char*>(s->Bytes().data()), s->Size());
    return true;
  } catch (const std::exception& e) {
    // Any std::exception raised during extraction is caught here, and the message names the entry
    // and the archive path.
    why = id + " (" + archivePath + "): " + e.what();
    return false;
  }
}

}  // namespace

const std::array<const char*, 4>& TScriptManager::WaveFileNames() {
  // Indexed by the difficulty, 0 to 3, that LoadWaveText and SelectWaveTable take.
  static const std::array<const char*, 4> names = {"s1wave_e.txt", "s1wave_n.txt", "s1wave_h.txt", "s1wave.txt"};
  return names;
}

// Registering here fixes each script's index; AddScript after construction appends more names at
// later indices.
TScriptManager::TScriptManager(TObjectSpawner Spawner) : spawner_(std::move(Spawner)) {
  for (const char* name : kScriptFiles) AddScript(name);
}

void TScriptManager::AddScript(std::string Name) { names_.push_back(std::move(Name)); }

bool TScriptManager::CompileAll(TOBJList& /*world*/, const std::string& gameDir, std::string* error) {
  // The folder is remembered so that LoadWaveFiles reads the same archive instead of the world's
  // DataDir.
  haveGameDir_ = true;
  gameDir_ = gameDir;
  engines_.clear();
  // Engines are rebuilt to match names_, so every index has one even when the archive cannot be
  // read and the call returns early.
  for (size_t i = 0; i < names_.size(); ++i) engines_.push_back(std::make_unique<TScriptEngine>(spawner_));
  const std::string path = plat::JoinPath(gameDir, kArchive);
  plat::MemoryStream archive;
  std::string errors, why;
  if (!ReadArchive(path, archive, why)) {
    if (error) *error = "scripts: " + why;
    return false;
  }
  for (size_t i = 0; i < names_.size(); ++i) {
    std::string text;
    // A failure to extract or compile one entry does not stop the loop; each later script is still
    // tried.
    if (!ReadEntry(archive, path, names_[i], text, why) || !engines_[i]->Compile(names_[i], text, &why)) {
      // A fresh engine replaces the failed one and drops any records Compile kept up to the bad
      // line, so the script runs nothing.
      engines_[i] = std::make_unique<TScriptEngine>(spawner_);  // a damaged script does nothing
      Append(errors, why);
    }
  }
  // True only when every script compiled; otherwise the joined messages are returned, and the
  // scripts that did compile remain usable.
  if (errors.empty()) return true;
  if (error) *error = "scripts: " + errors;
  return false;
}

bool TScriptManager::CompileScript(int32_t index, std::string_view text, std::string* error) {
  if (index < 0 || static_cast<size_t>(index) >= names_.size()) {
    if (error) *error = "no script number " + std::to_string(index);
    return false;
  }
  while (engines_.size() < names_.size()) engines_.push_back(std::make_unique<TScriptEngine>(spawner_));
  // Compiling into a new engine keeps the old one in place until the result is known. On failure
  // the slot still gets an empty engine, not the old script.
  auto engine = std::make_unique<TScriptEngine>(spawner_);
  const bool ok = engine->Compile(names_[static_cast<size_t>(index)], text, error);
  engines_[static_cast<size_t>(index)] = ok ? std::move(engine) : std::make_unique<TScriptEngine>(spawner_);
  return ok;
}

TScriptEngine* TScriptManager::Engine(int32_t index) const {
  // Bounded by engines_, which is empty before CompileAll or CompileScript, so RunScript and
  // ResetScript do nothing until then.
  if (index < 0 || static_cast<size_t>(index) >= engines_.size()) return nullptr;
  return engines_[static_cast<size_t>(index)].get();
}

void TScriptManager::RunScript(TOBJList& world, int32_t index, TOBJ* owner) {
  if (TScriptEngine* e = Engine(index)) e->Run(world, owner);
}

void TScriptManager::ResetScript(int32_t index) {
  if (TScriptEngine* e = Engine(index)) e->Reset();
}

bool TScriptManager::LoadWaveFiles(TOBJList& world, std::string* error) {
  // Uses the folder given to the last CompileAll, or the world's DataDir if CompileAll has not
  // run.
  const std::string path = plat::JoinPath(haveGameDir_ ? gameDir_ : world.DataDir, kArchive);
  // All four tables are cleared first, so a failed load never leaves tables from an earlier load.
  for (TWaveTable& t : waveFiles_) t = TWaveTable{};
  plat::MemoryStream archive;
  std::string errors, why, problem;
  if (!ReadArchive(path, archive, why, &problem)) {
    // Without the archive stage 1 has no waves at all: the game cannot go on.
    if (StageDataRequired()) throw EDataFileError(path, "", problem);
    if (error) *error = "wave files: " + why;
    return false;
  }
  for (size_t d = 0; d < waveFiles_.size(); ++d) {
    std::string text;
    const std::string name = WaveFileNames()[d];
    // The files are independent: one that is missing or bad stays empty, and the others are still
    // read.
    if (!ReadEntry(archive, path, name, text, why) || !ParseWaveTable(name, text, waveFiles_[d], &why))
      Append(errors, why);
  }
  if (errors.empty()) return true;
  if (error) *error = "wave files: " + errors;
  return false;
}

bool TScriptManager::LoadWaveText(int32_t difficulty, std::string_view text, std::string* error) {
  if (difficulty < 0 || difficulty > 3) {
    if (error) *error = "no wave file for difficulty " + std::to_string(difficulty);
    return false;
  }
  // The parsed table does not become current; SelectWaveTable must be called again to use it.
  const size_t d = static_cast<size_t>(difficulty);
  return ParseWaveTable(WaveFileNames()[d], text, waveFiles_[d], error);
}

void TScriptManager::SelectWaveTable(int32_t difficulty) {
  // current_ is a copy, so later loads do not change the running table. An out-of-range difficulty
  // selects an empty table, on which RunWaveTable does nothing.
  current_ = difficulty >= 0 && difficulty <= 3 ? waveFiles_[static_cast<size_t>(difficulty)] : TWaveTable{};
}

void TScriptManager::RunWaveTable(TOBJList& world) {
  const int32_t r = world.WaveIndex;
  // WaveIndex is kept in the world, so table progress lives there, not in the manager.
  if (r < 0 || r >= current_.Count) return;
  const TWaveRow row = current_.Rows[static_cast<size_t>(r)];
  // Rows fire strictly in order, at most one per call. With WaveIndex 3 and row 3 at distance
  // 1200, a scroll position of 1199 spawns nothing, while 1200 spawns row 3 and moves to row 4,
  // even if row 4 is already due.
  if (world.ScrollPos < row.Distance) return;
  SpawnWaveRow(world, row);
  // Rows with Type -1 also advance the index here, though they spawn nothing.
  world.WaveIndex = r + 1;
}

TOBJ* TScriptManager::Spawn(TOBJList& world, std::string_view name, const TObjArgs& args) {
  if (spawner_) return spawner_(world, name, args);
  return SpawnObject(world, name, args);
}

void TScriptManager::SpawnWaveRow(TOBJList& world, const TWaveRow& row) {
  switch (row.Type) {
    // Each case passes exactly the fields its type reads in ParseWaveRow, in the same order.
    case 1: Spawn(world, "TWarningGauge2", {row.A, row.B, row.C, row.D}); break;
    case 2: Spawn(world, "TZ01Gene", {row.A, row.B, row.C, row.Flag}); break;
    case 3: Spawn(world, "TZ02Gene", {row.A, row.B, row.C}); break;
    case 4: Spawn(world, "TZ03Gene", {row.A, row.B, row.C}); break;
    case 5: Spawn(world, "TZ04Gene", {row.C, row.D}); break;
    case 6: Spawn(world, "TZ04Warn", {row.A, row.B, row.Flag}); break;
    case 7: Spawn(world, "TZako05", {row.A, row.B, row.C, row.D, row.Flag}); break;
    case 8: Spawn(world, "TVScroll", {}); break;
    case 9: Spawn(world, "TDownScroll", {}); break;
    case 10: Spawn(world, "TBoss", {row.A, row.B}); break;
    default: break;
  }
}

// The game's manager is built without a spawner, so its objects come from SpawnObject.
std::unique_ptr<IStageScripts> CreateStageScripts() { return std::make_unique<TScriptManager>(); }
