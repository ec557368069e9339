/*
 * Shows the local ranking tables one page at a time. The constructor caches each table's entry
 * count and builds the first page. Move turns the order with left and right, cycles the difficulty
 * with up and down, and rebuilds the page on any change. Category values 5..7 map to table index
 * 0..2 throughout.
 */
#include "frontend/LocalRanking.h"

#include <algorithm>
#include <string>

#include "files/Rankings.h"
#include "flow/ScreenParts.h"
#include "hud/MenuItems.h"
#include "hud/Sentence.h"
#include "objects/GameText.h"
#include "objects/ObjectFactory.h"
#include "objects/TextFormat.h"
#include "world/World.h"

VL_REGISTER_OBJECT(TLocalRanking);

namespace {

constexpr int32_t kRowX = 16, kRowWidth = 576, kFirstRowY = 56, kRowStep = 40;
constexpr int32_t kArrowY = 240, kLeftArrowX = 8, kRightArrowX = 632;
constexpr int32_t kArrowRight = 0, kArrowLeft = 2048;
constexpr const char* kCategoryCaptions[3] = {"Sequence : easy", "Sequence : normal", "Sequence : hard"};

// A caption in font 4 centred in the 320-pixel box starting at BoxX.
void AddCentredCaption(TCursorList& list, const std::string& text, int32_t BoxX, int32_t Y) {
  // The x is the box's start plus half the unused width, less one advance. For example, with an
  // advance of 16, a 15-character caption is 240 wide, giving BoxX + 40 − 16.
  const int32_t advance = TSprSentence::Advance(4);
  const int32_t width = advance * static_cast<int32_t>(text.size());
  list.AddItem(text, BoxX + (320 - width) / 2 - advance, Y, 0, 16, 0, 4, 0, 0);
}

}  // namespace

TLocalRanking::TLocalRanking(TOBJList& World) : TOBJ(World), W(World) {
  Name = "TLocalRanking";
  Kind = ObjKind::System;
  W.State = TPlayState::NoGame;
  const bool normalCleared = W.Rankings.StageClearFlags[1][0] || W.Rankings.StageClearFlags[1][1];
  // Hard joins the cycle only once normal (row 1) is cleared with either ship.
  HighestCategory = normalCleared ? kHard : kNormal;
  for (int32_t d = 0; d < 3; ++d) {
    // The counts are taken once here, so a page shows the tables as they stood when the screen
    // opened.
    Counts[d][kByScore] = CountRankEntries(W.Rankings.ByScore[d], false);
    Counts[d][kByTime] = CountRankEntries(W.Rankings.ByTime[d], true);
  }
  // Latching the held buttons and priming both axes keeps a button or direction held from the
  // previous screen from acting here.
  front::LatchHeld();
  vertical_.Hold(front::AxisY(W));
  horizontal_.Hold(front::AxisX(W));
  ShowPage();
}

TLocalRanking::~TLocalRanking() = default;

void TLocalRanking::Destroy() {
  texts_.reset();
  for (ObjectHandle h : {leftArrow_, rightArrow_})
    if (TOBJ* a = W.ResolveLive(h)) a->Kill();
  TOBJ::Destroy();
}

const TRankTable& TLocalRanking::Table() const {
  const int32_t d = std::clamp(Category - kEasy, 0, 2);
  return Order == kByTime ? W.Rankings.ByTime[d] : W.Rankings.ByScore[d];
}

int32_t TLocalRanking::RowsShown(int32_t C, int32_t O) const {
  const int32_t d = std::clamp(C - kEasy, 0, 2);
  // O selects column 0 (score) or 1 (time), and the count is clamped so that a damaged count never
  // reads past the table.
  return std::clamp(Counts[d][O == kByTime ? 1 : 0], 0, kRankEntries);
}

