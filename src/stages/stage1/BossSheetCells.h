#pragma once
// Where the pictures of stage 1's boss, the flying fortress, and its funnel drones sit on the
// two boss sheets of the stage archive: image 4 (512 x 512) holds the fortress's parts, image
// 5 (256 x 256) the drones' parts. The game cuts these rectangles and the art tool paints
// into them around the same pivots, so the two agree by construction. Every fortress part is
// drawn as it hangs at rest with the nose to the left (joint angle 0 is the rest pose); the
// launcher rail, its hatch and the drone parts point to +x (angle 0 is to the right).
#include <cstdint>

namespace s1boss {

struct Cell {
  int32_t x, y, w, h;
  float px, py;  // the pivot inside the cell
};
// A hit box inside a cell.
struct Box {
  int32_t x, y, w, h;
};

inline constexpr const char* kBodyTexture = "Stage1/image4.bmp";
inline constexpr const char* kDroneTexture = "Stage1/image5.bmp";
inline constexpr int32_t kBodySheet = 512;
inline constexpr int32_t kDroneSheet = 256;

// ---- The fortress (image 4) ----
// Hull: an armoured wedge with its nose to the left, the core socket in its brow, the engine
// block at its tail. The object's position is the hull's pivot.
inline constexpr Cell kHull{0, 0, 256, 128, 128, 64};
inline constexpr Box kHullHit{40, 22, 176, 84};
// Bridge tower on the hull's back, with the missile cells.
inline constexpr Cell kDeck{256, 0, 128, 64, 64, 52};
// Tail engine block and its exhaust flame (additive).
inline constexpr Cell kEngine{384, 0, 96, 80, 12, 40};
inline constexpr Cell kExhaust{384, 80, 96, 40, 4, 20};
// The core: the weak point, a caged red-hot reactor eye; the socket behind it is painted on
// the hull. Its glow (additive) breathes over it.
inline constexpr Cell kCore{256, 64, 64, 64, 32, 32};
inline constexpr Box kCoreHit{10, 10, 44, 44};
inline constexpr Cell kCoreGlow{320, 64, 64, 64, 32, 32};
// The two arms, each shoulder, forearm and claw hand; pivots at the shoulder, the elbow and
// the wrist (the right end of each piece). The lower arm's pieces are the upper arm's mirrored
// top to bottom.
inline constexpr Cell kUpperArm{0, 128, 80, 32, 72, 16};
inline constexpr Cell kForearm{80, 128, 72, 28, 66, 14};
inline constexpr Cell kHand{152, 128, 64, 48, 56, 24};
inline constexpr Box kHandHit{6, 6, 44, 36};
inline constexpr Cell kUpperArmLow{216, 128, 80, 32, 72, 16};
inline constexpr Cell kForearmLow{296, 128, 72, 28, 66, 14};
inline constexpr Cell kHandLow{368, 128, 64, 48, 56, 24};
// The chin gun: its pivot at the breech, the barrel to the left.
inline constexpr Cell kGun{0, 176, 128, 32, 116, 16};
inline constexpr float kGunReach = 112.0f;  // breech to muzzle
// Launcher: the dorsal rail the drones leave along, and the rack hatch hinged at its foot
// (both drawn pointing to +x).
inline constexpr Cell kRail{128, 176, 112, 24, 10, 12};
inline constexpr Cell kHatch{240, 176, 80, 28, 8, 14};
// The hand's charge glow (additive).
inline constexpr Cell kHandGlow{320, 176, 64, 64, 32, 32};

// ---- The drones (image 5), nose to +x ----
inline constexpr Cell kDroneBody{0, 0, 48, 24, 24, 12};
inline constexpr Cell kDroneNose{48, 0, 24, 16, 2, 8};
inline constexpr Cell kDroneHatchUp{72, 0, 28, 12, 2, 6};
inline constexpr Cell kDroneHatchDown{100, 0, 28, 12, 2, 6};

}  // namespace s1boss
