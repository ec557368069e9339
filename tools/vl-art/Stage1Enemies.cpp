// "image0.bmp" of the stage-1 archive: the stage-1 enemy sheet. Gunmetal and dark olive hulls
// with thin panel lines and warm orange and red lights; every craft faces left (its nose at
// -x), drawn around the pivot its joint uses, so picture and game agree by construction. The
// rows from 385 down belong to the cloud cells, painted there by the stage's sky painter.
#include <algorithm>
#include <cmath>

#include "Art.h"
#include "Paint.h"
#include "Textures.h"
#include "stages/stage1/EnemySheetCells.h"

namespace vlart {
namespace {

using art::Hex;
using art::Rgba;
using s1cells::Cell;
namespace P = paint;

const Rgba kHi = Hex(0x8C96A0), kMetal = Hex(0x4E5660), kDeep = Hex(0x23282E);
const Rgba kOliveHi = Hex(0x7E8758), kOlive = Hex(0x4B5234), kOliveDeep = Hex(0x262A1A);
const Rgba kFrame = Hex(0x121417), kLine = Hex(0x0C0E10);
const Rgba kOrange = Hex(0xFF8A2A), kRed = Hex(0xFF3B2A), kAmber = Hex(0xFFC04A);

// Draws into Cell with the origin on the pivot (px, py); Mirror flips left-right, Flip
// top-bottom. Nothing leaves the cell.
template <class F>
void InCell(cairo_t* cr, const Cell& c, double px, double py, F&& draw, bool mirror = false, bool flip = false) {
  cairo_save(cr);
  cairo_rectangle(cr, c.x, c.y, c.w, c.h);
  cairo_clip(cr);
  if (mirror) {
    cairo_translate(cr, c.x + c.w - px, c.y + py);
    cairo_scale(cr, -1, 1);
  } else {
    cairo_translate(cr, c.x + px, c.y + py);
  }
  if (flip) cairo_scale(cr, 1, -1);
  cairo_new_path(cr);
  draw(cr);
  cairo_restore(cr);
}

void Gunmetal(cairo_t* cr, double top, double bottom) {
  P::FillVertical(cr, top, bottom, kHi, kMetal, kDeep);
  P::Stroke(cr, kFrame, 1.0, 0.95);
}
void Olive(cairo_t* cr, double top, double bottom) {
  P::FillVertical(cr, top, bottom, kOliveHi, kOlive, kOliveDeep);
  P::Stroke(cr, kFrame, 1.0, 0.95);
}
void Panel(cairo_t* cr, double x0, double y0, double x1, double y1) {
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  P::Stroke(cr, kLine, 0.7, 0.65);
}
void Shape(cairo_t* cr, std::initializer_list<double> xy) { P::Poly(cr, xy.begin(), static_cast<int>(xy.size() / 2)); }

// An exhaust flame pointing to +x from (x, y): additive-looking orange with a hot core.
void Flame(cairo_t* cr, double x, double y, double length, double half) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, length, half);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 1, 0);
  cairo_pattern_add_color_stop_rgba(g, 0.0, 1.0, 0.95, 0.75, 1.0);
  cairo_pattern_add_color_stop_rgba(g, 0.35, 1.0, 0.55, 0.15, 0.85);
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

// ---- Small fighter: a swept dart with a red canopy and one engine ----
void Fighter(cairo_t* cr) {
  Shape(cr, {-2, -4, 14, -24, 24, -27, 20, -8});  // upper wing
  Olive(cr, -27, -4);
  Shape(cr, {-2, 4, 14, 24, 24, 27, 20, 8});  // lower wing
  Olive(cr, 4, 27);
  Panel(cr, 6, -10, 18, -22);
  Panel(cr, 6, 10, 18, 22);
  Shape(cr, {-28, 0, -14, -6, 16, -9, 28, -6, 28, 6, 16, 9, -14, 6});  // fuselage
  Gunmetal(cr, -9, 9);
  Panel(cr, -6, -5, 22, -5);
  Panel(cr, 2, -8, 2, 8);
  Shape(cr, {20, -7, 30, -5, 30, 5, 20, 7});  // engine block
  Gunmetal(cr, -7, 7);
  Flame(cr, 29, 0, 4, 3.2);
  P::Ellipse(cr, -8, -1.5, 6, 2.6);  // canopy
  P::FillVertical(cr, -4, 1, kAmber, kRed, Hex(0x7A1008));
  cairo_new_path(cr);
  P::Light(cr, 22, -24, 1.4, kOrange);
  P::Light(cr, 22, 24, 1.4, kOrange);
}

