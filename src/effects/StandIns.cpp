// Stand-ins of the effects not written yet, registered under the names of the real classes
// (see world/StandInBases.h): each keeps its place, is of the kind the real effect has and
// removes itself in its first update, except where said.
#include "effects/VaporTrail.h"
#include "gfx/Sprite.h"
#include "objects/ObjectFactory.h"
#include "world/StandInBases.h"
#include "world/World.h"

namespace standin {

namespace {
constexpr ObjKind kEffect = ObjKind::Effect;
}  // namespace

// ---- The ships' and their weapons' effects ----

// Thruster flame pointing along Angle, Scale its size.
class TBFire final : public TVanishing {
 public:
  TBFire(TWorldBase& W, int32_t X, int32_t Y, int32_t /*Angle*/, float /*Scale*/) : TVanishing(W, "TBFire", kEffect, X, Y) {}
};
// One-frame glow redrawn by its owner every frame.
class TBLight final : public TVanishing {
 public:
  TBLight(TWorldBase& W, int32_t X, int32_t Y, float /*Scale*/) : TVanishing(W, "TBLight", kEffect, X, Y) {}
};
// Spark particle of a boost dash; Variant 1..3 picks the colour.
class TParticle2 final : public TVanishing {
 public:
  TParticle2(TWorldBase& W, int32_t X, int32_t Y, int32_t /*Angle*/, int32_t /*Speed*/, int32_t /*Life*/,
             int32_t /*Variant*/)
      : TVanishing(W, "TParticle2", kEffect, X, Y) {}
};
// Muzzle flash of the rifle (one frame).
class TShotFire final : public TVanishing {
 public:
  TShotFire(TWorldBase& W, int32_t X, int32_t Y, float /*Scale*/) : TVanishing(W, "TShotFire", kEffect, X, Y) {}
};
// Missile launch flash.
class TMissileFlash final : public TVanishing {
 public:
  TMissileFlash(TWorldBase& W, int32_t X, int32_t Y) : TVanishing(W, "TMissileFlash", kEffect, X, Y) {}
};
// Small explosion along Angle.
class TExpSS final : public TVanishing {
 public:
  TExpSS(TWorldBase& W, int32_t X, int32_t Y, int32_t /*Angle*/) : TVanishing(W, "TExpSS", kEffect, X, Y) {}
};
// Explosions; Variant 1 lets the explosion add its heat haze when the extra effects are on.
class TExpSmall final : public TVanishing {
 public:
  TExpSmall(TWorldBase& W, int32_t X, int32_t Y, int32_t /*Variant*/) : TVanishing(W, "TExpSmall", kEffect, X, Y) {}
};
class TExplarge final : public TVanishing {
 public:
  TExplarge(TWorldBase& W, int32_t X, int32_t Y, int32_t /*Variant*/) : TVanishing(W, "TExplarge", kEffect, X, Y) {}
};
// Graze spark burst along Angle.
class TFF final : public TVanishing {
 public:
  TFF(TWorldBase& W, int32_t X, int32_t Y, int32_t /*Angle*/) : TVanishing(W, "TFF", kEffect, X, Y) {}
};
// Lock-on marker following lock slot Slot.
class TMarker final : public TVanishing {
 public:
  TMarker(TWorldBase& W, int32_t /*Slot*/) : TVanishing(W, "TMarker", kEffect) {}
};
// Sonic ring travelling along Angle from (X, Y).
class TSRControl final : public TVanishing {
 public:
  TSRControl(TWorldBase& W, int32_t X, int32_t Y, int32_t /*Angle*/) : TVanishing(W, "TSRControl", kEffect, X, Y) {}
};
// Slash spark of the blade: Large for the two slashes, small for the spin.
class TSlashedEffect final : public TVanishing {
 public:
  TSlashedEffect(TWorldBase& W, int32_t X, int32_t Y, int32_t /*Angle*/, bool /*Large*/)
      : TVanishing(W, "TSlashedEffect", kEffect, X, Y) {}
};

// Vapor trails: count the points fed this frame; live until the owner kills them.
class TVaporControl final : public TOBJ, public IVaporTrail {
 public:
  TVaporControl(TWorldBase& W, int32_t T) : TOBJ(W), Trails(T) {
    Name = "TVaporControl";
    Kind = ObjKind::Misc;
  }
  void Move() override {
    TOBJ::Move();
    FedThisFrame = 0;
  }
  void SetOn(bool IsOn) override { On = IsOn; }
  void Feed(int32_t Index, int32_t, int32_t) override {
    if (Index < 0 || Index >= Trails || !On) return;
    ++FedThisFrame;
  }
  int32_t Trails;
  bool On = false;
  int32_t FedThisFrame = 0;
};

// ---- Enemies' and their bullets' effects ----

// Shock ring; Variant 0..3 picks the ring size (128, 16, 64 or 400 pixels).
class TFCircle final : public TVanishing {
 public:
  TFCircle(TWorldBase& W, int32_t X, int32_t Y, int32_t /*Variant*/) : TVanishing(W, "TFCircle", kEffect, X, Y) {}
};
// Middle-sized explosion; Variant 1 lets it add its heat haze when extra effects are on.
class TExpmiddle final : public TVanishing {
 public:
  TExpmiddle(TWorldBase& W, int32_t X, int32_t Y, int32_t /*Variant*/) : TVanishing(W, "TExpmiddle", kEffect, X, Y) {}
};
// The cut of a blade kill across a large enemy, along Angle.
class TExpSlashed final : public TVanishing {
 public:
  TExpSlashed(TWorldBase& W, int32_t X, int32_t Y, int32_t /*Angle*/) : TVanishing(W, "TExpSlashed", kEffect, X, Y) {}
};
// Additive flash fading over Life updates (after-images of fast enemies).
class TFunLight final : public TVanishing {
 public:
  TFunLight(TWorldBase& W, int32_t X, int32_t Y, int32_t /*Life*/, float /*Scale*/)
      : TVanishing(W, "TFunLight", kEffect, X, Y) {}
};
// Exhaust flame puff of a small enemy, pointing along Angle.
class TZ01BFire final : public TVanishing {
 public:
  TZ01BFire(TWorldBase& W, int32_t X, int32_t Y, int32_t /*Angle*/, float /*Scale*/)
      : TVanishing(W, "TZ01BFire", kEffect, X, Y) {}
};
// Lock ring on a point a homing core flies to, shrinking to Scale.
class TEnemyLockMarker final : public TVanishing {
 public:
  TEnemyLockMarker(TWorldBase& W, int32_t X, int32_t Y, float /*Scale*/)
      : TVanishing(W, "TEnemyLockMarker", kEffect, X, Y) {}
};
// Water splash generator.
class TSplash final : public TVanishing {
 public:
  TSplash(TWorldBase& W, int32_t X, int32_t Y) : TVanishing(W, "TSplash", kEffect, X, Y) {}
};

// ---- Screen fades, flashes, filters and overlays ----

// Full-screen fade and flash controller.
class TBoxContrl final : public TVanishing {
 public:
  TBoxContrl(TWorldBase& W, int32_t /*Mode*/) : TVanishing(W, "TBoxContrl", ObjKind::System) {}
};

// A rectangle drawn in the one frame after its creation: (X1, Y1)-(X2, Y2) at draw priority
// Depth. Mode 0: black with alpha Level; 1: additive grey of Level; 2: opaque red of Level.
class TBox final : public TOBJ {
 public:
  TBox(TOBJList& W, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t Mode, int32_t Depth, int32_t Level);
  void Move() override {
    TOBJ::Move();
    Kill();
  }
  int32_t Mode, Level;
};

TBox::TBox(TOBJList& W, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t M, int32_t Depth, int32_t L)
    : TOBJ(W), Mode(M), Level(L & 0xFF) {
  Name = "TBox";
  Kind = ObjKind::System;
  X = X1;
  Y = Y1;
  const int32_t w = std::abs(X2 - X1), h = std::abs(Y2 - Y1);
  const uint16_t depth = static_cast<uint16_t>(Depth < 0 ? 0 : Depth > 65535 ? 65535 : Depth);
  AddJoint(0, X1, Y1, w, h, depth, Mode == 1 ? 3 : 1);
  TSpriteEX& s = Joints[0]->Sprite();
  s.AddTexture(W.Textures.Get("Effects1.bmp"), 17, 1, 31, 15);
  const uint32_t level = static_cast<uint32_t>(Level);
  switch (Mode) {
    case 0: s.SetColor(level << 24 | 0x000001u); break;
    case 1: s.SetColor(0xFF000000u | level << 16 | level << 8 | level); break;
    default: s.SetColor(0xFF000000u | level << 16); break;
  }
}

// Bloom over the rectangle (X, Y, Width, Height) at draw priority Depth.
class TBloomingBasic final : public TQuiet {
 public:
  TBloomingBasic(TOBJList& W, int32_t, int32_t, int32_t, int32_t, int32_t) : TQuiet(W, "TBloomingBasic", ObjKind::Misc) {}
};
// The screen filters the stage scripts set (alpha and additive).
class TAlphaEffectFilter final : public TQuiet {
 public:
  explicit TAlphaEffectFilter(TOBJList& W) : TQuiet(W, "TAlphaEffectFilter", ObjKind::Misc) {}
};
class TAddEffectFilter final : public TQuiet {
 public:
  explicit TAddEffectFilter(TOBJList& W) : TQuiet(W, "TAddEffectFilter", ObjKind::Misc) {}
};
// Stage 2's night-vision overlay (runs its own script).
class TNightVision final : public TVanishing {
 public:
  explicit TNightVision(TWorldBase& W) : TVanishing(W, "TNightVision", ObjKind::Misc) {}
};

}  // namespace standin

