/*
 * The explosion family: flame puffs, spark puffs, fireballs, smoke, fragments and timed cascades
 * that spawn them. Also here are the blade's cut, the oil splatter and the boss shock strips. Each
 * Move reads FrameCount, kills itself past a limit and always ends in TOBJ::Move. The cascades
 * share TExplosion::Move, which follows a Plan and then calls the Extras hook of each subclass
 * every update. Looks come from the effect's own Rand, and counts scale with Level 0..2.
 */
#include "effects/Explosions.h"

#include <algorithm>

#include "effects/Particles.h"
#include "effects/ScreenBoxes.h"
#include "effects/ShockRings.h"
#include "effects/Slashes.h"
#include "gfx/Sprite.h"
#include "objects/ObjectFactory.h"
#include "objects/SoundEffects.h"
#include "world/World.h"

namespace {

using namespace effectcells;

// Every explosion sound plays on this channel.
constexpr int32_t kExplosionChannel = 3;

// The flame-puff frames of "Effects2.bmp", drawn from frame 2 on.
void AddPuffFrames(TSpriteEX& s, TDGTexture* sheet) {
  // The frame added by AddCell is dropped, so list index i is puff frame i. Starting at 2 and then
  // calling ApplyFrame shows that frame at once.
  s.Frames.clear();
  for (int i = 0; i < kPuffFrames; ++i) {
    const SheetRect r = PuffFrame(i);
    s.AddTexture(sheet, r.left, r.top, r.right, r.bottom);
  }
  s.Animated = true;
  s.Frame = 2;
  s.ApplyFrame();
}

// Components 1..3 are red, green and blue. Clamping keeps falling ramps at 0: TFireball at f = 10
// gives green 100 and blue 200 - 300, clamped to 0.
void SetRgb(TSpriteEX& s, int32_t R, int32_t G, int32_t B) {
  s.SetColorComponent(static_cast<uint8_t>(std::clamp(R, 0, 255)), 1);
  s.SetColorComponent(static_cast<uint8_t>(std::clamp(G, 0, 255)), 2);
  s.SetColorComponent(static_cast<uint8_t>(std::clamp(B, 0, 255)), 3);
}

}  // namespace

// ---- The flame puff ----

TExpBasic::TExpBasic(TOBJList& World, bool Nearer, float Zoom, float S, int32_t Angle, int32_t PX, int32_t PY)
    : TEffect(World, "TExpBasic", PX, PY), Speed(S) {
  TDGTexture* sheet = W.Textures.Get("Effects2.bmp");
  for (int j = 0; j < 2; ++j) {
    const bool flame = j == 0;
    // Joint 0 is the flame (blend 3), at depth 12000 or 19400 when not Nearer. Joint 1 is the dark
    // smoke (blend 1), at the next rotating smoke depth.
    TSpriteEX& s = AddCell(j, 64, 64, flame ? 3 : 1, flame ? (Nearer ? 12000 : 19400) : TakeSmokeDepth(),
                           "Effects2.bmp", PuffFrame(2));
    AddPuffFrames(s, sheet);
    Joints[static_cast<size_t>(j)]->Zoom(Zoom, Zoom);
    // Angles run 4096 to a turn, and the mask wraps negatives: -1 becomes 4095.
    Joints[static_cast<size_t>(j)]->SetAngle(Angle & 4095);
    s.SetColor(flame ? 0xFFFF6464u : 0xFF202020u);
  }
}

void TExpBasic::Move() {
  const int32_t f = FrameCount;
  if (f >= 40) {
    Kill();
    return TOBJ::Move();
  }
  for (int j = 0; j < 2; ++j) {
    TJoint& joint = *Joints[static_cast<size_t>(j)];
    joint.MoveLocal(Speed, 0.0f);
    TSpriteEX& s = joint.Sprite();
    // The puff steps at f = 0, 4, …, 32, which is nine steps from frame 2 to 11, the last of the
    // twelve frames. The size check guards the final step.
    if (f % 4 == 0 && f < 34 && s.Frame + 1u < s.Frames.size()) {
      s.NextFrame();
      s.ApplyFrame();
    }
    // The byte wrap gives a falling alpha: f = 31 gives -794 & 255 = 230, dropping 25 per update
    // to 30 at f = 39. The puff is killed at 40.
    if (f >= 31) s.SetColorComponent(static_cast<uint8_t>((-25 * f - 19) & 0xFF), 0);
  }
  // X, Y follow joint 0's pivot, so the object's place tracks where the puff drifted.
  FollowSprite();
  TOBJ::Move();
}

