#pragma once
// Where the effect pictures lie on the stages' own sheets: stage 1's picture sheet (image 7 of
// its archive, 256 x 512) and episode 2's tunnel sheet "tunnel.bmp" (512 x 512). The effect
// objects cut their sprites from these rectangles and vl-art paints the sheets into the same
// rectangles (left, top, right, bottom in texels, as the sprite code takes them).
#include "effects/EffectSheetCells.h"

namespace stagecells {

using effectcells::SheetRect;

// ---- Stage 1's picture sheet ----
inline constexpr int kPanelSheetWidth = 256, kPanelSheetHeight = 512;
// Night over a burning horizon, opaque: the defeat cut-in and the wipe's panel.
inline constexpr SheetRect kNightPanel{0, 0, 256, 256};
// The wipe's soft edge: the panel's sky, opaque on the left and fading out to the right.
inline constexpr SheetRect kWipeEdge{0, 258, 32, 510};
// The wipe's glowing front (additive): a white-hot line in a broad rose glow, streaked along y.
inline constexpr SheetRect kWipeGlow{64, 258, 128, 510};

// ---- Episode 2's tunnel sheet ----
inline constexpr int kTunnelSheetSize = 512;
// Night-vision tint (multiplied over the screen): bright phosphor green with scan lines, 96
// rows to a band. The black and white layers of the night vision read it too.
inline constexpr SheetRect kNightBand{416, 144, 511, 240};
// One cell of the night-vision grid (additive, 96 x 96, shown 1:1): its lines along the left
// and top edges, ticks and a centre mark, black elsewhere.
inline constexpr SheetRect kNightGridCell{321, 145, 416, 241};
// Strip I (0..7) of the tunnel blur, shown 160 x 480: the tunnel's walls and lamps smeared into
// horizontal streaks, see-through in the middle. Side by side, strip 7 runs on into strip 0.
inline constexpr int kBlurStrips = 8;
constexpr SheetRect BlurStrip(int I) {
  return SheetRect{static_cast<int16_t>(257 + 32 * I), 257, static_cast<int16_t>(287 + 32 * I), 512};
}

}  // namespace stagecells
