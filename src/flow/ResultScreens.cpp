/*
 * The result, recovery and fade screens of a cleared stage run one after another. TResult2 works
 * out the bonuses once when it opens, adds them to the score and records them in the result block
 * and the replay values; after 30 updates a new press leads to the stage end, the recovery screen
 * or the ranking. TRecover turns the score into a pool spent over several updates, raising shields
 * and missiles at each step threshold. TFadeOuttoNextStage darkens the screen and calls StageEnd
 * at update 180.
 */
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

// Difficulties 0 to 2 are the Sequence modes; 3 is kEpisodeMode.
bool SequenceMode(const TOBJList& w) { return w.Difficulty >= 0 && w.Difficulty <= 2; }

// Results of replays, debug settings and practice are never kept.
bool ResultsUnsaved(const TOBJList& w) { return w.ReplayPlaying || w.Cheated || w.Practice; }

}  // namespace

// ---- Bonuses ----

TStageBonus ComputeStageBonus(const TOBJList& w) {
  // Example: rank 3, TimeLeft 12345, shield 750 of 1000 and 40 kills give 600000 + 1234 x 300 =
  // 370200 + 750000 + 0 + 200000, a total of 1920200.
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

TResult2::TResult2(TOBJList& W) : TOBJ(W), W(W) {
  Name = "TResult2";
  Kind = ObjKind::System;
  W.State = TPlayState::Finished;
  W.NoResult = true;
  // The score is taken before ApplyBonus runs, so the result block keeps the score without the
  // bonus.
  const int32_t before = W.GameScore;
  ApplyBonus();
  LatchInputs(0, 7);
  RecordResult(before);
  // The clear flag of the last episode is kept per difficulty and per ship variant, and only for
  // Sequence modes with saved results.
  if (SequenceMode(W) && W.StageIndex == kLastEpisode && !ResultsUnsaved(W))
    W.Rankings.StageClearFlags[W.Difficulty][W.ShipVariant ? 1 : 0] = true;
}

void TResult2::ApplyBonus() {
  Bonus = ComputeStageBonus(W);
  W.GameScore = WrapAdd(W.GameScore, Bonus.Total);
  if (W.StageIndex > kLastEpisode) return;  // no episode ranking to compare with
  const int32_t best = W.Rankings.EpisodeByScore[W.StageIndex].Entries[0].Score;
  // The high score shown is raised only when the new score beats the top entry of this episode's
  // score ranking.
  if (best < W.GameScore && !ResultsUnsaved(W)) W.HiScore = W.GameScore;
}

void TResult2::RecordResult(int32_t ScoreBeforeBonus) {
  W.SequenceTime = WrapAdd(W.SequenceTime, W.TimeLeft);
  TResultBlock& r = W.ResultBlock;
  r.ScoreBeforeBonus = ScoreBeforeBonus;
  r.DestructionRank = Bonus.DestructionRank;
  r.ShieldBonus = Bonus.Shield;
  r.NoDamageBonus = Bonus.NoDamage;
  r.KillCount = W.KillCount;
  r.TotalBonus = Bonus.Total;
  const int32_t s = W.StageIndex;
  if (s > kLastEpisode) return;
  // Scores go to StageValues 0..4 and times left to 5..9, one slot per episode.
  W.Replay.StageValues[s] = W.GameScore;
  W.Replay.StageValues[5 + s] = W.TimeLeft;
}

void TResult2::Move() {
  TOBJ::Move();
  if (FrameCount == kMusicAt) PlayTrackIfOn(W, 2);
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
      {"time bonus", FormatSeconds(W.TimeLeft) + "sec", Bonus.Time},
      {"shield bonus", "x" + FormatSeconds(Bonus.ShieldRatio), Bonus.Shield},
      {"no damage bonus", "", Bonus.NoDamage},
      {"hit bonus", std::to_string(W.KillCount) + "hits", Bonus.Hits},
      {"total", "", Bonus.Total},
  };
  W.SpawnText("result", 320, 8, 32, 3);
  for (int32_t i = 0; i < 6; ++i) {
    // Rows are 52 pixels apart, running from y 64 to y 324.
    const int32_t y = 64 + 52 * i;
    W.SpawnTextLeft(rows[i].Label, 32, y, 0, 0);
    if (!rows[i].Detail.empty()) W.SpawnTextRight(rows[i].Detail, 448, y, 0, 0);
    W.SpawnNumber(rows[i].Value, 464, y, false);
  }
  W.SpawnTextLeft("your score", 32, 384, 0, 0);
  W.SpawnNumber(W.GameScore, 464, 416, true);
}

void TResult2::MoveOn() {
  Kill();
  if (ResultsUnsaved(W)) {
    // Unsaved results skip the ranking. Episode mode, the last episode and practice end the stage
    // at once; other unsaved Sequence stages still go through recovery.
    if (W.Difficulty == kEpisodeMode || W.StageIndex == kLastEpisode || W.Practice)
      W.Services.Flow->StageEnd(W);
    else
      AddScreenObject<TRecover>(W);
  } else if (SequenceMode(W) && W.StageIndex < kLastEpisode) {
    W.Services.Flow->PackStageReplay(W);  // the header and this stage's inputs
    AddScreenObject<TRecover>(W);
  } else {
    SpawnObject(W, "TNetRanking");
  }
}

// ---- TRecover ----

