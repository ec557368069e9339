/*
 * Four glow effects, each a single Effects9.bmp cell that fades by lowering its colour's alpha
 * every update. Each Move steps the glow, fades it through FadeBy and kills it once the alpha
 * reaches 0, then still calls FollowSprite and TOBJ::Move on that last update.
 */
#include "effects/Glows.h"

#include <algorithm>

#include "gfx/Sprite.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"

namespace {

using namespace effectcells;

// Lowers joint 0's alpha by Step; false once it has reached 0.
bool FadeBy(TSpriteEX& s, int32_t Step) {
  // The difference may go below 0: the stored alpha is clamped at 0 while the sign gives the
  // result. For example, alpha 40 with Step 32 stores 8 and returns true, and the next call stores
  // 0 and returns false.
  const int32_t a = s.GetColorComponent(0) - Step;
  s.SetColorComponent(static_cast<uint8_t>(std::max(0, a)), 0);
  return a > 0;
}

}  // namespace

TBossEyeLight::TBossEyeLight(TOBJList& World, int32_t PX, int32_t PY, float Scale)
    : TEffect(World, "TBossEyeLight", PX, PY) {
  TSpriteEX& s = AddCell(0, 32, 32, 3, 10000, "Effects9.bmp", kEyeLight);
  Joints[0]->Zoom(Scale, Scale);
  s.SetColor(0xFFFFFFFFu);
}

void TBossEyeLight::Move() {
  // From 255 in steps of 32, the eighth update reaches -1, so the light is seen for seven updates.
  if (!FadeBy(Sprite(), 32)) Kill();
  FollowSprite();
  TOBJ::Move();
}

TLightCircle::TLightCircle(TOBJList& World, int32_t PX, int32_t PY, float Scale)
    : TEffect(World, "TLightCircle", PX, PY) {
  TSpriteEX& s = AddCell(0, 32, 32, 3, 10000, "Effects9.bmp", kLightCircle);
  Joints[0]->Zoom(Scale, Scale);
  s.SetColor(0xFFFFFFFFu);
}

void TLightCircle::Move() {
  // The zoom compounds by 1.1 per update. Fading 16 from 255 ends on the sixteenth update, when
  // the circle is about 4.6 times Scale.
  Joints[0]->Zoom(1.1f, 1.1f);
  if (!FadeBy(Sprite(), 16)) Kill();
  FollowSprite();
  TOBJ::Move();
}

// Fade is at least 1, so FadeBy always lowers the alpha and the mote ends even when F is 0 or
// less.
TParticle5::TParticle5(TOBJList& World, int32_t PX, int32_t PY, int32_t Angle, int32_t S, int32_t F)
    : TEffect(World, "TParticle5", PX, PY), Speed(S), Fade(std::max(1, F)) {
  TSpriteEX& s = AddCell(0, 16, 16, 3, 10000, "Effects9.bmp", kGlowParticle);
  Joints[0]->SetAngle(Angle & 4095);
  s.SetColor(0xFFFFFFFFu);
}

void TParticle5::Move() {
  Joints[0]->MoveLocal(static_cast<float>(Speed), 0.0f);
  if (!FadeBy(Sprite(), Fade) || Outside()) Kill();
  FollowSprite();
  TOBJ::Move();
}

TParticle_charge::TParticle_charge(TOBJList& World, int32_t PX, int32_t PY, int32_t A, int32_t D, int32_t F)
    : TEffect(World, "TParticle_charge", PX, PY), CentreX(PX), CentreY(PY), Angle(A & 4095), Fade(std::max(1, F)),
      Distance(static_cast<float>(std::clamp(D, 0, 2000))) {
  TSpriteEX& s = AddCell(0, 16, 16, 3, 10000, "Effects9.bmp", kChargeParticle);
  Joints[0]->MoveTo(static_cast<float>(PX) + Distance * CosTable[Angle], static_cast<float>(PY) + Distance * SinTable[Angle]);
  s.SetColor(0x60FFFFFFu);
}

void TParticle_charge::Move() {
  TSpriteEX& s = Sprite();
  // Each update keeps 80 % of the distance and adds 24 alpha, capped at 255, to the 0x60 start.
  // From Distance 100 it takes 21 updates to come within 1 pixel; only then does the fade start.
  if (Distance > 1.0f) {
    Distance *= 0.8f;
    s.SetColorComponent(static_cast<uint8_t>(std::min(255, s.GetColorComponent(0) + 24)), 0);
  } else if (!FadeBy(s, Fade)) {
    Kill();
  }
  Joints[0]->MoveTo(static_cast<float>(CentreX) + Distance * CosTable[Angle],
                    static_cast<float>(CentreY) + Distance * SinTable[Angle]);
  FollowSprite();
  // Ends after 300 updates whatever the fade has reached.
  if (FrameCount > 300) Kill();
  TOBJ::Move();
}

VL_REGISTER_OBJECT(TBossEyeLight, int32_t, int32_t, float);
VL_REGISTER_OBJECT(TLightCircle, int32_t, int32_t, float);
VL_REGISTER_OBJECT(TParticle5, int32_t, int32_t, int32_t, int32_t, int32_t);
VL_REGISTER_OBJECT(TParticle_charge, int32_t, int32_t, int32_t, int32_t, int32_t);
