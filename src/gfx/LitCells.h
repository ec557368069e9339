#pragma once
// Which parts of a target a quad drawn from a small texture can change. Where every texel the
// quad may sample, times the quad's colour, is zero in all four channels, the quad leaves the
// target as it was under the blend modes that add a zero source (alpha blending, premultiplied,
// additive, brightest): the sprite pass then draws the glow only in the cells that remain.

#include <cstdint>
#include <vector>

#include "gfx/Sprite.h"
#include "platform/gfx/D3DTypes.h"

class TLitCells {
 public:
  // How texture coordinates beyond the texture are brought back into it.
  enum class Address { Wrap, Mirror, Clamp, Other };

  // Takes the texture's pixels (ARGB, Width x Height, row after row) and the colour the quad
  // multiplies them by (every corner's colour or-ed together).
  void Load(const std::vector<uint32_t>& Pixels, uint32_t Width, uint32_t Height, uint32_t Colour);

  // Rectangles that together hold every cell (Cell x Cell pixels) of a TargetW x TargetH target
  // where the quad V, six vertices as the sprite pass builds them, may change a pixel. False when
  // the quad or its texture mapping is not an axis-aligned rectangle: then it is drawn whole.
  bool Rectangles(const TSpriteVertex* V, Address AddressU, Address AddressV, uint32_t TargetW, uint32_t TargetH,
                  uint32_t Cell, std::vector<plat::gfx::RECT>& Out);

  uint32_t LitTexels() const { return lit_; }

 private:
  struct Span {
    int32_t First, Last;
  };
  // The texel spans a sampler may read for texel-space positions A..B (either order) along an
  // axis of N texels, one or two.
  static int Spans(double A, double B, uint32_t N, Address Mode, Span* Out);
  bool AnyLit(const Span& X, const Span& Y) const;

  uint32_t width_ = 0, height_ = 0, lit_ = 0;
  std::vector<uint32_t> sums_;  // (width_ + 1) x (height_ + 1) counts of lit texels above and left
  std::vector<uint8_t> cells_;
  std::vector<plat::gfx::RECT> open_;
};
