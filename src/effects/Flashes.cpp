/*
 * Short-lived flashes and glows, each a single sprite cell on joint 0 of a TEffect. Constructors
 * set the cell, zoom, angle and colour. Each Move either kills the effect on its first update or
 * animates zoom, position and component 0 of the colour until a frame limit, then kills it; every
 * path still ends in TOBJ::Move. TGlow, TFlamePuff and TShotFireLarge hold the shared behaviour,
 * and thin subclasses supply only the sheet, cell and colour. TShotFireLarge's virtual Smoke hook
 * runs in each of its frames. The registrations at the end enter each type with the factory under
 * its constructor argument types.
 */
#include "effects/Flashes.h"

#include <algorithm>

#include "effects/Explosions.h"
#include "effects/ShotCells.h"
#include "gfx/Sprite.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"

namespace {
using namespace effectcells;
}  // namespace

TShotFire::TShotFire(TOBJList& World, int32_t PX, int32_t PY, float Scale) : TEffect(World, "TShotFire", PX, PY) {
  const shotcells::Rect& r = shotcells::kShotFire;
  // The shot sheet stores x, y, width and height, while SheetRect wants the far corner, so width
  // and height are added: x 10 and w 24 give 10..34.
  const SheetRect cell{r.x, r.y, static_cast<int16_t>(r.x + r.w), static_cast<int16_t>(r.y + r.h)};
  // A scale below 1 selects draw priority 18000, which puts the flash behind the ship; any other
  // scale uses 2200.
  TSpriteEX& s = AddCell(0, 24, 48, 2, Scale < 1.0f ? 18000 : 2200, "jiki.bmp", cell);
  Joints[0]->Zoom(Scale, Scale);
  s.SetColor(0xFFFFFFFFu);
}

void TShotFire::Move() {
  // Killed on its first update, so it is seen only in the frame it was created.
  Kill();
  TOBJ::Move();
}

TMissileFlash::TMissileFlash(TOBJList& World, int32_t PX, int32_t PY) : TEffect(World, "TMissileFlash", PX, PY) {
  TSpriteEX& s = AddCell(0, 64, 64, 3, 3100, "Effects1.bmp", kMissileFlash);
  s.SetColor(0xFFFFFFFFu);
}

void TMissileFlash::Move() {
  const int32_t f = FrameCount;
  // Component 0 drops by 50 per frame, from 255 at frame 0 to 55 at frame 4. The zoom of 0.9
  // compounds, so after five updates the flash is about 0.59 of its size.
  if (f > 4) {
    Kill();
    return TOBJ::Move();
  }
  Joints[0]->Zoom(0.9f, 0.9f);
  Joints[0]->MoveBy(-5.0f, 0.0f);
  Sprite().SetColorComponent(static_cast<uint8_t>(255 - 50 * f), 0);
  FollowSprite();
  TOBJ::Move();
}

TGlow::TGlow(TOBJList& World, const char* N, int32_t PX, int32_t PY, float Scale, int32_t Size, uint8_t Blend,
             int32_t Depth, const char* Sheet, const SheetRect& Cell, uint32_t Colour)
    : TEffect(World, N, PX, PY) {
  TSpriteEX& s = AddCell(0, Size, Size, Blend, Depth, Sheet, Cell);
  Joints[0]->Zoom(Scale, Scale);
  s.SetColor(Colour);
}

void TGlow::Move() {
  // The glow lasts only the frame it was laid in; an owner that wants it to stay must spawn a new
  // one every frame.
  Kill();
  TOBJ::Move();
}

TBLight::TBLight(TOBJList& World, int32_t PX, int32_t PY, float Scale)
    : TGlow(World, "TBLight", PX, PY, Scale, 32, 3, 10800, "Effects9.bmp", kBlight, 0xFFFFFFFFu) {}
TLight::TLight(TOBJList& World, int32_t PX, int32_t PY, float Scale)
    : TGlow(World, "TLight", PX, PY, Scale, 20, 3, 10000, "Effects1.bmp", kLight, 0xFFFFFFFFu) {}
TBlightBall::TBlightBall(TOBJList& World, int32_t PX, int32_t PY, float Scale)
    : TGlow(World, "TBlightBall", PX, PY, Scale, 256, 3, 10000, "Effects5.bmp", kRoundGlow, 0xFFFFFFFFu) {}
TBeamSite::TBeamSite(TOBJList& World, int32_t PX, int32_t PY, float Scale)
    : TGlow(World, "TBeamSite", PX, PY, Scale, 16, 2, 10000, "Effects9.bmp", kBeamSite, 0xFFFFFFFFu) {}

TFunLight::TFunLight(TOBJList& World, int32_t PX, int32_t PY, int32_t L, float Scale)
    : TEffect(World, "TFunLight", PX, PY), Life(L) {
  TSpriteEX& s = AddCell(0, 16, 16, 3, 19400, "Effects1.bmp", kTwinkle);
  Joints[0]->Zoom(Scale, Scale);
  s.SetColor(0xFFFFFFFFu);
}

void TFunLight::Move() {
  const int32_t f = FrameCount;
  // A Life of 0 or less is killed at frame 0, before the division below runs.
  if (f >= Life) {
    Kill();
    return TOBJ::Move();
  }
  // Linear fade: with Life 10 at frame 5 this gives 255 - 1275/10 = 128.
  Sprite().SetColorComponent(static_cast<uint8_t>(255 - 255 * f / std::max(1, Life)), 0);
  FollowSprite();
  TOBJ::Move();
}

