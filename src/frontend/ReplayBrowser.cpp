/*
 * Browses stored replays. The constructor starts a scan of the game folder, and Move advances it a
 * little each update while drawing a paged list. The screen moves between the list and one entry's
 * details through State, and tries to load the chosen replay on decide. Row is the cursor's row
 * within the page starting at FirstEntry. Entry() combines the two, and Moved updates the
 * portraits and stage choice after every change.
 */
#include "frontend/ReplayBrowser.h"

#include <algorithm>
#include <string>

#include "effects/Portraits.h"
#include "flow/ScreenParts.h"
#include "frontend/ScreenCursor.h"
#include "hud/MenuItems.h"
#include "objects/GameText.h"
#include "objects/ObjectFactory.h"
#include "objects/TextFormat.h"
#include "world/World.h"

VL_REGISTER_OBJECT(TLocalReplayViewer);

namespace {

constexpr int32_t kRowX = 16, kRowWidth = 576, kFirstRowY = 104, kRowStep = 40;
// The difficulty value that marks a single-episode game, and the fourth name in kDifficultyNames.
constexpr int32_t kEpisodeMode = 3;
constexpr const char* kDifficultyNames[4] = {"easy", "normal", "hard", "single"};

const TReplayEntry& EntryAt(const TOBJList& W, int32_t I) {
  // The index is clamped, so a stale or negative row reads an existing slot instead of leaving the
  // array.
  return W.Replay.Entries[std::clamp(I, 0, kReplayEntriesMax - 1)];
}

}  // namespace

TLocalReplayViewer::TLocalReplayViewer(TOBJList& World) : TOBJ(World), W(World) {
  Name = "TLocalReplayViewer";
  Kind = ObjKind::System;
  if (MusicActive(W)) W.Services.Music->FadeOutTrack(2, 0.5f, 0.0f);
  for (int32_t weapon = 0; weapon < 2; ++weapon)
    portraits_[weapon] = SpawnIn<TBustShot>(W, weapon)->Handle();
  // A world without a game folder has no replays.
  Scanning = !W.GameDir.empty();
  if (Scanning) W.Replay.BeginScan(W.GameDir);
  EntryCount = Scanning ? W.Replay.EntryCount : 0;
  front::LatchHeld();
  // The answer is dropped, so this call only primes the axis with the direction held as the screen
  // opens.
  vertical_.Step(front::AxisY(W));
  horizontal_.Hold(front::AxisX(W));
  header_ = std::make_unique<TCursorList>(W, -640, 0);
  header_->AddItem("name", 120, 56, 0, 64, 0, 0, 0, 0);
  header_->AddItem("score", 296, 56, 0, 80, 0, 0, 0, 0);
  header_->AddItem("date", 488, 56, 0, 64, 0, 0, 0, 0);
  header_->AddItem("", 32, 80, 1, 576, 1, 0, 3, 1);
  ShowList(-640);
}

TLocalReplayViewer::~TLocalReplayViewer() = default;

void TLocalReplayViewer::Destroy() {
  header_.reset();
  rows_.reset();
  cursor_.reset();
  for (ObjectHandle h : portraits_)
    if (TOBJ* p = W.ResolveLive(h)) p->Kill();
  TOBJ::Destroy();
}

int32_t TLocalReplayViewer::RowsOn(int32_t First) const {
  return std::clamp(EntryCount - First, 0, kRowsPerPage);
}

int32_t TLocalReplayViewer::LastPageFirst() const {
  // This is the first index of the last page. For example, with 8 rows a page, 17 entries give 16
  // and 16 entries give 8; with no entries it is 0.
  return EntryCount > 0 ? ((EntryCount - 1) / kRowsPerPage) * kRowsPerPage : 0;
}

void TLocalReplayViewer::ScanMore() {
  const int32_t before = W.Replay.EntryCount;
  // ScanStep's answer ends the scan, and the entry count is refreshed after each step.
  Scanning = !W.Replay.ScanStep(kScanPerUpdate);
  EntryCount = W.Replay.EntryCount;
  // Entries found for the page in view are shown as they come.
  if (State == kList && EntryCount != before && before < FirstEntry + kRowsPerPage) ShowList(0);
}

