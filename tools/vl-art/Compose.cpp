/*
 * A software sprite rasteriser over a float RGB screen that has no alpha channel. Sample reads
 * straight-alpha sheet texels, nearest or bilinear, clamping coordinates to the image. Draw maps
 * each covered screen pixel back into the sprite's quad and blends it by mode. Fill and
 * DuskSkyAndSea paint backgrounds, and Paste copies one screen into another with clipping. Save
 * quantises each channel to 8 bits and writes the result through a cairo canvas.
 */
#include "Compose.h"

#include <algorithm>
#include <cmath>

namespace vlart::compose {
namespace {

struct Texel {
  float r, g, b, a;
};

Texel Fetch(const plat::image::Image& im, int x, int y) {
  // Clamping is to the whole image, not to the sprite's rectangle, so bilinear samples at a
  // rectangle's border can read the neighbouring texels of the sheet.
  x = std::clamp(x, 0, im.width - 1);
  y = std::clamp(y, 0, im.height - 1);
  const uint32_t p = im.At(x, y);
  // Pixels are packed ARGB: alpha in the top byte, then red, green and blue.
  return {((p >> 16) & 0xFF) / 255.0f, ((p >> 8) & 0xFF) / 255.0f, (p & 0xFF) / 255.0f, (p >> 24) / 255.0f};
}

Texel Sample(const plat::image::Image& im, double u, double v, bool smooth) {
  if (!smooth) return Fetch(im, static_cast<int>(std::floor(u)), static_cast<int>(std::floor(v)));
  // The half-texel shift puts texel centres on whole numbers. For example, u = 3.5 gives tx = 0
  // and reads texel 3 alone, while u = 4.0 blends texels 3 and 4 half and half.
  const double fu = u - 0.5, fv = v - 0.5;
  const int x0 = static_cast<int>(std::floor(fu)), y0 = static_cast<int>(std::floor(fv));
  const float tx = static_cast<float>(fu - x0), ty = static_cast<float>(fv - y0);
  const Texel a = Fetch(im, x0, y0), b = Fetch(im, x0 + 1, y0), c = Fetch(im, x0, y0 + 1), d = Fetch(im, x0 + 1, y0 + 1);
  auto mix = [&](float p, float q, float r, float s) {
    return (p * (1 - tx) + q * tx) * (1 - ty) + (r * (1 - tx) + s * tx) * ty;
  };
  return {mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g), mix(a.b, b.b, c.b, d.b), mix(a.a, b.a, c.a, d.a)};
}

}  // namespace

Screen::Screen(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h * 3, 0.0f) {}

void Screen::Fill(int x, int y, int w, int h, const art::Rgba& c) {
  // Both loops are clipped to the screen, so a rectangle partly or wholly off screen draws only
  // its visible part.
  for (int j = std::max(0, y); j < std::min(h_, y + h); ++j) {
    for (int i = std::max(0, x); i < std::min(w_, x + w); ++i) {
      float* p = &px_[(static_cast<size_t>(j) * w_ + i) * 3];
      p[0] = p[0] * (1 - c.a) + c.r * c.a;
      p[1] = p[1] * (1 - c.a) + c.g * c.a;
      p[2] = p[2] * (1 - c.a) + c.b * c.a;
    }
  }
}

void Screen::DuskSkyAndSea(int horizon) {
  const art::Ramp sky = art::Ramp()
                            .Stop(0.0f, art::Hex(0x141A44))
                            .Stop(0.45f, art::Hex(0x4A3480))
                            .Stop(0.8f, art::Hex(0xC0607A))
                            .Stop(1.0f, art::Hex(0xFFB070));
  const art::Ramp sea = art::Ramp().Stop(0.0f, art::Hex(0x6A4C78)).Stop(0.3f, art::Hex(0x2A2E5A)).Stop(1.0f, art::Hex(0x0C1430));
  art::Noise glint(7);
  for (int y = 0; y < h_; ++y) {
    for (int x = 0; x < w_; ++x) {
      art::Rgba k;
      if (y < horizon) {
        // max(1, ...) keeps a horizon of 1 from dividing by zero; row 0 then takes the ramp's
        // start. A horizon of 0 draws no sky rows.
        k = sky.At(static_cast<float>(y) / std::max(1, horizon - 1));
      } else {
        const float t = static_cast<float>(y - horizon) / std::max(1, h_ - horizon);
        k = sea.At(t);
        const float g = glint.At(x * 0.09f, (y - horizon) * 0.5f);
        // Only noise above 0.72 adds glint, strongest near the horizon where 1 - t is largest. For
        // example, g = 0.92 at t = 0 mixes halfway to the warm colour.
        if (g > 0.72f) k = art::Mix(k, art::Hex(0xFFC890), (g - 0.72f) * 2.5f * (1 - t));
      }
      float* p = &px_[(static_cast<size_t>(y) * w_ + x) * 3];
      p[0] = k.r, p[1] = k.g, p[2] = k.b;
    }
  }
}

