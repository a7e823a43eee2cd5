// classUIMain: the main menu of an open box, four buttons in the top bar.
#pragma once

#include <cstdint>

#include "shell/ui.h"

class classUIMain : public classUI {
 public:
  int32_t State = 0;  // nothing reads or changes it
  int32_t positionX = 0;
  int32_t positionY = 0;

  classUIMain() = default;

  static int Create();
  int Reset();
  int UpdateRender();
};
