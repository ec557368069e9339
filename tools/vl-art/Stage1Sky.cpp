// The first episode's sky, a climb through dusk: the upper sky (deep blue-violet with the
// first stars), the lower sky (violet down to a warm horizon), the sun's disc, halo and glint,
// the heat-haze ball, a dark sky panel for the stage's cut-ins and wipes (with the wipe's soft
// edge and glowing front below it), and the cloud cells of the low cloud strips and of the
// cloud bank the ship flies through.
//
// The sky pictures are stretched onto a 672-pixel-wide stack, the upper one 1024 pixels tall
// above the lower one's 512, so both are painted from one gradient measured in screen pixels
// of that stack and meet without a seam.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Art.h"
#include "Textures.h"
#include "effects/StagePictureCells.h"

namespace vlart {
namespace {

constexpr float kPi = 3.14159265f;

float SmoothStep(float a, float b, float x) {
  const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

art::Rgba Lerp(const art::Rgba& a, const art::Rgba& b, float t) { return art::Mix(a, b, std::clamp(t, 0.0f, 1.0f)); }

art::Rgba AddGlow(const art::Rgba& c, const art::Rgba& glow, float k) {
  return {c.r + glow.r * k, c.g + glow.g * k, c.b + glow.b * k, c.a};
}

// Value noise that tiles in both directions (periods in lattice steps at the base octave).
class TileNoise {
 public:
  TileNoise(uint32_t seed, int periodX, int periodY) : seed_(seed), px_(periodX), py_(periodY) {}

  float At(float x, float y, int px, int py) const {
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const float tx = Smooth(x - fx), ty = Smooth(y - fy);
    const float a = Lattice(ix, iy, px, py), b = Lattice(ix + 1, iy, px, py);
    const float c = Lattice(ix, iy + 1, px, py), d = Lattice(ix + 1, iy + 1, px, py);
    const float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
  }

  // x, y in base lattice steps; each octave doubles the frequency and the period.
  float Fbm(float x, float y, int octaves, float gain) const {
    float sum = 0, amp = 1, norm = 0, freq = 1;
    for (int o = 0; o < octaves; ++o) {
      const int k = 1 << o;
      sum += amp * At(x * freq, y * freq, px_ * k, py_ * k);
      norm += amp;
      amp *= gain;
      freq *= 2;
    }
    return sum / norm;
  }

 private:
  static float Smooth(float t) { return t * t * (3 - 2 * t); }
  float Lattice(int x, int y, int px, int py) const {
    const uint32_t ux = static_cast<uint32_t>(((x % px) + px) % px);
    const uint32_t uy = static_cast<uint32_t>(((y % py) + py) % py);
    uint32_t h = seed_ ^ (ux * 0x8DA6B343u) ^ (uy * 0xD8163841u);
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return (h >> 8) / 16777216.0f;
  }
  uint32_t seed_;
  int px_, py_;
};

// Tiny dither so long gradients do not band in 8 bits.
art::Rgba Dither(const art::Rgba& c, art::Scatter& s) {
  const float n = (s.Next() - 0.5f) / 255.0f;
  return {c.r + n, c.g + n, c.b + n, c.a};
}

// ---- The sky stack ----

constexpr float kStackHeight = 1536.0f;  // 1024 upper + 512 lower, in screen pixels
constexpr float kStackWidth = 672.0f;
constexpr float kSunX = 0.70f;           // where the sun went down, across the stack

// Sky colour at screen point (x across the stack 0..1, s down the stack 0..1).
art::Rgba SkyAt(float x, float s) {
  static const art::Ramp ramp = art::Ramp()
                                    .Stop(0.00f, art::Hex(0x070920))
                                    .Stop(0.16f, art::Hex(0x0E1240))
                                    .Stop(0.34f, art::Hex(0x1A1D5C))
                                    .Stop(0.50f, art::Hex(0x2C2773))
                                    .Stop(0.62f, art::Hex(0x442F84))
                                    .Stop(0.72f, art::Hex(0x643A8E))
                                    .Stop(0.81f, art::Hex(0x8E4689))
                                    .Stop(0.88f, art::Hex(0xBD577C))
                                    .Stop(0.935f, art::Hex(0xE67A67))
                                    .Stop(0.97f, art::Hex(0xF8A466))
                                    .Stop(1.00f, art::Hex(0xFFCF8C));
  art::Rgba c = ramp.At(s);
  // Afterglow of the set sun: wide and low, warmest near its point on the horizon.
  const float dx = (x - kSunX) * kStackWidth / kStackHeight, dy = 1.04f - s;
  const float glow = std::exp(-(dx * dx * 10.0f + dy * dy * 55.0f));
  c = AddGlow(c, art::Hex(0xFF9A5A), 0.55f * glow);
  // A faint violet bloom higher up the same side.
  const float hy = 0.80f - s;
  c = AddGlow(c, art::Hex(0x7A4AA0), 0.18f * std::exp(-(dx * dx * 6.0f + hy * hy * 30.0f)));
  return c;
}

// Thin high cloud streaks: density 0..1 at a screen point of the stack.
float CirrusAt(const art::Noise& n, float px, float py) {
  const float band = SmoothStep(560.0f, 700.0f, py) * (1.0f - SmoothStep(860.0f, 960.0f, py));
  const float v = n.Fbm(px / 260.0f, py / 26.0f, 4, 0.5f);
  return SmoothStep(0.56f, 0.80f, v) * band * 0.55f;
}

// Far stratus bands near the horizon.
float StratusAt(const art::Noise& n, float px, float py) {
  const float band = SmoothStep(1250.0f, 1330.0f, py) * (1.0f - SmoothStep(1470.0f, 1530.0f, py));
  const float v = n.Fbm(px / 210.0f, py / 14.0f, 4, 0.5f);
  return SmoothStep(0.52f, 0.74f, v) * band * 0.75f;
}

// Paints one picture of the stack: texel (i, j) of a size x size image lands on the stack
// at the screen point its texture coordinate maps to. The sprite shows texels from 1 to
// `last` (upper: 255, lower: 256) on `height` pixels starting at `top`.
void PaintStackPart(art::Canvas& c, float top, float height, float last) {
  const int size = c.Width();
  const art::Noise cirrus(0xC1225u), stratus(0x57A7u);
  art::Scatter dither(0xD1D7u + static_cast<uint32_t>(top));
  const art::Rgba lit = art::Hex(0xFFB48C), litHigh = art::Hex(0xE88AA8), shade = art::Hex(0x2A1E55);
  for (int j = 0; j < size; ++j) {
    for (int i = 0; i < size; ++i) {
      const float px = (i + 0.5f - 1.0f) / (last - 1.0f) * kStackWidth;
      const float py = top + (j + 0.5f - 1.0f) / (last - 1.0f) * height;
      const float s = std::clamp(py / kStackHeight, 0.0f, 1.0f);
      art::Rgba col = SkyAt(px / kStackWidth, s);
      // High streaks glow pink from below; low bands are dark with warm rims.
      const float ci = CirrusAt(cirrus, px, py);
      if (ci > 0) {
        const float under = CirrusAt(cirrus, px, py + 10.0f);
        col = art::Mix(col, Lerp(litHigh, lit, 0.3f + (ci - under) * 3.0f), ci * 0.5f);
      }
      const float st = StratusAt(stratus, px, py);
      if (st > 0) {
        const float under = StratusAt(stratus, px, py + 6.0f);
        const float rim = std::clamp((st - under) * 4.0f, 0.0f, 1.0f);
        const art::Rgba body = art::Mix(shade, SkyAt(px / kStackWidth, s - 0.06f), 0.45f);
        col = art::Mix(col, Lerp(body, lit, rim * 0.8f), st);
      }
      c.Set(i, j, Dither(col, dither));
    }
  }
}

// Stars of the upper sky, thicker and brighter toward the top; drawn 1.5 times wider than
// tall because the picture is stretched 2.6 times across and 4 times down.
void PaintStars(art::Canvas& c) {
  cairo_t* cr = c.Cr();
  art::Scatter scatter(0x57A25u);
  cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
  for (int k = 0; k < 150; ++k) {
    const float x = 2 + scatter.Next() * 252, h = scatter.Next();
    const float y = 2 + h * h * 150;
    const float fade = 1.0f - SmoothStep(0.0f, 150.0f, y);
    const float bright = fade * (0.25f + 0.75f * scatter.Next() * scatter.Next());
    const float r = 0.55f + 0.5f * bright;
    const float tint = scatter.Next();
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, 1.5, 1.0);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, r * 1.8);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.95, 0.93 + 0.05 * tint, 1.0, bright);
    cairo_pattern_add_color_stop_rgba(p, 0.4, 0.75, 0.8, 1.0, bright * 0.35);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.6, 0.6, 1.0, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, 0, 0, r * 1.8, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
  }
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_surface_flush(cairo_get_target(cr));
}

