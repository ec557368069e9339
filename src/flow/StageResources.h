#pragma once
// What each stage loads when it is entered and releases when it is left: the textures of its
// archive, its 3D background map, its music tracks and, for stage 1, the stage archive's own
// stream (images, boss bitmaps, enemy path tables) and the wave files. A missing archive or
// entry never stops the game: the texture stays blank or absent and a line is logged.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/image/Bmp.h"
#include "world/StageSignals.h"

class TOBJList;

// What one stage index loads. Names are as the archives hold them.
struct TStageResourceList {
  uint8_t Stage = 0;
  const char* Archive = nullptr;  // relative to the game folder; null: none
  std::vector<const char*> Textures;
  // Meshes of the stage archive for the scene manager (the title also takes thirty copies of
  // "cube.sx" from "Data/Misc.BIN").
  std::vector<const char*> Meshes;
  struct TTrack {
    int32_t Slot, Track;
  };
  std::vector<TTrack> Music;
};

// The table row of a stage index, or null for an index that loads nothing.
const TStageResourceList* StageResourceList(uint8_t stage);
// The 3D background map of a stage index at a difficulty ("" when it has none).
std::string StageMapName(uint8_t stage, int32_t difficulty);

// Stage 1's archive, read as one stream: a version byte 0, eight BMP files back to back (each
// one's length from its own header), the three path tables, then a wave table that the wave
// files replace.
struct TStage1Archive {
  static constexpr int kImages = 8;
  std::optional<plat::image::Image> Images[kImages];
  bool HasPaths = false;
  TStageSignals::TPathPoint PathA[100] = {};
  TStageSignals::TPathPoint PathB[8] = {};
  TStageSignals::TPathPoint PathC[256] = {};
};
constexpr size_t kStage1WaveTableBytes = 8712;

// Reads as much as is whole: at the first damaged or missing part the rest stays absent. True
// when everything (the wave table included) was there; otherwise `error` says what stopped it.
bool ReadStage1Archive(std::span<const uint8_t> bytes, TStage1Archive& out, std::string* error);

// Loads the resources of `stage` into the world (textures, stage 1's data, the background map,
// the music slots, the wave files).
void LoadStageResources(TOBJList& world, uint8_t stage);
// Releases what the current stage loaded, resets the 3D background and clears its loaded flag.
void FreeStageResources(TOBJList& world);
