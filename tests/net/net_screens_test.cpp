// The two network ranking screens on a world whose HTTP client is scripted: what each sends,
// and what each shows for the answers it gets, including owners that are gone by then.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "SandboxFlow.h"
#include "input/Inputs.h"
#include "net/MultiThread.h"
#include "net/NetRanking.h"
#include "net/NetRankingReplayViewer.h"
#include "objects/ObjectFactory.h"
#include "platform/input/Input.h"
#include "platform/sys/MemoryStream.h"
#include "world/World.h"

namespace {

using plat::input::Key;

// One request as the scripted client received it.
struct Sent {
  std::string url;
  bool post;
  std::vector<uint8_t> body;
};

// Records the requests; a test answers them one at a time (in order).
class ScriptedHttp : public IHttpClient {
 public:
  // Every request in the order sent.
  std::vector<Sent> sent;
  // Callbacks still waiting for an answer, oldest first.
  std::deque<Done> waiting;
  // Answers queued by the test and not yet delivered.
  std::deque<std::vector<uint8_t>> ready;

  std::string BaseUrl() const override { return "http://test/"; }
  // Sends nothing; the callback waits until DeliverAnswers pairs it with a queued answer.
  void Request(const std::string& url, bool post, std::vector<uint8_t> body, Done done) override {
    sent.push_back({url, post, std::move(body)});
    waiting.push_back(std::move(done));
  }
  // Pairs answers with callbacks first-in first-out and stops when either queue is empty, so an
  // answer queued before any request waits for one. The callback is called even when its screen is
  // gone, so it is still consumed.
  void DeliverAnswers() override {
    while (!ready.empty() && !waiting.empty()) {
      Done d = std::move(waiting.front());
      waiting.pop_front();
      std::vector<uint8_t> a = std::move(ready.front());
      ready.pop_front();
      d(a);
    }
  }
};

// Counts StageEnd calls and does nothing else in them.
class CountingFlow : public TSandboxFlow {
 public:
  int stageEnds = 0;
  void StageEnd(TOBJList&) override { ++stageEnds; }
};

struct Bytes {
  std::vector<uint8_t> b;
  // Appends little-endian bytes on any host: 508 gives FC 01 00 00.
  Bytes& I32(int32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    return *this;
  }
  // Each record is 18 int32 values (72 bytes): the rank i+1, eight name words 10 to 17, the score
  // 1000000-i, then 0, 0, shipVariant, 0, 2026, 1, 2, and 500+i. The viewer test downloads
  // data/508 for entry 8, which ties that last field to the download address.
  Bytes& Records(int n, int32_t shipVariant = 0) {
    for (int i = 0; i < n; ++i) {
      I32(i + 1);
      for (int k = 0; k < 8; ++k) I32(10 + k);
      I32(1000000 - i).I32(0).I32(0).I32(shipVariant).I32(0).I32(2026).I32(1).I32(2).I32(500 + i);
    }
    return *this;
  }
};

// The world owns the keyboard-fed flow and the HTTP client; the raw http and flow pointers stay
// valid only while world lives.
struct Fixture {
  plat::input::ScriptedKeyboard keys;
  std::unique_ptr<TOBJList> world;
  ScriptedHttp* http = nullptr;
  CountingFlow* flow = nullptr;

