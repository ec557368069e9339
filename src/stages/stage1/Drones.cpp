/*
 * Stage 1's drones, built in three steps. TZ04Gene takes the next point from W.Stage1PathA at each
 * spacing the generator base reports, moves the point across the screen if it falls within 240 of
 * the player, and places a TZ04Warn there. Each marker adds up the scroll travel and, at 300,
 * spawns one TZako04 and removes itself. The drone's speed keeps dropping, so it ends up flying
 * backwards along its heading.
 */
#include "stages/stage1/Drones.h"

#include <algorithm>

#include "objects/ObjectFactory.h"
#include "stages/stage1/EnemySheetCells.h"
#include "world/World.h"
#include "objects/SoundEffects.h"


namespace {

// Joint slots follow the order of the AddCell calls in the constructor: body 0, upper wing 1,
// lower wing 2, glow 3.
constexpr int32_t kWingUp = 1, kWingDown = 2;

}  // namespace

TZako04::TZako04(TOBJList& World, int32_t PX, int32_t PY, int32_t H, int32_t S, int32_t P, bool Carrier)
    : TEnemyBase(World, "TZako04", {5, 100, 1000, 1000}, Carrier) {
  SheetName = s1cells::kTextureName;
  Heading = H & 4095;
  Speed = static_cast<float>(S);
  Pattern = P;
  X = PX;
  Y = PY;
  const float fx = static_cast<float>(PX), fy = static_cast<float>(PY);
  AddCell(s1cells::kZako04Body, enemies::kEnemyDepth, 16, 16, fx, fy, {4, 4, 24, 24});
  AddCell(s1cells::kZako04WingUp, enemies::kPartDepth, 20, 14, fx + 2, fy - 6);
  AddCell(s1cells::kZako04WingDown, enemies::kPartDepth, 20, 2, fx + 2, fy + 6);
  AddCell(s1cells::kZako04Glow, enemies::kPartDepth, 16, 16, fx + 14, fy, {}, 3);
  Joints[0]->SetAngle(Heading);
}

void TZako04::Fly() {
  const int32_t every = BonusCarrier ? 4 : 6;
  // From frame 9 on, speed falls by one every 6 frames (every 4 for a carrier). A plain drone
  // starting at 0 reaches -1 at frame 12 and -2 at frame 18.
  if (FrameCount >= 9 && FrameCount % every == 0) Speed -= 1.0f;
  Advance();
  Flap();
}

// The wings beat a little; they are children of the body, so only their own angle changes.
void TZako04::Flap() {
  // The wing target swings between -96 and +96 over about 10.7 frames (4096 / 384). RotateSelf is
  // relative, so only the change since the last target is applied, and flap_ keeps the wings from
  // drifting.
  const int32_t target = RoundNearest(96.0f * SinTable[(FrameCount * 384) & 4095]);
  const int32_t d = target - flap_;
  flap_ = target;
  Joints[kWingUp]->RotateSelf(-d);
  Joints[kWingDown]->RotateSelf(d);
}

int32_t TZako04::EscapePenalty() const { return W.Difficulty == enemies::kHard ? Damage * 2 : Damage / 10; }

void TZako04::DeathEffect(int32_t AtX, int32_t AtY) { SpawnObject(W, "TExpSmall", {AtX, AtY, 1}); }

// ---- Marker ----

TZ04Warn::TZ04Warn(TOBJList& World, int32_t PX, int32_t PY, bool C) : TOBJ(World), Carrier(C), W(World) {
  Name = "TZ04Warn";
  Kind = ObjKind::Misc;
  X = PX;
  Y = PY;
  const s1cells::Cell& c = s1cells::kWarnMarker;
  AddTexturedJoint(W.Device, W.Textures.Get(s1cells::kTextureName), false, c.w / 2, c.h / 2, {}, 0, c.w, c.h, c.x,
                   c.y, 0);
  TSpriteEX& s = Joints[0]->Sprite();
  s.Depth = static_cast<uint16_t>(enemies::kPartDepth);
  s.BlendMode = 3;
  // Two colour components are set to zero so the grey marker shows red.
  s.SetColorComponent(0, 2);
  s.SetColorComponent(0, 3);
  Joints[0]->MoveTo(static_cast<float>(PX), static_cast<float>(PY));
  Joints[0]->SetZoom(Scale, Scale);
}

void TZ04Warn::Move() {
  TOBJ::Move();
  // Scale starts at 2.0 and reaches 1.0 after ten updates.
  if (Scale > 1.0f) {
    Scale = std::max(1.0f, Scale - 0.1f);
    Joints[0]->SetZoom(Scale, Scale);
  }
  Joints[0]->RotateSelf(64);
  Travel = WrapAdd(Travel, W.ScrollSpeed);
  // At a scroll speed of 5, the drone appears after 60 updates.
  if (Travel < 300) return;
  // A carrier starts at a half turn with speed -10; a plain drone starts at angle 0 with speed 0.
  if (Carrier)
    SpawnIn<TZako04>(W, X, Y, 2048, -10, 0, true);
  else
    SpawnIn<TZako04>(W, X, Y, 0, 0, 0, false);
  W.PlaySoundEffect(sound::kDronesAppear, 11, 100);
  Kill();
}

// ---- Generator ----

TZ04Gene::TZ04Gene(TOBJList& World, int32_t N, int32_t P) : TGeneratorBase(World, "TZ04Gene", 0, 0, P), Count(N) {}

void TZ04Gene::Move() {
  TOBJ::Move();
  if (Count <= 0) {
    Kill();
    return;
  }
  if (!ScrollDue(100, 0)) return;
  const auto& p = W.Stage1PathA[tableIndex_];
  // The index wraps over the table's 100 points.
  tableIndex_ = (tableIndex_ + 1) % 100;
  int32_t x = p.X;
  // Never right on top of the player: move the point across the screen.
  if (InRadius(x, p.Y, W.PlayerX, W.PlayerY, 240)) {
    // With x = 300 and the player at 400 it adds 440, giving 740 mod 640 = 100. The double modulo
    // keeps negative sums inside 0..639.
    const int64_t moved = static_cast<int64_t>(x) + (x < W.PlayerX ? 440 : 200);
    x = static_cast<int32_t>((moved % 640 + 640) % 640);
  }
  SpawnIn<TZ04Warn>(W, x, p.Y, Pattern == 1 && Spawned == Count - 1);
  Released(Count);
}

VL_REGISTER_OBJECT(TZako04, int32_t, int32_t, int32_t, int32_t, int32_t, bool);
VL_REGISTER_OBJECT(TZ04Warn, int32_t, int32_t, bool);
VL_REGISTER_OBJECT(TZ04Gene, int32_t, int32_t);
