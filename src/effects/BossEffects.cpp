/*
 * Implements the boss effects and registers their constructors with the object factory. Each
 * effect is a single-sprite TEffect whose Move changes colour component 0 of that sprite each
 * frame. Each Move ends by killing the effect once its condition is met, and always ends with
 * TOBJ::Move. The shadow and the charge glow follow their owner through an ObjectHandle resolved
 * every frame, and end when it no longer resolves. The aura and the defeat picture run on their
 * own fade timers.
 */
#include "effects/BossEffects.h"

#include <algorithm>

#include "effects/StagePictureCells.h"
#include "gfx/Sprite.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"

// The argument types after the world match each constructor's parameters in order.
VL_REGISTER_OBJECT(TBossShadow, ObjectHandle, int32_t, int32_t, int32_t);
VL_REGISTER_OBJECT(TBeamShotEffect, ObjectHandle, int32_t);
VL_REGISTER_OBJECT(TAura, int32_t, int32_t);
VL_REGISTER_OBJECT(TBossDyingCutin, int32_t);

namespace {

// The stage's defeat picture: stage 1's dark sky panel (its image 7).
constexpr const char* kCutinPicture = "Stage1/image7.bmp";
constexpr effectcells::SheetRect kCutinRect = stagecells::kNightPanel;

}  // namespace

// ---- Shadow ----

int32_t TBossShadow::ShadowAlpha(int32_t BossY, int32_t Top, int32_t Bottom) {
  if (Bottom <= Top) return BossY >= Bottom ? 255 : 0;
  // The product is computed in 64 bits so it cannot overflow. Example: Top 100, Bottom 300, boss
  // at 200 gives 100*255/200 = 127, and heights beyond either end clamp to 0 or 255.
  const int64_t a = (static_cast<int64_t>(BossY) - Top) * 255 / (static_cast<int64_t>(Bottom) - Top);
  return static_cast<int32_t>(std::clamp<int64_t>(a, 0, 255));
}

TBossShadow::TBossShadow(TOBJList& World, ObjectHandle O, int32_t Ground, int32_t Top, int32_t Bottom)
    : TEffect(World, "TBossShadow", 320, Ground), Owner(O), GroundY(Ground), TopY(Top), BottomY(Bottom) {
  // A soft dark blot: the cloud puff tinted nearly black.
  TSpriteEX& s = AddCell(0, 576, 160, 1, 18000, "Effects9.bmp", effectcells::kCloudPuff);
  s.SetColor(0x00080A14u);
  // Starts at the owner's X when the owner is alive, otherwise at the 320 given to TEffect.
  if (const TOBJ* o = W.ResolveLive(Owner)) X = o->X;
  Joints[0]->MoveTo(static_cast<float>(X), static_cast<float>(GroundY));
}

void TBossShadow::Move() {
  const TOBJ* o = W.ResolveLive(Owner);
  if (!o) {
    // TOBJ::Move still runs on the frame the effect is killed.
    Kill();
    return TOBJ::Move();
  }
  X = o->X;
  Y = GroundY;
  Joints[0]->MoveTo(static_cast<float>(X), static_cast<float>(Y));
  Sprite().SetColorComponent(static_cast<uint8_t>(ShadowAlpha(o->Y, TopY, BottomY)), 0);
  TOBJ::Move();
}

// ---- Charge glow ----

TBeamShotEffect::TBeamShotEffect(TOBJList& World, ObjectHandle O, int32_t J)
    : TEffect(World, "TBeamShotEffect", 0, 0), Owner(O), Joint(J) {
  OwnerPoint(X, Y);
  TSpriteEX& s = AddCell(0, 64, 64, 3, 12000, "Effects5.bmp", effectcells::kRoundGlow);
  s.SetColor(0x00FFB0F0u);
}

bool TBeamShotEffect::OwnerPoint(int32_t& PX, int32_t& PY) const {
  return OwnerJointPoint(W, Owner, Joint, PX, PY);
}

void TBeamShotEffect::Move() {
  // Leaving is never cleared, so once the beam flag or the loss of the owner starts the fade-out,
  // it finishes.
  if (!OwnerPoint(X, Y) || W.BeamActive) Leaving = true;
  TSpriteEX& s = Sprite();
  const int32_t a = s.GetColorComponent(0) + (Leaving ? -8 : 8);
  // Example: leaving at 20 gives 12, then 4, then -4, and the effect ends on that third frame.
  if (Leaving && a <= 0) {
    Kill();
    return TOBJ::Move();
  }
  // The clamp stops the fade-in at 255 instead of wrapping round the byte.
  s.SetColorComponent(static_cast<uint8_t>(std::clamp(a, 0, 255)), 0);
  Joints[0]->MoveTo(static_cast<float>(X), static_cast<float>(Y));
  TOBJ::Move();
}

// ---- Aura ----

TAura::TAura(TOBJList& World, int32_t PX, int32_t PY) : TEffect(World, "TAura", PX, PY) {
  TSpriteEX& s = AddCell(0, 32, 32, 3, 16000, "Effects9.bmp", effectcells::kLightCircle);
  // A random start angle out of 4096, so rings sent out together do not look alike.
  Joints[0]->SetAngle(Rand(4096));
  s.SetColor(0xFFC070FFu);
}

void TAura::Move() {
  TSpriteEX& s = Sprite();
  const int32_t a = s.GetColorComponent(0) - 4;
  if (a <= 0) {
    Kill();
    return TOBJ::Move();
  }
  Joints[0]->Rotate(32);
  // The zoom compounds: after 10 frames the ring is about 1.03^10 ≈ 1.34 times its size.
  Joints[0]->Zoom(1.03f, 1.03f);
  s.SetColorComponent(static_cast<uint8_t>(a), 0);
  FollowSprite();
  TOBJ::Move();
}

// ---- Defeat picture ----

int32_t TBossDyingCutin::AlphaAt(int32_t F, int32_t N) {
  if (F < 0 || F >= N) return 0;
  // Example with Frames 40: F=0 gives 255/16 = 15, F=20 gives min(334, 318), which clamps to 255,
  // and F=39 gives 15. A cut-in shorter than 32 frames never reaches full: with 10 frames, F=4
  // gives 79.
  const int32_t in = (F + 1) * 255 / kFade, out = (N - F) * 255 / kFade;
  return std::clamp(std::min(in, out), 0, 255);
}

TBossDyingCutin::TBossDyingCutin(TOBJList& World, int32_t N)
    : TEffect(World, "TBossDyingCutin", 320, 240, ObjKind::System), Frames(std::max(0, N)) {
  TSpriteEX& s = AddCell(0, 640, 640, 1, 1, kCutinPicture, kCutinRect);
  s.SetColor(0x00FFFFFFu);
  s.Camera = false;
  // Without the stage's picture there is nothing to show (never a blank sheet).
  s.Visible = s.GetTexture() != nullptr;
}

void TBossDyingCutin::Move() {
  const int32_t f = FrameCount;
  // FrameCount reaching Frames ends the picture, so it shows for frames 0..Frames-1.
  if (f >= Frames) {
    Kill();
    return TOBJ::Move();
  }
  Sprite().SetColorComponent(static_cast<uint8_t>(AlphaAt(f, Frames)), 0);
  TOBJ::Move();
}
