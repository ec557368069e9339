// The game's classes as the object factory holds them once the whole game is linked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/ObjectFactory.h"

namespace {

// The change that writes a real class deletes its stand-in: no name may have both.
TEST(GameClasses, NoStandInIsLeftBesideItsRealClass) {
  EXPECT_EQ(StandInsBesideRealClasses(), std::vector<std::string>{});
}

}  // namespace
