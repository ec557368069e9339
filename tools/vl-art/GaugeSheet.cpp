// "gauge.bmp": the HUD in the cockpit-display look. Thin pale lines and dark translucent glass;
// every bar, lamp and glow the game tints is drawn white or grey so its tint is its colour;
// icons carry one accent colour each (red shield, amber mothership, cyan missiles). Every
// picture stays inside its rectangle; pieces that the game stretches run edge to edge along
// the stretch.
#include <algorithm>
#include <cmath>
#include <string>

#include "Art.h"
#include "Fonts.h"
#include "Paint.h"
#include "Textures.h"
#include "hud/HudSheetCells.h"

namespace vlart {
namespace {

using art::Hex;
using art::Rgba;
using fonts::Face;
using hudcells::SheetRect;
namespace P = paint;

const Rgba kLine = Hex(0xB8E8FF);     // pale cyan instrument line
const Rgba kGlassTop = Hex(0x18264A);
const Rgba kGlassBottom = Hex(0x070B1A);
const Rgba kInk = Hex(0x0A1020);
const Rgba kShieldRed = Hex(0xFF5A3A);
const Rgba kAmber = Hex(0xFFC040);
const Rgba kCyan = Hex(0x5CE1FF);
const Rgba kWarnRed = Hex(0xFF3A28);
const Rgba kWarnOrange = Hex(0xFF9A20);

void Clip(cairo_t* cr, const SheetRect& r) {
  cairo_rectangle(cr, r.left, r.top, r.Width(), r.Height());
  cairo_clip(cr);
}

void Line(cairo_t* cr, double x0, double y0, double x1, double y1, const Rgba& c, double w, double a = 1) {
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  P::SetColour(cr, c, a);
  cairo_set_line_width(cr, w);
  cairo_stroke(cr);
}

// A dark glass fill of the current path (kept) from `top` to `bottom`.
void Glass(cairo_t* cr, double top, double bottom, double alpha) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, bottom);
  cairo_pattern_add_color_stop_rgba(g, 0, kGlassTop.r, kGlassTop.g, kGlassTop.b, alpha);
  cairo_pattern_add_color_stop_rgba(g, 1, kGlassBottom.r, kGlassBottom.g, kGlassBottom.b, alpha);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
}

// Text with a look, centred on cx.
void Label(cairo_t* cr, const std::string& text, Face f, double size, double xScale, double cx, double baseline,
           const fonts::Look& look) {
  const fonts::Ink ink = fonts::CentredPath(cr, text, f, size, xScale, cx, baseline);
  fonts::DrawLook(cr, ink, look);
}

fonts::Look InkedLook(const Rgba& top, const Rgba& bottom, double outline) {
  fonts::Look l;
  l.top = top;
  l.bottom = bottom;
  l.outline = kInk;
  l.outlineWidth = outline;
  l.glow = Hex(0x0A1020, 0.5);
  l.glowWidth = 1.5;
  return l;
}

// Fills the current path with c over a dark rim of width `rim`, and clears it.
void InkedFill(cairo_t* cr, const Rgba& c, double rim) {
  cairo_path_t* p = cairo_copy_path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  P::SetColour(cr, Hex(0x0A1020, 0.45));
  cairo_set_line_width(cr, 2 * rim + 2);
  cairo_stroke(cr);
  cairo_append_path(cr, p);
  P::SetColour(cr, kInk);
  cairo_set_line_width(cr, 2 * rim);
  cairo_stroke(cr);
  cairo_append_path(cr, p);
  P::SetColour(cr, c);
  cairo_fill(cr);
  cairo_path_destroy(p);
}

// ---- Shield gauges ----

void ShieldFrame(cairo_t* cr) {
  const SheetRect& r = hudcells::kShieldFrame;
  cairo_save(cr);
  Clip(cr, r);
  const double x0 = r.left, wx = r.left + hudcells::kGaugePivotX, x1 = r.right - 0.5, top = 1.5, bot = 16.5;
  // The caption's dark seat left of the window, slanted at its left end.
  const double seat[] = {x0 + 5, top - 0.5, wx, top - 0.5, wx, bot + 0.5, x0, bot + 0.5};
  P::Poly(cr, seat, 4);
  Glass(cr, top, bot, 0.85);
  P::Stroke(cr, kLine, 1, 0.55);
  // The window: hairlines above and below the bar, closed at the right end.
  Line(cr, wx, top, x1, top, kLine, 1, 0.9);
  Line(cr, wx, bot, x1, bot, kLine, 1, 0.9);
  Line(cr, x1, top - 0.5, x1, bot + 0.5, kLine, 1, 0.9);
  // A scale below the bar: a tick every tenth, longer at the half.
  for (int k = 0; k <= 10; ++k) {
    const double x = wx + 0.5 + k * (x1 - wx - 0.5) / 10.0;
    const double len = k == 5 ? 5 : (k == 0 || k == 10 ? 4 : 2.5);
    Line(cr, x, bot + 0.5, x, bot + 0.5 + len, kLine, 1, k == 5 ? 0.9 : 0.6);
  }
  cairo_restore(cr);
}

