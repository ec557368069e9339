/*
 * Builds the enemy beams. TZBeam2 is a wide beam held by a carrier that fades in and pulses.
 * TLongBeam, and its TBoss3Beam setting, grows from its root to a set length and then slides along
 * its heading. TFunBeamCore and TTransBeamCore are flying heads that leave sprays of short-lived
 * particles. T8WayBeam, TBeamControl and TBeamRain are sprite-less spawners that fire beams on a
 * schedule and then remove themselves.
 */
#include "enemies/EnemyBeams.h"

#include <algorithm>
#include <cmath>

#include "gfx/Sprite.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"
#include "objects/SoundEffects.h"

using namespace enemyfire;

// ---- Wide beam body ----

TZBeam2::TZBeam2(TOBJList& World, float PX, float PY, int32_t H)
    : TEnemyFire(World, "TZBeam2", ObjKind::EnemyBullet, 1000, PX, PY) {
  Heading = H & 4095;
  PassesThrough = true;
  // The pivot sits at the cell's left end, so zoom stretches the beam out from its root along
  // Heading.
  AddSprite(0, FireSheet(World), shotcells::kBeamSegment, 64, 32, 0.0f, 16.0f, THitRect{0, 10, 64, 12}, 3,
            BulletPriority());
  Joints[0]->SetZoom(4.0f, 4.0f);
  Joints[0]->SetAngle(Heading);
  // Move writes Alpha to component 0, so the beam starts transparent and fades in by 16 per update
  // up to 255.
  Main()->Sprite().SetColorComponent(0, 0);
}

void TZBeam2::Place(float PX, float PY, int32_t H) {
  Heading = H & 4095;
  Main()->MoveTo(PX, PY);
  Main()->SetAngle(Heading);
  ReadPosition();
}

void TZBeam2::Move() {
  TOBJ::Move();
  if (Dead) return;
  // A beam tied to a carrier dies once the carrier is no longer live; a null carrier leaves it
  // free.
  if (!Carrier.IsNull() && !W.ResolveLive(Carrier)) return Kill();
  // Drifts right by ScrollSpeed - 5 per update, standing still at scroll 5.
  Main()->MoveBy(static_cast<float>(W.ScrollSpeed - 5), 0.0f);
  ReadPosition();
  Alpha = std::min(255, Alpha + 16);
  Main()->Sprite().SetColorComponent(static_cast<uint8_t>(Alpha), 0);
  // Pulse flips on every third update, so the width alternates between 4.0 and 3.4.
  if (FrameCount % 3 == 0) Pulse = !Pulse;
  ZoomTurned(*Main(), 4.0f, Pulse ? 3.4f : 4.0f);
  Graze.Tick(*this);
}

// ---- Long beam ----

TLongBeam::TLongBeam(TOBJList& World, float PX, float PY, int32_t H, int32_t S, int32_t L)
    : TLongBeam(World, "TLongBeam", PX, PY, H, S, L, 0.5f) {}

TLongBeam::TLongBeam(TOBJList& World, const char* N, float PX, float PY, int32_t H, int32_t S, int32_t L, float A)
    : TEnemyFire(World, N, ObjKind::EnemyBullet, 1000, PX, PY), Step(S), Length(std::max(1, L)), Across(A) {
  Heading = H & 4095;
  PassesThrough = true;
  AddSprite(0, FireSheet(World), shotcells::kBeamSegment, 64, 32, 0.0f, 16.0f, THitRect{0, 10, 64, 12}, 3,
            BulletPriority());
  Joints[0]->SetZoom(0.01f, Across);
  Joints[0]->SetAngle(Heading);
}

void TLongBeam::Move() {
  TOBJ::Move();
  if (Dead) return;
  ReadPosition();
  // With Step 5 and Length 13, the growth FrameCount * 5 / 32 reaches 13 at frame 84 (13.125);
  // from then the length holds and the beam slides 5 px per update.
  const float grown = static_cast<float>(FrameCount) * static_cast<float>(Step) / 32.0f;
  const bool sliding = grown >= static_cast<float>(Length);
  if (!sliding) {
    ZoomTurned(*Main(), grown, Across);
  } else {
    ZoomTurned(*Main(), static_cast<float>(Length), Across);
    Speed = static_cast<float>(Step);
    Fly();
    ReadPosition();
  }
  Graze.Tick(*this);
  const bool rootGone = X < -100 || X > 740 || Y < -100 || Y > 580;
  // Only a sliding beam dies for its root leaving the 100 px margin; a growing one dies only at
  // kMaxLife.
  if ((sliding && rootGone) || FrameCount >= kMaxLife) Kill();
}

