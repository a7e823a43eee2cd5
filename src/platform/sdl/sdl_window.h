// What the desktop backend's sources share: the window title and closing the window.
#pragma once

#include <string>

namespace sdlb {

std::u16string Title();   // safe from any thread
void CloseWindow();       // main thread; does nothing when no window is open

}  // namespace sdlb
