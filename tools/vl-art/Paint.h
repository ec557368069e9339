#pragma once
// Small vector helpers shared by the ship and shot painters: tapered capsules, armour fills,
// glows, and pixel passes over cairo image surfaces.
#include <cairo.h>

#include "Art.h"

namespace vlart::paint {

// A capsule from (x0, y0) with radius r0 to (x1, y1) with radius r1, as a closed path.
void Capsule(cairo_t* cr, double x0, double y0, double x1, double y1, double r0, double r1);
// A closed polygon path from n points (x, y pairs).
void Poly(cairo_t* cr, const double* xy, int n);
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);

void SetColour(cairo_t* cr, const art::Rgba& c, double alphaScale = 1.0);
// Fills the current path with a vertical gradient top..bottom (hi, base, shade) and keeps it.
void FillVertical(cairo_t* cr, double top, double bottom, const art::Rgba& hi, const art::Rgba& base,
                  const art::Rgba& shade);
// Strokes the current path (and clears it).
void Stroke(cairo_t* cr, const art::Rgba& c, double width, double alpha = 1.0);
// A round light: soft glow of radius r in colour c with a white-hot centre.
void Light(cairo_t* cr, double x, double y, double r, const art::Rgba& c);
// A soft radial glow from centre alpha a0 to 0 at radius r.
void Glow(cairo_t* cr, double x, double y, double r, const art::Rgba& c, double a0);

// Multiplies the colour (not the alpha) of every pixel of the rectangle by k.
// A soft blue-white ellipse of radii (rx, ry) centred on the current origin: white at the
// centre, cyan at `mid` of the radius, fading to transparent blue; `a` scales the opacity.
void BlueEllipseGlow(cairo_t* cr, double rx, double ry, double a, double mid, double midAlpha);

void Darken(cairo_surface_t* s, int x, int y, int w, int h, double k);
// Turns straight colour into premultiplied colour in the rectangle, for sprites drawn with
// the premultiplied blend (source one, destination inverse source alpha).
void Premultiply(art::Canvas& c, int x, int y, int w, int h);

}  // namespace vlart::paint
