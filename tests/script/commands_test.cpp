// The script commands: the table, what each spawning command creates, the world commands and
// the owner commands (tutorial, night vision, demo sprites).
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "ScriptFixture.h"
#include "gfx/GraphicsDevice.h"
#include "gfx/Texture.h"
#include "platform/gfx/NullDevice.h"
#include "objects/GameText.h"

using namespace scripttest;

namespace {

// One command line run once at time 0 on clock 1.
std::string Now(const std::string& command, const std::string& args) {
  // The second field is the time and the fifth the clock; for example, Now("Fade", "1") gives "0,
  // 0, 0, Fade, 1, 1" followed by CR LF.
  return "0, 0, 0, " + command + ", 1" + (args.empty() ? "" : ", " + args) + "\r\n";
}

// Same on clock 0, for scripts with an owner.
std::string OwnerNow(const std::string& command, const std::string& args) {
  // Clock 0 is what the owner scripts use, while stage scripts count scroll distance on clock 1.
  return "0, 0, 0, " + command + ", 0" + (args.empty() ? "" : ", " + args) + "\r\n";
}

}  // namespace

// The table order is the command numbering, and each entry's handler is bound to this engine.
TEST(ScriptCommandTable, FortyTwoCommandsInOrderWithSignaturesMatchingTheirCounts) {
  TScriptEngine engine;
  const std::vector<std::string> names = {
      "Kill",         "TKeyBoard_Imput", "TTutorial_MakeCursor", "ZakoGene",     "AttractionCursor", "Zako2_01Gene",
      "Zako2_02Gene", "Zako2_03Gene",    "Zako2_04Gene",         "Zako2_05Gene", "Zako2_06Gene",     "Boss2_1Gene",
      "Boss2_2Gene",  "WarningGauge",    "ShowFriend",           "SetDistance",  "NightVision",      "NightVisionFade",
      "Zako3_01Gene", "Boss3_1Gene",     "BossGene",             "SetClipNear",  "SetBloomColor",    "NightVisionWhite",
      "MakeSprite",   "SprMove",         "SprMoveR",             "SprRotate",    "SprRotateR",       "SprZoom",
      "SprZoomR",     "SprColor",        "SprColorR",            "SprAlpha",     "SprAlphaR",        "Fade",
      "SprRelease",   "SprSlideMoveR",   "CameraMove",           "CameraRotate", "WavPlay",          "Quake"};
  ASSERT_EQ(engine.Table().size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    const TProcessData& e = engine.Table()[i];
    SCOPED_TRACE(e.Name);
    EXPECT_EQ(e.Name, names[i]);
    EXPECT_NE(e.Handler, nullptr);
    EXPECT_EQ(e.HandlerSelf, &engine);
    // Each of the first ArgCount signature fields names one of four types, and the field after
    // them is empty.
    for (int32_t k = 0; k < e.ArgCount; ++k) {
      const std::string type = GetField(e.Signature, k);
      EXPECT_TRUE(type == "int" || type == "str" || type == "single" || type == "bool") << k;
    }
    EXPECT_EQ(GetField(e.Signature, e.ArgCount), "");
  }
}

