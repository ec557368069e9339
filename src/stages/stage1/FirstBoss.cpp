/*
 * The stage-1 boss, a jointed fortress whose hit points and armour depend on difficulty. Each Move
 * keeps it in place against the scroll, then runs exactly one driver: the fall once it is beaten,
 * the time-over charge, the core break, or the phase timeline. The drivers only start programs
 * (gun, missiles, funnel waves, homing shots, hand glow, lunge). Each program has its own state
 * and counter, Move ticks all of them every update, and each returns at once while its state is 0.
 * After that, joints ease toward angles from the pose table. Hits on the core lower both HP and
 * WeakPointHP; the core breaks when WeakPointHP reaches zero, and the boss falls when HP does.
 * W.Stage1BossSignal tells other objects about the break and the fall.
 */
#include "stages/stage1/FirstBoss.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "enemies/EnemyFire.h"
#include "gfx/Texture.h"
#include "objects/ObjectFactory.h"
#include "objects/SoundEffects.h"
#include "stages/stage1/BossSheetCells.h"
#include "stages/stage1/Funnel.h"
#include "world/World.h"

VL_REGISTER_OBJECT(TBoss, int32_t, int32_t);

namespace {

// Episode() tests for difficulty 3; Easy() and Hard() test for 0 and 2.
constexpr int32_t kEpisode = 3;
// Index into the player's Touched flags; Hit deals blade damage only while it is set.
constexpr int32_t kBladeEntry = 17;
// Each missile costs 30 minus armour: 10 on easy, normal or hard, and 20 when difficulty 3 picks
// armour 10.
constexpr int32_t kMissileCost = 30;
// Contact damage is 100, raised to 1000 only from the strike of a lunge until it ends.
constexpr int32_t kContact = 100, kLungeContact = 1000;
// Both tables are indexed by difficulty clamped to 0..3.
constexpr int32_t kHitPoints[4] = {1500, 1500, 3000, 3000};
constexpr int32_t kArmour[4] = {20, 20, 20, 10};
constexpr int32_t kBaseDepth = 11000;
// After this many falling updates the wreck stops posing and glides toward (800, 0).
constexpr int32_t kFallGlideAfter = 180;

// A full turn is 4096. Masking also wraps negative angles, so -64 becomes 4032.
float C(int32_t a) { return CosTable[a & 4095]; }
float S(int32_t a) { return SinTable[a & 4095]; }
int32_t Mask(int32_t a) { return a & 4095; }

// The motion set of the fortress: per pose, each joint's target angle (-1: the pose leaves the
// joint alone) and the easing divisor. Angles are turns from the rest drawing; positive turns
// lift a left-pointing arm.
struct TPoseRow {
  std::array<int32_t, TBoss::kJoints> Angle;
  int32_t Divisor;
};
// Marks a joint the pose leaves alone; AnimateOwnPose skips negative angles.
constexpr int32_t N = -1;
//                                   hull deck core  A1    A2    A3    B1    B2    B3   rail gun hatch eng exh glow hglow
constexpr std::array<TPoseRow, TBoss::kPoses> kPoseTable{{
    {{0, 0, N, 0, 0, 0, 0, 0, 0, N, N, N, 0, N, N, N}, 8},                                    // rest
    {{4032, 4064, N, 160, 240, 320, 3936, 3856, 3776, N, N, N, 64, N, N, N}, 10},             // gliding left
    {{64, 32, N, 3976, 3936, 4016, 120, 160, 80, N, N, N, 4032, N, N, N}, 10},                // gliding right
    {{0, 0, N, 520, 320, 120, 3576, 3776, 3976, N, N, N, 0, N, N, N}, 12},                    // arm sweep
    {{4064, 0, N, 720, 360, 3896, 3696, 3896, 0, N, N, N, 0, N, N, N}, 8},                    // arm glow
    {{4000, 0, N, 3946, 3846, 3746, 300, 500, 600, N, N, N, 64, N, N, N}, 6},                 // lunge, first hand
    {{96, 0, N, 3796, 3596, 3496, 150, 250, 350, N, N, N, 4032, N, N, N}, 6},                 // lunge, second hand
    {{4040, 100, N, 3596, 3396, 3196, 3896, 3696, 3496, N, N, N, 150, N, N, N}, 16},          // damaged
}};

// The arm joints a pose of the arms drives.
constexpr int32_t kArmJoints[6] = {TBoss::kUpperArmA, TBoss::kForearmA, TBoss::kHandA,
                                   TBoss::kUpperArmB, TBoss::kForearmB, TBoss::kHandB};

// Funnel waves by difficulty (easy, normal, hard and Episode) and mode 1..3: behaviour,
// drones, spacing.
struct TWave {
  // B, N and S are the behaviour passed to each TFunnel, the drone count and the spacing along the
  // rail.
  int32_t B, N, S;
};
// Rows are indexed by difficulty clamped to 0..2, so difficulty 3 uses the hard row; columns by
// mode 1..3. Normal mode 1 gives three behaviour-0 drones 24 apart.
constexpr TWave kWaves[3][3] = {
    {{0, 2, 24}, {1, 4, 8}, {2, 4, 24}},
    {{0, 3, 24}, {1, 4, 8}, {2, 4, 24}},
    {{0, 4, 24}, {1, 6, 8}, {2, 4, 24}},
};

}  // namespace

