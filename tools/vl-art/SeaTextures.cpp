// The textures of the 3D scenery: the sea, the dawn clouds and the sky mirrored in the water
// (stage 2 and the title's backdrop), and the map's own sheets (open sea, detail, cloud, glow,
// beams, sky). Everything that a mesh repeats tiles in both directions.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Art.h"
#include "Textures.h"

namespace vlart {
namespace {

constexpr int kSize = 256;
constexpr float kPi = 3.14159265358979f;

float SmoothStep(float a, float b, float x) {
  const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Value noise that wraps in both x and y with the given lattice period; fbm keeps wrapping
// because each octave doubles the period with the frequency.
class TileNoise {
 public:
  TileNoise(uint32_t seed, int period) : seed_(seed), period_(period) {}
  // Lattice coordinates x, y wrapping at px columns and py rows.
  float At(float x, float y, int px, int py, int octave = 0) const {
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    const float fx = x - ix, fy = y - iy;
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = Lattice(ix, iy, px, py, octave), b = Lattice(ix + 1, iy, px, py, octave);
    const float c = Lattice(ix, iy + 1, px, py, octave), d = Lattice(ix + 1, iy + 1, px, py, octave);
    return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
  }
  // u, v in 0..1 over the texture; `stretch` squashes the pattern vertically (more rows).
  float Fbm(float u, float v, int octaves, float gain = 0.5f, int stretch = 1) const {
    float sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
      const int p = period_ << o;
      sum += amp * At(u * p, v * p * stretch, p, p * stretch, o);
      norm += amp;
      amp *= gain;
    }
    return sum / norm;
  }

 private:
  float Lattice(int x, int y, int px, int py, int octave) const {
    x = ((x % px) + px) % px;
    y = ((y % py) + py) % py;
    uint32_t h = (seed_ + static_cast<uint32_t>(octave) * 0x68E31DA4u) ^ (static_cast<uint32_t>(x) * 0x9E3779B1u) ^
                 (static_cast<uint32_t>(y) * 0x85EBCA77u);
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return (h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
  }
  uint32_t seed_;
  int period_;
};

art::Rgba Scale(const art::Rgba& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// A little dither keeps long gradients from banding in 8 bits.
art::Rgba Dither(art::Scatter& s, art::Rgba c) {
  const float n = (s.Next() - 0.5f) / 255.0f;
  return {c.r + n, c.g + n, c.b + n, c.a};
}

// Sea ripples, 0 (trough) .. 1 (crest), long along x.
float Ripples(const TileNoise& n, float u, float v) {
  const float warp = n.Fbm(u, v, 3, 0.5f, 1) - 0.5f;
  const float waves = 0.5f + 0.5f * std::sin(2 * kPi * (v * 12 + warp * 1.6f));
  const float chop = n.Fbm(u + 0.37f, v + 0.11f, 4, 0.55f, 2);
  return std::clamp(0.55f * waves + 0.45f * chop, 0.0f, 1.0f);
}

// Cloud cover for a tileable cloud sheet: density 0..1, `soft` the width of the edge.
float CloudDensity(const TileNoise& n, float u, float v, float cover, float soft = 0.28f) {
  const float d = n.Fbm(u, v, 5, 0.52f, 1);
  return SmoothStep(1.0f - cover, 1.0f - cover + soft, d);
}

}  // namespace

// The sea surface, drawn in multiply over the mirrored sky: near white on the crests (the sky
// shows through), blue-violet in the troughs. The object tints it grey 96, so only its shape
// and hue matter. Opaque, tiles both ways.
bool DrawSea4(const std::string& outPath) {
  art::Canvas canvas(kSize, kSize);
  const TileNoise n(0x5EA4u, 4);
  const art::Ramp ramp = art::Ramp()
                             .Stop(0.0f, art::Hex(0x6A6FB8))
                             .Stop(0.45f, art::Hex(0xA8B0E8))
                             .Stop(0.8f, art::Hex(0xE8E6FF))
                             .Stop(1.0f, art::Hex(0xFFF4EC));
  art::Scatter dither(0x5EA41u);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float u = (x + 0.5f) / kSize, v = (y + 0.5f) / kSize;
      canvas.Set(x, y, Dither(dither, ramp.At(Ripples(n, u, v))));
    }
  return canvas.SaveBmp24(outPath);
}

// The dawn sky as the sea bed mirrors it: the warm horizon glow at the top (v 0, the far edge
// of the undersea planes) down to lavender blue (near the camera), with soft streaks of
// reflected light. Opaque, tiles left to right.
bool DrawDawnSky(const std::string& outPath) {
  art::Canvas canvas(kSize, kSize);
  // Bright: the sea surface multiplies it down to about a third.
  const art::Ramp sky = art::Ramp()
                            .Stop(0.00f, art::Hex(0xFFE2B0))
                            .Stop(0.10f, art::Hex(0xFFB48E))
                            .Stop(0.30f, art::Hex(0xF08CA0))
                            .Stop(0.60f, art::Hex(0xB878B8))
                            .Stop(1.00f, art::Hex(0x6C64B4));
  const TileNoise n(0xDA5Cu, 4);
  art::Scatter dither(0xDA5C1u);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float u = (x + 0.5f) / kSize, v = (y + 0.5f) / kSize;
      // Streaks: long along u, thin along v, strongest in the upper (glowing) half.
      const float streak = n.Fbm(u, v, 3, 0.5f, 8);
      const float k = 0.88f + 0.3f * (streak - 0.5f) * (1.0f - v * 0.6f);
      canvas.Set(x, y, Dither(dither, Scale(sky.At(v), k)));
    }
  return canvas.SaveBmp24(outPath);
}

// The dawn sky with its clouds. The sheet it is drawn on is the whole sky of the sea
// scenes, blended at about three quarters over an empty (black) back buffer, and its own
// colour is overwritten with white, so the picture must carry the sky by itself: nearly
// opaque everywhere, pale lavender between the clouds, the clouds lit rose and apricot from
// below (the sun is still under the horizon) and mauve on top, and bright enough that the
// blend still reads as first light. Long banks lie along u; tiles both ways (the object
// scrolls it in u and v).
bool DrawDawnCloud(const std::string& outPath) {
  art::Canvas canvas(kSize, kSize);
  const TileNoise n(0xC10Du, 2);
  const TileNoise wisps(0xC10E1u, 4);
  const art::Ramp lit = art::Ramp()
                            .Stop(0.0f, art::Hex(0xB884B4))
                            .Stop(0.45f, art::Hex(0xF4A4A4))
                            .Stop(0.75f, art::Hex(0xFFC8A0))
                            .Stop(1.0f, art::Hex(0xFFEED4));
  const art::Rgba skyLow = art::Hex(0xB4B0EC), skyHigh = art::Hex(0xD0C0EC);
  auto density = [&](float u, float v) { return SmoothStep(0.36f, 0.72f, n.Fbm(u, v, 5, 0.5f, 2)); };
  art::Scatter dither(0xC10D1u);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float u = (x + 0.5f) / kSize, v = (y + 0.5f) / kSize;
      const float d = density(u, v);
      // Lit from below: brightest where the bank thins out lower down (v grows downward).
      const float below = density(u, v + 8.0f / kSize);
      const float light = std::clamp(0.62f + (d - below) * 2.2f + 0.15f * (1 - d), 0.0f, 1.0f);
      // Faint high streaks in the open sky.
      const float streak = SmoothStep(0.55f, 0.85f, wisps.Fbm(u, v, 3, 0.5f, 6));
      const art::Rgba sky = art::Mix(art::Mix(skyLow, skyHigh, streak), art::Hex(0xFFD8C8), 0.35f * streak);
      art::Rgba c = art::Mix(sky, lit.At(light), d);
      c.a = 0.94f + 0.06f * d;
      canvas.Set(x, y, Dither(dither, c));
    }
  return canvas.SaveBmp32(outPath);
}

