// The test's clock and its summary: ticks, the table with its wheel, the totals, the
// percentage and the way back.
#include "fixture.h"
#include "screens/quiz.h"
#include "screens/screen_state.h"

namespace {

namespace hl = plat::headless;
using Record = hl::DrawRecord;

using Card = CardRecord;
using Quiz = classUITest;

// Cards Q1 to Qn, twenty to a level so that all of them enter one test in this order.
std::vector<Card> Numbered(int n) {
  std::vector<Card> cards;
  for (int i = 1; i <= n; ++i) cards.push_back({"a", "Q" + std::to_string(i), (i - 1) / 20});
  return cards;
}

class TestSummary : public ScreenTest {
 protected:
  // Opens a box of these cards; the main menu is current.
  void OpenBox(const std::vector<Card>& cards) {
    hl::SetClock(100000);
    OpenFromChooser("bank/Box.qel2013", Stored(cards));
  }
  // From the main menu (or the summary, through the main menu) to the choice of the kind.
  void EnterTest() {
    if (currentUI == screen::kQuiz) ClickButton(ui::kBarLeft);
    ASSERT_NO_FATAL_FAILURE(EnterFromMainMenu(screen::kQuiz));
    ASSERT_EQ(uiTest->state, Quiz::kChooseKind);
    RestMouse();
  }
  // A quick test over the whole list, then the frame that finds it done.
  void RunQuick(const std::vector<bool>& answers) {
    BeginQuiz(Quiz::kQuick);
    ASSERT_EQ(uiTest->state, Quiz::kQuickQuestion);
    for (bool right : answers) AnswerQuick(right);
    Frame();
    ASSERT_EQ(uiTest->state, Quiz::kSummary);
    RestMouse();
  }

