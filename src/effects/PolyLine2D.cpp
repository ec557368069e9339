/*
 * Builds and lays out a polyline's ribbon. Build picks a band cell and tint by style and makes one
 * hidden additive sprite per gap between points. The owner moves the points through Fill, Shift
 * and MoveAll, Redraw stretches and turns each sprite from its point to the next, and Submit hands
 * the visible ones to the world. Redraw and Submit rely on sprites_ holding Count() - 1 entries,
 * which only Build sets up.
 */
#include "effects/PolyLine2D.h"

#include <algorithm>
#include <cmath>

#include "gfx/Sprite.h"
#include "objects/DrawPriority.h"
#include "world/World.h"

namespace {

struct StyleLook {
  shotcells::Rect Cell;
  uint8_t R, G, B;
};

// RedLaser has no case of its own, so it and any value outside the enum take the default: the
// laser cell, untinted.
StyleLook LookOf(TRibbonStyle s) {
  switch (s) {
    case TRibbonStyle::MagentaBeam: return {shotcells::kBeamSegment, 255, 255, 255};
    case TRibbonStyle::Lightning: return {shotcells::kLaser, 150, 200, 255};
    case TRibbonStyle::OrangeTrail: return {shotcells::kBeamSegment, 255, 160, 60};
    default: return {shotcells::kLaser, 255, 255, 255};
  }
}

}  // namespace

TRibbon::TRibbon() = default;
TRibbon::~TRibbon() = default;
TRibbon::TRibbon(TRibbon&&) noexcept = default;
TRibbon& TRibbon::operator=(TRibbon&&) noexcept = default;

void TRibbon::Build(TWorldBase& World, TRibbonStyle Style, int32_t Points, float W, uint16_t Depth, bool T) {
  Width = W;
  Taper = T;
  // Fewer than 2 points become 2, so there is always at least one quad.
  const int32_t n = std::clamp(Points, 2, TPolyLine2D::kMaxPoints);
  points_.assign(static_cast<size_t>(n), TVec2{});
  sprites_.clear();
  const StyleLook look = LookOf(Style);
  // The cell's width is its length along the band and its height the width across; Redraw divides
  // by these to turn pixels into zoom.
  cellLength_ = look.Cell.w;
  cellWidth_ = look.Cell.h;
  TOBJList* list = WorldList(World);
  TDGTexture* tex = list ? list->Textures.Get("Effects10.bmp") : nullptr;
  for (int32_t i = 0; i + 1 < n; ++i) {
    TSpriteEXDesc d;
    d.Device = World.Device;
    d.Width = static_cast<uint16_t>(look.Cell.w);
    d.Height = static_cast<uint16_t>(look.Cell.h);
    d.BlendMode = 3;
    d.Depth = Depth;
    auto s = std::make_unique<TSpriteEX>(d);
    s->AddTexture(tex, look.Cell.x, look.Cell.y, look.Cell.x + look.Cell.w, look.Cell.y + look.Cell.h);
    // The pivot sits at the middle of the cell's left edge, so the quad is placed at point i and
    // turns about the band's centre line there.
    s->MovePivot(0.0f, cellWidth_ / 2.0f);
    s->SetColorComponent(look.R, 1);
    s->SetColorComponent(look.G, 2);
    s->SetColorComponent(look.B, 3);
    s->Visible = false;
    sprites_.push_back(std::move(s));
  }
}

void TRibbon::Fill(float X, float Y) {
  for (TVec2& p : points_) p = TVec2{X, Y};
}

void TRibbon::Shift() {
  // Runs from the back so each point is read before it is overwritten: with 4 points, 3 takes 2, 2
  // takes 1, 1 takes 0, and the old point 3 is lost.
  for (size_t i = points_.size(); i-- > 1;) points_[i] = points_[i - 1];
}

void TRibbon::MoveAll(float Dx, float Dy) {
  for (TVec2& p : points_) {
    p.X += Dx;
    p.Y += Dy;
  }
}

void TRibbon::Redraw() {
  const int32_t n = Count();
  for (int32_t i = 0; i + 1 < n; ++i) {
    TSpriteEX& s = *sprites_[static_cast<size_t>(i)];
    const TVec2 a = points_[static_cast<size_t>(i)], b = points_[static_cast<size_t>(i) + 1];
    const float dx = b.X - a.X, dy = b.Y - a.Y;
    const float len = std::sqrt(dx * dx + dy * dy);
    // A gap under half a pixel has no usable direction, so its quad hides; so does quad i when i +
    // 1 reaches VisiblePoints, e.g. VisiblePoints 3 shows quads 0 and 1 only.
    s.Visible = len >= 0.5f && i + 1 < VisiblePoints;
    if (!s.Visible) continue;
    // With Taper, quad i gets 1 - 0.8 i / (n - 1) of Width; with 5 points, quad 3 gets 0.4.
    const float across = Taper ? 1.0f - 0.8f * static_cast<float>(i) / static_cast<float>(n - 1) : 1.0f;
    s.SetAngle(0);
    // The extra pixel of length overlaps the next quad: a 31-pixel gap on a 64-pixel cell zooms
    // 0.5. The zoom across never falls below 0.05.
    s.SetZoom((len + 1.0f) / cellLength_, std::max(0.05f, Width * across / cellWidth_));
    s.MoveTo(a.X, a.Y);
    s.SetAngle(AngleOf(a.X, a.Y, b.X, b.Y) & 4095);
  }
}

void TRibbon::SetAlpha(uint8_t Alpha) {
  for (auto& s : sprites_) s->SetColorComponent(Alpha, 0);
}

bool TRibbon::Collapsed(float Tolerance) const {
  if (points_.empty()) return true;
  const TVec2 o = points_.front();
  return std::all_of(points_.begin(), points_.end(), [&](const TVec2& p) {
    return std::fabs(p.X - o.X) <= Tolerance && std::fabs(p.Y - o.Y) <= Tolerance;
  });
}

int32_t TRibbon::Submit(TWorldBase& World) const {
  int32_t n = 0;
  for (const auto& s : sprites_)
    if (s->Visible) {
      World.SubmitSprite(*s);
      ++n;
    }
  return n;
}

TPolyLine2D::TPolyLine2D(TWorldBase& World, int32_t Points, float Width, int32_t Style) : TOBJ(World) {
  Name = "TPolyLine2D";
  Kind = ObjKind::Misc;
  // Styles outside 0..3 are clamped into the enum; all quads share one draw priority taken here,
  // and this ribbon never tapers.
  Line.Build(World, static_cast<TRibbonStyle>(std::clamp(Style, 0, 3)), Points, Width,
             static_cast<uint16_t>(TakeDrawPriority(6)), false);
}

int32_t TPolyLine2D::Draw() { return Line.Submit(World); }
