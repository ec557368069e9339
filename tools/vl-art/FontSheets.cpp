// "font.bmp" and "font_gothic.bmp": every glyph cell of the text objects, cut from the B612
// faces. Standard and bright glyphs are white (the game tints them red and white) with a dark
// rim so they read over a bright sunset; the orange glyphs are drawn additively with a grey
// copy behind, so their soft halo doubles as a dark backing; the large digits are white with a
// heavy rim. Nothing is drawn outside a cell's rectangle, and the first column of each standard
// cell (which the game never samples) stays clear.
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
using fonts::Face;
using fonts::Look;
using hudcells::SheetRect;

const art::Rgba kInk = Hex(0x0A1020);

void Clip(cairo_t* cr, const SheetRect& r) {
  cairo_rectangle(cr, r.left, r.top, r.Width(), r.Height());
  cairo_clip(cr);
}

// One glyph centred in `cell` on `baseline`, clipped to the cell.
void Glyph(cairo_t* cr, const SheetRect& cell, const std::string& text, Face f, double size, double xScale,
           double cx, double baseline, const Look& look) {
  if (text == " ") return;
  // Wide glyphs (m, w, %) are squeezed until they and their rim fit the cell.
  const double room = cell.Width() - 1 - 2 * (look.outlineWidth + 0.5 * look.glowWidth);
  const double wide = fonts::Measure(cr, text, f, size, xScale).Width();
  if (wide > room) xScale *= room / wide;
  cairo_save(cr);
  Clip(cr, cell);
  const fonts::Ink ink = fonts::CentredPath(cr, text, f, size, xScale, cx, baseline);
  fonts::DrawLook(cr, ink, look);
  cairo_restore(cr);
}

Look StandardLook() {
  Look l;
  l.top = Hex(0xFFFFFF);
  l.bottom = Hex(0xE4E8F0);
  l.outline = kInk;
  l.outlineWidth = 1.15;
  l.glow = Hex(0x0A1020, 0.55);
  l.glowWidth = 1.0;
  return l;
}

Look BrightLook() {
  Look l;
  l.top = Hex(0xFFFFFF);
  l.bottom = Hex(0xD8DEEA);
  l.outline = kInk;
  l.outlineWidth = 1.4;
  l.glow = Hex(0x0A1020, 0.55);
  l.glowWidth = 2.2;
  return l;
}

Look OrangeLook() {
  Look l;
  l.top = Hex(0xFFE6A0);
  l.bottom = Hex(0xFF8C1E);
  l.glow = Hex(0xFF6A10, 0.5);
  l.glowWidth = 2.6;
  return l;
}

Look LargeLook() {
  Look l;
  l.top = Hex(0xFFFFFF);
  l.bottom = Hex(0xC9D2E2);
  l.outline = kInk;
  l.outlineWidth = 2.6;
  l.glow = Hex(0x0A1020, 0.5);
  l.glowWidth = 3.0;
  return l;
}

std::string Char(const char* table, int i) { return std::string(1, table[i]); }

// Orange glyphs stay within 12 texels for digits (the clock sets them 14 apart) and about 17
// for letters (text advances by 18).
constexpr double kOrangeSize = 19, kOrangeScale = 0.84, kOrangeBaseline = 22.5;

void OrangeText(cairo_t* cr, const SheetRect& cell, const std::string& text, double size, double cx) {
  Glyph(cr, cell, text, Face::Bold, size, kOrangeScale, cx, cell.top + kOrangeBaseline, OrangeLook());
}

