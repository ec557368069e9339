/*
 * Heat-haze effects: a short-lived maker that spawns lens puffs around its point, and the puffs
 * themselves. W.HazeCount is the shared tally: each puff adds one in its constructor and removes
 * one in Kill, and the maker reads it to stop adding puffs once too many are alive.
 */
#include "effects/HeatHaze.h"

#include <algorithm>

#include "gfx/Sprite.h"
#include "objects/DrawPriority.h"
#include "objects/GameMath.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"

VL_REGISTER_OBJECT(TKageExp, int32_t, int32_t, int32_t);
VL_REGISTER_OBJECT(TKagerouBasic2, int32_t, int32_t, int32_t, int32_t, int32_t, float);

TKageExp::TKageExp(TOBJList& World, int32_t PX, int32_t PY, int32_t T)
    : TEffect(World, "TKageExp", PX, PY), Type(std::clamp(T, 0, 3)) {}

void TKageExp::AddPuff(int32_t Reach, float Growth) {
  // Subtracting Reach / 2 centres the scatter on the blast.
  const int32_t dx = Rand(Reach) - Reach / 2;
  const int32_t dy = Rand(Reach) - Reach / 2;
  const int32_t angle = Rand(15) * 256;
  const int32_t speed = Rand(1);
  const int32_t lens = Rand(20) + 60;
  const float zoom = 3.0f + Growth * static_cast<float>(Rand(10));
  SpawnIn<TKagerouBasic2>(W, X + dx, Y + dy, angle, speed, lens, zoom);
}

void TKageExp::Move() {
  const int32_t f = FrameCount;
  if (f > kLifetime[Type]) {
    Kill();
    return TOBJ::Move();
  }
  // The count is checked once, before any puff is added, so type 2's two puffs in one update can
  // take it past kMaxPuffs.
  if (W.HazeCount <= kMaxPuffs) {
    switch (Type) {
      case 0:
        if (f % 3 == 0) AddPuff(60, 0.1f);
        break;
      case 1:
        if (f % 2 == 0) AddPuff(130, 0.1f);
        break;
      case 2:
        if (f % 2 == 0) {
          AddPuff(140, 0.15f);
          AddPuff(200, 0.1f);
        }
        break;
      default: break;
    }
  }
  TOBJ::Move();
}

TKagerouBasic2::TKagerouBasic2(TOBJList& World, int32_t PX, int32_t PY, int32_t A, int32_t S, int32_t Lens, float Zoom)
    : TEffect(World, "TKagerouBasic2", PX, PY), Angle(A & 4095), Speed(S) {
  // The count wraps within 16 bits, through the uint16_t cast.
  W.HazeCount = static_cast<int32_t>(static_cast<uint16_t>(W.HazeCount + 1));
  TSpriteEX& s = AddCell(0, 48, 48, 1, TakeDrawPriority(1), "Effects9.bmp", effectcells::kCloudPuffWhole);
  Joints[0]->Zoom(Zoom, Zoom);
  s.SetColorComponent(0, 0);
  s.SecondStageMode = 2;
  // The lens strength comes from Lens; for example, Lens 60 gives 1.1 and Lens 70 gives 1.0.
  s.SecondStageScale = 1.7f - static_cast<float>(Lens) / 100.0f;
}

void TKagerouBasic2::Kill() {
  // The Dead guard makes each puff lower HazeCount at most once, even if Kill is called again.
  if (Dead) return;
  TOBJ::Kill();
  if (W.HazeCount > 0) --W.HazeCount;
}

void TKagerouBasic2::Move() {
  TSpriteEX& s = Sprite();
  const float sp = static_cast<float>(Speed);
  Joints[0]->MoveBy(sp * CosTable[Angle], sp * SinTable[Angle] - 0.5f);
  Joints[0]->Rotate(16);
  int32_t a = s.GetColorComponent(0);
  if (FadingIn) {
    // Alpha rises 8 per update from 0, reaching 255 after 32 updates; it then falls 8 per update
    // until it reaches 0.
    a = std::min(255, a + 8);
    if (a >= 255) FadingIn = false;
  } else {
    a -= 8;
  }
  if (a <= 0) {
    s.SetColorComponent(0, 0);
    Kill();
    return TOBJ::Move();
  }
  s.SetColorComponent(static_cast<uint8_t>(a), 0);
  FollowSprite();
  TOBJ::Move();
}
