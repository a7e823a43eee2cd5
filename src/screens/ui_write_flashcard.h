// classUIWriteFlashCard: the card editor, two text fields for a new card.
#pragma once

#include <cstdint>
#include <string>

#include "shell/ui.h"

class classUIWriteFlashCard : public classUI {
 public:
  int32_t State = 0;  // active field: 0 none, 1 left, 2 right
  int32_t positionX = 0;
  int32_t positionY = 0;
  std::u16string inputField1;  // left field: the question word
  std::u16string inputField2;  // right field: the solution word

  classUIWriteFlashCard() = default;

  static int Create();
  int Reset();
  int UpdateRender();
};
