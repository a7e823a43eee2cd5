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

// The box file of these cards, all of them last asked on 02 Feb 2013 at 13:00:00.
std::string Box(std::vector<Card> cards) {
  for (Card& c : cards) {
    c.asked = "02 Feb 2013";
    c.askedTime = "13:00:00";
  }
  return Stored(cards);
}

constexpr char kBox[] = "bank/Box.qel2013";
constexpr int kQuick = 1;
constexpr int kWritten = 2;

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
      ui::SwitchTo(u"classUIChooseIndex");
      Frame();
    }
    hl::MoveMouse(790, 590);
    Frame();
    ASSERT_NO_FATAL_FAILURE(OpenFirstTile());
    ASSERT_NO_FATAL_FAILURE(EnterFromMainMenu(u"classUITest"));
    ASSERT_EQ(uiTest->state, 0);
    hl::MoveMouse(790, 590);
  }
  // From state 0: chooses the kind, confirms, and runs the frame that builds the list.
  void Begin(int modus) {
    ClickAt(modus == kQuick ? 450 : 350, 40);
    ClickAt(400, 40);
    ASSERT_EQ(uiTest->state, 2);
    hl::MoveMouse(790, 590);
    Frame();
  }
  // Turns the current card over and clicks right or wrong.
  void AnswerQuick(bool right) {
    ASSERT_EQ(uiTest->state, 3);
    ClickAt(400, 350);
    ASSERT_EQ(uiTest->state, 4);
    ClickAt(right ? 350 : 450, 40);
  }
  // Takes the next card if needed, types text one character per frame, then presses
  // Enter for one frame.
  void AnswerWritten(std::u16string_view typed) {
    ASSERT_EQ(uiTest->state, 5);
    if (!uiTest->testCurrentFlashCard) Frame();
    hl::TypeText(typed);
    for (std::size_t i = 0; i < typed.size(); ++i) Frame();
    hl::PressKey(plat::kKeyEnter, 13);
    Frame();
    hl::ReleaseKey(plat::kKeyEnter);
  }

  static std::vector<std::u16string> QuestionsOfList() {
    std::vector<std::u16string> out;
    for (const auto& card : uiTest->testFlashCardList) out.push_back(card->description_2);
    return out;
  }
  // The text drawn at (x, y) in the frame drawn last, or null.
  static const Record* TextAt(int x, int y) {
    for (const auto& r : hl::FrameLog()) {
      if (r.kind == Record::Text && r.x == x && r.y == y) return &r;
    }
    return nullptr;
  }
  static void ExpectText(int x, int y, std::u16string_view text, int size,
                         std::tuple<int, int, int> colour) {
    const Record* r = TextAt(x, y);
    ASSERT_NE(r, nullptr) << "no text at " << x << "," << y;
    EXPECT_EQ(r->text, text);
    EXPECT_EQ(r->fontSize, size) << plat::ToUtf8(text);
    EXPECT_EQ(std::make_tuple(int(r->r), int(r->g), int(r->b)), colour) << plat::ToUtf8(text);
  }

 private:
  bool started_ = false;
};

const std::tuple<int, int, int> kWhite{255, 255, 255};
const std::tuple<int, int, int> kBlack{0, 0, 0};

