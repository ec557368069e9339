#pragma once
// Object kinds: they decide which collision group an object joins and which scroll shifts
// the world applies to it.
#include <cstdint>

enum class ObjKind : uint8_t {
  Player = 0,
  PlayerShot = 1,
  Enemy = 2,
  EnemyBullet = 3,
  Effect = 4,
  PlayerMissile = 5,
  EnemyMissile = 6,
  System = 7,  // the only kind that moves while the world is frozen
  Background = 8,
  Generator = 9,
  Misc = 10,
  Mothership = 11,
  Unused12 = 12,  // no class uses it; shifted like an enemy
  Funnel = 13,
  Terrain = 14,
};

// Shifted left by the scroll speed beyond the nominal 5 pixels per update.
constexpr bool KindScrolls(ObjKind k) {
  switch (k) {
    case ObjKind::Enemy: case ObjKind::EnemyBullet: case ObjKind::Effect: case ObjKind::PlayerMissile:
    case ObjKind::Unused12: case ObjKind::Funnel: case ObjKind::Terrain:
      return true;
    default:
      return false;
  }
}

// Shifted by the world's camera offset (ShiftX, ShiftY).
constexpr bool KindFollowsCamera(ObjKind k) {
  switch (k) {
    case ObjKind::Enemy: case ObjKind::EnemyBullet: case ObjKind::Effect: case ObjKind::PlayerMissile:
    case ObjKind::Background: case ObjKind::Unused12: case ObjKind::Terrain:
      return true;
    default:
      return false;
  }
}