TBoss::TBoss(TOBJList& World, int32_t PX, int32_t PY)
    : TBossBase(World, "TBoss", PX, PY, kHitPoints[std::clamp<int32_t>(World.Difficulty, 0, 3)],
                kArmour[std::clamp<int32_t>(World.Difficulty, 0, 3)]) {
  Score = 0;
  Damage = kContact;
  // The core breaks after half the HP has been dealt to it; on normal that is 750 of 1500.
  WeakPointHP = HP / 2;
  W.Stage1BossSignal = kSignalNone;
  // Set to the wave's behaviour when a funnel wave is released; -1 until then.
  W.FunnelWaveMark = -1;
  MakeTextures();
  BuildFigure();
  MainJoint = kHull;
  FlashJoints = kEngine + 1;  // the lit parts (exhaust and glows) do not flash
  ReadPosition();
  SetPhase(0);
}

// ---- Figure ----

void TBoss::MakeTextures() {
  // Images 4 and 5 of the stage archive become textures when the boss is made (once per
  // stage: the stage reset frees them). Without a device or the images it is drawn untextured.
  if (!W.Device) return;
  const char* names[2] = {s1boss::kBodyTexture, s1boss::kDroneTexture};
  for (int i = 0; i < 2; ++i) {
    // A texture already present is reused. A missing image, or one that fails to load, is skipped;
    // the unique_ptr then frees the unused texture.
    if (W.Textures.Get(names[i])) continue;
    const plat::image::Image* bitmap = W.Textures.BossBitmap(4 + i);
    if (!bitmap) continue;
    auto texture = std::make_unique<TDGTexture>(*W.Device, TDGTexture::AlphaFormats(), 0,
                                                plat::gfx::D3DPOOL_MANAGED, 1, names[i]);
    if (texture->LoadFromBitmap(*bitmap)) W.Textures.AddStage(names[i], std::move(texture));
  }
}

// Makes the joint in Slot from a cell of one of the boss sheets. It sets the exact depth, blend
// and pivot, places the joint relative to the boss position, and hangs it under Parent. The parent
// must already exist, so BuildFigure creates parents first (the rail, for example, before the
// hatch).
void TBoss::Part(int32_t Slot, int32_t Parent, bool Drone, float CellX, float CellY, float CellW, float CellH,
                 float PivotX, float PivotY, float AtX, float AtY, int32_t Depth, uint8_t Blend) {
  TDGTexture* tex = W.Textures.Get(Drone ? s1boss::kDroneTexture : s1boss::kBodyTexture);
  const int32_t w = static_cast<int32_t>(CellW), h = static_cast<int32_t>(CellH);
  AddTexturedJoint(W.Device, tex, false, 0, 0, {}, Depth / 100, w, h, static_cast<int32_t>(CellX),
                   static_cast<int32_t>(CellY), Slot);
  TJoint* j = Joints[static_cast<size_t>(Slot)].get();
  if (!j) return;
  TSpriteEX& s = j->Sprite();
  s.Depth = static_cast<uint16_t>(Depth);
  s.BlendMode = Blend;
  s.MovePivot(PivotX, PivotY);
  j->MoveTo(static_cast<float>(X) + AtX, static_cast<float>(Y) + AtY);
  if (Parent >= 0 && Joints[static_cast<size_t>(Parent)]) Joints[static_cast<size_t>(Parent)]->AddChild(j);
}

void TBoss::BuildFigure() {
  const auto part = [&](int32_t slot, int32_t parent, const s1boss::Cell& c, float ax, float ay, int32_t depth,
                        uint8_t blend = 1) {
    Part(slot, parent, false, static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.w),
         static_cast<float>(c.h), c.px, c.py, ax, ay, depth, blend);
  };
  // Adds the box as one four-corner hit area. The hands start with theirs switched off;
  // LungeProgram turns a hand's on only while it strikes.
  const auto hit = [&](int32_t slot, const s1boss::Box& b, bool on) {
    TJoint* j = Joints[static_cast<size_t>(slot)].get();
    if (!j) return;
    const float x0 = static_cast<float>(b.x), y0 = static_cast<float>(b.y);
    const float x1 = x0 + static_cast<float>(b.w), y1 = y0 + static_cast<float>(b.h);
    j->Sprite().AddHitArea({x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, 1);
    j->Sprite().HitEnabled = on;
  };
  part(kHull, -1, s1boss::kHull, 0, 0, kBaseDepth);
  hit(kHull, s1boss::kHullHit, true);
  part(kDeck, kHull, s1boss::kDeck, 24, -50, kBaseDepth + 100);
  part(kCore, kHull, s1boss::kCore, -100, 2, kBaseDepth - 200);
  hit(kCore, s1boss::kCoreHit, true);
  part(kUpperArmA, kHull, s1boss::kUpperArm, -40, -44, kBaseDepth + 200);
  part(kForearmA, kUpperArmA, s1boss::kForearm, -104, -44, kBaseDepth + 150);
  part(kHandA, kForearmA, s1boss::kHand, -164, -44, kBaseDepth + 120);
  hit(kHandA, s1boss::kHandHit, false);
  part(kUpperArmB, kHull, s1boss::kUpperArmLow, -40, 48, kBaseDepth - 300);
  part(kForearmB, kUpperArmB, s1boss::kForearmLow, -104, 48, kBaseDepth - 350);
  part(kHandB, kForearmB, s1boss::kHandLow, -164, 48, kBaseDepth - 380);
  hit(kHandB, s1boss::kHandHit, false);
  part(kRail, kHull, s1boss::kRail, 56, -40, kBaseDepth + 300);
  part(kGun, kHull, s1boss::kGun, -36, 28, kBaseDepth - 100);
  part(kHatch, kRail, s1boss::kHatch, 56, -40, kBaseDepth + 250);
  part(kEngine, kHull, s1boss::kEngine, 112, 0, kBaseDepth + 50);
  part(kExhaust, kEngine, s1boss::kExhaust, 192, 0, kBaseDepth + 60, 3);
  part(kCoreGlow, kCore, s1boss::kCoreGlow, -100, 2, kBaseDepth - 210, 3);
  part(kHandGlow, kHandA, s1boss::kHandGlow, -212, -44, kBaseDepth - 400, 3);
  // Stays hidden until GlowProgram shows it.
  if (Joints[kHandGlow]) Joints[kHandGlow]->Sprite().Visible = false;
  if (Joints[kRail]) Joints[kRail]->Rotate(kRailAngle);
  if (Joints[kHatch]) Joints[kHatch]->Rotate(kRailAngle);
  if (Joints[kGun]) Joints[kGun]->Rotate(kGunStowed);
}

