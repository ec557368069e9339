// Stand-ins of the HUD and text classes not written yet, registered under the names of the
// real classes (see world/StandInBases.h).
#include "hud/StandIns.h"

#include "gfx/Sprite.h"
#include "hud/HitAreaMarker.h"
#include "objects/ObjectFactory.h"
#include "world/StandInBases.h"
#include "world/World.h"

namespace standin {

namespace {

void Place(TOBJ& o, const char* name, int32_t x, int32_t y) {
  o.Name = name;
  o.Kind = ObjKind::Misc;
  o.X = x;
  o.Y = y;
}

}  // namespace

// ---- Text ----

// One glyph of the bitmap font as a plain square: the glyph's 16 x 16 cell has its anchor,
// (AnchorX, AnchorY) from its top-left corner, at (X, Y); lives for one update.
class TMoji final : public TOBJ {
 public:
  TMoji(TWorldBase& W, int32_t G, int32_t PX, int32_t PY, int32_t AnchorX, int32_t AnchorY, int32_t S)
      : TOBJ(W), Glyph(G), Style(S) {
    Name = "TMoji";
    Kind = ObjKind::System;
    X = PX - AnchorX;
    Y = PY - AnchorY;
    AddJoint(0, X, Y, 14, 14, 100, 1);  // centred on a 16-pixel cell
    Joints[0]->MoveTo(static_cast<float>(X + 8), static_cast<float>(Y + 8));
  }
  void Move() override {
    TOBJ::Move();
    Kill();
  }
  int32_t Glyph, Style;
};

// ---- Score popups ----

TEnemyScore::TEnemyScore(TWorldBase& W, int32_t PX, int32_t PY, int32_t V) : TOBJ(W), Value(V) {
  Place(*this, "TEnemyScore", PX, PY);
}

void TEnemyScore::Move() {
  TOBJ::Move();
  Kill();
}

TMultiple::TMultiple(TWorldBase& W, int32_t V, int32_t PX, int32_t PY) : TOBJ(W), Value(V) {
  Place(*this, "TMultiple", PX, PY);
}

void TMultiple::Move() {
  TOBJ::Move();
  Kill();
}

THitCount::THitCount(TWorldBase& W, int32_t PX, int32_t PY) : TOBJ(W) { Place(*this, "THitCount", PX, PY); }

void THitCount::Move() {
  TOBJ::Move();
  Kill();
}

TComBonus2::TComBonus2(TWorldBase& W, int32_t PX, int32_t PY, int32_t B, int32_t M)
    : TOBJ(W), Base(B), BonusMultiplier(M) {
  Place(*this, "TComBonus2", PX, PY);
}

void TComBonus2::Move() {
  TOBJ::Move();
  Kill();
}

// ---- Markers and gauges of the ship and the enemies ----

// The ship's hit-area marker: keeps the timing (shown for 180 updates after something last
// came near) but draws nothing yet.
class TJikiHitArea final : public TOBJ, public IHitAreaMarker {
 public:
  static constexpr int32_t kShowFrames = 180;
  TJikiHitArea(TWorldBase& W, int32_t PX, int32_t PY) : TOBJ(W) { Place(*this, "TJikiHitArea", PX, PY); }
  void Move() override {
    TOBJ::Move();
    if (showing_ && FrameCount - shownAt_ > kShowFrames) showing_ = false;
  }
  void Show() override {
    showing_ = true;
    shownAt_ = FrameCount;
  }
  void Follow(int32_t PX, int32_t PY) override {
    X = PX;
    Y = PY;
  }

