/*
 * Small cairo helpers shared by the texture painters. Capsule, Poly and Ellipse only add
 * sub-paths, so callers can combine shapes before filling them. SetColour, FillVertical and Stroke
 * then paint the current path; FillVertical keeps the path for a following stroke, while Stroke
 * consumes it. Glow, Light and BlueEllipseGlow draw complete radial lights. Darken and Premultiply
 * edit pixel data directly instead of going through paths.
 */
#include "Paint.h"

#include <algorithm>
#include <cmath>

namespace vlart::paint {

// Outline of two circles joined by their outer tangents. phi tilts the tangent points to allow for
// unequal radii; with r0 == r1, phi is 0 and the shape is two half circles. The distance is
// floored so that coincident centres do not divide by zero. The asin input is clamped so that a
// circle that swallows the other still yields a path.
void Capsule(cairo_t* cr, double x0, double y0, double x1, double y1, double r0, double r1) {
  const double dx = x1 - x0, dy = y1 - y0;
  const double d = std::max(std::hypot(dx, dy), 1e-6);
  const double dir = std::atan2(dy, dx);
  const double phi = std::asin(std::clamp((r0 - r1) / d, -0.99, 0.99));
  const double side = M_PI / 2 + phi;
  cairo_new_sub_path(cr);
  cairo_arc(cr, x1, y1, r1, dir - side, dir + side);
  cairo_arc(cr, x0, y0, r0, dir + side, dir - side + 2 * M_PI);
  cairo_close_path(cr);
}

// xy holds n points as 2n doubles, x then y.
void Poly(cairo_t* cr, const double* xy, int n) {
  cairo_new_sub_path(cr);
  cairo_move_to(cr, xy[0], xy[1]);
  for (int i = 1; i < n; ++i) cairo_line_to(cr, xy[2 * i], xy[2 * i + 1]);
  cairo_close_path(cr);
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // cairo keeps path points in device space, so the ellipse stays stretched after restore drops
  // the transform.
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
}

void SetColour(cairo_t* cr, const art::Rgba& c, double alphaScale) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * alphaScale);
}

void FillVertical(cairo_t* cr, double top, double bottom, const art::Rgba& hi, const art::Rgba& base,
                  const art::Rgba& shade) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, bottom);
  cairo_pattern_add_color_stop_rgba(p, 0.0, hi.r, hi.g, hi.b, hi.a);
  cairo_pattern_add_color_stop_rgba(p, 0.45, base.r, base.g, base.b, base.a);
  cairo_pattern_add_color_stop_rgba(p, 1.0, shade.r, shade.g, shade.b, shade.a);
  cairo_set_source(cr, p);
  // fill_preserve leaves the path in place so the caller can stroke the same outline.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
}

void Stroke(cairo_t* cr, const art::Rgba& c, double width, double alpha) {
  SetColour(cr, c, alpha);
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

// Alpha falls from a0 at the centre to 35% of a0 at half radius and to zero at the rim. Any
// pending path is discarded first.
void Glow(cairo_t* cr, double x, double y, double r, const art::Rgba& c, double a0) {
  cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
  cairo_pattern_add_color_stop_rgba(p, 0.0, c.r, c.g, c.b, a0);
  cairo_pattern_add_color_stop_rgba(p, 0.5, c.r, c.g, c.b, a0 * 0.35);
  cairo_pattern_add_color_stop_rgba(p, 1.0, c.r, c.g, c.b, 0);
  cairo_set_source(cr, p);
  cairo_new_path(cr);
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// Draws a halo 2.2 times the radius at 0.55 alpha, then the solid disc, then a near-white core at
// 45% of the radius.
void Light(cairo_t* cr, double x, double y, double r, const art::Rgba& c) {
  Glow(cr, x, y, r * 2.2, c, 0.55);
  cairo_new_path(cr);
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
  SetColour(cr, c);
  cairo_fill(cr);
  cairo_arc(cr, x, y, r * 0.45, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
  cairo_fill(cr);
}

// Scales the colour bytes of each 32-bit pixel by k and leaves alpha alone, on the rectangle
// clipped to the surface bounds. With k = 0.5, a channel of 200 becomes 100. mark_dirty tells
// cairo the pixels changed outside its drawing calls.
void Darken(cairo_surface_t* s, int x, int y, int w, int h, double k) {
  cairo_surface_flush(s);
  uint8_t* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  const int sw = cairo_image_surface_get_width(s), sh = cairo_image_surface_get_height(s);
  for (int j = std::max(0, y); j < std::min(sh, y + h); ++j) {
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(j) * stride);
    for (int i = std::max(0, x); i < std::min(sw, x + w); ++i) {
      const uint32_t p = row[i];
      auto ch = [&](int shift) {
        return static_cast<uint32_t>(std::lround(((p >> shift) & 0xFF) * k)) << shift;
      };
      row[i] = (p & 0xFF000000u) | ch(16) | ch(8) | ch(0);
    }
  }
  cairo_surface_mark_dirty(s);
}

// Multiplies colour by alpha in place, for example (1, 0.5, 0, 0.5) becomes (0.5, 0.25, 0, 0.5).
void Premultiply(art::Canvas& c, int x, int y, int w, int h) {
  for (int j = y; j < y + h; ++j) {
    for (int i = x; i < x + w; ++i) {
      const art::Rgba p = c.Get(i, j);
      c.Set(i, j, {p.r * p.a, p.g * p.a, p.b * p.a, p.a});
    }
  }
}

// Draws a unit disc scaled to rx by ry around the current origin, so the caller translates first.
// The colour runs from white at the centre, through light blue at stop mid, to transparent blue at
// the rim.
void BlueEllipseGlow(cairo_t* cr, double rx, double ry, double a, double mid, double midAlpha) {
  cairo_save(cr);
  cairo_scale(cr, rx, ry);
  cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, a);
  cairo_pattern_add_color_stop_rgba(g, mid, 0.45, 0.9, 1, a * midAlpha);
  cairo_pattern_add_color_stop_rgba(g, 1, 0.1, 0.4, 1, 0);
  cairo_set_source(cr, g);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_restore(cr);
}

}  // namespace vlart::paint
