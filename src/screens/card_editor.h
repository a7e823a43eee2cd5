// classUIWriteFlashCard: the card editor, two text fields for a new card.
#pragma once

#include <cstdint>
#include <string>

#include "shell/ui.h"

class classUIWriteFlashCard : public classUI {
 public:
  // Values of State: the active field.
  static constexpr int32_t kNoField = 0;
  static constexpr int32_t kQuestionField = 1;  // the left one
  static constexpr int32_t kSolutionField = 2;  // the right one

  int32_t State = 0;
  int32_t positionX = 0;
  int32_t positionY = 0;
  std::u16string inputField1;  // left field: the question word
  std::u16string inputField2;  // right field: the solution word

  classUIWriteFlashCard() = default;

  static int Create();
  int Reset();
  int UpdateRender();

 private:
  // True when the solution field holds nothing but characters of code 32 or below.
  bool SolutionBlank() const;
  // Makes field the active one and flushes the keyboard.
  void SelectField(int32_t field);
  // Draws one field; while it is active, also its white card, the line input and the
  // cursor mark.
  void UpdateField(int32_t field, std::u16string& text, int cardX, int cardY, int textX,
                   int textY);
  // Makes a card of the two fields, appends it to the open box, saves the box and
  // empties the editor.
  void Save();
};
