/*
 * Runs a gunship enemy with five parts (hull, missile launcher, beam cannon, engine and charge
 * glow) on top of the shared enemy template. Each Fly frame moves it along a phased path paced by
 * its own step count and by the scroll distance travelled, applies a boost drift, flickers the
 * engine, then runs its attacks unless a blade cut has set it spinning. Its attacks are ring
 * volleys on Hard, missiles on Episode, and a charged beam started every 180 frames, whose
 * BeamCount drives a charge-then-fire sequence.
 */
#include "stages/stage1/Gunship.h"

#include <algorithm>
#include <cmath>

#include "enemies/EnemyShots.h"
#include "objects/ObjectFactory.h"
#include "stages/stage1/EnemySheetCells.h"
#include "world/World.h"
#include "objects/SoundEffects.h"


namespace {

// Indices into Joints. The hull is joint 0, which SpinStep rotates.
constexpr int32_t kLauncher = 1, kCannon = 2, kEngine = 3, kCharge = 4;
constexpr float kMuzzleReach = 60.0f;  // cannon pivot to muzzle
constexpr int32_t kChargeFrames = 90;
// With the charge ending at 90, segments spawn at counts 91, 94 … 154 (22 segments), and the beam
// resets at 156.
constexpr int32_t kBeamEnd = 156;
// Heading limits for BeamStep.
constexpr int32_t kBeamLow = 1328, kBeamHigh = 2408;  // the beam only turns to the left half

// The index is clamped to 0..4096 rather than wrapped.
float C(int32_t i) { return CosTable[std::clamp(i, 0, 4096)]; }
float S(int32_t i) { return SinTable[std::clamp(i, 0, 4096)]; }

}  // namespace

// The charge glow starts hidden and is shown only while a beam charges. The gauge sits 64 px above
// the hull.
TZako05::TZako05(TOBJList& World, int32_t PX, int32_t PY, int32_t P, int32_t M, bool Carrier)
    : TEnemyBase(World, "TZako05", {240, 100, 50000, 5000}, Carrier), Path(P), MissileSet(M) {
  SheetName = s1cells::kTextureName;
  X = PX;
  Y = PY;
  const float fx = static_cast<float>(PX), fy = static_cast<float>(PY);
  AddCell(s1cells::kZako05Hull, enemies::kEnemyDepth, 96, 48, fx, fy, {16, 18, 164, 60});
  AddCell(s1cells::kZako05Launcher, enemies::kPartDepth, 32, 24, fx + 24, fy - 40);
  AddCell(s1cells::kZako05Cannon, enemies::kEnemyDepth - 50, 60, 12, fx - 44, fy + 30);
  AddCell(s1cells::kZako05Engine, enemies::kPartDepth, 6, 16, fx + 92, fy + 2, {}, 3);
  AddCell(s1cells::kZako05Charge, enemies::kEnemyDepth - 100, 32, 32, fx - 104, fy + 30, {}, 3);
  Joints[kCharge]->Sprite().Visible = false;
  MakeGauge(0, -64);
}

void TZako05::Hit(TOBJ& Other) {
  // Compares HP before and after, so only hits that did damage, and that were not rifle shots,
  // show the gauge and sound.
  const int32_t before = HP;
  TEnemyBase::Hit(Other);
  // Rifle hits sound through the template; the blade and missiles sound here.
  if (HP != before && Other.Kind != ObjKind::PlayerShot) {
    ShowGauge();
    W.PlaySoundEffect(sound::kEnemyHit, 7, 100);
  }
}

void TZako05::Fly() {
  // The path moves the body first, so the drift, glow and attack steps use this frame's position.
  PathStep();
  ReadPosition();
  DriftStep();
  EngineGlow();
  if (Spinning) {
    SpinStep();
    return;
  }
  Attacks();
}

// ---- Path ----

void TZako05::PathStep() {
  // Travelled grows by the scroll speed each frame; once it passes 4500, the sway phases end.
  Travelled = WrapAdd(Travelled, W.ScrollSpeed);
  const TVec2 d = PhaseMotion();
  MoveBody(d.X, d.Y);
  NextPhase();
}

