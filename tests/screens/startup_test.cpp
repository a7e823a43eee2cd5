// Start-up: the loading frame, the tables, the screens, "bank", and the run-once entry.
#include "fixture.h"
#include "screens/box_chooser.h"
#include "screens/box_overview.h"
#include "screens/card_editor.h"
#include "screens/card_list.h"
#include "screens/main_menu.h"
#include "screens/quiz.h"
#include "store/box_list.h"

namespace {

using plat::headless::FrameLog;

TEST_F(ScreenTest, StartUpShowsLoadingFrameAndFillsTables) {
  StartUp();

  EXPECT_TRUE(plat::headless::WindowOpen());
  EXPECT_EQ(plat::WindowTitle(), u"Qel 2013 - " + plat::FromUtf8(QEL_SITE_LABEL) + u" [0.5.1]");
  // Only the loading frame is shown during start-up, because the loop has drawn nothing yet, so
  // the frame log holds exactly that one entry.
  EXPECT_EQ(plat::headless::FramesShown(), 1);
  ASSERT_EQ(FrameLog().size(), 1u);
  const auto& loading = FrameLog()[0];
  EXPECT_EQ(loading.text, u"Loading...");
  EXPECT_EQ(loading.x, 360);
  EXPECT_EQ(loading.y, 300);
  EXPECT_EQ((std::vector<int>{loading.r, loading.g, loading.b}), (std::vector<int>{128, 128, 188}));
  EXPECT_EQ(fs::is_directory("bank"), true);

  ASSERT_EQ(uiImages.size(), 40u);
  for (int n = 0; n < 40; ++n) {
    // A slot holds a picture only if its index lies from kBackground to kColumnLine inclusive and
    // is not kUnusedRing; every other slot of the 40 stays null.
    const bool loaded = n >= pic::kBackground && n <= pic::kColumnLine && n != pic::kUnusedRing;
    EXPECT_EQ(uiImages[n] != nullptr, loaded) << "slot " << n;
  }
  EXPECT_EQ(plat::ImageWidth(*uiImages[pic::kBackground]), 800);
  EXPECT_EQ(plat::ImageHeight(*uiImages[pic::kTile]), 150);
  // Picture 8 is built in although no slot holds it.
  EXPECT_NE(plat::ReadFile(u"incbin::media/img08.png"), nullptr);

  ASSERT_EQ(uiFonts.size(), 10u);
  // Expected pixel size for each font slot, where 0 means the slot stays null; for example slot 4
  // must hold a 22-pixel font, and slots 8 and 9 must be empty.
  const int sizes[] = {0, 10, 14, 16, 22, 25, 30, 50, 0, 0};
  for (int k = 0; k < 10; ++k) {
    if (sizes[k] == 0) {
      EXPECT_EQ(uiFonts[k], nullptr) << "slot " << k;
    } else {
      ASSERT_NE(uiFonts[k], nullptr) << "slot " << k;
      EXPECT_EQ(plat::FontPixelSize(*uiFonts[k]), sizes[k]);
    }
  }
}

TEST_F(ScreenTest, UiInitCreatesScreensInOrderAndResetsChooser) {
  StartUp();

  ASSERT_EQ(uiList.Count(), 6);
  EXPECT_EQ(uiCount, 6);
  // The screens must be listed in exactly this order, main menu first and chooser last, and no
  // entry may be null.
  EXPECT_EQ(uiList.At(0), uiMain);
  EXPECT_EQ(uiList.At(1), uiWriteFlashCard);
  EXPECT_EQ(uiList.At(2), uiDrawIndex);
  EXPECT_EQ(uiList.At(3), uiViewFlashCard);
  EXPECT_EQ(uiList.At(4), uiTest);
  EXPECT_EQ(uiList.At(5), uiChooseIndex);
  for (const auto& screen : uiList) EXPECT_NE(screen, nullptr);

  // After start-up the chooser is the current screen and its state is kReread.
  EXPECT_EQ(currentUI, screen::kBoxChooser);
  EXPECT_EQ(uiChooseIndex->state, classUIChooseIndex::kReread);
  EXPECT_EQ(uiChooseIndex->menuScrollState, 160);
  EXPECT_EQ(uiDrawIndex->scollSpeed, 10);
  EXPECT_EQ(uiTest->testMaxFlashCards, 20);
  EXPECT_TRUE(indexViewerList.Empty());
}

TEST_F(ScreenTest, ExistingBankIsKeptAndAFileNamedBankBlocksSilently) {
  fs::create_directory("bank");
  WriteFile("bank/keep.qel2013", "x");
  StartUp();
  // The one-byte file must still be one byte, so start-up leaves an existing bank folder and its
  // files untouched.
  EXPECT_EQ(fs::file_size("bank/keep.qel2013"), 1u);
}

TEST_F(ScreenTest, FileNamedBankBlocksCreationWithoutMessage) {
  WriteFile("bank", "not a folder");
  StartAndShowList();
  // One more frame lets the chooser run. The regular file must stay, no message box may appear,
  // the list must be empty and the chooser's heading must still be drawn.
  Frame();
  EXPECT_TRUE(fs::is_regular_file("bank"));
  EXPECT_TRUE(plat::headless::MessageBoxes().empty());
  EXPECT_TRUE(indexViewerList.Empty());
  EXPECT_NE(Text(u"Karteikästen"), nullptr);
}

// Escape held from the start: start-up runs to its end, and no frame of the loop is
// drawn. Both entry points then refuse to run again.
TEST_F(ScreenTest, EscapeHeldEndsBeforeFirstFrameAndEntryRunsOnce) {
  plat::headless::PressKey(plat::kKeyEscape);
  EXPECT_EQ(AppEntry(), 0);
  EXPECT_EQ(plat::headless::FramesShown(), 1);
  EXPECT_EQ(uiList.Count(), 6);

  // The second calls return 0 without drawing a frame or creating the six screens again.
  EXPECT_EQ(AppEntry(), 0);
  EXPECT_EQ(AppMain(), 0);
  EXPECT_EQ(plat::headless::FramesShown(), 1);
  EXPECT_EQ(uiList.Count(), 6);
}

}  // namespace
