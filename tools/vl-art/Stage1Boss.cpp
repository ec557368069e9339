// "image4.bmp" and "image5.bmp" of the stage-1 archive: the flying fortress that guards stage
// 1, part by part, and its funnel drones. Gunmetal armour over a dark olive frame with thin
// panel lines; warm orange running lights; the core a caged red-hot eye in the brow of the
// hull, the one bright thing on the machine, so that it reads as the place to aim. Every part
// is drawn round the pivot its joint turns about (the cells of BossSheetCells.h), so a joint's
// turn bends the figure where the drawing shows a hinge: shoulder, elbow, wrist, gun breech,
// launcher foot and hatch hinge.
#include <algorithm>
#include <cmath>

#include "Art.h"
#include "Paint.h"
#include "Textures.h"
#include "stages/stage1/BossSheetCells.h"

namespace vlart {
namespace {

using art::Hex;
using art::Rgba;
using s1boss::Cell;
namespace P = paint;

const Rgba kHi = Hex(0x9AA3AD), kMetal = Hex(0x505862), kDeep = Hex(0x1E2328);
const Rgba kOliveHi = Hex(0x7A8456), kOlive = Hex(0x454C30), kOliveDeep = Hex(0x20241A);
const Rgba kFrame = Hex(0x0F1114), kLine = Hex(0x0A0C0E);
const Rgba kOrange = Hex(0xFF8A2A), kRed = Hex(0xFF3020), kAmber = Hex(0xFFC04A), kWhite = Hex(0xFFFFFF);

template <class F>
void InCell(cairo_t* cr, const Cell& c, F&& draw, bool flip = false) {
  cairo_save(cr);
  cairo_rectangle(cr, c.x, c.y, c.w, c.h);
  cairo_clip(cr);
  cairo_translate(cr, c.x + c.px, c.y + c.py);
  if (flip) {
    cairo_translate(cr, 0, c.h - 2 * c.py);
    cairo_scale(cr, 1, -1);
  }
  cairo_new_path(cr);
  draw(cr);
  cairo_restore(cr);
}

void Shape(cairo_t* cr, std::initializer_list<double> xy) { P::Poly(cr, xy.begin(), static_cast<int>(xy.size() / 2)); }
void Gunmetal(cairo_t* cr, double top, double bottom) {
  P::FillVertical(cr, top, bottom, kHi, kMetal, kDeep);
  P::Stroke(cr, kFrame, 1.2, 0.95);
}
void Olive(cairo_t* cr, double top, double bottom) {
  P::FillVertical(cr, top, bottom, kOliveHi, kOlive, kOliveDeep);
  P::Stroke(cr, kFrame, 1.2, 0.95);
}
void Dark(cairo_t* cr, double top, double bottom) {
  P::FillVertical(cr, top, bottom, Hex(0x3A4048), Hex(0x22272C), Hex(0x0C0E10));
  P::Stroke(cr, kFrame, 1.0, 0.95);
}
void Panel(cairo_t* cr, double x0, double y0, double x1, double y1, double a = 0.6) {
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  P::Stroke(cr, kLine, 0.8, a);
}
void Rivets(cairo_t* cr, double x0, double y0, double x1, double y1, int n) {
  for (int i = 0; i <= n; ++i) {
    const double t = n ? static_cast<double>(i) / n : 0;
    cairo_arc(cr, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, 0.9, 0, 2 * M_PI);
    P::SetColour(cr, Hex(0xB8C0C8), 0.7);
    cairo_fill(cr);
  }
}
// A round hinge disc at the origin.
void Hinge(cairo_t* cr, double r) {
  cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
  Dark(cr, -r, r);
  cairo_new_path(cr);
  cairo_arc(cr, 0, 0, r * 0.55, 0, 2 * M_PI);
  Gunmetal(cr, -r * 0.55, r * 0.55);
  cairo_new_path(cr);
}
void Flame(cairo_t* cr, double x, double y, double length, double half) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, length, half);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 1, 0);
  cairo_pattern_add_color_stop_rgba(g, 0.0, 1.0, 0.95, 0.8, 1.0);
  cairo_pattern_add_color_stop_rgba(g, 0.3, 1.0, 0.6, 0.2, 0.9);
  cairo_pattern_add_color_stop_rgba(g, 1.0, 0.9, 0.15, 0.05, 0.0);
  cairo_set_source(cr, g);
  cairo_move_to(cr, 0, -1);
  cairo_curve_to(cr, 0.5, -0.8, 0.8, -0.3, 1, 0);
  cairo_curve_to(cr, 0.8, 0.3, 0.5, 0.8, 0, 1);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_restore(cr);
}

