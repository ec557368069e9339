#pragma once
// Episode 2's night vision: the screen goes black, then comes back tinted phosphor green under
// a jittering grid, run by its own script ("nightvision.txt"), which can fade it out again or
// wash it out white.
#include <cstdint>
#include <memory>

#include "objects/Object.h"
#include "script/ScriptOwners.h"

class TOBJList;

// Six multiplied tint bands, a 7 x 6 grid of additive cells (the first carrying the others), a
// black layer and, beside the joints (they are all taken), a white layer. It stays until the
// world clears its objects.
class TNightVision final : public TOBJ, public IScriptNightVisionOwner {
 public:
  static constexpr int32_t kBands = 6, kGridColumns = 7, kGridRows = 6;
  static constexpr int32_t kFirstCell = kBands, kBlack = kBands + kGridColumns * kGridRows;
  static constexpr int32_t kGridShownAt = 120;

  explicit TNightVision(TOBJList& World);
  void Move() override;
  // The joints' sprites, then the white layer: 50 in all.
  int32_t Draw() override;
  // On: the tint and the grid appear behind a black layer in front of them, which then fades
  // away. Off: the tint, the grid and the white layer go under a black layer that fades away.
  void ShowGrid(bool On) override;
  void StartWhite() override;

  TSpriteEX& BlackLayer() { return Joints[kBlack]->Sprite(); }
  TSpriteEX& WhiteLayer() { return white_->Sprite(); }
  bool White() const { return whiteOn_; }

 private:
  void SetParts(bool Visible);
  static void AddAlpha(TSpriteEX& S, int32_t Delta);

  TOBJList& W;
  std::unique_ptr<TJoint> white_;
  bool whiteOn_ = false;
  int32_t gridStep_ = 0;
};
