#pragma once
// The world's shared game state: flow, score and shields, scrolling, mode and stage, the
// stage outcome, the mirror of the player ship, lock-on slots and frame bookkeeping. Every
// part of the game reads these through the world; each field is declared here once.
#include <cstdint>

constexpr int kLockSlots = 64;  // 8 groups of 8

// The state of play (its number is what the state line and the state hash show).
enum class TPlayState : uint8_t {
  NoGame = 0,
  Playing = 1,
  Paused = 2,
  Lost = 3,
  Ready = 4,
  Finished = 5,
};

// Pending transitions, performed at the end of an update.
enum class TTransition : uint8_t {
  None = 0,
  StartStage = 1,
  RestartStage = 2,
  Title = 3,
  Pause = 4,
  Resume = 5,
  ReplayList = 6,
  Difficulty = 7,
  Retry = 8,
  NextStage = 9,
  Opening = 10,
  Ending = 11,
  RestartSequence = 12,
};

constexpr uint8_t kStageEnding = 98;
constexpr uint8_t kStageTitle = 99;

struct TLockPos {
  int32_t X = 0, Y = 0;
};

struct TGameState {
  // Flow.
  TPlayState State = TPlayState::NoGame;
  TTransition Transition = TTransition::None;
  uint8_t PendingLoadAction = 0;
  bool Frozen = false;
  int32_t Frame = 0;
  int32_t TimeLeft = 180000;  // milliseconds
  int32_t WarningBase = 0;

  // Score and shields.
  int32_t HiScore = 0;
  int32_t PlayerShield = 7000;
  int32_t PlayerShieldMax = 7000;
  int32_t MothershipShield = 12000;
  int32_t MothershipShieldMax = 12000;
  int32_t MissileStock = 8;

  // Scrolling.
  int32_t ScrollSpeed = 5;
  int32_t ScrollPos = 0;
  int32_t ScrollStart = 0;
  bool AutoScroll = false;
  int32_t FixedScrollSpeed = 5;
  int32_t ShiftX = 0, ShiftY = 0;

  // Mode and stage.
  uint8_t StageIndex = kStageTitle;
  int32_t Difficulty = 0;
  bool Practice = false;
  bool ShipVariant = false;
  bool Cheated = false;
  bool ReplayPlaying = false;
  bool DemoRunning = false;
  int32_t NetReplayIndex = -1;
  int32_t ScriptIndex = 0;
  uint8_t StageChoice = 0;  // the episode picked on the stage-select screen (Episode mode, practice)
  bool StageLoaded[100] = {};

  // Stage outcome and display.
  bool StageCleared = false;
  int32_t ClearFrame = 0;
  bool NoResult = false;
  bool Recovering = false;
  bool SkipDraw = false;
  bool ScoreHidden = false;
  int32_t ScoreHideCounter = 0;
  bool EraseBulletsRequest = false;
  bool ScreenshotRequest = false;

  // The player ship's mirror, kept up to date by the ship.
  int32_t PlayerX = 0, PlayerY = 0;
  bool PlayerDown = false;
  bool PlayerInvulnerable = false;
  bool FireAllowed = true;

  // Lock-on slots.
  int32_t LockTarget[kLockSlots];
  TLockPos LockPos[kLockSlots] = {};
  bool LockFree[kLockSlots] = {};

  // Frame bookkeeping.
  int32_t UpdatesWhilePlaying = 0;
  int32_t DrawnWhilePlaying = 0;
  uint8_t SpeedMode = 1;  // 0 slow, 1 normal, 2 fast
  int32_t UpdatesThisFrame = 1;
  int32_t SpritesDrawn = 0;

  // Screen quake.
  bool QuakeOn = false;
  int32_t QuakeAmplitude = 0, QuakeStart = 0, QuakeDuration = 0;

  TGameState() {
    for (int32_t& t : LockTarget) t = -1;
  }
};
