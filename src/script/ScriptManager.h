#pragma once
// The game's scripts: the 17 command scripts of the script archive, compiled once at start-up
// and run by the stages, the demos, the tutorial and the night-vision effect, and stage 1's
// wave table (four wave files, one per difficulty).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "script/ScriptEngine.h"
#include "world/Services.h"

// Script numbers, in registration order.
enum : int32_t {
  kScriptKeyboard = 0,
  kScriptStage2 = 1,
  kScriptNightVision = 2,
  kScriptStage3 = 3,
  kScriptStage4 = 4,
  kScriptStage5 = 5,
  kScriptStage2Demo = 6,
  kScriptStage5Demo = 7,
  kScriptCount = 17,
};

// One row of stage 1's wave table.
struct TWaveRow {
  int32_t Reference = 0;
  int32_t Distance = 0;
  int32_t Type = -1;  // 1..10, or -1: the row spawns nothing
  int32_t A = 0, B = 0, C = 0, D = 0;
  bool Flag = false;
};

struct TWaveTable {
  static constexpr int32_t kMaxRows = 256;
  std::array<TWaveRow, kMaxRows> Rows{};
  int32_t Count = 0;
};

// Reads a wave file (see WaveFileName) into Table. Comment lines ("//") are skipped; rows
// past the 256th are ignored (logged); a reference outside the file counts as absolute. False
// with a message naming the file and line when a number or flag field cannot be read; the
// table is then empty.
bool ParseWaveTable(std::string_view FileName, std::string_view Text, TWaveTable& Table, std::string* Error);

class TScriptManager : public IStageScripts {
 public:
  static constexpr const char* kArchive = "Data/script.BIN";
  // The wave file of each difficulty.
  static const std::array<const char*, 4>& WaveFileNames();

  // Registers the 17 script files in their fixed order. Objects are created through
  // `Spawner` (SpawnObject when empty).
  explicit TScriptManager(TObjectSpawner Spawner = {});

  void AddScript(std::string Name);
  const std::vector<std::string>& ScriptNames() const { return names_; }

  // Compiles every registered script from the archive in `gameDir` (the current folder when
  // empty). Every script is tried; a missing or damaged one is left empty and reported.
  bool CompileAll(TOBJList& world, const std::string& gameDir, std::string* error) override;
  // Compiles script `index` from a text (replaces what it held).
  bool CompileScript(int32_t index, std::string_view text, std::string* error);
  void RunScript(TOBJList& world, int32_t index, TOBJ* owner = nullptr) override;
  void ResetScript(int32_t index) override;
  // The engine of script `index`, or null.
  TScriptEngine* Engine(int32_t index) const;

  // Throws EDataFileError when the archive itself cannot be read (see StageDataRequired).
  bool LoadWaveFiles(TOBJList& world, std::string* error) override;
  // Reads the wave file of `difficulty` from a text.
  bool LoadWaveText(int32_t difficulty, std::string_view text, std::string* error);
  void SelectWaveTable(int32_t difficulty) override;
  void RunWaveTable(TOBJList& world) override;
  const TWaveTable& CurrentWaveTable() const { return current_; }

 private:
  TOBJ* Spawn(TOBJList& world, std::string_view name, const TObjArgs& args);
  void SpawnWaveRow(TOBJList& world, const TWaveRow& row);

  TObjectSpawner spawner_;
  std::vector<std::string> names_;
  std::vector<std::unique_ptr<TScriptEngine>> engines_;
  std::array<TWaveTable, 4> waveFiles_{};
  TWaveTable current_{};
  bool haveGameDir_ = false;
  std::string gameDir_;
};

// The game's script manager, for the world's services.
std::unique_ptr<IStageScripts> CreateStageScripts();
