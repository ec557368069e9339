/*
 * Flies the interceptor. The constructor loads four frames into one sprite. On each update Fly
 * moves it by pattern, ShotDue decides whether to fire, ShowSpeed picks the frame from the current
 * speed, and AfterImage leaves a trail at a rate set by the effect level. The generator releases
 * interceptors either one per ScrollDue at heights chosen by pattern, or in timed top-and-bottom
 * pairs while its own X moves with the scroll.
 */
#include "stages/stage1/Interceptor.h"

#include "objects/ObjectFactory.h"
#include "stages/stage1/EnemySheetCells.h"
#include "world/World.h"


TZako03::TZako03(TOBJList& World, int32_t PX, int32_t PY, int32_t H, int32_t S, int32_t P, bool Carrier)
    : TEnemyBase(World, "TZako03", {5, 500, 500, 3000}, Carrier) {
  SheetName = s1cells::kTextureName;
  Heading = H & 4095;
  Speed = static_cast<float>(S);
  Pattern = P;
  X = PX;
  Y = PY;
  AddCell(s1cells::kZako03[0], enemies::kEnemyDepth, 24, 24, static_cast<float>(PX), static_cast<float>(PY),
          {8, 8, 32, 32});
  TSpriteEX& s = Joints[0]->Sprite();
  // Frames 1 to 3 join frame 0 on the same sprite, and ShowSpeed switches among them.
  for (int i = 1; i < 4; ++i) {
    const s1cells::Cell& c = s1cells::kZako03[i];
    s.AddTexture(SheetTexture(), c.x, c.y, c.x + c.w, c.y + c.h);
  }
  s.Frame = 0;
  s.ApplyFrame();
  Joints[0]->SetAngle(Heading);
}

void TZako03::Fly() {
  if (Pattern == 2 || Pattern == 3) {
    Advance();
    MoveBody(1.0f, (Pattern == 2 ? 0.2f : -0.2f) * static_cast<float>(FrameCount));
  } else {
    // Starting at the generator's -10, the speed crosses zero after 50 updates, so the interceptor
    // brakes, stops and flies back the way it came.
    Speed += 0.2f;
    Advance();
  }
  if (ShotDue()) FireAimedShot();
  ShowSpeed();
  AfterImage();
}

bool TZako03::ShotDue() {
  const bool hard = W.Difficulty == enemies::kHard;
  bool due = false;
  switch (Pattern) {
    case 0: due = FrameCount == 10; break;
    case 1: due = hard && FrameCount == 10; break;
    // The timed patterns return here, so they fire on schedule without the closeness check below.
    case 2: return FrameCount % 30 == 0;
    case 3: return FrameCount % 40 == 0;
    case 4:
      due = hard && FrameCount == 10;
      // Pattern 4 adds one shot, only once: the first update on which it moves forward past X 540.
      if (!reversedShot_ && Speed > 0 && X > 540) {
        reversedShot_ = true;
        due = true;
      }
      break;
    default: break;
  }
  // A chance missed because the player is close is not taken later.
  return due && !PlayerWithin(120);
}

// The picture follows the speed: full thrust, cruising, braking, reversing.
void TZako03::ShowSpeed() {
  const float v = Speed;
  // For example, speed -10 shows frame 0, -5 shows frame 1, 0 shows frame 2, and 2 or more shows
  // frame 3.
  const uint16_t cell = v < -7.0f ? 0 : v < -3.0f ? 1 : v < 2.0f ? 2 : 3;
  TSpriteEX& s = Joints[0]->Sprite();
  if (s.Frame == cell) return;
  s.Frame = cell;
  s.ApplyFrame();
}

void TZako03::AfterImage() {
  static constexpr int32_t kEvery[3] = {4, 2, 1};
  const int32_t level = W.Settings.EffectLevel;
  // Effect levels below 0 count as 0 and above 2 count as 2, giving an after-image every 4
  // updates, every 2, or every update.
  const int32_t every = kEvery[level < 0 ? 0 : level > 2 ? 2 : level];
  if (FrameCount % every == 0) SpawnObject(W, "TFunLight", {X, Y, 8, 1.0f});
}

void TZako03::DeathEffect(int32_t AtX, int32_t AtY) { SpawnObject(W, "TExpSmall", {AtX, AtY, 1}); }

// ---- Generator ----

TZ03Gene::TZ03Gene(TOBJList& World, int32_t PX, int32_t PY, int32_t P) : TGeneratorBase(World, "TZ03Gene", PX, PY, P) {}

void TZ03Gene::Interceptor(int32_t AtX, int32_t AtY, int32_t H, int32_t S, int32_t P, bool C) {
  SpawnIn<TZako03>(W, AtX, AtY, H, S, P, C);
}

void TZ03Gene::Move() {
  TOBJ::Move();
  if (Pattern == 5 || Pattern == 6)
    ReleaseEdgePairs();
  else
    ReleaseByDistance();
}

void TZ03Gene::ReleaseByDistance() {
  static constexpr int32_t H[5] = {0, -48, 48, -96, 96};
  static constexpr int32_t K[8] = {0, 2, -1, -4, 3, 1, -5, 6};
  // ScrollDue is checked before the pattern, so an unknown pattern is killed only once its first
  // release falls due.
  if (!ScrollDue(100, 15)) return;
  const int32_t i = Spawned;
  switch (Pattern) {
    case 0: case 1:
      // Pattern 1 mirrors pattern 0's offsets; the fifth and last fighter carries the bonus.
      Interceptor(672, Pattern == 0 ? Y + H[i] : Y - H[i], 0, -10, 0, i == 4);
      Released(5);
      break;
    case 2:
      // Nine fighters 48 apart, from Y 24 to Y 408.
      Interceptor(672, 24 + 48 * i, 0, -10, 4, false);
      Released(9);
      break;
    case 3:
      // Eight fighters from Y 408 up to Y 72, then a ninth at Y 24 that flies pattern 0 and
      // carries the bonus.
      if (i < 8) Interceptor(672, 408 - 48 * i, 0, -10, 4, false);
      else Interceptor(672, 24, 0, -10, 0, true);
      Released(9);
      break;
    case 4:
      Interceptor(672, Y + 15 * K[i], 0, -10, 0, false);
      Released(8);
      break;
    default:
      Kill();  // an unknown pattern releases nothing
      break;
  }
}

void TZ03Gene::ReleaseEdgePairs() {
  // These patterns move the origin with the scroll themselves.
  X -= W.ScrollSpeed;
  Travel = WrapAdd(Travel, W.ScrollSpeed);
  if (Pattern == 5) {
    if (!FrameDue(20)) return;
    Interceptor(X - 48, -48, 3072, -14, 1, false);
    // The bottom fighter of the fourth pair carries the bonus.
    Interceptor(X - 48, 480, 1024, -14, 1, Spawned == 3);
    Released(4);
    return;
  }
  if (!FrameDue(10)) return;
  // The top fighter of the fifth pair carries the bonus.
  Interceptor(X - 96, 0, 2048, -8, 2, Spawned == 4);
  Interceptor(X - 96, 480, 2048, -8, 3, false);
  Released(5);
}

VL_REGISTER_OBJECT(TZako03, int32_t, int32_t, int32_t, int32_t, int32_t, bool);
VL_REGISTER_OBJECT(TZ03Gene, int32_t, int32_t, int32_t);
