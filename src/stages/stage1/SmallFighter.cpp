/*
 * Defines the small fighter, its wave generator and the generator for the fighters above the
 * clouds, and registers all three with the object factory with their constructor argument types.
 * Each update a TZako01 steers by its pattern, advances, may fire one aimed shot and leaves a
 * trail of fire and light objects behind it. TZ01Gene moves its own origin by pattern and,
 * whenever its pattern's trigger comes due, releases fighters through Fighter, passing the carrier
 * flag only on one particular value of Spawned. TTransGene waits until the view stops shifting,
 * then releases one fighter per trigger at heights given by ReleaseY.
 */
#include "stages/stage1/SmallFighter.h"

#include <algorithm>

#include "objects/ObjectFactory.h"
#include "stages/stage1/EnemySheetCells.h"
#include "world/World.h"


namespace {

// The second value is 500 when the world's difficulty equals enemies::kEpisode and 250 otherwise;
// the other three are fixed.
enemies::TEnemyStats Zako01Stats(const TOBJList& W) {
  return {5, W.Difficulty == enemies::kEpisode ? 500 : 250, 300, 5000};
}

}  // namespace

TZako01::TZako01(TOBJList& World, int32_t PX, int32_t PY, int32_t H, int32_t S, int32_t P, bool Carrier)
    : TEnemyBase(World, "TZako01", Zako01Stats(World), Carrier) {
  SheetName = s1cells::kTextureName;
  // Headings are 4096-step angles, so masking wraps them into 0..4095; for example, 4100 becomes
  // 4.
  Heading = H & 4095;
  Speed = static_cast<float>(S);
  Pattern = P;
  X = PX;
  Y = PY;
  // Only pattern 7 draws the mirrored cell.
  const s1cells::Cell& cell = P == 7 ? s1cells::kZako01Mirror : s1cells::kZako01;
  AddCell(cell, enemies::kEnemyDepth, 32, 32, static_cast<float>(PX), static_cast<float>(PY), {9, 5, 54, 55});
  // The first joint starts at the masked heading.
  Joints[0]->SetAngle(Heading);
}

// Steering comes before Advance, so the new heading already applies to this update's step. The
// shot and the trail then start from the new position.
void TZako01::Fly() {
  Steer();
  Advance();
  if (ShotDue()) FireAimedShot();
  Trail();
}

// For pattern 1 the turn is uneven: 3 steps one way while above the player and 6 the other way
// while below. Patterns 2 and 3 turn at a fixed rate once Travelled passes their threshold, and
// then the rate winds down by one per frame. For pattern 2 at frame 210 the turn is 232 - 210 =
// 22, it reaches 0 at 232, and after that it turns the other way. For pattern 3 at frame 180 the
// turn is -22, and it reaches 0 at 202.
void TZako01::Steer() {
  switch (Pattern) {
    case 1:
      if (Y < W.PlayerY) Heading -= 3;
      else if (Y > W.PlayerY) Heading += 6;
      break;
    case 2:
      if (Travelled > 213) Heading += FrameCount <= 200 ? 31 : 232 - FrameCount;
      break;
    case 3:
      if (Travelled >= 272) Heading += FrameCount <= 170 ? -37 : FrameCount - 202;
      break;
    case 4: Heading += 15; break;
    case 5: Heading -= 15; break;
    default: break;
  }
  Heading &= 4095;
}

// At difficulty 0 no pattern fires. Patterns 2 and 3 fire only on kHard at frame 20. Patterns 4
// and 5 fire at frames 20 and 150, so a fighter fires at most twice.
bool TZako01::ShotDue() const {
  if (W.Difficulty == 0) return false;
  switch (Pattern) {
    case 2: case 3: return FrameCount == 20 && W.Difficulty == enemies::kHard;
    case 4: case 5: return FrameCount == 20 || FrameCount == 150;
    default: return false;
  }
}

void TZako01::Trail() {
  // Behind the fighter: against its direction of flight.
  const int32_t back = (Speed < 0 ? Heading : Heading + 2048) & 4095;
  const float c = CosTable[back], s = SinTable[back];
  // Fire is placed 24 pixels behind on every third frame; a light is placed 3 pixels behind on
  // every frame.
  if (FrameCount % 3 == 0)
    SpawnObject(W, "TZ01BFire", {X + RoundNearest(24 * c), Y + RoundNearest(24 * s), back, 1.0f});
  SpawnObject(W, "TBLight", {X + RoundNearest(3 * c), Y + RoundNearest(3 * s), 1.0f});
}

bool TZako01::Escaped() const {
  // The looping patterns stay alive until they pass x 704 or -256, or y 544 or -64. All other
  // patterns use the base test.
  if (Pattern == 2 || Pattern == 3) return X > 704 || Y > 544 || Y < -64 || X < -256;
  return TEnemyBase::Escaped();
}

void TZako01::DeathEffect(int32_t AtX, int32_t AtY) { SpawnObject(W, "TExpSmall", {AtX, AtY, 1}); }

// ---- Generator ----

TZ01Gene::TZ01Gene(TOBJList& World, int32_t PX, int32_t PY, int32_t P, bool C)
    : TGeneratorBase(World, "TZ01Gene", PX, PY, P), Carrier(C) {
  // The starting height comes from the X of the first Stage1PathB entry, and the hold count comes
  // from its Y.
  targetY_ = W.Stage1PathB[0].X;
  holdLeft_ = W.Stage1PathB[0].Y;
}