// ---- Interceptor: a slim arrow whose wings sweep with its speed ----
// State 0 full thrust .. 3 reversing.
void Interceptor(cairo_t* cr, int state) {
  const double sweep[4] = {14, 10, 2, -2};    // wing tip x: swept back .. spread forward
  const double span[4] = {15, 17, 21, 21};
  const double s = sweep[state], h = span[state];
  Shape(cr, {-6, -3, s, -h, s + 7, -h, 10, -3});
  Gunmetal(cr, -h, -3);
  Shape(cr, {-6, 3, s, h, s + 7, h, 10, 3});
  Gunmetal(cr, 3, h);
  Shape(cr, {-22, 0, -8, -5, 14, -6, 18, -3, 18, 3, 14, 6, -8, 5});
  Olive(cr, -6, 6);
  Panel(cr, -4, -4, -4, 4);
  Panel(cr, 4, -5, 14, -5);
  P::Light(cr, -12, 0, 1.6, kRed);
  if (state <= 1) Flame(cr, 18, 0, state == 0 ? 6 : 4, 2.6);
  if (state >= 2) {  // retro burners glowing at the wing roots
    P::Glow(cr, -4, -5, 5, kOrange, state == 3 ? 0.9 : 0.5);
    P::Glow(cr, -4, 5, 5, kOrange, state == 3 ? 0.9 : 0.5);
  }
  if (state == 3) {
    cairo_save(cr);
    cairo_scale(cr, -1, 1);
    Flame(cr, 8, -5, 12, 2);
    Flame(cr, 8, 5, 12, 2);
    cairo_restore(cr);
  }
}

// ---- Drone: a round pod with a red eye, two blade wings and an engine glow ----
void DroneBody(cairo_t* cr) {
  cairo_arc(cr, 0, 0, 12, 0, 2 * M_PI);
  Olive(cr, -12, 12);
  cairo_new_path(cr);
  cairo_arc(cr, 0, 0, 12, 0.6 * M_PI, 1.4 * M_PI);  // armour cap over the face
  cairo_close_path(cr);
  Gunmetal(cr, -12, 12);
  cairo_new_path(cr);
  Panel(cr, 3, -11, 3, 11);
  P::Light(cr, -6, 0, 2.6, kRed);
}
void DroneWing(cairo_t* cr) {  // upper wing: rises from the pivot at the wing root
  Shape(cr, {-18, -1, -6, -10, 22, -13, 27, -9, 8, -3, 2, 1});
  Gunmetal(cr, -13, 1);
  cairo_new_path(cr);
  Panel(cr, -6, -5, 20, -10);
  P::Light(cr, 22, -11, 1.1, kOrange);
}
void SoftGlow(cairo_t* cr, double r, const Rgba& c) {
  P::Glow(cr, 0, 0, r, c, 0.95);
  P::Glow(cr, 0, 0, r * 0.35, Hex(0xFFF0C8), 0.9);
}

// ---- Heavy fighter: a chunky wedge with two gun pods ----
void HeavyBody(cairo_t* cr) {
  Shape(cr, {-31, -2, -20, -13, 6, -18, 28, -14, 31, -6, 31, 6, 28, 14, 6, 18, -20, 13, -31, 2});
  Olive(cr, -18, 18);
  Shape(cr, {-12, -9, 10, -12, 24, -8, 24, 8, 10, 12, -12, 9});  // raised armour
  Gunmetal(cr, -12, 12);
  Panel(cr, -20, 0, 24, 0);
  Panel(cr, 0, -11, 0, 11);
  Panel(cr, 14, -10, 14, 10);
  Panel(cr, -20, -12, -27, -3);
  Panel(cr, -20, 12, -27, 3);
  P::Light(cr, -18, 0, 3.2, kRed);
  P::Light(cr, 20, -12, 1.2, kOrange);
  P::Light(cr, 20, 12, 1.2, kOrange);
}
void HeavyPod(cairo_t* cr, double side) {  // side -1: upper pod, +1: lower pod
  cairo_rectangle(cr, -8, -2.5 + side * 2, 10, 5);  // gun barrel forward
  Gunmetal(cr, -2.5, 2.5);
  cairo_new_path(cr);
  Shape(cr, {-2, -7, 16, -8, 23, -4, 23, 4, 16, 8, -2, 7});
  Olive(cr, -8, 8);
  Panel(cr, 8, -7, 8, 7);
  P::Light(cr, 18, side * 4, 1.3, kOrange);
}

