#include "gfx/LitCells.h"

#include <algorithm>
#include <cmath>

using plat::gfx::RECT;

namespace {

// The channels a colour lets through a multiplication: a zero channel zeroes the product.
uint32_t ChannelMask(uint32_t Colour) {
  uint32_t mask = 0;
  for (int shift = 0; shift < 32; shift += 8)
    if ((Colour >> shift) & 0xFFu) mask |= 0xFFu << shift;
  return mask;
}

// Texel-space position of pixel centre P along an axis where the quad runs from position A
// (coordinate CA) to B (coordinate CB), on a texture N texels long.
double TexelAt(double P, double A, double B, double CA, double CB, uint32_t N) {
  return (CA + (P - A) * (CB - CA) / (B - A)) * N - 0.5;
}

}  // namespace

void TLitCells::Load(const std::vector<uint32_t>& Pixels, uint32_t Width, uint32_t Height, uint32_t Colour) {
  width_ = Pixels.size() >= static_cast<size_t>(Width) * Height ? Width : 0;
  height_ = width_ ? Height : 0;
  lit_ = 0;
  const uint32_t mask = ChannelMask(Colour);
  const size_t stride = width_ + 1;
  sums_.assign(stride * (height_ + 1), 0);
  for (uint32_t y = 0; y < height_; ++y) {
    uint32_t row = 0;
    for (uint32_t x = 0; x < width_; ++x) {
      row += (Pixels[static_cast<size_t>(y) * width_ + x] & mask) != 0 ? 1 : 0;
      sums_[(y + 1) * stride + x + 1] = sums_[y * stride + x + 1] + row;
    }
    lit_ += row;
  }
}

int TLitCells::Spans(double A, double B, uint32_t N, Address Mode, Span* Out) {
  const int32_t last = static_cast<int32_t>(N) - 1;
  Out[0] = Span{0, last};  // the whole axis, when nothing narrower is known
  const double lo = std::floor(std::min(A, B)) - 1.0, hi = std::floor(std::max(A, B)) + 2.0;
  if (!std::isfinite(lo) || !std::isfinite(hi) || Mode == Address::Other) return 1;
  if (Mode == Address::Clamp) {
    const double top = static_cast<double>(last);
    Out[0] = Span{static_cast<int32_t>(std::clamp(lo, 0.0, top)), static_cast<int32_t>(std::clamp(hi, 0.0, top))};
    return 1;
  }
  if (hi - lo >= static_cast<double>(N)) return 1;
  // Fewer than N texels from first to end from here on.
  const int64_t first = static_cast<int64_t>(lo), end = static_cast<int64_t>(hi), n = N;
  if (Mode == Address::Wrap) {
    const int64_t m = ((first % n) + n) % n, len = end - first;
    if (m + len < n) {
      Out[0] = Span{static_cast<int32_t>(m), static_cast<int32_t>(m + len)};
      return 1;
    }
    Out[0] = Span{static_cast<int32_t>(m), last};
    Out[1] = Span{0, static_cast<int32_t>(m + len - n)};
    return 2;
  }
  // Mirrored: texel -1 reads 0, -2 reads 1, N reads N - 1 and so on; one reflection at most here.
  if (first < -n || end > 2 * n - 1) return 1;
  if (first < 0)
    Out[0] = Span{0, static_cast<int32_t>(std::max<int64_t>(end, -first - 1))};
  else if (end > last)
    Out[0] = Span{static_cast<int32_t>(std::min<int64_t>(first, 2 * n - 1 - end)), last};
  else
    Out[0] = Span{static_cast<int32_t>(first), static_cast<int32_t>(end)};
  return 1;
}

bool TLitCells::AnyLit(const Span& X, const Span& Y) const {
  const size_t stride = width_ + 1;
  const size_t x0 = static_cast<size_t>(X.First), x1 = static_cast<size_t>(X.Last) + 1;
  const size_t y0 = static_cast<size_t>(Y.First), y1 = static_cast<size_t>(Y.Last) + 1;
  return sums_[y1 * stride + x1] + sums_[y0 * stride + x0] != sums_[y0 * stride + x1] + sums_[y1 * stride + x0];
}

