/*
 * Runs the blade ship's melee attack as a step machine layered on the shared ship update. Move
 * runs BladeCycle on control steps; a shot request (FireRequest 0, set by HandleShot) starts step
 * 1 when the machine is idle. SlashStep picks the phase and SlashCounter counts updates inside it.
 * Each blow bumps HitSerial, and Hit only reacts to targets whose HitSerial is lower, so each bump
 * opens a new round of hits. While a trace object follows the blade, the blade's hit area is
 * switched on.
 */
#include "player/BladeShip.h"

#include "objects/ObjectFactory.h"
#include "player/Missile.h"
#include "world/World.h"
#include "objects/SoundEffects.h"

VL_REGISTER_OBJECT(TJiki2, int32_t, int32_t);

namespace {

// Blade angles of the swing (the picture's own angle; the slash rules use it minus a quarter turn).
constexpr int32_t kRaised = 3200;      // above and behind the head before the first slash
constexpr int32_t kFirstEnd = 700;     // the first slash ends low in front
constexpr int32_t kSecondStart = 500;  // wind-up of the second slash
constexpr int32_t kSecondEnd = 3000;   // the second slash sweeps back up
// Angle the blade eases to after a slash, before it returns to rest.
constexpr int32_t kRecovery = 900;
// Reach along the blade from its pivot, passed to the trace and used by Hit to place the slash
// effect.
constexpr int32_t kTraceLength = 76;
// Added to the blade angle on every update of the spin (step 9).
constexpr int32_t kSpinTurn = -600;

}  // namespace

TJiki2::TJiki2(TOBJList& World, int32_t PX, int32_t PY)
    : TShipBase(World, PX, PY, shiprig::kBlade, shiprig::kBladeJoints) {
  Name = "TJiki2";
  Damage = kSlashDamage;
  W.ShipVariant = true;
  TSpriteEX& blade = Joints[shiprig::kBladeJoint]->Sprite();
  const shiprig::Joint& r = shiprig::kBlade[shiprig::kBladeJoint];
  TSpritePoint q[4];
  for (int k = 0; k < 4; ++k)
    q[k] = {static_cast<float>(r.pivotX + shiprig::kBladeCutQuad[k].x),
            static_cast<float>(r.pivotY + shiprig::kBladeCutQuad[k].y)};
  // The cut quad is given relative to the blade joint's pivot, so adding the pivot puts it where
  // the joint is; it starts disabled and cuts only between StartTrace and EndTrace.
  blade.AddHitArea(q[0], q[1], q[2], q[3], 1);
  blade.HitEnabled = false;
}

bool TJiki2::BladeCutting() const { return Joints[shiprig::kBladeJoint]->Sprite().HitEnabled; }

void TJiki2::Move() {
  BeginUpdate();
  if (ControlSteps()) {
    InputStep();
    BladeCycle();
  }
  PublishPosition();
  InvulnerabilityStep();
  if (W.FireAllowed) {
    // Only an idle machine accepts the request; during a swing, holding the button queues combos
    // instead.
    if (FireRequest == 0 && SlashStep == 0) {
      SlashStep = 1;
      SlashCounter = 0;
    }
    if (FireRequest == 1) StartSalvo();
  }
  if (BoostState == kBrake) PoseEnabled = true;
  AfterFire();
}

void TJiki2::HandleShot() {
  if (Input.Shot) {
    // FireRequest 0 is what Move reads as a swing request; the latch is set even when not playing.
    if (Playing()) FireRequest = 0;
    ButtonLatch[kLatchShot] = true;
  }
}

void TJiki2::Go(int32_t Step) {
  SlashStep = Step;
  // When called from BladeCycle, its closing increment brings the counter to 0 at once.
  SlashCounter = -1;  // the step runs from 0 on the next update
}

void TJiki2::SetCutting(bool On) { Joints[shiprig::kBladeJoint]->Sprite().HitEnabled = On; }

void TJiki2::StartTrace(int32_t Segments) {
  // Ends any earlier trace first, so at most one runs and Trace names it.
  EndTrace();
  auto t = std::make_unique<TBladeTrace>(W, 1024, Segments, kTraceLength, Handle(), shiprig::kBladeJoint);
  Trace = t->Handle();
  W.Add(std::move(t));
  SetCutting(true);
}

void TJiki2::EndTrace() {
  // The trace may already be gone; the handle is cleared and cutting stops either way.
  if (TOBJ* t = W.Resolve(Trace)) t->Kill();
  Trace = ObjectHandle{};
  SetCutting(false);
}

void TJiki2::SwordArmInFront(bool InFront) {
  for (int k = 0; k < 2; ++k) {
    const int32_t j = shiprig::kSwordArmJoints[k];
    Joints[static_cast<size_t>(j)]->Sprite().Depth =
        static_cast<uint16_t>(InFront ? shiprig::kSwordArmInFront[k] : shiprig::kSwordArmBehind[k]);
  }
}