void GaugeTrack(cairo_t* cr) {
  const SheetRect& r = hudcells::kGaugeTrack;
  cairo_save(cr);
  Clip(cr, r);
  const double x0 = r.left + hudcells::kGaugePivotX, x1 = r.right;
  cairo_rectangle(cr, x0, r.top + 1, x1 - x0, r.Height() - 2);
  Glass(cr, r.top + 1, r.bottom - 1, 0.62);
  cairo_new_path(cr);
  // Faint segment lines every tenth.
  for (int k = 1; k < 10; ++k) {
    const double x = std::floor(x0 + k * (x1 - x0) / 10.0) + 0.5;
    Line(cr, x, r.top + 2, x, r.bottom - 2, kLine, 1, 0.16);
  }
  cairo_restore(cr);
}

void GaugeFill(art::Canvas& c) {
  const SheetRect& r = hudcells::kGaugeFill;
  // White bar across the window rows, soft top and bottom texel, a little darker underneath
  // so it reads as a lit tube once tinted.
  for (int y = r.top; y < r.bottom; ++y) {
    const int t = y - r.top;  // 0..14
    double a = 1.0, v = 1.0;
    if (t < 2 || t > 12) a = 0.0;
    else if (t == 2 || t == 12) a = 0.55;
    v = t <= 5 ? 1.0 : 1.0 - (t - 5) * 0.035;
    for (int x = r.left + hudcells::kGaugePivotX; x < r.right; ++x) {
      c.Set(x, y, {static_cast<float>(v), static_cast<float>(v), static_cast<float>(v), static_cast<float>(a)});
    }
  }
}

void GaugeGlow(art::Canvas& c) {
  const SheetRect& r = hudcells::kShieldGaugeGlow;
  const double x0 = r.left + hudcells::kGaugePivotX, x1 = r.right;
  // Centred on the bar: the glow pivots 12 rows down and is drawn twice as tall.
  const double cy = r.top + 10.5;
  for (int y = r.top; y < r.bottom; ++y) {
    const double dy = (y + 0.5 - cy) / 4.2;
    const double vy = std::exp(-dy * dy);
    for (int x = r.left; x < r.right; ++x) {
      const double ex = std::clamp((x + 0.5 - (x0 - 6)) / 12.0, 0.0, 1.0) * std::clamp((x1 + 2 - (x + 0.5)) / 10.0, 0.0, 1.0);
      const double a = 0.6 * vy * ex * ex * (3 - 2 * ex);
      if (a > 0.003) c.Set(x, y, {1, 1, 1, static_cast<float>(a)});
    }
  }
}

// Caption icons sit in the seat left of the bar (caption texels 9..33, rows 12..28).
void ShieldIcon(cairo_t* cr, double cx, double cy) {
  cairo_new_path(cr);
  cairo_move_to(cr, cx - 6, cy - 6.5);
  cairo_line_to(cr, cx + 6, cy - 6.5);
  cairo_curve_to(cr, cx + 6, cy + 1, cx + 3, cy + 5, cx, cy + 7);
  cairo_curve_to(cr, cx - 3, cy + 5, cx - 6, cy + 1, cx - 6, cy - 6.5);
  cairo_close_path(cr);
  InkedFill(cr, kShieldRed, 1.2);
  // A small ship chevron on the shield.
  const double chev[] = {cx - 3, cy - 3, cx + 3.5, cy, cx - 3, cy + 3, cx - 1.5, cy};
  P::Poly(cr, chev, 4);
  P::SetColour(cr, Hex(0xFFF0E0));
  cairo_fill(cr);
}

void MothershipIcon(cairo_t* cr, double cx, double cy) {
  cairo_new_path(cr);
  // A long carrier hull seen from the side, bridge on top, bow to the right.
  const double hull[] = {cx - 11, cy - 1, cx + 7, cy - 1, cx + 11, cy + 1.5, cx + 7, cy + 4, cx - 10, cy + 4, cx - 12, cy + 1.5};
  P::Poly(cr, hull, 6);
  const double bridge[] = {cx - 5, cy - 1, cx - 3.5, cy - 5, cx + 1, cy - 5, cx + 2.5, cy - 1};
  P::Poly(cr, bridge, 4);
  InkedFill(cr, kAmber, 1.2);
  Line(cr, cx - 9, cy + 1.5, cx + 8, cy + 1.5, Hex(0x6A4000), 1, 0.8);
}