  Fixture() {
    // Reset on both construction and destruction, because some tests build several fixtures in
    // turn and input state would otherwise carry over.
    ResetInputGlobals();
    TWorldOptions o = TestWorldOptions();
    o.Keyboard = &keys;
    auto f = std::make_unique<CountingFlow>();
    flow = f.get();
    o.Services.Flow = std::move(f);
    auto h = std::make_unique<ScriptedHttp>();
    http = h.get();
    o.Services.Http = std::move(h);
    world = std::make_unique<TOBJList>(std::move(o));
    // A fixed date, so entries made in the local rankings carry the year 2026.
    W().Replay.Today = [] { return TDate{2026, 12, 13}; };
    W().Difficulty = 1;
    W().StageIndex = 2;
    W().State = TPlayState::Lost;
  }
  ~Fixture() { ResetInputGlobals(); }
  TOBJList& W() { return *world; }
  // Answers are delivered before each world update, so a callback's effects are visible after that
  // same update.
  void Update(int n = 1) {
    for (int i = 0; i < n; ++i) {
      W().Services.Http->DeliverAnswers();
      W().Update();
    }
  }
  // Holds the key for one update and releases it for the next.
  void Tap(Key k) {
    keys.Set(k, true);
    Update();
    keys.Set(k, false);
    Update();
  }
  // One Update both delivers the queued answer and runs the world once.
  void Answer(const std::vector<uint8_t>& a) {
    http->ready.push_back(a);
    Update();
  }
  template <class T>
  T* Spawn(const char* name) {
    return dynamic_cast<T*>(SpawnObject(W(), name));
  }
  template <class T>
  T* Live(ObjectHandle h) {
    return dynamic_cast<T*>(W().ResolveLive(h));
  }
  int Count(const std::string& name) const {
    int n = 0;
    // Killed objects stay in the list until removed, so dead ones are not counted.
    for (int32_t i = 0; i < world->Count(); ++i) n += world->Item(i)->Name == name && !world->Item(i)->Dead;
    return n;
  }
  // Scores fall by 1000 per row: with base 50000 the tenth row (i=9) holds 41000.
  void FillScoreTable(int32_t base) {
    TRankTable& t = W().Rankings.ByScore[1];
    for (int i = 0; i < kRankEntries; ++i) {
      t.Entries[i] = TRankRecord{};
      t.Entries[i].Rank = i + 1;
      t.Entries[i].Score = base - 1000 * i;
    }
  }
};

// Answer layout: status 0, position by score, position by time, own index, -1, then each list as
// an int32 byte length followed by its records.
Bytes UploadAnswer(int32_t posScore, int32_t posTime, int32_t ownScore, const Bytes& byScore, const Bytes& byTime) {
  Bytes a;
  a.I32(0).I32(posScore).I32(posTime).I32(ownScore).I32(-1);
  a.I32(static_cast<int32_t>(byScore.b.size()));
  a.b.insert(a.b.end(), byScore.b.begin(), byScore.b.end());
  a.I32(static_cast<int32_t>(byTime.b.size()));
  a.b.insert(a.b.end(), byTime.b.begin(), byTime.b.end());
  return a;
}

// Scores 40000 and 50000 fall on either side of the lowest listed score, 41000; NewIndex 99 means
// "not entered".
TEST(NetRanking, EntersTheGameIntoTheLocalRankings) {
  {
    Fixture f;
    f.FillScoreTable(50000);
    f.W().GameScore = 40000;  // below the tenth (41000): not entered
    auto* s = f.Spawn<TNetRanking>("TNetRanking");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->NewIndex[0], 99);
    EXPECT_TRUE(s->PageShown) << "the page shows, without a \"new!\" row";
  }
  {
    Fixture f;
    f.FillScoreTable(50000);
    // The new entry takes index 0, and the old best moves to index 1 with the same rank.
    f.W().GameScore = 50000;  // equal to the best: rank 1, and the former best keeps rank 1
    auto* s = f.Spawn<TNetRanking>("TNetRanking");
    EXPECT_EQ(s->NewIndex[0], 0);
    EXPECT_TRUE(s->PageShown);
    const TRankTable& t = f.W().Rankings.ByScore[1];
    EXPECT_EQ(t.Entries[0].Rank, 1);
    EXPECT_EQ(t.Entries[1].Rank, 1);
    EXPECT_EQ(t.Entries[1].Score, 50000);
    EXPECT_EQ(t.Entries[0].Year, 2026);
    EXPECT_EQ(s->NewIndex[1], 99) << "a lost game has no time";
  }
  {
    Fixture f;
    f.W().GameScore = 9000;
    f.W().Practice = true;
    auto* s = f.Spawn<TNetRanking>("TNetRanking");
    EXPECT_EQ(s->NewIndex[0], 99);
    EXPECT_FALSE(s->PageShown) << "a practice game is not entered, and no page is drawn";
    EXPECT_EQ(f.W().Rankings.ByScore[1].Entries[0].Score, 0);
  }
}

