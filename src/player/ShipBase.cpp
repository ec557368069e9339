/*
 * Builds a player ship's jointed sprite rig from a shiprig table and drives it each update through
 * steps run in order: BeginUpdate, ControlSteps, InputStep when that returns true,
 * PublishPosition, InvulnerabilityStep, the ship's firing, then AfterFire, which runs the boost
 * cycle and the base Move. Moving root joint 0 carries the rig, and the body joint's pivot is the
 * ship's position. Shield, invulnerability, fire permission and the player position live in the
 * world, where other objects read and change them.
 */
#include "player/ShipBase.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "effects/VaporTrail.h"
#include "hud/HitAreaMarker.h"
#include "objects/ObjectFactory.h"
#include "player/Missile.h"
#include "world/World.h"
#include "objects/SoundEffects.h"

using shiprig::Drive;

// Each row holds the Body and A..D angles (4096 per turn) that the pose slots are eased towards.
// Rows 1 and 2, 3 and 4, 5 and 6 are equal, so each diagonal shares the pose of the straight
// direction clockwise after it.
const TShipPose kShipPoses[9] = {
    {256, 400, 88, 500, 88},       {128, 3052, 4060, 3472, 4080}, {128, 3052, 4060, 3472, 4080},
    {3840, 3188, 3132, 3368, 3272}, {3840, 3188, 3132, 3368, 3272}, {3968, 3492, 3732, 3728, 3576},
    {3968, 3492, 3732, 3728, 3576}, {256, 200, 88, 200, 88},       {0, 3396, 100, 3992, 3992},
};
const TShipPose kBrakePose = {3640, 2688, 2532, 2868, 2672};
const TShipPose kKnockbackPose = {144, 3188, 3132, 3368, 3272};

namespace {

constexpr int8_t kJitterX[9] = {-1, -1, 0, 1, 1, 0, -1, 0, 1};
constexpr int8_t kJitterY[9] = {-1, 1, 0, -1, 0, 1, 1, 0, -1};
constexpr int32_t kVaporJoints[5] = {11, 12, 7, 10, 8};


}  // namespace

// Components outside -1..1 count as rest. Example: X = 1, Y = -1 reads kDir[2][0] = 7, up and
// right, because y grows downwards; X = 0, Y = 0 gives 8.
int32_t StickDirection(int32_t X, int32_t Y) {
  static constexpr int8_t kDir[3][3] = {{5, 4, 3}, {6, 8, 2}, {7, 0, 1}};  // [X + 1][Y + 1]
  if (X < -1 || X > 1 || Y < -1 || Y > 1) return 8;
  return kDir[X + 1][Y + 1];
}

// rigJoints_ is capped at kMaxJoints because BuildRig's scratch arrays, drawn_ and poseSlot_ have
// that size. BuildRig must run before PublishPosition, which reads the body pivot; the vapor
// controller and hit-area marker are separate objects held by handle.
TShipBase::TShipBase(TOBJList& World, int32_t PX, int32_t PY, const shiprig::Joint* Rig, int32_t RigJoints)
    : TOBJ(World), W(World), rig_(Rig), rigJoints_(std::min(RigJoints, kMaxJoints)) {
  Kind = ObjKind::Player;
  Id = W.EnemySerial++;
  Damage = 0;
  BuildRig(PX, PY);
  BoostState = kCruise;
  ClearShipLatches();
  PublishPosition();
  Vapor = SpawnObject(W, "TVaporControl", {5})->Handle();
  HitArea = SpawnObject(W, "TJikiHitArea", {X, Y})->Handle();
}

TShipBase::TShipBase(TOBJList& World, int32_t PX, int32_t PY, const shiprig::Joint* Rig, int32_t RigJoints, TRigOnly)
    : TOBJ(World), W(World), rig_(Rig), rigJoints_(std::min(RigJoints, kMaxJoints)) {
  Id = W.EnemySerial++;
  Damage = 0;
  BuildRig(PX, PY);
  X = TruncToInt(BodyX());
  Y = TruncToInt(BodyY());
}

// ---- Rig ----

