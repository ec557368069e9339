/*
 * Serves the game's ranking endpoints over HTTP with cpp-httplib, for each ranking set: uploads,
 * score lists, time lists and replays by id. An upload passes the per-address limiter, parsing, a
 * lookup of its replay's SHA-256 among stored games, re-simulation in the verify pool and the
 * outcome check before the store adds it. After that, the cached lists of its category are
 * dropped. List requests go through a short-lived cache whose per-slot generation keeps a list
 * read during an upload from being cached. Open must succeed before Run, and the destructor calls
 * Stop.
 */
#include "RankingServer.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <deque>
#include <filesystem>
#include <mutex>
#include <shared_mutex>
#include <thread>

#include "Answers.h"
#include "ByteStream.h"
#include "GameStore.h"
#include "UploadLimiter.h"
#include "VerifyPool.h"

namespace ranking {
namespace {

using Clock = std::chrono::steady_clock;
constexpr RankingSet kSets[kSetCount] = {RankingSet::Episode, RankingSet::Sequence};
constexpr const char* kBinary = "application/octet-stream";

// Request threads with a bounded line of accepted connections: when every thread is busy and
// the line is full, the server stops accepting until a thread is free (the system's backlog
// then holds or refuses new connections), so a flood cannot pile up sockets in memory.
class RequestThreads final : public httplib::TaskQueue {
 public:
  // Zero options are raised to one thread and a line of one, since a limit of 0 would make every
  // enqueue wait forever.
  RequestThreads(int threads, size_t queueLimit) : limit_(std::max<size_t>(queueLimit, 1)) {
    for (int i = 0; i < std::max(threads, 1); ++i) threads_.emplace_back([this] { Work(); });
  }
  ~RequestThreads() override { shutdown(); }

  void enqueue(std::function<void()> fn) override {
    std::unique_lock lock(mutex_);
    // This wait on the accepting thread is what stops accepting while the line is full. Once
    // stopping, it no longer waits.
    room_.wait(lock, [&] { return jobs_.size() < limit_ || stopping_; });
    jobs_.push_back(std::move(fn));
    lock.unlock();
    ready_.notify_one();
  }

  void shutdown() override {
    {
      std::lock_guard lock(mutex_);
      // A call after an earlier one has joined the threads returns at once, so the destructor can
      // call it again.
      if (stopping_ && threads_.empty()) return;
      stopping_ = true;
    }
    // Wakes both idle workers and any enqueue waiting for room, so each sees stopping_.
    ready_.notify_all();
    room_.notify_all();
    for (std::thread& t : threads_) t.join();
    threads_.clear();
  }

 private:
  void Work() {
    for (;;) {
      std::function<void()> fn;
      {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
        // A worker quits only when the line is empty, so the jobs already queued at shutdown are
        // still run.
        if (jobs_.empty()) return;  // stopping, and every accepted connection was served
        fn = std::move(jobs_.front());
        jobs_.pop_front();
      }
      // One job has just left the line, so one waiting enqueue can go ahead. This happens before
      // the job runs, not after.
      room_.notify_one();
      fn();
    }
  }

  size_t limit_;
  std::mutex mutex_;
  std::condition_variable ready_, room_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> threads_;
  bool stopping_ = false;
};

// The encoded lists, kept for a short while: most requests are for the same few lists.
class ListCache {
 public:
  explicit ListCache(int milliseconds) : life_(std::chrono::milliseconds(milliseconds)) {}

