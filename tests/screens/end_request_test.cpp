// The end of the program requested by a signal: the frame loop ends after the frame in
// progress, and no message box is shown once the end is requested.
#include "fixture.h"

namespace {

namespace hl = plat::headless;

// Requested while a frame of the loop is shown, that frame is the last: AppMain
// returns before another one is drawn.
TEST_F(ScreenTest, EndRequestedInAFrameEndsTheLoopAfterIt) {
  constexpr int kRequestAt = 4;  // frames shown: the loading frame and three of the loop
  constexpr int kEscapeAt = 10;  // a loop that went on is ended all the same
  hl::OnFrameShown([](int shown) {
    if (shown == kRequestAt) hl::RequestEnd();
    if (shown == kEscapeAt) hl::PressKey(plat::kKeyEscape);
  });
  EXPECT_EQ(AppMain(), 0);
  EXPECT_EQ(hl::FramesShown(), kRequestAt);
}

// Once the end is requested, a notice returns at once unshown and a question counts as
// Cancel though the test would answer OK: the chooser makes its new box without the
// notice, and the update check's question opens no download.
TEST_F(ScreenTest, NoMessageBoxOnceTheEndIsRequested) {
  WriteFile("version.txt", "0.5.0\r\n");
  openVersionStream = [](std::u16string_view) { return plat::ReadFile(u"version.txt"); };
  hl::RequestEnd();
  CheckForUpdate();
  EXPECT_EQ(updateState, 3);  // another version: the question was due
  openVersionStream = qeltest::QuietVersionStream;

  StartAndShowList();
  ClickButton(ui::kBarMiddle);  // new box
  hl::TypeText(u"Englisch");
  for (int i = 0; i < 9; ++i) Frame();
  ClickButton(ui::kBarMiddle);  // create
  EXPECT_TRUE(fs::is_regular_file("bank/Englisch.qel2013"));
  EXPECT_TRUE(hl::MessageBoxes().empty());
  EXPECT_TRUE(hl::OpenedUrls().empty());
}

}  // namespace