// The map's open sea: deep blue-violet water with warm glints of the afterglow on the crests.
bool DrawMapSea(const std::string& outPath) {
  art::Canvas canvas(kSize, kSize);
  const TileNoise n(0x0CEAu, 4);
  const art::Ramp ramp = art::Ramp()
                             .Stop(0.0f, art::Hex(0x141A44))
                             .Stop(0.5f, art::Hex(0x2A2E6A))
                             .Stop(0.8f, art::Hex(0x5A4684))
                             .Stop(0.93f, art::Hex(0xC87A86))
                             .Stop(1.0f, art::Hex(0xFFC89A));
  art::Scatter dither(0x0CEA1u);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float u = (x + 0.5f) / kSize, v = (y + 0.5f) / kSize;
      const float r = Ripples(n, u, v);
      canvas.Set(x, y, Dither(dither, ramp.At(r * r * 1.05f)));
    }
  return canvas.SaveBmp24(outPath);
}

// Light grey detail that the meshes' own colours tint, in four quarters: panel lines (hulls,
// walls), windows (buildings; a few lit warm), rock, and worn plates.
bool DrawMapDetail(const std::string& outPath) {
  art::Canvas canvas(kSize, kSize);
  const int h = kSize / 2;
  const TileNoise n(0xDE7Au, 8);
  art::Scatter lights(0x117u);
  bool litWindow[16][16];
  for (auto& row : litWindow)
    for (bool& w : row) w = lights.Next() < 0.22f;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const int qx = x % h, qy = y % h;
      const float u = (x + 0.5f) / kSize, v = (y + 0.5f) / kSize;
      const float grain = 0.06f * (n.Fbm(u, v, 3) - 0.5f);
      art::Rgba c{0.9f + grain, 0.9f + grain, 0.92f + grain, 1};
      if (y < h && x < h) {  // panels: 32-texel plates, dark seams, rivet rows
        const bool seam = qx % 32 == 0 || qy % 32 == 0;
        const bool rivet = (qx % 32 == 3 || qx % 32 == 29) && qy % 8 == 4;
        if (seam) c = Scale(c, 0.55f);
        else if (rivet) c = Scale(c, 0.75f);
      } else if (y < h) {  // windows: 16 by 16 cells, an 8 x 10 pane in each
        const int cx = qx / 8, cy = qy / 8;
        const bool pane = qx % 8 >= 2 && qx % 8 < 6 && qy % 8 >= 1 && qy % 8 < 6;
        if (pane) c = litWindow[cy][cx] ? art::Rgba{1.0f, 0.8f, 0.5f, 1} : art::Rgba{0.28f, 0.3f, 0.42f, 1};
      } else if (x < h) {  // rock
        const float r = n.Fbm(u * 2, v * 2, 5, 0.6f);
        c = art::Rgba{0.62f + 0.45f * r, 0.6f + 0.42f * r, 0.66f + 0.4f * r, 1};
      } else {  // plates with wear
        const bool seam = qx % 64 == 0 || qy % 64 == 0;
        const float wear = n.Fbm(u * 3 + 0.5f, v * 3, 4, 0.55f);
        c = Scale(c, seam ? 0.6f : 0.8f + 0.25f * wear);
      }
      canvas.Set(x, y, c);
    }
  return canvas.SaveBmp24(outPath);
}

