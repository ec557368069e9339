/*
 * Lets the player browse the server's rankings and start a downloaded replay. The view goes from
 * the category menu to the order menu, then to the list and to one entry's details, with the texts
 * of each step held in Texts. Entering the list posts a list request and choosing in the details
 * asks for the replay; while a request is out, a gauge shows and input is ignored. ReceiveData
 * reads the answer as a list or as a replay according to ViewState. W.NetReplayIndex keeps
 * category * 2 + order, so coming back to this screen reopens the same list directly.
 */
#include "net/NetRankingReplayViewer.h"

#include <algorithm>
#include <string>

#include "effects/Portraits.h"
#include "flow/ScreenParts.h"
#include "hud/MenuItems.h"
#include "input/Inputs.h"
#include "net/MultiThread.h"
#include "net/RankingRows.h"
#include "objects/GameText.h"
#include "objects/ObjectFactory.h"
#include "objects/TextFormat.h"
#include "platform/sys/MemoryStream.h"
#include "world/World.h"

VL_REGISTER_OBJECT(TNetRankingReplayViewer);

namespace {

constexpr int32_t kMoveSound = 30, kDecideSound = 29;
constexpr int32_t kMenuX = 160, kMenuWidth = 320, kMenuY = 192, kMenuStep = 48;
constexpr int32_t kListX = 16, kListY = 104, kRowStep = 40, kListWidth = 576;
constexpr int32_t kErrorDepth = 100;
// The header of a replay as the server sends it: the last stage index follows the version,
// name, score, time, boost type, ship variant and frame-skip figure.
constexpr size_t kLastStageOffset = 47;

const char* const kDifficultyNames[3] = {"easy", "normal", "hard"};

}  // namespace

TNetRankingReplayViewer::TNetRankingReplayViewer(TOBJList& World) : TOBJ(World), W(World) {
  Name = "TNetRankingReplayViewer";
  Kind = ObjKind::System;
  LatchInputs(0, 7);
  // The music fades out only when music is on and the world has a music service.
  if (W.Settings.MusicOn && W.Services.Music) W.Services.Music->FadeOutTrack(2, 0.5f, 0.0f);
  // There is one portrait per weapon type; ShowPortrait shows at most one of them.
  for (int32_t weapon = 0; weapon < 2; ++weapon)
    if (TOBJ* p = SpawnObject(W, "TBustShot", {weapon})) Portraits[weapon] = p->Handle();
  const int32_t last = W.NetReplayIndex;
  // Example: a kept index of 5 reopens category 2 in order 1 (by time); an index out of range is
  // forgotten and the menu opens.
  if (last >= 0 && last < rankingnet::kCategoryCount * 2) {
    Category = last / 2;
    Order = last % 2;
    EnterList();
  } else {
    W.NetReplayIndex = -1;
    ShowCategoryMenu();
  }
}

void TNetRankingReplayViewer::Move() {
  TOBJ::Move();
  AddScreenBands(W);
  W.SpawnText("network ranking", 320, 0, 8, 3);
  // The error box is drawn on every update, waiting or not, until an input clears Error.
  if (Error != 0) {
    AddScreenBox(W, 0, 224, 640, 256, 0, kErrorDepth, 160);
    W.SpawnText(Error == kFileNotFound ? "file not found" : "connection failed", 320, 224, 0, 0);
  }
  if (Waiting || !W.WindowActive()) return;
  HandleInput();
}

// ---- Menus ----

void TNetRankingReplayViewer::ShowCategoryMenu() {
  ViewState = kCategoryMenu;
  Cursor = 0;
  // The third difficulty is listed only when StageClearFlags[1][0] or StageClearFlags[1][1] is
  // set.
  const bool hardOpen = W.Rankings.StageClearFlags[1][0] || W.Rankings.StageClearFlags[1][1];
  MenuItems = hardOpen ? 3 : 2;
  // The category menu enters from the left and the order menu from the right, as the menus move
  // forward and back.
  Texts = std::make_unique<TCursorList>(W, -640, 0);
  Texts->AddItem("select a difficulty", 0, 120, 1, 640, 0, 1, 0, 1);
  for (int32_t i = 0; i < MenuItems; ++i)
    Texts->AddItem(std::string("sequence  ") + kDifficultyNames[i], kMenuX, kMenuY + kMenuStep * i, 0, kMenuWidth, i + 1,
                   0, 2, 1);
  PlaceCursor();
}