// ---- Gunship: long armoured hull, bridge, engine block ----
void GunshipHull(cairo_t* cr) {
  Shape(cr, {-94, 4, -80, -10, -40, -20, 10, -26, 60, -30, 90, -26, 95, -10, 95, 14, 88, 28, 50, 34, -20, 30, -70,
             22, -92, 12});
  Olive(cr, -30, 34);
  Shape(cr, {-40, -20, -10, -40, 40, -44, 66, -34, 60, -28, 10, -26});  // bridge deck
  Gunmetal(cr, -44, -20);
  Shape(cr, {-20, -36, -4, -41, 20, -42, 22, -37, -10, -34});  // bridge windows strip
  P::FillVertical(cr, -42, -34, kAmber, kOrange, Hex(0x6A2A08));
  cairo_new_path(cr);
  Shape(cr, {60, -30, 95, -22, 95, 22, 60, 34, 50, 0});  // engine block
  Gunmetal(cr, -30, 34);
  Shape(cr, {-60, 12, -20, 18, 40, 20, 70, 16, 74, 26, 40, 32, -20, 28, -64, 20});  // keel plate
  Gunmetal(cr, 12, 32);
  for (double x : {-60.0, -30.0, 0.0, 30.0}) Panel(cr, x, -20 + (x + 60) * -0.1, x + 4, 14);
  Panel(cr, -80, 2, 60, -2);
  Panel(cr, 64, -24, 64, 24);
  Panel(cr, 80, -22, 80, 22);
  for (int i = 0; i < 5; ++i) P::Light(cr, -52 + 18 * i, 6 - 0.4 * i, 1.5, kOrange);
  P::Light(cr, -86, 4, 2.4, kRed);
  P::Light(cr, 88, -20, 1.6, kRed);
  P::Light(cr, 88, 20, 1.6, kRed);
}
void GunshipLauncher(cairo_t* cr) {
  Shape(cr, {-30, 6, -24, -8, 22, -12, 30, -4, 30, 8});
  Gunmetal(cr, -12, 8);
  for (int i = 0; i < 3; ++i) {
    const double x = -18 + 14 * i;
    cairo_rectangle(cr, x, -10, 10, 8);
    P::FillVertical(cr, -10, -2, Hex(0x3A3F46), kDeep, Hex(0x0E1012));
    P::Stroke(cr, kFrame, 0.8, 0.9);
    P::Light(cr, x + 5, -6, 1.8, kRed);
  }
}
void GunshipCannon(cairo_t* cr) {
  Shape(cr, {-60, -3, -20, -5, 0, -8, 18, -8, 18, 8, 0, 8, -20, 5, -60, 3});
  Gunmetal(cr, -8, 8);
  cairo_rectangle(cr, -58, -4.5, 4, 9);  // muzzle ring
  P::FillVertical(cr, -4.5, 4.5, kHi, kMetal, kDeep);
  cairo_new_path(cr);
  for (double x : {-40.0, -28.0}) Panel(cr, x, -4.5, x, 4.5);
  P::Light(cr, 8, 0, 2.0, kOrange);
}
void ChargeGlow(cairo_t* cr) {
  P::Glow(cr, 0, 0, 31, kOrange, 0.9);
  P::Glow(cr, 0, 0, 18, kAmber, 1.0);
  P::Glow(cr, 0, 0, 8, Hex(0xFFFFFF), 1.0);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 8; ++i) {
    const double a = i * M_PI / 4 + 0.2;
    cairo_move_to(cr, 6 * std::cos(a), 6 * std::sin(a));
    cairo_line_to(cr, 30 * std::cos(a), 30 * std::sin(a));
    P::Stroke(cr, Hex(0xFFD890), 1.4, 0.55);
  }
}

