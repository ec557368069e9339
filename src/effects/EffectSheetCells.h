#pragma once
// Where every effect picture lies on the shared effect sheets ("Effects1.bmp", "Effects2.bmp",
// "Effects4.bmp", "Effects5.bmp", "Effects9.bmp"), on the stages' warp sheet "warp.bmp" and on
// the weapon portraits.
// The effect objects cut their sprites from these rectangles and vl-art paints the sheets into
// the same rectangles. The shot cells of "Effects1.bmp" (x 176..207, y 0..15) and the enemy fire
// of "Effects10.bmp" are laid out with the ship rigs; the menu-item pieces of "Effects9.bmp"
// with the HUD cells.
//
// A rectangle is given as the sprite code takes it: left, top, right, bottom in texels of the
// sheet. Every sheet here is 256 x 256.
#include <array>
#include <cstdint>

namespace effectcells {

struct SheetRect {
  int16_t left, top, right, bottom;
  constexpr int Width() const { return right - left; }
  constexpr int Height() const { return bottom - top; }
};

inline constexpr int kSheetSize = 256;

// ---- "Effects1.bmp" ----
// Spark streak (premultiplied, tinted from white-yellow to red): a spindle along x.
inline constexpr SheetRect kSpark{1, 1, 15, 16};
// Solid opaque white: every fade, flash and bar, tinted.
inline constexpr SheetRect kWhite{17, 1, 31, 15};
// Explosion flash (additive): a flat bright centre falling off to nothing at the cell's edge.
inline constexpr SheetRect kExplosionFlash{1, 17, 175, 191};
// The flash's flat centre, read alone by the stage-select transition.
inline constexpr SheetRect kFlashCentre{65, 81, 112, 128};
// Fireball (the lower-left quarter, read by texture coordinates): a glowing ball.
inline constexpr SheetRect kFireball{0, 192, 64, 256};
// Shock rings of the ring flash (premultiplied): a bright sharp ring and a broad soft one,
// drawn over each other turning opposite ways.
inline constexpr SheetRect kShockRingSharp{176, 16, 256, 96};
inline constexpr SheetRect kShockRingSoft{176, 96, 256, 176};
// Lock-on mark (alpha): four corner brackets round a diamond, 32 x 32.
inline constexpr SheetRect kLockOnMark{64, 192, 96, 224};
// Missile launch flash (additive): a star of short rays round a hot centre.
inline constexpr SheetRect kMissileFlash{96, 192, 160, 256};
// Small glows (additive): a round light and a cross-shaped twinkle.
inline constexpr SheetRect kLight{160, 192, 192, 224};
inline constexpr SheetRect kTwinkle{208, 0, 224, 16};

// ---- "Effects2.bmp" ----
// Twelve frames of a greyscale fire puff in three rows of four, row-major; the game starts
// the animation at frame 2 and draws it both additive (flame) and dark (smoke).
inline constexpr int kPuffFrames = 12;
constexpr SheetRect PuffFrame(int i) {
  const int col = i % 4, row = i / 4;
  return {static_cast<int16_t>(64 * col + 1), static_cast<int16_t>(64 * row + 1), static_cast<int16_t>(64 * col + 63),
          static_cast<int16_t>(64 * row + 63)};
}
// A point of the smoke ring (premultiplied): a soft grey-white blob.
inline constexpr SheetRect kSmokeRingPoint{1, 193, 63, 255};

// ---- "Effects4.bmp": lens-flare pieces, additive and tinted ----
inline constexpr SheetRect kFlareRingWide{0, 127, 127, 255};  // the first ring: the left cell one row taller
inline constexpr SheetRect kFlareDisc{0, 128, 127, 255};      // a soft disc with a brighter rim
inline constexpr SheetRect kFlareHalo{129, 128, 255, 255};    // a thin ring

// ---- "Effects5.bmp": the whole sheet is one soft round glow ----
inline constexpr SheetRect kRoundGlow{0, 0, 255, 255};

// ---- "Effects9.bmp" ----
// Fixed by the objects that read them.
inline constexpr SheetRect kWaterDrop{16, 112, 32, 127};  // read as texture coordinates /255
inline constexpr SheetRect kCloudPuff{33, 129, 63, 159};
inline constexpr SheetRect kCloudPuffWhole{33, 129, 64, 160};  // rain streak and heat haze
inline constexpr SheetRect kBeamTrace{129, 1, 257, 127};       // 48 slices along x; column 256 wraps to 0
// Ours to place.
inline constexpr SheetRect kFireballPuff{0, 160, 64, 224};     // additive: white core, orange, red rim
inline constexpr SheetRect kSmokePuff{64, 160, 128, 224};      // alpha: grey-brown billow
inline constexpr SheetRect kSplash{128, 160, 192, 224};        // alpha: a water column rising from its base
inline constexpr SheetRect kSlash{192, 160, 240, 208};         // additive: a thin crescent streak
inline constexpr SheetRect kBrokenPiece{240, 160, 256, 192};   // alpha: a torn plate fragment
inline constexpr SheetRect kWeakPointer{96, 0, 128, 64};       // a pointer chevron aimed down (+y)
inline constexpr SheetRect kBlight{96, 64, 128, 96};           // additive: a warm round glow
inline constexpr SheetRect kBeamSite{96, 96, 112, 112};        // premultiplied: a small hot spot
// (112, 96)-(128, 112) holds the menu items' arrow.
inline constexpr SheetRect kShotFlash{64, 112, 112, 160};      // additive: a large muzzle flash, aimed +x
inline constexpr SheetRect kShipSmoke{112, 112, 128, 128};     // alpha: a small dark puff
inline constexpr SheetRect kShipFire{112, 128, 128, 144};      // additive: a small flame
inline constexpr SheetRect kSpray{112, 144, 120, 152};         // additive: a sea-spray droplet, 8 x 8
inline constexpr SheetRect kVapour{0, 224, 32, 256};           // alpha: a thin white vapour puff
inline constexpr SheetRect kBlood{32, 224, 64, 256};           // alpha: a dark oil splatter
inline constexpr SheetRect kEyeLight{64, 224, 96, 256};        // additive: a four-point star light
inline constexpr SheetRect kLightCircle{96, 224, 128, 256};    // additive: a thin bright circle
inline constexpr SheetRect kChargeParticle{128, 224, 160, 256};  // additive: a small hot mote
inline constexpr SheetRect kGlowParticle{160, 224, 192, 256};  // additive: a soft mote
inline constexpr SheetRect kDebris{192, 224, 256, 256};        // alpha: a torn hull section with panel lines

// ---- "BShot_rifle.bmp", "BShot_blade.bmp" (and their "_bump" maps) ----
// The weapon portrait under the name plate (128, 1)-(511, 79), drawn 480 x 448.
inline constexpr SheetRect kPortrait{0, 80, 480, 512};

// ---- "warp.bmp" (the stages' warp slot), additive ----
inline constexpr SheetRect kWarpBeam{0, 0, 256, 64};       // a streak bright in the middle, fading to both ends
inline constexpr SheetRect kWarpBeamThin{0, 64, 256, 96};  // a thinner, whiter streak
inline constexpr SheetRect kWarpCircle{0, 128, 128, 256};  // a ring of broken arcs
inline constexpr SheetRect kWarpCore{128, 128, 256, 256};  // a hot disc with a halo

}  // namespace effectcells
