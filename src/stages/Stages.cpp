/*
 * Holds the records of the title and the ending, which load like stages, and maps a stage index to
 * its record; the playable five come from the stage folders.
 */
#include "stages/Stages.h"

#include "world/GameState.h"

namespace {

// The ending: the ending's demo with its music once, from the mode's start values.
const TStageRecord& EndingRecord() {
  // The lambda builds the record on the first call only, and the static keeps it for the program's
  // life, so the returned reference stays valid.
  static const TStageRecord r = [] {
    TStageRecord s;
    s.Stage = kStageEnding;
    s.Playable = false;
    // The ending loads no archive, textures or map; it needs only track 12 in slot 0 for its demo.
    s.Music = {{0, 12}};
    s.DemoKind = 1;
    s.DemoMusic = TStageRecord::TDemoMusic::Once;
    s.StartValues = TStageRecord::TStartValues::Always;
    return s;
  }();
  return r;
}

// The title: the stage-select sky over the sea and the sand storm, and the stage choice.
const TStageRecord& TitleRecord() {
  static const TStageRecord r = [] {
    TStageRecord s;
    s.Stage = kStageTitle;
    s.Playable = false;
    s.Archive = "Data/Stage100.BIN";
    s.Textures = {"Machines.bmp",          "sky2_s.bmp",   "dawnsky1_2.bmp", "BShot_rifle.bmp",
                  "BShot_blade.bmp",       "BShot_rifle_bump.bmp", "BShot_blade_bump.bmp", "DawnCloud.bmp",
                  "sea4.bmp",              "stage5storm.bmp", "stageselect.bmp"};
    s.Meshes = {"sea.sx", "cloud.sx", "Undersea.sx", "Undersea2.sx"};
    s.Music = {{3, 3}};
    // The same map serves every difficulty, Episode included.
    s.Maps[0] = s.Maps[1] = s.Maps[2] = s.Maps[3] = "stage100.stg";
    s.ResetBackground3D = true;
    s.Backdrop = {{"TSky_StageSelect", {}}, {"TCloudMaker", {0}}, {"TCloudMaker4", {0}}, {"TSandStorm", {0, 0}}};
    s.ScrollBackground3DToStart = true;
    s.SelectScreen = "TStageSelectScreenMng";
    s.StartValues = TStageRecord::TStartValues::Always;
    s.RestartResetsBackground3D = true;
    return s;
  }();
  return r;
}

}  // namespace

const TStageRecord* FindStageRecord(uint8_t Stage) {
  // Indices 0 to 4 are the playable stages in order. Any value other than those, the ending and
  // the title gets null.
  switch (Stage) {
    case 0: return &Stage1Record();
    case 1: return &Stage2Record();
    case 2: return &Stage3Record();
    case 3: return &Stage4Record();
    case 4: return &Stage5Record();
    case kStageEnding: return &EndingRecord();
    case kStageTitle: return &TitleRecord();
    default: return nullptr;
  }
}
