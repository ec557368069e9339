/*
 * Implements the single enemy bullets: TShotBase runs one fixed update for every bullet (steer,
 * turn the picture, fly, flicker, graze, delayed collision, visibility, a per-kind hook, then the
 * life and bounds checks), and each subclass tunes it through fields set in its constructor and
 * the Steer and OnFrame hooks. TSpreadBeam2 is an emitter that spawns TSpreadBeam fans.
 * TZ05Missile homes with a loosening turn and keeps a chain of TSmoke puffs linked by handles from
 * its Tail. TZBeamPart segments fly straight at a fixed speed. The registrations at the end let
 * each type be spawned by name with the listed argument types.
 */
#include "enemies/EnemyShots.h"

#include <algorithm>
#include <cmath>

#include "gfx/Sprite.h"
#include "player/Missile.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"
#include "objects/SoundEffects.h"

using namespace enemyfire;

// ---- The bullet template ----

TShotBase::TShotBase(TOBJList& World, const char* N, int32_t D, float PX, float PY, int32_t H, float S, float Dr)
    : TEnemyFire(World, N, ObjKind::EnemyBullet, D, PX, PY) {
  // Masking keeps the heading in 0..4095 so it can index the angle tables; -160 becomes 3936.
  Heading = H & 4095;
  Speed = S;
  Drift = Dr;
}

void TShotBase::BuildLongShot(const shiprig::Rect& Cell) {
  AddSprite(0, FireSheet(World), Cell, 64, 32, 44.0f, 16.0f, THitRect{36, 10, 16, 12}, 1, BulletPriority());
  // ScaleY is derived from ScaleX, so a subclass that scales the shot must set ScaleX before
  // calling this, as TBoss3Shot does.
  ScaleY = 3.0f * ScaleX;
  PulseLow = 0.7f;
  // Zoom and angle are set once here; Move updates the angle only while TurnsWithHeading holds.
  Joints[0]->SetZoom(ScaleX, ScaleY);
  Joints[0]->SetAngle(Heading);
}

void TShotBase::BuildRoundShot(const shiprig::Rect& Cell, bool Large) {
  // The 64 x 64 sprite's box is taken about its middle: x 26..36, y 28..36 is (-6..4, -4..4).
  const THitRect box = Large ? THitRect{8, 8, 16, 16} : THitRect{10, 12, 10, 8};
  AddSprite(0, FireSheet(World), Cell, 32, 32, 16.0f, 16.0f, box, 1, BulletPriority());
  // Round bullets keep a fixed orientation, so Move never turns their picture.
  TurnsWithHeading = false;
  Joints[0]->SetZoom(ScaleX, ScaleY);
}

void TShotBase::Move() {
  TOBJ::Move();
  // Stop if the base update killed the object or no sprite was ever built.
  if (Dead || !Main()) return;
  // The position is read before Steer so that homing aims from this update's coordinates.
  ReadPosition();
  Steer();
  if (TurnsWithHeading) Main()->SetAngle(Heading & 4095);
  Fly();
  PulseStep(PulseLow, ScaleX, ScaleY);
  Graze.Tick(*this);
  // HitDelay 0 leaves collision as the constructor set it; TZ01Shot4 and TBoss3Shot switch hits
  // off and rely on this line to turn them on.
  if (HitDelay > 0 && FrameCount >= HitDelay) EnableHits(true);
  // Visibility is recomputed each update, so a bullet hidden in its constructor stays hidden until
  // FrameCount reaches HiddenFrames.
  Main()->Sprite().Visible = FrameCount >= HiddenFrames;
  OnFrame();
  // Life 0 means no timeout; a timed-out bullet leaves a TFCircle flash, and the return skips the
  // bounds check on a dead object.
  if (Life > 0 && FrameCount >= Life) {
    SpawnObject(W, "TFCircle", {X, Y, 1});
    Kill();
    return;
  }
  if (Outside(Bounds)) Kill();
}

// ---- Single bullets ----

TZ01Shot::TZ01Shot(TOBJList& World, float PX, float PY) : TShotBase(World, "TZ01Shot", 250, PX, PY, 0, 4.0f, 0.0f) {
  // The aim is taken once here; Steer is not overridden, so the shot never turns afterward.
  Heading = AimAngle(X, Y, World.PlayerX, World.PlayerY);
  // Stages 2 and 3 use orange, any other stage magenta; difficulty 3 takes the large 16 x 16 box.
  const bool lateStages = World.StageIndex == 2 || World.StageIndex == 3;
  BuildRoundShot(lateStages ? shotcells::kRoundOrange : shotcells::kRoundMagenta, World.Difficulty == 3);
}

