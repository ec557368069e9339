/*
 * Keeps a sprite as six screen-space vertices (two triangles) and moves, zooms and rotates them in
 * place about a pivot point. The running zoom per axis and the angle (4096 steps per turn) are
 * stored so later calls can undo or reapply them, and all angles read shared sine and cosine
 * tables. Colour and texture-frame calls rewrite each vertex's diffuse colour or texture
 * coordinates. Collision first compares integer bounds, then tests hit-area quads placed on screen
 * by the current zoom, angle and top-left vertex.
 */
#include "gfx/Sprite.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "gfx/Texture.h"

namespace {

// Entry i holds the sine or cosine of i * 2π / 4096, so 1024 is a quarter turn and 2048 a half
// turn.
struct SpriteTables {
  float Sin[4096];
  float Cos[4096];
  SpriteTables() {
    for (int i = 0; i < 4096; ++i) {
      const double r = static_cast<double>(i) * 2.0 * 3.14159265358979323846 / 4096.0;
      Sin[i] = static_cast<float>(std::sin(r));
      Cos[i] = static_cast<float>(std::cos(r));
    }
  }
};

// A function-local static, so the tables are built once, on the first call.
const SpriteTables& Tables() {
  static const SpriteTables t;
  return t;
}

// Truncation toward zero that stays defined for huge or non-finite coordinates.
int32_t TruncCoord(float v) {
  // Non-finite input gives 0, and values at or past the int32 limits saturate, because casting
  // them directly would be undefined.
  if (!std::isfinite(v)) return 0;
  if (v >= 2147483647.0f) return INT32_MAX;
  if (v <= -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// Maps an ARGB component index to its bit shift: 0 (alpha) gives 24, 3 (blue) gives 0.
int Shift(int index) { return 24 - 8 * index; }

// Cross product of the edge a->b with the point p relative to a.
float Cross(TSpritePoint a, TSpritePoint b, TSpritePoint p) {
  // The sign tells which side of the line a->b the point p lies on. For example, a=(0,0), b=(1,0),
  // p=(0,1) gives +1.
  return (b.X - a.X) * (p.Y - a.Y) - (b.Y - a.Y) * (p.X - a.X);
}

// Each segment's end points lie strictly on opposite sides of the other's line.
bool SegmentsCross(TSpritePoint a1, TSpritePoint a2, TSpritePoint b1, TSpritePoint b2) {
  const float d1 = Cross(a1, a2, b1), d2 = Cross(a1, a2, b2);
  const float d3 = Cross(b1, b2, a1), d4 = Cross(b1, b2, a2);
  // The tests are strict, so touching or collinear segments do not count here.
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// Inside (or on) the quad: the point is on the same side of every edge. Either winding
// counts, so a mirrored sprite (negative zoom) still contains what lies within it.
bool Inside(const THitAreaAry& q, TSpritePoint p) {
  bool right = true, left = true;
  for (int i = 0; i < 4; ++i) {
    const float c = Cross(q.Corners[i], q.Corners[(i + 1) % 4], p);
    right = right && c >= 0;
    left = left && c <= 0;
  }
  return right || left;
}

// Edge crossings catch partial overlaps. The corner containment pass catches one quad lying wholly
// inside the other, where no edges cross.
bool QuadsOverlap(const THitAreaAry& a, const THitAreaAry& b) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (SegmentsCross(a.Corners[i], a.Corners[(i + 1) % 4], b.Corners[j], b.Corners[(j + 1) % 4]))
        return true;
  for (int i = 0; i < 4; ++i)
    if (Inside(a, b.Corners[i]) || Inside(b, a.Corners[i])) return true;
  return false;
}

}  // namespace

// The mask wraps any angle into 0..4095, so -1 reads entry 4095.
float SpriteSin(int32_t Angle) { return Tables().Sin[Angle & 0xFFF]; }
float SpriteCos(int32_t Angle) { return Tables().Cos[Angle & 0xFFF]; }

TSpriteEX::TSpriteEX(const TSpriteEXDesc& Desc) {
  Device = Desc.Device;
  BlendMode = Desc.BlendMode;
  Depth = Desc.Depth;
  const float w = Desc.Width, h = Desc.Height;
  // The vertex order is TL, TR, BL, then TR, BL, BR: two triangles sharing the TR-BL diagonal.
  // MoveByInt then shifts the vertices and the pivot together.
  const TSpritePoint corners[6] = {{0, 0}, {w, 0}, {0, h}, {w, 0}, {0, h}, {w, h}};
  for (int i = 0; i < 6; ++i) {
    Vertices[i].X = corners[i].X;
    Vertices[i].Y = corners[i].Y;
  }
  SetColor(Desc.Colour);
  MoveByInt(Desc.X, Desc.Y);
}

void TSpriteEX::SetColor(uint32_t Argb) {
  Colour = Argb;
  for (auto& v : Vertices) v.Diffuse = Argb;
}

TDGTexture* TSpriteEX::GetTexture() const {
  if (Frames.empty()) return nullptr;
  // A Frame past the end reads the last frame.
  return Frames[std::min<size_t>(Frame, Frames.size() - 1)].Texture;
}

void TSpriteEX::ZoomAxisX(float Z) {
  // A zero zoom cannot be divided back out, so each vertex's offset from the pivot at unit zoom is
  // saved first. For example, X=30, pivot 10 and ZoomX 2 save 10.
  if (Z == 0.0f && ZoomX != 0.0f && std::isfinite(ZoomX)) {
    for (int i = 0; i < 6; ++i) collapsedX_[i] = (Vertices[i].X - PivotX) / ZoomX;
    haveCollapsedX_ = true;
  }
  // x' = pivot + Z(x - pivot), and ZoomX keeps the product of every factor applied.
  for (auto& v : Vertices) v.X = Z * v.X - (Z - 1.0f) * PivotX;
  ZoomX *= Z;
}

void TSpriteEX::ZoomAxisY(float Z) {
  if (Z == 0.0f && ZoomY != 0.0f && std::isfinite(ZoomY)) {
    for (int i = 0; i < 6; ++i) collapsedY_[i] = (Vertices[i].Y - PivotY) / ZoomY;
    haveCollapsedY_ = true;
  }
  for (auto& v : Vertices) v.Y = Z * v.Y - (Z - 1.0f) * PivotY;
  ZoomY *= Z;
}

void TSpriteEX::Zoom(float Zx, float Zy) {
  ZoomAxisX(Zx);
  ZoomAxisY(Zy);
  Changed();
}

void TSpriteEX::SetZoom(float Zx, float Zy) {
  // A zero or non-finite running zoom cannot be inverted. The saved offsets are restored instead,
  // and the zoom is counted as 1.
  if (ZoomX == 0.0f || !std::isfinite(ZoomX)) {
    if (haveCollapsedX_)
      for (int i = 0; i < 6; ++i) Vertices[i].X = PivotX + collapsedX_[i];
    ZoomX = 1.0f;
  }
  if (ZoomY == 0.0f || !std::isfinite(ZoomY)) {
    if (haveCollapsedY_)
      for (int i = 0; i < 6; ++i) Vertices[i].Y = PivotY + collapsedY_[i];
    ZoomY = 1.0f;
  }
  // The current zoom is divided out before the new one is applied. For example, ZoomX 2 and Zx 3
  // scale by 0.5, then by 3.
  ZoomAxisX(1.0f / ZoomX);
  ZoomAxisY(1.0f / ZoomY);
  ZoomAxisX(Zx);
  ZoomAxisY(Zy);
  Changed();
}

// The pivot moves with the vertices, so it ends at (X, Y).
void TSpriteEX::MoveTo(float X, float Y) { MoveBy(X - PivotX, Y - PivotY); }

void TSpriteEX::MoveByInt(int16_t Dx, int16_t Dy) { MoveBy(static_cast<float>(Dx), static_cast<float>(Dy)); }

void TSpriteEX::MoveBy(float Dx, float Dy) {
  for (auto& v : Vertices) {
    v.X += Dx;
    v.Y += Dy;
  }
  PivotX += Dx;
  PivotY += Dy;
  Changed();
}

void TSpriteEX::MoveLocalInt(int16_t Dx, int16_t Dy) { MoveLocal(static_cast<float>(Dx), static_cast<float>(Dy)); }

void TSpriteEX::MoveLocal(float Dx, float Dy) {
  // Rotating the offset by the current angle makes Dx run along the sprite's own x axis.
  const float c = SpriteCos(Angle), s = SpriteSin(Angle);
  MoveBy(Dx * c - Dy * s, Dx * s + Dy * c);
}

void TSpriteEX::SetAngle(int32_t NewAngle) {
  // The 12-bit masked difference is the forward turn needed. For example, from angle 4000 to 100
  // gives (100 - 4000) & 0xFFF = 196.
  Rotate(static_cast<int32_t>((static_cast<uint32_t>(NewAngle) - Angle) & 0xFFFu));
}

void TSpriteEX::Rotate(int32_t Delta) {
  const int32_t d = Delta & 0xFFF;
  Angle = static_cast<uint16_t>((Angle + d) & 0xFFF);
  // A zero delta still stores Angle but skips the vertex work and Changed().
  if (d == 0) return;
  const float c = SpriteCos(d), s = SpriteSin(d);
  for (auto& v : Vertices) {
    const float dx = v.X - PivotX, dy = v.Y - PivotY;
    v.X = dx * c - dy * s + PivotX;
    v.Y = dx * s + dy * c + PivotY;
  }
  Changed();
}

void TSpriteEX::SetColorComponent(uint8_t Value, int Index) {
  if (Index < 0 || Index > 3) return;
  const uint32_t mask = 0xFFu << Shift(Index);
  const uint32_t bits = static_cast<uint32_t>(Value) << Shift(Index);
  Colour = (Colour & ~mask) | bits;
  // Only this byte changes in each vertex, so colours set per corner keep their other channels.
  for (auto& v : Vertices) v.Diffuse = (v.Diffuse & ~mask) | bits;
}

bool TSpriteEX::HitTest(const TSpriteBase& Other) const {
  if (!HitEnabled || !Other.HitEnabled) return false;
  // Only another TSpriteEX can be hit; any other sprite kind gives false.
  const auto* o = dynamic_cast<const TSpriteEX*>(&Other);
  return o && Overlaps(*o);
}

bool TSpriteEX::HitTest(const TSpriteGroup& Group) const {
  for (const TSpriteEX* m : Group.Members)
    if (m && HitTest(*m)) return true;
  return false;
}

void TSpriteEX::SetTexCoords2(float Left, float Top, float Right, float Bottom) {
  const float u[6] = {Left, Right, Left, Right, Left, Right};
  const float v[6] = {Top, Top, Bottom, Top, Bottom, Bottom};
  for (int i = 0; i < 6; ++i) {
    Vertices[i].U2 = u[i];
    Vertices[i].V2 = v[i];
  }
}

void TSpriteEX::ShadeCorners(int32_t LightAngle, uint32_t ShadeColour, float Strength) {
  // Each corner's light factor is ((cos(d + turn) + 1) / 2)², which runs from 0 to 1. It is full
  // when the relative angle plus the corner's turn is 0, and zero at a half turn.
  const int32_t d = (static_cast<int32_t>(Angle) - LightAngle) & 0xFFF;
  static constexpr int32_t kTurn[4] = {0, 1024, -1024, 2048};  // TL, TR, BL, BR
  for (int c = 0; c < 4; ++c) {
    const float k = (SpriteCos(d + kTurn[c]) + 1.0f) / 2.0f;
    const float factor = k * k;
    uint32_t argb = Colour & 0xFF000000u;
    for (int i = 1; i <= 3; ++i) {
      const int32_t own = static_cast<int32_t>((Colour >> Shift(i)) & 0xFFu);
      // Alpha comes unchanged from Colour. For example, an own channel of 200, a shade channel of
      // 100, Strength 1 and factor 1 give 100, while a negative Strength brightens the corner.
      const float shade = static_cast<float>((ShadeColour >> Shift(i)) & 0xFFu) * Strength * factor;
      // The shade is clamped before the cast, so huge values stay defined and non-finite ones
      // remove nothing.
      const int32_t loss = std::isfinite(shade) ? static_cast<int32_t>(std::clamp(shade, -1.0e6f, 1.0e6f)) : 0;
      argb |= static_cast<uint32_t>(std::clamp(own - loss, 0, 255)) << Shift(i);
    }
    SetCornerColor(c, argb);
  }
}

void TSpriteEX::AddTexture(TDGTexture* Texture, int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
  TTexAnimAry f;
  f.Texture = Texture;
  // Pixel edges become texture coordinates by dividing by the texture size. A null or zero-sized
  // texture keeps the frame's default coordinates.
  if (Texture && Texture->Width() > 0 && Texture->Height() > 0) {
    const float w = static_cast<float>(Texture->Width()), h = static_cast<float>(Texture->Height());
    f.LeftU = static_cast<float>(Left) / w;
    f.TopV = static_cast<float>(Top) / h;
    f.RightU = static_cast<float>(Right) / w;
    f.BottomV = static_cast<float>(Bottom) / h;
  }
  Frames.push_back(f);
  // ApplyFrame shows the current Frame, not necessarily the one just added.
  ApplyFrame();
}

void TSpriteEX::ApplyFrame() {
  if (Frames.empty()) return;
  const TTexAnimAry& f = Frames[std::min<size_t>(Frame, Frames.size() - 1)];
  const float u[6] = {f.LeftU, f.RightU, f.LeftU, f.RightU, f.LeftU, f.RightU};
  const float v[6] = {f.TopV, f.TopV, f.BottomV, f.TopV, f.BottomV, f.BottomV};
  for (int i = 0; i < 6; ++i) {
    Vertices[i].U = u[i];
    Vertices[i].V = v[i];
  }
}

void TSpriteEX::NextFrame() {
  if (!Animated || Frames.empty()) return;
  // The frame counter wraps to 0 after the last frame but does not call ApplyFrame, so the vertex
  // coordinates change only when ApplyFrame runs.
  Frame = static_cast<uint16_t>(static_cast<size_t>(Frame) + 1 >= Frames.size() ? 0 : Frame + 1);
}

void TSpriteEX::AddColorComponent(int32_t Delta, int Index) {
  // The sum is clamped to 0..255. An invalid Index reads as 0, and the write is ignored.
  const int32_t v = std::clamp<int32_t>(GetColorComponent(Index) + Delta, 0, 255);
  SetColorComponent(static_cast<uint8_t>(v), Index);
}

uint8_t TSpriteEX::GetColorComponent(int Index) const {
  if (Index < 0 || Index > 3) return 0;
  return static_cast<uint8_t>(Colour >> Shift(Index));
}

void TSpriteEX::SetCornerColor(int Corner, uint32_t Argb) {
  // TR and BL each appear in both triangles, so both copies are set.
  static constexpr int kVerts[4][2] = {{0, 0}, {1, 3}, {2, 4}, {5, 5}};
  if (Corner < 0 || Corner > 3) return;
  Vertices[kVerts[Corner][0]].Diffuse = Argb;
  Vertices[kVerts[Corner][1]].Diffuse = Argb;
}

void TSpriteEX::AddHitArea(TSpritePoint P1, TSpritePoint P2, TSpritePoint P3, TSpritePoint P4, uint8_t Kind) {
  HitAreas.push_back(THitAreaAry{{P1, P2, P3, P4}, Kind});
}

THitAreaAry TSpriteEX::HitAreaOnScreen(size_t Index) const {
  // A stored hit area is in sprite units at unit zoom. It is scaled by the current zoom, rotated
  // by Angle, then offset from the top-left vertex's current position.
  THitAreaAry q = HitAreas[Index];
  const float c = SpriteCos(Angle), s = SpriteSin(Angle);
  const float ox = Vertices[0].X, oy = Vertices[0].Y;
  for (auto& p : q.Corners) {
    const float x = p.X * ZoomX, y = p.Y * ZoomY;
    p.X = x * c - y * s + ox;
    p.Y = x * s + y * c + oy;
  }
  return q;
}

std::vector<THitAreaAry> TSpriteEX::GetHitAreas() const {
  std::vector<THitAreaAry> out;
  out.reserve(HitAreas.size());
  for (size_t i = 0; i < HitAreas.size(); ++i) out.push_back(HitAreaOnScreen(i));
  return out;
}

bool TSpriteEX::Overlaps(const TSpriteEX& Other) const {
  const TSpriteBounds a = GetBounds(), b = Other.GetBounds();
  // Disjoint bounds reject the pair before any per-area work.
  if (!(a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom)) return false;
  for (size_t i = 0; i < HitAreas.size(); ++i) {
    const THitAreaAry qa = HitAreaOnScreen(i);
    for (size_t j = 0; j < Other.HitAreas.size(); ++j) {
      const uint8_t kb = Other.HitAreas[j].Kind;
      // Hit-area kinds 0 and 1 never collide with each other; every other pair of kinds is tested.
      if ((qa.Kind == 0 && kb == 1) || (qa.Kind == 1 && kb == 0)) continue;
      if (QuadsOverlap(qa, Other.HitAreaOnScreen(j))) return true;
    }
  }
  return false;
}

TSpriteBounds TSpriteEX::GetBounds() const {
  // The cached bounds are returned until boundsValid_ is cleared, and coordinates are truncated
  // toward zero.
  if (boundsValid_) return bounds_;
  float l = Vertices[0].X, r = l, t = Vertices[0].Y, b = t;
  for (const auto& v : Vertices) {
    l = std::min(l, v.X);
    r = std::max(r, v.X);
    t = std::min(t, v.Y);
    b = std::max(b, v.Y);
  }
  bounds_ = TSpriteBounds{TruncCoord(l), TruncCoord(t), TruncCoord(r), TruncCoord(b)};
  boundsValid_ = true;
  return bounds_;
}

// Only the pivot moves; the vertices stay, so later rotation and zoom act about the new point.
void TSpriteEX::MovePivot(float Dx, float Dy) {
  PivotX += Dx;
  PivotY += Dy;
}

void TSpriteEX::SetPivot(float X, float Y) {
  PivotX = X;
  PivotY = Y;
}

TSpritePoint TSpriteEX::Corner(int Index) const {
  // An out-of-range Index is clamped to 0..3, which are TL, TR, BL and BR.
  static constexpr int kVerts[4] = {0, 1, 2, 5};
  const TSpriteVertex& v = Vertices[kVerts[std::clamp(Index, 0, 3)]];
  return TSpritePoint{v.X, v.Y};
}
