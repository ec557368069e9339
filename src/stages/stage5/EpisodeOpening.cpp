// Episode 5's opening: the ship joins five fighters and their leader in the sand storm; the
// leader goes ahead as the countdown starts, and the others follow it one by one.
#include "objects/ObjectFactory.h"
#include "stages/EpisodeOpening.h"
#include "world/World.h"

namespace {

constexpr int32_t kFormAt = 1, kEndAt = 60, kDepartFrom = 160, kDepartTo = 600, kKillAt = 601;
constexpr int32_t kRetryScroll = 300;

// The leader first, then the five.
const std::vector<TOpeningFleet::TPlace>& Wing() {
  static const std::vector<TOpeningFleet::TPlace> places = {
      {480, 240, 0.85f}, {410, 160, 0.75f}, {410, 320, 0.78f}, {300, 100, 0.68f}, {300, 380, 0.7f}, {170, 240, 0.6f}};
  return places;
}

}  // namespace

// The ship's way into episode 5.
class TStage5StartingDemo final : public TEpisodeOpening {
 public:
  explicit TStage5StartingDemo(TOBJList& World)
      : TEpisodeOpening(World, "TStage5StartingDemo", 5, kEndAt, true, 5), fleet_(World) {
    W.ScrollStart = 0;
    ShipTo(320.0f, 240.0f);
    PlayTrack(0);
    FadeOutTrack(1);
    if (MadeWhileReady()) JumpToEnd();
  }

  void Skip() override {
    if (!fleet_.Placed()) fleet_.Place(Wing());
    JumpToEnd();
  }

 private:
  void Step(int32_t t) override {
    if (t == kFormAt && !fleet_.Placed()) fleet_.Place(Wing());
    if (t == kEndAt) {
      if (!fleet_.Placed()) fleet_.Place(Wing());
      EndPoint(kRetryScroll);
      fleet_.Leave(0);
    }
    if (t >= kDepartFrom && t <= kDepartTo) fleet_.LeaveInTurn(t - kDepartFrom);
    if (t >= kKillAt) Kill();
  }

  TOpeningFleet fleet_;
};

VL_REGISTER_OBJECT(TStage5StartingDemo);
