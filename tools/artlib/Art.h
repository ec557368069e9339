#pragma once
// The drawing toolkit for our textures: a cairo canvas that saves through the game's BMP
// writer, DejaVu glyphs through FreeType, colour ramps, and seeded value noise. Everything is
// deterministic: the same program draws the same bytes.
#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/image/Bmp.h"

namespace art {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;  // straight (not premultiplied), 0..1
};
Rgba Hex(uint32_t rgb, float a = 1.0f);                 // 0xRRGGBB
Rgba Mix(const Rgba& x, const Rgba& y, float t);
uint32_t ToArgb(const Rgba& c);                         // clamps, rounds

// A colour ramp: stops at positions 0..1 in increasing order, linear between them.
class Ramp {
 public:
  Ramp& Stop(float at, const Rgba& c);
  Rgba At(float t) const;

 private:
  std::vector<std::pair<float, Rgba>> stops_;
};

// Value noise on an integer lattice with a fixed seed; `period` > 0 makes it tile in x.
class Noise {
 public:
  explicit Noise(uint32_t seed, int period = 0) : seed_(seed), period_(period) {}
  float At(float x, float y) const;  // 0..1, smooth
  // Sum of octaves (frequency x2, amplitude x gain each), normalised to 0..1.
  float Fbm(float x, float y, int octaves, float gain = 0.5f) const;

 private:
  float AtPeriod(float x, float y, int period) const;
  float Lattice(int x, int y, int period) const;
  uint32_t seed_;
  int period_;
};

// A deterministic pseudo-random sequence for placing things (stars, sparks).
class Scatter {
 public:
  explicit Scatter(uint32_t seed) : state_(seed ? seed : 1) {}
  float Next();  // 0..1
 private:
  uint32_t state_;
};

// A drawing surface. Pixels can be set directly or drawn with cairo through Cr().
class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  cairo_t* Cr() { return cr_; }
  void Set(int x, int y, const Rgba& c);  // writes one pixel (flushes cairo first)
  Rgba Get(int x, int y);
  plat::image::Image ToImage();  // straight alpha, 0xAARRGGBB
  bool SaveBmp24(const std::string& path);
  bool SaveBmp32(const std::string& path);

  // Text in a DejaVu face ("DejaVu Sans", "DejaVu Sans Mono", bold variants by file name).
  void Text(const std::string& utf8, const std::string& fontFile, double size, double x, double y, const Rgba& c);
  // Advance width of the text in pixels, for centring glyphs in their cells.
  double TextWidth(const std::string& utf8, const std::string& fontFile, double size);

 private:
  int width_, height_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

// Path of a DejaVu font file, e.g. FontPath("DejaVuSans-Bold.ttf").
std::string FontPath(const std::string& file);

}  // namespace art
