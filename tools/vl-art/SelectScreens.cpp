// The pictures of the title and the selection screens: "stageselect.bmp" (episode icons,
// carousel column, selection frame, band, medals, arrows), the weapon portraits with their name
// plates "BShot_rifle.bmp" / "BShot_blade.bmp" and their ripple maps, and "Machines.bmp" (the
// title lettering and the menu plates on one sheet).
#include <algorithm>
#include <cmath>
#include <string>

#include "Art.h"
#include "Fonts.h"
#include "Paint.h"
#include "ShipPose.h"
#include "Textures.h"
#include "effects/EffectSheetCells.h"
#include "frontend/SelectSheetCells.h"
#include "player/ShipRig.h"

namespace vlart {
namespace {

using art::Hex;
using art::Rgba;
using fonts::Face;
using hudcells::SheetRect;
namespace P = paint;

const Rgba kLine = Hex(0xB8E8FF);
const Rgba kInk = Hex(0x0A1020);

// Resets the clip before setting it, so each cell's clip replaces the previous one instead of
// narrowing it. Every cell painter calls this first, which keeps its glows and strokes out of the
// neighbouring cells.
void Clip(cairo_t* cr, const SheetRect& r) {
  cairo_reset_clip(cr);
  cairo_rectangle(cr, r.left, r.top, r.Width(), r.Height());
  cairo_clip(cr);
}

void Label(cairo_t* cr, const std::string& text, Face f, double size, double xScale, double cx, double baseline,
           const fonts::Look& look) {
  const fonts::Ink ink = fonts::CentredPath(cr, text, f, size, xScale, cx, baseline);
  fonts::DrawLook(cr, ink, look);
}

// The shared lettering look: a dark kInk outline 1.2 wide and a half-transparent dark glow.
// Callers can override single fields afterwards, as NamePlate does with the glow.
fonts::Look Bright(const Rgba& top, const Rgba& bottom) {
  fonts::Look l;
  l.top = top;
  l.bottom = bottom;
  l.outline = kInk;
  l.outlineWidth = 1.2;
  l.glow = Hex(0x0A1020, 0.55);
  l.glowWidth = 2;
  return l;
}

// Vertical only: the pattern runs from y0 to y1 at a fixed x, so x0 and x1 only bound the filled
// rectangle. The ramp is sampled at nine even stops (0, 1/8 … 1), and cairo blends linearly
// between them. A sharp ramp step, such as icon row 1's jump at 0.55 to 0.56, therefore comes out
// spread over about an eighth of the height.
void Gradient(cairo_t* cr, double x0, double y0, double x1, double y1, const art::Ramp& ramp) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
  for (int i = 0; i <= 8; ++i) {
    const Rgba c = ramp.At(i / 8.0f);
    cairo_pattern_add_color_stop_rgba(g, i / 8.0, c.r, c.g, c.b, c.a);
  }
  cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

// ---- "stageselect.bmp" ----

// The sky of each episode's icon and what stands in it.
void EpisodeIcon(cairo_t* cr, int row) {
  // Rows 0 to 4 are the episodes, each with its own sky. Rows from 5 take their colours from
  // tone[row - 5], so only rows 5 to 7 have a tone.
  const SheetRect r = selectcells::Icon(row);
  Clip(cr, r);
  const double x0 = r.left, y0 = r.top, x1 = r.right, y1 = r.bottom, cx = (x0 + x1) / 2;
  art::Ramp sky;
  switch (row) {
    case 0: sky.Stop(0, Hex(0x1A2A6A)).Stop(0.6f, Hex(0x6A4AA0)).Stop(1, Hex(0xF0A070)); break;  // dusk above the clouds
    case 1: sky.Stop(0, Hex(0x2A3470)).Stop(0.55f, Hex(0xE08A7A)).Stop(0.56f, Hex(0x203A60)).Stop(1, Hex(0x0A1A30)); break;
    case 2: sky.Stop(0, Hex(0x4A2A20)).Stop(0.6f, Hex(0xC06A30)).Stop(1, Hex(0x3A2418)); break;   // burning haze
    case 3: sky.Stop(0, Hex(0x060A1A)).Stop(0.7f, Hex(0x1A2A50)).Stop(1, Hex(0x30405A)); break;   // night wastes
    case 4: sky.Stop(0, Hex(0x6A5030)).Stop(0.5f, Hex(0xC0A070)).Stop(1, Hex(0x5A4024)); break;   // sand storm
    default: {
      const uint32_t tone[3] = {0x1E5A3A, 0x1E3A6A, 0x6A1E2A};
      sky.Stop(0, Hex(tone[row - 5] & 0x7F7F7F)).Stop(1, Hex(tone[row - 5]));
    }
  }
  Gradient(cr, x0, y0, x1, y1, sky);
  P::SetColour(cr, Hex(0xFFFFFF, 0.85));
  if (row == 0) {
    P::Glow(cr, cx + 18, y0 + 30, 14, Hex(0xFFD8A0), 0.9);
    for (int i = 0; i < 3; ++i) {
      // Three flat cloud ellipses along the bottom edge, 22 px apart. Each is filled on its own,
      // because cairo_fill consumes the path.
      P::Ellipse(cr, x0 + 12 + 22 * i, y1 - 8, 16, 5);
      P::SetColour(cr, Hex(0xF0E0F0, 0.8));
      cairo_fill(cr);
    }
  } else if (row == 1) {
    P::Glow(cr, cx, y0 + 26, 12, Hex(0xFFE0B0), 1.0);
    for (int i = 0; i < 4; ++i) {  // the fleet on the horizon
      // Odd ships sit 3 px higher (y0 + 21 instead of y0 + 24), so the fleet does not line up on
      // one row.
      const double x = x0 + 14 + 16 * i, y = y0 + 24 - (i % 2) * 3;
      const double hull[] = {x - 5, y, x + 5, y, x + 3, y + 2, x - 4, y + 2};
      P::Poly(cr, hull, 4);
      P::SetColour(cr, Hex(0x101828));
      cairo_fill(cr);
    }
  } else if (row == 2) {
    for (int i = 0; i < 5; ++i) {  // towers in the haze
      // The heights step by 7 modulo 16. For i = 0..4 this gives 10, 17, 24, 15 and 22 px, so the
      // skyline looks irregular without random numbers.
      const double x = x0 + 6 + 15 * i, h = 10 + (i * 7) % 16;
      cairo_rectangle(cr, x, y1 - h, 8, h);
      P::SetColour(cr, Hex(0x2A1810, 0.9));
      cairo_fill(cr);
    }
  } else if (row == 3) {
    // Fixed seed, so the stars land in the same places on every run. Each star draws three numbers
    // in order: x within 78 px, y within the top 30 px, and its alpha from 0.5 to 1.
    art::Scatter s(77);
    for (int i = 0; i < 20; ++i) {
      cairo_rectangle(cr, x0 + s.Next() * 78, y0 + s.Next() * 30, 1, 1);
      P::SetColour(cr, Hex(0xFFFFFF, 0.5 + 0.5 * s.Next()));
      cairo_fill(cr);
    }
    // Six points: the ridge line plus the two bottom corners, so the filled shape closes along the
    // icon's bottom edge.
    const double ridge[] = {x0, y1, x0 + 20, y1 - 14, x0 + 40, y1 - 6, x0 + 60, y1 - 16, x1, y1 - 4, x1, y1};
    P::Poly(cr, ridge, 6);
    P::SetColour(cr, Hex(0x060810));
    cairo_fill(cr);
  } else if (row == 4) {
    for (int i = 0; i < 6; ++i) {
      cairo_move_to(cr, x0, y0 + 8 + 7 * i);
      // Six haze streaks 7 px apart, each one a curve with the same sag.
      cairo_curve_to(cr, x0 + 25, y0 + 4 + 7 * i, x0 + 50, y0 + 12 + 7 * i, x1, y0 + 6 + 7 * i);
      P::Stroke(cr, Hex(0xFFE8C0), 1.2, 0.35);
    }
  }
  // The number, large, in the corner; Sequence icons carry their difficulty's pips.
  if (row < 5) {
    Label(cr, std::to_string(row + 1), Face::BoldItalic, 30, 1.0, x1 - 14, y1 - 6,
          Bright(Hex(0xFFFFFF), Hex(0xB8D8FF)));
  } else {
    Label(cr, "S", Face::BoldItalic, 30, 1.0, x0 + 18, y1 - 10, Bright(Hex(0xFFFFFF), Hex(0xFFE0A0)));
    for (int p = 0; p <= row - 5; ++p) {
      P::Ellipse(cr, x0 + 42 + 12 * p, y0 + 30, 4, 4);
      P::SetColour(cr, Hex(0xFFD060));
      cairo_fill(cr);
    }
  }
  // A thin frame.
  cairo_rectangle(cr, x0 + 0.5, y0 + 0.5, r.Width() - 1, r.Height() - 1);
  P::Stroke(cr, kLine, 1, 0.7);
}

void ColumnStrip(cairo_t* cr) {
  const SheetRect r = selectcells::kColumnStrip;
  Clip(cr, r);
  // A horizontal fade: transparent at both sides, and 0.75 alpha across the middle 60 % of the
  // strip.
  cairo_pattern_t* g = cairo_pattern_create_linear(r.left, 0, r.right, 0);
  cairo_pattern_add_color_stop_rgba(g, 0, 0.02, 0.04, 0.1, 0.0);
  cairo_pattern_add_color_stop_rgba(g, 0.2, 0.03, 0.06, 0.14, 0.75);
  cairo_pattern_add_color_stop_rgba(g, 0.8, 0.03, 0.06, 0.14, 0.75);
  cairo_pattern_add_color_stop_rgba(g, 1, 0.02, 0.04, 0.1, 0.0);
  cairo_rectangle(cr, r.left, r.top, r.Width(), r.Height());
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  for (double x : {r.left + 26.5, r.right - 26.5}) {
    cairo_move_to(cr, x, r.top);
    cairo_line_to(cr, x, r.bottom);
    P::Stroke(cr, kLine, 1, 0.35);
  }
}

void SelectionFrame(cairo_t* cr) {
  const SheetRect r = selectcells::kSelectionFrame;
  Clip(cr, r);
  const double x0 = r.left + 6, y0 = r.top + 8, x1 = r.right - 6, y1 = r.bottom - 8;
  // Four nested rectangles, each grown by 1.5 px per side. Their alpha goes 0.9, then 0.35, 0.175
  // and about 0.117, which makes a glow that fades outwards.
  for (int pass = 0; pass < 4; ++pass) {
    cairo_rectangle(cr, x0 - pass * 1.5, y0 - pass * 1.5, x1 - x0 + pass * 3, y1 - y0 + pass * 3);
    P::Stroke(cr, Hex(0x60C8FF), 2.0, pass == 0 ? 0.9 : 0.35 / pass);
  }
  // Corner ticks, brighter.
  const double len = 12;
  const double corners[4][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
  for (const auto& c : corners) {
    // sx and sy point each tick into the frame. The top-left corner runs right and down; the
    // top-right corner (x1, y0) runs left and down.
    const double sx = c[0] == x0 ? 1 : -1, sy = c[1] == y0 ? 1 : -1;
    cairo_move_to(cr, c[0] + sx * len, c[1]);
    cairo_line_to(cr, c[0], c[1]);
    cairo_line_to(cr, c[0], c[1] + sy * len);
    P::Stroke(cr, Hex(0xFFFFFF), 3, 1.0);
  }
}

void Band(cairo_t* cr) {
  const SheetRect r = selectcells::kBand;
  Clip(cr, r);
  art::Ramp ramp;
  // The band fades in over its top quarter and out over its bottom quarter. It stays at 0.8 alpha
  // between them.
  ramp.Stop(0, Hex(0x08102A, 0.0f)).Stop(0.25f, Hex(0x0C1636, 0.8f)).Stop(0.75f, Hex(0x0C1636, 0.8f)).Stop(1, Hex(0x08102A, 0.0f));
  Gradient(cr, r.left, r.top, r.right, r.bottom, ramp);
  for (double y : {r.top + 31.5, r.bottom - 31.5}) {
    cairo_move_to(cr, r.left, y);
    cairo_line_to(cr, r.right, y);
    P::Stroke(cr, kLine, 1, 0.6);
  }
  for (int i = 0; i < 8; ++i) {  // faint scan lines
    cairo_move_to(cr, r.left, r.top + 36.5 + 7 * i);
    cairo_line_to(cr, r.right, r.top + 36.5 + 7 * i);
    P::Stroke(cr, kLine, 1, 0.06);
  }
}

void Medal(cairo_t* cr, const SheetRect& r, const Rgba& left, const Rgba& right) {
  Clip(cr, r);
  const double cx = r.left + 24, cy = r.top + 24;
  P::Glow(cr, cx, cy, 24, Hex(0xFFE0A0), 0.5);
  // The two halves in the colours of the ships that cleared it.
  cairo_arc(cr, cx, cy, 17, M_PI / 2, 3 * M_PI / 2);
  cairo_close_path(cr);
  P::SetColour(cr, left);
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, 17, -M_PI / 2, M_PI / 2);
  cairo_close_path(cr);
  P::SetColour(cr, right);
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, 17, 0, 2 * M_PI);
  P::Stroke(cr, Hex(0xFFE8A0), 2.5, 1.0);
  // Ten points alternate between outer tips and inner corners, making a five-pointed star centred
  // on the medal.
  const double star[] = {cx, cy - 9, cx + 3, cy - 3, cx + 9, cy - 3, cx + 4, cy + 2, cx + 6, cy + 9,
                         cx, cy + 5, cx - 6, cy + 9, cx - 4, cy + 2, cx - 9, cy - 3, cx - 3, cy - 3};
  P::Poly(cr, star, 10);
  P::SetColour(cr, Hex(0xFFFFFF, 0.95));
  cairo_fill(cr);
}

void Arrow(cairo_t* cr, int g) {
  const SheetRect r = selectcells::Arrow(g);
  Clip(cr, r);
  const double cx = r.left + 15, cy = r.top + 15.5;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // Indexed by g, so g must be 0 to 3. The arrowhead is defined pointing along +x, with its tip at
  // (11, 0) and a notch at (-1, 0), and is then turned into place. The cairo_save/cairo_restore
  // pair undoes the translate and rotate for the next cell.
  const double turn[4] = {0, M_PI, -M_PI / 2, M_PI / 2};  // right, left, up, down
  cairo_rotate(cr, turn[g]);
  const double head[] = {11, 0, -5, -11, -1, 0, -5, 11};
  P::Poly(cr, head, 4);
  P::SetColour(cr, Hex(0xFFFFFF));
  // fill_preserve keeps the arrow path so that the outline is stroked along the same shape.
  cairo_fill_preserve(cr);
  P::Stroke(cr, Hex(0x60C8FF), 1.5, 1.0);
  cairo_restore(cr);
}

void PaintStageSelect(art::Canvas& c) {
  cairo_t* cr = c.Cr();
  for (int row = 0; row < selectcells::kIconRows; ++row) EpisodeIcon(cr, row);
  ColumnStrip(cr);
  SelectionFrame(cr);
  Band(cr);
  Medal(cr, selectcells::kMedalBoth, Hex(0x5CE1FF), Hex(0xB070FF));
  Medal(cr, selectcells::kMedalRifle, Hex(0x5CE1FF), Hex(0x5CE1FF));
  Medal(cr, selectcells::kMedalBlade, Hex(0xB070FF), Hex(0xB070FF));
  for (int g = 0; g < 4; ++g) Arrow(cr, g);
  // Lifts the last arrow's clip, so later drawing on this canvas is not confined to that cell.
  cairo_reset_clip(cr);
}

// ---- Weapon portraits ----

struct Ship {
  // The rig and the blade angle are passed unchanged to shippose::Compose. The light colour tints
  // the backlight, the rings, and the name plate's trim and lettering.
  std::span<const shiprig::Joint> rig;
  Rgba light;
  const char* name;
  const char* role;
  int bladeAngle;
};

void Portrait(art::Canvas& c, const Ship& s) {
  cairo_t* cr = c.Cr();
  const effectcells::SheetRect p = effectcells::kPortrait;
  // Copies the effect sheet's portrait rectangle into a hudcells SheetRect, with int16_t fields,
  // so that Clip can use it.
  const SheetRect r{static_cast<int16_t>(p.left), static_cast<int16_t>(p.top), static_cast<int16_t>(p.right),
                    static_cast<int16_t>(p.bottom)};
  Clip(cr, r);
  const double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
  // Backlight and a targeting ring behind the ship.
  P::Glow(cr, cx, cy, 210, s.light, 0.45);
  // Rings of radius 120, 160 and 200 px, at alpha 0.35, 0.25 and 0.15, so the outer rings are
  // fainter.
  for (int i = 0; i < 3; ++i) {
    cairo_arc(cr, cx, cy, 120 + 40 * i, 0, 2 * M_PI);
    P::Stroke(cr, s.light, 1.5, 0.35 - 0.1 * i);
  }
  // 24 ticks, one every 15°, starting on the 160 px ring. They reach outwards alternately 16 and 8
  // px.
  for (int i = 0; i < 24; ++i) {
    const double a = i * M_PI / 12;
    cairo_move_to(cr, cx + std::cos(a) * 160, cy + std::sin(a) * 160);
    cairo_line_to(cr, cx + std::cos(a) * (i % 2 ? 168 : 176), cy + std::sin(a) * (i % 2 ? 168 : 176));
    P::Stroke(cr, kLine, 1.5, 0.5);
  }
  // The ship, large, from its own sheet.
  art::Canvas sheet(shiprig::kSheetSize, shiprig::kSheetSize);
  // The ship sheet is painted twice. The second copy has its colour (not its alpha) scaled by
  // kFarShade/255, and Compose receives both the plain and the darkened sheet.
  PaintShipSheet(sheet);
  art::Canvas shaded(shiprig::kSheetSize, shiprig::kSheetSize);
  PaintShipSheet(shaded);
  cairo_surface_t* src = cairo_get_target(sheet.Cr());
  cairo_surface_t* dark = cairo_get_target(shaded.Cr());
  paint::Darken(dark, 0, 0, shiprig::kSheetSize, shiprig::kSheetSize, shiprig::kFarShade / 255.0);
  // Flushes pending cairo drawing on the plain sheet before Compose uses it as a source.
  cairo_surface_flush(src);
  // A copy of pose row 8, so setting boosting does not change the shared table.
  shippose::PoseRow pose = shippose::kStickPoses[8];
  pose.boosting = true;
  // The ship is drawn at 2.6 times size, 10 px left of and 10 px below the portrait's centre.
  shippose::Compose(cr, src, dark, s.rig, pose, cx - 10, cy + 10, 2.6, 0, true, s.bladeAngle);
  cairo_reset_clip(cr);
}

void NamePlate(art::Canvas& c, const Ship& s) {
  cairo_t* cr = c.Cr();
  const SheetRect r = selectcells::kNamePlate;
  Clip(cr, r);
  const double x0 = r.left + 2, y0 = r.top + 6, x1 = r.right - 2, y1 = r.bottom - 6;
  // A slanted plate: the top edge is shifted 24 px right against the bottom edge.
  const double pts[] = {x0 + 24, y0, x1, y0, x1 - 24, y1, x0, y1};
  P::Poly(cr, pts, 4);
  art::Ramp glass;
  glass.Stop(0, Hex(0x18264A, 0.9f)).Stop(1, Hex(0x070B1A, 0.9f));
  cairo_save(cr);
  // Intersects the cell clip with the plate shape, so the rectangular gradient shows only inside
  // the plate. The restore then returns to the cell clip, and the shape is rebuilt for the
  // outline.
  cairo_clip_preserve(cr);
  Gradient(cr, x0, y0, x1, y1, glass);
  cairo_restore(cr);
  P::Poly(cr, pts, 4);
  P::Stroke(cr, s.light, 2, 0.9);
  // A 6 px accent bar in the ship's colour, inset 10 px at the top and bottom.
  cairo_rectangle(cr, x0 + 30, y0 + 10, 6, y1 - y0 - 20);
  P::SetColour(cr, s.light);
  cairo_fill(cr);
  // The letters fade from white to halfway between white and the ship's colour. The glow is the
  // ship's colour at half alpha, wider than Bright's default.
  fonts::Look l = Bright(Hex(0xFFFFFF), art::Mix(Hex(0xFFFFFF), s.light, 0.5f));
  l.glow = Rgba{s.light.r, s.light.g, s.light.b, 0.5f};
  l.glowWidth = 3;
  // Both lines are centred 10 px right of the plate's middle, which leaves room for the accent
  // bar.
  Label(cr, s.name, Face::BoldItalic, 38, 1.0, (x0 + x1) / 2 + 10, y0 + 42, l);
  Label(cr, s.role, Face::Bold, 13, 1.0, (x0 + x1) / 2 + 10, y1 - 6, Bright(kLine, kLine));
  cairo_reset_clip(cr);
}

const Ship kRifleShip{shiprig::kRifle, Hex(0x5CE1FF), "rifle", "long-range rifle  /  lock-on missiles", -1};
const Ship kBladeShip{shiprig::kBlade, Hex(0xB070FF), "blade", "close-in blade  /  lock-on missiles", 3300};

bool DrawBShot(const std::string& out, const Ship& s) {
  art::Canvas c(512, 512);
  Portrait(c, s);
  NamePlate(c, s);
  return c.SaveBmp32(out);
}

// The ripple map of a portrait: slow rings round the ship's centre over soft noise, grey
// around the middle value so that a flat area does not move.
bool DrawBump(const std::string& out, uint32_t seed) {
  art::Canvas c(512, 512);
  art::Noise n(seed);
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 512; ++x) {
      // The rings are centred at (240, 296). Their height is 0.5 + 0.08·sin(d/14)·e^(−d/220): each
      // wave is about 88 px long, and by d = 220 the swing has shrunk to about ±0.03. The noise
      // adds at most ±0.04.
      const double dx = x - 240.0, dy = y - 296.0, d = std::sqrt(dx * dx + dy * dy);
      const double ring = 0.5 + 0.08 * std::sin(d / 14.0) * std::exp(-d / 220.0);
      const double v = std::clamp(ring + 0.08 * (n.Fbm(x / 64.0f, y / 64.0f, 3) - 0.5), 0.0, 1.0);
      c.Set(x, y, Rgba{static_cast<float>(v), static_cast<float>(v), static_cast<float>(v), 1});
    }
  return c.SaveBmp32(out);
}