  // Each set gets 8 categories of two orders, with score and time side by side. For a set of value
  // 1, category 3 and Time, the slot is (1*8+3)*2+1 = 23. Categories of 8 or more would land in
  // another set's slots.
  static size_t Slot(RankingSet set, int category, Order order) {
    return (static_cast<size_t>(set) * 8 + static_cast<size_t>(category)) * 2 + (order == Order::Time ? 1 : 0);
  }
  // The kept list, when fresh; `generation` tells Put whether the list changed meanwhile.
  bool Get(size_t slot, std::string& body, uint64_t& generation) {
    // The generation is returned even for an empty or stale item, so the Put that follows a miss
    // can tell whether Forget ran in between.
    std::shared_lock lock(mutex_);
    const Item& item = items_[slot];
    generation = item.generation;
    if (!item.filled || Clock::now() - item.when > life_) return false;
    body = item.body;
    return true;
  }
  void Put(size_t slot, const std::string& body, uint64_t generation) {
    std::unique_lock lock(mutex_);
    Item& item = items_[slot];
    // Get saw generation 4, and an upload's Forget then raised it to 5: the list read before that
    // upload is dropped rather than cached.
    if (item.generation != generation) return;  // an upload changed it while it was read
    item.body = body;
    item.when = Clock::now();
    item.filled = true;
  }
  // Clears both orders of the category and advances their generations, so reads already in
  // progress cannot refill them.
  void Forget(RankingSet set, int category) {
    std::unique_lock lock(mutex_);
    for (Order order : {Order::Score, Order::Time}) {
      Item& item = items_[Slot(set, category, order)];
      item.filled = false;
      ++item.generation;
    }
  }

 private:
  struct Item {
    std::string body;
    Clock::time_point when;
    uint64_t generation = 0;
    bool filled = false;
  };
  Clock::duration life_;
  std::shared_mutex mutex_;
  Item items_[kSetCount * 8 * 2];
};

bool IsLoopback(const std::string& address) {
  // Matches IPv4 127.x.x.x, IPv6 ::1 and the IPv4-mapped form of 127.x.x.x.
  return address.rfind("127.", 0) == 0 || address == "::1" || address.rfind("::ffff:127.", 0) == 0;
}

// Who sent a request: its peer, or behind a reverse proxy on the same machine, the address
// the proxy added last to "X-Forwarded-For".
std::string ClientAddress(const httplib::Request& req) {
  // The header counts only when the peer is this machine, so a remote peer cannot choose the
  // address the limiter and the log see.
  if (!IsLoopback(req.remote_addr) || !req.has_header("X-Forwarded-For")) return req.remote_addr;
  std::string forwarded = req.get_header_value("X-Forwarded-For");
  const size_t comma = forwarded.rfind(',');
  if (comma != std::string::npos) forwarded = forwarded.substr(comma + 1);
  const size_t first = forwarded.find_first_not_of(' ');
  const size_t last = forwarded.find_last_not_of(' ');
  // An all-space value or one longer than 64 characters falls back to the peer's address.
  if (first == std::string::npos || last - first + 1 > 64) return req.remote_addr;
  forwarded = forwarded.substr(first, last - first + 1);
  // An address, nothing else (it goes into the log and the database).
  for (char c : forwarded)
    if (!std::isxdigit(static_cast<unsigned char>(c)) && c != '.' && c != ':') return req.remote_addr;
  return forwarded;
}

struct Today {
  int32_t year, month, day;
};
Today UtcToday(std::time_t now) {
  std::tm tm{};
  // gmtime_r gives UTC; tm_year counts from 1900 and tm_mon from 0, hence the +1900 and +1.
  gmtime_r(&now, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

ReplayDigest DigestOf(const std::vector<uint8_t>& bytes) {
  ReplayDigest d{};
  unsigned int size = 0;
  // The digest of the whole replay is the key that tells a resent game from a new one.
  EVP_Digest(bytes.data(), bytes.size(), d.data(), &size, EVP_sha256(), nullptr);
  return d;
}

void Reply(httplib::Response& res, const std::string& body) {
  res.status = 200;
  res.set_content(body, kBinary);
}

void Refuse(httplib::Response& res, int status) {
  res.status = status;
  // Clears the body so that every refusal, like the error handler's answers, reaches the game
  // empty.
  res.body.clear();
}

}  // namespace

// Looks for the checking program beside the server's own executable, found through /proc/self/exe.
// When that link cannot be read, it falls back to the bare program name.
std::string DefaultVerifierPath() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "vesperlance-verify";
  return (self.parent_path() / "vesperlance-verify").string();
}

struct RankingServer::Impl {
  explicit Impl(ServerOptions o)
      : options(std::move(o)), limiter(options.uploadBurst, options.uploadsPerMinute), cache(options.listCacheMilliseconds) {}

