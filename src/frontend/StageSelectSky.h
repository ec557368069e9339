#pragma once
// TSky_StageSelect, the title's sky: the lower part of the first episode's sky alone, with the
// title's sky picture, shown in the title scene while the first episode is selected.
#include "stages/stage1/Scenery.h"

class TSky_StageSelect final : public TSceneryObject {
 public:
  static constexpr int32_t kX = -16, kY = -16;
  static constexpr uint16_t kDepth = 25500;

  explicit TSky_StageSelect(TOBJList& World);
  void Move() override;
};
