/*
 * Runs one drone of the first boss as a per-frame state machine. The constructor builds a
 * four-joint figure hung from the body joint. Each Move first re-reads the exact position from the
 * body, then runs either the shared entry loop or the behaviour's states, then applies the
 * scroll-boost drift and draws the trail, glow and hatch. Drones of one wave coordinate only
 * through world fields: each bumps EscortCount once when in place, and all read the boss signal
 * and FunnelWaveMark. State 5 (leaving) ends with Kill once the drone is off screen.
 */
#include "stages/stage1/Funnel.h"

#include <algorithm>
#include <cmath>

#include "enemies/EnemyFire.h"
#include "objects/ObjectFactory.h"
#include "objects/SoundEffects.h"
#include "stages/stage1/BossSheetCells.h"
#include "stages/stage1/FirstBoss.h"
#include "world/World.h"

// Registers the six-int constructor (X, Y, behaviour, index, wave size, facing) so SpawnObject can
// build a funnel by name.
VL_REGISTER_OBJECT(TFunnel, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t);

namespace {

// Difficulty value that Ring treats as Episode mode.
constexpr int32_t kEpisode = 3;
constexpr int32_t kDepth = 10400;
// Frame counts compared with FrameCount, after which hunters, columns or Episode-mode rings start
// leaving.
constexpr int32_t kLeaveAfterHunter = 420, kLeaveAfterColumn = 660, kLeaveAfterRingEpisode = 4000;
constexpr float kBehindGlow = 8.0f;

// Angles use 4096 steps per turn, and the mask wraps any angle, including negative sums, into the
// table.
float C(int32_t a) { return CosTable[a & 4095]; }
float S(int32_t a) { return SinTable[a & 4095]; }

// Behaviour 1's places and intervals; behaviour 2's places and intervals, by index.
constexpr int32_t kColumnStart[6][2] = {{700, 510}, {700, 330}, {700, 150}, {700, -30}, {400, 500}, {400, -30}};
// Indexed by Index % 6; Column fires every Interval + 20 frames.
constexpr int32_t kColumnInterval[6] = {30, 20, 10, 30, 20, 10};
constexpr int32_t kRingStart[4][2] = {{700, 0}, {100, -50}, {-50, 330}, {500, 510}};
// Ring bases, scaled by difficulty in the constructor: index 2 (30) becomes 60, 45, 21 or 30 for
// difficulty 0, 1, 2 and others.
constexpr int32_t kRingInterval[4] = {60, 40, 30, 20};

}  // namespace

// Clamps the arguments (behaviour 0..2, index ≥ 0, wave size ≥ 1). Hops starts at index + 1, so
// later drones hop more in their first hunting round.
TFunnel::TFunnel(TOBJList& World, int32_t PX, int32_t PY, int32_t B, int32_t I, int32_t N, int32_t F)
    : TOBJ(World), Behaviour(std::clamp(B, 0, 2)), Index(std::max(I, 0)), WaveSize(std::max(N, 1)), Facing(F & 4095),
      Hops(std::max(I, 0) + 1), W(World) {
  Name = "TFunnel";
  Kind = ObjKind::Funnel;
  X = PX;
  Y = PY;
  FX = LastX = static_cast<float>(PX);
  FY = LastY = static_cast<float>(PY);
  if (Behaviour == 1) Interval = kColumnInterval[Index % 6];
  if (Behaviour == 2) {
    const int32_t base = kRingInterval[Index % 4];
    switch (W.Difficulty) {
      case 0: Interval = base * 2; break;
      case 1: Interval = base * 3 / 2; break;
      case 2: Interval = base * 7 / 10; break;
      default: Interval = base; break;
    }
  }
  TDGTexture* tex = W.Textures.Get(s1boss::kDroneTexture);
  // Adds a joint, then sets its depth, blend and pivot and places it relative to the spawn point.
  // Every slot but the body is made a child of joint 0, so moving the body carries the nose and
  // hatches. If the joint was not created, it is skipped.
  const auto part = [&](int32_t slot, const s1boss::Cell& c, float ax, float ay, int32_t depth, uint8_t blend) {
    AddTexturedJoint(W.Device, tex, false, 0, 0, {}, depth / 100, c.w, c.h, c.x, c.y, slot);
    if (!Joints[static_cast<size_t>(slot)]) return;
    TJoint& j = *Joints[static_cast<size_t>(slot)];
    TSpriteEX& s = j.Sprite();
    s.Depth = static_cast<uint16_t>(depth);
    s.BlendMode = blend;
    s.MovePivot(c.px, c.py);
    j.MoveTo(FX + ax, FY + ay);
    if (slot > 0 && Joints[0]) Joints[0]->AddChild(&j);
  };
  part(kBody, s1boss::kDroneBody, 0, 0, kDepth, 1);
  part(kNose, s1boss::kDroneNose, 20, 0, kDepth - 10, 1);
  part(kHatchUp, s1boss::kDroneHatchUp, -10, -6, kDepth - 20, 1);
  part(kHatchDown, s1boss::kDroneHatchDown, -10, 6, kDepth - 20, 1);
  FaceFigure();
}

