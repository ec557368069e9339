// The scene after episode 2: the ship climbs away while the sea scrolls on, the submarine
// surfaces, the screen fades, and the stage ends the way its end would have.
#include <gtest/gtest.h>

#include "flow/FlowFixture.h"

namespace {

using namespace flowtest;

TEST(SubmarineScene, RunsItsTimelineThenEndsTheStage) {
  FlowWorld f;
  f.W().Difficulty = 1;
  f.EnterStage(1);
  f.W().StageCleared = true;
  f.W().State = TPlayState::Finished;
  f.W().Services.Flow->StageEnd(f.W());
  ASSERT_EQ(CountLive(f.W(), "TSubmarineDemo"), 1);
  EXPECT_TRUE(f.W().DemoRunning);
  EXPECT_FALSE(f.W().AutoScroll);
  TOBJ* ship = f.W().PlayerObject();
  ASSERT_NE(ship, nullptr);
  const float shipY = ship->Joints[static_cast<size_t>(ship->MainJoint)]->Sprite().PivotY;
  f.Run(10);
  EXPECT_EQ(f.W().ScrollPos, 70000 + 5 * 10);
  EXPECT_FLOAT_EQ(ship->Joints[static_cast<size_t>(ship->MainJoint)]->Sprite().PivotY, shipY - 100.0f);
  f.Run(179 - 10);
  EXPECT_EQ(CountLive(f.W(), "TSubmarine"), 0);
  f.Run(1);
  EXPECT_EQ(CountLive(f.W(), "TSubmarine"), 1);
  f.Run(329);
  EXPECT_EQ(f.W().StageIndex, 1) << "still on the scene before its last update";
  f.Run(1);
  EXPECT_EQ(CountLive(f.W(), "TSubmarineDemo"), 0);
  EXPECT_EQ(f.W().StageIndex, 2) << "a Sequence game goes on to episode 3";
}

}  // namespace
