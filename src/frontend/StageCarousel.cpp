/*
 * Builds the stage carousel's cells on this object: the column, the selection frame, the band,
 * four arrows, the icon strip laid out twice, and up to two medals riding on the Sequence icons.
 * Each entry's title and subtitle is a separate sentence object, held by handle. Next and Previous
 * shift every icon's glide target by one pitch and wrap the chosen item. Move glides the icons,
 * carries any icon that runs off one end round to the other, and fades in the chosen texts. Kill
 * also kills those sentence objects.
 */
#include "frontend/StageCarousel.h"

#include <algorithm>

#include "frontend/PracticeLocks.h"
#include "frontend/SelectSheetCells.h"
#include "gfx/Sprite.h"
#include "hud/HudSprites.h"
#include "hud/Sentence.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"

namespace {

constexpr const char* kSheet = "stageselect.bmp";
constexpr int32_t kColumnX = 96, kFrameY = 320;
constexpr int32_t kTitleX = 160, kTitleY = 292, kSubtitleY = 312, kOffScreenX = 640;
constexpr int32_t kIconDivisor = 8;
constexpr const char* kEpisodeTitles[5] = {"She's lost control", "In a lonely place", "Disorder", "Isolation",
                                           "Ceremony"};
constexpr const char* kDifficultyNames[3] = {"Easy", "Normal", "Hard"};

// Joint Slot: a Width x Height cell whose pivot is (PivotX, PivotY) from its top-left corner,
// the pivot standing on (X, Y).
TJoint& PivotCell(TOBJList& W, TOBJ& O, int32_t Slot, int32_t X, int32_t Y, int32_t Width, int32_t Height,
                  int32_t PivotX, int32_t PivotY, uint16_t Depth, uint8_t Blend, hudcells::SheetRect Rect) {
  // The cell's corner is put at (X - PivotX, Y - PivotY) so that the pivot lands on (X, Y); the
  // column's cell, with X 96 and pivot 60, starts at 36.
  TJoint& j = AddCell(W, O, Slot, X - PivotX, Y - PivotY, Width, Height, Depth, Blend, kSheet, Rect, true);
  j.Sprite().MovePivot(static_cast<float>(PivotX), static_cast<float>(PivotY));
  return j;
}

}  // namespace

std::string TStSelCursor::ItemTitle(int32_t Difficulty, int32_t Item) {
  // Difficulty 3 is the single-episode mode: item 2 there reads "Episode 3".
  if (Difficulty == 3) return "Episode " + std::to_string(Item + 1);
  return Item < 5 ? "Practice" : "Sequence";
}

std::string TStSelCursor::ItemSubtitle(int32_t Difficulty, int32_t Item) {
  if (Difficulty == 3) return Item >= 0 && Item < 5 ? kEpisodeTitles[Item] : "";
  if (Item < 5) return "Episode " + std::to_string(Item + 1);
  // The clamp keeps any other difficulty inside the three names.
  return std::string("Difficulty:") + kDifficultyNames[std::clamp(Difficulty, 0, 2)];
}

TStSelCursor::TStSelCursor(TOBJList& World, int32_t Difficulty) : TOBJ(World), W(World), difficulty_(Difficulty) {
  Name = "TStSelCursor";
  Kind = ObjKind::System;
  const bool episodes = Difficulty == 3;
  // Episode mode has five entries starting at the first; the other modes have six and start at
  // Sequence (item 5). With six entries there are 12 icons.
  const int32_t items = episodes ? 5 : 6;
  maxItem_ = items - 1;
  item_ = episodes ? 0 : 5;
  iconCount_ = 2 * items;

  TJoint& column = PivotCell(W, *this, kColumn, kColumnX, 0, 128, 480, 60, 0, 1010, 1, selectcells::kColumnStrip);
  column.Sprite().SetZoom(1.5f, 1.0f);
  TJoint& frame = PivotCell(W, *this, kFrame, kColumnX, kFrameY, 112, 96, 56, 48, 1001, 3, selectcells::kSelectionFrame);
  frame.Sprite().SetZoom(1.5f, 1.2f);
  TJoint& band = PivotCell(W, *this, kBand, 0, kFrameY, 528, 128, 0, 44, 1011, 1, selectcells::kBand);
  band.Sprite().SetZoom(1.2f, 1.0f);
  constexpr int32_t arrowAt[4][2] = {{616, 80}, {248, 80}, {232, 266}, {232, 374}};
  for (int32_t g = 0; g < 4; ++g) {
    TJoint& a = PivotCell(W, *this, kFirstArrow + g, arrowAt[g][0], arrowAt[g][1], 32, 32, 16, 16, 1000, 1,
                          selectcells::Arrow(g));
    SetAlpha(a.Sprite(), 160);
  }
  int32_t medals = 0;
  for (int32_t k = 0; k < iconCount_; ++k) {
    const int32_t item = k % items;
    // Practice entries use the episode rows 0..4, and Sequence uses row 5 + difficulty, so hard's
    // Sequence takes row 7.
    const int32_t row = episodes || item < 5 ? item : 5 + std::clamp(Difficulty, 0, 2);
    TJoint& icon = PivotCell(W, *this, IconSlot(k), kColumnX, 500 + kIconPitch * (k + 2), 80, 48, 37, 24, 1000, 1,
                             selectcells::Icon(row));
    icon.Sprite().SetZoom(1.5f, 1.3f);
    // Icon k glides to 80k - 80, so icon 5 comes to rest at 320, the frame's height. With six
    // entries that is Sequence; in episode mode it is the second copy of episode 1.
    icon.SetTarget(kColumnX, kIconPitch * k - kIconPitch, kIconDivisor);
    if (!episodes && item < 5 && PracticeLocked(W.Rankings, Difficulty, item)) SetRGB(icon.Sprite(), 32, 32, 32);
    // Only the first two Sequence icons get a medal, one per copy of the strip. Each medal's slot
    // follows the last icon slot, and as the icon's child it moves with the icon.
    if (!episodes && item == 5 && medals < 2) {
      const int32_t slot = IconSlot(iconCount_) + medals;
      TJoint& medal = PivotCell(W, *this, slot, kColumnX + 38, 500 + kIconPitch * (k + 2) + 16, 48, 48, 24, 24, 999, 1,
                                selectcells::kMedalBoth);
      icon.AddChild(&medal);
      medal.Sprite().Visible = false;
      medalSlots_[medals++] = slot;
    }
  }
  for (int32_t i = 0; i < items; ++i) {
    auto* title = SpawnIn<TSprSentence>(W, ItemTitle(Difficulty, i), kOffScreenX, kTitleY, -4, 4);
    auto* subtitle = SpawnIn<TSprSentence>(W, ItemSubtitle(Difficulty, i), kOffScreenX, kSubtitleY, -4, 4);
    titles_.push_back(title->Handle());
    subtitles_.push_back(subtitle->Handle());
  }
  PlaceTexts();
}

