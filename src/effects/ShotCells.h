#pragma once
// Where the shots and the enemy fire lie on the shared effect sheets. The shot and bullet
// classes cut their sprites from these cells and vl-art paints the sheets into the same cells,
// so the two cannot disagree.
#include <cstdint>

// Cells the shots and enemy fire cut from the shared effect sheets (256 x 256 each).
namespace shotcells {

// A cell of a sheet: x, y, width, height in texels.
struct Rect {
  int16_t x, y, w, h;
};

// "jiki.bmp", below the ship's two colourings: the rifle's muzzle flash (blend 2, points +x).
inline constexpr Rect kShotFire{0, 256, 24, 48};

// "Effects1.bmp": the rifle shot (drawn stretched 7x along its direction) and the harmless
// look-alike shot.
inline constexpr Rect kShot{176, 0, 16, 16};
inline constexpr Rect kShotLookAlike{192, 0, 16, 16};

// "Effects10.bmp", lower half: enemy fire. White cores, saturated rims.
inline constexpr Rect kRoundMagenta{0, 128, 32, 32};
inline constexpr Rect kRoundOrange{32, 128, 32, 32};
inline constexpr Rect kRoundRed{64, 128, 32, 32};
inline constexpr Rect kLongMagenta{96, 128, 64, 32};   // needle, points +x
inline constexpr Rect kLongOrange{160, 128, 64, 32};   // needle, points +x
inline constexpr Rect kSmallMagenta{224, 128, 16, 16};
inline constexpr Rect kSmallOrange{240, 128, 16, 16};
inline constexpr Rect kSmallRed{224, 144, 16, 16};
inline constexpr Rect kBigMagenta{0, 160, 64, 64};     // energy ball
inline constexpr Rect kBigOrange{64, 160, 64, 64};
inline constexpr Rect kBeamSegment{128, 160, 64, 32};  // tiles along x
inline constexpr Rect kLaser{128, 192, 64, 16};        // tiles along x
inline constexpr Rect kHomingCore{192, 160, 32, 32};
inline constexpr Rect kBeamHead{224, 160, 32, 32};
// The general bullet: a 64 x 32 quad drawn three times as tall as its picture, so the body
// (x 36..52, y 10..22 of the quad) shows as a broad front across its flight.
inline constexpr Rect kShotMagenta{0, 224, 64, 32};
inline constexpr Rect kShotOrange{64, 224, 64, 32};
inline constexpr Rect kShotRed{192, 192, 64, 32};

}  // namespace shotcells
