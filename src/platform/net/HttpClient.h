#pragma once
// HTTP requests for the game: one GET or POST performed on the calling thread with fixed
// limits, and a runner that performs requests on worker threads and hands their answers to
// the main thread. Any failure (no connection, an HTTP error status, a time-out, too many
// redirects, an answer over the size cap, a stop request) gives an empty answer.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace plat::net {

struct HttpLimits {
  long connectTimeoutMs = 5000;   // to open the connection
  long totalTimeoutMs = 15000;    // for the whole request, redirects included
  size_t maxAnswerBytes = 4u << 20;  // larger answers are cut off and count as failed
  long maxRedirects = 8;
  std::string userAgent = "http-client";
};

// Performs one request: a POST of `body` when it is given, else a GET. Returns the answer
// body, or empty on any failure. `stop` (may be null) set to true ends a running request
// early (as a failure).
std::vector<uint8_t> PerformRequest(const std::string& url, const std::vector<uint8_t>* body,
                                    const HttpLimits& limits, const std::atomic<bool>* stop = nullptr);

// Runs requests on worker threads, one thread per request. A finished request's callback
// runs on the thread that calls Deliver (the main thread, between frames), never on the
// worker. Workers share their state with the runner through a shared block, so a worker
// that outlives the runner (abandoned at shutdown) touches nothing freed.
class RequestRunner {
 public:
  using Done = std::function<void(std::vector<uint8_t>& answer)>;

  explicit RequestRunner(HttpLimits limits);
  // Shutdown with the default wait.
  ~RequestRunner();
  RequestRunner(const RequestRunner&) = delete;
  RequestRunner& operator=(const RequestRunner&) = delete;

  // Starts a worker for the request (POST when `body` is given; the body is the worker's own
  // copy). `done` runs in a later Deliver with the answer. After Shutdown nothing starts and
  // `done` never runs.
  void Start(const std::string& url, std::optional<std::vector<uint8_t>> body, Done done);
  // Runs the callbacks of the requests finished so far, in the order they finished. Returns
  // how many ran.
  size_t Deliver();
  // Requests started whose callback has not run yet.
  size_t InFlight() const;
  // Waits (up to `limit`) until every started request has an answer ready to deliver; true
  // when none is left running. For tests and tools; the game never blocks on the network.
  bool WaitForAnswers(std::chrono::milliseconds limit) const;
  // Tells running requests to stop, drops every undelivered answer, and waits up to `wait`
  // for the workers to end; workers still running then are left to end on their own.
  void Shutdown(std::chrono::milliseconds wait = std::chrono::milliseconds(2000));

  const HttpLimits& Limits() const { return limits_; }

 private:
  struct Finished {
    std::vector<uint8_t> answer;
    uint64_t id = 0;
  };
  struct Shared {
    std::mutex mutex;
    mutable std::condition_variable changed;
    std::deque<Finished> finished;
    int running = 0;
    bool closed = false;
    std::atomic<bool> stop{false};
  };

  HttpLimits limits_;
  std::shared_ptr<Shared> shared_;
  // Callbacks by request id; touched on the owner's thread only.
  std::vector<std::pair<uint64_t, Done>> waiting_;
  uint64_t nextId_ = 1;
};

}  // namespace plat::net
