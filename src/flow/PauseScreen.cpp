/*
 * The pause menu draws its bands, titles and three items on every update. After four updates, and
 * only while the window is active, it reads input: button 0 picks the item under the cursor,
 * button 3 picks continue, and the vertical axis moves the cursor with hold-to-repeat. Choosing
 * kills the menu first and then closes the blur or sets the world's transition. Destroy removes
 * the glass bar and gives the music back.
 */
#include "flow/PauseScreen.h"

#include "flow/Blur.h"
#include "input/Inputs.h"
#include "objects/ObjectFactory.h"
#include "objects/SoundEffects.h"
#include "flow/ScreenParts.h"
#include "world/World.h"

VL_REGISTER_OBJECT(TPause2);

namespace {

// With the 160-pixel bar this is 320 - 80 - 16 = 224.
constexpr int32_t kBarLeft = 320 - TPause2::kBarWidth / 2 - 16;
constexpr int32_t kChooseSound = sound::kDecide;
constexpr int32_t kCursorSound = sound::kSelect;

}  // namespace

TPause2::TPause2(TOBJList& W) : TOBJ(W), W(W) {
  Name = "TPause2";
  Kind = ObjKind::System;
  Blur = AddScreenObject<TBlur>(W)->Handle();
  if (TOBJ* bar = SpawnObject(W, "TGlassCursor", {kBarLeft, kItemY[0], kBarWidth})) GlassCursor = bar->Handle();
  MuteMusicIfOn(W, true);  // the music is silent while the menu is open and goes on where it was
}

void TPause2::Destroy() {
  if (TOBJ* bar = W.ResolveLive(GlassCursor)) bar->Kill();
  MuteMusicIfOn(W, false);
  TOBJ::Destroy();
}

void TPause2::Move() {
  TOBJ::Move();
  DrawScreen();
  if (FrameCount > kInputDelay && W.WindowActive()) HandleInput();
}

void TPause2::DrawScreen() {
  AddScreenBands(W);
  AddPauseTitles(W);
  const char* last = W.ReplayPlaying ? "returen" : "title";
  const char* items[kItemCount] = {"continue", "restart", last};
  for (int32_t i = 0; i < kItemCount; ++i) W.SpawnText(items[i], 320, kItemY[i], 2, 0);
}

void TPause2::HandleInput() {
  ClearReleasedLatches(0, 7);
  if (TakeNewPress(0)) {
    Choose(Cursor);
    return;
  }
  if (TakeNewPress(3)) {
    Choose(0);
    return;
  }
  MoveCursor(W.Pad->AxisY);
}

void TPause2::MoveCursor(int32_t Axis) {
  if (Axis == 0) {
    HoldCount = 0;
    return;
  }
  ++HoldCount;
  // A held axis steps on its first update, then after 30 held updates on every fifth one:
  // HoldCount 1, 35, 40, 45 and so on.
  const bool step = HoldCount == 1 || (HoldCount > kRepeatDelay && (HoldCount - kRepeatDelay) % kRepeatEvery == 0);
  if (!step) return;
  // Adding kItemCount - 1 steps up with wrap-around: from item 0 it gives (0 + 2) % 3 = 2.
  Cursor = (Cursor + (Axis > 0 ? 1 : kItemCount - 1)) % kItemCount;
  W.PlaySoundEffect(kCursorSound, 0, 100);
  PlaceGlassCursor();
}

void TPause2::PlaceGlassCursor() {
  TOBJ* bar = W.ResolveLive(GlassCursor);
  if (!bar || !bar->Joints[0]) return;
  bar->Joints[0]->MoveTo(static_cast<float>(kBarLeft), static_cast<float>(kItemY[Cursor]));
  bar->X = kBarLeft;
  bar->Y = kItemY[Cursor];
}

void TPause2::Choose(int32_t Item) {
  W.PlaySoundEffect(kChooseSound, 1, 100);
  Kill();
  switch (Item) {
    case 0: Continue(); break;
    case 1: Restart(); break;
    default: LeaveToMenu(); break;
  }
}

void TPause2::Continue() {
  // Play resumes when the blur has faded out. Should the blur be gone, resume at once
  // rather than stay paused with no menu.
  if (TBlur* blur = dynamic_cast<TBlur*>(W.ResolveLive(Blur)))
    blur->Close();
  else
    W.Transition = TTransition::Resume;
}

void TPause2::Restart() {
  // The recorded replay is cleared only while playing, not while watching one.
  if (!W.ReplayPlaying) {
    W.Replay.ClearAll();
    W.Replay.ClearStageValues();
    W.ReplayPlaying = false;
  }
  // Difficulty 3 and the demo restart the stage alone; any other game restarts the Sequence and
  // stops the music.
  if (W.Difficulty == 3 || W.DemoRunning) {
    W.Transition = TTransition::RestartStage;
  } else {
    W.Transition = TTransition::RestartSequence;
    StopMusicIfOn(W);
  }
}

void TPause2::LeaveToMenu() {
  W.Transition = W.ReplayPlaying ? TTransition::ReplayList : TTransition::Title;
  StopMusicIfOn(W);
}