// ---- Clouds ----

// Low cloud strips: one band 120 texels around (four cells of 30) of a cloud sea seen from
// just above: a row of billowing tops over a dense body that falls into violet shadow. The
// cells are shown four times wider than tall, so the billows are painted narrow.
void PaintStrips(art::Canvas& c) {
  struct Top {
    float u, v, r;
  };
  std::vector<Top> tops;
  art::Scatter s(0x7095Bu);
  for (int i = 0; i < 20; ++i) tops.push_back({i * 6.0f + 4.0f * s.Next(), 30.0f + 22.0f * s.Next(), 8.0f + 14.0f * s.Next()});
  const TileNoise grain(0xB0D1u, 8, 8);
  constexpr float kSquash = 0.45f;  // texel width of a billow per unit of its height
  auto sample = [&](float u, float v, float& h, float& cover) {
    // The body below the tops rises gently into them.
    float sum = std::exp(std::clamp((v - 40.0f) * 0.5f, 0.0f, 14.0f) / 3.0f) * SmoothStep(34.0f, 50.0f, v);
    cover = SmoothStep(38.0f, 58.0f, v);
    for (const Top& t : tops) {
      for (float o : {-120.0f, 0.0f, 120.0f}) {
        const float du = (u - t.u - o) / kSquash, dv = v - t.v;
        const float d = std::hypot(du, dv);
        if (d >= t.r + 4.0f) continue;
        const float k = std::min(d / t.r, 1.0f);
        sum += std::exp(t.r * std::sqrt(1.0f - k * k) / 3.0f);
        cover = std::max(cover, SmoothStep(t.r + 2.0f, t.r - 3.0f, d));
      }
    }
    h = 3.0f * std::log(std::max(sum, 1e-6f)) + 3.0f * (grain.Fbm(u / 15.0f, v / 16.0f, 3, 0.5f) - 0.5f);
  };
  const art::Rgba lit = art::Hex(0xFFE2C8), mid = art::Hex(0xC8A2C0), shadow = art::Hex(0x4E3E7A);
  for (int j = 0; j < 4; ++j) {
    for (int k = -1; k <= 30; ++k) {
      const int x = 385 + 32 * j + k;
      const float u = std::fmod(30.0f * j + k + 0.5f + 120.0f, 120.0f);
      for (int y = 385; y < 512; ++y) {
        const float v = y - 385 + 0.5f;
        float h, cover, hu, hv, unused;
        sample(u, v, h, cover);
        if (cover <= 0.004f || y == 385) {
          c.Set(x, y, {0, 0, 0, 0});
          continue;
        }
        sample(u + 1.0f, v, hu, unused);
        sample(u, v + 1.0f, hv, unused);
        // Light from above and a little to the right (the slopes across are steep because
        // the picture is stretched across).
        const float gu = std::clamp((hu - h) * kSquash, -2.0f, 2.0f), gv = std::clamp(hv - h, -2.0f, 2.0f);
        const float n = 1.0f / std::sqrt(gu * gu + gv * gv + 1.0f);
        const float diffuse = std::clamp((-gu * 0.3f + gv * 0.75f + 0.6f) * n, 0.0f, 1.0f);
        const float light = (0.35f + 0.65f * diffuse) * (1.0f - 0.5f * SmoothStep(60.0f, 127.0f, v));
        art::Rgba col = light > 0.6f ? Lerp(mid, lit, (light - 0.6f) / 0.4f) : Lerp(shadow, mid, light / 0.6f);
        col.a = cover;
        c.Set(x, y, col);
      }
    }
  }
}

