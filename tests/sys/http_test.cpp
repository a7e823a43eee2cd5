#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/sys/streams.h"

namespace {

// A one-shot server on 127.0.0.1: takes one connection, keeps the request's head, sends
// the given answer bytes and closes.
class OneShotServer {
 public:
  explicit OneShotServer(std::string answer) : answer_(std::move(answer)) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    EXPECT_EQ(listen(listener_, 1), 0);
    socklen_t len = sizeof addr;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~OneShotServer() {
    if (thread_.joinable()) thread_.join();
    close(listener_);
  }
  int port() const { return port_; }
  std::string Request() {
    if (thread_.joinable()) thread_.join();
    return request_;
  }

 private:
  void Serve() {
    const int fd = accept(listener_, nullptr, nullptr);
    if (fd < 0) return;
    char buffer[1024];
    while (request_.find("\r\n\r\n") == std::string::npos) {
      const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      request_.append(buffer, static_cast<std::size_t>(n));
    }
    send(fd, answer_.data(), answer_.size(), MSG_NOSIGNAL);
    close(fd);
  }

  std::string answer_;
  std::string request_;
  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
};

TEST(Http, SendsThreeLinesAndReadsTheBodyByLines) {
  OneShotServer server(
      "HTTP/1.0 404 Not Found\r\nContent-Type: text/plain\r\n\r\n 0.5.2 \r\nsecond\nlast");
  plat::StreamPtr s = sys::OpenHttp(u"127.0.0.1/downloads/launcherdata/version_info_qel2013.txt",
                                    server.port());
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->Eof());
  EXPECT_EQ(s->ReadLine(), u" 0.5.2 ");
  EXPECT_EQ(s->ReadLine(), u"second");
  EXPECT_EQ(s->ReadLine(), u"last");
  EXPECT_TRUE(s->Eof());
  EXPECT_TRUE(s->Close());
  EXPECT_TRUE(s->Close());
  EXPECT_EQ(server.Request(),
            "GET /downloads/launcherdata/version_info_qel2013.txt HTTP/1.0\r\n"
            "Host: 127.0.0.1\r\n\r\n");
}

TEST(Http, AHostWithoutPathAsksForTheRoot) {
  OneShotServer server("HTTP/1.0 200 OK\n\nbody");
  plat::StreamPtr s = sys::OpenHttp(u"127.0.0.1", server.port());
  ASSERT_TRUE(s);
  EXPECT_EQ(s->ReadLine(), u"body");
  EXPECT_EQ(server.Request(), "GET / HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n");
}

TEST(Http, AConnectionEndingBeforeTheBodyGivesAnEmptyStream) {
  OneShotServer server("HTTP/1.0 200 OK\r\nServer: x\r\n");
  plat::StreamPtr s = sys::OpenHttp(u"127.0.0.1/v", server.port());
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->Eof());
  EXPECT_EQ(s->ReadLine(), u"");
}

TEST(Http, AnUnreachableServerGivesNoStream) {
  // A port that was just free: nothing listens there.
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(probe, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(probe, reinterpret_cast<sockaddr*>(&addr), &len);
  close(probe);
  EXPECT_FALSE(sys::OpenHttp(u"127.0.0.1/v", ntohs(addr.sin_port)));
  EXPECT_FALSE(sys::OpenHttp(u"/v", 80));
  EXPECT_FALSE(plat::ReadFile(u"http::"));
}

TEST(Http, TheStreamIsReadOnly) {
  OneShotServer server("HTTP/1.0 200 OK\r\n\r\nx");
  plat::StreamPtr s = sys::OpenHttp(u"127.0.0.1/", server.port());
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->WriteLine(u"x"));
}

}  // namespace
