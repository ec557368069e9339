/*
 * Compiles a command script's text into timed records and runs them. Compile splits the text into
 * lines, ParseLine reads each line into a record bound to the first same-named entry of the
 * command table that the constructor fills, and ResolveTimes then turns relative times into
 * absolute ones. Run later calls each due handler and passes the engine itself, so handlers can
 * reach World and Spawn, which use the world stored by the current Run. Reset clears the Done
 * flags so the same compiled records run again.
 */
#include "script/ScriptEngine.h"

#include <charconv>
#include <cmath>
#include <utility>

#include "platform/sys/Log.h"
#include "objects/GameMath.h"
#include "objects/GameText.h"
#include "world/World.h"

// ---- Field reading ----

namespace {

std::string_view TrimBlank(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

bool ReadScriptInt(std::string_view Text, int32_t& Out) {
  std::string_view s = TrimBlank(Text);
  // std::from_chars takes a minus sign but no plus sign, so an optional leading '+' is dropped
  // first; "+12" reads as 12.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  int32_t v = 0;
  // The whole trimmed text must be consumed, so "12x" stops at 'x' and fails. A value beyond 32
  // bits gives an error code and fails without touching Out.
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 10);
  if (ec != std::errc() || end != s.data() + s.size()) return false;
  Out = v;
  return true;
}

bool ReadScriptSingle(std::string_view Text, float& Out) {
  std::string_view s = TrimBlank(Text);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  // Read as extended and then stored as a single, as the game's number reader does.
  long double v = 0.0L;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return false;
  // Magnitudes above the largest finite float are rejected, so the narrowing cast below never
  // gives an infinity.
  if (std::fabs(v) > 3.4028234663852886e38L) return false;
  Out = static_cast<float>(v);
  return true;
}

bool ReadScriptBool(std::string_view Text, bool& Out) {
  const std::string_view s = TrimBlank(Text);
  if (EqualNoCase(s, "true")) {
    Out = true;
    return true;
  }
  if (EqualNoCase(s, "false")) {
    Out = false;
    return true;
  }
  // Any other text must be an integer: "0" gives false, "-3" gives true, and "yes" fails.
  int32_t v = 0;
  if (!ReadScriptInt(s, v)) return false;
  Out = v != 0;
  return true;
}

std::vector<std::string_view> ScriptLines(std::string_view Text) {
  if (Text.substr(0, 3) == "\xEF\xBB\xBF") Text.remove_prefix(3);
  std::vector<std::string_view> lines;
  while (!Text.empty()) {
    const size_t nl = Text.find('\n');
    std::string_view line = Text.substr(0, nl);
    // A CR before the LF is dropped. An empty text gives no lines, and a final break adds no empty
    // line, so "a\nb\n" yields two lines while "a\n\nb" yields three.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (nl == std::string_view::npos) break;
    Text.remove_prefix(nl + 1);
  }
  return lines;
}

bool IsScriptComment(std::string_view Line) { return Line.size() >= 2 && Line[0] == '/' && Line[1] == '/'; }

// ---- Engine ----

namespace {

// Ties a fixed field position of a script line to the CommandData member it is read into, with a
// name for error messages.
struct TNumberField {
  int32_t Index;
  const char* What;
  int32_t CommandData::*Target;
};

// Field 3 is absent because it holds the command name; arguments start at field 5.
constexpr TNumberField kNumberFields[] = {{0, "reference", &CommandData::Reference},
                                          {1, "time", &CommandData::Time},
                                          {2, "duration", &CommandData::Duration},
                                          {4, "clock", &CommandData::Clock}};

void SetError(std::string* Error, std::string Text) {
  if (Error) *Error = std::move(Text);
}

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

}  // namespace

TScriptEngine::TScriptEngine(TObjectSpawner Spawner) : spawner_(std::move(Spawner)) { RegisterScriptCommands(*this); }

void TScriptEngine::RegisterCommand(std::string Name, int32_t ArgCount, std::string Signature, TCommandHandler Handler,
                                    TScriptEngine* Self) {
  // ParseLine uses the first entry with a matching name, so registration order decides which of
  // two same-named entries wins.
  table_.push_back(TProcessData{Handler, Self, std::move(Name), ArgCount, std::move(Signature)});
}

bool TScriptEngine::ParseLine(std::string_view Line, std::string* Error, int32_t LineNumber) {
  // Comment lines add no record, so they are not counted when a reference counts lines.
  if (IsScriptComment(Line)) return true;
  TCommandSet record;
  record.Line = LineNumber;
  const std::string name = GetField(Line, 3);
  // All four integer fields are read before the name is looked up, so a bad field fails even for
  // an unknown command.
  for (const TNumberField& f : kNumberFields) {
    const std::string text = GetField(Line, f.Index);
    if (!ReadScriptInt(text, record.Data.*f.Target)) {
      SetError(Error, "field " + std::to_string(f.Index) + " (" + f.What + ") is not an integer: " + Quoted(text));
      return false;
    }
  }
  for (const TProcessData& entry : table_) {
    // A name with no table entry keeps a record with a null handler; it still counts for
    // references, but Run skips it.
    if (entry.Name != name) continue;
    if (!ParseArguments(Line, entry, record.Data, Error)) return false;
    record.Handler = entry.Handler;
    record.HandlerSelf = entry.HandlerSelf;
    break;
  }
  // Records are appended in file order, and ResolveTimes relies on that order to find the record k
  // above or below.
  commands_.push_back(std::move(record));
  return true;
}

bool TScriptEngine::ParseArguments(std::string_view Line, const TProcessData& Entry, CommandData& Data,
                                   std::string* Error) {
  // Argument i comes from field 5 + i, and its type from entry i of the comma-separated Signature.
  // Each type fills its own vector, so with "int,str,int," fields 5 and 7 land in Ints[0] and
  // Ints[1] and field 6 in Strs[0].
  for (int32_t i = 0; i < Entry.ArgCount; ++i) {
    const std::string type = GetField(Entry.Signature, i);
    const std::string text = GetField(Line, 5 + i);
    bool ok = true;
    if (type == "int") {
      int32_t v = 0;
      ok = ReadScriptInt(text, v);
      Data.Ints.push_back(v);
    } else if (type == "str") {
      Data.Strs.push_back(text);
    } else if (type == "single") {
      float v = 0.0f;
      ok = ReadScriptSingle(text, v);
      Data.Singles.push_back(v);
    } else if (type == "bool") {
      bool v = false;
      ok = ReadScriptBool(text, v);
      Data.Bools.push_back(v);
    }
    // ok stays true for a type word other than the four known ones, so such a field is skipped
    // without error.
    if (!ok) {
      SetError(Error, Entry.Name + ": argument " + std::to_string(i + 1) + " (field " + std::to_string(5 + i) +
                          ") is not " + (type == "bool" ? "a flag" : "a number") + ": " + Quoted(text));
      return false;
    }
  }
  return true;
}

void TScriptEngine::ReportOutside(const TCommandSet& Command) const {
  plat::LogLine(fileName_ + " line " + std::to_string(Command.Line) + ": reference " +
                std::to_string(Command.Data.Reference) + " points outside the script; its time counts as absolute");
}

void TScriptEngine::ResolveTimes() {
  const int64_t n = static_cast<int64_t>(commands_.size());
  for (int64_t i = 0; i < n; ++i) {
    CommandData& d = commands_[static_cast<size_t>(i)].Data;
    // Reference 0 is absolute, and negative references wait for the second pass.
    if (d.Reference <= 0) continue;
    // Running forward lets positive chains compound: times 100, then reference 1 with 20, then
    // reference 1 with 5 resolve to 100, 120 and 125.
    const int64_t above = i - d.Reference;
    // A reference larger than the record's index leaves the time unchanged, so it counts as
    // absolute, and is logged.
    if (above < 0) {
      ReportOutside(commands_[static_cast<size_t>(i)]);
      continue;
    }
    d.Time = WrapAdd(d.Time, commands_[static_cast<size_t>(above)].Data.Time);
  }
  // Records below still hold their first-step times here, so negative chains do not compound.
  for (int64_t i = 0; i < n; ++i) {
    CommandData& d = commands_[static_cast<size_t>(i)].Data;
    if (d.Reference >= 0) continue;
    // Subtracting a negative reference looks down the list. Record 4 with reference -2 and time 30
    // reads record 6, and if record 6 resolved to 200, record 4 becomes 170.
    const int64_t below = i - static_cast<int64_t>(d.Reference);
    if (below >= n) {
      ReportOutside(commands_[static_cast<size_t>(i)]);
      continue;
    }
    d.Time = WrapSub(commands_[static_cast<size_t>(below)].Data.Time, d.Time);
  }
}

bool TScriptEngine::Compile(std::string_view FileName, std::string_view Text, std::string* Error) {
  fileName_ = std::string(FileName);
  const std::vector<std::string_view> lines = ScriptLines(Text);
  // Line numbers count every line, comments included, so messages match the file.
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string why;
    // The first failing line stops compilation; the records already parsed stay in commands_, and
    // ResolveTimes is not run for them.
    if (!ParseLine(lines[i], &why, static_cast<int32_t>(i + 1))) {
      SetError(Error, fileName_ + " line " + std::to_string(i + 1) + ": " + why);
      return false;
    }
  }
  // Times are resolved only after all lines are read, since a negative reference needs records
  // further down.
  ResolveTimes();
  return true;
}