// ---- The small spark puff ----

TExpSS::TExpSS(TOBJList& World, int32_t PX, int32_t PY, int32_t Angle) : TEffect(World, "TExpSS", PX, PY) {
  TSpriteEX& s = AddCell(0, 32, 32, 2, 12000, "Effects2.bmp", PuffFrame(2));
  AddPuffFrames(s, W.Textures.Get("Effects2.bmp"));
  Joints[0]->SetAngle(Angle & 4095);
  s.SetColor(0xC0FFD090u);
}

void TExpSS::Move() {
  const int32_t f = FrameCount;
  // The puff lives for updates 0..9. By f = 9 its colour has fallen to green 64, blue 18 and alpha
  // 30.
  if (f > 9) {
    Kill();
    return TOBJ::Move();
  }
  TSpriteEX& s = Sprite();
  Joints[0]->MoveLocal(2.0f, 0.0f);
  s.NextFrame();
  s.ApplyFrame();
  SetRgb(s, 255, 208 - 16 * f, 144 - 14 * f);
  s.SetColorComponent(static_cast<uint8_t>(192 - 18 * f), 0);
  FollowSprite();
  TOBJ::Move();
}

// ---- Fireballs ----

TFireball::TFireball(TOBJList& World, const char* N, int32_t Depth, int32_t PX, int32_t PY, int32_t Angle, float S,
                     float Zoom)
    : TEffect(World, N, PX, PY), Speed(S) {
  TSpriteEX& s = AddCell(0, 64, 64, 3, Depth, "Effects9.bmp", kFireballPuff);
  Joints[0]->Zoom(Zoom, Zoom);
  Joints[0]->SetAngle(Angle & 4095);
  s.SetColor(0xFFFFFFFFu);
}

TExpBasic2::TExpBasic2(TOBJList& World, int32_t PX, int32_t PY, int32_t Angle, float S, float Zoom)
    : TFireball(World, "TExpBasic2", 42000, PX, PY, Angle, S, Zoom) {}
TExpBasic3::TExpBasic3(TOBJList& World, int32_t PX, int32_t PY, int32_t Angle, float S, float Zoom)
    : TFireball(World, "TExpBasic3", 12000, PX, PY, Angle, S, Zoom) {}

void TFireball::Move() {
  const int32_t f = FrameCount;
  TSpriteEX& s = Sprite();
  // Alpha stays full until f = 5, then loses 12 per update. At f = 28 it reaches 0 (255 - 264
  // clamped), so the fireball is killed at f = 29, well before the 40-update cap.
  if (f >= 40 || (f > 0 && s.GetColorComponent(0) == 0)) {
    Kill();
    return TOBJ::Move();
  }
  Joints[0]->MoveLocal(Speed, 0.0f);
  // Speed loses 10% each update while the sprite grows 3%.
  Speed *= 0.9f;
  Joints[0]->Zoom(1.03f, 1.03f);
  // Hot white core cooling through orange to a dull red.
  SetRgb(s, 255 - 3 * f, 240 - 14 * f, 200 - 30 * f);
  s.SetColorComponent(static_cast<uint8_t>(std::max(0, 255 - (f < 6 ? 0 : 12 * (f - 6)))), 0);
  s.ShadeCorners(2500, 0x00806040u, 0.8f);
  FollowSprite();
  TOBJ::Move();
}

// ---- Smoke puffs ----

TSmokePuff::TSmokePuff(TOBJList& World, const char* N, int32_t PX, int32_t PY, int32_t Angle, float S, float Zoom,
                       int32_t Grey, int32_t Fade)
    : TEffect(World, N, PX, PY), Speed(S), FadeStep(Fade) {
  TSpriteEX& s = AddCell(0, 64, 64, 1, TakeSmokeDepth(), "Effects9.bmp", kSmokePuff);
  // A spin of -8..8 per update, fixed for the puff's life.
  Spin = Rand(17) - 8;
  Joints[0]->Zoom(Zoom * 0.6f, Zoom * 0.6f);
  Joints[0]->SetAngle(Angle & 4095);
  const uint32_t g = static_cast<uint32_t>(std::clamp(Grey, 0, 255));
  // Alpha is 180, with the grey slightly warmed: Grey 60 gives red 60, green 56, blue 52.
  s.SetColor(0xB4000000u | g << 16 | (g * 15 / 16) << 8 | (g * 7 / 8));
}

