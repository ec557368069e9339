#include "stages/Stages.h"

#include "stages/stage1/Stage1Archive.h"
#include "world/TextureRegistry.h"

// Stage 1, the climb above the clouds: its archive is one stream (images, boss bitmaps, enemy
// paths) and its waves come from the wave files; the sky and two cloud makers make the
// backdrop, and the boss's two bitmaps are let go of (it makes them again).
const TStageRecord& Stage1Record() {
  static const TStageRecord r = [] {
    TStageRecord s;
    s.Stage = 0;
    s.Archive = "Data/Stage1.BIN";
    s.Music = {{0, 0}};
    s.LoadData = LoadStage1Data;
    s.Backdrop = {{"TSky2", {}}, {"TCloudMaker", {0}}, {"TCloudMaker4", {0}}};
    s.ReleasedTextures = {TTextureRegistry::Stage1ImageName(4), TTextureRegistry::Stage1ImageName(5)};
    s.StartValues = TStageRecord::TStartValues::Always;
    s.OpeningDemo = "TStage1StartingDemo";
    return s;
  }();
  return r;
}