TZ01Shot2::TZ01Shot2(TOBJList& World, float PX, float PY, int32_t H, float S, float Dr)
    : TZ01Shot2(World, "TZ01Shot2", 250, PX, PY, H, S, Dr) {}

TZ01Shot2::TZ01Shot2(TOBJList& World, const char* N, int32_t D, float PX, float PY, int32_t H, float S, float Dr)
    : TShotBase(World, N, D, PX, PY, H, S, Dr) {
  BuildRoundShot(shotcells::kRoundRed, false);
}

void TZ01Shot2::OnFrame() {
  // This runs only on the update where FrameCount equals 30, so the depth changes once.
  if (FrameCount == 30) Main()->Sprite().Depth = static_cast<uint16_t>(Main()->Sprite().Depth - 150);
}

TZ01Shot3::TZ01Shot3(TOBJList& World, float PX, float PY, int32_t H, float S, int32_t D, float Dr, float Scale)
    : TZ01Shot2(World, "TZ01Shot3", D, PX, PY, H, S, Dr) {
  // The base constructor built the sprite at zoom 1, so the chosen scale is applied again here.
  ScaleX = ScaleY = Scale;
  HiddenFrames = 2;
  Main()->SetZoom(ScaleX, ScaleY);
  Main()->Sprite().Visible = false;
}

TZ01Shot4::TZ01Shot4(TOBJList& World, float PX, float PY, int32_t H, float S, float Dr, int32_t Colour, int32_t D)
    : TShotBase(World, "TZ01Shot4", D, PX, PY, H, S, Dr) {
  Bounds = kWide;
  HitDelay = 3;
  BuildLongShot(ShotCell(Colour, World.StageIndex));
  // The collision box is switched off after the sprite exists; Move turns it on once FrameCount
  // reaches HitDelay.
  EnableHits(false);
}

TBoss3Shot::TBoss3Shot(TOBJList& World, float PX, float PY, int32_t H, float S, int32_t D, float Scale, int32_t M)
    : TShotBase(World, "TBoss3Shot", D, PX, PY, H, S, 0.0f), Mode(M) {
  HitDelay = 3;
  // A scale of zero or less falls back to 1, and it must be set before BuildLongShot derives
  // ScaleY from it.
  ScaleX = Scale > 0.0f ? Scale : 1.0f;
  BuildLongShot(ShotCell(M == 1 ? 3 : 0, World.StageIndex));
  EnableHits(false);
}

void TBoss3Shot::Steer() {
  // Only Mode 1 steers, and only up to kSteerFrames; each step turns by a sixteenth of the
  // remaining difference.
  if (Mode != 1 || FrameCount > kSteerFrames) return;
  Heading = TurnToward(Heading, AimAngle(X, Y, W.PlayerX, W.PlayerY), kSteerDivisor);
}

TBossShot0::TBossShot0(TOBJList& World, float PX, float PY, int32_t H, float S)
    : TShotBase(World, "TBossShot0", 500, PX, PY, H, S, 0.0f) {
  Bounds = kBossShot;
  Life = 0;
  BuildLongShot(shotcells::kShotOrange);
}

TSlowBeam::TSlowBeam(TOBJList& World, float PX, float PY, int32_t H, float S, float Scale, int32_t L)
    : TShotBase(World, "TSlowBeam", 500, PX, PY, H, S, 0.0f) {
  Life = L;
  ScaleX = ScaleY = Scale;
  AddSprite(0, FireSheet(World), shotcells::kBigMagenta, 64, 64, 32.0f, 32.0f, THitRect{16, 16, 32, 32}, 1,
            BulletPriority());
  TurnsWithHeading = false;
  Main()->SetZoom(ScaleX, ScaleY);
}

void TSlowBeam::OnFrame() {
  // The large shot flickers as a whole, not only along its flight.
  const float z = (Pulse ? PulseLow : 1.0f) * ScaleX;
  Main()->SetZoom(z, z);
  // Any slow beam still alive is removed as soon as the stage is cleared.
  if (W.StageCleared) Kill();
}