TRecoverSteps RecoverStepsFor(int32_t Difficulty, int32_t StageIndex) {
  static constexpr int32_t kShield[3][4] = {
      {200000, 400000, 700000, 1000000}, {300000, 600000, 1000000, 1500000}, {600000, 1000000, 1500000, 2000000}};
  static constexpr int32_t kMissile[3][4] = {{1500000, 3000000, 5000000, 7000000},
                                             {2500000, 5000000, 8000000, 10000000},
                                             {3000000, 6000000, 9000000, 12000000}};
  // Values out of range are clamped: Difficulty 5 with stage 7 reads row 2, column 3, which gives
  // 2000000 and 12000000.
  const int32_t d = std::clamp(Difficulty, 0, 2), s = std::clamp(StageIndex, 0, 3);
  return {kShield[d][s], kMissile[d][s]};
}

TRecover::TRecover(TOBJList& W) : TOBJ(W), W(W) {
  Name = "TRecover";
  Kind = ObjKind::System;
  Steps = RecoverStepsFor(W.Difficulty, W.StageIndex);
  // A negative score gives an empty pool.
  Pool = std::max(W.GameScore, 0);
  // The shield and the mothership share the shield step, so both rise together at each multiple of
  // it.
  NextShield = NextMothership = Steps.Shield;
  NextMissile = Steps.Missile;
  W.State = TPlayState::Finished;
  W.NoResult = true;
  W.Recovering = true;
  LatchInputs(0, 7);
  SpawnObject(W, "THPGauge2", {kGaugeX, kRowY[0], 1});
  SpawnObject(W, "TMSGauge2", {kGaugeX, kRowY[1], 1});
  SpawnObject(W, "TMiSGauge2", {kGaugeX, kRowY[2], 1});
}

void TRecover::Destroy() {
  W.Recovering = false;  // the recovery gauges go with it
  TOBJ::Destroy();
}

void TRecover::Spend(int32_t N) {
  N = std::clamp(N, 0, Pool);
  Pool -= N;
  Amount += N;
  // Example with a step of 200000: spending 500000 at once passes 200000 and 400000, so each
  // shield rises twice and NextShield becomes 600000.
  const int64_t a = Amount;
  // raise adds 1 % of the maximum without going past it, and never lowers a value already above
  // it: 995 of 1000 becomes 1000.
  auto raise = [](int32_t& value, int32_t max) { value = std::max(value, std::min(value + max / 100, max)); };
  // Thresholds are kept in 64 bits, so that a pool near the largest score cannot wrap them.
  while (a >= NextShield) {
    raise(W.PlayerShield, W.PlayerShieldMax);
    NextShield += Steps.Shield;
  }
  while (a >= NextMothership) {
    raise(W.MothershipShield, W.MothershipShieldMax);
    NextMothership += Steps.Shield;
  }
  while (a >= NextMissile) {
    // Missiles go up by one set per threshold, capped at 8.
    W.MissileStock = std::max(W.MissileStock, std::min(W.MissileStock + 1, 8));
    NextMissile += Steps.Missile;
  }
}

void TRecover::Move() {
  TOBJ::Move();
  ClearReleasedLatches(0, 7);
  // A press spends the whole pool at once; a press with the pool already empty ends the screen.
  if (TakeAnyNewPress(0, 7)) {
    if (Pool == 0) {
      End();
      return;
    }
    Spend(Pool);
  }
  // Otherwise 16666 points flow per update, so a pool of 1000000 drains in 61 updates.
  Spend(std::min(Pool, kPointsPerUpdate));
  DrawScreen();
}

void TRecover::DrawScreen() {
  const int32_t p = std::max(W.GameScore, 0);
  const std::string shieldStep = std::to_string(Steps.Shield);
  // The gains shown are worked out from the score, not the pool, and capped at 50 percent and 8
  // sets.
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
  W.SpawnText("recovery", 320, 8, 32, 3);
  W.SpawnTextLeft("your score", 32, 88, 0, 0);
  W.SpawnNumber(Pool, 232, 88, true);
  for (int32_t i = 0; i < 3; ++i) {
    W.SpawnTextLeft(rows[i].Label, 32, kRowY[i] - 24, 0, 0);
    W.SpawnTextRight(rows[i].Gain, 376, kRowY[i] - 24, 0, 0);
    W.SpawnTextRight(rows[i].Step, 376, kRowY[i], 0, 0);
  }
}

void TRecover::End() {
  Kill();
  if (W.StageIndex == 1)
    W.Services.Flow->StageEnd(W);  // the submarine scene follows
  else
    AddScreenObject<TFadeOuttoNextStage>(W);
}

// ---- TFadeOuttoNextStage ----

TFadeOuttoNextStage::TFadeOuttoNextStage(TOBJList& W) : TOBJ(W), W(W) {
  Name = "TFadeOuttoNextStage";
  Kind = ObjKind::System;
  AddJoint(0, 0, 0, 640, 480, 1, 1);
  TSpriteEX& s = Joints[0]->Sprite();
  s.AddTexture(W.Textures.Get("Effects1.bmp"), 17, 1, 31, 15);
  s.SetColor(0x00000000u);
}

void TFadeOuttoNextStage::Move() {
  TOBJ::Move();
  // Alpha climbs by 2 per update and holds at 255 after 128 updates, well before StageEnd at
  // update 180.
  Alpha = std::min(Alpha + kAlphaStep, 255);
  Joints[0]->Sprite().SetColorComponent(static_cast<uint8_t>(Alpha), 0);
  if (FrameCount == kEndAt) W.Services.Flow->StageEnd(W);
}
