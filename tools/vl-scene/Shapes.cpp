/*
 * Builds shapes into a Mesh by appending only: a grid surface whose normals come from finite
 * differences of its own parametric function, flat-faced solids made of Mesh::Polygon faces, and
 * in-place moves of every vertex from a given index onward. A caller notes m.vertices.size()
 * before making a part and passes it to Transform or Roll to move just that part. Makers pass a
 * facing direction rather than a winding, and Mesh::Triangle picks the order, so corner order does
 * not decide which side is the front.
 */
#include "Shapes.h"

#include <cmath>
#include <stdexcept>

namespace vlscene {
namespace {

constexpr float kTau = 6.28318530717958647692f;

std::pair<float, float> UV(float u, float v) { return {u, v}; }

}  // namespace

// The alpha goes in the top byte and any top byte of rgb is dropped, e.g. Argb(0xFF123456, 128)
// gives 0x80123456.
uint32_t Argb(uint32_t rgb, uint8_t alpha) { return (static_cast<uint32_t>(alpha) << 24) | (rgb & 0xFFFFFFu); }

void Surface(Mesh& m, int cols, int rows, const SurfaceFn& at, const FacingFn& facing) {
  if (cols < 1 || rows < 1) throw std::runtime_error("surface needs at least one cell");
  // Grid indices are offsets from the vertices already in the mesh, so a surface can follow other
  // parts.
  const uint16_t base = static_cast<uint16_t>(m.vertices.size());
  // Normals from the neighbouring grid points (one-sided at the borders), so detail finer than
  // the grid does not tilt them away from the faces actually drawn.
  const float ds = 1.0f / cols, dt = 1.0f / rows;
  // Makes (cols + 1) x (rows + 1) shared vertices, row by row; a 2 x 1 grid gives 6.
  for (int r = 0; r <= rows; ++r) {
    for (int c = 0; c <= cols; ++c) {
      const float s = c * ds, t = r * dt;
      const SurfacePoint p = at(s, t);
      // At a border the neighbour is clamped onto the point itself, so the difference is
      // one-sided: with cols = 4, ds = 0.25 and the point at s = 0 compares s = 0 with s = 0.25.
      const float s0 = std::max(0.0f, s - ds), s1 = std::min(1.0f, s + ds);
      const float t0 = std::max(0.0f, t - dt), t1 = std::min(1.0f, t + dt);
      // The s-step crossed with the t-step is square to the surface, but its sign depends on how
      // the parameters run, which is why it is checked against facing next; at() is called five
      // times per grid point.
      Vec3 n = Cross(at(s1, t).pos - at(s0, t).pos, at(s, t1).pos - at(s, t0).pos);
      if (Dot(n, facing(p.pos)) < 0) n = n * -1.0f;
      Vertex v;
      v.pos = p.pos;
      v.normal = Normalise(n);
      v.diffuse = p.colour;
      v.u = p.u;
      v.v = p.v;
      m.Add(v);
    }
  }
  const int stride = cols + 1;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      // Maps a (column, row) grid position to its vertex index.
      const auto id = [&](int cc, int rr) { return static_cast<uint16_t>(base + rr * stride + cc); };
      // With cols = 2 and base = 0, cell (0, 0) gives a = 0, b = 1, d = 3, f = 4.
      const uint16_t a = id(c, r), b = id(c + 1, r), d = id(c, r + 1), f = id(c + 1, r + 1);
      // Facing is judged at the cell centre, and each triangle is turned by Triangle to agree with
      // it.
      const Vec3 centre = (m.vertices[a].pos + m.vertices[b].pos + m.vertices[d].pos + m.vertices[f].pos) * 0.25f;
      const Vec3 front = facing(centre);
      // The cell is split along its a–f diagonal.
      m.Triangle(a, b, f, front);
      m.Triangle(a, f, d, front);
    }
  }
}

