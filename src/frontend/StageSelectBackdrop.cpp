#include "frontend/StageSelectBackdrop.h"

#include "frontend/SelectSheetCells.h"
#include "gfx/Sprite.h"
#include "hud/HudSprites.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"

VL_REGISTER_OBJECT(TStageSelectScreenMng);

namespace {

constexpr int32_t kPicture = 0, kVeil = 1;
constexpr uint16_t kPictureDepth = 25500, kVeilDepth = 15000;

// The flat picture of each episode: the title sky, tinted to the episode's hour and weather.
struct TPicture {
  uint8_t Red, Green, Blue;
};
constexpr TPicture kPictures[5] = {
    {255, 255, 255},  // high sky at dusk
    {255, 200, 170},  // dawn over the sea
    {220, 170, 130},  // a hazy, burning afternoon
    {120, 130, 170},  // night over the wastes
    {200, 170, 120},  // the sand storm
};

}  // namespace

const TStageSelectScreenMng::TScene& TStageSelectScreenMng::SceneOf(int32_t Episode) {
  static const TScene kScenes[5] = {
      {0.0f, 2.0f, -6.0f, 0, 0, 90, -0.3f, -1.0f, 0.5f, 0xFF203060u},
      {0.0f, 0.6f, -2.0f, 64, 0, 90, 0.6f, -0.4f, 1.0f, 0xFF604850u},
      {0.0f, 3.0f, -8.0f, 128, 256, 90, -0.5f, -1.0f, 0.2f, 0xFF503828u},
      {0.0f, 1.0f, -4.0f, 0, -256, 45, 0.0f, -1.0f, 0.0f, 0xFF101828u},
      {0.0f, 1.5f, 0.0f, 32, 0, 45, 0.2f, -1.0f, 0.6f, 0xFF605038u},
  };
  return kScenes[Episode >= 0 && Episode < 5 ? Episode : 0];
}

TStageSelectScreenMng::TStageSelectScreenMng(TOBJList& World) : TOBJ(World), W(World) {
  Name = "TStageSelectScreenMng";
  Kind = ObjKind::System;
  TJoint& picture = AddCell(W, *this, kPicture, 0, 0, 640, 480, kPictureDepth, 1, "sky2_s.bmp",
                            hudcells::SheetRect{1, 1, 256, 256}, true);
  picture.Sprite().Camera = false;
  TJoint& veil = AddCell(W, *this, kVeil, -30, -30, 700, 540, kVeilDepth, 1, "Effects1.bmp", selectcells::kFlashCentre, true);
  SetRGB(veil.Sprite(), 192, 192, 192);
  SetAlpha(veil.Sprite(), 0);
  veil.Sprite().Visible = false;
  ApplyPicture();
  ApplyScene();
  W.StageChoice = 0;
}

void TStageSelectScreenMng::SetEpisode(int32_t Value) {
  const int32_t next = Value >= 0 && Value < 5 ? Value : 0;
  W.StageChoice = static_cast<uint8_t>(next);
  if (next == episode_) return;
  episode_ = next;
  drift_ = 0.0f;
  if (W.ExEffectsActive) {
    TJoint& veil = *Joints[kVeil];
    veil.MoveTo(-30.0f, -30.0f);
    veilAlpha_ = 255;
    SetAlpha(veil.Sprite(), 255);
    veil.Sprite().Visible = true;
  }
  ApplyPicture();
  ApplyScene();
}

void TStageSelectScreenMng::ApplyPicture() {
  const TPicture& p = kPictures[episode_];
  SetRGB(Joints[kPicture]->Sprite(), p.Red, p.Green, p.Blue);
}

void TStageSelectScreenMng::ApplyScene() {
  // The episode's 3D scene goes here: SceneOf(episode_) gives its camera (moved on by drift_
  // in episode 5), field of view, light and clear colour, for the scene manager to take once it
  // draws the title scene's meshes. Until then the camera and the clear colour are left as the
  // stages expect them, and only the sea objects of episode 2 come and go.
  SetSea(episode_ == 1);
}

void TStageSelectScreenMng::SetSea(bool On) {
  if (!On) {
    for (ObjectHandle& h : sea_) {
      if (TOBJ* o = W.ResolveLive(h)) o->Kill();
      h = {};
    }
    return;
  }
  if (W.ResolveLive(sea_[0])) return;
  const char* names[3] = {"TSea", "TUnderSea", "TDawncloud"};
  for (int32_t i = 0; i < 3; ++i)
    if (TOBJ* o = SpawnObject(W, names[i], i == 0 ? TObjArgs{0, 0.0f} : TObjArgs{})) sea_[i] = o->Handle();
}

void TStageSelectScreenMng::Move() {
  TOBJ::Move();
  if (episode_ == 4) {
    // The fifth episode's camera drifts forward and starts over every ten units.
    drift_ += kDriftStep;
    if (drift_ >= kDriftLength) drift_ -= kDriftLength;
  }
  if (veilAlpha_ > 0) {
    veilAlpha_ = veilAlpha_ > kVeilFade ? veilAlpha_ - kVeilFade : 0;
    TJoint& veil = *Joints[kVeil];
    veil.MoveBy(-1.0f, -1.0f);
    SetAlpha(veil.Sprite(), static_cast<uint8_t>(veilAlpha_));
    veil.Sprite().Visible = veilAlpha_ > 0;
  }
}

void TStageSelectScreenMng::Destroy() {
  SetSea(false);
  TOBJ::Destroy();
}
