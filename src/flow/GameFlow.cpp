/*
 * Carries out the game's scene changes. Objects and load actions write world.Transition, and
 * PerformTransition carries it out once and then sets it back to None. Most changes go through
 * ClearAndLoad, which kills everything, records a pending load action and spawns the loading
 * screen. That screen later calls FinishLoading, which loads the stage's resources and runs the
 * action, often setting StartStage in turn. StageReset, StageStart and BeginStage build a stage
 * from its TStageRecord, the difficulty and, during a replay, the values stored in the replay,
 * while StageEnd chooses what follows a stage.
 */
#include "flow/GameFlow.h"

#include <algorithm>

#include "input/Inputs.h"
#include "objects/GameMath.h"
#include "objects/DrawPriority.h"
#include "objects/ObjectFactory.h"
#include "flow/StageResources.h"
#include "stages/Stages.h"
#include "world/PlayerShip.h"
#include "world/World.h"

std::unique_ptr<IGameFlow> CreateGameFlow() { return std::make_unique<TGameFlow>(); }

namespace gameflow {
namespace {

// Every music call in this file goes through here, so with MusicOn false nothing is played,
// stopped or faded.
IMusicPlayer* Music(TOBJList& world) { return world.Settings.MusicOn ? world.Services.Music.get() : nullptr; }

void StopMusic(TOBJList& world) {
  if (IMusicPlayer* m = Music(world)) m->StopMusic();
}

// Difficulty 3 is episode mode, and stage indices 0 through 4 count as episodes.
bool EpisodeMode(const TOBJList& world) { return world.Difficulty == 3; }

bool IsEpisode(uint8_t stage) { return stage <= 4; }

// Kills every object and removes them at once, so that nothing of the old scene survives
// into the new one.
void KillAllNow(TOBJList& world) {
  world.KillAll();
  world.RemoveDead();
}

ObjectHandle Spawn(TOBJList& world, const char* name, const TObjArgs& args = {}) {
  TOBJ* o = SpawnObject(world, name, args);
  // A null from SpawnObject becomes an empty handle instead of being dereferenced.
  return o ? o->Handle() : ObjectHandle{};
}

// ---- Stage set-up from the stage's record ----

void SetUpFromRecord(TOBJList& world, const TStageRecord& r) {
  if (r.ResetBackground3D) world.Services.BG3D->Reset();
  for (const TStageRecord::TSpawn& o : r.Backdrop) Spawn(world, o.Name, o.Args);
  if (r.ResetCamera) world.Services.Scene->ResetCamera();
  if (r.Fog) world.Services.Scene->SetFogParams(r.FogArgb, r.FogStart, r.FogEnd);
  if (r.ScrollBackground3DToStart) world.Services.BG3D->SetScrollPos(0);
  for (int32_t script : r.ResetScripts) world.Services.Scripts->ResetScript(script);
  if (r.Bloom) world.SetBloom(r.BloomColour, r.BloomAlpha, r.BloomRed, r.BloomGreen, r.BloomBlue);
  for (const std::string& texture : r.ReleasedTextures) world.Textures.ReleaseStage(texture);
  if (r.SelectScreen) world.StageSelect = Spawn(world, r.SelectScreen);
  // The demo is skipped only when the record asks for it and this set-up comes from a RestartStage
  // transition. Perform runs before PerformTransition clears Transition, so RestartStage is still
  // visible here.
  const bool demo = r.DemoKind >= 0 && !(r.DemoSkippedOnRestart && world.Transition == TTransition::RestartStage);
  if (demo) {
    world.DemoManager = Spawn(world, "TDemoManager", {r.DemoKind});
    if (IMusicPlayer* m = Music(world)) {
      if (r.DemoMusic == TStageRecord::TDemoMusic::Loop) m->PlayTrack(0);
      if (r.DemoMusic == TStageRecord::TDemoMusic::Once) m->PlayTrackOnce(0);
    }
  }
  // A negative Scripts[0] means the record sets no script. Otherwise the clamped difficulty picks
  // one of four entries; difficulty 7, for example, uses Scripts[3].
  if (r.Scripts[0] >= 0) world.ScriptIndex = r.Scripts[std::clamp(world.Difficulty, 0, 3)];
  const bool startValues = r.StartValues == TStageRecord::TStartValues::Always ||
                           (r.StartValues == TStageRecord::TStartValues::InPractice && world.Practice);
  // Practice-only start values apply only when world.Practice is set; Always applies them for
  // every stage set-up.
  if (startValues) SetDifficultyValues(world);
}

void ResetLockSlots(TOBJList& world) {
  for (int i = 0; i < kLockSlots; ++i) {
    world.LockTarget[i] = -1;
    world.LockPos[i] = TLockPos{};
    world.LockFree[i] = true;
  }
}

void ResetStageFields(TOBJList& world) {
  world.PlayerInvulnerable = false;
  world.PlayerDown = false;
  world.FireAllowed = true;
  world.TimeLeft = 180000;
  ResetLockSlots(world);
  std::fill(std::begin(world.FilterValues), std::end(world.FilterValues), 0);
  world.State = TPlayState::NoGame;
  world.Frozen = false;
  world.ScrollSpeed = 5;
  world.ScrollPos = 0;
  world.ScrollStart = 0;
  world.QuakeOn = false;
  world.QuakeStart = 0;
  world.ShiftX = world.ShiftY = 0;
  world.WaveIndex = 0;
  world.StageCleared = false;
  world.ClearFrame = 0;
  world.SalvoRunning = false;  // a salvo cut off by the reset must not block the missiles
}

void ResetStageDisplay(TOBJList& world) {
  world.DestructionRank = 1;
  ResetDrawCounters();
  world.HazeCount = 0;
  world.NoResult = false;
  world.SunVisible = true;
  world.AutoScroll = true;
  world.FixedScrollSpeed = 0;
  world.SubmarineSkipped = false;
  world.DrawnWhilePlaying = world.UpdatesWhilePlaying = 0;
  world.Recovering = false;
  world.ScoreHidden = false;
  world.ScoreHideCounter = 0;
  world.Services.Sprites->SetOffset(0, 0);
  world.Services.Scene->SetClipNear(0.01f);
  world.Services.BG3D->SetCameraOffset(0.0f, 0.0f, 0.0f);
}

// Episode mode gives each episode the same start: shield 7000, mothership 12000 and 8 missiles,
// with the score reset to 0.
void SetEpisodeValues(TOBJList& world) {
  world.GameScore = 0;
  world.PlayerShieldMax = world.PlayerShield = 7000;
  world.MothershipShieldMax = world.MothershipShield = 12000;
  world.MissileStock = 8;
}

// ---- Replay stage values ----

void ApplyOrRecordStageValues(TOBJList& world) {
  // Each value has five slots, at offsets 10, 15 and 20 plus the episode; episode 2's shield is at
  // v[12]. Recording writes the slots, and playback reads them back only from replay files of
  // version 29 or later.
  const int s = world.StageIndex;
  if (!IsEpisode(world.StageIndex)) return;
  int32_t* v = world.Replay.StageValues;
  if (!world.ReplayPlaying) {
    v[10 + s] = world.PlayerShield;
    v[15 + s] = world.MothershipShield;
    v[20 + s] = world.MissileStock;
    return;
  }
  // Single-episode files carry no stage values; their stage starts from the reset values.
  if (world.Replay.FileVersion < 29) return;
  world.PlayerShield = v[10 + s];
  world.MothershipShield = v[15 + s];
  world.MissileStock = v[20 + s];
}

// ---- Transitions ----

void StartLoadedStage(TOBJList& world) {
  // This runs when a load with a start-stage action finishes. BeginLoad has already set
  // StageIndex, so the reset and the record lookup use the new stage.
  StopMusic(world);
  StageReset(world);
  StageStart(world);
  Spawn(world, "TBoxContrl", {7});
  const TStageRecord* r = FindStageRecord(world.StageIndex);
  if (r && r->OpeningDemo) Spawn(world, r->OpeningDemo);
}

void RestartStage(TOBJList& world) {
  world.Frozen = false;
  // Unlike StartLoadedStage, a restart also runs BeginStage, which starts the record's restart
  // demo or the TReady countdown.
  KillAllNow(world);
  StageReset(world);
  StageStart(world);
  Spawn(world, "TBoxContrl", {7});
  BeginStage(world);
}

void NextStage(TOBJList& world) {
  KillAllNow(world);
  world.Frozen = false;
  uint8_t next = 0;
  // Episode mode and practice replay the chosen stage if it is an episode, otherwise stage 0. A
  // Sequence game moves on, from 2 to 3 for example, and the title leads to 0.
  if (EpisodeMode(world) || world.Practice)
    next = IsEpisode(world.StageChoice) ? world.StageChoice : 0;
  else
    next = world.StageIndex == kStageTitle ? 0 : static_cast<uint8_t>(world.StageIndex + 1);
  // During playback the replay's data for the next stage is unpacked before the load begins.
  if (world.ReplayPlaying) world.Replay.UnpackStage(next);
  ClearAndLoad(world, next, kLoadStartStageNext);
  world.StageIndex = next;
}

void RestartSequence(TOBJList& world) {
  world.Frozen = false;
  KillAllNow(world);
  // kLoadRestart later sets the RestartStage transition, so stage 0 is rebuilt through
  // RestartStage after loading.
  ClearAndLoad(world, 0, kLoadRestart);
  world.StageIndex = 0;
  if (world.ReplayPlaying) world.Replay.UnpackStage(0);
}

// Transitions not listed here, None among them, do nothing.
void Perform(TOBJList& world, TTransition transition) {
  switch (transition) {
    case TTransition::StartStage: StartLoadedStage(world); break;
    case TTransition::RestartStage: RestartStage(world); break;
    case TTransition::Title:
      world.Frozen = false;
      ClearAndLoad(world, kStageTitle, kLoadTitle);
      break;
    case TTransition::Pause:
      // Pause freezes the world and spawns TPause2. Resume, asked for by TBlur once its copy has
      // faded out, unfreezes the world and sets Playing.
      world.Frozen = true;
      world.State = TPlayState::Paused;
      Spawn(world, "TPause2");
      break;
    case TTransition::Resume:
      world.Frozen = false;
      world.State = TPlayState::Playing;
      break;
    case TTransition::ReplayList:
      world.Frozen = false;
      world.ReplayPlaying = false;
      ClearAndLoad(world, kStageTitle, kLoadReplayList);
      break;
    case TTransition::Difficulty:
      KillAllNow(world);
      StageReset(world);
      Spawn(world, "TDifficultySelect");
      break;
    case TTransition::Retry:
      // Ready is set before RetryReset and TReady, so the countdown starts with the world already
      // in Ready.
      world.State = TPlayState::Ready;
      RetryReset(world);
      Spawn(world, "TReady", {3000});
      world.DemoRunning = false;
      break;
    case TTransition::NextStage: NextStage(world); break;
    case TTransition::Opening:
      world.Frozen = false;
      ClearAndLoad(world, kStageTitle, kLoadOpening);
      break;
    case TTransition::Ending:
      world.Frozen = false;
      world.ReplayPlaying = false;
      ClearAndLoad(world, kStageEnding, kLoadEnding);
      break;
    case TTransition::RestartSequence: RestartSequence(world); break;
    default: break;
  }
}

// ---- Load actions ----

void EnterTitle(TOBJList& world) {
  // Slots 0 to 2 fade out. Slot 3 is left alone for TTitle2, which fades it in.
  if (IMusicPlayer* m = Music(world))
    for (int32_t slot : {0, 1, 2}) m->FadeOutTrack(slot, 0.5f, 0.0f);
  world.ReplayPlaying = false;
  world.Replay.ClearAll();
  world.Replay.ClearStageValues();
  StageReset(world);
  Spawn(world, "TTitle2");
  world.Practice = false;
}

void EnterReplayList(TOBJList& world) {
  StageReset(world);
  Spawn(world, "TBoxContrl", {7});
  if (IMusicPlayer* m = Music(world)) m->FadeInTrack(3, 2.0f, 1.0f);
  // A negative NetReplayIndex picks the local replay list, and any other value picks the net
  // ranking list.
  Spawn(world, world.NetReplayIndex < 0 ? "TLocalReplayViewer" : "TNetRankingReplayViewer");
}

}  // namespace

// ---- Set-up steps ----

void SetDifficultyValues(TOBJList& world) {
  // Both tables are indexed by the difficulty clamped to 0..3. Difficulty 1 gives a shield of 6000
  // and a mothership of 8000, and difficulty 3 gives the same 7000 and 12000 as SetEpisodeValues.
  static constexpr int32_t kShield[4] = {8000, 6000, 5000, 7000};
  static constexpr int32_t kMothership[4] = {12000, 8000, 7000, 12000};
  const int d = std::clamp(world.Difficulty, 0, 3);
  world.PlayerShieldMax = world.PlayerShield = kShield[d];
  world.MothershipShieldMax = world.MothershipShield = kMothership[d];
  world.GameScore = 0;
  world.SequenceTime = 0;
  // A new game (or a replay) counts its own kills: the combo bonus pays by this count, so one
  // left over from an earlier game would change the score a replay reaches.
  world.KillCount = 0;
  world.MissileStock = 8;
}

int32_t RankingBest(const TOBJList& world) {
  const TRankings& r = world.Rankings;
  // Episode mode reads the first entry of the current episode's table, and a Sequence game reads
  // its difficulty's table. Anything out of range gives 0.
  if (EpisodeMode(world)) return IsEpisode(world.StageIndex) ? r.EpisodeByScore[world.StageIndex].Entries[0].Score : 0;
  if (world.Difficulty < 0 || world.Difficulty >= kSequenceDifficulties) return 0;
  return r.ByScore[world.Difficulty].Entries[0].Score;
}

void StageReset(TOBJList& world) {
  // The record's objects are spawned before ResetStageFields and ResetStageDisplay run. Scroll or
  // state fields set by those objects' constructors are therefore overwritten below.
  world.SetPlayer(nullptr);
  world.EnemySerial = 0;
  world.Frame = 0;
  SetupStageObjects(world, world.StageIndex);
  if (EpisodeMode(world)) SetEpisodeValues(world);
  ResetStageFields(world);
  world.HiScore = RankingBest(world);
  ResetStageDisplay(world);
  const TSettings& s = world.Settings;
  // Any one of the five debug switches set away from normal marks the stage as Cheated.
  world.Cheated = s.InfiniteShield || s.InfiniteMothership || !s.Collisions || s.InfiniteTime || s.SlowSpeed;
}

void SetupStageObjects(TOBJList& world, uint8_t stage) {
  // TBloomingBasic is spawned only when ExEffectsActive, and its handle is kept. The three
  // TCountDown objects get counts 0, 1 and 2.
  if (world.ExEffectsActive) world.BloomObject = Spawn(world, "TBloomingBasic", {0, 0, 640, 480, 1100});
  Spawn(world, "TAlphaEffectFilter");
  Spawn(world, "TAddEffectFilter");
  for (int32_t count = 0; count < 3; ++count) Spawn(world, "TCountDown", {-50, 100, count});
  if (const TStageRecord* r = FindStageRecord(stage)) SetUpFromRecord(world, *r);
  world.SkipDraw = true;
}

void StageStart(TOBJList& world) {
  world.State = TPlayState::Playing;
  world.Replay.ClearCurrent();
  // A replay takes its ship variant from the recording. The stage values are applied or recorded
  // before the ship is spawned.
  if (world.ReplayPlaying) world.ShipVariant = world.Replay.RecShipVariant != 0;
  ApplyOrRecordStageValues(world);
  world.SetPlayer(SpawnObject(world, world.ShipVariant ? "TJiki2" : "TJiki", {320, 240}));
  // The latch makes input 0 held into the stage count as a new press only after a release, as
  // NewShotPress reads it.
  InputLatch[0] = true;
}

void BeginStage(TOBJList& world) {
  const TStageRecord* r = FindStageRecord(world.StageIndex);
  if (!r) return;
  if (r->RestartResetsBackground3D) world.Services.BG3D->Reset();
  // A record that is not Playable stops after the optional 3D reset.
  if (!r->Playable) return;
  // The restart demo skips RetryReset here because the opening demos ask for Retry when they end,
  // and Perform's Retry runs it then.
  if (r->RestartDemo) {
    world.State = TPlayState::Ready;
    Spawn(world, r->RestartDemo);
  } else {
    Spawn(world, "TReady", {3000});
    world.State = TPlayState::Ready;
    RetryReset(world);
  }
}

// Frame, timer, scroll position and RandomSeed all return to their start values, so each retry
// begins from the same state.
void RetryReset(TOBJList& world) {
  world.Frame = 0;
  world.DemoRunning = false;
  world.DrawnWhilePlaying = world.UpdatesWhilePlaying = 0;
  world.TimeLeft = 180000;
  world.ScrollPos = world.ScrollStart;
  world.RandomSeed = 1;
  if (auto* ship = world.ResolveAs<IPlayerShip>(world.Player)) ship->ResetForRetry();
}

// ---- Loading ----

void BeginLoad(TOBJList& world, uint8_t stage, uint8_t action) {
  // The action waits in PendingLoadAction until FinishLoading runs it. Leaving the title fades out
  // slot 3, the track TTitle2 fades in. StageLoaded is marked only for indices below 100.
  world.PendingLoadAction = action;
  world.RemoveDead();
  const bool leavingTitle = world.StageIndex == kStageTitle && stage != kStageTitle;
  if (leavingTitle)
    if (IMusicPlayer* m = Music(world)) m->FadeOutTrack(3, 0.5f, 0.0f);
  FreeStageResources(world);
  world.StageIndex = stage;
  world.SkipDraw = true;
  if (stage < 100) world.StageLoaded[stage] = true;
  world.LoadingScreen = Spawn(world, "TLoadingScreen");
}

void ClearAndLoad(TOBJList& world, uint8_t stage, uint8_t action) {
  world.KillAll();
  world.DemoRunning = false;  // whatever demo ran has gone with the rest
  BeginLoad(world, stage, action);
}

void FinishLoading(TOBJList& world) {
  // If the screen is already gone, Resolve gives null and only the handle is cleared.
  if (TOBJ* screen = world.Resolve(world.LoadingScreen)) screen->Kill();
  world.LoadingScreen = {};
  LoadStageResources(world, world.StageIndex);
  RunLoadAction(world, world.PendingLoadAction);
}

void RunLoadAction(TOBJList& world, uint8_t action) {
  switch (action) {
    // Both start actions only request StartStage, so the stage is built when PerformTransition
    // next runs, not inside the loading screen's update.
    case kLoadStartStage: case kLoadStartStageNext: world.Transition = TTransition::StartStage; break;
    case kLoadTitle: EnterTitle(world); break;
    case kLoadReplayList: EnterReplayList(world); break;
    case kLoadOpening:
      Spawn(world, "TMovieManager", {0});
      world.Frame = 0;
      break;
    case kLoadEnding:
      StopMusic(world);
      StageReset(world);
      break;
    case kLoadRestart:
      world.Transition = TTransition::RestartStage;
      // kLoadRestart asks for RestartStage and starts track 0 at once.
      if (IMusicPlayer* m = Music(world)) m->PlayTrack(0);
      break;
    default: break;
  }
}

void PerformTransition(TOBJList& world) {
  // Clearing after Perform lets SetUpFromRecord still read RestartStage during a restart. A
  // transition set inside Perform itself is replaced by None.
  const TTransition transition = world.Transition;
  Perform(world, transition);
  world.Transition = TTransition::None;
}

// ---- The end of a stage ----

TTransition StageEndTransition(const TOBJList& world) {
  // Episode mode and practice end after one stage, as does a shield, mothership or timer at 0 or
  // below. A Sequence game on normal with both shields above 0 and time left gets NextStage.
  const bool over = EpisodeMode(world) || world.PlayerShield <= 0 || world.MothershipShield <= 0 ||
                    world.TimeLeft <= 0 || world.Practice;
  if (!over) return TTransition::NextStage;
  return world.ReplayPlaying ? TTransition::ReplayList : TTransition::Title;
}

void StageEnd(TOBJList& world) {
  const uint8_t stage = world.StageIndex;
  // Stages 0 to 3 end through StageEndTransition. Stage 1, cleared without the submarine scene
  // being skipped, first runs TSubmarineDemo, whose Kill asks for the transition.
  if (stage <= 3) {
    if (stage == 1 && world.StageCleared && !world.SubmarineSkipped) {
      Spawn(world, "TSubmarineDemo");  // it asks for the same transition when it ends
      return;
    }
    if (!world.ReplayPlaying) world.Frozen = false;
    world.Transition = StageEndTransition(world);
    return;
  }
  // Stage 4 ends the game. A replay returns to the list, a clear outside practice starts the
  // ending, and anything else returns to the title; other indices do nothing.
  if (stage != 4) return;
  if (world.ReplayPlaying) {
    world.Transition = TTransition::ReplayList;
  } else if (world.StageCleared && !world.Practice) {
    Spawn(world, "TEndingStarter");
  } else {
    world.Frozen = false;
    world.Transition = TTransition::Title;
  }
}

void AddHud(TOBJList& world) {
  Spawn(world, "THPGauge2", {8, 8, 0});
  Spawn(world, "TMSGauge2", {8, 32, 0});
  Spawn(world, "TMiSGauge2", {8, 56, 0});
  Spawn(world, "TLimitTime", {216, 450});
  Spawn(world, "TMojiBack", {344, 18, 296});
  Spawn(world, "TMojiBack", {376, 42, 296});
  Spawn(world, "TScoreDisplay");
  Spawn(world, "TFPSIndicator", {0, 454});
  if (world.Practice) Spawn(world, "TPracticeTitle");
}

// ---- Result header and the Sequence replay ----

void FillResultHeader(TOBJList& world) {
  TResultBlock& h = world.ResultBlock;
  std::copy(std::begin(world.Settings.PlayerName), std::end(world.Settings.PlayerName), h.PlayerName);
  h.Score = world.GameScore;
  // Episode mode stores the time left, while a Sequence game stores its elapsed SequenceTime.
  h.Time = EpisodeMode(world) ? world.TimeLeft : world.SequenceTime;
  h.BoostType = static_cast<uint8_t>(world.Settings.BoostType);
  h.ShipVariant = world.ShipVariant ? 1 : 0;
  // FrameSkip is the share of updates not drawn, in thousandths: 900 drawn of 1000 gives (1 - 0.9)
  // * 1000 = 100. With no updates the field keeps its previous value.
  if (world.UpdatesWhilePlaying > 0) {
    const long double drawn = static_cast<long double>(world.DrawnWhilePlaying) / world.UpdatesWhilePlaying;
    h.FrameSkip = RoundNearest((1.0L - drawn) * 1000.0L);
  }
  h.LastStage = world.StageIndex;
  h.Difficulty = world.Difficulty;
  // A cleared stage keeps whatever bonus fields the block already holds.
  if (!world.StageCleared) {
    // A lost game has no result of its last stage: its score before bonus is the score.
    h.ScoreBeforeBonus = world.GameScore;
    h.DestructionRank = h.ShieldBonus = h.NoDamageBonus = h.KillCount = h.TotalBonus = 0;
  }
}

void PackStageReplay(TOBJList& world) {
  // The header is filled first so that the block packed for this stage holds its final score, time
  // and stage.
  FillResultHeader(world);
  world.Replay.PackStage(world.StageIndex, world.ResultBlock);
}

}  // namespace gameflow
