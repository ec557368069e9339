// The ranking server over HTTP, on both kinds of store: the answers as the game reads them,
// real and forged uploads, replay downloads, hostile requests.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <future>
#include <memory>

#include "Answers.h"
#include "ServerHarness.h"
#include "input/Replay.h"

using namespace ranking;
using namespace servertest;

namespace {

const std::string kEpisodeUp = "/ranking/v028/rankingup.cgi";
const std::string kSequenceUp = "/ranking/v029/rankingup.cgi";
const std::string kMachine = "abcdef012345";

// Games recorded once per test program: a single episode whose mothership falls, and a
// Sequence game (normal) lost in its first stage, both stopped while their game over shows.
const RecordedGame& EpisodeGame() {
  static const RecordedGame g = Record("--difficulty 3 --stage 0 --bot 5 --updates 2400");
  return g;
}
const RecordedGame& SequenceGame() {
  static const RecordedGame g = Record("--difficulty 1 --stage 0 --bot 1 --updates 2950");
  return g;
}

// A game put straight into the store (its replay is never checked).
void Seed(GameStore& store, RankingSet set, int category, int32_t score, int32_t time, uint8_t glyph,
          const std::string& machine = "") {
  static int serial = 0;
  Upload u;
  u.set = set;
  u.lastStage = static_cast<uint8_t>(set == RankingSet::Episode ? category : 0);
  u.difficulty = set == RankingSet::Episode ? 3 : category;
  u.name.fill(glyph);
  u.score = score;
  u.time = time;
  u.frameSkip = 5;
  machine.copy(reinterpret_cast<char*>(u.machineId.data()), u.machineId.size());
  u.replay = {1, 2, 3, static_cast<uint8_t>(serial)};
  NewGame g;
  g.upload = &u;
  g.rankedTime = time;
  g.year = 2026;
  g.month = 1;
  g.day = 2;
  g.address = "192.0.2.1";
  ++serial;
  std::memcpy(g.digest.data(), &serial, sizeof serial);
  int64_t id;
  std::vector<Entry> a, b;
  std::string error;
  ASSERT_TRUE(store.Add(g, kShownEntries, id, a, b, error)) << error;
}

std::string Category(int32_t c) { return Int32(c); }

struct Row {
  int32_t rank, glyph, score, time, id;
};
Row RowAt(const std::string& list, size_t i) {
  const size_t o = i * kRecordSize;
  return {At(list, o), At(list, o + 4), At(list, o + 36), At(list, o + 40), At(list, o + 68)};
}

class server_http : public ::testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override {
    if (GetParam() == StoreKind::Postgres) {
      cluster_ = std::make_unique<PostgresCluster>();
      std::string why;
      if (!cluster_->Start(why)) GTEST_SKIP() << "PostgreSQL back end not tested: " << why;
    }
  }
  // A server on this test's store; the options of each test start from the defaults.
  std::unique_ptr<TestServer> StartServer(ServerOptions options = {}) {
    auto s = std::make_unique<TestServer>(GetParam(), cluster_ ? cluster_->Url() : "", options);
    EXPECT_TRUE(s->Started()) << s->Error();
    return s;
  }
  std::unique_ptr<PostgresCluster> cluster_;
};

}  // namespace