TEST_F(TestRun, ChoosingAndConfirmingTheKind) {
  EnterWith({{"house", "Haus"}});
  Frame();
  EXPECT_EQ(Pictures(), (std::vector<Placed>{{1, 0, 0}, {9, 2, 1}, {15, 298, 1}, {16, 402, 1}}));
  EXPECT_TRUE(Texts().empty());

  struct Case {
    int x;
    int modus;
    std::u16string question;
  };
  const Case cases[] = {
      {350, kWritten, u"Möchtest du wirklich einen Schriftlichen-Test erstellen lassen ?"},
      {450, kQuick, u"Möchtest du wirklich einen Schnellen-Test erstellen lassen ?"},
  };
  for (const Case& c : cases) {
    ClickAt(c.x, 40);
    EXPECT_EQ(uiTest->state, 1);
    EXPECT_EQ(uiTest->testModus, c.modus);
    EXPECT_EQ(mouseClicked, 0);
    // The confirmation shows from the next frame on.
    EXPECT_TRUE(Texts().empty());
    hl::MoveMouse(60, 40);
    Frame();
    EXPECT_EQ(Pictures(), (std::vector<Placed>{{1, 0, 0}, {9, 2, 1}, {7, 350, 1}, {5, 2, 1}}));
    ExpectText(200, 200, c.question, 16, kWhite);

    // Back leaves the click set and draws no question in its frame.
    ClickAt(60, 40);
    EXPECT_EQ(uiTest->state, 0);
    EXPECT_EQ(uiTest->testModus, 0);
    EXPECT_EQ(mouseClicked, 1);
    EXPECT_TRUE(Texts().empty());
  }

  // Create leaves the click set too; the list is built in the next frame.
  ClickAt(450, 40);
  ClickAt(400, 40);
  EXPECT_EQ(uiTest->state, 2);
  EXPECT_EQ(mouseClicked, 1);

  // Back from state 0 goes to the main menu.
  uiTest->Reset();
  ClickAt(50, 40);
  EXPECT_EQ(currentUI, u"classUIMain");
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
  Begin(kQuick);

  std::vector<std::u16string> expected;
  for (int i = 0; i < 20; ++i) expected.push_back(u"L0 " + plat::IntToText(i));
  for (const char16_t* q : {u"L1", u"L2 first", u"L2 second", u"L2 third", u"L4"}) {
    expected.push_back(q);
  }
  EXPECT_EQ(QuestionsOfList(), expected);
  EXPECT_EQ(uiTest->testCountFlashCards, 25);
  EXPECT_EQ(uiTest->state, 3);
  // The list holds the box's own cards, and the frame that built it drew nothing.
  EXPECT_EQ(uiTest->testFlashCardList.First(), currentIndex->indexFlashCardList.At(6));
  EXPECT_EQ(Pictures(), (std::vector<Placed>{{1, 0, 0}}));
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
    for (int modus : {kQuick, kWritten}) {
      hl::ClearMessageBoxes();
      Begin(modus);
      EXPECT_EQ(uiTest->state, 0);
      ASSERT_EQ(hl::MessageBoxes().size(), 1u);
      EXPECT_EQ(hl::MessageBoxes()[0].text, u"Es konnte keine Test-Abfrageliste erstellt werden.");
      EXPECT_FALSE(hl::MessageBoxes()[0].serious);
      EXPECT_FALSE(hl::MessageBoxes()[0].question);
      EXPECT_EQ(Pictures(), (std::vector<Placed>{{1, 0, 0}}));
      EXPECT_EQ(ReadBytes(kBox), Box(cards));
    }
    // Back in state 0, ready to choose again.
    Frame();
    EXPECT_EQ(Pictures(), (std::vector<Placed>{{1, 0, 0}, {9, 2, 1}, {15, 298, 1}, {16, 402, 1}}));
  }
}

