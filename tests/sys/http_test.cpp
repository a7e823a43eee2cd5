#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/sys/streams.h"
#include "tests/common/loopback_server.h"

namespace {

TEST(Http, SendsThreeLinesAndReadsTheBodyByLines) {
  LoopbackServer server(
      "HTTP/1.0 404 Not Found\r\nContent-Type: text/plain\r\n\r\n 0.5.2 \r\nsecond\nlast");
  plat::StreamPtr s = sys::OpenHttp(u"127.0.0.1/downloads/launcherdata/version_info_qel2013.txt",
                                    server.Port());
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
  LoopbackServer server("HTTP/1.0 200 OK\n\nbody");
  plat::StreamPtr s = sys::OpenHttp(u"127.0.0.1", server.Port());
  ASSERT_TRUE(s);
  EXPECT_EQ(s->ReadLine(), u"body");
  EXPECT_EQ(server.Request(), "GET / HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n");
}

TEST(Http, AConnectionEndingBeforeTheBodyGivesAnEmptyStream) {
  LoopbackServer server("HTTP/1.0 200 OK\r\nServer: x\r\n");
  plat::StreamPtr s = sys::OpenHttp(u"127.0.0.1/v", server.Port());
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
  LoopbackServer server("HTTP/1.0 200 OK\r\n\r\nx");
  plat::StreamPtr s = sys::OpenHttp(u"127.0.0.1/", server.Port());
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->WriteLine(u"x"));
}

}  // namespace