TSpreadBeam::TSpreadBeam(TOBJList& World, float PX, float PY, int32_t H, float S)
    : TShotBase(World, "TSpreadBeam", 500, PX, PY, H, S, 0.0f) {
  AddSprite(0, FireSheet(World), shotcells::kLongMagenta, 64, 32, 32.0f, 16.0f, THitRect{12, 11, 40, 10}, 1,
            BulletPriority());
  PulseLow = 0.8f;
  Main()->SetAngle(Heading);
}

TSpreadBeam2::TSpreadBeam2(TOBJList& World, float PX, float PY, int32_t H, int32_t V)
    : TOBJ(World), Heading(H & 4095), Volleys(V), W(World) {
  Name = "TSpreadBeam2";
  Kind = ObjKind::Effect;
  X = RoundNearest(PX);
  Y = RoundNearest(PY);
}

void TSpreadBeam2::Move() {
  if (Dead) return;
  // Difficulty 0 gives 8, difficulty 2 gives 4, and every other value gives 6.
  const int32_t rate = W.Difficulty == 0 ? 8 : W.Difficulty == 2 ? 4 : 6;
  if (FrameCount % rate == 0 && Fired < Volleys) {
    for (int32_t a : kFan)
      SpawnIn<TSpreadBeam>(W, static_cast<float>(X), static_cast<float>(Y), Heading + a, kSpeed);
    W.PlaySoundEffect(sound::kBeam, 9, 100);
    ++Fired;
  }
  // The emitter dies in the same update as its last volley; TOBJ::Move still runs afterward.
  if (Fired >= Volleys) Kill();
  TOBJ::Move();
}

// ---- Enemy missile ----

TZ05Missile::TZ05Missile(TOBJList& World, float PX, float PY, int32_t LaunchIndex)
    : TEnemyFire(World, "TZ05Missile", ObjKind::EnemyMissile, 300, PX, PY) {
  Id = World.EnemySerial++;  // an id no lock slot ever holds
  HP = 1;
  MaxHP = LockReserve = 0;
  // Table entries are multiplied by 5 and wrapped: index 0 gives -500, which becomes 3596.
  Heading = (5 * kLaunch[LaunchIndex & 7]) & 4095;
  AddSprite(0, FireSheet(World), shotcells::kLongOrange, 64, 32, 32.0f, 16.0f, THitRect{8, 8, 48, 16}, 1,
            BulletPriority());
  Joints[0]->SetZoom(0.5f, 0.5f);
  Joints[0]->SetAngle(Heading);
}

void TZ05Missile::Move() {
  if (Dead) return TOBJ::Move();
  const int32_t f = FrameCount;
  ReadPosition();
  const int32_t target = AimAngle(X, Y, W.PlayerX, W.PlayerY);
  int32_t divisor;
  // The divisor grows, so turning weakens over time: at difficulty 3 it is 5 until frame 19, then
  // 3f - 55 (5 at f 20, 35 at f 30); otherwise 10, then f - 10 (10 at f 20). Neither branch can
  // reach zero.
  if (W.Difficulty == 3)
    divisor = f < 20 ? 5 : 3 * f - 55;
  else
    divisor = f < 20 ? 10 : f - 10;
  Heading = TurnToward(Heading, target, divisor);
  // Integer division raises the speed by 1 every 5 updates: 5 for frames 0..4, 6 for frames 5..9.
  Speed = static_cast<float>(f / 5 + 5);
  Joints[0]->SetAngle(Heading);
  Fly();
  // The position is read again after flying so that the trail and graze use the new place.
  ReadPosition();
  Trail();
  Graze.Tick(*this);
  if (Outside(kBeam)) Kill();
  TOBJ::Move();
}

void TZ05Missile::Trail() {
  const uint32_t seed = static_cast<uint32_t>(Id) * 2654435761u + static_cast<uint32_t>(FrameCount);
  auto* older = dynamic_cast<TSmoke*>(W.Resolve(Tail));
  // The puff is placed 12 pixels behind the nose and faces backward, half a turn (2048) from the
  // heading.
  const int32_t bx = X - RoundNearest(CosTable[Heading] * 12.0f), by = Y - RoundNearest(SinTable[Heading] * 12.0f);
  TSmoke* puff = SpawnIn<TSmoke>(W, bx, by, (Heading + 2048) & 4095, older ? Tail : ObjectHandle{}, seed);
  // Tail always names the newest puff; each older puff gets a Newer link, and Kill walks back
  // through Older.
  if (older) older->Newer = puff->Handle();
  Tail = puff->Handle();
}

