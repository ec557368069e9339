/*
 * Builds stage 5's record once. It has a single backdrop object (TSandStorm), fog from 2 to 10,
 * and TStage5StartingDemo as both the opening demo and the restart demo.
 */
#include "stages/Stages.h"

// Stage 5: the sand storm under a red fog.
const TStageRecord& Stage5Record() {
  static const TStageRecord r = [] {
    TStageRecord s;
    s.Stage = 4;
    s.Archive = "Data/Stage5.BIN";
    s.Textures = {"cloud0.bmp", "stage5storm.bmp", "stage5enemy.bmp", "stage5boss1.bmp", "stage5boss3.bmp"};
    s.Music = {{0, 9}, {1, 10}};
    s.Maps[0] = s.Maps[1] = s.Maps[2] = s.Maps[3] = "stage5.stg";
    s.ResetBackground3D = true;
    // The backdrop object is created by name with the arguments {0, 0}.
    s.Backdrop = {{"TSandStorm", {0, 0}}};
    s.Fog = true;
    s.FogArgb = 0xFF9F4242u;
    s.FogStart = 2.0f;
    s.FogEnd = 10.0f;
    s.ResetScripts = {5};
    // Every slot runs script 5, the only script in ResetScripts.
    s.Scripts[0] = s.Scripts[1] = s.Scripts[2] = s.Scripts[3] = 5;
    s.StartValues = TStageRecord::TStartValues::InPractice;
    s.OpeningDemo = "TStage5StartingDemo";
    s.RestartDemo = "TStage5StartingDemo";
    s.RestartResetsBackground3D = true;
    return s;
  }();
  return r;
}