// ---- Update ----

void TBoss::Move() {
  TOBJ::Move();
  ReadPosition();
  if (Falling) {
    FallStep();
    return;
  }
  // It keeps its place on screen whatever the scroll, and eases in from the right.
  MoveBody(static_cast<float>(W.ScrollSpeed - 5), 0.0f);
  // While the boss is right of x = 640 it drifts 0.4 left per update.
  if (X > 640) MoveBody(-0.4f, 0.0f);
  LatchStep();
  // Checked before everything else, so a boss beaten this update starts its fall instead of
  // acting.
  if (HP <= 0) {
    StartFalling();
    return;
  }
  if (FrameCount == kWeakPointMarkAt) ShowWeakPointMark();
  if (!CoreBroken && WeakPointHP <= 0) BreakCore();
  // EraserT below 0 means the time-over charge has not started, so it starts only once.
  if (EraserT < 0 && W.TimeLeft < kEraserFrom) StartEraser();
  // Reset every update; GlideTo and LungeProgram choose the pose again while they run.
  BodyPose = kPoseRest;
  bool bob = false;
  // Priority: the time-over charge, then the core break, then the timeline. During the charge a
  // break still plays out but the timeline stops. The body bobs only when nothing else is moving
  // it.
  if (EraserT >= 0) {
    EraserProgram();
    if (BreakT >= 0) BreakStep();
    bob = true;
  } else if (BreakT >= 0) {
    BreakStep();
  } else {
    Timeline();
    bob = !Glide.Running && LungeHand == 0;
  }
  // The programs run every update, whichever branch ran above, so anything started earlier carries
  // on.
  GunProgram();
  MissileProgram();
  FunnelProgram();
  HomingProgram();
  GlowProgram();
  LungeProgram();
  if (bob || SweepOn) Bob();
  // The body follows its pose; the arms follow the lunge, the glow or the sweep first.
  AnimateOwnPose(BreakT >= 0 || CoreBroken ? kPoseDamaged : BodyPose);
  // The arms obey the lunge first, then the glow, then the sweep. AnimateOwnPose leaves them alone
  // in those cases.
  if (LungeHand == 1) AnimateArmsOnly(kPoseLungeA);
  else if (LungeHand == 2) AnimateArmsOnly(kPoseLungeB);
  else if (GlowState == 1) AnimateArmsOnly(kPoseGlow);
  else if (SweepOn) AnimateArmsOnly(kPoseSweep);
  // The core breathes and the exhaust flickers (looks only: no game random numbers).
  if (Joints[kCoreGlow]) {
    const float z = 1.0f + 0.12f * S(FrameCount * 96);
    Joints[kCoreGlow]->SetZoom(z, z);
  }
  // (FrameCount * 7) % 5 steps through 0..4, so the exhaust flickers between 0.85 and 1.0 wide.
  if (Joints[kExhaust]) Joints[kExhaust]->SetZoom(0.85f + 0.15f * static_cast<float>((FrameCount * 7) % 5) / 4.0f, 1.0f);
  ReadPosition();
}

// T lets a phase start partway through. SetPhase(5, 270) skips both lunges (at 50 and 170) but
// keeps the wave at 290. Clearing Glide makes the next GlideTo plan afresh.
void TBoss::SetPhase(int32_t P, int32_t T) {
  Phase = P;
  PhaseT = T - 1;  // the timeline counts it up first thing
  PhaseArrived = false;
  Glide.Running = false;
}

