/*
 * Draws fades and flashes as one-frame rectangles. Each update TBoxContrl reads its kind's table
 * row, computes that frame's level and spawns a TBox covering the screen and a 32-pixel margin;
 * each TBox kills itself on its first Move. TSunShine is a single lasting full-screen additive
 * sprite whose colour falls by 3 each update.
 */
#include "effects/ScreenBoxes.h"

#include <cstdlib>

#include "gfx/Sprite.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"

TBox::TBox(TOBJList& World, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t M, int32_t Depth, int32_t L)
    : TEffect(World, "TBox", X1, Y1, ObjKind::System), Mode(M), Level(L & 0xFF) {
  // The difference is taken in 64 bits so it cannot overflow, and is capped at 65535.
  const int32_t w = static_cast<int32_t>(std::min<int64_t>(std::llabs(static_cast<int64_t>(X2) - X1), 65535));
  const int32_t h = static_cast<int32_t>(std::min<int64_t>(std::llabs(static_cast<int64_t>(Y2) - Y1), 65535));
  TSpriteEX& s = AddCell(0, w, h, Mode == 1 ? 3 : 1, Depth, "Effects1.bmp", effectcells::kWhite);
  // The pivot goes on vertex 0, so MoveTo puts that vertex at (X1, Y1).
  s.SetPivot(s.Vertices[0].X, s.Vertices[0].Y);
  Joints[0]->MoveTo(static_cast<float>(X1), static_cast<float>(Y1));
  const uint32_t level = static_cast<uint32_t>(Level);
  switch (Mode) {
    case 0: s.SetColor(level << 24 | 0x000001u); break;
    case 1: s.SetColor(0xFF000000u | level << 16 | level << 8 | level); break;
    default: s.SetColor(0xFF000000u | level << 16); break;
  }
}

void TBox::Move() {
  Kill();
  TOBJ::Move();
}

const TBoxContrl::Row TBoxContrl::kTable[kKinds] = {
    {0, 2, 0, 0, 127},          // fade to black
    {255, -2, 0, 0, 127},       // fade in from black
    {0, 2, 0, 1, 127},          // fade to white
    {255, -2, 1, 1, 127},       // fade in from white
    {255, 0, 23000, 1, 2},      // white flash behind the nearest sprites
    {255, -8, 23000, 1, 31},    // fading white flash
    {255, -8, 23000, 2, 2},     // red flash
    {255, -7, 0, 0, 32},        // quick fade in from black
    {255, 0, 23000, 0, 2},      // black frame
    {0, 1, 0, 1, 255},          // slow fade to white
};

bool TBoxContrl::BoxOf(int32_t Kind, int32_t f, int32_t& Level, int32_t& Depth, int32_t& Mode) {
  // Unknown kinds and frames outside 0..Last give no box.
  if (Kind < 0 || Kind >= kKinds || f < 0 || f > kTable[Kind].Last) return false;
  const Row& r = kTable[Kind];
  // Wrapped to a byte: fade to black gives 0, 2, ... up to 254 at f = 127; the quick fade-in gives
  // 255, 248, ... down to 31 at f = 32.
  Level = (r.Base + r.Step * f) & 0xFF;
  Depth = r.Depth;
  Mode = r.Mode;
  return true;
}

TBoxContrl::TBoxContrl(TOBJList& World, int32_t K) : TEffect(World, "TBoxContrl", 0, 0, ObjKind::System), BoxKind(K) {}

void TBoxContrl::Move() {
  const int32_t f = FrameCount;
  int32_t level = 0, depth = 0, mode = 0;
  if (BoxOf(BoxKind, f, level, depth, mode)) SpawnIn<TBox>(W, -32, -32, 672, 512, mode, depth, level);
  // Ends right after spawning the box of f = Last, so a row draws Last + 1 boxes; the white flash
  // with Last 2 draws three.
  if (BoxKind < 0 || BoxKind >= kKinds || f >= kTable[BoxKind].Last) Kill();
  TOBJ::Move();
}

TSunShine::TSunShine(TOBJList& World) : TEffect(World, "TSunShine", 320, 240) {
  TSpriteEX& s = AddCell(0, 640, 480, 3, 5000, "Effects1.bmp", effectcells::kWhite);
  s.SetColor(0xFFFFFFFFu);
  s.Camera = false;
}

void TSunShine::Move() {
  TSpriteEX& s = Sprite();
  Joints[0]->MoveTo(320.0f, 240.0f);
  // Channel 1 drives the fade: from 255 it shows for 84 updates and is killed on the 85th, when
  // the value reaches 0.
  const int32_t a = s.GetColorComponent(1) - 3;
  if (a <= 0) {
    Kill();
    return TOBJ::Move();
  }
  // All three colour channels get the same value; alpha is left as set.
  for (int i = 1; i <= 3; ++i) s.SetColorComponent(static_cast<uint8_t>(a), i);
  TOBJ::Move();
}

VL_REGISTER_OBJECT(TBox, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t);
VL_REGISTER_OBJECT(TBoxContrl, int32_t);
VL_REGISTER_OBJECT(TSunShine);