TExpSmoke::TExpSmoke(TOBJList& World, int32_t PX, int32_t PY, int32_t Angle, float S, float Zoom)
    : TSmokePuff(World, "TExpSmoke", PX, PY, Angle, S, Zoom, 60, 4) {}
TExpSmoke2::TExpSmoke2(TOBJList& World, int32_t PX, int32_t PY, int32_t Angle, float S, float Zoom)
    : TSmokePuff(World, "TExpSmoke2", PX, PY, Angle, S, Zoom, 110, 6) {}

void TSmokePuff::Move() {
  TSpriteEX& s = Sprite();
  const int32_t a = s.GetColorComponent(0);
  // Alpha starts at 180 and drops by FadeStep per update. TExpSmoke (step 4) reaches 0 after 45
  // updates, and TExpSmoke2 (step 6) after 30. The 255-update cap only matters for a zero step.
  if (a == 0 || FrameCount > 255) {
    Kill();
    return TOBJ::Move();
  }
  Joints[0]->MoveLocal(Speed, 0.0f);
  Speed *= 0.92f;
  Joints[0]->Zoom(1.025f, 1.025f);
  Joints[0]->Rotate(Spin);
  s.SetColorComponent(static_cast<uint8_t>(std::max(0, a - FadeStep)), 0);
  FollowSprite();
  TOBJ::Move();
}

// ---- Fragments ----

TFragment::TFragment(TOBJList& World, const char* N, int32_t PX, int32_t PY, int32_t Angle, int32_t S, int32_t Width,
                     int32_t Height, int32_t Depth, const effectcells::SheetRect& Cell)
    : TEffect(World, N, PX, PY), Speed(S) {
  TSpriteEX& s = AddCell(0, Width, Height, 1, Depth, "Effects9.bmp", Cell);
  // The spin is 64..191 per update in a random sense, the start angle is random, and the size is
  // 0.5..0.8. The travel direction is kept apart in Work slot 0, so spinning does not change the
  // path.
  Spin = (Rand(2) ? 1 : -1) * (64 + Rand(128));
  Joints[0]->SetAngle(Rand(4096));
  const float size = 0.5f + static_cast<float>(Rand(4)) / 10.0f;
  Joints[0]->Zoom(size, size);
  Work.SetInt(0, Angle & 4095);
  s.SetColor(0xFFC8B8A8u);
}

TBrokenPiece::TBrokenPiece(TOBJList& World, int32_t PX, int32_t PY, int32_t Angle, int32_t S)
    : TFragment(World, "TBrokenPiece", PX, PY, Angle, S, 16, 32, 12001, kBrokenPiece) {}

TDebris::TDebris(TOBJList& World, int32_t PX, int32_t PY, int32_t Angle, int32_t S)
    : TFragment(World, "TDebris", PX, PY, Angle, S, 128, 64, 8000, kDebris) {
  Joints[0]->Zoom(0.6f, 0.6f);  // 40 to 60 pixels across: large, but never hiding a bullet for long
}

void TFragment::Move() {
  const int32_t f = FrameCount;
  if (f > 60) {
    Kill();
    return TOBJ::Move();
  }
  const int32_t a = Work.Int(0);
  // The piece moves along the stored direction at Speed, plus a downward term f/20 that grows each
  // update. Speed then drops by 1 per update until it reaches 2.
  Joints[0]->MoveBy(static_cast<float>(Speed) * CosTable[a], static_cast<float>(Speed) * SinTable[a] +
                                                                   static_cast<float>(f) / 20.0f);
  if (Speed > 2) --Speed;
  Joints[0]->Rotate(Spin);
  // The fade runs from f = 51 (alpha 230) to f = 60 (alpha 5). The piece is killed at f = 61.
  if (f >= 51) Sprite().SetColorComponent(static_cast<uint8_t>(std::max(0, 255 - 25 * (f - 50))), 0);
  FollowSprite();
  TOBJ::Move();
}

