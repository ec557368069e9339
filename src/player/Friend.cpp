/*
 * Allies that follow fixed choreographies, and the props they use. TFriend reuses the player
 * ship's rig. Its Behaviour number picks a routine; each update Move advances EntryCounter and
 * dispatches to a Run routine, which steps through EntryStep phases via NextPhase. Move then
 * applies boost, rifle fire and recoil. TFriend2 rushes a TYarareZako victim along TTimedMove
 * paths, sparks, kills it and then launches two TFriend with Behaviour 8. TBeamFlag hangs as a
 * fading child on its owner's joint. Both a hung TFriend and a TBeamFlag detach from that joint
 * before dying.
 */
#include "player/Friend.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "player/Missile.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"
#include "objects/SoundEffects.h"

VL_REGISTER_OBJECT(TFriend, int32_t, int32_t, float, int32_t);
VL_REGISTER_OBJECT(TFriend2, int32_t, int32_t, float, int32_t);
VL_REGISTER_OBJECT(TYarareZako, int32_t, int32_t, float);

namespace {

// Poses of the ally's choreography (body, then the four limb angles).
constexpr TShipPose kLevelPose = {128, 400, 88, 500, 88};      // cruising beside the player
constexpr TShipPose kFoldedPose = {256, 700, 3500, 800, 3500};  // forward, legs folded back
// The fly-by's diagonal speed factor.
constexpr float kFlyByFactor = 1.0f;
// How far above the ally the beam burst that ends the fly-by starts.
constexpr float kBurstAbove = 200.0f;
// From the gun joint to the muzzle, at full size.
constexpr float kGunReach = 56.0f;
// The victim's drift once it is in place.
constexpr float kVictimDriftX = -0.3f;
// Allies that fly on past this X are removed.
constexpr int32_t kLeaveX = 700;

const char* const kAllySheet = "jiki.bmp";  // the ally figure's cells share the player's sheet


// Scales a figure uniformly about its root: children first, so that each zoom carries an
// already scaled subtree along.
void ScaleFigure(TOBJ& o, float S) {
  // At scale 1 nothing is touched; the loop stops at kMaxJoints even if JointCount is larger.
  if (S == 1.0f) return;
  for (int32_t j = std::min(o.JointCount, kMaxJoints) - 1; j >= 0; --j)
    if (o.Joints[static_cast<size_t>(j)]) o.Joints[static_cast<size_t>(j)]->Zoom(S, S);
}

// A depth scale from a script: anything not a positive finite number draws at full size.
float SaneScale(float S) { return std::isfinite(S) && S > 0.0f ? S : 1.0f; }

}  // namespace

// ---- Timed move ----

void TTimedMove::Start(float ToX, float ToY, int32_t Updates) {
  TargetX = ToX;
  TargetY = ToY;
  // A zero or negative count becomes 1, so a started move always takes at least one step and ends
  // on the target.
  Left = Updates > 0 ? Updates : 1;
}

// Each update covers a 1/Left share of what remains, giving a straight path at constant speed: 0
// to 30 over 3 updates steps 10, 10, then the exact 10 left. It returns the displacement so
// callers can move a joint by the same amount, and returns zero once finished.
TVec2 TTimedMove::Step() {
  if (Left <= 0) return {};
  const float dx = (TargetX - X) / static_cast<float>(Left), dy = (TargetY - Y) / static_cast<float>(Left);
  --Left;
  if (Left == 0) {  // land exactly on the target
    const TVec2 last{TargetX - X, TargetY - Y};
    X = TargetX;
    Y = TargetY;
    return last;
  }
  X += dx;
  Y += dy;
  return {dx, dy};
}

// ---- TFriend ----

TFriend::TFriend(TOBJList& World, int32_t PX, int32_t PY, float Scale, int32_t B)
    : TJiki(World, PX, PY, TRigOnly{}), Behaviour(B) {
  Name = "TFriend";
  Kind = ObjKind::Misc;
  HP = 0;
  Speed = 0;
  // FireRequest −1 keeps the rifle silent; Trigger(1) sets it to 0, and Move then fires every
  // fifth frame.
  FireRequest = -1;
  // DrawScale scales the figure, every drift speed and the rifle's spawn distances.
  DrawScale = SaneScale(Scale);
  ScaleFigure(*this, DrawScale);
  StartBehaviour();
}

