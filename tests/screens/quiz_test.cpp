// The test screen up to its last card: choosing and confirming the kind, building the
// list, the quick and the written test, the level check and the one save at the end.
#include <iterator>

#include "fixture.h"
#include "screens/quiz.h"
#include "screens/screen_state.h"
#include "store/index.h"

namespace {

namespace hl = plat::headless;
using Record = hl::DrawRecord;

using Card = CardRecord;
using Quiz = classUITest;

// The box file of these cards, all of them last asked on 02 Feb 2013 at 13:00:00.
std::string Box(std::vector<Card> cards) {
  for (Card& c : cards) {
    c.asked = "02 Feb 2013";
    c.askedTime = "13:00:00";
  }
  return Stored(cards);
}

constexpr char kBox[] = "bank/Box.qel2013";

class TestRun : public ScreenTest {
 protected:
  // Opens a box of these cards and enters the test screen from the main menu.
  void EnterWith(const std::vector<Card>& cards) {
    WriteFile(kBox, Box(cards));
    if (!started_) {
      hl::SetClock(100000);
      StartAndShowList();
      started_ = true;
    } else {
      ui::SwitchTo(screen::kBoxChooser);
      Frame();
    }
    Rest();
    ASSERT_NO_FATAL_FAILURE(OpenTile(1));
    ASSERT_NO_FATAL_FAILURE(EnterFromMainMenu(screen::kQuiz));
    ASSERT_EQ(uiTest->state, Quiz::kChooseKind);
    RestMouse();
  }

  static std::vector<std::u16string> QuestionsOfList() {
    std::vector<std::u16string> out;
    for (const auto& card : uiTest->testFlashCardList) out.push_back(card->description_2);
    return out;
  }

