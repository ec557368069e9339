/*
 * Carries out what every episode opening shares and moves its allied fighters. While an opening
 * runs as a demo and its end point has not run, Move scrolls the stage by hand, lays both black
 * bands and turns a fresh shot press into Skip, then hands the saved update count to the
 * subclass's Step. TOpeningFleet keeps handles to the fighters it spawns and resolves each one
 * when it is used, so a fighter that is gone is passed over. A fighter's handle, place and left
 * flag share one index.
 */
#include "stages/EpisodeOpening.h"

#include <algorithm>

#include "input/Inputs.h"
#include "objects/GameMath.h"
#include "objects/ObjectFactory.h"
#include "player/Friend.h"
#include "player/ShipBase.h"
#include "world/World.h"

namespace {

// The letterbox bands: opaque black over y 0..31 and 448..479, above the play, below the texts.
constexpr int32_t kBandDepth = 200;
constexpr int32_t kBandHeight = 32;

void AddBand(TOBJList& W, int32_t Top) {
  SpawnObject(W, "TBox", {0, Top, 640, Top + kBandHeight, 0, kBandDepth, 255});
}

}  // namespace

TEpisodeOpening::TEpisodeOpening(TOBJList& World, const char* N, int32_t Number, int32_t End, bool Demo,
                                 int32_t FixedSpeed)
    : TOBJ(World), DemoNumber(Number), EndAt(End), W(World) {
  Name = N;
  Kind = ObjKind::System;
  madeWhileReady_ = W.State == TPlayState::Ready;
  if (Demo) W.DemoRunning = true;
  W.AutoScroll = false;
  W.FixedScrollSpeed = FixedSpeed;
}

void TEpisodeOpening::Move() {
  // Taken before the base update, so Step gets the count as it stood before this update.
  const int32_t t = FrameCount;
  TOBJ::Move();
  if (W.DemoRunning && !ended_) {  // a later demo's flag is not its own
    W.ScrollPos = WrapAdd(W.ScrollPos, W.ScrollSpeed);
    AddBand(W, 0);
    AddBand(W, 480 - kBandHeight);
    // latch_ starts true, so the shot button has to be seen released at least once before a press
    // skips. A button that is held skips only once.
    if (!Inputs[0]) {
      latch_ = false;
    } else if (!latch_) {
      latch_ = true;
      InputLatch[0] = true;  // the press is used up
      Skip();
      // The update that skips runs no Step.
      return;
    }
  }
  Step(t);
}

void TEpisodeOpening::EndPoint(int32_t ScrollStart) {
  W.ScrollStart = ScrollStart;
  W.ScrollSpeed = 5;
  W.AutoScroll = true;
  ShipTo(320.0f, 240.0f);
  W.Transition = TTransition::Retry;
  ended_ = true;
}

TShipBase* TEpisodeOpening::Ship() const { return dynamic_cast<TShipBase*>(W.PlayerObject()); }

void TEpisodeOpening::PushShip(float DX, float DY) {
  TOBJ* ship = W.PlayerObject();
  // With no ship, or with a main joint index outside the joint array, nothing moves.
  if (!ship || ship->MainJoint < 0 || ship->MainJoint >= kMaxJoints) return;
  if (TJoint* body = ship->Joints[static_cast<size_t>(ship->MainJoint)].get()) body->MoveBy(DX, DY);
}

void TEpisodeOpening::ShipTo(float X, float Y) {
  if (TShipBase* s = Ship()) s->MoveBodyTo(X, Y);
}

void TEpisodeOpening::StopAllSounds() {
  if (W.Settings.SoundOn && W.Services.Sound) W.Services.Sound->StopAllSE();
}

void TEpisodeOpening::PlayTrack(int32_t Slot) {
  if (W.Settings.MusicOn && W.Services.Music) W.Services.Music->PlayTrack(Slot);
}

void TEpisodeOpening::FadeOutTrack(int32_t Slot) {
  if (W.Settings.MusicOn && W.Services.Music) W.Services.Music->FadeOutTrack(Slot, 0.5f, 0.0f);
}

// ---- TOpeningFleet ----

void TOpeningFleet::Place(const std::vector<TPlace>& Places, int32_t DX, int32_t Behaviour) {
  places_ = Places;
  fighters_.clear();
  left_.assign(Places.size(), false);
  for (const TPlace& p : Places) {
    TOBJ* o = SpawnObject(W, "TFriend", {p.X + DX, p.Y, p.Scale, Behaviour});
    // A failed spawn stores an empty handle, so fighter i stays matched to place i.
    fighters_.push_back(o ? o->Handle() : ObjectHandle{});
  }
}

void TOpeningFleet::StartBoosting() {
  for (size_t i = 0; i < fighters_.size(); ++i)
    if (TFriend* f = Fighter(i)) f->SetStartPose(true);
}

void TOpeningFleet::Push(float DX, float DY) {
  for (size_t i = 0; i < fighters_.size(); ++i)
    if (TFriend* f = Fighter(i)) f->Joints[0]->MoveBy(DX, DY);
}

TFriend* TOpeningFleet::Fighter(size_t I) const {
  // Null for an index past the end, or for a handle that no longer resolves to a live TFriend.
  return I < fighters_.size() ? dynamic_cast<TFriend*>(W.ResolveLive(fighters_[I])) : nullptr;
}

void TOpeningFleet::Reset() {
  for (size_t i = 0; i < fighters_.size(); ++i) {
    TFriend* f = Fighter(i);
    // Fighters that have left keep flying. Only those still in formation go back: the joint moves
    // by the gap so the figure follows, then X and Y are set.
    if (!f || left_[i]) continue;
    f->Joints[0]->MoveBy(static_cast<float>(places_[i].X) - f->BodyX(), static_cast<float>(places_[i].Y) - f->BodyY());
    f->X = places_[i].X;
    f->Y = places_[i].Y;
  }
}

void TOpeningFleet::Leave(size_t I) {
  // left_ is set even when the fighter is already gone, so a second call does nothing.
  if (I >= fighters_.size() || left_[I]) return;
  left_[I] = true;
  if (TFriend* f = Fighter(I)) f->Trigger(1);
}

void TOpeningFleet::LeaveInTurn(int32_t UpdatesSinceStart) {
  for (size_t i = 0; i < fighters_.size(); ++i) {
    if (left_[i]) continue;
    const TFriend* f = Fighter(i);
    if (!f) continue;
    // A fighter at X 640 is due at once, at X 320 after 40 updates and at X 0 after 80. An X
    // beyond 640 gives a negative due, so that fighter leaves at once.
    const int32_t due = RoundNearest((1.0L - static_cast<long double>(f->X) / 640.0L) * 80.0L);
    if (UpdatesSinceStart >= due) Leave(i);
  }
}

void TOpeningFleet::RemoveAll(bool Explode) {
  for (size_t i = 0; i < fighters_.size(); ++i) {
    TFriend* f = Fighter(i);
    if (!f) continue;
    if (Explode) SpawnObject(W, "TExpSmall", {f->X, f->Y, 0});
    f->TOBJ::Kill();  // gone without the large explosion a shot-down ally makes
  }
  fighters_.clear();
  left_.clear();
}
