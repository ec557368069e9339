#pragma once
// The ranking server: answers the game's requests for both ranking sets under "ranking/v028/"
// and "ranking/v029/" ("rankingup.cgi", "returnscore.cgi", "returntime.cgi" and "data/<id>"),
// checks every uploaded game by re-simulating its replay before it is listed, and keeps the
// games in its store.
#include <cstddef>
#include <memory>
#include <string>

namespace ranking {

// Where the server listens, where it keeps its games, and its limits.
struct ServerOptions {
  std::string listen = "127.0.0.1";
  int port = 8029;  // 0: any free port (see Port())
  std::string dataDir = "ranking-data";
  std::string database;  // empty: SQLite in the data folder; or postgresql://...
  std::string verifier;  // the re-simulating program; empty: vesperlance-verify beside this one
  int verifyWorkers = 0;       // checks at once; 0: one per processor
  size_t verifyQueue = 8;      // checks waiting; more uploads are answered "busy"
  int verifyTimeoutSeconds = 60;
  int httpThreads = 64;        // requests served at once
  size_t httpQueue = 256;      // connections waiting for a thread; beyond, new ones wait unaccepted
  int storeConnections = 8;    // database connections (lists are mostly answered from memory)
  size_t maxBody = 1u << 20;   // larger requests are refused
  double uploadBurst = 5;      // uploads an address may send at once...
  double uploadsPerMinute = 5; // ...and then this many a minute
  int readTimeoutSeconds = 5;  // a client silent this long is dropped
  int listCacheMilliseconds = 1000;  // lists are kept this long (other processes' uploads show after it)
  bool log = true;             // a line per upload on standard error
};

// The HTTP server with its store, its checks and its limits.
class RankingServer {
 public:
  explicit RankingServer(ServerOptions options);
  ~RankingServer();
  RankingServer(const RankingServer&) = delete;
  RankingServer& operator=(const RankingServer&) = delete;

  // Opens the store and binds the address; false with `error` when either fails.
  bool Open(std::string& error);
  int Port() const;
  // Whether Run is serving requests.
  bool Running() const;
  // Serves until Stop; false when serving failed.
  bool Run();
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The usual place of the re-simulating program: beside the running executable.
std::string DefaultVerifierPath();

}  // namespace ranking