TVec2 TZako05::PhaseMotion() {
  // Path 1 mirrors the vertical motion of path 0. Phase 0 plays the entry sound on its first step.
  // After Y passes 400 (path 0) or falls below 100 (path 1), it takes a fixed step and Step no
  // longer advances.
  const float sign = Path == 0 ? 1.0f : -1.0f;
  const float A = Amplitude;
  switch (Phase) {
    case 0: {
      if (Path == 0 && Y > 400) return {2.0f, -3.0f};
      if (Path == 1 && Y < 100) return {3.0f, 4.0f};
      const float reach = Path == 0 ? 2.0f : 3.0f;
      const TVec2 d{reach * C(8 * Step) + Drift, sign * A * S(8 * Step + 1024)};
      ++Step;
      if (Step == 1) W.PlaySoundEffect(sound::kGunshipAppears, 5, 100);
      return d;
    }
    case 1: {
      const TVec2 d{0.5f * C(16 * Step + 1024) + Drift, -sign * 0.5f * S(16 * Step + 2048)};
      ++Step;
      return d;
    }
    case 2: {
      const TVec2 d{-0.5f * C(16 * Step + 1024) + Drift, sign * 0.5f * S(16 * Step + 2048)};
      ++Step;
      return d;
    }
    default: {
      // The climb follows −A × S(4 × Step) for 1024 steps (one full turn of the table), then holds
      // at −A.
      if (Step >= 1024) return {Drift, -A};
      const TVec2 d{Drift, -A * S(4 * Step)};
      ++Step;
      return d;
    }
  }
}

void TZako05::NextPhase() {
  // Every 128 steps the phase switches: 0 or 2 goes to 1, and 1 goes to 2. Phases 1 and 2 switch
  // to 3 as soon as Travelled exceeds 4500.
  if ((Phase == 1 || Phase == 2) && Travelled > 4500) {
    Phase = 3;
    Step = 0;
    return;
  }
  if (Phase == 3 || Step != 128) return;
  Phase = Phase == 1 ? 2 : 1;
  Step = 0;
}

// Drift eases back toward the middle; a boost that pushes the gunship far left starts a
// sonic-boost run back to the right, which ends once the scroll is back to normal.
void TZako05::DriftStep() {
  // The boost triggers below X 200 in phase 0 and below 300 later. It zeroes the drift and spawns
  // a TSRControl at angle 2048.
  if (!Boosting && W.ScrollSpeed > 9 && X < (Phase == 0 ? 200 : 300)) {
    Boosting = true;
    Drift = 0.0f;
    SpawnObject(W, "TSRControl", {X - 50, Y, 2048});
  }
  if (!Boosting) {
    // Between X 500 and 550, a positive drift loses 0.2 per frame and gains 0.1 back.
    if (Drift > 0 || X > 550) Drift -= 0.2f;
    if (X < 500) Drift += 0.1f;
    return;
  }
  if (X < 350 && Drift < 8) Drift += 0.1f;
  if (X > 400 && Drift > 5) Drift -= 0.2f;
  if (X > 300 && W.ScrollSpeed == 5) Boosting = false;
}

void TZako05::EngineGlow() {
  // Flickers between 110 and 230 by a sine of FrameCount × 700, and stays at 255 during a boost.
  const int32_t flicker = Boosting ? 255 : 170 + RoundNearest(60.0f * SinTable[(FrameCount * 700) & 4095]);
  Joints[kEngine]->Sprite().SetColorComponent(static_cast<uint8_t>(std::clamp(flicker, 0, 255)), 0);
}

// ---- Attacks ----

void TZako05::Attacks() {
  const int32_t f = FrameCount;
  // From frame 128, each 200-frame cycle fires at offsets 0, 10 and 20 (frames 128, 138, 148, 328
  // …). Episode mode passes the missile numbers 0, 1 and 2.
  if (f >= 128) {
    const int32_t k = (f - 128) % 200;
    if (k == 0 || k == 10 || k == 20) {
      if (W.Difficulty == enemies::kHard) RingVolley();
      if (W.Difficulty == enemies::kEpisode && MissileSet >= 0) LaunchMissile(k / 10);
    }
  }
  // A new charge starts only when idle, on a multiple of 180 frames, and while the ship is above Y
  // 450.
  if (BeamCount == 0 && f >= 180 && f % 180 == 0 && Y < 450) BeamCount = 1;
  if (BeamCount > 0) BeamStep();
}

void TZako05::RingVolley() {
  const int32_t aim = AimAtPlayer(X, Y);
  const float fx = static_cast<float>(X), fy = static_cast<float>(Y);
  // Eight shots 512 apart, the first aimed at the player.
  for (int32_t k = 0; k < 8; ++k) SpawnIn<TBoss3Shot>(W, fx, fy, (aim + 512 * k) & 4095, 4.0f, 500, 1.0f, 0);
  W.PlaySoundEffect(sound::kEnemyShot, 9, 150);
}

void TZako05::LaunchMissile(int32_t Number) {
  const TSpriteEX& s = Joints[kLauncher]->Sprite();
  const int32_t lx = RoundNearest(s.PivotX), ly = RoundNearest(s.PivotY) - 8;
  // The missile kind is (MissileSet × 3 + Number) & 7: set 1, number 2 gives 5. It launches 8 px
  // above the launcher pivot.
  SpawnIn<TZ05Missile>(W, static_cast<float>(lx), static_cast<float>(ly), (MissileSet * 3 + Number) & 7);
  SpawnObject(W, "TMissileFlash", {lx, ly});
}

