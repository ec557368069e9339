/*
 * Homing fire built on the shot and laser bases. THoming only overrides Steer. Each update the
 * cores re-aim with TurnToward or TurnTowardCeil, turn the main joint, Fly, and then ReadPosition.
 * TZakoHomingCore holds a lock marker and a THomingTrace by handle; on arrival it releases energy
 * balls and the trace, and it dies once the trace reports Finished. Its Kill also removes the
 * marker and releases the trace. TZakoHomingCore2 likewise releases its trace when killed, and
 * TEnergyBallBurst spreads TEnergyBall spawns over time.
 */
#include "enemies/EnemyHoming.h"

#include <algorithm>
#include <cmath>

#include "enemies/EnemyTraces.h"
#include "gfx/Sprite.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"

using namespace enemyfire;

namespace {

float Dist(float ax, float ay, float bx, float by) {
  const float dx = bx - ax, dy = by - ay;
  return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

// ---- Homing bullet ----

THoming::THoming(TOBJList& World, float PX, float PY, int32_t H, float S)
    : TShotBase(World, "THoming", 500, PX, PY, H, S, 0.0f) {
  Life = 0;
  BuildRoundShot(shotcells::kRoundOrange, false);
}

void THoming::Steer() {
  const int32_t f = FrameCount - 1;  // the frame before this update's count
  const int32_t aim = AimAngle(X, Y, W.PlayerX, W.PlayerY);
  // Frames 0..39 turn a tenth of the way and frame 40 snaps onto the player. After that the
  // divisor f - 40 grows: f 41 turns the full difference, f 50 a tenth and f 140 a hundredth, so
  // the homing fades out.
  if (f < 40)
    Heading = TurnToward(Heading, aim, 10);
  else if (f == 40)
    Heading = aim;
  else
    Heading = TurnToward(Heading, aim, f - 40);
}

// ---- Homing core ----

TZakoHomingCore::TZakoHomingCore(TOBJList& World, float PX, float PY, int32_t H, int32_t S, float TX, float TY)
    : TEnemyFire(World, "TZakoHomingCore", ObjKind::EnemyBullet, 0, PX, PY), Size(std::max(1, S)), TargetX(TX),
      TargetY(TY) {
  Heading = H & 4095;
  PassesThrough = true;
  AddSprite(0, FireSheet(World), shotcells::kHomingCore, 32, 32, 16.0f, 16.0f, THitRect{}, 3, BulletPriority());
  // The marker and the trace are kept as handles and looked up with Resolve each time they are
  // needed.
  Marker = SpawnObject(World, "TEnemyLockMarker", {RoundNearest(TX), RoundNearest(TY), static_cast<float>(Size) * 0.33f})
               ->Handle();
  Trace = SpawnIn<THomingTrace>(World, Handle(), Size * 16, static_cast<float>(Size * 8 + 4))->Handle();
}

void TZakoHomingCore::Move() {
  TOBJ::Move();
  if (Dead) return;
  const int32_t n = FrameCount - 1;
  ReadPosition();
  const float px = Main()->Sprite().PivotX, py = Main()->Sprite().PivotY;
  // Homes while farther than 48 pixels from the target or during the first 30 updates, so a core
  // spawned on its target still flies for 30 updates.
  if (!Burst && (Dist(px, py, TargetX, TargetY) > 48.0f || n < 30)) {
    const int32_t aim = AimAngle(px, py, TargetX, TargetY);
    // Divisor 20 gives gentle turns for the first 20 updates; after that, divisor 2 turns half the
    // difference plus one step.
    Heading = TurnTowardCeil(Heading, aim, n < 20 ? 20.0L : 2.0L);
    const int32_t s10 = 10 * Size;
    // Speed falls by 2 per update to a minimum of 2 and then rises by 2. With Size 1 (s10 = 10)
    // the threshold is 15: n 0 gives 32, n 15 gives 2 and n 16 gives 4.
    Speed = static_cast<float>(n > (s10 + 20) / 2 ? 2 * n - s10 - 18 : s10 - 2 * n + 22);
    Main()->SetAngle(Heading);
    Fly();
    ReadPosition();
  } else if (!Burst) {
    ++CloseFrames;
    if (TOBJ* m = W.Resolve(Marker)) m->Kill();
    Main()->MoveTo(TargetX, TargetY);
    ReadPosition();
    // When Difficulty is 3 or Size is 3, the core waits 5 close updates before bursting; otherwise
    // it bursts on its first close update.
    const bool late = W.Difficulty == 3 || Size == 3;
    if (!late || CloseFrames >= 5) Release();
  }
  const TOBJ* trace = W.ResolveLive(Trace);
  // The core outlives its own burst until the trace reports Finished or has gone, so the ribbon is
  // not cut short; 300 updates is the upper limit.
  if ((Burst && (!trace || static_cast<const THomingTrace*>(trace)->Finished())) || FrameCount >= 300) Kill();
}

void TZakoHomingCore::Release() {
  Burst = true;
  Main()->Sprite().Visible = false;
  // Ordinary case: a centre ball of scale 1.5 and a ring at radius 40 and scale 0.75, all living
  // Size x 240 updates. Otherwise the balls scale with Size and live Size x 40 updates; Size 3
  // gives radius 72 and scale 1.5.
  if (W.Difficulty != 3 && Size != 3) {
    SpawnIn<TEnergyBall>(W, TargetX, TargetY, 1.5f, Size * 240);
    Ring(40.0f, 0.75f, Size * 240);
  } else {
    SpawnIn<TEnergyBall>(W, TargetX, TargetY, static_cast<float>(Size), Size * 40);
    Ring(24.0f * static_cast<float>(Size), static_cast<float>(Size) / 2.0f, Size * 40);
  }
  if (auto* t = dynamic_cast<THomingTrace*>(W.Resolve(Trace))) t->Release();
}

void TZakoHomingCore::Ring(float Radius, float Scale, int32_t Life) {
  for (int32_t k = 0; k < kRingBalls; ++k) {
    // k x 4096 / 6 spaces the balls at 0, 682, 1365, 2048, 2730 and 3413.
    const int32_t a = (k * 4096 / kRingBalls) & 4095;
    SpawnIn<TEnergyBall>(W, TargetX + Radius * CosTable[a], TargetY + Radius * SinTable[a], Scale, Life);
  }
}

void TZakoHomingCore::Kill() {
  // The Dead check means a repeated Kill does not touch the marker or the trace again.
  if (Dead) return;
  if (TOBJ* m = W.Resolve(Marker)) m->Kill();
  if (auto* t = dynamic_cast<THomingTrace*>(W.Resolve(Trace))) t->Release();
  TOBJ::Kill();
}

// ---- Ribbon-trailed homing bullet ----

TZakoHomingCore2::TZakoHomingCore2(TOBJList& World, float PX, float PY, int32_t H, int32_t S)
    : TEnemyFire(World, "TZakoHomingCore2", ObjKind::EnemyBullet, 500, PX, PY), Size(std::max(0, S)) {
  Heading = H & 4095;
  AddSprite(0, FireSheet(World), shotcells::kHomingCore, 32, 32, 16.0f, 16.0f, THitRect{10, 10, 12, 12}, 1,
            BulletPriority());
  Trace = SpawnIn<THomingTrace2>(World, Handle(), 24, 10.0f)->Handle();
}

void TZakoHomingCore2::Move() {
  TOBJ::Move();
  if (Dead) return;
  const int32_t f = FrameCount - 1;
  ReadPosition();
  const int32_t aim = AimAngle(X, Y, W.PlayerX, W.PlayerY);
  // With Size 0 the divisor is 5 up to f 19, 15 at f 20 and 25 at f 40, so the bullet turns more
  // lazily as it ages.
  const long double div = f < 20 ? Size + 5 : Size + f / 2 + 5;
  Heading = TurnTowardCeil(Heading, aim, div);
  // Starts at Size + 20 and slows by 1 per update to Size + 6 at f 14, then holds at Size + 5.
  Speed = static_cast<float>(f < 15 ? Size - f + 20 : Size + 5);
  Main()->SetAngle(Heading);
  Fly();
  // Adds ScrollSpeed - 5 in X on top of the flight each update.
  Main()->MoveBy(static_cast<float>(W.ScrollSpeed - 5), 0.0f);
  ReadPosition();
  if (FrameCount % 4 == 0) Pulse = !Pulse;
  enemyfire::ZoomTurned(*Main(), Pulse ? 0.8f : 1.0f, Pulse ? 0.8f : 1.0f);
  Graze.Tick(*this);
  if (X < -64 || X > 704 || Y < -64 || Y > 544 || FrameCount >= kMaxLife) Kill();
}

void TZakoHomingCore2::Kill() {
  if (Dead) return;
  if (auto* t = dynamic_cast<THomingTrace*>(W.Resolve(Trace))) t->Release();
  TOBJ::Kill();
}

// ---- Laser-trailed homing bullet ----

TZakoHomingCore3::TZakoHomingCore3(TOBJList& World, float PX, float PY, int32_t H, float S, float Scale)
    : TProxyLaser(World, "TZakoHomingCore3", ObjKind::EnemyBullet, 500, PX, PY) {
  Heading = H & 4095;
  Speed = S;
  const float scale = Scale > 0.0f ? Scale : 1.0f;
  AddSprite(0, FireSheet(World), shotcells::kHomingCore, 32, 32, 16.0f, 16.0f, THitRect{}, 3, BulletPriority());
  Joints[0]->SetZoom(scale, scale);
  // The trail width and proxy size follow the scale: at scale 1 the width is 12 with 16-pixel
  // proxies.
  BuildLine(kPoints, 12.0f * scale, 3, RoundNearest(16.0f * scale));
}

void TZakoHomingCore3::Move() {
  TOBJ::Move();
  if (Dead) return;
  const int32_t f = FrameCount - 1;
  ReadPosition();
  // The divisor f / 2 + 8 grows by one every two updates, so turning weakens over time while Speed
  // keeps rising by kAcceleration.
  Heading = TurnTowardCeil(Heading, AimAngle(X, Y, W.PlayerX, W.PlayerY), f / 2 + 8);
  Speed += kAcceleration;
  Main()->SetAngle(Heading);
  DragTrail(kMaxLife);
}

// ---- Energy balls ----

TEnergyBall::TEnergyBall(TOBJList& World, float PX, float PY, float S, int32_t L)
    : TEnemyFire(World, "TEnergyBall", ObjKind::EnemyBullet, 500, PX, PY), Scale(S > 0.0f ? S : 1.0f),
      Life(World.Difficulty == 2 ? L + L / 2 : L), Growing(World.Difficulty == 3) {
  PassesThrough = true;
  // A growing ball starts at zoom 0.1 with hits off; otherwise it starts at full Scale and
  // collides at once. Difficulty 2 has already stretched Life by half, so 240 becomes 360.
  Current = Growing ? 0.1f : Scale;
  AddSprite(0, FireSheet(World), shotcells::kBigMagenta, 64, 64, 32.0f, 32.0f, THitRect{14, 14, 36, 36}, 3,
            BulletPriority());
  Joints[0]->SetZoom(Current, Current);
  EnableHits(!Growing);
}

void TEnergyBall::Move() {
  TOBJ::Move();
  if (Dead) return;
  ReadPosition();
  Graze.Tick(*this);
  if (FrameCount > Life) {
    // Hits are switched off only on the first ending update; Ending stays set from then on.
    if (!Ending) EnableHits(false);
    Ending = true;
    Current *= 0.9f;
    Alpha -= 16;
    Main()->Sprite().SetColorComponent(static_cast<uint8_t>(std::max(0, Alpha)), 0);
    Main()->SetZoom(Current, Current);
    // Shrinking by 0.9 per update from 1.0 reaches 0.1 after 22 updates (0.9^22 is about 0.098).
    // By then Alpha has passed zero and is clamped.
    if (Current <= 0.1f) Kill();
    return;
  }
  if (Growing) {
    // Growth by 1.1 takes 25 updates from 0.1 to scale 1 (1.1^25 is about 10.8); the min keeps the
    // zoom from overshooting Scale.
    Current = std::min(Scale, Current * 1.1f);
    if (Current >= Scale) {
      Growing = false;
      EnableHits(true);
    }
  } else {
    if (FrameCount % 4 == 0) Pulse = !Pulse;
    Current = Pulse ? 0.9f * Scale : Scale;
  }
  Main()->SetZoom(Current, Current);
}

TEnergyBallBurst::TEnergyBallBurst(TOBJList& World, float PX, float PY, float S, int32_t L, int32_t C)
    : TOBJ(World), Scale(S), Life(L), Count(C), W(World) {
  Name = "TEnergyBallBurst";
  Kind = ObjKind::Effect;
  X = RoundNearest(PX);
  Y = RoundNearest(PY);
}

void TEnergyBallBurst::Move() {
  if (Dead) return;
  if (FrameCount % 5 == 0 && Released < Count) {
    const int32_t ox = W.Random(63) - 32;
    const int32_t oy = W.Random(63) - 32;
    SpawnIn<TEnergyBall>(W, static_cast<float>(X) + static_cast<float>(ox) * Scale,
                         static_cast<float>(Y) + static_cast<float>(oy) * Scale, Scale, Life);
    ++Released;
  }
  // With Count 0 or below, nothing is released and the burst dies on its first update.
  if (Released >= Count) Kill();
  TOBJ::Move();
}

VL_REGISTER_OBJECT(THoming, float, float, int32_t, float);
VL_REGISTER_OBJECT(TZakoHomingCore, float, float, int32_t, int32_t, float, float);
VL_REGISTER_OBJECT(TZakoHomingCore2, float, float, int32_t, int32_t);
VL_REGISTER_OBJECT(TZakoHomingCore3, float, float, int32_t, float, float);
VL_REGISTER_OBJECT(TEnergyBall, float, float, float, int32_t);
VL_REGISTER_OBJECT(TEnergyBallBurst, float, float, float, int32_t, int32_t);
