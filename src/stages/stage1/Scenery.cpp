/*
 * Builds the first episode's backdrop from non-colliding scenery objects: a two-picture sky, a
 * maker that keeps six parallax layers of cloud puffs filled, and a maker that keeps two rows of
 * strips tiled. Each maker adds up how far a layer has moved and spawns a new piece at the
 * incoming edge once that passes the spacing. The pieces step themselves with the world scroll
 * speed and die past the far edge, and strips also follow their maker's height while it lives.
 */
#include "stages/stage1/Scenery.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "gfx/Sprite.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"

VL_REGISTER_OBJECT(TSky2);
VL_REGISTER_OBJECT(TCloudMaker, int32_t);
VL_REGISTER_OBJECT(TCloudMaker4, int32_t);

// Cycles through 0..200 across all puffs, so consecutive puffs of one layer draw at different
// depths.
int32_t CloudDepthCounter = 0;

namespace {

constexpr int kChannelAlpha = 0, kRed = 1, kGreen = 2, kBlue = 3;
constexpr int32_t kCloudCellImage = 0, kUpperSkyImage = 1, kLowerSkyImage = 2;
constexpr uint32_t kCloudSeed = 0x5C1D0B5Eu;

// Stage 1's images are registered as "Stage1/image<N>.bmp" while the stage is loaded.
TDGTexture* StageImage(const TOBJList& w, int image) {
  return w.Textures.Get("Stage1/image" + std::to_string(image) + ".bmp");
}

void Cut(TSpriteEX& s, TDGTexture* texture, const TTexRect& r) { s.AddTexture(texture, r.Left, r.Top, r.Right, r.Bottom); }

float F(int32_t v) { return static_cast<float>(v); }

// The vertical shift a maker follows: its own height, moved with the camera and kept on
// the part of the climb the scenery covers.
int32_t ShiftedHeight(const TOBJList& w, int32_t y) { return std::clamp(WrapAdd(y, w.ShiftY), 0, 1024); }

}  // namespace

// ---- Cosmetic generator ----

int32_t TSceneryRandom::Next(int32_t N) {
  // xorshift32: a full-period sequence of non-zero states.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // The state advances even when N < 1, so those calls still use up a number.
  if (N < 1) return 0;
  return static_cast<int32_t>(state_ % static_cast<uint32_t>(N));
}

// ---- Common scenery ----

TSceneryObject::TSceneryObject(TOBJList& W) : TOBJ(W), W(W) { Kind = ObjKind::Background; }

int32_t TSceneryObject::Draw() {
  int32_t n = 0;
  for (int32_t i = 0; i < JointCount; ++i) {
    TJoint* j = Joints[static_cast<size_t>(i)].get();
    // The return value counts only the sprites actually submitted.
    if (!j || !j->Sprite().GetTexture()) continue;
    World.SubmitSprite(j->Sprite());
    ++n;
  }
  return n;
}

bool TSceneryObject::TitleScene() const { return W.StageIndex == kStageTitle; }

// The title's backdrop follows the episode picked on its selection screen.
bool TSceneryObject::TitleShowsFirstEpisode() const { return W.StageChoice == 0; }

// ---- Sky ----

TSky2::TSky2(TOBJList& W) : TSceneryObject(W) {
  Name = "TSky2";
  X = kMinY;
  Y = kMinY;
  AddJoint(0, 0, 0, 672, 512, kDepth, 1);
  AddJoint(1, 0, 0, 672, 512, kDepth, 1);
  TJoint& lower = *Joints[0];
  TJoint& upper = *Joints[1];
  Cut(lower.Sprite(), StageImage(W, kLowerSkyImage), {1, 1, 256, 256});
  Cut(upper.Sprite(), StageImage(W, kUpperSkyImage), {1, 1, 255, 255});
  // The upper picture hangs from its bottom edge and stretches to twice its height, so it
  // covers the 1024 pixels above the lower one.
  upper.Sprite().MovePivot(0.0f, 512.0f);
  upper.Zoom(1.0f, 2.0f);
  for (TJoint* j : {&lower, &upper}) {
    for (int c : {kRed, kGreen, kBlue}) j->Sprite().SetColorComponent(240, c);
    j->MoveTo(F(X), F(Y));
  }
  // The upper picture is a child of the lower joint, so moving joint 0 in Move carries both.
  lower.AddChild(&upper);
  lower.Sprite().Visible = true;
  upper.Sprite().Visible = false;
}

void TSky2::Move() {
  TOBJ::Move();
  // The joint is placed from Y before Y takes this update's shift, so the picture trails the
  // stored height by one update.
  Joints[0]->MoveTo(F(X), F(Y));
  Joints[0]->MoveBy(F(W.ShiftX), 0.0f);
  // At Y 0 both pictures show, and at Y 600 only the upper one shows.
  Y = std::clamp(WrapAdd(Y, W.ShiftY), kMinY, kMaxY);
  Joints[1]->Sprite().Visible = UpperVisible();
  Joints[0]->Sprite().Visible = LowerVisible();
}

