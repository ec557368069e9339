// Stand-ins of the HUD and text classes not written yet, registered under the names of the
// real classes (see world/StandInBases.h).

#include "gfx/Sprite.h"
#include "objects/ObjectFactory.h"
#include "world/StandInBases.h"
#include "world/World.h"

namespace standin {

// The practice banner.
class TPracticeTitle final : public TQuiet {
 public:
  explicit TPracticeTitle(TOBJList& W) : TQuiet(W, "TPracticeTitle", ObjKind::System) {}
};

// The black loading screen; on its tenth update it has the flow load the stage and run the
// load action.
class TLoadingScreen final : public TQuiet {
 public:
  explicit TLoadingScreen(TOBJList& World) : TQuiet(World, "TLoadingScreen", ObjKind::System) {
    AddJoint(0, 0, 0, 640, 480, 2000, 1);
    if (Joints[0]) Joints[0]->Sprite().SetColor(0xFF000000u);
  }
  void Move() override {
    TOBJ::Move();
    W.SpawnTextRight("loading...", 640, 448, 2, 0);
    if (FrameCount == kLoadingUpdates) W.Services.Flow->FinishLoading(W);
  }
  void Destroy() override {
    if (W.LoadingScreen == Handle()) W.LoadingScreen = {};
    TOBJ::Destroy();
  }
};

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

VL_REGISTER_STAND_IN_AS("TPracticeTitle", standin::TPracticeTitle);
VL_REGISTER_STAND_IN_AS("TLoadingScreen", standin::TLoadingScreen);
VL_REGISTER_STAND_IN_AS("TGlassCursor", standin::TGlassCursor, int32_t, int32_t, int32_t);
