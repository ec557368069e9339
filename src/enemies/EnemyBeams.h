#pragma once
// Beams and their emitters: the wide beam body, the growing long beam and its eight-way
// emitter, the spray beams (head and particles) and their controllers, the transformer's beam
// and the third-stage boss's beam.
#include <cstdint>

#include "enemies/EnemyFire.h"

class TOBJList;

// Wide beam body (damage 1000) carried by an escort: drawn at scale 4, flickering every 3rd
// update, fading in by 16 per update; it cancels the scroll shift (moves by ScrollSpeed - 5
// per update). Its carrier places it with Place and removes it.
class TZBeam2 : public TEnemyFire {
 public:
  TZBeam2(TOBJList& World, float X, float Y, int32_t Heading);
  void Move() override;
  void Place(float X, float Y, int32_t Heading);
  int32_t Alpha = 0;
  // The escort carrying it, when set: the beam goes once the carrier is gone.
  ObjectHandle Carrier;
};

// A beam that grows from (X, Y) along Heading: its length scale is frame x Step / 32 (width
// scale Width) until it reaches Length; then it slides Step pixels per update along its
// direction. Damage 1000; once sliding it dies when its root has left the screen by 100
// pixels (and after 600 updates in any case).
class TLongBeam : public TEnemyFire {
 public:
  static constexpr int32_t kMaxLife = 600;
  TLongBeam(TOBJList& World, float X, float Y, int32_t Heading, int32_t Step, int32_t Length);
  void Move() override;
  int32_t Step, Length;
  float Across = 0.5f;

 protected:
  TLongBeam(TOBJList& World, const char* Name, float X, float Y, int32_t Heading, int32_t Step, int32_t Length,
            float Across);
};

// Eight long beams (kind 10): every 5 updates one TLongBeam (step 5; length 23 on hard, 20 in
// Episode mode, 13 otherwise) in the next of 8 directions 512 apart from Heading, with the
// beam sound; it ends after the eighth.
class T8WayBeam : public TOBJ {
 public:
  T8WayBeam(TOBJList& World, float X, float Y, int32_t Heading);
  void Move() override;
  int32_t Heading, Fired = 0;

 private:
  TOBJList& W;
};

// Head of a spray beam (damage 500): moves 20, 7, 12 or 30 pixels per update in modes 0..3,
// 5 + Random(4) in mode 4; every 2nd update (modes 0, 2, 3) or 3rd (modes 1, 4) it sprays 5,
// 8 or 10 particles by effect level; on stage index 1 it splashes into the sea below Y 440.
class TFunBeamCore : public TEnemyFire {
 public:
  TFunBeamCore(TOBJList& World, float X, float Y, int32_t Heading, int32_t Mode);
  void Move() override;
  int32_t Mode;
};

// A spray particle (kind 4, harmless): drifts back along the beam and fades out.
class TFunBeamPart : public TOBJ {
 public:
  TFunBeamPart(TWorldBase& World, float X, float Y, int32_t Angle, uint32_t Seed);
  void Move() override;
  int32_t Angle, Alpha = 255;
  float Speed;
};

// Four spray beams (mode 3) at updates 0, 10, 20, 30 with headings 1700, 1300, 900, 500, each
// with the beam sound on channel 9; then it dies (kind 10).
class TBeamControl : public TOBJ {
 public:
  static constexpr int32_t kHeadings[4] = {1700, 1300, 900, 500};
  TBeamControl(TOBJList& World, float X, float Y);
  void Move() override;

 private:
  TOBJList& W;
};

// Beam rain (kind 10): every 12 (easy), 8 (normal, Episode mode) or 6 (hard) updates a spray
// beam of mode 4 straight down from X = 16 x Random(35) above the top edge, with the beam
// sound; it lives Life updates.
class TBeamRain : public TOBJ {
 public:
  explicit TBeamRain(TOBJList& World, int32_t Life);
  void Move() override;
  int32_t Life;

 private:
  TOBJList& W;
};

// The transformer's beam core (damage 1000): a hidden 64 x 32 sprite with a hit quad over
// x 16..48, y 8..24, flying along its angle at ScrollSpeed + 35 (mode 0) or ScrollSpeed + 7
// (mode 1) per update; every 2nd (mode 0) or 3rd (mode 1) update it sprays its glow segments.
// It passes through the ship.
class TTransBeamCore : public TEnemyFire {
 public:
  static constexpr int32_t kSegments[2][3] = {{11, 15, 21}, {8, 11, 15}};
  TTransBeamCore(TOBJList& World, float X, float Y, int32_t Angle, int32_t Mode);
  void Move() override;
  int32_t Mode;

 private:
  void Spray();
};

// A harmless additive 20 x 20 glow of the transformer's beam (kind 4): zoom Zoom across and
// twice that along Angle, Speed pixels per update along Angle, Life updates, fading by 4 and
// shrinking each update.
class TTransBeamPart : public TOBJ {
 public:
  TTransBeamPart(TWorldBase& World, float X, float Y, int32_t Angle, float Speed, float Zoom, int32_t Life);
  void Move() override;
  int32_t Angle, Life, Alpha = 255;
  float Speed, Zoom;
};

// The third-stage boss's beam toward a bit: a long beam of step 8 growing to length 16 at full
// width (damage 1000).
// Constructor: TBoss3Beam(World, X, Y, Heading) - the beam's root at (X, Y), pointing along
// Heading (toward the bit).
class TBoss3Beam : public TLongBeam {
 public:
  TBoss3Beam(TOBJList& World, float X, float Y, int32_t Heading);
};
