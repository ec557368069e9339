#pragma once
// Ribbons through a row of points: lasers, lightning bolts and the trails of homing cores. A
// ribbon of N points is drawn as N - 1 quads, quad i stretched from point i to point i + 1,
// cut from a band picture that tiles along its length. The owner moves the points and calls
// Redraw; the ribbon itself has no collision (lasers carry theirs with proxy objects).
#include <cstdint>
#include <memory>
#include <vector>

#include "effects/ShotCells.h"
#include "objects/Object.h"

class TDGTexture;
class TSpriteEX;

// Band pictures a ribbon can be drawn with.
enum class TRibbonStyle : int32_t {
  RedLaser = 0,      // white core, red rim ("Effects10.bmp" laser band)
  MagentaBeam = 1,   // white core, magenta rim (beam segment band)
  Lightning = 2,     // the laser band tinted pale blue
  OrangeTrail = 3,   // the beam band tinted orange, for homing trails
};

class TRibbon {
 public:
  TRibbon();
  ~TRibbon();
  TRibbon(TRibbon&&) noexcept;
  TRibbon& operator=(TRibbon&&) noexcept;

  // Points (at least 2) all at the origin; Width in pixels across; Taper: the width falls
  // toward the last point. Depth is the draw priority of every quad; blend additive.
  void Build(TWorldBase& World, TRibbonStyle Style, int32_t Points, float Width, uint16_t Depth, bool Taper);
  int32_t Count() const { return static_cast<int32_t>(points_.size()); }
  TVec2& Point(int32_t I) { return points_[static_cast<size_t>(I)]; }
  const TVec2& Point(int32_t I) const { return points_[static_cast<size_t>(I)]; }
  // Every point at (X, Y).
  void Fill(float X, float Y);
  // Point i takes point i - 1 (the last is dropped); point 0 keeps its place.
  void Shift();
  void MoveAll(float Dx, float Dy);
  // Lays the quads through the current points. Only the first VisiblePoints points show.
  void Redraw();
  void SetAlpha(uint8_t Alpha);
  // Every point within Tolerance pixels of point 0.
  bool Collapsed(float Tolerance = 0.5f) const;
  int32_t Submit(TWorldBase& World) const;

  float Width = 8.0f;
  bool Taper = false;
  int32_t VisiblePoints = 0x7FFFFFFF;

 private:
  std::vector<TVec2> points_;
  std::vector<std::unique_ptr<TSpriteEX>> sprites_;
  float cellLength_ = 64.0f, cellWidth_ = 16.0f;
};

// A 2D polyline drawn as a ribbon of sprite quads (kind 10, never collides, not carried by the
// scroll: its owner places every point each update).
// Constructor: TPolyLine2D(World, Points, Width, Style)
//   Points  number of points (at least 2; more than 512 are cut to 512),
//   Width   width of the band in pixels,
//   Style   the band picture (TRibbonStyle as an integer: 0 red laser, 1 magenta beam,
//           2 lightning, 3 orange trail).
// Its points start at (0, 0); it draws through them as they were at the last Redraw.
class TPolyLine2D : public TOBJ {
 public:
  static constexpr int32_t kMaxPoints = 512;
  TPolyLine2D(TWorldBase& World, int32_t Points, float Width, int32_t Style);
  int32_t Draw() override;
  TRibbon Line;
};