// Behaviour 8 enters its second phase at once, dashing and firing; 1, 5, 6 and 7 set no pose here,
// and all behaviours snap the arms.
void TFriend::StartBehaviour() {
  switch (Behaviour) {
    case 0: SetPose(kLevelPose); break;
    case 2: SetPose(kBrakePose); break;
    case 3: SetPose(kFoldedPose); break;
    case 4: SetPose(kKnockbackPose); break;
    case 8: Trigger(1); break;
    default: break;
  }
  SnapArms();
}

void TFriend::Trigger(int32_t Type) {
  if (EntryStep != 0) return;  // the second phase begins once
  // Type 1 also dashes and opens fire; type 2 acts only on Behaviour 5, advancing the beam routine
  // without firing.
  if (Type == 1) {
    NextPhase();
    StartDash();
    FireRequest = 0;
  } else if (Type == 2 && Behaviour == 5) {
    NextPhase();
  }
}

// Hangs the ally's root joint as a child of the owner's joint, so it moves with that joint. Any
// earlier hang is undone first, and an unknown owner or an empty joint leaves the ally free.
void TFriend::HangOn(ObjectHandle Owner, int32_t JointIndex) {
  Unhang();
  TOBJ* o = W.ResolveLive(Owner);
  if (!o || JointIndex < 0 || JointIndex >= kMaxJoints || !o->Joints[static_cast<size_t>(JointIndex)]) return;
  o->Joints[static_cast<size_t>(JointIndex)]->AddChild(Joints[0].get());
  RigList = Owner;
  RigIndex = JointIndex;
}

void TFriend::Unhang() {
  if (TOBJ* o = W.Resolve(RigList); o && RigIndex >= 0 && RigIndex < kMaxJoints)
    if (TJoint* j = o->Joints[static_cast<size_t>(RigIndex)].get()) j->RemoveChild(Joints[0].get());
  // RigIndex −1 marks that nothing is hung.
  RigList = {};
  RigIndex = -1;
}

void TFriend::NextPhase() {
  ++EntryStep;
  EntryCounter = 0;
}

void TFriend::StartDash() {
  FriendBoost = kDash;
  BoostFrame = FrameCount;
  DashAngle = 0;
}

float TFriend::ScrollDrift() const {
  // With Speed 0, scroll 2 and DrawScale 0.5 this gives −1.
  return static_cast<float>(Speed - W.ScrollSpeed) * DrawScale;
}

void TFriend::Leave() {
  // Unlike Kill, this removes the ally without the explosion.
  if (Dead) return;
  Unhang();
  TOBJ::Kill();
}

void TFriend::Kill() {
  if (Dead) return;
  SpawnObject(W, "TExplarge", {X, Y, 1});
  Unhang();
  TOBJ::Kill();
}

// The offset is scaled by DrawScale, so a smaller ally covers proportionally less ground.
void TFriend::MoveClamped(float DX, float DY) { Joints[0]->MoveBy(DX * DrawScale, DY * DrawScale); }

void TFriend::UpdateBoost() { RunBoost(FriendBoost); }

// The argument is ignored: the ally always starts boosting, with its arms snapped.
void TFriend::SetStartPose(bool) {
  FriendBoost = kBoost;
  SnapArms();
}

void TFriend::FireRifle() {
  // Masked to 0..4095 for the table lookups, since TurnJoint can wind the angle past a full turn.
  const int32_t a = JointAngle(shiprig::kGunArmJoint) & 4095;
  const TSpriteEX& gun = Joints[shiprig::kGunArmJoint]->Sprite();
  const float c = CosTable[a], s = SinTable[a];
  const float back = 8.0f * DrawScale, ahead = 64.0f * DrawScale;
  // The shot starts 8 units behind the gun pivot and the flash 64 ahead of it along the arm, both
  // scaled by DrawScale.
  SpawnIn<TShot>(W, TruncToInt(gun.PivotX - back * c), TruncToInt(gun.PivotY - back * s), a, DrawScale);
  SpawnObject(W, "TShotFire", {TruncToInt(gun.PivotX + ahead * c), TruncToInt(gun.PivotY + ahead * s), DrawScale});
  LastShotFrame = FrameCount;
  W.PlaySoundEffect(sound::kGunshot, 2, 100);
}

void TFriend::AddBeamFlag(float Scale) {
  SpawnIn<TBeamFlag>(W, Handle(), shiprig::kGunArmJoint, Scale * DrawScale, kGunReach * DrawScale);
}

