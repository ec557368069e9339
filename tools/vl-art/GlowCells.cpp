// Light pictures: the lens-flare pieces of "Effects4.bmp", the round glow that fills
// "Effects5.bmp", the warp-in beams and circles of "warp.bmp", and the small lights, splashes,
// streaks and fragments of "Effects9.bmp". Pieces the game tints are white; the rest carry
// their own colour (warm for fire, pale blue for water and warp light).
#include <cmath>
#include <tuple>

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

double Gauss(double d, double sigma) { return std::exp(-(d * d) / (2 * sigma * sigma)); }

}  // namespace

// ---- "Effects4.bmp" ----

void PaintEffects4(art::Canvas& c) {
  using namespace effectcells;
  // The left cell serves both readings (from row 127 and from row 128): a soft disc with a
  // brighter rim, a lens ghost.
  fx::Cell(c, kFlareDisc, [&](double x, double y) {
    const double r = std::hypot(x, y);
    const double a = 0.22 * (1 - Smooth(40, 58, r)) + 0.55 * Gauss(r - 54, 3.2) + 0.12 * Gauss(r, 20);
    return Rgba{1, 1, 1, static_cast<float>(a * (1 - Smooth(60, 63, r)))};
  });
  // The right cell: a thin ring with a faint fill.
  fx::Cell(c, kFlareHalo, [&](double x, double y) {
    const double r = std::hypot(x, y);
    const double a = 0.75 * Gauss(r - 52, 1.6) + 0.25 * Gauss(r - 52, 5) + 0.05 * (1 - Smooth(30, 50, r));
    return Rgba{1, 1, 1, static_cast<float>(a * (1 - Smooth(59, 62.5, r)))};
  });
}

bool DrawEffects4(const std::string& outPath) {
  art::Canvas c(effectcells::kSheetSize, effectcells::kSheetSize);
  PaintEffects4(c);
  return c.SaveBmp32(outPath);
}

// ---- "Effects5.bmp" ----

void PaintEffects5(art::Canvas& c) {
  fx::Cell(c, effectcells::kRoundGlow, [&](double x, double y) {
    const double r = std::hypot(x, y) / 127.0;
    const double a = std::pow(Clamp01(1 - r), 2.2) * 0.9 + 0.1 * Gauss(r, 0.12);
    return Rgba{1, 1, 1, static_cast<float>(a)};
  });
}

bool DrawEffects5(const std::string& outPath) {
  art::Canvas c(effectcells::kSheetSize, effectcells::kSheetSize);
  PaintEffects5(c);
  return c.SaveBmp32(outPath);
}

// ---- "warp.bmp" ----

void PaintWarp(art::Canvas& c) {
  using namespace effectcells;
  const Rgba violet = Hex(0x8A6CFF), cyan = Hex(0x7AE6FF);
  // Beams: white along the middle row, violet then cyan light spreading out, fading to both
  // ends of the strip.
  auto beam = [&](const SheetRect& r, double sigma, double coreSigma) {
    fx::Cell(c, r, [&](double x, double y) {
      const double along = std::pow(Clamp01(1 - std::abs(x) / (r.Width() / 2.0)), 1.5);
      const double core = Gauss(y, coreSigma), body = Gauss(y, sigma);
      const Rgba k = art::Mix(art::Mix(cyan, violet, static_cast<float>(Clamp01(std::abs(y) / (3 * sigma)))),
                              Hex(0xFFFFFF), static_cast<float>(core));
      return Rgba{k.r, k.g, k.b, static_cast<float>(along * Clamp01(0.55 * body + core))};
    });
  };
  beam(kWarpBeam, 9, 2.2);
  beam(kWarpBeamThin, 3.5, 1.2);
  // Circle: broken arcs on two radii with short ticks between them.
  fx::Cell(c, kWarpCircle, [&](double x, double y) {
    const double r = std::hypot(x, y), ang = std::atan2(y, x);
    const double outer = Gauss(r - 56, 1.4) * Smooth(-0.3, 0.3, std::sin(5 * ang));
    const double inner = Gauss(r - 44, 1.1) * Smooth(-0.5, 0.1, std::sin(8 * ang + 0.7));
    const double ticks = Gauss(r - 50, 2.5) * std::pow(std::abs(std::cos(12 * ang)), 30);
    const double haze = 0.12 * Gauss(r - 50, 8);
    const double a = Clamp01(outer + inner + ticks + haze) * (1 - Smooth(60, 63.5, r));
    const Rgba k = art::Mix(cyan, Hex(0xFFFFFF), static_cast<float>(Clamp01(outer + ticks)));
    return Rgba{k.r, k.g, k.b, static_cast<float>(a)};
  });
  // Core: a white disc in a violet halo.
  fx::Cell(c, kWarpCore, [&](double x, double y) {
    const double r = std::hypot(x, y);
    const double a = Clamp01(1 - Smooth(10, 16, r)) + 0.55 * Gauss(r, 22) + 0.25 * Gauss(r - 40, 6);
    const Rgba k = art::Mix(Hex(0xFFFFFF), violet, static_cast<float>(Smooth(8, 40, r)));
    return Rgba{k.r, k.g, k.b, static_cast<float>(Clamp01(a) * (1 - Smooth(58, 63.5, r)))};
  });
}