void TShipBase::BuildRig(int32_t PX, int32_t PY) {
  TDGTexture* tex = W.Textures.Get("jiki.bmp");
  const int32_t dy = W.StageIndex == 1 ? shiprig::kSecondColouringDy : 0;
  float px[kMaxJoints], py[kMaxJoints];
  int32_t ang[kMaxJoints];
  // Joints are built in table order, so a parent's angle and pivot exist before its children are
  // placed. A joint whose parent index is negative or not below its own sits at (PX, PY); every
  // angle starts from the table, not the current pose.
  for (int32_t j = 0; j < rigJoints_; ++j) {
    const shiprig::Joint& r = rig_[j];
    const int32_t p = r.parent;
    switch (r.drive) {
      case Drive::None: case Drive::Body: ang[j] = 0; break;
      case Drive::BodyOffset: ang[j] = (ang[1] + r.rest) & 4095; break;
      case Drive::Parent: ang[j] = ((p >= 0 ? ang[p] : 0) + r.rest) & 4095; break;
      default: ang[j] = r.rest & 4095; break;
    }
    if (p < 0 || p >= j) {
      px[j] = static_cast<float>(PX);
      py[j] = static_cast<float>(PY);
    } else {
      // The offset is turned by the parent's angle only, and the child keeps its own angle.
      // Example: rifle joint 11, offset (-22, -6) from a body at angle 0, gets its pivot 22 px
      // left of and 6 px above the body's.
      const float c = CosTable[ang[p]], s = SinTable[ang[p]];
      px[j] = px[p] + r.offsetX * c - r.offsetY * s;
      py[j] = py[p] + r.offsetX * s + r.offsetY * c;
    }
    const bool picture = r.cell.w > 0;
    const int32_t w = picture ? r.cell.w : (r.hit.w > 0 ? r.hit.w : 1);
    const int32_t h = picture ? r.cell.h : (r.hit.h > 0 ? r.hit.h : 1);
    AddJoint(j, 0, 0, w, h, static_cast<uint16_t>(r.depth), r.blend);
    TSpriteEX& s = Joints[static_cast<size_t>(j)]->Sprite();
    if (picture) s.AddTexture(tex, r.cell.x, r.cell.y + dy, r.cell.x + r.cell.w, r.cell.y + dy + r.cell.h);
    const float pvx = picture ? r.pivotX : static_cast<float>(w) / 2, pvy = picture ? r.pivotY : static_cast<float>(h) / 2;
    s.MovePivot(pvx, pvy);
    if (r.hit.w > 0) {
      // The hit rectangle is relative to the pivot. Example: the body joint, pivot (13, 16) and
      // hit (-1, -1, 2, 2), gets the square from (12, 15) to (14, 17); the picture-less proximity
      // joint is sized 64 x 64 with its pivot at (32, 32).
      const float x0 = pvx + r.hit.x, y0 = pvy + r.hit.y, x1 = x0 + r.hit.w, y1 = y0 + r.hit.h;
      s.AddHitArea({x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, 1);
      s.HitEnabled = true;
    }
    Joints[static_cast<size_t>(j)]->MoveTo(px[j], py[j]);
    Joints[static_cast<size_t>(j)]->SetAngleSelf(ang[j]);
    drawn_[static_cast<size_t>(j)] = picture;
    s.Visible = picture;
    switch (r.drive) {
      case Drive::Body: poseSlot_[static_cast<size_t>(j)] = 0; break;
      case Drive::PoseA: poseSlot_[static_cast<size_t>(j)] = 1; break;
      case Drive::PoseB: poseSlot_[static_cast<size_t>(j)] = 2; break;
      case Drive::PoseC: poseSlot_[static_cast<size_t>(j)] = 3; break;
      case Drive::PoseD: poseSlot_[static_cast<size_t>(j)] = 4; break;
      default: poseSlot_[static_cast<size_t>(j)] = -1; break;
    }
  }
  for (int32_t j = 0; j < rigJoints_; ++j) {
    const int32_t p = rig_[j].parent;
    if (p >= 0 && p < j) Joints[static_cast<size_t>(p)]->AddChild(Joints[static_cast<size_t>(j)].get());
  }
  RestoreTint();
  flameScale_ = 0.3f;
  for (int32_t f : shiprig::kFlameJoints)
    if (Joints[static_cast<size_t>(f)]) Joints[static_cast<size_t>(f)]->SetZoom(flameScale_, 1.0f);
}

float TShipBase::BodyX() const { return Joints[1]->Sprite().PivotX; }
float TShipBase::BodyY() const { return Joints[1]->Sprite().PivotY; }

// Recurses only into Parent-driven joints after J that name it as parent, so they keep their rest
// offset from it; other children keep their angle and are eased by their own rules. Missing joints
// and zero turns do nothing.
void TShipBase::TurnJoint(int32_t J, int32_t Delta) {
  if (J < 0 || J >= rigJoints_ || !Joints[static_cast<size_t>(J)] || Delta == 0) return;
  Joints[static_cast<size_t>(J)]->Rotate(Delta);
  for (int32_t k = J + 1; k < rigJoints_; ++k)
    if (rig_[k].parent == J && rig_[k].drive == Drive::Parent) TurnJoint(k, Delta);
}

void TShipBase::EaseJoint(int32_t J, int32_t Target, int32_t Divisor) {
  // The step is d / Divisor rounded away from zero, so each update moves at least one unit towards
  // Target without passing it. Example: d = 100 with Divisor 8 turns 13; d = -5 turns -1.
  const int32_t d = AngleDiff(JointAngle(J), Target & 4095);
  if (d == 0) return;
  const int32_t step = d > 0 ? (d + Divisor - 1) / Divisor : -((-d + Divisor - 1) / Divisor);
  TurnJoint(J, step);
}

void TShipBase::EasePose(const TShipPose& P) {
  const int32_t a[5] = {P.Body, P.A, P.B, P.C, P.D};
  for (int32_t j = 0; j < rigJoints_; ++j)
    if (poseSlot_[static_cast<size_t>(j)] >= 0) EaseJoint(j, a[poseSlot_[static_cast<size_t>(j)]], 8);
}

void TShipBase::SetPose(const TShipPose& P) {
  const int32_t a[5] = {P.Body, P.A, P.B, P.C, P.D};
  for (int32_t j = 0; j < rigJoints_; ++j)
    if (poseSlot_[static_cast<size_t>(j)] >= 0) SetJointAngle(j, a[poseSlot_[static_cast<size_t>(j)]]);
}

void TShipBase::EaseArms() {
  const int32_t body = JointAngle(shiprig::kBodyJoint);
  for (int32_t j = 0; j < rigJoints_; ++j) {
    if (rig_[j].drive == Drive::Aim) EaseJoint(j, rig_[j].rest, 8);
    if (rig_[j].drive == Drive::BodyOffset) EaseJoint(j, body + rig_[j].rest, 8);
  }
}

void TShipBase::EaseThrusters(bool Boosting) {
  const int32_t target = JointAngle(shiprig::kBodyJoint) + (Boosting ? 0 : 3200);
  for (int32_t j = 0; j < rigJoints_; ++j)
    if (rig_[j].drive == Drive::Thruster) EaseJoint(j, target, 4);
  const float goal = (Boosting ? 1.0f : 0.3f) * DrawScale, step = 0.1f * DrawScale;
  if (flameScale_ < goal) flameScale_ = std::min(goal, flameScale_ + step);
  if (flameScale_ > goal) flameScale_ = std::max(goal, flameScale_ - step);
  for (int32_t f : shiprig::kFlameJoints)
    if (f < rigJoints_ && Joints[static_cast<size_t>(f)]) Joints[static_cast<size_t>(f)]->SetZoom(flameScale_, DrawScale);
}

void TShipBase::RestoreTint() {
  const bool shade = W.StageIndex != 1;
  for (int32_t j = 0; j < rigJoints_; ++j) {
    if (!Joints[static_cast<size_t>(j)]) continue;
    const uint8_t v = shade && rig_[j].farShade ? shiprig::kFarShade : 255;
    TSpriteEX& s = Joints[static_cast<size_t>(j)]->Sprite();
    for (int c = 1; c <= 3; ++c) s.SetColorComponent(v, c);
  }
}

void TShipBase::ShowParts(bool Visible) {
  // Starts at joint 1 and touches only joints with a picture, so the proximity joint and empty
  // joints stay hidden; blinkHidden_ lets ToggleBlink flip the last state.
  blinkHidden_ = !Visible;
  for (int32_t j = 1; j < JointCount && j < rigJoints_; ++j)
    if (drawn_[static_cast<size_t>(j)]) Joints[static_cast<size_t>(j)]->Sprite().Visible = Visible;
}

void TShipBase::ToggleBlink() { ShowParts(blinkHidden_); }

// ---- Movement ----

bool TShipBase::Playing() const { return W.State == TPlayState::Playing; }
int32_t TShipBase::Margin() const { return W.Difficulty == 3 ? 32 : 4; }

void TShipBase::MoveClamped(float DX, float DY) {
  // Moves the root, then pushes the rig back so the body stays inside the 640 x 480 playfield less
  // the margin. Example: with margin 4, a body reaching x = 639 is moved back 3 px to 636. A
  // clamped move zeroes LastDX and LastDY.
  Joints[0]->MoveBy(DX, DY);
  const float m = static_cast<float>(Margin());
  const float bx = BodyX(), by = BodyY();
  const float nx = std::clamp(bx, m, 640.0f - m), ny = std::clamp(by, m, 480.0f - m);
  if (nx != bx || ny != by) {
    Joints[0]->MoveBy(nx - bx, ny - by);
    LastDX = 0;
    LastDY = 0;
  }
}

void TShipBase::BeginUpdate() {
  FireRequest = -1;
  if (W.PlayerInvulnerable) Joints[0]->MoveBy(0.0f, static_cast<float>(Speed) * Direction.Y * 2.0f);
  Direction = TVec2{};
}

bool TShipBase::ControlSteps() {
  if (EntryStep > 0) {
    EntryStepRun();
    return false;
  }
  if (Knockback > 0) {
    KnockbackStep();
    return false;
  }
  EaseArms();
  return true;
}

// Step 1 plays the start sound and zeroes the counter. Step 2 eases towards the dash pose and
// moves the rig, unclamped, right by 15 - c / 3 and down by 2 for c = 0..51, 338 px right and 104
// px down in all. Step 3 lasts two updates, then ends the entry.
void TShipBase::EntryStepRun() {
  int32_t c = EntryCounter;
  if (EntryStep == 1) {
    W.PlaySoundEffect(sound::kStart, 0, 100);
    EntryStep = 2;
    c = -1;
  } else if (EntryStep == 2) {
    EasePose(kShipPoses[0]);
    Joints[0]->MoveBy(15.0f - static_cast<float>(c) / 3.0f, 2.0f);
    if (c > 50) {
      EntryStep = 3;
      c = -1;
    }
  } else if (c > 0) {
    EntryStep = 0;
  }
  EntryCounter = c + 1;
}

void TShipBase::KnockbackStep() {
  // e counts updates since the hit. The push s is 10 at e = 0, shrinks as e grows and is 1 from e
  // = 20 on; the negated angle pushes the ship away from what hit it. Fire is allowed again once e
  // passes 40 on difficulty 3, otherwise 60.
  const int32_t e = FrameCount - KnockbackFrame;
  const int32_t s = e < 20 ? (20 - e) / 2 : 1;
  const int32_t a = KnockbackAngle & 4095;
  MoveClamped(static_cast<float>(TruncToInt(-CosTable[a] * s)), static_cast<float>(TruncToInt(-SinTable[a] * s)));
  EasePose(kKnockbackPose);
  if (e > (W.Difficulty == 3 ? 40 : 60)) {
    Knockback = 0;
    W.FireAllowed = true;
  }
}

void TShipBase::ReadInput() {
  TReplayRecord& r = W.Replay.Current;
  // A replay or a demo (the opening of a stage among them) fills the record itself: the pad
  // is not read, so an input that is never recorded never moves the ship.
  if (!W.ReplayPlaying && !W.DemoRunning && !W.EndingRunning && W.Pad) FillRecordFromPad(*W.Pad, r);
  Input.StickX = static_cast<int8_t>(std::clamp<int>(r.Horizontal, -1, 1));
  Input.StickY = static_cast<int8_t>(std::clamp<int>(r.Vertical, -1, 1));
  Input.Shot = r.Buttons[0];
  Input.Missile = r.Buttons[1];
  Input.Boost = r.Buttons[2];
  Input.BoostType = W.EndingRunning ? 0 : (W.ReplayPlaying ? W.Replay.RecBoostType : W.Settings.BoostType);
}

void TShipBase::InputStep() {
  if (W.StageCleared) {
    const int32_t type = Input.BoostType;
    Input = TShipInput{};
    Input.BoostType = type;
  } else {
    ReadInput();
  }
  LastDX = 0;
  LastDY = 0;
  if (Dead) return;
  const int32_t d = StickDirection(Input.StickX, Input.StickY);
  if (d < 8) {
    if (PoseEnabled) {
      if (BoostState == kBrake)
        EasePose(kBrakePose);
      else if (BoostState == kDash && (d == 0 || d == 1 || d == 7))
        EasePose(kShipPoses[0]);
      else
        EasePose(kShipPoses[d]);
    }
    // d * 512 turns the direction into an angle, an eighth turn per step. Example: Speed 5 and d =
    // 1 (down-right) give 5 x 0.7071 = 3.54, rounded to 4 on both axes; d = 0 gives (5, 0).
    LastDX = RoundNearest(static_cast<long double>(Speed) * CosTable[d * 512] * std::abs(Input.StickX));
    LastDY = RoundNearest(static_cast<long double>(Speed) * SinTable[d * 512] * std::abs(Input.StickY));
    MoveClamped(static_cast<float>(LastDX), static_cast<float>(LastDY));
  } else if (PoseEnabled) {
    if (BoostState == kCruise) EasePose(kShipPoses[8]);
    if (BoostState == kDash || BoostState == kBoost) EasePose(kShipPoses[0]);
    if (BoostState == kBrake) EasePose(kBrakePose);
  }
  if (!W.StageCleared) {
    // A latch is released when its button is up; missile and boost presses act only with their
    // latch released, so each press acts once. After a stage clear the latches stay as they are.
    if (!Input.Shot) ButtonLatch[kLatchShot] = false;
    if (!Input.Missile) ButtonLatch[kLatchMissile] = false;
    if (!Input.Boost) ButtonLatch[kLatchBoost] = false;
  }
  HandleShot();
  // A missile needs stock; while playing it requests a salvo and starts the missile
  // invulnerability. The latch is set even when not playing, so the press is not kept for later.
  if (!ButtonLatch[kLatchMissile] && Input.Missile && W.MissileStock > 0) {
    if (Playing()) {
      FireRequest = 1;
      W.PlayerInvulnerable = true;
      MissileInvulnFrame = FrameCount;
      MissileInvuln = true;
    }
    ButtonLatch[kLatchMissile] = true;
  }
  // The dash heads along the stick direction, or right (angle 0) with the stick at rest.
  const int32_t dashAngle = d < 8 ? d * 512 : 0;
  if (Input.BoostType == 0) {
    if (!ButtonLatch[kLatchBoost] && Input.Boost) {
      if (Playing()) {
        if (BoostState == kCruise || BoostState == kBrake) {
          BoostState = kDash;
          DashAngle = dashAngle;
        } else {
          BoostState = kBrake;
        }
        BoostFrame = FrameCount;
      }
      ButtonLatch[kLatchBoost] = true;
    }
  } else if (!W.BoostHold && Input.Boost) {
    if (Playing() && (BoostState == kCruise || BoostState == kBrake)) {
      BoostState = kDash;
      DashAngle = dashAngle;
      BoostFrame = FrameCount;
    }
  } else {
    if ((BoostState == kDash || BoostState == kBoost) && Playing()) {
      BoostState = kBrake;
      BoostFrame = FrameCount;
    }
    if (!Input.Boost) W.BoostHold = false;
  }
}

void TShipBase::HandleShot() {
  // The shot latch is set but not tested, so holding the button keeps requesting. Example: a shot
  // at frame 10 drops requests at 11 to 13, and frame 14 fires again.
  if (Input.Shot) {
    if (Playing()) FireRequest = 0;
    ButtonLatch[kLatchShot] = true;
  }
  if (FireRequest == 0 && FrameCount - LastShotFrame < 4) FireRequest = -1;
}

void TShipBase::PublishPosition() {
  X = TruncToInt(BodyX());
  Y = TruncToInt(BodyY());
  W.PlayerX = X;
  W.PlayerY = Y;
}

void TShipBase::InvulnerabilityStep() {
  // Within InvulnFrames of the last hit the parts toggle every BlinkSetting + 1 updates.
  // Afterwards they are shown and the flag is cleared unless missile invulnerability still holds
  // it.
  if (W.PlayerInvulnerable && FrameCount - HitFrame < InvulnFrames) {
    const int32_t b = std::max(0, W.Settings.BlinkSetting);
    if (FrameCount % (b + 1) == 0) ToggleBlink();
  } else {
    if (blinkHidden_) ShowParts(true);
    if (!MissileInvuln) W.PlayerInvulnerable = false;
  }
  if (MissileInvuln) {
    // Every fourth update sets components 1..3 of each joint to 0, 128, 255 and the other updates
    // restore the tint; it ends once more than 90 updates have passed since the missile press.
    if (FrameCount % 4 == 0) {
      for (int32_t j = 0; j < rigJoints_; ++j) {
        if (!Joints[static_cast<size_t>(j)]) continue;
        TSpriteEX& s = Joints[static_cast<size_t>(j)]->Sprite();
        s.SetColorComponent(0, 1);
        s.SetColorComponent(128, 2);
        s.SetColorComponent(255, 3);
      }
    } else {
      RestoreTint();
    }
    if (FrameCount - MissileInvulnFrame > 90) {
      W.PlayerInvulnerable = false;
      MissileInvuln = false;
      RestoreTint();
    }
  }
}

void TShipBase::StartSalvo() {
  // One salvo runs at a time. The argument is 8 minus the stock, clamped to 0..7: stock 3 passes
  // 5, stock 9 or more passes 0.
  if (W.SalvoRunning || W.MissileStock <= 0) return;
  SpawnIn<TMakeMissile2>(W, std::clamp(8 - W.MissileStock, 0, 7));
}

void TShipBase::AfterFire() {
  BoostJitter(BoostState);
  // The infinite-shield refill comes after the death check and never applies in a replay or once
  // TimeLeft reaches 0.
  if (W.PlayerShield <= 0) Kill();
  if (W.Settings.InfiniteShield && !W.ReplayPlaying && W.TimeLeft > 0) W.PlayerShield = W.PlayerShieldMax;
  UpdateBoost();
  if (auto* h = dynamic_cast<IHitAreaMarker*>(W.Resolve(HitArea))) h->Follow(TruncToInt(BodyX()), TruncToInt(BodyY()));
  TOBJ::Move();
}

// ---- Boost ----

void TShipBase::BoostJitter(int32_t State) {
  if (State != kBoost) return;
  const int32_t k = FrameCount % 9;
  Joints[0]->MoveBy(kJitterX[k], kJitterY[k]);
}

void TShipBase::BoostEffects(int32_t t) {
  (void)t;
  const TSpriteEX& th = Joints[11]->Sprite();
  const int32_t ex = TruncToInt(th.PivotX), ey = TruncToInt(th.PivotY);
  SpawnObject(W, "TBLight", {ex, ey, DrawScale});
  if (FrameCount % 4 == 0)
    for (int k = 0; k < 3; ++k) SpawnObject(W, "TBFire", {ex, ey, JointAngle(11) + 2048, DrawScale});
}

void TShipBase::UpdateBoost() { RunBoost(BoostState); }

void TShipBase::RunBoost(int32_t& State) {
  // t counts updates since BoostFrame, which is not reset when a dash becomes boost, so boost
  // effects see t above 21. State is written back: dash becomes boost after t passes 21, brake
  // becomes cruise after t passes 30, and an unknown state becomes cruise.
  const int32_t t = FrameCount - BoostFrame;
  auto* vapor = dynamic_cast<IVaporTrail*>(W.Resolve(Vapor));
  const bool vaporAllowed = W.StageIndex != 3;
  switch (State) {
    case kCruise:
      Speed = 5;
      EaseThrusters(false);
      if (vapor) vapor->SetOn(false);
      break;
    case kDash:
      Speed = 10;
      EaseThrusters(true);
      if (t == 5) {
        W.StartQuake(4, 30);
        SpawnObject(W, "TBoxContrl", {4});
        SpawnObject(W, "TSRControl", {X - 24, Y, DashAngle});
        W.PlaySoundEffect(sound::kBoost, 1, 100);
        if (vapor) vapor->SetOn(vaporAllowed);
      }
      if (t > 5) {
        // Updates 6 to 21 add a push of 21 - t px along DashAngle, from 15 px down to 0, 120 px in
        // all, with two particles thrown backwards each update.
        if (t <= 21) {
          const int32_t a = DashAngle & 4095;
          MoveClamped((21 - t) * CosTable[a], (21 - t) * SinTable[a]);
          for (int k = 0; k < 2; ++k) SpawnObject(W, "TParticle2", {X - 24, Y, (a + 2048) & 4095, 8, 10, 1});
        }
        BoostEffects(t);
      }
      if (t > 21) State = kBoost;
      break;
    case kBoost:
      Speed = 8;
      EaseThrusters(true);
      if (vapor) {
        vapor->SetOn(vaporAllowed);
        for (int k = 0; k < 5; ++k) {
          const TSpriteEX& s = Joints[static_cast<size_t>(kVaporJoints[k])]->Sprite();
          vapor->Feed(k, TruncToInt(s.PivotX), TruncToInt(s.PivotY));
        }
      }
      BoostEffects(t);
      break;
    case kBrake:
      Speed = 5;
      EaseThrusters(false);
      // The vapor stays on while t is below 21; after 10 updates retro flames and lights appear at
      // both shins, turned back 400 units from each shin's angle.
      if (vapor) vapor->SetOn(vaporAllowed && t < 21);
      if (t > 10) {
        for (int32_t leg : shiprig::kLegJoints) {
          const TSpriteEX& s = Joints[static_cast<size_t>(leg)]->Sprite();
          const int32_t lx = TruncToInt(s.PivotX), ly = TruncToInt(s.PivotY);
          SpawnObject(W, "TBFire", {lx, ly, (JointAngle(leg) - 400) & 4095, DrawScale});
          SpawnObject(W, "TBLight", {lx, ly, DrawScale});
        }
      }
      if (t > 30) State = kCruise;
      break;
    default:
      State = kCruise;
      break;
  }
  SpawnObject(W, "TBLight", {X - 20, Y, DrawScale});
  if (FrameCount % 4 == 0) SpawnObject(W, "TBFire", {X - 20, Y, (JointAngle(1) - 384) & 4095, DrawScale});
}

void TShipBase::SetStartPose(bool Boosting) {
  if (Boosting) {
    BoostState = kBoost;
    SetPose(kShipPoses[0]);
  } else {
    BoostState = kCruise;
    SetPose(kShipPoses[8]);
  }
  SnapArms();
}

void TShipBase::SnapArms() {
  const int32_t body = JointAngle(shiprig::kBodyJoint);
  for (int32_t j = 0; j < rigJoints_; ++j) {
    if (rig_[j].drive == Drive::Aim) SetJointAngle(j, rig_[j].rest);
    if (rig_[j].drive == Drive::BodyOffset) SetJointAngle(j, body + rig_[j].rest);
  }
}

void TShipBase::SetBoostState(bool On) {
  BoostState = On ? kDash : kBrake;
  BoostFrame = FrameCount;
}

// ---- Damage ----

void TShipBase::Hit(TOBJ& Other) {
  // A touch on the proximity square only shows the hit-area marker. Damage needs the body joint
  // touched, no invulnerability, collisions enabled or a replay, and positive Damage; AfterFire
  // kills the ship once the shield is 0 or less. A light hit gives 30 updates of invulnerability.
  if (Touched[shiprig::kProximityJoint])
    if (auto* h = dynamic_cast<IHitAreaMarker*>(W.Resolve(HitArea))) h->Show();
  if (Touched[shiprig::kBodyJoint] && !W.PlayerInvulnerable && (W.Settings.Collisions || W.ReplayPlaying) &&
      Other.Damage > 0) {
    W.PlayerShield = static_cast<int32_t>(static_cast<uint32_t>(W.PlayerShield) - static_cast<uint32_t>(Other.Damage));
    W.PlayerInvulnerable = true;
    HitFrame = FrameCount;
    InvulnFrames = 30;
    SpawnObject(W, "TBoxContrl", {4});
    // On difficulty 3 only enemies and damage of 300 or more are heavy; on any other difficulty
    // every hit is.
    const bool heavy = Other.Kind == ObjKind::Enemy || Other.Damage >= 300 || W.Difficulty != 3;
    if (heavy) {
      BoostState = kCruise;
      Knockback = 1;
      KnockbackFrame = FrameCount;
      // A heavy hit ends boosting, blocks firing until KnockbackStep ends, and gives 80 updates of
      // invulnerability against terrain or 110 otherwise.
      InvulnFrames = Other.Kind == ObjKind::Terrain ? 80 : 110;
      constexpr long double kPi = 3.141592653589793238462643383279502884L;
      const long double a = std::atan2(static_cast<long double>(Other.Y) - Y, static_cast<long double>(Other.X) - X);
      // The angle from the ship to Other becomes 4096 per turn and wraps: Other straight below
      // gives pi/2, so 1024; straight above gives -1024, which wraps to 3072.
      KnockbackAngle = TruncToInt(a / kPi * 2048.0L) & 4095;
      W.FireAllowed = false;
      W.PlaySoundEffect(sound::kShipHitHeavy, 1, 100);
      OnHeavyHit();
    } else {
      W.PlaySoundEffect(sound::kShipHitLight, 1, 100);
    }
  }
  TOBJ::Hit(Other);
}

void TShipBase::Kill() {
  if (Dead) return;  // the explosion and the game-over signal happen once
  SpawnObject(W, "TBoxContrl", {5});
  SpawnObject(W, "TExplarge", {X, Y, 1});
  W.PlayerDown = true;
  if (TOBJ* h = W.Resolve(HitArea)) h->Kill();
  if (TOBJ* v = W.Resolve(Vapor)) v->Kill();
  OnKill();
  TOBJ::Kill();
}

void TShipBase::Destroy() {
  W.PlayerGone(*this);
  TOBJ::Destroy();
}

void TShipBase::ResetForRetry() {
  // Returns the ship to its starting values without rebuilding the rig. LastShotFrame = -4 lets a
  // shot at frame 0 pass the four-update gap; on stage index 3 the boost state is kept.
  FrameCount = 0;
  Dead = false;
  SortKey = 0;
  HitSerial = 0;
  Speed = 5;
  Kind = ObjKind::Player;
  LastShotFrame = -4;
  InvulnFrames = 30;
  HitFrame = 0;
  if (W.StageIndex != 3) BoostState = kCruise;
  Knockback = 0;
  KnockbackFrame = 0;
  KnockbackAngle = 0;
  BoostFrame = 0;
  DashAngle = 0;
  EntryStep = 0;
  EntryCounter = 0;
  MissileInvuln = false;
  MissileInvulnFrame = 0;
  LastDX = 0;
  LastDY = 0;
  DrawScale = 1.0f;
  PoseEnabled = true;
  W.ShipVariant = false;
}
