#pragma once
// TNetRanking, the ranking screen after a game: it enters the game into the local rankings,
// shows them by score and by time, and on a button press (with the auto-upload setting on)
// uploads the game and shows the server's two lists with the new entry marked "new!".
#include <cstdint>
#include <memory>

#include "files/Rankings.h"
#include "net/RankingProtocol.h"
#include "objects/Object.h"

class TOBJList;
class TCursorList;

// Which rows of a ranking a page shows. `Highlight` is the new entry's row (99 when none, 100
// or more when the player is not in the list); `OwnIndex` the player's own best entry in a
// network Sequence list (-1 unknown or not used).
struct TPageWindow {
  int32_t First = 0;     // first record shown
  int32_t Rows = 0;      // records shown
  bool OwnLine = false;  // the player's own result on a line of its own below them
};
TPageWindow RankingPageWindow(int32_t Count, int32_t Highlight, int32_t OwnIndex);

class TNetRanking final : public TOBJ {
 public:
  enum Page : int32_t { kLocalScore = 0, kLocalTime = 1, kNetScore = 2, kNetTime = 3, kFailure = 4 };

  explicit TNetRanking(TOBJList& World);
  void Move() override;
  void ReceiveData(plat::MemoryStream& Stream) override;
  void Destroy() override;

  int32_t CurrentPage = kLocalScore;
  bool Failed = false;
  int32_t FailCode = 0;
  bool Waiting = false;
  bool PageShown = false;       // a page has been drawn (not when the game was not entered)
  int32_t NewIndex[2] = {99, 99};   // the new entry in the local score and time tables
  int32_t LocalCount[2] = {0, 0};
  rankingnet::TNetList NetLists[2];
  int32_t NetPosition[2] = {-1, -1};
  int32_t NetOwnIndex[2] = {-1, -1};
  TRankRecord NewEntry;         // the game as a ranking record (the player's own line)
  int32_t Uploads = 0;          // requests sent
  bool SideHeld = true;         // the stick must be let go before it turns a page

 private:
  const TRankTable* LocalTable(bool ByTime) const;
  bool GameCleared() const;
  void EnterLocalRankings();
  void HandleInput();
  void TurnTo(int32_t NewPage, int32_t FromSide);
  void DrawPage(int32_t FromSide);
  void ReleasePage(int32_t ToSide);
  void Upload();
  void Finish();
  void KillArrows();
  void DrawFrame();

  TOBJList& W;
  std::unique_ptr<TCursorList> Texts;
  ObjectHandle Overlay, LeftArrow, RightArrow;
};
