// A game from start to the network ranking and back, against the real ranking server on
// loopback: a single-episode game played by the seeded bot until it is lost, uploaded from the
// ranking screen, shown in the server's list at its position with "new!", then found in the
// network ranking browser, its replay downloaded and played back to the same score, and the
// browser reopened on the same list afterwards. Also: with no server, both screens show their
// failure within the time-out.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "HeadlessGame.h"
#include "RankingServer.h"
#include "app/GameWorldShell.h"
#include "input/Bot.h"
#include "net/MultiThread.h"
#include "frontend/ReplayQuestion.h"
#include "net/NetRanking.h"
#include "net/NetRankingReplayViewer.h"
#include "objects/ObjectFactory.h"
#include "platform/net/HttpClient.h"
#include "platform/sys/Fs.h"
#include "world/World.h"

namespace {

using namespace std::chrono_literals;
using plat::input::Key;

// Plays with the seeded bot while `bot` says so; otherwise taps the shot button while
// `press` says so (one update down, three up), else holds nothing.
class PhaseDriver final : public IInputDriver {
 public:
  std::function<bool()> bot, press;
  void Apply(int64_t update, plat::input::ScriptedKeyboard& keys) override {
    if (bot && bot()) {
      bot_.Apply(update, keys);
      return;
    }
    keys.ReleaseAll();
    if (press && press()) keys.Set(Key::Z, update % 4 == 0);
  }

 private:
  TBot bot_{5};
};

template <class T>
T* Find(TOBJList& w) {
  for (int32_t i = 0; i < w.Count(); ++i)
    if (auto* o = dynamic_cast<T*>(w.Item(i)); o && !o->Dead) return o;
  return nullptr;
}

class ServerOnLoopback {
 public:
  ServerOnLoopback() {
    dir_ = (std::filesystem::temp_directory_path() / ("vl-net-e2e-" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(dir_);
    ranking::ServerOptions o;
    o.port = 0;
    o.dataDir = dir_;
    o.verifier = VL_VERIFIER;
    o.verifyWorkers = 1;
    o.log = false;
    server_ = std::make_unique<ranking::RankingServer>(o);
    if (!server_->Open(error_)) return;
    thread_ = std::thread([this] { server_->Run(); });
    for (int i = 0; i < 500 && !server_->Running(); ++i) std::this_thread::sleep_for(10ms);
  }
  ~ServerOnLoopback() {
    if (thread_.joinable()) {
      server_->Stop();
      thread_.join();
    }
    server_.reset();
    std::filesystem::remove_all(dir_);
  }
  bool Running() const { return server_ && server_->Running(); }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(server_->Port()) + "/"; }
  const std::string& Error() const { return error_; }

 private:
  std::string dir_, error_;
  std::unique_ptr<ranking::RankingServer> server_;
  std::thread thread_;
};

// The game's start-up makes the program's folder the current one and reads "Data" there: the
// test's folder gets a link to the built game's data.
void LinkGameData() {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path here = fs::path(plat::ExeDir()) / "Data";
  if (!fs::exists(here, ec)) fs::create_directory_symlink(fs::path(VL_GAME_DIR) / "Data", here, ec);
}

// Runs passes of the main loop until `done` holds or `limit` of real time has passed.
bool RunUntil(headless::HeadlessGame& game, const std::function<bool()>& done, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end || game.Form().Terminated()) return false;
    game.Pass();
  }
  return true;
}

// With VL_NET_PREVIEW set to a folder, the tests draw with OpenGL and save the screens they
// pass through there as net-<name>.bmp, for looking at.
const char* PreviewDir() { return std::getenv("VL_NET_PREVIEW"); }

void RunUpdates(headless::HeadlessGame& game, uint64_t n) {
  const uint64_t end = game.Form().UpdatesRun() + n;
  while (game.Form().UpdatesRun() < end && !game.Form().Terminated()) game.Pass();
}

// After `settle` updates, saves the next drawn frame as net-<name>.bmp in the preview folder.
void Preview(headless::HeadlessGame& game, const char* name, uint64_t settle) {
  if (!PreviewDir()) return;
  namespace fs = std::filesystem;
  RunUpdates(game, settle);
  const fs::path shots = fs::path(plat::ExeDir()) / "Screenshots";
  std::error_code ec;
  fs::remove_all(shots, ec);
  game.Form().FormKeyDown(plat::WindowKey::P);
  RunUpdates(game, 2);
  for (const auto& e : fs::directory_iterator(shots, ec))
    fs::rename(e.path(), fs::path(PreviewDir()) / (std::string("net-") + name + ".bmp"), ec);
}

