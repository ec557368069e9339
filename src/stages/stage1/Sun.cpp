/*
 * Builds the stage 1 sun and its one-update lens flare as scenery objects. TFlare makes ten sprite
 * joints from kRingTable. It places each joint on the line from the screen centre (320, 240)
 * through the sun, tints every ring but the first by strength, and kills itself at its first Move.
 * TSun2 makes a disc with three halos attached to it, plus a rain filter when extra effects are
 * on, which its Kill also removes. Each Move runs a five-state machine driven by W.ShiftY and
 * W.SunVisible: it moves the disc, raises or lowers the depth shade, and spawns a flare whose
 * strength depends on the state and Count.
 */
#include "stages/stage1/Sun.h"

#include <algorithm>
#include <string>

#include "gfx/Sprite.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"

VL_REGISTER_OBJECT(TFlare, float, int32_t, int32_t);
VL_REGISTER_OBJECT(TSun2, int32_t, int32_t);

namespace {

// These are the component indices given to SetColorComponent.
constexpr int kAlpha = 0, kRed = 1, kGreen = 2, kBlue = 3;
constexpr int32_t kSunImage = 6;

float F(int32_t v) { return static_cast<float>(v); }

}  // namespace

// ---- Lens flare ----

const std::array<TFlare::TRing, TFlare::kRings> TFlare::kRingTable = {{
    {256, 2300, false, {0, 0, 255, 255}, 255, 255, 255, 1.0f, 1.0f, false},
    {128, 2200, true, {0, 127, 127, 255}, 128, 48, 48, 2.0f, 1.8f, true},
    {128, 2100, true, {129, 128, 255, 255}, 96, 48, 48, 0.5f, 1.5f, true},
    {128, 2000, true, {0, 128, 127, 255}, 128, 64, 64, 0.2f, 0.6f, true},
    {128, 1900, true, {0, 128, 127, 255}, 96, 96, 48, 0.3f, 0.2f, true},
    {128, 1800, true, {0, 128, 127, 255}, 255, 255, 255, 0.9f, -0.3f, true},
    {128, 1700, true, {129, 128, 255, 255}, 48, 48, 32, 0.3f, -0.5f, true},
    {128, 1600, true, {0, 128, 127, 255}, 96, 255, 96, 0.4f, -0.9f, true},
    {128, 1500, true, {129, 128, 255, 255}, 160, 96, 96, 1.5f, -1.0f, true},
    {256, 1400, true, {129, 128, 255, 255}, 128, 128, 196, 1.5f, -2.0f, true},
}};

// Reach scales the sun's offset from the centre, and a negative reach puts the ring on the far
// side. For example, a sun at (420, 140) with reach -0.5 gives 320 + trunc(-50) = 270 and 240 +
// trunc(50) = 290.
void TFlare::RingPlace(int32_t R, int32_t SunX, int32_t SunY, int32_t& AtX, int32_t& AtY) {
  const long double k = kRingTable[static_cast<size_t>(R)].Reach;
  AtX = 320 + TruncToInt(k * static_cast<long double>(SunX - 320));
  AtY = 240 + TruncToInt(k * static_cast<long double>(SunY - 240));
}

std::array<int32_t, 3> TFlare::RingColour(int32_t R, float Strength) {
  const TRing& ring = kRingTable[static_cast<size_t>(R)];
  // Strength is clamped and then halved. Ring 1's red of 128 gives 64 at full strength and 32 at
  // 0.5.
  const float s = std::clamp(Strength, 0.0f, 1.0f) * 0.5f;
  return {RoundNearest(F(ring.Red) * s), RoundNearest(F(ring.Green) * s), RoundNearest(F(ring.Blue) * s)};
}

TFlare::TFlare(TOBJList& W, float S, int32_t SunX, int32_t SunY)
    : TSceneryObject(W), Strength(std::clamp(S, 0.0f, 1.0f)) {
  Name = "TFlare";
  X = SunX;
  Y = SunY;
  TDGTexture* first = W.Textures.Get("Effects5.bmp");
  TDGTexture* second = W.Textures.Get("Effects4.bmp");
  for (int32_t r = 0; r < kRings; ++r) {
    const TRing& ring = kRingTable[static_cast<size_t>(r)];
    AddJoint(r, 0, 0, ring.Size, ring.Size, static_cast<uint16_t>(ring.Depth), 3);
    TJoint* j = Joints[static_cast<size_t>(r)].get();
    // A ring whose joint was not made is skipped.
    if (!j) continue;
    TSpriteEX& s = j->Sprite();
    s.AddTexture(ring.SecondSheet ? second : first, ring.Rect.Left, ring.Rect.Top, ring.Rect.Right, ring.Rect.Bottom);
    s.BlendMode = 3;
    s.MovePivot(F(ring.Size / 2), F(ring.Size / 2));
    int32_t ax = 0, ay = 0;
    RingPlace(r, SunX, SunY, ax, ay);
    j->MoveTo(F(ax), F(ay));
    j->SetZoom(ring.Zoom, ring.Zoom);
    // Ring 0 keeps its untinted colour. Its table entry also leaves it invisible.
    if (r > 0) {
      const std::array<int32_t, 3> c = RingColour(r, Strength);
      s.SetColorComponent(static_cast<uint8_t>(c[0]), kRed);
      s.SetColorComponent(static_cast<uint8_t>(c[1]), kGreen);
      s.SetColorComponent(static_cast<uint8_t>(c[2]), kBlue);
    }
    s.SetColorComponent(255, kAlpha);
    s.Visible = ring.Visible;
  }
}

