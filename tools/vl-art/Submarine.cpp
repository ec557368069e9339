// "submarine.bmp" (256 x 256, 32-bit): the submarine of the scene after episode 2, side on and
// facing left, wet and lit by the dawn, in (0, 0)-(256, 128); the rest is transparent.
#include <cmath>

#include "Art.h"
#include "Paint.h"
#include "Textures.h"

namespace vlart {

bool DrawSubmarine(const std::string& outPath) {
  using art::Hex;
  namespace P = paint;
  art::Canvas c(256, 256);
  cairo_t* cr = c.Cr();
  // The hull: a long rounded body, the bow to the left.
  cairo_move_to(cr, 12, 84);
  cairo_curve_to(cr, 14, 66, 40, 60, 70, 60);
  cairo_line_to(cr, 210, 62);
  cairo_curve_to(cr, 236, 64, 250, 74, 252, 82);
  cairo_curve_to(cr, 240, 96, 210, 100, 180, 100);
  cairo_line_to(cr, 60, 100);
  cairo_curve_to(cr, 30, 100, 12, 94, 12, 84);
  cairo_close_path(cr);
  P::FillVertical(cr, 60, 100, Hex(0x8A8498), Hex(0x3A3A4E), Hex(0x14141E));
  cairo_new_path(cr);
  // The sail with its planes.
  const double sail[] = {96, 62, 104, 34, 138, 32, 150, 62};
  P::Poly(cr, sail, 4);
  P::FillVertical(cr, 32, 62, Hex(0x9A94A8), Hex(0x44445A), Hex(0x1C1C28));
  cairo_new_path(cr);
  const double plane[] = {90, 44, 104, 42, 104, 46, 92, 47};
  P::Poly(cr, plane, 4);
  P::SetColour(cr, Hex(0x2A2A3A));
  cairo_fill(cr);
  cairo_rectangle(cr, 120, 18, 3, 16);  // the periscope
  P::SetColour(cr, Hex(0x2A2A3A));
  cairo_fill(cr);
  // The rudder at the stern.
  const double rudder[] = {236, 70, 250, 52, 254, 54, 250, 78};
  P::Poly(cr, rudder, 4);
  P::SetColour(cr, Hex(0x24242E));
  cairo_fill(cr);
  // Dawn light along the wet back, a few running lights and the waterline foam.
  cairo_move_to(cr, 40, 62.5);
  cairo_line_to(cr, 220, 63.5);
  P::Stroke(cr, Hex(0xFFC8A0), 1.5, 0.8);
  cairo_move_to(cr, 104, 35);
  cairo_line_to(cr, 137, 33);
  P::Stroke(cr, Hex(0xFFD0B0), 1.2, 0.7);
  for (int i = 0; i < 5; ++i) P::Light(cr, 60 + 30 * i, 80, 2.5, Hex(0xFFB060));
  art::Scatter s(17);
  for (int i = 0; i < 90; ++i) {
    const double x = 8 + s.Next() * 244, y = 98 + s.Next() * 12;
    P::Ellipse(cr, x, y, 2 + 5 * s.Next(), 1 + 1.5 * s.Next());
    P::SetColour(cr, Hex(0xE8F0FF), 0.35 + 0.5 * s.Next());
    cairo_fill(cr);
  }
  return c.SaveBmp32(outPath);
}

}  // namespace vlart
