#include "effects/RainLens.h"

#include <algorithm>

#include "effects/SceneLens.h"
#include "gfx/Sprite.h"
#include "gfx/Texture.h"
#include "gfx/scene/SceneManager.h"
#include "objects/ObjectFactory.h"
#include "world/SceneServices.h"
#include "world/World.h"

VL_REGISTER_OBJECT(TRainFilter);
VL_REGISTER_OBJECT(TWaterControl, int32_t, int32_t);

namespace {

constexpr int32_t kAdditive = 1;
// The round drop of "Effects9.bmp", in texture coordinates of the 256-texel sheet.
constexpr TSXTexRect kDropCell{16.0f / 255.0f, 112.0f / 255.0f, 32.0f / 255.0f, 127.0f / 255.0f};

}  // namespace

// ---- The lens ----

TRainFilter::TRainFilter(TOBJList& World) : TOBJ(World), W(World) {
  Name = "TRainFilter";
  Kind = ObjKind::System;
  BuildSprite();
}

void TRainFilter::BuildSprite() {
  TSpriteEX& s = AddSceneLensJoint(*this, W, kDepth);
  s.SecondStageScale = 0.8f;
  s.DistortionStrength = 4.0f;
  s.Visible = W.ExEffectsActive;
}

void TRainFilter::Move() {
  TOBJ::Move();
  // Without the screen filters the sprite would show the drops' own picture.
  Joints[0]->Sprite().Visible = W.ExEffectsActive;
}

void TRainFilter::RestoreDeviceObjects() { BuildSprite(); }

// ---- A streak ----

TWaterControl::TWaterControl(TOBJList& World, int32_t PX, int32_t PY)
    : TOBJ(World), W(World), random_(LooksSeed(World.Frame, PX, PY)) {
  Name = "TWaterControl";
  Kind = ObjKind::Misc;
  X = PX;
  Y = PY;
  Lifetime = 5 + random_.Next(3);
}

void TWaterControl::Move() {
  const int32_t f = FrameCount;
  if (f > Lifetime) {
    Kill();
    return TOBJ::Move();
  }
  const int32_t size = f <= 2 ? random_.Next(32) + 16 : random_.Next(20) + 14;
  SpawnIn<TWaterDrop>(W, X, Y, size, random_.Split());
  Y = WrapAdd(Y, random_.Next(5) - 1);
  X = WrapSub(X, WrapAdd(random_.Next(2), W.ScrollSpeed));
  TOBJ::Move();
}

// ---- A drop ----

TWaterDrop::TWaterDrop(TOBJList& World, int32_t PX, int32_t PY, int32_t S, uint32_t Seed)
    : TOBJ(World), W(World), random_(Seed) {
  Name = "TWaterDrop";
  Kind = ObjKind::Misc;
  X = PX;
  Y = PY;
  Size = S;
  DrawX = static_cast<float>(X);
  DrawY = static_cast<float>(Y);
  Life = random_.Next(64) + 144;
}

void TWaterDrop::Move() {
  TOBJ::Move();
  const int32_t jx = random_.Next(3) - 1;
  const int32_t jy = random_.Next(3) - 1;
  DrawX = static_cast<float>(X) + static_cast<float>(jx) / 2.0f;
  DrawY = static_cast<float>(Y) + static_cast<float>(jy) / 2.0f;
  if (--Life <= 0) {
    Kill();
    return;
  }
  X = WrapSub(X, random_.Next(W.ScrollSpeed / 2));
}

int32_t TWaterDrop::DrawScene() {
  TSceneManager* scene = SceneManagerOf(W);
  if (!scene) return 0;
  const float half = static_cast<float>(Size) / 2.0f;
  const float size = static_cast<float>(Size);
  scene->AddTextureSceneQuad(DrawX - half, DrawY - half, kAdditive, W.Textures.Get("Effects9.bmp"),
                             static_cast<uint8_t>(std::clamp(Life, 0, 255)), kDropCell, size, size);
  return 1;
}
