#pragma once
// TStageSelectScreenMng, the scene behind the title and the stage select: it keeps the
// episode the select points at (the episode a practice game or a single-episode game starts
// at) and shows that episode's backdrop, blending each change in through a bright veil.
//
// The backdrop is a flat picture of the episode's sky for now. The episode's 3D scene
// (camera, field of view, light and clear colour, the sea of episode 2, the drift of episode
// 5) is set in ApplyScene, where the scene manager will take it once it draws meshes.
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

  // The 3D scene of an episode, as the scene manager will take it.
  struct TScene {
    float CameraX, CameraY, CameraZ;
    int32_t CameraPitch, CameraYaw;
    int32_t FieldOfView;  // degrees
    float LightX, LightY, LightZ;
    uint32_t ClearArgb;
  };
  static const TScene& SceneOf(int32_t Episode);

  static constexpr int32_t kVeilFade = 6;
  static constexpr float kDriftStep = 0.05f, kDriftLength = 10.0f;

 private:
  void ApplyScene();
  void ApplyPicture();
  void SetSea(bool On);
  TOBJList& W;
  int32_t episode_ = 0;
  int32_t veilAlpha_ = 0;
  float drift_ = 0.0f;
  ObjectHandle sea_[3];
};
