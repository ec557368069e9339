/*
 * Builds stage 3's record once: the archive, textures, one missile mesh, one music entry and the
 * same map in all four slots. The opening demo and the restart demo are both TStage3StartingDemo.
 */
#include "stages/Stages.h"

// Stage 3.
const TStageRecord& Stage3Record() {
  static const TStageRecord r = [] {
    TStageRecord s;
    s.Stage = 2;
    s.Archive = "Data/Stage3.BIN";
    s.Textures = {"cloud0.bmp", "missiletex.bmp", "stage3enemy.bmp"};
    s.Meshes = {"Missile.sx"};
    s.Music = {{0, 11}};
    s.Maps[0] = s.Maps[1] = s.Maps[2] = s.Maps[3] = "stage3.stg";
    s.ResetBackground3D = true;
    s.ResetScripts = {3, 9, 12, 15};
    // Slot 3 takes script 3, the first of ResetScripts.
    s.Scripts[0] = 9, s.Scripts[1] = 12, s.Scripts[2] = 15, s.Scripts[3] = 3;
    s.StartValues = TStageRecord::TStartValues::InPractice;
    s.OpeningDemo = "TStage3StartingDemo";
    s.RestartDemo = "TStage3StartingDemo";
    s.RestartResetsBackground3D = true;
    return s;
  }();
  return r;
}
