#pragma once
// TFunnel, a drone of stage 1's boss (kind 13: nothing collides with it; the boss's dying
// signal removes it). A small jointed figure (body, nose and two hatch plates) released from
// the boss's launcher: it loops away off screen, then takes up its behaviour:
//   0 hunters: hop between the stage's drone points (never near the player), aim with beam
//     sights and fire a spray beam, several times, then leave;
//   1 column: take a place on a tall ellipse, and once the whole wave is there circle it
//     together, each firing spray beams at its own interval;
//   2 laser ring: take a place on a wide ellipse facing its centre, circle it, open the hatch
//     and sweep two laser lines, with slow beams at an interval (Episode mode: spray beams and
//     a fan that narrows and widens again).
// It talks with its boss only through the world: the boss's signal (core break, dying), the
// latest wave's behaviour and the count of drones in place (EscortCount).
#include <cstdint>

#include "objects/Object.h"

class TOBJList;

class TFunnel final : public TOBJ {
 public:
  enum Joint : int32_t { kBody = 0, kNose = 1, kHatchUp = 2, kHatchDown = 3 };
  static constexpr float kHopSpeed = 35.0f;
  static constexpr float kFlySpeed = 30.0f;
  static constexpr int32_t kEntryFrames = 61;
  static constexpr int32_t kLaserSpread = 800;
  static constexpr int32_t kHopSearchCap = 256;  // points tried per hop at most

  // Released at (X, Y) facing Facing, with behaviour Behaviour (0..2), its index in the wave
  // and the wave's size.
  TFunnel(TOBJList& World, int32_t X, int32_t Y, int32_t Behaviour, int32_t Index, int32_t WaveSize,
          int32_t Facing);
  void Move() override;

  // The hop point search of the hunters (at most kHopSearchCap points are tried, then
  // the last one tried is taken). K is the running count of points tried.
  static void PickHop(const TOBJList& World, int32_t Index, int32_t& K, int32_t& HX, int32_t& HY);

  int32_t Behaviour, Index, WaveSize;
  int32_t State = 0;
  int32_t O = 0;  // frames in the current state
  int32_t Facing;
  float Drift = 0.0f;
  bool Evading = false;
  int32_t Hops;
  int32_t Interval = 30;
  int32_t Spread = kLaserSpread;
  int32_t K = 0;  // hunters: points tried so far
  int32_t TargetX = 0, TargetY = 0;
  int32_t Phi = 0;  // place on the ellipse
  bool InPlace = false;
  bool Circling = false;
  bool Leaving = false;
  bool HatchOpen = false;
  int32_t LaserStrength = 0;
  float LastX, LastY;
  float FX, FY;  // exact position

 private:
  TOBJList& W;

  void Entry();
  void Hunter();
  void Column();
  void Ring();
  void LeaveStep();
  void StartLeaving(bool Sound);
  void NextState(int32_t S);
  // A straight move of up to 35 pixels toward the target (plus the drift); true on arrival.
  bool HopToward(int32_t TX, int32_t TY);
  void Place(float PX, float PY);
  void FlyForward(float Speed, int32_t Turn);
  void TurnToward(int32_t Target, int32_t Divisor);
  void FaceFigure();
  void HatchStep();
  void Trail();
  void SprayBeam(int32_t Mode);
  void Lasers(int32_t Strength);
  void BeamSights(int32_t Length);
  bool CoreBreak() const;
  bool OtherWaveLaunched() const;
  bool ReplayV24() const;
  bool Offscreen() const;
};
