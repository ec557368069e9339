/*
 * Runs the ranking screen after a game. The constructor fills the result header, enters an
 * eligible game into the local score and time tables, and draws the local score page. Each Move
 * draws the title band and any failure box; then, unless a request is waiting or the window is
 * inactive, the stick turns between the score page and the time page of a pair, and a button press
 * either uploads the game or finishes the screen. Upload posts the packed replay and shows a
 * gauge. ReceiveData copies the server's two lists and shows a network page or the failure page.
 * Texts holds the items of the current page, while the arrows and the gauge are handles that
 * KillArrows and Destroy kill.
 */
#include "net/NetRanking.h"

#include <algorithm>
#include <string>

#include "flow/GameFlow.h"
#include "flow/ScreenParts.h"
#include "hud/MenuItems.h"
#include "input/Inputs.h"
#include "net/MultiThread.h"
#include "net/RankingRows.h"
#include "objects/GameText.h"
#include "objects/ObjectFactory.h"
#include "platform/sys/MemoryStream.h"
#include "world/World.h"

VL_REGISTER_OBJECT(TNetRanking);

namespace {

constexpr int32_t kMoveSound = 30;
constexpr int32_t kTitleDepth = 100;

}  // namespace

// Without an own line, up to 8 rows are shown, placed so that the new entry is the 5th row where
// the list allows it. Example: Count 50, Highlight 20 gives First = min(16, 42) = 16; Highlight 99
// gives min(95, 42) = 42, the last rows. With an own line, 6 rows are shown with the player's best
// entry as the 3rd row: OwnIndex 10 gives First 8. When the index is unknown, the last 6 rows are
// shown. 64-bit arithmetic keeps extreme indexes from overflowing.
TPageWindow RankingPageWindow(int32_t Count, int32_t Highlight, int32_t OwnIndex) {
  TPageWindow p;
  Count = std::max(Count, 0);
  p.OwnLine = Highlight >= 100;
  p.Rows = std::min(Count, p.OwnLine ? 6 : 8);
  int64_t first = 0;
  if (p.OwnLine)
    first = OwnIndex >= 0 ? std::min<int64_t>(int64_t{OwnIndex} - 2, Count - p.Rows) : Count - p.Rows;
  else
    first = std::min<int64_t>(int64_t{Highlight} - 4, Count - p.Rows);
  // Fewer records than rows gives a negative start, which becomes 0 (Count 3, Highlight 1: min(-3,
  // 0) = -3, shown from 0).
  p.First = static_cast<int32_t>(std::max<int64_t>(first, 0));
  return p;
}

TNetRanking::TNetRanking(TOBJList& World) : TOBJ(World), W(World) {
  Name = "TNetRanking";
  Kind = ObjKind::System;
  LatchInputs(0, 7);
  gameflow::FillResultHeader(W);
  EnterLocalRankings();
  if (!PageShown)
    if (TOBJ* a = SpawnObject(W, "TArrow", {608, 240, 0})) RightArrow = a->Handle();
}

const TRankTable* TNetRanking::LocalTable(bool ByTime) const {
  const TRankings& r = W.Rankings;
  // Sequence difficulties use their own tables. Difficulty 3 uses the Episode tables of the
  // current stage. Anything else has no table, so nothing is entered and the counts stay 0.
  if (W.Difficulty >= 0 && W.Difficulty < kSequenceDifficulties)
    return ByTime ? &r.ByTime[W.Difficulty] : &r.ByScore[W.Difficulty];
  if (W.Difficulty == 3 && W.StageIndex < kEpisodes)
    return ByTime ? &r.EpisodeByTime[W.StageIndex] : &r.EpisodeByScore[W.StageIndex];
  return nullptr;
}

bool TNetRanking::GameCleared() const {
  // In an Episode game (difficulty 3) clearing the stage clears the game; in a Sequence game only
  // clearing stage index kEpisodes - 1 does.
  return W.StageCleared && (W.Difficulty == 3 || W.StageIndex == kEpisodes - 1);
}

