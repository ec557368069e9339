#include "world/WorldStandIns.h"

#include <algorithm>

#include "effects/ShipEffects.h"
#include "input/Inputs.h"
#include "player/RifleShip.h"
#include "player/BladeShip.h"
#include "player/ShipState.h"
#include "world/World.h"

namespace {

// Appends a w by h joint after the existing ones; with hits, its sprite also gets one hit area
// from (0, 0) to (w, h) and takes part in hit tests.
void AddBoxJoint(TOBJ& o, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t priority, bool hits) {
  o.AddJoint(o.JointCount, x, y, w, h, priority, 1);
  if (!hits) return;
  // The joint just added is read back as the last one, at index JointCount - 1.
  TSpriteEX& s = o.Joints[static_cast<size_t>(o.JointCount - 1)]->Sprite();
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  s.AddHitArea({0, 0}, {fw, 0}, {fw, fh}, {0, fh}, 1);
  s.HitEnabled = true;
}

// Position of the main joint's pivot, rounded to whole pixels.
void ReadBack(TOBJ& o) {
  const TSpriteEX& s = o.Joints[0]->Sprite();
  o.X = RoundNearest(s.PivotX);
  o.Y = RoundNearest(s.PivotY);
}

}  // namespace

// ---- IWorldObjects defaults and the sandbox flow ----

void IWorldObjects::AddGlyph(TOBJList& world, int32_t glyph, int32_t style, int32_t x, int32_t y, int32_t anchorX,
                             int32_t anchorY) {
  // The anchor is subtracted, so (x, y) is where the anchor point lands; e.g. x 100 with anchorX 8
  // puts the cell's left edge at 92.
  world.Spawn<TGlyphStandIn>(glyph, style, x - anchorX, y - anchorY);
}

void IWorldObjects::AddLayerMarker(TOBJList& world, uint16_t priority) { world.Spawn<TLayerMarker>(priority); }

void IWorldObjects::AddLockMarker(TOBJList& world, int32_t slot) { world.Spawn<TMarker>(slot); }

void IWorldObjects::AddGrazeSpark(TOBJList& world, int32_t x, int32_t y, int32_t angle) {
  world.Spawn<TFF>(x, y, angle);
}

std::unique_ptr<IShipStatus> MakeShipStatus() { return std::make_unique<TShipStatus>(); }

void TSandboxFlow::BeginLoading(TOBJList& world, uint8_t stage, uint8_t) {
  world.StageIndex = stage;
  world.State = kStatePlaying;
  world.Frame = 0;
  // Resetting the seed makes every sandbox start from the same random state.
  world.RandomSeed = 1;
  world.TimeLeft = 180000;
  world.FixedScrollSpeed = 5;
  world.FireAllowed = true;
  world.SalvoRunning = false;
  for (int i = 0; i < kLockSlots; ++i) {
    world.LockFree[i] = true;
    world.LockTarget[i] = -1;
  }
  std::unique_ptr<TOBJ> ship;
  // Without realShip_ the pad ship starts at (160, 240); otherwise ShipVariant chooses TJiki2 over
  // TJiki, both at (320, 240).
  if (!realShip_) ship = std::make_unique<TPadShip>(world, 160, 240);
  else if (world.ShipVariant) ship = std::make_unique<TJiki2>(world, 320, 240);
  else ship = std::make_unique<TJiki>(world, 320, 240);
  // Registered before the unique_ptr is moved into the list, while ship.get() can still be read
  // from it.
  world.SetPlayer(ship.get());
  world.Add(std::move(ship));
  world.Add(std::make_unique<TSandboxSpawner>(world));
}

void TSandboxFlow::PerformTransition(TOBJList& world) {
  switch (world.Transition) {
    case kTransitionPause:
      world.Frozen = true;
      world.State = kStatePaused;
      world.Add(std::make_unique<TSandboxPause>(world));
      break;
    case kTransitionResume:
      world.Frozen = false;
      world.State = kStatePlaying;
      break;
    default:
      break;
  }
  // Always reset, so each request acts once and any other transition is dropped unhandled.
  world.Transition = kTransitionNone;
}

// ---- Markers and glyphs ----

TLayerMarker::TLayerMarker(TWorldBase& W, uint16_t Priority) : TOBJ(W) {
  Name = "TLayerMarker";
  Kind = ObjKind::System;
  AddJoint(0, -16, -16, 16, 16, Priority, 1);
}

void TLayerMarker::Move() {
  TOBJ::Move();
  // Killed in its first update, so the marker stays in the list only until the next removal step.
  Kill();
}

TGlyphStandIn::TGlyphStandIn(TWorldBase& W, int32_t G, int32_t S, int32_t Left, int32_t Top)
    : TOBJ(W), Glyph(G), Style(S) {
  Name = "TGlyphStandIn";
  Kind = ObjKind::System;
  X = Left;
  Y = Top;
  AddJoint(0, X, Y, 14, 14, 100, 1);  // centred on a 16-pixel cell
  // Moves the joint onto the cell centre; e.g. Left 32 and Top 48 give (40, 56).
  Joints[0]->MoveTo(static_cast<float>(X + 8), static_cast<float>(Y + 8));
}