void MissileIcon(cairo_t* cr, double cx, double cy) {
  cairo_new_path(cr);
  const double body[] = {cx - 7, cy - 2, cx + 4, cy - 2, cx + 8, cy, cx + 4, cy + 2, cx - 7, cy + 2};
  P::Poly(cr, body, 5);
  const double fins[] = {cx - 8, cy - 5, cx - 4, cy - 2, cx - 4, cy + 2, cx - 8, cy + 5};
  P::Poly(cr, fins, 4);
  InkedFill(cr, kCyan, 1.1);
}

void Captions(cairo_t* cr) {
  struct Cap {
    SheetRect r;
    int which;
  };
  for (const Cap& cap : {Cap{hudcells::kPlayerShieldCaption, 0}, Cap{hudcells::kMothershipCaption, 1},
                         Cap{hudcells::kMissileCaption, 2}}) {
    cairo_save(cr);
    Clip(cr, cap.r);
    // The gauge's left edge is 8 texels into the caption, its bar 12 rows down.
    const double gx = cap.r.left + 8, gy = cap.r.top + 12;
    switch (cap.which) {
      case 0: ShieldIcon(cr, gx + 11.5, gy + 8); break;
      case 1: MothershipIcon(cr, gx + 11.5, gy + 8.5); break;
      default: MissileIcon(cr, gx + 3, gy + 14); break;  // level with the lamps
    }
    cairo_restore(cr);
  }
}

void MissileLamps(cairo_t* cr) {
  {
    const SheetRect& r = hudcells::kMissileLampBase;
    const double cx = r.left + 15.5, cy = r.top + 15.5;
    cairo_save(cr);
    Clip(cr, r);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, 7.5, 0, 2 * M_PI);
    Glass(cr, cy - 8, cy + 8, 0.9);
    P::Stroke(cr, kLine, 1.2, 0.75);
    cairo_restore(cr);
  }
  {
    const SheetRect& r = hudcells::kMissileLampHalo;
    const double cx = r.left + 15.5, cy = r.top + 15.5;
    cairo_save(cr);
    Clip(cr, r);
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 5, cx, cy, 13);
    cairo_pattern_add_color_stop_rgba(g, 0, kCyan.r, kCyan.g, kCyan.b, 0.0);
    cairo_pattern_add_color_stop_rgba(g, 0.35, kCyan.r, kCyan.g, kCyan.b, 0.45);
    cairo_pattern_add_color_stop_rgba(g, 1, kCyan.r, kCyan.g, kCyan.b, 0.0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
  }
  {
    const SheetRect& r = hudcells::kMissileLampLight;
    const double cx = r.left + 15.5, cy = r.top + 15.5;
    cairo_save(cr);
    Clip(cr, r);
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, 14);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.22, 0.75, 0.97, 1, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.42, kCyan.r, kCyan.g, kCyan.b, 0.85);
    cairo_pattern_add_color_stop_rgba(g, 0.6, kCyan.r, kCyan.g, kCyan.b, 0.3);
    cairo_pattern_add_color_stop_rgba(g, 1, kCyan.r, kCyan.g, kCyan.b, 0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
  }
}

// ---- Panels ----

// A glass plate over the rectangle (x0, y0)-(x1, y1) with slanted ends of `slantL`/`slantR`
// texels, a bright hairline on top and a faint one underneath.
void Plate(cairo_t* cr, double x0, double y0, double x1, double y1, double slantL, double slantR, double alpha,
           const Rgba& topLine) {
  const double pts[] = {x0 + slantL, y0, x1, y0, x1 - slantR, y1, x0, y1};
  cairo_new_path(cr);
  P::Poly(cr, pts, 4);
  Glass(cr, y0, y1, alpha);
  cairo_new_path(cr);
  Line(cr, x0 + slantL, y0 + 0.5, x1, y0 + 0.5, topLine, 1, 0.9);
  Line(cr, x0 + 1, y1 - 0.5, x1 - slantR, y1 - 0.5, kLine, 1, 0.3);
}

void Plates(cairo_t* cr) {
  // One strip from x 1 to 239 on rows 192..223: the menu plates, the score panel and the
  // frame-rate background are all cut from it.
  cairo_save(cr);
  cairo_rectangle(cr, 1, 192, 239, 32);
  cairo_clip(cr);
  Plate(cr, 1, 192, 240, 224, 10, 10, 0.88, kLine);
  cairo_restore(cr);
  // The clock's panel: tinted grey by the game, so drawn in full colour.
  const SheetRect& t = hudcells::kTimePanel;
  cairo_save(cr);
  Clip(cr, t);
  Plate(cr, t.left, t.top, t.right, t.bottom, 12, 12, 0.9, kAmber);
  cairo_restore(cr);
}

