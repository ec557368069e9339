/*
 * Builds the glass cube backdrop. AddGlassCubes spawns a TGlassCubeFilter only when the extra
 * effects are both enabled and active. The filter adds a full-screen lens sprite and spawns a
 * TGlassCubeMaker, which creates an outer and an inner frame manager and hangs 90 or 60
 * TGlassCubeBase cubes on the inner one. Each update the maker pins the outer frame to the scene
 * camera and spins the inner frame against it. Closing goes from the filter to the maker: the
 * maker speeds up, then kills itself and its cubes, while the filter fades out and kills itself
 * once clear.
 */
#include "effects/GlassCubes.h"

#include <algorithm>

#include "effects/SceneLens.h"
#include "gfx/Sprite.h"
#include "gfx/Texture.h"
#include "gfx/scene/FrameManager.h"
#include "gfx/scene/SXMath.h"
#include "gfx/scene/SXMesh.h"
#include "gfx/scene/SceneManager.h"
#include "objects/ObjectFactory.h"
#include "world/SceneServices.h"
#include "world/World.h"

VL_REGISTER_OBJECT(TGlassCubeFilter, int32_t);
VL_REGISTER_OBJECT(TGlassCubeMaker, int32_t);

namespace {

constexpr int32_t kOpaque = 0;
constexpr uint8_t kCubeAlpha = 240;
constexpr const char* kCubeMesh = "cube.sx";

// One ring layout: the outer frame's angles and place (for a camera at kLayoutCameraX).
struct TRingLayout {
  int32_t Angles[3];
  float Position[3];
};
// Indexed by Variant; the x values include the layout camera's x, which the maker subtracts.
constexpr TRingLayout kLayouts[2] = {
    {{0, 384, 0}, {-20002.9f, 10.2f, 36.9f}},   // name entry: three rings of 30
    {{0, -80, -432}, {-19996.0f, 7.5f, 22.9f}},  // configuration: one ring of 60
};

// Turns a random integer into hundredths: 537 becomes 5.37.
float Hundredths(int32_t V) { return static_cast<float>(V) / 100.0f; }

}  // namespace

// ---- One cube ----

TGlassCubeBase::TGlassCubeBase(TOBJList& World, const TFrameManager* Ring, const TPlacement& P) : TOBJ(World) {
  Name = "TGlassCubeBase";
  Kind = ObjKind::Background;
  std::copy(std::begin(P.Spin), std::end(P.Spin), Spin);
  TSceneManager* scene = SceneManagerOf(World);
  // Without a scene or a live ring the cube keeps no frame, and Move then only runs TOBJ::Move.
  if (!scene || !Ring || !Ring->Alive()) return;
  frame_ = std::make_unique<TFrameManager>(*scene, true, true, true, kOpaque, nullptr, scene->FindMesh(kCubeMesh), Ring);
  frame_->SetPosition(P.X, P.Y, P.Z);
  frame_->SetAngles(P.Angles[0], P.Angles[1], P.Angles[2]);
  frame_->SetScale(P.Scale, P.Scale, P.Scale);
}

// The frame leaves the ring before the handle goes.
TGlassCubeBase::~TGlassCubeBase() { frame_.reset(); }

void TGlassCubeBase::Move() {
  TOBJ::Move();
  if (frame_) frame_->Rotate(Spin[0], Spin[1], Spin[2]);
}

// ---- The ring ----

