// vesperlance-verify: checks one recorded game for the ranking server. Reads a replay (in the
// form the game downloads) from standard input, re-simulates it and writes what it showed to
// standard output. Exit status: 0 checked, 3 not a playable replay, 1 the world failed,
// 2 the input was too large. The server runs one of these per upload, so that a replay that
// misbehaves can only take its own process down, within the limits set here.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ReplayCheck.h"
#include "Uploads.h"
#include "Version.h"

namespace {

constexpr size_t kMostInput = 2u << 20;

void Limit(int resource, rlim_t value) {
  rlimit r{value, value};
  setrlimit(resource, &r);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    const std::string arg = argv[1];
    if (arg == "--version") {
      std::printf("vesperlance-verify %s\n", VL_VERSION);
      return 0;
    }
    std::fputs("usage: vesperlance-verify < REPLAY\n"
               "Re-simulates one uploaded game read from standard input and writes what it showed.\n"
               "Exit status: 0 checked, 3 not a playable replay, 1 the world failed, 2 input too large.\n",
               arg == "--help" || arg == "-h" ? stdout : stderr);
    return arg == "--help" || arg == "-h" ? 0 : 2;
  }
  Limit(RLIMIT_CPU, 60);  // seconds
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
  Limit(RLIMIT_AS, rlim_t{2} << 30);  // bytes of address space (the sanitizers reserve far more)
#endif
  Limit(RLIMIT_NOFILE, 64);
  // The game's own messages go to standard error; the outcome alone to standard output.
  const int report = dup(STDOUT_FILENO);
  dup2(STDERR_FILENO, STDOUT_FILENO);

  std::vector<uint8_t> replay;
  uint8_t buffer[65536];
  for (;;) {
    const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n < 0) return 1;
    if (n == 0) break;
    replay.insert(replay.end(), buffer, buffer + n);
    if (replay.size() > kMostInput) return 2;
  }
  ranking::ReplayOutcome outcome;
  std::string error;
  const ranking::CheckResult result = ranking::CheckReplay(replay, outcome, error);
  if (result != ranking::CheckResult::Done) {
    std::fprintf(stderr, "vesperlance-verify: %s\n", error.c_str());
    return result == ranking::CheckResult::Invalid ? 3 : 1;
  }
  const std::string text = ranking::FormatOutcome(outcome);
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(report, text.data() + done, text.size() - done);
    if (n <= 0) return 1;
    done += static_cast<size_t>(n);
  }
  return 0;
}
