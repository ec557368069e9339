#pragma once
// The 3D math of the scene graph: three-float vectors and 4 x 4 matrices applied to row
// vectors (p' = p x M; the rows are the x axis, y axis, z axis and position; A followed by B
// is A x B), rotations by the program's 12-bit angles (4096 per turn) through the scene's
// own sine and cosine table, and a left-handed perspective with z mapped to 0..1.
#include <cstdint>

#include "platform/gfx/D3DTypes.h"

using TSXMatrix = plat::gfx::D3DMATRIX;

struct TSXVector {
  float x = 0.0f, y = 0.0f, z = 0.0f;
};

namespace sx {

// Entry i is the sine (cosine) of i x pi / 2048; the angle is masked to 0..4095.
float Sin(int32_t angle);
float Cos(int32_t angle);

TSXMatrix Identity();
TSXMatrix Multiply(const TSXMatrix& a, const TSXMatrix& b);
TSXMatrix Translation(float x, float y, float z);
TSXMatrix Scaling(float x, float y, float z);
TSXMatrix RotationX(int32_t angle);
TSXMatrix RotationY(int32_t angle);
TSXMatrix RotationZ(int32_t angle);
// The general inverse; the identity when the matrix is singular.
TSXMatrix Inverse(const TSXMatrix& m);
// Left-handed perspective, z mapped to 0..1. The field of view (radians) is horizontal or
// vertical; aspect is height / width.
TSXMatrix Perspective(bool horizontal, float fov, float aspect, float nearPlane, float farPlane);

// (x, y, z, 1) x M, without the divide.
TSXVector TransformPoint(const TSXVector& p, const TSXMatrix& m);
// (x, y, z, 0) x M.
TSXVector TransformNormal(const TSXVector& v, const TSXMatrix& m);
// (x, y, z, 1) x M with the w it gives.
void TransformPoint4(const TSXVector& p, const TSXMatrix& m, float out[4]);

TSXVector Sub(const TSXVector& a, const TSXVector& b);
TSXVector Add(const TSXVector& a, const TSXVector& b);
TSXVector Scale(const TSXVector& a, float s);
float Dot(const TSXVector& a, const TSXVector& b);
TSXVector Cross(const TSXVector& a, const TSXVector& b);
float Length(const TSXVector& a);
// The vector at length 1; the zero vector stays zero.
TSXVector Normalize(const TSXVector& a);

// The position row of a matrix, and the largest length of its three axis rows.
TSXVector PositionOf(const TSXMatrix& m);
float LargestAxisScale(const TSXMatrix& m);

}  // namespace sx