void MothershipDamagedSign(cairo_t* cr) {
  const SheetRect& r = hudcells::kMothershipDamagedSign;
  cairo_save(cr);
  Clip(cr, r);
  const double x0 = r.left + 3, y0 = r.top + 3, x1 = r.right - 3, y1 = r.bottom - 3;
  const double pts[] = {x0 + 8, y0, x1, y0, x1, y1 - 8, x1 - 8, y1, x0, y1, x0, y0 + 8};
  P::Poly(cr, pts, 6);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgba(g, 0, 0.30, 0.04, 0.06, 0.92);
  cairo_pattern_add_color_stop_rgba(g, 1, 0.10, 0.01, 0.03, 0.92);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  P::Stroke(cr, kWarnRed, 2.0);
  // The carrier, hit: icon at double size with a burst on its hull.
  const double cx = (r.left + r.right) / 2.0, cy = r.top + 30;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, 2.2, 2.2);
  MothershipIcon(cr, 0, 0);
  cairo_restore(cr);
  cairo_new_path(cr);
  const double bx = cx + 6, by = cy + 1;
  for (int i = 0; i < 16; ++i) {
    const double a = i * M_PI / 8, rr = (i % 2) ? 4.0 : 10.0;
    if (i == 0) cairo_move_to(cr, bx + rr * std::cos(a), by + rr * std::sin(a));
    else cairo_line_to(cr, bx + rr * std::cos(a), by + rr * std::sin(a));
  }
  cairo_close_path(cr);
  InkedFill(cr, Hex(0xFFE070), 1.0);
  Label(cr, "damaged", Face::Bold, 15, 0.92, cx, r.bottom - 12, InkedLook(Hex(0xFFFFFF), Hex(0xFFC8B8), 1.2));
  cairo_restore(cr);
}

// ---- Warning gauge ----