TEST_P(server_http, ListsShowTheBestHundredWithSharedRanks) {
  auto server = StartServer();
  ASSERT_TRUE(server->Started());
  GameStore& store = server->Store();
  // Sequence normal: 120 games, scores 10..1200 with two pairs of equal scores; times on some.
  for (int i = 1; i <= 120; ++i) Seed(store, RankingSet::Sequence, 1, i * 10, i % 3 == 0 ? i * 100 : 0, 1);
  Seed(store, RankingSet::Sequence, 1, 1200, 0, 2);  // equals the best score, entered later
  Seed(store, RankingSet::Sequence, 1, 1190, 0, 3);
  Seed(store, RankingSet::Sequence, 0, 99999, 500, 4);  // other lists
  Seed(store, RankingSet::Episode, 1, 99999, 500, 5);

  const Answer byScore = Post(server->Port(), "/ranking/v029/returnscore.cgi", Category(1));
  ASSERT_EQ(byScore.status, 200);
  ASSERT_EQ(byScore.body.size(), 100 * kRecordSize);
  const Row first = RowAt(byScore.body, 0), second = RowAt(byScore.body, 1), third = RowAt(byScore.body, 2);
  EXPECT_EQ(first.score, 1200);
  EXPECT_EQ(first.glyph, 2);  // the newer of two equal scores ranks above
  EXPECT_EQ(first.rank, 1);
  EXPECT_EQ(second.score, 1200);
  EXPECT_EQ(second.rank, 1);
  EXPECT_EQ(third.score, 1190);
  EXPECT_EQ(third.rank, 3);
  EXPECT_EQ(RowAt(byScore.body, 3).rank, 3);
  EXPECT_EQ(RowAt(byScore.body, 4).rank, 5);
  EXPECT_EQ(RowAt(byScore.body, 99).score, 1200 - 97 * 10);
  EXPECT_EQ(RowAt(byScore.body, 99).rank, 100);
  // The whole first record: rank, name, score, time, boost, ship, frame skip, date, replay id.
  const std::vector<int32_t> record = {1, 2, 2, 2, 2, 2, 2, 2, 2, 1200, 0, 0, 0, 5, 2026, 1, 2, first.id};
  EXPECT_EQ(byScore.body.substr(0, kRecordSize), std::string(reinterpret_cast<const char*>(record.data()), 72));

  // By time: only games with a time, longest first.
  const Answer byTime = Post(server->Port(), "/ranking/v029/returntime.cgi", Category(1));
  ASSERT_EQ(byTime.body.size(), 40 * kRecordSize);
  EXPECT_EQ(RowAt(byTime.body, 0).time, 12000);
  EXPECT_EQ(RowAt(byTime.body, 39).time, 300);
  EXPECT_EQ(RowAt(byTime.body, 39).rank, 40);

  // Every list keeps to its own set and category.
  EXPECT_EQ(Post(server->Port(), "/ranking/v029/returnscore.cgi", Category(0)).body.size(), kRecordSize);
  EXPECT_EQ(Post(server->Port(), "/ranking/v029/returnscore.cgi", Category(2)).body, "");
  EXPECT_EQ(Post(server->Port(), "/ranking/v028/returnscore.cgi", Category(1)).body.size(), kRecordSize);
  EXPECT_EQ(Post(server->Port(), "/ranking/v028/returntime.cgi", Category(4)).status, 200);
}

