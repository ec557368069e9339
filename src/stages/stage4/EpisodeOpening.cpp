// Episode 4's opening is no scene: play starts at once from the stage's retry position, the
// ship boosting in, and the boost winds down after a couple of seconds.
#include "objects/ObjectFactory.h"
#include "player/ShipBase.h"
#include "stages/EpisodeOpening.h"
#include "world/World.h"

namespace {
constexpr int32_t kReadyAt = 1, kBoostEndAt = 150, kKillAt = 151;
constexpr int32_t kRetryScroll = 520;
}  // namespace

// The start of episode 4 (it cannot be skipped: there is nothing to skip).
class TStage4StartingDemo final : public TEpisodeOpening {
 public:
  explicit TStage4StartingDemo(TOBJList& World) : TEpisodeOpening(World, "TStage4StartingDemo", 4, kReadyAt, false, 5) {
    W.ScrollPos = W.ScrollStart = kRetryScroll;
    W.ScrollSpeed = 5;
    ShipTo(320.0f, 240.0f);
    PlayTrack(0);
    FadeOutTrack(1);
  }

  void Skip() override {}

 private:
  void Step(int32_t t) override {
    if (t == kReadyAt) {
      EndPoint(kRetryScroll);
      if (TShipBase* s = Ship()) s->SetStartPose(true);
    }
    if (t == kBoostEndAt)
      if (TShipBase* s = Ship()) s->SetBoostState(false);
    if (t >= kKillAt) Kill();
  }
};

VL_REGISTER_OBJECT(TStage4StartingDemo);