TVec2 TZako05::Muzzle() const {
  const TSpriteEX& s = Joints[kCannon]->Sprite();
  // 60 px from the cannon pivot along BeamHeading.
  return {s.PivotX + kMuzzleReach * CosTable[BeamHeading], s.PivotY + kMuzzleReach * SinTable[BeamHeading]};
}

// The cannon turns toward the aim while the charge glow grows; then the beam is emitted in
// segments along the cannon.
void TZako05::BeamStep() {
  // BeamCount starts at 1, so c runs 1..90 while charging. The aim point is 30 px beyond the
  // muzzle, and the heading turns at most 12 per frame within the beam limits.
  const int32_t c = BeamCount++;
  TJoint& glow = *Joints[kCharge];
  if (c <= kChargeFrames) {
    const TVec2 m = Muzzle();
    const float px = m.X + 30.0f * CosTable[BeamHeading], py = m.Y + 30.0f * SinTable[BeamHeading];
    const int32_t aim = AngleOf(px, py, static_cast<float>(W.PlayerX), static_cast<float>(W.PlayerY)) & 4095;
    BeamHeading = std::clamp(BeamHeading + std::clamp(AngleDiff(BeamHeading, aim), -12, 12), kBeamLow, kBeamHigh);
    AimCannon();
    glow.Sprite().Visible = true;
    // The glow grows from 0.2 to 1.5 over the charge (0.85 at c = 45) while spinning 96 per frame.
    const float z = 0.2f + 1.3f * static_cast<float>(c) / kChargeFrames;
    glow.SetZoom(z, z);
    glow.RotateSelf(96);
    if (c == 40) W.PlaySoundEffect(sound::kCharge, 10, 100);
    return;
  }
  const TVec2 m = Muzzle();
  const int32_t mx = RoundNearest(m.X), my = RoundNearest(m.Y);
  // On the first beam frame, the control effects and sound fire and the glow shrinks back to
  // normal size.
  if (c == kChargeFrames + 1) {
    SpawnObject(W, "TBoxContrl", {4});
    SpawnObject(W, "TSRControl", {mx, my, BeamHeading});
    W.PlaySoundEffect(sound::kLongBeam, 10, 100);
    glow.SetZoom(1.0f, 1.0f);
  }
  if ((c - kChargeFrames - 1) % 3 == 0 && c <= kBeamEnd) {
    // Segments appear 80 px beyond the muzzle and follow the cannon's current heading.
    const float bx = m.X + 80.0f * CosTable[BeamHeading], by = m.Y + 80.0f * SinTable[BeamHeading];
    SpawnIn<TZBeamPart>(W, bx, by, BeamHeading, 48, true);
  }
  if (c >= kBeamEnd) {
    BeamCount = 0;
    glow.Sprite().Visible = false;
  }
}

void TZako05::AimCannon() {
  TJoint& cannon = *Joints[kCannon];
  const int32_t want = (BeamHeading - 2048) & 4095;  // the cannon's picture points left
  // Rotates by the whole remaining difference, so the cannon matches the heading each frame, and
  // then the glow is moved onto the new muzzle.
  const int32_t d = AngleDiff(cannon.Angle, want);
  if (d != 0) cannon.RotateSelf(d);
  const TVec2 m = Muzzle();
  Joints[kCharge]->MoveTo(m.X, m.Y);
}

// ---- Blade kill ----

void TZako05::OnBladeHit(const TOBJ& Ship) {
  // Takes effect only once HP is already spent and no spin is running. The spin sign depends on
  // whether the ship is above or below, and its size is 4 × Damage. Any beam in progress is
  // cancelled.
  if (HP > 0 || Spinning) return;
  Spinning = true;
  Spin = static_cast<float>((Ship.Y < Y ? 4 : -4) * Ship.Damage);
  const int32_t a = AngleOf(static_cast<float>(Ship.X), static_cast<float>(Ship.Y), static_cast<float>(X),
                            static_cast<float>(Y)) & 4095;
  SpawnObject(W, "TExpSlashed", {X, Y, a});
  Joints[kCharge]->Sprite().Visible = false;
  BeamCount = 0;
}

// The cut gunship spins down; the template defeats it once the spin has stopped.
void TZako05::SpinStep() {
  Joints[0]->RotateRigid(RoundNearest(Spin));
  // A spin of 20 decays to 12, 7.2, 4.32, 2.59, 1.56 and then 0.93, which stops it after six
  // rotations.
  Spin *= 0.6f;
  if (std::fabs(Spin) < 1.0f) Spinning = false;
}

// A large explosion at the given point.
void TZako05::DeathEffect(int32_t AtX, int32_t AtY) { SpawnObject(W, "TExplarge", {AtX, AtY, 1}); }

// Registers the five-argument constructor (X, Y, path, missile set, carrier) for spawning by name.
VL_REGISTER_OBJECT(TZako05, int32_t, int32_t, int32_t, int32_t, bool);
