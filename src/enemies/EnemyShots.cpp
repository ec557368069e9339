#include "enemies/EnemyShots.h"

#include "world/World.h"

// Stand-in bodies until the bullet family is built: each keeps its place and removes itself
// in its first update.
namespace {
void StandIn(TOBJ& o, const char* name, float x, float y) {
  o.Name = name;
  o.Kind = ObjKind::EnemyBullet;
  o.X = static_cast<int32_t>(x);
  o.Y = static_cast<int32_t>(y);
}
}  // namespace

TZ01Shot::TZ01Shot(TOBJList& W, float X, float Y) : TOBJ(W) { StandIn(*this, "TZ01Shot", X, Y); }
void TZ01Shot::Move() { TOBJ::Move(); Kill(); }
TZ01Shot2::TZ01Shot2(TOBJList& W, float X, float Y, int32_t, float, float) : TOBJ(W) { StandIn(*this, "TZ01Shot2", X, Y); }
void TZ01Shot2::Move() { TOBJ::Move(); Kill(); }
TZ01Shot4::TZ01Shot4(TOBJList& W, float X, float Y, int32_t, float, float, int32_t, int32_t) : TOBJ(W) {
  StandIn(*this, "TZ01Shot4", X, Y);
}
void TZ01Shot4::Move() { TOBJ::Move(); Kill(); }
TBoss3Shot::TBoss3Shot(TOBJList& W, float X, float Y, int32_t, float, int32_t, float, int32_t) : TOBJ(W) {
  StandIn(*this, "TBoss3Shot", X, Y);
}
void TBoss3Shot::Move() { TOBJ::Move(); Kill(); }
TZ05Missile::TZ05Missile(TOBJList& W, float X, float Y, int32_t) : TOBJ(W) { StandIn(*this, "TZ05Missile", X, Y); }
void TZ05Missile::Move() { TOBJ::Move(); Kill(); }
TZBeamPart::TZBeamPart(TOBJList& W, float X, float Y, int32_t, int32_t, bool) : TOBJ(W) {
  StandIn(*this, "TZBeamPart", X, Y);
}
void TZBeamPart::Move() { TOBJ::Move(); Kill(); }