void TLocalReplayViewer::ShowList(int32_t FromX) {
  // The old rows leave towards the side opposite FromX while the new ones arrive from FromX. A
  // FromX of 0 redraws in place.
  if (rows_) rows_->DismissAll(-FromX, 0);
  rows_ = std::make_unique<TCursorList>(W, FromX, 0);
  const int32_t n = RowsOn(FirstEntry);
  for (int32_t k = 0; k < n; ++k) {
    const TReplayEntry& e = EntryAt(W, FirstEntry + k);
    TMojiAndGlassCursor* item =
        rows_->AddItem("", kRowX, kFirstRowY + kRowStep * k, 0, kRowWidth, FromX == 0 ? -1 : k, 0, 2, 0);
    if (!item) continue;
    // The row numbers are one-based positions in the whole list, not within the page.
    item->AddTextRight(std::to_string(FirstEntry + k + 1), 64 - kRowX, 0, 255, 255, 255, 0);
    item->AddText(FormatName(e.PlayerName), 88 - kRowX, 0, 255, 255, 255, 0);
    item->AddText(FormatScore9(e.Score), 256 - kRowX, 0, 255, 255, 255, 0);
    item->AddTextRight(FormatDate(e.Year, e.Month, e.Day), 592 - kRowX, 0, 255, 255, 255, 0);
  }
  if (!cursor_) {
    // The cursor is made once with a stop for every row a page can hold. Later calls only move it
    // and show or hide it.
    cursor_ = std::make_unique<front::TScreenCursor>(W, kRowX, kFirstRowY, 16);
    for (int32_t k = 0; k < kRowsPerPage; ++k) cursor_->AddPosition(kRowX, kFirstRowY + kRowStep * k);
  }
  // The row is kept on the page, so a shorter last page pulls the cursor up. An empty page hides
  // the cursor.
  Row = std::clamp(Row, 0, std::max(n - 1, 0));
  cursor_->SetIndex(Row);
  cursor_->SetVisible(n > 0);
}

void TLocalReplayViewer::ShowDetail(int32_t FromX) {
  if (rows_) rows_->DismissAll(-FromX, 0);
  rows_ = std::make_unique<TCursorList>(W, FromX, 0);
  const TReplayEntry& e = EntryAt(W, Entry());
  const bool single = e.Difficulty == kEpisodeMode;
  // Single-episode times are shown as seconds, while Sequence times use the clock format. An
  // out-of-range difficulty is clamped to a shown name.
  const std::string lines[7][2] = {
      {"difficulty", kDifficultyNames[std::clamp(e.Difficulty, 0, 3)]},
      {"score", std::to_string(e.Score)},
      {"time", single ? FormatSeconds(e.Time) : FormatClock(e.Time)},
      {"boost type", e.BoostType == 1 ? "momentary" : "alternate"},
      {"weapon type", e.ShipVariant == 1 ? "blade" : "rifle"},
      {"date", FormatDate(e.Year, e.Month, e.Day)},
      {"frameskip", std::to_string(e.FrameSkip)},
  };
  rows_->AddItem(FormatName(e.PlayerName), 384, 96, 0, 16, 0, 1, 0, 0);
  rows_->AddItem("", 32, 136, 1, 576, 1, 0, 3, 1);
  for (int32_t k = 0; k < 7; ++k) {
    TMojiAndGlassCursor* item = rows_->AddItem(lines[k][0], kRowX, 168 + 40 * k, 0, kRowWidth, k + 1, 0, 2, 0);
    if (item) item->AddTextRight(lines[k][1], kRowWidth, 0, 128, 255, 128, 0);
  }
  if (cursor_) cursor_->SetVisible(false);
}

void TLocalReplayViewer::Moved() {
  const TReplayEntry& e = EntryAt(W, Entry());
  for (int32_t weapon = 0; weapon < 2; ++weapon)
    if (auto* p = W.ResolveAs<TBustShot>(portraits_[weapon])) p->Show(e.ShipVariant == weapon);
  // Only single-episode entries with a valid last stage change the world's stage choice.
  if (e.Difficulty == kEpisodeMode && e.LastStage < kReplayStages) W.StageChoice = e.LastStage;
  front::PlayMove(W);
}

