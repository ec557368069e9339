#pragma once
// The player ships' rigs: which picture of "jiki.bmp" each joint shows, how the joints hang
// together, where they are drawn and which pose angle drives them. The ship classes build their
// joints from these tables and vl-art draws "jiki.bmp" from the same tables, so the art and the
// rig cannot disagree.
//
// Conventions
// - Angles are 0..4095 for a full turn, clockwise on screen (y grows downwards); angle 0 is the
//   picture as it stands in the texture. Every ship faces right (+x).
// - A joint's angle is its own on-screen angle: a parent that turns carries a child's pivot
//   round its own pivot but leaves the child's angle alone (the non-rigid joint rule). So the
//   pivot of joint j sits at pivot(parent) + offset(j) turned by angle(parent).
// - `cell` is the rectangle in "jiki.bmp" (x, y, width, height). On the second stage every cell
//   is read kSecondColouringDy pixels lower: the same shapes in the alternative colouring.
// - `pivotX/Y` is the joint's pivot (its position and rotation centre) inside its cell.
// - `depth` is the draw priority: larger depths are drawn first, so they lie further back. The
//   body sits at 10000; the near side of the figure in front of it (smaller), the far side
//   behind it (larger).
// - `blend` is the sprite blend mode: 1 alpha, 3 additive light.
// - `hit` is a collision rectangle relative to the pivot (x, y, w, h); w == 0 means none.
// - `farShade`: the part is on the far side and is shaded to 196/255 on the stages that do not
//   use the second colouring.
// - `drive` says what sets the joint's angle; `rest` is the angle it takes at the neutral pose
//   (for Body and the four limb drives: the neutral row of the pose table).
#include <cstdint>

#include "effects/ShotCells.h"

