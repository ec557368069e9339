#pragma once
// The base of every thing that lives in the world: ships, shots, enemies, bullets, effects,
// backgrounds, HUD pieces and screens. An object is created with its world, added to the
// world's list by its creator, moved once per update, drawn through its sprite joints, and
// freed by the world's removal step after it has been killed.
#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <string>

#include "gfx/SpriteJoint.h"
#include "objects/GameMath.h"
#include "objects/Handle.h"
#include "objects/Kinds.h"

namespace plat {
class MemoryStream;
}
class TDGCarad;
class TDGTexture;
class TWorldBase;

inline constexpr int32_t kMaxJoints = 49;

// Eight general 32-bit slots for subclasses, read as integers or singles.
struct TWorkSlots {
  uint32_t Raw[8] = {};
  int32_t Int(int i) const { return static_cast<int32_t>(Raw[i]); }
  float Float(int i) const { return std::bit_cast<float>(Raw[i]); }
  void SetInt(int i, int32_t v) { Raw[i] = static_cast<uint32_t>(v); }
  void SetFloat(int i, float v) { Raw[i] = std::bit_cast<uint32_t>(v); }
};

// Hit rectangle of a textured joint, in sprite-local pixels.
struct THitRect {
  int32_t X = 0, Y = 0, Width = 0, Height = 0;
};

class TOBJ {
 public:
  explicit TOBJ(TWorldBase& World);
  // Frees the joints and releases the handle. Runs only after every dead object of the
  // same removal step has had its Destroy, so it must not reach other objects.
  virtual ~TOBJ();
  TOBJ(const TOBJ&) = delete;
  TOBJ& operator=(const TOBJ&) = delete;

  // The nine operations, in slot order.
  virtual void Move();               // counts FrameCount; overrides call it first
  virtual void Hit(TOBJ& Other);     // called on both objects of a touching pair
  virtual void Kill();               // sets Dead; overrides with side effects must do nothing when already Dead
  virtual int32_t Draw();            // submits the sprite of every present joint; returns how many
  virtual void Defeat();             // AwardScore, then Kill
  virtual void ReceiveData(plat::MemoryStream& Stream);
  virtual int32_t DrawScene();       // 3D content; returns how many items
  virtual void ReleaseDeviceObjects();
  virtual void RestoreDeviceObjects();

  // The destructor behaviour: telling owners, killing dependants and the like. The removal
  // step calls it once for every dead object before any of them is freed, so other objects
  // it reaches (even dead ones) still exist. Overrides call the base last.
  virtual void Destroy();

  // Score award of a defeat: score, kill count, popups and the chain bonus.
  void AwardScore();
  // Direction <- normalise(Direction + (Dx, Dy)); the zero vector stays zero.
  void SteerDirection(float Dx, float Dy);

  // Joint building. A slot outside 0..48 is refused (the part is skipped).
  void AddJoint(int32_t Index, int32_t X, int32_t Y, int32_t Width, int32_t Height, uint16_t Priority, uint8_t Flag);
  void AddTexturedJoint(TDGCarad* Device, TDGTexture* Texture, bool Tint, int32_t OffsetX, int32_t OffsetY,
                        THitRect Hit, int32_t DepthStep, int32_t Width, int32_t Height, int32_t TextureX,
                        int32_t TextureY, int32_t Index);
  // Builds every part of the world's sprite-data list ListIndex into the next free slots,
  // links parts to their parents and, with Copy, adds a distortion copy of every part.
  void BuildJointsFromSprite(int32_t ListIndex, TDGTexture* Texture, bool Copy, int32_t BaseDepth);
  // Turns joint i by part i's angle of the motion row.
  void ApplyPose(int32_t Row);
  // Turns joint i one easing step toward part i's angle of the motion row.
  void AnimatePose(int32_t Row);

  ObjectHandle Handle() const { return handle_; }
  bool DestroyRan() const { return destroyRan_; }

  std::string Name;
  int32_t FrameCount = 0;
  int32_t Id = -1;
  ObjKind Kind = ObjKind::Player;
  TWorldBase& World;
  bool Dead = false;
  int32_t Damage = 0;
  int32_t LockCostAdjust = 0;
  int32_t Score = 0;
  int32_t LockSlot = 0;
  int32_t JointCount = 0;
  bool BonusCarrier = false;
  int32_t BonusValue = 0;
  TVec2 Direction;  // unit direction of steering objects, zero otherwise
  bool EraseImmune = false;
  int32_t MainJoint = 0;
  int32_t HitSerial = 0;
  std::array<std::unique_ptr<TJoint>, kMaxJoints> Joints;
  int32_t X = 0, Y = 0;
  int32_t HP = 0;
  int32_t LockReserve = 0;
  std::array<bool, kMaxJoints> Touched{};
  int32_t SortKey = 0;
  int32_t Multiplier = 1;
  TWorkSlots Work;
  int32_t MaxHP = 0;
  bool Destroyed = false;

 private:
  friend class TObjectStore;
  void RunDestroy();

  ObjectHandle handle_;
  bool destroyRan_ = false;
};

// Joint-against-joint overlap of two objects; sets both objects' Touched flags. A dead B
// never collides; empty joint slots are skipped.
bool HitTest(TOBJ& A, TOBJ& B);
