#pragma once
// What the five episode openings share, and the allied fighters they fly with.
//
// An opening is a short scripted scene before the ready countdown: while it runs as a demo
// the stage scrolls on by itself, black bands cover the top and bottom of the screen and a
// new press of the shot button skips it. Its end point puts play back on its tracks (the
// retry position, normal scrolling that follows the ship's boost, the ship in the centre) and
// asks for the ready countdown (transition 8); some openings go on a while after that, so
// that their fighters can fly off as play begins.
#include <cstdint>
#include <vector>

#include "objects/Handle.h"
#include "objects/Object.h"

class TOBJList;
class TShipBase;
class TFriend;

class TEpisodeOpening : public TOBJ {
 public:
  void Move() override;
  // What a new press of the shot button does while the opening runs as a demo.
  virtual void Skip() = 0;
  // The end point has run: the ready countdown has been asked for.
  bool Ended() const { return ended_; }

  // Which episode's opening this is (1..5).
  const int32_t DemoNumber;
  // The update of the timeline that holds the end point.
  const int32_t EndAt;

 protected:
  // Demo: the opening runs as a demo (DemoRunning: no spawning, no timer, no replay). The
  // scroll stops following the ship and runs at FixedSpeed until the end point.
  TEpisodeOpening(TOBJList& World, const char* Name, int32_t DemoNumber, int32_t EndAt, bool Demo, int32_t FixedSpeed);

  // The timeline at update T (T counts the updates run before this one).
  virtual void Step(int32_t T) = 0;
  // The shared part of the end point: the retry position, scroll speed 5 following the boost
  // again, the ship in the centre and the ready countdown.
  void EndPoint(int32_t ScrollStart);
  // Straight to the end point: the next update runs it (a restart makes its opening this way).
  void JumpToEnd() { FrameCount = EndAt; }
  // Made by a restart, while the ready countdown is the state.
  bool MadeWhileReady() const { return madeWhileReady_; }

  TShipBase* Ship() const;
  // Moves the ship's body (and the figure with it) without keeping it inside the screen.
  void PushShip(float DX, float DY);
  void ShipTo(float X, float Y);
  void StopAllSounds();
  void PlayTrack(int32_t Slot);
  void FadeOutTrack(int32_t Slot);

  TOBJList& W;

 private:
  bool latch_ = true;  // a shot button held when the opening starts does not skip it
  bool ended_ = false;
  bool madeWhileReady_ = false;
};

// The allied fighters of an opening, in formation order, each a TFriend.
class TOpeningFleet {
 public:
  struct TPlace {
    int32_t X, Y;
    float Scale;
  };
  explicit TOpeningFleet(TOBJList& World) : W(World) {}

  // Makes one fighter per place, shifted by (DX, 0), flying the ally's Behaviour (6: it keeps
  // its place while the stage scrolls at normal speed and dashes off when sent; 0: it hangs in
  // the air, the nearer (the larger) the steadier).
  void Place(const std::vector<TPlace>& Places, int32_t DX = 0, int32_t Behaviour = 6);
  // Every fighter still there takes the boosting start pose: engines burning, the body shaking
  // as the ship's does while it boosts.
  void StartBoosting();
  // Moves every fighter still there by (DX, DY).
  void Push(float DX, float DY);
  bool Placed() const { return !fighters_.empty(); }
  // Every fighter still there back on its place.
  void Reset();
  // Fighter I (in formation order) dashes off.
  void Leave(size_t I);
  // Fighters that have not left go, each once the updates since the start of the departure
  // reach (1 - its X / 640) x 80: the rightmost first.
  void LeaveInTurn(int32_t UpdatesSinceStart);
  // Every fighter still there vanishes, or bursts with a small explosion.
  void RemoveAll(bool Explode);
  size_t Count() const { return fighters_.size(); }
  TFriend* Fighter(size_t I) const;

 private:
  TOBJList& W;
  std::vector<ObjectHandle> fighters_;
  std::vector<TPlace> places_;
  std::vector<bool> left_;
};