// Two updates pass before the tap, then X finishes the screen with no upload.
TEST(NetRanking, WithoutAutoUploadAButtonFinishesWithoutARequest) {
  Fixture f;
  f.W().GameScore = 1000;
  f.Spawn<TNetRanking>("TNetRanking");
  f.Update(2);
  f.Tap(Key::X);
  EXPECT_TRUE(f.http->sent.empty());
  EXPECT_EQ(f.Count("TNetRanking"), 0);
  EXPECT_EQ(f.Count("TReplayAsk2"), 1) << "finishing hands over to the save-replay question";
}

// An empty answer fails with code 0, a bare status 3 fails with code 3, a score list shows the net
// score page, a time list alone shows the time page, and two empty lists fall back to the local
// page.
TEST(NetRanking, UploadsAndShowsTheAnswerPage) {
  struct Case {
    const char* what;
    std::vector<uint8_t> answer;
    int32_t page;
    int32_t code;
  };
  const std::vector<Case> cases = {
      {"empty answer", {}, TNetRanking::kFailure, 0},
      {"status 3", Bytes().I32(3).b, TNetRanking::kFailure, 3},
      {"listed", UploadAnswer(4, -1, 2, Bytes().Records(37), Bytes()).b, TNetRanking::kNetScore, 0},
      {"only a time list", UploadAnswer(-1, 0, -1, Bytes(), Bytes().Records(2)).b, TNetRanking::kNetTime, 0},
      {"both lists empty", UploadAnswer(-1, -1, -1, Bytes(), Bytes()).b, TNetRanking::kLocalScore, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f;
    f.W().Settings.AutoUpload = true;
    f.W().GameScore = 1000;
    auto* s = f.Spawn<TNetRanking>("TNetRanking");
    const ObjectHandle h = s->Handle();
    f.Update(2);
    f.Tap(Key::Z);
    ASSERT_EQ(f.http->sent.size(), 1u);
    EXPECT_EQ(f.http->sent[0].url, "http://test/ranking/v029/rankingup.cgi");
    EXPECT_TRUE(f.http->sent[0].post);
    ASSERT_GT(f.http->sent[0].body.size(), 0u);
    EXPECT_EQ(f.http->sent[0].body[0], 30) << "the Sequence upload record";
    EXPECT_TRUE(s->Waiting);
    EXPECT_EQ(f.Count("TConnectingGauge"), 1);
    // A second Z while waiting sends nothing.
    f.Tap(Key::Z);  // ignored while waiting
    EXPECT_EQ(f.http->sent.size(), 1u);
    f.Answer(c.answer);
    s = f.Live<TNetRanking>(h);
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->Waiting);
    EXPECT_EQ(f.Count("TConnectingGauge"), 0);
    EXPECT_EQ(s->CurrentPage, c.page);
    EXPECT_EQ(s->FailCode, c.code);
    if (c.page == TNetRanking::kLocalScore) {
      f.Tap(Key::Z);  // the local page: the next button uploads again
      EXPECT_EQ(f.http->sent.size(), 2u);
    } else {
      f.Tap(Key::Z);  // any other page: a button finishes
      EXPECT_EQ(f.Live<TNetRanking>(h), nullptr);
      EXPECT_EQ(f.Count("TReplayAsk2"), 1) << "finishing hands over to the save-replay question";
    }
  }
}

// With 37 records shown, position -1 and own index 20, the stored position is 101. The window then
// starts at 18 with six rows plus the own line.
TEST(NetRanking, APlayerOutsideTheListSeesSixRowsAndTheirOwnLine) {
  Fixture f;
  f.W().Settings.AutoUpload = true;
  f.W().GameScore = 1000;
  auto* s = f.Spawn<TNetRanking>("TNetRanking");
  f.Update(2);
  f.Tap(Key::Z);
  f.Answer(UploadAnswer(-1, -1, 20, Bytes().Records(37), Bytes()).b);
  EXPECT_EQ(s->NetPosition[0], 101);
  EXPECT_EQ(s->NetOwnIndex[0], 20);
  const TPageWindow p = RankingPageWindow(s->NetLists[0].Shown, s->NetPosition[0], s->NetOwnIndex[0]);
  EXPECT_EQ(p.First, 18);
  EXPECT_EQ(p.Rows, 6);
  EXPECT_TRUE(p.OwnLine);
}

