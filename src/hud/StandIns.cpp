// Stand-ins of the HUD and text classes not written yet, registered under the names of the
// real classes (see world/StandInBases.h).

#include "gfx/Sprite.h"
#include "objects/ObjectFactory.h"
#include "world/StandInBases.h"
#include "world/World.h"

namespace standin {

// ---- Menus ----

// The glass bar behind a menu item: left cap, a middle piece stretched to Width and a right
// cap, black at half alpha; the caps and middle move as one with joint 0 (its top-left corner
// is the bar's). Lives until its owner kills it.
class TGlassCursor final : public TOBJ {
 public:
  TGlassCursor(TOBJList& W, int32_t BarX, int32_t BarY, int32_t BarWidth) : TOBJ(W), Width(BarWidth) {
    Name = "TGlassCursor";
    Kind = ObjKind::System;
    X = BarX;
    Y = BarY;
    TDGTexture* sheet = W.Textures.Get("Effects9.bmp");
    struct Piece {
      int32_t Left, Dx;
    };
    const Piece pieces[3] = {{0, 0}, {16, 16}, {32, Width + 16}};
    for (int i = 0; i < 3; ++i) {
      AddJoint(i, X + pieces[i].Dx, Y, 16, 32, 200, 1);
      TSpriteEX& s = Joints[static_cast<size_t>(i)]->Sprite();
      s.AddTexture(sheet, pieces[i].Left, 48, pieces[i].Left + 16, 80);
      s.SetColor(0x80000000u);
      s.Smooth = false;
      if (i > 0) Joints[0]->AddChild(Joints[static_cast<size_t>(i)].get());
    }
    Joints[1]->Sprite().Zoom(static_cast<float>(Width) / 16.0f, 1.0f);
  }
  int32_t Width;
};

}  // namespace standin

VL_REGISTER_STAND_IN_AS("TGlassCursor", standin::TGlassCursor, int32_t, int32_t, int32_t);