// Phases 0..6 loop back to 0. A core break moves on to phases 7 and 8; phase 8 has no exit and
// holds until the fall or the time-over charge.
void TBoss::Timeline() {
  const int32_t t = ++PhaseT;
  switch (Phase) {
    case 0:
      if (t == 20) {
        MissileState = 1;
        MissileT = -1;
      }
      if (GlideTo(350, 200, 0.4f)) SetPhase(1);
      break;
    case 1:
      if (GlideTo(450, 180, 0.2f)) {
        SetPhase(2);
        GunState = 1;
        GunC = -1;
      }
      break;
    case 2:
      // After t 350 the boss glides to (400, 240). The gun folds and wave 1 starts at t 380, or on
      // arrival if that comes earlier; either way they happen only once.
      if (t >= 350 && !PhaseArrived && GlideTo(400, 240, 0.2f)) PhaseArrived = true;
      if (t == 380) {
        FoldGun();
        StartFunnels(1);
      }
      if (PhaseArrived && t > 350) {
        if (t < 380) {  // arrived early: the fold and the wave are not skipped
          FoldGun();
          StartFunnels(1);
        }
        SetPhase(3);
      }
      break;
    case 3:
      // The arm sweep runs from arrival at (600, 200) until t 481, whenever the boss arrives.
      if (t > 60 && !PhaseArrived && GlideTo(600, 200, 0.2f)) {
        PhaseArrived = true;
        SweepOn = true;
      }
      if (t == 481) {
        SweepOn = false;
        SetPhase(4);
      }
      break;
    case 4:
      if (t == 30 && W.Difficulty <= 1) StartHoming();
      if (GlideTo(400, 200, 0.2f)) {
        // With 10000 or less time left, phase 5 starts at t 270, skipping the glow and the lunges.
        if (W.TimeLeft <= 10000) {
          SetPhase(5, 270);
        } else {
          SetPhase(5, 0);
          GlowState = 1;
          GlowT = -1;
          W.PlaySoundEffect(sound::kTransform, 10, 100);
        }
      }
      break;
    case 5:
      if (t == 50) StartLunge(1);
      if (t == 170) StartLunge(2);
      if (t == 290) StartFunnels(2);
      // The boss glides back only once no lunge is running, because the lunge drives its own
      // glide.
      if (t > 270 && LungeHand == 0 && !PhaseArrived && GlideTo(550, 200, 0.2f)) PhaseArrived = true;
      if (PhaseArrived && t > 300) SetPhase(6);
      break;
    case 6:
      SweepOn = true;
      // Folds the hand glow started at the end of phase 4.
      if (t == 30) FoldGlow();
      if (t == 641) {
        SweepOn = false;
        SetPhase(0);
      }
      break;
    case 7:
      if (t > 10 && !PhaseArrived && GlideTo(400, 240, 0.2f)) PhaseArrived = true;
      if (t == 30 && !Easy()) StartHoming();
      if (PhaseArrived && t > 10) {
        SetPhase(8);
        StartFunnels(3);
      }
      break;
    case 8:
      if (t > 60 && !PhaseArrived && GlideTo(500, Episode() ? 200 : 240, 0.2f)) PhaseArrived = true;
      break;
    default:
      break;
  }
}

// ---- Glide ----

bool TBoss::GlideTo(int32_t ToX, int32_t ToY, float A) {
  TGlide& g = Glide;
  // A new target, or no glide running, starts a fresh plan. D is the whole distance and R what
  // remains.
  if (!g.Running || g.ToX != ToX || g.ToY != ToY) {
    g = TGlide{};
    g.ToX = ToX;
    g.ToY = ToY;
    const float dx = static_cast<float>(ToX - X), dy = static_cast<float>(ToY - Y);
    g.D = g.R = static_cast<float>(RoundNearest(std::sqrt(dx * dx + dy * dy)));
    g.Direction = Mask(AngleOf(static_cast<float>(X), static_cast<float>(Y), static_cast<float>(ToX),
                               static_cast<float>(ToY)));
    g.A = A;
    if (g.D <= 0.0f) {  // nowhere to go: it is there already
      g.Arrived = true;
      return true;
    }
    g.Running = true;
  }
  g.R -= g.V;
  // A remaining distance at or below zero counts as past the half, so a step that overshoots
  // still brakes (and the ratio never divides by zero).
  if (!g.Braking && (g.R <= 0.0f || g.D / g.R > 2.0f)) g.Braking = true;
  if (!g.Braking) g.V += g.A;
  // The boss re-aims at the target until it is within 50, then keeps its heading.
  if (g.R > 50.0f)
    g.Direction = Mask(AngleOf(static_cast<float>(X), static_cast<float>(Y), static_cast<float>(ToX),
                               static_cast<float>(ToY)));
  if (g.Braking) {
    g.R -= g.V;
    g.V -= g.A;
  }
  const int32_t d = g.Direction;
  // Angle 0 points right. Accelerating, 3072..4095 and 0..512 count as rightward; braking widens
  // that to below 1024. Within 100 of the target the rest pose is used.
  if (!g.Braking)
    BodyPose = (d <= 512 || d >= 3072) ? kPoseRight : kPoseLeft;
  else
    BodyPose = (d < 1024 || d >= 3072) ? kPoseRight : kPoseLeft;
  if (g.R <= 100.0f) BodyPose = kPoseRest;
  // The glide ends, and reports arrival, once braking has brought the speed to zero or below.
  if (g.V > 0.0f) {
    MoveBody(g.V * C(d), g.V * S(d));
    ReadPosition();
    return false;
  }
  g.Running = false;
  g.Arrived = true;
  return true;
}

// ---- Programs ----

