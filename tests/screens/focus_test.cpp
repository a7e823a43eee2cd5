// Focus changes: a switch to another program and back clears the input but moves no
// screen that follows the wheel; the program's own message boxes are no switch at all.
#include <functional>
#include <thread>

#include "fixture.h"
#include "platform/gfx/gfx.h"
#include "screens/box_chooser.h"
#include "screens/box_overview.h"
#include "screens/card_list.h"
#include "screens/quiz.h"
#include "screens/screen_state.h"

namespace {

namespace hl = plat::headless;

constexpr char kBoxPath[] = "bank/Box.qel2013";

class FocusTest : public ScreenTest {
 protected:
  // Away to another program for a few frames, and back.
  void SwitchAwayAndBack() {
    hl::ActivateWindow(false);
    Rest(3);
    hl::ActivateWindow(true);
  }
  static void WriteBoxes(int n) {
    for (int i = 0; i < n; ++i) WriteFile("bank/box" + std::to_string(i) + ".qel2013", "");
  }
};

class WheelScreenTest : public FocusTest, public testing::WithParamInterface<int> {};

// Each screen that follows the wheel, scrolled one step by the wheel and left to settle:
// a switch away and back must leave it where it stands.
TEST_P(WheelScreenTest, ASwitchToAnotherProgramScrollsNoScreen) {
  struct Case {
    const char* screen;
    std::function<void()> enter;  // from a fresh start to the settled screen
    std::function<int()> position;
  };
  const Case cases[] = {
      {"box chooser",
       [this] {
         WriteBoxes(8);
         StartAndShowList();
       },
       [] { return uiChooseIndex->menuScrollState; }},
      {"box overview",
       [this] {
         OpenFromChooser(kBoxPath, Cards(10));
         Rest(2);
       },
       [] { return uiDrawIndex->state * 1000 + uiDrawIndex->currentFlashCardID; }},
      {"card list",
       [this] {
         OpenFromChooser(kBoxPath, Cards(40));
         EnterFromMainMenu(screen::kCardList);
       },
       [] { return uiViewFlashCard->menuScrollState; }},
      {"test summary",
       [this] {
         OpenFromChooser(kBoxPath, Cards(30));
         EnterFromMainMenu(screen::kQuiz);
         BeginQuiz(classUITest::kQuick);
         // Twenty of the thirty cards: the test takes twenty per level.
         for (int i = 0; i < uiTest->testFlashCardList.Count(); ++i) AnswerQuick(true);
         Rest(2);
         ASSERT_EQ(uiTest->state, classUITest::kSummary);
       },
       [] { return uiTest->menuScrollState; }},
  };
  const Case& c = cases[GetParam()];
  SCOPED_TRACE(c.screen);
  ASSERT_NO_FATAL_FAILURE(c.enter());
  Rest(2);
  const int before = c.position();
  hl::TurnWheel(-1);  // one step down
  Rest(6);
  const int scrolled = c.position();
  ASSERT_NE(scrolled, before) << "the wheel itself moves the screen";

  SwitchAwayAndBack();
  Rest(6);
  EXPECT_EQ(c.position(), scrolled);
  // The wheel goes on from where it stood.
  hl::TurnWheel(1);
  Rest(6);
  EXPECT_EQ(c.position(), before);
}

INSTANTIATE_TEST_SUITE_P(EveryScreenFollowingTheWheel, WheelScreenTest, testing::Range(0, 4));

TEST_F(FocusTest, ASwitchToAnotherProgramClearsKeysTypingAndClicks) {
  WriteBoxes(1);
  StartAndShowList();
  PointAtButton(ui::kBarMiddle);  // the new-box button
  hl::PressMouse(1);
  hl::PressKey('A', 'a');
  hl::ActivateWindow(false);
  Frame();
  EXPECT_EQ(uiChooseIndex->state, classUIChooseIndex::kList)
      << "the click before the switch is gone";
  EXPECT_FALSE(plat::KeyDown('A'));
  EXPECT_EQ(plat::GetKey(), 0);
  hl::ActivateWindow(true);
}

// The focus a message box of the program takes and gives back: the notification of a
// new box (main thread), the update check's question (its own thread), and a box held
// open across the events.
TEST_F(FocusTest, TheProgramsOwnMessageBoxesAreNoSwitch) {
  WriteBoxes(3);
  StartAndShowList();
  Rest();
  hl::TurnWheel(-1);
  Rest();
  ASSERT_EQ(uiChooseIndex->menuScrollState, 320);

  const auto expectKept = [](const char* what) {
    EXPECT_TRUE(plat::KeyDown('A')) << what;
    EXPECT_EQ(plat::MouseHit(1), 1) << what;
    EXPECT_EQ(plat::GetKey(), u'a') << what;
  };
  const auto holdInput = [] {
    hl::PressKey('A', 'a');
    hl::PressMouse(1);
  };

  holdInput();
  plat::Notify(u"Die Kartei x wurde erfolgreich erstell", false);
  hl::ActivateWindow(false);
  hl::ActivateWindow(true);
  expectKept("after a notification");

  std::thread([] { plat::Confirm(u"Aktualisieren?"); }).join();
  hl::PressMouse(1);
  hl::ActivateWindow(false);
  hl::AdvanceClock(400);
  hl::ActivateWindow(true);
  hl::TypeText(u"a");
  expectKept("after the update question");

  gfx::input::MessageBoxOpened();
  hl::PressMouse(1);
  hl::TypeText(u"a");
  hl::AdvanceClock(60000);
  hl::ActivateWindow(false);
  hl::AdvanceClock(60000);
  gfx::input::MessageBoxClosed();
  hl::AdvanceClock(5000);
  hl::ActivateWindow(true);
  expectKept("a box open for minutes");

  // The chooser was left as it stood.
  Rest(3);
  EXPECT_EQ(uiChooseIndex->menuScrollState, 320);

  // Well after the last box, a focus change is a switch again.
  hl::AdvanceClock(5000);
  hl::ActivateWindow(false);
  EXPECT_FALSE(plat::KeyDown('A'));
  hl::ActivateWindow(true);
}

}  // namespace
