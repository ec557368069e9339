/*
 * Thin helpers over TOBJ joints and TSpriteEX: AddCell creates a joint and gives it its first
 * frame through AddFrame, which finds the sheet in the world's texture list, while ShowFrame,
 * SetRGB and SetAlpha write sprite state and GaugeRatio turns a value and a maximum into a fill
 * fraction.
 */
#include "hud/HudSprites.h"

#include "gfx/Sprite.h"
#include "world/World.h"

TJoint& AddCell(TWorldBase& World, TOBJ& Object, int32_t Slot, int32_t X, int32_t Y, int32_t Width, int32_t Height,
                uint16_t Depth, uint8_t Blend, const char* Sheet, hudcells::SheetRect Rect, bool Smooth) {
  Object.AddJoint(Slot, X, Y, Width, Height, Depth, Blend);
  // The joint is read back from Joints after AddJoint, so Slot must be a valid index into Joints.
  TJoint& j = *Object.Joints[static_cast<size_t>(Slot)];
  AddFrame(World, j.Sprite(), Sheet, Rect);
  j.Sprite().Smooth = Smooth;
  return j;
}

void AddFrame(TWorldBase& World, TSpriteEX& Sprite, const char* Sheet, hudcells::SheetRect Rect) {
  const TOBJList* w = WorldList(World);
  // When WorldList gives null or the sheet is not found, no texture is added and the sprite keeps
  // the frames it already had.
  if (TDGTexture* t = w ? w->Textures.Get(Sheet) : nullptr) Sprite.AddTexture(t, Rect.left, Rect.top, Rect.right, Rect.bottom);
}

void ShowFrame(TSpriteEX& Sprite, int32_t Index) {
  // A negative index is ignored, and asking for the frame already shown skips ApplyFrame.
  if (Index < 0 || Sprite.Frame == Index) return;
  Sprite.Frame = static_cast<uint16_t>(Index);
  Sprite.ApplyFrame();
}

void SetRGB(TSpriteEX& Sprite, uint8_t Red, uint8_t Green, uint8_t Blue) {
  // Component 0 is alpha (see SetAlpha), so components 1 to 3 take red, green and blue.
  Sprite.SetColorComponent(Red, 1);
  Sprite.SetColorComponent(Green, 2);
  Sprite.SetColorComponent(Blue, 3);
}

void SetAlpha(TSpriteEX& Sprite, uint8_t Alpha) { Sprite.SetColorComponent(Alpha, 0); }

float GaugeRatio(int32_t Value, int32_t Maximum) {
  // Example: (30, 120) gives 0.25, (150, 120) gives 1, and (5, 0) gives 0 before any division.
  if (Maximum <= 0 || Value <= 0) return 0.0f;
  if (Value >= Maximum) return 1.0f;
  return static_cast<float>(Value) / static_cast<float>(Maximum);
}
