#pragma once
// The shared math every game object uses: the integer angle convention (4096 steps per turn,
// 0 along +X, growing clockwise on screen), its sine and cosine tables, rounding to integers,
// point rotation, angles between points and 32-bit wrapping arithmetic. Main thread only.
#include <cstdint>

// sin and cos of i * 360 / 4096 degrees, i in 0..4095; entry 4096 repeats entry 0 because
// some formulas index it unmasked. Filled by InitAngleTables (also run at static start-up).
extern float SinTable[4097];
extern float CosTable[4097];
// The finer table used by the 3D math (entry i for the angle i * pi / 2048).
extern float SceneSinTable[4096];
extern float SceneCosTable[4096];
void InitAngleTables();

struct TVec2 {
  float X = 0.0f;
  float Y = 0.0f;
};

// Half away from zero: trunc(x + 0.5) for x >= 0, else trunc(x - 0.5). Total: NaN gives 0,
// results beyond 32 bits keep the low 32 bits of the 64-bit truncation, beyond that 0.
int32_t RoundNearest(long double x);
// Truncation toward zero with the same out-of-range rules as RoundNearest.
int32_t TruncToInt(long double x);

// Rotates (X, Y) about (CX, CY) by Angle (masked); angle 0 leaves the point untouched.
void RotatePoint(float& X, float& Y, int32_t Angle, float CX, float CY);
// Direction from point 1 to point 2 in -2048..2048 (not masked).
int32_t AngleOf(float X1, float Y1, float X2, float Y2);
// Signed shortest turn from A to B, -2048..2047.
int32_t AngleDiff(int32_t A, int32_t B);
// True when (X2, Y2) is within R of (X1, Y1); a distance of exactly R is inside.
bool InRadius(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t R);
// Unit normal of the edge of Quad that P faces (the edge vector turned a quarter turn).
void EdgeNormal(TVec2 P, const TVec2 (&Quad)[4], TVec2& Out);

// 32-bit two's-complement arithmetic that wraps like the stored game values do, without
// signed overflow.
inline int32_t WrapAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t WrapSub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
inline int32_t WrapMul(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
