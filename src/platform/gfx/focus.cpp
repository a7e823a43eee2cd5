// The focus rule: a switch from or to another program flushes the keys and the mouse
// buttons; focus that goes to one of the program's own message boxes and back does not.
#include <atomic>

#include "platform/gfx/gfx.h"

namespace gfx::input {

namespace {

// The program's own message boxes, shown from the main thread or the update check's.
// The focus events they cause reach the main thread only once it handles events again,
// which after a box of its own is after the box has closed: events up to this long
// after a box closed are still the box's.
constexpr uint32_t kOwnBoxEventsMs = 1000;
std::atomic<int> boxesOpen{0};
std::atomic<bool> boxClosed{false};
std::atomic<uint32_t> boxClosedAt{0};
bool awayToOwnBox = false;  // main thread: focus was lost to an own box

bool OwnBoxFocus(bool gained) {
  bool own = boxesOpen.load() > 0 ||
             (boxClosed.load() && plat::MilliSecs() - boxClosedAt.load() < kOwnBoxEventsMs);
  if (gained) {
    own = own || awayToOwnBox;
    awayToOwnBox = false;
  } else {
    awayToOwnBox = own;
  }
  return own;
}

}  // namespace

void WindowActivation(bool gained) {
  if (OwnBoxFocus(gained)) return;
  plat::FlushKeys();
  FlushButtons();
}

void MessageBoxOpened() { ++boxesOpen; }

void MessageBoxClosed() {
  boxClosedAt = plat::MilliSecs();
  boxClosed = true;
  --boxesOpen;
}

bool MessageBoxOpen() { return boxesOpen.load() > 0; }

void ResetFocus() {
  boxesOpen = 0;
  boxClosed = false;
  boxClosedAt = 0;
  awayToOwnBox = false;
}

}  // namespace gfx::input