void TFriend::Move() {
  const int32_t f = FrameCount;
  const int32_t c = EntryCounter++;  // updates into the running phase; a new phase starts at 0
  switch (Behaviour) {
    case 0: {
      const float scroll = static_cast<float>(W.ScrollSpeed);
      // The drift shrinks as the drawing grows: at scroll 3 it is 0 for DrawScale 1.5 and −1.5 for
      // DrawScale 0.75.
      Drift(-(scroll - scroll * DrawScale / 1.5f));
      break;
    }
    case 1:
      // Runs only when FrameCount is 0; the drift below grows with FrameCount.
      if (f == 0) {
        SetPose(kShipPoses[0]);
        SnapArms();
        FriendBoost = kBoost;
      }
      Drift((static_cast<float>(f) / 2.0f + 10.0f) * DrawScale);
      break;
    case 2: RunFlyBy(c); break;
    case 3: Drift(ScrollDrift() + 0.3f * DrawScale); break;
    case 5: RunBeam(c); break;
    case 6: case 8: RunDepart(c); break;
    case 7: RunClimb(c); break;
    default: break;  // 4 holds its pose
  }
  // A Run routine may have killed or removed the ally this update; the rest is then skipped.
  if (Dead) return;
  BoostJitter(FriendBoost);
  X = TruncToInt(BodyX());
  Y = TruncToInt(BodyY());
  if (FireRequest == 0 && FrameCount % 5 == 0) FireRifle();
  RifleRecoil();
  UpdateBoost();
  TOBJ::Move();
}

void TFriend::RunFlyBy(int32_t c) {
  switch (EntryStep) {
    case 0: SetPose(kBrakePose); break;
    case 1: {
      // k falls by 0.5 per update: 16 at c 0, below 5 from c 23 (when easing starts), and negative
      // at c 33, which ends the phase.
      const float k = (16.0f - static_cast<float>(c) / 2.0f) * kFlyByFactor;
      if (k < 0.0f) {
        // The beam burst comes down from above and sweeps forward after the ally.
        SpawnObject(W, "TBeamControl", {BodyX(), BodyY() - kBurstAbove});
        FireRequest = -1;
        NextPhase();
        break;
      }
      // Equal steps on both axes with opposite signs make a diagonal that slows as k falls.
      Joints[0]->MoveBy(-k, k);
      if (k < 5.0f) EasePose(kShipPoses[0]);
      break;
    }
    case 2:
      // Turned on each of 20 updates (c 0 to 19), 1280 in all, before the dash.
      TurnJoint(shiprig::kGunArmJoint, -64);
      if (c >= 19) {
        NextPhase();
        StartDash();
      }
      break;
    case 3:
      if (c >= 5) Drift((static_cast<float>(Speed) + 3.0f + static_cast<float>(c) / 2.0f) * DrawScale);
      if (c >= 13) {
        SpawnObject(W, "TExpSmall", {TruncToInt(BodyX()), TruncToInt(BodyY()), 0});
        FriendBoost = kCruise;
        // The knockback is started by hand; the last phase then runs KnockbackStep and scroll
        // drift until c 15, when Kill explodes the ally.
        Knockback = 1;
        KnockbackFrame = FrameCount;
        KnockbackAngle = (3072 + 2048) & 4095;  // the push goes away from the blow: upward
        NextPhase();
      }
      break;
    default:
      KnockbackStep();
      Drift(ScrollDrift());
      if (c >= 15) Kill();
      break;
  }
}

void TFriend::RunBeam(int32_t c) {
  switch (EntryStep) {
    case 0: Drift(ScrollDrift()); break;
    case 1:
      TurnJoint(shiprig::kGunArmJoint, 64);
      if (c >= 19) NextPhase();
      break;
    case 2:
      // A flag every third update; the first four (c 0, 3, 6, 9) are 1.5 times the size. After c
      // 59 the ally dashes.
      if (c % 3 == 0) AddBeamFlag(c < 10 ? 1.5f : 1.0f);
      if (c >= 59) {
        NextPhase();
        StartDash();
      }
      break;
    case 3:
      if (c >= 4) Drift((static_cast<float>(Speed) + static_cast<float>(c) / 2.0f) * DrawScale);
      if (c % 3 == 0) AddBeamFlag(1.0f);
      // Past kLeaveX the last phase keeps speeding up until c 60, then leaves without an
      // explosion.
      if (BodyX() > static_cast<float>(kLeaveX)) NextPhase();
      break;
    default:
      Drift((static_cast<float>(Speed) + static_cast<float>(c) / 2.0f) * DrawScale);
      if (c >= 60) Leave();
      break;
  }
}

