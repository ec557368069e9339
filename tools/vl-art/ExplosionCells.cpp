// Explosion pictures: the greyscale fire-puff animation of "Effects2.bmp", the coloured fireball
// and smoke billows of "Effects9.bmp", and the flash, spark, fireball, shock rings, lock-on mark
// and small lights of "Effects1.bmp". A billow is a ball whose edge and holes come from seeded
// noise measured in units of its own radius, so a ball that grows keeps its shape and its
// billows swell with it; heat falls with age and with distance from the centre.
#include <cmath>

#include "Art.h"
#include "EffectPaint.h"
#include "Paint.h"
#include "Textures.h"

namespace vlart {
namespace {

using art::Hex;
using art::Rgba;
using effectcells::SheetRect;
using fx::Clamp01;
using fx::Smooth;

struct BillowSample {
  double density;  // 0..1, coverage
  double heat;     // 0..1, white-hot core to cool rim
  double light;    // 0..1, lit side (upper left) to shaded side
};

// A billow of radius `radius` at age t (0 ignition .. 1 spent), sampled at (x, y) from its
// centre. `breakup` scales how far the ball falls apart with age.
BillowSample Billow(double x, double y, double radius, double t, uint32_t seed, double breakup = 1.0) {
  const art::Noise shape(seed), holes(seed + 101);
  const double r = std::hypot(x, y);
  const double s = 3.0 / radius, turn = 0.5 * t;
  const double nx = (x * std::cos(turn) - y * std::sin(turn)) * s, ny = (x * std::sin(turn) + y * std::cos(turn)) * s;
  const double b = shape.Fbm(static_cast<float>(nx + 17.3), static_cast<float>(ny + 5.1), 4, 0.55f);
  const double edge = radius * (0.8 + 0.55 * (b - 0.5));
  double density = 1.0 - Smooth(edge - radius * 0.3, edge, r);
  const double e = breakup * 0.62 * std::pow(t, 1.5);
  const double h = holes.Fbm(static_cast<float>(nx * 1.6 - 3.7), static_cast<float>(ny * 1.6 + 9.2), 3, 0.5f);
  density *= Smooth(e - 0.12, e + 0.12, h + 0.25 * (1 - r / radius));
  const double coreR = radius * (0.62 - 0.3 * t);
  const double core = std::exp(-(r * r) / (coreR * coreR)) * std::pow(1 - t, 1.2);
  const double heat = Clamp01(core * 1.05 + 0.35 * (b - 0.45) * (1 - t));
  const double light = Clamp01(0.5 + 0.9 * (b - 0.5) - 0.35 * (x + y) / radius);
  return {Clamp01(density), heat, light};
}

// ---- "Effects2.bmp" ----

void PuffFrames(art::Canvas& c) {
  for (int i = 0; i < effectcells::kPuffFrames; ++i) {
    const double t = i / 11.0;
    const double radius = 36.0 * (0.42 + 0.58 * (1 - (1 - t) * (1 - t)));
    fx::Cell(c, effectcells::PuffFrame(i), [&](double x, double y) {
      const BillowSample b = Billow(x, y, radius, t, 2024);
      // Greyscale: the flame copy is tinted red-orange by the game, the smoke copy near black.
      const double g = Clamp01(0.12 + 0.7 * b.heat + 0.5 * b.light * (1 - 0.4 * t));
      const float v = static_cast<float>(g);
      return Rgba{v, v, v, static_cast<float>(b.density * (1 - 0.35 * t))};
    });
  }
  // A smoke-ring point: a soft round puff, premultiplied.
  const SheetRect& p = effectcells::kSmokeRingPoint;
  fx::Cell(c, p, [&](double x, double y) {
    const BillowSample b = Billow(x, y, 26, 0.35, 77, 0.4);
    const float v = static_cast<float>(0.75 + 0.25 * b.light);
    return Rgba{v, v, v, static_cast<float>(b.density * 0.8)};
  });
  paint::Premultiply(c, p.left, p.top, p.Width(), p.Height());
}

}  // namespace

bool DrawEffects2(const std::string& outPath) {
  art::Canvas c(effectcells::kSheetSize, effectcells::kSheetSize);
  PuffFrames(c);
  return c.SaveBmp32(outPath);
}

void PaintEffects2(art::Canvas& c) { PuffFrames(c); }

// ---- "Effects9.bmp": fireball and smoke billows ----

void PaintBillowCells(art::Canvas& c) {
  fx::Cell(c, effectcells::kFireballPuff, [&](double x, double y) {
    const BillowSample b = Billow(x, y, 29, 0.18, 909, 0.6);
    Rgba k = fx::Fire(0.25 + 0.8 * b.heat + 0.15 * b.light);
    k.a = static_cast<float>(b.density);
    return k;
  });
  const Rgba dark = Hex(0x3E342E), lit = Hex(0xA89A8A);
  fx::Cell(c, effectcells::kSmokePuff, [&](double x, double y) {
    const BillowSample b = Billow(x, y, 29, 0.3, 4242, 0.5);
    Rgba k = art::Mix(dark, lit, static_cast<float>(b.light));
    k.a = static_cast<float>(b.density * 0.94);
    return k;
  });
  // The ship's small smoke puff and flame.
  fx::Cell(c, effectcells::kShipSmoke, [&](double x, double y) {
    const BillowSample b = Billow(x, y, 7.5, 0.3, 31, 0.3);
    Rgba k = art::Mix(Hex(0x2E2A2A), Hex(0x8A8480), static_cast<float>(b.light));
    k.a = static_cast<float>(b.density * 0.85);
    return k;
  });
  fx::Cell(c, effectcells::kShipFire, [&](double x, double y) {
    const BillowSample b = Billow(x, y, 7.5, 0.1, 53, 0.2);
    Rgba k = fx::Fire(0.35 + 0.75 * b.heat);
    k.a = static_cast<float>(b.density);
    return k;
  });
}

// ---- "Effects1.bmp" ----

void PaintEffects1Cells(art::Canvas& c) {
  using namespace effectcells;
  // Spark: a spindle along x, white, premultiplied.
  fx::Cell(c, kSpark, [&](double x, double y) {
    const double along = Clamp01(1 - std::abs(x) / 7.0);
    const double across = std::exp(-(y * y) / 5.0);
    const double a = std::pow(along, 1.3) * across;
    return Rgba{1, 1, 1, static_cast<float>(a)};
  });
  paint::Premultiply(c, kSpark.left, kSpark.top, kSpark.Width(), kSpark.Height());
  // Explosion flash: flat white centre (the stage-select transition reads it alone), warm
  // falloff, a few soft rays outside the centre.
  fx::Cell(c, kExplosionFlash, [&](double x, double y) {
    const double r = std::hypot(x, y), ang = std::atan2(y, x);
    const double body = 1 - Smooth(34, 85, r);
    const double rays = 0.5 + 0.5 * std::cos(7 * ang + 0.6) * std::cos(3 * ang - 1.1);
    const double a = Clamp01(std::pow(body, 1.6) + 0.22 * rays * Smooth(32, 48, r) * (1 - Smooth(48, 86, r)));
    const Rgba k = art::Mix(Hex(0xFFFBF0), Hex(0xFF9A40), static_cast<float>(Smooth(34, 80, r)));
    return Rgba{k.r, k.g, k.b, static_cast<float>(a)};
  });
  // Fireball billboard: a glowing ball, brighter and rounder than the explosion billows.
  fx::Cell(c, kFireball, [&](double x, double y) {
    const BillowSample b = Billow(x, y, 26, 0.12, 1717, 0.3);
    const double r = std::hypot(x, y);
    const double glow = std::exp(-(r * r) / (2 * 22.0 * 22.0));
    Rgba k = fx::Fire(0.35 + 0.75 * b.heat);
    k.a = static_cast<float>(std::max(b.density, 0.6 * glow) * (1 - Smooth(24, 31.5, r)));
    return k;
  });
  // Shock rings, premultiplied: a sharp bright ring with gaps (so its turning shows) and a
  // broad soft ring whose brightness varies round it.
  const art::Noise ringNoise(555);
  fx::Cell(c, kShockRingSharp, [&](double x, double y) {
    const double r = std::hypot(x, y), ang = std::atan2(y, x);
    const double band = std::exp(-std::pow((r - 33.5) / 1.5, 2)) + 0.2 * std::exp(-std::pow((r - 33.5) / 4.5, 2));
    const double gaps = Smooth(-0.6, 0.2, std::sin(3 * ang) + 0.6 * std::sin(7 * ang + 1));
    const float a = static_cast<float>(band * (0.35 + 0.65 * gaps));
    return Rgba{1, 0.94f, 0.82f, a};
  });
  fx::Cell(c, kShockRingSoft, [&](double x, double y) {
    const double r = std::hypot(x, y), ang = std::atan2(y, x);
    const double band = std::exp(-std::pow((r - 28) / 7.5, 2)) * (1 - Smooth(34, 39.5, r));
    const double var = ringNoise.Fbm(static_cast<float>(std::cos(ang) * 3 + 10), static_cast<float>(std::sin(ang) * 3 + 10), 3, 0.5f);
    const float a = static_cast<float>(band * (0.25 + 0.65 * var));
    return Rgba{1, 0.9f, 0.75f, a};
  });
  paint::Premultiply(c, kShockRingSharp.left, kShockRingSharp.top, kShockRingSharp.Width(), kShockRingSharp.Height());
  paint::Premultiply(c, kShockRingSoft.left, kShockRingSoft.top, kShockRingSoft.Width(), kShockRingSoft.Height());
  // Missile launch flash: a star of rays round a hot centre.
  fx::Cell(c, kMissileFlash, [&](double x, double y) {
    const double r = std::hypot(x, y), ang = std::atan2(y, x);
    const double rays = std::pow(std::abs(std::cos(3 * ang)), 8) * (1 - Smooth(4, 30, r)) +
                        0.6 * std::pow(std::abs(std::cos(3 * ang + M_PI / 6)), 12) * (1 - Smooth(4, 20, r));
    const double core = std::exp(-(r * r) / 60.0);
    Rgba k = fx::Fire(0.55 + 0.5 * core);
    k.a = static_cast<float>(Clamp01(core + rays * 0.9 + 0.2 * (1 - Smooth(0, 30, r))));
    return k;
  });
  // Round light and the drones' small twinkle.
  fx::Cell(c, kLight, [&](double x, double y) {
    const double r = std::hypot(x, y);
    const double a = std::exp(-(r * r) / 30.0) + 0.35 * std::exp(-(r * r) / 110.0);
    const Rgba k = art::Mix(Hex(0xFFFFFF), Hex(0xFFD8A0), static_cast<float>(Smooth(0, 12, r)));
    return Rgba{k.r, k.g, k.b, static_cast<float>(a * (1 - Smooth(13, 15.8, r)))};
  });
  fx::Cell(c, kTwinkle, [&](double x, double y) {
    const double r = std::hypot(x, y);
    const double cross = std::exp(-std::abs(x * y) / 1.2) * (1 - Smooth(2, 7.5, r));
    const double a = std::exp(-(r * r) / 6.0) + 0.8 * cross;
    return Rgba{1, 1, 1, static_cast<float>(a * (1 - Smooth(6.5, 7.9, r)))};
  });
  // Lock-on mark: four corner brackets round a small diamond, cyan over a dark rim.
  {
    cairo_t* cr = c.Cr();
    const SheetRect& m = kLockOnMark;
    cairo_save(cr);
    cairo_rectangle(cr, m.left, m.top, m.Width(), m.Height());
    cairo_clip(cr);
    cairo_translate(cr, (m.left + m.right) / 2.0, (m.top + m.bottom) / 2.0);
    for (int k = 0; k < 4; ++k) {
      cairo_save(cr);
      cairo_rotate(cr, k * M_PI / 2);
      cairo_move_to(cr, -12, -6);
      cairo_line_to(cr, -12, -12);
      cairo_line_to(cr, -6, -12);
      cairo_restore(cr);
    }
    const double d[] = {0, -4, 4, 0, 0, 4, -4, 0};
    paint::Poly(cr, d, 4);
    cairo_path_t* path = cairo_copy_path(cr);
    paint::Stroke(cr, Hex(0x06121C), 4.2, 0.85);
    cairo_append_path(cr, path);
    paint::Stroke(cr, Hex(0x7AF0FF), 2.0);
    cairo_path_destroy(path);
    cairo_restore(cr);
  }
}

void PaintEffects1(art::Canvas& c) {
  PaintEffects1Shots(c);
  PaintEffects1Cells(c);
}

bool DrawEffects1(const std::string& outPath) {
  art::Canvas c(effectcells::kSheetSize, effectcells::kSheetSize);
  PaintEffects1(c);
  return c.SaveBmp32(outPath);
}

}  // namespace vlart
