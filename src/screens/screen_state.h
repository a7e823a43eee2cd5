// State that several screens share: the open box, the typed text, the wheel.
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

// One frame of a list that follows the wheel: offset moves one step towards the start
// when the wheel turned away from the user since lastMouseZ, one towards the end when
// it turned back (however far it turned), never below 0 nor to count steps; then
// lastMouseZ takes the wheel's position.
void WheelStep(int32_t& offset, int32_t step, int32_t count);

// Puts every global of the screens back as a fresh process has it: no screen, no open box.
void ResetScreenGlobals();