void TScriptEngine::Run(TOBJList& World, TOBJ* Owner) {
  world_ = &World;
  // c carries over between records, so a clock other than 0 or 1 uses the value last set by an
  // earlier record, or 0 if none set it.
  int32_t c = 0;
  for (TCommandSet& command : commands_) {
    CommandData& d = command.Data;
    // With a null owner, clock-0 records are skipped before any check, so they never run and never
    // finish.
    if (d.Clock == 0) {
      if (!Owner) continue;  // a stage script has no owner to count frames
      c = Owner->FrameCount;
    } else if (d.Clock == 1) {
      c = World.ScrollPos;
    }
    if (d.Done || !command.Handler || d.Time > c) continue;
    command.Handler(*command.HandlerSelf, Owner, d);
    // The sum is taken in 64 bits so that time plus duration cannot overflow. Time 100 with
    // duration 0 runs once when c reaches 100 and is then done; with duration 50 it runs on every
    // run up to the first run at c >= 150, which is its last.
    if (static_cast<int64_t>(d.Time) + d.Duration <= c) d.Done = true;
  }
}

void TScriptEngine::Reset() {
  for (TCommandSet& command : commands_) command.Data.Done = false;
}

TOBJ* TScriptEngine::Spawn(std::string_view Name, const TObjArgs& Args) {
  // world_ is the world passed to the latest Run, so Spawn depends on a run having started.
  if (spawner_) return spawner_(*world_, Name, Args);
  return SpawnObject(*world_, Name, Args);
}