  // The question words of the table's rows, top to bottom, with their y.
  static std::vector<Row> Rows() { return RowsAt(kQuestionColumn); }
  static bool DrewClock() {
    for (const auto& r : hl::FrameLog()) {
      if (r.kind == Record::Text && r.text.starts_with(u"Zeit: ")) return true;
    }
    return false;
  }
  static void ExpectClock(std::u16string_view text) {
    const auto* r = Text(text);
    ASSERT_NE(r, nullptr) << plat::ToUtf8(text);
    EXPECT_EQ(std::make_tuple(r->x, r->y, r->fontSize, r->r, r->g, r->b),
              std::make_tuple(600, 20, 30, 255, 255, 255));
  }
};

TEST_F(TestSummary, ClockTicksAtMostOncePerFrameMeasuredFromTheLastTick) {
  OpenBox({{"house", "Haus"}});
  // Readings just below the points where a 32-bit count turns negative or wraps.
  for (uint32_t start : {100000u, 0x7FFFFE00u, 0xFFFFFE00u}) {
    SCOPED_TRACE(start);
    EnterTest();
    hl::SetClock(start);
    Frame();
    EXPECT_FALSE(DrewClock());
    ClickButton(ui::kBarQuick);
    Frame();
    ASSERT_EQ(uiTest->state, Quiz::kConfirm);
    EXPECT_FALSE(DrewClock());
    ClickButton(ui::kBarMiddle);
    Rest();
    ASSERT_EQ(uiTest->state, Quiz::kQuickQuestion);
    EXPECT_FALSE(DrewClock());

    // The previous tick lies far back: the first frame of the test ticks at once.
    Frame();
    ExpectClock(u"Zeit: 0:1");
    EXPECT_EQ(uiTest->menuTestMilliSecs, static_cast<int32_t>(start));
    for (int frame = 1; frame <= 60; ++frame) {
      hl::AdvanceClock(25);
      Frame();
      ASSERT_EQ(uiTest->testTime, frame <= 40 ? 1 : 2) << "frame " << frame;
    }
    ExpectClock(u"Zeit: 0:2");
    // A long pause counts one second, and nothing is caught up later.
    hl::AdvanceClock(5000);
    Frame();
    Frame();
    ExpectClock(u"Zeit: 0:3");

    // The answer side and the frame that finds the list done tick and draw too.
    hl::AdvanceClock(1001);
    TurnCard();
    ASSERT_EQ(uiTest->state, Quiz::kQuickAnswer);
    ExpectClock(u"Zeit: 0:4");
    hl::AdvanceClock(1001);
    ClickButton(kBarRight);
    ExpectClock(u"Zeit: 0:5");
    hl::AdvanceClock(1001);
    Frame();
    ASSERT_EQ(uiTest->state, Quiz::kSummary);
    ExpectClock(u"Zeit: 0:6");

    hl::AdvanceClock(5000);
    Frame();
    EXPECT_FALSE(DrewClock());
    EXPECT_EQ(uiTest->testTime, 6);
    EXPECT_EQ(TextAt(550, 55), u"Dauer: 0:6");
  }

  // A written test begun less than a second after the last tick waits for it.
  EnterTest();
  hl::SetClock(static_cast<uint32_t>(uiTest->menuTestMilliSecs) + 500);
  BeginQuiz(Quiz::kWrittenKind);
  ASSERT_EQ(uiTest->state, Quiz::kWritten);
  Frame();
  ExpectClock(u"Zeit: 0:0");
  hl::AdvanceClock(501);
  Frame();
  ExpectClock(u"Zeit: 0:1");
}

TEST_F(TestSummary, TableTotalsAndTheWayBack) {
  // Right and rising, wrong, right without a rise.
  OpenBox({{"house", "Haus", 0, 2, 0, 7}, {"tree", "Baum"}, {"dog", "Hund", 1}});
  EnterTest();
  RunQuick({true, false, true});
  PointAtButton(ui::kBarLeft);
  Frame();

  const std::vector<Placed> pictures = {{pic::kBackground, 0, 0},
                                        {pic::kListPanel, 0, 0},
                                        InBar(pic::kBackButton, ui::kBarLeft),
                                        HoverOn(ui::kBarLeft),
                                        {pic::kColumnLine, 250, 92},
                                        {pic::kColumnLine, 425, 92},
                                        {pic::kColumnLine, 490, 92},
                                        {pic::kColumnLine, 540, 92},
                                        {pic::kColumnLine, 595, 92},
                                        {pic::kTick, 510, 95},
                                        {pic::kCross, 560, 95},
                                        {pic::kTick, 450, 117},
                                        {pic::kLevelUp, 680, 117},
                                        {pic::kCross, 450, 134},
                                        {pic::kTick, 450, 151}};
  EXPECT_EQ(Pictures(), pictures);
  const auto& log = hl::FrameLog();
  std::vector<int> tints;
  for (const auto& r : log) {
    if (r.kind == Record::Image) tints.push_back(r.r * 1000000 + r.g * 1000 + r.b);
  }
  const int white = 255255255, grey = 50050050, row = 240240255;
  EXPECT_EQ(tints, (std::vector<int>{white, white, white, white, white, white, white, white, white,
                                     grey, grey, row, row, row, row}));

  const auto header = [](std::u16string t, int x) {
    return DrawnText{std::move(t), x, 95, 16, 50, 50, 50};
  };
  const auto cell = [](std::u16string t, int x, int y) {
    return DrawnText{std::move(t), x, y, 22, 240, 240, 255};
  };
  const auto total = [](std::u16string t, int x, int y, int size) {
    return DrawnText{std::move(t), x, y, size, 255, 255, 255};
  };
  const std::vector<DrawnText> texts = {
      header(u"Lösungswort", 20), header(u"Fragewort", 270), header(u"Gewusst", 435),
      header(u"Level(Punkte)", 620),
      cell(u"house(house)", 20, 117), cell(u"Haus", 270, 117), cell(u"3", 510, 117),
      cell(u"0", 560, 117), cell(u"1(7)", 620, 117),
      cell(u"tree(tree)", 20, 134), cell(u"Baum", 270, 134), cell(u"0", 510, 134),
      cell(u"1", 560, 134), cell(u"0(0)", 620, 134),
      cell(u"dog(dog)", 20, 151), cell(u"Hund", 270, 151), cell(u"1", 510, 151),
      cell(u"0", 560, 151), cell(u"1(0)", 620, 151),
      total(u"Richtig: 2", 190, 55, 16), total(u"Falsch: 1", 300, 55, 16),
      total(u"66%", 380, 10, 50), total(u"Dauer: 0:1", 550, 55, 16),
      total(u"Kartenaufstiege: 1", 650, 55, 16)};
  EXPECT_EQ(DrawnTexts(), texts);

  // Back: the summary is still drawn in the frame of the click, the main menu next.
  ClickButton(ui::kBarLeft);
  EXPECT_EQ(currentUI, screen::kMainMenu);
  EXPECT_EQ(mouseClicked, 0);
  EXPECT_EQ(DrawnTexts(), texts);
  Frame();
  EXPECT_TRUE(Drew(pic::kQuizButton, ui::kBarQuiz, ui::kBarY));
  EXPECT_FALSE(Drew(pic::kListPanel, 0, 0));
}

TEST_F(TestSummary, PercentageIsAnExactIntegerQuotientAndDurationReadsMinutesColonSeconds) {
  OpenBox({{"house", "Haus"}});
  EnterTest();
  RunQuick({true});
  struct Case {
    int right, wrong;
    std::u16string percent;
  };
  // 29 and 57 of 100 come out one less when taken in floating point.
  for (const Case& c : {Case{3, 1, u"75%"}, {0, 4, u"0%"}, {4, 0, u"100%"}, {1, 2, u"33%"},
                        {2, 1, u"66%"}, {29, 71, u"29%"}, {57, 43, u"57%"}, {1, 0, u"100%"}}) {
    uiTest->testTruePoints = c.right;
    uiTest->testFalsePoints = c.wrong;
    Frame();
    EXPECT_EQ(TextAt(380, 10), c.percent) << c.right << " of " << c.right + c.wrong;
  }
  struct Time {
    int seconds;
    std::u16string text;
  };
  for (const Time& t : {Time{61, u"Dauer: 1:1"}, {125, u"Dauer: 2:5"}, {59, u"Dauer: 0:59"},
                        {120, u"Dauer: 2:0"}, {0, u"Dauer: 0:0"}, {3600, u"Dauer: 60:0"}}) {
    uiTest->testTime = t.seconds;
    Frame();
    EXPECT_EQ(TextAt(550, 55), t.text);
  }
}

TEST_F(TestSummary, WheelMovesOneRowPerFrameWithinTheTable) {
  OpenBox(Numbered(30));
  EnterTest();
  // A turn towards the user during the test is seen by the summary's first frame.
  BeginQuiz(Quiz::kQuick);
  ASSERT_EQ(uiTest->state, Quiz::kQuickQuestion);
  for (int i = 0; i < 30; ++i) {
    if (i == 10) hl::TurnWheel(-1);
    AnswerQuick(false);
  }
  Frame();
  ASSERT_EQ(uiTest->state, Quiz::kSummary);
  Frame();
  EXPECT_EQ(uiTest->menuScrollState, 17);
  std::vector<Row> rows = Rows();
  ASSERT_EQ(rows.size(), 28u);
  EXPECT_EQ(rows.front(), std::make_pair(std::u16string(u"Q2"), 117));
  EXPECT_EQ(rows.back(), std::make_pair(std::u16string(u"Q29"), 576));

  hl::TurnWheel(1);
  Frame();
  EXPECT_EQ(uiTest->menuScrollState, 0);
  rows = Rows();
  ASSERT_EQ(rows.size(), 28u);
  EXPECT_EQ(rows.front(), std::make_pair(std::u16string(u"Q1"), 117));
  EXPECT_EQ(rows.back(), std::make_pair(std::u16string(u"Q28"), 576));

  // However far the wheel turns, one step per frame, until Q30 is the top row.
  for (int step = 1; step <= 31; ++step) {
    hl::TurnWheel(-5);
    Frame();
    ASSERT_EQ(uiTest->menuScrollState, 17 * std::min(step, 29)) << "step " << step;
  }
  EXPECT_EQ(Rows(), (std::vector<Row>{{u"Q30", 117}}));
  hl::TurnWheel(1);
  Frame();
  EXPECT_EQ(Rows(), (std::vector<Row>{{u"Q29", 117}, {u"Q30", 134}}));
}

TEST_F(TestSummary, ALaterTestOpensAtTheOffsetTheLastSummaryWasLeftAt) {
  OpenBox(Numbered(10));
  uiTest->menuScrollState = 170;
  EnterTest();
  EXPECT_EQ(uiTest->menuScrollState, 170);
  RunQuick(std::vector<bool>(10, true));
  Frame();
  EXPECT_TRUE(Rows().empty());
  EXPECT_FALSE(Drew(pic::kTick, 450, 117));

  // Further down is out of range; back up one row per frame, to 0 and no further.
  hl::TurnWheel(-1);
  Frame();
  EXPECT_EQ(uiTest->menuScrollState, 170);
  hl::TurnWheel(1);
  Frame();
  EXPECT_EQ(Rows(), (std::vector<Row>{{u"Q10", 117}}));
  for (int step = 2; step <= 12; ++step) {
    hl::TurnWheel(1);
    Frame();
    ASSERT_EQ(uiTest->menuScrollState, 170 - 17 * std::min(step, 10)) << "step " << step;
  }
  EXPECT_EQ(Rows().size(), 10u);
}

}  // namespace
