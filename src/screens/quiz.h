// classUITest: a quick or written test over the open box, its clock and its summary.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "shell/ui.h"
#include "store/flashcard.h"

class classUITest : public classUI {
 public:
  // 0 choose the kind, 1 confirm, 2 build the list, 3 quick question, 4 quick answer,
  // 5 written test, 7 summary
  int32_t state = 0;
  int32_t testModus = 0;  // 0 none, 1 quick test, 2 written test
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
