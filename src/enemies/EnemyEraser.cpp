/*
 * The eraser core drops for its first 15 updates and flickers its column of lights. Every 40
 * updates it spawns a TSRControl, and every 4 updates a TEraserPart, at its own position. Each
 * part flies left and grows. Once past X -70, a part subtracts the mothership penalty, spawns the
 * damage popup and dies.
 */
#include "enemies/EnemyEraser.h"

#include <algorithm>

#include "gfx/Sprite.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"

using namespace enemyfire;

TEraserCore::TEraserCore(TOBJList& World, float PX, float PY)
    : TEnemyFire(World, "TEraserCore", ObjKind::Misc, 0, PX, PY) {
  AddSprite(0, FireSheet(World), shotcells::kBigMagenta, 64, 64, 32.0f, 32.0f, THitRect{}, 3, BulletPriority());
  // The column of lights: a tall band standing on the core.
  AddSprite(1, FireSheet(World), shotcells::kBeamSegment, 64, 32, 32.0f, 16.0f, THitRect{}, 3, BulletPriority());
  Joints[1]->SetZoom(8.0f, 1.5f);
  Joints[1]->SetAngle(1024);
  Joints[0]->AddChild(Joints[1].get());
}

void TEraserCore::Move() {
  TOBJ::Move();
  if (Dead) return;
  // With f counting from 0, the descent steps are 15, 14, ..., 1 pixels, 120 pixels in all;
  // ReadPosition then copies the new pivot into X and Y before anything is spawned there.
  const int32_t f = FrameCount - 1;
  if (f < 15) Main()->MoveBy(0.0f, static_cast<float>(15 - f));
  ReadPosition();
  // Alternates the column's first colour component between 255 on even f and 180 on odd f.
  Joints[1]->Sprite().SetColorComponent(static_cast<uint8_t>(f % 2 == 0 ? 255 : 180), 0);
  if (f % 40 == 0) SpawnObject(W, "TSRControl", {X, Y, 2048});
  if (f % 4 == 0) SpawnIn<TEraserPart>(W, static_cast<float>(X), static_cast<float>(Y));
}

TEraserPart::TEraserPart(TOBJList& World, float PX, float PY)
    : TEnemyFire(World, "TEraserPart", ObjKind::EnemyBullet, 100000, PX, PY) {
  PassesThrough = true;
  AddSprite(0, FireSheet(World), shotcells::kBigMagenta, 64, 64, 32.0f, 32.0f, THitRect{8, 8, 48, 48}, 3,
            BulletPriority());
}

void TEraserPart::Move() {
  TOBJ::Move();
  if (Dead) return;
  Main()->MoveBy(-40.0f, 0.0f);
  // Grows by 0.1 per update and is capped at 4, which it reaches after 30 updates from 1.0.
  Scale = std::min(4.0f, Scale + 0.1f);
  Main()->SetZoom(Scale, Scale);
  ReadPosition();
  Graze.Tick(*this);
  if (X < -70) {
    // Each part that escapes costs the penalty once, since Kill follows in the same update.
    W.MothershipShield = WrapSub(W.MothershipShield, kMothershipPenalty);
    SpawnObject(W, "TMotherShipDamaged", {X, Y});
    Kill();
  }
}

VL_REGISTER_OBJECT(TEraserCore, float, float);
VL_REGISTER_OBJECT(TEraserPart, float, float);
