/*
 * Makes one tinted, stretched and turned rain streak, then moves it along its own length each
 * update until its pivot passes kGoneBelow.
 */
#include "effects/Rain.h"

#include "gfx/Sprite.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"

VL_REGISTER_OBJECT(TRain, int32_t, int32_t);

TRain::TRain(TOBJList& World, int32_t PX, int32_t PY) : TEffect(World, "TRain", PX, PY) {
  TSpriteEX& s = AddCell(0, 8, 8, 1, 1000, "Effects9.bmp", effectcells::kCloudPuffWhole);
  const int32_t a = Rand(80);
  const uint32_t grey = static_cast<uint32_t>(a + 160);
  // Alpha is half the grey: a = 40 gives grey 200 at alpha 100.
  s.SetColor(static_cast<uint32_t>((a + 160) / 2) << 24 | grey << 16 | grey << 8 | grey);
  const float thin = 0.5f + static_cast<float>(Rand(5)) / 10.0f;
  const float tall = 20.0f + static_cast<float>(Rand(10));
  Joints[0]->SetZoom(thin, tall);
  Joints[0]->SetAngle(256 + Rand(512));
}

void TRain::Move() {
  Joints[0]->MoveLocal(0.0f, static_cast<float>(kStep));
  FollowSprite();
  if (Sprite().PivotY > kGoneBelow) Kill();
  TOBJ::Move();
}