 private:
  bool started_ = false;
};

TEST_F(TestRun, ChoosingAndConfirmingTheKind) {
  EnterWith({{"house", "Haus"}});
  Frame();
  const std::vector<Placed> choice = {{pic::kBackground, 0, 0},
                                      InBar(pic::kBackButton, ui::kBarLeft),
                                      InBar(pic::kWrittenButton, ui::kBarWritten),
                                      InBar(pic::kQuickButton, ui::kBarQuick)};
  EXPECT_EQ(Pictures(), choice);
  EXPECT_TRUE(Texts().empty());

  struct Case {
    int barX;
    int modus;
    std::u16string question;
  };
  const Case cases[] = {
      {ui::kBarWritten, Quiz::kWrittenKind,
       u"Möchtest du wirklich einen Schriftlichen-Test erstellen lassen ?"},
      {ui::kBarQuick, Quiz::kQuick,
       u"Möchtest du wirklich einen Schnellen-Test erstellen lassen ?"},
  };
  for (const Case& c : cases) {
    ClickButton(c.barX);
    EXPECT_EQ(uiTest->state, Quiz::kConfirm);
    EXPECT_EQ(uiTest->testModus, c.modus);
    EXPECT_EQ(mouseClicked, 0);
    // The confirmation shows from the next frame on.
    EXPECT_TRUE(Texts().empty());
    PointAtButton(ui::kBarLeft);
    Frame();
    EXPECT_EQ(Pictures(), (std::vector<Placed>{{pic::kBackground, 0, 0},
                                               InBar(pic::kBackButton, ui::kBarLeft),
                                               InBar(pic::kCreateButton, ui::kBarMiddle),
                                               HoverOn(ui::kBarLeft)}));
    ExpectTextAt(200, 200, c.question, 16, kWhite);

    // Back leaves the click set and draws no question in its frame.
    ClickButton(ui::kBarLeft);
    EXPECT_EQ(uiTest->state, Quiz::kChooseKind);
    EXPECT_EQ(uiTest->testModus, Quiz::kNoKind);
    EXPECT_EQ(mouseClicked, 1);
    EXPECT_TRUE(Texts().empty());
  }

  // Create leaves the click set too; the list is built in the next frame.
  ClickButton(ui::kBarQuick);
  ClickButton(ui::kBarMiddle);
  EXPECT_EQ(uiTest->state, Quiz::kBuildList);
  EXPECT_EQ(mouseClicked, 1);

  // Back from the choice of the kind goes to the main menu.
  uiTest->Reset();
  ClickButton(ui::kBarLeft);
  EXPECT_EQ(currentUI, screen::kMainMenu);
  EXPECT_EQ(mouseClicked, 0);
}

TEST_F(TestRun, ListTakesTwentyPerLevelInBoxOrderLevelByLevel) {
  std::vector<Card> cards = {{"x", "L2 first", 2}, {"x", "L4", 4}, {"x", "L5", 5},
                             {"x", "L7", 7},       {"x", "L-1", -1}, {"x", "L1", 1}};
  for (int i = 0; i < 25; ++i) {
    cards.push_back({"x", "L0 " + std::to_string(i), 0});
    if (i == 10) cards.push_back({"x", "L2 second", 2});
  }
  cards.push_back({"x", "L2 third", 2});
  EnterWith(cards);
  BeginQuiz(Quiz::kQuick);

  std::vector<std::u16string> expected;
  for (int i = 0; i < 20; ++i) expected.push_back(u"L0 " + plat::IntToText(i));
  for (const char16_t* q : {u"L1", u"L2 first", u"L2 second", u"L2 third", u"L4"}) {
    expected.push_back(q);
  }
  EXPECT_EQ(QuestionsOfList(), expected);
  EXPECT_EQ(uiTest->testCountFlashCards, 25);
  EXPECT_EQ(uiTest->state, Quiz::kQuickQuestion);
  // The list holds the box's own cards, and the frame that built it drew nothing.
  EXPECT_EQ(uiTest->testFlashCardList.First(), currentIndex->indexFlashCardList.At(6));
  EXPECT_EQ(Pictures(), (std::vector<Placed>{{pic::kBackground, 0, 0}}));
  EXPECT_TRUE(Texts().empty());
}

TEST_F(TestRun, NoCardOfLevelsZeroToFourGivesTheNotification) {
  const std::vector<Card> cases[] = {
      {},
      {{"a", "b", 5}, {"c", "d", 5}},
      {{"a", "b", 7}, {"c", "d", -1}, {"e", "f", 6}},
  };
  for (const auto& cards : cases) {
    SCOPED_TRACE(cards.size());
    fs::remove_all("bank");
    EnterWith(cards);
    for (int32_t kind : {Quiz::kQuick, Quiz::kWrittenKind}) {
      hl::ClearMessageBoxes();
      BeginQuiz(kind);
      EXPECT_EQ(uiTest->state, Quiz::kChooseKind);
      ASSERT_EQ(hl::MessageBoxes().size(), 1u);
      EXPECT_EQ(hl::MessageBoxes()[0].text, u"Es konnte keine Test-Abfrageliste erstellt werden.");
      EXPECT_FALSE(hl::MessageBoxes()[0].serious);
      EXPECT_FALSE(hl::MessageBoxes()[0].question);
      EXPECT_EQ(Pictures(), (std::vector<Placed>{{pic::kBackground, 0, 0}}));
      EXPECT_EQ(ReadBytes(kBox), Box(cards));
    }
    // Back at the choice of the kind, ready to choose again.
    Frame();
    EXPECT_EQ(Pictures(), (std::vector<Placed>{{pic::kBackground, 0, 0},
                                               InBar(pic::kBackButton, ui::kBarLeft),
                                               InBar(pic::kWrittenButton, ui::kBarWritten),
                                               InBar(pic::kQuickButton, ui::kBarQuick)}));
  }
}

TEST_F(TestRun, QuickTestCountsAnswersRaisesLevelsAndSavesOnceAtTheEnd) {
  // Answered: right (rises with the raised counter), wrong (rises all the same, its
  // totals pass the bound), wrong (no rise).
  const std::vector<Card> before = {
      {"house", "Haus", 0, 2, 0, 7}, {"tree", "Baum", 0, 10, 0}, {"dog", "Hund", 1, 0, 0}};
  EnterWith(before);
  BeginQuiz(Quiz::kQuick);

  Frame();
  const std::vector<Placed> question = {{pic::kBackground, 0, 0}, {pic::kBigCard, 245, 250}};
  EXPECT_EQ(Pictures(), question);
  ExpectTextAt(320, 275, u"Haus", 22, kBlack);
  EXPECT_EQ(uiTest->testCurrentFlashCard->statusInTestInput, u"house");
  EXPECT_EQ(uiTest->testCurrentFlashCardID, 1);

  // The card turns on a click strictly inside it, without a hover frame.
  for (const auto& [x, y] : {std::pair{250, 300}, {551, 300}, {400, 255}, {400, 456}}) {
    hl::MoveMouse(x, y);
    Frame();
    EXPECT_EQ(Pictures(), question) << x << "," << y;
    ClickAt(x, y);
    EXPECT_EQ(uiTest->state, Quiz::kQuickQuestion) << x << "," << y;
  }
  ClickAt(550, 455);
  EXPECT_EQ(uiTest->state, Quiz::kQuickAnswer);
  EXPECT_EQ(mouseClicked, 1);

  Rest();
  EXPECT_EQ(Pictures(), Concat(question, {InBar(pic::kRightButton, kBarRight),
                                          InBar(pic::kWrongButton, kBarWrong)}));
  ExpectTextAt(320, 275, u"house", 22, kBlack);
  for (const auto& r : hl::FrameLog()) {
    if (r.kind == Record::Image) {
      EXPECT_EQ(r.r + r.g + r.b, 3 * 255);
    }
  }

  const std::shared_ptr<classFlashCard> first = uiTest->testCurrentFlashCard;
  ClickButton(kBarRight);
  EXPECT_EQ(uiTest->state, Quiz::kQuickQuestion);
  EXPECT_EQ(mouseClicked, 0);
  EXPECT_EQ(uiTest->testCurrentFlashCard, nullptr);
  EXPECT_EQ(std::make_tuple(first->rightPoints, first->falsePoints, first->level,
                            first->statusInTest, first->statusInTestLevelUp),
            std::make_tuple(3, 0, 1, 1, 1));

  AnswerQuick(false);
  AnswerQuick(false);
  EXPECT_EQ(std::make_tuple(uiTest->testTruePoints, uiTest->testFalsePoints,
                            uiTest->testCountLevelUps),
            std::make_tuple(1, 2, 2));
  // Nothing is saved while the test runs.
  EXPECT_EQ(ReadBytes(kBox), Box(before));

  Frame();
  EXPECT_EQ(uiTest->state, Quiz::kSummary);
  EXPECT_EQ(Pictures(), (std::vector<Placed>{{pic::kBackground, 0, 0}}));
  EXPECT_EQ(ReadBytes(kBox), Box(std::vector<Card>{{"house", "Haus", 1, 3, 0, 7},
                                                   {"tree", "Baum", 1, 10, 1},
                                                   {"dog", "Hund", 1, 0, 1}}));
  EXPECT_EQ(uiTest->testCountFlashCards, 3);
  ASSERT_EQ(uiTest->testFlashCardList.Count(), 3);
  const auto& tree = *uiTest->testFlashCardList.At(1);
  EXPECT_EQ(std::make_tuple(tree.statusInTest, tree.statusInTestLevelUp, tree.statusInTestInput),
            std::make_tuple(2, 1, std::u16string(u"tree")));
}

TEST_F(TestRun, WrittenAnswersAreComparedTrimmedWithLetterCase) {
  struct Case {
    std::string solution;
    std::u16string typed;
    bool right;
  };
  const Case cases[] = {
      {"house", u"house", true},
      {"house", u" \thouse  ", true},
      {"  house\t", u"house", true},
      {"Gr\xf6\xdf" "e", u"Größe", true},
      {"house", u"House", false},
      {"house", u"ho use", false},
      {"house", u"hous", false},
      // The line keeps 20 characters, so a longer solution is never right.
      {"abcdefghijklmnopqrstu", u"abcdefghijklmnopqrstu", false},
  };
  std::vector<Card> cards;
  for (const Case& c : cases) cards.push_back({c.solution, "frage"});
  EnterWith(cards);
  BeginQuiz(Quiz::kWrittenKind);
  EXPECT_EQ(uiTest->state, Quiz::kWritten);

  int right = 0;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    AnswerWritten(c.typed);
    ASSERT_GT(uiTest->testFlashCardList.Count(), static_cast<int>(i));
    const auto& card = *uiTest->testFlashCardList.At(static_cast<int>(i));
    // Control characters, Enter's and Tab's included, never enter the line.
    std::u16string kept;
    for (const char16_t ch : c.typed) {
      if (ch >= 32) kept += ch;
    }
    kept = kept.substr(0, 20);
    EXPECT_EQ(card.statusInTestInput, kept) << i;
    EXPECT_EQ(card.statusInTest, c.right ? 1 : 2) << i;
    EXPECT_EQ(card.rightPoints + card.falsePoints, 1) << i;
    right += c.right;
    // The answer stays on the line until the next card is taken.
    EXPECT_EQ(inputText, card.statusInTestInput) << i;
    EXPECT_EQ(uiTest->state, Quiz::kWritten);
  }
  EXPECT_EQ(uiTest->testTruePoints, right);
  EXPECT_EQ(uiTest->testFalsePoints, static_cast<int>(std::size(cases)) - right);
  Frame();
  EXPECT_EQ(uiTest->state, Quiz::kSummary);
  // The summary shows each answer as it was typed.
  Frame();
  EXPECT_EQ(TextAt(kSolutionColumn, 117), u"house(house)");
}

