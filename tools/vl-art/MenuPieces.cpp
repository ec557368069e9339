// The menu-item pieces of "Effects9.bmp": the glass bar (tinted black by the game), the frame,
// glow and line groups, the decorative strip and the small item arrow. Each group is a left
// cap, a middle that the game stretches to the bar's width and a right cap, so the middles are
// uniform along x and meet their caps without a seam.
#include <cmath>

#include "Art.h"
#include "Paint.h"
#include "Textures.h"
#include "hud/HudSheetCells.h"

namespace vlart {
namespace {

using art::Hex;
using hudcells::SheetRect;
namespace P = paint;

const art::Rgba kLine = Hex(0xB8E8FF);

// A rounded bar outline spanning the three pieces [x0, x1] x [y0, y1] with corner radius r.
void RoundBar(cairo_t* cr, double x0, double y0, double x1, double y1, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x1 - r, y0 + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x1 - r, y1 - r, r, 0, M_PI / 2);
  cairo_arc(cr, x0 + r, y1 - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x0 + r, y0 + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void Clip3(cairo_t* cr, const SheetRect (&pieces)[3]) {
  cairo_rectangle(cr, pieces[0].left, pieces[0].top, pieces[2].right - pieces[0].left,
                  pieces[0].bottom - pieces[0].top);
  cairo_clip(cr);
}

}  // namespace

void PaintMenuPieces(art::Canvas& c) {
  cairo_t* cr = c.Cr();
  // Glass bar: a solid rounded bar; its soft alpha ramp at the top and bottom rows gives the
  // tinted-black bar a glassy edge.
  {
    const auto& g = hudcells::kGlassBar;
    cairo_save(cr);
    Clip3(cr, g);
    RoundBar(cr, g[0].left + 1, g[0].top + 2, g[2].right - 1, g[0].bottom - 2, 9);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, g[0].top, 0, g[0].bottom);
    cairo_pattern_add_color_stop_rgba(p, 0.0, 1, 1, 1, 0.55);
    cairo_pattern_add_color_stop_rgba(p, 0.25, 1, 1, 1, 1.0);
    cairo_pattern_add_color_stop_rgba(p, 0.8, 1, 1, 1, 1.0);
    cairo_pattern_add_color_stop_rgba(p, 1.0, 1, 1, 1, 0.7);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
  }
  // Frame group: a hairline frame around the text rows with short ticks at the corners.
  {
    const auto& f = hudcells::kItemFrame;
    cairo_save(cr);
    Clip3(cr, f);
    const double x0 = f[0].left + 1.5, x1 = f[2].right - 1.5, y0 = f[0].top + 1.5, y1 = f[0].top + 34.5;
    RoundBar(cr, x0, y0, x1, y1, 5);
    P::Stroke(cr, kLine, 1, 0.9);
    for (double x : {x0 + 1, x1 - 1}) {
      cairo_move_to(cr, x, y1 + 3);
      cairo_line_to(cr, x, y1 + 8);
    }
    P::Stroke(cr, kLine, 1, 0.6);
    cairo_restore(cr);
  }
  // Glow group (additive, tinted orange, drawn 7 rows higher): soft light along the frame,
  // strongest at the left.
  {
    const auto& g = hudcells::kItemGlow;
    cairo_save(cr);
    Clip3(cr, g);
    const double x0 = g[0].left + 4, x1 = g[2].right - 4, y0 = g[0].top + 9, y1 = g[0].top + 41;
    for (int i = 6; i >= 1; --i) {
      RoundBar(cr, x0, y0, x1, y1, 5);
      P::Stroke(cr, Hex(0xFFFFFF), i * 1.3, 0.13);
    }
    cairo_restore(cr);
  }
  // Line group: a bright top edge with a sheen falling off beneath it.
  {
    const auto& l = hudcells::kItemLine;
    cairo_save(cr);
    Clip3(cr, l);
    const double x0 = l[0].left + 2, x1 = l[2].right - 2, y = l[0].top + 2.5;
    cairo_rectangle(cr, x0, y, x1 - x0, 10);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + 10);
    cairo_pattern_add_color_stop_rgba(p, 0, kLine.r, kLine.g, kLine.b, 0.35);
    cairo_pattern_add_color_stop_rgba(p, 1, kLine.r, kLine.g, kLine.b, 0.0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_move_to(cr, x0, y);
    cairo_line_to(cr, x1, y);
    P::Stroke(cr, Hex(0xFFFFFF), 1.2, 0.95);
    cairo_restore(cr);
  }
  // Decorative strip: a dark band between two hairlines, uniform along x.
  {
    const SheetRect& s = hudcells::kItemStrip;
    cairo_save(cr);
    cairo_rectangle(cr, s.left, s.top, s.Width(), s.Height());
    cairo_clip(cr);
    cairo_rectangle(cr, s.left, s.top + 1, s.Width(), s.Height() - 2);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, s.top, 0, s.bottom);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.09, 0.15, 0.29, 0.8);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.03, 0.04, 0.10, 0.8);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    for (double y : {s.top + 1.5, s.bottom - 1.5}) {
      cairo_move_to(cr, s.left, y);
      cairo_line_to(cr, s.right, y);
    }
    P::Stroke(cr, kLine, 1, 0.8);
    cairo_restore(cr);
  }
  // Item arrow: a small bright wedge pointing right.
  {
    const SheetRect& a = hudcells::kItemArrow;
    cairo_save(cr);
    cairo_rectangle(cr, a.left, a.top, a.Width(), a.Height());
    cairo_clip(cr);
    const double cx = a.left + 8, cy = a.top + 8;
    const double pts[] = {cx + 5.5, cy, cx - 4, cy - 5.5, cx - 2, cy, cx - 4, cy + 5.5};
    P::Poly(cr, pts, 4);
    cairo_path_t* path = cairo_copy_path(cr);
    P::Stroke(cr, Hex(0x0A1020), 2.0, 0.8);
    cairo_append_path(cr, path);
    P::SetColour(cr, Hex(0xE8FAFF));
    cairo_fill(cr);
    cairo_path_destroy(path);
    cairo_restore(cr);
  }
}

}  // namespace vlart
