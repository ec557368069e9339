#pragma once
// TLocalRanking: the local rankings of the Sequence games, one page per difficulty ("easy",
// "normal", and "hard" once Normal has been cleared) and order (by score, by time). Up and
// down change the difficulty, left and right the order; any button returns to the title.
#include <cstdint>
#include <memory>
#include <string>

#include "files/Rankings.h"
#include "frontend/FrontInput.h"
#include "objects/Handle.h"
#include "objects/Object.h"

class TOBJList;
class TCursorList;

class TLocalRanking final : public TOBJ {
 public:
  static constexpr int32_t kEasy = 5, kNormal = 6, kHard = 7;
  static constexpr int32_t kByScore = 0, kByTime = 1;

  explicit TLocalRanking(TOBJList& World);
  ~TLocalRanking() override;
  void Move() override;
  void Destroy() override;

  // The rows the page of a category and order shows.
  int32_t RowsShown(int32_t Category, int32_t Order) const;
  // The texts of row K of the current page: rank, name, score or time, date.
  struct TRowText {
    std::string Rank, Name, Value, Date;
  };
  TRowText RowText(int32_t K) const;

  int32_t Category = kEasy;
  int32_t HighestCategory = kNormal;
  int32_t Order = kByScore;
  int32_t Counts[3][2] = {};

 private:
  void ShowPage();
  void ShowArrows();
  const TRankTable& Table() const;

  TOBJList& W;
  std::unique_ptr<TCursorList> texts_;
  ObjectHandle leftArrow_, rightArrow_;
  front::TPressAxis vertical_, horizontal_;
};
