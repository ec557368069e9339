/*
 * A scripted ending scene for stage 2, made of two objects registered with the object factory by
 * name. TSubmarineDemo stops the automatic scroll, jumps the scroll to 70000 and then drives it by
 * hand; frame by frame it lifts the player's main joint, plays a sound, spawns TSubmarine, spawns
 * TBoxContrl and finally kills itself. Its Kill unfreezes the world and takes the stage-end
 * transition from the flow service. TSubmarine is spawned by name and moves on its own: it eases
 * up towards the surface, then down below its starting depth, while drifting left.
 */
#include "stages/stage2/SubmarineScene.h"

#include "gfx/Sprite.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"

VL_REGISTER_OBJECT(TSubmarineDemo);
VL_REGISTER_OBJECT(TSubmarine);

namespace {
constexpr int32_t kSubmarineSound = 56;
constexpr int32_t kSurfaceY = 330, kDepthY = 560, kX = 400;
}  // namespace

TSubmarineDemo::TSubmarineDemo(TOBJList& World) : TOBJ(World), W(World) {
  Name = "TSubmarineDemo";
  Kind = ObjKind::System;
  W.DemoRunning = true;
  W.AutoScroll = false;
  // From 70000 at 5 a frame, the scroll reaches 72550 by frame kEndAt (510).
  W.ScrollPos = 70000;
  // The fade is asked for only with music switched on and a music service present.
  if (W.Settings.MusicOn && W.Services.Music) W.Services.Music->FadeOutTrack(2, 0.5f, 0.0f);
}

void TSubmarineDemo::Move() {
  TOBJ::Move();
  // The ship climbs away: its body joint (and the rest of the figure with it) goes up.
  if (TOBJ* ship = W.PlayerObject())
    if (ship->MainJoint >= 0 && ship->MainJoint < kMaxJoints)
      if (TJoint* body = ship->Joints[static_cast<size_t>(ship->MainJoint)].get()) body->MoveBy(0.0f, -10.0f);
  W.ScrollPos += 5;
  if (FrameCount == kSoundAt) W.PlaySoundEffect(kSubmarineSound, 0, 100);
  if (FrameCount == kSubmarineAt) SpawnObject(W, "TSubmarine");
  if (FrameCount == kFadeAt) SpawnObject(W, "TBoxContrl", {0});
  if (FrameCount >= kEndAt) Kill();
}

void TSubmarineDemo::Kill() {
  // A repeated call returns at once, so the stage-end transition is asked for only once.
  if (Dead) return;
  W.Frozen = false;
  W.Transition = W.Services.Flow->StageEndTransition(W);
  TOBJ::Kill();
}

TSubmarine::TSubmarine(TOBJList& World) : TOBJ(World), W(World), y_(static_cast<float>(kDepthY)) {
  Name = "TSubmarine";
  Kind = ObjKind::Misc;
  X = kX;
  Y = kDepthY;
  // The texture region is 256 by 128, and the pivot (192, 96) is half of the 384 and 192 passed to
  // AddJoint.
  AddJoint(0, 0, 0, 384, 192, 9000, 1);
  TSpriteEX& s = Joints[0]->Sprite();
  s.AddTexture(W.Textures.Get("submarine.bmp"), 0, 0, 256, 128);
  s.MovePivot(192.0f, 96.0f);
  Joints[0]->MoveTo(static_cast<float>(kX), y_);
}

void TSubmarine::Move() {
  TOBJ::Move();
  // Up out of the sea over two seconds, a while on the surface, then down again.
  const int32_t f = FrameCount;
  const float target = f < 240 ? static_cast<float>(kSurfaceY) : static_cast<float>(kDepthY + 80);
  // Each frame closes a fixed share of the gap. From 560 towards 330 at one thirtieth, the first
  // step is -7.67, giving 552.33. From frame 240 the target is 640 and the share is one sixtieth.
  y_ += (target - y_) / (f < 240 ? 30.0f : 60.0f);
  // X drifts half a pixel left each frame: 400 at frame 0, 100 at frame 600.
  Joints[0]->MoveTo(static_cast<float>(kX) - 0.5f * static_cast<float>(f), y_);
  X = RoundNearest(static_cast<float>(kX) - 0.5f * static_cast<float>(f));
  Y = RoundNearest(y_);
  if (f > 600) Kill();
}
