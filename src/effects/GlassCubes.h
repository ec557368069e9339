#pragma once
// The glass cubes behind the configuration and name entry screens: a ring of slowly turning
// cubes drawn into the off-screen 3D picture, and a full-screen sprite that shows the screen
// behind it bent through those cubes. Only with the extra screen effects.
#include <cstdint>
#include <memory>
#include <vector>

#include "effects/LooksRandom.h"
#include "objects/Handle.h"
#include "objects/Object.h"

class TFrameManager;
class TOBJList;

// One glass cube: a frame of the cube mesh hanging from its maker's ring, turning about its
// own axes by its spin every update.
class TGlassCubeBase final : public TOBJ {
 public:
  struct TPlacement {
    float X = 0.0f, Y = 0.0f, Z = 0.0f, Scale = 1.0f;
    int32_t Angles[3] = {};
    int32_t Spin[3] = {};
  };
  TGlassCubeBase(TOBJList& World, const TFrameManager* Ring, const TPlacement& Place);
  ~TGlassCubeBase() override;
  void Move() override;
  const TFrameManager* Frame() const { return frame_.get(); }
  int32_t Spin[3] = {};

 private:
  std::unique_ptr<TFrameManager> frame_;
};

// The ring of cubes of one screen (Variant 0 the name entry's three rings of 30, 1 the
// configuration screen's single ring of 60). The ring starts fast and slows to a crawl; once
// told to leave it speeds up again and goes when its spin reaches kLeaveSpin.
class TGlassCubeMaker final : public TOBJ {
 public:
  static constexpr int32_t kStartSpin = 20, kLeaveSpin = 30;
  // Where the rings stand relative to the camera they were laid out for (the 3D picture's
  // camera follows whatever camera the scene has, so the rings go with it).
  static constexpr float kLayoutCameraX = -20000.0f;

  TGlassCubeMaker(TOBJList& World, int32_t Variant);
  ~TGlassCubeMaker() override;
  void Move() override;
  void Destroy() override;
  void Close() { Leaving = true; }
  const std::vector<ObjectHandle>& Cubes() const { return cubes_; }
  const TFrameManager* Outer() const { return outer_.get(); }
  const TFrameManager* Inner() const { return inner_.get(); }

  int32_t Variant;
  int32_t SpinSpeed = kStartSpin;
  bool Leaving = false;

 private:
  void AddCube(TGlassCubeBase::TPlacement Place);
  void PlaceRings();
  // Puts the outer frame where the layout put it, seen from the scene's camera.
  void FollowCamera();

  TOBJList& W;
  TLooksRandom random_;
  std::unique_ptr<TFrameManager> outer_, inner_;
  std::vector<ObjectHandle> cubes_;
  int32_t outerAngles_[3] = {};
  float outerOffset_[3] = {};
};

// The full-screen refraction: the 3D picture's cubes used both as the picture and as the
// bend, over the screen copy behind. It fades in while the bend grows, and on Close fades
// out and goes once it is clear.
class TGlassCubeFilter final : public TOBJ {
 public:
  static constexpr uint16_t kDepth = 15000;
  static constexpr int32_t kFadeIn = 6, kFadeOut = 4;

  TGlassCubeFilter(TOBJList& World, int32_t Variant);
  void Move() override;
  void RestoreDeviceObjects() override;
  // Sends the ring away and starts fading out.
  void Close();

  ObjectHandle Maker;
  bool Closing = false;
  float SecondScale = 1.0f, Strength = 0.0f;
  int32_t Alpha = 0;

 private:
  void BuildSprite();
  void ApplySprite();
  TOBJList& W;
};

// Adds the glass cubes of Variant behind a screen when the extra screen effects are on (null
// handle otherwise), and sends them away.
ObjectHandle AddGlassCubes(TOBJList& World, int32_t Variant);
void CloseGlassCubes(TOBJList& World, ObjectHandle Filter);
