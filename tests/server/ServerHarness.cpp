/*
 * Helpers for server tests: a throwaway PostgreSQL cluster, a ranking server on loopback, recorded
 * games, and HTTP or raw-socket calls. Every piece works in its own scratch folder from mkdtemp
 * and deletes it when done. Record runs the headless game and reads the header of the replay it
 * writes. EpisodeUpload and SequenceUpload then reload that replay into a TReplay and repack it in
 * the two upload forms. TestServer starts its server on a thread and polls until it reports
 * running.
 */
#include "ServerHarness.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "input/Replay.h"

namespace fs = std::filesystem;

namespace servertest {
namespace {

std::string ScratchDir(const char* prefix) {
  std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
  // mkdtemp replaces the XXXXXX in place. An empty result tells callers that no folder was made.
  return mkdtemp(pattern.data()) ? pattern : std::string();
}

// The newest PostgreSQL server programs Debian installs.
std::string PostgresBin() {
  // Keeps the greatest bin path, by string comparison, among those holding executable initdb and
  // pg_ctl. The error code absorbs a missing folder, which yields an empty string.
  std::error_code ec;
  std::string best;
  for (const auto& version : fs::directory_iterator("/usr/lib/postgresql", ec)) {
    const fs::path bin = version.path() / "bin";
    if (access((bin / "initdb").c_str(), X_OK) == 0 && access((bin / "pg_ctl").c_str(), X_OK) == 0 &&
        bin.string() > best)
      best = bin.string();
  }
  return best;
}

// Header fields of a single-episode replay file (version 28).
struct FileHeader {
  int32_t name[8];
  int32_t score, time, frameSkip;
  uint8_t boost, ship, lastStage;
};
// Byte 0 is the version (28 or 30). Bytes 1 to 32 are the name as eight int32s, score is at 33,
// time at 37, boost and ship at 41 and 42, frame skip at 43, and the last stage at 59. The copies
// keep the machine's byte order.
bool ReadFileHeader(const std::vector<uint8_t>& f, FileHeader& h) {
  // The single-episode form, or the Sequence form (the same fields up to the last stage).
  if (f.size() < 60 || (f[0] != 28 && f[0] != 30)) return false;
  std::memcpy(h.name, &f[1], 32);
  std::memcpy(&h.score, &f[33], 4);
  std::memcpy(&h.time, &f[37], 4);
  h.boost = f[41];
  h.ship = f[42];
  std::memcpy(&h.frameSkip, &f[43], 4);
  h.lastStage = f[59];
  return true;
}

// The recorded inputs loaded into the game's replay, with the result header the game fills.
std::unique_ptr<TReplay> Load(const RecordedGame& game, TResultBlock& h) {
  FileHeader f{};
  auto r = std::make_unique<TReplay>();
  plat::MemoryStream s(game.file);
  if (!ReadFileHeader(game.file, f) || !r->LoadFromStream(s, true)) return nullptr;
  // From file version 29 on, the last stage's inputs must be unpacked before they can be replayed
  // or repacked.
  if (r->FileVersion >= 29 && !r->UnpackStage(f.lastStage)) return nullptr;  // its inputs, live
  std::copy(std::begin(f.name), std::end(f.name), h.PlayerName);
  h.Score = f.score;
  h.Time = f.time;
  h.BoostType = f.boost;
  h.ShipVariant = f.ship;
  h.FrameSkip = f.frameSkip;
  h.LastStage = f.lastStage;
  return r;
}

}  // namespace

// ---- PostgreSQL ----

PostgresCluster::~PostgresCluster() {
  // Immediate mode with -w waits for the server to exit before its folder is deleted.
  if (running_) Run(bin_ + "/pg_ctl -D " + dir_ + "/db -m immediate -w stop");
  std::error_code ec;
  if (!dir_.empty()) fs::remove_all(dir_, ec);
}

bool PostgresCluster::Run(const std::string& command) {
  // Appends each command's output to commands.log in the scratch folder. Only exit status 0 counts
  // as success.
  return std::system((asUser_ + command + " >>" + dir_ + "/commands.log 2>&1").c_str()) == 0;
}

bool PostgresCluster::Start(std::string& why) {
  bin_ = PostgresBin();
  if (bin_.empty()) {
    why = "the PostgreSQL server programs (initdb, pg_ctl) are not installed; scripts/install-deps installs them";
    return false;
  }
  dir_ = ScratchDir("vl-pg-");
  if (dir_.empty()) {
    why = "no scratch folder";
    return false;
  }
  // The server refuses to run as root: then it runs as the account Debian made for it.
  if (geteuid() == 0) {
    const passwd* pw = getpwnam("postgres");
    if (!pw || chown(dir_.c_str(), pw->pw_uid, pw->pw_gid) != 0) {
      why = "running as root and there is no postgres account to run the cluster as";
      return false;
    }
    asUser_ = "runuser -u postgres -- ";
  }
  // Trust authentication for user vl, with no sync, keeps the throwaway cluster quick to create.
  if (!Run(bin_ + "/initdb -D " + dir_ + "/db -A trust -U vl --no-sync -E UTF8")) {
    why = "initdb failed (see " + dir_ + "/commands.log)";
    return false;
  }
  // The server listens only on a Unix socket in the scratch folder (empty listen_addresses) with
  // fsync off. -w makes the start wait until it accepts connections.
  if (!Run(bin_ + "/pg_ctl -D " + dir_ + "/db -l " + dir_ + "/server.log -w start -o \"-k " + dir_ +
           " -c listen_addresses='' -c fsync=off\"")) {
    why = "the cluster did not start (see " + dir_ + "/server.log)";
    return false;
  }
  running_ = true;
  // The host parameter names the socket folder, so clients connect without TCP.
  url_ = "postgresql:///postgres?host=" + dir_ + "&user=vl";
  return true;
}

// ---- Server ----

TestServer::TestServer(StoreKind kind, const std::string& database, ranking::ServerOptions options) {
  dir_ = ScratchDir("vl-ranking-");
  options.listen = "127.0.0.1";
  options.port = 0;
  options.dataDir = dir_;
  // Any store kind other than Postgres gets an empty database string.
  options.database = kind == StoreKind::Postgres ? database : "";
  options.verifier = VL_GAME_DIR "/vesperlance-verify";
  options.log = false;
  if (options.verifyWorkers == 0) options.verifyWorkers = 2;
  server_ = std::make_unique<ranking::RankingServer>(options);
  // Each early return leaves started_ false, with error_ set by the failing call.
  if (!server_->Open(error_)) return;
  store_ = ranking::OpenGameStore(options.database, dir_, 2, error_);
  if (!store_) return;
  thread_ = std::thread([this] { server_->Run(); });
  // Polls up to 500 times at 10 ms, about five seconds, for the server thread to report running.
  for (int i = 0; i < 500 && !server_->Running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  started_ = server_->Running();
  if (!started_) error_ = "the server did not start";
}

TestServer::~TestServer() {
  if (thread_.joinable()) {
    // Stop must come before join, or the join would wait on a loop that never ends.
    server_->Stop();
    thread_.join();
  }
  server_.reset();
  store_.reset();
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

// ---- Games ----

RecordedGame Record(const std::string& args) {
  RecordedGame game;
  const std::string dir = ScratchDir("vl-record-");
  const std::string file = dir + "/game.vlr";
  const std::string command = VL_GAME_DIR "/vesperlance-headless " + args + " --record " + file + " >/dev/null 2>&1";
  // If the game fails, the file stays empty and the header check below returns an empty game.
  if (std::system(command.c_str()) == 0) {
    std::ifstream in(file, std::ios::binary);
    game.file.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
  FileHeader h{};
  if (!ReadFileHeader(game.file, h)) return RecordedGame{};
  game.score = h.score;
  game.time = h.time;
  game.stage = h.lastStage;
  game.boostType = h.boost;
  game.shipVariant = h.ship;
  return game;
}

std::vector<uint8_t> EpisodeUpload(const RecordedGame& game) {
  TResultBlock h;
  auto r = Load(game, h);
  if (!r) return {};
  // Episode uploads always carry difficulty 3.
  h.Difficulty = 3;
  plat::MemoryStream out;
  r->WritePackedStage(out, h);
  return out.Bytes();
}

std::vector<uint8_t> SequenceUpload(const RecordedGame& game, int32_t difficulty, const std::string& machineId) {
  // What a Sequence game starts its first stage with, by difficulty (the game's rules).
  static constexpr int32_t kShield[3] = {8000, 6000, 5000};
  static constexpr int32_t kMothership[3] = {12000, 8000, 7000};
  TResultBlock h;
  auto r = Load(game, h);
  // Difficulty indexes the two tables, so only 0 to 2 are accepted.
  if (!r || difficulty < 0 || difficulty > 2) return {};
  h.Difficulty = difficulty;
  h.LastStage = 0;
  h.Time = 0;  // no stage cleared
  // Clears the stage values and then sets the three start values by difficulty before packing
  // stage 0. Difficulty 1, for example, starts with 6000 and 8000.
  r->ClearStageValues();
  r->StageValues[10] = kShield[difficulty];
  r->StageValues[15] = kMothership[difficulty];
  r->StageValues[20] = 8;
  r->PackStage(0, h);
  plat::MemoryStream out;
  r->PackForUpload(out, difficulty, machineId, h);
  return out.Bytes();
}

// ---- HTTP ----

namespace {
httplib::Client Client(int port) {
  httplib::Client c("127.0.0.1", port);
  // A 5 second connect timeout and 30 seconds for the reply.
  c.set_connection_timeout(5);
  c.set_read_timeout(30);
  return c;
}
// A request with no response leaves the Answer at its defaults.
Answer From(const httplib::Result& r) {
  Answer a;
  if (r) {
    a.status = r->status;
    a.body = r->body;
  }
  return a;
}
}  // namespace

Answer Post(int port, const std::string& path, const std::string& body, const std::string& type) {
  return From(Client(port).Post(path.c_str(), body, type.c_str()));
}

Answer Get(int port, const std::string& path) { return From(Client(port).Get(path.c_str())); }

// Sends the request bytes as given and collects replies in 50 ms polls. Collecting stops when the
// peer closes, recv fails, or the deadline passes. MSG_NOSIGNAL keeps a closed peer from raising
// SIGPIPE, and whatever arrived is returned.
std::string RawExchange(int port, const std::string& request, double seconds) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string reply;
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      char buffer[4096];
      const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      reply.append(buffer, static_cast<size_t>(n));
    }
  }
  close(fd);
  return reply;
}

std::string Bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

// The four bytes of v in the machine's byte order.
std::string Int32(int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }

// Reads four bytes in the machine's byte order, returning 0 when they would run past the end.
int32_t At(const std::string& bytes, size_t offset) {
  int32_t v = 0;
  if (offset + 4 <= bytes.size()) std::memcpy(&v, bytes.data() + offset, 4);
  return v;
}

}  // namespace servertest
