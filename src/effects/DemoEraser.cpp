#include "effects/DemoEraser.h"

#include <algorithm>

#include "effects/StagePictureCells.h"
#include "gfx/Sprite.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"

VL_REGISTER_OBJECT(TDemoEraser);

namespace {

constexpr const char* kSheet = "Stage1/image7.bmp";
enum : int32_t { kFront, kPanel, kEdge };
constexpr int32_t kFrontWidth = 160, kPanelWidth = 640, kEdgeWidth = 96, kHeight = 480;
// The front starts wholly left of the screen and leaves it wholly on the right.
constexpr float kFrontStart = -80.0f, kFrontEnd = 720.0f;
// How far behind the front's centre the night panel ends; its soft edge reaches on to the centre.
constexpr float kPanelLag = 40.0f;
// The sweep's rising sound and the flash's falling one ("warp.wav", "warpout.wav"), on the
// channel of the scene's own sounds.
constexpr int32_t kSweepSound = 52, kFlashSound = 53, kChannel = 0;
constexpr int32_t kFadingWhiteFlash = 5;

}  // namespace

float TDemoEraser::FrontX(int32_t F) {
  const float t = static_cast<float>(std::clamp(F, 0, kSweepFrames)) / static_cast<float>(kSweepFrames);
  return kFrontStart + (kFrontEnd - kFrontStart) * t * t;
}

TDemoEraser::TDemoEraser(TOBJList& World) : TEffect(World, "TDemoEraser", 0, 240) {
  AddCell(kFront, kFrontWidth, kHeight, 3, 12000, kSheet, stagecells::kWipeGlow);
  AddCell(kPanel, kPanelWidth, kHeight, 1, 52000, kSheet, stagecells::kNightPanel);
  AddCell(kEdge, kEdgeWidth, kHeight, 1, 52001, kSheet, stagecells::kWipeEdge);
  for (int32_t j : {kFront, kPanel, kEdge}) {
    TSpriteEX& s = Sprite(j);
    s.SetColor(0xFFFFFFFFu);
    s.Camera = false;  // a picture of the screen, not of the scene: no shake
  }
  PlaceAt(FrontX(0));
  W.PlaySoundEffect(kSweepSound, kChannel, 100);
}

void TDemoEraser::PlaceAt(float FrontCentreX) {
  // The panel trails the front until it covers the screen, then stays while the front goes on.
  const float panelLeft = std::min(FrontCentreX - kPanelLag - kPanelWidth, 0.0f);
  Joints[kFront]->MoveTo(FrontCentreX, 240.0f);
  Joints[kPanel]->MoveTo(panelLeft + kPanelWidth / 2.0f, 240.0f);
  Joints[kEdge]->MoveTo(FrontCentreX - kEdgeWidth / 2.0f, 240.0f);
  X = static_cast<int32_t>(FrontCentreX);
}

void TDemoEraser::Move() {
  const int32_t f = FrameCount;
  if (f >= kFlashAt) {
    SpawnObject(W, "TBoxContrl", {kFadingWhiteFlash});
    W.PlaySoundEffect(kFlashSound, kChannel, 100);
    Kill();
    return TOBJ::Move();
  }
  PlaceAt(FrontX(f + 1));
  Sprite(kFront).Visible = f + 1 < kSweepFrames;
  TOBJ::Move();
}
