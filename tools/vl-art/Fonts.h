#pragma once
// Type for the text sheets: the B612 cockpit-display faces (DejaVu when B612 is missing), glyph
// outlines as cairo paths placed by their ink, and the layered looks the HUD text needs
// (soft glow, outline, gradient fill).
#include <cairo.h>

#include <string>

#include "Art.h"

namespace vlart::fonts {

enum class Face { Regular, Bold, BoldItalic, Mono, MonoBold };

// The cairo face for `f`, loaded once.
cairo_font_face_t* Get(Face f);

struct Ink {
  double x0, y0, x1, y1;  // the path's ink box in user space
  double Width() const { return x1 - x0; }
  double Height() const { return y1 - y0; }
};

// Appends the outline of `text` (size in pixels, squeezed horizontally by xScale) to the
// current path with its ink centred on cx and its baseline at `baseline`. Returns the ink box.
Ink CentredPath(cairo_t* cr, const std::string& text, Face f, double size, double xScale, double cx,
                double baseline);
// The same with the ink's left edge at x.
Ink LeftPath(cairo_t* cr, const std::string& text, Face f, double size, double xScale, double x, double baseline);
// The ink box `text` would have at the origin.
Ink Measure(cairo_t* cr, const std::string& text, Face f, double size, double xScale);

// A layered look for a glyph path: wide soft glow strokes, an outline stroke, then the fill
// (a vertical gradient from `top` to `bottom` over the ink box).
struct Look {
  art::Rgba top{1, 1, 1, 1}, bottom{1, 1, 1, 1};
  art::Rgba outline{0, 0, 0, 0};
  double outlineWidth = 0;  // per side, pixels
  art::Rgba glow{0, 0, 0, 0};
  double glowWidth = 0;  // per side, pixels; drawn as several strokes fading outwards
};
// Draws the current path with `look` and clears it.
void DrawLook(cairo_t* cr, const Ink& ink, const Look& look);

}  // namespace vlart::fonts