// The cloud bank: a heap of round billows that tiles every 120 texels both ways (the middle
// picture, repeated across and down), and two leading-edge pictures, upper and lower, where
// the billows left of a wavering line are gone and the sky shows through. Mirrored, the
// leading pictures close the bank. Lit from the upper right, like the sun above it.
struct Billow {
  float x, y, r, z;
};

class BankField {
 public:
  static constexpr float kPeriod = 120.0f;

  BankField() {
    art::Scatter s(0xBA4C5u);
    for (int i = 0; i < 30; ++i) {
      const float r = 16.0f + 18.0f * s.Next();
      billows_.push_back({s.Next() * kPeriod, s.Next() * kPeriod, r, 6.0f * s.Next()});
    }
  }

  // 0 left of the leading edge; `wallY` runs 0..240 down the two leading pictures.
  static float EdgeLine(float wallY) {
    return 50.0f + 20.0f * std::sin(wallY / 240.0f * 2 * kPi * 1.25f + 0.6f) + 7.0f * std::sin(wallY / 17.0f);
  }

  // Surface height and coverage at (x, y) of a picture whose top is `wallY` down the wall;
  // a leading picture drops the billows left of the edge line. Billows merge softly.
  void Sample(float x, float y, bool leading, float wallY, float& height, float& cover) const {
    constexpr float kSoft = 4.0f;
    float sum = leading ? 0.0f : 1.0f;  // the middle has a floor at height 0
    cover = leading ? 0.0f : 1.0f;
    for (const Billow& b : billows_) {
      for (float ox : {-kPeriod, 0.0f, kPeriod}) {
        for (float oy : {-kPeriod, 0.0f, kPeriod}) {
          const float cx = b.x + ox, cy = b.y + oy;
          if (leading && cx < EdgeLine(cy + wallY)) continue;
          const float d = std::hypot(x - cx, y - cy);
          if (d >= b.r + 4.0f) continue;
          const float t = std::min(d / b.r, 1.0f);
          sum += std::exp((b.z + b.r * std::sqrt(1.0f - t * t)) / kSoft);
          cover = std::max(cover, SmoothStep(b.r + 3.0f, b.r - 5.0f, d));
        }
      }
    }
    height = sum > 0.0f ? kSoft * std::log(sum) : 0.0f;
  }