// Two updates remove the killed screen; the late answer is still consumed, leaving no callback
// waiting.
TEST(NetRanking, AnAnswerForAScreenThatIsGoneIsDropped) {
  Fixture f;
  f.W().Settings.AutoUpload = true;
  f.W().GameScore = 1000;
  auto* s = f.Spawn<TNetRanking>("TNetRanking");
  const ObjectHandle h = s->Handle();
  f.Update(2);
  f.Tap(Key::Z);
  s->Kill();
  f.Update(2);  // removed
  EXPECT_EQ(f.W().Resolve(h), nullptr);
  f.Answer(UploadAnswer(0, 0, 0, Bytes().Records(3), Bytes().Records(3)).b);  // nothing to receive it
  EXPECT_TRUE(f.http->waiting.empty());
}

// One Down in the category menu reaches category 6, and one Down in the order menu picks time.
// That makes NetReplayIndex 6*2+1 = 13.
TEST(NetRankingReplayViewer, BrowsesAListAndStartsAReplay) {
  Fixture f;
  f.W().StageIndex = kStageTitle;
  auto* v = f.Spawn<TNetRankingReplayViewer>("TNetRankingReplayViewer");
  const ObjectHandle h = v->Handle();
  EXPECT_EQ(v->ViewState, TNetRankingReplayViewer::kCategoryMenu);
  f.Update(2);
  f.keys.Set(Key::Down, true);
  f.Update();
  f.keys.Set(Key::Down, false);
  f.Tap(Key::Z);  // normal
  EXPECT_EQ(v->Category, 6);
  f.keys.Set(Key::Down, true);
  f.Update();
  f.keys.Set(Key::Down, false);
  f.Tap(Key::Z);  // by time
  EXPECT_EQ(v->ViewState, TNetRankingReplayViewer::kList);
  EXPECT_EQ(f.W().NetReplayIndex, 6 * 2 + 1);
  ASSERT_EQ(f.http->sent.size(), 1u);
  EXPECT_EQ(f.http->sent[0].url, "http://test/ranking/v029/returntime.cgi");
  EXPECT_EQ(f.http->sent[0].body, (std::vector<uint8_t>{1, 0, 0, 0}));

  // Nine entries fill an 8-row page, and the ninth goes to a second page.
  f.Answer(Bytes().Records(9).b);
  EXPECT_EQ(v->EntryCount(), 9);
  EXPECT_EQ(v->RowsOnPage, 8);
  // Down past the last row of the first page turns to the second, which holds one entry.
  for (int i = 0; i < 8; ++i) f.Tap(Key::Down);
  EXPECT_EQ(v->FirstEntry, 8);
  EXPECT_EQ(v->RowsOnPage, 1);
  EXPECT_EQ(v->Entry(), 8);
  f.Tap(Key::Z);
  EXPECT_EQ(v->ViewState, TNetRankingReplayViewer::kDetail);
  f.Tap(Key::Z);
  ASSERT_EQ(f.http->sent.size(), 2u);
  EXPECT_EQ(f.http->sent[1].url, "http://test/ranking/v029/data/508");
  EXPECT_FALSE(f.http->sent[1].post);

  // A damaged replay starts nothing.
  f.Answer({30, 1, 2, 3});
  ASSERT_EQ(f.Live<TNetRankingReplayViewer>(h), v);
  EXPECT_EQ(v->Error, TNetRankingReplayViewer::kFileNotFound);
  EXPECT_FALSE(f.W().ReplayPlaying);
  f.Tap(Key::X);  // back to the list at the same row
  EXPECT_EQ(v->ViewState, TNetRankingReplayViewer::kList);
  EXPECT_EQ(v->Entry(), 8);
  EXPECT_EQ(v->Error, 0);

  // A good one: a single-episode replay of episode 3 in the network form.
  f.Tap(Key::Z);
  f.Tap(Key::Z);
  // The network episode form: version 28, the name as eight int32 values, score, time, boost, ship
  // variant, frame skip, last stage 2, and six constant channels. The last channel is 1, the
  // all-drawn channel.
  plat::MemoryStream episode;
  episode.WriteValue<uint8_t>(28);
  for (int i = 0; i < 8; ++i) episode.WriteValue<int32_t>(47);
  episode.WriteValue<int32_t>(1234);  // score
  episode.WriteValue<int32_t>(0);     // time
  episode.WriteValue<uint8_t>(1);     // boost type
  episode.WriteValue<uint8_t>(1);     // blade
  episode.WriteValue<int32_t>(0);     // frame-skip figure
  episode.WriteValue<uint8_t>(2);     // last stage index
  for (int ch = 0; ch < 6; ++ch) {    // six channels, each one run of 12000
    episode.WriteValue<uint8_t>(ch == 5 ? 1 : 0);
    episode.WriteValue<int16_t>(12000);
  }
  f.W().Difficulty = 1;
  f.Answer(episode.Bytes());
  EXPECT_EQ(f.Live<TNetRankingReplayViewer>(h), nullptr);
  EXPECT_TRUE(f.W().ReplayPlaying);
  // The replay sets difficulty 3 over the world's 1, and StageChoice follows the last stage index
  // 2.
  EXPECT_EQ(f.W().Difficulty, 3);
  EXPECT_EQ(f.W().StageChoice, 2);
  EXPECT_EQ(f.W().NetReplayIndex, 13) << "kept so that the same list reopens";
}