void TFriend::RunDepart(int32_t c) {
  if (EntryStep == 0) {
    Drift(ScrollDrift());
    return;
  }
  // The drift gains one unit, times DrawScale, per update from c 4.
  if (c >= 4) Drift(static_cast<float>(c + Speed) * DrawScale);
  if (BodyX() > static_cast<float>(kLeaveX)) Leave();
}

void TFriend::RunClimb(int32_t c) {
  if (EntryStep == 0) {
    Drift(ScrollDrift());
    return;
  }
  const float v = (static_cast<float>(Speed) / 2.0f + static_cast<float>(c)) * DrawScale;
  Joints[0]->MoveBy(v, -v);
}

// ---- TFriend2 ----

TFriend2::TFriend2(TOBJList& World, int32_t PX, int32_t PY, float Scale, int32_t U)
    : TOBJ(World), DrawScale(SaneScale(Scale)), Unused(U), W(World) {
  Name = "TFriend2";
  Kind = ObjKind::Misc;
  X = PX;
  Y = PY;
  BuildJointsFromSprite(11, W.Textures.Get(kAllySheet), false, 24000);
  for (int32_t j = 0; j < JointCount; ++j) {
    if (!Joints[static_cast<size_t>(j)]) continue;
    TSpriteEX& s = Joints[static_cast<size_t>(j)]->Sprite();
    s.SetColorComponent(196, 0);
    s.SetColorComponent(240, 1);
    s.SetColorComponent(240, 2);
  }
  ScaleFigure(*this, DrawScale);
  ApplyPose(66);
  // move_ starts at the spawn point so the first Start measures from there.
  move_.X = static_cast<float>(PX);
  move_.Y = static_cast<float>(PY);
  // The victim is spawned with the ally and held only by handle, so each use re-resolves it.
  Victim = SpawnIn<TYarareZako>(W, 700, 200, 0.85f)->Handle();
}

// Moves the root joint by exactly the step TTimedMove returns, keeping the joint and X/Y on one
// path; the step is zero once the move ends.
void TFriend2::Follow() {
  const TVec2 d = move_.Step();
  if (JointCount > 0 && Joints[0]) Joints[0]->MoveBy(d.X, d.Y);
  X = TruncToInt(move_.X);
  Y = TruncToInt(move_.Y);
}

void TFriend2::Spark(int32_t Angle) {
  int32_t sx = X, sy = Y;
  // When the victim is gone, the spark falls back to the ally's own position.
  if (const TOBJ* v = W.ResolveLive(Victim)) sx = v->X, sy = v->Y;
  SpawnObject(W, "TSlashedEffect", {sx, sy, Angle, true});
}

void TFriend2::Move() {
  // c counts updates in the current step; the reset when Step changes below makes every step start
  // at c 0.
  const int32_t c = counter_++;
  const int32_t step = Step;
  switch (step) {
    case 1:
      if (c > 30) {
        // Waits 31 updates, then closes in 16 on a point near where the victim's own move ends.
        move_.Start(450.0f, 160.0f, 16);
        Step = 2;
      }
      break;
    case 2:
      Follow();
      if (c > 25) AnimatePose(67);
      if (c == 30) Spark(-512);
      // After c 70 it heads for (640, −100), with a second spark at the opposite angle.
      if (c > 70) {
        move_.Start(640.0f, -100.0f, 16);
        Spark(512);
        Step = 3;
      }
      break;
    case 3:
      Follow();
      AnimatePose(68);
      // The victim explodes 10 updates into the exit.
      if (c == 10)
        if (TOBJ* v = W.ResolveLive(Victim)) v->Kill();
      if (c > 60) Step = 4;
      break;
    default:
      // Any other step launches two departing allies 30 updates apart, then removes this one.
      if (c == 0) SpawnIn<TFriend>(W, -100, 150, 0.75f, 8);
      if (c == 30) SpawnIn<TFriend>(W, -100, 300, 0.9f, 8);
      if (c >= 31) Kill();
      break;
  }
  if (Step != step) counter_ = 0;
  TOBJ::Move();
}

// ---- TYarareZako ----