void WarningGauge(cairo_t* cr) {
  // Face: a dark dial with a red rim and hazard ticks.
  {
    const SheetRect& r = hudcells::kWarningFace;
    const double cx = r.left + hudcells::kWarningPivotX, cy = r.top + hudcells::kWarningPivotY;
    cairo_save(cr);
    Clip(cr, r);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, 30, 0, 2 * M_PI);
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy - 8, 2, cx, cy, 30);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.22, 0.05, 0.06, 0.85);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.06, 0.02, 0.04, 0.9);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    P::Stroke(cr, kWarnRed, 2.5);
    for (int k = 0; k < 24; ++k) {
      const double a = k * M_PI / 12, r0 = k % 2 ? 24.5 : 22.5;
      Line(cr, cx + r0 * std::cos(a), cy + r0 * std::sin(a), cx + 27.5 * std::cos(a), cy + 27.5 * std::sin(a),
           kWarnOrange, 1.3, 0.85);
    }
    cairo_restore(cr);
  }
  // Face glow (additive): a hot ring with light spilling inwards.
  {
    const SheetRect& r = hudcells::kWarningFaceGlow;
    const double cx = r.left + hudcells::kWarningPivotX, cy = r.top + hudcells::kWarningPivotY;
    cairo_save(cr);
    Clip(cr, r);
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, 36);
    cairo_pattern_add_color_stop_rgba(g, 0.0, kWarnRed.r, kWarnRed.g, kWarnRed.b, 0.0);
    cairo_pattern_add_color_stop_rgba(g, 0.6, kWarnRed.r, kWarnRed.g, kWarnRed.b, 0.18);
    cairo_pattern_add_color_stop_rgba(g, 0.83, 1.0, 0.55, 0.3, 0.95);
    cairo_pattern_add_color_stop_rgba(g, 0.9, kWarnRed.r, kWarnRed.g, kWarnRed.b, 0.5);
    cairo_pattern_add_color_stop_rgba(g, 1.0, kWarnRed.r, kWarnRed.g, kWarnRed.b, 0.0);
    cairo_set_source(cr, g);
    cairo_arc(cr, cx, cy, 36, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
  }
  // Arrow, pointing right.
  {
    const SheetRect& r = hudcells::kWarningArrow;
    const double cx = r.left + 23.5, cy = r.top + 23.5;
    cairo_save(cr);
    Clip(cr, r);
    const double pts[] = {cx + 15, cy, cx - 2, cy - 14, cx - 2, cy - 6, cx - 14, cy - 6,
                          cx - 14, cy + 6, cx - 2, cy + 6, cx - 2, cy + 14};
    P::Poly(cr, pts, 7);
    cairo_path_t* p = cairo_copy_path(cr);
    cairo_new_path(cr);
    cairo_append_path(cr, p);
    P::Stroke(cr, kInk, 3.0);
    cairo_append_path(cr, p);
    cairo_pattern_t* g = cairo_pattern_create_linear(cx - 14, 0, cx + 15, 0);
    cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.35, 0.15);
    cairo_pattern_add_color_stop_rgb(g, 1, 1.0, 0.9, 0.6);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_path_destroy(p);
    cairo_restore(cr);
  }
  // Blink (additive): a round flash over the arrow.
  {
    const SheetRect& r = hudcells::kWarningBlink;
    cairo_save(cr);
    Clip(cr, r);
    P::Glow(cr, r.left + 23.5, r.top + 23.5, 22, Hex(0xFF7040), 0.9);
    P::Glow(cr, r.left + 23.5, r.top + 23.5, 9, Hex(0xFFE0C0), 0.7);
    cairo_restore(cr);
  }
  // Ring pips: amber on the first round, red on the second. Drawn once black, once additive.
  for (const auto& [r, c] : {std::pair{hudcells::kWarningRingFirst, kWarnOrange}, std::pair{hudcells::kWarningRingSecond, kWarnRed}}) {
    const double cx = r.left + 16 * r.Width() / 32.0, cy = r.top + 16 * r.Height() / 32.0;
    cairo_save(cr);
    cairo_rectangle(cr, r.left, r.top, std::min<int>(r.Width(), 240 - r.left), r.Height());
    cairo_clip(cr);
    // The cell is squeezed onto a 32 x 32 sprite: draw the pip wider by the same ratio.
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, r.Width() / 32.0, r.Height() / 32.0);
    P::Glow(cr, 0, 0, 11, c, 0.7);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 4.5, 0, 2 * M_PI);
    P::SetColour(cr, c);
    cairo_fill(cr);
    cairo_arc(cr, 0, 0, 2.2, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 0.95, 0.85, 1);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  // Label (additive), above the dial's centre; columns 241..244 belong to the first pip.
  {
    const SheetRect& r = hudcells::kWarningLabel;
    cairo_save(cr);
    cairo_rectangle(cr, 245, r.top, r.right - 245, r.Height());
    cairo_clip(cr);
    fonts::Look l;
    l.top = Hex(0xFFE0A0);
    l.bottom = Hex(0xFF7A30);
    l.glow = Hex(0xFF4020, 0.4);
    l.glowWidth = 1.5;
    Label(cr, "warning", Face::Bold, 10.5, 0.78, (245 + r.right) / 2.0, r.top + 10, l);
    cairo_restore(cr);
  }
  // The closing circle: a soft red ring.
  {
    const SheetRect& r = hudcells::kWarningCircle;
    const double cx = r.left + 39.5, cy = r.top + 39.5;
    cairo_save(cr);
    Clip(cr, r);
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, 38);
    cairo_pattern_add_color_stop_rgba(g, 0.0, 1, 0.2, 0.1, 0);
    cairo_pattern_add_color_stop_rgba(g, 0.78, 1, 0.2, 0.1, 0);
    cairo_pattern_add_color_stop_rgba(g, 0.9, 1, 0.55, 0.3, 0.9);
    cairo_pattern_add_color_stop_rgba(g, 1.0, 1, 0.2, 0.1, 0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
  }
}

// ---- Key symbols, brackets, danger sign ----

void KeySymbols(cairo_t* cr) {
  for (int i = 48; i <= 52; ++i) {
    const SheetRect r = hudcells::KeyGlyph(i);
    const double cx = r.left + 15.5, cy = r.top + 15.5;
    cairo_save(cr);
    Clip(cr, r);
    cairo_new_path(cr);
    if (i == 50) {
      Label(cr, "end", Face::Bold, 14, 0.85, cx, cy + 5, InkedLook(Hex(0xFFFFFF), Hex(0xE4E8F0), 1.3));
    } else {
      // An arrow pointing right, turned for each key.
      const double turn = i == 48 ? 0 : i == 49 ? M_PI : i == 51 ? M_PI / 2 : -M_PI / 2;
      cairo_translate(cr, cx, cy);
      cairo_rotate(cr, turn);
      const double pts[] = {10, 0, 0, -9, 0, -3.5, -9, -3.5, -9, 3.5, 0, 3.5, 0, 9};
      P::Poly(cr, pts, 7);
      InkedFill(cr, Hex(0xFFFFFF), 1.4);
    }
    cairo_restore(cr);
  }
}