void TBoss::GunProgram() {
  // GunState 1 fires and 2 stows; stowing eases in until within 12 units, then snaps.
  if (GunState == 0 || !Joints[kGun]) return;
  TJoint& gun = *Joints[kGun];
  if (GunState == 2) {
    TurnJoint(kGun, kGunStowed, 5);
    if (std::abs(AngleDiff(gun.Angle, kGunStowed)) < 12) {
      gun.SetAngle(kGunStowed);
      GunState = 0;
    }
    return;
  }
  const int32_t c = ++GunC;
  // Out of its stow the gun swings on: up and down about the line ahead.
  GunSwing = Mask(GunSwing + RoundNearest(-20.0f * CosTable[(32 * c) & 4095]));
  TurnJoint(kGun, GunSwing, 4);
  // The barrel points opposite the joint's angle, so the heading adds a half turn, and the muzzle
  // lies kGunReach along it.
  const int32_t heading = Mask(2048 + gun.Angle);
  float mx = 0, my = 0;
  JointPoint(kGun, mx, my);
  mx += s1boss::kGunReach * C(heading);
  my += s1boss::kGunReach * S(heading);
  if (c == 20) W.PlaySoundEffect(sound::kCharge, 8, 100);
  // The charge light grows from 0.1 at c = 20 to 4.0 at c = 59; shots start at 60.
  if (c >= 20 && c < 60) SpawnObject(W, "TBLight", {RoundNearest(mx), RoundNearest(my), static_cast<float>(c - 19) / 10.0f});
  if (c < 60) return;
  const int32_t every = Episode() ? 2 : 4;
  if (c % every == 0) {
    // Shot speed is 5 on easy, 7 on hard and Episode, 6 otherwise.
    const float speed = Easy() ? 5.0f : Hard() || Episode() ? 7.0f : 6.0f;
    SpawnObject(W, "TBossShot0", {mx, my, heading, speed});
  }
  if (c % 10 == 0) W.PlaySoundEffect(sound::kEnemyShot, 9, 100);
  if (c % 6 == 0) SpawnObject(W, "TMissileFlash", {RoundNearest(mx), RoundNearest(my)});
  // On hard, a homing volley also starts every 120 counts while the gun fires.
  if (Hard() && c % 120 == 0) StartHoming();
}

void TBoss::FoldGun() {
  if (GunState == 1) GunState = 2;
}

void TBoss::MissileProgram() {
  if (MissileState == 0) return;
  const int32_t t = ++MissileT;
  // Fires only at t 0 and 10; the second missile gets argument 5, then the program stops.
  if (t != 0 && t != 10) return;
  float px = 0, py = 0;
  JointPoint(kDeck, px, py);
  SpawnObject(W, "TZ05Missile", {px, py - 8.0f, t == 0 ? 0 : 5});
  SpawnObject(W, "TMissileFlash", {RoundNearest(px), RoundNearest(py - 8.0f)});
  W.PlaySoundEffect(sound::kMissileLaunch, 4, 100);
  if (t == 10) MissileState = 0;
}

void TBoss::StartFunnels(int32_t Mode) {
  FunnelState = 1;
  FunnelT = -1;
  FunnelMode = std::clamp(Mode, 1, 3);
  // W.EscortCount is cleared with each new wave.
  W.EscortCount = 0;
}

void TBoss::FunnelProgram() {
  if (FunnelState == 0) return;
  const int32_t t = ++FunnelT;
  const int32_t rail = JointAngle(kRail);
  // For the first 20 updates the hatch opens toward the rail angle plus 3200.
  if (t < 20) TurnJoint(kHatch, Mask(rail + 3200), 4);
  // No wave is released while a core break is signalled.
  if (t == 20 && W.Stage1BossSignal != kSignalCoreBreak) {
    const int32_t d = std::clamp<int32_t>(W.Difficulty, 0, 2);
    const TWave& wave = kWaves[d][FunnelMode - 1];
    float px = 0, py = 0;
    JointPoint(kRail, px, py);
    for (int32_t e = 0; e < wave.N; ++e) {
      // Drones sit 60, 60 + S, ... along the rail, 10 to one side. Normal mode 1 puts them at 60,
      // 84 and 108.
      const float h = static_cast<float>(60 + wave.S * e);
      const float fx = px + h * C(rail) - 10.0f * S(rail), fy = py + h * S(rail) - 10.0f * C(rail);
      SpawnIn<TFunnel>(W, RoundNearest(fx), RoundNearest(fy), wave.B, e, wave.N, rail);
    }
    W.PlaySoundEffect(sound::kFunnelAppears, 5, 100);
    W.FunnelWaveMark = wave.B;
  }
  // The hatch closes from update 50, snaps shut at 70, and the program ends.
  if (t >= 50 && t < 70) TurnJoint(kHatch, rail, 4);
  if (t >= 70) {
    if (Joints[kHatch]) Joints[kHatch]->SetAngle(rail);
    FunnelState = 0;
  }
}

void TBoss::StartHoming() {
  HomingState = 1;
  HomingT = -1;
}

void TBoss::HomingProgram() {
  if (HomingState == 0) return;
  const int32_t t = ++HomingT;
  // Volleys have 3 shots on easy, 6 on hard and Episode, 4 otherwise. One shot leaves every 6
  // updates, and the program ends at t = 6 × shots.
  const int32_t shots = Easy() ? 3 : Hard() || Episode() ? 6 : 4;
  if (t % 6 != 0) return;
  const int32_t k = t / 6;
  if (k >= shots) {
    HomingState = 0;
    return;
  }
  float px = 0, py = 0;
  JointPoint(kDeck, px, py);
  // Fanned up and back out of the deck; each turns toward the player.
  const int32_t heading = Mask(3072 + (k % 2 == 0 ? -1 : 1) * (300 + 120 * (k / 2)));
  SpawnObject(W, "THoming", {px, py - 10.0f, heading, 5.0f});
  W.PlaySoundEffect(sound::kHoming, 9, 100);
}

void TBoss::Bob() {
  // 16 per update makes one bob every 256 updates.
  BobAngle = Mask(BobAngle + 16);
  MoveBody(0.0f, 0.6f * S(BobAngle));
}