TEST_P(server_http, RecordedGameIsAcceptedListedAndDownloaded) {
  const RecordedGame& game = EpisodeGame();
  ASSERT_FALSE(game.file.empty()) << "the headless runner recorded nothing";
  auto server = StartServer();
  ASSERT_TRUE(server->Started());
  const std::string upload = Bytes(EpisodeUpload(game));

  const Answer a = Post(server->Port(), kEpisodeUp, upload);
  ASSERT_EQ(a.status, 200);
  ASSERT_EQ(a.body.size(), 16 + kRecordSize + 4) << "status " << At(a.body, 0);
  EXPECT_EQ(At(a.body, 0), kAccepted);
  EXPECT_EQ(At(a.body, 4), 0);    // first in the score list
  EXPECT_EQ(At(a.body, 8), -1);   // a lost game has no time
  EXPECT_EQ(At(a.body, 12), 72);
  const Row row = RowAt(a.body.substr(16), 0);
  EXPECT_EQ(row.rank, 1);
  EXPECT_EQ(row.score, game.score);
  EXPECT_EQ(row.time, 0);
  EXPECT_EQ(At(a.body, 16 + 72), 0);  // empty time list

  const Answer list = Post(server->Port(), "/ranking/v028/returnscore.cgi", Category(game.stage));
  EXPECT_EQ(list.body, a.body.substr(16, 72));

  // The download is the stored replay, and the game reads back the recorded inputs.
  const Answer replay = Get(server->Port(), "/ranking/v028/data/" + std::to_string(row.id));
  ASSERT_EQ(replay.status, 200);
  Upload parsed;
  std::string why;
  ASSERT_EQ(ParseUpload(RankingSet::Episode, reinterpret_cast<const uint8_t*>(upload.data()), upload.size(), parsed,
                        why),
            UploadFault::None);
  EXPECT_EQ(replay.body, Bytes(parsed.replay));
  auto recorded = std::make_unique<TReplay>();
  auto downloaded = std::make_unique<TReplay>();
  plat::MemoryStream file(game.file), net(std::vector<uint8_t>(replay.body.begin(), replay.body.end()));
  ASSERT_TRUE(recorded->LoadFromStream(file, true));
  ASSERT_TRUE(downloaded->LoadFromStream(net, false));
  EXPECT_EQ(std::memcmp(recorded->Vertical, downloaded->Vertical, sizeof recorded->Vertical), 0);
  EXPECT_EQ(std::memcmp(recorded->Button, downloaded->Button, sizeof recorded->Button), 0);
  EXPECT_EQ(std::memcmp(recorded->Drawn, downloaded->Drawn, sizeof recorded->Drawn), 0);
  // Not in the other set, and unknown ids are not found.
  EXPECT_EQ(Get(server->Port(), "/ranking/v029/data/" + std::to_string(row.id)).status, 404);
  EXPECT_EQ(Get(server->Port(), "/ranking/v028/data/" + std::to_string(row.id + 1)).body, "");

  // Sent again, the same answer and no second entry.
  EXPECT_EQ(Post(server->Port(), kEpisodeUp, upload).body, a.body);
  EXPECT_EQ(Post(server->Port(), "/ranking/v028/returnscore.cgi", Category(game.stage)).body.size(), kRecordSize);
}

TEST_P(server_http, ForgedUploadsAreRefused) {
  const RecordedGame& game = EpisodeGame();
  const RecordedGame& other = SequenceGame();
  ASSERT_FALSE(game.file.empty());
  ASSERT_FALSE(other.file.empty());
  ServerOptions options;
  options.uploadBurst = 100;
  auto server = StartServer(options);
  ASSERT_TRUE(server->Started());
  const std::vector<uint8_t> honest = EpisodeUpload(game);
  auto poke = [](std::vector<uint8_t> b, size_t at, int32_t v) {
    std::memcpy(&b[at], &v, 4);
    return b;
  };
  // The other game's inputs under this game's header.
  std::vector<uint8_t> swapped = EpisodeUpload(other);
  std::copy(honest.begin(), honest.begin() + 72, swapped.begin());
  // A Sequence game whose first stage claims a stronger start than its difficulty gives.
  std::vector<uint8_t> stronger = SequenceUpload(other, 1, kMachine);
  const int32_t shield = 9000;
  std::memcpy(&stronger[76 + 10 * 4], &shield, 4);

  struct Case {
    const char* what;
    const std::string& path;
    std::vector<uint8_t> body;
    int32_t status;
  };
  const Case cases[] = {
      {"score raised by one", kEpisodeUp, poke(honest, 33, game.score + 1), kNotBorneOut},
      {"time changed", kEpisodeUp, poke(honest, 37, game.time + 1000), kNotBorneOut},
      {"replay cut short", kEpisodeUp, std::vector<uint8_t>(honest.begin(), honest.end() - 1), kMalformed},
      {"replay of another game", kEpisodeUp, swapped, kNotBorneOut},
      {"another episode claimed", kEpisodeUp,
       [&] {
         auto b = honest;
         b[47] = 1;
         return b;
       }(),
       kNotBorneOut},
      {"stronger start in a Sequence game", kSequenceUp, stronger, kNotBorneOut},
      {"an episode sent as a Sequence game", kSequenceUp, honest, kMalformed},
      {"name outside the glyph table", kEpisodeUp, poke(honest, 1, 48), kBadField},
  };
  for (const Case& c : cases) {
    const Answer a = Post(server->Port(), c.path, Bytes(c.body));
    EXPECT_EQ(a.status, 200) << c.what;
    EXPECT_EQ(a.body, StatusAnswer(static_cast<UploadStatus>(c.status))) << c.what << ": status " << At(a.body, 0);
  }
  for (int category = 0; category < 5; ++category)
    EXPECT_EQ(Post(server->Port(), "/ranking/v028/returnscore.cgi", Category(category)).body, "") << category;
  EXPECT_EQ(Post(server->Port(), "/ranking/v029/returnscore.cgi", Category(1)).body, "");
}