// Step 8 and length 16 reach full length at update 64.
TBoss3Beam::TBoss3Beam(TOBJList& World, float PX, float PY, int32_t H)
    : TLongBeam(World, "TBoss3Beam", PX, PY, H, 8, 16, 1.0f) {}

T8WayBeam::T8WayBeam(TOBJList& World, float PX, float PY, int32_t H) : TOBJ(World), Heading(H & 4095), W(World) {
  Name = "T8WayBeam";
  Kind = ObjKind::Misc;
  X = RoundNearest(PX);
  Y = RoundNearest(PY);
}

void T8WayBeam::Move() {
  if (Dead) return;
  // One beam every 5 updates, each turned 512, an eighth of a 4096-step turn, further, so eight
  // beams close the circle before the spawner removes itself.
  if (FrameCount % 5 == 0 && Fired < 8) {
    const int32_t length = W.Difficulty == 2 ? 23 : W.Difficulty == 3 ? 20 : 13;
    SpawnIn<TLongBeam>(W, static_cast<float>(X), static_cast<float>(Y), Heading + 512 * Fired, 5, length);
    W.PlaySoundEffect(sound::kBeam, 10, 100);
    ++Fired;
  }
  if (Fired >= 8) Kill();
  TOBJ::Move();
}

// ---- Spray beams ----

TFunBeamCore::TFunBeamCore(TOBJList& World, float PX, float PY, int32_t H, int32_t M)
    : TEnemyFire(World, "TFunBeamCore", ObjKind::EnemyBullet, 500, PX, PY), Mode(std::clamp(M, 0, 4)) {
  Heading = H & 4095;
  PassesThrough = true;
  static constexpr float kSpeeds[4] = {20.0f, 7.0f, 12.0f, 30.0f};
  // Mode 4 is the beam rain's mode, with a randomised speed.
  Speed = Mode < 4 ? kSpeeds[Mode] : static_cast<float>(5 + World.Random(4));
  AddSprite(0, FireSheet(World), shotcells::kBeamHead, 32, 32, 16.0f, 16.0f, THitRect{8, 8, 16, 16}, 3,
            BulletPriority());
}

void TFunBeamCore::Move() {
  TOBJ::Move();
  if (Dead) return;
  ReadPosition();
  Fly();
  ReadPosition();
  Graze.Tick(*this);
  // Bursts come every 3 updates in modes 1 and 4 and every 2 otherwise, with 5, 8 or 10 particles
  // by effect level.
  const int32_t every = (Mode == 1 || Mode == 4) ? 3 : 2;
  if (FrameCount % every == 0) {
    static constexpr int32_t kParticles[3] = {5, 8, 10};
    const int32_t n = kParticles[std::clamp(W.Settings.EffectLevel, 0, 2)];
    // Each particle adds its index to the seed, so the particles of one burst differ.
    const uint32_t seed = static_cast<uint32_t>(FrameCount) * 2246822519u + static_cast<uint32_t>(X * 7919 + Y);
    for (int32_t i = 0; i < n; ++i)
      W.Spawn<TFunBeamPart>(static_cast<float>(X), static_cast<float>(Y), Heading, seed + static_cast<uint32_t>(i));
  }
  // On stage index 1 a core below Y 440 splashes at that height and is removed.
  if (W.StageIndex == 1 && Y > 440) {
    SpawnObject(W, "TSplash", {X, 440});
    Kill();
    return;
  }
  if (Outside(kBeam)) Kill();
}

