#pragma once
// Lasers: ribbons of points whose collision is carried by invisible proxy objects
// (TCollisionSpr) that forward every touch to their laser, and the stretched single-sprite
// lasers (eye laser, orthogonal laser, thunder sword, funnel laser slices).
#include <cstdint>
#include <vector>

#include "effects/PolyLine2D.h"
#include "enemies/EnemyFire.h"

class TOBJList;

// Collision proxy: kind 3, erase-immune, an invisible Width x Height collision box centred on
// its position. Its damage is its owner's; its Hit is passed on to the owner. The owner places
// it every update (the world's scroll shift does not move it); it dies once the owner is gone.
class TCollisionSpr : public TOBJ {
 public:
  TCollisionSpr(TWorldBase& World, float X, float Y, int32_t Width, int32_t Height, ObjectHandle Owner);
  void Move() override;
  void Hit(TOBJ& Other) override;
  int32_t Draw() override { return 0; }
  void PlaceAt(float X, float Y);
  void SetActive(bool On);
  ObjectHandle Owner;
};

// A laser drawn as a polyline (TPolyLine2D) with one proxy per point. Killing it kills the
// polyline and every proxy. Touches reach it through the proxies: it pays the graze bonus
// once per 40 updates and passes through the ship.
class TProxyLaser : public TEnemyFire {
 public:
  TProxyLaser(TOBJList& World, const char* Name, ObjKind Kind, int32_t Damage, float X, float Y);
  void Kill() override;
  ObjectHandle Line;
  std::vector<ObjectHandle> Proxies;

 protected:
  // The polyline of Points points of the given band, and a ProxySize square proxy per point
  // from FirstProxy on (Every: one proxy for each Every points).
  void BuildLine(int32_t Points, float Width, int32_t Style, int32_t ProxySize, int32_t FirstProxy = 0,
                 int32_t Every = 1);
  TRibbon* Ribbon() const;
  // Redraws the polyline and moves each proxy onto its point; proxies of points from
  // ActivePoints on (and all of them when !Active) stop colliding.
  void Sync(bool Active, int32_t ActivePoints = 0x7FFFFFFF);
  // The world's scroll and camera shift of this update (what it gives carried objects).
  TVec2 WorldShift() const;
  // The end of an update of a head that drags its trail: fly, read the position back, graze,
  // carry the trail with the world's shift and start it at the head, place the proxies; dies
  // when the trail's last point leaves the screen or after MaxLife updates.
  void DragTrail(int32_t MaxLife);
  int32_t firstProxy_ = 0, proxyEvery_ = 1;
};

// Polyline laser: a head and a 16-point trail with 16 proxies (16 x 16, damage 500).
// Mode 0 flies at Speed, which falls by Deceleration / 40 per update until it is 0.5 or
// less; from then on it curves by Turn per update and speeds up again by 0.25 per update to
// its launch speed. Mode 1 curves from the start. It dies when its last point is outside
// X -32..672, Y -32..512 (or after 900 updates).
class TCurvedLaser : public TProxyLaser {
 public:
  static constexpr int32_t kPoints = 16;
  static constexpr int32_t kMaxLife = 900;
  TCurvedLaser(TOBJList& World, float X, float Y, int32_t Heading, float Speed, float Deceleration, int32_t Turn,
               int32_t Mode);
  void Move() override;
  float Deceleration, LaunchSpeed;
  int32_t Turn, Mode;
  bool Curving;
};

// Eye beam: the emitter (kind 3, damage 1000) adds a part every 2nd update for 10 updates,
// then dies.
class TEyeLaser : public TEnemyFire {
 public:
  TEyeLaser(TOBJList& World, float X, float Y, int32_t Angle);
  void Move() override;
};