// ---- "Machines.bmp" ----

// The game's name in its own lettering, large, with the menu plates under it.
bool DrawMachinesSheet(const std::string& out) {
  // The canvas is 512 × 128 and saved as 24-bit, so the sheet carries no alpha.
  art::Canvas c(512, 128);
  cairo_t* cr = c.Cr();
  fonts::Look l;
  l.top = Hex(0xFFFFFF);
  l.bottom = Hex(0x9CC8F0);
  l.outline = Hex(0x1A2A5A);
  l.outlineWidth = 1.5;
  l.glow = Hex(0x5CA8FF, 0.4);
  l.glowWidth = 4;
  // An xScale of 0.9 narrows the lettering so the name fits across the 512 px width at size 64.
  Label(cr, "vesperlance", Face::Bold, 64, 0.9, 256, 62, l);
  for (int i = 0; i < 2; ++i) {
    // Two plates, each 232 px wide, at x 16 and 264 with a 16 px gap between them. The second
    // plate gets amber trim.
    const double x0 = 16 + 248 * i, y0 = 80, x1 = x0 + 232, y1 = 112;
    const double pts[] = {x0 + 10, y0, x1, y0, x1 - 10, y1, x0, y1};
    P::Poly(cr, pts, 4);
    P::SetColour(cr, Hex(0x0C1636, 0.85));
    cairo_fill_preserve(cr);
    P::Stroke(cr, i ? Hex(0xFFC040) : kLine, 1.5, 0.9);
  }
  return c.SaveBmp24(out);
}

}  // namespace