 private:
  int32_t shownAt_ = 0;
  bool showing_ = false;
};

TEnemyGauge2::TEnemyGauge2(TWorldBase& W, ObjectHandle O, int32_t DX, int32_t DY)
    : TOBJ(W), Owner(O), OffsetX(DX), OffsetY(DY) {
  Name = "TEnemyGauge2";
  Kind = ObjKind::Misc;
  if (const TOBJ* o = W.Resolve(O)) {
    X = o->X + DX;
    Y = o->Y + DY;
  }
}

void TEnemyGauge2::Move() {
  TOBJ::Move();
  const TOBJ* o = World.ResolveLive(Owner);
  if (!o) {
    Kill();
    return;
  }
  X = o->X + OffsetX;
  Y = o->Y + OffsetY;
}

// The sign that an enemy got past to the mothership, at (X, Y).
class TMotherShipDamaged final : public TVanishing {
 public:
  TMotherShipDamaged(TWorldBase& W, int32_t X, int32_t Y) : TVanishing(W, "TMotherShipDamaged", ObjKind::Misc, X, Y) {}
};

// Off-screen threat warning. Side: 0 right, 1 bottom, 2 left, 3 top.
class TWarningGauge2 final : public TVanishing {
 public:
  TWarningGauge2(TWorldBase& W, int32_t X, int32_t Y, int32_t /*Duration*/, int32_t /*Side*/)
      : TVanishing(W, "TWarningGauge2", ObjKind::Misc, X, Y) {}
};

// Bracket marker around a point.
class TAttractionCursor final : public TVanishing {
 public:
  TAttractionCursor(TWorldBase& W, int32_t X, int32_t Y, int32_t /*Width*/, int32_t /*Height*/)
      : TVanishing(W, "TAttractionCursor", ObjKind::Misc, X, Y) {}
};

// ---- The play-time HUD ----

// The ship's shield, the mothership's shield and the missile gauges at (X, Y).
class THPGauge2 final : public TQuiet {
 public:
  THPGauge2(TOBJList& W, int32_t, int32_t, int32_t) : TQuiet(W, "THPGauge2", ObjKind::System) {}
};
class TMSGauge2 final : public TQuiet {
 public:
  TMSGauge2(TOBJList& W, int32_t, int32_t, int32_t) : TQuiet(W, "TMSGauge2", ObjKind::System) {}
};
class TMiSGauge2 final : public TQuiet {
 public:
  TMiSGauge2(TOBJList& W, int32_t, int32_t, int32_t) : TQuiet(W, "TMiSGauge2", ObjKind::System) {}
};
// The stage clock.
class TLimitTime final : public TQuiet {
 public:
  TLimitTime(TOBJList& W, int32_t, int32_t) : TQuiet(W, "TLimitTime", ObjKind::System) {}
};
// The dark band behind a line of HUD text.
class TMojiBack final : public TQuiet {
 public:
  TMojiBack(TOBJList& W, int32_t, int32_t, int32_t) : TQuiet(W, "TMojiBack", ObjKind::System) {}
};
// The frame-rate display.
class TFPSIndicator final : public TQuiet {
 public:
  TFPSIndicator(TOBJList& W, int32_t, int32_t) : TQuiet(W, "TFPSIndicator", ObjKind::System) {}
};
// The practice banner.
class TPracticeTitle final : public TQuiet {
 public:
  explicit TPracticeTitle(TOBJList& W) : TQuiet(W, "TPracticeTitle", ObjKind::System) {}
};
// One of the three count-down pieces of a stage start.
class TCountDown final : public TQuiet {
 public:
  TCountDown(TOBJList& W, int32_t) : TQuiet(W, "TCountDown", ObjKind::Misc) {}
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

VL_REGISTER_STAND_IN_AS("TMoji", standin::TMoji, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t);
VL_REGISTER_STAND_IN_AS("TEnemyScore", standin::TEnemyScore, int32_t, int32_t, int32_t);
VL_REGISTER_STAND_IN_AS("TMultiple", standin::TMultiple, int32_t, int32_t, int32_t);
VL_REGISTER_STAND_IN_AS("THitCount", standin::THitCount, int32_t, int32_t);
VL_REGISTER_STAND_IN_AS("TComBonus2", standin::TComBonus2, int32_t, int32_t, int32_t, int32_t);
VL_REGISTER_STAND_IN_AS("TJikiHitArea", standin::TJikiHitArea, int32_t, int32_t);
VL_REGISTER_STAND_IN_AS("TEnemyGauge2", standin::TEnemyGauge2, ObjectHandle, int32_t, int32_t);
VL_REGISTER_STAND_IN_AS("TMotherShipDamaged", standin::TMotherShipDamaged, int32_t, int32_t);
VL_REGISTER_STAND_IN_AS("TWarningGauge2", standin::TWarningGauge2, int32_t, int32_t, int32_t, int32_t);
VL_REGISTER_STAND_IN_AS("TAttractionCursor", standin::TAttractionCursor, int32_t, int32_t, int32_t, int32_t);
VL_REGISTER_STAND_IN_AS("THPGauge2", standin::THPGauge2, int32_t, int32_t, int32_t);
VL_REGISTER_STAND_IN_AS("TMSGauge2", standin::TMSGauge2, int32_t, int32_t, int32_t);
VL_REGISTER_STAND_IN_AS("TMiSGauge2", standin::TMiSGauge2, int32_t, int32_t, int32_t);
VL_REGISTER_STAND_IN_AS("TLimitTime", standin::TLimitTime, int32_t, int32_t);
VL_REGISTER_STAND_IN_AS("TMojiBack", standin::TMojiBack, int32_t, int32_t, int32_t);
VL_REGISTER_STAND_IN_AS("TFPSIndicator", standin::TFPSIndicator, int32_t, int32_t);
VL_REGISTER_STAND_IN_AS("TPracticeTitle", standin::TPracticeTitle);
VL_REGISTER_STAND_IN_AS("TCountDown", standin::TCountDown, int32_t);
VL_REGISTER_STAND_IN_AS("TLoadingScreen", standin::TLoadingScreen);
VL_REGISTER_STAND_IN_AS("TGlassCursor", standin::TGlassCursor, int32_t, int32_t, int32_t);