// ---- Hull: the fortress's armoured wedge, nose to the left ----
void Hull(cairo_t* cr) {
  // Olive frame under the armour, visible at the seams and the belly.
  Shape(cr, {-122, 0, -96, -30, -40, -46, 40, -50, 104, -44, 126, -28, 126, 28, 104, 44, 40, 52, -40, 48, -96, 32});
  Olive(cr, -50, 52);
  // Upper armour: three overlapping plates stepping back from the brow.
  Shape(cr, {-118, -4, -92, -28, -50, -40, -20, -36, -56, -18, -84, -10});
  Gunmetal(cr, -40, -4);
  Shape(cr, {-40, -44, 30, -50, 100, -42, 108, -26, 40, -24, -18, -30});
  Gunmetal(cr, -50, -24);
  Shape(cr, {-14, -24, 44, -18, 112, -20, 118, -6, 50, -4, -6, -10});
  Gunmetal(cr, -24, -4);
  // Lower armour and keel.
  Shape(cr, {-118, 6, -84, 12, -56, 20, -20, 38, -50, 44, -92, 30});
  Gunmetal(cr, 6, 44);
  Shape(cr, {-30, 30, 40, 28, 110, 24, 106, 40, 40, 50, -36, 46});
  Gunmetal(cr, 24, 50);
  Shape(cr, {-6, 8, 50, 6, 118, 8, 116, 22, 46, 24, -12, 24});
  Gunmetal(cr, 6, 24);
  // Core socket in the brow: a dark recessed ring with clamp teeth.
  cairo_arc(cr, -100, 2, 27, 0, 2 * M_PI);
  Dark(cr, -25, 29);
  cairo_new_path(cr);
  cairo_arc(cr, -100, 2, 20, 0, 2 * M_PI);
  P::SetColour(cr, Hex(0x06070A));
  cairo_fill(cr);
  P::Glow(cr, -100, 2, 20, Hex(0xB02010), 0.55);  // a hot wound once the core is gone
  for (int i = 0; i < 6; ++i) {
    const double a = i * M_PI / 3 + M_PI / 6;
    cairo_move_to(cr, -100 + 21 * std::cos(a), 2 + 21 * std::sin(a));
    cairo_line_to(cr, -100 + 28 * std::cos(a), 2 + 28 * std::sin(a));
    P::Stroke(cr, Hex(0x7A828C), 3.0, 0.9);
  }
  // Panel lines, vents, rivets.
  for (double x : {-60.0, -20.0, 20.0, 60.0, 90.0}) Panel(cr, x, -40 + std::abs(x) * 0.02, x + 4, 40);
  Panel(cr, -70, 0, 118, 0, 0.45);
  for (int i = 0; i < 6; ++i) {
    cairo_rectangle(cr, 20 + 12 * i, -14, 7, 6);
    P::SetColour(cr, Hex(0x0C0E10), 0.85);
    cairo_fill(cr);
  }
  Rivets(cr, -36, -38, 96, -40, 14);
  Rivets(cr, -30, 42, 100, 36, 13);
  // Running lights: orange along the flanks, red at the brow edges.
  for (int i = 0; i < 5; ++i) P::Light(cr, -50 + 30 * i, 16 - 0.5 * i, 1.8, kOrange);
  P::Light(cr, -86, -20, 2.2, kRed);
  P::Light(cr, -86, 24, 2.2, kRed);
  P::Light(cr, 110, -34, 1.8, kOrange);
  P::Light(cr, 110, 36, 1.8, kOrange);
}

