#pragma once
// What each stage loads when it is entered and releases when it is left, read from its record
// (stages/StageRecord.h): the textures of its archive (or the stage's own data), its 3D
// background map and its music tracks. A missing archive or entry never stops the game: the
// texture stays blank or absent and a line is logged.
#include <cstdint>
#include <string>

class TOBJList;

// The 3D background map of a stage index at a difficulty ("" when it has none).
std::string StageMapName(uint8_t stage, int32_t difficulty);

// Loads the resources of `stage` into the world.
void LoadStageResources(TOBJList& world, uint8_t stage);
// Releases what the current stage loaded, resets the 3D background and clears its loaded flag.
void FreeStageResources(TOBJList& world);
