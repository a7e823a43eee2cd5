// classUIDrawIndex: the box overview, drawn below the main menu while it is current.
#pragma once

#include <cstdint>

#include "shell/ui.h"

class classUIDrawIndex : public classUI {
 public:
  // Values of state.
  static constexpr int32_t kCentre = -1;    // put the current card in the middle
  static constexpr int32_t kIdle = 0;
  static constexpr int32_t kSlideBack = 1;  // towards the first card
  static constexpr int32_t kSlideOn = 2;    // towards the last card

  int32_t state = 0;
  int32_t progress = 0;            // pixels left in the running slide
  int32_t scrollState = 0;         // horizontal position of the card strip
  int32_t scollSpeed = 10;         // base step of a slide, pixels per frame
  int32_t currentFlashCardID = 0;  // current card, counted from 1
  int32_t positionX = 0;
  int32_t positionY = 0;

  classUIDrawIndex() = default;

  static int Create();
  int Reset();
  int UpdateRender();

 private:
  // The parts of a frame, for a box of n > 0 cards.
  void DrawStrip(int32_t n);
  void DrawDetails(int32_t n);
  void DrawMarker(int32_t n);
};
