// The frame dispatch, screen resets, the click latch, the hit test and the picture
// helper.
#include "fixture.h"
#include "screens/box_chooser.h"
#include "screens/box_overview.h"
#include "screens/card_editor.h"
#include "screens/card_list.h"
#include "screens/main_menu.h"
#include "screens/quiz.h"

namespace {

// Marks every screen with a state that no Reset leaves; returns which were reset.
struct ResetProbe {
  static constexpr int32_t kMark = 7;
  ResetProbe() {
    uiChooseIndex->state = kMark;
    uiDrawIndex->state = kMark;
    uiWriteFlashCard->State = kMark;
    uiViewFlashCard->State = kMark;
    uiTest->state = kMark;
  }
  std::string Reset() const {
    std::string out;
    if (uiDrawIndex->state != kMark) out += "DrawIndex ";
    if (uiWriteFlashCard->State != kMark) out += "WriteFlashCard ";
    if (uiTest->state != kMark) out += "Test ";
    if (uiViewFlashCard->State != kMark) out += "ViewFlashCard ";
    if (uiChooseIndex->state != kMark) out += "ChooseIndex ";
    return out;
  }
};

TEST_F(ScreenTest, UiResetMenuResetsExactlyTheNamedScreens) {
  StartUp();
  const std::pair<std::u16string_view, std::string> cases[] = {
      {screen::kMainMenu, "DrawIndex "},
      {screen::kCardEditor, "WriteFlashCard "},
      {screen::kQuiz, "Test "},
      {screen::kCardList, "ViewFlashCard "},
      {screen::kBoxChooser, "ChooseIndex "},
      // The overview is reset with the main menu alone; names match exactly, case and all.
      {u"classUIDrawIndex", ""},
      {u"classuimain", ""},
      {u"", ""},
  };
  for (const auto& [name, expected] : cases) {
    ResetProbe probe;
    EXPECT_EQ(classUI::UiResetMenu(name), 0);
    EXPECT_EQ(probe.Reset(), expected) << plat::ToUtf8(name);
  }
  EXPECT_EQ(currentUI, screen::kBoxChooser);
}

TEST_F(ScreenTest, UnknownOrCaseDifferentNameShowsBackgroundAlone) {
  StartAndShowList();
  for (const char16_t* name : {u"classUIChooseindex", u"CLASSUIMAIN", u"nothing"}) {
    currentUI = name;
    Frame();
    ASSERT_EQ(Pictures(), (std::vector<Placed>{{pic::kBackground, 0, 0}}));
    EXPECT_EQ(plat::headless::FrameLog()[0].blend, plat::Blend::Alpha);
    EXPECT_TRUE(Texts().empty());
  }
}

TEST_F(ScreenTest, ClickLatchCountsPressesOfOneFrameInEightBits) {
  StartAndShowList();
  RestMouse();  // over nothing that takes a click
  const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 2}, {255, 255}, {257, 1}};
  for (const auto& [presses, latched] : cases) {
    for (int i = 0; i < presses; ++i) plat::headless::PressMouse(1);
    Frame();
    EXPECT_EQ(mouseClicked, latched) << presses << " presses";
  }
  // An unconsumed click is gone in the next frame.
  plat::headless::PressMouse(1);
  Frame();
  Frame();
  EXPECT_EQ(mouseClicked, 0);
}

TEST(RectOverlap, StrictOnAllFourEdges) {
  struct Case {
    int x, y, rx, ry, w, h, expected;
  };
  const Case cases[] = {
      {10, 20, 10, 0, 50, 50, 0},  // on the left edge
      {11, 1, 10, 0, 50, 50, 1},     {59, 49, 10, 0, 50, 50, 1},
      {60, 49, 10, 0, 50, 50, 0},  // on the right edge
      {30, 0, 10, 0, 50, 50, 0},   // on the top edge
      {30, 50, 10, 0, 50, 50, 0},  // on the bottom edge
      {5, 5, 4, 4, 1, 5, 0},       // a width of 1 holds no point
      {-5, -5, -10, -10, 10, 10, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(classUI::RectOverlap(c.x, c.y, c.rx, c.ry, c.w, c.h), c.expected)
        << c.x << "," << c.y << " in " << c.rx << "," << c.ry << "," << c.w << "," << c.h;
  }
}

TEST_F(ScreenTest, ButtonIsHotInsideItsInsetRectangleOnly) {
  StartAndShowList();
  // The hot rectangle: 90 x 75, strictly right of and below (left, top).
  const int left = ui::kBarLeft + ui::kButtonInset, top = ui::kBarY + ui::kButtonInset;
  struct Case {
    int x, y;
    bool hot;
  };
  const Case cases[] = {{left + 1, top + 1, true},  {left + 89, top + 74, true},
                        {50, 40, true},             {left, 40, false},
                        {left + 90, 40, false},     {50, top, false},
                        {50, top + 75, false}};
  for (const Case& c : cases) {
    plat::Cls();
    plat::headless::MoveMouse(c.x, c.y);
    EXPECT_EQ(ui::ButtonHot(ui::kBarLeft, ui::kBarY), c.hot) << c.x << "," << c.y;
    EXPECT_EQ(Drew(pic::kHover, ui::kBarLeft, ui::kBarY), c.hot) << c.x << "," << c.y;
  }
}

TEST_F(ScreenTest, DrawingAnEmptySlotNotifiesAndEndsWithZero) {
  StartAndShowList();
  EXPECT_EXIT(
      {
        DumpMessageBoxesAtExit();
        classUI::UIDrawImage(uiImages[pic::kUnusedRing], 10, 10);
      },
      ::testing::ExitedWithCode(0), "plain: UIDrawImage\\(\\) failed! \\(no Image\\)");
}

}  // namespace