void TNetRankingReplayViewer::ShowOrderMenu() {
  ViewState = kOrderMenu;
  Cursor = Order;
  MenuItems = 2;
  Texts = std::make_unique<TCursorList>(W, 640, 0);
  Texts->AddItem("select sorting order", 0, 120, 1, 640, 0, 1, 0, 1);
  Texts->AddItem("ordered by score", kMenuX, kMenuY, 0, kMenuWidth, 1, 0, 2, 1);
  Texts->AddItem("ordered by time", kMenuX, kMenuY + kMenuStep, 0, kMenuWidth, 2, 0, 2, 1);
  PlaceCursor();
}

void TNetRankingReplayViewer::PlaceCursor() {
  // Menus put the bar on the row of Cursor. The list uses list geometry and shows the bar only
  // when the page has rows. The details hide it.
  int32_t x = kMenuX, y = kMenuY + kMenuStep * Cursor, width = kMenuWidth;
  bool shown = true;
  if (ViewState == kList) {
    x = kListX;
    y = kListY + kRowStep * Cursor;
    width = kListWidth;
    shown = RowsOnPage > 0;
  } else if (ViewState == kDetail) {
    shown = false;
  }
  TOBJ* bar = W.ResolveLive(GlassCursor);
  // The width is passed only when the bar is spawned, so a view with another width needs a new
  // bar.
  if (bar && GlassWidth != width) {
    bar->Kill();
    bar = nullptr;
  }
  if (!bar && shown) {
    bar = SpawnObject(W, "TGlassCursor", {x, y, width});
    GlassWidth = width;
    GlassCursor = bar ? bar->Handle() : ObjectHandle{};
  }
  if (!bar) return;
  if (!shown) {
    bar->Kill();
    GlassCursor = {};
    return;
  }
  bar->X = x;
  bar->Y = y;
  // The bar's first joint is moved along with its position.
  if (bar->Joints[0]) bar->Joints[0]->MoveTo(static_cast<float>(x), static_cast<float>(y));
}

// ---- The list ----

void TNetRankingReplayViewer::EnterList() {
  ViewState = kList;
  // The list is remembered before the request, so a replay started from it comes back to the same
  // list.
  W.NetReplayIndex = Category * 2 + Order;
  // The old list and page are cleared first; with no rows the bar is hidden until the answer
  // arrives.
  List = {};
  RowsOnPage = 0;
  Texts.reset();
  PlaceCursor();
  SetOverlay(true);
  ++Requests;
  plat::MemoryStream body;
  const std::vector<uint8_t> b = rankingnet::ListBody(Category);
  body.Write(b.data(), b.size());
  TPostThread(*this, body, rankingnet::ListUrl(W.Services.Http->BaseUrl(), Category, Order));
}

void TNetRankingReplayViewer::ShowPage(int32_t FromSide) {
  if (Texts) Texts->DismissAll(-640 * FromSide, 0);
  Texts = std::make_unique<TCursorList>(W, 640 * FromSide, 0);
  const bool byTime = Order == 1;
  netrows::AddHeaders(*Texts, byTime, 56);
  const auto form = Category >= rankingnet::kFirstSequenceCategory ? netrows::TTimeForm::Sequence
                                                                     : netrows::TTimeForm::Episode;
  // The rows on a page are the entries left from FirstEntry, up to kRowsPerPage; a FirstEntry past
  // the end gives 0 rows.
  RowsOnPage = std::clamp(EntryCount() - FirstEntry, 0, kRowsPerPage);
  for (int32_t k = 0; k < RowsOnPage; ++k) {
    const TRankRecord& r = List.Records[static_cast<size_t>(FirstEntry + k)];
    netrows::AddRecordRow(*Texts, r, std::to_string(r.Rank), kListY + kRowStep * k, k, byTime, form, 2, false);
  }
  // On a shorter last page the cursor moves up to its last row; on an empty page it stays at 0.
  Cursor = std::clamp(Cursor, 0, std::max(RowsOnPage - 1, 0));
  PlaceCursor();
  ShowPortrait();
}