namespace shiprig {

// A cell of a sheet: x, y, width, height in texels.
using Rect = shotcells::Rect;

enum class Drive : uint8_t {
  None,        // no picture (the proximity square, empty slots)
  Body,        // the body tilt of the pose table
  PoseA,       // near thigh
  PoseB,       // near shin
  PoseC,       // far thigh
  PoseD,       // far shin
  Aim,         // absolute angle `rest` whatever the body does (the rifle arm, eased to 0)
  BodyOffset,  // body angle + `rest` (eased there: the off-hand arm)
  Thruster,    // body angle + 3200 cruising, the body angle boosting (eased by a quarter)
  Parent,      // the parent's angle + `rest` (flames, underlays, fixed armour)
  Blade,       // set by the blade cycle; `rest` is the idle angle
};

struct Joint {
  int8_t parent;  // -1: the root
  Rect cell;
  int16_t pivotX, pivotY;
  int16_t offsetX, offsetY;
  int16_t rest;
  int16_t depth;
  uint8_t blend;
  Drive drive;
  bool farShade;
  Rect hit;
};

inline constexpr int kSheetSize = 512;
inline constexpr int kSecondColouringDy = 128;
inline constexpr int kRifleJoints = 31;
inline constexpr int kBladeJoints = 35;
inline constexpr uint8_t kFarShade = 196;

// Joint numbers with a rule attached to them.
inline constexpr int kProximityJoint = 0;  // 64 x 64 graze square, never drawn
inline constexpr int kBodyJoint = 1;       // 2 x 2 damage box centred on the ship
inline constexpr int kGunArmJoint = 4;
inline constexpr int kThrusterJoints[4] = {11, 12, 14, 15};
inline constexpr int kFlameJoints[2] = {14, 15};
inline constexpr int kLegJoints[2] = {7, 10};  // shins: the brake's retro flames sit at their feet
inline constexpr int kFirstUnderlay = 16;       // 16..28 double parts 1..13 (blade: see below)
inline constexpr int kBladeJoint = 17;
inline constexpr int kSwordArmJoints[2] = {30, 34};
// The sword arm's depths: behind the body at rest, in front of it while a slash owns it.
inline constexpr int16_t kSwordArmBehind[2] = {10600, 10700};
inline constexpr int16_t kSwordArmInFront[2] = {9300, 9400};
// Muzzle of the rifle relative to the ship at the neutral pose (matches the muzzle flash).
inline constexpr int16_t kMuzzleX = 46, kMuzzleY = -3;
// Where a flame's picture ends at full length, measured from its pivot (for exhaust effects).
inline constexpr int16_t kFlameLength = 46;

inline constexpr Rect kNoRect{0, 0, 0, 0};
inline constexpr Rect kProximityHit{-32, -32, 64, 64};
inline constexpr Rect kBodyHit{-1, -1, 2, 2};

// Rifle ship: slate-white armour, cyan lights.
//   1 body (chest and hull)            2 near upper arm      3 far upper arm
//   4 gun arm: forearm and rifle       5 head and cockpit    6 near thigh     7 near shin
//   8 back wing                        9 far thigh          10 far shin
//  11 near thruster pod               12 far thruster pod   13 far forearm
//  14 near flame                      15 far flame
//  16..28 dark underlays of parts 1..13: each a child of its part, one pixel of dark rim round
//         its silhouette, drawn just behind it so overlapping plates stay separate
//  29, 30 empty
inline constexpr Joint kRifle[kRifleJoints] = {
    {-1, kNoRect, 0, 0, 0, 0, 0, 30000, 1, Drive::None, false, kProximityHit},
    {0, {53, 0, 48, 32}, 13, 16, 0, 0, 0, 10000, 1, Drive::Body, false, kBodyHit},
    {1, {218, 0, 14, 24}, 7, 5, 0, -10, 0, 9600, 1, Drive::Aim, false, kNoRect},
    {1, {233, 0, 14, 24}, 7, 5, 4, -11, 480, 10600, 1, Drive::BodyOffset, true, kNoRect},
    {2, {0, 60, 64, 18}, 6, 10, -2, 10, 0, 9500, 1, Drive::Aim, false, kNoRect},
    {1, {208, 37, 24, 20}, 8, 15, 23, -14, 0, 9800, 1, Drive::Parent, false, kNoRect},
    {1, {184, 79, 36, 14}, 29, 7, -8, 10, 3396, 9700, 1, Drive::PoseA, false, kNoRect},
    {6, {134, 96, 26, 24}, 22, 7, -24, 0, 100, 9750, 1, Drive::PoseB, false, kNoRect},
    {1, {163, 37, 44, 20}, 38, 14, -10, -10, 0, 10300, 1, Drive::Parent, true, kNoRect},
    {1, {0, 96, 36, 14}, 29, 7, -12, 8, 3992, 10500, 1, Drive::PoseC, true, kNoRect},
    {9, {161, 96, 26, 28}, 22, 5, -24, 0, 3992, 10550, 1, Drive::PoseD, true, kNoRect},
    {1, {37, 96, 32, 14}, 24, 7, -22, -6, 3200, 10100, 1, Drive::Thruster, false, kNoRect},
    {1, {70, 96, 32, 14}, 24, 7, -16, -12, 3200, 10400, 1, Drive::Thruster, true, kNoRect},
    {3, {103, 96, 30, 14}, 5, 7, -1, 13, 208, 10650, 1, Drive::BodyOffset, true, kNoRect},
    {11, {86, 79, 48, 14}, 46, 7, -18, 0, 0, 10150, 3, Drive::Parent, false, kNoRect},
    {12, {135, 79, 48, 14}, 46, 7, -18, 0, 0, 10450, 3, Drive::Parent, false, kNoRect},
    {1, {0, 0, 52, 36}, 15, 18, 0, 0, 0, 10020, 1, Drive::Parent, false, kNoRect},
    {2, {102, 0, 18, 28}, 9, 7, 0, 0, 0, 9620, 1, Drive::Parent, false, kNoRect},
    {3, {121, 0, 18, 28}, 9, 7, 0, 0, 0, 10620, 1, Drive::Parent, true, kNoRect},
    {4, {0, 37, 68, 22}, 8, 12, 0, 0, 0, 9520, 1, Drive::Parent, false, kNoRect},
    {5, {189, 0, 28, 24}, 10, 17, 0, 0, 0, 9820, 1, Drive::Parent, false, kNoRect},
    {6, {65, 60, 40, 18}, 31, 9, 0, 0, 0, 9720, 1, Drive::Parent, false, kNoRect},
    {7, {188, 96, 30, 28}, 24, 9, 0, 0, 0, 9770, 1, Drive::Parent, false, kNoRect},
    {8, {140, 0, 48, 24}, 40, 16, 0, 0, 0, 10320, 1, Drive::Parent, true, kNoRect},
    {9, {106, 60, 40, 18}, 31, 9, 0, 0, 0, 10520, 1, Drive::Parent, true, kNoRect},
    {10, {219, 96, 30, 32}, 24, 7, 0, 0, 0, 10570, 1, Drive::Parent, true, kNoRect},
    {11, {147, 60, 36, 18}, 26, 9, 0, 0, 0, 10120, 1, Drive::Parent, false, kNoRect},
    {12, {184, 60, 36, 18}, 26, 9, 0, 0, 0, 10420, 1, Drive::Parent, true, kNoRect},
    {13, {221, 60, 34, 18}, 7, 9, 0, 0, 0, 10670, 1, Drive::Parent, true, kNoRect},
    {1, kNoRect, 0, 0, 0, 0, 0, 10000, 1, Drive::None, false, kNoRect},
    {1, kNoRect, 0, 0, 0, 0, 0, 10000, 1, Drive::None, false, kNoRect},
};

// Blade ship: pearl-white armour, violet lights. Joints 0, 1 and 5..12, 14, 15 have the rifle
// ship's roles; the rifle arm gives way to a sword arm on the far shoulder.
//   2 near upper arm     4 near forearm with a small guard (the free hand)
//   3 sword shoulder: the far shoulder guard, turning with the sword arm (body + 480 at rest)
//  13 sword wrist: no picture; the forearm's angle (body + 700 at rest), holds the blade
//  16, 18..27 dark underlays of parts 1, 3..12; 28 empty (its part has no picture);
//  29 the underlay of part 2
//  17 the blade (111 x 15), a child of the wrist: hilt at the pivot, edge towards +x of the
//     picture; its tip lies kBladeLength px from the pivot along the blade's angle
//  30 sword upper arm picture (rides joint 3)   34 sword forearm and hand (rides joint 13):
//     the two pieces whose depths switch when a slash brings the arm in front of the body
//  31 hilt guard        32 the blade's edge light (additive)      33 dorsal fin
inline constexpr int16_t kBladeLength = 102;
// The blade's picture reaches along its joint's angle. The slash rules (the trace ribbon, the
// spark point and the cutting quad) are written for a blade that reaches a quarter turn further
// round, along angle + 1024; with this rig they are taken from the blade joint's angle minus
// kBladeReachTurn, and the cutting quad below is theirs turned back by that quarter turn.
inline constexpr int16_t kBladeReachTurn = 1024;
// Cutting quad of the blade, relative to the blade's pivot in its unrotated picture: the outer
// two thirds of the blade and the band it sweeps into as it turns clockwise.
struct Point {
  int16_t x, y;
};
inline constexpr Point kBladeCutQuad[4] = {{32, 96}, {32, -16}, {112, -16}, {112, 48}};
inline constexpr Joint kBlade[kBladeJoints] = {
    {-1, kNoRect, 0, 0, 0, 0, 0, 30000, 1, Drive::None, false, kProximityHit},
    {0, {309, 0, 48, 32}, 13, 16, 0, 0, 0, 10000, 1, Drive::Body, false, kBodyHit},
    {1, {455, 0, 14, 24}, 7, 5, 0, -10, 0, 9600, 1, Drive::Aim, false, kNoRect},
    {1, {390, 112, 18, 14}, 9, 5, -6, -12, 480, 10250, 1, Drive::BodyOffset, true, kNoRect},
    {2, {359, 112, 30, 14}, 5, 7, -2, 10, 200, 9500, 1, Drive::Aim, false, kNoRect},
    {1, {440, 37, 24, 20}, 8, 15, 23, -14, 0, 9800, 1, Drive::Parent, false, kNoRect},
    {1, {466, 96, 36, 14}, 29, 7, -8, 10, 3396, 9700, 1, Drive::PoseA, false, kNoRect},
    {6, {256, 79, 42, 16}, 36, 8, -24, 0, 100, 9750, 1, Drive::PoseB, false, kNoRect},
    {1, {395, 37, 44, 20}, 38, 14, -10, -10, 0, 10300, 1, Drive::Parent, true, kNoRect},
    {1, {256, 112, 36, 14}, 29, 7, -12, 8, 3992, 10500, 1, Drive::PoseC, true, kNoRect},
    {9, {299, 79, 42, 16}, 36, 8, -24, 0, 3992, 10550, 1, Drive::PoseD, true, kNoRect},
    {1, {293, 112, 32, 14}, 24, 7, -22, -6, 3200, 10100, 1, Drive::Thruster, false, kNoRect},
    {1, {326, 112, 32, 14}, 24, 7, -16, -12, 3200, 10400, 1, Drive::Thruster, true, kNoRect},
    {3, kNoRect, 0, 0, -2, 12, 700, 10700, 1, Drive::BodyOffset, true, kNoRect},
    {11, {368, 96, 48, 14}, 46, 7, -18, 0, 0, 10150, 3, Drive::Parent, false, kNoRect},
    {12, {417, 96, 48, 14}, 46, 7, -18, 0, 0, 10450, 3, Drive::Parent, false, kNoRect},
    {1, {256, 0, 52, 36}, 15, 18, 0, 0, 0, 10020, 1, Drive::Parent, false, kNoRect},
    {13, {375, 79, 111, 15}, 8, 7, 26, 0, 1850, 10750, 1, Drive::Blade, false, kNoRect},
    {3, {488, 60, 22, 18}, 11, 7, 0, 0, 0, 10270, 1, Drive::Parent, true, kNoRect},
    {4, {453, 60, 34, 18}, 7, 9, 0, 0, 0, 9520, 1, Drive::Parent, false, kNoRect},
    {5, {426, 0, 28, 24}, 10, 17, 0, 0, 0, 9820, 1, Drive::Parent, false, kNoRect},
    {6, {297, 60, 40, 18}, 31, 9, 0, 0, 0, 9720, 1, Drive::Parent, false, kNoRect},
    {7, {301, 37, 46, 20}, 38, 10, 0, 0, 0, 9770, 1, Drive::Parent, false, kNoRect},
    {8, {377, 0, 48, 24}, 40, 16, 0, 0, 0, 10320, 1, Drive::Parent, true, kNoRect},
    {9, {338, 60, 40, 18}, 31, 9, 0, 0, 0, 10520, 1, Drive::Parent, true, kNoRect},
    {10, {348, 37, 46, 20}, 38, 10, 0, 0, 0, 10570, 1, Drive::Parent, true, kNoRect},
    {11, {379, 60, 36, 18}, 26, 9, 0, 0, 0, 10120, 1, Drive::Parent, false, kNoRect},
    {12, {416, 60, 36, 18}, 26, 9, 0, 0, 0, 10420, 1, Drive::Parent, true, kNoRect},
    {13, kNoRect, 0, 0, 0, 0, 0, 10720, 1, Drive::Parent, true, kNoRect},
    {2, {358, 0, 18, 28}, 9, 7, 0, 0, 0, 9620, 1, Drive::Parent, false, kNoRect},
    {3, {470, 0, 14, 24}, 7, 5, 0, 1, 0, 10600, 1, Drive::Parent, false, kNoRect},
    {17, {409, 112, 12, 14}, 6, 7, 2, 0, 0, 10740, 1, Drive::Parent, false, kNoRect},
    {17, {256, 96, 111, 15}, 8, 7, 0, 0, 0, 10745, 3, Drive::Parent, false, kNoRect},
    {1, {256, 60, 40, 18}, 34, 14, 7, -14, 0, 10200, 1, Drive::Parent, false, kNoRect},
    {13, {342, 79, 32, 16}, 5, 8, 0, 0, 0, 10700, 1, Drive::Parent, false, kNoRect},
};

// Effect cells on "jiki.bmp", below the two colourings.
inline constexpr Rect kShotFire{0, 256, 24, 48};        // muzzle flash, blend 2, points +x
inline constexpr Rect kMissileBody{24, 256, 32, 32};    // missile, nose towards +x
inline constexpr Rect kMissileGlow{56, 256, 20, 20};    // exhaust glow, additive
inline constexpr Rect kSmokePuff{76, 256, 32, 32};      // grey puff, tinted by stage
inline constexpr Rect kBladeTrace{112, 256, 128, 32};   // ribbon, additive; u along, v across
inline constexpr Rect kYarareZako{256, 256, 80, 192};
inline constexpr Rect kBeamFlag{336, 256, 80, 160};

}  // namespace shiprig
