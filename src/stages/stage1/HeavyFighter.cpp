/*
 * Runs the heavy fighter through three phases, stored in Phase and timed from PhaseStart. First
 * comes a braking backward approach that ends in one volley, then a hover while the pods swing
 * open, then a charge with a brightening exhaust. Fly dispatches on Phase each update. TurnAway
 * sets the heading in the first two phases, and TurnPods eases both pod joints toward a target
 * angle. The generator releases fighters one per ScrollDue, either at three offsets around its own
 * Y or at six fixed heights.
 */
#include "stages/stage1/HeavyFighter.h"

#include <algorithm>

#include "enemies/EnemyShots.h"
#include "objects/ObjectFactory.h"
#include "stages/stage1/EnemySheetCells.h"
#include "world/World.h"
#include "objects/SoundEffects.h"


namespace {

constexpr int32_t kPodOpen = 640;  // how far the side pods swing out while hovering
constexpr int32_t kPodJointUp = 1, kPodJointDown = 2, kExhaustJoint = 3;

}  // namespace

TZako02::TZako02(TOBJList& World, int32_t PX, int32_t PY, int32_t H, int32_t S, int32_t P, bool Carrier)
    : TEnemyBase(World, "TZako02", {15, 1000, 5000, 5000}, Carrier) {
  SheetName = s1cells::kTextureName;
  Heading = H & 4095;
  Speed = static_cast<float>(S);
  Pattern = P;
  X = PX;
  Y = PY;
  const bool m = P == 1;
  const float fx = static_cast<float>(PX), fy = static_cast<float>(PY);
  AddCell(m ? s1cells::kZako02BodyMirror : s1cells::kZako02Body, enemies::kEnemyDepth, 32, 24, fx, fy,
          {12, -8, 41, 64});
  AddCell(m ? s1cells::kZako02PodUpMirror : s1cells::kZako02PodUp, enemies::kPartDepth, 8, 12, fx + 6, fy - 22);
  AddCell(m ? s1cells::kZako02PodDownMirror : s1cells::kZako02PodDown, enemies::kPartDepth, 8, 12, fx + 6, fy + 22);
  AddCell(s1cells::kZako02Exhaust, enemies::kPartDepth, 8, 16, fx + 34, fy, {}, 3);
  // Channel 0 is alpha, so the exhaust starts fully transparent and only the charge makes it show.
  Joints[kExhaustJoint]->Sprite().SetColorComponent(0, 0);
  Joints[0]->SetAngle(Heading);
  MakeGauge(0, -40);
}

void TZako02::Fly() {
  switch (Phase) {
    case 0:
      TurnAway();
      // Speed starts negative, so the fighter flies backwards toward the player. Gaining 1 every
      // fourth update, a generator speed of -8 reaches 0 after eight gains, about 32 updates; that
      // fires the volley and starts the hover.
      if (FrameCount % 4 == 0) Speed += 1.0f;
      Advance();
      if (Speed >= 0) {
        Fire();
        Phase = 1;
        PhaseStart = FrameCount;
      }
      break;
    case 1: Hover(); break;
    default: Charge(); break;
  }
}

// Keeps the heading pointing away from the player (the nose, at the back of a backwards
// flight, toward it), closing a sixteenth of the difference per update.
void TZako02::TurnAway() {
  const int32_t target = (AimAtPlayer(X, Y) + 2048) & 4095;
  Heading = (Heading + AngleDiff(Heading, target) / 16) & 4095;
}

void TZako02::Fire() {
  const bool episode = W.Difficulty == enemies::kEpisode;
  const float fx = static_cast<float>(X), fy = static_cast<float>(Y);
  // Three rounds of two shots, at speeds 6, 7 and 8. Each pair sits 256 units either side of the
  // reversed heading, which faces the player; the flash and the sound come once per round.
  for (int32_t k = 0; k < 3; ++k) {
    const float speed = static_cast<float>(6 + k);
    for (int32_t spread : {1792, 2304}) {
      const int32_t h = (Heading + spread) & 4095;
      if (episode)
        SpawnIn<TZ01Shot2>(W, fx, fy, h, speed, 0.0f);
      else
        SpawnIn<TZ01Shot4>(W, fx, fy, h, speed, 0.0f, 0, 500);
    }
    SpawnObject(W, "TFCircle", {X, Y, 1});
    W.PlaySoundEffect(sound::kEnemyShot, 9, 100);
  }
}

