// The state that several screens share; ResetScreenGlobals (screens.cpp) resets it.
#include "screens/screen_state.h"

std::shared_ptr<classIndex> currentIndex;
std::u16string inputText;
int32_t lastMouseZ = 0;