 private:
  std::vector<Billow> billows_;
};

void PaintBankPicture(art::Canvas& c, const BankField& f, int originX, bool leading, float wallY) {
  const art::Rgba lit = art::Hex(0xFFF4E6), mid = art::Hex(0xD8CCDC), shadow = art::Hex(0x7C7098);
  const TileNoise grain(0x6A1Bu, 8, 8);
  const float lx = 0.5f, ly = -0.5f, lz = 0.71f;  // toward the light: right, up, out
  auto surface = [&](float x, float y, float& h, float& cover) {
    f.Sample(x, y, leading, wallY, h, cover);
    h += 4.0f * (grain.Fbm(x / 15.0f, y / 15.0f, 3, 0.5f) - 0.5f);
  };
  for (int k = -1; k <= 120; ++k) {
    for (int l = -1; l <= 120; ++l) {
      const float x = k + 0.5f, y = l + 0.5f;
      float h, cover, hx, hy, unused;
      surface(x, y, h, cover);
      if (cover <= 0.004f) {
        c.Set(originX + k, 386 + l, {0, 0, 0, 0});
        continue;
      }
      surface(x + 1.0f, y, hx, unused);
      surface(x, y + 1.0f, hy, unused);
      const float gx = std::clamp(hx - h, -2.0f, 2.0f), gy = std::clamp(hy - h, -2.0f, 2.0f);
      const float n = 1.0f / std::sqrt(gx * gx + gy * gy + 1.0f);
      const float diffuse = std::clamp((-gx * lx - gy * ly + lz) * n, 0.0f, 1.0f);
      const float depth = std::clamp(h / 34.0f, 0.0f, 1.0f);
      const float light = std::clamp(0.2f + 0.8f * diffuse * (0.7f + 0.3f * depth), 0.0f, 1.0f);
      art::Rgba col = light > 0.6f ? Lerp(mid, lit, (light - 0.6f) / 0.4f) : Lerp(shadow, mid, light / 0.6f);
      col.a = cover;
      c.Set(originX + k, 386 + l, col);
    }
  }
}