// ---- Update ----

void TFunnel::Move() {
  // The base move may shift the figure, so FX and FY are re-read from the body pivot before any
  // state logic uses them.
  TOBJ::Move();
  if (Joints[kBody]) {
    FX = Joints[kBody]->Sprite().PivotX;
    FY = Joints[kBody]->Sprite().PivotY;
  }
  // O counts up before the handlers run, so a state entered through NextState first runs with O =
  // 1 on the next frame.
  ++O;
  switch (State) {
    case 0: Entry(); break;
    default:
      // Leaving overrides the behaviour; LeaveStep may Kill, which the Dead check below catches.
      if (Leaving) LeaveStep();
      else if (Behaviour == 0) Hunter();
      else if (Behaviour == 1) Column();
      else Ring();
      break;
  }
  if (Dead) return;
  // Evasion: a boosted scroll makes it drift right until the scroll is back to normal.
  if (W.ScrollSpeed > 9) Evading = true;
  if (Evading && W.ScrollSpeed == 5) Evading = false;
  Drift = Evading ? std::min(Drift + 0.2f, 5.0f) : std::max(Drift - 0.2f, 0.0f);
  if (W.Stage1BossSignal == TBoss::kSignalDying) {
    Kill();
    return;
  }
  FaceFigure();
  HatchStep();
  Trail();
  // X and Y are rounded copies for collision and spawns. LastX and LastY keep this frame's exact
  // point for the next trail.
  X = RoundNearest(FX);
  Y = RoundNearest(FY);
  LastX = FX;
  LastY = FY;
}

void TFunnel::NextState(int32_t S) {
  State = S;
  O = 0;
}

// The first state of every behaviour: a wide loop away, then off screen at its start point.
void TFunnel::Entry() {
  // Flies at 30 per frame while turning 48 per frame (the ring turns the other way). After 61
  // frames it jumps to its start point.
  FlyForward(kFlySpeed, Behaviour == 2 ? -48 : 48);
  if (O < kEntryFrames) return;
  switch (Behaviour) {
    case 0: Place(700, -30); break;
    case 1: Place(static_cast<float>(kColumnStart[Index % 6][0]), static_cast<float>(kColumnStart[Index % 6][1])); break;
    default: Place(static_cast<float>(kRingStart[Index % 4][0]), static_cast<float>(kRingStart[Index % 4][1])); break;
  }
  LastX = FX;  // no trail across the jump
  LastY = FY;
  NextState(1);
}

// ---- Behaviour 0: hunters ----
// States: 1 start a hop, 2 hopping, 3 aiming, 4 after the shot.

void TFunnel::PickHop(const TOBJList& World, int32_t Idx, int32_t& Kc, int32_t& HX, int32_t& HY) {
  // The table read starts 64 entries apart for each index, wrapping at 256. Index 2 with K = 5
  // reads entry 133. The first point at least 151 px from the player is taken.
  for (int32_t tried = 0; tried < kHopSearchCap; ++tried) {
    const auto& p = World.Stage1PathC[static_cast<size_t>((Kc + 64 * Idx) & 255)];
    ++Kc;
    HX = p.X;
    HY = p.Y;
    const float dx = static_cast<float>(p.X - World.PlayerX), dy = static_cast<float>(p.Y - World.PlayerY);
    if (dx * dx + dy * dy >= 151.0f * 151.0f) return;
  }
}

