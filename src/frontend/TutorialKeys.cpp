/*
 * Builds seven key caps as cursor-list items, with a glass light spawned on each and kept by
 * handle. ShowKeys turns the lights on or off and copies the same input into the replay's current
 * record. Destroy kills the lights and resets that record.
 */
#include "frontend/TutorialKeys.h"

#include "effects/GlassCursor.h"
#include "hud/MenuItems.h"
#include "world/World.h"

namespace {
struct TKeyCap {
  const char* Label;
  int32_t X, Y;
};
// z, x, c, left, right, up, down (the arrows are key symbols of the standard glyphs).
constexpr TKeyCap kKeys[TKeyBoard::kKeyCount] = {{"z", 152, 152}, {"x", 200, 152}, {"c", 248, 152},
                                                 {"~", 344, 152}, {"^", 440, 152}, {"{", 392, 104},
                                                 {"_", 392, 152}};
}  // namespace

TKeyBoard::TKeyBoard(TOBJList& World) : TOBJ(World), W(World) {
  Name = "TKeyBoard";
  Kind = ObjKind::System;
  caps_ = std::make_unique<TCursorList>(W);
  for (int32_t k = 0; k < kKeyCount; ++k) {
    caps_->AddItem(kKeys[k].Label, kKeys[k].X, kKeys[k].Y, 0, 16, -1, 0, 2, 0);
    auto* light = SpawnIn<TGlassCursor>(W, kKeys[k].X, kKeys[k].Y, 16);
    light->SetLight(false);
    lights_[k] = light->Handle();
  }
}

TKeyBoard::~TKeyBoard() = default;

void TKeyBoard::ShowKeys(int32_t H, int32_t V, bool B1, bool B2, bool B3) {
  // Order matches kKeys: the three buttons, then H < 0, H > 0, V < 0, V > 0; for example H = -3
  // and V = 0 light only the fourth key among the arrows.
  const bool on[kKeyCount] = {B1, B2, B3, H < 0, H > 0, V < 0, V > 0};
  for (int32_t k = 0; k < kKeyCount; ++k)
    if (auto* light = W.ResolveAs<TGlassCursor>(lights_[k])) light->SetLight(on[k]);
  TReplayRecord& r = W.Replay.Current;
  r.Buttons[0] = B1;
  r.Buttons[1] = B2;
  r.Buttons[2] = B3;
  // Only the sign is kept, so H = -3 is written as -1.
  r.Horizontal = static_cast<int8_t>(H < 0 ? -1 : H > 0 ? 1 : 0);
  r.Vertical = static_cast<int8_t>(V < 0 ? -1 : V > 0 ? 1 : 0);
}

bool TKeyBoard::KeyLit(int32_t Key) const {
  // Out-of-range keys, and lights that no longer resolve, read as unlit.
  if (Key < 0 || Key >= kKeyCount) return false;
  const auto* light = W.ResolveAs<TGlassCursor>(lights_[Key]);
  return light && light->Lit();
}

void TKeyBoard::Destroy() {
  caps_.reset();
  for (ObjectHandle h : lights_)
    if (TOBJ* light = W.ResolveLive(h)) light->Kill();
  TReplayRecord& r = W.Replay.Current;
  // Leaves no pressed input in the current record once the keyboard goes.
  r = TReplayRecord{};
  TOBJ::Destroy();
}