TEST_P(server_http, SequenceGameFindsThePlayersOwnBestEntries) {
  const RecordedGame& game = SequenceGame();
  ASSERT_FALSE(game.file.empty());
  auto server = StartServer();
  ASSERT_TRUE(server->Started());
  Seed(server->Store(), RankingSet::Sequence, 1, game.score * 2, 0, 1, kMachine);
  Seed(server->Store(), RankingSet::Sequence, 1, game.score + 1, 4000, 2, "someone else");
  Seed(server->Store(), RankingSet::Sequence, 1, 10, 3000, 3, kMachine);

  const Answer a = Post(server->Port(), kSequenceUp, Bytes(SequenceUpload(game, 1, kMachine)));
  ASSERT_EQ(a.status, 200);
  ASSERT_EQ(At(a.body, 0), kAccepted);
  EXPECT_EQ(At(a.body, 4), 2);   // below the two better scores
  EXPECT_EQ(At(a.body, 8), -1);  // not cleared: no time
  EXPECT_EQ(At(a.body, 12), 0);  // the player's best score is their older game
  EXPECT_EQ(At(a.body, 16), 1);  // their best time is below someone else's
  EXPECT_EQ(At(a.body, 20), 4 * 72);
  EXPECT_EQ(RowAt(a.body.substr(24), 2).score, game.score);
  EXPECT_EQ(At(a.body, 24 + 4 * 72), 2 * 72);
  // The download is the Sequence replay the game reads, with its first stage.
  const Answer replay = Get(server->Port(), "/ranking/v029/data/" + std::to_string(RowAt(a.body.substr(24), 2).id));
  auto downloaded = std::make_unique<TReplay>();
  plat::MemoryStream net(std::vector<uint8_t>(replay.body.begin(), replay.body.end()));
  ASSERT_TRUE(downloaded->LoadFromStream(net, false));
  EXPECT_EQ(downloaded->RecDifficulty, 1);
  EXPECT_TRUE(downloaded->UnpackStage(0));
}