void TFunnel::Hunter() {
  switch (State) {
    case 1:
      // Falls through, so the first hop step happens on the frame the point is picked.
      PickHop(W, Index, K, TargetX, TargetY);
      W.PlaySoundEffect(sound::kFunnelMove, 6, 100);
      NextState(2);
      [[fallthrough]];
    case 2: {
      if (CoreBreak() || OtherWaveLaunched()) {
        StartLeaving(true);
        return;
      }
      TurnToward(enemyfire::AimAngle(FX, FY, W.PlayerX, W.PlayerY), 4);
      // Stays in state 2 until arrival, then hops again until Hops runs out, then aims.
      if (!HopToward(TargetX, TargetY)) return;
      if (--Hops > 0)
        NextState(1);
      else
        NextState(3);
      return;
    }
    case 3:
      // Aim tracks the player only for the first 16 frames. The sights grow 5 px per frame, to 180
      // px (7 markers) when the beam fires at O = 36.
      if (O <= 16) TurnToward(enemyfire::AimAngle(FX, FY, W.PlayerX, W.PlayerY), 4);
      BeamSights(O * 5);
      if (O < 36) return;
      SprayBeam(0);
      // The next round gets 1 to 4 hops, taken from the low two bits of K + Index.
      Hops = ((K + Index) & 3) + 1;
      NextState(4);
      return;
    case 4:
      if (O < 16) return;
      if (FrameCount > kLeaveAfterHunter || CoreBreak()) {
        StartLeaving(true);
        return;
      }
      NextState(1);
      return;
    default:
      return;
  }
}

// ---- Behaviour 1: column ----
// States: 1 taking its place, 2 circling.

void TFunnel::Column() {
  // Always faces half a turn from angle 0.
  Facing = 2048;
  if (FrameCount > kLeaveAfterColumn || CoreBreak() || OtherWaveLaunched()) {
    StartLeaving(true);
    return;
  }
  // While taking its place, Phi is pinned to its slot: index 0 at 3072, index 1 at 3755, index 2
  // at 4438, which the table mask wraps to 342.
  if (State == 1) Phi = 683 * Index + 3072;
  const float tx = 470.0f + 30.0f * C(Phi), ty = 240.0f - 220.0f * S(Phi);
  const bool there = HopToward(RoundNearest(tx), RoundNearest(ty));
  if (State == 1) {
    // Each drone adds to EscortCount only once. The wave starts circling together once the shared
    // count reaches WaveSize.
    if (there && !InPlace) {
      InPlace = true;
      ++W.EscortCount;
    }
    if (InPlace && W.EscortCount >= WaveSize) NextState(2);
    return;
  }
  Circling = true;
  Phi = (Phi + 8) & 4095;
  // Because O restarts at 0 and is incremented before this check, index 0 (interval 30) first
  // fires at O = 50 and then every 50 frames.
  if (O % (Interval + 20) == 0) SprayBeam(1);
}

// ---- Behaviour 2: laser ring ----
// States: 1 taking its place, 2 circling and firing.

void TFunnel::Ring() {
  const bool episode = W.Difficulty == kEpisode;
  if (CoreBreak() || (episode && FrameCount > kLeaveAfterRingEpisode)) {
    StartLeaving(false);
    return;
  }
  // Slots a quarter turn apart on a 250 × 220 ellipse centred at (300, 240).
  if (State == 1) Phi = 1024 * Index;
  const float tx = 300.0f + 250.0f * C(Phi), ty = 240.0f + 220.0f * S(Phi);
  const bool there = HopToward(RoundNearest(tx), RoundNearest(ty));
  Facing = enemyfire::AimAngle(FX, FY, 300, 240);
  if (State == 1) {
    if (there && !InPlace) {
      InPlace = true;
      ++W.EscortCount;
    }
    if (InPlace && W.EscortCount >= WaveSize) NextState(2);
    return;
  }
  Circling = true;
  Phi = (Phi + 12) & 4095;
  // The two TFF spawns use the same quarter-turn-aside angles that HatchStep opens the plates to.
  if (O == 30) {
    HatchOpen = true;
    W.PlaySoundEffect(sound::kTransform, 10, 100);
    SpawnObject(W, "TFF", {X, Y, (Facing + 3072) & 4095});
    SpawnObject(W, "TFF", {X, Y, (Facing + 1024) & 4095});
  }
  if (O >= 61) {
    // Strength ramps 4 per frame from O = 61 (value 4) and is capped at 255 from O = 124.
    LaserStrength = std::min(4 * O - 240, 255);
    Lasers(LaserStrength);
  }
  if (!episode) {
    if (O % (Interval + 35) == 0) {
      const float speed = W.Difficulty == 2 ? 2.0f : 1.0f;
      // Heading is Facing − 512 plus W.Random(1024). Difficulty 2 doubles the speed.
      const int32_t heading = (Facing - 512 + W.Random(1024)) & 4095;
      SpawnObject(W, "TSlowBeam", {FX, FY, heading, speed, 1.0f, 600});
    }
    return;
  }
  // Episode mode: beam sights and spray beams, and a fan that narrows and widens again.
  const int32_t cycle = Interval + 35;
  // During the last 35 frames of each cycle the sights grow 5 px per frame, and the spray fires
  // when the cycle wraps.
  if (O % cycle >= Interval) BeamSights((O % cycle - Interval) * 5);
  if (O % cycle == 0) SprayBeam(0);
  // The spread narrows 4 per frame from 800 and reaches 260 at O = 535, raising the fan signal. It
  // then holds at 256 until O = 800, widens back by O = 936, and resetting O to 125 repeats the
  // fan after 276 frames.
  if (O > 400 && O <= 800) {
    Spread = std::max(Spread - 4, 256);
    if (Spread == 260) W.Stage1BossSignal = TBoss::kSignalFanNarrow;
  } else if (O > 800) {
    Spread = std::min(Spread + 4, kLaserSpread);
    if (Spread == kLaserSpread) {
      O = 125;
      if (W.Stage1BossSignal == TBoss::kSignalFanNarrow) W.Stage1BossSignal = TBoss::kSignalNone;
    }
  }
}

