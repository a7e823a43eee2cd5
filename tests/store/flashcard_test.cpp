// The card: its fields, its record and the level promotion rule.
#include <gtest/gtest.h>

#include "store/flashcard.h"

namespace {

// One case: the level and the right and wrong counts before the call, the expected return of
// CheckFlashCardLevelStatus, and the level after it.
struct Promotion {
  int32_t level, right, wrong;
  int result;
  int32_t levelAfter;
};

TEST(Promotion, BoundsAreStrictAndOneStepPerCall) {
  // The expected values fit a score of right minus wrong plus level, which must exceed 2, 6, 9, 16
  // or 24 at levels 0 to 4. For example, level 3 with 16 right and 2 wrong scores 17 and rises,
  // while 15 right scores 16 and stays.
  const Promotion cases[] = {
      {0, 2, 0, 0, 0},   {0, 3, 0, 1, 1},     {1, 5, 0, 0, 1},   {1, 6, 0, 1, 2},
      {2, 7, 0, 0, 2},   {2, 8, 0, 1, 3},     {3, 13, 0, 0, 3},  {3, 14, 0, 1, 4},
      {4, 20, 0, 0, 4},  {4, 21, 0, 1, 5},    {3, 16, 2, 1, 4},  {3, 15, 2, 0, 3},
      {0, 1000, 0, 1, 1},                     // a large margin still gives one step
      {0, 10, 1, 1, 1},                       // a wrong answer can raise it too
      {5, 1000, 0, 0, 5},  {7, 1000, 0, 0, 7}, {-1, 1000, 0, 0, -1},
      {0, 0, 100, 0, 0},
      {1, INT32_MAX, 0, 0, 1},                // adding the level wraps to a negative score
      {0, INT32_MIN, 1, 1, 1},                // right - wrong wraps to a large one
  };
  for (const Promotion& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << ", " << c.right << " right, "
                                    << c.wrong << " wrong");
    classFlashCard card;
    card.level = c.level;
    card.rightPoints = c.right;
    card.falsePoints = c.wrong;
    // This is set to 1 before the call, so the check below shows that the call clears it whether
    // or not the level rises.
    card.statusInTestLevelUp = 1;
    EXPECT_EQ(card.CheckFlashCardLevelStatus(), c.result);
    EXPECT_EQ(card.level, c.levelAfter);
    EXPECT_EQ(card.statusInTestLevelUp, 0);
  }
}

TEST(Promotion, AlwaysRightRisesWithThe3rd6th8th14thAnd21stAnswer) {
  classFlashCard card;
  std::vector<int> rises;
  for (int answer = 1; answer <= 40; ++answer) {
    ++card.rightPoints;
    if (card.CheckFlashCardLevelStatus()) rises.push_back(answer);
  }
  // With no wrong answers the score after n right ones is n plus the level: 3 beats 2, 6+1 beats
  // 6, 8+2 beats 9, 14+3 beats 16 and 21+4 beats 24. At level 5 no further answer raises it.
  EXPECT_EQ(rises, (std::vector<int>{3, 6, 8, 14, 21}));
  EXPECT_EQ(card.level, 5);
}

TEST(Promotion, ACardAheadOfItsLevelClimbsOneStepPerAnswer) {
  classFlashCard card;
  card.rightPoints = 10;  // as read from a file
  std::vector<int> results;
  std::vector<int32_t> levels;
  for (bool right : {false, true, true, true}) {
    ++(right ? card.rightPoints : card.falsePoints);
    results.push_back(card.CheckFlashCardLevelStatus());
    levels.push_back(card.level);
  }
  // Scores 9, 11, 13, 15 against the bounds 2, 6, 9, 16.
  EXPECT_EQ(results, (std::vector<int>{1, 1, 1, 0}));
  EXPECT_EQ(levels, (std::vector<int32_t>{1, 2, 3, 3}));
}

TEST(FlashCard, CreateAppendsADefaultCard) {
  // The counts are taken before the calls because the list and its counter are global and may
  // already hold cards.
  const int before = flashCardList.Count();
  const int32_t countBefore = flashCardListCount;
  classFlashCard::Create();
  const auto first = flashCardList.Last();
  classFlashCard::Create();
  ASSERT_EQ(flashCardList.Count(), before + 2);
  EXPECT_EQ(flashCardListCount, countBefore + 2);
  EXPECT_NE(first, flashCardList.Last());
  const classFlashCard& card = *flashCardList.Last();
  for (const std::u16string* text :
       {&card.createDate, &card.createTime, &card.changedDate, &card.changedTime,
        &card.description_1, &card.description_2, &card.specialDescription,
        &card.statusInTestInput}) {
    EXPECT_EQ(*text, u"");
  }
  for (int32_t number : {card.rightPoints, card.falsePoints, card.level, card.points,
                         card.statusInTest, card.statusInTestLevelUp}) {
    EXPECT_EQ(number, 0);
  }
}

TEST(FlashCard, BasicDataFillsFiveFieldsAndPrintsItsLine) {
  classFlashCard card;
  card.changedDate = u"01 Jan 2013";
  card.rightPoints = 4;
  // Stdout is captured because BasicData prints a line; the expected bytes are UTF-8, so ö appears
  // as C3 B6.
  testing::internal::CaptureStdout();
  card.BasicData(u"15 Dec 2024", u"18:36:05", u"Brötchen", u"bread roll",
                 u"Keine Beschreibung vorhanden.");
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "BasicData = 15 Dec 2024-18:36:05| d_1=Br\xC3\xB6tchen d_2=bread roll\n");
  EXPECT_EQ(card.createDate, u"15 Dec 2024");
  EXPECT_EQ(card.createTime, u"18:36:05");
  EXPECT_EQ(card.description_1, u"Brötchen");
  EXPECT_EQ(card.description_2, u"bread roll");
  EXPECT_EQ(card.specialDescription, u"Keine Beschreibung vorhanden.");
  // BasicData sets only the creation date, the creation time and the three texts; the changed date
  // and the right count keep their earlier values.
  EXPECT_EQ(card.changedDate, u"01 Jan 2013");
  EXPECT_EQ(card.rightPoints, 4);
}

}  // namespace
