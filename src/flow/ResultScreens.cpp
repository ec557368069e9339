#include "objects/GameText.h"
#include "flow/ResultScreens.h"

#include <algorithm>
#include <string>

#include "gfx/Sprite.h"
#include "input/Inputs.h"
#include "objects/ObjectFactory.h"
#include "flow/ScreenParts.h"
#include "world/World.h"

VL_REGISTER_OBJECT(TResult2);
VL_REGISTER_OBJECT(TRecover);
VL_REGISTER_OBJECT(TFadeOuttoNextStage);

namespace {

constexpr int32_t kLastEpisode = 4;
constexpr int32_t kEpisodeMode = 3;

bool SequenceMode(const TOBJList& w) { return w.Difficulty >= 0 && w.Difficulty <= 2; }

// Results of replays, debug settings and practice are never kept.
bool ResultsUnsaved(const TOBJList& w) { return w.ReplayPlaying || w.Cheated || w.Practice; }

}  // namespace

// ---- Bonuses ----

TStageBonus ComputeStageBonus(const TOBJList& w) {
  TStageBonus b;
  b.DestructionRank = w.DestructionRank;
  b.Destruction = WrapMul(w.DestructionRank, 200000);
  b.Time = WrapMul(w.TimeLeft / 10, 300);
  if (w.PlayerShieldMax > 0) {  // a zero maximum would divide by zero: no shield bonus then
    const long double ratio = static_cast<long double>(w.PlayerShield) / static_cast<long double>(w.PlayerShieldMax);
    b.Shield = RoundNearest(ratio * 1000000.0L);
    b.ShieldRatio = RoundNearest(ratio * 1000.0L);
  }
  b.NoDamage = w.PlayerShield == w.PlayerShieldMax ? 1000000 : 0;
  b.Hits = WrapMul(w.KillCount, 5000);
  b.Total = WrapAdd(WrapAdd(WrapAdd(b.Destruction, b.Time), WrapAdd(b.Shield, b.NoDamage)), b.Hits);
  return b;
}

// ---- TResult2 ----

TResult2::TResult2(TOBJList& W) : TOBJ(W), world_(W) {
  Name = "TResult2";
  Kind = ObjKind::System;
  world_.State = kStateFinished;
  world_.NoResult = true;
  const int32_t before = world_.GameScore;
  ApplyBonus();
  LatchInputs(0, 7);
  RecordResult(before);
  if (SequenceMode(world_) && world_.StageIndex == kLastEpisode && !ResultsUnsaved(world_))
    world_.Rankings.StageClearFlags[world_.Difficulty][world_.ShipVariant ? 1 : 0] = true;
}

void TResult2::ApplyBonus() {
  Bonus = ComputeStageBonus(world_);
  world_.GameScore = WrapAdd(world_.GameScore, Bonus.Total);
  if (world_.StageIndex > kLastEpisode) return;  // no episode ranking to compare with
  const int32_t best = world_.Rankings.EpisodeByScore[world_.StageIndex].Entries[0].Score;
  if (best < world_.GameScore && !ResultsUnsaved(world_)) world_.HiScore = world_.GameScore;
}

void TResult2::RecordResult(int32_t ScoreBeforeBonus) {
  world_.SequenceTime = WrapAdd(world_.SequenceTime, world_.TimeLeft);
  TResultBlock& r = world_.ResultBlock;
  r.ScoreBeforeBonus = ScoreBeforeBonus;
  r.DestructionRank = Bonus.DestructionRank;
  r.ShieldBonus = Bonus.Shield;
  r.NoDamageBonus = Bonus.NoDamage;
  r.KillCount = world_.KillCount;
  r.TotalBonus = Bonus.Total;
  const int32_t s = world_.StageIndex;
  if (s > kLastEpisode) return;
  world_.Replay.StageValues[s] = world_.GameScore;
  world_.Replay.StageValues[5 + s] = world_.TimeLeft;
}

void TResult2::Move() {
  TOBJ::Move();
  if (FrameCount == kMusicAt) PlayTrackIfOn(world_, 2);
  DrawScreen();
  if (FrameCount <= kAnswerAfter) return;
  ClearReleasedLatches(0, 7);
  if (TakeAnyNewPress(0, 7)) MoveOn();
}

void TResult2::DrawScreen() {
  struct Row {
    const char* Label;
    std::string Detail;
    int32_t Value;
  };
  const Row rows[6] = {
      {"destruction bonus", "x" + std::to_string(Bonus.DestructionRank), Bonus.Destruction},
      {"time bonus", FormatSeconds(world_.TimeLeft) + "sec", Bonus.Time},
      {"shield bonus", "x" + FormatSeconds(Bonus.ShieldRatio), Bonus.Shield},
      {"no damage bonus", "", Bonus.NoDamage},
      {"hit bonus", std::to_string(world_.KillCount) + "hits", Bonus.Hits},
      {"total", "", Bonus.Total},
  };
  world_.SpawnText("result", 320, 8, 32, 3);
  for (int32_t i = 0; i < 6; ++i) {
    const int32_t y = 64 + 52 * i;
    world_.SpawnTextLeft(rows[i].Label, 32, y, 0, 0);
    if (!rows[i].Detail.empty()) world_.SpawnTextRight(rows[i].Detail, 448, y, 0, 0);
    world_.SpawnNumber(rows[i].Value, 464, y, false);
  }
  world_.SpawnTextLeft("your score", 32, 384, 0, 0);
  world_.SpawnNumber(world_.GameScore, 464, 416, true);
}