void TNetRanking::EnterLocalRankings() {
  NewEntry.Rank = 10;
  std::copy(std::begin(W.Settings.PlayerName), std::end(W.Settings.PlayerName), NewEntry.Name);
  NewEntry.Score = W.GameScore;
  // A game that was not cleared ranks with time 0; Episode games rank by the time left, Sequence
  // games by the Sequence time.
  NewEntry.Time = !GameCleared() ? 0 : W.Difficulty == 3 ? W.TimeLeft : W.SequenceTime;
  NewEntry.BoostType = W.Settings.BoostType;
  NewEntry.ShipVariant = W.ShipVariant ? 1 : 0;
  NewEntry.FrameSkip = W.ResultBlock.FrameSkip;
  const TDate today = W.Replay.Today ? W.Replay.Today() : TDate{};
  NewEntry.Year = today.Year;
  NewEntry.Month = today.Month;
  NewEntry.Day = today.Day;
  // Replays, games with cheats, practice games and zero scores are never entered, and no page is
  // drawn for them.
  const bool eligible = W.GameScore > 0 && !W.ReplayPlaying && !W.Cheated && !W.Practice;
  auto* byScore = const_cast<TRankTable*>(LocalTable(false));
  auto* byTime = const_cast<TRankTable*>(LocalTable(true));
  if (eligible && byScore && byTime) {
    TStageValues stages;
    std::copy(std::begin(W.Replay.StageValues), std::end(W.Replay.StageValues), stages.Values);
    // Only Sequence entries keep the per-stage start values from the replay.
    const TStageValues* kept = W.Difficulty == 3 ? nullptr : &stages;
    NewIndex[0] = InsertRankEntry(*byScore, NewEntry, false, kept);
    // Only a cleared game enters the time table; otherwise NewIndex[1] stays 99, meaning no
    // highlighted row.
    if (GameCleared()) NewIndex[1] = InsertRankEntry(*byTime, NewEntry, true, kept);
  }
  // The counts are taken even for a game that was not entered, so the tables can still be paged
  // through.
  if (byScore) LocalCount[0] = CountRankEntries(*byScore, false);
  if (byTime) LocalCount[1] = CountRankEntries(*byTime, true);
  if (eligible) DrawPage(0);
}

void TNetRanking::Move() {
  TOBJ::Move();
  DrawFrame();
  // The frame is drawn before this check, so the title and the failure box stay up while a request
  // is waiting.
  if (Waiting || !W.WindowActive()) return;
  HandleInput();
}

void TNetRanking::DrawFrame() {
  AddScreenBands(W);
  W.SpawnText(CurrentPage <= kLocalTime ? "local ranking" : "network ranking", 320, 0, 8, 3);
  if (CurrentPage == kFailure) {
    AddScreenBox(W, 0, 224, 640, 256, 0, kTitleDepth, 160);
    W.SpawnText("connection failed:" + std::to_string(FailCode), 320, 224, 0, 0);
  }
}

void TNetRanking::HandleInput() {
  ClearReleasedLatches(0, 7);
  const int32_t axis = W.Pad ? W.Pad->AxisX : 0;
  if (axis == 0) SideHeld = false;
  if (axis != 0 && !SideHeld) {  // once per press
    SideHeld = true;
    // Right turns only from a score page to its time page, and left only from a time page back to
    // its score page; the failure page never turns.
    if (axis > 0 && (CurrentPage == kLocalScore || CurrentPage == kNetScore)) TurnTo(CurrentPage + 1, 1);
    if (axis < 0 && (CurrentPage == kLocalTime || CurrentPage == kNetTime)) TurnTo(CurrentPage - 1, -1);
  }
  if (!TakeAnyNewPress(0, 7)) return;
  // A press uploads only from a local page with auto-upload on; on any other page, or with the
  // setting off, a press ends the screen.
  if (CurrentPage <= kLocalTime && W.Settings.AutoUpload)
    Upload();
  else
    Finish();
}

void TNetRanking::TurnTo(int32_t NewPage, int32_t FromSide) {
  // The old page slides out on the side opposite to the one the new page enters from: with
  // FromSide 1 the new page comes in from the right and the old one leaves to the left.
  ReleasePage(-FromSide);
  CurrentPage = NewPage;
  DrawPage(FromSide);
  W.PlaySoundEffect(kMoveSound, 0, 100);
}

void TNetRanking::ReleasePage(int32_t ToSide) {
  if (Texts) Texts->DismissAll(640 * ToSide, 0);
  Texts.reset();
}

