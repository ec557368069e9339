#pragma once
// Where the pictures of "stageselect.bmp" (512 x 512) lie, as the title and the selection
// screens cut them and vl-art paints them: left, top, right, bottom in texels.
#include "hud/HudSheetCells.h"

namespace selectcells {

using hudcells::SheetRect;

// Episode and Sequence icons, 80 x 48 on screen: row r 0..4 Episodes 1..5, 5..7 Sequence on
// easy, normal and hard.
constexpr SheetRect Icon(int Row) {
  return {1, static_cast<int16_t>(48 * Row + 1), 79, static_cast<int16_t>(48 * Row + 48)};
}
inline constexpr int kIconRows = 8;
inline constexpr SheetRect kColumnStrip{81, 1, 208, 32};        // shown 128 x 480
inline constexpr SheetRect kSelectionFrame{81, 33, 192, 128};   // 112 x 96, additive
inline constexpr SheetRect kBand{81, 129, 255, 255};            // the band, and the title's backdrop
inline constexpr SheetRect kMedalBoth{257, 1, 304, 48};         // cleared with both ships
inline constexpr SheetRect kMedalRifle{257, 49, 304, 96};
inline constexpr SheetRect kMedalBlade{257, 97, 304, 144};
// Arrows g 0..3, 32 x 32.
constexpr SheetRect Arrow(int G) {
  return {225, static_cast<int16_t>(32 * G + 1), 255, static_cast<int16_t>(32 * G + 32)};
}

// The weapon portraits' sheets ("BShot_rifle.bmp", "BShot_blade.bmp", 512 x 512): the ship's
// name plate, 384 x 80 on screen.
inline constexpr SheetRect kNamePlate{128, 1, 511, 79};

// The white cell of "Effects1.bmp" the panels and screen boxes are cut from.
inline constexpr SheetRect kWhiteCell{17, 1, 31, 15};
// The soft flash of "Effects1.bmp" the backdrop change fades through.
inline constexpr SheetRect kFlashCentre{65, 81, 112, 128};

}  // namespace selectcells
