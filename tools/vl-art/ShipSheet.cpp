// "jiki.bmp": the two player ships cut into the cells of their rigs, each ship in its normal
// colouring (rows 0..127) and its alternative colouring (128 px lower), plus the shot, missile,
// smoke and blade-trace cells below. Every part is drawn around its joint's pivot, as it
// stands at angle 0, so the picture and the rig agree by construction.
#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

#include "Art.h"
#include "Paint.h"
#include "Textures.h"
#include "player/ShipRig.h"

namespace vlart {
namespace {

using art::Hex;
using art::Rgba;
using shiprig::Joint;
using shiprig::Rect;
namespace P = paint;

struct Palette {
  Rgba hi, base, shade, frame, line, light, metal;
};

// Rifle ship: slate-white plates, cyan lights. Blade ship: pearl white, violet lights. The
// alternative colourings are darker liveries with the same lights.
const Palette kRifleA{Hex(0xF4F7FA), Hex(0xC9D2DD), Hex(0x7D8A9E), Hex(0x1C2230), Hex(0x4A5568),
                      Hex(0x3FEAFF), Hex(0x56606F)};
const Palette kRifleB{Hex(0xA9B4C4), Hex(0x6E7B90), Hex(0x39425A), Hex(0x10141F), Hex(0x20283A),
                      Hex(0x48F0FF), Hex(0x3A4252)};
const Palette kBladeA{Hex(0xFFFFFF), Hex(0xE9E3EE), Hex(0xA597B5), Hex(0x241C33), Hex(0x5D4E72),
                      Hex(0xB36BFF), Hex(0x6A5E7C)};
const Palette kBladeB{Hex(0xC8BFD6), Hex(0x8D80A3), Hex(0x4A3F60), Hex(0x140F20), Hex(0x2C2340),
                      Hex(0xC884FF), Hex(0x463C58)};

enum class Shape {
  None, Underlay, Torso, UpperArm, GunArm, Head, Crest, Thigh, Shin, BentShin, Wing, Pod, Forearm, Flame,
  Pauldron, Blade, Guard, BladeGlow, Fin, SwordForearm, GuardForearm
};

using S = Shape;
constexpr Shape kRifleShapes[shiprig::kRifleJoints] = {
    S::None, S::Torso, S::UpperArm, S::UpperArm, S::GunArm, S::Head, S::Thigh, S::Shin,
    S::Wing, S::Thigh, S::BentShin, S::Pod, S::Pod, S::Forearm, S::Flame, S::Flame,
    S::Underlay, S::Underlay, S::Underlay, S::Underlay, S::Underlay, S::Underlay, S::Underlay,
    S::Underlay, S::Underlay, S::Underlay, S::Underlay, S::Underlay, S::Underlay, S::None, S::None};
constexpr Shape kBladeShapes[shiprig::kBladeJoints] = {
    S::None, S::Torso, S::UpperArm, S::Pauldron, S::GuardForearm, S::Crest, S::Thigh, S::Shin,
    S::Wing, S::Thigh, S::Shin, S::Pod, S::Pod, S::None, S::Flame, S::Flame,
    S::Underlay, S::Blade, S::Underlay, S::Underlay, S::Underlay, S::Underlay, S::Underlay,
    S::Underlay, S::Underlay, S::Underlay, S::Underlay, S::Underlay, S::None, S::Underlay,
    S::UpperArm, S::Guard, S::BladeGlow, S::Fin, S::SwordForearm};

// Armour: the current path filled top-lit and outlined.
void Armour(cairo_t* cr, const Palette& p, double top, double bottom) {
  P::FillVertical(cr, top, bottom, p.hi, p.base, p.shade);
  P::Stroke(cr, p.frame, 0.9, 0.95);
}
void Metal(cairo_t* cr, const Palette& p, double top, double bottom) {
  P::FillVertical(cr, top, bottom, Mix(p.metal, p.hi, 0.35f), p.metal, p.frame);
  P::Stroke(cr, p.frame, 0.8, 0.95);
}
void Seam(cairo_t* cr, const Palette& p, double x0, double y0, double x1, double y1) {
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  P::Stroke(cr, p.line, 0.6, 0.7);
}
void LightLine(cairo_t* cr, const Palette& p, double x0, double y0, double x1, double y1, double w) {
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  P::Stroke(cr, p.light, w * 2.6, 0.3);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  P::Stroke(cr, p.light, w, 1.0);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  P::Stroke(cr, Hex(0xFFFFFF), w * 0.4, 0.8);
}
void Ball(cairo_t* cr, const Palette& p, double x, double y, double r) {
  cairo_new_path(cr);
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
  Metal(cr, p, y - r, y + r);
}

// The torso lies this far ahead of the body joint, so the joint sits at the centre of the whole
// figure (legs, pods and wing trail behind it, head and rifle lead).
constexpr double kTorsoAhead = 11;

void Torso(cairo_t* cr, const Palette& p) {
  cairo_translate(cr, kTorsoAhead, 0);
  // Backpack block behind the shoulders, where the thruster pods mount.
  cairo_new_path(cr);
  cairo_move_to(cr, -23, -11);
  cairo_line_to(cr, -12, -15);
  cairo_line_to(cr, -6, -13);
  cairo_line_to(cr, -8, 1);
  cairo_line_to(cr, -22, 2);
  cairo_close_path(cr);
  Metal(cr, p, -15, 2);
  // Chest: a wedge that runs forward into a keel, like a fighter's nose.
  cairo_new_path(cr);
  cairo_move_to(cr, -17, -10);
  cairo_line_to(cr, -4, -14);
  cairo_line_to(cr, 8, -13);
  cairo_curve_to(cr, 14, -11, 19, -7, 23, -1.5);
  cairo_line_to(cr, 22, 1.5);
  cairo_line_to(cr, 12, 5);
  cairo_line_to(cr, -2, 6);
  cairo_line_to(cr, -16, 4);
  cairo_close_path(cr);
  Armour(cr, p, -14, 6);
  // Waist and hip block, darker metal.
  cairo_new_path(cr);
  cairo_move_to(cr, -16, 4);
  cairo_line_to(cr, 6, 5.5);
  cairo_line_to(cr, 2, 12);
  cairo_line_to(cr, -12, 13);
  cairo_line_to(cr, -18, 9);
  cairo_close_path(cr);
  Metal(cr, p, 4, 13);
  // Hip armour plate over the waist.
  const double hip[] = {-14, 6, -2, 7, -4, 12.5, -13, 12};
  P::Poly(cr, hip, 4);
  Armour(cr, p, 6, 13);
  Seam(cr, p, -4, -13.5, -2, 5.5);
  Seam(cr, p, 8, -12.5, 12, 4.5);
  Seam(cr, p, -20, -4, -9, -4);
  LightLine(cr, p, 12, -5.5, 19.5, -2.2, 1.2);
  LightLine(cr, p, -1, 1.5, 8, 2.5, 0.8);
  P::Light(cr, -16, -9, 1.0, p.light);
}

void UpperArm(cairo_t* cr, const Palette& p) {
  P::Capsule(cr, 0, 1, -2, 12, 3.9, 3.0);
  Metal(cr, p, -3, 15);
  Ball(cr, p, -2, 12, 2.4);
  cairo_new_path(cr);
  P::Ellipse(cr, 0, -0.5, 6.2, 4.4);
  Armour(cr, p, -5, 4);
  Seam(cr, p, -5, 0.5, 5, 0.5);
  P::Light(cr, 3, -1.5, 0.9, p.light);
}

void GunArm(cairo_t* cr, const Palette& p) {
  P::Capsule(cr, 0, 0, 12, 0, 3.6, 3.0);
  Armour(cr, p, -4, 4);
  Ball(cr, p, 0, 0, 2.3);
  // Rifle housing with its grip in the hand.
  const double body[] = {3, -8, 33, -8.5, 38, -6.5, 38, -0.8, 21, -0.8, 17, 3.5,
                         12, 3.5, 11, -0.5, 2, -1.5, 0, -5};
  P::Poly(cr, body, 10);
  Metal(cr, p, -9, 4);
  const double plate[] = {6, -8, 30, -8.5, 33, -6, 8, -5.5};
  P::Poly(cr, plate, 4);
  Armour(cr, p, -9, -5);
  cairo_new_path(cr);
  cairo_rectangle(cr, 38, -5, 8, 3.4);
  Metal(cr, p, -5, -1.6);
  cairo_new_path(cr);
  cairo_rectangle(cr, 44.5, -6, 3.5, 5.4);
  Metal(cr, p, -6, -0.6);
  // Magazine block under the housing and a sight on top: the rifle carries the figure's
  // weight forward.
  const double mag[] = {22, -1, 33, -1, 31.5, 5.5, 23.5, 5.5};
  P::Poly(cr, mag, 4);
  Metal(cr, p, -1, 6);
  const double sight[] = {18, -8.4, 20, -11, 27, -11, 28.5, -8.5};
  P::Poly(cr, sight, 4);
  Armour(cr, p, -11, -8);
  LightLine(cr, p, 10, -3.3, 30, -3.3, 1.0);
  P::Light(cr, 35, -7.5, 0.9, p.light);
  cairo_new_path(cr);
  P::Ellipse(cr, 13, -1, 3, 2.8);
  Metal(cr, p, -4, 2);
}

void Head(cairo_t* cr, const Palette& p, bool crest) {
  cairo_new_path(cr);
  P::Ellipse(cr, 0, 0.5, 3.6, 3);
  Metal(cr, p, -3, 3);
  cairo_new_path(cr);
  cairo_move_to(cr, -5, -1);
  cairo_line_to(cr, -5.5, -8);
  cairo_line_to(cr, 1, -12.5);
  cairo_line_to(cr, 8, -11.5);
  cairo_line_to(cr, 15.5, -5);
  cairo_line_to(cr, 15, -2);
  cairo_line_to(cr, 8, 0.5);
  cairo_close_path(cr);
  Armour(cr, p, -13, 2);
  const double visor[] = {5.5, -9.5, 9, -9.2, 14.2, -4.6, 7, -4.2};
  P::Poly(cr, visor, 4);
  P::SetColour(cr, p.light, 0.25);
  cairo_set_line_width(cr, 2.4);
  cairo_stroke_preserve(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(6, 0, 14, 0);
  cairo_pattern_add_color_stop_rgba(g, 0, p.light.r * 0.6, p.light.g * 0.6, p.light.b * 0.6, 1);
  cairo_pattern_add_color_stop_rgba(g, 1, 0.9, 1, 1, 1);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  Seam(cr, p, -3, -11, 2, -1);
  if (crest) {
    const double fin[] = {-1, -12, -8, -15, -6, -11.5};
    P::Poly(cr, fin, 3);
    Armour(cr, p, -15, -11);
    P::Light(cr, 1.5, -9, 0.8, p.light);
  }
}

void Thigh(cairo_t* cr, const Palette& p) {
  P::Capsule(cr, 0, 0, -24, 0, 4.8, 3.8);
  Armour(cr, p, -5, 5);
  Seam(cr, p, -5, -1, -19, -1);
  Ball(cr, p, 0, 0, 3.0);
}

void Shin(cairo_t* cr, const Palette& p) {
  // A short shin and a boot: the knee sits where the thigh ends, so the leg's length is the
  // shin's to keep compact.
  P::Capsule(cr, 0, 0, -14, 0, 4.0, 3.4);
  Armour(cr, p, -5, 5);
  const double boot[] = {-12, -4, -20, -5.5, -22.5, -3.2, -22.5, 4.2, -19.5, 5.5, -12, 4};
  P::Poly(cr, boot, 6);
  Armour(cr, p, -7, 7);
  cairo_new_path(cr);
  cairo_rectangle(cr, -22.5, -3, 2, 6);
  Metal(cr, p, -4, 4);
  Seam(cr, p, -5, 1.5, -11, 1.5);
  P::Light(cr, -17, -2, 0.9, p.light);
  Ball(cr, p, 0, 0, 3.4);
}

// The rifle ship's far shin bends down from the knee, so the far leg, whose thigh trails
// straight back, folds under instead of reaching further back.
constexpr double kShinBend = 55 * M_PI / 180;
void BentShin(cairo_t* cr, const Palette& p) {
  cairo_rotate(cr, -kShinBend);
  Shin(cr, p);
}

void Wing(cairo_t* cr, const Palette& p) {
  // Swept back and up, short enough to stay within the figure's reach.
  const double w[] = {4, -2, -4, -6, -19, -13.5, -22.5, -12, -15, -3.5, -7, 3, 2, 3};
  P::Poly(cr, w, 7);
  Armour(cr, p, -13.5, 3);
  Seam(cr, p, -5, -2, -17, -9);
  Seam(cr, p, -10, 1.5, -13, -4);
  LightLine(cr, p, -7, -6, -18, -11.3, 0.8);
  P::Light(cr, -20.5, -12, 1.0, p.light);
}

void Pod(cairo_t* cr, const Palette& p) {
  // A thruster nacelle: mount at the pivot, intake forward, nozzle bell at the back (-x).
  const double bell[] = {-10, -3.8, -17.5, -5.4, -17.5, 5.4, -10, 3.8};
  P::Poly(cr, bell, 4);
  Metal(cr, p, -7, 7);
  cairo_new_path(cr);
  P::Ellipse(cr, -17, 0, 1.3, 4.5);
  P::SetColour(cr, p.light, 0.95);
  cairo_fill(cr);
  const double body[] = {6, -2.8, 2.5, -4.8, -11, -5, -12, 0, -11, 5, 2.5, 4.8, 6, 2.8};
  P::Poly(cr, body, 7);
  Armour(cr, p, -5, 5);
  cairo_new_path(cr);
  cairo_rectangle(cr, -8.5, -5.1, 2.6, 10.2);
  Metal(cr, p, -5, 5);
  LightLine(cr, p, -3, -3.6, -3, 3.6, 0.8);
  Seam(cr, p, 2.5, -4.6, 2.5, 4.6);
  Ball(cr, p, 0, 0, 2.2);
}

void Forearm(cairo_t* cr, const Palette& p, bool guard) {
  P::Capsule(cr, 0, 0, 18, 0, 3.8, 3.2);
  Armour(cr, p, -4, 4);
  cairo_new_path(cr);
  P::Ellipse(cr, 21.5, 0, 3.5, 3.6);
  Metal(cr, p, -4, 4);
  Ball(cr, p, 0, 0, 2.4);
  if (guard) {
    cairo_new_path(cr);
    P::Ellipse(cr, 12, 1.5, 6, 4.6);
    Armour(cr, p, -3, 6);
    P::Light(cr, 12, 1.5, 1.1, p.light);
  } else {
    Seam(cr, p, 6, -3, 6, 3);
  }
}

void Flame(cairo_t* cr, const Palette& p) {
  // Drawn for additive blending: bright root, cooling and thinning towards the tail.
  cairo_new_path(cr);
  cairo_move_to(cr, 2, 0);
  cairo_curve_to(cr, 2, -5, -6, -6, -14, -4.5);
  cairo_curve_to(cr, -26, -2.5, -38, -1, -46, 0);
  cairo_curve_to(cr, -38, 1, -26, 2.5, -14, 4.5);
  cairo_curve_to(cr, -6, 6, 2, 5, 2, 0);
  cairo_close_path(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(2, 0, -46, 0);
  cairo_pattern_add_color_stop_rgba(g, 0.0, p.light.r, p.light.g, p.light.b, 1.0);
  cairo_pattern_add_color_stop_rgba(g, 0.4, p.light.r * 0.55, p.light.g * 0.6, p.light.b, 0.75);
  cairo_pattern_add_color_stop_rgba(g, 1.0, 0.15, 0.2, 0.9, 0.0);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_new_path(cr);
  P::Ellipse(cr, -8, 0, 10, 2.0);
  cairo_pattern_t* c = cairo_pattern_create_linear(2, 0, -18, 0);
  cairo_pattern_add_color_stop_rgba(c, 0.0, 1, 1, 1, 1.0);
  cairo_pattern_add_color_stop_rgba(c, 1.0, 1, 1, 1, 0.0);
  cairo_set_source(cr, c);
  cairo_fill(cr);
  cairo_pattern_destroy(c);
}

void Pauldron(cairo_t* cr, const Palette& p) {
  cairo_new_path(cr);
  P::Ellipse(cr, 0, 1.5, 8, 5.5);
  Armour(cr, p, -4, 7);
  Seam(cr, p, -7, 2.5, 7, 2.5);
  P::Light(cr, 4, 0, 0.9, p.light);
}

void Blade(cairo_t* cr, const Palette& p) {
  cairo_new_path(cr);
  cairo_rectangle(cr, -7, -1.8, 11, 3.6);
  Metal(cr, p, -2, 2);
  for (int i = 0; i < 4; ++i) Seam(cr, p, -5 + 2.5 * i, -1.8, -4 + 2.5 * i, 1.8);
  Ball(cr, p, -7, 0, 2);
  const double edge[] = {5, -2.6, 88, -3.1, 102.5, 0, 90, 2.8, 5, 2.4};
  P::Poly(cr, edge, 5);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, -3, 0, 3);
  cairo_pattern_add_color_stop_rgba(g, 0.0, 1, 1, 1, 1);
  cairo_pattern_add_color_stop_rgba(g, 0.45, p.base.r, p.base.g, p.base.b, 1);
  cairo_pattern_add_color_stop_rgba(g, 1.0, p.light.r * 0.7, p.light.g * 0.6, p.light.b * 0.9, 1);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  P::Stroke(cr, p.frame, 0.7, 0.8);
  Seam(cr, p, 6, 0, 86, -0.3);
  cairo_move_to(cr, 8, -2.4);
  cairo_line_to(cr, 90, -2.8);
  P::Stroke(cr, Hex(0xFFFFFF), 0.6, 0.9);
}

void Guard(cairo_t* cr, const Palette& p) {
  cairo_new_path(cr);
  cairo_rectangle(cr, -2.2, -6, 4.4, 12);
  Armour(cr, p, -6, 6);
  P::Light(cr, 0, 0, 1.2, p.light);
}

void BladeGlow(cairo_t* cr, const Palette& p) {
  for (const auto& [w, a] : {std::pair{12.0, 0.18}, std::pair{7.0, 0.35}, std::pair{3.0, 0.7}}) {
    cairo_move_to(cr, 8, 0);
    cairo_line_to(cr, 96, 0);
    P::Stroke(cr, p.light, w, a);
  }
}

void Fin(cairo_t* cr, const Palette& p) {
  const double w[] = {4, 1, -4, -2.5, -30, -13, -33, -11, -18, 0, -2, 3.5};
  P::Poly(cr, w, 6);
  Armour(cr, p, -13, 4);
  LightLine(cr, p, -6, -2, -27, -10.5, 0.8);
}

void SwordForearm(cairo_t* cr, const Palette& p) {
  P::Capsule(cr, 0, 0, 20, 0, 4.2, 3.4);
  Armour(cr, p, -5, 5);
  const double cuff[] = {8, -5, 18, -4.2, 18, 4.2, 8, 5};
  P::Poly(cr, cuff, 4);
  Armour(cr, p, -5, 5);
  cairo_new_path(cr);
  P::Ellipse(cr, 24, 0, 3.6, 3.8);
  Metal(cr, p, -4, 4);
  P::Light(cr, 13, -1.5, 0.9, p.light);
  Ball(cr, p, 0, 0, 2.5);
}

void PaintShape(cairo_t* cr, Shape s, const Palette& p) {
  switch (s) {
    case S::Torso: return Torso(cr, p);
    case S::UpperArm: return UpperArm(cr, p);
    case S::GunArm: return GunArm(cr, p);
    case S::Head: return Head(cr, p, false);
    case S::Crest: return Head(cr, p, true);
    case S::Thigh: return Thigh(cr, p);
    case S::Shin: return Shin(cr, p);
    case S::BentShin: return BentShin(cr, p);
    case S::Wing: return Wing(cr, p);
    case S::Pod: return Pod(cr, p);
    case S::Forearm: return Forearm(cr, p, false);
    case S::GuardForearm: return Forearm(cr, p, true);
    case S::Flame: return Flame(cr, p);
    case S::Pauldron: return Pauldron(cr, p);
    case S::Blade: return Blade(cr, p);
    case S::Guard: return Guard(cr, p);
    case S::BladeGlow: return BladeGlow(cr, p);
    case S::Fin: return Fin(cr, p);
    case S::SwordForearm: return SwordForearm(cr, p);
    default: return;
  }
}

// Draws one part into its cell, clipped, with the pivot as origin.
void PaintPart(cairo_t* cr, const Joint& j, int dy, Shape s, const Palette& p) {
  cairo_save(cr);
  cairo_rectangle(cr, j.cell.x, j.cell.y + dy, j.cell.w, j.cell.h);
  cairo_clip(cr);
  cairo_translate(cr, j.cell.x + j.pivotX, j.cell.y + dy + j.pivotY);
  cairo_new_path(cr);
  PaintShape(cr, s, p);
  cairo_restore(cr);
}

// The underlay of a part: its silhouette grown by about 1.5 px, in the frame colour. Its cell
// is 4 px larger and its pivot 2 px further in, so both line up on the part's pivot.
void PaintUnderlay(cairo_surface_t* s, const Rect& part, const Rect& under, int dy, const Palette& p) {
  cairo_surface_flush(s);
  uint8_t* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  auto alphaAt = [&](int x, int y) -> int {
    if (x < 0 || y < 0 || x >= part.w || y >= part.h) return 0;
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(part.y + dy + y) * stride);
    return row[part.x + x] >> 24;
  };
  std::vector<uint32_t> out(static_cast<size_t>(under.w) * under.h);
  for (int y = 0; y < under.h; ++y) {
    for (int x = 0; x < under.w; ++x) {
      double a = 0;
      for (int v = -2; v <= 2; ++v) {
        for (int u = -2; u <= 2; ++u) {
          const double d = std::hypot(u, v);
          if (d > 2.2) continue;
          const double w = std::clamp(2.2 - d, 0.0, 1.0);
          a = std::max(a, w * alphaAt(x - 2 + u, y - 2 + v) / 255.0);
        }
      }
      a *= 0.9;
      const auto A = static_cast<uint32_t>(std::lround(a * 255));
      auto ch = [&](float c) { return static_cast<uint32_t>(std::lround(c * a * 255)); };
      out[static_cast<size_t>(y) * under.w + x] = (A << 24) | (ch(p.frame.r) << 16) | (ch(p.frame.g) << 8) | ch(p.frame.b);
    }
  }
  for (int y = 0; y < under.h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(under.y + dy + y) * stride);
    for (int x = 0; x < under.w; ++x) row[under.x + x] = out[static_cast<size_t>(y) * under.w + x];
  }
  cairo_surface_mark_dirty(s);
}

template <size_t N>
void PaintShip(art::Canvas& canvas, const Joint (&rig)[N], const Shape (&shapes)[N], const Palette& p,
               int dy, bool bakeFarShade) {
  cairo_t* cr = canvas.Cr();
  cairo_surface_t* s = cairo_get_target(cr);
  for (size_t i = 0; i < N; ++i) {
    if (shapes[i] != S::Underlay && shapes[i] != S::None) PaintPart(cr, rig[i], dy, shapes[i], p);
  }
  for (size_t i = 0; i < N; ++i) {
    if (shapes[i] != S::Underlay) continue;
    const Joint& part = rig[static_cast<size_t>(rig[i].parent)];
    PaintUnderlay(s, part.cell, rig[i].cell, dy, p);
  }
  if (!bakeFarShade) return;
  for (size_t i = 0; i < N; ++i) {
    const Rect& c = rig[i].cell;
    if (rig[i].farShade && c.w > 0) P::Darken(s, c.x, c.y + dy, c.w, c.h, shiprig::kFarShade / 255.0);
  }
}

// Effect cells below the ships.
void ShotFire(cairo_t* cr, const Rect& r) {
  const double cx = r.x + 12, cy = r.y + 24;
  P::Glow(cr, cx, cy, 12, Hex(0x5FD8FF), 0.9);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  for (const auto& [sx, sy, a] : {std::tuple{2.0, 23.0, 1.0}, std::tuple{12.0, 2.4, 1.0}, std::tuple{7.0, 7.0, 0.9}})
    P::BlueEllipseGlow(cr, sx, sy, a, 0.4, 0.6);
  cairo_restore(cr);
  P::Glow(cr, cx, cy, 4, Hex(0xFFFFFF), 1.0);
}

void Missile(cairo_t* cr, const Rect& r, const Palette& p) {
  cairo_save(cr);
  cairo_translate(cr, r.x + 16, r.y + 16);
  const double fins[] = {-13, -6, -8, -1.5, -8, 1.5, -13, 6, -14, 0};
  P::Poly(cr, fins, 5);
  Metal(cr, p, -6, 6);
  P::Capsule(cr, -12, 0, 8, 0, 2.6, 2.6);
  Armour(cr, p, -3, 3);
  const double nose[] = {8, -2.6, 14, 0, 8, 2.6};
  P::Poly(cr, nose, 3);
  Armour(cr, p, -3, 3);
  LightLine(cr, p, 3, -2.4, 3, 2.4, 1.0);
  cairo_restore(cr);
}

// A missile's trail puff: thin grey haze, densest in the middle and soft to the edge, with a
// little mottling. The game stretches it along the trail, overlaps each puff with the next and
// warms it with a quarter of the stage's light, so a single puff stays faint: a trail reads as
// grey-brown smoke without hiding what flies behind it.
void Smoke(art::Canvas& c, const Rect& r) {
  const art::Noise grain(4711);
  for (int y = r.y; y < r.y + r.h; ++y) {
    for (int x = r.x; x < r.x + r.w; ++x) {
      const double u = (x + 0.5 - (r.x + r.w / 2.0)) / (r.w / 2.0), v = (y + 0.5 - (r.y + r.h / 2.0)) / (r.h / 2.0);
      const double d2 = u * u + v * v;
      const double n = grain.Fbm(static_cast<float>(u * 2.2 + 3.1), static_cast<float>(v * 2.2 + 7.7), 3, 0.5f);
      double a = std::exp(-d2 * 3.2) * (0.75 + 0.5 * (n - 0.5)) * 0.34;
      a *= std::clamp((1.0 - std::sqrt(d2)) / 0.12, 0.0, 1.0);  // nothing at the cell's rim
      const auto g = static_cast<float>(0.50 + 0.22 * (n - 0.5) + 0.08 * (1 - d2));
      c.Set(x, y, {g, g * 0.985f, g * 0.97f, static_cast<float>(std::max(0.0, a))});
    }
  }
}

void Trace(cairo_t* cr, const Rect& r, const Palette& p) {
  // u runs along the ribbon (fresh at u = 0), v across it (blade tip at v = 0).
  cairo_save(cr);
  cairo_rectangle(cr, r.x, r.y, r.w, r.h);
  cairo_clip(cr);
  cairo_pattern_t* across = cairo_pattern_create_linear(0, r.y, 0, r.y + r.h);
  cairo_pattern_add_color_stop_rgba(across, 0.0, 1, 1, 1, 0.95);
  cairo_pattern_add_color_stop_rgba(across, 0.15, p.light.r, p.light.g, p.light.b, 0.85);
  cairo_pattern_add_color_stop_rgba(across, 1.0, p.light.r * 0.4, p.light.g * 0.3, p.light.b, 0.0);
  cairo_pattern_t* along = cairo_pattern_create_linear(r.x, 0, r.x + r.w, 0);
  cairo_pattern_add_color_stop_rgba(along, 0.0, 0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgba(along, 1.0, 0, 0, 0, 0);
  cairo_push_group(cr);
  cairo_set_source(cr, across);
  cairo_paint(cr);
  cairo_pop_group_to_source(cr);
  cairo_mask(cr, along);
  cairo_pattern_destroy(across);
  cairo_pattern_destroy(along);
  cairo_restore(cr);
}

// The ally's victim: a tall enemy gunship, gunmetal and olive with warm lights, nose up.
void YarareZako(cairo_t* cr, const Rect& r) {
  const Palette enemy{Hex(0x9AA08A), Hex(0x5E6656), Hex(0x2F352E), Hex(0x121510), Hex(0x2A3026),
                      Hex(0xFF8A2A), Hex(0x474C50)};
  cairo_save(cr);
  cairo_rectangle(cr, r.x, r.y, r.w, r.h);
  cairo_clip(cr);
  cairo_translate(cr, r.x + 40, r.y);
  for (int side : {-1, 1}) {
    const double wing[] = {side * 10.0, 70, side * 37.0, 118, side * 36.0, 140, side * 12.0, 128};
    P::Poly(cr, wing, 4);
    Metal(cr, enemy, 70, 140);
    const double pod[] = {side * 14.0, 140, side * 26.0, 142, side * 24.0, 186, side * 16.0, 186};
    P::Poly(cr, pod, 4);
    Armour(cr, enemy, 140, 186);
    P::Light(cr, side * 20.0, 182, 1.8, enemy.light);
    P::Light(cr, side * 31.0, 126, 1.4, enemy.light);
  }
  cairo_new_path(cr);
  cairo_move_to(cr, 0, 4);
  cairo_curve_to(cr, 12, 20, 17, 60, 16, 110);
  cairo_line_to(cr, 12, 172);
  cairo_line_to(cr, -12, 172);
  cairo_line_to(cr, -16, 110);
  cairo_curve_to(cr, -17, 60, -12, 20, 0, 4);
  cairo_close_path(cr);
  Armour(cr, enemy, 4, 172);
  for (double y : {48.0, 84.0, 120.0, 150.0}) Seam(cr, enemy, -14, y, 14, y);
  Seam(cr, enemy, 0, 20, 0, 170);
  cairo_new_path(cr);
  P::Ellipse(cr, 0, 34, 5, 9);
  P::SetColour(cr, enemy.light, 0.3);
  cairo_fill(cr);
  P::Light(cr, 0, 34, 3.2, enemy.light);
  cairo_restore(cr);
}

// The ally's beam flash: a soft vertical flare, white core, cyan rim.
void BeamFlag(cairo_t* cr, const Rect& r) {
  cairo_save(cr);
  cairo_translate(cr, r.x + r.w / 2.0, r.y + r.h / 2.0);
  for (const auto& [rx, ry, a] : {std::tuple{38.0, 78.0, 0.55}, std::tuple{16.0, 70.0, 0.9}, std::tuple{6.0, 56.0, 1.0}})
    P::BlueEllipseGlow(cr, rx, ry, a, 0.45, 0.55);
  cairo_restore(cr);
}

}  // namespace

void PaintShipSheet(art::Canvas& canvas) {
  PaintShip(canvas, shiprig::kRifle, kRifleShapes, kRifleA, 0, false);
  PaintShip(canvas, shiprig::kRifle, kRifleShapes, kRifleB, shiprig::kSecondColouringDy, true);
  PaintShip(canvas, shiprig::kBlade, kBladeShapes, kBladeA, 0, false);
  PaintShip(canvas, shiprig::kBlade, kBladeShapes, kBladeB, shiprig::kSecondColouringDy, true);
  cairo_t* cr = canvas.Cr();
  ShotFire(cr, shiprig::kShotFire);
  Missile(cr, shiprig::kMissileBody, kRifleA);
  P::Glow(cr, shiprig::kMissileGlow.x + 10, shiprig::kMissileGlow.y + 10, 10, Hex(0x9FEFFF), 1.0);
  P::Glow(cr, shiprig::kMissileGlow.x + 10, shiprig::kMissileGlow.y + 10, 4, Hex(0xFFFFFF), 1.0);
  Smoke(canvas, shiprig::kSmokePuff);
  Trace(cr, shiprig::kBladeTrace, kBladeA);
  YarareZako(cr, shiprig::kYarareZako);
  BeamFlag(cr, shiprig::kBeamFlag);
  cairo_surface_flush(cairo_get_target(cr));
  const Rect& f = shiprig::kShotFire;
  P::Premultiply(canvas, f.x, f.y, f.w, f.h);
}

bool DrawShipSheet(const std::string& outPath) {
  art::Canvas canvas(shiprig::kSheetSize, shiprig::kSheetSize);
  PaintShipSheet(canvas);
  return canvas.SaveBmp32(outPath);
}

}  // namespace vlart
