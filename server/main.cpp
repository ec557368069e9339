// vesperlance-server: the ranking server the game uploads its games to and reads its network
// rankings from. Every uploaded game is re-simulated before it is listed.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "RankingServer.h"
#include "Version.h"
#include "platform/sys/GameFolders.h"

namespace {

const char* const kUsage =
    "usage: vesperlance-server [options]\n"
    "  --listen ADDR    address to listen on (default 127.0.0.1)\n"
    "  --port N         port (default 8029)\n"
    "  --data DIR       data folder; holds the SQLite database (default ./ranking-data, or\n"
    "                   $XDG_DATA_HOME/vesperlance/ranking-data when . cannot be written to)\n"
    "  --database URL   postgresql://user@host/db to share one PostgreSQL database between\n"
    "                   servers, or sqlite:FILE (default: ranking.sqlite3 in the data folder)\n"
    "  --help           this text\n"
    "  --version        the version\n"
    "Serves ranking/v028/ and ranking/v029/: rankingup.cgi, returnscore.cgi, returntime.cgi, data/<id>.\n";

bool ParsePort(const std::string& text, int& port) {
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || v < 1 || v > 65535) return false;
  port = static_cast<int>(v);
  return true;
}

int Usage(const std::string& message) {
  std::fprintf(stderr, "vesperlance-server: %s\n%s", message.c_str(), kUsage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  ranking::ServerOptions options;
  bool dataGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--version") {
      std::printf("vesperlance-server %s\n", VL_VERSION);
      return 0;
    }
    if (arg == "--data") dataGiven = true;
    if (arg != "--listen" && arg != "--port" && arg != "--data" && arg != "--database")
      return Usage("unknown option " + arg);
    if (i + 1 >= argc) return Usage(arg + " needs a value");
    const std::string value = argv[++i];
    if (arg == "--listen") {
      options.listen = value;
    } else if (arg == "--port") {
      if (!ParsePort(value, options.port)) return Usage("bad port " + value);
    } else if (arg == "--data") {
      options.dataDir = value;
    } else {
      options.database = value;
    }
  }

  // Started from a folder that cannot be written to (an installed copy): the player's data folder.
  if (!dataGiven && options.database.empty()) {
    const plat::GameFolders f = plat::FindSaveFolder(".", "vesperlance", plat::SystemFolderProbe());
    if (!f.Ok()) {
      std::fprintf(stderr, "vesperlance-server: %s\n", f.error.c_str());
      return 1;
    }
    if (f.save != ".") options.dataDir = f.save + "/ranking-data";
  }

  // Interrupts and termination requests are taken by one thread that stops the server; the
  // others never see them. A peer that closes early must not end the process.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  ranking::RankingServer server(options);
  std::string error;
  if (!server.Open(error)) {
    std::fprintf(stderr, "vesperlance-server: %s\n", error.c_str());
    return 1;
  }
  std::thread stopper([&] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    std::fprintf(stderr, "vesperlance-server: stopping\n");
    server.Stop();
  });
  stopper.detach();
  std::fprintf(stderr, "vesperlance-server: serving http://%s:%d/ranking/ (data in %s)\n", options.listen.c_str(),
               server.Port(), options.database.empty() ? options.dataDir.c_str() : "the database named");
  const bool served = server.Run();
  return served ? 0 : 1;
}