TFunBeamPart::TFunBeamPart(TWorldBase& World, float PX, float PY, int32_t A, uint32_t Seed)
    : TOBJ(World), Angle(A & 4095) {
  Name = "TFunBeamPart";
  Kind = ObjKind::Effect;
  TLookRandom r{Seed * 747796405u + 1u};
  // Particles start up to 40 px behind the core and within 12 px to either side, then drift
  // backward.
  const float back = static_cast<float>(r.Next(40)), side = static_cast<float>(r.Next(24) - 12);
  const int32_t across = (Angle + 1024) & 4095;
  X = RoundNearest(PX - back * CosTable[Angle] + side * CosTable[across]);
  Y = RoundNearest(PY - back * SinTable[Angle] + side * SinTable[across]);
  Speed = 1.0f + static_cast<float>(r.Next(4));
  AddJoint(0, 0, 0, 16, 16, BulletPriority(), 3);
  TSpriteEX& s = Joints[0]->Sprite();
  const auto& c = shotcells::kSmallMagenta;
  s.AddTexture(FireSheet(World), c.x, c.y, c.x + c.w, c.y + c.h);
  s.MovePivot(8.0f, 8.0f);
  Joints[0]->MoveTo(static_cast<float>(X), static_cast<float>(Y));
  const float z = 0.6f + 0.1f * static_cast<float>(r.Next(8));
  Joints[0]->SetZoom(z, z);
}

void TFunBeamPart::Move() {
  TOBJ::Move();
  if (Dead) return;
  Joints[0]->MoveBy(-Speed * CosTable[Angle], -Speed * SinTable[Angle]);
  Alpha -= 24;
  if (Alpha <= 0) return Kill();
  Joints[0]->Sprite().SetColorComponent(static_cast<uint8_t>(Alpha), 0);
}

TBeamControl::TBeamControl(TOBJList& World, float PX, float PY) : TOBJ(World), W(World) {
  Name = "TBeamControl";
  Kind = ObjKind::Misc;
  X = RoundNearest(PX);
  Y = RoundNearest(PY);
}

void TBeamControl::Move() {
  if (Dead) return;
  // Fires at FrameCount 0, 10, 20 and 30 with kHeadings[0..3], all in mode 3 (speed 30); the kill
  // check follows the spawn, so the fourth core still fires at 30.
  if (FrameCount % 10 == 0 && FrameCount / 10 < 4) {
    SpawnIn<TFunBeamCore>(W, static_cast<float>(X), static_cast<float>(Y), kHeadings[FrameCount / 10], 3);
    W.PlaySoundEffect(sound::kBeam, 9, 100);
  }
  if (FrameCount >= 30) Kill();
  TOBJ::Move();
}

TBeamRain::TBeamRain(TOBJList& World, int32_t L) : TOBJ(World), Life(L), W(World) {
  Name = "TBeamRain";
  Kind = ObjKind::Misc;
}

void TBeamRain::Move() {
  if (Dead) return;
  // One core every 12 updates on difficulty 0, 6 on difficulty 2 and 8 otherwise, at an x that is
  // a multiple of 16, entering 32 px above the top at heading 1024.
  const int32_t rate = W.Difficulty == 0 ? 12 : W.Difficulty == 2 ? 6 : 8;
  if (FrameCount % rate == 0) {
    const int32_t x = 16 * W.Random(35);
    SpawnIn<TFunBeamCore>(W, static_cast<float>(x), -32.0f, 1024, 4);
    W.PlaySoundEffect(sound::kBeam, 9, 100);
  }
  TOBJ::Move();
  if (FrameCount >= Life) Kill();
}

// ---- The transformer's beam ----

TTransBeamCore::TTransBeamCore(TOBJList& World, float PX, float PY, int32_t A, int32_t M)
    : TEnemyFire(World, "TTransBeamCore", ObjKind::EnemyBullet, 1000, PX, PY), Mode(M == 1 ? 1 : 0) {
  Heading = A & 4095;
  PassesThrough = true;
  TSpriteEX& s = AddSprite(0, FireSheet(World), shotcells::kBeamSegment, 64, 32, 32.0f, 16.0f,
                           THitRect{16, 8, 32, 16}, 3, BulletPriority());
  s.Visible = false;
  Joints[0]->SetAngle(Heading);
}