TLocalRanking::TRowText TLocalRanking::RowText(int32_t K) const {
  // K is clamped into the table's range, so an out-of-range row shows an existing entry instead of
  // reading past the end.
  const TRankRecord& r = Table().Entries[std::clamp(K, 0, kRankEntries - 1)];
  TRowText t;
  t.Rank = std::to_string(r.Rank);
  t.Name = FormatName(r.Name);
  t.Value = Order == kByTime ? FormatClock(r.Time) : FormatScore9(r.Score);
  t.Date = FormatDate(r.Year, r.Month, r.Day);
  return t;
}

void TLocalRanking::ShowPage() {
  // Each call replaces the whole text list, headers included, and the old one is released by the
  // reset.
  texts_ = std::make_unique<TCursorList>(W, -640, 0);
  texts_->AddItem("name", 120, 24, 0, 64, 0, 0, 0, 0);
  texts_->AddItem(Order == kByTime ? "time" : "score", 296, 24, 0, 80, 0, 0, 0, 0);
  texts_->AddItem("date", 488, 24, 0, 64, 0, 0, 0, 0);
  AddCentredCaption(*texts_, Order == kByTime ? "ordered by time" : "ordered by score", 0, 456);
  AddCentredCaption(*texts_, kCategoryCaptions[std::clamp(Category - kEasy, 0, 2)], 320, 456);
  const int32_t rows = RowsShown(Category, Order);
  for (int32_t k = 0; k < rows; ++k) {
    const TRowText t = RowText(k);
    TMojiAndGlassCursor* item = texts_->AddItem("", kRowX, kFirstRowY + kRowStep * k, 0, kRowWidth, k, 0, 2, 0);
    if (!item) continue;
    item->AddTextRight(t.Rank, 64 - kRowX, 0, 255, 255, 255, 0);
    item->AddText(t.Name, 88 - kRowX, 0, 255, 255, 255, 0);
    // The value column starts at x 400 for times and at 256 for the nine-digit scores.
    item->AddText(t.Value, (Order == kByTime ? 400 : 256) - kRowX, 0, 255, 255, 255, 0);
    item->AddTextRight(t.Date, 592 - kRowX, 0, 255, 255, 255, 0);
  }
  ShowArrows();
}

void TLocalRanking::ShowArrows() {
  // The right arrow on the score page, the left arrow on the time page.
  auto show = [this](ObjectHandle& h, bool on, int32_t x, int32_t angle) {
    TOBJ* a = W.ResolveLive(h);
    if (on && !a) {
      if (TOBJ* n = SpawnObject(W, "TArrow", {x, kArrowY, angle})) h = n->Handle();
    } else if (!on && a) {
      a->Kill();
      h = {};
    }
  };
  show(rightArrow_, Order == kByScore, kRightArrowX, kArrowRight);
  show(leftArrow_, Order == kByTime, kLeftArrowX, kArrowLeft);
}

void TLocalRanking::Move() {
  TOBJ::Move();
  AddScreenBands(W);
  if (!W.WindowActive()) return;
  front::ClearLatches();
  bool turned = false;
  const int32_t h = horizontal_.Step(front::AxisX(W));
  // Right moves only from the score page and left only from the time page, so pressing towards the
  // side already shown does nothing.
  if (h > 0 && Order == kByScore) {
    Order = kByTime;
    turned = true;
  } else if (h < 0 && Order == kByTime) {
    Order = kByScore;
    turned = true;
  }
  const int32_t v = vertical_.Step(front::AxisY(W));
  if (v > 0) {
    // Up and down wrap around. When hard is locked, down from normal goes back to easy and up from
    // easy goes to normal.
    Category = Category >= HighestCategory ? kEasy : Category + 1;
    turned = true;
  } else if (v < 0) {
    Category = Category <= kEasy ? HighestCategory : Category - 1;
    turned = true;
  }
  if (turned) {
    ShowPage();
    front::PlayMove(W);
  }
  // Releasing the latches first lets TakeAnyOfEight count a new press of any of buttons 0..7.
  if (front::TakeAnyOfEight()) {
    Kill();
    W.Transition = TTransition::Title;
  }
}
