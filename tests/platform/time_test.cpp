// The frame timer on the hand-moved clock, and the date and time texts.
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "fixture.h"
#include "platform/sys/clock.h"

namespace {

namespace hl = plat::headless;

TEST(Timer, WaitBlocksToTheNextTickAndNeverCatchesUp) {
  hl::Reset();
  hl::SetClock(1000);
  plat::TimerPtr timer = plat::CreateTimer(40);
  ASSERT_NE(timer, nullptr);

  // Each step: how long the frame took, what the wait returns, where the clock stands.
  const struct {
    uint32_t work;
    int ticks;
    uint32_t clock;
  } steps[] = {
      {0, 1, 1025},    // a wait blocks until the next tick
      {10, 1, 1050},   // a short frame waits out the rest of its tick
      {30, 1, 1080},   // a tick passed during the frame: the wait returns at once
      {0, 1, 1100},    // and the next one blocks to the tick after
      {100, 4, 1200},  // a long frame: the four ticks it missed count as one wait
      {0, 1, 1225},    // and the next wait blocks again: no extra frames
      {24, 1, 1250},
  };
  for (const auto& s : steps) {
    hl::AdvanceClock(s.work);
    EXPECT_EQ(plat::WaitTimer(*timer), s.ticks) << "after a frame of " << s.work << " ms";
    EXPECT_EQ(plat::MilliSecs(), s.clock) << "after a frame of " << s.work << " ms";
  }
}

TEST(Timer, OneSecondOfFramesWithOneSlowFrame) {
  hl::Reset();
  plat::TimerPtr timer = plat::CreateTimer(40);
  int frames = 0;
  while (plat::MilliSecs() < 1000) {
    ++frames;
    if (frames == 10) hl::AdvanceClock(200);  // eight ticks lost in one frame
    plat::WaitTimer(*timer);
  }
  EXPECT_EQ(frames, 40 - 8 + 1);
}

TEST(Timer, OtherRatesAndBadRates) {
  hl::Reset();
  plat::TimerPtr timer = plat::CreateTimer(60);
  uint32_t last = 0;
  for (int k = 1; k <= 60; ++k) {
    EXPECT_EQ(plat::WaitTimer(*timer), 1);
    EXPECT_GE(plat::MilliSecs(), last + 16);
    EXPECT_LE(plat::MilliSecs(), last + 17);
    last = plat::MilliSecs();
  }
  EXPECT_EQ(last, 1000u);
  EXPECT_EQ(plat::CreateTimer(0), nullptr);
  EXPECT_EQ(plat::CreateTimer(-40), nullptr);
}

bool Digits(const std::string& s, std::size_t at, std::size_t n) {
  for (std::size_t i = at; i < at + n; ++i) {
    if (i >= s.size() || s[i] < '0' || s[i] > '9') return false;
  }
  return true;
}

// "%d %b %Y" with the English month abbreviations.
bool IsDate(const std::string& s) {
  static const std::string months = "Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec";
  if (s.size() != 11 || !Digits(s, 0, 2) || s[2] != ' ' || s[6] != ' ' || !Digits(s, 7, 4)) return false;
  const std::size_t at = months.find(s.substr(3, 3));
  return at != std::string::npos && at % 4 == 0 && s.substr(0, 2) >= "01" && s.substr(0, 2) <= "31";
}

// "%H:%M:%S".
bool IsTime(const std::string& s) {
  return s.size() == 8 && Digits(s, 0, 2) && s[2] == ':' && Digits(s, 3, 2) && s[5] == ':' && Digits(s, 6, 2) &&
         s.substr(0, 2) <= "23" && s[3] <= '5' && s[6] <= '5';
}

// A German locale when this machine has one or can build one (into a temporary
// folder); false when only the C locale is left.
bool UseGermanLocale(std::filesystem::path& built) {
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
    if (std::setlocale(LC_ALL, name)) return true;
  }
  built = std::filesystem::temp_directory_path() / ("qel-locale-" + std::to_string(getpid()));
  std::filesystem::create_directories(built);
  const std::string command = "localedef -i de_DE -f UTF-8 '" + (built / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return false;
  setenv("LOCPATH", built.c_str(), 1);
  return std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
}

TEST(Clock, DateAndTimeTextsAreEnglishWhateverTheLocale) {
  hl::Reset();
  std::filesystem::path built;
  const bool german = UseGermanLocale(built);

  // Mid-month noon: the month is the same in every time zone.
  const struct {
    std::time_t t;
    const char* month;
    const char* german;
  } months[] = {{1363348800, "Mar", "Mär"}, {1368619200, "May", "Mai"}, {1381838400, "Oct", "Okt"},
                {1387108800, "Dec", "Dez"}};
  for (const auto& m : months) {
    if (german) {
      char local[32];
      std::strftime(local, sizeof local, "%b", std::localtime(&m.t));
      EXPECT_EQ(std::string(local), m.german) << "the German locale is in force";
    }
    const std::string date = plat::ToUtf8(sys::FormatDate(m.t));
    EXPECT_TRUE(IsDate(date)) << date;
    EXPECT_EQ(date.substr(3, 3), m.month) << date;
    EXPECT_EQ(date.substr(7), "2013") << date;
  }
  EXPECT_TRUE(IsDate(plat::ToUtf8(plat::CurrentDate()))) << plat::ToUtf8(plat::CurrentDate());
  EXPECT_TRUE(IsTime(plat::ToUtf8(plat::CurrentTime()))) << plat::ToUtf8(plat::CurrentTime());

  hl::SetDateTime(u"05 Mar 2013", u"08:09:10");
  EXPECT_EQ(plat::CurrentDate(), u"05 Mar 2013");
  EXPECT_EQ(plat::CurrentTime(), u"08:09:10");
  hl::SetDateTime(u"", u"");
  EXPECT_TRUE(IsDate(plat::ToUtf8(plat::CurrentDate())));

  std::setlocale(LC_ALL, "C");
  if (!built.empty()) std::filesystem::remove_all(built);
  if (!german) GTEST_SKIP() << "no German locale here: checked in the C locale only";
}

}  // namespace
