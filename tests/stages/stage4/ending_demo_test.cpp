// The ride out of episode 4 after its boss: its alarm, its flash and the clear, and the press
// that opens the result early only for a player who has cleared the episode before.
#include <gtest/gtest.h>

#include <algorithm>

#include "flow/ScreensFixture.h"

namespace {

using namespace screentest;

// Episode 4 in play with the scroll left to the ride alone (5 pixels per update).
void Ride(Fixture& f, int32_t scrollPos) {
  f.W().Settings.SoundOn = f.W().Settings.MusicOn = true;
  f.W().StageIndex = 3;
  f.W().State = TPlayState::Playing;
  f.W().ScrollPos = scrollPos;
  f.W().FixedScrollSpeed = 0;
  SpawnObject(f.W(), "TStage4EndingDemo");
}

int Played(const Fixture& f, int32_t effect, int32_t channel) {
  return static_cast<int>(std::count(f.C.Sounds.begin(), f.C.Sounds.end(), std::make_pair(effect, channel)));
}

TEST(Stage4EndingDemo, SoundsItsAlarmEvery600UpdatesUntilTheFlashThenCountsTheStageCleared) {
  Fixture f;
  Ride(f, 67500 - 5 * 1200);  // past 67499 on the 1200th update
  f.Update(1199);
  EXPECT_EQ(Played(f, 39, 10), 2) << "on its first update and its 601st";
  EXPECT_EQ(f.CountNamed("TBoxContrl"), 0);
  const int32_t clearFrame = f.W().ClearFrame;
  f.Update();
  EXPECT_EQ(f.CountNamed("TBoxContrl"), 1);
  EXPECT_EQ(Played(f, 13, 0), 1);
  EXPECT_NE(std::find(f.C.ChannelsStopped.begin(), f.C.ChannelsStopped.end(), 10), f.C.ChannelsStopped.end());
  EXPECT_EQ(f.C.MusicStops, 1);
  EXPECT_EQ(f.W().ClearFrame, clearFrame) << "not yet";
  const int32_t frame = f.W().Frame;
  f.Update();
  EXPECT_EQ(f.W().ClearFrame, frame);
  f.Update(1000);
  EXPECT_EQ(Played(f, 39, 10), 2) << "no alarm after the flash";
  EXPECT_EQ(f.W().ScrollPos, 72000) << "the ride ends at the end of the stage";
}

TEST(Stage4EndingDemo, APressOpensTheResultOnlyOnceTheEpisodeHasBeenCleared) {
  for (bool clearedBefore : {false, true}) {
    SCOPED_TRACE(clearedBefore);
    Fixture f;
    if (clearedBefore) f.W().Rankings.EpisodeByTime[3].Entries[0].Time = 5000;
    Ride(f, 60000);
    f.Keys.Set(Key::Z, true);  // held from the start: no press
    f.Update(3);
    EXPECT_EQ(f.CountNamed("TResult2"), 0);
    f.Keys.Set(Key::Z, false);
    f.Update();
    f.Keys.Set(Key::Z, true);
    f.Update();
    EXPECT_EQ(f.CountNamed("TResult2"), clearedBefore ? 1 : 0);
    EXPECT_EQ(f.C.MusicStops, clearedBefore ? 1 : 0);
  }
}

}  // namespace