// White cloud with alpha for the map's cloud meshes, tiling both ways.
bool DrawMapCloud(const std::string& outPath) {
  art::Canvas canvas(kSize, kSize);
  const TileNoise n(0xC1A0u, 4);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float u = (x + 0.5f) / kSize, v = (y + 0.5f) / kSize;
      const float d = CloudDensity(n, u, v, 0.6f);
      const float shade = 0.78f + 0.22f * n.Fbm(u + 0.3f, v + 0.6f, 3);
      canvas.Set(x, y, {shade, shade * 0.94f, shade * 0.98f, d});
    }
  return canvas.SaveBmp32(outPath);
}

namespace {

// A radial glow centred in a cell: colour `c`, alpha falling off with the distance.
void Glow(art::Canvas& canvas, int x0, int y0, int w, int h, art::Rgba c, float sharp) {
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      const float dx = (x + 0.5f - x0 - w / 2.0f) / (w / 2.0f), dy = (y + 0.5f - y0 - h / 2.0f) / (h / 2.0f);
      const float d = std::sqrt(dx * dx + dy * dy);
      const float a = std::clamp(std::exp(-d * d * sharp) - std::exp(-sharp), 0.0f, 1.0f);
      canvas.Set(x, y, {c.r, c.g, c.b, a});
    }
}