VL_REGISTER_STAND_IN_AS("TBFire", standin::TBFire, int32_t, int32_t, int32_t, float);
VL_REGISTER_STAND_IN_AS("TBLight", standin::TBLight, int32_t, int32_t, float);
VL_REGISTER_STAND_IN_AS("TParticle2", standin::TParticle2, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t);
VL_REGISTER_STAND_IN_AS("TShotFire", standin::TShotFire, int32_t, int32_t, float);
VL_REGISTER_STAND_IN_AS("TMissileFlash", standin::TMissileFlash, int32_t, int32_t);
VL_REGISTER_STAND_IN_AS("TExpSS", standin::TExpSS, int32_t, int32_t, int32_t);
VL_REGISTER_STAND_IN_AS("TExpSmall", standin::TExpSmall, int32_t, int32_t, int32_t);
VL_REGISTER_STAND_IN_AS("TExplarge", standin::TExplarge, int32_t, int32_t, int32_t);
VL_REGISTER_STAND_IN_AS("TFF", standin::TFF, int32_t, int32_t, int32_t);
VL_REGISTER_STAND_IN_AS("TMarker", standin::TMarker, int32_t);
VL_REGISTER_STAND_IN_AS("TSRControl", standin::TSRControl, int32_t, int32_t, int32_t);
VL_REGISTER_STAND_IN_AS("TSlashedEffect", standin::TSlashedEffect, int32_t, int32_t, int32_t, bool);
VL_REGISTER_STAND_IN_AS("TVaporControl", standin::TVaporControl, int32_t);
VL_REGISTER_STAND_IN_AS("TFCircle", standin::TFCircle, int32_t, int32_t, int32_t);
VL_REGISTER_STAND_IN_AS("TExpmiddle", standin::TExpmiddle, int32_t, int32_t, int32_t);
VL_REGISTER_STAND_IN_AS("TExpSlashed", standin::TExpSlashed, int32_t, int32_t, int32_t);
VL_REGISTER_STAND_IN_AS("TFunLight", standin::TFunLight, int32_t, int32_t, int32_t, float);
VL_REGISTER_STAND_IN_AS("TZ01BFire", standin::TZ01BFire, int32_t, int32_t, int32_t, float);
VL_REGISTER_STAND_IN_AS("TEnemyLockMarker", standin::TEnemyLockMarker, int32_t, int32_t, float);
VL_REGISTER_STAND_IN_AS("TSplash", standin::TSplash, int32_t, int32_t);
VL_REGISTER_STAND_IN_AS("TBoxContrl", standin::TBoxContrl, int32_t);
VL_REGISTER_STAND_IN_AS("TBox", standin::TBox, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t);
VL_REGISTER_STAND_IN_AS("TBloomingBasic", standin::TBloomingBasic, int32_t, int32_t, int32_t, int32_t, int32_t);
VL_REGISTER_STAND_IN_AS("TAlphaEffectFilter", standin::TAlphaEffectFilter);
VL_REGISTER_STAND_IN_AS("TAddEffectFilter", standin::TAddEffectFilter);
VL_REGISTER_STAND_IN_AS("TNightVision", standin::TNightVision);
