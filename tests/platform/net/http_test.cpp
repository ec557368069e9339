// The HTTP client against a small server on loopback that answers each path its own way:
// plainly, cut short, oversized, drip-fed, in a redirect loop, with an error page, or not at
// all. Every failure must come back as an empty answer within the limits, and answers must
// reach the thread that delivers them, never the worker.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/HttpClient.h"

namespace {

using namespace std::chrono_literals;
using plat::net::HttpLimits;
using plat::net::PerformRequest;
using plat::net::RequestRunner;

// One connection at a time; the answer depends on the request's path.
class HostileServer {
 public:
  HostileServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    socklen_t len = sizeof(a);
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    ::listen(fd_, 16);
    // The socket is already listening, so a connection made before the thread first polls waits in
    // the backlog.
    thread_ = std::thread([this] { Serve(); });
  }
  ~HostileServer() {
    // Shutting down the listening socket and the 50 ms poll both let Serve notice stop_ promptly.
    stop_ = true;
    ::shutdown(fd_, SHUT_RDWR);
    // The accepting thread is joined first so that nothing appends to connections_ while it is
    // being walked.
    thread_.join();
    for (std::thread& t : connections_) t.join();  // each ends within a step of its loop
    ::close(fd_);
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  std::string LastRequest() {
    std::lock_guard<std::mutex> l(m_);
    return last_;
  }

 private:
  void Serve() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      // A 50 ms poll bounds how long Serve takes to see stop_.
      if (::poll(&p, 1, 50) <= 0) continue;
      const int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) continue;
      // Each connection gets its own thread, so a silent or drip-fed answer does not hold up the
      // next request.
      connections_.emplace_back([this, c] { Answer(c); });
    }
  }
  static void Send(int c, const std::string& s) { ::send(c, s.data(), s.size(), MSG_NOSIGNAL); }
  void Answer(int c) {
    std::string req;
    char buf[4096];
    // Headers, then a body as long as Content-Length says.
    while (req.find("\r\n\r\n") == std::string::npos) {
      const ssize_t n = ::recv(c, buf, sizeof(buf), 0);
      if (n <= 0) break;
      req.append(buf, static_cast<size_t>(n));
    }
    const auto cl = req.find("Content-Length: ");
    if (cl != std::string::npos) {
      // The header is matched with exactly this spelling; std::stoul reads the digits after the
      // 16-character prefix.
      const size_t want = std::stoul(req.substr(cl + 16));
      while (req.size() - (req.find("\r\n\r\n") + 4) < want) {
        const ssize_t n = ::recv(c, buf, sizeof(buf), 0);
        if (n <= 0) break;
        req.append(buf, static_cast<size_t>(n));
      }
    }
    {
      std::lock_guard<std::mutex> l(m_);
      last_ = req;
    }
    // The path lies between the first two spaces of the request line, so "POST /echo HTTP/1.1"
    // gives "/echo".
    const std::string path = req.substr(req.find(' ') + 1, req.find(' ', req.find(' ') + 1) - req.find(' ') - 1);
    if (path == "/echo") {
      const std::string body = req.substr(req.find("\r\n\r\n") + 4);
      Send(c, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    } else if (path == "/truncated") {
      // The answer promises 1000 bytes, sends 100 and closes.
      Send(c, "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\n" + std::string(100, 'a'));
    } else if (path == "/oversized") {
      // 6 MiB is over the 4 MiB cap in TestLimits; sending stops on stop_ or once the client has
      // closed.
      const size_t total = 6u << 20;
      Send(c, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(total) + "\r\nConnection: close\r\n\r\n");
      const std::string chunk(64 * 1024, 'b');
      for (size_t sent = 0; sent < total && !stop_; sent += chunk.size())
        if (::send(c, chunk.data(), chunk.size(), MSG_NOSIGNAL) <= 0) break;
    } else if (path == "/drip") {
      Send(c, "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\nConnection: close\r\n\r\n");
      // 400 bytes at 20 ms each take 8 s, far past the 1.5 s total time-out, and stop_ is checked
      // between bytes.
      for (int i = 0; i < 400 && !stop_; ++i) {
        if (::send(c, "d", 1, MSG_NOSIGNAL) <= 0) break;
        std::this_thread::sleep_for(20ms);
      }
    } else if (path == "/loop") {
      Send(c, "HTTP/1.1 302 Found\r\nLocation: /loop\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    } else if (path == "/moved") {
      Send(c, "HTTP/1.1 301 Moved\r\nLocation: /echo\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    } else if (path == "/silent") {
      // Holds the connection open for up to 4 s without answering, waking every 20 ms to check
      // stop_.
      for (int i = 0; i < 200 && !stop_; ++i) std::this_thread::sleep_for(20ms);
    } else {
      const std::string page = "<html><body>404 not found</body></html>";
      // An error status with a body: the client must return empty rather than the page.
      Send(c, "HTTP/1.1 404 Not Found\r\nContent-Length: " + std::to_string(page.size()) + "\r\nConnection: close\r\n\r\n" + page);
    }
    ::close(c);
  }

  int fd_ = -1;
  int port_ = 0;
  // Atomic because the test thread sets it while the server threads read it.
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::vector<std::thread> connections_;  // touched by the accepting thread only, until joined
  // Guards last_, written by connection threads and read by the test thread.
  std::mutex m_;
  std::string last_;
};

// Short limits keep the slow cases fast.
HttpLimits TestLimits() {
  HttpLimits l;
  l.connectTimeoutMs = 1000;
  // Below the 3 s each hostile case is allowed, and below the 4 s and 8 s that /silent and /drip
  // would take.
  l.totalTimeoutMs = 1500;
  l.maxAnswerBytes = 4u << 20;
  l.userAgent = "vesperlance-test/1";
  return l;
}

// A port nothing listens on.
int ClosedPort() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof(a));
  socklen_t len = sizeof(a);
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(s);
  // The port was bound and released without listening, so a connection to it is expected to be
  // refused.
  return ntohs(a.sin_port);
}

