// classUIChooseIndex: the box chooser, the program's first screen. It lists the box
// files of "bank" as tiles, opens the one clicked, creates new boxes and quits.
#pragma once

#include <cstdint>

#include "shell/ui.h"

class classUIChooseIndex : public classUI {
 public:
  // Values of state.
  static constexpr int32_t kReread = -1;  // read the box list anew, draw nothing
  static constexpr int32_t kList = 0;     // the tiles
  static constexpr int32_t kPrompt = 1;   // the new box's name

  int32_t state = 0;
  int32_t positionX = 0;
  int32_t positionY = 0;
  int32_t menuScrollState = 0;  // scroll offset of the tiles, a multiple of 160
  int32_t countFlashCards = 0;
  int32_t countIndexView = 0;  // entries found by the last re-read

  classUIChooseIndex() = default;

  static int Create();
  int Reset();
  int UpdateRender();

 private:
  void UpdateList();
  void UpdatePrompt();
  // Walks the tiles; returns after a tile click has opened its box.
  void UpdateTiles();
  void OpenBox(const std::u16string& name);
  void CreateBox();
};
