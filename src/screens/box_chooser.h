// classUIChooseIndex: the box chooser, the program's first screen. It lists the box
// files of "bank" as tiles, opens the one clicked, creates new boxes and quits.
#pragma once

#include <cstdint>

#include "shell/ui.h"

class classUIChooseIndex : public classUI {
 public:
  int32_t state = 0;  // -1 re-read the list, 0 show it, 1 new-box prompt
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
