/*
 * Builds stage 4's record once. It has two music entries, a separate map file for each of the four
 * slots, bloom, and TStage4StartingDemo as both the opening demo and the restart demo.
 */
#include "stages/Stages.h"

// Stage 4: a 3D background map of its own for each difficulty, and bloom.
const TStageRecord& Stage4Record() {
  static const TStageRecord r = [] {
    TStageRecord s;
    s.Stage = 3;
    s.Archive = "Data/Stage4.BIN";
    s.Textures = {"warp.bmp", "stage4enemy.bmp", "stage4boss1.bmp"};
    s.Music = {{0, 7}, {1, 8}};
    // Slots 0 to 2 name maps ending in e, n and h. Slot 3 takes the plain stage4.stg.
    s.Maps[0] = "stage4_e.stg";
    s.Maps[1] = "stage4_n.stg";
    s.Maps[2] = "stage4_h.stg";
    s.Maps[3] = "stage4.stg";
    s.ResetBackground3D = true;
    s.ResetScripts = {4, 10, 13, 16};
    s.Bloom = true;
    s.BloomColour = 255, s.BloomAlpha = 0, s.BloomRed = 47, s.BloomGreen = 47, s.BloomBlue = 47;
    s.Scripts[0] = 10, s.Scripts[1] = 13, s.Scripts[2] = 16, s.Scripts[3] = 4;
    s.StartValues = TStageRecord::TStartValues::InPractice;
    s.OpeningDemo = "TStage4StartingDemo";
    s.RestartDemo = "TStage4StartingDemo";
    s.RestartResetsBackground3D = true;
    return s;
  }();
  return r;
}
