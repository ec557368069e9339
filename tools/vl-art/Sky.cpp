// The dusk sky behind the stage-select screen: deep blue high up, violet and rose lower
// down, a warm glow where the sun has just set, a few early stars, and soft bands of cloud
// lit from below. It tiles left to right.
#include <algorithm>
#include <cmath>

#include "Art.h"
#include "Textures.h"

namespace vlart {
namespace {

constexpr int kSize = 256;

float SmoothStep(float a, float b, float x) {
  const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

art::Rgba Add(const art::Rgba& c, const art::Rgba& glow, float k) {
  return {c.r + glow.r * k, c.g + glow.g * k, c.b + glow.b * k, 1};
}

// Distance in x on a texture that wraps, so the glow tiles too.
float WrapDx(float x, float cx) {
  float d = std::fabs(x - cx);
  return std::min(d, kSize - d);
}

}  // namespace

bool DrawSky2(const std::string& outPath) {
  art::Canvas canvas(kSize, kSize);
  const art::Ramp sky = art::Ramp()
                            .Stop(0.00f, art::Hex(0x0B0E2E))
                            .Stop(0.28f, art::Hex(0x1E1F5E))
                            .Stop(0.52f, art::Hex(0x47307E))
                            .Stop(0.72f, art::Hex(0x93467C))
                            .Stop(0.87f, art::Hex(0xE07A5E))
                            .Stop(1.00f, art::Hex(0xFFC27A));
  const art::Rgba sunColour = art::Hex(0xFFB070);
  const float sunX = 0.62f * kSize, sunY = 1.08f * kSize;

  // Sky and the afterglow of the sun.
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float v = (y + 0.5f) / kSize;
      const float dx = WrapDx(x + 0.5f, sunX) / kSize, dy = (sunY - y) / kSize;
      const float glow = std::exp(-(dx * dx * 2.2f + dy * dy * 9.0f)) * 0.55f;
      canvas.Set(x, y, Add(sky.At(v), sunColour, glow));
    }
  }

  // Early stars in the dark upper sky, brighter the higher they are.
  cairo_t* cr = canvas.Cr();
  art::Scatter scatter(0x5EED5u);
  for (int i = 0; i < 46; ++i) {
    const float x = scatter.Next() * kSize, y = scatter.Next() * scatter.Next() * kSize * 0.45f;
    const float bright = (1.0f - y / (kSize * 0.45f)) * (0.35f + 0.65f * scatter.Next());
    const float radius = 0.6f + 1.1f * scatter.Next() * bright;
    for (float wrap : {-static_cast<float>(kSize), 0.0f, static_cast<float>(kSize)}) {
      cairo_pattern_t* p = cairo_pattern_create_radial(x + wrap, y, 0, x + wrap, y, radius * 2.2f);
      cairo_pattern_add_color_stop_rgba(p, 0, 0.95, 0.93, 1.0, bright);
      cairo_pattern_add_color_stop_rgba(p, 0.35, 0.80, 0.82, 1.0, bright * 0.45);
      cairo_pattern_add_color_stop_rgba(p, 1, 0.7, 0.7, 1.0, 0);
      cairo_set_source(cr, p);
      cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
      cairo_arc(cr, x + wrap, y, radius * 2.2f, 0, 2 * M_PI);
      cairo_fill(cr);
      cairo_pattern_destroy(p);
    }
  }
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);

  // Clouds: stretched noise in a band across the lower sky, lit from below by the sunset.
  const art::Noise noise(0xC10D5u, 4);
  auto density = [&](float x, float y) {
    const float v = y / kSize;
    const float n = noise.Fbm(x / kSize * 4.0f, y / kSize * 16.0f, 4, 0.45f);
    const float band = SmoothStep(0.30f, 0.55f, v) * (1.0f - SmoothStep(0.86f, 0.98f, v));
    return SmoothStep(0.50f - 0.10f * band, 0.78f, n) * band;
  };
  const art::Ramp underside = art::Ramp()
                                  .Stop(0.40f, art::Hex(0xC26A8E))
                                  .Stop(0.70f, art::Hex(0xF49068))
                                  .Stop(0.95f, art::Hex(0xFFD29A));
  // The shaded side takes the sky's own colour, darkened toward violet, so low clouds stay warm.
  auto shadow = [&](float v) { return art::Mix(sky.At(v), art::Hex(0x3A2A66), 0.42f); };
  art::Scatter dither(0xD17u);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float px = x + 0.5f, py = y + 0.5f, v = py / kSize;
      const float d = density(px, py);
      art::Rgba c = canvas.Get(x, y);
      if (d > 0.0f) {
        // Brighter where the cloud thins out below (its lit underside) and toward the sun.
        const float below = density(px, py + 3.0f);
        const float dx = WrapDx(px, sunX) / kSize;
        const float lit = std::clamp(0.38f + (d - below) * 2.2f + 0.35f * std::exp(-dx * dx * 6.0f), 0.0f, 1.0f);
        const art::Rgba cloud = art::Mix(shadow(v), underside.At(v), lit);
        c = art::Mix(c, cloud, std::min(1.0f, d * 1.15f));
      }
      // A little dither keeps the long gradients from banding in 8 bits.
      const float n = (dither.Next() - 0.5f) / 255.0f;
      canvas.Set(x, y, {c.r + n, c.g + n, c.b + n, 1});
    }
  }
  return canvas.SaveBmp24(outPath);
}

}  // namespace vlart
