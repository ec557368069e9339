/*
 * Helpers and a base class shared by the effect objects. The free functions hand out rotating draw
 * depths, find where an owner's joint stands, and derive a seed. TEffect builds sprites from sheet
 * cells and reads the effect settings. It also runs its own linear congruential generator, seeded
 * once in the constructor from EffectSeed. An effect's Rand sequence therefore depends only on the
 * frame, its place and how many effects were made before it in that frame.
 */
#include "effects/EffectBase.h"

#include <algorithm>

#include "gfx/Sprite.h"
#include "objects/DrawPriority.h"
#include "world/World.h"

int32_t TakeSmokeDepth() { return TakeDrawPriority(4, 21000, 19500); }
int32_t TakeSplashDepth() { return TakeDrawPriority(7, 22000, 18000); }

// Pivots are truncated toward zero. A negative or too-large Joint, or an empty joint slot, falls
// back to the owner's X, Y rather than failing.
bool OwnerJointPoint(const TOBJList& World, ObjectHandle Owner, int32_t Joint, int32_t& PX, int32_t& PY) {
  const TOBJ* o = World.ResolveLive(Owner);
  if (!o) return false;
  if (Joint >= 0 && Joint < kMaxJoints && o->Joints[static_cast<size_t>(Joint)]) {
    const TSpriteEX& s = o->Joints[static_cast<size_t>(Joint)]->Sprite();
    PX = TruncToInt(s.PivotX);
    PY = TruncToInt(s.PivotY);
  } else {
    PX = o->X;
    PY = o->Y;
  }
  return true;
}

uint32_t EffectSeed(const TOBJList& World, int32_t X, int32_t Y) {
  // These statics are shared by every call in the process, so the count restarts whenever the
  // world object or its frame differs from the last call.
  static const TOBJList* lastWorld = nullptr;
  static int32_t lastFrame = 0;
  static uint32_t made = 0;
  if (&World != lastWorld || World.Frame != lastFrame) {
    lastWorld = &World;
    lastFrame = World.Frame;
    made = 0;
  }
  // Example: two effects made at the same point in one frame get made = 1 and 2, so their seeds
  // differ.
  ++made;
  // FNV-1a offset basis and prime, folding each of the four values in as one whole 32-bit word.
  // OR-ing in 1 makes every seed odd, so it is never zero.
  uint32_t h = 2166136261u;
  for (uint32_t v : {static_cast<uint32_t>(World.Frame), static_cast<uint32_t>(X), static_cast<uint32_t>(Y), made}) {
    h ^= v;
    h *= 16777619u;
  }
  return h | 1u;
}

TEffect::TEffect(TOBJList& World, const char* N, int32_t PX, int32_t PY, ObjKind K)
    : TOBJ(World), W(World), seed_(EffectSeed(World, PX, PY)) {
  Name = N;
  Kind = K;
  X = PX;
  Y = PY;
}

TSpriteEX& TEffect::AddCell(int32_t Index, int32_t Width, int32_t Height, uint8_t Blend, int32_t Depth,
                            const char* Sheet, const effectcells::SheetRect& Cell) {
  // The joint takes a 16-bit depth, so Depth is clamped first: 70000 becomes 65535, and -5 becomes
  // 0.
  AddJoint(Index, 0, 0, Width, Height, static_cast<uint16_t>(std::clamp(Depth, 0, 65535)), Blend);
  TSpriteEX& s = Joints[static_cast<size_t>(Index)]->Sprite();
  s.AddTexture(W.Textures.Get(Sheet), Cell.left, Cell.top, Cell.right, Cell.bottom);
  // The pivot goes to the centre so zoom and rotation act about it. The joint is then placed on
  // the current X, Y, which the constructor has already set.
  s.MovePivot(static_cast<float>(Width) / 2.0f, static_cast<float>(Height) / 2.0f);
  Joints[static_cast<size_t>(Index)]->MoveTo(static_cast<float>(X), static_cast<float>(Y));
  return s;
}

// No bounds or null check: joint Index must already have been added.
TSpriteEX& TEffect::Sprite(int32_t Index) { return Joints[static_cast<size_t>(Index)]->Sprite(); }

int32_t TEffect::Level() const { return std::clamp(W.Settings.EffectLevel, 0, 2); }

bool TEffect::ExtraEffects() const { return W.Settings.ExEffects && W.ExEffectsActive; }

int32_t TEffect::Rand(int32_t N) {
  // The generator advances even for N < 1. Only the upper 16 bits are used, reduced modulo N, so
  // Rand(17) gives 0..16.
  seed_ = seed_ * 1664525u + 1013904223u;
  return N > 0 ? static_cast<int32_t>((seed_ >> 16) % static_cast<uint32_t>(N)) : 0;
}

bool TEffect::Outside(int32_t Margin) const {
  // With the default margin of 32, X = -32 is inside and X = -33 is outside.
  return X < -Margin || X > 640 + Margin || Y < -Margin || Y > 480 + Margin;
}

void TEffect::FollowSprite(int32_t Index) {
  const TSpriteEX& s = Sprite(Index);
  X = TruncToInt(s.PivotX);
  Y = TruncToInt(s.PivotY);
}

void TEffect::ZoomOwnAxes(int32_t Index, float Zx, float Zy) {
  TJoint& j = *Joints[static_cast<size_t>(Index)];
  const int32_t a = j.Angle;
  // The angle is touched only when it is nonzero, and the original value is restored after the
  // zoom.
  if (a != 0) j.SetAngle(0);
  j.Zoom(Zx, Zy);
  if (a != 0) j.SetAngle(a);
}

void TEffect::SetAlpha(int32_t Alpha) {
  // Component 0 is the alpha here, and empty joint slots are skipped.
  const uint8_t a = static_cast<uint8_t>(std::clamp(Alpha, 0, 255));
  for (auto& j : Joints)
    if (j) j->Sprite().SetColorComponent(a, 0);
}
