// Episode 2's opening: after the fleet's gathering at dawn, the ship races through the
// underwater tunnel behind the fleet's enemy, comes out into the open sea and forms up with
// eleven fighters, which peel off one by one as play begins.
#include "effects/ScrollBlur.h"
#include "objects/ObjectFactory.h"
#include "objects/SoundEffects.h"
#include "player/Friend.h"
#include "stages/EpisodeOpening.h"
#include "world/World.h"

namespace {

constexpr int32_t kBlurOffAt = 10, kRampTo = 30, kReverseAt = 80, kBlurOnAt = 90, kFormAt = 120, kOutAt = 128;
constexpr int32_t kBlurOff2At = 129, kRamp2From = 130, kEndAt = 155, kDepartFrom = 255, kDepartTo = 600;
constexpr int32_t kKillAt = 601;
constexpr int32_t kStartScroll = 2000, kOpenSeaScroll = 2355, kRetryScroll = 2115;
constexpr float kTunnelCameraX = 1400.0f;
// The fighters come in from behind: placed this far left of their places in the formation.
constexpr int32_t kFormBehind = -450;

// The formation around the ship's place, its lead first.
const std::vector<TOpeningFleet::TPlace>& Formation() {
  static const std::vector<TOpeningFleet::TPlace> places = {
      {470, 240, 0.85f}, {404, 184, 0.75f}, {404, 296, 0.8f}, {340, 132, 0.7f}, {340, 350, 0.75f}, {262, 92, 0.65f},
      {262, 392, 0.7f},  {190, 60, 0.6f},   {190, 424, 0.65f}, {120, 160, 0.6f}, {120, 322, 0.62f}};
  return places;
}

}  // namespace

// The ship's way into episode 2, out of the tunnel and into formation.
class TStage2StartingDemo final : public TEpisodeOpening {
 public:
  explicit TStage2StartingDemo(TOBJList& World)
      : TEpisodeOpening(World, "TStage2StartingDemo", 2, kEndAt, true, 5), fleet_(World) {
    if (auto* blur = SpawnIn<TStage2ScrollBlur>(W)) blur_ = blur->Handle();
    W.SetBloomNow(255, 0, 60, 47, 47);
    if (MadeWhileReady()) {
      JumpToEnd();
      return;
    }
    W.ScrollPos = kStartScroll;
    W.Services.BG3D->SetCameraOffset(kTunnelCameraX, 0.0f, 0.0f);
    W.PlaySoundEffect(sound::kBoost, 1, 100);
    SpawnObject(W, "TStage2Boss2", {-100, 240});
    if (W.Settings.MusicOn && W.Services.Music) W.Services.Music->StopMusic();
    PlayTrack(1);
  }

  void Skip() override {
    StopAllSounds();
    W.FixedScrollSpeed = -1000;
    W.Services.BG3D->SetCameraOffset(0.0f, 0.0f, 0.0f);
    if (TOBJ* blur = W.ResolveLive(blur_)) blur->Kill();
    if (!fleet_.Placed()) fleet_.Place(Formation(), kFormBehind);
    JumpToEnd();
  }

 private:
  void Step(int32_t t) override {
    if (t <= kRampTo || (t >= kRamp2From && t < kEndAt)) W.FixedScrollSpeed = W.ScrollSpeed + 1;
    if (t == kBlurOffAt || t == kBlurOff2At) Blur(false);
    if (t == kReverseAt) W.FixedScrollSpeed = -20;
    if (t == kBlurOnAt) Blur(true);
    if (t == kFormAt) fleet_.Place(Formation(), kFormBehind);
    if (t > kFormAt && t <= kEndAt) PushShip(static_cast<float>(5 - W.ScrollSpeed), 0.0f);
    if (t == kOutAt) {
      W.ScrollPos = kOpenSeaScroll;
      W.Services.BG3D->SetCameraOffset(0.0f, 0.0f, 0.0f);
    }
    if (t == kEndAt) {
      if (!fleet_.Placed()) fleet_.Place(Formation());
      fleet_.Reset();
      EndPoint(kRetryScroll);
      fleet_.Leave(0);
    }
    if (t >= kDepartFrom && t <= kDepartTo) fleet_.LeaveInTurn(t - kDepartFrom);
    if (t >= kKillAt) Kill();
  }

  void Blur(bool On) {
    if (auto* b = dynamic_cast<TStage2ScrollBlur*>(W.ResolveLive(blur_))) b->SetFadeDirection(On);
  }

  TOpeningFleet fleet_;
  ObjectHandle blur_;
};

VL_REGISTER_OBJECT(TStage2StartingDemo);
