/*
 * Runs the weapon and stage select. The constructor spawns two portraits, two name plates on
 * joints 0 and 1, and the stage carousel. Move redraws the bands and heading each update, glides
 * the plates and reads input until Confirm stores ConfirmFrame; after that it only waits
 * kStartDelay updates and then starts the next stage. StageCursor is shared with the backdrop
 * through SetEpisode and with the practice locks through EntryLocked.
 */
#include "frontend/WeaponSelect.h"

#include "effects/Portraits.h"
#include "flow/ScreenParts.h"
#include "frontend/PracticeLocks.h"
#include "frontend/SelectSheetCells.h"
#include "frontend/StageCarousel.h"
#include "frontend/StageSelectBackdrop.h"
#include "gfx/Sprite.h"
#include "hud/HudSprites.h"
#include "input/Inputs.h"
#include "objects/ObjectFactory.h"
#include "objects/SoundEffects.h"
#include "world/World.h"

VL_REGISTER_OBJECT(TWeaponSelect);

namespace {
constexpr const char* kPlateSheets[2] = {"BShot_rifle.bmp", "BShot_blade.bmp"};
constexpr int32_t kPlateY = 56, kPlateShownX = 256, kPlateAwayX = 640, kPlateDivisor = 5;
constexpr int32_t kChosenPortraitX = 160;
constexpr int32_t kEyeLightY[2] = {374, 450};
}  // namespace

TWeaponSelect::TWeaponSelect(TOBJList& World) : TOBJ(World), W(World) {
  Name = "TWeaponSelect";
  Kind = ObjKind::System;
  W.State = TPlayState::NoGame;
  // On difficulty 3 the cursor starts at 0, and MaxStage 4 leaves out entry 5, so only entries
  // 0..4 can be reached.
  if (W.Difficulty == 3) {
    StageCursor = 0;
    MaxStage = 4;
  }
  for (int32_t i = 0; i < 2; ++i) {
    if (TOBJ* p = SpawnObject(W, "TBustShot", {i})) portraits_[i] = p->Handle();
    // Plates start at x 640, and ShowWeapon below brings the chosen one in.
    TJoint& plate = AddCell(W, *this, i, kPlateAwayX, kPlateY, 384, 80, 200, 1, kPlateSheets[i], selectcells::kNamePlate);
    plate.SetTarget(kPlateAwayX, kPlateY, kPlateDivisor);
  }
  carousel_ = SpawnIn<TStSelCursor>(W, W.Difficulty)->Handle();
  if (auto* backdrop = W.ResolveAs<TStageSelectScreenMng>(W.StageSelect)) backdrop->SetEpisode(StageCursor);
  ShowWeapon(0);
  InputLatch[kDecideInput] = true;  // the press that opened the screen does not confirm it
}

bool TWeaponSelect::EntryLocked(int32_t Entry) const { return PracticeLocked(W.Rankings, W.Difficulty, Entry); }

void TWeaponSelect::ShowWeapon(int32_t Which) {
  Weapon = Which;
  for (int32_t i = 0; i < 2; ++i) {
    if (auto* p = W.ResolveAs<TBustShot>(portraits_[i])) p->Show(i == Which);
    Joints[static_cast<size_t>(i)]->SetTarget(i == Which ? kPlateShownX : kPlateAwayX, kPlateY, kPlateDivisor);
  }
  // Medals show only for difficulties other than 3 that lie within kSequenceDifficulties, since
  // the difficulty and weapon index StageClearFlags.
  if (W.Difficulty != 3 && W.Difficulty >= 0 && W.Difficulty < kSequenceDifficulties)
    if (auto* c = W.ResolveAs<TStSelCursor>(carousel_)) c->ShowMedals(W.Rankings.StageClearFlags[W.Difficulty][Which]);
}

void TWeaponSelect::GlidePlates() {
  for (int32_t i = 0; i < 2; ++i) Joints[static_cast<size_t>(i)]->Approach();
}

void TWeaponSelect::MoveStage(int32_t Direction) {
  auto* carousel = W.ResolveAs<TStSelCursor>(carousel_);
  // Steps over locked entries; the carousel turns with every step. Entry 0 and the last are
  // never locked, so this ends.
  do {
    // Wraps: with MaxStage 5, +1 from 5 gives 0 and -1 from 0 gives 5.
    StageCursor = Direction > 0 ? (StageCursor >= MaxStage ? 0 : StageCursor + 1)
                                : (StageCursor <= 0 ? MaxStage : StageCursor - 1);
    if (carousel) {
      if (Direction > 0)
        carousel->Next();
      else
        carousel->Previous();
    }
  } while (EntryLocked(StageCursor));
  if (auto* backdrop = W.ResolveAs<TStageSelectScreenMng>(W.StageSelect)) backdrop->SetEpisode(StageCursor);
  W.PlaySoundEffect(sound::kSelect, 0, 100);
}

void TWeaponSelect::Confirm() {
  ConfirmFrame = FrameCount;
  // Weapon 1, the blade, sets the variant flag.
  W.ShipVariant = Weapon == 1;
  SpawnObject(W, "TBoxContrl", {5});
  if (auto* p = W.ResolveAs<TBustShot>(portraits_[Weapon])) p->SetShownX(kChosenPortraitX);
  for (int32_t i = 0; i < 2; ++i)
    Joints[static_cast<size_t>(i)]->SetTarget(i == Weapon ? kPlateShownX : kPlateAwayX, kPlateY, kPlateDivisor);
  SpawnObject(W, "TEyeLight", {162, kEyeLightY[Weapon], 1.0f});
  W.PlaySoundEffect(sound::kBoot, 0, 100);
  // Practice is any entry below 5 outside difficulty 3; on difficulty 3 it is never set.
  W.Practice = W.Difficulty != 3 && StageCursor < 5;
}

void TWeaponSelect::Move() {
  TOBJ::Move();
  AddScreenBox(W, 0, 0, 640, 31, 0, kBandDepth, 255);
  AddScreenBox(W, 0, 448, 640, 480, 0, kBandDepth, 255);
  W.SpawnText("select your weapon", 320, 0, 0, 4);
  GlidePlates();
  // Once confirmed, input is ignored; with kStartDelay 120, a confirmation at frame 300 starts the
  // game at frame 420.
  if (ConfirmFrame >= 0) {
    if (FrameCount - ConfirmFrame >= kStartDelay) {
      W.Transition = TTransition::NextStage;
      Kill();
    }
    return;
  }
  if (!W.WindowActive()) return;
  if (const int32_t move = horizontal_.Step(W.Pad ? W.Pad->AxisX : 0)) {
    // Any nonzero horizontal step flips the weapon, 0 to 1 or 1 to 0, whatever its sign.
    ShowWeapon(Weapon ^ 1);
    W.PlaySoundEffect(sound::kSelect, 0, 100);
  }
  if (const int32_t move = vertical_.Step(W.Pad ? W.Pad->AxisY : 0)) MoveStage(move);
  if (TakeDecide()) {
    // A decide on a locked entry is taken but does nothing.
    if (!EntryLocked(StageCursor)) Confirm();
    return;
  }
  if (TakeCancel()) {
    W.Transition = TTransition::Difficulty;
    Kill();
  }
}

void TWeaponSelect::Kill() {
  // Also kills the portraits and carousel it spawned; the Dead guard keeps this to a single run.
  if (Dead) return;
  TOBJ::Kill();
  for (ObjectHandle h : portraits_)
    if (TOBJ* p = W.ResolveLive(h)) p->Kill();
  if (TOBJ* c = W.ResolveLive(carousel_)) c->Kill();
}
