// "Effects9.bmp": the menu-item pieces, the cloud puff the parallax cloud layers are drawn from,
// and the effect cells (billows here; lights, water, streaks and fragments with the glows).
#include <cmath>

#include "Art.h"
#include "Paint.h"
#include "Textures.h"

namespace vlart {
namespace {

// A soft cumulus puff filling the cell (x, y, w, h): a few overlapping round lobes, bright on
// top, a little grey underneath, fading to nothing at the cell's edge so that stretched and
// turned copies never show a border.
void CloudPuff(cairo_t* cr, double x, double y, double w, double h) {
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  const double cx = x + w / 2.0, cy = y + h / 2.0, r = w / 2.0;
  struct Lobe {
    double dx, dy, r, a;
  };
  const Lobe lobes[] = {{0.0, 0.08, 0.62, 0.85}, {-0.32, 0.16, 0.42, 0.7}, {0.34, 0.14, 0.44, 0.7},
                        {-0.12, -0.18, 0.42, 0.8}, {0.18, -0.12, 0.38, 0.75}};
  for (const Lobe& l : lobes) {
    const double lx = cx + l.dx * r, ly = cy + l.dy * r, lr = l.r * r;
    cairo_pattern_t* g = cairo_pattern_create_radial(lx, ly - lr * 0.3, 0, lx, ly, lr);
    cairo_pattern_add_color_stop_rgba(g, 0.0, 1.0, 1.0, 1.0, l.a);
    cairo_pattern_add_color_stop_rgba(g, 0.55, 0.93, 0.93, 0.96, l.a * 0.7);
    cairo_pattern_add_color_stop_rgba(g, 1.0, 0.80, 0.80, 0.86, 0.0);
    cairo_set_source(cr, g);
    cairo_arc(cr, lx, ly, lr, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }
  cairo_restore(cr);
}

}  // namespace

void PaintEffects9(art::Canvas& c) {
  PaintMenuPieces(c);
  CloudPuff(c.Cr(), 33, 129, 31, 31);
  PaintBillowCells(c);
  PaintEffects9Cells(c);
}

bool DrawEffects9(const std::string& outPath) {
  art::Canvas c(256, 256);
  PaintEffects9(c);
  return c.SaveBmp32(outPath);
}

}  // namespace vlart
