// The end of episode 4: with its last boss beaten the ship rides the scroll to the end of the
// stage while an alarm sounds; near the end it turns to leave, the screen flashes white with
// a blast, and the stage counts as cleared a moment later. A new press of the shot button
// opens the result at once for a player who has cleared the episode before.
#include "input/Inputs.h"
#include "objects/ObjectFactory.h"
#include "objects/SoundEffects.h"
#include "player/ShipBase.h"
#include "world/World.h"

namespace {
constexpr int32_t kScrollEnd = 72000, kExitPoseAfter = 64299, kFlashAfter = 67499;
constexpr int32_t kAlarmEvery = 600, kAlarmSound = 39, kAlarmChannel = 10;
constexpr int32_t kEpisode = 3;
}  // namespace

// The ride out of episode 4 after its boss.
class TStage4EndingDemo final : public TOBJ {
 public:
  explicit TStage4EndingDemo(TOBJList& World) : TOBJ(World), W(World) {
    Name = "TStage4EndingDemo";
    Kind = ObjKind::System;
    W.AutoScroll = false;
  }

  void Move() override {
    const int32_t t = FrameCount;  // before the count moves on: the first update counts
    TOBJ::Move();
    if (W.ScrollPos < kScrollEnd) W.ScrollPos += 5;
    if (W.ScrollPos > kExitPoseAfter && !exitPose_) {
      exitPose_ = true;
      if (auto* ship = dynamic_cast<TShipBase*>(W.PlayerObject())) ship->SetStartPose(true);
    }
    if (clearNext_) {
      clearNext_ = false;
      W.ClearFrame = W.Frame;
    }
    if (W.ScrollPos > kFlashAfter && !flashed_) {
      flashed_ = true;
      clearNext_ = true;
      SpawnObject(W, "TBoxContrl", {5});
      if (SoundOn()) {
        W.Services.Sound->PlaySE(sound::kBossExplosion, 0, 100);
        W.Services.Sound->StopSE(kAlarmChannel);
      }
      if (!ResultOpen()) StopMusic();
    }
    if (!flashed_ && t % kAlarmEvery == 0 && SoundOn()) W.Services.Sound->PlaySE(kAlarmSound, kAlarmChannel, 150);
    if (!Inputs[0]) {
      latch_ = false;
    } else if (!latch_) {
      latch_ = true;
      if (!ResultOpen() && W.Rankings.EpisodeByTime[kEpisode].Entries[0].Time > 0) {
        SpawnObject(W, "TResult2");
        StopMusic();
      }
    }
  }

  void Destroy() override {
    if (SoundOn()) W.Services.Sound->StopSE(kAlarmChannel);
    TOBJ::Destroy();
  }

 private:
  bool SoundOn() const { return W.Settings.SoundOn && W.Services.Sound; }
  void StopMusic() {
    if (W.Settings.MusicOn && W.Services.Music) W.Services.Music->StopMusic();
  }
  // The stage result is on screen (or has been: it leaves the stage finished).
  bool ResultOpen() const { return W.State == TPlayState::Finished; }

  TOBJList& W;
  bool latch_ = true;
  bool exitPose_ = false;
  bool flashed_ = false;
  bool clearNext_ = false;
};

VL_REGISTER_OBJECT(TStage4EndingDemo);