void TNetRankingReplayViewer::ShowPortrait() {
  // The blade portrait is shown for an entry with a non-zero ship variant and the rifle one
  // otherwise; both are hidden in the menus and for an empty list.
  const int32_t weapon =
      Entry() >= 0 && Entry() < EntryCount() && List.Records[static_cast<size_t>(Entry())].ShipVariant != 0 ? 1 : 0;
  for (int32_t i = 0; i < 2; ++i)
    if (auto* p = W.ResolveAs<TBustShot>(Portraits[i]); p && !p->Dead)
      p->Show(ViewState >= kList && EntryCount() > 0 && i == weapon);
}

void TNetRankingReplayViewer::MoveInList(int32_t Step) {
  const int32_t count = EntryCount();
  if (count <= 0) return;
  int32_t entry = Entry() + Step;
  // Moving wraps round the whole list: up from the first entry goes to the last, and down from the
  // last to the first.
  if (entry < 0) entry = count - 1;
  if (entry >= count) entry = 0;
  // The page start is the entry rounded down to a multiple of kRowsPerPage, and the cursor is the
  // remainder.
  const int32_t first = entry / kRowsPerPage * kRowsPerPage;
  Cursor = entry - first;
  // In the details, moving shows the details of the next entry without going back to the list.
  if (ViewState == kDetail) {
    FirstEntry = first;
    ShowDetail();
  } else if (first != FirstEntry) {
    FirstEntry = first;
    ShowPage(Step > 0 ? 1 : -1);
  } else {
    PlaceCursor();
    ShowPortrait();
  }
  W.PlaySoundEffect(kMoveSound, 0, 100);
}

void TNetRankingReplayViewer::TurnPage(int32_t Step) {
  const int32_t count = EntryCount();
  // A list that fits on one page has no page to turn to.
  if (count <= kRowsPerPage) return;
  // Turning wraps as well: back from the first page goes to the page holding the last entry, and
  // on from that page goes back to the first.
  const int32_t lastFirst = (count - 1) / kRowsPerPage * kRowsPerPage;
  int32_t first = FirstEntry + Step * kRowsPerPage;
  if (first < 0) first = lastFirst;
  if (first > lastFirst) first = 0;
  FirstEntry = first;
  ShowPage(Step);
  W.PlaySoundEffect(kMoveSound, 0, 100);
}

void TNetRankingReplayViewer::ShowDetail() {
  ViewState = kDetail;
  PlaceCursor();
  // The list slides out to the left as the details come in from the right.
  if (Texts) Texts->DismissAll(-640, 0);
  Texts = std::make_unique<TCursorList>(W, 640, 0);
  const TRankRecord& r = List.Records[static_cast<size_t>(Entry())];
  const bool sequence = Category >= rankingnet::kFirstSequenceCategory;
  Texts->AddItem(FormatName(r.Name), 384 - 16, 88, 8, 256, 0, 1, 0, 0);
  Texts->AddItem("", 32, 136, 0, 576, 0, 0, 3, 0);
  // Episode categories show "single" as the difficulty; Sequence categories name theirs by their
  // offset from kFirstSequenceCategory.
  const std::string lines[7][2] = {
      {"difficulty", sequence ? kDifficultyNames[Category - rankingnet::kFirstSequenceCategory] : "single"},
      {"score", FormatScore9(r.Score)},
      {"time", netrows::TimeText(r.Time, sequence ? netrows::TTimeForm::Sequence : netrows::TTimeForm::Episode)},
      {"boost type", r.BoostType == 0 ? "alternate" : "momentary"},
      {"weapon type", r.ShipVariant == 0 ? "rifle" : "blade"},
      {"date", FormatDate(r.Year, r.Month, r.Day)},
      {"frameskip", std::to_string(r.FrameSkip)},
  };
  for (int32_t i = 0; i < 7; ++i) {
    TMojiAndGlassCursor* item = Texts->AddItem("", 64, 168 + 40 * i, 0, 512, i + 1, 0, 0, 0);
    item->AddText(lines[i][0], 0, 0, 255, 255, 255, 0);
    item->AddText(lines[i][1], 320, 0, 255, 255, 255, 0);
  }
  ShowPortrait();
}