void TBoss::GlowProgram() {
  if (GlowState == 0) return;
  const int32_t t = ++GlowT;
  // Folding hides the glow at once and frees the state after 20 updates.
  if (GlowState == 2) {
    if (Joints[kHandGlow]) Joints[kHandGlow]->Sprite().Visible = false;
    if (t >= 20) GlowState = 0;
    return;
  }
  // grow rises from 0.05 at t 20 to 1.0 at t 39 and then holds.
  if (t < 20) return;  // the arms unfold first
  const float grow = std::min(static_cast<float>(t - 19) / 20.0f, 1.0f);
  float hx = 0, hy = 0;
  JointPoint(kHandGlow, hx, hy);
  SpawnObject(W, "TBlightBall", {RoundNearest(hx), RoundNearest(hy), 0.5f * grow});
  if (t % 2 == 0) SpawnObject(W, "TFlare", {0.4f * grow, RoundNearest(hx), RoundNearest(hy)});
  if (Joints[kHandGlow]) {
    Joints[kHandGlow]->Sprite().Visible = true;
    Joints[kHandGlow]->SetZoom(grow, grow);
  }
}

void TBoss::FoldGlow() {
  if (GlowState != 1) return;
  GlowState = 2;
  GlowT = -1;
}

void TBoss::StartLunge(int32_t Hand) {
  LungeHand = Hand;
  LungeT = -1;
  W.PlaySoundEffect(sound::kCharge, 8, 100);
}

void TBoss::LungeProgram() {
  if (LungeHand == 0) return;
  const int32_t t = ++LungeT;
  const int32_t hand = LungeHand == 1 ? kHandA : kHandB;
  // Hand 1 strikes at update 60 and hand 2 at 80; the wind-up glides toward (550, 300) or (550,
  // 200).
  const int32_t strikeAt = LungeHand == 1 ? 60 : 80;
  float hx = 0, hy = 0;
  JointPoint(hand, hx, hy);
  const int32_t reach = JointAngle(hand);
  // The charge point lies 44 pixels ahead of the hand, opposite its angle.
  hx += 44.0f * C(2048 + reach);
  hy += 44.0f * S(2048 + reach);
  if (t < strikeAt) {
    GlideTo(550, LungeHand == 1 ? 300 : 200, LungeHand == 1 ? 0.1f : 0.3f);
    BodyPose = kPoseRest;
    SpawnObject(W, "TBLight", {RoundNearest(hx), RoundNearest(hy), 0.5f + static_cast<float>(t) / 40.0f});
    if (t % 2 == 0)
      SpawnObject(W, "TParticle2", {RoundNearest(hx + 40.0f * C(t * 300)), RoundNearest(hy + 40.0f * S(t * 300)),
                                    Mask(t * 300 + 2048), 3, 12, 0});
    if (W.ExEffectsActive && ObjectClassKnown("TBallKage"))
      SpawnObject(W, "TBallKage", {1.0f, 0, 10.0f, RoundNearest(hx), RoundNearest(hy)});
    // On easy and normal, one homing volley comes during the wind-up if the boss is more than 64
    // left of the player.
    if (t == (LungeHand == 1 ? 20 : 10) && W.Difficulty <= 1 && X < W.PlayerX - 64) StartHoming();
    return;
  }
  if (t == strikeAt) {
    Glide.Running = false;
    SpawnObject(W, "TExplarge", {RoundNearest(hx), RoundNearest(hy), 0});
    W.StartQuake(8, 30);
    Damage = kLungeContact;
    const int32_t ty = W.PlayerY + 128 + (LungeHand == 2 ? 64 : 0);
    // Aims away from a point at x = 0, level with the player plus 128 (plus 192 for hand 2). The
    // step below multiplies by a negative k, so the body moves toward that point.
    LungeAim = Mask(AngleOf(static_cast<float>(X), static_cast<float>(Y), 0.0f, static_cast<float>(ty)) + 2048);
    if (Joints[static_cast<size_t>(hand)]) Joints[static_cast<size_t>(hand)]->Sprite().HitEnabled = true;
  }
  const int32_t s = t - strikeAt;
  if (s < 35) {
    // k runs from -28 up to 6. The first step covers 28 pixels toward the point, the boss stops at
    // s = 28, then recoils up to 6 pixels. Easy and normal halve the vertical part.
    const float k = static_cast<float>(s - 28);
    float dy = k * S(LungeAim);
    if (W.Difficulty <= 1) dy /= 2.0f;
    MoveBody(k * C(LungeAim), dy);
    return;
  }
  Damage = kContact;
  if (Joints[static_cast<size_t>(hand)]) Joints[static_cast<size_t>(hand)]->Sprite().HitEnabled = false;
  LungeHand = 0;
}

// ---- Core break ----

void TBoss::BreakCore() {
  CoreBroken = true;
  BreakT = 0;
  W.Stage1BossSignal = kSignalCoreBreak;
  float cx = 0, cy = 0;
  JointPoint(kCore, cx, cy);
  SpawnObject(W, "TExplarge", {RoundNearest(cx), RoundNearest(cy), 1});
  W.StartQuake(8, 30);
  // During the time-over charge only the blast and quake happen. Otherwise attacks are cancelled
  // and a fresh missile pair is launched.
  if (EraserT >= 0) return;
  Damage = kContact;
  if (LungeHand != 0) {
    const int32_t hand = LungeHand == 1 ? kHandA : kHandB;
    if (Joints[static_cast<size_t>(hand)]) Joints[static_cast<size_t>(hand)]->Sprite().HitEnabled = false;
    LungeHand = 0;
  }
  SweepOn = false;
  FoldGun();
  MissileState = 1;
  MissileT = -1;
  FoldGlow();
  Glide.Running = false;
}