// ---- Drone spawn marker: rings and ticks in greys (the game shows it red) ----
void Marker(cairo_t* cr) {
  auto ring = [&](double r, double w, double a) {
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
    P::Stroke(cr, Hex(0xFFFFFF), w, a);
  };
  P::Glow(cr, 0, 0, 60, Hex(0xFFFFFF), 0.25);
  ring(58, 2.0, 0.9);
  ring(50, 0.8, 0.6);
  ring(22, 1.6, 0.9);
  for (int i = 0; i < 24; ++i) {
    const double a = i * M_PI / 12, r0 = (i % 6 == 0) ? 36 : 44;
    cairo_move_to(cr, r0 * std::cos(a), r0 * std::sin(a));
    cairo_line_to(cr, 50 * std::cos(a), 50 * std::sin(a));
    P::Stroke(cr, Hex(0xFFFFFF), i % 6 == 0 ? 2.2 : 1.0, 0.85);
  }
  for (int i = 0; i < 4; ++i) {  // four brackets
    const double a = i * M_PI / 2 + M_PI / 4;
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 30, a - 0.35, a + 0.35);
    P::Stroke(cr, Hex(0xFFFFFF), 3.0, 0.95);
  }
  P::Glow(cr, 0, 0, 8, Hex(0xFFFFFF), 0.9);
}

}  // namespace

void PaintStage1Enemies(art::Canvas& canvas) {
  using namespace s1cells;
  cairo_t* cr = canvas.Cr();
  InCell(cr, kZako01, 32, 32, Fighter);
  InCell(cr, kZako01Mirror, 32, 32, Fighter, true);
  for (int i = 0; i < 4; ++i) InCell(cr, kZako03[i], 24, 24, [i](cairo_t* c) { Interceptor(c, i); });
  InCell(cr, kZako04Body, 16, 16, DroneBody);
  InCell(cr, kZako04WingUp, 20, 14, DroneWing);
  InCell(cr, kZako04WingDown, 20, 2, DroneWing, false, true);
  InCell(cr, kZako04Glow, 16, 16, [](cairo_t* c) { SoftGlow(c, 15, kOrange); });
  InCell(cr, kFlame, 0, 8, [](cairo_t* c) { Flame(c, 1, 0, 30, 7); });
  InCell(cr, kZako02Body, 32, 24, HeavyBody);
  InCell(cr, kZako02PodUp, 8, 12, [](cairo_t* c) { HeavyPod(c, -1); });
  InCell(cr, kZako02PodDown, 8, 12, [](cairo_t* c) { HeavyPod(c, 1); });
  InCell(cr, kZako02Exhaust, 8, 16, [](cairo_t* c) {
    Flame(c, -6, 0, 30, 11);
    P::Glow(c, 0, 0, 10, kAmber, 0.8);
  });
  InCell(cr, kZako02BodyMirror, 32, 24, HeavyBody, false, true);
  InCell(cr, kZako02PodUpMirror, 8, 12, [](cairo_t* c) { HeavyPod(c, -1); }, false, true);
  InCell(cr, kZako02PodDownMirror, 8, 12, [](cairo_t* c) { HeavyPod(c, 1); }, false, true);
  InCell(cr, kZako05Hull, 96, 48, GunshipHull);
  InCell(cr, kZako05Launcher, 32, 24, GunshipLauncher);
  InCell(cr, kZako05Cannon, 60, 12, GunshipCannon);
  InCell(cr, kZako05Engine, 6, 16, [](cairo_t* c) {
    Flame(c, -4, 0, 46, 13);
    P::Glow(c, 2, 0, 12, kAmber, 0.9);
  });
  InCell(cr, kZako05Charge, 32, 32, ChargeGlow);
  InCell(cr, kWarnMarker, 64, 64, Marker);
  // The cloud cells' rows stay empty.
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_rectangle(cr, 0, kCloudTop, kSheetSize, kSheetSize - kCloudTop);
  cairo_fill(cr);
  cairo_restore(cr);
}

bool DrawStage1Enemies(const std::string& outPath) {
  art::Canvas canvas(s1cells::kSheetSize, s1cells::kSheetSize);
  PaintStage1Enemies(canvas);
  PaintStage1CloudCells(canvas);
  return canvas.SaveBmp32(outPath);
}

}  // namespace vlart