  void Log(const std::string& line) {
    if (!options.log) return;
    std::lock_guard lock(logMutex);
    std::fprintf(stderr, "%s\n", line.c_str());
  }

  // The steps run cheapest first: the limiter before parsing, and the stored-replay lookup before
  // the costly re-simulation, so a resent game never reaches the verify pool. Each refusal is
  // logged and answered with its status alone.
  std::string Decide(RankingSet set, const std::string& body, const std::string& address) {
    const std::string where = std::string("upload from ") + address + " to " + SetPath(set) + ": ";
    auto refuse = [&](UploadStatus status, const std::string& why) {
      Log(where + "refused " + std::to_string(status) + " (" + why + ")");
      return StatusAnswer(status);
    };
    if (!limiter.Allow(address)) return refuse(kTooManyUploads, "too many uploads");
    Upload upload;
    std::string why;
    switch (ParseUpload(set, reinterpret_cast<const uint8_t*>(body.data()), body.size(), upload, why)) {
      case UploadFault::None: break;
      case UploadFault::Malformed: return refuse(kMalformed, why);
      case UploadFault::BadName:
      case UploadFault::BadField: return refuse(kBadField, why);
    }
    if (upload.score <= 0) return refuse(kNothingToRank, "no score");
    const ReplayDigest digest = DigestOf(upload.replay);
    int64_t id = 0;
    bool known = false;
    std::string error;
    if (!store->Find(set, digest, id, known, error)) return refuse(kStoreFailed, error);
    if (known) {
      // Sent again (the game offers to upload a game more than once): the same answer, no new entry.
      std::vector<Entry> byScore, byTime;
      if (!store->List(set, upload.Category(), Order::Score, kShownEntries, byScore, error) ||
          !store->List(set, upload.Category(), Order::Time, kShownEntries, byTime, error))
        return refuse(kStoreFailed, error);
      Log(where + "already stored as " + std::to_string(id));
      return UploadAnswer(upload, id, byScore, byTime);
    }
    const VerifyResult checked = pool->Check(upload.replay);
    switch (checked.status) {
      case VerifyStatus::Checked: break;
      case VerifyStatus::Busy: return refuse(kBusy, checked.error);
      case VerifyStatus::Invalid: return refuse(kNotBorneOut, checked.error);
      case VerifyStatus::Failed: return refuse(kCheckFailed, checked.error);
    }
    int32_t rankedTime = 0;
    // OutcomeMatches also sets rankedTime, the time the game is stored and listed by.
    if (!OutcomeMatches(upload, checked.outcome, rankedTime, why)) return refuse(kNotBorneOut, why);

    const std::time_t now = std::time(nullptr);
    const Today today = UtcToday(now);
    // The NewGame points at the local upload, so it is valid only until Decide returns.
    NewGame game{&upload, digest, rankedTime, today.year, today.month, today.day, address, static_cast<int64_t>(now)};
    std::vector<Entry> byScore, byTime;
    if (!store->Add(game, kShownEntries, id, byScore, byTime, error)) return refuse(kStoreFailed, error);
    // Forgetting only after Add succeeds means the next list request reads the lists with the new
    // game in them.
    cache.Forget(set, upload.Category());
    Log(where + "accepted as " + std::to_string(id) + ", category " + std::to_string(upload.Category()) + ", score " +
        std::to_string(upload.score) + ", time " + std::to_string(rankedTime));
    return UploadAnswer(upload, id, byScore, byTime);
  }

  // The limit is checked before each append, so the body never grows past maxBody. A false return
  // from the callback ends the read, and the caller answers 413.
  bool ReadBody(const httplib::ContentReader& read, std::string& body) {
    return read([&](const char* data, size_t length) {
      if (body.size() + length > options.maxBody) return false;
      body.append(data, length);
      return true;
    });
  }

