// What the desktop backend's sources share: the window title, closing the window, and
// the watch over message boxes at an end request.
#pragma once

#include <string>

namespace sdlb {

std::u16string Title();   // safe from any thread
void CloseWindow();       // main thread; does nothing when no window is open
// Starts, once, the thread that ends open message boxes at an end request.
void WatchEndRequests();

}  // namespace sdlb