// ---- Requests and answers ----

void TNetRankingReplayViewer::RequestReplay() {
  SetOverlay(true);
  ++Requests;
  W.PlaySoundEffect(kDecideSound, 1, 100);
  // The replay is asked for by an id derived from the selected record, in the list's category.
  const int32_t id = rankingnet::ReplayId(List.Records[static_cast<size_t>(Entry())]);
  TGetThread(*this, rankingnet::ReplayUrl(W.Services.Http->BaseUrl(), Category, id));
}

void TNetRankingReplayViewer::SetOverlay(bool On) {
  Waiting = On;
  if (TOBJ* o = W.ResolveLive(Overlay)) o->Kill();
  Overlay = {};
  if (On)
    if (TOBJ* o = SpawnObject(W, "TConnectingGauge")) Overlay = o->Handle();
}

void TNetRankingReplayViewer::ReceiveData(plat::MemoryStream& Stream) {
  SetOverlay(false);
  // ViewState cannot change while a request is out, since Move skips input while Waiting, so the
  // state tells what the bytes are: a list asked for from kList, or a replay asked for from
  // kDetail.
  if (ViewState == kList) {
    // A list that cannot be read shows the connection error with an empty page and no bar; a press
    // then goes back to the order menu.
    if (!rankingnet::ReadList(Stream.View(), List)) {
      Error = kConnectionFailed;
      if (Texts) Texts->DismissAll(-640, 0);
      Texts.reset();
      RowsOnPage = 0;
      PlaceCursor();
      return;
    }
    FirstEntry = 0;
    Cursor = 0;
    ShowPage(1);
  } else if (ViewState == kDetail) {
    StartReplay(Stream);
  }
}

void TNetRankingReplayViewer::StartReplay(plat::MemoryStream& Stream) {
  const std::vector<uint8_t>& bytes = Stream.Bytes();
  // A damaged or foreign replay starts nothing: it is reported like a missing one.
  if (bytes.size() <= kLastStageOffset || !W.Replay.LoadFromStream(Stream, false)) {
    Error = kFileNotFound;
    return;
  }
  // The last stage is read from the raw header bytes, at the offset the server's header puts it.
  const uint8_t lastStage = bytes[kLastStageOffset];
  W.ReplayPlaying = true;
  W.Practice = false;
  W.Difficulty = W.Replay.RecDifficulty;
  // Only an Episode replay (difficulty 3) starts at its own stage, and only when that stage is
  // below kEpisodes; any other starts at stage 0.
  W.StageChoice = W.Difficulty == 3 && lastStage < kEpisodes ? lastStage : 0;
  W.Transition = TTransition::NextStage;
  Kill();
}

// ---- Input ----

bool TNetRankingReplayViewer::Repeat(int32_t Axis) {
  // A held stick moves once at once, then again on the 31st update held, and then every 6th update
  // after that: the count is reset to 25 and goes back past 30 six updates later.
  if (Axis == 0) {
    HoldCount = 0;
    return false;
  }
  ++HoldCount;
  if (HoldCount == 1) return true;
  if (HoldCount > 30) {
    HoldCount = 25;
    return true;
  }
  return false;
}