TGlassCubeMaker::TGlassCubeMaker(TOBJList& World, int32_t V)
    : TOBJ(World), Variant(V == 0 ? 0 : 1), W(World), random_(LooksSeed(World.Frame, V, 0x61A55)) {
  Name = "TGlassCubeMaker";
  Kind = ObjKind::System;
  // The initializer folded Variant to 0 or 1, with any non-zero V becoming 1, so this index stays
  // inside kLayouts.
  const TRingLayout& layout = kLayouts[Variant];
  for (int i = 0; i < 3; ++i) {
    outerAngles_[i] = layout.Angles[i];
    // Only x is shifted: -20002.9 minus kLayoutCameraX gives -2.9.
    outerOffset_[i] = layout.Position[i] - (i == 0 ? kLayoutCameraX : 0.0f);
  }
  if (TSceneManager* scene = SceneManagerOf(W)) {
    outer_ = std::make_unique<TFrameManager>(*scene, true, true, true, kOpaque, nullptr, nullptr);
    // If there is no scene, both frames stay null, and each cube later gets a null ring and so no
    // frame.
    inner_ = std::make_unique<TFrameManager>(*scene, true, true, true, kOpaque, nullptr, nullptr, outer_.get());
  }
  // The cubes are laid out round the ring while it still stands at the origin, so their
  // places are their places on the ring.
  PlaceRings();
  if (TSceneManager* scene = SceneManagerOf(W))
    if (auto mesh = scene->FindMesh(kCubeMesh))
      mesh->SetColor(static_cast<uint32_t>(kCubeAlpha) << 24 | 0xFFFFFFu);  // every cube shares the mesh
  FollowCamera();
}

void TGlassCubeMaker::PlaceRings() {
  if (Variant == 0) {
    for (int32_t i = 0; i < 3; ++i)
      for (int32_t j = 0; j < 30; ++j) {
        // Each ring starts 70 units after the previous one, and its cubes sit 140 units apart.
        // With j 29 and i 2, 4200 wraps to 104. Separate y and z radii of 17..26.99 make each ring
        // slightly elliptical, and each ring sits 7 further along x.
        const int32_t k = (140 * j + 70 * i) % 4096;
        TGlassCubeBase::TPlacement p;
        p.X = Hundredths(random_.Next(1000)) + 7.0f * static_cast<float>(i);
        const float ry = 17.0f + Hundredths(random_.Next(1000));
        const float rz = 17.0f + Hundredths(random_.Next(1000));
        p.Y = ry * sx::Sin(k);
        p.Z = rz * sx::Cos(k);
        p.Scale = 1.0f + Hundredths(random_.Next(4));
        AddCube(p);
      }
  } else {
    for (int32_t i = 0; i < 60; ++i) {
      // Sixty steps of 70 run just past a full turn: cube 59 wraps to 34.
      const int32_t k = (70 * i) % 4096;
      TGlassCubeBase::TPlacement p;
      p.X = Hundredths(random_.Next(300));
      p.Y = 20.0f * sx::Sin(k);
      p.Z = 20.0f * sx::Cos(k);
      p.Scale = 0.5f + Hundredths(random_.Next(4));
      AddCube(p);
    }
  }
}

void TGlassCubeMaker::AddCube(TGlassCubeBase::TPlacement p) {
  // The first two tilts centre on 0 and the third centres on 1024. The spin of each axis centres
  // on 0.
  p.Angles[0] = random_.Next(256) - 128;
  p.Angles[1] = random_.Next(256) - 128;
  p.Angles[2] = random_.Next(256) + 896;
  for (int32_t& s : p.Spin) s = random_.Next(16) - 8;
  // The handle is kept so that Destroy can kill every cube.
  cubes_.push_back(SpawnIn<TGlassCubeBase>(W, inner_.get(), p)->Handle());
}

void TGlassCubeMaker::FollowCamera() {
  TSceneManager* scene = SceneManagerOf(W);
  if (!scene || !outer_ || !outer_->Alive()) return;
  // Angles and offset are reapplied before each multiply, so the layout is placed relative to the
  // current camera rather than stacked on the previous result.
  outer_->SetAngles(outerAngles_[0], outerAngles_[1], outerAngles_[2]);
  outer_->SetPosition(outerOffset_[0], outerOffset_[1], outerOffset_[2]);
  TSXFrame* f = outer_->Frame();
  f->SetMatrix(nullptr, sx::Multiply(f->GetMatrix(nullptr), scene->Camera().CurrentWorldMatrix()));
}