// c is the counter on entry, so a Go made here shows only on the next update. For the first slash,
// the trace starts at c 0. Holding the button after c 6 ends it and queues the combo, which moves
// to step 6 at c 11. Without a combo the slash times out at c 31, and recovery then runs through
// steps 3, 4 and 5.
void TJiki2::BladeCycle() {
  constexpr int32_t blade = shiprig::kBladeJoint;
  const int32_t rest = shiprig::kBlade[blade].rest;
  const int32_t c = SlashCounter;
  const bool held = Input.Shot;
  switch (SlashStep) {
    case 0:
      EaseJoint(blade, rest, 4);
      break;
    case 1:
      if (CancelSlash) {
        CancelSlash = false;
        Go(0);
        break;
      }
      ComboQueued = false;
      PoseEnabled = false;
      Damage = kSlashDamage;
      ++HitSerial;
      W.PlaySoundEffect(sound::kSwing, 2, 100);
      SetJointAngle(blade, kRaised);
      Go(2);
      break;
    case 2:
    case 7: {
      const bool first = SlashStep == 2;
      EaseJoint(blade, first ? kFirstEnd : kSecondEnd, 4);
      if (c == 0) StartTrace(192);
      if (c == 18) EndTrace();
      if (c > 6 && held) {
        EndTrace();
        ComboQueued = true;
      }
      if (first && c > 3) SwordArmInFront(true);
      if (c > 10 && ComboQueued) {
        if (!first) {
          EndTrace();
          PoseEnabled = true;
        }
        Go(first ? 6 : 8);
      } else if (c > (first ? 30 : 20) || CancelSlash) {
        CancelSlash = false;
        EndTrace();
        Go(first ? 3 : 10);
      }
      break;
    }
    case 3:
      EaseJoint(blade, kRecovery, 4);
      if (c > 5) {
        SwordArmInFront(false);
        Go(4);
      }
      break;
    case 4:
    case 13:
      EaseJoint(blade, rest, 4);
      // Step 4 waits 11 updates; step 13, reached after the spin's recovery, waits 16.
      if (c > (SlashStep == 4 ? 10 : 15)) Go(5);
      break;
    case 5:
      PoseEnabled = true;
      SwordArmInFront(false);
      Go(0);
      break;
    case 6:
      EaseJoint(blade, kSecondStart, 2);
      if (c > 2) {
        ComboQueued = false;  // the second slash chains only while the button is held through it
        ++HitSerial;
        W.PlaySoundEffect(sound::kSwing, 2, 100);
        Go(7);
      }
      break;
    case 8:
      EaseJoint(blade, rest, 2);
      if (c > 2) {
        ComboQueued = false;
        StartTrace(64);
        Damage = kSpinDamage;
        ++HitSerial;
        spinTicks_ = 0;
        Go(9);
      }
      break;
    case 9:
      TurnJoint(blade, kSpinTurn);
      // spinTicks_ is zeroed in step 8, so every 7th spin update plays the short swing and bumps
      // HitSerial, letting the spin strike the same target again.
      if (++spinTicks_ % 7 == 0) {
        ++HitSerial;
        W.PlaySoundEffect(sound::kSwingShort, 2, 50);
      }
      if (c > 4 && held) ComboQueued = true;
      // The spin ends at c 23 unless the button was held after c 4; then at c 21 the counter is
      // pulled back and the spin repeats.
      if (CancelSlash || (c > 22 && !ComboQueued)) {
        CancelSlash = false;
        PoseEnabled = true;
        EndTrace();
        Damage = kSlashDamage;
        Go(11);
      } else if (c > 20 && ComboQueued) {
        ComboQueued = false;
        SlashCounter = 14;  // 15 on the next update: the spin lasts while the button is held
      }
      break;
    case 10:
    case 11:
    case 12:
      EaseJoint(blade, kRecovery, 3);
      // Step 10 returns to step 3; 11 and 12 advance to 12 and 13.
      if (c > 2) Go(SlashStep == 10 ? 3 : SlashStep + 1);
      break;
    default:
      Go(0);
      break;
  }
  ++SlashCounter;
}

void TJiki2::KnockbackStep() {
  TShipBase::KnockbackStep();
  // Every knockback update ends the trace, so the blade does not cut while the ship is pushed.
  EndTrace();
  // Only a swing in progress is cancelled; a stale flag would swallow the next swing.
  if (Knockback == 0 && SlashStep != 0) CancelSlash = true;
}

// Only cutting stops; the trace object lives on until EndTrace.
void TJiki2::OnHeavyHit() { SetCutting(false); }

void TJiki2::OnKill() { EndTrace(); }

void TJiki2::Hit(TOBJ& Other) {
  // Only a blade contact with an enemy or enemy missile behind on HitSerial spawns the effect; the
  // base Hit runs for every contact.
  if (Touched[shiprig::kBladeJoint] && (Other.Kind == ObjKind::Enemy || Other.Kind == ObjKind::EnemyMissile) &&
      Other.HitSerial < HitSerial) {
    const TSpriteEX& b = Joints[shiprig::kBladeJoint]->Sprite();
    const int32_t a = JointAngle(shiprig::kBladeJoint);
    // The effect sits kTraceLength along the blade angle from its pivot; the flag passed is false
    // for the spin.
    const int32_t sx = RoundNearest(b.PivotX + kTraceLength * CosTable[a]);
    const int32_t sy = RoundNearest(b.PivotY + kTraceLength * SinTable[a]);
    const bool spin = SlashStep == 9;
    SpawnObject(W, "TSlashedEffect", {sx, sy, a, !spin});
    W.PlaySoundEffect(spin ? sound::kSpinSlash : sound::kSlash, 12, spin ? 50 : 80);
  }
  TShipBase::Hit(Other);
}

void TJiki2::ResetForRetry() {
  TShipBase::ResetForRetry();
  EndTrace();
  // Clears all swing state so a retry begins idle, with slash damage and the arm behind.
  SlashStep = 0;
  SlashCounter = 0;
  ComboQueued = false;
  CancelSlash = false;
  Damage = kSlashDamage;
  SwordArmInFront(false);
  W.ShipVariant = true;
}