TEST(NetworkRanking, AGameIsUploadedListedDownloadedAndReplayedToTheSameScore) {
  ServerOnLoopback server;
  ASSERT_TRUE(server.Running()) << server.Error();

  LinkGameData();
  headless::HeadlessGame game;
  auto driver = std::make_unique<PhaseDriver>();
  PhaseDriver* d = driver.get();
  TOBJList* w = nullptr;
  headless::GameOptions options;
  options.gl = PreviewDir() != nullptr;
  options.driver = std::move(driver);
  options.onWorld = [&](TGameWorldShell& shell) {
    w = &shell.World();
    w->Services.Http = CreateHttpClient(server.Url());
    w->Settings.AutoUpload = true;
    w->Settings.PlayerName[0] = 21;  // "l"
  };
  std::string error;
  ASSERT_TRUE(game.Start(std::move(options), error)) << error;
  ASSERT_NE(w, nullptr);
  TOBJList& world = *w;
  headless::StartStage(world, 3, 0, false, false);

  // The bot plays episode 1 until the game is lost.
  bool lost = false;
  d->bot = [&] { return !(lost = lost || world.State == TPlayState::Lost); };
  ASSERT_TRUE(RunUntil(game, [&] { return world.State == TPlayState::Lost; }, PreviewDir() ? 900s : 120s));
  const int32_t score = world.GameScore;
  ASSERT_GT(score, 0);
  const int32_t lostAt = world.Frame;

  // Past the game-over screen to the ranking screen, and one more press uploads.
  d->press = [&] {
    const TNetRanking* r = Find<TNetRanking>(world);
    return !r || r->Uploads == 0;
  };
  if (PreviewDir()) {
    d->press = [&] { return !Find<TNetRanking>(world); };
    ASSERT_TRUE(RunUntil(game, [&] { return Find<TNetRanking>(world) != nullptr; }, 30s));
    Preview(game, "local-ranking", 60);
    d->press = [&] {
      const TNetRanking* r = Find<TNetRanking>(world);
      return !r || r->Uploads == 0;
    };
    ASSERT_TRUE(RunUntil(game, [&] { return Find<TNetRanking>(world)->Waiting; }, 30s));
    Preview(game, "connecting", 8);
  }
  ASSERT_TRUE(RunUntil(game, [&] {
    const TNetRanking* r = Find<TNetRanking>(world);
    return r && r->Uploads == 1 && !r->Waiting;
  }, 90s));
  TNetRanking* ranking = Find<TNetRanking>(world);
  ASSERT_EQ(ranking->CurrentPage, TNetRanking::kNetScore) << "failure code " << ranking->FailCode;
  EXPECT_EQ(ranking->NetPosition[0], 0) << "the only game on the server is its best";
  ASSERT_EQ(ranking->NetLists[0].Shown, 1);
  const TRankRecord listed = ranking->NetLists[0].Records[0];
  EXPECT_EQ(listed.Score, score);
  EXPECT_EQ(listed.Name[0], 21);
  EXPECT_EQ(ranking->NewIndex[0], 0) << "entered into the local ranking of episode 1 too";
  Preview(game, "network-ranking-new", 60);

  // Finish the screen and answer the save-replay question; the game returns to the title. Then the network ranking browser on the
  // list of episode 1 by score, as the world remembers it after a downloaded replay.
  d->press = [&] { return Find<TNetRanking>(world) != nullptr || Find<TReplayAsk2>(world) != nullptr; };
  ASSERT_TRUE(RunUntil(game, [&] { return world.StageIndex == kStageTitle && !Find<TNetRanking>(world); }, 30s));
  d->press = nullptr;
  game.Pass();
  world.NetReplayIndex = 0;
  world.Transition = TTransition::ReplayList;
  TNetRankingReplayViewer* viewer = nullptr;
  ASSERT_TRUE(RunUntil(game, [&] {
    viewer = Find<TNetRankingReplayViewer>(world);
    return viewer && !viewer->Waiting && viewer->Requests == 1;
  }, 30s));
  ASSERT_EQ(viewer->Error, 0);
  ASSERT_EQ(viewer->EntryCount(), 1);
  EXPECT_EQ(viewer->List.Records[0].Score, score);
  Preview(game, "browser-list", 60);
  if (PreviewDir()) {
    d->press = [&] { return Find<TNetRankingReplayViewer>(world)->ViewState == TNetRankingReplayViewer::kList; };
    ASSERT_TRUE(RunUntil(game, [&] { return Find<TNetRankingReplayViewer>(world)->ViewState == TNetRankingReplayViewer::kDetail; }, 30s));
    d->press = nullptr;
    Preview(game, "browser-detail", 60);
  }

  // Detail, then download: the replay plays with its own difficulty.
  world.Difficulty = 1;
  d->press = [&] {
    const auto* v = Find<TNetRankingReplayViewer>(world);
    return v && v->Requests < 2;
  };
  ASSERT_TRUE(RunUntil(game, [&] {
    viewer = Find<TNetRankingReplayViewer>(world);
    return world.ReplayPlaying || (viewer && viewer->Requests == 2 && !viewer->Waiting);
  }, 60s));
  ASSERT_TRUE(world.ReplayPlaying) << "viewer error " << (viewer ? viewer->Error : 0);
  d->press = nullptr;
  EXPECT_EQ(world.Difficulty, 3);
  Preview(game, "replay-playing", 400);
  ASSERT_TRUE(RunUntil(game, [&] { return world.State == TPlayState::Lost; }, PreviewDir() ? 900s : 120s));
  EXPECT_EQ(world.Frame, lostAt);
  EXPECT_EQ(world.GameScore, score) << "the downloaded replay plays back to the same score";

  // Past its game-over screen, the browser reopens the same list.
  d->press = [&] { return !Find<TNetRankingReplayViewer>(world); };
  ASSERT_TRUE(RunUntil(game, [&] {
    viewer = Find<TNetRankingReplayViewer>(world);
    return viewer && !viewer->Waiting;
  }, 60s));
  EXPECT_EQ(viewer->ViewState, TNetRankingReplayViewer::kList);
  EXPECT_EQ(viewer->Category, 0);
  EXPECT_EQ(viewer->Order, 0);
  EXPECT_EQ(viewer->EntryCount(), 1);
  Preview(game, "browser-reopened", 60);
  game.Destroy();
}