void TBoss::BreakStep() {
  const int32_t f = ++BreakT;
  if (f == 10) {
    if (Joints[kCore]) Joints[kCore]->Sprite().Visible = false;
    if (Joints[kCoreGlow]) Joints[kCoreGlow]->Sprite().Visible = false;
  }
  if (f < 30 && EraserT < 0) {
    // Integer division: the boss sinks 5 per axis at f = 1, 1 at f = 25, and 0 from f = 26.
    const float sink = static_cast<float>((30 - f) / 5);
    MoveBody(sink, sink);
  }
  if (f >= 50) {
    BreakT = -1;
    // The signal is cleared only if nothing has replaced it, such as the dying signal.
    if (W.Stage1BossSignal == kSignalCoreBreak) W.Stage1BossSignal = kSignalNone;
    if (EraserT < 0) SetPhase(7);
  }
}

// ---- Time over ----

void TBoss::StartEraser() {
  EraserT = 0;
  FoldGun();
  FoldGlow();
  SweepOn = false;
  if (LungeHand != 0) {
    const int32_t hand = LungeHand == 1 ? kHandA : kHandB;
    if (Joints[static_cast<size_t>(hand)]) Joints[static_cast<size_t>(hand)]->Sprite().HitEnabled = false;
    LungeHand = 0;
  }
  Damage = kContact;
  Glide.Running = false;
  W.PlaySoundEffect(sound::kCharge, 8, 100);
  W.PlaySoundEffect(sound::kTransform, 10, 100);
}

void TBoss::EraserProgram() {
  const int32_t t = ++EraserT;
  const float ex = static_cast<float>(X - 70), ey = static_cast<float>(Y + 40);
  if (EraserFired) return;
  if (W.TimeLeft > 0) {
    // The charge gathers in front of it.
    SpawnObject(W, "TBLight", {RoundNearest(ex), RoundNearest(ey), std::min(0.5f + static_cast<float>(t) / 60.0f, 4.0f)});
    if (t % 3 == 0)
      SpawnObject(W, "TParticle2", {RoundNearest(ex + 60.0f * C(t * 411)), RoundNearest(ey + 60.0f * S(t * 411)),
                                    Mask(t * 411 + 2048), 4, 14, 0});
    return;
  }
  // Fires once when time reaches zero; EraserFired ends the program after that.
  EraserFired = true;
  SpawnObject(W, "TEraserCore", {ex, ey});
  SpawnObject(W, "TSRControl", {RoundNearest(ex), RoundNearest(ey), 2048});
  W.PlaySoundEffect(sound::kLongBeam, 10, 100);
  HideGauge();
}

// ---- Dying ----

void TBoss::StartFalling() {
  Falling = true;
  FallT = 0;
  HP = 0;
  LockReserve = 0;
  SwitchOffCollision();
  Damage = kContact;
  W.Stage1BossSignal = kSignalDying;
  W.StageCleared = true;
  W.ClearFrame = W.Frame;  // the result screen opens 180 updates later
  if (W.Settings.MusicOn && W.Services.Music) W.Services.Music->StopMusic();
  HideGauge();
  float cx = 0, cy = 0;
  JointPoint(kCore, cx, cy);
  SpawnObject(W, "TExplarge", {RoundNearest(cx), RoundNearest(cy), 1});
  if (Multiplier > 1) {
    SpawnObject(W, "TMultiple", {Multiplier, X, Y - 48});
    // The rank is not recorded in Episode mode.
    if (!Episode()) W.DestructionRank = Multiplier;
  }
  if (!Episode()) W.RequestEraseBullets();
  if (ObjectClassKnown("TBossDyingCutin")) SpawnObject(W, "TBossDyingCutin", {90});
  SpawnObject(W, "TDying");
  // Every program is stopped so none fires from the wreck.
  GunState = MissileState = FunnelState = HomingState = GlowState = LungeHand = 0;
  SweepOn = false;
  Glide = TGlide{};
  GlideState() = 0;
  if (Joints[kHandGlow]) Joints[kHandGlow]->Sprite().Visible = false;
}

void TBoss::FallStep() {
  ++FallT;
  // Flares and explosions over the body, smoke and fire from it, and a shake.
  float cx = 0, cy = 0;
  JointPoint(kCore, cx, cy);
  // Flares over the core shrink from 0.95 to 0 over the first 40 updates.
  if (FallT <= 40 && FallT % 2 == 0) SpawnObject(W, "TFlare", {1.0f - static_cast<float>(FallT) / 40.0f, RoundNearest(cx), RoundNearest(cy)});
  if (FallT % 9 == 0) {
    // Every 9 updates an explosion appears on the next joint slot below kRail, and every 27th is a
    // large one.
    const int32_t j = (FallT / 9) % kRail;
    float px = 0, py = 0;
    JointPoint(j, px, py);
    SpawnObject(W, FallT % 27 == 0 ? "TExplarge" : "TExpmiddle", {RoundNearest(px), RoundNearest(py), 0});
  }
  if (FallT % 2 == 0) {
    SpawnObject(W, "TMotherShipSmoke", {RoundNearest(cx), RoundNearest(cy)});
    SpawnObject(W, "TMotherShipFire", {RoundNearest(cx), RoundNearest(cy)});
  }
  // Alternating ±2 makes the wreck shake in place.
  MoveBody(0.0f, FallT % 2 == 0 ? 2.0f : -2.0f);
  if (FallT <= kFallGlideAfter) {
    AnimateOwnPose(kPoseDamaged);
    AnimateArmsOnly(kPoseDamaged);
    if (FallT == kFallGlideAfter) {
      GlideX = 800;
      GlideY = 0;
      GlideState() = 1;
      GlideProgress() = 0;
    }
    ReadPosition();
    return;
  }
  // From then on the wreck glides off, and it is removed once GlideState() reads 0 again.
  GlideMove(GlideX, GlideY, 32);
  ReadPosition();
  if (GlideState() == 0) Kill();
}

