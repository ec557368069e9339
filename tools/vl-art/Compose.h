#pragma once
// A small software sprite pass for the previews: draws rectangles of painted sheets the way the
// game's sprites draw them (tint, alpha, blend modes 1, 2 and 3, point or smooth sampling,
// scale and turn about a pivot) onto a screen of float pixels.
#include <string>

#include "Art.h"
#include "platform/image/Bmp.h"

namespace vlart::compose {

// A sheet as the sprite pass samples it: straight-alpha texels.
struct Sheet {
  explicit Sheet(art::Canvas& c) : image(c.ToImage()) {}
  plat::image::Image image;
};

struct Sprite {
  double x = 0, y = 0;                  // where the pivot lands on screen
  double w = 0, h = 0;                  // the quad's size before scaling
  double pivotX = 0, pivotY = 0;        // pivot inside the quad, from its top-left
  double scaleX = 1, scaleY = 1;        // about the pivot
  double angle = 0;                     // radians, clockwise on screen
  art::Rgba tint{1, 1, 1, 1};           // vertex colour
  int blend = 1;                        // 1 alpha, 2 premultiplied, 3 additive
  bool smooth = false;
};

class Screen {
 public:
  Screen(int w, int h);
  int Width() const { return w_; }
  int Height() const { return h_; }
  // A dusk sky from the top down to `horizon`, sea below it.
  void DuskSkyAndSea(int horizon);
  void Fill(int x, int y, int w, int h, const art::Rgba& c);
  // Draws the sheet's rectangle (left, top, right, bottom) as `s`.
  void Draw(const Sheet& sheet, int left, int top, int right, int bottom, const Sprite& s);
  // Copies `src` with its top-left corner at (x, y).
  void Paste(const Screen& src, int x, int y);
  // Writes the screen, each pixel repeated `zoom` times in both directions.
  bool Save(const std::string& path, int zoom = 1) const;

 private:
  int w_, h_;
  std::vector<float> px_;  // r, g, b per pixel
};

}  // namespace vlart::compose
