// The desktop backend without a display: one line on stderr and no window, never a
// crash. (The window itself is tried end to end under Xvfb.)
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/platform.h"

namespace {

// Runs fn with stderr going to a file, and gives back what was written.
template <class F>
std::string CaptureStderr(F fn) {
  char path[] = "/tmp/qel-stderr-XXXXXX";
  const int fd = mkstemp(path);
  EXPECT_GE(fd, 0);
  std::fflush(stderr);
  const int saved = dup(2);
  dup2(fd, 2);
  fn();
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  close(fd);
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  std::remove(path);
  return text.str();
}

void WithoutDisplay() {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
}

TEST(SdlWithoutDisplay, OpenWindowPrintsOneLineAndFails) {
  WithoutDisplay();
  bool opened = true;
  const std::string err = CaptureStderr([&] { opened = plat::OpenWindow(800, 600, u"Qel 2013 - Test", 60); });
  EXPECT_FALSE(opened);
  ASSERT_FALSE(err.empty());
  EXPECT_EQ(err.find('\n'), err.size() - 1) << "exactly one line: " << err;
  EXPECT_NE(err.find("window"), std::string::npos) << err;

  // Drawing and showing without a window do nothing harmful.
  plat::Cls();
  plat::Flip();
  EXPECT_FALSE(plat::KeyDown(plat::kKeyEscape));
}

TEST(SdlWithoutDisplay, QuestionsAnswerCancelAndNoticesGoToStderr) {
  WithoutDisplay();
  int answer = -1;
  const std::string err = CaptureStderr([&] {
    plat::Notify(u"Hinweis ohne Fenster", false);
    answer = plat::Confirm(u"Frage ohne Fenster");
  });
  EXPECT_EQ(answer, 0);
  EXPECT_NE(err.find("Hinweis ohne Fenster"), std::string::npos) << err;
}

}  // namespace