void TResult2::MoveOn() {
  Kill();
  if (ResultsUnsaved(world_)) {
    if (world_.Difficulty == kEpisodeMode || world_.StageIndex == kLastEpisode || world_.Practice)
      world_.Services.Flow->StageEnd(world_);
    else
      AddScreenObject<TRecover>(world_);
  } else if (SequenceMode(world_) && world_.StageIndex < kLastEpisode) {
    world_.Services.Flow->PackStageReplay(world_);  // the header and this stage's inputs
    AddScreenObject<TRecover>(world_);
  } else {
    SpawnObject(world_, "TNetRanking");
  }
}

// ---- TRecover ----

TRecoverSteps RecoverStepsFor(int32_t Difficulty, int32_t StageIndex) {
  static constexpr int32_t kShield[3][4] = {
      {200000, 400000, 700000, 1000000}, {300000, 600000, 1000000, 1500000}, {600000, 1000000, 1500000, 2000000}};
  static constexpr int32_t kMissile[3][4] = {{1500000, 3000000, 5000000, 7000000},
                                             {2500000, 5000000, 8000000, 10000000},
                                             {3000000, 6000000, 9000000, 12000000}};
  const int32_t d = std::clamp(Difficulty, 0, 2), s = std::clamp(StageIndex, 0, 3);
  return {kShield[d][s], kMissile[d][s]};
}

TRecover::TRecover(TOBJList& W) : TOBJ(W), world_(W) {
  Name = "TRecover";
  Kind = ObjKind::System;
  Steps = RecoverStepsFor(world_.Difficulty, world_.StageIndex);
  Pool = std::max(world_.GameScore, 0);
  NextShield = NextMothership = Steps.Shield;
  NextMissile = Steps.Missile;
  world_.State = kStateFinished;
  world_.NoResult = true;
  world_.Recovering = true;
  LatchInputs(0, 7);
  SpawnObject(world_, "THPGauge2", {kGaugeX, kRowY[0], 1});
  SpawnObject(world_, "TMSGauge2", {kGaugeX, kRowY[1], 1});
  SpawnObject(world_, "TMiSGauge2", {kGaugeX, kRowY[2], 1});
}

void TRecover::Destroy() {
  world_.Recovering = false;  // the recovery gauges go with it
  TOBJ::Destroy();
}

void TRecover::Spend(int32_t N) {
  N = std::clamp(N, 0, Pool);
  Pool -= N;
  Amount += N;
  const int64_t a = Amount;
  auto raise = [](int32_t& value, int32_t max) { value = std::max(value, std::min(value + max / 100, max)); };
  // Thresholds are kept in 64 bits, so that a pool near the largest score cannot wrap them.
  while (a >= NextShield) {
    raise(world_.PlayerShield, world_.PlayerShieldMax);
    NextShield += Steps.Shield;
  }
  while (a >= NextMothership) {
    raise(world_.MothershipShield, world_.MothershipShieldMax);
    NextMothership += Steps.Shield;
  }
  while (a >= NextMissile) {
    world_.MissileStock = std::max(world_.MissileStock, std::min(world_.MissileStock + 1, 8));
    NextMissile += Steps.Missile;
  }
}

void TRecover::Move() {
  TOBJ::Move();
  ClearReleasedLatches(0, 7);
  if (TakeAnyNewPress(0, 7)) {
    if (Pool == 0) {
      End();
      return;
    }
    Spend(Pool);
  }
  Spend(std::min(Pool, kPointsPerUpdate));
  DrawScreen();
}

void TRecover::DrawScreen() {
  const int32_t p = std::max(world_.GameScore, 0);
  const std::string shieldStep = std::to_string(Steps.Shield);
  const std::string percent = std::to_string(std::min(p / Steps.Shield, 50)) + " percent";
  struct Row {
    const char* Label;
    std::string Step, Gain;
  };
  const Row rows[3] = {
      {"shield", shieldStep + "/ %", percent},
      {"mothership", shieldStep + " / %", percent},
      {"missile", std::to_string(Steps.Missile) + " / set", std::to_string(std::min(p / Steps.Missile, 8)) + " set"},
  };
  world_.SpawnText("recovery", 320, 8, 32, 3);
  world_.SpawnTextLeft("your score", 32, 88, 0, 0);
  world_.SpawnNumber(Pool, 232, 88, true);
  for (int32_t i = 0; i < 3; ++i) {
    world_.SpawnTextLeft(rows[i].Label, 32, kRowY[i] - 24, 0, 0);
    world_.SpawnTextRight(rows[i].Gain, 376, kRowY[i] - 24, 0, 0);
    world_.SpawnTextRight(rows[i].Step, 376, kRowY[i], 0, 0);
  }
}

void TRecover::End() {
  Kill();
  if (world_.StageIndex == 1)
    world_.Services.Flow->StageEnd(world_);  // the submarine scene follows
  else
    AddScreenObject<TFadeOuttoNextStage>(world_);
}

// ---- TFadeOuttoNextStage ----

TFadeOuttoNextStage::TFadeOuttoNextStage(TOBJList& W) : TOBJ(W), world_(W) {
  Name = "TFadeOuttoNextStage";
  Kind = ObjKind::System;
  AddJoint(0, 0, 0, 640, 480, 1, 1);
  TSpriteEX& s = Joints[0]->Sprite();
  s.AddTexture(W.Textures.Get("Effects1.bmp"), 17, 1, 31, 15);
  s.SetColor(0x00000000u);
}

void TFadeOuttoNextStage::Move() {
  TOBJ::Move();
  Alpha = std::min(Alpha + kAlphaStep, 255);
  Joints[0]->Sprite().SetColorComponent(static_cast<uint8_t>(Alpha), 0);
  if (FrameCount == kEndAt) world_.Services.Flow->StageEnd(world_);
}