// ---- Sun ----

void PaintSun(art::Canvas& c) {
  const art::Rgba warm = art::Hex(0xFFE0B8);
  // Halo (1,1)-(127,127): a glow that reaches nothing at the cell's edge, for sprites far
  // larger than the screen.
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) {
      const float r = std::hypot(x + 0.5f - 64.0f, y + 0.5f - 64.0f) / 63.0f;
      if (r >= 1.0f) continue;
      const float i = 0.55f * std::exp(-r * r * 38.0f) + 0.30f * std::pow(1.0f - r, 3.0f);
      c.Set(x, y, {warm.r * i, warm.g * i, warm.b * i, 1.0f});
    }
  }
  // Disc (128,1)-(255,127): bright core, warmer limb, a thin corona in the alpha.
  for (int y = 0; y < 128; ++y) {
    for (int x = 128; x < 256; ++x) {
      const float r = std::hypot(x + 0.5f - 192.0f, y + 0.5f - 64.0f);
      const float disc = 1.0f - SmoothStep(25.0f, 28.0f, r);
      const float corona = 0.35f * std::exp(-std::pow(std::max(0.0f, r - 26.0f) / 14.0f, 2.0f)) *
                           (1.0f - SmoothStep(50.0f, 62.0f, r));
      const float a = std::max(disc, corona);
      if (a <= 0.002f) continue;
      const art::Rgba core = Lerp(art::Hex(0xFFFBEA), art::Hex(0xFFC77E), std::pow(std::min(r, 28.0f) / 28.0f, 2.0f));
      c.Set(x, y, {core.r, core.g, core.b, a});
    }
  }
  // Glint (1,128)-(127,255): a soft centre with six faint rays and a ring.
  for (int y = 128; y < 256; ++y) {
    for (int x = 0; x < 128; ++x) {
      const float dx = x + 0.5f - 64.0f, dy = y + 0.5f - 192.0f;
      const float r = std::hypot(dx, dy) / 63.0f;
      if (r >= 1.0f) continue;
      const float a = std::atan2(dy, dx);
      const float rays = std::pow(std::fabs(std::cos(3.0f * a)), 24.0f) * std::pow(1.0f - r, 2.0f) * 0.6f;
      const float ring = 0.22f * std::exp(-std::pow((r - 0.62f) / 0.05f, 2.0f));
      const float i = std::min(1.0f, 0.9f * std::exp(-r * r * 30.0f) + rays + ring) * (1.0f - SmoothStep(0.85f, 1.0f, r));
      c.Set(x, y, {warm.r * i, warm.g * i, warm.b * i, 1.0f});
    }
  }
}

// ---- Heat-haze ball ----

