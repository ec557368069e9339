#pragma once
// TNetRankingReplayViewer, the network ranking browser from the title menu: pick a Sequence
// difficulty and an order, browse the server's list page by page, look at an entry, and
// download and watch its replay (coming back to the same list afterwards).
#include <cstdint>
#include <memory>

#include "net/RankingProtocol.h"
#include "objects/Object.h"

class TOBJList;
class TCursorList;

class TNetRankingReplayViewer final : public TOBJ {
 public:
  enum State : int32_t { kCategoryMenu = 0, kOrderMenu = 1, kList = 2, kDetail = 3 };
  static constexpr int32_t kRowsPerPage = 8;
  static constexpr int32_t kConnectionFailed = -1, kFileNotFound = -2;

  explicit TNetRankingReplayViewer(TOBJList& World);
  void Move() override;
  void ReceiveData(plat::MemoryStream& Stream) override;
  void Destroy() override;

  int32_t ViewState = kCategoryMenu;
  int32_t Category = 5;
  int32_t Order = 0;
  rankingnet::TNetList List;
  int32_t Cursor = 0;        // row on the page (menus: the item)
  int32_t FirstEntry = 0;    // first entry of the page
  int32_t RowsOnPage = 0;
  int32_t Error = 0;
  bool Waiting = false;
  int32_t Requests = 0;      // requests sent

  int32_t Entry() const { return FirstEntry + Cursor; }
  int32_t EntryCount() const { return List.Shown; }

 private:
  void ShowCategoryMenu();
  void ShowOrderMenu();
  void EnterList();
  void ShowPage(int32_t FromSide);
  void ShowDetail();
  void MoveInList(int32_t Step);
  void TurnPage(int32_t Step);
  void RequestReplay();
  void StartReplay(plat::MemoryStream& Stream);
  void ShowPortrait();
  void PlaceCursor();
  void HandleInput();
  void MenuInput(int32_t Items);
  bool Repeat(int32_t Axis);
  void SetOverlay(bool On);

  TOBJList& W;
  std::unique_ptr<TCursorList> Texts;
  ObjectHandle GlassCursor, Overlay, Portraits[2];
  int32_t MenuItems = 0;
  int32_t GlassWidth = 0;  // the glass cursor's width (menus and list differ)
  int32_t HoldCount = 0;
  bool SideHeld = true, UpDownHeld = true;
};
