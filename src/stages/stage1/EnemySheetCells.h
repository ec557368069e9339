#pragma once
// Where each stage-1 enemy picture sits on the stage's enemy sheet (512 x 512). The game cuts
// these rectangles and the art tool paints into them, so the two agree by construction.
// Rows 385..511 belong to the cloud cells and stay transparent.
#include <cstdint>

namespace s1cells {

struct Cell {
  int32_t x, y, w, h;
};

inline constexpr const char* kTextureName = "Stage1/image0.bmp";
inline constexpr int32_t kSheetSize = 512;
inline constexpr int32_t kCloudTop = 385;  // first row kept for the cloud cells

// Small fighter, nose to the left, and its mirror (nose to the right).
inline constexpr Cell kZako01{0, 0, 64, 64};
inline constexpr Cell kZako01Mirror{64, 0, 64, 64};

// Interceptor by speed: full thrust, cruising, braking (wings spread), reversing.
inline constexpr Cell kZako03[4] = {{128, 0, 48, 48}, {176, 0, 48, 48}, {224, 0, 48, 48}, {272, 0, 48, 48}};

// Drone: body, upper and lower wing, engine glow (additive).
inline constexpr Cell kZako04Body{320, 0, 32, 32};
inline constexpr Cell kZako04WingUp{352, 0, 48, 16};
inline constexpr Cell kZako04WingDown{352, 16, 48, 16};
inline constexpr Cell kZako04Glow{400, 0, 32, 32};

// Exhaust flame puff (additive), pointing to the right at angle 0.
inline constexpr Cell kFlame{432, 0, 32, 16};

// Heavy fighter: body, its two side pods and its exhaust glow; the mirrored set is flipped
// top to bottom (for the fighters that come from below).
inline constexpr Cell kZako02Body{0, 64, 64, 48};
inline constexpr Cell kZako02PodUp{64, 64, 32, 24};
inline constexpr Cell kZako02PodDown{64, 88, 32, 24};
inline constexpr Cell kZako02Exhaust{96, 64, 32, 32};
inline constexpr Cell kZako02BodyMirror{128, 64, 64, 48};
inline constexpr Cell kZako02PodUpMirror{192, 64, 32, 24};
inline constexpr Cell kZako02PodDownMirror{192, 88, 32, 24};

// Gunship: hull, missile launcher (on its back), beam cannon (under the nose), engine glow
// (additive) and the beam's charge glow (additive).
inline constexpr Cell kZako05Hull{0, 128, 192, 96};
inline constexpr Cell kZako05Launcher{192, 128, 64, 32};
inline constexpr Cell kZako05Cannon{192, 160, 80, 24};
inline constexpr Cell kZako05Engine{256, 128, 48, 32};
inline constexpr Cell kZako05Charge{304, 128, 64, 64};

// Drone spawn marker, drawn in greys: the game switches its green and blue off, so it shows red.
inline constexpr Cell kWarnMarker{384, 256, 128, 128};

}  // namespace s1cells