bool TLitCells::Rectangles(const TSpriteVertex* V, Address AddressU, Address AddressV, uint32_t TargetW,
                           uint32_t TargetH, uint32_t Cell, std::vector<RECT>& Out) {
  Out.clear();
  if (width_ == 0 || Cell == 0 || TargetW == 0 || TargetH == 0) return false;
  // Top-left, top-right, bottom-left; top-right, bottom-left, bottom-right.
  const float xa = V[0].X, xb = V[1].X, ya = V[0].Y, yb = V[2].Y;
  const float ua = V[0].U, ub = V[1].U, va = V[0].V, vb = V[2].V;
  if (V[2].X != xa || V[4].X != xa || V[3].X != xb || V[5].X != xb) return false;
  if (V[1].Y != ya || V[3].Y != ya || V[4].Y != yb || V[5].Y != yb) return false;
  if (V[2].U != ua || V[4].U != ua || V[3].U != ub || V[5].U != ub) return false;
  if (V[1].V != va || V[3].V != va || V[4].V != vb || V[5].V != vb) return false;
  for (int k = 0; k < 6; ++k)
    if (V[k].Rhw != 1.0f) return false;
  if (!(xa != xb) || !(ya != yb)) return false;
  if (lit_ == 0) return true;  // nothing to add anywhere

  // Pixel centres the quad may reach, with a pixel to spare on each side.
  const auto reach = [](float a, float b, uint32_t size, int32_t& lo, int32_t& hi) {
    lo = static_cast<int32_t>(std::clamp(std::ceil(std::min(a, b)) - 1.0f, 0.0f, static_cast<float>(size - 1)));
    hi = static_cast<int32_t>(std::clamp(std::floor(std::max(a, b)) + 1.0f, 0.0f, static_cast<float>(size - 1)));
  };
  int32_t pxLo, pxHi, pyLo, pyHi;
  reach(xa, xb, TargetW, pxLo, pxHi);
  reach(ya, yb, TargetH, pyLo, pyHi);

  // The texel spans cell C of an axis may read (none when the quad misses the cell): the axis
  // is Size pixels long, the quad reaches pixels Lo..Hi and runs from A to B, with texture
  // coordinates CA to CB on N texels.
  const auto cellSpans = [&](uint32_t C, uint32_t Size, int32_t Lo, int32_t Hi, float A, float B, float CA, float CB,
                             uint32_t N, Address Mode, Span* Out) {
    const int32_t p0 = std::max<int32_t>(static_cast<int32_t>(C * Cell), Lo);
    const int32_t p1 = std::min<int32_t>(static_cast<int32_t>(std::min(C * Cell + Cell, Size)) - 1, Hi);
    return p0 > p1 ? 0 : Spans(TexelAt(p0, A, B, CA, CB, N), TexelAt(p1, A, B, CA, CB, N), N, Mode, Out);
  };
  const uint32_t cols = (TargetW + Cell - 1) / Cell, rows = (TargetH + Cell - 1) / Cell;
  cells_.assign(static_cast<size_t>(cols) * rows, 0);
  Span xs[2], ys[2];
  for (uint32_t cy = 0; cy < rows; ++cy) {
    const int ny = cellSpans(cy, TargetH, pyLo, pyHi, ya, yb, va, vb, height_, AddressV, ys);
    for (uint32_t cx = 0; cx < cols && ny > 0; ++cx) {
      const int nx = cellSpans(cx, TargetW, pxLo, pxHi, xa, xb, ua, ub, width_, AddressU, xs);
      bool lit = false;
      for (int i = 0; i < nx && !lit; ++i)
        for (int j = 0; j < ny && !lit; ++j) lit = AnyLit(xs[i], ys[j]);
      cells_[static_cast<size_t>(cy) * cols + cx] = lit ? 1 : 0;
    }
  }

  // Runs of lit cells along each row, joined with the same run in the row above.
  open_.clear();
  for (uint32_t cy = 0; cy < rows; ++cy) {
    const int32_t top = static_cast<int32_t>(cy * Cell), bottom = static_cast<int32_t>(std::min(cy * Cell + Cell, TargetH));
    for (uint32_t cx = 0; cx < cols;) {
      if (!cells_[static_cast<size_t>(cy) * cols + cx]) {
        ++cx;
        continue;
      }
      uint32_t end = cx;
      while (end < cols && cells_[static_cast<size_t>(cy) * cols + end]) ++end;
      const RECT run{static_cast<int32_t>(cx * Cell), top, static_cast<int32_t>(std::min(end * Cell, TargetW)), bottom};
      auto above = std::find_if(open_.begin(), open_.end(), [&](const RECT& r) {
        return r.left == run.left && r.right == run.right && r.bottom == top;
      });
      if (above != open_.end())
        above->bottom = bottom;
      else
        open_.push_back(run);
      cx = end;
    }
  }
  Out = open_;
  return true;
}
