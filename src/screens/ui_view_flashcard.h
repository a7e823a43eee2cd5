// classUIViewFlashCard: the card list of the open box, with a delete icon per card.
#pragma once

#include <cstdint>

#include "shell/ui.h"

class classUIViewFlashCard : public classUI {
 public:
  int32_t State = 0;  // 0 count the cards first, 1 show the table
  int32_t positionX = 0;
  int32_t positionY = 0;
  int32_t menuScrollState = 0;  // vertical offset of the rows, a multiple of 17
  int32_t countFlashCards = 0;  // cards counted on entry; bounds the scrolling

  classUIViewFlashCard() = default;

  static int Create();
  int Reset();
  int UpdateRender();
};
