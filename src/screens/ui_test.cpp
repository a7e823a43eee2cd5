/*
 * Adds a test screen at the origin to uiList and counts it in uiCount; Reset zeroes the test
 * counters and empties the card list, and frames draw nothing.
 */
#include "screens/ui_test.h"

int classUITest::Create() {
  auto screen = std::make_shared<classUITest>();
  uiList.Append(screen);
  screen->positionX = 0;
  screen->positionY = 0;
  ++uiCount;
  return 0;
}

int classUITest::Reset() {
  state = 0;
  testModus = 0;
  testCurrentFlashCardID = 0;
  testTruePoints = 0;
  testFalsePoints = 0;
  testTime = 0;
  testCountFlashCards = 0;
  testCountLevelUps = 0;
  testTimeLimit = 0;
  testCurrentFlashCard = nullptr;
  testFlashCardList.Clear();
  return 0;
}

int classUITest::UpdateRender() { return 0; }
