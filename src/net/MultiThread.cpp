/*
 * Starts the ranking HTTP requests through the world's HTTP client and brings each answer back to
 * the object that asked, matched by its handle. The completion callback keeps the world and the
 * owner's handle but not a pointer to the owner, so an owner that has been killed meanwhile gets
 * nothing. Also reads the ranking server's base location from the game folder, and builds the
 * client, which gets the game's user agent when no limits are given.
 */
#include "net/MultiThread.h"

#include <fstream>

#include "objects/WorldBase.h"
#include "platform/net/HttpClient.h"
#include "platform/sys/MemoryStream.h"
#include "world/World.h"

namespace {

// Hands the answer to the owner if it still lives.
IHttpClient::Done DeliverTo(TOBJ& Owner) {
  // The owner is looked up again when the answer arrives; ResolveLive gives null for an owner that
  // is gone, and the answer is then dropped. The answer bytes are moved into the stream handed to
  // ReceiveData.
  return [&world = Owner.World, owner = Owner.Handle()](std::vector<uint8_t>& answer) {
    TOBJ* o = world.ResolveLive(owner);
    if (!o) return;
    plat::MemoryStream stream(std::move(answer));
    o->ReceiveData(stream);
  };
}

IHttpClient* ClientOf(TOBJ& Owner) {
  TOBJList* w = WorldList(Owner.World);
  // A world with no list gives no client: the request constructors then start nothing, and the
  // owner never gets ReceiveData.
  return w ? w->Services.Http.get() : nullptr;
}

// IHttpClient over the platform's request runner.
class TCurlHttpClient final : public IHttpClient {
 public:
  TCurlHttpClient(std::string BaseUrl, const plat::net::HttpLimits& Limits) : base_(std::move(BaseUrl)), runner_(Limits) {}
  std::string BaseUrl() const override { return base_; }
  void Request(const std::string& Url, bool Post, std::vector<uint8_t> Body, Done DoneFn) override {
    // Only a POST hands over its body; a GET passes no body at all (std::nullopt), not an empty
    // one.
    runner_.Start(Url, Post ? std::optional<std::vector<uint8_t>>(std::move(Body)) : std::nullopt, std::move(DoneFn));
  }
  void DeliverAnswers() override { runner_.Deliver(); }

 private:
  std::string base_;
  plat::net::RequestRunner runner_;
};

}  // namespace

TPostThread::TPostThread(TOBJ& Owner, const plat::MemoryStream& Body, const std::string& Url) {
  // The object is only a temporary that starts the request; the callback from DeliverTo carries
  // everything the answer needs.
  if (IHttpClient* http = ClientOf(Owner)) http->Request(Url, true, Body.Bytes(), DeliverTo(Owner));
}

TGetThread::TGetThread(TOBJ& Owner, const std::string& Url) {
  if (IHttpClient* http = ClientOf(Owner)) http->Request(Url, false, {}, DeliverTo(Owner));
}

std::string ReadRankingServer(const std::string& GameDir) {
  // An empty GameDir means the current folder.
  std::ifstream in((GameDir.empty() ? std::string(".") : GameDir) + "/" + kRankingServerFile);
  std::string line;
  if (!in || !std::getline(in, line)) return kDefaultRankingServer;
  const auto first = line.find_first_not_of(" \t\r\n");
  const auto last = line.find_last_not_of(" \t\r\n");
  if (first == std::string::npos) return kDefaultRankingServer;
  // Spaces, tabs, CR and LF are trimmed from both ends of the first line; a line made only of
  // these gives the default.
  line = line.substr(first, last - first + 1);
  const bool http = line.rfind("http://", 0) == 0 || line.rfind("https://", 0) == 0;
  // After the trim, a line with a space or tab inside it, more than 2000 characters, or a scheme
  // other than http or https gives the default.
  if (!http || line.size() > 2000 || line.find_first_of(" \t") != std::string::npos) return kDefaultRankingServer;
  // The trailing "/" lets callers add a path straight onto the base.
  if (line.back() != '/') line += '/';
  return line;
}

std::string GameUserAgent() { return "vesperlance/029"; }

std::unique_ptr<IHttpClient> CreateHttpClient(const std::string& BaseUrl, const plat::net::HttpLimits* Limits) {
  plat::net::HttpLimits limits;
  // Limits from the caller are used as they stand, user agent included; only the defaults get the
  // game's user agent.
  if (Limits) limits = *Limits;
  else limits.userAgent = GameUserAgent();
  return std::make_unique<TCurlHttpClient>(BaseUrl, limits);
}