// ---- Cascades ----

TExplosion::TExplosion(TOBJList& World, const char* N, int32_t PX, int32_t PY, int32_t H, const Plan& P)
    : TEffect(World, N, PX, PY), Haze(H), plan_(P) {
  TSpriteEX& s = AddCell(0, 64, 64, 3, 12000, "Effects1.bmp", kExplosionFlash);
  Joints[0]->Zoom(P.FlashZoom, P.FlashZoom);
  s.SetColor(0xFFFFE0B0u);
  W.PlaySoundEffect(P.Sound, kExplosionChannel, 100);
}

void TExplosion::AddSet() {
  // The direction is one of 32 steps of 128, the speed 2.0..5.9 and the zoom 0.7..1.6. The smoke
  // shares the fireball's direction and zoom at 60% of its speed.
  const int32_t angle = 128 * Rand(32);
  const float speed = 2.0f + static_cast<float>(Rand(40)) / 10.0f;
  const float zoom = 0.7f + static_cast<float>(Rand(10)) / 10.0f;
  SpawnIn<TExpBasic3>(W, X, Y, angle, speed, zoom);
  SpawnIn<TExpSmoke2>(W, X, Y, angle, speed * 0.6f, zoom);
}

void TExplosion::AddHaze(int32_t Type) {
  // The haze is spawned only for Haze == 1, with extra effects on and TKageExp registered.
  // Otherwise the call does nothing.
  if (Haze == 1 && ExtraEffects() && ObjectClassKnown("TKageExp")) SpawnObject(W, "TKageExp", {X, Y, Type});
}

void TExplosion::AddPieces(int32_t Count) {
  // Directions are 2048..4095, centred on 3072, with speeds 6..13.
  for (int32_t i = 0; i < Count; ++i) SpawnIn<TBrokenPiece>(W, X, Y, 2048 + 1024 + Rand(2048) - 1024, 6 + Rand(8));
}

void TExplosion::Move() {
  const int32_t f = FrameCount;
  // The cascade lives for LastFrame + 1 updates.
  if (f > plan_.LastFrame) {
    Kill();
    return TOBJ::Move();
  }
  TSpriteEX& flash = Sprite();
  if (f > plan_.FlashFrames) {
    flash.Visible = false;
  } else {
    // Example: k = 255 at f = 0, 135 at f = 2 and 15 at f = 4. Below zero, SetRgb clamps it to
    // black before the flash is hidden.
    const int32_t k = 255 - 60 * f;
    SetRgb(flash, k, k * 7 / 8, k * 5 / 8);
  }
  if (f == plan_.RingFrame) SpawnIn<TFCircle>(W, X, Y, plan_.RingVariant);
  // The count of sets comes from the Plan for the current level, and all of them spawn in the
  // single update f == SetFrame.
  const int32_t sets = plan_.Sets[Level()];
  if (f == plan_.SetFrame)
    for (int32_t i = 0; i < sets; ++i) AddSet();
  // Extras runs every update after the shared steps, before FollowSprite.
  Extras(f);
  FollowSprite();
  TOBJ::Move();
}

namespace {
constexpr TExplosion::Plan kSmall{2.0f, 2, sound::kExplosionSmall, 4, 2, 4, {1, 4, 4}, 9};
constexpr TExplosion::Plan kMiddle{6.0f, 2, sound::kExplosionMiddle, 10, 0, 10, {2, 5, 8}, 20};
// The large cascade's per-level sets are all zero, so its fireball sets come only from kLargeSets
// in Extras.
constexpr TExplosion::Plan kLarge{12.0f, 3, sound::kExplosionLarge, 12, 3, -1, {0, 0, 0}, 15};
// The large cascade's fireball sets, one per frame from frame 7.
constexpr int32_t kLargeSets[3] = {1, 3, 7};
}  // namespace

TExpSmall::TExpSmall(TOBJList& World, int32_t PX, int32_t PY, int32_t H)
    : TExplosion(World, "TExpSmall", PX, PY, H, kSmall) {}

