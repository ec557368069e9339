#pragma once
// The sea scenery of the second episode (and of its picture on the title's stage select): the
// dawn sea under fog, the sea floor seen through it, and the dawn cloud sheet high above, each
// a mesh of the stage kept level with the camera as it flies along.
#include <cstdint>
#include <memory>

#include "objects/Object.h"

class TFrameManager;
class TOBJList;

// The sea surface: a wide multiplied plane in the fog layer, its texture drifting with the scroll.
class TSea final : public TOBJ {
 public:
  TSea(TOBJList& World, int32_t XOffset, float Z);
  ~TSea() override;
  void Move() override;
  const TFrameManager* Frame() const { return frame_.get(); }

 private:
  TOBJList& W;
  std::unique_ptr<TFrameManager> frame_;
  float xOffset_, z_;
};

// The sea floor: a middle plane with one wider plane on each side.
class TUnderSea final : public TOBJ {
 public:
  explicit TUnderSea(TOBJList& World);
  ~TUnderSea() override;
  void Move() override;

 private:
  TOBJList& W;
  std::unique_ptr<TFrameManager> middle_, left_, right_;
};

// The dawn clouds: a large alpha-blended sheet tilted above the sea, its texture drifting.
class TDawncloud final : public TOBJ {
 public:
  explicit TDawncloud(TOBJList& World);
  ~TDawncloud() override;
  void Move() override;

 private:
  TOBJList& W;
  std::unique_ptr<TFrameManager> frame_;
};
