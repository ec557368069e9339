#pragma once
// Objects the world uses until the real ones of later parts exist: layer markers, plain
// glyphs, and a sandbox stage with a test ship the pad steers, its shots, drifting targets
// and a pause that the pause input ends.
#include <cstdint>

#include "objects/Object.h"

class TOBJList;

// An off-screen 16 x 16 sprite at a fixed draw priority; removes itself in its first update.
class TLayerMarker : public TOBJ {
 public:
  TLayerMarker(TWorldBase& World, uint16_t Priority);
  void Move() override;
};

// One glyph of the bitmap font as a plain square in the 16 x 16 cell at (Left, Top); lives
// for one update.
class TGlyphStandIn : public TOBJ {
 public:
  TGlyphStandIn(TWorldBase& World, int32_t Glyph, int32_t Style, int32_t Left, int32_t Top);
  void Move() override;
  int32_t Glyph, Style;
};

// The sandbox ship: moves with the pad (boost doubles the speed), fires with the shot input,
// loses shield to the targets it touches.
class TPadShip : public TOBJ {
 public:
  TPadShip(TOBJList& World, int32_t X, int32_t Y);
  void Move() override;
  void Hit(TOBJ& Other) override;
  void Destroy() override;

 private:
  TOBJList& world_;
};

class TPadShot : public TOBJ {
 public:
  TPadShot(TWorldBase& World, int32_t X, int32_t Y);
  void Move() override;
  void Hit(TOBJ& Other) override;
};

// A target drifting left at a height and speed drawn from the game random generator.
class TSandboxTarget : public TOBJ {
 public:
  TSandboxTarget(TOBJList& World);
  void Move() override;
  void Hit(TOBJ& Other) override;

 private:
  int32_t speed_;
};

// Adds a target every 40 updates.
class TSandboxSpawner : public TOBJ {
 public:
  explicit TSandboxSpawner(TOBJList& World);
  void Move() override;

 private:
  TOBJList& world_;
};

// Holds the sandbox paused until the pause input is pressed again.
class TSandboxPause : public TOBJ {
 public:
  explicit TSandboxPause(TOBJList& World);
  void Move() override;

 private:
  TOBJList& world_;
};
