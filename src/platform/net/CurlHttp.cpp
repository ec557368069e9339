// The HTTP requests on libcurl, and the worker threads that run them.
#include <curl/curl.h>

#include <mutex>
#include <system_error>
#include <thread>

#include "platform/net/HttpClient.h"

namespace plat::net {
namespace {

void GlobalInitOnce() {
  // Must happen before any worker thread exists: the runner's constructor and the first
  // direct request both come through here on the caller's thread.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Per-request state that libcurl's callbacks reach through the WRITEDATA and XFERINFODATA
// pointers.
struct Transfer {
  std::vector<uint8_t> answer;
  size_t cap = 0;
  bool overCap = false;
  const std::atomic<bool>* stop = nullptr;
};

// answer.size() never passes cap, so cap - size cannot wrap. A chunk that would cross the cap is
// refused whole, not cut to the part that fits.
size_t Collect(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  if (n > t->cap - t->answer.size()) {
    t->overCap = true;
    return 0;  // ends the transfer with a write error
  }
  t->answer.insert(t->answer.end(), data, data + n);
  return n;
}

// libcurl calls this repeatedly during the transfer, and a non-zero return aborts it, so setting
// stop cancels at the next call.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* t = static_cast<const Transfer*>(user);
  return t->stop && t->stop->load() ? 1 : 0;
}

}  // namespace

std::vector<uint8_t> PerformRequest(const std::string& url, const std::vector<uint8_t>* body, const HttpLimits& limits,
                                    const std::atomic<bool>* stop) {
  GlobalInitOnce();
  CURL* curl = curl_easy_init();
  if (!curl) return {};
  Transfer t;
  t.cap = limits.maxAnswerBytes;
  t.stop = stop;
  curl_slist* headers = curl_slist_append(nullptr, "Expect:");  // no 100-continue round trip
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  // Only http and https are allowed, both for the first URL and for every redirect target.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, limits.maxRedirects);
  // Makes an HTTP status of 400 or above fail the request instead of returning the error page as
  // an answer.
  curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  // Keeps libcurl from using signals for its time-outs, which is needed when it runs on worker
  // threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, limits.userAgent.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  // Progress callbacks are off by default and must be switched on for Progress to see stop.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
  if (body) {
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
    // Passes a non-null pointer even for an empty body, because with POSTFIELDS null libcurl would
    // read the body through its read callback instead.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body->empty() ? "" : reinterpret_cast<const char*>(body->data()));
  }
  const CURLcode rc = curl_easy_perform(curl);
  // The handle is cleaned up before the header list it refers to is freed.
  curl_easy_cleanup(curl);
  curl_slist_free_all(headers);
  // To the caller, a failed or over-cap transfer looks the same as a successful empty answer.
  if (rc != CURLE_OK || t.overCap) return {};
  return std::move(t.answer);
}

// ---- RequestRunner ----

RequestRunner::RequestRunner(HttpLimits limits) : limits_(std::move(limits)), shared_(std::make_shared<Shared>()) {
  GlobalInitOnce();
}

RequestRunner::~RequestRunner() { Shutdown(); }

void RequestRunner::Start(const std::string& url, std::optional<std::vector<uint8_t>> body, Done done) {
  const uint64_t id = nextId_++;
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    // A closed runner neither starts the worker nor keeps the callback.
    if (shared_->closed) return;
    // Counted before the thread exists, so WaitForAnswers and Shutdown cannot see zero while a
    // worker is about to start.
    ++shared_->running;
  }
  // Registered on the owner's thread; Deliver matches finished ids against this list.
  waiting_.emplace_back(id, std::move(done));
  try {
    // The worker holds its own shared_ptr to Shared and its own copies of limits, url and body, so
    // nothing it uses belongs to the runner.
    std::thread([shared = shared_, limits = limits_, url, body = std::move(body), id] {
      std::vector<uint8_t> answer = PerformRequest(url, body ? &*body : nullptr, limits, &shared->stop);
      std::lock_guard<std::mutex> lock(shared->mutex);
      --shared->running;
      // After Shutdown the answer is thrown away, but running still drops and waiters are woken.
      if (!shared->closed) shared->finished.push_back({std::move(answer), id});
      shared->changed.notify_all();
    }).detach();
  } catch (const std::system_error&) {
    // No thread to be had: the request fails like any other.
    std::lock_guard<std::mutex> lock(shared_->mutex);
    --shared_->running;
    shared_->finished.push_back({{}, id});
  }
}

// Takes the whole queue under the lock, then runs the callbacks unlocked, so a callback may call
// Start without deadlock.
size_t RequestRunner::Deliver() {
  std::deque<Finished> ready;
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    ready.swap(shared_->finished);
  }
  size_t ran = 0;
  for (Finished& f : ready) {
    // Linear search by id; an id that is no longer waiting, because Shutdown cleared the list, is
    // skipped.
    for (size_t i = 0; i < waiting_.size(); ++i) {
      if (waiting_[i].first != f.id) continue;
      Done done = std::move(waiting_[i].second);
      waiting_.erase(waiting_.begin() + static_cast<std::ptrdiff_t>(i));
      // An empty Done is allowed and still counts as delivered.
      if (done) done(f.answer);
      ++ran;
      break;
    }
  }
  return ran;
}

// Also counts requests that have finished but have not been delivered yet.
size_t RequestRunner::InFlight() const { return waiting_.size(); }

bool RequestRunner::WaitForAnswers(std::chrono::milliseconds limit) const {
  std::unique_lock<std::mutex> lock(shared_->mutex);
  // The predicate is checked before any waiting, so with nothing running this returns true at
  // once.
  return shared_->changed.wait_for(lock, limit, [this] { return shared_->running == 0; });
}

void RequestRunner::Shutdown(std::chrono::milliseconds wait) {
  // Set before taking the lock, so running transfers start aborting through Progress while
  // Shutdown waits.
  shared_->stop = true;
  std::unique_lock<std::mutex> lock(shared_->mutex);
  shared_->closed = true;
  shared_->finished.clear();
  // Workers still running after the wait stay detached; they touch only Shared, which their own
  // shared_ptr keeps alive.
  shared_->changed.wait_for(lock, wait, [this] { return shared_->running == 0; });
  lock.unlock();
  // Dropping the callbacks means none runs after Shutdown, even for answers that arrive later.
  waiting_.clear();
}

}  // namespace plat::net