TFlamePuff::TFlamePuff(TOBJList& World, const char* N, int32_t PX, int32_t PY, int32_t Angle, float Scale,
                       uint32_t Colour)
    : TEffect(World, N, PX, PY) {
  TSpriteEX& s = AddCell(0, 16, 16, 3, 10900, "Effects9.bmp", kShipFire);
  // Zooming x 1.6 times more than y stretches the puff along its angle; masking keeps the angle in
  // 0..4095.
  Joints[0]->Zoom(1.6f * Scale, Scale);
  Joints[0]->SetAngle(Angle & 4095);
  Joints[0]->MoveLocal(4.0f * Scale, 0.0f);
  s.SetColor(Colour);
}

void TFlamePuff::Move() {
  const int32_t f = FrameCount;
  // After the kill at frame 6, frame 5 is the last drawn frame; its component 0 is 255 - 210 = 45.
  // The puff moves 3 forward and shrinks to 0.85 each frame.
  if (f > 5) {
    Kill();
    return TOBJ::Move();
  }
  Joints[0]->MoveLocal(3.0f, 0.0f);
  Joints[0]->Zoom(0.85f, 0.85f);
  Sprite().SetColorComponent(static_cast<uint8_t>(255 - 42 * f), 0);
  FollowSprite();
  TOBJ::Move();
}

TBFire::TBFire(TOBJList& World, int32_t PX, int32_t PY, int32_t Angle, float Scale)
    : TFlamePuff(World, "TBFire", PX, PY, Angle, Scale, 0xFFA0C8FFu) {}
TZ01BFire::TZ01BFire(TOBJList& World, int32_t PX, int32_t PY, int32_t Angle, float Scale)
    : TFlamePuff(World, "TZ01BFire", PX, PY, Angle, Scale, 0xFFFFA050u) {}

TEyeLight::TEyeLight(TOBJList& World, int32_t PX, int32_t PY, float Scale)
    : TGlow(World, "TEyeLight", PX, PY, Scale, 32, 3, 10000, "Effects9.bmp", kEyeLight, 0xFFFFFFFFu) {}

TShotFireLarge::TShotFireLarge(TOBJList& World, int32_t PX, int32_t PY, int32_t A, float Scale)
    : TShotFireLarge(World, "TShotFireLarge", PX, PY, A, Scale) {}

TShotFireLarge::TShotFireLarge(TOBJList& World, const char* N, int32_t PX, int32_t PY, int32_t A, float Scale)
    : TEffect(World, N, PX, PY), Angle(A & 4095) {
  TSpriteEX& s = AddCell(0, 48, 48, 3, 12000, "Effects9.bmp", kShotFlash);
  // The flash starts at the muzzle: the pivot on its back edge.
  s.MovePivot(-24.0f, 0.0f);
  // The joint is placed after the pivot shift, so the back edge, not the centre, lands on (X, Y).
  Joints[0]->MoveTo(static_cast<float>(X), static_cast<float>(Y));
  Joints[0]->Zoom(Scale, Scale);
  Joints[0]->SetAngle(Angle);
  s.SetColor(0xFFFFFFFFu);
}

void TShotFireLarge::Move() {
  // Only frames 0 and 1 draw, and Smoke runs in both. The two zooms compound to 1.44 and 0.64 of
  // the starting size.
  if (FrameCount >= 2) {
    Kill();
    return TOBJ::Move();
  }
  Smoke();
  ZoomOwnAxes(0, 1.2f, 0.8f);
  TOBJ::Move();
}

TShotFireWithSmoke::TShotFireWithSmoke(TOBJList& World, int32_t PX, int32_t PY, int32_t A, float Scale)
    : TShotFireLarge(World, "TShotFireWithSmoke", PX, PY, A, Scale) {}

void TShotFireWithSmoke::Smoke() {
  // The mask wraps negative spreads into range: -5 & 4095 is 4091. Speeds start at 2.0 and sizes
  // at 0.4, plus a random tenth-step.
  for (int32_t i = 0; i < 4; ++i)
    SpawnIn<TExpSmoke2>(W, X, Y, (Angle + Rand(257) - 128) & 4095, 2.0f + static_cast<float>(Rand(30)) / 10.0f,
                        0.4f + static_cast<float>(Rand(4)) / 10.0f);
}

VL_REGISTER_OBJECT(TShotFire, int32_t, int32_t, float);
VL_REGISTER_OBJECT(TMissileFlash, int32_t, int32_t);
VL_REGISTER_OBJECT(TBLight, int32_t, int32_t, float);
VL_REGISTER_OBJECT(TLight, int32_t, int32_t, float);
VL_REGISTER_OBJECT(TBlightBall, int32_t, int32_t, float);
VL_REGISTER_OBJECT(TBeamSite, int32_t, int32_t, float);
VL_REGISTER_OBJECT(TFunLight, int32_t, int32_t, int32_t, float);
VL_REGISTER_OBJECT(TBFire, int32_t, int32_t, int32_t, float);
VL_REGISTER_OBJECT(TZ01BFire, int32_t, int32_t, int32_t, float);
VL_REGISTER_OBJECT(TEyeLight, int32_t, int32_t, float);
VL_REGISTER_OBJECT(TShotFireLarge, int32_t, int32_t, int32_t, float);
VL_REGISTER_OBJECT(TShotFireWithSmoke, int32_t, int32_t, int32_t, float);
