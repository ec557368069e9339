/*
 * Keeps a glass bar object in the world, held only by handle, and moves it among the places its
 * screen registers; the index is kept here while the bar does the gliding. The constructor adds no
 * place, so SetIndex and Step do nothing until AddPosition has been called. Destroying this object
 * kills the bar.
 */
#include "frontend/ScreenCursor.h"

#include "hud/MenuItems.h"
#include "world/World.h"

namespace front {

namespace {
constexpr int32_t kGlassBarStyle = 1;
constexpr int32_t kGlideDivisor = 3;
}  // namespace

TScreenCursor::TScreenCursor(TOBJList& World, int32_t X, int32_t Y, int32_t Width) : W(World) {
  auto* bar = SpawnIn<TMojiAndGlassCursor>(W, X, Y, Width, kGlassBarStyle);
  bar->SetDivisors(kGlideDivisor, kGlideDivisor);
  bar_ = bar->Handle();
}

TScreenCursor::~TScreenCursor() {
  if (TOBJ* bar = W.ResolveLive(bar_)) bar->Kill();
}

TMojiAndGlassCursor* TScreenCursor::Bar() const {
  auto* bar = W.ResolveAs<TMojiAndGlassCursor>(bar_);
  // A handle that still resolves to a killed bar counts as no bar, so every caller quietly skips
  // it.
  return bar && !bar->Dead ? bar : nullptr;
}

int32_t TScreenCursor::AddPosition(int32_t X, int32_t Y) {
  places_.push_back({X, Y});
  return Count() - 1;
}

void TScreenCursor::SetIndex(int32_t I) {
  if (I < 0 || I >= Count()) return;
  index_ = I;
  if (TMojiAndGlassCursor* bar = Bar()) bar->SlideTo(places_[static_cast<size_t>(I)].X, places_[static_cast<size_t>(I)].Y, 0);
}

void TScreenCursor::Step(int32_t Delta) {
  const int32_t n = Count();
  if (n == 0) return;
  // The double modulo keeps negative steps in range: index 0, Delta -1 and two places give ((-1 %
  // 2) + 2) % 2 = 1.
  SetIndex(((index_ + Delta) % n + n) % n);
}

void TScreenCursor::SetVisible(bool On) {
  if (TMojiAndGlassCursor* bar = Bar()) bar->SetAlpha(On ? 255 : 0);
}

}  // namespace front
