#pragma once
// Stage 1's archive, read as one stream: a version byte 0, eight BMP files back to back (each
// one's length from its own header), the three enemy path tables, then a wave table that the
// wave files replace. A damaged archive never stops the game: what is whole is used, the rest
// stays absent and a line is logged. One that cannot be read at all ends the game (see
// LoadStage1Data).
#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "platform/image/Bmp.h"
#include "world/StageSignals.h"

class TOBJList;
struct TStageRecord;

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

// Stage 1's loading (its record's LoadData): the archive's paths into the world, the boss
// bitmaps, the images as stage textures, then the wave files for the world's difficulty.
// Throws EDataFileError naming the file when the archive, or the script archive that holds the
// wave files, cannot be read (unless a test turned StageDataRequired off).
void LoadStage1Data(TOBJList& world, const TStageRecord& record);
