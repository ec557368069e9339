#pragma once
// Per-texel painting of effect cells: every texel of a cell is computed from its position by a
// function, so glows, puffs and rings are shaped by a few parameters and seeded noise.
#include <algorithm>
#include <cmath>

#include "Art.h"
#include "effects/EffectSheetCells.h"

namespace vlart::fx {

inline double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
inline double Smooth(double e0, double e1, double x) {
  const double t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

// Calls f(x, y) for every texel of the cell, with (x, y) the texel centre relative to the
// cell's centre; f returns the straight colour and alpha written there.
template <typename F>
void Cell(art::Canvas& c, const effectcells::SheetRect& r, F f) {
  const double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
  for (int y = r.top; y < std::min<int>(r.bottom, c.Height()); ++y) {
    for (int x = r.left; x < std::min<int>(r.right, c.Width()); ++x) {
      art::Rgba p = f(x + 0.5 - cx, y + 0.5 - cy);
      p.a = static_cast<float>(Clamp01(p.a));
      if (p.a <= 0.0f) p = {0, 0, 0, 0};
      c.Set(x, y, p);
    }
  }
}

// The fire ramp: white-hot through yellow and orange to deep red, by heat 1..0.
inline art::Rgba Fire(double heat) {
  static const art::Ramp ramp = art::Ramp()
                                    .Stop(0.0f, art::Hex(0x601008))
                                    .Stop(0.3f, art::Hex(0xD83A10))
                                    .Stop(0.55f, art::Hex(0xFF8A20))
                                    .Stop(0.8f, art::Hex(0xFFD060))
                                    .Stop(1.0f, art::Hex(0xFFFFF0));
  return ramp.At(static_cast<float>(Clamp01(heat)));
}

}  // namespace vlart::fx
