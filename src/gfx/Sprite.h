#pragma once
// Sprites: textured quads kept as six pre-transformed vertices in the 640 x 480 logical
// screen. Objects move, turn, zoom and colour them during their update; the sprite manager
// draws them sorted by depth. This file holds the sprite state, its transforms and the
// overlap test that collisions use; drawing lives with the sprite manager.
#include <cstddef>
#include <cstdint>
#include <vector>

class TDGCarad;
class TDGTexture;
class TSpriteEX;

// One vertex of the two-triangle list (top-left, top-right, bottom-left, top-right,
// bottom-left, bottom-right).
struct TSpriteVertex {
  float X = 0.0f, Y = 0.0f, Z = 1.0f, Rhw = 1.0f;
  uint32_t Diffuse = 0xFFFFFFFFu;
  uint32_t Specular = 0;
  float U = 0.0f, V = 0.0f, U2 = 0.0f, V2 = 0.0f;
};

struct TSpriteEXDesc {
  TDGCarad* Device = nullptr;
  int16_t X = 0, Y = 0;             // initial top-left position
  uint16_t Width = 0, Height = 0;   // quad size in logical pixels
  uint32_t Colour = 0xFFFFFFFFu;    // ARGB
  uint8_t BlendMode = 1;            // 0..6
  uint16_t Depth = 0;               // larger is farther
};

// A texture frame: the texture and its texture coordinates.
struct TTexAnimAry {
  TDGTexture* Texture = nullptr;
  float LeftU = 0.0f, TopV = 0.0f, RightU = 1.0f, BottomV = 1.0f;
};

struct TSpritePoint {
  float X = 0.0f, Y = 0.0f;
};

// A hit quad in sprite-local pixels. Kind-0 and kind-1 areas never touch each other.
struct THitAreaAry {
  TSpritePoint Corners[4];
  uint8_t Kind = 1;
};

struct TSpriteBounds {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// Common sprite state and the thirteen virtual operations, in slot order.
class TSpriteBase {
 public:
  virtual ~TSpriteBase() = default;

  virtual void SetColor(uint32_t Argb) = 0;
  virtual TDGTexture* GetTexture() const = 0;
  virtual void SetZoom(float Zx, float Zy) = 0;
  virtual void Zoom(float Zx, float Zy) = 0;
  virtual void MoveTo(float X, float Y) = 0;
  virtual void MoveByInt(int16_t Dx, int16_t Dy) = 0;
  virtual void MoveBy(float Dx, float Dy) = 0;
  virtual void MoveLocalInt(int16_t Dx, int16_t Dy) = 0;
  virtual void MoveLocal(float Dx, float Dy) = 0;
  virtual void SetAngle(int32_t Angle) = 0;
  virtual void Rotate(int32_t Delta) = 0;
  virtual void SetColorComponent(uint8_t Value, int Index) = 0;
  virtual bool HitTest(const TSpriteBase& Other) const = 0;

  uint16_t Angle = 0;                // 0..4095
  float ZoomX = 1.0f, ZoomY = 1.0f;  // accumulated zoom
  float PivotX = 0.0f, PivotY = 0.0f;
  bool HitEnabled = false;
  bool Smooth = true;
  uint16_t Depth = 0;
  uint8_t BlendMode = 1;
  uint32_t Colour = 0xFFFFFFFFu;
  bool Visible = true;
  bool Camera = true;  // follows the view offset (screen shake)
  TDGCarad* Device = nullptr;
  TSpriteVertex Vertices[6];
  std::vector<TTexAnimAry> Frames;
  bool Animated = false;
  uint16_t Frame = 0;
  std::vector<THitAreaAry> HitAreas;
  uint8_t SecondStageMode = 0;  // 0 none, 1 distortion, 2 or 3 screen lens
  float SecondStageScale = 1.0f;
  bool TopSqueeze = false;
  float SqueezeDivisor = 1.0f;
  TDGTexture* DistortionTexture = nullptr;
  float DistortionStrength = 0.0f;
  int32_t DepthShade = 100;
  bool DepthShadeEnabled = false;
};

class TSpriteEX : public TSpriteBase {
 public:
  explicit TSpriteEX(const TSpriteEXDesc& Desc);

