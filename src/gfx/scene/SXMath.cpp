/*
 * Builds the scene's sine and cosine table once and uses it for 12-bit-angle rotations; the rest
 * is row-vector algebra. Multiply(a, b) applies a first, TransformPoint adds the position row and
 * TransformNormal ignores it, and Inverse undoes what Multiply builds. Perspective and
 * TransformPoint4 give clip coordinates that the scene divides by w itself.
 */
#include "gfx/scene/SXMath.h"

#include <array>
#include <cmath>

namespace sx {
namespace {

// Entry i holds the angle i x 2 pi / 4096, so 1024 is a quarter turn: sin[1024] is 1 and cos[1024]
// is about 0.
struct TAngleTable {
  std::array<float, 4096> sin{}, cos{};
  TAngleTable() {
    for (int i = 0; i < 4096; ++i) {
      const double r = static_cast<double>(i) * 3.14159265358979323846 / 2048.0;
      sin[i] = static_cast<float>(std::sin(r));
      cos[i] = static_cast<float>(std::cos(r));
    }
  }
};

// A function-local static, so the table is built on first use rather than during static
// initialisation.
const TAngleTable& Table() {
  static const TAngleTable t;
  return t;
}

// Translation, Scaling and the rotations start from a default TSXMatrix, the one Identity returns;
// Zero is for results that must not start from it.
TSXMatrix Zero() {
  TSXMatrix m;
  for (auto& row : m.m)
    for (float& v : row) v = 0.0f;
  return m;
}

}  // namespace

// The cast to unsigned and the mask wrap any angle into one turn: -1 reads entry 4095, and 5120
// reads entry 1024.
float Sin(int32_t angle) { return Table().sin[static_cast<uint32_t>(angle) & 4095u]; }
float Cos(int32_t angle) { return Table().cos[static_cast<uint32_t>(angle) & 4095u]; }

TSXMatrix Identity() { return TSXMatrix{}; }

// Row i of a times column j of b. With row vectors, p x (a x b) applies a first, then b.
TSXMatrix Multiply(const TSXMatrix& a, const TSXMatrix& b) {
  TSXMatrix r = Zero();
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float s = 0.0f;
      for (int k = 0; k < 4; ++k) s += a.m[i][k] * b.m[k][j];
      r.m[i][j] = s;
    }
  return r;
}

// The offset goes in the fourth row, which TransformPoint adds and TransformNormal drops.
TSXMatrix Translation(float x, float y, float z) {
  TSXMatrix m;
  m.m[3][0] = x, m.m[3][1] = y, m.m[3][2] = z;
  return m;
}

TSXMatrix Scaling(float x, float y, float z) {
  TSXMatrix m;
  m.m[0][0] = x, m.m[1][1] = y, m.m[2][2] = z;
  return m;
}

TSXMatrix RotationX(int32_t angle) {
  const float c = Cos(angle), s = Sin(angle);
  TSXMatrix m;
  m.m[1][1] = c, m.m[1][2] = s;
  m.m[2][1] = -s, m.m[2][2] = c;
  return m;
}

TSXMatrix RotationY(int32_t angle) {
  const float c = Cos(angle), s = Sin(angle);
  TSXMatrix m;
  m.m[0][0] = c, m.m[0][2] = -s;
  m.m[2][0] = s, m.m[2][2] = c;
  return m;
}

// Example with angle 1024 (c about 0, s 1): the x axis row becomes (0, 1, 0), so the point (1, 0,
// 0) moves to (0, 1, 0).
TSXMatrix RotationZ(int32_t angle) {
  const float c = Cos(angle), s = Sin(angle);
  TSXMatrix m;
  m.m[0][0] = c, m.m[0][1] = s;
  m.m[1][0] = -s, m.m[1][1] = c;
  return m;
}

