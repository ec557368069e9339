#pragma once
// TLocalReplayViewer: the replays saved in "Replay", eight to a page, with a page of details
// for the chosen one; deciding there plays it with its own difficulty. The folder is read a
// few files per update, so that a folder of thousands of files never holds up a frame.
#include <cstdint>
#include <memory>
#include <string>

#include "frontend/FrontInput.h"
#include "objects/Handle.h"
#include "objects/Object.h"

class TOBJList;
class TCursorList;

namespace front {
class TScreenCursor;
}

class TLocalReplayViewer final : public TOBJ {
 public:
  static constexpr int32_t kList = 2, kDetail = 3;
  static constexpr int32_t kRowsPerPage = 8;
  // Files examined per update while the folder is read.
  static constexpr int32_t kScanPerUpdate = 24;
  // How long a replay that cannot be played is reported.
  static constexpr int32_t kErrorShownFor = 120;

  explicit TLocalReplayViewer(TOBJList& World);
  ~TLocalReplayViewer() override;
  void Move() override;
  void Destroy() override;

  // Entries on the page starting at First.
  int32_t RowsOn(int32_t First) const;
  int32_t Entry() const { return FirstEntry + Row; }
  // The first entry of the last page.
  int32_t LastPageFirst() const;
  // A move of the cursor by Dir rows (turning pages at the ends), and a page turn.
  void MoveRow(int32_t Dir);
  void TurnPage(int32_t Dir);

  int32_t State = kList;
  int32_t Row = 0;
  int32_t FirstEntry = 0;
  int32_t EntryCount = 0;
  bool Scanning = true;
  // The replay chosen could not be played: the message shows until ErrorUntil.
  bool LoadFailed = false;

 private:
  void ScanMore();
  void ShowList(int32_t FromX);
  void ShowDetail(int32_t FromX);
  void Moved();
  bool Play();
  void Leave();

  TOBJList& W;
  std::unique_ptr<TCursorList> header_, rows_;
  std::unique_ptr<front::TScreenCursor> cursor_;
  ObjectHandle portraits_[2];
  front::THeldAxis vertical_;
  front::TPressAxis horizontal_;
  int32_t errorUntil_ = 0;
};