void TNetRanking::DrawPage(int32_t FromSide) {
  ReleasePage(-FromSide);
  PageShown = true;
  const bool byTime = CurrentPage == kLocalTime || CurrentPage == kNetTime;
  const bool network = CurrentPage == kNetScore || CurrentPage == kNetTime;
  Texts = std::make_unique<TCursorList>(W, 640 * FromSide, 0);
  netrows::AddHeaders(*Texts, byTime, 56);
  Texts->AddItem(byTime ? "ordered by time" : "ordered by score", 160, 448, 0, 320, 0, 4, 0, 1);

  // Index 0 is the score table or list and 1 the time one, for NewIndex, LocalCount and the
  // network arrays alike.
  const int32_t i = byTime ? 1 : 0;
  const TRankRecord* records = nullptr;
  int32_t count = 0, highlight = NewIndex[i], own = -1;
  if (network) {
    records = NetLists[i].Records.data();
    count = NetLists[i].Shown;
    highlight = NetPosition[i];
    // The player's own best entry is used only in network Sequence lists.
    if (W.Difficulty != 3) own = NetOwnIndex[i];
  } else if (const TRankTable* t = LocalTable(byTime)) {
    records = t->Entries;
    count = LocalCount[i];
  }
  const TPageWindow p = RankingPageWindow(count, highlight, own);
  const netrows::TTimeForm form = W.Difficulty == 3 ? netrows::TTimeForm::Episode : netrows::TTimeForm::Sequence;
  for (int32_t r = 0; r < p.Rows; ++r) {
    const int32_t index = p.First + r;
    const bool isNew = index == highlight;
    // The new entry's row and the player's own row are drawn with 4 rather than 2; only the new
    // entry is marked as new.
    const bool mine = isNew || (p.OwnLine && index == own);
    netrows::AddRecordRow(*Texts, records[index], std::to_string(records[index].Rank), 104 + 40 * r, r, byTime, form,
                          mine ? 4 : 2, isNew);
  }
  if (p.OwnLine) {
    // The own line is a separator item followed by the game's own record, ranked "--", at y 384,
    // below the at most 6 rows (the last of them at y 304).
    Texts->AddItem("", 32, 352, 0, 576, p.Rows, 0, 3, 0);
    netrows::AddRecordRow(*Texts, NewEntry, "--", 384, p.Rows + 1, byTime, form, 2, false);
  }
  // The arrow points to the other page of the pair.
  KillArrows();
  if (TOBJ* a = SpawnObject(W, "TArrow", {byTime ? 32 : 608, 240, byTime ? 2048 : 0}))
    (byTime ? LeftArrow : RightArrow) = a->Handle();
}

void TNetRanking::Upload() {
  ReleasePage(-1);
  KillArrows();
  gameflow::FillResultHeader(W);
  TResultBlock& h = W.ResultBlock;
  // A game that was not cleared is uploaded with no time and no bonus, its score before the bonus
  // being the game score.
  if (!W.StageCleared) {
    // A lost game: no time, and no bonus beyond the score it had.
    h.Time = 0;
    h.ScoreBeforeBonus = W.GameScore;
    h.DestructionRank = h.ShieldBonus = h.NoDamageBonus = h.KillCount = h.TotalBonus = 0;
  }
  Waiting = true;
  if (TOBJ* o = SpawnObject(W, "TConnectingGauge")) Overlay = o->Handle();
  plat::MemoryStream body;
  // An Episode game uploads the live channels packed as one stage. A Sequence game first packs the
  // current stage into its stream so that the payload holds it, then adds the machine id.
  if (W.Difficulty == 3) {
    W.Replay.WritePackedStage(body, h);
  } else {
    W.Replay.PackStage(W.StageIndex, h);
    W.Replay.PackForUpload(body, W.Difficulty, W.Settings.MachineId, h);
  }
  ++Uploads;
  // The answer reaches ReceiveData through this object's handle; Waiting blocks input until it
  // arrives.
  TPostThread(*this, body, rankingnet::UploadUrl(W.Services.Http->BaseUrl(), W.Difficulty));
}

void TNetRanking::ReceiveData(plat::MemoryStream& Stream) {
  // The gauge goes whether the request succeeded or not.
  if (TOBJ* o = W.ResolveLive(Overlay)) o->Kill();
  Overlay = {};
  Waiting = false;
  const rankingnet::TUploadAnswer a = rankingnet::ReadUploadAnswer(Stream.View(), W.Difficulty);
  for (int i = 0; i < 2; ++i) {
    NetLists[i] = a.Lists[i];
    NetPosition[i] = a.Position[i];
    NetOwnIndex[i] = a.OwnIndex[i];
  }
  Failed = a.Failed;
  FailCode = a.Code;
  if (Failed) {
    // The failure page keeps no texts or arrows; since it is past the local pages, the next press
    // ends the screen.
    CurrentPage = kFailure;
    ReleasePage(-1);
    KillArrows();
    return;
  }
  // The score list is shown when it has rows, otherwise the time list. When both are empty the
  // page stays local with nothing drawn, so the next press (with auto-upload on) uploads again.
  if (NetLists[0].Shown > 0) {
    CurrentPage = kNetScore;
    DrawPage(1);
  } else if (NetLists[1].Shown > 0) {
    CurrentPage = kNetTime;
    DrawPage(1);
  }
}

void TNetRanking::KillArrows() {
  for (ObjectHandle* h : {&LeftArrow, &RightArrow})
    if (TOBJ* a = W.ResolveLive(*h)) a->Kill();
  LeftArrow = RightArrow = {};
}

void TNetRanking::Finish() {
  Kill();
  // The save-replay question follows when the game has it; otherwise the game moves on.
  if (ObjectClassKnown("TReplayAsk2"))
    SpawnObject(W, "TReplayAsk2");
  else
    W.Services.Flow->StageEnd(W);
}

void TNetRanking::Destroy() {
  // The page texts are dropped before the helper objects the handles point to are killed.
  Texts.reset();
  for (ObjectHandle h : {Overlay, LeftArrow, RightArrow})
    if (TOBJ* o = W.ResolveLive(h)) o->Kill();
  TOBJ::Destroy();
}
