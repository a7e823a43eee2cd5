// classUIViewFlashCard: the card list of the open box, one row per card with a delete
// icon; the rows scroll with the mouse wheel.
#pragma once

#include <cstdint>
#include <memory>

#include "shell/ui.h"
#include "store/flashcard.h"

class classUIViewFlashCard : public classUI {
 public:
  // Values of State.
  static constexpr int32_t kCount = 0;  // count the cards first
  static constexpr int32_t kTable = 1;  // show the table

  int32_t State = 0;
  int32_t positionX = 0;
  int32_t positionY = 0;
  int32_t menuScrollState = 0;  // vertical offset of the rows, a multiple of 17
  int32_t countFlashCards = 0;  // cards counted on entry; bounds the scrolling

  classUIViewFlashCard() = default;

  static int Create();
  int Reset();
  int UpdateRender();

 private:
  void Scroll();
  void DrawHeader();
  // Draws the rows in the visible band; a click on a delete icon deletes its card.
  void DrawRows();
  // Takes the card out of the open box and the class-wide list and rewrites the box file.
  void DeleteFlashCard(const std::shared_ptr<classFlashCard>& card);
};