void TTransBeamCore::Move() {
  TOBJ::Move();
  if (Dead) return;
  ReadPosition();
  // The invisible core carries only the hit box and flies at the scroll speed plus 35 in mode 0,
  // or plus 7 in mode 1.
  Speed = static_cast<float>(W.ScrollSpeed + (Mode == 0 ? 35 : 7));
  Fly();
  ReadPosition();
  Graze.Tick(*this);
  if (FrameCount % (Mode == 0 ? 2 : 3) == 0) Spray();
  if (Outside(kBeam)) Kill();
}

void TTransBeamCore::Spray() {
  const int32_t n = kSegments[Mode][std::clamp(W.Settings.EffectLevel, 0, 2)];
  const int32_t across = (Heading + 1024) & 4095;
  for (int32_t i = 0; i < n; ++i) {
    // Later particles sit further ahead, in a narrower band, and are smaller but longer-lived:
    // particle 0 gets band 40, zoom 2.3, life 7; particle 10 gets band 20, zoom 1.6, life 27.
    const int32_t ahead = 32 + 2 * i + W.Random(64);
    const int32_t band = std::max(0, 40 - 2 * i);
    const int32_t side = W.Random(band) - band / 2;
    const int32_t speed = 1 + W.Random(5);
    const float x = static_cast<float>(X) + static_cast<float>(ahead) * CosTable[Heading] +
                    static_cast<float>(side) * CosTable[across];
    const float y = static_cast<float>(Y) + static_cast<float>(ahead) * SinTable[Heading] +
                    static_cast<float>(side) * SinTable[across];
    W.Spawn<TTransBeamPart>(x, y, Heading, static_cast<float>(speed), 2.3f - 0.07f * static_cast<float>(i), 7 + 2 * i);
  }
}

TTransBeamPart::TTransBeamPart(TWorldBase& World, float PX, float PY, int32_t A, float S, float Z, int32_t L)
    : TOBJ(World), Angle(A & 4095), Life(L), Speed(S), Zoom(Z) {
  Name = "TTransBeamPart";
  Kind = ObjKind::Effect;
  X = RoundNearest(PX);
  Y = RoundNearest(PY);
  AddJoint(0, 0, 0, 20, 20, BulletPriority(), 3);
  TSpriteEX& s = Joints[0]->Sprite();
  const auto& c = shotcells::kRoundMagenta;
  s.AddTexture(FireSheet(World), c.x, c.y, c.x + c.w, c.y + c.h);
  s.MovePivot(10.0f, 10.0f);
  Joints[0]->MoveTo(PX, PY);
  Joints[0]->SetZoom(2.0f * Zoom, Zoom);
  Joints[0]->SetAngle(Angle);
}

void TTransBeamPart::Move() {
  TOBJ::Move();
  if (Dead) return;
  Joints[0]->MoveBy(Speed * CosTable[Angle], Speed * SinTable[Angle]);
  X = RoundNearest(Joints[0]->Sprite().PivotX);
  Y = RoundNearest(Joints[0]->Sprite().PivotY);
  // Each update Alpha drops by 4 and the zoom by 5 %, keeping the sprite twice as long as it is
  // wide.
  Alpha -= 4;
  Zoom *= 0.95f;
  Joints[0]->Sprite().SetColorComponent(static_cast<uint8_t>(std::max(0, Alpha)), 0);
  ZoomTurned(*Joints[0], 2.0f * Zoom, Zoom);
  if (FrameCount >= Life || X < -70 || X > 710 || Y < -70 || Y > 550) Kill();
}

// Each class is registered with the argument types its constructor takes after the world, so the
// object factory can spawn it.
VL_REGISTER_OBJECT(TZBeam2, float, float, int32_t);
VL_REGISTER_OBJECT(TLongBeam, float, float, int32_t, int32_t, int32_t);
VL_REGISTER_OBJECT(T8WayBeam, float, float, int32_t);
VL_REGISTER_OBJECT(TFunBeamCore, float, float, int32_t, int32_t);
VL_REGISTER_OBJECT(TBeamControl, float, float);
VL_REGISTER_OBJECT(TBeamRain, int32_t);
VL_REGISTER_OBJECT(TTransBeamCore, float, float, int32_t, int32_t);
VL_REGISTER_OBJECT(TBoss3Beam, float, float, int32_t);
