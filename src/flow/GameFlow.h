#pragma once
// How a game proceeds: loading a stage behind the loading screen, the actions run once it has
// loaded, setting a stage up and starting it, retries, restarts, the end of a stage and the
// state transitions the world performs at the end of an update. The steps are free functions
// on the world (the flow keeps no state of its own); TGameFlow plugs them into the world.
#include <cstdint>

#include "world/Services.h"

class TOBJList;

namespace gameflow {

// What runs once the loading screen has loaded a stage.
enum : uint8_t {
  kLoadNone = 0,
  kLoadStartStage = 1,
  kLoadTitle = 3,
  kLoadReplayList = 6,
  kLoadStartStageNext = 9,
  kLoadOpening = 10,
  kLoadEnding = 11,
  kLoadRestart = 12,
};

// Shield maxima and start values of the mode; score, Sequence time and missiles from zero.
void SetDifficultyValues(TOBJList& world);
// Everything a stage starts from: objects, counters, flags and the high score shown.
void StageReset(TOBJList& world);
void SetupStageObjects(TOBJList& world, uint8_t stage);
// Playing state, the replay's stage values and the player's ship.
void StageStart(TOBJList& world);
// The countdown or opening demo of a restarted stage.
void BeginStage(TOBJList& world);
// Back to the stage's start position for another try.
void RetryReset(TOBJList& world);
// Starts loading `stage` (the loading screen) with `action` to run once it has loaded.
void BeginLoad(TOBJList& world, uint8_t stage, uint8_t action);
// Kills every object and loads `stage` (the "clear" of the transitions).
void ClearAndLoad(TOBJList& world, uint8_t stage, uint8_t action);
// The loading screen's last step: the current stage's resources, then the pending action.
void FinishLoading(TOBJList& world);
void RunLoadAction(TOBJList& world, uint8_t action);
void PerformTransition(TOBJList& world);
// The transition that ends the current stage: 9 (next stage), or 3 (title) / 6 (replay list,
// when watching a replay) for Episode mode, practice, or a stage lost.
TTransition StageEndTransition(const TOBJList& world);
void StageEnd(TOBJList& world);
// The play-time gauges and counters.
void AddHud(TOBJList& world);
// The best score of the ranking the current game is measured against (0 outside a stage).
int32_t RankingBest(const TOBJList& world);
// Fills the header part of the world's result block from the current game.
void FillResultHeader(TOBJList& world);
// Fills the result header and packs the current stage's recorded inputs.
void PackStageReplay(TOBJList& world);

}  // namespace gameflow

class TGameFlow final : public IGameFlow {
 public:
  void BeginLoading(TOBJList& world, uint8_t stage, uint8_t action) override { gameflow::BeginLoad(world, stage, action); }
  void FinishLoading(TOBJList& world) override { gameflow::FinishLoading(world); }
  void PerformTransition(TOBJList& world) override { gameflow::PerformTransition(world); }
  TTransition StageEndTransition(const TOBJList& world) const override { return gameflow::StageEndTransition(world); }
  void StageEnd(TOBJList& world) override { gameflow::StageEnd(world); }
  void AddHud(TOBJList& world) override { gameflow::AddHud(world); }
  void PackStageReplay(TOBJList& world) override { gameflow::PackStageReplay(world); }
};

// The game's flow, for the world's services.
std::unique_ptr<IGameFlow> CreateGameFlow();