TEST_F(TestRun, QuickTestCountsAnswersRaisesLevelsAndSavesOnceAtTheEnd) {
  // Answered: right (rises with the raised counter), wrong (rises all the same, its
  // totals pass the bound), wrong (no rise).
  const std::vector<Card> before = {
      {"house", "Haus", 0, 2, 0, 7}, {"tree", "Baum", 0, 10, 0}, {"dog", "Hund", 1, 0, 0}};
  EnterWith(before);
  Begin(kQuick);

  Frame();
  EXPECT_EQ(Pictures(), (std::vector<Placed>{{1, 0, 0}, {11, 245, 250}}));
  ExpectText(320, 275, u"Haus", 22, kBlack);
  EXPECT_EQ(uiTest->testCurrentFlashCard->statusInTestInput, u"house");
  EXPECT_EQ(uiTest->testCurrentFlashCardID, 1);

  // The card turns on a click strictly inside it, without a hover frame.
  for (const auto& [x, y] : {std::pair{250, 300}, {551, 300}, {400, 255}, {400, 456}}) {
    hl::MoveMouse(x, y);
    Frame();
    EXPECT_EQ(Pictures(), (std::vector<Placed>{{1, 0, 0}, {11, 245, 250}})) << x << "," << y;
    ClickAt(x, y);
    EXPECT_EQ(uiTest->state, 3) << x << "," << y;
  }
  ClickAt(550, 455);
  EXPECT_EQ(uiTest->state, 4);
  EXPECT_EQ(mouseClicked, 1);

  hl::MoveMouse(790, 590);
  Frame();
  EXPECT_EQ(Pictures(),
            (std::vector<Placed>{{1, 0, 0}, {11, 245, 250}, {17, 298, 1}, {18, 402, 1}}));
  ExpectText(320, 275, u"house", 22, kBlack);
  for (const auto& r : hl::FrameLog()) {
    if (r.kind == Record::Image) {
      EXPECT_EQ(r.r + r.g + r.b, 3 * 255);
    }
  }

  const std::shared_ptr<classFlashCard> first = uiTest->testCurrentFlashCard;
  ClickAt(350, 40);
  EXPECT_EQ(uiTest->state, 3);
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
  EXPECT_EQ(uiTest->state, 7);
  EXPECT_EQ(Pictures(), (std::vector<Placed>{{1, 0, 0}}));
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
  Begin(kWritten);
  EXPECT_EQ(uiTest->state, 5);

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
    EXPECT_EQ(uiTest->state, 5);
  }
  EXPECT_EQ(uiTest->testTruePoints, right);
  EXPECT_EQ(uiTest->testFalsePoints, static_cast<int>(std::size(cases)) - right);
  Frame();
  EXPECT_EQ(uiTest->state, 7);
  // The summary shows each answer as it was typed.
  Frame();
  ASSERT_NE(TextAt(20, 117), nullptr);
  EXPECT_EQ(TextAt(20, 117)->text, u"house(house)");
}

TEST_F(TestRun, WrittenTestDrawingDoneButtonAndEnter) {
  EnterWith({{"house", "Haus"}, {"tree", "Baum"}, {"dog", "Hund"}, {"cat", "Katze"}});
  Begin(kWritten);
  Frame();
  hl::TypeText(u"ho");
  Frame();
  Frame();
  EXPECT_EQ(Pictures(),
            (std::vector<Placed>{{1, 0, 0}, {11, 245, 180}, {24, 0, 380}, {25, 350, 1}}));
  ExpectText(320, 205, u"Haus", 22, kBlack);
  ExpectText(125, 465, u"Lösung eingeben: ho|", 16, kBlack);

  // The done button's hover frame; a click submits and leaves the click set.
  ClickAt(400, 40);
  EXPECT_EQ(PicturesOf(5), (std::vector<Placed>{{5, 350, 1}}));
  EXPECT_EQ(uiTest->testFalsePoints, 1);
  ASSERT_GT(uiTest->testFlashCardList.Count(), 0);
  EXPECT_EQ(uiTest->testFlashCardList.At(0)->statusInTestInput, u"ho");
  EXPECT_EQ(mouseClicked, 1);

  // Next card: the done button on an empty line does nothing.
  ClickAt(400, 40);
  ClickAt(400, 40);
  EXPECT_EQ(uiTest->testCurrentFlashCardID, 2);
  EXPECT_EQ(uiTest->testTruePoints + uiTest->testFalsePoints, 1);

  // Enter on an empty line answers once, held or not, with an empty answer that counts
  // wrong; its character never enters the line.
  hl::MoveMouse(790, 590);
  hl::PressKey(plat::kKeyEnter, 13);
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
  hl::PressKey(plat::kKeyEnter, 13);
  hl::ReleaseKey(plat::kKeyEnter);
  Frame();
  EXPECT_EQ(uiTest->testFalsePoints, 3);
  ASSERT_GT(uiTest->testFlashCardList.Count(), 2);
  EXPECT_EQ(uiTest->testFlashCardList.At(2)->statusInTestInput, u"do");
}