void TZ05Missile::Burst() {
  SpawnObject(W, "TExpSmall", {X, Y, 0});
  Kill();
}

void TZ05Missile::Hit(TOBJ& Other) {
  if (Dead) return;
  // Any player shot destroys the missile outright.
  if (Other.Kind == ObjKind::PlayerShot) return Burst();
  if (Other.Kind != ObjKind::Player) return;
  Graze.Touch(W, *this, Other);
  // The missile bursts on a blade hit or a touch on the ship's body joint; other touches only pay
  // the graze.
  if (TakeBladeHit(*this, Other) || Other.Touched[shiprig::kBodyJoint]) Burst();
}

void TZ05Missile::Kill() {
  // The Dead check stops the trail from being walked twice.
  if (Dead) return;
  ObjectHandle h = Tail;
  // The walk ends at the first handle that no longer resolves to a TSmoke; the counter caps it at
  // 4096 steps.
  for (int guard = 0; guard < 4096; ++guard) {  // a trail is never longer than the missile's life
    auto* puff = dynamic_cast<TSmoke*>(W.Resolve(h));
    if (!puff) break;
    puff->Fading = true;
    h = puff->Older;
  }
  TOBJ::Kill();
}

// ---- Beam segments ----

TZBeamPart::TZBeamPart(TOBJList& World, float PX, float PY, int32_t H, int32_t Wd, bool S)
    : TZBeamPart(World, "TZBeamPart", PX, PY, H, Wd, S, 0.0f) {}

TZBeamPart::TZBeamPart(TOBJList& World, const char* N, float PX, float PY, int32_t H, int32_t Wd, bool S, float Dr)
    : TEnemyFire(World, N, ObjKind::EnemyBullet, 1000, PX, PY), Width(Wd), Solid(S) {
  Heading = H & 4095;
  Speed = 30.0f;
  Drift = Dr;
  PassesThrough = true;
  // Segments leave an emitter every third update, 90 pixels apart: each picture is drawn 96
  // long so that they join into one beam; the collision band is the middle half of its width.
  const THitRect box = S ? THitRect{0, 8, 64, 16} : THitRect{};
  AddSprite(0, FireSheet(World), shotcells::kBeamSegment, 64, 32, 32.0f, 16.0f, box, 3, BulletPriority());
  // Across, the zoom is Width / 32 with a floor of 1: Width 16 gives 0.5, while 0 or less gives
  // 1/32.
  Joints[0]->SetZoom(1.5f, static_cast<float>(std::max(1, Wd)) / 32.0f);
  Joints[0]->SetAngle(Heading);
}

void TZBeamPart::Move() {
  // The base update runs first here, whereas TZ05Missile runs it last.
  TOBJ::Move();
  if (Dead) return;
  ReadPosition();
  Fly();
  ReadPosition();
  Graze.Tick(*this);
  if (Outside(kBeam)) Kill();
}

TZBeamPart2::TZBeamPart2(TOBJList& World, float PX, float PY, int32_t H, int32_t Wd, bool S, float Dr)
    : TZBeamPart(World, "TZBeamPart2", PX, PY, H, Wd, S, Dr) {}

// Each argument list must match the public constructor's parameters after the world, in order.
VL_REGISTER_OBJECT(TZ01Shot, float, float);
VL_REGISTER_OBJECT(TZ01Shot2, float, float, int32_t, float, float);
VL_REGISTER_OBJECT(TZ01Shot3, float, float, int32_t, float, int32_t, float, float);
VL_REGISTER_OBJECT(TZ01Shot4, float, float, int32_t, float, float, int32_t, int32_t);
VL_REGISTER_OBJECT(TBoss3Shot, float, float, int32_t, float, int32_t, float, int32_t);
VL_REGISTER_OBJECT(TBossShot0, float, float, int32_t, float);
VL_REGISTER_OBJECT(TSlowBeam, float, float, int32_t, float, float, int32_t);
VL_REGISTER_OBJECT(TSpreadBeam, float, float, int32_t, float);
VL_REGISTER_OBJECT(TSpreadBeam2, float, float, int32_t, int32_t);
VL_REGISTER_OBJECT(TZ05Missile, float, float, int32_t);
VL_REGISTER_OBJECT(TZBeamPart, float, float, int32_t, int32_t, bool);
VL_REGISTER_OBJECT(TZBeamPart2, float, float, int32_t, int32_t, bool, float);
