// The shot cells of the shared effect sheets. Player shots are cyan and blue; enemy fire has a
// white core and a saturated magenta, orange or red rim so it reads on every background. The
// other cells of "Effects1.bmp" are the explosion painter's.
#include <algorithm>
#include <cmath>
#include <utility>

#include "Art.h"
#include "Paint.h"
#include "Textures.h"
#include "player/ShipRig.h"

namespace vlart {
namespace {

using art::Hex;
using art::Rgba;
using shiprig::Rect;
namespace P = paint;

const Rgba kMagenta = Hex(0xFF2AD0);
const Rgba kOrange = Hex(0xFF8A1A);
const Rgba kRed = Hex(0xFF2A2A);

// A radial bullet in an ellipse of half-sizes (rx, ry) centred in the cell: soft outer glow,
// saturated rim, white core.
void Bullet(cairo_t* cr, const Rect& r, double rx, double ry, const Rgba& rim) {
  cairo_save(cr);
  cairo_rectangle(cr, r.x, r.y, r.w, r.h);
  cairo_clip(cr);
  cairo_translate(cr, r.x + r.w / 2.0, r.y + r.h / 2.0);
  cairo_scale(cr, rx, ry);
  cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgba(g, 0.00, 1, 1, 1, 1);
  cairo_pattern_add_color_stop_rgba(g, 0.38, 1, 1, 1, 1);
  cairo_pattern_add_color_stop_rgba(g, 0.50, rim.r * 0.5 + 0.5, rim.g * 0.5 + 0.5, rim.b * 0.5 + 0.5, 1);
  cairo_pattern_add_color_stop_rgba(g, 0.62, rim.r, rim.g, rim.b, 1);
  cairo_pattern_add_color_stop_rgba(g, 0.78, rim.r, rim.g, rim.b, 0.55);
  cairo_pattern_add_color_stop_rgba(g, 1.00, rim.r, rim.g, rim.b, 0);
  cairo_set_source(cr, g);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_restore(cr);
}

// A dark soft edge just outside a bullet of half-sizes (rx, ry), so that a rim close to the
// background's own colour (a magenta bullet on a sunset sky) still stands out.
void DarkEdge(cairo_t* cr, const Rect& r, double rx, double ry) {
  cairo_save(cr);
  cairo_rectangle(cr, r.x, r.y, r.w, r.h);
  cairo_clip(cr);
  cairo_translate(cr, r.x + r.w / 2.0, r.y + r.h / 2.0);
  cairo_scale(cr, rx, ry);
  cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgba(g, 0.00, 0.12, 0.0, 0.10, 0.0);
  cairo_pattern_add_color_stop_rgba(g, 0.70, 0.12, 0.0, 0.10, 0.0);
  cairo_pattern_add_color_stop_rgba(g, 0.86, 0.12, 0.0, 0.10, 0.75);
  cairo_pattern_add_color_stop_rgba(g, 1.00, 0.12, 0.0, 0.10, 0.0);
  cairo_set_source(cr, g);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_restore(cr);
}

// A band across the cell that tiles along x: white core line, coloured rim, soft edges.
void Band(cairo_t* cr, const Rect& r, double half, const Rgba& rim) {
  const double cy = r.y + r.h / 2.0;
  cairo_pattern_t* g = cairo_pattern_create_linear(0, cy - half, 0, cy + half);
  const double stops[][2] = {{0.0, 0}, {0.22, 0.6}, {0.36, 1}, {0.44, 2}, {0.56, 2}, {0.64, 1}, {0.78, 0.6}, {1.0, 0}};
  for (const auto& s : stops) {
    if (s[1] >= 2) {
      cairo_pattern_add_color_stop_rgba(g, s[0], 1, 1, 1, 1);
    } else {
      cairo_pattern_add_color_stop_rgba(g, s[0], rim.r, rim.g, rim.b, s[1]);
    }
  }
  cairo_set_source(cr, g);
  cairo_rectangle(cr, r.x, cy - half, r.w, 2 * half);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

void HomingCore(cairo_t* cr, const Rect& r, const Rgba& rim) {
  Bullet(cr, r, 11, 11, rim);
  const double cx = r.x + r.w / 2.0, cy = r.y + r.h / 2.0;
  for (int i = 0; i < 8; ++i) {
    const double a = i * M_PI / 4;
    cairo_move_to(cr, cx + std::cos(a) * 9, cy + std::sin(a) * 9);
    cairo_line_to(cr, cx + std::cos(a) * 15, cy + std::sin(a) * 15);
    P::Stroke(cr, rim, 1.6, 0.9);
  }
}

// A player shot: a streak drawn for the premultiplied blend (one, inverse source alpha) at the
// shot's low opacity, so its colour adds in full while the sky behind is only dimmed a little.
// Along x the tail fades in and the head is round (the cell is stretched 7x along x and 0.8x
// across); across y a white-cyan core, a cyan body and a blue rim, and outside the rim a dark
// fringe that dims bright clouds behind the streak so it still reads there.
void Streak(art::Canvas& c, const Rect& r, const Rgba& core, const Rgba& body, const Rgba& rim, double bright) {
  for (int y = r.y; y < r.y + r.h; ++y) {
    for (int x = r.x; x < r.x + r.w; ++x) {
      // Texel centre relative to the cell centre, in texels.
      const double u = x + 0.5 - (r.x + r.w / 2.0), v = std::abs(y + 0.5 - (r.y + r.h / 2.0));
      const double tail = std::clamp((u + 7.5) / 9.5, 0.0, 1.0);
      const double head = std::clamp((7.2 - u) / 1.6, 0.0, 1.0);
      const double along = tail * tail * (3 - 2 * tail) * head;
      Rgba k;
      double a;
      if (v < 1.4) {
        k = core;
        a = 1.0;
      } else if (v < 3.2) {
        k = art::Mix(core, body, static_cast<float>((v - 1.4) / 1.8));
        a = 1.0;
      } else if (v < 5.2) {
        k = art::Mix(body, rim, static_cast<float>((v - 3.2) / 2.0));
        a = 1.0;
      } else {
        // The dark fringe: little colour, full cover, gone by the cell's edge.
        const double t = std::clamp((v - 5.2) / 2.2, 0.0, 1.0);
        k = art::Mix(rim, Hex(0x06102A), static_cast<float>(std::min(1.0, t * 2)));
        a = 1.0 - t;
      }
      a *= along;
      if (x == r.x || x == r.x + r.w - 1 || y == r.y || y == r.y + r.h - 1) a = 0;  // no bleed into neighbours
      const double m = a * bright;
      c.Set(x, y, {static_cast<float>(k.r * m), static_cast<float>(k.g * m), static_cast<float>(k.b * m),
                   static_cast<float>(a)});
    }
  }
}

}  // namespace

void PaintEffects1Shots(art::Canvas& c) {
  // The rifle shot: cyan on blue. The harmless look-alike (the ally's distant fire) is the same
  // streak in deeper blue and a little dimmer.
  // No red in the body and little in the core: added to a pink or violet sky, a white core
  // would read as white or lilac, a cyan one stays cyan.
  Streak(c, shotcells::kShot, Hex(0x70FFFF), Hex(0x00D8FF), Hex(0x0058FF), 1.0);
  Streak(c, shotcells::kShotLookAlike, Hex(0x60C8FF), Hex(0x0890FF), Hex(0x0830E0), 0.8);
  // The solid white cell every fade, flash and bar is cut from.
  cairo_t* cr = c.Cr();
  cairo_set_source_rgba(cr, 1, 1, 1, 1);
  cairo_rectangle(cr, 16, 0, 16, 16);
  cairo_fill(cr);
}

bool DrawEffects10(const std::string& outPath) {
  using namespace shotcells;
  art::Canvas c(256, 256);
  cairo_t* cr = c.Cr();
  // Bullets drawn with alpha blending get a dark soft edge; the same cells drawn additively
  // (glows) simply lose it.
  for (const auto& [cell, rim] : {std::pair{kRoundMagenta, kMagenta}, std::pair{kRoundOrange, kOrange},
                                  std::pair{kRoundRed, kRed}}) {
    DarkEdge(cr, cell, 15, 15);
    Bullet(cr, cell, 12.5, 12.5, rim);
  }
  DarkEdge(cr, kLongMagenta, 31.5, 11);
  Bullet(cr, kLongMagenta, 29, 8.5, kMagenta);
  DarkEdge(cr, kLongOrange, 31.5, 11);
  Bullet(cr, kLongOrange, 29, 8.5, kOrange);
  Bullet(cr, kSmallMagenta, 7, 7, kMagenta);
  Bullet(cr, kSmallOrange, 7, 7, kOrange);
  Bullet(cr, kSmallRed, 7, 7, kRed);
  Bullet(cr, kBigMagenta, 30, 30, kMagenta);
  Bullet(cr, kBigOrange, 30, 30, kOrange);
  Band(cr, kBeamSegment, 15, kMagenta);
  Band(cr, kLaser, 7.5, kRed);
  HomingCore(cr, kHomingCore, kOrange);
  Bullet(cr, kBeamHead, 15, 15, kMagenta);
  // The general bullet's body sits at x 36..52, y 10..22 of its cell and is drawn 3x tall.
  for (const auto& [cell, rim] : {std::pair{kShotMagenta, kMagenta}, std::pair{kShotOrange, kOrange},
                                  std::pair{kShotRed, kRed}}) {
    const Rect body{static_cast<int16_t>(cell.x + 34), static_cast<int16_t>(cell.y + 7), 20, 18};
    DarkEdge(cr, body, 10.0, 9.0);
    Bullet(cr, body, 8.5, 6.5, rim);
  }
  return c.SaveBmp32(outPath);
}

}  // namespace vlart