TEST_F(TestRun, WrittenTestDrawingDoneButtonAndEnter) {
  EnterWith({{"house", "Haus"}, {"tree", "Baum"}, {"dog", "Hund"}, {"cat", "Katze"}});
  BeginQuiz(Quiz::kWrittenKind);
  Frame();
  Type(u"ho");
  EXPECT_EQ(Pictures(), (std::vector<Placed>{{pic::kBackground, 0, 0},
                                             {pic::kBigCard, 245, 180},
                                             {pic::kInputPanel, 0, 380},
                                             InBar(pic::kDoneButton, ui::kBarMiddle)}));
  ExpectTextAt(320, 205, u"Haus", 22, kBlack);
  ExpectTextAt(125, 465, u"Lösung eingeben: ho|", 16, kBlack);

  // The done button's hover frame; a click submits and leaves the click set.
  ClickButton(ui::kBarMiddle);
  EXPECT_EQ(PicturesOf(pic::kHover), (std::vector<Placed>{HoverOn(ui::kBarMiddle)}));
  EXPECT_EQ(uiTest->testFalsePoints, 1);
  ASSERT_GT(uiTest->testFlashCardList.Count(), 0);
  EXPECT_EQ(uiTest->testFlashCardList.At(0)->statusInTestInput, u"ho");
  EXPECT_EQ(mouseClicked, 1);

  // Next card: the done button on an empty line does nothing.
  ClickButton(ui::kBarMiddle);
  ClickButton(ui::kBarMiddle);
  EXPECT_EQ(uiTest->testCurrentFlashCardID, 2);
  EXPECT_EQ(uiTest->testTruePoints + uiTest->testFalsePoints, 1);

  // Enter on an empty line answers once, held or not, with an empty answer that counts
  // wrong; its character never enters the line.
  RestMouse();
  Press(plat::kKeyEnter);
  Frame();
  Frame();
  hl::ReleaseKey(plat::kKeyEnter);
  EXPECT_EQ(uiTest->testFalsePoints, 2);
  EXPECT_EQ(uiTest->testTruePoints, 0);
  ASSERT_GT(uiTest->testFlashCardList.Count(), 1);
  EXPECT_EQ(uiTest->testFlashCardList.At(1)->statusInTestInput, u"");
  EXPECT_EQ(inputText, u"");

  // A press released before the frame answers once its character is taken.
  Frame();
  hl::TypeText(u"do");
  for (int i = 0; i < 3; ++i) Frame();
  Press(plat::kKeyEnter);
  hl::ReleaseKey(plat::kKeyEnter);
  Frame();
  EXPECT_EQ(uiTest->testFalsePoints, 3);
  ASSERT_GT(uiTest->testFlashCardList.Count(), 2);
  EXPECT_EQ(uiTest->testFlashCardList.At(2)->statusInTestInput, u"do");
}

