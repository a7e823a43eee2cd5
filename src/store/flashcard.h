// classFlashCard: one vocabulary card, its level-promotion rule and its record of
// eleven 8-bit lines in a box file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "platform/tlist.h"

class classFlashCard : public TObject {
 public:
  std::u16string createDate;
  std::u16string createTime;
  std::u16string changedDate;   // only read from and written back to the box file
  std::u16string changedTime;
  int32_t rightPoints = 0;
  int32_t falsePoints = 0;
  int32_t level = 0;
  int32_t points = 0;           // only read from and written back to the box file
  std::u16string description_1;       // the solution word
  std::u16string description_2;       // the question word
  std::u16string specialDescription;
  // Marks of the running test; never stored. statusInTest takes the values below.
  static constexpr int32_t kNotAnswered = 0;
  static constexpr int32_t kAnsweredRight = 1;
  static constexpr int32_t kAnsweredWrong = 2;
  int32_t statusInTest = 0;
  std::u16string statusInTestInput;
  int32_t statusInTestLevelUp = 0;

  // Makes a new card and appends it to flashCardList; the caller takes it as
  // flashCardList.Last(). Returns 0.
  static int Create();
  // Fills a new card and prints "BasicData = date-time| d_1=... d_2=...". Returns 0.
  int BasicData(std::u16string_view createDate, std::u16string_view createTime,
                std::u16string_view description_1, std::u16string_view description_2,
                std::u16string_view specialDescription);
  // Writes or reads the card's eleven lines; a null stream does nothing. Return 0.
  int SaveToStream(plat::TStream* stream);
  int LoadFromStream(plat::TStream* stream);
  // Raises the level by one step when the score passes the bound of the current level.
  // Returns 1 when it rose, else 0. It sets statusInTestLevelUp to 0; the caller keeps
  // the result there.
  int CheckFlashCardLevelStatus();

  std::u16string GetDescription_1();
  std::u16string GetDescription_2();
  std::u16string GetSpecialDescription();
  std::u16string GetCreateDate();
  std::u16string GetCreateTime();
  std::u16string GetChangedDate();
  std::u16string GetChangedTime();
  int SetDescription_1(std::u16string_view text);
  int SetDescription_2(std::u16string_view text);
  int SetSpecialDescription(std::u16string_view text);
  int SetChangedDate(std::u16string_view text);
  int SetChangedTime(std::u16string_view text);
};

// a + b wrapping around at 32 bits, as the card's counters and score count: defined
// arithmetic, never a signed overflow.
constexpr int32_t WrappingAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

extern TList<classFlashCard> flashCardList;  // every card made, in the order of making
extern int32_t flashCardListCount;           // raised by every Create
