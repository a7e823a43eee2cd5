/*
 * Adds a card editor screen at the origin to uiList; Reset leaves no field active and empties both
 * fields.
 */
#include "screens/ui_write_flashcard.h"

int classUIWriteFlashCard::Create() {
  auto screen = std::make_shared<classUIWriteFlashCard>();
  uiList.Append(screen);
  screen->positionX = 0;
  screen->positionY = 0;
  ++uiCount;
  return 0;
}

int classUIWriteFlashCard::Reset() {
  State = 0;
  inputField1.clear();
  inputField2.clear();
  return 0;
}

int classUIWriteFlashCard::UpdateRender() { return 0; }
