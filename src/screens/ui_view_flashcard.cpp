/*
 * Adds a card list screen at the origin to uiList and counts it; Reset returns it to counting,
 * unscrolled.
 */
#include "screens/ui_view_flashcard.h"

int classUIViewFlashCard::Create() {
  auto screen = std::make_shared<classUIViewFlashCard>();
  uiList.Append(screen);
  screen->positionX = 0;
  screen->positionY = 0;
  ++uiCount;
  return 0;
}

int classUIViewFlashCard::Reset() {
  State = 0;
  menuScrollState = 0;
  countFlashCards = 0;
  return 0;
}

int classUIViewFlashCard::UpdateRender() { return 0; }