void Brackets(cairo_t* cr) {
  // Corner brackets in white (the game tints them); the middle carries faint dashes so the
  // pair reads as one frame.
  auto glowLine = [&](double x0, double y0, double x1, double y1, double a) {
    Line(cr, x0, y0, x1, y1, Hex(0xFFFFFF), 5, 0.18 * a);
    Line(cr, x0, y0, x1, y1, Hex(0xFFFFFF), 2, a);
  };
  const double top = 339.5, bot = 379.5;
  {
    const SheetRect& r = hudcells::kBracketLeft;
    cairo_save(cr);
    Clip(cr, r);
    glowLine(r.left + 3, top - 1, r.left + 3, bot + 1, 1);
    glowLine(r.left + 3, top, r.right, top, 1);
    glowLine(r.left + 3, bot, r.right, bot, 1);
    cairo_restore(cr);
  }
  {
    const SheetRect& r = hudcells::kBracketMiddle;
    cairo_save(cr);
    Clip(cr, r);
    for (double x = r.left + 2; x < r.right; x += 6) {
      Line(cr, x, top, x + 3, top, Hex(0xFFFFFF), 1.5, 0.45);
      Line(cr, x, bot, x + 3, bot, Hex(0xFFFFFF), 1.5, 0.45);
    }
    cairo_restore(cr);
  }
  {
    const SheetRect& r = hudcells::kBracketRight;
    cairo_save(cr);
    Clip(cr, r);
    glowLine(r.right - 3, top - 1, r.right - 3, bot + 1, 1);
    glowLine(r.left, top, r.right - 3, top, 1);
    glowLine(r.left, bot, r.right - 3, bot, 1);
    cairo_restore(cr);
  }
}

void DangerSign(cairo_t* cr) {
  const SheetRect& r = hudcells::kDangerSign;
  cairo_save(cr);
  Clip(cr, r);
  const double cx = r.left + 39.5, cy = r.top + 33;
  // A hazard triangle with black and red rims and an exclamation mark, the word below.
  const double tri[] = {cx, cy - 28, cx + 30, cy + 22, cx - 30, cy + 22};
  P::Poly(cr, tri, 3);
  cairo_path_t* p = cairo_copy_path(cr);
  cairo_new_path(cr);
  cairo_append_path(cr, p);
  P::Stroke(cr, kInk, 9);
  cairo_append_path(cr, p);
  P::Stroke(cr, kWarnRed, 5);
  cairo_append_path(cr, p);
  P::SetColour(cr, Hex(0xFFC83A));
  cairo_fill(cr);
  cairo_path_destroy(p);
  P::Capsule(cr, cx, cy - 12, cx, cy + 5, 3.6, 2.2);
  P::SetColour(cr, kInk);
  cairo_fill(cr);
  cairo_arc(cr, cx, cy + 12.5, 3.2, 0, 2 * M_PI);
  cairo_fill(cr);
  Label(cr, "danger", Face::Bold, 14, 0.9, cx, r.bottom - 3, InkedLook(Hex(0xFFFFFF), Hex(0xFFC0B0), 1.3));
  cairo_restore(cr);
}

// ---- Title ----

// The logo as one 464 x 32 line, drawn into a part of the sheet: screen columns [from, to)
// of the logo land in `dst`, stretched the way the game squeezes them back.
void LogoPart(cairo_t* cr, const SheetRect& dst, double from, double to) {
  cairo_save(cr);
  Clip(cr, dst);
  cairo_translate(cr, dst.left, dst.top);
  cairo_scale(cr, dst.Width() / (to - from), dst.Height() / 32.0);
  cairo_translate(cr, -from, 0);
  cairo_rectangle(cr, from, 0, to - from, 32);
  cairo_clip(cr);
  // The lance: a hairline running under the name and tapering to a point at the right.
  const double lance[] = {18, 26.2, 446, 26.6, 462, 27.2, 446, 27.8, 18, 28.2};
  P::Poly(cr, lance, 5);
  cairo_pattern_t* lg = cairo_pattern_create_linear(18, 0, 462, 0);
  cairo_pattern_add_color_stop_rgba(lg, 0, kCyan.r, kCyan.g, kCyan.b, 0.0);
  cairo_pattern_add_color_stop_rgba(lg, 0.4, kCyan.r, kCyan.g, kCyan.b, 0.8);
  cairo_pattern_add_color_stop_rgba(lg, 1, 1, 1, 1, 1);
  cairo_set_source(cr, lg);
  cairo_fill(cr);
  cairo_pattern_destroy(lg);
  // The name in the game's own lettering (the bold face of its glyph sheets), letter by
  // letter, spread across the width.
  const std::string name = "vesperlance";
  const double step = 400.0 / (name.size() - 1);
  fonts::Look l;
  l.top = Hex(0xFFFFFF);
  l.bottom = Hex(0x9CC8F0);
  l.outline = Hex(0x1A2A5A);
  l.outlineWidth = 1.0;
  l.glow = Hex(0x5CA8FF, 0.35);
  l.glowWidth = 2.5;
  for (size_t i = 0; i < name.size(); ++i) {
    Label(cr, std::string(1, name[i]), Face::Bold, 30, 0.9, 32 + i * step, 23, l);
  }
  cairo_restore(cr);
}

