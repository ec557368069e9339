/*
 * Draws three stage meshes as background objects, each holding frame managers made by MakeFrame: a
 * sea plane under the fog layer, a seabed in three planes, and a distant dawn cloud layer. When
 * there is no scene manager no frames are made and each Move does nothing past the base update.
 * Otherwise each Move sets the frame's x from the camera's, and the sea and the cloud also scroll
 * their texture coordinates.
 */
#include "stages/stage2/SeaScenery.h"

#include "gfx/scene/FrameManager.h"
#include "gfx/scene/SXMesh.h"
#include "gfx/scene/SceneManager.h"
#include "objects/ObjectFactory.h"
#include "world/SceneServices.h"
#include "world/World.h"

VL_REGISTER_OBJECT(TSea, int32_t, float);
VL_REGISTER_OBJECT(TUnderSea);
VL_REGISTER_OBJECT(TDawncloud);

namespace {

constexpr int32_t kMultiply = 4, kOpaque = 0, kAlphaBlend = 2;

TSceneManager* Scene(TOBJList& w) { return SceneManagerOf(w); }

// A frame handle on mesh `mesh` of the stage, or null without a scene manager.
std::unique_ptr<TFrameManager> MakeFrame(TOBJList& w, const char* mesh, TDGTexture* texture, int32_t mode,
                                         const TFrameManager* parent = nullptr) {
  TSceneManager* s = Scene(w);
  if (!s) return nullptr;
  return std::make_unique<TFrameManager>(*s, false, false, false, mode, texture, s->FindMesh(mesh), parent);
}

// The title names the dawn-cloud picture with another letter case than the second stage.
TDGTexture* DawnCloudTexture(const TOBJList& w) {
  TDGTexture* t = w.Textures.Get("Dawncloud.bmp");
  return t ? t : w.Textures.Get("DawnCloud.bmp");
}

// Without a scene manager the camera x counts as 0.
float CameraX(TOBJList& w) { return Scene(w) ? Scene(w)->GetCameraPosition().x : 0.0f; }

}  // namespace

TSea::TSea(TOBJList& World, int32_t XOffset, float Z)
    : TOBJ(World), W(World), xOffset_(static_cast<float>(XOffset)), z_(Z) {
  Name = "TSea";
  Kind = ObjKind::Background;
  frame_ = MakeFrame(W, "sea.sx", W.Textures.Get("sea4.bmp"), kMultiply);
  if (!frame_) return;
  // The sea is the only frame placed under the fog layer root.
  frame_->MoveUnder(Scene(W)->FogLayerRoot());
  frame_->SetColor(128, 96, 96, 96);
  frame_->SetPosition(xOffset_, -0.8f, z_);
  frame_->SetScale(10.0f, 1.0f, 4.0f);
}

TSea::~TSea() = default;

void TSea::Move() {
  TOBJ::Move();
  if (!frame_) return;
  // The scroll follows the world's scroll speed: a speed of 10 moves 0.023 per update, 0 holds
  // still and a negative speed reverses it.
  frame_->ScrollUV(static_cast<float>(W.ScrollSpeed) / 10.0f * 0.023f, 0.0f);
  // The plane's x is kept at xOffset_ from the camera's.
  frame_->SetPosition(CameraX(W) + xOffset_, -0.8f, z_);
}

TUnderSea::TUnderSea(TOBJList& World) : TOBJ(World), W(World) {
  Name = "TUnderSea";
  Kind = ObjKind::Background;
  TDGTexture* floor = W.Textures.Get("dawnsky1_2.bmp");
  middle_ = MakeFrame(W, "Undersea.sx", floor, kOpaque);
  if (!middle_) return;
  middle_->SetScale(5.0f, 1.0f, 16.0f);
  middle_->SetPosition(0.0f, -0.81f, 14.0f);
  // The side planes hang from the middle one, 14 units to either side.
  left_ = MakeFrame(W, "Undersea2.sx", floor, kOpaque, middle_.get());
  right_ = MakeFrame(W, "Undersea2.sx", floor, kOpaque, middle_.get());
  left_->SetScale(9.0f, 1.0f, 16.0f);
  right_->SetScale(9.0f, 1.0f, 16.0f);
  left_->SetPosition(-14.0f, -0.81f, 14.0f);
  right_->SetPosition(14.0f, -0.81f, 14.0f);
}

TUnderSea::~TUnderSea() {
  // The side planes hang from the middle one: they go first.
  left_.reset();
  right_.reset();
}

void TUnderSea::Move() {
  TOBJ::Move();
  // Only the middle plane is repositioned; the side planes are its children.
  if (middle_) middle_->SetPosition(CameraX(W), -0.81f, 14.0f);
}

TDawncloud::TDawncloud(TOBJList& World) : TOBJ(World), W(World) {
  Name = "TDawncloud";
  Kind = ObjKind::Background;
  frame_ = MakeFrame(W, "cloud.sx", DawnCloudTexture(W), kAlphaBlend);
  if (!frame_) return;
  frame_->SetColor(196, 255, 255, 255);
  frame_->SetScale(100.0f, 150.0f, 20.0f);
  // The constructor places the cloud at depth 1000, but every Move puts it at 800.
  frame_->SetAngles(3176, 0, 0);
  frame_->SetPosition(0.0f, -150.0f, 1000.0f);
}

TDawncloud::~TDawncloud() = default;

void TDawncloud::Move() {
  TOBJ::Move();
  if (!frame_) return;
  // The cloud drifts at a fixed rate on both texture axes, regardless of scroll speed.
  frame_->ScrollUV(0.0002f, -0.0005f);
  frame_->SetPosition(CameraX(W), -150.0f, 800.0f);
}