// A multiplication sign of two rounded bars, half-size h, centred on (cx, cy).
void TimesSign(cairo_t* cr, double cx, double cy, double h, double thick) {
  for (int s : {1, -1}) {
    cairo_move_to(cr, cx - h, cy - s * h);
    cairo_line_to(cr, cx + h, cy + s * h);
  }
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  const Look l = LargeLook();
  for (const auto& [w, c] : {std::pair{thick + 2 * (l.outlineWidth + l.glowWidth), art::Hex(0x0A1020, 0.3)},
                             std::pair{thick + 2 * l.outlineWidth, kInk}, std::pair{thick, art::Hex(0xF4F6FA)}}) {
    cairo_path_t* p = cairo_copy_path(cr);
    paint::Stroke(cr, c, w);
    cairo_append_path(cr, p);
    cairo_path_destroy(p);
  }
  cairo_new_path(cr);
}

}  // namespace

void PaintFont(art::Canvas& c) {
  cairo_t* cr = c.Cr();
  for (int i = 0; i < 48; ++i) {
    const SheetRect r = hudcells::StandardGlyph(i);
    Glyph(cr, r, Char(hudcells::kStandardChars, i), Face::Bold, 24, 0.72, r.left + 7.5, r.top + 24,
          StandardLook());
  }
}

void PaintFontGothic(art::Canvas& c) {
  cairo_t* cr = c.Cr();
  // Large digits: centred in their 80 x 64 cells, one texel clear at the top-left for the
  // countdown's reading of the same cells.
  for (int d = 0; d < 10; ++d) {
    const SheetRect r = hudcells::CountdownDigit(d);
    Glyph(cr, r, std::to_string(d), Face::Bold, 64, 0.84, r.left + 39.5, r.top + 54, LargeLook());
  }
  cairo_save(cr);
  Clip(cr, hudcells::kMultiplySign);
  TimesSign(cr, 424.5, 33, 12, 7);
  cairo_restore(cr);
  {
    const SheetRect& r = hudcells::kHitCountLabel;
    Glyph(cr, r, "hits", Face::Bold, 30, 0.9, (r.left + r.right) / 2.0, r.top + 38, LargeLook());
  }
  for (int k = 0; k < 4; ++k) {
    const SheetRect r = hudcells::OrdinalSuffix(k);
    cairo_save(cr);
    Clip(cr, r);
    const fonts::Ink ink =
        fonts::LeftPath(cr, hudcells::kOrdinalSuffixText[k], Face::Bold, 34, 0.86, r.left + 12, r.top + 40);
    fonts::DrawLook(cr, ink, LargeLook());
    cairo_restore(cr);
  }
  for (int i = 0; i < 48; ++i) {
    const SheetRect r = hudcells::BrightGlyph(i);
    Glyph(cr, r, Char(hudcells::kStandardChars, i), Face::Bold, 21.5, 0.8, r.left + 16, r.top + 23, BrightLook());
  }
  for (int i = 0; i < hudcells::kOrangeCount; ++i) {
    const SheetRect r = hudcells::OrangeGlyph(i);
    OrangeText(cr, r, Char(hudcells::kOrangeChars, i), kOrangeSize, r.left + 15.5);
  }
  // Counter frame 10 is the clock's separator; frame 11 stays blank.
  {
    const SheetRect r = hudcells::CounterFrame(hudcells::kCounterSeparator);
    OrangeText(cr, r, ".", kOrangeSize, r.left + 15.5);
  }
  OrangeText(cr, hudcells::kFrameRateCaption, "fps", 16, hudcells::kFrameRateCaption.left + 19);
  OrangeText(cr, hudcells::kTimeCaption, "time", 16, (hudcells::kTimeCaption.left + hudcells::kTimeCaption.right) / 2.0);
}

bool DrawFont(const std::string& outPath) {
  art::Canvas c(hudcells::kFontSheetWidth, hudcells::kFontSheetHeight);
  PaintFont(c);
  return c.SaveBmp32(outPath);
}

bool DrawFontGothic(const std::string& outPath) {
  art::Canvas c(hudcells::kGothicSheetSize, hudcells::kGothicSheetSize);
  PaintFontGothic(c);
  return c.SaveBmp32(outPath);
}

}  // namespace vlart
