/*
 * Loads the B612 faces as cairo font faces, falling back to DejaVu, and caches each one. It places
 * glyph outlines on the current cairo path by their ink box rather than by pen origin. Measure
 * reads the box, LeftPath shifts the pen so the ink starts at x, and CentredPath derives x from
 * the width. DrawLook then consumes that path in layers: glow, then outline, then gradient fill.
 */
#include "Fonts.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>
#include <map>
#include <stdexcept>

namespace vlart::fonts {
namespace {

struct FaceFiles {
  const char* b612;
  const char* dejavu;
};

// The trailing return covers any value outside the enum's cases.
FaceFiles Files(Face f) {
  switch (f) {
    case Face::Regular: return {"B612-Regular.otf", "DejaVuSans.ttf"};
    case Face::Bold: return {"B612-Bold.otf", "DejaVuSans-Bold.ttf"};
    case Face::BoldItalic: return {"B612-BoldItalic.otf", "DejaVuSans-BoldOblique.ttf"};
    case Face::Mono: return {"B612Mono-Regular.otf", "DejaVuSansMono.ttf"};
    case Face::MonoBold: return {"B612Mono-Bold.otf", "DejaVuSansMono-Bold.ttf"};
  }
  return {"B612-Regular.otf", "DejaVuSans.ttf"};
}

// The font matrix scales x by size*xScale and y by size, so xScale below 1 narrows the glyphs.
// Hinting is off so outlines and extents are not snapped to the pixel grid.
void SetFont(cairo_t* cr, Face f, double size, double xScale) {
  cairo_set_font_face(cr, Get(f));
  cairo_matrix_t m;
  cairo_matrix_init_scale(&m, size * xScale, size);
  cairo_set_font_matrix(cr, &m);
  cairo_font_options_t* opt = cairo_font_options_create();
  cairo_font_options_set_hint_style(opt, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(opt, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, opt);
  cairo_font_options_destroy(opt);
}

}  // namespace

// FreeType starts on the first call, and each face is loaded once and kept in the map. Later calls
// return the same pointer. Throws if FreeType fails or the font file cannot be opened.
cairo_font_face_t* Get(Face f) {
  static FT_Library library = nullptr;
  static std::map<Face, cairo_font_face_t*> faces;
  if (!library && FT_Init_FreeType(&library)) throw std::runtime_error("FreeType did not start");
  auto it = faces.find(f);
  if (it != faces.end()) return it->second;
  const FaceFiles files = Files(f);
  std::string path = std::string("/usr/share/fonts/opentype/b612/") + files.b612;
  // DejaVu is used only when the B612 file is absent; if that file is missing too, FT_New_Face
  // fails and the call throws.
  if (!std::filesystem::exists(path)) path = std::string("/usr/share/fonts/truetype/dejavu/") + files.dejavu;
  FT_Face face;
  if (FT_New_Face(library, path.c_str(), 0, &face)) throw std::runtime_error("cannot load font " + path);
  cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(face, 0);
  faces[f] = cf;
  return cf;
}

Ink Measure(cairo_t* cr, const std::string& text, Face f, double size, double xScale) {
  // Save and restore keep the font settings from leaking into the caller's cairo state.
  cairo_save(cr);
  SetFont(cr, f, size, xScale);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  cairo_restore(cr);
  return {e.x_bearing, e.y_bearing, e.x_bearing + e.width, e.y_bearing + e.height};
}

Ink LeftPath(cairo_t* cr, const std::string& text, Face f, double size, double xScale, double x, double baseline) {
  const Ink m = Measure(cr, text, f, size, xScale);
  // Example: with ink starting 2 px right of the pen (x0 = 2) and x = 10, the pen goes to 8, so
  // the ink begins at 10.
  const double ox = x - m.x0;
  cairo_save(cr);
  SetFont(cr, f, size, xScale);
  cairo_move_to(cr, ox, baseline);
  cairo_text_path(cr, text.c_str());
  cairo_restore(cr);
  return {ox + m.x0, baseline + m.y0, ox + m.x1, baseline + m.y1};
}

Ink CentredPath(cairo_t* cr, const std::string& text, Face f, double size, double xScale, double cx,
                double baseline) {
  const Ink m = Measure(cr, text, f, size, xScale);
  // Example: ink width 20 and cx 50 give a left edge of 40.
  return LeftPath(cr, text, f, size, xScale, cx - m.Width() / 2, baseline);
}

void DrawLook(cairo_t* cr, const Ink& ink, const Look& look) {
  // The path is copied and cleared so that each layer can re-append it.
  cairo_path_t* path = cairo_copy_path(cr);
  cairo_new_path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  if (look.glowWidth > 0 && look.glow.a > 0) {
    // Strokes from wide to narrow, each adding a little: a glow that thickens toward the ink.
    constexpr int kSteps = 6;
    for (int i = kSteps; i >= 1; --i) {
      const double w = look.glowWidth * i / kSteps;
      cairo_append_path(cr, path);
      // Each of the six strokes gets glow.a/6*1.6 opacity (0.55 gives about 0.147). They overlap
      // most near the ink, so the glow thickens there.
      cairo_set_source_rgba(cr, look.glow.r, look.glow.g, look.glow.b, look.glow.a / kSteps * 1.6);
      cairo_set_line_width(cr, 2 * w + 2 * look.outlineWidth);
      cairo_stroke(cr);
    }
  }
  if (look.outlineWidth > 0 && look.outline.a > 0) {
    cairo_append_path(cr, path);
    cairo_set_source_rgba(cr, look.outline.r, look.outline.g, look.outline.b, look.outline.a);
    cairo_set_line_width(cr, 2 * look.outlineWidth);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
  }
  cairo_append_path(cr, path);
  // The gradient spans the ink box, so `top` lands on the glyph's highest ink whatever the
  // baseline.
  cairo_pattern_t* g = cairo_pattern_create_linear(0, ink.y0, 0, ink.y1);
  cairo_pattern_add_color_stop_rgba(g, 0, look.top.r, look.top.g, look.top.b, look.top.a);
  cairo_pattern_add_color_stop_rgba(g, 1, look.bottom.r, look.bottom.g, look.bottom.b, look.bottom.a);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_path_destroy(path);
}

}  // namespace vlart::fonts
