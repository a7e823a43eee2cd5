// The state several screens share, and the wheel step of the lists; ResetScreenGlobals
// (screens.cpp) resets the state.
#include "screens/screen_state.h"

#include "platform/platform.h"

std::shared_ptr<classIndex> currentIndex;
std::u16string inputText;
int32_t lastMouseZ = 0;

void WheelStep(int32_t& offset, int32_t step, int32_t count) {
  const int32_t wheel = plat::MouseZ();
  // In 64 bits: a count of many cards times the step passes 32 bits.
  const int64_t now = offset;
  if (wheel > lastMouseZ && now - step >= 0) offset -= step;
  if (wheel < lastMouseZ && now + step < int64_t{count} * step) offset += step;
  lastMouseZ = wheel;
}
