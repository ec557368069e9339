/*
 * Ends the game once the last episode is cleared. It marks play finished and spawns the screen box
 * with 9. It fades music tracks 1 and 2 over half a second, then asks for the ending after
 * kUpdates updates.
 */
#include "frontend/EndingStarter.h"

#include "flow/ScreenParts.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"

VL_REGISTER_OBJECT(TEndingStarter);

TEndingStarter::TEndingStarter(TOBJList& World) : TOBJ(World), W(World) {
  Name = "TEndingStarter";
  Kind = ObjKind::Misc;
  W.State = TPlayState::Finished;
  SpawnObject(W, "TBoxContrl", {9});
  if (MusicActive(W))
    for (int32_t slot : {1, 2}) W.Services.Music->FadeOutTrack(slot, 0.5f, 0.0f);
}

void TEndingStarter::Move() {
  TOBJ::Move();
  if (FrameCount < kUpdates) return;
  W.Transition = TTransition::Ending;
  Kill();
}
