// "tunnel.bmp" (512 x 512, 32-bit), episode 2's tunnel sheet: the tunnel blur's eight strips
// (the tunnel's walls and lamps smeared into streaks by speed), the night vision's phosphor
// tint with its scan lines, and one cell of its grid. Laid out by the shared stage cells; the
// rest of the sheet is transparent.
#include <algorithm>
#include <cmath>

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

// ---- Tunnel blur ----

struct BlurLook {
  float wallTop = 0.30f, wallBottom = 0.70f;  // the walls reach down to / up from here (0..1 of the height)
  float wallSoftness = 0.10f;                 // how gradually a wall gives way to the open middle
  float middleAlpha = 0.18f;                  // the open middle: faint streaks of the water
  int lampRows = 7;                           // lamp lines per wall
  float lampWidth = 0.006f;                   // half height of a lamp line (0..1 of the height)
};

// One value per row and slow change along x, with the period of the whole strip band (256
// texels), so strip 7 runs on into strip 0 when the strips wrap round.
float Streak(const art::Noise& n, float u, float v, float rows) {
  const float a = 2.0f * kPi * u;
  return n.Fbm(v * rows + 0.35f * std::cos(a), 0.35f * std::sin(a) + 7.0f, 4, 0.55f);
}

void PaintBlur(art::Canvas& c, const BlurLook& look) {
  const art::Noise grain(0x71Bu), lamps(0x2C4u);
  const stagecells::SheetRect first = stagecells::BlurStrip(0);
  const int x0 = first.left - 1, x1 = stagecells::kTunnelSheetSize;  // the whole band, gaps included
  const art::Rgba wallDark = art::Hex(0x08141C), wallLit = art::Hex(0x2E5866), water = art::Hex(0x3C8A9A);
  const art::Rgba lampColour = art::Hex(0xCFF6FF);
  for (int y = first.top; y < first.bottom; ++y) {
    const float v = (y - first.top + 0.5f) / first.Height();
    // How much wall there is in this row: 1 at the top and bottom, 0 in the open middle.
    const float wall = 1.0f - SmoothStep(look.wallTop - look.wallSoftness, look.wallTop + look.wallSoftness, v) *
                                  (1.0f - SmoothStep(look.wallBottom - look.wallSoftness, look.wallBottom + look.wallSoftness, v));
    // The lamps: thin bright lines at even spacing in each wall.
    float lamp = 0.0f;
    for (int k = 0; k < look.lampRows; ++k) {
      const float top = (k + 0.5f) / look.lampRows * (look.wallTop - 0.04f);
      const float bottom = 1.0f - top;
      for (float at : {top, bottom}) lamp = std::max(lamp, std::exp(-std::pow((v - at) / look.lampWidth, 2.0f)));
    }
    for (int x = x0; x < x1; ++x) {
      const float u = (x - x0 + 0.5f) / (x1 - x0);
      const float g = Streak(grain, u, v, 90.0f);
      const float l = lamp * SmoothStep(0.35f, 0.7f, Streak(lamps, u, v, 3.0f));
      art::Rgba col = art::Mix(wallDark, wallLit, g * 0.8f);
      col = art::Mix(art::Mix(water, wallLit, g), col, wall);
      col = art::Mix(col, lampColour, std::min(l * 1.2f, 1.0f));
      const float alpha = wall * (0.75f + 0.25f * g) + (1.0f - wall) * look.middleAlpha * (0.4f + g);
      col.a = std::clamp(std::max(alpha, l * 0.9f), 0.0f, 1.0f);
      c.Set(x, y, col);
    }
  }
}

// ---- Night vision ----

struct NightLook {
  art::Rgba tint = art::Hex(0x7CFF96);       // what the screen is multiplied by
  float scanDim = 0.72f;                      // every third row is dimmed to this
  art::Rgba grid = art::Hex(0x2FC456);        // grid lines (added to the screen)
  float lineStrength = 0.55f, tickStrength = 0.8f, centreStrength = 0.45f;
};

void PaintNightBand(art::Canvas& c, const NightLook& look) {
  const stagecells::SheetRect r = stagecells::kNightBand;
  const art::Noise flicker(0x4A9u);
  for (int y = r.top; y < r.bottom; ++y) {
    const float scan = (y - r.top) % 3 == 2 ? look.scanDim : 1.0f;
    for (int x = r.left; x < r.right; ++x) {
      const float n = 0.92f + 0.08f * flicker.At(x / 5.0f, y / 1.5f);
      const float k = scan * n;
      c.Set(x, y, {look.tint.r * k, look.tint.g * k, look.tint.b * k, 1.0f});
    }
  }
}

void PaintNightGridCell(art::Canvas& c, const NightLook& look) {
  const stagecells::SheetRect r = stagecells::kNightGridCell;
  const int w = r.Width(), h = r.Height();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      float k = 0.0f;
      if (x == 0 || y == 0) k = look.lineStrength;  // the grid lines, shared with the neighbours
      // Ticks across the lines at their quarter points, and a cross at each corner.
      for (int q : {w / 4, w / 2, 3 * w / 4})
        if ((y <= 3 && x == q) || (x <= 3 && y == q)) k = std::max(k, look.tickStrength * (q == w / 2 ? 1.0f : 0.7f));
      if ((x <= 6 && y <= 1) || (y <= 6 && x <= 1)) k = std::max(k, 1.0f);
      // A small ring in the middle of the cell.
      const float d = std::hypot(x - w / 2.0f, y - h / 2.0f);
      if (std::fabs(d - 3.0f) < 0.6f) k = std::max(k, look.centreStrength);
      c.Set(r.left + x, r.top + y, {look.grid.r * k, look.grid.g * k, look.grid.b * k, 1.0f});
    }
  }
}

}  // namespace

bool DrawTunnel(const std::string& outPath) {
  art::Canvas canvas(stagecells::kTunnelSheetSize, stagecells::kTunnelSheetSize);
  PaintBlur(canvas, BlurLook{});
  const NightLook night;
  PaintNightBand(canvas, night);
  PaintNightGridCell(canvas, night);
  return canvas.SaveBmp32(outPath);
}

}  // namespace vlart
