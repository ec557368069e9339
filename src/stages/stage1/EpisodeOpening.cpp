// Episode 1's opening: the ship boosts in from behind past the fleet, the mothership comes
// into view, a wipe sweeps the screen, and the fighters that escorted the ship burst as the
// enemy's first strike reaches them.
#include "stages/EpisodeOpening.h"

#include "objects/ObjectFactory.h"
#include "objects/SoundEffects.h"
#include "player/ShipBase.h"
#include "world/World.h"

namespace {

constexpr int32_t kEnterAt = 40, kPushFrom = 60, kPushTo = 89, kFollowAt = 90, kWipeAt = 150, kBurstAt = 240;
constexpr int32_t kEndAt = 430;
constexpr float kShipBehind = 496.0f;
// The mothership's place in the battle: low on the right, drifting slowly left from there.
constexpr int32_t kMothershipX = 520, kMothershipY = 392;

// Ten fighters close by (the larger, the nearer and the steadier in the air), coming in with the
// ship from behind.
const std::vector<TOpeningFleet::TPlace>& FighterPlaces() {
  static const std::vector<TOpeningFleet::TPlace> places = {
      {200, 96, 1.45f},  {120, 300, 1.35f}, {470, 110, 1.3f},  {430, 380, 1.4f},  {60, 180, 1.5f},
      {250, 390, 1.25f}, {560, 230, 1.2f},  {330, 60, 1.3f},   {20, 420, 1.45f},  {590, 420, 1.35f}};
  return places;
}

}  // namespace

// The ship flies into episode 1 with its escort.
class TStage1StartingDemo final : public TEpisodeOpening {
 public:
  explicit TStage1StartingDemo(TOBJList& World)
      : TEpisodeOpening(World, "TStage1StartingDemo", 1, kEndAt, true, -20), fleet_(World) {
    if (TShipBase* s = Ship()) s->SetStartPose(true);
    PushShip(-kShipBehind, 0.0f);
    W.PlaySoundEffect(sound::kBoost, 1, 100);
    PlayTrack(0);
  }

  // Skipping episode 1's opening restarts the stage at once, without the scene.
  void Skip() override {
    StopAllSounds();
    W.Transition = TTransition::RestartStage;
    W.DemoRunning = false;
    Kill();
  }

 private:
  void Step(int32_t t) override {
    if (t == kEnterAt) {
      if (TOBJ* m = SpawnObject(W, "TMotherShip", {kMothershipX + 260, kMothershipY + 40})) mothership_ = m->Handle();
      fleet_.Place(FighterPlaces(), -static_cast<int32_t>(kShipBehind), 0);
      fleet_.StartBoosting();  // they come in with the ship, boosting as it does
    }
    if (t >= kPushFrom && t <= kPushTo) {
      PushShip(static_cast<float>(11 - W.ScrollSpeed), 0.0f);
      fleet_.Push(static_cast<float>(11 - W.ScrollSpeed), 0.0f);
      W.FixedScrollSpeed = W.ScrollSpeed + 1;
    }
    if (t == kFollowAt) {
      W.AutoScroll = true;
      ShipTo(320.0f, 240.0f);
    }
    if (t == kWipeAt) SpawnObject(W, "TDemoEraser");
    if (t == kBurstAt) {
      fleet_.RemoveAll(true);
      TakeBattlePosition();
    }
    if (t == kEndAt) {
      EndPoint(0);
      Kill();
    }
  }

  void TakeBattlePosition() {
    TOBJ* m = W.ResolveLive(mothership_);
    if (!m) return;
    const float dx = static_cast<float>(kMothershipX - m->X), dy = static_cast<float>(kMothershipY - m->Y);
    for (auto& j : m->Joints)
      if (j) j->MoveBy(dx, dy);
    m->X = kMothershipX;
    m->Y = kMothershipY;
  }

  TOpeningFleet fleet_;
  ObjectHandle mothership_;
};

VL_REGISTER_OBJECT(TStage1StartingDemo);