// ---- Bridge deck with the missile cells ----
void Deck(cairo_t* cr) {
  Shape(cr, {-60, 10, -44, -24, -20, -44, 40, -48, 60, -30, 62, 10});
  Gunmetal(cr, -48, 10);
  Shape(cr, {-40, -22, -20, -38, 30, -40, 36, -30, -10, -26});  // window strip
  P::FillVertical(cr, -40, -22, kAmber, kOrange, Hex(0x6A2A08));
  cairo_new_path(cr);
  for (int i = 0; i < 4; ++i) {  // missile cells
    const double x = -6 + 15 * i;
    cairo_rectangle(cr, x, -20, 11, 12);
    P::FillVertical(cr, -20, -8, Hex(0x3A3F46), kDeep, Hex(0x0E1012));
    P::Stroke(cr, kFrame, 0.8, 0.9);
    P::Light(cr, x + 5.5, -14, 1.6, kRed);
  }
  Panel(cr, -50, 0, 60, 0);
  cairo_move_to(cr, 40, -48);  // mast
  cairo_line_to(cr, 46, -60);
  P::Stroke(cr, kHi, 1.6, 0.9);
  P::Light(cr, 46, -60, 1.8, kRed);
}

// ---- Engine block and exhaust ----
void Engine(cairo_t* cr) {
  Shape(cr, {-12, -34, 50, -38, 80, -30, 84, -12, 84, 12, 80, 30, 50, 38, -12, 34});
  Olive(cr, -38, 38);
  for (double y : {-20.0, 20.0}) {  // twin nozzles
    Shape(cr, {56, y - 12, 84, y - 15, 84, y + 15, 56, y + 12});
    Gunmetal(cr, y - 15, y + 15);
    cairo_new_path(cr);
    P::Ellipse(cr, 84, y, 3, 13);
    P::SetColour(cr, Hex(0x0A0B0C));
    cairo_fill(cr);
    P::Glow(cr, 84, y, 10, kOrange, 0.6);
  }
  for (double x : {10.0, 30.0, 46.0}) Panel(cr, x, -34, x, 34);
  Rivets(cr, -4, -28, 44, -32, 6);
  P::Light(cr, 20, 0, 2.0, kOrange);
}
void Exhaust(cairo_t* cr) {
  Flame(cr, 0, -11, 90, 9);
  Flame(cr, 0, 11, 90, 9);
  P::Glow(cr, 2, -11, 9, kAmber, 0.9);
  P::Glow(cr, 2, 11, 9, kAmber, 0.9);
}

// ---- The core: a caged red-hot eye ----
void Core(cairo_t* cr) {
  P::Glow(cr, 0, 0, 30, kRed, 0.5);
  cairo_arc(cr, 0, 0, 19, 0, 2 * M_PI);
  cairo_pattern_t* g = cairo_pattern_create_radial(-5, -5, 1, 0, 0, 19);
  cairo_pattern_add_color_stop_rgba(g, 0.0, 1.0, 1.0, 0.92, 1.0);
  cairo_pattern_add_color_stop_rgba(g, 0.25, 1.0, 0.8, 0.35, 1.0);
  cairo_pattern_add_color_stop_rgba(g, 0.65, 0.95, 0.22, 0.08, 1.0);
  cairo_pattern_add_color_stop_rgba(g, 1.0, 0.45, 0.04, 0.02, 1.0);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // The cage: a ring and four clamp bars.
  cairo_arc(cr, 0, 0, 21, 0, 2 * M_PI);
  P::Stroke(cr, Hex(0x2A2F35), 4.0, 1.0);
  cairo_arc(cr, 0, 0, 21, 0, 2 * M_PI);
  P::Stroke(cr, kHi, 1.0, 0.7);
  for (int i = 0; i < 4; ++i) {
    const double a = i * M_PI / 2 + M_PI / 4;
    cairo_move_to(cr, 12 * std::cos(a), 12 * std::sin(a));
    cairo_line_to(cr, 27 * std::cos(a), 27 * std::sin(a));
    P::Stroke(cr, Hex(0x2A2F35), 4.5, 1.0);
    cairo_move_to(cr, 14 * std::cos(a), 14 * std::sin(a));
    cairo_line_to(cr, 26 * std::cos(a), 26 * std::sin(a));
    P::Stroke(cr, kHi, 1.2, 0.8);
  }
  P::Glow(cr, -6, -6, 5, kWhite, 0.9);
}
void CoreGlow(cairo_t* cr) {
  P::Glow(cr, 0, 0, 31, kRed, 0.55);
  P::Glow(cr, 0, 0, 18, kOrange, 0.6);
}