void TitlePieces(cairo_t* cr) {
  LogoPart(cr, hudcells::kTitleLogoLeft, 0, 240);
  LogoPart(cr, hudcells::kTitleLogoRight, 240, 464);
  // Cursor bar: amber light strongest at the left, fading out to the right.
  {
    const SheetRect& r = hudcells::kTitleCursorBar;
    cairo_save(cr);
    Clip(cr, r);
    cairo_rectangle(cr, r.left, r.top + 3, r.Width(), r.Height() - 6);
    cairo_pattern_t* g = cairo_pattern_create_linear(r.left, 0, r.right, 0);
    cairo_pattern_add_color_stop_rgba(g, 0, 1.0, 0.62, 0.16, 0.85);
    cairo_pattern_add_color_stop_rgba(g, 0.55, 0.9, 0.4, 0.1, 0.55);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.7, 0.2, 0.1, 0.0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    for (double y : {r.top + 3.5, r.bottom - 3.5}) {
      cairo_move_to(cr, r.left, y);
      cairo_line_to(cr, r.right, y);
      cairo_pattern_t* h = cairo_pattern_create_linear(r.left, 0, r.right, 0);
      cairo_pattern_add_color_stop_rgba(h, 0, 1, 0.92, 0.7, 1);
      cairo_pattern_add_color_stop_rgba(h, 1, 1, 0.7, 0.3, 0);
      cairo_set_source(cr, h);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
      cairo_pattern_destroy(h);
    }
    cairo_restore(cr);
  }
  // The title menu's plate.
  {
    const SheetRect& r = hudcells::kTitleMenuPlate;
    cairo_save(cr);
    Clip(cr, r);
    Plate(cr, r.left, r.top + 2, r.right, r.bottom - 2, 10, 0, 0.85, kLine);
    cairo_restore(cr);
  }
}

// ---- Free-standing markers ----

void GuideArrow(cairo_t* cr) {
  const SheetRect& r = hudcells::kGuideArrow;
  const double cx = r.left + 16, cy = r.top + 16;
  cairo_save(cr);
  Clip(cr, r);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (const auto& [w, a] : {std::pair{9.0, 0.25}, std::pair{5.0, 0.6}, std::pair{2.6, 1.0}}) {
    for (double dx : {-5.0, 3.0}) {
      cairo_move_to(cr, cx + dx - 4, cy - 9);
      cairo_line_to(cr, cx + dx + 5, cy);
      cairo_line_to(cr, cx + dx - 4, cy + 9);
    }
    P::Stroke(cr, a == 1.0 ? Hex(0xFFF4D8) : kWarnOrange, w, a);
  }
  cairo_restore(cr);
}

void EnemyLockRing(cairo_t* cr) {
  const SheetRect& r = hudcells::kEnemyLockRing;
  const double cx = r.left + 64, cy = r.top + 64;
  cairo_save(cr);
  Clip(cr, r);
  // A reticle: a broken outer ring, a thin inner ring and four inward ticks.
  for (int k = 0; k < 4; ++k) {
    const double a0 = k * M_PI / 2 + 0.18, a1 = (k + 1) * M_PI / 2 - 0.18;
    for (const auto& [w, a] : {std::pair{9.0, 0.22}, std::pair{4.0, 0.9}}) {
      cairo_new_path(cr);
      cairo_arc(cr, cx, cy, 54, a0, a1);
      P::Stroke(cr, kWarnRed, w, a);
    }
    const double t = k * M_PI / 2 + M_PI / 4;
    for (const auto& [w, a] : {std::pair{7.0, 0.25}, std::pair{3.0, 1.0}}) {
      Line(cr, cx + 58 * std::cos(t), cy + 58 * std::sin(t), cx + 40 * std::cos(t), cy + 40 * std::sin(t),
           Hex(0xFFB070), w, a);
    }
  }
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, 34, 0, 2 * M_PI);
  P::Stroke(cr, kWarnRed, 1.6, 0.7);
  cairo_restore(cr);
}

// ---- The mothership ----