TEST_F(TestRun, AFailedSaveAtTheEndStillLeadsToTheSummary) {
  EnterWith({{"house", "Haus"}});
  BeginQuiz(Quiz::kQuick);
  AnswerQuick(true);
  fs::remove(kBox);
  fs::create_directory(kBox);
  testing::internal::CaptureStdout();
  Frame();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Index.SaveIndex() failed! index = Box.qel2013\n");
  EXPECT_EQ(uiTest->state, Quiz::kSummary);
  Frame();
  EXPECT_TRUE(Drew(pic::kListPanel, 0, 0));
}

TEST_F(TestRun, ANewVisitStartsAfreshAndKeepsClockAndScrollOffset) {
  EnterWith({{"house", "Haus"}, {"tree", "Baum"}});
  BeginQuiz(Quiz::kWrittenKind);
  AnswerWritten(u"house");
  AnswerWritten(u"tree");
  Frame();
  ASSERT_EQ(uiTest->state, Quiz::kSummary);
  uiTest->menuScrollState = 17;
  const int32_t lastTick = uiTest->menuTestMilliSecs;
  EXPECT_NE(lastTick, 0);

  ClickButton(ui::kBarLeft);
  ASSERT_EQ(currentUI, screen::kMainMenu);
  ClickButton(ui::kBarQuiz);
  EXPECT_EQ(std::make_tuple(uiTest->state, uiTest->testModus, uiTest->testCurrentFlashCardID,
                            uiTest->testTruePoints, uiTest->testFalsePoints, uiTest->testTime,
                            uiTest->testCountFlashCards, uiTest->testCountLevelUps),
            std::make_tuple(Quiz::kChooseKind, Quiz::kNoKind, 0, 0, 0, 0, 0, 0));
  EXPECT_TRUE(uiTest->testFlashCardList.Empty());
  EXPECT_EQ(uiTest->testCurrentFlashCard, nullptr);
  EXPECT_EQ(uiTest->menuScrollState, 17);
  EXPECT_EQ(uiTest->menuTestMilliSecs, lastTick);
  EXPECT_EQ(uiTest->testMaxFlashCards, 20);

  // The second test works on the levels and counters the first one saved.
  BeginQuiz(Quiz::kQuick);
  ASSERT_FALSE(uiTest->testFlashCardList.Empty());
  EXPECT_EQ(uiTest->testFlashCardList.First()->rightPoints, 1);
}

}  // namespace