void TStSelCursor::PlaceTexts() {
  // Resetting the alpha here lets Move fade the newly chosen texts in from nothing.
  textAlpha_ = 0;
  for (size_t i = 0; i < titles_.size(); ++i) {
    const bool chosen = static_cast<int32_t>(i) == item_;
    for (auto* list : {&titles_, &subtitles_}) {
      auto* s = W.ResolveAs<TSprSentence>((*list)[i]);
      if (!s || !s->Joints[0]) continue;
      const float x = static_cast<float>(chosen ? kTitleX : kOffScreenX);
      const float y = static_cast<float>(list == &titles_ ? kTitleY : kSubtitleY);
      // The shift is the distance from the first joint's pivot to the target: the chosen entry
      // goes to x 160 and every other entry to 640.
      s->MoveBy(x - s->Joints[0]->Sprite().PivotX, y - s->Joints[0]->Sprite().PivotY);
      s->SetAlpha(0);
    }
  }
}

void TStSelCursor::Next() {
  for (int32_t k = 0; k < iconCount_; ++k) Joints[static_cast<size_t>(IconSlot(k))]->MoveTarget(0, -kIconPitch);
  // Stepping past the last entry wraps round, so with six entries 5 goes to 0.
  item_ = item_ >= maxItem_ ? 0 : item_ + 1;
  PlaceTexts();
}

void TStSelCursor::Previous() {
  for (int32_t k = 0; k < iconCount_; ++k) Joints[static_cast<size_t>(IconSlot(k))]->MoveTarget(0, kIconPitch);
  item_ = item_ <= 0 ? maxItem_ : item_ - 1;
  PlaceTexts();
}

void TStSelCursor::ShowMedals(bool On) {
  for (int32_t slot : medalSlots_)
    if (slot >= 0) Joints[static_cast<size_t>(slot)]->Sprite().Visible = On;
}

float TStSelCursor::IconY(int32_t K) const { return Joints[static_cast<size_t>(IconSlot(K))]->Sprite().PivotY; }
int32_t TStSelCursor::IconTargetY(int32_t K) const { return Joints[static_cast<size_t>(IconSlot(K))]->TargetY; }

void TStSelCursor::Move() {
  TOBJ::Move();
  // With six entries the bounds are 800 and -400 and the ring is 80 x 12 = 960. Position and
  // target move together, so a glide already under way goes on unbroken.
  const float top = static_cast<float>(maxItem_ * 160), bottom = static_cast<float>(maxItem_ * -80);
  const int32_t ring = kIconPitch * iconCount_;
  for (int32_t k = 0; k < iconCount_; ++k) {
    TJoint& icon = *Joints[static_cast<size_t>(IconSlot(k))];
    icon.Approach();
    // The two strips make one ring: an icon that runs off one end comes round at the other.
    if (icon.Sprite().PivotY > top) {
      icon.MoveBy(0, static_cast<float>(-ring));
      icon.MoveTarget(0, -ring);
    } else if (icon.Sprite().PivotY < bottom) {
      icon.MoveBy(0, static_cast<float>(ring));
      icon.MoveTarget(0, ring);
    }
  }
  if (textAlpha_ < 255) {
    // The fade rises by 8 per update and reaches 255 after 32 updates.
    textAlpha_ = std::min(255, textAlpha_ + 8);
    for (auto* list : {&titles_, &subtitles_})
      if (auto* s = W.ResolveAs<TSprSentence>((*list)[static_cast<size_t>(item_)]))
        s->SetAlpha(static_cast<uint8_t>(textAlpha_));
  }
}

void TStSelCursor::Kill() {
  // The guard keeps a second Kill from running again on the sentences.
  if (Dead) return;
  TOBJ::Kill();
  for (auto* list : {&titles_, &subtitles_})
    for (ObjectHandle h : *list)
      if (TOBJ* s = W.ResolveLive(h)) s->Kill();
}