// ---- Hits ----

void TBoss::Hit(TOBJ& Other) {
  TOBJ::Hit(Other);
  // Nothing hurts it once beaten, nor once the stage time has run out.
  if (Dead || HP <= 0 || Falling || W.TimeLeft <= 0) return;
  ReadPosition();
  const bool onCore = Touched[kCore];
  switch (Other.Kind) {
    case ObjKind::Player:
      Graze.Touch(W, *this, Other);
      // HitSerial makes each blade swing count once. Off Episode the blade deals two thirds; off
      // the core, half of that. A 90 blade takes 60 on the core and 30 elsewhere.
      if (Other.Touched[kBladeEntry] && HitSerial < Other.HitSerial) {
        const int32_t blade = Episode() ? Other.Damage : Other.Damage * 2 / 3;
        if (onCore) {
          HP = WrapSub(HP, blade);
          Flash();
        } else {
          HP = WrapSub(HP, blade / 2);
          Flash(false);
          W.PlaySoundEffect(sound::kSlashC, 12, 60);
        }
        HitSerial = Other.HitSerial;
      }
      break;
    case ObjKind::PlayerShot:
      // Only shots on the core wear down WeakPointHP; elsewhere they do half damage and are
      // deflected.
      if (onCore) {
        HP = WrapSub(HP, Other.Damage);
        WeakPointHP = WrapSub(WeakPointHP, Other.Damage);
        Flash();
      } else {
        HP = WrapSub(HP, Other.Damage / 2);
        Deflected(Other);
      }
      if (HP <= 0) Multiplier = Other.Multiplier;
      break;
    case ObjKind::PlayerMissile:
      HP = WrapSub(HP, kMissileCost - Armor());
      Flash();
      if (HP <= 0) {
        Multiplier = Other.Multiplier;
        if (!Episode()) W.DestructionRank = Multiplier;
      }
      break;
    default:
      break;
  }
  // LockReserve never exceeds the remaining HP.
  LockReserve = std::min(LockReserve, HP);
}

void TBoss::Deflected(const TOBJ&) {
  ShowGauge();
  DamageFrame = FrameCount;
  W.PlaySoundEffect(sound::kEnemyHit2, 7, 100);
}

// ---- Helpers ----

void TBoss::ShowWeakPointMark() {
  if (TOBJ* m = SpawnObject(W, "TWeakPoint2", {Handle(), static_cast<int32_t>(kCore)})) WeakPointMark = m->Handle();
}

void TBoss::AnimateOwnPose(int32_t Row) {
  // The row is clamped to a valid pose.
  const TPoseRow& p = kPoseTable[static_cast<size_t>(std::clamp(Row, 0, kPoses - 1))];
  for (int32_t i = 0; i < kJoints; ++i) {
    if (p.Angle[static_cast<size_t>(i)] < 0) continue;
    if (std::find(std::begin(kArmJoints), std::end(kArmJoints), i) != std::end(kArmJoints) &&
        (LungeHand != 0 || GlowState == 1 || SweepOn))
      continue;  // the arms are busy
    TurnJoint(i, p.Angle[static_cast<size_t>(i)], p.Divisor);
  }
}

void TBoss::AnimateArmsOnly(int32_t Row) {
  const TPoseRow& p = kPoseTable[static_cast<size_t>(std::clamp(Row, 0, kPoses - 1))];
  for (int32_t i : kArmJoints) TurnJoint(i, p.Angle[static_cast<size_t>(i)], p.Divisor);
}

void TBoss::TurnJoint(int32_t Slot, int32_t Target, int32_t Divisor) {
  if (Slot < 0 || Slot >= JointCount || !Joints[static_cast<size_t>(Slot)]) return;
  TPartsMotionData m;
  m.TargetAngle = Mask(Target);
  // A divisor below 1 becomes 1.
  m.Speed = std::max(Divisor, 1);
  TJoint& j = *Joints[static_cast<size_t>(Slot)];
  const int32_t step = PoseStep(j.Angle, m);
  if (step != 0) j.Rotate(step);
}

// Gives the joint's pivot, or the boss position for a missing or out-of-range slot.
void TBoss::JointPoint(int32_t Slot, float& PX, float& PY) const {
  if (Slot >= 0 && Slot < JointCount && Joints[static_cast<size_t>(Slot)]) {
    PX = Joints[static_cast<size_t>(Slot)]->Sprite().PivotX;
    PY = Joints[static_cast<size_t>(Slot)]->Sprite().PivotY;
    return;
  }
  PX = static_cast<float>(X);
  PY = static_cast<float>(Y);
}

int32_t TBoss::JointAngle(int32_t Slot) const {
  // A missing joint reads as angle 0.
  if (Slot >= 0 && Slot < JointCount && Joints[static_cast<size_t>(Slot)]) return Joints[static_cast<size_t>(Slot)]->Angle;
  return 0;
}

bool TBoss::Easy() const { return W.Difficulty == 0; }
bool TBoss::Hard() const { return W.Difficulty == 2; }
bool TBoss::Episode() const { return W.Difficulty == kEpisode; }