void Screen::Draw(const Sheet& sheet, int left, int top, int right, int bottom, const Sprite& s) {
  // This early return guards the inverse mapping below, which divides by both scales.
  if (s.w == 0 || s.h == 0 || s.scaleX == 0 || s.scaleY == 0) return;
  const double ca = std::cos(s.angle), sa = std::sin(s.angle);
  // Screen bounds of the turned, scaled quad.
  double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
  // The four corners, turned and scaled about the pivot, give the bounding box of pixels to test.
  for (const auto& [qx, qy] : {std::pair{0.0, 0.0}, {s.w, 0.0}, {0.0, s.h}, {s.w, s.h}}) {
    const double lx = (qx - s.pivotX) * s.scaleX, ly = (qy - s.pivotY) * s.scaleY;
    const double X = s.x + lx * ca - ly * sa, Y = s.y + lx * sa + ly * ca;
    minX = std::min(minX, X), maxX = std::max(maxX, X), minY = std::min(minY, Y), maxY = std::max(maxY, Y);
  }
  const int x0 = std::max(0, static_cast<int>(std::floor(minX))), x1 = std::min(w_, static_cast<int>(std::ceil(maxX)));
  const int y0 = std::max(0, static_cast<int>(std::floor(minY))), y1 = std::min(h_, static_cast<int>(std::ceil(maxY)));
  for (int j = y0; j < y1; ++j) {
    for (int i = x0; i < x1; ++i) {
      const double dx = i + 0.5 - s.x, dy = j + 0.5 - s.y;
      // This inverts the forward map: the pixel centre is turned by -angle, unscaled, and the
      // pivot is added back. Pixels inside the box but outside the turned quad then fail the next
      // test.
      const double lx = (dx * ca + dy * sa) / s.scaleX + s.pivotX, ly = (-dx * sa + dy * ca) / s.scaleY + s.pivotY;
      if (lx < 0 || ly < 0 || lx >= s.w || ly >= s.h) continue;
      // The quad position maps linearly onto the sheet rectangle, so a rectangle with right < left
      // is read mirrored.
      const double u = left + lx / s.w * (right - left), v = top + ly / s.h * (bottom - top);
      Texel t = Sample(sheet.image, u, v, s.smooth);
      t.r *= s.tint.r, t.g *= s.tint.g, t.b *= s.tint.b, t.a *= s.tint.a;
      float* p = &px_[(static_cast<size_t>(j) * w_ + i) * 3];
      switch (s.blend) {
        case 2:  // the texture holds premultiplied colour
          // The source colour is added as is and only the backdrop is scaled by 1 - alpha, with
          // each channel capped at 1.
          p[0] = std::min(1.0f, t.r + p[0] * (1 - t.a));
          p[1] = std::min(1.0f, t.g + p[1] * (1 - t.a));
          p[2] = std::min(1.0f, t.b + p[2] * (1 - t.a));
          break;
        case 3:
          // Colour weighted by alpha is added to the backdrop, so it can only brighten it, up to
          // 1.
          p[0] = std::min(1.0f, p[0] + t.r * t.a);
          p[1] = std::min(1.0f, p[1] + t.g * t.a);
          p[2] = std::min(1.0f, p[2] + t.b * t.a);
          break;
        // Any other mode number, including 1, uses straight-alpha blending.
        default:
          p[0] = p[0] * (1 - t.a) + t.r * t.a;
          p[1] = p[1] * (1 - t.a) + t.g * t.a;
          p[2] = p[2] * (1 - t.a) + t.b * t.a;
          break;
      }
    }
  }
}

void Screen::Paste(const Screen& src, int x, int y) {
  for (int j = 0; j < src.h_; ++j) {
    for (int i = 0; i < src.w_; ++i) {
      // Source pixels that land outside this screen are skipped, so a paste may hang over any
      // edge.
      if (x + i < 0 || y + j < 0 || x + i >= w_ || y + j >= h_) continue;
      for (int k = 0; k < 3; ++k) {
        px_[(static_cast<size_t>(y + j) * w_ + x + i) * 3 + k] = src.px_[(static_cast<size_t>(j) * src.w_ + i) * 3 + k];
      }
    }
  }
}

bool Screen::Save(const std::string& path, int zoom) const {
  art::Canvas out(w_ * zoom, h_ * zoom);
  cairo_surface_t* s = cairo_get_target(out.Cr());
  // The flush comes before the pixel memory is written directly, as cairo requires.
  cairo_surface_flush(s);
  uint8_t* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < h_ * zoom; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < w_ * zoom; ++x) {
      // Integer division by zoom repeats each source pixel zoom by zoom times. With zoom 2, output
      // columns 0 and 1 both read source column 0.
      const float* p = &px_[(static_cast<size_t>(y / zoom) * w_ + x / zoom) * 3];
      // Values outside 0..1, such as from a tint or fill colour above 1, saturate at 0 or 255
      // after rounding.
      auto ch = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
      row[x] = 0xFF000000u | ch(p[0]) << 16 | ch(p[1]) << 8 | ch(p[2]);
    }
  }
  // This tells cairo that the surface memory changed outside its drawing calls before the canvas
  // saves it.
  cairo_surface_mark_dirty(s);
  return out.SaveBmp24(path);
}

}  // namespace vlart::compose