  void SetColor(uint32_t Argb) override;
  TDGTexture* GetTexture() const override;
  // Undoes the accumulated zoom and applies (Zx, Zy). An axis whose accumulated zoom is 0
  // is rebuilt from the extent it had before it collapsed instead of dividing by zero.
  void SetZoom(float Zx, float Zy) override;
  // Scales every vertex about the pivot: x = zx * x - (zx - 1) * pivot x.
  void Zoom(float Zx, float Zy) override;
  // Moves so that the pivot lands on (X, Y).
  void MoveTo(float X, float Y) override;
  void MoveByInt(int16_t Dx, int16_t Dy) override;
  void MoveBy(float Dx, float Dy) override;
  void MoveLocalInt(int16_t Dx, int16_t Dy) override;
  // Moves by (Dx, Dy) turned by the sprite's angle.
  void MoveLocal(float Dx, float Dy) override;
  void SetAngle(int32_t Angle) override;
  // Turns every vertex about the pivot; positive angles turn clockwise on screen.
  void Rotate(int32_t Delta) override;
  // Index 0 alpha, 1 red, 2 green, 3 blue.
  void SetColorComponent(uint8_t Value, int Index) override;
  // Both sprites take part in hits and their hit quads overlap.
  bool HitTest(const TSpriteBase& Other) const override;
  // True when any member of the group hits this sprite.
  bool HitTest(const class TSpriteGroup& Group) const;

  // Appends a frame cut from the texture (pixels over its logical size; no texture: the
  // whole 0..1 range) and applies the current frame.
  void AddTexture(TDGTexture* Texture, int32_t Left, int32_t Top, int32_t Right, int32_t Bottom);
  // Writes the current frame's coordinates into the vertices.
  void ApplyFrame();
  void NextFrame();
  void AddColorComponent(int32_t Delta, int Index);
  uint8_t GetColorComponent(int Index) const;
  void SetCornerColor(int Corner, uint32_t Argb);  // corners 0..3: TL, TR, BL, BR
  // Second texture coordinates of the corners (screen lookups of the lens modes).
  void SetTexCoords2(float Left, float Top, float Right, float Bottom);
  // Per-corner lighting from a light at LightAngle: each corner loses up to Strength times
  // the shade colour, most on the side facing away from the light.
  void ShadeCorners(int32_t LightAngle, uint32_t ShadeColour, float Strength);
  void AddHitArea(TSpritePoint P1, TSpritePoint P2, TSpritePoint P3, TSpritePoint P4, uint8_t Kind);
  // Hit quads in screen space: scaled by the zoom, turned by the angle, offset by the
  // top-left vertex.
  std::vector<THitAreaAry> GetHitAreas() const;
  THitAreaAry HitAreaOnScreen(size_t Index) const;
  bool Overlaps(const TSpriteEX& Other) const;
  // Bounding box of the vertices, truncated toward zero; cached until the next transform.
  TSpriteBounds GetBounds() const;
  // Moves the pivot alone (the vertices stay), or places it.
  void MovePivot(float Dx, float Dy);
  void SetPivot(float X, float Y);
  // Corner position (0..3: TL, TR, BL, BR).
  TSpritePoint Corner(int Index) const;

 private:
  void Changed() { boundsValid_ = false; }
  void ZoomAxisX(float Z);
  void ZoomAxisY(float Z);

  mutable TSpriteBounds bounds_;
  mutable bool boundsValid_ = false;
  // Vertex offsets from the pivot (unzoomed) saved when an axis collapses to zero zoom.
  float collapsedX_[6] = {};
  float collapsedY_[6] = {};
  bool haveCollapsedX_ = false;
  bool haveCollapsedY_ = false;
};

// A set of sprites handed over and hit-tested as one (the members are not owned).
class TSpriteGroup {
 public:
  std::vector<TSpriteEX*> Members;
};

// The sprite code's own angle tables (sin and cos of i * 2 pi / 4096).
float SpriteSin(int32_t Angle);
float SpriteCos(int32_t Angle);