bool DrawWarp(const std::string& outPath) {
  art::Canvas c(effectcells::kSheetSize, effectcells::kSheetSize);
  PaintWarp(c);
  return c.SaveBmp32(outPath);
}

// ---- "Effects9.bmp": lights, water, streaks and fragments ----

void PaintEffects9Cells(art::Canvas& c) {
  using namespace effectcells;
  const art::Noise spray(808);
  // Splash: a water column rising from the bottom edge, wide at its foot, feathered at the
  // top where it breaks into drops.
  fx::Cell(c, kSplash, [&](double x, double y) {
    const double h = (32 - y) / 64.0;  // 0 at the foot, 1 at the top
    const double halfW = 19 * (1 - 0.55 * h) + 6 * spray.At(static_cast<float>(y * 0.25), 3.0f);
    const double side = 1 - Smooth(halfW - 5, halfW, std::abs(x));
    const double n = spray.Fbm(static_cast<float>(x * 0.22 + 4), static_cast<float>(y * 0.12), 4, 0.55f);
    const double top = Smooth(0.95, 0.55, h + 0.35 * (n - 0.5));
    const double a = side * top * (0.55 + 0.5 * n);
    const Rgba k = art::Mix(Hex(0x9CC4E8), Hex(0xFFFFFF), static_cast<float>(Clamp01(n * 1.2 - 0.1 + 0.3 * h)));
    return Rgba{k.r, k.g, k.b, static_cast<float>(Clamp01(a))};
  });
  // Slash: a thin crescent from lower left to upper right, white core in a violet glow.
  fx::Cell(c, kSlash, [&](double x, double y) {
    const double cx = -14, cy = 14, R = 34;  // the arc's centre, below-left of the cell centre
    const double r = std::hypot(x - cx, y - cy), ang = std::atan2(y - cy, x - cx);
    const double along = Smooth(-M_PI * 0.05, -M_PI * 0.2, ang) * Smooth(-M_PI * 0.5, -M_PI * 0.32, ang);
    const double mid = std::sin(Clamp01((ang + M_PI * 0.5) / (M_PI * 0.45)) * M_PI);
    const double w = 0.6 + 2.2 * mid;
    const double core = Gauss(r - R, w * 0.5), glow = Gauss(r - R, w * 1.8);
    const Rgba k = art::Mix(Hex(0xB08CFF), Hex(0xFFFFFF), static_cast<float>(core));
    return Rgba{k.r, k.g, k.b, static_cast<float>(Clamp01(along * (core + 0.5 * glow)))};
  });
  // Broken piece: a torn gunmetal plate with a lit edge and a dark rim.
  {
    cairo_t* cr = c.Cr();
    const SheetRect& b = kBrokenPiece;
    cairo_save(cr);
    cairo_rectangle(cr, b.left, b.top, b.Width(), b.Height());
    cairo_clip(cr);
    const double x0 = b.left, y0 = b.top;
    const double pts[] = {x0 + 4, y0 + 2, x0 + 11, y0 + 5, x0 + 13, y0 + 12, x0 + 10, y0 + 17, x0 + 13, y0 + 27,
                          x0 + 7, y0 + 30, x0 + 3, y0 + 22, x0 + 5, y0 + 14, x0 + 2, y0 + 8};
    paint::Poly(cr, pts, 9);
    cairo_path_t* path = cairo_copy_path(cr);
    paint::Stroke(cr, Hex(0x101418), 2.4);
    cairo_append_path(cr, path);
    paint::FillVertical(cr, y0 + 2, y0 + 30, Hex(0x9AA4AE), Hex(0x5A6470), Hex(0x2E343C));
    cairo_new_path(cr);
    cairo_move_to(cr, x0 + 4.5, y0 + 3);
    cairo_line_to(cr, x0 + 10.5, y0 + 5.5);
    cairo_line_to(cr, x0 + 12.5, y0 + 12);
    paint::Stroke(cr, Hex(0xE8F0F8), 1, 0.8);
    cairo_move_to(cr, x0 + 5, y0 + 16);
    cairo_line_to(cr, x0 + 10, y0 + 20);
    paint::Stroke(cr, Hex(0x1E2228), 1, 0.8);
    cairo_path_destroy(path);
    cairo_restore(cr);
  }
  // Debris: a torn section of hull, wider than tall, with a lit top edge, panel seams, a
  // row of rivets and a jagged broken end on each side.
  {
    cairo_t* cr = c.Cr();
    const SheetRect& b = kDebris;
    cairo_save(cr);
    cairo_rectangle(cr, b.left, b.top, b.Width(), b.Height());
    cairo_clip(cr);
    const double x0 = b.left, y0 = b.top;
    const double pts[] = {x0 + 3,  y0 + 9,  x0 + 9,  y0 + 5,  x0 + 14, y0 + 7,  x0 + 22, y0 + 3,  x0 + 40, y0 + 4,
                          x0 + 47, y0 + 2,  x0 + 52, y0 + 6,  x0 + 61, y0 + 8,  x0 + 57, y0 + 13, x0 + 62, y0 + 18,
                          x0 + 55, y0 + 22, x0 + 58, y0 + 28, x0 + 44, y0 + 26, x0 + 30, y0 + 29, x0 + 18, y0 + 26,
                          x0 + 10, y0 + 29, x0 + 7,  y0 + 22, x0 + 2,  y0 + 18, x0 + 6,  y0 + 14};
    paint::Poly(cr, pts, 19);
    cairo_path_t* path = cairo_copy_path(cr);
    paint::Stroke(cr, Hex(0x0E1014), 2.6);
    cairo_append_path(cr, path);
    paint::FillVertical(cr, y0 + 2, y0 + 29, Hex(0x8E969E), Hex(0x555C64), Hex(0x262A30));
    cairo_new_path(cr);
    // Lit top edge.
    cairo_move_to(cr, x0 + 9.5, y0 + 5.8);
    cairo_line_to(cr, x0 + 14, y0 + 7.8);
    cairo_line_to(cr, x0 + 22, y0 + 4);
    cairo_line_to(cr, x0 + 40, y0 + 5);
    cairo_line_to(cr, x0 + 47, y0 + 3);
    paint::Stroke(cr, Hex(0xE4ECF4), 1, 0.85);
    // Panel seams and a scorched stripe.
    for (double sx : {21.0, 38.0, 50.0}) {
      cairo_move_to(cr, x0 + sx, y0 + 6);
      cairo_line_to(cr, x0 + sx - 2, y0 + 26);
    }
    paint::Stroke(cr, Hex(0x1A1E24), 1, 0.9);
    cairo_move_to(cr, x0 + 6, y0 + 16);
    cairo_line_to(cr, x0 + 56, y0 + 17);
    paint::Stroke(cr, Hex(0x3A2418), 2.2, 0.55);
    for (int i = 0; i < 7; ++i) {
      cairo_arc(cr, x0 + 12 + 6.5 * i, y0 + 11, 0.9, 0, 2 * M_PI);
      paint::Stroke(cr, Hex(0xB8C0C8), 0.8, 0.8);
    }
    cairo_path_destroy(path);
    cairo_restore(cr);
  }
  // Weak-point pointer: a long wedge aimed down at the point, white core in a red rim.
  {
    cairo_t* cr = c.Cr();
    const SheetRect& p = kWeakPointer;
    cairo_save(cr);
    cairo_rectangle(cr, p.left, p.top, p.Width(), p.Height());
    cairo_clip(cr);
    const double cx = (p.left + p.right) / 2.0;
    const double outer[] = {cx, p.bottom - 3.0, cx + 11, p.top + 12.0, cx, p.top + 20.0, cx - 11, p.top + 12.0};
    paint::Poly(cr, outer, 4);
    cairo_path_t* path = cairo_copy_path(cr);
    paint::Stroke(cr, Hex(0x200408), 3, 0.9);
    cairo_append_path(cr, path);
    paint::FillVertical(cr, p.top + 12, p.bottom - 3, Hex(0xFF8A60), Hex(0xFF3020), Hex(0xC01010));
    cairo_new_path(cr);
    const double inner[] = {cx, p.bottom - 12.0, cx + 4, p.top + 22.0, cx, p.top + 26.0, cx - 4, p.top + 22.0};
    paint::Poly(cr, inner, 4);
    paint::SetColour(cr, Hex(0xFFF2E8));
    cairo_fill(cr);
    cairo_path_destroy(path);
    cairo_restore(cr);
  }
  // Warm round glow, hot spot, spray droplet.
  fx::Cell(c, kBlight, [&](double x, double y) {
    const double r = std::hypot(x, y);
    Rgba k = fx::Fire(0.55 + 0.45 * Gauss(r, 4));
    k.a = static_cast<float>((0.85 * Gauss(r, 5) + 0.4 * Gauss(r, 10)) * (1 - Smooth(13, 15.8, r)));
    return k;
  });
  fx::Cell(c, kBeamSite, [&](double x, double y) {
    const double r = std::hypot(x, y);
    const Rgba k = art::Mix(Hex(0xFFFFFF), Hex(0xFF40D0), static_cast<float>(Smooth(1, 6, r)));
    return Rgba{k.r, k.g, k.b, static_cast<float>((Gauss(r, 2.2) + 0.45 * Gauss(r, 4.5)) * (1 - Smooth(6.5, 7.9, r)))};
  });
  paint::Premultiply(c, kBeamSite.left, kBeamSite.top, kBeamSite.Width(), kBeamSite.Height());
  fx::Cell(c, kSpray, [&](double x, double y) {
    const double r = std::hypot(x, y);
    return Rgba{0.85f, 0.95f, 1, static_cast<float>(Gauss(r, 1.4) * (1 - Smooth(3, 3.9, r)))};
  });
  // Large muzzle flash, aimed +x: a hot knot at the left third and flame petals forward.
  fx::Cell(c, kShotFlash, [&](double x, double y) {
    const double fx0 = x + 10;  // the knot sits left of centre
    const double r = std::hypot(fx0, y), ang = std::atan2(y, fx0);
    const double petals = std::pow(std::abs(std::cos(2.5 * ang)), 3) * Smooth(-0.2, 0.9, std::cos(ang));
    const double reach = 8 + 24 * petals;
    const double body = 1 - Smooth(reach * 0.4, reach, r);
    const double core = Gauss(r, 4.5);
    Rgba k = fx::Fire(0.45 + 0.6 * core + 0.2 * body);
    k.a = static_cast<float>(Clamp01(body * 0.85 + core) * (1 - Smooth(20, 23.8, std::abs(y))) *
                             (1 - Smooth(21, 23.8, std::abs(x))));
    return k;
  });
  // Vapour: a faint white wisp.
  fx::Cell(c, kVapour, [&](double x, double y) {
    const double r = std::hypot(x * 0.9, y * 1.15);
    const double n = spray.Fbm(static_cast<float>(x * 0.2 + 40), static_cast<float>(y * 0.2 + 40), 3, 0.5f);
    return Rgba{1, 1, 1, static_cast<float>(0.55 * (1 - Smooth(5, 14, r + 6 * (n - 0.5))))};
  });
  // Oil splatter: a dark irregular blot with a few drops.
  fx::Cell(c, kBlood, [&](double x, double y) {
    const double n = spray.Fbm(static_cast<float>(x * 0.25 + 70), static_cast<float>(y * 0.25 + 11), 4, 0.6f);
    const double r = std::hypot(x, y);
    double a = 1 - Smooth(7, 10, r + 10 * (n - 0.5));
    for (const auto& [dx, dy, rr] : {std::tuple{9.0, -8.0, 2.2}, std::tuple{-10.0, 7.0, 1.8}, std::tuple{11.0, 6.0, 1.5}}) {
      a = std::max(a, 1 - Smooth(rr - 0.8, rr, std::hypot(x - dx, y - dy)));
    }
    const Rgba k = art::Mix(Hex(0x3A0E0A), Hex(0x12080A), static_cast<float>(n));
    return Rgba{k.r, k.g, k.b, static_cast<float>(a * 0.92)};
  });
  // Eye light: a four-point star in warm light.
  fx::Cell(c, kEyeLight, [&](double x, double y) {
    const double r = std::hypot(x, y);
    const double star = Gauss(x, 0.9) * (1 - Smooth(2, 15, std::abs(y))) + Gauss(y, 0.9) * (1 - Smooth(2, 15, std::abs(x)));
    const double a = Clamp01(Gauss(r, 2.5) + 0.35 * Gauss(r, 6) + 0.8 * star) * (1 - Smooth(14, 15.8, r));
    const Rgba k = art::Mix(Hex(0xFFFFFF), Hex(0xFF7050), static_cast<float>(Smooth(1, 9, r)));
    return Rgba{k.r, k.g, k.b, static_cast<float>(a)};
  });
  fx::Cell(c, kLightCircle, [&](double x, double y) {
    const double r = std::hypot(x, y);
    return Rgba{1, 1, 1, static_cast<float>((Gauss(r - 12, 1.0) + 0.3 * Gauss(r - 12, 2.8)) * (1 - Smooth(14.5, 15.8, r)))};
  });
  fx::Cell(c, kChargeParticle, [&](double x, double y) {
    const double r = std::hypot(x, y);
    return Rgba{1, 1, 1, static_cast<float>((Gauss(r, 1.8) + 0.3 * Gauss(r, 4.5)) * (1 - Smooth(12, 15.8, r)))};
  });
  fx::Cell(c, kGlowParticle, [&](double x, double y) {
    const double r = std::hypot(x, y);
    return Rgba{1, 1, 1, static_cast<float>(0.85 * Gauss(r, 5.5) * (1 - Smooth(13, 15.8, r)))};
  });
  // Water drop: a small clear lens, lit top-left, darker rim.
  fx::Cell(c, kWaterDrop, [&](double x, double y) {
    const double r = std::hypot(x, y);
    const double rim = Smooth(3.5, 6.5, r);
    const double hi = Gauss(std::hypot(x + 2, y + 2), 1.2);
    const Rgba k = art::Mix(art::Mix(Hex(0xC8E4FF), Hex(0x4A6A9A), static_cast<float>(rim)), Hex(0xFFFFFF),
                            static_cast<float>(hi));
    return Rgba{k.r, k.g, k.b, static_cast<float>((0.55 + 0.4 * rim + hi) * (1 - Smooth(6.5, 7.5, r)))};
  });
  // The boss beam's trace ribbon: a beam profile across y, slowly rippling along x.
  fx::Cell(c, kBeamTrace, [&](double x, double y) {
    const double ripple = 1 + 0.08 * std::sin(x * 0.35);
    const double core = Gauss(y, 3.5 * ripple), body = Gauss(y, 14 * ripple), halo = Gauss(y, 30);
    const Rgba k = art::Mix(Hex(0xFF3AD8), Hex(0xFFFFFF), static_cast<float>(core));
    return Rgba{k.r, k.g, k.b, static_cast<float>(Clamp01(core + 0.6 * body + 0.2 * halo))};
  });
}

}  // namespace vlart
