#pragma once
// What the ranking server tests share: a server on a free loopback port over either kind of
// store (an SQLite file in a scratch folder, or a throw-away PostgreSQL cluster), the games
// the headless runner records for them, and those games packed into uploads by the game's own
// replay code.
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "GameStore.h"
#include "RankingServer.h"
#include "Uploads.h"

namespace servertest {

// A PostgreSQL cluster in a scratch folder, reachable only through its socket there; stopped
// and removed when this goes. Needs the server programs (initdb, pg_ctl).
class PostgresCluster {
 public:
  ~PostgresCluster();
  // False with the reason when the server programs are missing or the cluster will not start.
  bool Start(std::string& why);
  const std::string& Url() const { return url_; }

 private:
  bool Run(const std::string& command);
  std::string dir_, bin_, url_, asUser_;
  bool running_ = false;
};

// Which store a test runs on.
enum class StoreKind { Sqlite, Postgres };

// A server on a free port of 127.0.0.1, serving on a thread of its own until this goes.
class TestServer {
 public:
  TestServer(StoreKind kind, const std::string& database, ranking::ServerOptions options = {});
  ~TestServer();
  bool Started() const { return started_; }
  const std::string& Error() const { return error_; }
  int Port() const { return server_ ? server_->Port() : 0; }
  // A second store on the same database, to put games in directly.
  ranking::GameStore& Store() { return *store_; }

 private:
  std::string dir_, error_;
  std::unique_ptr<ranking::RankingServer> server_;
  std::unique_ptr<ranking::GameStore> store_;
  std::thread thread_;
  bool started_ = false;
};

// A game recorded by the headless runner (a replay file of the game's own format) and the
// header values it was saved with.
struct RecordedGame {
  std::vector<uint8_t> file;
  int32_t score = 0;
  int32_t time = 0;
  uint8_t stage = 0;
  uint8_t boostType = 0, shipVariant = 0;
};
// Runs `vesperlance-headless ARGS --record FILE`; the game is empty when the runner failed.
RecordedGame Record(const std::string& args);

// The upload the game sends for the game: an episode's packed stage, or a Sequence game lost
// in its first stage with the machine identifier `machineId`.
std::vector<uint8_t> EpisodeUpload(const RecordedGame& game);
std::vector<uint8_t> SequenceUpload(const RecordedGame& game, int32_t difficulty, const std::string& machineId);

// One HTTP exchange with the server.
struct Answer {
  int status = 0;  // 0: no answer
  std::string body;
};
Answer Post(int port, const std::string& path, const std::string& body,
            const std::string& type = "application/octet-stream");
Answer Get(int port, const std::string& path);
// Sends raw bytes and reads until the server closes the connection or `seconds` pass.
std::string RawExchange(int port, const std::string& request, double seconds = 5);

std::string Bytes(const std::vector<uint8_t>& v);
std::string Int32(int32_t v);
int32_t At(const std::string& bytes, size_t offset);

}  // namespace servertest
