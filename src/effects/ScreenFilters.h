#pragma once
// The full-screen filters every stage has: the bloom that makes bright pixels glow, and the two
// soft layers, which bring back what the deepest sprites drew at reduced resolution.
#include <array>
#include <cstdint>

#include "objects/Object.h"
#include "world/Services.h"

class TOBJList;

// The bloom: the sprite manager's glow picture added over the screen (blend 2). Five values
// glide toward their targets: colour, alpha, and the red, green and blue glow levels (how dim a
// pixel may be and still glow). It lives for the whole stage and shows only with the extra
// screen effects.
class TBloomingBasic final : public TOBJ, public IBloom {
 public:
  enum Value { Colour, Alpha, Red, Green, Blue, kValues };
  static constexpr int32_t kGlowPasses = 5;
  static constexpr int32_t kGlideUpdates = 120;

  TBloomingBasic(TOBJList& World, int32_t X, int32_t Y, int32_t Width, int32_t Height, int32_t Depth);
  void Move() override;
  void RestoreDeviceObjects() override;
  // New targets reached in 120 updates.
  void SetBloom(int32_t Colour, int32_t Alpha, int32_t Red, int32_t Green, int32_t Blue) override;
  // New targets reached at the next update.
  void SetBloomNow(int32_t Colour, int32_t Alpha, int32_t Red, int32_t Green, int32_t Blue) override;

  std::array<float, kValues> Values{}, Targets{}, Steps{};

 private:
  void BuildSprite();
  void SetTargets(const std::array<int32_t, kValues>& Targets, float Divisor);
  TOBJList& W;
  int32_t x_, y_, width_, height_;
  uint16_t depth_;
};

// Brings back the soft alpha layer (every sprite deeper than the soft additive layer, drawn at
// reduced size) twice over the screen at depths 19001 and 19002, doubling its opacity.
class TAlphaEffectFilter final : public TOBJ {
 public:
  static constexpr uint16_t kDepths[2] = {19001, 19002};
  explicit TAlphaEffectFilter(TOBJList& World);
  void RestoreDeviceObjects() override;

 private:
  void BuildSprites();
  TOBJList& W;
};

// Adds the soft additive layer (sprites of depths 51200 down to 25602, drawn at reduced size)
// over the screen at depth 12000.
class TAddEffectFilter final : public TOBJ {
 public:
  static constexpr uint16_t kDepth = 12000;
  explicit TAddEffectFilter(TOBJList& World);
  void RestoreDeviceObjects() override;

 private:
  void BuildSprite();
  TOBJList& W;
};
