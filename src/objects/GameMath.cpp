/*
 * Fills the angle tables at static start-up and provides the integer conversions and angle helpers
 * built on them. The game tables use the shortened pi in long double, the scene tables full double
 * pi. Conversions to int32 take the direct cast while the value fits and otherwise go through
 * Low32, so any long double, NaN and infinity included, gives a defined result.
 */
#include "objects/GameMath.h"

#include <cmath>

float SinTable[4097];
float CosTable[4097];
float SceneSinTable[4096];
float SceneCosTable[4096];

namespace {

// The angle tables use this shortened pi on purpose: stored replays and every position
// derived from the tables depend on these exact values.
constexpr long double kTablePi = 3.141592L;
constexpr long double kPi = 3.14159265358979323846264338327950288L;

struct TableInit {
  TableInit() { InitAngleTables(); }
};
const TableInit tableInit;

// The low 32 bits of an integral value t, 0 when it does not fit in 64 bits.
int32_t Low32(long double t) {
  // Outside 32 bits the value goes through int64 and keeps its low 32 bits: 4294967297 gives 1.
  if (t >= -2147483648.0L && t <= 2147483647.0L) return static_cast<int32_t>(t);
  if (t > -9223372036854775808.0L && t < 9223372036854775808.0L)
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(t))));
  return 0;
}

}  // namespace

void InitAngleTables() {
  for (int i = 0; i < 4096; ++i) {
    const long double rad = static_cast<long double>(i) * 360.0L / 4096.0L * kTablePi / 180.0L;
    SinTable[i] = static_cast<float>(sinl(rad));
    CosTable[i] = static_cast<float>(cosl(rad));
    const double r3 = static_cast<double>(i) * 3.14159265358979323846 / 2048.0;
    SceneSinTable[i] = static_cast<float>(std::sin(r3));
    SceneCosTable[i] = static_cast<float>(std::cos(r3));
  }
  SinTable[4096] = SinTable[0];
  CosTable[4096] = CosTable[0];
}

// Converting a long double to an integer truncates toward zero, so within the 32-bit range
// the conversion alone gives what truncl followed by the conversion gives.
int32_t TruncToInt(long double x) {
  // NaN fails both bounds and falls to the check below; -2147483648.7 is inside and truncates to
  // the lowest int32.
  if (x > -2147483649.0L && x < 2147483648.0L) return static_cast<int32_t>(x);
  if (std::isnan(x) || std::isinf(x)) return 0;
  return Low32(truncl(x));
}

int32_t RoundNearest(long double x) {
  if (x >= 0) {
    const long double y = x + 0.5L;
    // The bound is on y, not x: 2147483647.6 would pass a check on x but rounds past the 32-bit
    // range.
    if (y < 2147483648.0L) return static_cast<int32_t>(y);
  } else if (x < 0) {
    const long double y = x - 0.5L;
    if (y > -2147483649.0L) return static_cast<int32_t>(y);
  }
  if (std::isnan(x) || std::isinf(x)) return 0;
  return Low32(x >= 0 ? truncl(x + 0.5L) : truncl(x - 0.5L));
}

void RotatePoint(float& X, float& Y, int32_t Angle, float CX, float CY) {
  const int32_t a = Angle & 4095;
  // Masking maps 4096 to 0 and -1 to 4095; at 0 the early return keeps float rounding off the
  // point.
  if (a == 0) return;
  const long double c = CosTable[a];
  const long double s = SinTable[a];
  const float x = X - CX;
  const float y = Y - CY;
  const float rx = static_cast<float>(x * c - y * s);
  const float ry = static_cast<float>(x * s + y * c);
  X = static_cast<float>(static_cast<long double>(rx) + CX);
  Y = static_cast<float>(static_cast<long double>(ry) + CY);
}

int32_t AngleOf(float X1, float Y1, float X2, float Y2) {
  const float dy = Y2 - Y1;
  const float dx = X2 - X1;
  // atan2l gives -pi..pi, scaled so that pi is 2048: a point straight below on screen gives 1024.
  return RoundNearest(atan2l(dy, dx) / kPi * 2048.0L);
}

int32_t AngleDiff(int32_t A, int32_t B) {
  // Unsigned subtraction wraps without overflow: A 4000 and B 100 give 196, a short clockwise
  // turn.
  const int32_t d = static_cast<int32_t>((static_cast<uint32_t>(B) - static_cast<uint32_t>(A)) & 4095u);
  return d >= 2048 ? -(4096 - d) : d;
}

bool InRadius(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t R) {
  const long double dx = static_cast<long double>(X1) - X2;
  const long double dy = static_cast<long double>(Y1) - Y2;
  const float sx = static_cast<float>(powl(dx, 2.0L));
  const float sy = static_cast<float>(powl(dy, 2.0L));
  // Each square is rounded to float before the sum: offsets of 3 and 4 give a distance of 5,
  // inside R 5.
  const float dist = static_cast<float>(powl(static_cast<long double>(sx) + sy, 0.5L));
  return static_cast<long double>(R) >= dist;
}

void EdgeNormal(TVec2 P, const TVec2 (&Quad)[4], TVec2& Out) {
  long double best = -1.0L;
  TVec2 edge{1.0f, 0.0f};
  for (int i = 0; i < 4; ++i) {
    const TVec2& a = Quad[i];
    const TVec2& b = Quad[(i + 1) % 4];
    const TVec2 e{b.X - a.X, b.Y - a.Y};
    const TVec2 v{P.X - a.X, P.Y - a.Y};
    const long double le = sqrtl(static_cast<long double>(e.X) * e.X + static_cast<long double>(e.Y) * e.Y);
    const long double lv = sqrtl(static_cast<long double>(v.X) * v.X + static_cast<long double>(v.Y) * v.Y);
    if (le == 0.0L || lv == 0.0L) continue;  // no direction to compare
    const long double cosine = (static_cast<long double>(v.X) * e.X + static_cast<long double>(v.Y) * e.Y) / (le * lv);
    // Best starts at -1 so the first edge with length is taken; with >= a later edge wins a tie,
    // and if every edge is degenerate the edge stays (1, 0).
    if (cosine >= best) {
      best = cosine;
      edge = e;
    }
  }
  // Entry 1024 is a quarter turn, so the edge (x, y) turns to about (-y, x).
  const float c = SceneCosTable[1024];
  const float s = SceneSinTable[1024];
  const float nx = edge.X * c - edge.Y * s;
  const float ny = edge.X * s + edge.Y * c;
  const float len = std::sqrt(nx * nx + ny * ny);
  if (len == 0.0f || !std::isfinite(len)) {
    Out = TVec2{};
    return;
  }
  Out = TVec2{nx / len, ny / len};
}
