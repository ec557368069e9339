/*
 * Night vision as one object holding all its sprites. Move runs a frame timeline: the black layer
 * darkens to full over the first updates; at kGridShownAt the tint and grid are shown behind it
 * and the black fades away. The nightvision script, run every update, can call ShowGrid or
 * StartWhite. Draw submits the white layer after the joints.
 */
#include "effects/NightVision.h"

#include <algorithm>

#include "effects/StagePictureCells.h"
#include "gfx/Sprite.h"
#include "gfx/SpriteJoint.h"
#include "objects/ObjectFactory.h"
#include "script/ScriptManager.h"
#include "world/World.h"

VL_REGISTER_OBJECT(TNightVision);

namespace {

constexpr const char* kSheet = "tunnel.bmp";
constexpr int32_t kBandDepth = 900, kGridDepth = 910, kBlackDepth = 10501, kWhiteDepth = 10600;
constexpr int32_t kBlackInFront = 600;  // in front of the tint and the grid
constexpr int32_t kBandWidth = 672, kBandHeight = 96, kCell = 96;
constexpr int32_t kDarkenUntil = 59, kDarken = 16, kLighten = 4, kWhiten = 16;
// The grid's square jitter, one step every fourth update.
constexpr int32_t kJitter[4][2] = {{32, 0}, {0, 32}, {-32, 0}, {0, -32}};

void Cut(TSpriteEX& S, TDGTexture* Sheet, const effectcells::SheetRect& R) {
  S.AddTexture(Sheet, R.left, R.top, R.right, R.bottom);
  S.Smooth = false;
}

}  // namespace

TNightVision::TNightVision(TOBJList& World) : TOBJ(World), W(World) {
  Name = "TNightVision";
  Kind = ObjKind::Misc;
  TDGTexture* sheet = W.Textures.Get(kSheet);
  for (int32_t i = 0; i < kBands; ++i) {
    // Bands are 672 wide and start at x = -32, so they overhang both edges of the 640-pixel
    // screen.
    AddJoint(i, -32, kBandHeight * i, kBandWidth, kBandHeight, kBandDepth, 6);
    Cut(Joints[static_cast<size_t>(i)]->Sprite(), sheet, stagecells::kNightBand);
  }
  for (int32_t k = 0; k < kGridColumns; ++k) {
    for (int32_t j = 0; j < kGridRows; ++j) {
      // Joint layout: bands 0..5, grid cells 6..47, and the black layer at kBlack (48).
      const int32_t index = kFirstCell + k * kGridRows + j;
      AddJoint(index, kCell * k - 32, kCell * j - 32, kCell, kCell, kGridDepth, 3);
      Cut(Joints[static_cast<size_t>(index)]->Sprite(), sheet, stagecells::kNightGridCell);
      // Every other cell is a child of the first, so moving kFirstCell jitters the whole grid.
      if (index != kFirstCell) Joints[kFirstCell]->AddChild(Joints[static_cast<size_t>(index)].get());
    }
  }
  // Hides the bands and grid until ShowGrid; this runs before the black joint exists, and SetParts
  // stops below kBlack.
  SetParts(false);
  AddJoint(kBlack, 0, 0, 640, 480, kBlackDepth, 1);
  Cut(BlackLayer(), sheet, stagecells::kNightBand);
  BlackLayer().SetColor(0x00000000u);

  TSpriteEXDesc d;
  d.Device = W.Device;
  d.Width = 640;
  d.Height = 480;
  d.BlendMode = 1;
  d.Depth = kWhiteDepth;
  // The white layer is kept outside Joints, so Draw has to submit it by hand.
  white_ = std::make_unique<TJoint>(d);
  Cut(WhiteLayer(), sheet, stagecells::kNightBand);
  WhiteLayer().SetColor(0x00FFFFFFu);
  white_->MoveTo(0.0f, 0.0f);
}

void TNightVision::AddAlpha(TSpriteEX& S, int32_t Delta) {
  S.SetColorComponent(static_cast<uint8_t>(std::clamp(S.GetColorComponent(0) + Delta, 0, 255)), 0);
}

void TNightVision::SetParts(bool Visible) {
  for (int32_t i = 0; i < kBlack; ++i)
    if (Joints[static_cast<size_t>(i)]) Joints[static_cast<size_t>(i)]->Sprite().Visible = Visible;
}

void TNightVision::ShowGrid(bool On) {
  if (On) {
    // Moving the black layer to depth 600 puts it in front of the tint and the grid. It is reset
    // to full alpha in both branches and then fades 4 per update, disappearing after 64 updates.
    BlackLayer().Depth = kBlackInFront;
  } else {
    WhiteLayer().Visible = false;
  }
  BlackLayer().SetColorComponent(255, 0);
  SetParts(On);
}

void TNightVision::StartWhite() { whiteOn_ = true; }

void TNightVision::Move() {
  const int32_t f = FrameCount;
  // 16 per update from 0 reaches the 255 clamp after 16 updates.
  if (f <= kDarkenUntil) AddAlpha(BlackLayer(), kDarken);
  if (f == kGridShownAt) ShowGrid(true);
  if (f > kGridShownAt) AddAlpha(BlackLayer(), -kLighten);
  if (whiteOn_) AddAlpha(WhiteLayer(), kWhiten);
  // The four steps of 32 cancel out, so the grid returns to its start every 16 updates.
  if (f % 4 == 0) {
    Joints[kFirstCell]->MoveBy(static_cast<float>(kJitter[gridStep_][0]), static_cast<float>(kJitter[gridStep_][1]));
    gridStep_ = (gridStep_ + 1) & 3;
  }
  if (W.Services.Scripts) W.Services.Scripts->RunScript(W, kScriptNightVision, this);
  TOBJ::Move();
}

int32_t TNightVision::Draw() {
  const int32_t n = TOBJ::Draw();
  W.SubmitSprite(WhiteLayer());
  return n + 1;
}