// A loopback port nothing listens on.
int ClosedPort() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof(a));
  socklen_t len = sizeof(a);
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(s);
  return ntohs(a.sin_port);
}

TEST(NetworkRanking, WithNoServerEveryScreenShowsItsFailureWithinTheTimeOut) {
  LinkGameData();
  headless::HeadlessGame game;
  auto driver = std::make_unique<PhaseDriver>();
  PhaseDriver* d = driver.get();
  TOBJList* w = nullptr;
  headless::GameOptions options;
  options.gl = PreviewDir() != nullptr;
  options.driver = std::move(driver);
  options.onWorld = [&](TGameWorldShell& shell) {
    w = &shell.World();
    w->Services.Http = CreateHttpClient("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/");
    w->Settings.AutoUpload = true;
  };
  std::string error;
  ASSERT_TRUE(game.Start(std::move(options), error)) << error;
  TOBJList& world = *w;
  game.Pass();

  auto start = std::chrono::steady_clock::now();
  world.NetReplayIndex = 12;  // Sequence hard by score
  world.Transition = TTransition::ReplayList;
  TNetRankingReplayViewer* viewer = nullptr;
  ASSERT_TRUE(RunUntil(game, [&] {
    viewer = Find<TNetRankingReplayViewer>(world);
    return viewer && viewer->Requests == 1 && !viewer->Waiting;
  }, 20s));
  EXPECT_EQ(viewer->Error, TNetRankingReplayViewer::kConnectionFailed);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 16s);
  Preview(game, "browser-no-server", 30);

  // The ranking screen after a game: its upload fails with code 0.
  viewer->Kill();
  world.Difficulty = 1;
  world.GameScore = 5000;
  start = std::chrono::steady_clock::now();
  auto* ranking = dynamic_cast<TNetRanking*>(SpawnObject(world, "TNetRanking"));
  ASSERT_NE(ranking, nullptr);
  const ObjectHandle h = ranking->Handle();
  d->press = [&] { return ranking->Uploads == 0; };
  ASSERT_TRUE(RunUntil(game, [&] {
    ranking = dynamic_cast<TNetRanking*>(world.ResolveLive(h));
    return ranking && ranking->Uploads == 1 && !ranking->Waiting;
  }, 20s));
  EXPECT_EQ(ranking->CurrentPage, TNetRanking::kFailure);
  EXPECT_EQ(ranking->FailCode, 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 16s);
  d->press = nullptr;
  Preview(game, "ranking-no-server", 30);
  game.Destroy();
}

}  // namespace