// ---- Arms: shoulder piece, forearm and claw, pivots at their right ends ----
void UpperArm(cairo_t* cr) {
  Shape(cr, {-72, -7, -60, -12, -10, -14, 4, -9, 4, 9, -10, 14, -60, 12, -72, 7});
  Gunmetal(cr, -14, 14);
  Shape(cr, {-54, -12, -20, -13, -20, -5, -54, -5});
  Olive(cr, -13, -5);
  Panel(cr, -40, -13, -40, 13);
  Panel(cr, -62, -10, -62, 10);
  Rivets(cr, -50, 8, -16, 9, 4);
  Hinge(cr, 10);
  P::Light(cr, -30, 6, 1.5, kOrange);
}
void Forearm(cairo_t* cr) {
  Shape(cr, {-66, -6, -56, -10, -8, -11, 4, -6, 4, 6, -8, 11, -56, 10, -66, 6});
  Gunmetal(cr, -11, 11);
  for (double x : {-50.0, -42.0, -34.0}) Panel(cr, x, -10, x, 10);  // hydraulic rings
  Shape(cr, {-30, 3, -6, 3, -6, 8, -30, 8});
  Dark(cr, 3, 8);
  Hinge(cr, 8);
}
void Hand(cairo_t* cr) {
  // Palm block at the wrist, three talons reaching left.
  Shape(cr, {-26, -16, -4, -18, 8, -10, 8, 10, -4, 18, -26, 16, -32, 0});
  Gunmetal(cr, -18, 18);
  Shape(cr, {-30, -12, -46, -18, -56, -12, -44, -8});  // upper talon
  Olive(cr, -18, -8);
  Shape(cr, {-32, -3, -54, -2, -58, 2, -32, 4});  // middle talon
  Gunmetal(cr, -3, 4);
  Shape(cr, {-30, 12, -46, 18, -56, 12, -44, 8});  // lower talon
  Olive(cr, 8, 18);
  Panel(cr, -14, -16, -14, 16);
  P::Light(cr, -22, 0, 3.0, kOrange);
  Hinge(cr, 7);
}

// ---- Chin gun: breech at the pivot, barrel to the left ----
void Gun(cairo_t* cr) {
  Shape(cr, {-28, -8, 0, -11, 10, -9, 10, 9, 0, 11, -28, 8});  // breech block
  Gunmetal(cr, -11, 11);
  cairo_rectangle(cr, -100, -4, 74, 8);  // barrel
  Gunmetal(cr, -4, 4);
  cairo_new_path(cr);
  for (double x : {-90.0, -80.0, -70.0, -48.0}) {  // cooling rings
    cairo_rectangle(cr, x, -5.5, 3, 11);
    P::FillVertical(cr, -5.5, 5.5, kHi, kMetal, kDeep);
    cairo_new_path(cr);
  }
  Shape(cr, {-114, -7, -100, -6, -100, 6, -114, 7});  // muzzle brake
  Dark(cr, -7, 7);
  Panel(cr, -16, -10, -16, 10);
  P::Light(cr, -8, 0, 2.2, kRed);
  Hinge(cr, 6);
}

