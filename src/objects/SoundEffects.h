#pragma once
// The game's sound effects by name: each is its index in the effect bank, the order of the
// entries of "sound8.BIN" (0..37) and "sound2.BIN" (38..59) that audio/SoundBank.cpp loads.
// Scripts name effects by these numbers too.
#include <cstdint>

namespace sound {

inline constexpr int32_t kGraze = 0;             // "graze.wav"
inline constexpr int32_t kShipHitLight = 1;      // "L_damage2.wav"
inline constexpr int32_t kShipHitHeavy = 2;      // "L_damage.wav"
inline constexpr int32_t kGunshot = 3;           // "gunshot.wav"
inline constexpr int32_t kMissileLaunch = 4;     // "Missile.wav"
inline constexpr int32_t kExplosionSmall = 5;    // "exp_s.wav"
inline constexpr int32_t kExplosionMiddle = 6;   // "exp_m.wav"
inline constexpr int32_t kEnemyHit = 7;          // "EDamage0.wav"
inline constexpr int32_t kExplosionLarge = 8;    // "exp_L.wav"
inline constexpr int32_t kLockOn = 9;            // "lock.wav"
inline constexpr int32_t kWarning = 10;          // "warning.wav"
inline constexpr int32_t kClimb = 11;            // "VScroll.wav"
inline constexpr int32_t kGunshipAppears = 12;   // "zako5appear.wav"
inline constexpr int32_t kBossExplosion = 13;    // "BossExp.wav"
inline constexpr int32_t kBoost = 14;            // "Boost.wav"
inline constexpr int32_t kBoostEnemy = 15;       // "Boost2.wav"
inline constexpr int32_t kCharge = 16;           // "Charge.wav"
inline constexpr int32_t kBeam = 17;             // "Beam.wav"
inline constexpr int32_t kEnemyHit2 = 18;        // "Edamage1.wav"
inline constexpr int32_t kFunnelMove = 19;       // "FunMove.wav"
inline constexpr int32_t kFunnelAppears = 20;    // "FunAppear.wav"
inline constexpr int32_t kLongBeam = 21;         // "L_beam.wav"
inline constexpr int32_t kHoming = 22;           // "homing.wav"
inline constexpr int32_t kHoming2 = 23;          // "homing2.wav"
inline constexpr int32_t kEnemyShot = 24;        // "bossshot.wav"
inline constexpr int32_t kTransform = 25;        // "trans.wav"
inline constexpr int32_t kStart = 26;            // "Start.wav"
inline constexpr int32_t kDronesAppear = 27;     // "zako4appear.wav"
inline constexpr int32_t kHeartbeat = 28;        // "heart.wav"
inline constexpr int32_t kDecide = 29;           // "deside.wav"
inline constexpr int32_t kSelect = 30;           // "select.wav"
inline constexpr int32_t kBonus = 31;            // "bonus2.wav"
inline constexpr int32_t kBoot = 32;             // "boot.wav"
inline constexpr int32_t kSlash = 33;            // "slash_a_2.wav"
inline constexpr int32_t kSpinSlash = 34;        // "slash_b.wav"
inline constexpr int32_t kSlashC = 35;           // "slash_c.wav"
inline constexpr int32_t kSwing = 36;            // "swing_a.wav"
inline constexpr int32_t kSwingShort = 37;       // "swing_b.wav"
inline constexpr int32_t kShipDamage = 59;       // "ShipDamage.wav"

}  // namespace sound