TEST_F(TestRun, HeldEnterAnswersOneCardOnly) {
  EnterWith({{"house", "Haus"}, {"tree", "Baum"}, {"dog", "Hund"}});
  Begin(kWritten);
  Frame();
  hl::TypeText(u"house");
  for (int i = 0; i < 5; ++i) Frame();
  hl::PressKey(plat::kKeyEnter, 13);
  Frame();
  EXPECT_EQ(uiTest->testTruePoints, 1);

  // The flush when the next card is taken drops the key state and the first repeat;
  // later repeats only type.
  for (int i = 0; i < 4; ++i) {
    hl::RepeatKey(plat::kKeyEnter, 13);
    Frame();
  }
  EXPECT_EQ(uiTest->testCurrentFlashCardID, 2);
  EXPECT_EQ(uiTest->testTruePoints + uiTest->testFalsePoints, 1);
  EXPECT_EQ(inputText, u"") << "the repeated Enters never reach the line";
  hl::ReleaseKey(plat::kKeyEnter);

  AnswerWritten(u"tree");
  EXPECT_EQ(uiTest->testTruePoints, 2);
  ASSERT_GT(uiTest->testFlashCardList.Count(), 1);
  EXPECT_EQ(uiTest->testFlashCardList.At(1)->statusInTestInput, u"tree");
}

TEST_F(TestRun, AFailedSaveAtTheEndStillLeadsToTheSummary) {
  EnterWith({{"house", "Haus"}});
  Begin(kQuick);
  AnswerQuick(true);
  fs::remove(kBox);
  fs::create_directory(kBox);
  testing::internal::CaptureStdout();
  Frame();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Index.SaveIndex() failed! index = Box.qel2013\n");
  EXPECT_EQ(uiTest->state, 7);
  Frame();
  EXPECT_TRUE(Drew(19, 0, 0));
}

TEST_F(TestRun, ANewVisitStartsAfreshAndKeepsClockAndScrollOffset) {
  EnterWith({{"house", "Haus"}, {"tree", "Baum"}});
  Begin(kWritten);
  AnswerWritten(u"house");
  AnswerWritten(u"tree");
  Frame();
  ASSERT_EQ(uiTest->state, 7);
  uiTest->menuScrollState = 17;
  const int32_t lastTick = uiTest->menuTestMilliSecs;
  EXPECT_NE(lastTick, 0);

  ClickAt(50, 40);
  ASSERT_EQ(currentUI, u"classUIMain");
  ClickAt(500, 40);
  EXPECT_EQ(std::make_tuple(uiTest->state, uiTest->testModus, uiTest->testCurrentFlashCardID,
                            uiTest->testTruePoints, uiTest->testFalsePoints, uiTest->testTime,
                            uiTest->testCountFlashCards, uiTest->testCountLevelUps),
            std::make_tuple(0, 0, 0, 0, 0, 0, 0, 0));
  EXPECT_TRUE(uiTest->testFlashCardList.Empty());
  EXPECT_EQ(uiTest->testCurrentFlashCard, nullptr);
  EXPECT_EQ(uiTest->menuScrollState, 17);
  EXPECT_EQ(uiTest->menuTestMilliSecs, lastTick);
  EXPECT_EQ(uiTest->testMaxFlashCards, 20);

  // The second test works on the levels and counters the first one saved.
  Begin(kQuick);
  ASSERT_FALSE(uiTest->testFlashCardList.Empty());
  EXPECT_EQ(uiTest->testFlashCardList.First()->rightPoints, 1);
}

}  // namespace