// A sphere whose colour holds its surface direction (red across, green down, blue toward
// the viewer), fading to nothing at the rim so the distortion it drives has no hard edge.
void PaintBall(art::Canvas& c) {
  const float cx = 192.5f, cy = 448.5f, radius = 31.0f;
  for (int y = 417; y < 480; ++y) {
    for (int x = 161; x < 224; ++x) {
      const float nx = (x + 0.5f - cx) / radius, ny = (y + 0.5f - cy) / radius;
      const float rr = nx * nx + ny * ny;
      if (rr >= 1.0f) continue;
      const float nz = std::sqrt(1.0f - rr);
      const float edge = 1.0f - SmoothStep(0.55f, 1.0f, std::sqrt(rr));
      c.Set(x, y, {(0.5f + 0.5f * nx), (0.5f + 0.5f * ny), nz, edge});
    }
  }
}

// ---- Dark sky panel ----

// The panel's sky without its clouds, v from the top (0) to the bottom (1).
art::Rgba PanelSkyAt(float v) {
  static const art::Ramp ramp = art::Ramp()
                                    .Stop(0.0f, art::Hex(0x05061A))
                                    .Stop(0.45f, art::Hex(0x1A1242))
                                    .Stop(0.70f, art::Hex(0x4A1F55))
                                    .Stop(0.84f, art::Hex(0xA33A45))
                                    .Stop(0.90f, art::Hex(0xF08A4A))
                                    .Stop(0.93f, art::Hex(0xFFD9A0))
                                    .Stop(0.96f, art::Hex(0x6A2A40))
                                    .Stop(1.0f, art::Hex(0x12081E));
  return ramp.At(v);
}

// Night over a burning horizon: for cut-ins and wipes of the stage.
void PaintPanel(art::Canvas& c) {
  const art::Noise streaks(0x5EAu);
  art::Scatter dither(0xA11u);
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) {
      const float v = (y + 0.5f) / 256.0f;
      art::Rgba col = PanelSkyAt(v);
      const float glow = std::exp(-std::pow((x + 0.5f - 150.0f) / 90.0f, 2.0f) - std::pow((v - 0.93f) / 0.07f, 2.0f));
      col = AddGlow(col, art::Hex(0xFF8A40), 0.45f * glow);
      // Dark cloud streaks across the sky, thinning toward the horizon's light.
      const float n = streaks.Fbm(x / 90.0f, y / 9.0f, 4, 0.5f);
      const float cloud = SmoothStep(0.52f, 0.72f, n) * SmoothStep(0.12f, 0.5f, v) * (1.0f - SmoothStep(0.84f, 0.9f, v));
      const float rim = SmoothStep(0.52f, 0.72f, streaks.Fbm(x / 90.0f, (y + 3) / 9.0f, 4, 0.5f));
      const art::Rgba body = Lerp(art::Hex(0x0C0820), art::Hex(0x8A3A50), std::clamp((rim - cloud) * 3.0f, 0.0f, 1.0f) + v * 0.3f);
      col = art::Mix(col, body, cloud * 0.85f);
      col.a = 1.0f;
      c.Set(x, y, Dither(col, dither));
    }
  }
}

// The wipe's pieces below the panel, in the band y 256..511 (shown 480 tall).
struct WipeLook {
  float edgeFadeFrom = 0.25f;  // across the edge cell: opaque up to here, then fading out
  float coreWidth = 1.6f;      // the front's white-hot line, texels (gaussian radius)
  float glowWidth = 9.0f;      // its rose glow
  float haloWidth = 24.0f;     // the faint wide halo
  float streakDepth = 0.35f;   // how much the vertical streaks dim the glow
};

// The soft edge: the panel's plain sky, fading out to the right with a slight ragged edge.
void PaintWipeEdge(art::Canvas& c, const stagecells::SheetRect& r, const WipeLook& look) {
  const art::Noise rag(0x3D6u);
  for (int y = r.top - 2; y < r.bottom + 2; ++y) {
    const float v = (y - r.top + 0.5f) / r.Height();
    const art::Rgba sky = PanelSkyAt(std::clamp(v, 0.0f, 1.0f));
    const float shift = (rag.Fbm(0.0f, y / 6.0f, 3, 0.5f) - 0.5f) * 0.25f;
    for (int x = r.left; x < r.right; ++x) {
      const float u = (x - r.left + 0.5f) / r.Width();
      art::Rgba col = sky;
      col.a = 1.0f - SmoothStep(look.edgeFadeFrom + shift, 1.0f + shift * 0.5f, u);
      c.Set(x, y, col);
    }
  }
}

