/*
 * Colour helpers, ramps, seeded value noise, a xorshift sequence and a cairo-backed canvas for
 * drawing textures. Colours travel as straight-alpha Rgba floats, but the cairo ARGB32 surface
 * stores premultiplied pixels, so Set premultiplies on the way in while Get and ToImage divide
 * alpha back out. Noise hashes integer lattice points and blends the four corners around a point
 * with a quintic fade; Fbm sums such layers while keeping any x period. Fonts come from one
 * FreeType library and a per-file face cache that lasts for the whole process.
 */
#include "Art.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

namespace art {

// Each byte becomes a 0..1 channel: 0xFF8000 gives r 1.0, g 128/255 ≈ 0.502, b 0.
Rgba Hex(uint32_t rgb, float a) {
  return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, a};
}

Rgba Mix(const Rgba& x, const Rgba& y, float t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

// Clamped before rounding, so out-of-range inputs saturate: 0.5 → 127.5 → lround → 128, and 1.3 →
// 255.
static uint32_t Channel(float v) {
  v = std::clamp(v, 0.0f, 1.0f);
  return static_cast<uint32_t>(std::lround(v * 255.0f));
}

// Packs straight (not premultiplied) alpha, unlike what Canvas::Set writes to the surface.
uint32_t ToArgb(const Rgba& c) {
  return (Channel(c.a) << 24) | (Channel(c.r) << 16) | (Channel(c.g) << 8) | Channel(c.b);
}

Ramp& Ramp::Stop(float at, const Rgba& c) {
  stops_.emplace_back(at, c);
  return *this;
}

// Relies on stops having been added in increasing order. Below the first stop it returns the first
// colour, and past the last it returns the last. With no stops it returns a default Rgba. Example:
// stops 0 black and 1 white, t = 0.25 → span 1 → Mix at 0.25. Two stops at the same position give
// span 0, so the later colour is returned.
Rgba Ramp::At(float t) const {
  if (stops_.empty()) return {};
  if (t <= stops_.front().first) return stops_.front().second;
  for (size_t i = 1; i < stops_.size(); ++i) {
    if (t <= stops_[i].first) {
      const float span = stops_[i].first - stops_[i - 1].first;
      return Mix(stops_[i - 1].second, stops_[i].second, span > 0 ? (t - stops_[i - 1].first) / span : 1.0f);
    }
  }
  return stops_.back().second;
}

// A deterministic 32-bit mix of the lattice point and seed; equal inputs always give equal output,
// which keeps drawings repeatable.
static uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
  uint32_t h = seed * 0x9E3779B9u ^ x * 0x85EBCA6Bu ^ y * 0xC2B2AE35u;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

// Only x wraps, and the wrap also handles negative x: x = -1 with period 4 gives (-1 % 4 + 4) % 4
// = 3. The top 24 bits of the hash over 2^24 give a value in [0, 1).
float Noise::Lattice(int x, int y, int period) const {
  if (period > 0) x = ((x % period) + period) % period;
  return (Hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed_) >> 8) / 16777216.0f;
}

// Quintic fade 6t^5 − 15t^4 + 10t^3: it maps 0 to 0 and 1 to 1, and its slope and curvature are
// zero at both ends, so neighbouring cells join without creases.
static float Smooth(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

float Noise::At(float x, float y) const { return AtPeriod(x, y, period_); }

// floor rather than truncation keeps negative coordinates in the right cell (x = -0.5 → ix = -1).
// For x = 2.25, ix = 2 and tx = Smooth(0.25) ≈ 0.104, so the blend leans towards the ix = 2
// corners.
float Noise::AtPeriod(float x, float y, int period) const {
  const float fx = std::floor(x), fy = std::floor(y);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  const float tx = Smooth(x - fx), ty = Smooth(y - fy);
  const float a = Lattice(ix, iy, period), b = Lattice(ix + 1, iy, period);
  const float c = Lattice(ix, iy + 1, period), d = Lattice(ix + 1, iy + 1, period);
  const float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
  return top + (bottom - top) * ty;
}

// Dividing by the summed amplitudes keeps the result in the range of one layer: 3 octaves at gain
// 0.5 weigh 1, 0.5 and 0.25, so norm is 1.75. A period of 0 stays 0 at every octave, so untiled
// noise stays untiled.
float Noise::Fbm(float x, float y, int octaves, float gain) const {
  float sum = 0, amp = 1, norm = 0, freq = 1;
  for (int o = 0; o < octaves; ++o) {
    // Each octave keeps tiling: the period doubles with the frequency.
    sum += amp * AtPeriod(x * freq, y * freq + 17.0f * o, period_ * static_cast<int>(freq));
    norm += amp;
    amp *= gain;
    freq *= 2;
  }
  return sum / norm;
}

// Xorshift with shifts 13, 17 and 5. A zero state would stay zero forever, which is why the
// constructor turns seed 0 into 1. The top 24 bits over 2^24 give [0, 1).
float Scatter::Next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return (state_ >> 8) / 16777216.0f;
}

