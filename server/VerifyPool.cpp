/*
 * Runs the re-simulating program once per uploaded replay on a fixed set of worker threads. Check
 * appends a Job under the mutex and blocks on its future; a Work thread pops it, calls
 * RunCheckProgram outside the lock and fulfils the promise. RunCheckProgram hands the replay in
 * through a memory file, reads the child's report through a pipe until a deadline, and maps the
 * child's exit status or signal to a VerifyStatus. The destructor stops the workers, then answers
 * every job still queued.
 */
#include "VerifyPool.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

extern char** environ;

namespace ranking {
namespace {

// Bytes past this cap are still read but dropped, so the child never stalls on a full pipe.
constexpr size_t kMostReport = 64 * 1024;

// A file descriptor closed when it goes.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { Close(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// Loops over short writes and retries on EINTR; false on any other error or a zero-byte write.
bool WriteAll(int fd, const uint8_t* p, size_t n) {
  while (n > 0) {
    const ssize_t w = write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

VerifyResult Failure(VerifyStatus status, std::string error) {
  VerifyResult r;
  r.status = status;
  r.error = std::move(error);
  return r;
}

}  // namespace

VerifyResult RunCheckProgram(const std::string& program, const std::vector<uint8_t>& replay, int timeoutSeconds) {
  // The replay goes in as a file in memory, so the program can never block the server by
  // not reading it; the report comes back through a pipe read with a deadline.
  Fd input(memfd_create("replay", MFD_CLOEXEC));
  // The rewind matters: without it the child's standard input would start at the end and read
  // nothing.
  if (input.get() < 0 || !WriteAll(input.get(), replay.data(), replay.size()) || lseek(input.get(), 0, SEEK_SET) != 0)
    return Failure(VerifyStatus::Failed, "cannot pass the replay on");
  int pipeFds[2];
  // Close-on-exec keeps this write end out of other workers' children; a stray copy would delay
  // end-of-file until the deadline.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return Failure(VerifyStatus::Failed, "cannot make a pipe");
  Fd reportRead(pipeFds[0]), reportWrite(pipeFds[1]);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input.get(), STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, reportWrite.get(), STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // The server blocks SIGINT and SIGTERM and ignores SIGPIPE, and a child would inherit both; this
  // clears the mask and restores SIGPIPE's default.
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr, &none);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, &attr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (spawned != 0) return Failure(VerifyStatus::Failed, program + ": " + std::strerror(spawned));
  // Only the child may hold the write end, so read returns 0 once it exits; the child has its own
  // copy of the replay.
  reportWrite.Close();
  input.Close();

  std::string report;
  bool timedOut = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      timedOut = true;
      break;
    }
    pollfd p{reportRead.get(), POLLIN, 0};
    // Waits at most one second per poll, so the deadline is checked again even while the child
    // stays silent.
    const int ready = poll(&p, 1, static_cast<int>(std::min<int64_t>(left.count(), 1000)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;
    char buffer[4096];
    const ssize_t n = read(reportRead.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // End-of-file or a read error ends the report.
    if (n <= 0) break;
    if (report.size() < kMostReport) report.append(buffer, static_cast<size_t>(n));
  }
  if (timedOut) kill(pid, SIGKILL);
  int status = 0;
  // Reaps the child, killed or not, so no zombie is left.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (timedOut) return Failure(VerifyStatus::Failed, "the check took too long");
  if (WIFSIGNALED(status)) return Failure(VerifyStatus::Failed, "the check ended by signal " + std::to_string(WTERMSIG(status)));
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
  // Status 3 is the program's "not a playable replay", the only exit that blames the upload
  // itself.
  if (code == 3) return Failure(VerifyStatus::Invalid, "the replay cannot be played to its end");
  if (code != 0) return Failure(VerifyStatus::Failed, "the check failed with status " + std::to_string(code));
  VerifyResult r;
  if (!ParseOutcome(report, r.outcome)) return Failure(VerifyStatus::Failed, "the check's report is unreadable");
  r.status = VerifyStatus::Checked;
  return r;
}

VerifyPool::VerifyPool(VerifyOptions options) : options_(std::move(options)) {
  // At least one worker, even when workers is 0 or negative.
  for (int i = 0; i < std::max(options_.workers, 1); ++i) workers_.emplace_back([this] { Work(); });
}

VerifyPool::~VerifyPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  ready_.notify_all();
  for (std::thread& t : workers_) t.join();
  // Workers return at once on stopping, so jobs may still wait here; answering them wakes their
  // callers in Check.
  for (Job& job : queue_) job.done.set_value(Failure(VerifyStatus::Failed, "the server is stopping"));
}

VerifyResult VerifyPool::Check(std::vector<uint8_t> replay) {
  std::future<VerifyResult> answer;
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return Failure(VerifyStatus::Failed, "the server is stopping");
    // Counts only waiting jobs; those already running on a worker do not use up the limit.
    if (queue_.size() >= options_.queueLimit) return Failure(VerifyStatus::Busy, "too many games waiting");
    queue_.push_back(Job{std::move(replay), {}});
    answer = queue_.back().done.get_future();
  }
  ready_.notify_one();
  return answer.get();
}

void VerifyPool::Work() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      ready_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    // Runs without the lock so Check and other workers carry on during the check.
    job.done.set_value(RunCheckProgram(options_.program, job.replay, options_.timeoutSeconds));
  }
}

}  // namespace ranking
