// State that several screens share.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "store/index.h"

// The open card box; the box chooser sets it when a box is clicked.
extern std::shared_ptr<classIndex> currentIndex;
// Text being typed: the box chooser's name prompt and the written test's answer.
extern std::u16string inputText;
// Wheel position last seen by a screen that scrolls with the wheel.
extern int32_t lastMouseZ;

// Puts every global of the screens back as a fresh process has it: no screen, no open box.
void ResetScreenGlobals();