void TExpSmall::Extras(int32_t f) {
  // Only at levels 1 and 2, with Level - 1 pieces: none at level 1 and one at level 2.
  if (f == 4 && Level() > 0) {
    SpawnIn<TFF2>(W, X, Y);
    AddPieces(Level() - 1);
  }
  if (f == 9) AddHaze(0);
}

TExpmiddle::TExpmiddle(TOBJList& World, int32_t PX, int32_t PY, int32_t H)
    : TExplosion(World, "TExpmiddle", PX, PY, H, kMiddle) {}

void TExpmiddle::Extras(int32_t f) {
  // Flame puffs bursting round the centre before the ring.
  if (f < 10 && f % 3 == 0)
    for (int32_t i = 0; i <= Level(); ++i) {
      const int32_t a = Rand(4096);
      SpawnIn<TExpBasic>(W, true, 0.8f + static_cast<float>(Rand(6)) / 10.0f, 1.0f + static_cast<float>(Rand(20)) / 10.0f,
                         a, X + RoundNearest(12.0f * CosTable[a]), Y + RoundNearest(12.0f * SinTable[a]));
    }
  if (f == 10 && Level() > 0) {
    SpawnIn<TFF2>(W, X, Y);
    AddPieces(Level());
  }
  // This is called each update from 10 on, so while its conditions hold a haze object is spawned
  // every update until the cascade ends.
  if (f >= 10) AddHaze(1);
}

TExplarge::TExplarge(TOBJList& World, int32_t PX, int32_t PY, int32_t H)
    : TExplosion(World, "TExplarge", PX, PY, H, kLarge) {}

void TExplarge::Extras(int32_t f) {
  // This makes 2, 4 or 6 puffs, each 20 pixels out along its direction.
  if (f == 0)
    for (int32_t i = 0; i < 2 + 2 * Level(); ++i) {
      const int32_t a = Rand(4096);
      SpawnIn<TExpBasic>(W, true, 1.2f + static_cast<float>(Rand(8)) / 10.0f, 1.0f + static_cast<float>(Rand(30)) / 10.0f,
                         a, X + RoundNearest(20.0f * CosTable[a]), Y + RoundNearest(20.0f * SinTable[a]));
    }
  // One set per update from f = 7: a single set at level 0, and f = 7..13 at level 2.
  if (f >= 7 && f < 7 + kLargeSets[Level()]) AddSet();
  if (f == 7) {
    SpawnIn<TBoxContrl>(W, 4);
    if (Level() > 0) SpawnIn<TFF2>(W, X, Y);
    AddPieces(1 + 2 * Level());
    // At the highest level a large hull section is thrown up and out, in front of the play.
    if (Level() == 2) SpawnIn<TDebris>(W, X, Y, 3072 + Rand(1536) - 768, 8 + Rand(6));
  }
  if (f == 15) AddHaze(2);
}

// ---- The blade's cut ----

TExpSlashed::TExpSlashed(TOBJList& World, int32_t PX, int32_t PY, int32_t Angle)
    : TEffect(World, "TExpSlashed", PX, PY), CutAngle(Angle & 4095) {}

void TExpSlashed::Move() {
  const int32_t f = FrameCount;
  if (f > 14) {
    Kill();
    return TOBJ::Move();
  }
  if (f == 0) SpawnIn<TSlashedEffectBasic>(W, X, Y, CutAngle, 6.0f);
  if (f % 2 == 0) {
    // Points alternate sides, 16 pixels farther out each time: f = 0 gives -16, f = 2 gives +32, f
    // = 4 gives -48, up to +128 at f = 14.
    const int32_t along = 16 * (f / 2 + 1) * ((f / 2) % 2 ? 1 : -1);
    const int32_t px = X + RoundNearest(static_cast<float>(along) * CosTable[CutAngle]);
    const int32_t py = Y + RoundNearest(static_cast<float>(along) * SinTable[CutAngle]);
    for (int32_t i = 0; i < 1 + Level(); ++i)
      SpawnIn<TExpBasic>(W, true, 0.6f + static_cast<float>(Rand(5)) / 10.0f, 1.0f, Rand(4096), px, py);
  }
  TOBJ::Move();
}

// ---- Oil splatter ----

