// The headless backend's own controls: message boxes, URLs, frames, End and Reset.
#include <unistd.h>

#include <cstdio>
#include <thread>

#include "fixture.h"

namespace {

namespace hl = plat::headless;

// Each box records the window title at the time it was shown. Confirm answers 1 until
// SetQuestionAnswer(0), and that answer also holds for a question asked from another thread. The
// join makes answer safe to read. The four boxes keep call order: Notify sets serious from its
// second argument, and Confirm is a question that is never serious.
TEST(Headless, MessageBoxesAreRecordedWithTheWindowTitleAndAnswered) {
  hl::Reset();
  ASSERT_TRUE(plat::OpenWindow(800, 600, u"Qel 2013 - Test [0.5.1]", 60));
  plat::Notify(u"Hinweis", false);
  plat::Notify(u"Fehler", true);
  EXPECT_EQ(plat::Confirm(u"Weiter?"), 1) << "OK is the default answer";
  hl::SetQuestionAnswer(0);
  // The update check asks from its own thread.
  int answer = -1;
  std::thread asker([&] { answer = plat::Confirm(u"Neue Version?"); });
  asker.join();
  EXPECT_EQ(answer, 0);

  const auto& boxes = hl::MessageBoxes();
  ASSERT_EQ(boxes.size(), 4u);
  const struct {
    const char16_t* text;
    bool serious, question;
  } expected[] = {{u"Hinweis", false, false}, {u"Fehler", true, false}, {u"Weiter?", false, true},
                  {u"Neue Version?", false, true}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(boxes[i].title, u"Qel 2013 - Test [0.5.1]");
    EXPECT_EQ(boxes[i].text, expected[i].text);
    EXPECT_EQ(boxes[i].serious, expected[i].serious);
    EXPECT_EQ(boxes[i].question, expected[i].question);
  }
  hl::ClearMessageBoxes();
  EXPECT_TRUE(hl::MessageBoxes().empty());

  // OpenURL only records the URL in OpenedUrls.
  plat::OpenURL(u"http://example.invalid/Qel2013[0.5.2].exe");
  EXPECT_EQ(hl::OpenedUrls(), std::vector<std::u16string>{u"http://example.invalid/Qel2013[0.5.2].exe"});
}

// The statement runs in a child process whose stderr the death test matches. dup2 points stdout at
// stderr. The line has no newline, so it can still be buffered, and a match shows that End flushed
// stdout before exiting.
TEST(Headless, EndFlushesStandardOutputAndExitsWithTheCode) {
  hl::Reset();
  for (int code : {0, 3}) {
    EXPECT_EXIT(
        {
          dup2(2, 1);  // the death test sees stderr only
          std::fputs("pending line", stdout);
          plat::End(code);
        },
        ::testing::ExitedWithCode(code), "pending line");
  }
}

TEST(Headless, ResetReturnsToAFreshProcess) {
  hl::Reset();
  ASSERT_TRUE(plat::OpenWindow(800, 600, u"T", 60));
  plat::SetColor(1, 2, 3);
  plat::SetAlpha(0.5f);
  plat::SetBlend(plat::Blend::Alpha);
  plat::AutoMidHandle(false);
  plat::Flip();
  hl::SetClock(5000);
  hl::PressKey('A', 'a');
  hl::PressMouse(1);
  hl::TurnWheel(2);
  hl::SetQuestionAnswer(0);
  plat::Notify(u"x", false);
  plat::DrawText(u"y", 0, 0);

  hl::Reset();
  EXPECT_FALSE(hl::WindowOpen());
  EXPECT_EQ(hl::FramesShown(), 0);
  EXPECT_EQ(plat::MilliSecs(), 0u);
  EXPECT_FALSE(plat::KeyDown('A'));
  EXPECT_EQ(plat::GetKey(), 0);
  EXPECT_EQ(plat::MouseHit(1), 0);
  EXPECT_EQ(plat::MouseZ(), 0);
  EXPECT_TRUE(hl::MessageBoxes().empty());
  EXPECT_TRUE(hl::FrameLog().empty());
  EXPECT_EQ(plat::Confirm(u"?"), 1);
  // With no window open, Pixel reads 0.
  EXPECT_EQ(hl::Pixel(0, 0), 0u) << "no frame without a window";

  // The drawing state is back to its start: white, opaque, mask blending, centred.
  ASSERT_TRUE(plat::OpenWindow(800, 600, u"T", 60));
  // A 4×4 image drawn at (10, 10) with mid handles back on is centred, so it starts at (8, 8). The
  // white drawing colour leaves its grey 0x808080 as it is.
  auto img = fixture::Solid(u"test/reset.png", fixture::PngKind::Rgb, 0xFF808080, 4, 4);
  plat::DrawImage(*img, 10, 10);
  const auto& r = hl::FrameLog().back();
  EXPECT_EQ((std::vector<int>{r.x, r.y, r.r, r.g, r.b}), (std::vector<int>{8, 8, 255, 255, 255}));
  EXPECT_EQ(r.alpha, 1.0f);
  EXPECT_EQ(r.blend, plat::Blend::Mask);
  EXPECT_EQ(hl::Pixel(8, 8), 0xFF808080u);
  // Only Flip counts a frame; DrawImage does not.
  plat::Flip();
  EXPECT_EQ(hl::FramesShown(), 1);
}

}  // namespace
