#pragma once
// The player's scripted allies. TFriend is a wingman built on the rifle ship's rig that flies
// one of nine choreographed behaviours and never collides; its shots are real only at full
// size. TFriend2 is a cut-scene ally that slashes its victim TYarareZako and calls in two
// wingmen. TBeamFlag is the flash an ally's gun throws while it fires its beam.
#include <cstdint>

#include "player/RifleShip.h"
#include "objects/Object.h"

class TOBJList;

// A straight move of a point to a target in a fixed number of updates: each update covers
// the remaining distance divided by the updates left, so it arrives exactly on time.
struct TTimedMove {
  float X = 0.0f, Y = 0.0f;
  float TargetX = 0.0f, TargetY = 0.0f;
  int32_t Left = 0;
  void Start(float ToX, float ToY, int32_t Updates);
  bool Running() const { return Left > 0; }
  // Advances one update; returns the displacement made.
  TVec2 Step();
};

class TFriend : public TJiki {
 public:
  // Behaviour 0..8 (others hold still); Scale is the depth scale of the rig and its shots.
  TFriend(TOBJList& World, int32_t X, int32_t Y, float Scale, int32_t Behaviour);

  void Move() override;
  void Kill() override;
  // Moves the whole rig by (DX, DY) times the depth scale; allies are not kept on screen.
  void MoveClamped(float DX, float DY) override;
  void FireRifle() override;
  void UpdateBoost() override;
  // Boosting, with the arms at rest (the argument is ignored: allies always start boosting).
  void SetStartPose(bool Boosting) override;

  // Type 1: the behaviour's second phase begins, dashing and opening fire. Type 2: the same
  // phase change, for the beam ally (behaviour 5) only, without dash or fire.
  void Trigger(int32_t Type);
  // Hangs the rig on joint JointIndex of Owner (a captor's claw); the rig is let go again
  // when the ally dies, if the owner is still there.
  void HangOn(ObjectHandle Owner, int32_t JointIndex);

  int32_t Behaviour = 0;
  int32_t FriendBoost = kCruise;
  ObjectHandle RigList;
  int32_t RigIndex = -1;

 private:
  void ScaleRig(float S);
  void StartBehaviour();
  void NextPhase();
  void Drift(float V) { Joints[0]->MoveBy(V, 0.0f); }
  float ScrollDrift() const;  // (Speed - scroll speed) x depth scale
  void StartDash();
  void Leave();  // removed without an explosion
  void Unhang();
  void AddBeamFlag(float Scale);
  // The phased behaviours; C counts the updates of the running phase.
  void RunFlyBy(int32_t C);   // 2
  void RunBeam(int32_t C);    // 5
  void RunDepart(int32_t C);  // 6 and 8
  void RunClimb(int32_t C);   // 7
};

// Cut-scene ally: flies in, slashes its victim twice, leaves, and sends two wingmen forward.
class TFriend2 : public TOBJ {
 public:
  TFriend2(TOBJList& World, int32_t X, int32_t Y, float Scale, int32_t Unused);
  void Move() override;

  int32_t Step = 1;
  float DrawScale = 1.0f;
  ObjectHandle Victim;
  int32_t Unused = 0;

 private:
  void Follow();
  void Spark(int32_t Angle);

  TOBJList& W;
  TTimedMove move_;
  int32_t counter_ = 0;
};

// The cut-scene ally's victim: glides to its place and waits to be cut down.
class TYarareZako : public TOBJ {
 public:
  TYarareZako(TOBJList& World, int32_t X, int32_t Y, float Scale);
  void Move() override;
  void Kill() override;

 private:
  TOBJList& W;
  TTimedMove move_;
};

// Beam flash hung on joint JointIndex of its owner: narrows and fades, then lets go.
class TBeamFlag : public TOBJ {
 public:
  // Reach: how far along the joint's angle from its pivot the flash sits.
  TBeamFlag(TOBJList& World, ObjectHandle Owner, int32_t JointIndex, float Scale, float Reach = 0.0f);
  void Move() override;
  void Kill() override;

  ObjectHandle Owner;
  int32_t OwnerJoint;

 private:
  void LetGo();
  int32_t alpha_ = 255;
};
