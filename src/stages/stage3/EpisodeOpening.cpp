// Episode 3's opening: the ship cruises among five fighters above the clouds; one after
// another they break away ahead, and the ship is left to go on alone.
#include "objects/ObjectFactory.h"
#include "stages/EpisodeOpening.h"
#include "world/World.h"

namespace {

constexpr int32_t kSoundAt = 1, kEndAt = 520, kKillAt = 701;
constexpr int32_t kRetryScroll = 2600;
constexpr int32_t kEngineSound = 57;
constexpr int32_t kLeaveAt[5] = {350, 380, 420, 450, 470};

const std::vector<TOpeningFleet::TPlace>& Escort() {
  static const std::vector<TOpeningFleet::TPlace> places = {
      {470, 150, 0.8f}, {430, 330, 0.85f}, {230, 110, 0.65f}, {200, 380, 0.7f}, {120, 250, 0.6f}};
  return places;
}

}  // namespace

// The ship's way into episode 3.
class TStage3StartingDemo final : public TEpisodeOpening {
 public:
  explicit TStage3StartingDemo(TOBJList& World)
      : TEpisodeOpening(World, "TStage3StartingDemo", 3, kEndAt, true, 5), fleet_(World) {
    W.ScrollPos = 0;
    ShipTo(320.0f, 240.0f);
    fleet_.Place(Escort());
    PlayTrack(0);
    if (MadeWhileReady()) JumpToEnd();
  }

  void Skip() override {
    StopAllSounds();
    JumpToEnd();
  }

 private:
  void Step(int32_t t) override {
    if (t == kSoundAt) W.PlaySoundEffect(kEngineSound, 0, 100);
    for (size_t i = 0; i < 5; ++i)
      if (t == kLeaveAt[i]) fleet_.Leave(i);
    if (t == kEndAt) {
      EndPoint(kRetryScroll);
      fleet_.RemoveAll(false);
    }
    if (t >= kKillAt) Kill();
  }

  TOpeningFleet fleet_;
};

VL_REGISTER_OBJECT(TStage3StartingDemo);
