// The play-screen HUD drawn through the real sprite pass on the surfaceless OpenGL device with
// the built textures, compared with a golden image. VL_UPDATE_GOLDEN=1 rewrites the image.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "SandboxFlow.h"
#include "app/GameWorldShell.h"
#include "fixtures/GlScratch.h"
#include "fixtures/GoldenPng.h"
#include "hud/EnemyGauge.h"
#include "objects/ObjectFactory.h"
#include "platform/Platform.h"
#include "world/World.h"

namespace {

// Builds a game world on the scratch GL device and clears the objects the flow made. It then sets
// the world values, spawns each HUD object by its factory name, draws three frames, and takes a
// screenshot on a fourth to compare with the golden image.
TEST(HudGl, PlayScreenMatchesTheGoldenImage) {
  TGlScratch gl("hud", {"Ich.BIN"});
  // A non-empty Skip holds the reason no GL scratch device could be made.
  if (!gl.Skip.empty()) GTEST_SKIP() << gl.Skip;
  {
    plat::Platform platform = plat::CreateHeadless();
    TGameWorldOptions o;
    o.Device = gl.Device.get();
    o.GameDir = gl.Dir.string();
    o.Flow = std::make_unique<TSandboxFlow>(false);
    auto shell = CreateGameWorld(platform, std::move(o));
    ASSERT_TRUE(shell);
    // One update runs first so the flow has made its own objects; KillAll plus RemoveDead then
    // leaves an empty world for the HUD objects below.
    shell->Update();
    TOBJList& w = shell->World();
    w.KillAll();
    w.RemoveDead();
    w.State = TPlayState::Playing;
    w.PlayerY = 300;
    w.PlayerShield = 3500;
    w.MothershipShield = 9000;
    w.MissileStock = 5;
    w.TimeLeft = 123450;
    w.HiScore = 987650;
    w.GameScore = 123450;
    w.KillCount = 12;
    SpawnObject(w, "THPGauge2", {8, 8, 0});
    SpawnObject(w, "TMSGauge2", {8, 32, 0});
    SpawnObject(w, "TMiSGauge2", {8, 56, 0});
    SpawnObject(w, "TLimitTime", {216, 450});
    SpawnObject(w, "TMojiBack", {344, 18, 296});
    SpawnObject(w, "TMojiBack", {376, 42, 296});
    SpawnObject(w, "TScoreDisplay");
    SpawnObject(w, "TEnemyScore", {200, 200, 1500});
    SpawnObject(w, "TMultiple", {4, 200, 152});
    SpawnObject(w, "TComBonus2", {200, 260, 2000, 3});
    SpawnObject(w, "THitCount", {640, 64});
    SpawnObject(w, "TSprSentence", {std::string("Ready? 3rd"), 360, 320, 0, 4});
    SpawnObject(w, "TSprSentence", {std::string("pause 123"), 360, 360, 2, 0});
    auto* owner = w.Spawn<TOBJ>();
    owner->Kind = ObjKind::Misc;
    owner->X = 460;
    owner->Y = 180;
    owner->MaxHP = 150;
    owner->HP = 100;
    // An enemy gauge starts hidden, so ShowGauge is needed for it to be drawn.
    if (auto* g = dynamic_cast<IEnemyGauge*>(SpawnObject(w, "TEnemyGauge2", {owner->Handle(), -40, 32}))) g->ShowGauge();
    for (int i = 0; i < 3; ++i) {
      shell->Update();
      shell->Draw();
    }
    shell->RequestScreenshot();
    shell->Update();
    shell->Draw();
  }
  plat::image::Image shot;
  ASSERT_TRUE(gl.ReadShot(shot));
  ASSERT_EQ(shot.width, 640);
  ASSERT_EQ(shot.height, 480);
  std::vector<uint32_t> px(shot.pixels.size());
  // Every pixel is forced to full alpha, so only the colour channels are compared with the golden
  // image.
  for (size_t i = 0; i < px.size(); ++i) px[i] = shot.pixels[i] | 0xFF000000u;

  ExpectMatchesGolden(px, 640, 480, std::string(VL_SOURCE_DIR) + "/tests/hud/golden/hud_in_play.png",
                      "hud_in_play_actual.png");
}

}  // namespace