TEST_P(server_http, HostileRequestsAreRefusedWithoutHarm) {
  ServerOptions options;
  options.uploadBurst = 3;
  options.readTimeoutSeconds = 1;
  auto server = StartServer(options);
  ASSERT_TRUE(server->Started());
  const int port = server->Port();
  Seed(server->Store(), RankingSet::Episode, 0, 100, 0, 1);

  // Wrong methods.
  EXPECT_EQ(Get(port, kEpisodeUp).status, 405);
  EXPECT_EQ(Get(port, "/ranking/v029/returnscore.cgi").status, 405);
  EXPECT_EQ(Post(port, "/ranking/v028/data/1", "x").status, 405);
  // Bodies over 1 MiB.
  EXPECT_EQ(Post(port, kEpisodeUp, std::string((1u << 20) + 1, '\0')).status, 413);
  // Categories out of range, and list bodies that are not one number.
  for (const auto& [path, body] : std::vector<std::pair<std::string, std::string>>{
           {"/ranking/v028/returnscore.cgi", Category(5)},
           {"/ranking/v028/returntime.cgi", Category(-1)},
           {"/ranking/v029/returnscore.cgi", Category(3)},
           {"/ranking/v029/returntime.cgi", Category(0) + "x"},
           {"/ranking/v029/returnscore.cgi", "abc"},
           {"/ranking/v029/returnscore.cgi", ""}}) {
    const Answer a = Post(port, path, body);
    EXPECT_EQ(a.status, 400) << path << " " << body.size();
    EXPECT_EQ(a.body, "");
  }
  // Paths that try to leave the replay folder, or name no replay.
  for (const std::string path :
       {"/ranking/v028/data/../../../etc/passwd", "/ranking/v028/data/..%2f..%2fetc%2fpasswd",
        "/ranking/v028/data/%2e%2e/1", "/ranking/v028/data/1/", "/ranking/v028/data/-1", "/ranking/v028/data/1a",
        "/ranking/v028/data/99999999999", "/ranking/v028/data/", "/ranking/v030/data/1", "/ranking/v028/../v029/data/1",
        "/etc/passwd"}) {
    const std::string reply = RawExchange(port, "GET " + path + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(reply.rfind("HTTP/1.1 4", 0), 0u) << path << ": " << reply.substr(0, 20);
  }
  EXPECT_EQ(RawExchange(port, "BREW /ranking/v028/data/1 HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n").rfind("HTTP/1.1 4", 0), 0u);
  // A client that stops half way through its body is dropped, and others are served meanwhile.
  auto slow = std::async(std::launch::async, [port] {
    return RawExchange(port, "POST /ranking/v028/returnscore.cgi HTTP/1.1\r\nHost: x\r\nContent-Length: 4\r\n\r\nab", 8);
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Post(port, "/ranking/v028/returnscore.cgi", Category(0)).body.size(), kRecordSize);
  const std::string dropped = slow.get();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(6));  // closed, not waited out
  EXPECT_EQ(dropped.find("200 OK"), std::string::npos);
  // Each address may send a few uploads, then is turned away for a while.
  // (The game's client sends its bodies as form data: read raw, whatever their size.)
  EXPECT_EQ(Post(port, kEpisodeUp, std::string(100000, 'a'), "application/x-www-form-urlencoded").body,
            StatusAnswer(kMalformed));
  for (int i = 0; i < 2; ++i) EXPECT_EQ(Post(port, kEpisodeUp, "junk").body, StatusAnswer(kMalformed));
  EXPECT_EQ(Post(port, kEpisodeUp, "junk").body, StatusAnswer(kTooManyUploads));
  // Behind a proxy on this machine, the address it forwards counts; anything but an address
  // is not believed.
  auto forwarded = [port](const std::string& from) {
    const std::string reply = RawExchange(port, "POST " + kEpisodeUp + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
                                          "X-Forwarded-For: " + from + "\r\nContent-Length: 4\r\n\r\njunk");
    return reply.substr(reply.size() - std::min<size_t>(reply.size(), 4));
  };
  EXPECT_EQ(forwarded("192.0.2.9, 198.51.100.7"), StatusAnswer(kMalformed));
  EXPECT_EQ(forwarded("198.51.100.7 <script>"), StatusAnswer(kTooManyUploads));
  // The lists are as they were.
  EXPECT_EQ(Post(port, "/ranking/v028/returnscore.cgi", Category(0)).body.size(), kRecordSize);
}

TEST_P(server_http, FullQueueTurnsUploadsAway) {
  ServerOptions options;
  options.verifyQueue = 0;
  auto server = StartServer(options);
  ASSERT_TRUE(server->Started());
  const RecordedGame& game = EpisodeGame();
  ASSERT_FALSE(game.file.empty());
  EXPECT_EQ(Post(server->Port(), kEpisodeUp, Bytes(EpisodeUpload(game))).body, StatusAnswer(kBusy));
}

INSTANTIATE_TEST_SUITE_P(stores, server_http, ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres),
                         [](const auto& info) { return info.param == StoreKind::Sqlite ? "sqlite" : "postgresql"; });