void TGlyphStandIn::Move() {
  TOBJ::Move();
  Kill();
}

// ---- Sandbox ship and shots ----

TPadShip::TPadShip(TOBJList& W, int32_t StartX, int32_t StartY) : TOBJ(W), world_(W) {
  Name = "TPadShip";
  Kind = ObjKind::Player;
  X = StartX;
  Y = StartY;
  HP = 1;
  AddBoxJoint(*this, X, Y, 24, 16, 500, true);
  // Publishes the start position at creation, before the first Move.
  world_.PlayerX = X;
  world_.PlayerY = Y;
}

void TPadShip::Move() {
  TOBJ::Move();
  TReplayRecord& r = world_.Replay.Current;
  // The pad fills the record only outside replays and demos; otherwise the ship moves by whatever
  // the record already holds.
  if (!world_.ReplayPlaying && !world_.DemoRunning) FillRecordFromPad(*world_.Pad, r);
  const int32_t speed = r.Buttons[2] ? 8 : 4;
  X = std::clamp(X + r.Horizontal * speed, 16, 600);
  // X stays within 16..600 and Y within 16..448; e.g. X 598 moving right at speed 8 gives 606,
  // clamped to 600.
  Y = std::clamp(Y + r.Vertical * speed, 16, 448);
  Joints[0]->MoveTo(static_cast<float>(X), static_cast<float>(Y));
  world_.PlayerX = X;
  world_.PlayerY = Y;
  // While the shot input is held, a shot spawns whenever FrameCount is a multiple of 5, 24 pixels
  // ahead and 4 below the ship.
  if (r.Buttons[0] && FrameCount % 5 == 0) world_.Spawn<TPadShot>(X + 24, Y + 4);
}

void TPadShip::Hit(TOBJ& Other) {
  if (Other.Kind != ObjKind::Enemy) return;
  // Each enemy Hit costs 100 shield, floored at 0; e.g. 250 goes to 150, 50, then 0.
  world_.PlayerShield = std::max(0, world_.PlayerShield - 100);
}

void TPadShip::Destroy() {
  // Noted before TOBJ::Destroy so the world keeps the ship's last position.
  world_.PlayerGone(*this);
  TOBJ::Destroy();
}

TPadShot::TPadShot(TWorldBase& W, int32_t StartX, int32_t StartY) : TOBJ(W) {
  Name = "TPadShot";
  Kind = ObjKind::PlayerShot;
  X = StartX;
  Y = StartY;
  Damage = 1;
  AddBoxJoint(*this, X, Y, 16, 8, 600, true);
}

void TPadShot::Move() {
  TOBJ::Move();
  X += 16;
  Joints[0]->MoveTo(static_cast<float>(X), static_cast<float>(Y));
  if (X > 660) Kill();
}

// A shot is removed after its first Hit, whatever it touched.
void TPadShot::Hit(TOBJ&) { Kill(); }

// ---- Sandbox targets ----

TSandboxTarget::TSandboxTarget(TOBJList& W) : TOBJ(W) {
  Name = "TSandboxTarget";
  Kind = ObjKind::Enemy;
  Id = W.EnemySerial++;
  X = 660;
  // Random(N) returns 0..N, so Y falls in 32..432 and the speed in 1..4.
  Y = 32 + W.Random(400);
  speed_ = 1 + W.Random(3);
  HP = 3;
  LockReserve = HP;
  Score = 100;
  AddBoxJoint(*this, X, Y, 32, 32, 700, true);
}

void TSandboxTarget::Move() {
  TOBJ::Move();
  Joints[0]->MoveBy(static_cast<float>(-speed_), 0.0f);
  // The sprite moves first and X, Y follow it, the reverse of the ship and shots.
  ReadBack(*this);
  if (X < -40) Kill();
}

void TSandboxTarget::Hit(TOBJ& Other) {
  // A target already defeated ignores further hits in the same pass.
  if (Dead) return;
  HP -= Other.Damage;
  // LockReserve never stays above HP.
  if (HP < LockReserve) LockReserve = HP;
  // With Damage 1 shots, the third hit defeats a fresh target.
  if (HP <= 0) Defeat();
}

TSandboxSpawner::TSandboxSpawner(TOBJList& W) : TOBJ(W), world_(W) {
  Name = "TSandboxSpawner";
  Kind = ObjKind::Generator;
}

void TSandboxSpawner::Move() {
  TOBJ::Move();
  if (FrameCount % 40 == 0) world_.Add(std::make_unique<TSandboxTarget>(world_));
}

TSandboxPause::TSandboxPause(TOBJList& W) : TOBJ(W), world_(W) {
  Name = "TSandboxPause";
  Kind = ObjKind::System;
}

void TSandboxPause::Move() {
  TOBJ::Move();
  // Input 3 resumes only on a press that follows a release, so an input still held from before
  // does not end the pause at once.
  if (!Inputs[3]) InputLatch[3] = false;
  if (Inputs[3] && !InputLatch[3]) {
    InputLatch[3] = true;
    world_.Transition = kTransitionResume;
    Kill();
  }
}
