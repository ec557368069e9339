#pragma once
// TStageSelectScreenMng, the scene behind the title and the stage select: it keeps the
// episode the select points at (the episode a practice game or a single-episode game starts
// at) and turns the title's 3D scene to that episode's view (camera, field of view, light,
// clear colour and the fog of the sea layer), adding the sea of episode 2 and letting the
// camera of episode 5 drift; each change is blended in through a bright veil.
#include <cstdint>

#include "objects/Object.h"

class TOBJList;

class TStageSelectScreenMng final : public TOBJ {
 public:
  explicit TStageSelectScreenMng(TOBJList& World);
  void Move() override;
  void Destroy() override;

  // Value 0..4: episodes 1..5; any other value is kept as 0.
  void SetEpisode(int32_t Value);
  int32_t Episode() const { return episode_; }
  int32_t VeilAlpha() const { return veilAlpha_; }
  float Drift() const { return drift_; }

  // One episode's view of the title scene.
  struct TScene {
    float CameraX, CameraY, CameraZ;
    int32_t AngleX, AngleY, AngleZ;  // 12-bit
    int32_t FieldOfView;             // degrees
    float LightX, LightY, LightZ;
    uint32_t ClearArgb;
    uint32_t FogArgb;
    float FogStart, FogEnd;
  };
  static const TScene& SceneOf(int32_t Episode);

  static constexpr int32_t kVeilFade = 6;
  static constexpr float kDriftStep = 0.05f, kDriftLength = 10.0f;

 private:
  void ApplyScene();
  void PlaceCamera();
  void SetSea(bool On);
  TOBJList& W;
  int32_t episode_ = 0;
  int32_t veilAlpha_ = 0;
  float drift_ = 0.0f;
  ObjectHandle sea_[3];
};
