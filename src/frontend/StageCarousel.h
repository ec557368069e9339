#pragma once
// TStSelCursor, the stage carousel of the weapon select: a column of episode icons that
// turns as an endless ring (the strip is built twice), with the chosen entry's title and
// subtitle beside the selection frame. On easy, normal and hard the entries are the five
// practice episodes and the Sequence game; in the old single-episode mode, the five episodes.
#include <cstdint>
#include <string>
#include <vector>

#include "objects/Object.h"

class TOBJList;
struct TRankings;

class TStSelCursor final : public TOBJ {
 public:
  TStSelCursor(TOBJList& World, int32_t Difficulty);
  void Move() override;
  void Kill() override;

  void Next();
  void Previous();
  int32_t Item() const { return item_; }
  int32_t MaxItem() const { return maxItem_; }
  int32_t IconCount() const { return iconCount_; }
  // The two medals of the Sequence icons.
  void ShowMedals(bool On);
  // Icon k's place and glide target (for checks).
  float IconY(int32_t K) const;
  int32_t IconTargetY(int32_t K) const;

  // The title and subtitle of entry Item.
  static std::string ItemTitle(int32_t Difficulty, int32_t Item);
  static std::string ItemSubtitle(int32_t Difficulty, int32_t Item);

  static constexpr int32_t kIconPitch = 80;

 private:
  void PlaceTexts();
  int32_t IconSlot(int32_t K) const { return kFirstIcon + K; }
  static constexpr int32_t kColumn = 0, kFrame = 1, kBand = 2, kFirstArrow = 3, kFirstIcon = 7;
  TOBJList& W;
  int32_t difficulty_;
  int32_t item_, maxItem_, iconCount_;
  int32_t textAlpha_ = 0;
  int32_t medalSlots_[2] = {-1, -1};
  std::vector<ObjectHandle> titles_, subtitles_;
};