// The front: a white-hot line in a rose glow, dimmer and broken by streaks running along y.
void PaintWipeGlow(art::Canvas& c, const stagecells::SheetRect& r, const WipeLook& look) {
  const art::Noise streaks(0x7F1u);
  const float cx = r.left + r.Width() / 2.0f;
  for (int y = r.top - 2; y < r.bottom + 2; ++y) {
    const float v = (y - r.top + 0.5f) / r.Height();
    // Quieter toward the top and bottom edges of the screen.
    const float ends = 0.55f + 0.45f * std::sin(kPi * std::clamp(v, 0.0f, 1.0f));
    for (int x = r.left; x < r.right; ++x) {
      const float d = x + 0.5f - cx;
      const float n = streaks.Fbm(d / 6.0f, y / 40.0f, 3, 0.5f);
      const float dim = 1.0f - look.streakDepth * n;
      const float core = std::exp(-std::pow(d / look.coreWidth, 2.0f));
      const float glow = std::exp(-std::pow(d / look.glowWidth, 2.0f)) * dim;
      const float halo = std::exp(-std::pow(d / look.haloWidth, 2.0f)) * 0.35f;
      art::Rgba col{0, 0, 0, 1};
      col = AddGlow(col, art::Hex(0xFFF4E8), core);
      col = AddGlow(col, art::Hex(0xFF7A8C), glow * 0.8f);
      col = AddGlow(col, art::Hex(0x9A5AFF), halo);
      c.Set(x, y, {std::min(col.r * ends, 1.0f), std::min(col.g * ends, 1.0f), std::min(col.b * ends, 1.0f), 1.0f});
    }
  }
}

}  // namespace

void PaintStage1CloudCells(art::Canvas& canvas) {
  PaintStrips(canvas);
  const BankField field;
  PaintBankPicture(canvas, field, 2, false, 0.0f);      // middle (pictures 1 and 3)
  PaintBankPicture(canvas, field, 130, true, 0.0f);     // leading edge, upper (picture 0)
  PaintBankPicture(canvas, field, 258, true, 120.0f);   // leading edge, lower (picture 2)
}

bool DrawStage1UpperSky(const std::string& outPath) {
  art::Canvas canvas(256, 256);
  PaintStackPart(canvas, 0.0f, 1024.0f, 255.0f);
  PaintStars(canvas);
  return canvas.SaveBmp24(outPath);
}

bool DrawStage1LowerSky(const std::string& outPath) {
  art::Canvas canvas(256, 256);
  PaintStackPart(canvas, 1024.0f, 512.0f, 256.0f);
  return canvas.SaveBmp24(outPath);
}

bool DrawStage1Haze(const std::string& outPath) {
  art::Canvas canvas(256, 512);
  PaintBall(canvas);
  return canvas.SaveBmp32(outPath);
}

bool DrawStage1Sun(const std::string& outPath) {
  art::Canvas canvas(256, 256);
  PaintSun(canvas);
  return canvas.SaveBmp32(outPath);
}

bool DrawStage1Panel(const std::string& outPath) {
  art::Canvas canvas(stagecells::kPanelSheetWidth, stagecells::kPanelSheetHeight);
  PaintPanel(canvas);
  const WipeLook look;
  PaintWipeEdge(canvas, stagecells::kWipeEdge, look);
  PaintWipeGlow(canvas, stagecells::kWipeGlow, look);
  return canvas.SaveBmp32(outPath);
}

// Not a game texture: the cloud cells alone on a 512 x 512 sheet, for looking at.
bool DrawStage1CloudCells(const std::string& outPath) {
  art::Canvas canvas(512, 512);
  PaintStage1CloudCells(canvas);
  return canvas.SaveBmp32(outPath);
}

}  // namespace vlart