TEST(HttpClient, PostsTheBodyAsSentAndFollowsRedirects) {
  HostileServer server;
  // A zero byte and 0xff check that the body passes through unaltered.
  const std::vector<uint8_t> body = {2, 0, 0, 0, 0xff, 0x00, 0x7f};
  EXPECT_EQ(PerformRequest(server.Url("/echo"), &body, TestLimits()), body);
  EXPECT_NE(server.LastRequest().find("User-Agent: vesperlance-test/1"), std::string::npos);
  // The server never sends "100 Continue", so a client that waited for one would stall.
  EXPECT_EQ(server.LastRequest().find("Expect:"), std::string::npos);
  // A redirected GET arrives at the echo (with nothing to echo).
  EXPECT_TRUE(PerformRequest(server.Url("/moved"), nullptr, TestLimits()).empty());
  // The request must begin with "GET /echo ", so the redirect reached /echo as a GET.
  EXPECT_EQ(server.LastRequest().rfind("GET /echo ", 0), 0u);
}

TEST(HttpClient, EveryHostileAnswerBecomesEmptyWithinTheTimeOut) {
  HostileServer server;
  struct Case {
    const char* what;
    std::string url;
  };
  const Case cases[] = {
      {"cut short", server.Url("/truncated")},
      {"over the size cap", server.Url("/oversized")},
      {"drip-fed past the time-out", server.Url("/drip")},
      {"never answers", server.Url("/silent")},
      {"redirect loop", server.Url("/loop")},
      {"error page", server.Url("/missing")},
      {"connection refused", "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/"},
      {"not http", "file:///etc/passwd"},
  };
  const std::vector<uint8_t> body = {1, 0, 0, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto start = std::chrono::steady_clock::now();
    // Every case gets a POST body, so failures are checked on the body-sending path.
    EXPECT_TRUE(PerformRequest(c.url, &body, TestLimits()).empty());
    // Allows margin over the 1.5 s total time-out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
  }
}

TEST(RequestRunner, AnswersArriveOnTheDeliveringThreadOnly) {
  HostileServer server;
  RequestRunner runner(TestLimits());
  const auto self = std::this_thread::get_id();
  std::vector<std::string> got;
  std::thread::id ranOn;
  runner.Start(server.Url("/echo"), std::vector<uint8_t>{'h', 'i'}, [&](std::vector<uint8_t>& a) {
    ranOn = std::this_thread::get_id();
    got.emplace_back(a.begin(), a.end());
  });
  runner.Start(server.Url("/missing"), std::nullopt, [&](std::vector<uint8_t>& a) { got.emplace_back(a.begin(), a.end()); });
  // Both requests count as in flight from Start until their answers are delivered.
  EXPECT_EQ(runner.InFlight(), 2u);
  ASSERT_TRUE(runner.WaitForAnswers(5s));
  // WaitForAnswers only waits; the callbacks have not run yet.
  EXPECT_TRUE(got.empty()) << "nothing runs before delivery";
  EXPECT_EQ(runner.Deliver(), 2u);
  EXPECT_EQ(ranOn, self);
  ASSERT_EQ(got.size(), 2u);
  // The two requests may finish in either order; /missing gives an empty answer.
  EXPECT_TRUE((got[0] == "hi" && got[1].empty()) || (got[1] == "hi" && got[0].empty()));
  EXPECT_EQ(runner.InFlight(), 0u);
}

TEST(RequestRunner, ShutdownWithRequestsInFlightStopsThemAndDeliversNothing) {
  HostileServer server;
  bool delivered = false;
  auto start = std::chrono::steady_clock::now();
  {
    HttpLimits slow = TestLimits();
    // At 60 s neither /silent nor /drip would end on its own within the 3 s bound.
    slow.totalTimeoutMs = 60000;  // only the stop can end these early
    RequestRunner runner(slow);
    runner.Start(server.Url("/silent"), std::nullopt, [&](std::vector<uint8_t>&) { delivered = true; });
    runner.Start(server.Url("/drip"), std::nullopt, [&](std::vector<uint8_t>&) { delivered = true; });
    // Gives both requests time to reach the server before the stop.
    std::this_thread::sleep_for(100ms);
    // Restarted here so the 3 s bound measures only the shutdown and what follows it.
    start = std::chrono::steady_clock::now();
    runner.Shutdown(3s);
    // Nothing is left to deliver after the shutdown, so no callback sets delivered.
    runner.Deliver();
    runner.Start(server.Url("/echo"), std::vector<uint8_t>{1}, [&](std::vector<uint8_t>&) { delivered = true; });
    EXPECT_EQ(runner.InFlight(), 0u) << "nothing starts after shutdown";
  }
  EXPECT_FALSE(delivered);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
}

}  // namespace