// ---- Launcher rail and its rack hatch (pointing to +x) ----
void Rail(cairo_t* cr) {
  Shape(cr, {-8, -8, 98, -5, 100, 0, 98, 5, -8, 8});
  Dark(cr, -8, 8);
  for (int i = 0; i < 9; ++i) {  // truss
    const double x = 2 + 11 * i;
    cairo_move_to(cr, x, -6);
    cairo_line_to(cr, x + 6, 6);
    P::Stroke(cr, kHi, 1.0, 0.6);
  }
  for (int i = 0; i < 4; ++i) P::Light(cr, 20 + 24 * i, 0, 1.4, kOrange);
  Hinge(cr, 8);
}
void Hatch(cairo_t* cr) {
  Shape(cr, {-6, -10, 64, -8, 70, -2, 70, 2, 64, 8, -6, 10});
  Gunmetal(cr, -10, 10);
  Shape(cr, {8, -6, 56, -5, 56, 5, 8, 6});
  Olive(cr, -6, 6);
  Panel(cr, 32, -8, 32, 8);
  P::Light(cr, 62, 0, 1.6, kRed);
  Hinge(cr, 6);
}

void HandGlow(cairo_t* cr) {
  P::Glow(cr, 0, 0, 31, kOrange, 0.9);
  P::Glow(cr, 0, 0, 18, kAmber, 1.0);
  P::Glow(cr, 0, 0, 8, kWhite, 1.0);
}

// ---- Drones: a sleek pod with a sensor nose and two hatch plates ----
void DroneBody(cairo_t* cr) {
  Shape(cr, {-22, -4, -14, -10, 10, -10, 22, -5, 22, 5, 10, 10, -14, 10, -22, 4});
  Olive(cr, -10, 10);
  Shape(cr, {-16, -8, 8, -8, 16, -4, 16, 4, 8, 8, -16, 8});
  Gunmetal(cr, -8, 8);
  Panel(cr, 0, -8, 0, 8);
  Panel(cr, -10, -7, -10, 7);
  cairo_rectangle(cr, -23, -3, 4, 6);  // thruster
  P::SetColour(cr, Hex(0x0A0B0C));
  cairo_fill(cr);
  P::Glow(cr, -22, 0, 6, Hex(0x8FD8FF), 0.8);
}
void DroneNose(cairo_t* cr) {
  Shape(cr, {-2, -6, 10, -5, 20, 0, 10, 5, -2, 6});
  Gunmetal(cr, -6, 6);
  P::Light(cr, 10, 0, 2.6, kRed);
}
void DroneHatch(cairo_t* cr) {
  Shape(cr, {-1, -4, 20, -3, 25, 0, 20, 3, -1, 4});
  Gunmetal(cr, -4, 4);
  P::Light(cr, 20, 0, 1.2, kOrange);
}

}  // namespace

void PaintStage1BossBody(art::Canvas& canvas) {
  using namespace s1boss;
  cairo_t* cr = canvas.Cr();
  InCell(cr, kHull, Hull);
  InCell(cr, kDeck, Deck);
  InCell(cr, kEngine, Engine);
  InCell(cr, kExhaust, Exhaust);
  InCell(cr, kCore, Core);
  InCell(cr, kCoreGlow, CoreGlow);
  InCell(cr, kUpperArm, UpperArm);
  InCell(cr, kForearm, Forearm);
  InCell(cr, kHand, Hand);
  InCell(cr, kUpperArmLow, UpperArm, true);
  InCell(cr, kForearmLow, Forearm, true);
  InCell(cr, kHandLow, Hand, true);
  InCell(cr, kGun, Gun);
  InCell(cr, kRail, Rail);
  InCell(cr, kHatch, Hatch);
  InCell(cr, kHandGlow, HandGlow);
}

void PaintStage1BossDrones(art::Canvas& canvas) {
  using namespace s1boss;
  cairo_t* cr = canvas.Cr();
  InCell(cr, kDroneBody, DroneBody);
  InCell(cr, kDroneNose, DroneNose);
  InCell(cr, kDroneHatchUp, DroneHatch);
  InCell(cr, kDroneHatchDown, DroneHatch, true);
}

bool DrawStage1BossBody(const std::string& outPath) {
  art::Canvas canvas(s1boss::kBodySheet, s1boss::kBodySheet);
  PaintStage1BossBody(canvas);
  return canvas.SaveBmp32(outPath);
}

bool DrawStage1BossDrones(const std::string& outPath) {
  art::Canvas canvas(s1boss::kDroneSheet, s1boss::kDroneSheet);
  PaintStage1BossDrones(canvas);
  return canvas.SaveBmp32(outPath);
}

}  // namespace vlart