void TLocalReplayViewer::MoveRow(int32_t Dir) {
  if (EntryCount == 0) return;
  const bool onePage = EntryCount <= kRowsPerPage;
  const int32_t rows = RowsOn(FirstEntry);
  // Stepping down past the last row goes to row 0 of the next page, or of the first page after the
  // last. Stepping up from row 0 goes to the last row of the previous page. With one page, the
  // wrap stays on the same page.
  if (Dir > 0 && Row + 1 >= rows) {
    Row = 0;
    if (!onePage) FirstEntry = FirstEntry + kRowsPerPage > LastPageFirst() ? 0 : FirstEntry + kRowsPerPage;
  } else if (Dir < 0 && Row == 0) {
    if (!onePage) FirstEntry = FirstEntry == 0 ? LastPageFirst() : FirstEntry - kRowsPerPage;
    Row = RowsOn(FirstEntry) - 1;
  } else {
    Row += Dir;
  }
}

void TLocalReplayViewer::TurnPage(int32_t Dir) {
  if (EntryCount <= kRowsPerPage) return;
  if (Dir > 0)
    FirstEntry = FirstEntry + kRowsPerPage > LastPageFirst() ? 0 : FirstEntry + kRowsPerPage;
  else
    FirstEntry = FirstEntry == 0 ? LastPageFirst() : FirstEntry - kRowsPerPage;
  // The row is kept but pulled up to the last row of a shorter page.
  Row = std::min(Row, RowsOn(FirstEntry) - 1);
}

void TLocalReplayViewer::Move() {
  TOBJ::Move();
  AddScreenBands(W);
  W.SpawnText("replay", 320, 0, 8, 3);
  // Scanning goes on during the error message as well, so entries keep arriving.
  if (Scanning) ScanMore();
  if (LoadFailed) {
    W.SpawnText("this replay cannot be played", 320, 224, 0, 0);
    // The message stays for kErrorShownFor updates, and then the list slides back in from the
    // right.
    if (FrameCount < errorUntil_) return;
    LoadFailed = false;
    State = kList;
    ShowList(640);
  }
  if (!W.WindowActive()) return;
  front::ClearLatches();
  const int32_t v = vertical_.Step(front::AxisY(W));
  const int32_t h = horizontal_.Step(front::AxisX(W));
  if (EntryCount > 0 && v != 0) {
    const int32_t oldFirst = FirstEntry;
    MoveRow(v);
    // In the detail view, up and down step to the neighbouring entry and redraw its details in
    // place.
    if (State == kDetail) {
      ShowDetail(0);
    } else if (FirstEntry != oldFirst) {
      ShowList(v > 0 ? 640 : -640);
    } else {
      cursor_->SetIndex(Row);
    }
    Moved();
  }
  // Left and right turn pages only in the list, and only when there is more than one page.
  if (State == kList && EntryCount > kRowsPerPage && h != 0) {
    TurnPage(h);
    ShowList(h > 0 ? 640 : -640);
    Moved();
  }
  if (front::TakePress(front::kDecide)) {
    // With no entries, decide does nothing.
    if (EntryCount == 0) return;
    if (State == kList) {
      State = kDetail;
      ShowDetail(640);
      front::PlayDecide(W);
    } else if (Play()) {
      front::PlayDecide(W);
    }
  } else if (front::TakePress(front::kCancel)) {
    // Cancel steps back one level: from the details to the list, and from the list to the title.
    if (State == kDetail) {
      State = kList;
      ShowList(-640);
    } else {
      Leave();
    }
  }
}

bool TLocalReplayViewer::Play() {
  const TReplayEntry& e = EntryAt(W, Entry());
  if (W.GameDir.empty() || !W.Replay.LoadFile(e.FileName, W.GameDir)) {
    // A damaged or vanished file: say so, and go back to the list.
    LoadFailed = true;
    errorUntil_ = FrameCount + kErrorShownFor;
    // The details are dismissed but State stays kDetail until the error time runs out and Move
    // restores the list.
    if (rows_) rows_->DismissAll(-640, 0);
    rows_.reset();
    return false;
  }
  Kill();
  W.ReplayPlaying = true;
  // A practice game plays its one stage, as practice.
  W.Practice = W.Replay.RecPractice;
  W.Difficulty = W.Replay.RecDifficulty;
  // Practice and single-episode replays start at the entry's recorded stage, if it is in range.
  if ((W.Difficulty == kEpisodeMode || W.Practice) && e.LastStage < kReplayStages) W.StageChoice = e.LastStage;
  W.Transition = TTransition::NextStage;
  return true;
}

void TLocalReplayViewer::Leave() {
  Kill();
  // Clearing the network replay index before the title means no network replay stays selected.
  W.NetReplayIndex = -1;
  W.Transition = TTransition::Title;
}
