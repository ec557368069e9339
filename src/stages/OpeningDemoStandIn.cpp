/*
 * Sets the world up as an opening demo does. On its first update it carries out the end point
 * (retry position, scroll 5, ship centred, retry transition) and kills itself.
 */
#include "stages/OpeningDemoStandIn.h"

#include "world/PlayerShip.h"
#include "world/World.h"

namespace standin {

TStartingDemo::TStartingDemo(TOBJList& World, const char* N, int32_t ScrollStart, bool Demo, bool Music)
    : TQuiet(World, N, ObjKind::System), scrollStart_(ScrollStart) {
  if (Demo) W.DemoRunning = true;
  W.AutoScroll = false;
  W.FixedScrollSpeed = 5;
  if (Music && W.Settings.MusicOn && W.Services.Music) W.Services.Music->PlayTrack(0);
}

void TStartingDemo::Move() {
  TOBJ::Move();
  // If it is killed before it ever moves, it changes nothing.
  if (Dead) return;
  W.ScrollStart = scrollStart_;
  W.ScrollSpeed = 5;
  W.AutoScroll = true;
  if (auto* ship = W.ResolveAs<IPlayerShip>(W.Player)) ship->MoveBodyTo(320.0f, 240.0f);
  W.Transition = TTransition::Retry;
  Kill();
}

}  // namespace standin
