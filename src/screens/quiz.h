// classUITest: a quick or written test over the open box, its clock and its summary.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "shell/ui.h"
#include "store/flashcard.h"

class classUITest : public classUI {
 public:
  // Values of state.
  static constexpr int32_t kChooseKind = 0;
  static constexpr int32_t kConfirm = 1;
  static constexpr int32_t kBuildList = 2;  // take the cards, then the first question
  static constexpr int32_t kQuickQuestion = 3;
  static constexpr int32_t kQuickAnswer = 4;  // the solution shown, right or wrong
  static constexpr int32_t kWritten = 5;
  static constexpr int32_t kSummary = 7;
  // Values of testModus.
  static constexpr int32_t kNoKind = 0;
  static constexpr int32_t kQuick = 1;
  static constexpr int32_t kWrittenKind = 2;

  int32_t state = 0;
  int32_t testModus = 0;
  int32_t positionX = 0;
  int32_t positionY = 0;
  int32_t menuScrollState = 0;                  // scroll offset of the summary table
  int32_t menuTestMilliSecs = 0;                // clock reading at the last tick
  TList<classFlashCard> testFlashCardList;      // the cards of the test, in asking order
  int32_t testMaxFlashCards = 20;               // cards taken per level at most
  std::array<uint8_t, 5> testFlashCardLevel{};  // 0: level taken into the test
  uint8_t testOnlyFalseFlashCards = 0;
  int32_t testTimeLimit = 0;
  int32_t testCurrentFlashCardID = 0;  // position of the next card to ask
  std::shared_ptr<classFlashCard> testCurrentFlashCard;
  int32_t testTruePoints = 0;
  int32_t testFalsePoints = 0;
  int32_t testTime = 0;  // seconds
  int32_t testCountFlashCards = 0;
  int32_t testCountLevelUps = 0;

  classUITest() = default;

  static int Create();
  int Reset();
  int UpdateRender();

 private:
  void UpdateChoose();
  void UpdateConfirm();
  void BuildList();
  void UpdateQuestion();
  void UpdateAnswer();
  void UpdateWritten();
  void UpdateClock();
  void UpdateSummary();
  void SummaryRows();
  void SummaryTotals();
  // Makes the next card of the list current, or ends the test when none is left.
  void TakeNextCard(bool written);
  // Counts an answer on the test and on the current card, then applies the
  // promotion rule; the card is done afterwards.
  void Answer(bool right);
};
