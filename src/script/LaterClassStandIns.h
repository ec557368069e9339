#pragma once
// Stand-ins for the classes the script commands and stage 1's wave rows create before their
// own code exists: each has its final constructor and is registered by name as a stand-in,
// so the real class replaces it in the factory. A stand-in is an invisible object of a
// fitting kind that removes itself in its first update and never draws on the game random
// generator. Whoever writes the real class removes its stand-in here.
#include <cstdint>

#include "objects/Object.h"

class TLaterStandIn : public TOBJ {
 public:
  TLaterStandIn(TWorldBase& World, const char* Name, ObjKind Kind, int32_t X = 0, int32_t Y = 0);
  void Move() override;
};

// ---- HUD ----

// Off-screen threat warning. Side: 0 right, 1 bottom, 2 left, 3 top.
class TWarningGauge2 final : public TLaterStandIn {
 public:
  TWarningGauge2(TWorldBase& World, int32_t X, int32_t Y, int32_t Duration, int32_t Side);
  int32_t Duration, Side;
};

// Bracket marker around a point.
class TAttractionCursor final : public TLaterStandIn {
 public:
  TAttractionCursor(TWorldBase& World, int32_t X, int32_t Y, int32_t Width, int32_t Height);
  int32_t Width, Height;
};

// ---- Backgrounds and screen filters ----

// Stage 1's climb and descent.
class TVScroll final : public TLaterStandIn {
 public:
  explicit TVScroll(TWorldBase& World);
};
class TDownScroll final : public TLaterStandIn {
 public:
  explicit TDownScroll(TWorldBase& World);
};

// Stage 2's night-vision overlay (runs its own script).
class TNightVision final : public TLaterStandIn {
 public:
  explicit TNightVision(TWorldBase& World);
};

// ---- Generators of the later stages ----

class TZ02_1Gene final : public TLaterStandIn {
 public:
  TZ02_1Gene(TWorldBase& World, int32_t X, int32_t Y, int32_t Pattern);
  int32_t Pattern;
};
class TZ02_5Gene final : public TLaterStandIn {
 public:
  TZ02_5Gene(TWorldBase& World, int32_t X, int32_t Y, int32_t Pattern, int32_t Count);
  int32_t Pattern, Count;
};
class TZ02_6Gene final : public TLaterStandIn {
 public:
  TZ02_6Gene(TWorldBase& World, int32_t X, int32_t Y, int32_t Pattern);
  int32_t Pattern;
};
class TStage4Boss2Gene final : public TLaterStandIn {
 public:
  TStage4Boss2Gene(TWorldBase& World, int32_t X, int32_t Y);
};

// ---- Enemies of the later stages ----

class TZako2_02 final : public TLaterStandIn {
 public:
  TZako2_02(TWorldBase& World, int32_t X, int32_t Y, int32_t P3, int32_t P4, int32_t P5, int32_t P6, int32_t P7,
            bool Carrier);
  int32_t P3, P4, P5, P6, P7;
  bool Carrier;
};
// Rotating bar (solid).
class TZako2_03 final : public TLaterStandIn {
 public:
  TZako2_03(TWorldBase& World, int32_t X, int32_t Y, int32_t Type, int32_t Speed, int32_t P5, bool Carrier);
  int32_t Type, Speed, P5;
  bool Carrier;
};
class TZako2_04 final : public TLaterStandIn {
 public:
  TZako2_04(TWorldBase& World, int32_t X, int32_t Y, int32_t HitPoints, bool Carrier);
  int32_t HitPoints;
  bool Carrier;
};
// Small fighter (enters as an effect-kind object).
class TZako2_06 final : public TLaterStandIn {
 public:
  TZako2_06(TWorldBase& World, int32_t X, int32_t Y, int32_t P3, int32_t P4, int32_t P5, bool Carrier);
  int32_t P3, P4, P5;
  bool Carrier;
};
class TZako3_01 final : public TLaterStandIn {
 public:
  TZako3_01(TWorldBase& World, int32_t X, int32_t Y, int32_t P3, int32_t HitPoints, int32_t P5, bool Carrier);
  int32_t P3, HitPoints, P5;
  bool Carrier;
};
class TStage4Guard final : public TLaterStandIn {
 public:
  TStage4Guard(TWorldBase& World, int32_t X, int32_t Y);
};

// ---- Bosses ----

// The stage-1 guardian until it is built: it shows nothing and takes no hits, but keeps the
// stage's time-over rule so that a stage whose clock runs out still ends: when the time left
// reaches 0 it fires the eraser (70 pixels ahead of and 40 below (X, Y)), whose parts cost the
// mothership as they leave the screen, and goes.
class TBoss final : public TOBJ {
 public:
  TBoss(TWorldBase& World, int32_t X, int32_t Y);
  void Move() override;
};
class TStage2Boss1 final : public TLaterStandIn {
 public:
  TStage2Boss1(TWorldBase& World, int32_t X, int32_t Y);
};
class TStage2Boss2 final : public TLaterStandIn {
 public:
  TStage2Boss2(TWorldBase& World, int32_t X, int32_t Y);
};
class TStage3Boss final : public TLaterStandIn {
 public:
  TStage3Boss(TWorldBase& World, int32_t X, int32_t Y);
};
class TStage4Boss1 final : public TLaterStandIn {
 public:
  TStage4Boss1(TWorldBase& World, int32_t X, int32_t Y);
};
class TStage5Boss1 final : public TLaterStandIn {
 public:
  TStage5Boss1(TWorldBase& World, int32_t X, int32_t Y);
};
class TStage5Boss2 final : public TLaterStandIn {
 public:
  TStage5Boss2(TWorldBase& World, int32_t X, int32_t Y);
};
class TStage5Boss3 final : public TLaterStandIn {
 public:
  TStage5Boss3(TWorldBase& World, int32_t X, int32_t Y);
};
