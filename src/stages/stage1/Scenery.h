#pragma once
// The scenery of the first episode, a climb through a dusk sky: the two-part sky picture that
// follows the climb and the descent, six parallax layers of cloud puffs, and the low cloud
// strips that lean toward the horizon. All of it is drawn far behind the play and never
// collides. The cloud makers place their clouds with a cosmetic generator of their own, so
// the scenery never draws on the game's random generator.
#include <cstdint>

#include "objects/Object.h"

class TOBJList;

// The cosmetic generator of the scenery: a fixed-seed sequence of its own, so the same stage
// start gives the same clouds without touching the game generator.
class TSceneryRandom {
 public:
  explicit TSceneryRandom(uint32_t Seed) : state_(Seed ? Seed : 0x9E3779B9u) {}
  // 0..N-1; 0 when N < 1.
  int32_t Next(int32_t N);

 private:
  uint32_t state_;
};

// The depth offset the next cloud puff takes: 0..200, kept for the whole run (not reset with
// the stage) so that puffs of one layer overlap in the order they were made.
extern int32_t CloudDepthCounter;

// A scenery object: kind 8 (follows the camera shift) and drawn only where it has a texture,
// so a stage without its pictures shows nothing instead of blank quads.
class TSceneryObject : public TOBJ {
 public:
  explicit TSceneryObject(TOBJList& World);
  int32_t Draw() override;

 protected:
  // Shown in the title scene only while the first episode is selected there.
  bool TitleScene() const;
  bool TitleShowsFirstEpisode() const;
  TOBJList& W;
};

// The sky: a 672 x 512 lower picture with a 672 x 1024 upper picture stacked above it. The
// climb's vertical shift slides both down until the upper one fills the screen.
class TSky2 final : public TSceneryObject {
 public:
  static constexpr int32_t kMinY = -16, kMaxY = 1024;
  static constexpr uint16_t kDepth = 25500;

  explicit TSky2(TOBJList& World);
  void Move() override;

  bool LowerVisible() const;
  bool UpperVisible() const;
};

// Fills six cloud layers across the screen and keeps adding puffs at the edge the scroll
// brings in; nearer layers are lower on screen, larger and faster.
class TCloudMaker final : public TSceneryObject {
 public:
  static constexpr int32_t kLayers = 6;
  static constexpr int32_t kSpacing[kLayers] = {196, 160, 128, 96, 96, 96};
  static constexpr int32_t kHeight[kLayers] = {480, 448, 416, 384, 368, 352};
  // 1 - 0.19 x layer: the layer's share of the scroll.
  static constexpr float kParallax[kLayers] = {1.0f, 0.81f, 0.62f, 0.43f, 0.24f, 0.05f};

  TCloudMaker(TOBJList& World, int32_t BaseY);
  void Move() override;

  float Distance[kLayers] = {};
  TSceneryRandom Random;

 private:
  void AddCloud(int32_t Layer, int32_t CloudX);
};

// One cloud puff of layer 0 (nearest) .. 5 (farthest), drifting left with the scroll and
// shaded as if lit from the upper right.
class TCloud final : public TSceneryObject {
 public:
  static constexpr int32_t kBaseDepth[TCloudMaker::kLayers] = {20000, 21000, 22000, 24600, 24900, 25200};
  static constexpr float kZoom[TCloudMaker::kLayers] = {1.7f, 1.5f, 1.3f, 1.0f, 0.9f, 0.9f};

  // Its angle comes from the maker's generator.
  TCloud(TOBJList& World, int32_t CloudX, int32_t CloudY, int32_t Layer, TSceneryRandom& Random);
  void Move() override;
  // Horizontal step per update at the world's current scroll speed.
  float Step() const;

  int32_t Layer;
};

// A texture rectangle (left, top, right, bottom) in texels.
struct TTexRect {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// Two rows of low cloud strips along the bottom of the screen, each 128 pixels wide, tiled
// without gaps and renewed at the edge the scroll brings in.
class TCloudMaker4 final : public TSceneryObject {
 public:
  static constexpr int32_t kStripWidth = 128;
  static constexpr int32_t kFirstX = -448, kLastX = 960;

  TCloudMaker4(TOBJList& World, int32_t BaseY);
  void Move() override;
  static TTexRect StripRect(int32_t Index);

  int32_t Distance[2] = {};
  int32_t RectIndex[2] = {};

 private:
  void AddStrip(int32_t Variant, int32_t StripX);
};

// One low cloud strip: variant 0 (fainter, faster) or 1 (denser, slower, taller); variant 2
// is a third speed and depth no maker uses.
class TCloud3 final : public TSceneryObject {
 public:
  static constexpr int32_t kSpeed[3] = {13, 5, 10};
  static constexpr int32_t kAlpha[2] = {50, 100};
  static constexpr uint16_t kDepth[3] = {19800, 19900, 20000};

  TCloud3(TOBJList& World, ObjectHandle Maker, TTexRect Rect, int32_t Alpha, int32_t Variant, int32_t StripY,
          int32_t StripX);
  void Move() override;
  int32_t Step() const;

  ObjectHandle Maker;
  int32_t Alpha;
  int32_t Variant;

 private:
  int32_t makerY_;  // the maker's last known height, kept if it goes first
};
