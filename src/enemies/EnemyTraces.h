#pragma once
// Ribbons that follow enemy fire and enemy blades, the second-stage boss's beam ribbon, and
// the glow that rides the third-stage boss's bits.
#include <cstdint>
#include <memory>
#include <vector>

#include "effects/PolyLine2D.h"
#include "enemies/EnemyFire.h"

class TOBJList;
class TSpriteEX;

// Ribbon of Segments + 1 points behind a homing core (kind 4): each update the points shift
// back by one and the front point takes the owner's position. Once released (the owner has
// burst or died) the front stays put, the ribbon runs out into it and then dies.
class THomingTrace : public TOBJ {
 public:
  THomingTrace(TOBJList& World, ObjectHandle Owner, int32_t Segments, float Width);
  void Move() override;
  int32_t Draw() override;
  void Release() { Released = true; }
  bool Finished() const { return Released && Ribbon.Collapsed(); }
  ObjectHandle Owner;
  bool Released = false;
  TRibbon Ribbon;

 protected:
  THomingTrace(TOBJList& World, const char* Name, ObjKind Kind, ObjectHandle Owner, int32_t Segments, float Width,
               TRibbonStyle Style);
  TOBJList& W;
};

// The same ribbon as kind 10 (not carried by the scroll), behind the ribbon-trailed homing
// bullet.
class THomingTrace2 : public THomingTrace {
 public:
  THomingTrace2(TOBJList& World, ObjectHandle Owner, int32_t Segments, float Width);
};

// Ribbon behind a boss's blade (kind 10): Segments quads from joint Joint of Owner, each
// reaching Length pixels along the joint's angle + AngleOffset; the newest edge is taken from
// the joint every update and the older ones shift back. It dies when the owner is gone.
class TEnemyBladeTrace : public TOBJ {
 public:
  TEnemyBladeTrace(TOBJList& World, ObjectHandle Owner, int32_t Joint, int32_t AngleOffset, int32_t Segments,
                   int32_t Length);
  ~TEnemyBladeTrace() override;
  void Move() override;
  int32_t Draw() override;
  ObjectHandle Owner;
  int32_t FollowJoint, AngleOffset, Segments, Length;

 protected:
  TEnemyBladeTrace(TOBJList& World, const char* Name, ObjectHandle Owner, int32_t Joint, int32_t AngleOffset,
                   int32_t Segments, int32_t Length, uint8_t R, uint8_t G, uint8_t B);
  bool Follow(float& x, float& y, int32_t& angle) const;
  void Place();
  TOBJList& W;
  std::vector<std::unique_ptr<TSpriteEX>> sprites_;
  std::vector<float> px_, py_;
  std::vector<int32_t> angle_;
};

// The second blade's ribbon: the same in violet.
class TEnemyBladeTrace2 : public TEnemyBladeTrace {
 public:
  TEnemyBladeTrace2(TOBJList& World, ObjectHandle Owner, int32_t Joint, int32_t AngleOffset, int32_t Segments,
                    int32_t Length);
};

// The second-stage boss's beam ribbon (kind 3, damage 1000): 48 points, each with a
// direction and an edge point 20 pixels to its side, and 47 additive segment sprites (depth
// 15100 + i) cut from consecutive slices of a strip of "Effects9.bmp". Segments start
// transparent; switched on they gain 4 opacity per update, switched off they lose 16; a
// segment collides exactly while it is fully opaque. It passes through the ship.
class TBoss2BeamTrace : public TEnemyFire {
 public:
  static constexpr int32_t kPoints = 48;
  static constexpr float kEdge = 20.0f;
  explicit TBoss2BeamTrace(TOBJList& World);
  void Move() override;
  // Every point at (X, Y), direction 0.
  void Reset(float X, float Y);
  // The points shift back by one; the front takes (X, Y) and Direction + 1024.
  void AddPoint(float X, float Y, int32_t Direction);
  void ShiftBy(float Dx, float Dy);
  void SwitchOn() { Change = 4; }
  void SwitchOff() { Change = -16; }
  TVec2 Point(int32_t I) const { return points_[static_cast<size_t>(I)]; }
  int32_t Alpha = 0, Change = 0;

 private:
  void Place();
  TVec2 points_[kPoints];
  int32_t dirs_[kPoints] = {};
};

// Glow riding a boss bit (kind 10): two additive rings turning +32 and -48 per update at the
// owner's position; shown while On; dies with the owner.
class TBitLight : public TOBJ {
 public:
  TBitLight(TOBJList& World, ObjectHandle Owner);
  void Move() override;
  int32_t Draw() override;
  ObjectHandle Owner;
  bool On = true;

 private:
  TOBJList& W;
};