TYarareZako::TYarareZako(TOBJList& World, int32_t PX, int32_t PY, float Scale) : TOBJ(World), W(World) {
  Name = "TYarareZako";
  Kind = ObjKind::Misc;
  X = PX;
  Y = PY;
  const shiprig::Rect& r = shiprig::kYarareZako;
  AddJoint(0, 0, 0, r.w, r.h, 24100, 1);
  TSpriteEX& s = Joints[0]->Sprite();
  s.AddTexture(W.Textures.Get(kAllySheet), r.x, r.y, r.x + r.w, r.y + r.h);
  // With the pivot at the centre, the zoom below scales the victim about its middle.
  s.MovePivot(static_cast<float>(r.w) / 2.0f, static_cast<float>(r.h) / 2.0f);
  Joints[0]->Zoom(SaneScale(Scale), SaneScale(Scale));
  Joints[0]->MoveTo(static_cast<float>(PX), static_cast<float>(PY));
  move_.X = static_cast<float>(PX);
  move_.Y = static_cast<float>(PY);
  // Glides to (450, 200) over 32 updates, then drifts by kVictimDriftX on every update.
  move_.Start(450.0f, 200.0f, 32);
}

void TYarareZako::Move() {
  TVec2 d{kVictimDriftX, 0.0f};
  // After the timed move ends, move_ is advanced by hand so X and Y keep following the joint.
  if (move_.Running()) {
    d = move_.Step();
  } else {
    move_.X += d.X;
    move_.Y += d.Y;
  }
  Joints[0]->MoveBy(d.X, d.Y);
  X = TruncToInt(move_.X);
  Y = TruncToInt(move_.Y);
  TOBJ::Move();
}

void TYarareZako::Kill() {
  if (Dead) return;
  SpawnObject(W, "TExplarge", {X, Y, 1});
  TOBJ::Kill();
}

// ---- TBeamFlag ----

TBeamFlag::TBeamFlag(TOBJList& World, ObjectHandle O, int32_t JointIndex, float Scale, float Reach)
    : TOBJ(World), Owner(O), OwnerJoint(JointIndex) {
  Name = "TBeamFlag";
  Kind = ObjKind::Effect;
  MainJoint = -1;  // rides its owner's joint; the world's scroll shift must not pull it off
  const shiprig::Rect& r = shiprig::kBeamFlag;
  AddJoint(0, 0, 0, r.w, r.h, 9000, 3);
  TJoint& j = *Joints[0];
  TSpriteEX& s = j.Sprite();
  s.AddTexture(World.Textures.Get(kAllySheet), r.x, r.y, r.x + r.w, r.y + r.h);
  s.MovePivot(0.0f, static_cast<float>(r.h) / 2.0f);
  j.Rigid = true;  // turns with the joint it hangs on
  // Drawn twice as long as it is tall.
  j.Zoom(2.0f * Scale, Scale);
  TOBJ* o = World.ResolveLive(Owner);
  TJoint* at = o && JointIndex >= 0 && JointIndex < kMaxJoints ? o->Joints[static_cast<size_t>(JointIndex)].get()
                                                               : nullptr;
  // With no live owner joint the flag stays unattached, and OwnerJoint −1 tells LetGo there is
  // nothing to detach.
  if (!at) {
    OwnerJoint = -1;
    return;
  }
  const int32_t a = at->Angle & 4095;
  const TSpriteEX& p = at->Sprite();
  // Placed Reach along the joint's angle from its pivot and turned to match, then made a child so
  // it follows the joint.
  X = TruncToInt(p.PivotX + Reach * CosTable[a]);
  Y = TruncToInt(p.PivotY + Reach * SinTable[a]);
  j.MoveTo(p.PivotX + Reach * CosTable[a], p.PivotY + Reach * SinTable[a]);
  j.SetAngle(a);
  at->AddChild(&j);
}

void TBeamFlag::Move() {
  // Fades by 8 per update and dies at 0 or below.
  alpha_ -= 8;
  if (alpha_ <= 0) {
    Kill();
    return;
  }
  TJoint& j = *Joints[0];
  j.Sprite().SetColorComponent(static_cast<uint8_t>(alpha_), 0);
  j.Zoom(1.0f, 0.9f);
  // Read back from the sprite, because the owner's joint, not this object, moves the flag.
  X = TruncToInt(j.Sprite().PivotX);
  Y = TruncToInt(j.Sprite().PivotY);
  TOBJ::Move();
}

void TBeamFlag::LetGo() {
  // Detaches from the owner's joint so the owner no longer carries it; a second call does nothing,
  // since OwnerJoint is then −1.
  TOBJ* o = World.Resolve(Owner);
  if (o && OwnerJoint >= 0 && OwnerJoint < kMaxJoints)
    if (TJoint* at = o->Joints[static_cast<size_t>(OwnerJoint)].get()) at->RemoveChild(Joints[0].get());
  OwnerJoint = -1;
}

void TBeamFlag::Kill() {
  // The Dead check limits the detach and the base Kill to a single run.
  if (Dead) return;
  LetGo();
  TOBJ::Kill();
}