  void HandleList(RankingSet set, Order order, const std::string& request, httplib::Response& res) {
    ByteReader r(reinterpret_cast<const uint8_t*>(request.data()), request.size());
    int32_t category = -1;
    // The body must be exactly one little-endian int32 category within the set's range: 02 00 00
    // 00 asks for category 2, and anything else gets 400.
    if (request.size() != 4 || !r.Read(category) || category < 0 || category >= CategoryCount(set))
      return Refuse(res, 400);
    const size_t slot = ListCache::Slot(set, category, order);
    std::string body;
    uint64_t generation = 0;
    if (cache.Get(slot, body, generation)) return Reply(res, body);
    std::vector<Entry> entries;
    std::string error;
    if (!store->List(set, category, order, kShownEntries, entries, error)) {
      Log(std::string("list of ") + SetPath(set) + " failed: " + error);
      return Refuse(res, 503);
    }
    body = EncodeList(entries, order);
    // Put ignores this body if an upload changed the slot's generation since Get.
    cache.Put(slot, body, generation);
    Reply(res, body);
  }

  void HandleReplay(RankingSet set, const httplib::Request& req, httplib::Response& res) {
    const std::string digits = req.matches.size() > 1 ? req.matches[1].str() : "";
    int64_t id = 0;
    for (char c : digits) id = id * 10 + (c - '0');  // at most 10 digits: no overflow
    // The route allows at most 10 digits, so 9999999999 is the largest possible value. Ids above
    // INT32_MAX get 404, just as an unknown id does.
    if (digits.empty() || id > INT32_MAX) return Refuse(res, 404);
    std::vector<uint8_t> bytes;
    bool found = false;
    std::string error;
    if (!store->Replay(set, id, bytes, found, error)) {
      Log(std::string("replay of ") + SetPath(set) + " failed: " + error);
      return Refuse(res, 503);
    }
    if (!found) return Refuse(res, 404);
    Reply(res, std::string(bytes.begin(), bytes.end()));
  }

  // Registers the routes of each set as regular expressions, with dots escaped. Every method a
  // path does not serve answers 405, with an Allow header naming the ones it does.
  void Route() {
    auto notAllowed = [](const char* allow) {
      return [allow](const httplib::Request&, httplib::Response& res) {
        res.status = 405;
        res.set_header("Allow", allow);
      };
    };
    for (RankingSet set : kSets) {
      const std::string base = std::string("/ranking/") + SetPath(set) + "/";
      const std::string upload = base + R"(rankingup\.cgi)";
      const std::string byScore = base + R"(returnscore\.cgi)";
      const std::string byTime = base + R"(returntime\.cgi)";
      const std::string data = base + R"(data/([0-9]{1,10}))";
      // Bodies are read raw: the game's client sends them as form data, which must not be
      // parsed (nor limited to the library's form size).
      http.Post(upload, [this, set](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& read) {
        std::string body;
        // A body over the limit is refused with 413 before any parsing.
        if (!ReadBody(read, body)) return Refuse(res, 413);
        Reply(res, Decide(set, body, ClientAddress(req)));
      });
      http.Post(byScore, [this, set](const httplib::Request&, httplib::Response& res, const httplib::ContentReader& read) {
        std::string body;
        if (!ReadBody(read, body)) return Refuse(res, 413);
        HandleList(set, Order::Score, body, res);
      });
      http.Post(byTime, [this, set](const httplib::Request&, httplib::Response& res, const httplib::ContentReader& read) {
        std::string body;
        if (!ReadBody(read, body)) return Refuse(res, 413);
        HandleList(set, Order::Time, body, res);
      });
      http.Get(data, [this, set](const httplib::Request& req, httplib::Response& res) { HandleReplay(set, req, res); });
      for (const std::string& path : {upload, byScore, byTime}) {
        http.Get(path, notAllowed("POST"));
        http.Put(path, notAllowed("POST"));
        http.Patch(path, notAllowed("POST"));
        http.Delete(path, notAllowed("POST"));
        http.Options(path, notAllowed("POST"));
      }
      http.Post(data, notAllowed("GET, HEAD"));
      http.Put(data, notAllowed("GET, HEAD"));
      http.Patch(data, notAllowed("GET, HEAD"));
      http.Delete(data, notAllowed("GET, HEAD"));
      http.Options(data, notAllowed("GET, HEAD"));
    }
    // Failures answer with an empty body: the game reads any answer it gets as data.
    http.set_error_handler([](const httplib::Request&, httplib::Response& res) { res.body.clear(); });
    // An exception from a handler is logged when it is a std::exception and answered 500 with an
    // empty body. Anything else is answered 500 unlogged.
    http.set_exception_handler([this](const httplib::Request&, httplib::Response& res, std::exception_ptr e) {
      try {
        if (e) std::rethrow_exception(e);
      } catch (const std::exception& x) {
        Log(std::string("request failed: ") + x.what());
      } catch (...) {
      }
      Refuse(res, 500);
    });
  }

