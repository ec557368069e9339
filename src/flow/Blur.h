#pragma once
// TBlur: behind the pause and game-over screens the picture of the moment freezes and fades
// into a blurred copy. It asks the sprite manager for one blur of the screen in its first
// update, fades the copy in over the next 31 updates and, once closed, fades it out again;
// when it has faded out the world resumes play and the blur goes.
#include <cstdint>

#include "objects/Object.h"

class TOBJList;

class TBlur final : public TOBJ {
 public:
  static constexpr int32_t kFadeStep = 8;
  static constexpr int32_t kFadeInLast = 32;  // the last update of the fade-in
  static constexpr uint16_t kDepth = 250;

  explicit TBlur(TOBJList& World);
  void Move() override;
  void RestoreDeviceObjects() override;
  // Fades out after the fade-in, then resumes the world.
  void Close() { Closing = true; }

  int32_t Alpha = 0;
  bool Closing = false;

 private:
  void BuildSprite();
  // Shows the blurred copy once the sprite manager has one.
  void AttachTexture();
  void ApplyAlpha();
  void FadeIn();
  void FadeOut();

  TOBJList& W;
};