void TZako02::Hover() {
  Speed = 0.0f;
  TurnAway();
  Advance();
  TurnPods(kPodOpen);
  // Hard and above hover for 60 updates, lower difficulties for 180.
  const int32_t hold = W.Difficulty >= enemies::kHard ? 60 : 180;
  if (FrameCount - PhaseStart < hold) return;
  W.PlaySoundEffect(sound::kBoostEnemy, 13, 100);
  Phase = 2;
  PhaseStart = FrameCount;
}

void TZako02::Charge() {
  const int32_t c = FrameCount - PhaseStart;  // 1 on the charge's first update
  const int32_t back = Heading;                // the flight is backwards along the heading
  // Spawned once, on the first charge update, along the reversed heading.
  if (c == 1) SpawnObject(W, "TSRControl", {X, Y, (Heading + 2048) & 4095});
  // Speed keeps falling with no floor, so the backward charge speeds up on every update.
  Speed -= 1.0f;
  Advance();
  TurnPods(0);
  // Alpha rises by 17 per update and reaches the full 255 on the fifteenth update of the charge.
  Joints[kExhaustJoint]->Sprite().SetColorComponent(static_cast<uint8_t>(std::min(255, 17 * c)), 0);
  const int32_t ex = X + RoundNearest(34 * CosTable[back]), ey = Y + RoundNearest(34 * SinTable[back]);
  // Fire puffs appear on charge updates 1, 4, 7 and so on; the particles come every update.
  if (c % 3 == 1) SpawnObject(W, "TZ01BFire", {ex, ey, back, 1.5f});
  SpawnObject(W, "TParticle2", {ex, ey, back, 6, 12, 1});
}

void TZako02::TurnPods(int32_t Target) {
  // Turns at most 32 units per update, so opening to 640 takes 20 updates; the two pods turn
  // opposite ways by the same step.
  const int32_t step = std::clamp(Target - podTurn_, -32, 32);
  if (step == 0) return;
  podTurn_ += step;
  Joints[kPodJointUp]->RotateSelf(-step);
  Joints[kPodJointDown]->RotateSelf(step);
}

void TZako02::DeathEffect(int32_t AtX, int32_t AtY) { SpawnObject(W, "TExpmiddle", {AtX, AtY, 1}); }

// ---- Generator ----

TZ02Gene::TZ02Gene(TOBJList& World, int32_t PX, int32_t PY, int32_t P) : TGeneratorBase(World, "TZ02Gene", PX, PY, P) {}

void TZ02Gene::Move() {
  TOBJ::Move();
  static constexpr int32_t kRowHeights[6] = {80, 380, 128, 332, 32, 428};
  if (Pattern == 1) {
    if (!ScrollDue(100, 0)) return;
    // Spawned indexes the height table, and fighters placed with Y above 240 use the mirrored
    // picture.
    const int32_t y = kRowHeights[Spawned];
    SpawnIn<TZako02>(W, X, y, 0, -8, y > 240 ? 1 : 0, Spawned >= 4);
    Released(6);
    return;
  }
  if (!ScrollDue(100, 3)) return;
  static constexpr int32_t kOffsets[3] = {0, -48, 48};
  const int32_t y = Y + kOffsets[Spawned];
  SpawnIn<TZako02>(W, X, y, 0, -8, y > 240 ? 1 : 0, false);
  Released(3);
}

VL_REGISTER_OBJECT(TZako02, int32_t, int32_t, int32_t, int32_t, int32_t, bool);
VL_REGISTER_OBJECT(TZ02Gene, int32_t, int32_t, int32_t);