// One part of an eye beam (damage 2000): stretches to 30 times its length, narrows by 0.8 and
// fades by 4 per update; collidable for its first 30 updates; dies when faded out.
class TEyeLaserParts : public TEnemyFire {
 public:
  TEyeLaserParts(TOBJList& World, float X, float Y, int32_t Angle);
  void Move() override;
  float Length = 1.0f, Across = 3.0f;
  int32_t Alpha = 255;
};

// Orthogonal laser head (kind 4): flies straight at 8 pixels per update and turns once by a
// quarter turn toward the player's side when it passes the player's X; every 2nd update it
// leaves a stationary TOrthLaserPart living PartLife updates (every 6th one collidable).
class TOrthLaser : public TEnemyFire {
 public:
  static constexpr float kSpeed = 8.0f;
  TOrthLaser(TOBJList& World, float X, float Y, int32_t Heading, int32_t PartLife);
  void Move() override;
  int32_t PartLife, Parts = 0;
  bool Turned = false;
  int32_t StartSide;
};

// A piece of an orthogonal laser's line (damage 1000). A Solid piece carries the collision of
// the six pieces behind it (96 pixels back along its line).
class TOrthLaserPart : public TEnemyFire {
 public:
  TOrthLaserPart(TOBJList& World, float X, float Y, int32_t Angle, int32_t Life, bool Solid);
  void Move() override;
  int32_t Life;
};

// A lightning bolt (kind 10, damage 2000) from (X, Y) toward (TX, TY): each point turns toward
// the target by a sixteenth of the difference and lies 16 pixels on, until one is within 32
// pixels of it; the target itself is the last point. A start heading far from the target makes
// the bolt circle round it, so the path is cut at 256 points. Revealed 8 points per update, then fading by 4 per
// update; its proxies (14 x 14, one per point) collide while it is at least half opaque.
class TLightning : public TProxyLaser {
 public:
  static constexpr int32_t kMaxPoints = 256;
  static constexpr float kStep = 16.0f;
  TLightning(TOBJList& World, float X, float Y, int32_t Heading, float TX, float TY);
  void Move() override;
  int32_t Points = 0, Alpha = 255;
  // The bolt's points from (X, Y) with start heading Heading toward (TX, TY).
  static std::vector<TVec2> Path(float X, float Y, int32_t Heading, float TX, float TY);
};

// The lightning blade (damage 2000): a 512-pixel blade along Heading that lives 60 updates,
// carried by the scroll, adding a crackle TThunderSwordPart every 5 updates.
class TThunderSword : public TEnemyFire {
 public:
  TThunderSword(TOBJList& World, float X, float Y, int32_t Heading);
  void Move() override;
};

// Crackle along a thunder blade (kind 10, harmless, a few updates).
class TThunderSwordPart : public TOBJ {
 public:
  TThunderSwordPart(TWorldBase& World, float X, float Y, int32_t Angle, uint32_t Seed);
  void Move() override;
};

// Fan laser (kind 10, damage 1000): a 31-point polyline from (X, Y) whose segment i points
// along Heading + Spread x (i / 30)^2 (a power bend), 20 pixels per segment; opacity grows
// by 8 per update to 255, falls by 8 per update after Time updates; proxies (20 x 20, one per
// point after the first) collide only at full opacity; the whole fan is carried by the scroll.
class TSpreadLaser : public TProxyLaser {
 public:
  static constexpr int32_t kPoints = 31;
  static constexpr float kStep = 20.0f;
  TSpreadLaser(TOBJList& World, float X, float Y, int32_t Heading, int32_t Time, int32_t Spread);
  void Move() override;
  int32_t Time, Spread, Alpha = 0;
};

// One update of a funnel's laser line (damage 500): a sprite stretched 50 times along Angle
// with opacity Strength (up to 255); only a full-strength slice collides; it dies after its
// first update.
class TFunLaser : public TEnemyFire {
 public:
  TFunLaser(TOBJList& World, float X, float Y, int32_t Angle, int32_t Strength);
  void Move() override;
  int32_t Strength;
};
