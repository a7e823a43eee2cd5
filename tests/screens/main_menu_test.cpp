// The main menu: its four buttons, their hover frames and the switches they make.
#include "fixture.h"
#include "screens/box_chooser.h"
#include "screens/card_editor.h"
#include "screens/card_list.h"
#include "screens/quiz.h"
#include "screens/screen_state.h"

namespace {

namespace hl = plat::headless;

class MainMenuTest : public ScreenTest {
 protected:
  // Opens the one (empty) box and shows its first main-menu frame.
  void OpenBox() {
    ASSERT_NO_FATAL_FAILURE(OpenFromChooser("bank/Leer.qel2013", ""));
    hl::MoveMouse(790, 590);
    Frame();
  }
};

TEST_F(MainMenuTest, DrawsFourButtonsThenTheHoverFrameOfTheOneUnderTheMouse) {
  OpenBox();
  const std::vector<Placed> buttons = {{1, 0, 0}, {2, 249, 1}, {3, 350, 1}, {4, 451, 1}, {9, 2, 1}};
  EXPECT_EQ(Pictures(), buttons);
  for (const auto& r : hl::FrameLog()) EXPECT_EQ(r.alpha, 1.0f);

  struct Case {
    int x;
    std::vector<Placed> hover;
  };
  const Case cases[] = {{254, {}},
                        {255, {{5, 249, 1}}},
                        {343, {{5, 249, 1}}},
                        {344, {}},
                        {400, {{5, 350, 1}}},
                        {500, {{5, 451, 1}}},
                        {50, {{5, 2, 1}}},
                        {700, {}}};
  for (const Case& c : cases) {
    hl::MoveMouse(c.x, 40);
    Frame();
    std::vector<Placed> expected = buttons;
    expected.insert(expected.end(), c.hover.begin(), c.hover.end());
    EXPECT_EQ(Pictures(), expected) << "x " << c.x;
  }
  // A click outside the buttons is left unconsumed.
  ClickAt(400, 300);
  EXPECT_EQ(currentUI, u"classUIMain");
  EXPECT_EQ(mouseClicked, 1);
}

TEST_F(MainMenuTest, EachButtonSwitchesAndResetsItsTargetInTheSameFrame) {
  OpenBox();
  struct Case {
    int x;
    std::u16string target;
    std::function<void()> mark;
    std::function<bool()> wasReset;
    int firstSlot;  // first picture the target draws in the frame of the click; 0: none
    int firstX, firstY;
  };
  const Case cases[] = {
      {300, u"classUIWriteFlashCard", [] { uiWriteFlashCard->State = 2; },
       [] { return uiWriteFlashCard->State == 0; }, 6, 0, 0},
      // The card list's first frame counts the cards and draws its back button only.
      {400, u"classUIViewFlashCard", [] { uiViewFlashCard->countFlashCards = 5; },
       [] { return uiViewFlashCard->State == 1; }, 9, 2, 1},
      {500, u"classUITest", [] { uiTest->testModus = 2; }, [] { return uiTest->testModus == 0; },
       9, 2, 1},
      // The chooser comes later in the dispatch: its re-read runs in this very frame and
      // draws nothing.
      {50, u"classUIChooseIndex", [] { uiChooseIndex->state = 5; },
       [] { return uiChooseIndex->state == 0; }, 0, 0, 0},
  };
  for (const Case& c : cases) {
    ui::SwitchTo(u"classUIMain");
    c.mark();
    ClickAt(c.x, 40);
    EXPECT_EQ(currentUI, c.target);
    EXPECT_EQ(mouseClicked, 0) << plat::ToUtf8(c.target);
    EXPECT_TRUE(c.wasReset()) << plat::ToUtf8(c.target);
    const std::vector<Placed> pictures = Pictures();
    ASSERT_GE(pictures.size(), 6u);
    EXPECT_EQ(pictures[5].slot, 5) << plat::ToUtf8(c.target);
    // After the main menu and the (empty) box overview, the target screen itself.
    if (c.firstSlot == 0) {
      EXPECT_EQ(pictures.size(), 6u) << plat::ToUtf8(c.target);
    } else {
      ASSERT_GE(pictures.size(), 7u) << plat::ToUtf8(c.target);
      EXPECT_EQ(pictures[6], (Placed{c.firstSlot, c.firstX, c.firstY})) << plat::ToUtf8(c.target);
    }
  }
  // The consumed click did not reach the chooser's quit button, which stands under the
  // back button; the open box stays open.
  EXPECT_EQ(currentIndex->Name, u"Leer.qel2013");
}

}  // namespace
