/*
 * Runs the behaviour shared by stage bosses. Each Move reads the position back from the main
 * joint, drifts with a fast scroll and ends due flashes. It then takes one branch: the dying
 * sequence, the time-over exit, the start of dying, or one update of every active attack program.
 * Programs use slots 1..99 of States and Timers, while slot 0 holds the glide's state and
 * progress. Hit only lowers HP and flashes; the switch to dying waits for the next Move.
 */
#include "enemies/BossBase.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "hud/EnemyGauge.h"
#include "objects/ObjectFactory.h"
#include "objects/SoundEffects.h"
#include "world/World.h"

namespace {

constexpr int32_t kBladeEntry = 17;
constexpr int32_t kEpisode = 3;
// A glide ends once its progress passes 2047, so step 32 takes 65 updates including the measuring
// one (progress 32, 64 ... 2048) and the exit step 24 takes 87 (ending at 2064).
constexpr int32_t kGlideStep = 32, kExitStep = 24;
constexpr int32_t kMissileCost = 30;

}  // namespace

// HP, its maximum and the lock-on reserve all start at Hp; the armour goes into LockCostAdjust,
// which Armor() reads; the gauge is kept only as a handle and resolved at each use.
TBossBase::TBossBase(TOBJList& World, const char* N, int32_t PX, int32_t PY, int32_t Hp, int32_t Arm)
    : TOBJ(World), W(World) {
  Name = N;
  Kind = ObjKind::Enemy;
  Damage = 100;
  Score = 40000;
  HP = MaxHP = LockReserve = Hp;
  LockCostAdjust = Arm;
  Id = W.EnemySerial++;
  X = PX;
  Y = PY;
  if (TOBJ* g = SpawnObject(W, "TBossGauge2", {Handle()})) HealthGauge = g->Handle();
}

// ---- Update ----

void TBossBase::Move() {
  // X, Y are refreshed from the main joint first, so the drift, the branches and the programs all
  // work on the current position.
  TOBJ::Move();
  ReadPosition();
  if (HP > 0) KeepUpWithScroll();
  LatchStep();
  if (Dying) {
    // The wreck advances only while stage time is left; after that it stays where it is.
    if (W.TimeLeft > 0) DyingStep();
    return;
  }
  if (TimingOut) {
    TimeOverStep();
    return;
  }
  if (HP <= 0) {
    StartDying();
    return;
  }
  if (W.TimeLeft <= 0) {
    // Out of time: nothing touches it any more and it leaves to the right.
    TimingOut = true;
    SwitchOffCollision();
    HideGauge();
    Kind = ObjKind::Effect;
    GlideX = 1000;
    GlideY = Y;
    GlideState() = 1;
    GlideProgress() = 0;
    return;
  }
  // Checked before the programs, so a switch already runs the desperate program in this update.
  CheckDesperate();
  RunPrograms();
}

// The gauge hides more than 120 updates after the last damage. The flash ends exactly kFlashFor
// updates after the latest hit: the tint returns and the body moves left by all counted recoil.
// Example: hits on two consecutive updates push it 2 px right, and both pixels are undone together
// two updates after the second.
void TBossBase::LatchStep() {
  Graze.Tick(*this);
  if (FrameCount - DamageFrame > kGaugeShownFor) HideGauge();
  if (FrameCount - FlashFrame == kFlashFor) {
    const int32_t n = std::min(FlashJoints, JointCount);
    for (int32_t i = 0; i < n; ++i)
      if (TJoint* j = Joints[static_cast<size_t>(i)].get()) j->Sprite().SetColorComponent(static_cast<uint8_t>(BaseTint), 1);
    MoveBody(static_cast<float>(-RecoilCount), 0.0f);
    RecoilCount = 0;
  }
}

// Drift grows by 0.4 per update while the scroll speed is above 9, up to 6 (after about 15
// updates), and shrinks back to 0 at the same rate otherwise.
void TBossBase::KeepUpWithScroll() {
  if (W.ScrollSpeed > 9)
    ScrollDrift = std::min(ScrollDrift + 0.4f, 6.0f);
  else
    ScrollDrift = std::max(ScrollDrift - 0.4f, 0.0f);
  MoveBody(ScrollDrift, 0.0f);
}

void TBossBase::RunPrograms() {
  // Slot 0, the glide, is stepped by the programs themselves. Each timer is raised before its
  // program runs, so a timer set to -1 reads 0 on the first run. The loop stops once the boss is
  // dead or out of HP.
  for (int32_t p = 1; p < kPrograms; ++p) {
    if (States[static_cast<size_t>(p)] <= 0) continue;
    ++Timers[static_cast<size_t>(p)];
    RunProgram(p);
    if (Dead || HP <= 0) return;
  }
}