// A soft cloud puff: overlapping discs of noise-edged alpha.
void Puff(art::Canvas& canvas, const TileNoise& n, int x0, int y0, int size) {
  for (int y = y0; y < y0 + size; ++y)
    for (int x = x0; x < x0 + size; ++x) {
      const float dx = (x + 0.5f - x0) / size - 0.5f, dy = (y + 0.5f - y0) / size - 0.5f;
      const float d = std::sqrt(dx * dx + dy * dy) * 2;
      const float edge = 0.75f + 0.35f * (n.Fbm((x + 0.5f) / kSize, (y + 0.5f) / kSize, 4) - 0.5f);
      const float a = 1.0f - SmoothStep(edge - 0.35f, edge, d);
      const float lit = 0.8f + 0.2f * (0.5f - dy);
      canvas.Set(x, y, {lit, lit * 0.88f, lit * 0.9f, a * 0.9f});
    }
}

}  // namespace

// Glows and pictures for billboards and boards. Quarters: a ring (boards 517, 545), a star
// burst (518), a panel disc (519); the lower right quarter holds the map's billboards
// (afterglow 64, warm and red lights 32, cloud puffs 64 and 32, a glint 32).
bool DrawMapGlow(const std::string& outPath) {
  art::Canvas canvas(kSize, kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) canvas.Set(x, y, {0, 0, 0, 0});
  // Ring.
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      const float d = std::hypot(x + 0.5f - 64, y + 0.5f - 64) / 64;
      const float a = std::exp(-std::pow((d - 0.7f) / 0.09f, 2)) + 0.25f * std::exp(-std::pow(d / 0.25f, 2));
      canvas.Set(x, y, {0.7f, 0.9f, 1.0f, std::clamp(a, 0.0f, 1.0f)});
    }
  // Star burst: eight spokes fading out.
  for (int y = 0; y < 128; ++y)
    for (int x = 128; x < 256; ++x) {
      const float dx = x + 0.5f - 192, dy = y + 0.5f - 64, d = std::hypot(dx, dy) / 64;
      const float spoke = std::pow(std::fabs(std::cos(4 * std::atan2(dy, dx))), 24.0f);
      const float a = (spoke * 0.8f + 0.3f * std::exp(-d * d * 8)) * std::clamp(1 - d, 0.0f, 1.0f);
      canvas.Set(x, y, {1.0f, 0.85f, 0.6f, std::clamp(a, 0.0f, 1.0f)});
    }
  // Panel disc: a lit hexagonal hatch with a rim, solid.
  for (int y = 128; y < 256; ++y)
    for (int x = 0; x < 128; ++x) {
      const float dx = x + 0.5f - 64, dy = y + 0.5f - 192, d = std::hypot(dx, dy) / 60;
      if (d > 1) continue;
      const bool rim = d > 0.88f, ring = std::fabs(d - 0.55f) < 0.03f;
      const float k = rim ? 0.95f : ring ? 0.8f : 0.45f + 0.2f * (0.5f - dy / 120);
      canvas.Set(x, y, {k * 0.8f, k * 0.86f, k, 1});
    }
  const TileNoise n(0x9F0Fu, 8);
  Glow(canvas, 128, 128, 64, 64, art::Hex(0xFFB070), 3.0f);   // afterglow
  Glow(canvas, 192, 128, 32, 32, art::Hex(0xFFD090), 5.0f);   // warm light
  Glow(canvas, 224, 128, 32, 32, art::Hex(0xFF5040), 5.0f);   // red light
  Puff(canvas, n, 128, 192, 64);                               // cloud puffs
  Puff(canvas, n, 192, 192, 32);
  Glow(canvas, 224, 160, 32, 32, art::Hex(0xE0F0FF), 9.0f);   // glint
  return canvas.SaveBmp32(outPath);
}