TZako01* TZ01Gene::Fighter(int32_t AtX, int32_t AtY, int32_t H, int32_t S, int32_t P, bool C) {
  return SpawnIn<TZako01>(W, AtX, AtY, H, S, P, C);
}

// For patterns 1, 5 and 6 the origin drifts by 5 - ScrollSpeed each update. Pattern 8 follows
// ShiftY and removes itself below y 480 before releasing anything that update.
void TZ01Gene::Move() {
  TOBJ::Move();
  if (Pattern == 1 || Pattern == 5 || Pattern == 6) X += 5 - W.ScrollSpeed;
  if (Pattern == 8) {
    Y += W.ShiftY;
    if (Y > 480) {
      Kill();
      return;
    }
  }
  Release();
}

// Each case returns until its trigger is due, then spawns its fighters and calls Released with a
// count for that pattern. Pattern 4 releases two fighters 96 pixels apart, and only the lower one
// can be a carrier.
void TZ01Gene::Release() {
  switch (Pattern) {
    case 0:
      if (!ScrollDue(80, 1)) return;
      Fighter(X, Y, 0, -6, 1, Carrier && Spawned == 5);
      Released(6);
      break;
    case 1:
      if (!FrameDue(10)) return;
      ReleaseLoopPair();
      Released(10);
      break;
    case 2:
      if (!ScrollDue(80, -2)) return;
      Fighter(X, Y, 0, -3, 0, false);
      Released(35);
      break;
    case 3:
      if (!ScrollDue(80, 1)) return;
      Fighter(X, Y, 0, -6, 0, false);
      Released(80);
      NextHeight();
      break;
    case 4:
      if (!ScrollDue(80, 1)) return;
      Fighter(X, Y, 0, -6, 1, false);
      Fighter(X, Y + 96, 0, -6, 1, Carrier && Spawned == 6);
      Released(7);
      break;
    case 5:
      if (!FrameDue(10)) return;
      // Patterns 5 and 6 enter at the top (heading 3072) and the bottom (heading 1024). X is
      // shifted by FrameCount, so later fighters start further right.
      Fighter(X + FrameCount, 0, 3072, -10, 4, Carrier && Spawned == 6);
      Released(7);
      break;
    case 6:
      if (!FrameDue(10)) return;
      Fighter(X + FrameCount, 480, 1024, -10, 5, Carrier && Spawned == 6);
      Released(7);
      break;
    case 7:
      if (!ScrollDue(70, 3)) return;
      Fighter(X, Y, 0, -8, 0, Carrier && Spawned == 7);
      Released(8);
      break;
    case 8:
      if (!TravelDue(70, 12 - W.ScrollSpeed)) return;
      // Pattern 8 fighters start 32 pixels left of the origin with positive speed 7 and fighter
      // pattern 7, which uses the mirrored picture.
      Fighter(X - 32, Y, 0, 7, 7, Carrier && Spawned == 7);
      Released(8);
      break;
    default:
      Kill();  // an unknown pattern releases nothing
      break;
  }
}

// The top fighter loops with pattern 2 and the bottom one, 32 pixels further left, loops with
// pattern 3. Only the top one can be a carrier, and only when Spawned is 0.
void TZ01Gene::ReleaseLoopPair() {
  Fighter(X + FrameCount, 0, 3072, -10, 2, Carrier && Spawned == 0);
  Fighter(X + FrameCount - 32, 480, 1024, -10, 3, false);
}

// Pattern 3: between releases the origin closes on the target height by 24 pixels; once there
// it holds for the table's count of releases, then takes the next height (the table wraps).
void TZ01Gene::NextHeight() {
  if (Y != targetY_) {
    // Starting at Y 100 with target 160, the origin goes 124, 148, then 160.
    Y += std::clamp(targetY_ - Y, -24, 24);
    return;
  }
  if (--holdLeft_ > 0) return;
  // Masking with 7 cycles the index over the eight Stage1PathB entries.
  heightIndex_ = (heightIndex_ + 1) & 7;
  targetY_ = W.Stage1PathB[heightIndex_].X;
  holdLeft_ = W.Stage1PathB[heightIndex_].Y;
}

// ---- Fighters above the clouds ----

TTransGene::TTransGene(TOBJList& World) : TGeneratorBase(World, "TTransGene", kStartX, 0, 0) {}

int32_t TTransGene::ReleaseY(int32_t N) {
  // Even N counts down from the top and odd N counts up from the bottom. N=0 gives 80, N=1 gives
  // 400, N=2 gives 112, N=3 gives 368, and N=9 gives 272.
  const int32_t step = 32 * (N / 2);
  return N % 2 == 0 ? 80 + step : 400 - step;
}

void TTransGene::Move() {
  TOBJ::Move();
  // Waiting is cleared on the first update with ShiftY at 0 and is never set again here, so later
  // view shifts do not pause releases.
  if (Waiting) {
    if (W.ShiftY != 0) return;
    Waiting = false;
  }
  if (!TravelDue(kEvery, 1)) return;
  // Spawned, the number released so far, selects the start height.
  SpawnIn<TZako01>(W, X, ReleaseY(Spawned), 0, -6, 1, false);
  Released(kTotal);
}

VL_REGISTER_OBJECT(TTransGene);
VL_REGISTER_OBJECT(TZako01, int32_t, int32_t, int32_t, int32_t, int32_t, bool);
VL_REGISTER_OBJECT(TZ01Gene, int32_t, int32_t, int32_t, bool);