// An ARGB32 surface, which holds premultiplied alpha. If creating it fails, the constructor
// throws.
Canvas::Canvas(int width, int height)
    : width_(width), height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot make a canvas");
}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

// Flushing first makes pending cairo drawing land before the raw write, and marking the pixel
// dirty makes cairo see it afterwards. Nothing checks x and y, so they must lie inside the canvas.
// Example: (1, 0, 0, 0.5) is stored as 0x80800000.
void Canvas::Set(int x, int y, const Rgba& c) {
  cairo_surface_flush(surface_);
  auto* row = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface_) +
                                          static_cast<size_t>(y) * cairo_image_surface_get_stride(surface_));
  const float a = std::clamp(c.a, 0.0f, 1.0f);
  row[x] = (Channel(a) << 24) | (Channel(c.r * a) << 16) | (Channel(c.g * a) << 8) | Channel(c.b * a);
  cairo_surface_mark_dirty_rectangle(surface_, x, y, 1, 1);
}

// Divides the premultiplied channels by alpha. A fully transparent pixel has lost its colour, so
// it comes back as all zero.
Rgba Canvas::Get(int x, int y) {
  cairo_surface_flush(surface_);
  const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface_) +
                                                      static_cast<size_t>(y) * cairo_image_surface_get_stride(surface_));
  const uint32_t p = row[x];
  const float a = (p >> 24) / 255.0f;
  if (a == 0) return {0, 0, 0, 0};
  return {((p >> 16) & 0xFF) / 255.0f / a, ((p >> 8) & 0xFF) / 255.0f / a, (p & 0xFF) / 255.0f / a, a};
}

// Rows are addressed by the surface stride, which may be wider than width × 4. Each channel is
// un-premultiplied with rounding and capped at 255: 0x80800000 gives (128·255 + 64) / 128 = 255.
plat::image::Image Canvas::ToImage() {
  cairo_surface_flush(surface_);
  plat::image::Image img{width_, height_, std::vector<uint32_t>(static_cast<size_t>(width_) * height_)};
  const uint8_t* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  for (int y = 0; y < height_; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < width_; ++x) {
      const uint32_t p = row[x], a = p >> 24;
      auto un = [a](uint32_t v) { return a ? std::min<uint32_t>(255, (v * 255 + a / 2) / a) : 0u; };
      img.At(x, y) = (a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
    }
  }
  return img;
}

bool Canvas::SaveBmp24(const std::string& path) {
  return plat::image::SaveBmpFile(path, plat::image::WriteBmp24(ToImage()));
}

bool Canvas::SaveBmp32(const std::string& path) {
  return plat::image::SaveBmpFile(path, plat::image::WriteBmp32(ToImage()));
}

// A fixed system directory; the file name is appended unchanged.
std::string FontPath(const std::string& file) { return "/usr/share/fonts/truetype/dejavu/" + file; }

namespace {

// FreeType faces, loaded once per file and kept for the run of the tool.
cairo_font_face_t* Face(const std::string& file) {
  // Both the library and the cache are created on first use and live for the process, so returned
  // faces stay valid across canvases. A failure to start FreeType or load a face throws.
  static FT_Library library = nullptr;
  static std::map<std::string, cairo_font_face_t*> faces;
  if (!library && FT_Init_FreeType(&library)) throw std::runtime_error("FreeType did not start");
  auto it = faces.find(file);
  if (it != faces.end()) return it->second;
  FT_Face face;
  if (FT_New_Face(library, FontPath(file).c_str(), 0, &face)) throw std::runtime_error("cannot load font " + file);
  cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(face, 0);
  faces[file] = cf;
  return cf;
}

}  // namespace

// The save/restore pair keeps this font choice from leaking into later drawing through Cr(). The
// result is the pen advance, not the ink extent.
double Canvas::TextWidth(const std::string& utf8, const std::string& fontFile, double size) {
  cairo_save(cr_);
  cairo_set_font_face(cr_, Face(fontFile));
  cairo_set_font_size(cr_, size);
  cairo_text_extents_t ext;
  cairo_text_extents(cr_, utf8.c_str(), &ext);
  cairo_restore(cr_);
  return ext.x_advance;
}

// Grey antialiasing with hinting and metric hinting off keeps glyph shapes and spacing independent
// of pixel snapping. x, y is the baseline origin.
void Canvas::Text(const std::string& utf8, const std::string& fontFile, double size, double x, double y,
                  const Rgba& c) {
  cairo_save(cr_);
  cairo_set_font_face(cr_, Face(fontFile));
  cairo_set_font_size(cr_, size);
  cairo_font_options_t* opt = cairo_font_options_create();
  cairo_font_options_set_antialias(opt, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(opt, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(opt, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr_, opt);
  cairo_font_options_destroy(opt);
  cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a);
  cairo_move_to(cr_, x, y);
  cairo_show_text(cr_, utf8.c_str());
  cairo_restore(cr_);
}

}  // namespace art
