/*
 * Turns a ship's fed points into vapour chains. TVaporControl keeps the last point of each trail,
 * and on each new point it spawns a TVapor2 stretched between the two, which then thickens and
 * fades on its own.
 */
#include "effects/VaporTrail.h"

#include <algorithm>
#include <cmath>

#include "gfx/Sprite.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"

TVapor2::TVapor2(TOBJList& World, int32_t PX, int32_t PY, int32_t FromX, int32_t FromY)
    : TEffect(World, "TVapor2", (PX + FromX) / 2, (PY + FromY) / 2) {
  TSpriteEX& s = AddCell(0, 32, 32, 1, 11000, "Effects9.bmp", effectcells::kVapour);
  const float dx = static_cast<float>(PX - FromX), dy = static_cast<float>(PY - FromY);
  const float length = std::sqrt(dx * dx + dy * dy);
  // 24 pixels of distance make one cell width; gaps under about 7 pixels still get the 0.3
  // minimum.
  Joints[0]->Zoom(std::max(0.3f, length / 24.0f), 0.3f);
  if (length > 0.0f)
    Joints[0]->SetAngle(AngleOf(static_cast<float>(FromX), static_cast<float>(FromY), static_cast<float>(PX),
                                static_cast<float>(PY)) &
                        4095);
  s.SetColor(0x70FFFFFFu);
}

void TVapor2::Move() {
  TSpriteEX& s = Sprite();
  // Alpha starts at 0x70 (112), so a puff lives 13 updates and is killed in its 14th.
  const int32_t a = s.GetColorComponent(0) - 8;
  if (a <= 0) {
    Kill();
    return TOBJ::Move();
  }
  s.SetColorComponent(static_cast<uint8_t>(a), 0);
  ZoomOwnAxes(0, 1.0f, 1.08f);
  FollowSprite();
  TOBJ::Move();
}

TVaporControl::TVaporControl(TOBJList& World, int32_t T)
    : TEffect(World, "TVaporControl", 0, 0, ObjKind::Misc), Trails(std::clamp(T, 0, kMaxTrails)) {}

void TVaporControl::Move() { TOBJ::Move(); }

void TVaporControl::SetOn(bool IsOn) {
  // Forgetting the last points on switch-off keeps the next feed from joining across the gap.
  if (On && !IsOn)
    for (Point& p : last_) p.Valid = false;
  On = IsOn;
}

void TVaporControl::Feed(int32_t Index, int32_t PX, int32_t PY) {
  if (Index < 0 || Index >= Trails || !On || Dead) return;
  Point& p = last_[static_cast<size_t>(Index)];
  // The first point of a chain is only stored.
  if (p.Valid) SpawnIn<TVapor2>(W, PX, PY, p.X, p.Y);
  p = {PX, PY, true};
}

VL_REGISTER_OBJECT(TVapor2, int32_t, int32_t, int32_t, int32_t);
VL_REGISTER_OBJECT(TVaporControl, int32_t);