// ZakoGene's first number picks the class and is not passed on, so 11 and 12 become arguments 0
// and 1. Class 0 also gets a flag, class 3 only two numbers, and numbers outside the known range
// create nothing. ShowFriend instead reads its last number: 9 picks TFriend2, any other value
// TFriend.
TEST_F(ScriptWorld, SelectorCommandsPickTheClassByTheirFirstNumber) {
  struct Case {
    std::string line;
    std::vector<std::string> names;
    std::string types;
  };
  const std::vector<Case> cases = {
      {Now("ZakoGene", "0, 11, 12, 13"), {"TZ01Gene"}, "iiib"},
      {Now("ZakoGene", "1, 11, 12, 13"), {"TZ02Gene"}, "iii"},
      {Now("ZakoGene", "2, 11, 12, 13"), {"TZ02_6Gene"}, "iii"},
      {Now("ZakoGene", "3, 11, 12, 13"), {"TStage4Guard"}, "ii"},
      {Now("ZakoGene", "5, 11, 12, 13"), {}, ""},
      {Now("ZakoGene", "-1, 11, 12, 13"), {}, ""},
      {Now("BossGene", "0, 11, 12"), {"TStage2Boss1"}, "ii"},
      {Now("BossGene", "1, 11, 12"), {"TStage2Boss2"}, "ii"},
      {Now("BossGene", "2, 11, 12"), {"TStage3Boss"}, "ii"},
      {Now("BossGene", "3, 11, 12"), {"TStage4Boss1"}, "ii"},
      {Now("BossGene", "4, 11, 12"), {"TStage4Boss2Gene"}, "ii"},
      {Now("BossGene", "5, 11, 12"), {"TStage5Boss1"}, "ii"},
      {Now("BossGene", "6, 11, 12"), {"TStage5Boss2"}, "ii"},
      {Now("BossGene", "7, 11, 12"), {"TStage5Boss3"}, "ii"},
      {Now("BossGene", "8, 11, 12"), {}, ""},
      {Now("ShowFriend", "11, 12, 0.5, 8"), {"TFriend"}, "iisi"},
      {Now("ShowFriend", "11, 12, 0.5, 9"), {"TFriend2"}, "iisi"},
      {Now("ShowFriend", "11, 12, 0.5, -3"), {"TFriend"}, "iisi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Compile(c.line);
    // Cleared after compiling, so each case sees only what its own run created.
    spawned.clear();
    Run();
    ASSERT_EQ(SpawnedNames(), c.names);
    if (c.names.empty()) continue;
    EXPECT_EQ(spawned[0].Types(), c.types);
    EXPECT_EQ(spawned[0].A().Int(0), 11);
    EXPECT_EQ(spawned[0].A().Int(1), 12);
  }
  // The friend gets its speed as a single and its behaviour last.
  Compile(Now("ShowFriend", "11, 12, 0.5, 9"));
  spawned.clear();
  Run();
  EXPECT_EQ(spawned.at(0).A().Single(2), 0.5f);
  EXPECT_EQ(spawned.at(0).A().Int(3), 9);
}

// Every argument keeps its place: the integer at index k reads k + 1, and each flag reads true.
TEST_F(ScriptWorld, SpawningCommandsPassTheirArgumentsInConstructorOrder) {
  struct Case {
    std::string line;
    std::string name;
    std::string types;
  };
  const std::vector<Case> cases = {
      {Now("AttractionCursor", "1, 2, 3, 4"), "TAttractionCursor", "iiii"},
      {Now("Zako2_01Gene", "1, 2, 3"), "TZ02_1Gene", "iii"},
      {Now("Zako2_02Gene", "1, 2, 3, 4, 5, 6, 7, true"), "TZako2_02", "iiiiiiib"},
      {Now("Zako2_03Gene", "1, 2, 3, 4, 5, true"), "TZako2_03", "iiiiib"},
      {Now("Zako2_04Gene", "1, 2, 3, true"), "TZako2_04", "iiib"},
      {Now("Zako2_05Gene", "1, 2, 3, 4"), "TZ02_5Gene", "iiii"},
      {Now("Zako2_06Gene", "1, 2, 3, 4, 5, true"), "TZako2_06", "iiiiib"},
      {Now("Zako3_01Gene", "1, 2, 3, 4, 5, true"), "TZako3_01", "iiiiib"},
      {Now("Boss2_1Gene", "1, 2"), "TStage2Boss1", "ii"},
      {Now("Boss2_2Gene", "1, 2"), "TStage2Boss2", "ii"},
      {Now("Boss3_1Gene", "1, 2"), "TStage3Boss", "ii"},
      {Now("WarningGauge", "1, 2, 3, 4"), "TWarningGauge2", "iiii"},
      {Now("Fade", "1"), "TBoxContrl", "i"},
      {Now("NightVision", ""), "TNightVision", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Compile(c.line);
    spawned.clear();
    Run();
    ASSERT_EQ(SpawnedNames(), (std::vector<std::string>{c.name}));
    ASSERT_EQ(spawned[0].Types(), c.types);
    for (size_t k = 0; k < c.types.size(); ++k) {
      if (c.types[k] == 'i') {
        // For example, with Zako2_02Gene "1, 2, 3, 4, 5, 6, 7, true", indices 0 to 6 read 1 to 7
        // and index 7 is the flag.
        EXPECT_EQ(spawned[0].A().Int(k), static_cast<int32_t>(k + 1));
      } else if (c.types[k] == 'b') {
        EXPECT_TRUE(spawned[0].A().Bool(k));
      }
    }
  }
}

// The command fires the first time ScrollPos reaches its time of 100: not at 95, but at 103,
// recording the current Frame as the start. It runs only once, so clearing QuakeOn and passing 110
// starts nothing.
TEST_F(ScriptWorld, QuakeStartsOnceWhenTheDistanceIsFirstReached) {
  Compile("0, 100, 0, Quake, 1, 4, 30\r\n");
  world->ScrollPos = 95;
  Run();
  EXPECT_FALSE(world->QuakeOn);
  world->ScrollPos = 103;
  world->Frame = 77;
  Run();
  EXPECT_TRUE(world->QuakeOn);
  EXPECT_EQ(world->QuakeAmplitude, 4);
  EXPECT_EQ(world->QuakeDuration, 30);
  EXPECT_EQ(world->QuakeStart, 77);
  world->QuakeOn = false;
  world->ScrollPos = 110;
  Run();
  EXPECT_FALSE(world->QuakeOn);
}

// The arguments are effect, channel and volume. Effect 59 and channel 14 still play; effect 60,
// channel 15 and either one at -1 are dropped.
TEST_F(ScriptWorld, WavPlayPlaysOnlyRealEffectsOnEffectChannelsWhileSoundIsOn) {
  Compile(Now("WavPlay", "5, 2, 80") + Now("WavPlay", "60, 0, 100") + Now("WavPlay", "0, 15, 100") +
          Now("WavPlay", "0, -1, 100") + Now("WavPlay", "-1, 0, 100") + Now("WavPlay", "59, 14, 100"));
  Run();
  EXPECT_EQ(rec.Sounds, (std::vector<std::array<int32_t, 3>>{{5, 2, 80}, {59, 14, 100}}));
  rec.Sounds.clear();
  world->Settings.SoundOn = false;
  // ResetScript lets the commands that already ran fire again.
  scripts->ResetScript(kScriptStage2);
  Run();
  EXPECT_TRUE(rec.Sounds.empty());
}

// Camera, clip and distance commands act whatever the effects state; bloom reaches the bloom
// object only while ExEffectsActive is set.
TEST_F(ScriptWorld, WorldCommandsReachTheCameraBloomAndDistance) {
  world->Settings.ExEffects = true;
  Compile(Now("SetClipNear", "0.25") + Now("CameraMove", "1.5, -2, 3") + Now("CameraRotate", "10, 20, 30") +
          Now("SetBloomColor", "1, 2, 3, 4, 5") + Now("SetDistance", "4321"));
  // ExEffects on in the settings is not enough: the active flag is off for the first run.
  world->ExEffectsActive = false;
  Run();
  EXPECT_EQ(rec.ClipNear, (std::vector<float>{0.25f}));
  EXPECT_EQ(rec.CameraPositions, (std::vector<std::array<float, 3>>{{1.5f, -2.0f, 3.0f}}));
  EXPECT_EQ(rec.CameraAngles, (std::vector<std::array<int32_t, 3>>{{10, 20, 30}}));
  EXPECT_TRUE(rec.Blooms.empty());  // extra effects off
  EXPECT_EQ(world->ScrollPos, 4321);
  world->ExEffectsActive = true;
  scripts->ResetScript(kScriptStage2);
  Run();
  EXPECT_EQ(rec.Blooms, (std::vector<std::array<int32_t, 5>>{{1, 2, 3, 4, 5}}));
}

// The same script text is compiled into three owned scripts; each owner answers only its own
// commands, and Kill ends any owner.
TEST_F(ScriptWorld, OwnerCommandsActOnlyOnAnOwnerOfTheirKind) {
  const std::string text = OwnerNow("TKeyBoard_Imput", "-5, 3, true, false, 1") +
                           OwnerNow("TTutorial_MakeCursor", "Hello, 100, 200, 2, 300, 0") +
                           OwnerNow("TTutorial_MakeCursor", "World, 110, 210, 3, 310, 6") +
                           OwnerNow("NightVisionWhite", "") + OwnerNow("NightVisionFade", "") + OwnerNow("Kill", "");
  auto* tutorial = world->Spawn<TTutorialOwner>();
  auto* nightVision = world->Spawn<TNightVisionOwner>();
  auto* plain = world->Spawn<TPlainOwner>();

  Compile(text, kScriptKeyboard);
  Run(tutorial, kScriptKeyboard);
  const TReplayRecord& r = world->Replay.Current;
  // -5 and 3 come out as their signs, -1 and 1, and the third flag reads 1 as pressed.
  EXPECT_EQ(r.Horizontal, -1);
  EXPECT_EQ(r.Vertical, 1);
  EXPECT_TRUE(r.Buttons[0]);
  EXPECT_FALSE(r.Buttons[1]);
  EXPECT_TRUE(r.Buttons[2]);
  EXPECT_EQ(tutorial->Inputs.size(), 1u);
  // The first cursor command dismisses the old items once, by -640, 0, before any add.
  EXPECT_EQ(tutorial->Calls, (std::vector<std::string>{"dismiss -640,0", "add Hello", "add World"}));
  const TScriptCursorItem& item = tutorial->Items.at(1);
  EXPECT_EQ(item.X, 110);
  EXPECT_EQ(item.Y, 210);
  EXPECT_EQ(item.Spacing, 3);
  EXPECT_EQ(item.BarWidth, 310);
  EXPECT_EQ(item.SlideDelay, 6);
  // Alignment, Style and TextStyle are not taken from the script line.
  EXPECT_EQ(item.Alignment, 1);
  EXPECT_EQ(item.Style, 7);
  EXPECT_EQ(item.TextStyle, 4);
  EXPECT_TRUE(tutorial->Dead);

  // Clearing the current input lets the next checks tell whether any later command wrote it.
  world->Replay.ClearCurrent();
  Compile(text, kScriptNightVision);
  Run(nightVision, kScriptNightVision);
  // NightVisionWhite gives white and NightVisionFade turns the grid off, in script order.
  EXPECT_EQ(nightVision->Calls, (std::vector<std::string>{"white", "grid off"}));
  EXPECT_TRUE(nightVision->Dead);
  EXPECT_EQ(world->Replay.Current.Horizontal, 0);  // not a tutorial

  // A plain owner is only killed; no owner at all does nothing.
  Compile(text, kScriptStage2Demo);
  Run(plain, kScriptStage2Demo);
  EXPECT_TRUE(plain->Dead);
  EXPECT_EQ(world->Replay.Current.Horizontal, 0);
  // With no owner, these commands must do nothing.
  Compile(Now("Kill", "") + Now("NightVisionFade", "") + Now("TTutorial_MakeCursor", "x, 1, 2, 3, 4, 0") +
              Now("SprMove", "0, 1, 1"),
          kScriptStage2);
  Run(nullptr, kScriptStage2);
}

class DemoSprites : public ScriptWorld {
 protected:
  // A null device backs the graphics object, and its log goes to a per-process temporary file.
  void SetUp() override {
    auto dev = std::make_unique<plat::gfx::NullDevice>();
    carad = std::make_unique<TDGCarad>(std::move(dev));
    carad->Log.FileName =
        (std::filesystem::temp_directory_path() / ("vl_script_" + std::to_string(::getpid()) + "_log.txt")).string();
    ASSERT_TRUE(carad->Loaded(640, 480));
    texture = std::make_unique<TDGTexture>(*carad, TDGTexture::AlphaFormats(), 0, plat::gfx::D3DPOOL_MANAGED, 1, "demo");
    // A 256 by 128 texture, serving as demo texture 0, sets the scale for the UV checks.
    ASSERT_TRUE(texture->SetSize(256, 128));
    demo = world->Spawn<TDemoOwner>();
    demo->Textures = {texture.get()};
  }
  void TearDown() override {
    // Sprites are cleared before the texture they point at, and the log file is removed last.
    demo->Sprites.clear();
    texture.reset();
    std::remove(carad->Log.FileName.c_str());
  }
  void RunDemo(const std::string& text) {
    Compile(text, kScriptStage2Demo);
    Run(demo, kScriptStage2Demo);
  }

  std::unique_ptr<TDGCarad> carad;
  std::unique_ptr<TDGTexture> texture;
  TDemoOwner* demo = nullptr;
};

// Width and height, 64 by 32, size the sprite on screen, while the 128 by 64 source rectangle from
// (64, 32) sets the UVs: right U is (64 + 128) / 256 = 0.75 and bottom V is (32 + 64) / 128 =
// 0.75. A last argument of 0 gives blend mode 1; 1 gives 3.
TEST_F(DemoSprites, MakeSpriteCutsTheTextureAndPlacesThePivot) {
  // slot, texture, x, y, depth, width, height, left, top, source width, source height, pivot dx, dy, additive
  RunDemo(OwnerNow("MakeSprite", "0, 0, 300, 200, 40, 64, 32, 64, 32, 128, 64, 10, 6, 0") +
          OwnerNow("MakeSprite", "1, 0, 0, 0, 5, 16, 16, 0, 0, 16, 16, 0, 0, 1"));
  ASSERT_EQ(demo->Sprites.size(), 2u);
  const TSpriteEX& s = *demo->Sprites[0];
  EXPECT_EQ(s.BlendMode, 1);
  EXPECT_EQ(demo->Sprites[1]->BlendMode, 3);
  EXPECT_EQ(s.Depth, 40);
  EXPECT_TRUE(s.Visible);
  ASSERT_EQ(s.Frames.size(), 1u);
  EXPECT_EQ(s.Frames[0].Texture, texture.get());
  EXPECT_FLOAT_EQ(s.Frames[0].LeftU, 64.0f / 256);
  EXPECT_FLOAT_EQ(s.Frames[0].TopV, 32.0f / 128);
  EXPECT_FLOAT_EQ(s.Frames[0].RightU, 192.0f / 256);
  EXPECT_FLOAT_EQ(s.Frames[0].BottomV, 96.0f / 128);
  EXPECT_FLOAT_EQ(s.PivotX, 300.0f);
  EXPECT_FLOAT_EQ(s.PivotY, 200.0f);
  EXPECT_FLOAT_EQ(s.Corner(0).X, 290.0f);  // the pivot sits (10, 6) inside the sprite
  EXPECT_FLOAT_EQ(s.Corner(0).Y, 194.0f);
  EXPECT_FLOAT_EQ(s.Corner(3).X, 290.0f + 64);
  EXPECT_FLOAT_EQ(s.Corner(3).Y, 194.0f + 32);
}

// Plain commands set and R commands add, except zoom, where ZoomR multiplies: 2 × 2 = 4 across but
// 3 × 1 = 3 down. The moves give 50 + 5 and 60 − 10, and the turns 1024 + 1024.
TEST_F(DemoSprites, SpriteCommandsMoveTurnZoomAndColourTheirSlot) {
  RunDemo(OwnerNow("MakeSprite", "0, 0, 100, 100, 1, 20, 20, 0, 0, 20, 20, 0, 0, 0") +
          OwnerNow("MakeSprite", "1, 0, 100, 100, 1, 20, 20, 0, 0, 20, 20, 0, 0, 0") + OwnerNow("SprMove", "0, 50, 60") +
          OwnerNow("SprMoveR", "0, 5, -10") + OwnerNow("SprRotate", "1, 1024") + OwnerNow("SprRotateR", "1, 1024") +
          OwnerNow("SprZoom", "1, 2, 3") + OwnerNow("SprZoomR", "1, 2, 1") + OwnerNow("SprColor", "0, 100") +
          OwnerNow("SprColorR", "0, 200") + OwnerNow("SprAlpha", "1, 300") + OwnerNow("SprAlphaR", "1, -1000") +
          OwnerNow("SprColor", "1, -5"));
  const TSpriteEX& a = *demo->Sprites[0];
  const TSpriteEX& b = *demo->Sprites[1];
  EXPECT_FLOAT_EQ(a.PivotX, 55.0f);
  EXPECT_FLOAT_EQ(a.PivotY, 50.0f);
  EXPECT_EQ(b.Angle, 2048);
  EXPECT_FLOAT_EQ(b.ZoomX, 4.0f);
  EXPECT_FLOAT_EQ(b.ZoomY, 3.0f);
  EXPECT_EQ(a.Colour, 0xFFFFFFFFu);  // 100 + 200 clamps at 255
  EXPECT_EQ(b.Colour, 0x00000000u);  // alpha 300 -> 255, then -1000 clamps at 0; colour -5 -> 0
}

// Commands on slots that were never made, are negative or were released do nothing, and MakeSprite
// with a missing texture still makes a sprite, just with no frames.
TEST_F(DemoSprites, SlotsOutsideTheTableOrReleasedAreIgnored) {
  RunDemo(OwnerNow("SprMove", "9, 1, 1") + OwnerNow("SprRelease", "9") + OwnerNow("SprAlpha", "-1, 0") +
          OwnerNow("MakeSprite", "5, 0, 10, 10, 1, 8, 8, 0, 0, 8, 8, 0, 0, 0") +
          OwnerNow("MakeSprite", "0, 7, 10, 10, 1, 8, 8, 0, 0, 8, 8, 0, 0, 0") +
          OwnerNow("MakeSprite", "-2, 0, 10, 10, 1, 8, 8, 0, 0, 8, 8, 0, 0, 0") +
          OwnerNow("MakeSprite", "2000000000, 0, 10, 10, 1, 8, 8, 0, 0, 8, 8, 0, 0, 0") +
          OwnerNow("SprRelease", "5") + OwnerNow("SprMove", "5, 1, 1") + OwnerNow("SprMove", "3, 1, 1"));
  // Slot 5 first makes six entries; the next sprite grows the table by one more.
  ASSERT_EQ(demo->Sprites.size(), 7u);
  EXPECT_EQ(demo->Sprites[5], nullptr);  // released
  ASSERT_NE(demo->Sprites[0], nullptr);
  EXPECT_TRUE(demo->Sprites[0]->Frames.empty());  // texture 7 does not exist
  for (size_t i : {1u, 2u, 3u, 4u, 6u}) EXPECT_EQ(demo->Sprites[i], nullptr);

  // Sprite commands with an owner that has no sprite table do nothing.
  auto* plain = world->Spawn<TPlainOwner>();
  // With an owner that has no sprite table, even MakeSprite does nothing.
  Compile(OwnerNow("MakeSprite", "0, 0, 10, 10, 1, 8, 8, 0, 0, 8, 8, 0, 0, 0") + OwnerNow("SprMove", "0, 1, 1"),
          kScriptStage5Demo);
  Run(plain, kScriptStage5Demo);
}