bool TSky2::UpperVisible() const { return Y >= kMinY + 1; }
bool TSky2::LowerVisible() const { return Y < 512; }

// ---- Cloud layers ----

TCloudMaker::TCloudMaker(TOBJList& W, int32_t BaseY) : TSceneryObject(W), Random(kCloudSeed) {
  Name = "TCloudMaker";
  Y = BaseY;
  for (int32_t i = 0; i < kLayers; ++i)
    for (int32_t k = 0; k < 640 / kSpacing[i] + 2; ++k) AddCloud(i, k * kSpacing[i]);
}

void TCloudMaker::AddCloud(int32_t Layer, int32_t CloudX) {
  // Each height varies from -8 to +7 around the layer's height plus the maker's Y.
  const int32_t y = kHeight[Layer] + Random.Next(16) + Y - 8;
  W.Add(std::make_unique<TCloud>(W, CloudX, y, Layer, Random));
}

void TCloudMaker::Move() {
  TOBJ::Move();
  Y = ShiftedHeight(W, Y);
  // Computed in 64 bits and capped at 2^20, so neither the absolute value nor the multiply by 5
  // can overflow. At scroll speed 5 the push is 10: layer 0 spawns a puff every 20 updates, and
  // layer 5, gaining 0.5 per update, waits 193.
  const int64_t off = std::llabs(static_cast<int64_t>(W.ScrollSpeed) - 5);
  const float push = static_cast<float>(std::min<int64_t>(off, 1 << 20) * 5 + 10);
  for (int32_t i = 0; i < kLayers; ++i) {
    Distance[i] += kParallax[i] * push;
    if (!(Distance[i] > F(kSpacing[i]))) continue;
    const int32_t half = kSpacing[i] / 2;
    // Scrolling backward brings puffs in on the left, half a spacing off screen; otherwise they
    // enter on the right.
    AddCloud(i, W.ScrollSpeed < 0 ? -half : 640 + half);
    Distance[i] = 0.0f;
  }
}

TCloud::TCloud(TOBJList& W, int32_t CloudX, int32_t CloudY, int32_t L, TSceneryRandom& Random)
    : TSceneryObject(W), Layer(std::clamp(L, 0, TCloudMaker::kLayers - 1)) {
  Name = "TCloud";
  X = CloudX;
  Y = CloudY;
  const int32_t depth = kBaseDepth[Layer] + CloudDepthCounter;
  CloudDepthCounter = CloudDepthCounter >= 200 ? 0 : CloudDepthCounter + 1;
  AddJoint(0, 0, 0, 64, 64, static_cast<uint16_t>(depth), 1);
  TJoint& j = *Joints[0];
  TSpriteEX& s = j.Sprite();
  Cut(s, W.Textures.Get("Effects9.bmp"), {33, 129, 63, 159});
  s.MovePivot(32.0f, 32.0f);
  j.MoveTo(F(CloudX), F(CloudY));
  j.SetAngle(Random.Next(4095));
  const float z = kZoom[Layer];
  j.SetZoom(3.0f * z, z);
  s.SetColorComponent(240, kGreen);
  s.SetColorComponent(Layer >= 4 ? 200 : 255, kChannelAlpha);
  s.Visible = false;
}

float TCloud::Step() const {
  const int32_t over = WrapSub(W.ScrollSpeed, 5);
  // At scroll speed 5 a layer-0 puff moves -10 per update, matching the 10 its maker counts, so
  // the spacing holds; at speed 7 both are 20.
  return TCloudMaker::kParallax[Layer] * (-10.0f - 5.0f * F(over));
}

void TCloud::Move() {
  TOBJ::Move();
  TSpriteEX& s = Joints[0]->Sprite();
  // Read before this update's step, so X and Y trail the drawn position by one update.
  X = RoundNearest(s.PivotX);
  Y = RoundNearest(s.PivotY);
  s.ShadeCorners(2500, 0x884400u, 2.0f);
  const float dx = Step();
  Joints[0]->MoveBy(dx, 0.0f);
  const int32_t half = TCloudMaker::kSpacing[Layer] / 2;
  if (dx >= 0.0f ? X > 640 + half : X < -half) {
    Kill();
    return;
  }
  if (TitleScene())
    s.Visible = TitleShowsFirstEpisode();
  else
    s.Visible = W.Settings.EffectLevel > 0 && Y <= 550 && W.Settings.BackgroundLayer;
}

// ---- Low cloud strips ----

