#include "frontend/StageSelectBackdrop.h"

#include "frontend/SelectSheetCells.h"
#include "gfx/Sprite.h"
#include "gfx/scene/SceneManager.h"
#include "hud/HudSprites.h"
#include "objects/ObjectFactory.h"
#include "world/SceneServices.h"
#include "world/World.h"

VL_REGISTER_OBJECT(TStageSelectScreenMng);

namespace {

constexpr int32_t kVeil = 0;
constexpr uint16_t kVeilDepth = 15000;

// The stages clear their 3D picture to black.
constexpr uint32_t kStageClear = 0;

}  // namespace

// Views of the title map (a dusk sea with islands, a lighthouse, a platform and ships): the
// first episode's sky covers it; the second looks low over the sea layer toward the coast;
// the third looks down from high over the ships; the fourth watches the lighthouse at night
// through a long lens; the fifth flies low and slowly toward the far coast.
const TStageSelectScreenMng::TScene& TStageSelectScreenMng::SceneOf(int32_t Episode) {
  static const TScene kScenes[5] = {
      {0.0f, 0.0f, 0.0f, 60, 160, 0, 90, -0.6f, -0.2f, -0.77f, 0xFF203060u, 0xFF9F4242u, 5.0f, 10.0f},
      {150.0f, 0.4f, 0.0f, 40, 0, 0, 90, 0.3f, -0.3f, -0.9f, 0xFF604850u, 0x00EE3390u, 5.0f, 20.0f},
      {280.0f, 24.0f, 20.0f, 300, 300, -20, 90, -0.5f, -1.0f, 0.2f, 0xFF503828u, 0xFF9F4242u, 5.0f, 10.0f},
      {200.0f, 2.0f, 60.0f, 30, 0, 0, 45, 0.2f, -0.5f, 1.0f, 0xFF101828u, 0xFF9F4242u, 5.0f, 10.0f},
      {560.0f, 1.5f, 40.0f, 20, 0, 0, 45, 0.2f, -1.0f, 0.6f, 0xFF605038u, 0xFF9F4242u, 2.0f, 10.0f},
  };
  return kScenes[Episode >= 0 && Episode < 5 ? Episode : 0];
}

TStageSelectScreenMng::TStageSelectScreenMng(TOBJList& World) : TOBJ(World), W(World) {
  Name = "TStageSelectScreenMng";
  Kind = ObjKind::System;
  TJoint& veil = AddCell(W, *this, kVeil, -30, -30, 700, 540, kVeilDepth, 1, "Effects1.bmp", selectcells::kFlashCentre, true);
  SetRGB(veil.Sprite(), 192, 192, 192);
  SetAlpha(veil.Sprite(), 0);
  veil.Sprite().Visible = false;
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
  ApplyScene();
}

void TStageSelectScreenMng::ApplyScene() {
  SetSea(episode_ == 1);
  TSceneManager* s = SceneManagerOf(W);
  if (!s) return;
  const TScene& c = SceneOf(episode_);
  s->SetFieldOfView(static_cast<float>(c.FieldOfView));
  s->ApplyProjection();
  plat::gfx::D3DLIGHT9 light = s->Light();
  light.Direction = {c.LightX, c.LightY, c.LightZ};
  s->SetLight(light);
  s->SetClearColour(c.ClearArgb);
  s->SetFogParams(c.FogArgb, c.FogStart, c.FogEnd);
  PlaceCamera();
}

// The episode's camera, moved on along its line of sight by the drift.
void TStageSelectScreenMng::PlaceCamera() {
  TSceneManager* s = SceneManagerOf(W);
  if (!s) return;
  const TScene& c = SceneOf(episode_);
  s->SetCameraAngles(c.AngleX, c.AngleY, c.AngleZ);
  const TSXVector ahead = sx::TransformNormal({0.0f, 0.0f, 1.0f}, s->Camera().LocalMatrix);
  s->SetCameraPosition(c.CameraX + ahead.x * drift_, c.CameraY + ahead.y * drift_, c.CameraZ + ahead.z * drift_);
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
    if (TOBJ* o = SpawnObject(W, names[i], i == 0 ? TObjArgs{0, 3.0f} : TObjArgs{})) sea_[i] = o->Handle();
}

void TStageSelectScreenMng::Move() {
  TOBJ::Move();
  if (episode_ == 4) {
    // The fifth episode's camera drifts forward and starts over every ten units.
    drift_ += kDriftStep;
    if (drift_ >= kDriftLength) drift_ -= kDriftLength;
    PlaceCamera();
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
  if (TSceneManager* s = SceneManagerOf(W)) s->SetClearColour(kStageClear);
  TOBJ::Destroy();
}
