// The HTTP/1.0 client against servers of the case's own: status, lines, limits, time-outs.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/sys/streams.h"
#include "tests/common/endless_server.h"
#include "tests/common/loopback_server.h"

namespace {

// The body's three lines end in CRLF, LF and nothing; ReadLine drops either ending but keeps the
// spaces. The request line takes the path after the host, and the Host header takes the host
// alone.
TEST(Http, SendsThreeLinesAndReadsTheBodyByLines) {
  LoopbackServer server(
      "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n 0.5.2 \r\nsecond\nlast");
  plat::StreamPtr s = sys::OpenHttp(u"127.0.0.1/downloads/launcherdata/version_info_qel2013.txt",
                                    server.Port());
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->Eof());
  EXPECT_EQ(s->ReadLine(), u" 0.5.2 ");
  EXPECT_EQ(s->ReadLine(), u"second");
  EXPECT_EQ(s->ReadLine(), u"last");
  EXPECT_TRUE(s->Eof());
  EXPECT_TRUE(s->Close());
  // A second Close on a stream already closed still reports success.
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

// The headers never reach the blank line that ends them, yet the open still gives a stream; it is
// at its end at once, and a read gives empty text.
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
  // sin_port stays 0, so bind lets the system pick a free loopback port. getsockname reads that
  // port back, and close frees it again with nothing listening.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(probe, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(probe, reinterpret_cast<sockaddr*>(&addr), &len);
  close(probe);
  EXPECT_FALSE(sys::OpenHttp(u"127.0.0.1/v", ntohs(addr.sin_port)));
  // Text with nothing before its first slash names no host, so no connection is tried and no
  // stream comes back; ReadFile on this bare prefix gives none either.
  EXPECT_FALSE(sys::OpenHttp(u"/v", 80));
  EXPECT_FALSE(plat::ReadFile(u"http::"));
}

TEST(Http, TheStreamIsReadOnly) {
  LoopbackServer server("HTTP/1.0 200 OK\r\n\r\nx");
  plat::StreamPtr s = sys::OpenHttp(u"127.0.0.1/", server.Port());
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->WriteLine(u"x"));
}

TEST(Http, OnlyASuccessStatusGivesTheBody) {
  struct Case {
    std::string status;
    bool body;
  };
  // Only a three-digit code from 200 to 299 gives a stream. A four-digit code, a code with a
  // letter, a line without the HTTP prefix and an empty answer all give none.
  const Case cases[] = {
      {"HTTP/1.0 200 OK", true},
      {"HTTP/1.1 204 No Content", true},
      {"HTTP/1.0 299", true},
      {"HTTP/1.0 404 Not Found", false},
      {"HTTP/1.0 500 Internal Server Error", false},
      {"HTTP/1.1 302 Found", false},
      {"HTTP/1.0 2000 OK", false},
      {"HTTP/1.0 20x OK", false},
      {"0.5.2", false},  // no status line at all
      {"", false},
  };
  for (const Case& c : cases) {
    LoopbackServer server(c.status + "\r\nServer: x\r\n\r\n0.5.2\n");
    plat::StreamPtr s = sys::OpenHttp(u"127.0.0.1/v", server.Port());
    ASSERT_EQ(static_cast<bool>(s), c.body) << c.status;
    if (s) {
      EXPECT_EQ(s->ReadLine(), u"0.5.2") << c.status;
    }
  }
}

TEST(Http, LinesPastFourKiBEndTheExchange) {
  const std::string ok = "HTTP/1.0 200 OK\r\n";
  // A header line of exactly 4 KiB before its LF, CR included, is taken; one byte
  // more is no answer.
  for (const std::size_t length : {std::size_t{4096}, std::size_t{4097}}) {
    // For length 4096 the header line is "X: " (3 bytes), then 4092 'h', then CR: 4096 bytes
    // before the LF. For 4097 it is one byte longer.
    LoopbackServer server(ok + "X: " + std::string(length - 4, 'h') + "\r\n\r\nbody\n");
    plat::StreamPtr s = sys::OpenHttp(u"127.0.0.1/v", server.Port());
    ASSERT_EQ(static_cast<bool>(s), length == 4096) << length;
    if (s) {
      EXPECT_EQ(s->ReadLine(), u"body");
    }
  }
  // A body line past the bound comes back cut, as a failed read at the stream's end.
  LoopbackServer server(ok + "\r\n" + std::string(5000, 'b') + "\nnext\n");
  plat::StreamPtr s = sys::OpenHttp(u"127.0.0.1/v", server.Port());
  ASSERT_TRUE(s);
  EXPECT_EQ(s->ReadLine(), std::u16string(4096, u'b'));
  EXPECT_TRUE(s->Failed());
  EXPECT_TRUE(s->Eof());
  EXPECT_EQ(s->ReadLine(), u"");
}

// EndlessServer sends its prefix, then 'a' without end. A line the server never ends is still cut
// at 4096, and the client hangs up before the server's byte cap.
TEST(Http, EndlessLinesAreCutAndTheClientCloses) {
  const std::string prefixes[] = {
      "HTTP/1.0 200 OK\r\nX-Endless: ",  // a header line
      "HTTP/1.0 200 OK\r\n\r\n",        // the first body line
  };
  for (const std::string& prefix : prefixes) {
    EndlessServer server(prefix, 'a');
    plat::StreamPtr s = sys::OpenHttp(u"127.0.0.1/v", server.Port());
    if (s) {
      EXPECT_EQ(s->ReadLine().size(), 4096u);
      EXPECT_TRUE(s->Failed());
      s->Close();
    }
    // The header prefix never finishes its headers, so it gives no stream; only the prefix ending
    // in the blank line does.
    EXPECT_EQ(static_cast<bool>(s), prefix.ends_with("\r\n\r\n")) << prefix;
    EXPECT_TRUE(server.ClientClosedFirst()) << prefix;
    EXPECT_LT(server.BytesSent(), EndlessServer::kMaxBytes) << prefix;
  }
}

TEST(Http, TheTimeLimitHoldsForTheWholeExchange) {
  // No answer at all: the open gives up at the limit.
  {
    // holdOpen keeps the connection open after the canned answer, so only the limit passed as the
    // third argument ends the wait.
    LoopbackServer server("", /*holdOpen=*/true);
    EXPECT_FALSE(sys::OpenHttp(u"127.0.0.1/v", server.Port(), 200));
    EXPECT_TRUE(server.ClientClosedFirst());
  }
  // Headers that never end.
  {
    LoopbackServer server("HTTP/1.0 200 OK\r\nServer: x\r\n", /*holdOpen=*/true);
    EXPECT_FALSE(sys::OpenHttp(u"127.0.0.1/v", server.Port(), 200));
    EXPECT_TRUE(server.ClientClosedFirst());
  }
  // A body that stops: the read waiting for it fails at the limit.
  {
    // The body stops at "0.5" with no line end. The read hands back that partial text when the
    // limit runs out, and marks the stream failed and at its end.
    LoopbackServer server("HTTP/1.0 200 OK\r\n\r\n0.5", /*holdOpen=*/true);
    plat::StreamPtr s = sys::OpenHttp(u"127.0.0.1/v", server.Port(), 200);
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->Eof());
    EXPECT_EQ(s->ReadLine(), u"0.5");
    EXPECT_TRUE(s->Failed());
    EXPECT_TRUE(s->Eof());
    s->Close();
    EXPECT_TRUE(server.ClientClosedFirst());
  }
}

}  // namespace