TTexRect TCloudMaker4::StripRect(int32_t Index) {
  const int32_t j = std::clamp(Index, 0, 3);
  // Four strips 30 texels wide, spaced 32 apart in the sheet; out-of-range indices clamp to the
  // nearest strip.
  return {385 + 32 * j, 385, 415 + 32 * j, 512};
}

TCloudMaker4::TCloudMaker4(TOBJList& W, int32_t BaseY) : TSceneryObject(W) {
  Name = "TCloudMaker4";
  Y = BaseY;
  for (int32_t i = 0; i < 3; ++i) {
    for (int32_t j = 0; j < 4; ++j) {
      // Twelve positions 128 apart, from kFirstX to kLastX, each holding a strip of both variants.
      const int32_t x = 512 * i + kStripWidth * j + kFirstX;
      for (int32_t v = 0; v < 2; ++v)
        W.Add(std::make_unique<TCloud3>(W, Handle(), StripRect(j), TCloud3::kAlpha[v], v, Y + 350, x));
    }
  }
}

void TCloudMaker4::AddStrip(int32_t Variant, int32_t StripX) {
  W.Add(std::make_unique<TCloud3>(W, Handle(), StripRect(RectIndex[Variant]), TCloud3::kAlpha[Variant],
                                       Variant, Y + 350, StripX));
}

void TCloudMaker4::Move() {
  TOBJ::Move();
  Y = ShiftedHeight(W, Y);
  const int32_t extra = WrapMul(WrapSub(W.ScrollSpeed, 5), 5);
  for (int32_t v = 0; v < 2; ++v) {
    int32_t& d = Distance[v];
    // For example, variant 0 at scroll speed 5 adds 13 per update while its strips move 13 left.
    d = WrapAdd(d, WrapAdd(TCloud3::kSpeed[v], extra));
    // The new strip joins the end of the row: its place is measured with the distance the
    // row has moved since the last strip, before that distance is wrapped.
    if (d <= -kStripWidth) {
      AddStrip(v, kFirstX - kStripWidth - d);
      d += kStripWidth;
      // Adding 3 modulo 4 steps the index back by one, so strips added on the left cycle the
      // pictures in reverse.
      RectIndex[v] = (RectIndex[v] + 3) % 4;
    } else if (d >= kStripWidth) {
      // For example, when d reaches 130, the last strip, born at 960, has moved to 830, and the
      // new one goes to 960 + 128 - 130 = 958, flush with it.
      AddStrip(v, kLastX + kStripWidth - d);
      d -= kStripWidth;
      RectIndex[v] = (RectIndex[v] + 1) % 4;
    }
  }
}

TCloud3::TCloud3(TOBJList& W, ObjectHandle M, TTexRect Rect, int32_t A, int32_t V, int32_t StripY, int32_t StripX)
    : TSceneryObject(W), Maker(M), Alpha(std::clamp(A, 0, 255)), Variant(std::clamp(V, 0, 2)), makerY_(StripY - 350) {
  Name = "TCloud3";
  Id = W.EnemySerial;
  W.EnemySerial = WrapAdd(W.EnemySerial, 1);
  X = StripX;
  Y = StripY;
  AddJoint(0, 0, 0, TCloudMaker4::kStripWidth, 16 * Variant + 140, kDepth[Variant], 1);
  TSpriteEX& s = Joints[0]->Sprite();
  Cut(s, StageImage(W, kCloudCellImage), Rect);
  s.SetColorComponent(static_cast<uint8_t>(Alpha), kChannelAlpha);
  s.TopSqueeze = true;
  s.SqueezeDivisor = 2.0f;
  Joints[0]->MoveTo(F(StripX), F(StripY));
}

int32_t TCloud3::Step() const {
  return WrapSub(-kSpeed[Variant], WrapMul(WrapSub(W.ScrollSpeed, 5), 5));
}

void TCloud3::Move() {
  TOBJ::Move();
  // While the maker still resolves, its height is copied; after that the last copied height stays.
  if (auto* m = W.ResolveAs<TCloudMaker4>(Maker)) makerY_ = m->Y;
  TJoint& j = *Joints[0];
  TSpriteEX& s = j.Sprite();
  j.MoveTo(F(X), F(makerY_ + 360));
  s.SetColorComponent(static_cast<uint8_t>(Alpha), kChannelAlpha);
  const int32_t dx = Step();
  j.MoveBy(F(dx), 0.0f);
  X = RoundNearest(s.PivotX);
  Y = RoundNearest(s.PivotY);
  if (dx >= 0 ? X > 1152 : X < -350) {
    Kill();
    return;
  }
  // Only the joint is raised to 350; Y keeps the value read above until the next update.
  if (Y < 350) j.MoveTo(F(X), 350.0f);
  if (TitleScene())
    s.Visible = TitleShowsFirstEpisode();
  else
    s.Visible = Y <= 550 && W.Settings.BackgroundLayer;
}
