#pragma once
// Building blocks shared by the HUD and text objects: sprite joints cut from the shared sheets,
// colour helpers, and the fill ratio of a gauge.
#include <cstdint>

#include "hud/HudSheetCells.h"
#include "objects/Object.h"

class TWorldBase;

inline constexpr const char* kFontSheet = "font.bmp";
inline constexpr const char* kGothicSheet = "font_gothic.bmp";
inline constexpr const char* kGaugeSheet = "gauge.bmp";
inline constexpr const char* kMenuSheet = "Effects9.bmp";
inline constexpr const char* kHitAreaSheet = "Effects10.bmp";

// Adds joint Slot of Object: a Width x Height sprite with its top-left corner (and pivot) at
// (X, Y), cut from Rect of the named sheet (nothing drawn on it when the sheet is missing or the world has no textures).
TJoint& AddCell(TWorldBase& World, TOBJ& Object, int32_t Slot, int32_t X, int32_t Y, int32_t Width, int32_t Height,
                uint16_t Depth, uint8_t Blend, const char* Sheet, hudcells::SheetRect Rect, bool Smooth = false);
// Appends Rect of the named sheet as a further frame of Sprite.
void AddFrame(TWorldBase& World, TSpriteEX& Sprite, const char* Sheet, hudcells::SheetRect Rect);
// Shows frame Index of Sprite (the last one it has when it has fewer).
void ShowFrame(TSpriteEX& Sprite, int32_t Index);
// Sets the three colour bytes, keeping alpha.
void SetRGB(TSpriteEX& Sprite, uint8_t Red, uint8_t Green, uint8_t Blue);
void SetAlpha(TSpriteEX& Sprite, uint8_t Alpha);
// Value / Maximum for a gauge bar, held to 0..1: nothing to show for a maximum of 0 or less
// or a negative value, and a value over its maximum fills the bar and no further.
float GaugeRatio(int32_t Value, int32_t Maximum);
