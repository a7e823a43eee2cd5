// The update check against a version server of our own on 127.0.0.1: what it asks
// for, the state it ends in, the question and the download address it opens.
#include <future>
#include <thread>

#include "fixture.h"
#include "platform/sys/streams.h"
#include "shell/update_check.h"
#include "tests/common/endless_server.h"
#include "tests/common/loopback_server.h"

namespace {

namespace hl = plat::headless;

const std::u16string kPath = u"/downloads/launcherdata/version_info_qel2013.txt";
const std::string kRequest =
    "GET /downloads/launcherdata/version_info_qel2013.txt HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
const std::u16string kQuestion =
    u"Eine neue Version des Qel 2013 ist veröffentlicht worden. Möchten sie jetzt das "
    u"Programm aktualisieren?";

std::u16string VersionAddress() { return u"http::" + std::u16string(updateVersionHost) + kPath; }

std::u16string Download(std::u16string_view between) {
  return u"http://" + std::u16string(updateDownloadHost) + u"/downloads/Qel2013[" +
         std::u16string(between) + u"].exe";
}

class UpdateCheckTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // The question's caption is the window title.
    ASSERT_TRUE(plat::OpenWindow(800, 600, AppTitle(), 60));
  }

  // Runs the check on this thread with the version address sent to port on 127.0.0.1,
  // the exchange held to timeLimitMs.
  void CheckAgainst(int port, int timeLimitMs = sys::kHttpTimeLimitMs) {
    updateState = 0;
    latestVersion.clear();
    hl::ClearMessageBoxes();
    addresses_.clear();
    openVersionStream = [this, port, timeLimitMs](std::u16string_view address) {
      addresses_.emplace_back(address);
      const std::size_t slash = address.find(u'/');
      const std::u16string path(slash == std::u16string_view::npos ? u"" : address.substr(slash));
      return sys::OpenHttp(u"127.0.0.1" + path, port, timeLimitMs);
    };
    CheckForUpdate();
    EXPECT_EQ(addresses_, std::vector<std::u16string>{VersionAddress()});
  }

  // Asserts that the check ended as if no answer had come.
  static void ExpectNoAnswer(const std::string& what) {
    EXPECT_EQ(updateState, 2) << what;
    EXPECT_EQ(latestVersion, u"") << what;
    ExpectQuiet(what);
  }

  // Asserts that the check showed nothing and opened nothing.
  static void ExpectQuiet(const std::string& what) {
    EXPECT_TRUE(hl::MessageBoxes().empty()) << what;
    EXPECT_TRUE(hl::OpenedUrls().empty()) << what;
  }

  static std::string Ok(const std::string& body) {
    return "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n" + body;
  }

  std::vector<std::u16string> addresses_;
};

TEST_F(UpdateCheckTest, OurOwnVersionAsksNothing) {
  const std::string cases[] = {
      Ok("0.5.1"),
      Ok("0.5.1\r\n"),
      Ok(" \t0.5.1\t \r\n"),
      Ok("\r0.5.1\r\r\nnext line"),
      Ok(std::string("0.5.1\0tail", 10)),
      "HTTP/1.1 203 Non-Authoritative Information\n\n0.5.1\n",
  };
  for (const std::string& answer : cases) {
    LoopbackServer server(answer);
    CheckAgainst(server.Port());
    EXPECT_EQ(updateState, 4) << answer;
    EXPECT_EQ(latestVersion, u"0.5.1") << answer;
    EXPECT_EQ(server.Request(), kRequest);
    ExpectQuiet(answer);
  }
}

TEST_F(UpdateCheckTest, AnyOtherFirstLineAsksAndOkOpensItsDownload) {
  struct Case {
    std::string answer;
    std::u16string version;
    std::u16string between;  // what stands between the address's brackets
  };
  const Case cases[] = {
      {Ok("0.5.2\r\n"), u"0.5.2", u"0.5.2"},
      {Ok("0.5.0"), u"0.5.0", u"0.5.0"},
      {Ok("  0.5.1 beta\t\r\n0.5.1\r\n"), u"0.5.1 beta", u"0.5.1%20beta"},
      {Ok("\r\n0.5.1\r\n"), u"", u""},
      {"HTTP/1.0 201 Created\r\n\r\n0.6_rc-1\n", u"0.6_rc-1", u"0.6_rc-1"},
      // Nothing the server sends can leave the path of the download address.
      {Ok("1/../x?y=1#z@evil.example:8080 %\xE4]\r\n"),
       u"1/../x?y=1#z@evil.example:8080 %\u00E4]",
       u"1%2F..%2Fx%3Fy%3D1%23z%40evil.example%3A8080%20%25%E4%5D"},
  };
  for (const Case& c : cases) {
    for (const int answer : {1, 0}) {
      hl::SetQuestionAnswer(answer);
      const std::size_t urlsBefore = hl::OpenedUrls().size();
      LoopbackServer server(c.answer);
      CheckAgainst(server.Port());
      EXPECT_EQ(updateState, 3) << c.answer;
      EXPECT_EQ(latestVersion, c.version) << c.answer;
      ASSERT_EQ(hl::MessageBoxes().size(), 1u) << c.answer;
      const hl::MessageBox& box = hl::MessageBoxes()[0];
      EXPECT_TRUE(box.question);
      EXPECT_FALSE(box.serious);
      EXPECT_EQ(box.title, AppTitle());
      EXPECT_EQ(box.text, kQuestion);
      const std::vector<std::u16string> urls = hl::OpenedUrls();
      if (answer == 1) {
        ASSERT_EQ(urls.size(), urlsBefore + 1) << c.answer;
        EXPECT_EQ(urls.back(), Download(c.between)) << c.answer;
      } else {
        EXPECT_EQ(urls.size(), urlsBefore) << "Cancel opened something: " << c.answer;
      }
    }
  }
}

