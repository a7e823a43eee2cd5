// Puts back every piece of program-wide state that a case can change, so that each
// case starts from a fresh program whatever ran before it in the same process.
//
// A test binary resets the layers it links (clean_start.cpp runs the reset before every
// case). Each layer resets its own globals in a function defined beside them; this file
// only calls them.
#pragma once

#include <atomic>
#include <chrono>
#include <string_view>
#include <thread>

#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "screens/screen_state.h"
#include "shell/ui.h"
#include "shell/update_check.h"
#include "store/index.h"

namespace qeltest {

// The headless backend: no window, no input, clock at 0, empty logs, default answers.
inline void ResetPlatformState() { plat::headless::Reset(); }

// The store's globals, and the platform the store reports its failures on.
inline void ResetStoreState() {
  ResetStoreGlobals();
  ResetPlatformState();
}

// Checks that asked the quiet opener since the last reset.
inline std::atomic<int>& PendingUpdateChecks() {
  static std::atomic<int> pending{0};
  return pending;
}

// A version opener that finds no server. A start-up's check runs on its own thread; the
// reset waits for it to post its result, so that it cannot reach into the next case.
inline plat::StreamPtr QuietVersionStream(std::u16string_view) {
  ++PendingUpdateChecks();
  return nullptr;
}

// A start-up (its screens stand) or the quiet opener started a check; until it has
// posted its result it still reads openVersionStream and writes updateState.
inline void WaitForUpdateChecks() {
  if (PendingUpdateChecks() == 0 && uiList.Empty()) return;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (updateState == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The thread ends right after its last write.
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  PendingUpdateChecks() = 0;
}

// The shell and the screens, once no update check can reach into them any more.
inline void ResetShellAndScreenState() {
  WaitForUpdateChecks();
  ResetScreenGlobals();
  ResetShellGlobals();
}

// Everything: the program as a fresh process has it.
inline void ResetProgramState() {
  ResetShellAndScreenState();
  ResetStoreState();
}

}  // namespace qeltest
