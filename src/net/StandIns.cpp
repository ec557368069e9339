// Stand-in of the network ranking not written yet, registered under the real class's name
// (see world/StandInBases.h).
#include <algorithm>

#include "objects/ObjectFactory.h"
#include "world/StandInBases.h"
#include "world/World.h"

namespace standin {

// The ranking entry: enters a game that counts into the local rankings, then hands over to
// the save-replay question (or, without it, to what follows the ranking).
class TNetRanking final : public TQuiet {
 public:
  explicit TNetRanking(TOBJList& World) : TQuiet(World, "TNetRanking", ObjKind::System) {
    if (W.GameScore <= 0 || W.ReplayPlaying || W.Cheated || W.Practice) return;
    W.Services.Flow->PackStageReplay(W);  // fills the result header
    TRankRecord e;
    std::copy(std::begin(W.ResultBlock.PlayerName), std::end(W.ResultBlock.PlayerName), e.Name);
    e.Score = W.GameScore;
    e.Time = W.StageCleared ? W.ResultBlock.Time : 0;
    e.BoostType = W.ResultBlock.BoostType;
    e.ShipVariant = W.ResultBlock.ShipVariant;
    e.FrameSkip = W.ResultBlock.FrameSkip;
    const TDate d = W.Replay.Today ? W.Replay.Today() : TDate{};
    e.Year = d.Year, e.Month = d.Month, e.Day = d.Day;
    TStageValues stages;
    std::copy(std::begin(W.Replay.StageValues), std::end(W.Replay.StageValues), stages.Values);
    const bool sequence = W.Difficulty >= 0 && W.Difficulty < kSequenceDifficulties;
    if (!sequence && W.StageIndex >= kEpisodes) return;
    TRankTable& byScore = sequence ? W.Rankings.ByScore[W.Difficulty] : W.Rankings.EpisodeByScore[W.StageIndex];
    TRankTable& byTime = sequence ? W.Rankings.ByTime[W.Difficulty] : W.Rankings.EpisodeByTime[W.StageIndex];
    InsertRankEntry(byScore, e, false, sequence ? &stages : nullptr);
    if (e.Time > 0) InsertRankEntry(byTime, e, true, sequence ? &stages : nullptr);
  }
  void Move() override {
    TOBJ::Move();
    Kill();
    if (ObjectClassKnown("TReplayAsk2") && !W.ReplayPlaying && !W.Cheated && !W.Practice) {
      SpawnObject(W, "TReplayAsk2");
      return;
    }
    W.Services.Flow->StageEnd(W);
  }
};

}  // namespace standin

VL_REGISTER_STAND_IN_AS("TNetRanking", standin::TNetRanking);