// Beams and lasers: beam rows (cyan, amber) in the upper left, a fire ball in the upper right,
// the laser ribbon across the third quarter row (its origin glow at the left), and an
// explosion in the bottom left cell.
bool DrawMapBeams(const std::string& outPath) {
  art::Canvas canvas(kSize, kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) canvas.Set(x, y, {0, 0, 0, 0});
  auto strip = [&](int y0, int h, art::Rgba edge, float width) {
    for (int y = y0; y < y0 + h; ++y)
      for (int x = 0; x < 128; ++x) {
        const float d = std::fabs((y + 0.5f - y0) / h - 0.5f) * 2;  // 0 centre .. 1 edge
        const float core = std::exp(-d * d * width * 4), glow = std::exp(-d * d * width);
        // A gentle pulse along u (period 32 texels, so the strip repeats in u).
        const float pulse = 0.85f + 0.15f * std::sin(2 * kPi * x / 32.0f);
        canvas.Set(x, y, {edge.r + (1 - edge.r) * core, edge.g + (1 - edge.g) * core, edge.b + (1 - edge.b) * core,
                          std::clamp(glow * pulse, 0.0f, 1.0f)});
      }
  };
  strip(0, 64, art::Hex(0x40C8FF), 6);
  strip(64, 64, art::Hex(0xFF9A30), 6);
  Glow(canvas, 128, 0, 128, 128, art::Hex(0xFFA040), 2.5f);
  for (int y = 128; y < 192; ++y)
    for (int x = 0; x < 256; ++x) {
      const float d = std::fabs((y + 0.5f - 128) / 64 - 0.5f) * 2;
      const float a = std::exp(-d * d * 10) * (0.8f + 0.2f * std::sin(2 * kPi * x / 64.0f));
      canvas.Set(x, y, {1.0f, 0.55f + 0.45f * std::exp(-d * d * 40), 0.95f, std::clamp(a, 0.0f, 1.0f)});
    }
  Glow(canvas, 24, 136, 48, 48, art::Hex(0xFFD0F8), 4.0f);  // the laser's origin
  const TileNoise n(0xE7B0u, 8);
  for (int y = 192; y < 256; ++y)
    for (int x = 0; x < 64; ++x) {
      const float dx = x + 0.5f - 32, dy = y + 0.5f - 224, d = std::hypot(dx, dy) / 32;
      const float ragged = d * (0.85f + 0.3f * n.Fbm((x + 0.5f) / kSize * 4, (y + 0.5f) / kSize * 4, 3));
      const float a = std::clamp(1.2f - ragged * 1.3f, 0.0f, 1.0f);
      const float heat = std::clamp(1 - ragged, 0.0f, 1.0f);
      canvas.Set(x, y, {1.0f, 0.45f + 0.55f * heat, 0.15f + 0.6f * heat * heat, a});
    }
  return canvas.SaveBmp32(outPath);
}

// The inside of the map's sky dome: deep blue at the top (v 0) through violet and rose to the
// warm afterglow at the horizon (v 1), with faint high streaks of cloud. Tiles left to right.
bool DrawMapSky(const std::string& outPath) {
  art::Canvas canvas(kSize, kSize);
  const art::Ramp sky = art::Ramp()
                            .Stop(0.00f, art::Hex(0x0A0D2C))
                            .Stop(0.40f, art::Hex(0x1E2060))
                            .Stop(0.66f, art::Hex(0x48307E))
                            .Stop(0.82f, art::Hex(0x94467C))
                            .Stop(0.93f, art::Hex(0xE07A5E))
                            .Stop(1.00f, art::Hex(0xFFC27A));
  const TileNoise n(0x5C1Du, 4);
  art::Scatter dither(0x5C1D1u);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float u = (x + 0.5f) / kSize, v = (y + 0.5f) / kSize;
      const float streak = SmoothStep(0.55f, 0.8f, n.Fbm(u, v, 4, 0.5f, 6)) * SmoothStep(0.45f, 0.8f, v) * 0.35f;
      art::Rgba c = art::Mix(sky.At(v), art::Hex(0xF0A0A0), streak);
      canvas.Set(x, y, Dither(dither, c));
    }
  return canvas.SaveBmp24(outPath);
}

// The stage-3 missile's skin (128 x 128, opaque), light so the mesh's own colours show: u runs
// round the body, v along it; seams, a band of warning marks and a darker tail.
bool DrawMissileTex(const std::string& outPath) {
  constexpr int kSide = 128;
  art::Canvas canvas(kSide, kSide);
  const TileNoise n(0x3155u, 8);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const float u = (x + 0.5f) / kSide, v = (y + 0.5f) / kSide;
      float k = 0.86f + 0.08f * (n.Fbm(u, v, 3) - 0.5f);
      if (x % 32 == 0 || y % 43 == 0) k *= 0.7f;  // panel seams
      art::Rgba c{k, k, k * 1.02f, 1};
      if (v > 0.3f && v < 0.36f) c = (x / 8) % 2 ? art::Rgba{0.9f, 0.3f, 0.2f, 1} : art::Rgba{0.95f, 0.9f, 0.85f, 1};
      if (v > 0.85f) c = Scale(c, 0.6f);
      canvas.Set(x, y, c);
    }
  return canvas.SaveBmp24(outPath);
}

}  // namespace vlart

