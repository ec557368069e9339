#include "stages/Stages.h"

// Stage 2, the sea at dawn: the sea, the sea floor and the dawn clouds under fog, bloom, and
// the sprite demo that opens the stage (skipped on a restart) with the stage's music.
const TStageRecord& Stage2Record() {
  static const TStageRecord r = [] {
    TStageRecord s;
    s.Stage = 1;
    s.Archive = "Data/Stage2.BIN";
    s.Textures = {"Dawncloud.bmp",     "sea4.bmp",   "dawnsky1_2.bmp", "Zako.bmp",
                  "boss_stage2_1.bmp", "tunnel.bmp", "submarine.bmp",  "warp.bmp"};
    s.Meshes = {"sea.sx", "cloud.sx", "Undersea.sx", "Undersea2.sx"};
    s.Music = {{0, 5}, {1, 6}};
    s.Maps[0] = s.Maps[1] = s.Maps[2] = s.Maps[3] = "stage2.stg";
    s.ResetBackground3D = true;
    s.Backdrop = {{"TSea", {0, 3.0f}}, {"TUnderSea", {}}, {"TDawncloud", {}}};
    s.ResetCamera = true;
    s.Fog = true;
    s.FogArgb = 0x00EE3390u;
    s.FogStart = 5.0f;
    s.FogEnd = 20.0f;
    s.ResetScripts = {1, 8, 11, 14, 2};
    s.Bloom = true;
    s.BloomColour = 255, s.BloomAlpha = 0, s.BloomRed = 60, s.BloomGreen = 47, s.BloomBlue = 47;
    s.DemoKind = 0;
    s.DemoSkippedOnRestart = true;
    s.DemoMusic = TStageRecord::TDemoMusic::Loop;
    s.Scripts[0] = 8, s.Scripts[1] = 11, s.Scripts[2] = 14, s.Scripts[3] = 1;
    s.StartValues = TStageRecord::TStartValues::InPractice;
    s.RestartDemo = "TStage2StartingDemo";
    return s;
  }();
  return r;
}
