#pragma once
// Homing fire: the homing bullet, the homing cores that fly to a marked point and burst into
// energy balls, the ribbon-trailed homing bullets, and the energy balls themselves.
#include <cstdint>

#include "enemies/EnemyLasers.h"
#include "enemies/EnemyShots.h"

class TOBJList;

// Homing bullet (damage 500): turns toward the player by a tenth of the difference for 40
// updates, is set straight at the player at update 40, then turns by difference / (frame - 40).
class THoming : public TShotBase {
 public:
  THoming(TOBJList& World, float X, float Y, int32_t Heading, float Speed);

 protected:
  void Steer() override;
};

// Homing core (no damage of its own): marks the target point with a lock ring, trails a
// ribbon, flies there (at least 30 updates) and bursts into energy balls. It dies when its
// ribbon has run out or after 300 updates.
class TZakoHomingCore : public TEnemyFire {
 public:
  static constexpr int32_t kRingBalls = 6;
  TZakoHomingCore(TOBJList& World, float X, float Y, int32_t Heading, int32_t Size, float TargetX, float TargetY);
  void Move() override;
  void Kill() override;
  int32_t Size;
  float TargetX, TargetY;
  int32_t CloseFrames = 0;
  bool Burst = false;
  ObjectHandle Marker, Trace;

 private:
  void Release();
  void Ring(float Radius, float Scale, int32_t Life);
};

// Homing bullet with a ribbon (damage 500): turns by ceil(difference / (Size + 5)) for 20
// updates, then by ceil(difference / (Size + frame / 2 + 5)); speed Size - frame + 20 for 15
// updates, then Size + 5; carried along by the scroll; flickers every 4 updates.
class TZakoHomingCore2 : public TEnemyFire {
 public:
  static constexpr int32_t kMaxLife = 600;
  TZakoHomingCore2(TOBJList& World, float X, float Y, int32_t Heading, int32_t Size);
  void Move() override;
  void Kill() override;
  int32_t Size;
  ObjectHandle Trace;
};

// Homing bullet dragging a 16-point laser trail with proxies (damage 500): turns by
// ceil(difference / (frame / 2 + 8)); its speed grows by 0.1 per update.
class TZakoHomingCore3 : public TProxyLaser {
 public:
  static constexpr int32_t kPoints = 16;
  static constexpr float kAcceleration = 0.1f;
  static constexpr int32_t kMaxLife = 900;
  TZakoHomingCore3(TOBJList& World, float X, float Y, int32_t Heading, float Speed, float Scale);
  void Move() override;
};

// Energy ball (damage 500) of scale Scale living Life updates (x 1.5 on hard). In the ordinary
// modes it collides at once and pulses between Scale and 0.9 Scale every 4 updates; in Episode
// mode it grows by 1.1 per update from small up to Scale and then collides. After its life it
// stops colliding, shrinks by 0.9 and fades by 16 per update, and dies at scale 0.1.
class TEnergyBall : public TEnemyFire {
 public:
  TEnergyBall(TOBJList& World, float X, float Y, float Scale, int32_t Life);
  void Move() override;
  float Scale, Current;
  int32_t Life, Alpha = 255;
  bool Growing, Ending = false;
};

// Releases Count energy balls (scale Scale, life Life), one every 5 updates at a random
// offset of -32..31 times Scale around its position (kind 4).
class TEnergyBallBurst : public TOBJ {
 public:
  TEnergyBallBurst(TOBJList& World, float X, float Y, float Scale, int32_t Life, int32_t Count);
  void Move() override;
  float Scale;
  int32_t Life, Count, Released = 0;

 private:
  TOBJList& W;
};