TGlassCubeMaker::~TGlassCubeMaker() {
  // inner_ was created with outer_ as its parent argument, so it goes first.
  inner_.reset();
  outer_.reset();
}

void TGlassCubeMaker::Destroy() {
  // Cubes that no longer resolve are skipped.
  for (ObjectHandle h : cubes_)
    if (auto* cube = W.ResolveAs<TGlassCubeBase>(h)) cube->Kill();
  cubes_.clear();
  TOBJ::Destroy();
}

void TGlassCubeMaker::Move() {
  const int32_t f = FrameCount;
  TOBJ::Move();
  FollowCamera();
  if (inner_ && outer_) inner_->RotateRelative(*outer_, SpinSpeed, 0, 0);
  // Every third frame the spin changes by 1. From 20 it reaches 1 after 57 frames. Once leaving,
  // it climbs from 1 to 30 in 29 steps, and the check below kills the maker on the update where it
  // arrives.
  if (f % 3 == 0) {
    if (!Leaving && SpinSpeed > 1) --SpinSpeed;
    if (Leaving && SpinSpeed < kLeaveSpin) ++SpinSpeed;
  }
  if (Leaving && SpinSpeed >= kLeaveSpin) Kill();
}

// ---- The refraction ----

TGlassCubeFilter::TGlassCubeFilter(TOBJList& World, int32_t Variant) : TOBJ(World), W(World) {
  Name = "TGlassCubeFilter";
  Kind = ObjKind::System;
  BuildSprite();
  // The handle lets Close reach the maker later, and fails quietly if the maker has gone.
  Maker = SpawnIn<TGlassCubeMaker>(W, Variant)->Handle();
}

void TGlassCubeFilter::BuildSprite() {
  AddSceneLensJoint(*this, W, kDepth);
  ApplySprite();
}

void TGlassCubeFilter::ApplySprite() {
  TSpriteEX& s = Joints[0]->Sprite();
  s.SecondStageScale = SecondScale;
  s.DistortionStrength = Strength;
  s.SetColorComponent(static_cast<uint8_t>(std::clamp(Alpha, 0, 255)), 0);
  // Without the screen filters the sprite would show the 3D picture itself.
  s.Visible = W.ExEffectsActive;
}

// Opening raises the second scale toward 2.0 in 20 updates and the strength to about 1.3. Alpha
// reaches 255 after 43 updates (6 × 42 = 252, then capped). Closing takes alpha from 255 to 0 in
// 64 updates.
void TGlassCubeFilter::Move() {
  TOBJ::Move();
  if (!Closing) {
    if (SecondScale < 2.0f) SecondScale += 0.05f;
    if (Strength < 1.3f) Strength += 0.05f;
    Alpha = std::min(Alpha + kFadeIn, 255);
  } else {
    if (SecondScale > 1.0f) SecondScale -= 0.05f;
    if (Strength > 0.0f) Strength -= 0.05f;
    Alpha = std::max(Alpha - kFadeOut, 0);
  }
  ApplySprite();
  if (Closing && Alpha == 0) Kill();
}

void TGlassCubeFilter::Close() {
  if (auto* maker = dynamic_cast<TGlassCubeMaker*>(W.ResolveLive(Maker))) maker->Close();
  Closing = true;
}

// Rebuilds the lens joint and reapplies the current scale, strength and alpha.
void TGlassCubeFilter::RestoreDeviceObjects() { BuildSprite(); }

ObjectHandle AddGlassCubes(TOBJList& World, int32_t Variant) {
  // The empty handle makes a later CloseGlassCubes resolve nothing.
  if (!World.Settings.ExEffects || !World.ExEffectsActive) return {};
  return SpawnIn<TGlassCubeFilter>(World, Variant)->Handle();
}

void CloseGlassCubes(TOBJList& World, ObjectHandle Filter) {
  if (auto* filter = dynamic_cast<TGlassCubeFilter*>(World.ResolveLive(Filter))) filter->Close();
}