// ---- Leaving ----

void TFunnel::StartLeaving(bool Sound) {
  // State 5 restarts O, which LeaveStep uses to time the exit.
  Leaving = true;
  NextState(5);
  if (Sound && Behaviour <= 1) W.PlaySoundEffect(sound::kFunnelMove, 6, 100);
}

void TFunnel::LeaveStep() {
  // Strength falls 8 per frame from 255, so the lines last only until O = 31 (value 7).
  if (Behaviour == 2 && O <= 60) {
    // The ring keeps circling while its lines fade, closing the hatch at 40.
    Phi = (Phi + 12) & 4095;
    HopToward(RoundNearest(300.0f + 250.0f * C(Phi)), RoundNearest(240.0f + 220.0f * S(Phi)));
    Facing = enemyfire::AimAngle(FX, FY, 300, 240);
    const int32_t strength = std::min(LaserStrength, 255 - 8 * O);
    if (strength > 0 && LaserStrength > 0) Lasers(strength);
    if (O == 40) HatchOpen = false;
    if (O == 60) W.PlaySoundEffect(sound::kFunnelMove, 6, 100);
    return;
  }
  // After the pause it flies backward while turning 64 per frame, and it is killed once past the
  // 64-px margin tested by Offscreen.
  const int32_t from = Behaviour == 2 ? 60 : 16;
  if (O < from) return;
  FlyForward(-kFlySpeed, 64);
  if (Offscreen()) Kill();
}

bool TFunnel::Offscreen() const { return FX < -64 || FX > 704 || FY < -64 || FY > 544; }

// ---- Motion ----

bool TFunnel::HopToward(int32_t TX, int32_t TY) {
  // At 100 px away with dx 60 and dy 80, it moves (21, 28). Within 35 px it moves exactly onto the
  // target. A zero distance counts as arrival and avoids the division.
  const float dx = static_cast<float>(TX) - FX, dy = static_cast<float>(TY) - FY;
  const float d = std::sqrt(dx * dx + dy * dy);
  float mx = dx, my = dy;
  const bool arrive = d <= kHopSpeed;
  if (!arrive) {
    mx = dx / d * kHopSpeed;
    my = dy / d * kHopSpeed;
  }
  // Drift is added after the arrival test, so a drifting drone can report arrival while being
  // pushed right.
  mx += Drift;
  if (Joints[kBody]) Joints[kBody]->MoveBy(mx, my);
  FX += mx;
  FY += my;
  return arrive;
}

void TFunnel::Place(float PX, float PY) {
  if (Joints[kBody]) Joints[kBody]->MoveTo(PX, PY);
  FX = PX;
  FY = PY;
}

void TFunnel::FlyForward(float Speed, int32_t Turn) {
  // Turns first and then steps along the new facing, with the drift added to x.
  Facing = (Facing + Turn) & 4095;
  const float mx = Speed * C(Facing) + Drift, my = Speed * S(Facing);
  if (Joints[kBody]) Joints[kBody]->MoveBy(mx, my);
  FX += mx;
  FY += my;
}

void TFunnel::TurnToward(int32_t Target, int32_t Divisor) { Facing = enemyfire::TurnToward(Facing, Target & 4095, Divisor) & 4095; }

