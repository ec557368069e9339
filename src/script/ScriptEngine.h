#pragma once
// One compiled command script: a list of timed command records, each bound to a handler of
// the command table. A line of a script reads
//
//   reference, time, duration, Command, clock, arguments...
//
// where reference 0 makes the time absolute, k > 0 adds the resolved time of the command k
// lines above and k < 0 takes the command |k| lines below minus the time; the command runs
// on every run from its time until time + duration (once for duration 0); clock 0 counts the
// owner's updates, 1 the world's scroll distance. Lines starting with "//" are comments and
// do not count; an unknown command name is kept (it counts for references) but never runs.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "objects/ObjectFactory.h"

class TOBJ;
class TOBJList;
class TScriptEngine;
struct CommandData;

// A command's handler: the engine running it, the owner of the run (or null) and the
// command's data.
using TCommandHandler = void (*)(TScriptEngine& Self, TOBJ* Owner, CommandData& Data);

// How scripts and the wave table create objects by class name; the game uses SpawnObject.
using TObjectSpawner = std::function<TOBJ*(TOBJList& World, std::string_view Name, const TObjArgs& Args)>;

struct CommandData {
  int32_t Time = 0;  // resolved
  int32_t Reference = 0;
  int32_t Duration = 0;
  int32_t Clock = 0;
  bool Done = false;
  // The arguments of each type, in line order.
  std::vector<int32_t> Ints;
  std::vector<std::string> Strs;
  std::vector<float> Singles;
  std::vector<bool> Bools;

  // Argument k of a type, or 0 / false / empty when the command has none there.
  int32_t Int(size_t k) const { return k < Ints.size() ? Ints[k] : 0; }
  float Single(size_t k) const { return k < Singles.size() ? Singles[k] : 0.0f; }
  bool Bool(size_t k) const { return k < Bools.size() && Bools[k]; }
  std::string Str(size_t k) const { return k < Strs.size() ? Strs[k] : std::string(); }
};

// One command record.
struct TCommandSet {
  TCommandHandler Handler = nullptr;  // none for an unknown command name
  TScriptEngine* HandlerSelf = nullptr;
  CommandData Data;
  int32_t Line = 0;  // 1-based line of the file it came from, for messages
};

// One entry of the command table.
struct TProcessData {
  TCommandHandler Handler = nullptr;
  TScriptEngine* HandlerSelf = nullptr;
  std::string Name;
  int32_t ArgCount = 0;
  std::string Signature;  // "int", "str", "single" or "bool", each followed by a comma
};

class TScriptEngine {
 public:
  // Registers the command table. Without a spawner, objects are created with SpawnObject.
  explicit TScriptEngine(TObjectSpawner Spawner = {});
  TScriptEngine(const TScriptEngine&) = delete;
  TScriptEngine& operator=(const TScriptEngine&) = delete;

  void RegisterCommand(std::string Name, int32_t ArgCount, std::string Signature, TCommandHandler Handler,
                       TScriptEngine* Self);
  // Reads one line into a command record (comments add nothing). False with a message when
  // field 0, 1, 2 or 4 is not an integer or an argument cannot be read as its type.
  bool ParseLine(std::string_view Line, std::string* Error = nullptr, int32_t LineNumber = 0);
  // Turns references into absolute times. A reference that points outside the file counts as
  // absolute (logged once per record).
  void ResolveTimes();
  // Reads a whole file (lines end in CR LF or LF) and resolves its times. On an error the
  // message names `FileName` and the line, and the engine keeps the records read so far.
  bool Compile(std::string_view FileName, std::string_view Text, std::string* Error = nullptr);
  // One run: every due command in file order (see the header comment).
  void Run(TOBJList& World, TOBJ* Owner);
  // Clears every Done flag, so that the script runs again from its start.
  void Reset();

  // The world of the current run; only valid inside a handler.
  TOBJList& World() const { return *world_; }
  TOBJ* Spawn(std::string_view Name, const TObjArgs& Args = {});

  const std::vector<TCommandSet>& Commands() const { return commands_; }
  const std::vector<TProcessData>& Table() const { return table_; }
  const std::string& FileName() const { return fileName_; }

 private:
  bool ParseArguments(std::string_view Line, const TProcessData& Entry, CommandData& Data, std::string* Error);
  void ReportOutside(const TCommandSet& Command) const;

  std::vector<TCommandSet> commands_;
  std::vector<TProcessData> table_;
  TObjectSpawner spawner_;
  TOBJList* world_ = nullptr;
  std::string fileName_;
};

// The 42 script commands, registered in their fixed order (ScriptCommands.cpp).
void RegisterScriptCommands(TScriptEngine& Engine);

// Reading of script and wave-file fields. An integer is decimal with an optional sign and
// fits 32 bits; a single uses "." as the decimal point; a flag is "true" or "false" in any
// letter case, or an integer (0 false, anything else true). Spaces and tabs around the
// value are ignored; an empty text is never a number or a flag.
bool ReadScriptInt(std::string_view Text, int32_t& Out);
bool ReadScriptSingle(std::string_view Text, float& Out);
bool ReadScriptBool(std::string_view Text, bool& Out);
// The lines of a text file: CR LF or LF breaks, a final line without a break is kept, a
// leading UTF-8 byte-order mark is dropped.
std::vector<std::string_view> ScriptLines(std::string_view Text);
bool IsScriptComment(std::string_view Line);