void TNetRankingReplayViewer::MenuInput(int32_t Items) {
  const int32_t axis = W.Pad ? W.Pad->AxisY : 0;
  if (axis == 0) UpDownHeld = false;
  if (axis == 0 || UpDownHeld) return;
  UpDownHeld = true;
  // Adding Items - 1 instead of subtracting 1 keeps the remainder non-negative: up from item 0 of
  // 3 gives item 2.
  Cursor = (Cursor + (axis > 0 ? 1 : Items - 1)) % Items;
  PlaceCursor();
  W.PlaySoundEffect(kMoveSound, 0, 100);
}

void TNetRankingReplayViewer::HandleInput() {
  ClearReleasedLatches(0, 7);
  // Decide wins over cancel: cancel is read only when decide was not pressed.
  const bool decide = TakeNewPress(0), cancel = !decide && TakeNewPress(1);
  switch (ViewState) {
    case kCategoryMenu:
      if (decide) {
        // The menu lists only the Sequence categories, so the cursor is an offset from the first
        // of them.
        Category = Cursor + rankingnet::kFirstSequenceCategory;
        W.PlaySoundEffect(kDecideSound, 1, 100);
        ShowOrderMenu();
      } else if (cancel) {
        // Leaving for the title forgets the list, so the next visit starts at the category menu.
        W.NetReplayIndex = -1;
        W.Transition = TTransition::Title;
        Kill();
      } else {
        MenuInput(MenuItems);
      }
      break;
    case kOrderMenu:
      if (decide) {
        Order = Cursor;
        W.PlaySoundEffect(kDecideSound, 1, 100);
        EnterList();
      } else if (cancel) {
        ShowCategoryMenu();
        // Going back puts the cursor on the category that was chosen.
        Cursor = std::clamp(Category - rankingnet::kFirstSequenceCategory, 0, MenuItems - 1);
        PlaceCursor();
      } else {
        MenuInput(MenuItems);
      }
      break;
    case kList: {
      if (decide) {
        // With an error showing, decide clears it and goes back to the order menu instead of
        // opening details.
        if (Error != 0) {
          Error = 0;
          ShowOrderMenu();
        } else if (EntryCount() > 0) {
          W.PlaySoundEffect(kDecideSound, 1, 100);
          ShowDetail();
        }
        break;
      }
      if (cancel) {
        Error = 0;
        W.NetReplayIndex = -1;
        if (Texts) Texts->DismissAll(640, 0);
        ShowOrderMenu();
        ShowPortrait();
        break;
      }
      // Repeat is true only for a non-zero axis, which a missing pad never gives, so reading W.Pad
      // inside the call is reached only with a pad.
      if (Repeat(W.Pad ? W.Pad->AxisY : 0)) MoveInList(W.Pad->AxisY > 0 ? 1 : -1);
      const int32_t side = W.Pad ? W.Pad->AxisX : 0;
      if (side == 0) SideHeld = false;
      if (side != 0 && !SideHeld) {
        SideHeld = true;
        TurnPage(side > 0 ? 1 : -1);
      }
      break;
    }
    case kDetail:
      if (decide) {
        Error = 0;
        RequestReplay();
      } else if (cancel) {
        Error = 0;
        // Going back from the details shows the list already loaded, entering from the left, with
        // no new request.
        ViewState = kList;
        ShowPage(-1);
      } else if (Repeat(W.Pad ? W.Pad->AxisY : 0)) {
        MoveInList(W.Pad->AxisY > 0 ? 1 : -1);
      }
      break;
    default: break;
  }
}

void TNetRankingReplayViewer::Destroy() {
  Texts.reset();
  // Every helper this screen spawned is killed with it; handles that no longer resolve are
  // skipped.
  for (ObjectHandle h : {GlassCursor, Overlay, Portraits[0], Portraits[1]})
    if (TOBJ* o = W.ResolveLive(h)) o->Kill();
  TOBJ::Destroy();
}