  ServerOptions options;
  httplib::Server http;
  std::unique_ptr<GameStore> store;
  std::unique_ptr<VerifyPool> pool;
  UploadLimiter limiter;
  ListCache cache;
  std::mutex logMutex;
  int port = 0;
};

RankingServer::RankingServer(ServerOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}

RankingServer::~RankingServer() { Stop(); }

// Works in this order: open the store, check that the verifier can be executed, start the verify
// pool, set up the HTTP server and routes, then bind. Any failure returns false with the reason in
// error, before any port is bound.
bool RankingServer::Open(std::string& error) {
  Impl& s = *impl_;
  const ServerOptions& o = s.options;
  s.store = OpenGameStore(o.database, o.dataDir, static_cast<size_t>(std::max(o.storeConnections, 1)), error);
  if (!s.store) return false;
  VerifyOptions v;
  v.program = o.verifier.empty() ? DefaultVerifierPath() : o.verifier;
  if (access(v.program.c_str(), X_OK) != 0) {
    error = "the checking program " + v.program + " is missing";
    return false;
  }
  // When no worker count is set, the machine's thread count is used, and at least 1, since
  // hardware_concurrency may report 0.
  v.workers = o.verifyWorkers > 0 ? o.verifyWorkers : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  v.queueLimit = o.verifyQueue;
  v.timeoutSeconds = o.verifyTimeoutSeconds;
  s.pool = std::make_unique<VerifyPool>(v);

  const int threads = o.httpThreads;
  const size_t queue = o.httpQueue;
  // httplib calls this factory for its task queue, so every accepted connection goes through the
  // bounded line of RequestThreads.
  s.http.new_task_queue = [threads, queue] { return new RequestThreads(threads, queue); };
  s.http.set_payload_max_length(o.maxBody);
  s.http.set_tcp_nodelay(true);  // answers go out whole at once, not after the peer's delayed acknowledgement
  s.http.set_read_timeout(o.readTimeoutSeconds, 0);
  s.http.set_write_timeout(o.readTimeoutSeconds, 0);
  // Idle keep-alive connections are held for at most 2 seconds.
  s.http.set_keep_alive_timeout(std::min(o.readTimeoutSeconds, 2));  // an idle connection holds a thread
  s.http.set_keep_alive_max_count(1000);
  s.Route();
  // Port 0 asks for any free port, and Port() reports the one chosen.
  if (o.port == 0) {
    s.port = s.http.bind_to_any_port(o.listen);
    if (s.port <= 0) {
      error = "cannot listen on " + o.listen;
      return false;
    }
  } else {
    if (!s.http.bind_to_port(o.listen, o.port)) {
      error = "cannot listen on " + o.listen + " port " + std::to_string(o.port);
      return false;
    }
    s.port = o.port;
  }
  return true;
}

int RankingServer::Port() const { return impl_->port; }

bool RankingServer::Running() const { return impl_->http.is_running(); }

// Blocks serving on the port Open bound until Stop is called; returns false if Open did not bind.
bool RankingServer::Run() { return impl_->http.listen_after_bind(); }

void RankingServer::Stop() {
  // Stops only a running server, so calling Stop again, or from the destructor after Run has
  // ended, does nothing.
  if (impl_->http.is_running()) impl_->http.stop();
}

}  // namespace ranking
