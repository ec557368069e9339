/*
 * Runs the rain lens. TWaterControl leaves a drop each update as it wanders, each TWaterDrop draws
 * an additive quad into the scene manager's off-screen picture and fades with its life, and
 * TRainFilter shows that picture full screen as a distortion sprite. Beside its joint-0 lens,
 * TRainFilter keeps a 16 x 12 grid of cells copying the lens settings. Each Draw submits only the
 * cells that live drops reach, or falls back to the whole joint when it cannot tell.
 * RestoreDeviceObjects rebuilds both.
 */
#include "effects/RainLens.h"

#include <algorithm>
#include <cmath>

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
  // Move keeps this in step with the extra-effects switch every update.
  s.Visible = W.ExEffectsActive;
  // Each cell maps its part of the screen to its part of the picture as the whole sprite does,
  // and keeps the whole sprite's pivot, about which the screen behind is looked up.
  cells_.clear();
  // Cells start from the joint's last frame, or from a default rectangle when it has none.
  const TTexAnimAry whole = s.Frames.empty() ? TTexAnimAry{} : s.Frames.back();
  for (int32_t row = 0; row < kRows; ++row) {
    for (int32_t col = 0; col < kColumns; ++col) {
      TSpriteEXDesc d;
      d.Device = W.Device;
      d.X = static_cast<int16_t>(col * kCell);
      d.Y = static_cast<int16_t>(row * kCell);
      d.Width = d.Height = kCell;
      d.BlendMode = s.BlendMode;
      d.Depth = kDepth;
      auto cell = std::make_unique<TSpriteEX>(d);
      TTexAnimAry part = whole;
      const float du = whole.RightU - whole.LeftU, dv = whole.BottomV - whole.TopV;
      // Each cell takes its share of the UV span: column 3 covers pixels 120..160 of 640, so 3/16
      // to 4/16 of the way from LeftU to RightU.
      part.LeftU = whole.LeftU + du * static_cast<float>(col * kCell) / 640.0f;
      part.RightU = whole.LeftU + du * static_cast<float>((col + 1) * kCell) / 640.0f;
      part.TopV = whole.TopV + dv * static_cast<float>(row * kCell) / 480.0f;
      part.BottomV = whole.TopV + dv * static_cast<float>((row + 1) * kCell) / 480.0f;
      cell->Frames.push_back(part);
      cell->ApplyFrame();
      cell->PivotX = s.PivotX;
      cell->PivotY = s.PivotY;
      cell->Smooth = s.Smooth;
      cell->SecondStageMode = s.SecondStageMode;
      cell->DistortionTexture = s.DistortionTexture;
      cell->SecondStageScale = s.SecondStageScale;
      // These are copied only here, so later changes to the joint's distortion settings reach the
      // cells only at the next BuildSprite.
      cell->DistortionStrength = s.DistortionStrength;
      cells_.push_back(std::move(cell));
    }
  }
  // One flag per cell, row-major, matching cells_.
  reached_.assign(cells_.size(), 0);
}

void TRainFilter::Move() {
  TOBJ::Move();
  // Without the screen filters the sprite would show the drops' own picture.
  Joints[0]->Sprite().Visible = W.ExEffectsActive;
}

// Marks the cells each live drop (with a few pixels for filtering) reaches; false when the 3D
// picture holds frames besides the drops, which may lie anywhere.
bool TRainFilter::MarkDropCells() {
  TSceneManager* scene = SceneManagerOf(W);
  if (!scene || !scene->TextureSceneRoot().Children().empty()) return false;
  std::fill(reached_.begin(), reached_.end(), 0);
  constexpr float kMargin = 3.0f;
  for (int32_t i = 0; i < W.Count(); ++i) {
    // Every object in the list is scanned; only live water drops count.
    const auto* drop = dynamic_cast<const TWaterDrop*>(W.Item(i));
    if (!drop || drop->Dead) continue;
    const float half = static_cast<float>(drop->Size) / 2.0f + kMargin;
    // The drop's square plus margin, clamped to the grid. A 30-pixel drop at DrawX 100 spans
    // 82..118, column 2 only; at DrawX 115 it spans 97..133, columns 2 and 3.
    const int32_t c0 = std::max(0, static_cast<int32_t>(std::floor((drop->DrawX - half) / kCell)));
    const int32_t c1 = std::min(kColumns - 1, static_cast<int32_t>(std::floor((drop->DrawX + half) / kCell)));
    const int32_t r0 = std::max(0, static_cast<int32_t>(std::floor((drop->DrawY - half) / kCell)));
    const int32_t r1 = std::min(kRows - 1, static_cast<int32_t>(std::floor((drop->DrawY + half) / kCell)));
    for (int32_t r = r0; r <= r1; ++r)
      for (int32_t c = c0; c <= c1; ++c) reached_[static_cast<size_t>(r * kColumns + c)] = 1;
  }
  return true;
}

int32_t TRainFilter::Draw() {
  // Falls back to the base draw of the whole joint when the lens is hidden, has no cells, or the
  // drops cannot be marked.
  if (!Joints[0]->Sprite().Visible || cells_.empty() || !MarkDropCells()) return TOBJ::Draw();
  int32_t n = 0;
  for (size_t i = 0; i < cells_.size(); ++i) {
    if (!reached_[i]) continue;
    W.SubmitSprite(*cells_[i]);
    ++n;
  }
  // With no drops on screen, nothing is submitted and 0 is returned.
  return n;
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
  // Leaves a drop on every update up to Lifetime and ends on the first update past it.
  if (f > Lifetime) {
    Kill();
    return TOBJ::Move();
  }
  // While f is at most 2, drops are 16 + Next(32) pixels; after that they are 14 + Next(20).
  const int32_t size = f <= 2 ? random_.Next(32) + 16 : random_.Next(20) + 14;
  // Each drop gets its own seed split from this streak's generator, so the drops tremble
  // independently.
  SpawnIn<TWaterDrop>(W, X, Y, size, random_.Split());
  Y = WrapAdd(Y, random_.Next(5) - 1);
  // The streak runs left by the scroll speed plus Next(2) each update.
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
  // Life also serves as the quad's alpha in DrawScene, so the drop dims one step per update from
  // at most 207.
  Life = random_.Next(64) + 144;
}

void TWaterDrop::Move() {
  // The jitter is laid on the integer place after the base move; both DrawScene and the lens's
  // cell marking read DrawX and DrawY.
  TOBJ::Move();
  const int32_t jx = random_.Next(3) - 1;
  const int32_t jy = random_.Next(3) - 1;
  DrawX = static_cast<float>(X) + static_cast<float>(jx) / 2.0f;
  DrawY = static_cast<float>(Y) + static_cast<float>(jy) / 2.0f;
  if (--Life <= 0) {
    Kill();
    return;
  }
  // Drifts left by a random part of half the scroll speed.
  X = WrapSub(X, random_.Next(W.ScrollSpeed / 2));
}

int32_t TWaterDrop::DrawScene() {
  TSceneManager* scene = SceneManagerOf(W);
  if (!scene) return 0;
  const float half = static_cast<float>(Size) / 2.0f;
  const float size = static_cast<float>(Size);
  // The quad is centred on (DrawX, DrawY) and is Size pixels square.
  scene->AddTextureSceneQuad(DrawX - half, DrawY - half, kAdditive, W.Textures.Get("Effects9.bmp"),
                             static_cast<uint8_t>(std::clamp(Life, 0, 255)), kDropCell, size, size);
  return 1;
}