TEST(NetRankingReplayViewer, ReopensTheRememberedListAndReportsAFailedOne) {
  Fixture f;
  // Index 4 = category 2 * 2 + order 0, so the viewer opens straight into the list and requests it
  // at once.
  f.W().NetReplayIndex = 2 * 2 + 0;  // episode 3 by score
  auto* v = f.Spawn<TNetRankingReplayViewer>("TNetRankingReplayViewer");
  EXPECT_EQ(v->ViewState, TNetRankingReplayViewer::kList);
  EXPECT_EQ(v->Category, 2);
  ASSERT_EQ(f.http->sent.size(), 1u);
  EXPECT_EQ(f.http->sent[0].url, "http://test/ranking/v028/returnscore.cgi");
  EXPECT_EQ(f.http->sent[0].body, (std::vector<uint8_t>{2, 0, 0, 0}));
  f.Answer({});
  EXPECT_EQ(v->Error, TNetRankingReplayViewer::kConnectionFailed);
  // After an error a decision clears it and goes back to the order menu, not to the list.
  f.Tap(Key::Z);  // decide after an error: back to the order menu
  EXPECT_EQ(v->Error, 0);
  EXPECT_EQ(v->ViewState, TNetRankingReplayViewer::kOrderMenu);
  f.Tap(Key::X);
  f.Tap(Key::X);  // cancel from the category menu: the title
  EXPECT_EQ(f.Count("TNetRankingReplayViewer"), 0);
  EXPECT_EQ(f.W().NetReplayIndex, -1);
}

// The default client from TestWorldOptions answers on the first DeliverAnswers with a connection
// failure, with no retry or wait.
TEST(NetRankingReplayViewer, TheDefaultClientReachesNoServerAndFailsAtOnce) {
  ResetInputGlobals();
  TWorldOptions o = TestWorldOptions();
  TOBJList world(std::move(o));
  world.NetReplayIndex = 10;
  auto* v = dynamic_cast<TNetRankingReplayViewer*>(SpawnObject(world, "TNetRankingReplayViewer"));
  ASSERT_TRUE(v->Waiting);
  world.Services.Http->DeliverAnswers();
  EXPECT_FALSE(v->Waiting);
  EXPECT_EQ(v->Error, TNetRankingReplayViewer::kConnectionFailed);
}

}  // namespace