// Each face is its own Polygon with four unshared corners, 24 vertices and 12 triangles in all, so
// every face keeps a flat normal.
void Box(Mesh& m, Vec3 lo, Vec3 hi, uint32_t colour, float u0, float v0, float u1, float v1) {
  const float x0 = lo.x, y0 = lo.y, z0 = lo.z, x1 = hi.x, y1 = hi.y, z1 = hi.z;
  const std::vector<std::pair<float, float>> uv = {UV(u0, v0), UV(u1, v0), UV(u1, v1), UV(u0, v1)};
  // Each face listed from its top-left corner as seen from outside, so the uv sits upright.
  m.Polygon({{x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}, {x0, y0, z0}}, uv, {0, 0, -1}, colour);  // front
  m.Polygon({{x1, y1, z1}, {x0, y1, z1}, {x0, y0, z1}, {x1, y0, z1}}, uv, {0, 0, 1}, colour);   // back
  m.Polygon({{x0, y1, z1}, {x0, y1, z0}, {x0, y0, z0}, {x0, y0, z1}}, uv, {-1, 0, 0}, colour);  // left
  m.Polygon({{x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}, {x1, y0, z0}}, uv, {1, 0, 0}, colour);   // right
  m.Polygon({{x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, {x0, y1, z0}}, uv, {0, 1, 0}, colour);   // top
  m.Polygon({{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}}, uv, {0, -1, 0}, colour);  // bottom
}

void Extrude(Mesh& m, const std::vector<std::pair<float, float>>& outline, float z0, float z1, uint32_t colour,
             float uvScale) {
  const size_t n = outline.size();
  if (n < 3) throw std::runtime_error("outline needs 3 corners");
  std::vector<Vec3> front, back;
  std::vector<std::pair<float, float>> capUv;
  for (const auto& [x, y] : outline) {
    front.push_back({x, y, z0});
    back.push_back({x, y, z1});
    // v is the negated y, so v grows as y falls.
    capUv.push_back(UV(x * uvScale, -y * uvScale));
  }
  // The cap normals point away from the solid whichever end is larger: z0 = 0, z1 = 2 gives (0, 0,
  // -1) at z0 and (0, 0, 1) at z1.
  const float dz = z1 > z0 ? 1.0f : -1.0f;
  m.Polygon(front, capUv, {0, 0, -dz}, colour);
  m.Polygon(back, capUv, {0, 0, dz}, colour);
  // The centre tells outward from inward for each side face.
  Vec3 centre;
  // The average of the corners, inside the outline because the outline is convex.
  for (const Vec3& p : front) centre = centre + p * (1.0f / n);
  float run = 0;
  for (size_t i = 0; i < n; ++i) {
    const Vec3 a = front[i], b = front[(i + 1) % n];
    const float len = std::sqrt(Dot(b - a, b - a));
    // The edge crossed with z lies in the x-y plane, square to the edge; the check below flips it
    // to point away from the centre.
    Vec3 out = Cross(b - a, {0, 0, 1});
    if (Dot(out, a - centre) < 0) out = out * -1.0f;
    // u is the distance run along the outline so far, so the texture carries on round the corners;
    // v comes from z.
    m.Polygon({a, b, back[(i + 1) % n], back[i]},
              {UV(run * uvScale, z0 * uvScale), UV((run + len) * uvScale, z0 * uvScale),
               UV((run + len) * uvScale, z1 * uvScale), UV(run * uvScale, z1 * uvScale)},
              out, colour);
    run += len;
  }
}

void Prism(Mesh& m, int sides, float r0, float r1, float y0, float y1, uint32_t colour, float uRepeat) {
  if (sides < 3) throw std::runtime_error("prism needs 3 sides");
  // Angles start at +z and go toward +x; corner(sides, ...) lands on corner(0, ...), which closes
  // the last face.
  auto corner = [&](int i, float r, float y) {
    const float a = kTau * i / sides;
    return Vec3{r * std::sin(a), y, r * std::cos(a)};
  };
  for (int i = 0; i < sides; ++i) {
    // With uRepeat = 1 and sides = 4, face 1 spans u 0.25 to 0.5.
    const float ua = uRepeat * i / sides, ub = uRepeat * (i + 1) / sides;
    const Vec3 a0 = corner(i, r0, y0), b0 = corner(i + 1, r0, y0), a1 = corner(i, r1, y1), b1 = corner(i + 1, r1, y1);
    const float mid = kTau * (i + 0.5f) / sides;
    // Outward and tilted by the slope of the side (either way up).
    const float dy = std::fabs(y1 - y0), lean = (r0 - r1) * (y1 > y0 ? 1.0f : -1.0f);
    const Vec3 out = Normalise({std::sin(mid) * dy, lean, std::cos(mid) * dy});
    // A top radius of 0 meets at an apex, so the face is a triangle with its u midway.
    if (r1 > 0)
      m.Polygon({a0, b0, b1, a1}, {UV(ua, 1), UV(ub, 1), UV(ub, 0), UV(ua, 0)}, out, colour);
    else
      m.Polygon({a0, b0, a1}, {UV(ua, 1), UV(ub, 1), UV((ua + ub) / 2, 0)}, out, colour);
  }
  auto cap = [&](float r, float y, Vec3 n) {
    // A zero radius has no cap; the ring's uv is the circle inside the unit square.
    if (r <= 0) return;
    std::vector<Vec3> ring;
    std::vector<std::pair<float, float>> uv;
    for (int i = 0; i < sides; ++i) {
      ring.push_back(corner(i, r, y));
      const float a = kTau * i / sides;
      uv.push_back(UV(0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)));
    }
    m.Polygon(ring, uv, n, colour);
  };
  const float up = y1 > y0 ? 1.0f : -1.0f;
  cap(r0, y0, {0, -up, 0});
  cap(r1, y1, {0, up, 0});
}