bool DrawStageSelect(const std::string& outPath) {
  art::Canvas c(512, 512);
  PaintStageSelect(c);
  return c.SaveBmp32(outPath);
}
bool DrawBShotRifle(const std::string& outPath) { return DrawBShot(outPath, kRifleShip); }
bool DrawBShotBlade(const std::string& outPath) { return DrawBShot(outPath, kBladeShip); }
// Different noise seeds, so the two portraits' ripple maps differ.
bool DrawBShotRifleBump(const std::string& outPath) { return DrawBump(outPath, 11); }
bool DrawBShotBladeBump(const std::string& outPath) { return DrawBump(outPath, 23); }
bool DrawMachines(const std::string& outPath) { return DrawMachinesSheet(outPath); }

}  // namespace vlart

// ---- The sprite demos' sheet ----
//
// "demo_scene.bmp" (512 x 512, 32-bit), the pictures the sprite demos are cut from:
//   (0, 0)-(512, 256)    a sky at dawn with the sun low on the horizon (opaque)
//   (0, 256)-(512, 320)  the sea below it (opaque)
//   (0, 324)-(256, 416)  the mothership, side on, facing right
//   (256, 324)-(320, 352) an allied fighter, facing right
//   (320, 320)-(384, 384) a soft glow (for the additive engine lights)
namespace vlart {
namespace {

void DemoSky(cairo_t* cr) {
  art::Ramp sky;
  sky.Stop(0, Hex(0x101A48)).Stop(0.45f, Hex(0x4A3C8A)).Stop(0.8f, Hex(0xD07A7A)).Stop(1, Hex(0xFFC890));
  // Paints the sky over the top 256 rows.
  Gradient(cr, 0, 0, 512, 256, sky);
  cairo_save(cr);
  // The sun's glow is centred at y 250 with a radius of 120 px, so it would reach down to y 370.
  // The clip keeps it out of the sea and the sprite cells below.
  cairo_rectangle(cr, 0, 0, 512, 256);
  cairo_clip(cr);
  P::Glow(cr, 300, 250, 120, Hex(0xFFE0A0), 0.8);
  cairo_restore(cr);
  art::Noise n(5, 64);
  for (int band = 0; band < 5; ++band) {  // thin clouds lit from below
    const double y = 120 + band * 24;
    for (int x = 0; x < 512; x += 4) {
      const double k = n.Fbm(x / 40.0f, band * 3.0f, 3);
      // Clouds appear only where the noise is at least 0.5. Their height (2 to 5 px) and downward
      // offset grow with how far k is above 0.5.
      if (k < 0.5) continue;
      cairo_rectangle(cr, x, y + 6 * (k - 0.5), 4, 2 + 6 * (k - 0.5));
      // Lower bands are more opaque. At k = 0.5 the alpha is 0.1 × band, so band 4 starts at 0.4.
      P::SetColour(cr, Hex(0xFFB8A0), 0.5 * (k - 0.5) + 0.1 * band);
      cairo_fill(cr);
    }
  }
  art::Ramp sea;
  sea.Stop(0, Hex(0xC07A78)).Stop(0.15f, Hex(0x3A3A70)).Stop(1, Hex(0x0A1030));
  Gradient(cr, 0, 256, 512, 320, sea);
  art::Scatter s(9);
  for (int i = 0; i < 160; ++i) {  // glints on the water
    // The product of two uniform numbers clusters near 0, so the glints crowd towards the horizon
    // at y 258 and thin out nearer the viewer.
    const double x = s.Next() * 512, y = 258 + s.Next() * s.Next() * 60;
    cairo_rectangle(cr, x, y, 2 + 6 * s.Next(), 1);
    P::SetColour(cr, Hex(0xFFD8B0), 0.3 + 0.5 * s.Next());
    cairo_fill(cr);
  }
}

void DemoMothership(cairo_t* cr) {
  cairo_save(cr);
  cairo_rectangle(cr, 0, 320, 256, 96);
  cairo_clip(cr);
  const double hull[] = {8, 372, 40, 352, 170, 346, 236, 360, 250, 370, 236, 380, 150, 392, 30, 390};
  // FillVertical keeps the path, so each cairo_new_path below clears the shape before the next one
  // is built.
  P::Poly(cr, hull, 8);
  P::FillVertical(cr, 346, 392, Hex(0x6A7088), Hex(0x363A50), Hex(0x181A28));
  cairo_new_path(cr);
  const double bridge[] = {120, 346, 140, 332, 176, 332, 184, 346};
  P::Poly(cr, bridge, 4);
  P::FillVertical(cr, 332, 346, Hex(0x8A90A8), Hex(0x4A4E66), Hex(0x2A2C3C));
  cairo_new_path(cr);
  // Twelve ports, 14 px apart, from x 50 to 204.
  for (int i = 0; i < 12; ++i) {  // lit ports along the hull
    cairo_rectangle(cr, 50 + 14 * i, 366, 5, 2);
    P::SetColour(cr, Hex(0xFFD070), 0.9);
    cairo_fill(cr);
  }
  cairo_move_to(cr, 40, 353);
  cairo_line_to(cr, 170, 347);
  P::Stroke(cr, Hex(0xFFC8A0), 1, 0.6);
  // The engine glow sits at the left end, the stern of a ship that faces right.
  P::Glow(cr, 12, 372, 8, Hex(0x60C8FF), 1.0);
  cairo_restore(cr);
}

void DemoFighter(cairo_t* cr) {
  cairo_save(cr);
  cairo_rectangle(cr, 256, 320, 64, 32);
  cairo_clip(cr);
  // The nose is at x 318, inside the 256 to 320 clip, so the fighter faces right like the
  // mothership.
  const double body[] = {262, 338, 282, 332, 310, 335, 318, 337, 310, 339, 282, 342};
  P::Poly(cr, body, 6);
  P::FillVertical(cr, 332, 342, Hex(0xD8E0F0), Hex(0x8890A8), Hex(0x40465A));
  cairo_new_path(cr);
  const double wing[] = {278, 337, 292, 326, 298, 326, 292, 337};
  P::Poly(cr, wing, 4);
  P::SetColour(cr, Hex(0x6A7088));
  cairo_fill(cr);
  P::Glow(cr, 262, 338, 5, Hex(0x60C8FF), 1.0);
  cairo_restore(cr);
}

}  // namespace

bool DrawDemoScene(const std::string& outPath) {
  art::Canvas c(512, 512);
  cairo_t* cr = c.Cr();
  // The sky and sea go down first. The ships then draw on top of them within their own clipped
  // cells.
  DemoSky(cr);
  DemoMothership(cr);
  DemoFighter(cr);
  cairo_save(cr);
  cairo_rectangle(cr, 320, 320, 64, 64);
  cairo_clip(cr);
  P::Glow(cr, 352, 352, 30, Hex(0xFFFFFF), 1.0);
  cairo_restore(cr);
  return c.SaveBmp32(outPath);
}

}  // namespace vlart
