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
    Rest();
  }
};

TEST_F(MainMenuTest, DrawsFourButtonsThenTheHoverFrameOfTheOneUnderTheMouse) {
  OpenBox();
  const std::vector<Placed> buttons = {{pic::kBackground, 0, 0},
                                       InBar(pic::kEditorButton, ui::kBarEditor),
                                       InBar(pic::kListButton, ui::kBarMiddle),
                                       InBar(pic::kQuizButton, ui::kBarQuiz),
                                       InBar(pic::kBackButton, ui::kBarLeft)};
  EXPECT_EQ(Pictures(), buttons);
  for (const auto& r : hl::FrameLog()) EXPECT_EQ(r.alpha, 1.0f);

  // The editor button's hot rectangle is 90 wide, strictly right of left.
  const int left = ui::kBarEditor + ui::kButtonInset;
  struct Case {
    int x;
    std::vector<Placed> hover;
  };
  const Case cases[] = {{left, {}},
                        {left + 1, {HoverOn(ui::kBarEditor)}},
                        {left + 89, {HoverOn(ui::kBarEditor)}},
                        {left + 90, {}},
                        {ButtonPoint(ui::kBarMiddle).x, {HoverOn(ui::kBarMiddle)}},
                        {ButtonPoint(ui::kBarQuiz).x, {HoverOn(ui::kBarQuiz)}},
                        {ButtonPoint(ui::kBarLeft).x, {HoverOn(ui::kBarLeft)}},
                        {700, {}}};
  for (const Case& c : cases) {
    hl::MoveMouse(c.x, ButtonPoint(ui::kBarEditor).y);
    Frame();
    std::vector<Placed> expected = buttons;
    expected.insert(expected.end(), c.hover.begin(), c.hover.end());
    EXPECT_EQ(Pictures(), expected) << "x " << c.x;
  }
  // A click outside the buttons is left unconsumed.
  ClickAt(400, 300);
  EXPECT_EQ(currentUI, screen::kMainMenu);
  EXPECT_EQ(mouseClicked, 1);
}

TEST_F(MainMenuTest, EachButtonSwitchesAndResetsItsTargetInTheSameFrame) {
  OpenBox();
  struct Case {
    int barX;
    std::u16string_view target;
    std::function<void()> mark;
    std::function<bool()> wasReset;
    int firstSlot;  // first picture the target draws in the frame of the click; 0: none
    int firstX, firstY;
  };
  const Case cases[] = {
      {ui::kBarEditor, screen::kCardEditor,
       [] { uiWriteFlashCard->State = classUIWriteFlashCard::kSolutionField; },
       [] { return uiWriteFlashCard->State == classUIWriteFlashCard::kNoField; },
       pic::kEditorPage, 0, 0},
      // The card list's first frame counts the cards and draws its back button only.
      {ui::kBarMiddle, screen::kCardList, [] { uiViewFlashCard->countFlashCards = 5; },
       [] { return uiViewFlashCard->State == classUIViewFlashCard::kTable; }, pic::kBackButton,
       ui::kBarLeft, ui::kBarY},
      {ui::kBarQuiz, screen::kQuiz, [] { uiTest->testModus = classUITest::kWrittenKind; },
       [] { return uiTest->testModus == classUITest::kNoKind; }, pic::kBackButton, ui::kBarLeft,
       ui::kBarY},
      // The chooser comes later in the dispatch: its re-read runs in this very frame and
      // draws nothing.
      {ui::kBarLeft, screen::kBoxChooser,
       [] { uiChooseIndex->state = classUIChooseIndex::kPrompt; },
       [] { return uiChooseIndex->state == classUIChooseIndex::kList; }, 0, 0, 0},
  };
  for (const Case& c : cases) {
    ui::SwitchTo(screen::kMainMenu);
    c.mark();
    ClickButton(c.barX);
    EXPECT_EQ(currentUI, c.target);
    EXPECT_EQ(mouseClicked, 0) << plat::ToUtf8(c.target);
    EXPECT_TRUE(c.wasReset()) << plat::ToUtf8(c.target);
    const std::vector<Placed> pictures = Pictures();
    ASSERT_GE(pictures.size(), 6u);
    EXPECT_EQ(pictures[5].slot, pic::kHover) << plat::ToUtf8(c.target);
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