void Transform(Mesh& m, size_t first, Vec3 scale, float yawTurns, float pitchTurns, Vec3 offset) {
  // A negative scale would mirror the faces and turn them inside out.
  if (scale.x <= 0 || scale.y <= 0 || scale.z <= 0) throw std::runtime_error("transform scale must be positive");
  // Turns are fractions of a full circle: yawTurns = 0.25 is a quarter turn.
  const float cy = std::cos(kTau * yawTurns), sy = std::sin(kTau * yawTurns);
  const float cp = std::cos(kTau * pitchTurns), sp = std::sin(kTau * pitchTurns);
  auto turn = [&](Vec3 p) {
    // The yaw about y is applied before the pitch about x; swapping them gives a different result.
    Vec3 q{p.x * cy + p.z * sy, p.y, -p.x * sy + p.z * cy};      // about y
    return Vec3{q.x, q.y * cp - q.z * sp, q.y * sp + q.z * cp};  // about x
  };
  for (size_t i = first; i < m.vertices.size(); ++i) {
    Vertex& v = m.vertices[i];
    // Scale, then turn, then offset, as Shapes.h gives the order.
    v.pos = turn({v.pos.x * scale.x, v.pos.y * scale.y, v.pos.z * scale.z}) + offset;
    // Normals take the inverse scale so they stay square to scaled faces.
    v.normal = Normalise(turn({v.normal.x / scale.x, v.normal.y / scale.y, v.normal.z / scale.z}));
  }
}

void Roll(Mesh& m, size_t first, float turns) {
  // A pure rotation keeps normal lengths, so the normals are turned by the same sum without
  // renormalising.
  const float c = std::cos(kTau * turns), s = std::sin(kTau * turns);
  for (size_t i = first; i < m.vertices.size(); ++i) {
    Vertex& v = m.vertices[i];
    v.pos = {v.pos.x * c - v.pos.y * s, v.pos.x * s + v.pos.y * c, v.pos.z};
    v.normal = {v.normal.x * c - v.normal.y * s, v.normal.x * s + v.normal.y * c, v.normal.z};
  }
}

}  // namespace vlscene