TEST_F(UpdateCheckTest, LinesAfterTheFirstAreNeverRead) {
  // The second line never ends: reading it would wait until the server gives up.
  LoopbackServer server(Ok("0.5.2\nno end to this line"), /*holdOpen=*/true);
  hl::SetQuestionAnswer(0);
  CheckAgainst(server.Port());
  EXPECT_TRUE(server.ClientClosedFirst());
  EXPECT_EQ(latestVersion, u"0.5.2");
  EXPECT_EQ(updateState, 3);
}

TEST_F(UpdateCheckTest, AnAnswerWithoutBodyStaysAtOneAndShowsNothing) {
  const std::string cases[] = {
      "",                                  // closed without a byte
      "HTTP/1.0 200 OK\r\nServer: x\r\n",  // ended inside the headers
      Ok(""),                              // an empty body
  };
  for (const std::string& answer : cases) {
    LoopbackServer server(answer);
    CheckAgainst(server.Port());
    EXPECT_EQ(updateState, 1) << answer;
    EXPECT_EQ(latestVersion, u"") << answer;
    ExpectQuiet(answer);
  }
}

TEST_F(UpdateCheckTest, AnErrorStatusIsNoAnswer) {
  const std::string cases[] = {
      "HTTP/1.0 404 Not Found\r\n\r\n0.5.2\r\n",
      "HTTP/1.0 500 Internal Server Error\n\n0.5.0\n",
      "HTTP/1.1 302 Found\r\nLocation: http://portal.example/\r\n\r\n<html>\r\n",
      "<html><body>Anmeldung</body></html>\r\n\r\n0.5.2\r\n",
  };
  for (const std::string& answer : cases) {
    hl::SetQuestionAnswer(1);
    LoopbackServer server(answer);
    CheckAgainst(server.Port());
    ExpectNoAnswer(answer);
  }
}

TEST_F(UpdateCheckTest, AVersionLineTooLongForAVersionIsNoAnswer) {
  for (const std::size_t length : {std::size_t{64}, std::size_t{65}, std::size_t{4000}}) {
    hl::SetQuestionAnswer(0);
    LoopbackServer server(Ok(std::string(length, '7') + "\n"));
    CheckAgainst(server.Port());
    if (length == 64) {
      EXPECT_EQ(updateState, 3);
      EXPECT_EQ(latestVersion, std::u16string(64, u'7'));
      EXPECT_EQ(hl::MessageBoxes().size(), 1u);
    } else {
      ExpectNoAnswer(std::to_string(length));
    }
  }
}

TEST_F(UpdateCheckTest, AnEndlessLineEndsTheCheckWithoutAnAnswer) {
  const std::string prefixes[] = {
      "HTTP/1.0 200 OK\r\nX-Endless: ",  // a header line that never ends
      "HTTP/1.0 200 OK\r\n\r\n",        // a version line that never ends
  };
  for (const std::string& prefix : prefixes) {
    EndlessServer server(prefix, '9');
    CheckAgainst(server.Port());
    // The client gave up long before the server's own bounds: what it kept is bounded.
    EXPECT_TRUE(server.ClientClosedFirst()) << prefix;
    EXPECT_LT(server.BytesSent(), EndlessServer::kMaxBytes) << prefix;
    ExpectNoAnswer(prefix);
  }
}

TEST_F(UpdateCheckTest, AServerThatNeverAnswersEndsTheCheckAtItsTimeLimit) {
  const std::string answers[] = {
      "",                                         // accepts and sends nothing
      "HTTP/1.0 200 OK\r\n",                      // headers that stop
      "HTTP/1.0 200 OK\r\n\r\n0.5.2",             // a version line that stops
  };
  for (const std::string& answer : answers) {
    LoopbackServer server(answer, /*holdOpen=*/true);
    CheckAgainst(server.Port(), 200);
    EXPECT_TRUE(server.ClientClosedFirst()) << answer;
    ExpectNoAnswer(answer);
  }
}

TEST_F(UpdateCheckTest, AnUnreachableServerGivesTwoAndShowsNothing) {
  // A port that was just free: nothing listens there.
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  socklen_t len = sizeof addr;
  getsockname(probe, reinterpret_cast<sockaddr*>(&addr), &len);
  close(probe);

  CheckAgainst(ntohs(addr.sin_port));
  EXPECT_EQ(updateState, 2);
  EXPECT_EQ(latestVersion, u"");
  ExpectQuiet("refused");

  // A name that does not resolve is the same failure: the opener gives nothing.
  openVersionStream = [](std::u16string_view) { return plat::StreamPtr(); };
  updateState = 0;
  CheckForUpdate();
  EXPECT_EQ(updateState, 2);
  ExpectQuiet("no name");
}

TEST_F(UpdateCheckTest, StartUpRunsTheCheckOnItsOwnThread) {
  struct Seen {
    std::thread::id thread;
    std::u16string address;
    std::u16string title;
  };
  auto seen = std::make_shared<std::promise<Seen>>();
  std::future<Seen> result = seen->get_future();
  openVersionStream = [seen](std::u16string_view address) {
    seen->set_value({std::this_thread::get_id(), std::u16string(address), plat::WindowTitle()});
    return plat::StreamPtr();
  };
  StartUp();
  ASSERT_EQ(result.wait_for(std::chrono::milliseconds(kLoopbackWaitMs)), std::future_status::ready);
  const Seen s = result.get();
  EXPECT_NE(s.thread, std::this_thread::get_id());
  EXPECT_EQ(s.address, VersionAddress());
  EXPECT_EQ(s.title, AppTitle());
  Frame();
  EXPECT_EQ(currentUI, screen::kBoxChooser);
}

}  // namespace