void TFunnel::FaceFigure() {
  if (!Joints[kBody]) return;
  Joints[kBody]->SetAngle(Facing);
  if (Joints[kNose]) Joints[kNose]->SetAngle(Facing);
}

void TFunnel::HatchStep() {
  // Open targets are a quarter turn either side of Facing. Each frame closes an eighth of the gap,
  // or the whole gap once it is under 8, so a 1024 gap first moves 128.
  const int32_t open[2] = {(Facing + 3072) & 4095, (Facing + 1024) & 4095};
  for (int32_t i = 0; i < 2; ++i) {
    TJoint* j = Joints[static_cast<size_t>(kHatchUp + i)].get();
    if (!j) continue;
    const int32_t target = HatchOpen ? open[i] : Facing;
    const int32_t diff = AngleDiff(j->Angle, target);
    if (diff != 0) j->SetAngle((j->Angle + (std::abs(diff) < 8 ? diff : diff / 8)) & 4095);
  }
}

// ---- Looks ----

void TFunnel::Trail() {
  const float dx = FX - LastX, dy = FY - LastY;
  const float d = std::sqrt(dx * dx + dy * dy);
  if (d > 1.0f) {
    // One light per 4 px (per 8 px at effect level 0), halved while circling or during a column's
    // entry, and at most 16 steps. A 35 px move at level 1 while circling gives n = 4, so 5 lights
    // at fifths of the way.
    int32_t n = RoundNearest(d / (W.Settings.EffectLevel >= 1 ? 4.0f : 8.0f));
    if (Circling || (Behaviour == 1 && State == 0)) n /= 2;
    n = std::clamp(n, 0, 16);
    for (int32_t i = 0; i <= n; ++i) {
      const float f = n == 0 ? 0.0f : static_cast<float>(i) / static_cast<float>(n);
      SpawnObject(W, "TFunLight", {RoundNearest(LastX + dx * f), RoundNearest(LastY + dy * f), 4, 0.8f});
    }
  }
  // A glow kBehindGlow px behind the nose, on the opposite side from Facing.
  SpawnObject(W, "TBLight", {RoundNearest(FX - kBehindGlow * C(Facing)), RoundNearest(FY - kBehindGlow * S(Facing)), 0.6f});
}

void TFunnel::BeamSights(int32_t Length) {
  // Markers are spaced evenly out to Length, at most 8: Length 100 gives markers at 25, 50, 75 and
  // 100, and a length under 24 gives none.
  const int32_t n = std::clamp(Length / 24, 0, 8);
  for (int32_t i = 1; i <= n; ++i) {
    const float r = static_cast<float>(Length) * static_cast<float>(i) / static_cast<float>(n);
    SpawnObject(W, "TBeamSite", {RoundNearest(FX + r * C(Facing)), RoundNearest(FY + r * S(Facing)), 0.8f});
  }
}

void TFunnel::SprayBeam(int32_t Mode) {
  // Only indices 0..3 play the sound. The 21 particles fan from Facing − 256 in steps of 25.
  if (Index <= 3) W.PlaySoundEffect(sound::kBeam, 9, 100);
  if (W.Settings.EffectLevel > 0)
    for (int32_t i = 0; i < 21; ++i)
      SpawnObject(W, "TParticle2", {X, Y, (Facing - 256 + 25 * i) & 4095, 6 + i % 5, 12, 0});
  SpawnObject(W, "TFunBeamCore", {FX, FY, Facing, Mode});
  SpawnObject(W, "TMissileFlash", {X, Y});
}

void TFunnel::Lasers(int32_t Strength) {
  // Two lines symmetric about Facing at ±Spread.
  SpawnObject(W, "TFunLaser", {FX, FY, (Facing + Spread) & 4095, Strength});
  SpawnObject(W, "TFunLaser", {FX, FY, (Facing - Spread) & 4095, Strength});
}

// ---- Signals ----

bool TFunnel::CoreBreak() const { return W.Stage1BossSignal == TBoss::kSignalCoreBreak; }

// True only while playing a replay whose file version is 24; that case skips the wave check below.
bool TFunnel::ReplayV24() const { return W.ReplayPlaying && W.Replay.FileVersion == 24; }

// True when the world's latest wave mark names a different behaviour, which makes hunters and
// columns leave.
bool TFunnel::OtherWaveLaunched() const { return !ReplayV24() && W.FunnelWaveMark != Behaviour; }