TSXMatrix Inverse(const TSXMatrix& in) {
  // Gauss-Jordan with partial pivoting, in double precision.
  double a[4][8];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      a[i][j] = in.m[i][j];
      a[i][j + 4] = i == j ? 1.0 : 0.0;
    }
  // Works on [M | I]. Once all four columns are cleared, the right half holds the inverse.
  for (int c = 0; c < 4; ++c) {
    int p = c;
    for (int r = c + 1; r < 4; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
    // A pivot below 1e-30 counts as singular, and the identity is returned instead of a partial
    // result.
    if (std::fabs(a[p][c]) < 1e-30) return Identity();
    // Swapping in the row with the largest entry in this column keeps rounding errors from
    // growing.
    if (p != c)
      for (int j = 0; j < 8; ++j) std::swap(a[p][j], a[c][j]);
    const double d = a[c][c];
    for (int j = 0; j < 8; ++j) a[c][j] /= d;
    for (int r = 0; r < 4; ++r) {
      // Rows already zero in this column are skipped; the result is the same.
      if (r == c || a[r][c] == 0.0) continue;
      const double f = a[r][c];
      for (int j = 0; j < 8; ++j) a[r][j] -= f * a[c][j];
    }
  }
  TSXMatrix out;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) out.m[i][j] = static_cast<float>(a[i][j + 4]);
  return out;
}

// t is the cotangent of half the field of view. With fov pi/2 and aspect 0.75 in horizontal mode,
// t is 1, xs is 1 and ys is 1 / 0.75, about 1.333.
TSXMatrix Perspective(bool horizontal, float fov, float aspect, float nearPlane, float farPlane) {
  const float t = 1.0f / std::tan(fov / 2.0f);
  float xs = t, ys = t;
  if (horizontal)
    ys = aspect != 0.0f ? t / aspect : t;
  else
    xs = t * aspect;
  TSXMatrix m = Zero();
  // Column 3 copies z into w, so after the divide near maps to 0 and far to 1. With near 0.01 and
  // far 10000, z = far gives (far - near) x range / far = 1. Equal planes leave range at 1 instead
  // of dividing by zero.
  const float range = farPlane != nearPlane ? farPlane / (farPlane - nearPlane) : 1.0f;
  m.m[0][0] = xs;
  m.m[1][1] = ys;
  m.m[2][2] = range;
  m.m[2][3] = 1.0f;
  m.m[3][2] = -nearPlane * range;
  return m;
}

TSXVector TransformPoint(const TSXVector& p, const TSXMatrix& m) {
  return {p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
          p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
          p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]};
}

TSXVector TransformNormal(const TSXVector& p, const TSXMatrix& m) {
  return {p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0], p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1],
          p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2]};
}

// out[3] is the w a projection produces; callers divide by it themselves.
void TransformPoint4(const TSXVector& p, const TSXMatrix& m, float out[4]) {
  for (int j = 0; j < 4; ++j) out[j] = p.x * m.m[0][j] + p.y * m.m[1][j] + p.z * m.m[2][j] + m.m[3][j];
}

TSXVector Sub(const TSXVector& a, const TSXVector& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
TSXVector Add(const TSXVector& a, const TSXVector& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
TSXVector Scale(const TSXVector& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float Dot(const TSXVector& a, const TSXVector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
TSXVector Cross(const TSXVector& a, const TSXVector& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Length(const TSXVector& a) { return std::sqrt(Dot(a, a)); }
// A zero length returns the zero vector instead of dividing by zero.
TSXVector Normalize(const TSXVector& a) {
  const float l = Length(a);
  return l > 0.0f ? Scale(a, 1.0f / l) : TSXVector{};
}

TSXVector PositionOf(const TSXMatrix& m) { return {m.m[3][0], m.m[3][1], m.m[3][2]}; }

// Uses the length of each axis row, not its largest entry: Scaling(2, 3, 1) gives 3, and a
// rotation alone gives 1. The scene multiplies bounding radii by it.
float LargestAxisScale(const TSXMatrix& m) {
  float best = 0.0f;
  for (int i = 0; i < 3; ++i) {
    const float l = std::sqrt(m.m[i][0] * m.m[i][0] + m.m[i][1] * m.m[i][1] + m.m[i][2] * m.m[i][2]);
    if (l > best) best = l;
  }
  return best;
}

}  // namespace sx