void TBossBase::CheckDesperate() {
  if (Desperate || DesperateProgram <= 0 || W.Difficulty == 0) return;
  // Done in 64 bits so large HP cannot overflow; MaxHP 900 switches at HP 300 (900 is not above
  // 900) but not at 301 (903).
  if (static_cast<int64_t>(HP) * 3 > MaxHP) return;
  Desperate = true;
  // Only programs 1..99 stop, so a running glide goes on.
  for (int32_t p = 1; p < kPrograms; ++p) States[static_cast<size_t>(p)] = Timers[static_cast<size_t>(p)] = 0;
  States[static_cast<size_t>(DesperateProgram)] = 1;
  Timers[static_cast<size_t>(DesperateProgram)] = -1;
}

void TBossBase::EndProgram(int32_t Index) {
  States[static_cast<size_t>(Index)] = 0;
  Timers[static_cast<size_t>(Index)] = 0;
  NextAttack(Index);
}

void TBossBase::TimeOverStep() {
  if (GlideState() != 0) GlideMove(GlideX, GlideY, kExitStep);
  ReadPosition();
  if (X > kTimeOverExitX || GlideState() == 0) {
    TimeOverFinish();
    Kill();
  }
}

// ---- Dying ----

void TBossBase::StartDying() {
  Dying = true;
  DyingFrame = 0;
  SwitchOffCollision();
  W.StageCleared = true;
  W.ClearFrame = W.Frame;  // the result screen opens 180 updates later
  if (W.Settings.MusicOn && W.Services.Music) W.Services.Music->StopMusic();
  HideGauge();
  SpawnObject(W, "TExplarge", {X, Y, 1});
  // Only a shot or missile kill with a multiplier above 1 shows it 48 px above the boss and,
  // outside Episode mode, sets the destruction rank.
  if (Multiplier > 1) {
    SpawnObject(W, "TMultiple", {Multiplier, X, Y - 48});
    if (W.Difficulty != kEpisode) W.DestructionRank = Multiplier;
  }
  if (W.Difficulty != kEpisode) W.RequestEraseBullets();
  GlideState() = 0;
}

void TBossBase::DyingStep() {
  ++DyingFrame;
  if (DyingFrame % 2 == 0) {
    int32_t sx = X, sy = Y;
    if (SmokeJoint() >= 0 && SmokeJoint() < JointCount && Joints[static_cast<size_t>(SmokeJoint())]) {
      const TSpriteEX& s = Joints[static_cast<size_t>(SmokeJoint())]->Sprite();
      sx = RoundNearest(s.PivotX);
      sy = RoundNearest(s.PivotY);
    }
    SpawnObject(W, "TMotherShipSmoke", {sx, sy});
    SpawnObject(W, "TMotherShipFire", {sx, sy});
  }
  MoveBody(0.0f, DyingFrame % 2 == 0 ? 2.0f : -2.0f);
  // Updates 1..180 play the death pose; at 180 a glide toward (800, 0) is armed, from 181 it runs
  // at step 32, and the boss is removed when it ends, about 65 updates later.
  if (DyingFrame <= kDeathPoseFor) {
    if (DeathPose >= 0) Animate(DeathPose);
    if (DyingFrame == kDeathPoseFor) {
      GlideX = 800;
      GlideY = 0;
      GlideState() = 1;
      GlideProgress() = 0;
    }
    return;
  }
  GlideMove(GlideX, GlideY, kGlideStep);
  if (GlideState() == 0) Kill();
}

// ---- Hits ----

void TBossBase::Hit(TOBJ& Other) {
  TOBJ::Hit(Other);
  if (Dead || HP <= 0 || Dying || TimingOut) return;  // nothing hurts a falling or leaving boss
  ReadPosition();
  switch (Other.Kind) {
    case ObjKind::Player:
      Graze.Touch(W, *this, Other);
      // A swing counts only if its HitSerial is newer than the last one taken, so one swing hurts
      // once however long it touches.
      if (Other.Touched[kBladeEntry] && HitSerial < Other.HitSerial) {
        const int32_t blade = Other.Damage;
        // With armour 10 a 25-point stroke takes 15; in Episode mode it takes 25.
        if (W.Difficulty == kEpisode || Armor() >= blade)
          HP = WrapSub(HP, blade);  // a stroke weaker than the armour still counts in full
        else
          HP = WrapSub(HP, blade - Armor());
        Flash();
        HitSerial = Other.HitSerial;
      }
      break;
    case ObjKind::PlayerShot:
      HP = WrapSub(HP, Other.Damage);
      Flash();
      if (HP <= 0) Multiplier = Other.Multiplier;
      break;
    case ObjKind::PlayerMissile:
      HP = WrapSub(HP, kMissileCost - Armor());
      Flash();
      if (HP <= 0) Multiplier = Other.Multiplier;
      break;
    default:
      break;
  }
  LockReserve = std::min(LockReserve, HP);
}

void TBossBase::Flash(bool Sound) {
  // Colour component 1 goes to 0 on the first FlashJoints joints until LatchStep restores
  // BaseTint; the 1 px shove is counted for that undo.
  const int32_t n = std::min(FlashJoints, JointCount);
  for (int32_t i = 0; i < n; ++i)
    if (TJoint* j = Joints[static_cast<size_t>(i)].get()) j->Sprite().SetColorComponent(0, 1);
  FlashFrame = FrameCount;
  ShowGauge();
  DamageFrame = FrameCount;
  MoveBody(1.0f, 0.0f);
  ++RecoilCount;
  if (Sound) W.PlaySoundEffect(sound::kEnemyHit, 7, 100);
}

