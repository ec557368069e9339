#include "flow/ScreenStandIns.h"

#include <cstdlib>

#include "gfx/Sprite.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"

namespace {

// The registration call runs when this constant is initialised, before main; the value itself is
// never read.
[[maybe_unused]] const bool kBoxRegistered =
    RegisterObjectClass("TBox",
                        &objfactory_detail::Make<TScreenBox, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                                 int32_t>,
                        true);
[[maybe_unused]] const bool kGlassRegistered =
    RegisterObjectClass("TGlassCursor", &objfactory_detail::Make<TGlassBarStandIn, int32_t, int32_t, int32_t>, true);

// Clamps into the uint16_t range: -5 gives 0 and 70000 gives 65535.
uint16_t DepthOf(int32_t Depth) { return static_cast<uint16_t>(Depth < 0 ? 0 : Depth > 65535 ? 65535 : Depth); }

}  // namespace

TScreenBox::TScreenBox(TOBJList& W, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t M, int32_t Depth,
                       int32_t L)
    : TOBJ(W), Mode(M), Level(L & 0xFF) {
  Name = "TBox";
  Kind = ObjKind::System;
  X = X1;
  Y = Y1;
  // Width and height are absolute, so corners given in either order give the same size, but the
  // joint is still placed at (X1, Y1).
  const int32_t w = std::abs(X2 - X1), h = std::abs(Y2 - Y1);
  AddJoint(0, X1, Y1, w, h, DepthOf(Depth), Mode == 1 ? 3 : 1);
  TSpriteEX& s = Joints[0]->Sprite();
  s.AddTexture(W.Textures.Get("Effects1.bmp"), 17, 1, 31, 15);
  // Level goes into the alpha byte for mode 0 and into the colour bytes otherwise; mode 1 also
  // passes 3 instead of 1 as AddJoint's last argument, and any mode other than 0 and 1 takes the
  // red branch.
  const uint32_t level = static_cast<uint32_t>(Level);
  switch (Mode) {
    case 0: s.SetColor(level << 24 | 0x000001u); break;
    case 1: s.SetColor(0xFF000000u | level << 16 | level << 8 | level); break;
    default: s.SetColor(0xFF000000u | level << 16); break;
  }
}

void TScreenBox::Move() {
  TOBJ::Move();
  Kill();
}

TGlassBarStandIn::TGlassBarStandIn(TOBJList& W, int32_t BarX, int32_t BarY, int32_t BarWidth)
    : TOBJ(W), Width(BarWidth) {
  Name = "TGlassCursor";
  Kind = ObjKind::System;
  X = BarX;
  Y = BarY;
  TDGTexture* sheet = W.Textures.Get("Effects9.bmp");
  struct Piece {
    int32_t Left, Dx;
  };
  // Left is the piece's column in the sheet and Dx its offset from X: the right cap sits at Width
  // + 16, after the 16-pixel left cap and a middle stretched to Width.
  const Piece pieces[3] = {{0, 0}, {16, 16}, {32, Width + 16}};
  for (int i = 0; i < 3; ++i) {
    AddJoint(i, X + pieces[i].Dx, Y, 16, 32, 200, 1);
    TSpriteEX& s = Joints[static_cast<size_t>(i)]->Sprite();
    s.AddTexture(sheet, pieces[i].Left, 48, pieces[i].Left + 16, 80);
    s.SetColor(0x80000000u);
    s.Smooth = false;
    if (i > 0) Joints[0]->AddChild(Joints[static_cast<size_t>(i)].get());
  }
  // The middle piece is 16 pixels wide before zooming, so a Width of 96 zooms it six times
  // horizontally.
  Joints[1]->Sprite().Zoom(static_cast<float>(Width) / 16.0f, 1.0f);
}