TBlood::TBlood(TOBJList& World, int32_t PX, int32_t PY, int32_t Angle) : TEffect(World, "TBlood", PX, PY) {
  TSpriteEX& s = AddCell(0, 32, 32, 1, 24100, "Effects9.bmp", kBlood);
  Joints[0]->SetAngle(Angle & 4095);
  s.SetColor(0xFFFFFFFFu);
}

void TBlood::Move() {
  TSpriteEX& s = Sprite();
  // Alpha falls 8 per update from 255, so the splatter is killed once the next value would reach
  // 0, after 31 updates.
  const int32_t a = s.GetColorComponent(0) - 8;
  if (a <= 0) {
    Kill();
    return TOBJ::Move();
  }
  // It drifts back along its facing, stretching 5% per update along its own x only.
  Joints[0]->MoveLocal(-2.0f, 0.0f);
  ZoomOwnAxes(0, 1.05f, 1.0f);
  s.SetColorComponent(static_cast<uint8_t>(a), 0);
  FollowSprite();
  TOBJ::Move();
}

// ---- The boss explosion's shock ----

TBossExpWind::TBossExpWind(TOBJList& World) : TEffect(World, "TBossExpWind", 320, 240, ObjKind::System) {
  // Each strip is 160 x 60, zoomed to 320 wide and stacked 60 pixels apart from y = 30. Each
  // starts farther right of the screen by 96 per row, so the strips sweep in on a diagonal. They
  // ignore the camera shake.
  for (int32_t i = 0; i < kStrips; ++i) {
    TSpriteEX& s = AddCell(i, 160, 60, 3, 5100, "Effects1.bmp", kWhite);
    s.Camera = false;
    s.SetColor(0x60FFF0E0u);
    Joints[static_cast<size_t>(i)]->MoveTo(static_cast<float>(720 + 96 * i), static_cast<float>(30 + 60 * i));
    Joints[static_cast<size_t>(i)]->Zoom(2.0f, 1.0f);
  }
}

void TBossExpWind::Move() {
  const int32_t f = FrameCount;
  if (f >= 120) {
    Kill();
    return TOBJ::Move();
  }
  // The first update adds screen box 5 and the boss explosion sound on channel 13.
  if (f == 0) {
    SpawnIn<TBoxContrl>(W, 5);
    W.PlaySoundEffect(sound::kBossExplosion, 13, 100);
  }
  for (int32_t i = 0; i < kStrips; ++i) {
    TJoint& j = *Joints[static_cast<size_t>(i)];
    // Each strip moves 64 pixels left per update. Strip 0 starts at 720, is still shown at -176
    // after 14 updates and is hidden at -240 after 15.
    j.MoveBy(-64.0f, 0.0f);
    j.Sprite().Visible = j.Sprite().PivotX > -200.0f;
  }
  TOBJ::Move();
}

// Each registration lists, in constructor order, the argument types the factory passes after the
// world when the class is spawned by name.
VL_REGISTER_OBJECT(TExpBasic, bool, float, float, int32_t, int32_t, int32_t);
VL_REGISTER_OBJECT(TExpSS, int32_t, int32_t, int32_t);
VL_REGISTER_OBJECT(TExpBasic2, int32_t, int32_t, int32_t, float, float);
VL_REGISTER_OBJECT(TExpBasic3, int32_t, int32_t, int32_t, float, float);
VL_REGISTER_OBJECT(TExpSmoke, int32_t, int32_t, int32_t, float, float);
VL_REGISTER_OBJECT(TExpSmoke2, int32_t, int32_t, int32_t, float, float);
VL_REGISTER_OBJECT(TBrokenPiece, int32_t, int32_t, int32_t, int32_t);
VL_REGISTER_OBJECT(TDebris, int32_t, int32_t, int32_t, int32_t);
VL_REGISTER_OBJECT(TExpSmall, int32_t, int32_t, int32_t);
VL_REGISTER_OBJECT(TExpmiddle, int32_t, int32_t, int32_t);
VL_REGISTER_OBJECT(TExplarge, int32_t, int32_t, int32_t);
VL_REGISTER_OBJECT(TExpSlashed, int32_t, int32_t, int32_t);
VL_REGISTER_OBJECT(TBlood, int32_t, int32_t, int32_t);
VL_REGISTER_OBJECT(TBossExpWind);