void TBossBase::Kill() {
  if (Dead) return;
  TOBJ::Kill();
  if (TOBJ* g = W.ResolveLive(HealthGauge)) g->Kill();
}

void TBossBase::Defeat() {
  const int32_t atX = X, atY = Y;
  TOBJ::Defeat();
  SpawnObject(W, "TExplarge", {atX, atY, 1});
}

// ---- Glide ----

int32_t TBossBase::GlideMove(int32_t ToX, int32_t ToY, int32_t Step) {
  // State 1 only measures: the rounded distance and the masked angle. In state 2 each step is the
  // cosine's drop between progress p - Step and p, times half the distance. Over progress 0..2048,
  // half a 4096-step turn, the steps start slow, peak mid-way and slow again, summing to about the
  // distance.
  int32_t len = 0;
  if (GlideState() == 1) {
    const float dx = static_cast<float>(ToX - X), dy = static_cast<float>(ToY - Y);
    GlideDistance = static_cast<float>(RoundNearest(std::sqrt(dx * dx + dy * dy)));
    GlideAngle = AngleOf(static_cast<float>(X), static_cast<float>(Y), static_cast<float>(ToX),
                         static_cast<float>(ToY)) & 4095;
    GlideState() = 2;
    GlideProgress() = 0;
  } else if (GlideState() == 2) {
    const int32_t p = GlideProgress();
    // The first state-2 update, where p equals Step, moves nothing.
    if (p > Step) {
      const int32_t a = std::clamp(p, 0, 4096), b = std::clamp(p - Step, 0, 4096);
      len = -RoundNearest(static_cast<long double>(CosTable[a] - CosTable[b]) * GlideDistance / 2);
    }
    MoveBody(static_cast<float>(len) * CosTable[GlideAngle], static_cast<float>(len) * SinTable[GlideAngle]);
    if (GlideProgress() > 2047) {
      GlideState() = 0;
      GlideProgress() = 0;
      return len;
    }
  }
  GlideProgress() += Step;
  return len;
}

void TBossBase::GlideStep(int32_t ToX, int32_t ToY, int32_t Step) {
  if (GlideState() == 2) {
    int32_t row = PoseLeft;
    if (GlideProgress() > 1500)
      row = PoseFar;
    else if (GlideAngle <= 1024 || GlideAngle >= 3072)
      row = PoseRight;
    Animate(row);
  }
  GlideMove(ToX, ToY, Step);
}

void TBossBase::GlideToward(int32_t ToX, int32_t ToY) {
  // A glide starts when none runs, or toward a new target unless the boss is already close to
  // it with a slow scroll (then the running glide goes on). Restarting a running glide toward
  // the same target every update would keep it from ever moving.
  const bool close = W.ScrollSpeed <= 10 && std::abs(ToX - X) < 100;
  const bool newTarget = ToX != GlideX || ToY != GlideY;
  if (GlideState() == 0 || (!close && newTarget)) {
    GlideX = ToX;
    GlideY = ToY;
    GlideState() = 1;
  }
  // With scroll 5, a boss at X 450 gliding to 480 and told to go to 500 keeps its glide to 480.
  GlideStep(GlideX, GlideY, kGlideStep);
}

// ---- Helpers ----

void TBossBase::ReadPosition() {
  if (MainJoint < 0 || MainJoint >= JointCount || !Joints[static_cast<size_t>(MainJoint)]) return;
  const TSpriteEX& s = Joints[static_cast<size_t>(MainJoint)]->Sprite();
  X = RoundNearest(s.PivotX);
  Y = RoundNearest(s.PivotY);
}

void TBossBase::MoveBody(float Dx, float Dy) {
  if (MainJoint >= 0 && MainJoint < JointCount && Joints[static_cast<size_t>(MainJoint)])
    Joints[static_cast<size_t>(MainJoint)]->MoveBy(Dx, Dy);
  else {
    // This fallback truncates, so a drift of 0.4 moves nothing.
    X = WrapAdd(X, TruncToInt(Dx));
    Y = WrapAdd(Y, TruncToInt(Dy));
  }
}

void TBossBase::ShowGauge() {
  if (auto* g = W.ResolveAs<IEnemyGauge>(HealthGauge)) g->ShowGauge();
}

void TBossBase::HideGauge() {
  if (auto* g = W.ResolveAs<IEnemyGauge>(HealthGauge)) g->HideGauge();
}

void TBossBase::SwitchOffCollision() {
  for (int32_t i = 0; i < JointCount; ++i)
    if (TJoint* j = Joints[static_cast<size_t>(i)].get()) j->Sprite().HitEnabled = false;
}

void TBossBase::Animate(int32_t Row) {
  PoseRow = Row;
  if (Row >= 0 && JointCount > 0) AnimatePose(Row);
}