// Each flare lasts a single update. Fresh ones come from TSun2's Flare.
void TFlare::Move() {
  TOBJ::Move();
  Kill();
}

// ---- Sun ----

TSun2::TSun2(TOBJList& W, int32_t SunX, int32_t SunY) : TSceneryObject(W) {
  Name = "TSun2";
  X = SunX;
  Y = SunY;
  struct Part {
    int32_t Size, Blend, Depth;
    TTexRect Rect;
    uint8_t A, R, G, B;
  };
  // The first part is the disc and the other three are halos, each with a lower depth value than
  // the one before.
  static constexpr Part kParts[4] = {
      {320, 1, 25400, {128, 1, 255, 127}, 128, 160, 160, 160},
      {1218, 3, 25399, {1, 1, 127, 127}, 255, 255, 255, 255},
      {190, 3, 25398, {1, 1, 127, 127}, 192, 160, 255, 255},
      {160, 3, 25397, {1, 128, 127, 255}, 64, 255, 255, 255},
  };
  TDGTexture* tex = W.Textures.Get("Stage1/image" + std::to_string(kSunImage) + ".bmp");
  for (int32_t p = 0; p < 4; ++p) {
    const Part& part = kParts[p];
    AddJoint(p, 0, 0, part.Size, part.Size, static_cast<uint16_t>(part.Depth), static_cast<uint8_t>(part.Blend));
    TJoint* j = Joints[static_cast<size_t>(p)].get();
    if (!j) continue;
    TSpriteEX& s = j->Sprite();
    s.AddTexture(tex, part.Rect.Left, part.Rect.Top, part.Rect.Right, part.Rect.Bottom);
    s.BlendMode = static_cast<uint8_t>(part.Blend);
    s.MovePivot(F(part.Size / 2), F(part.Size / 2));
    j->MoveTo(F(SunX), F(SunY));
    s.SetColorComponent(part.A, kAlpha);
    s.SetColorComponent(part.R, kRed);
    s.SetColorComponent(part.G, kGreen);
    s.SetColorComponent(part.B, kBlue);
    s.DepthShadeEnabled = true;
    // The halos become children of joint 0, which is the only joint that Move repositions.
    if (p > 0 && Joints[0]) Joints[0]->AddChild(j);
  }
  // The rain filter's handle is kept only when the spawn returned an object.
  if (W.Settings.ExEffects)
    if (TOBJ* rain = SpawnObject(W, "TRainFilter", {})) Rain = rain->Handle();
}

void TSun2::Kill() {
  // The Dead check turns a repeated Kill into a no-op, so the rain filter is killed at most once,
  // and only while ResolveLive still finds it.
  if (Dead) return;
  TOBJ::Kill();
  if (TOBJ* rain = W.ResolveLive(Rain)) rain->Kill();
}

void TSun2::Flare(float Strength) { SpawnIn<TFlare>(W, Strength, X, Y); }

// A positive Delta raises shades that are below High; a negative one lowers shades that are at
// least Low. For example, with -4 and Low 100 a shade of 104 drops to 100, then to 96, and then
// stops. With +16 and High 500 a shade of 496 overshoots to 512.
void TSun2::ShadeAll(int32_t Delta, int32_t Low, int32_t High) {
  for (int32_t p = 0; p < JointCount; ++p) {
    TJoint* j = Joints[static_cast<size_t>(p)].get();
    if (!j) continue;
    int32_t& d = j->Sprite().DepthShade;
    if (Delta > 0 ? d < High : d >= Low) d += Delta;
  }
}

void TSun2::Move() {
  TOBJ::Move();
  if (!Joints[0]) return Kill();
  const TSpriteEX& body = Joints[0]->Sprite();
  // The sun's position follows the disc's pivot, so flares spawn from wherever the disc has moved.
  X = RoundNearest(body.PivotX);
  Y = RoundNearest(body.PivotY);
  const float half = F(W.ShiftY) / 2.0f;
  switch (State) {
    case 0:
      // The flare strength ramps up by 0.02 per count and reaches full at count 50.
      if (W.SunVisible) Flare(std::min(1.0f, 0.02f * F(Count)));
      Joints[0]->MoveBy(-half, 0.0f);
      ++Count;
      ShadeAll(16, 0, 500);
      // The sun stops rising once the view stops shifting.
      if (W.ShiftY == 0) State = 1, Count = 0;
      break;
    case 1:
      Flare(1.0f);
      if (!W.SunVisible) State = 2, Count = 0;
      break;
    case 2:
      // The flare fades by 0.05 per count, from 1.0 at count 0 to 0 at count 20, and no flare is
      // made after that.
      if (Count <= 20) Flare(1.0f - 0.05f * F(Count));
      ++Count;
      ShadeAll(-4, 100, 0);
      if (W.SunVisible) {
        State = 3;
        Count = 0;
        SpawnObject(W, "TSunShine", {});
      }
      break;
    case 3:
      Flare(std::min(1.0f, 0.1f * F(Count)));
      ++Count;
      for (int32_t p = 0; p < JointCount; ++p)
        if (Joints[static_cast<size_t>(p)]) Joints[static_cast<size_t>(p)]->Sprite().DepthShade = 500;
      if (W.ShiftY != 0) State = 4, Count = 0;
      break;
    default:
      Joints[0]->MoveBy(half, 0.0f);
      ++Count;
      Flare(1.0f - 0.01f * F(Count));
      ShadeAll(-4, 100, 0);
      // The sun is removed once the disc's shade drops to 100 or less; Kill also takes the rain
      // filter with it.
      if (Joints[0]->Sprite().DepthShade <= 100) Kill();
      break;
  }
}
