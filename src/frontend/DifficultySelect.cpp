/*
 * Runs the difficulty menu. The constructor builds the captions, a glass cursor with one stop per
 * offered difficulty, and a fading medal for each difficulty already cleared. Move fades the
 * medals in, steps the cursor and acts on decide or cancel. Decide stores the cursor's index as
 * the world's difficulty and spawns the next screens. The cursor is a separate world object
 * reached through a handle, so Destroy has to kill it.
 */
#include "frontend/DifficultySelect.h"

#include <algorithm>

#include "effects/GlassCursor.h"
#include "flow/ScreenParts.h"
#include "frontend/SelectSheetCells.h"
#include "gfx/Sprite.h"
#include "hud/HudSprites.h"
#include "hud/MenuItems.h"
#include "objects/ObjectFactory.h"
#include "objects/SoundEffects.h"
#include "world/World.h"

VL_REGISTER_OBJECT(TDifficultySelect);

// Row 1 of the clear flags is normal; a clear with either ship opens hard.
bool TDifficultySelect::HardOpen(const TRankings& R) { return R.StageClearFlags[1][0] || R.StageClearFlags[1][1]; }

TDifficultySelect::TDifficultySelect(TOBJList& World) : TOBJ(World), W(World) {
  Name = "TDifficultySelect";
  Kind = ObjKind::System;
  W.State = TPlayState::NoGame;
  hard_ = HardOpen(W.Rankings);
  texts_ = std::make_unique<TCursorList>(W, -640, 0);
  texts_->AddItem("select difficulty", 0, 120, 1, 640, 0, 1, 0, 1);
  texts_->AddItem("", 32, 152, 1, 576, 1, 0, 3, 1);
  texts_->AddItem("easy", 160, 192, 16, 288, 3, 0, 2, 1);
  texts_->AddItem("normal", 160, 240, 16, 288, 2, 0, 2, 1);
  if (hard_) texts_->AddItem("hard", 160, 288, 16, 288, 2, 0, 2, 1);
  auto* cursor = SpawnIn<TGlassCursor>(W, 160, 240, 288);
  // The stops are 48 pixels apart from y 192, so they line up with the easy, normal and hard
  // caption rows.
  for (int32_t i = 0; i < ChoiceCount(); ++i) cursor->AddPosition(160, 192 + 48 * i);
  cursor->SetIndex(1, false);
  cursor_ = cursor->Handle();
  // A medal beside each difficulty cleared with at least one ship.
  for (int32_t d = 0; d < kSequenceDifficulties; ++d) {
    const bool rifle = W.Rankings.StageClearFlags[d][0], blade = W.Rankings.StageClearFlags[d][1];
    if (!rifle && !blade) continue;
    const hudcells::SheetRect r = rifle && blade ? selectcells::kMedalBoth
                                  : rifle        ? selectcells::kMedalRifle
                                                 : selectcells::kMedalBlade;
    // The top-left corner is set back by half the 48-pixel cell, so that once the pivot moves to
    // the centre, medal d is centred on (444, 208 + 48 × d).
    TJoint& j = AddCell(W, *this, medals_, 444 - 24, 208 + 48 * d - 24, 48, 48, 99, 1, "stageselect.bmp", r, true);
    j.Sprite().MovePivot(24, 24);
    SetAlpha(j.Sprite(), 0);
    ++medals_;
  }
}

TDifficultySelect::~TDifficultySelect() = default;

void TDifficultySelect::Destroy() {
  texts_.reset();
  if (TOBJ* c = W.ResolveLive(cursor_)) c->Kill();
  TOBJ::Destroy();
}

int32_t TDifficultySelect::Choice() const {
  const auto* c = W.ResolveAs<TGlassCursor>(cursor_);
  return c ? c->Index() : 1;
}

void TDifficultySelect::Move() {
  TOBJ::Move();
  AddScreenBands(W);
  for (int32_t i = 0; i < medals_; ++i) {
    // This loop takes joints 0..medals_-1 to be the medal cells made in the constructor. Each
    // starts at alpha 0 and gains 8 per update, so it is fully opaque (255) after 32 updates.
    TSpriteEX& s = Joints[static_cast<size_t>(i)]->Sprite();
    SetAlpha(s, static_cast<uint8_t>(std::min(255, s.GetColorComponent(0) + 8)));
  }
  // No input is read for the first 30 updates, which keeps a press from the previous screen from
  // choosing at once.
  if (FrameCount <= kInputDelay || !W.WindowActive()) return;
  if (const int32_t move = vertical_.Step(W.Pad ? W.Pad->AxisY : 0)) {
    if (auto* c = W.ResolveAs<TGlassCursor>(cursor_)) c->Step(move);
    W.PlaySoundEffect(sound::kSelect, 0, 100);
  }
  if (TakeDecide()) {
    // The difficulty is the cursor's index: 0 easy, 1 normal, 2 hard. Choice answers 1 if the
    // cursor object is gone.
    W.Difficulty = Choice();
    SpawnObject(W, "TBoxContrl", {7});
    SpawnObject(W, "TWeaponSelect");
    W.PlaySoundEffect(sound::kDecide, 1, 100);
    Kill();
    // The return keeps a cancel in the same update from also acting after the decide.
    return;
  }
  if (TakeCancel()) {
    W.Transition = TTransition::Title;
    Kill();
  }
}
