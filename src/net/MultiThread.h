#pragma once
// The ranking requests as the screens make them: TPostThread and TGetThread start one request
// each on a worker thread of the world's HTTP client. The answer (empty when the request
// failed) reaches the owner's ReceiveData on the main thread between updates, through the
// owner's handle: an owner killed or gone by then never receives it.
#include <memory>
#include <string>
#include <vector>

#include "objects/Object.h"
#include "world/Services.h"

namespace plat {
class MemoryStream;
}
namespace plat::net {
struct HttpLimits;
}

// Starts a POST of a copy of `Body` to `Url` for `Owner`.
class TPostThread {
 public:
  TPostThread(TOBJ& Owner, const plat::MemoryStream& Body, const std::string& Url);
};

// Starts a GET of `Url` for `Owner`.
class TGetThread {
 public:
  TGetThread(TOBJ& Owner, const std::string& Url);
};

// The file in the game folder whose first line names the ranking server's base location.
constexpr const char* kRankingServerFile = "RankingServer.txt";
constexpr const char* kDefaultRankingServer = "http://127.0.0.1:8029/";
// The base location from the file in `GameDir`: its first line, trimmed, when it starts with
// "http://" or "https://" (a "/" is added when missing); otherwise the default.
std::string ReadRankingServer(const std::string& GameDir);

// The game's user agent: its name and version.
std::string GameUserAgent();

// The world's HTTP client on real worker threads (libcurl), talking to `BaseUrl`. `Limits`
// null: the game's (connect 5 s, whole request 15 s, answers up to 4 MiB).
std::unique_ptr<IHttpClient> CreateHttpClient(const std::string& BaseUrl, const plat::net::HttpLimits* Limits = nullptr);