void Mothership(cairo_t* cr) {
  const SheetRect& r = hudcells::kMothership;
  cairo_save(cr);
  Clip(cr, r);
  cairo_translate(cr, r.left, r.top);
  const Rgba hullHi = Hex(0xAEB8CC), hull = Hex(0x5E6A82), hullLo = Hex(0x252C3C);
  // Engine block at the stern, behind the hull.
  cairo_new_path(cr);
  const double block[] = {6, 52, 30, 48, 30, 96, 6, 92};
  P::Poly(cr, block, 4);
  cairo_path_t* p = cairo_copy_path(cr);
  P::Stroke(cr, kInk, 2.5);
  cairo_append_path(cr, p);
  P::FillVertical(cr, 48, 96, hullHi, hull, hullLo);
  cairo_new_path(cr);
  cairo_path_destroy(p);
  for (double y : {58.0, 72.0, 86.0}) {
    P::Ellipse(cr, 6, y, 3, 5);
    P::SetColour(cr, Hex(0x141A26));
    cairo_fill(cr);
    P::Glow(cr, 5, y, 8, kCyan, 0.8);
  }
  // The hull: a long wedge with a flat deck, a keel that rises to the bow.
  const double hullPts[] = {22, 44, 150, 40, 186, 52, 200, 66, 188, 80, 150, 98, 40, 104, 22, 96};
  P::Poly(cr, hullPts, 8);
  p = cairo_copy_path(cr);
  P::Stroke(cr, kInk, 2.5);
  cairo_append_path(cr, p);
  P::FillVertical(cr, 40, 104, hullHi, hull, hullLo);
  cairo_new_path(cr);
  // Bridge tower on the deck, forward of amidships.
  const double tower[] = {104, 42, 112, 20, 146, 18, 156, 41};
  P::Poly(cr, tower, 4);
  cairo_path_t* t = cairo_copy_path(cr);
  P::Stroke(cr, kInk, 2.2);
  cairo_append_path(cr, t);
  P::FillVertical(cr, 18, 42, hullHi, hull, hullLo);
  cairo_new_path(cr);
  cairo_path_destroy(t);
  Line(cr, 128, 18, 128, 6, Hex(0xB0BCD0), 1.2);
  P::Light(cr, 128, 6, 1.4, Hex(0xFF5030));
  // Bridge windows.
  for (double x = 116; x < 148; x += 6) {
    cairo_rectangle(cr, x, 24, 3.5, 3);
  }
  P::SetColour(cr, Hex(0xFFE6A0));
  cairo_fill(cr);
  // Panel lines, the deck edge and a darker belly band.
  Line(cr, 26, 58, 190, 58, Hex(0xD8E2F0), 1, 0.55);
  Line(cr, 30, 84, 176, 84, hullLo, 1.2, 0.8);
  for (double x : {52.0, 84.0, 116.0, 148.0}) Line(cr, x, 44, x - 2, 100, hullLo, 1, 0.5);
  // Hangar opening and the bow's sensor stripe.
  cairo_rectangle(cr, 60, 64, 40, 12);
  P::SetColour(cr, Hex(0x10141E));
  cairo_fill(cr);
  for (double x = 63; x < 98; x += 7) P::Light(cr, x, 70, 1.0, kAmber);
  Line(cr, 176, 60, 196, 66, kCyan, 1.6, 0.9);
  // Running lights along the hull.
  for (double x = 34; x < 180; x += 18) P::Light(cr, x, 92, 1.0, kAmber);
  cairo_path_destroy(p);
  cairo_restore(cr);
}

void MothershipWake(art::Canvas& c) {
  const SheetRect& r = hudcells::kMothershipWake;
  const double cy = (r.top + r.bottom) / 2.0;
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      const double along = (x + 0.5 - r.left) / r.Width();  // 0 far tail .. 1 at the nozzles
      const double dy = (y + 0.5 - cy) / (3 + 9 * along);
      const double a = std::exp(-dy * dy) * std::pow(along, 1.6) * (1 - std::clamp((along - 0.97) / 0.03, 0.0, 1.0));
      const art::Rgba k = art::Mix(kCyan, Hex(0xFFFFFF), static_cast<float>(std::exp(-dy * dy * 4) * along));
      if (a > 0.004) c.Set(x, y, {k.r, k.g, k.b, static_cast<float>(a)});
    }
  }
}

}  // namespace

void PaintGauge(art::Canvas& c) {
  cairo_t* cr = c.Cr();
  ShieldFrame(cr);
  GaugeTrack(cr);
  GaugeFill(c);
  GaugeGlow(c);
  Captions(cr);
  MissileLamps(cr);
  Plates(cr);
  MothershipDamagedSign(cr);
  WarningGauge(cr);
  KeySymbols(cr);
  Brackets(cr);
  DangerSign(cr);
  TitlePieces(cr);
  GuideArrow(cr);
  EnemyLockRing(cr);
  Mothership(cr);
  MothershipWake(c);
}

bool DrawGauge(const std::string& outPath) {
  art::Canvas c(hudcells::kGaugeSheetSize, hudcells::kGaugeSheetSize);
  PaintGauge(c);
  return c.SaveBmp32(outPath);
}

}  // namespace vlart
