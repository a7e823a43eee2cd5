// Puts back every piece of program-wide state that a case can change, so that each
// case starts from a fresh program whatever ran before it in the same process.
//
// A test binary resets the layers it links (clean_start.cpp runs the reset before every
// case). State that is added to the program goes into the layer that owns it, here
// and nowhere else.
#pragma once

#include <atomic>
#include <chrono>
#include <string_view>
#include <thread>

#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "screens/screen_state.h"
#include "shell/app.h"
#include "shell/resources.h"
#include "shell/ui.h"
#include "shell/update_check.h"
#include "store/box_list.h"
#include "store/flashcard.h"
#include "store/index.h"

namespace qeltest {

// The headless backend: no window, no input, clock at 0, empty logs, default answers.
inline void ResetPlatformState() { plat::headless::Reset(); }

// The class-wide lists of the card store and their counts, and the platform the store
// reports its failures on.
inline void ResetStoreState() {
  flashCardList.Clear();
  flashCardListCount = 0;
  indexList.Clear();
  indexListCount = 0;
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

// The shell and the screens: the run-once entry, screen objects and dispatch, line
// input, the open box, the box list, the update check's results, the picture and font
// tables.
inline void ResetShellAndScreenState() {
  WaitForUpdateChecks();
  ForgetAppRuns();
  uiList.Clear();
  uiCount = 0;
  uiMain = nullptr;
  uiWriteFlashCard = nullptr;
  uiDrawIndex = nullptr;
  uiViewFlashCard = nullptr;
  uiTest = nullptr;
  uiChooseIndex = nullptr;
  currentUI = u"classUIChooseIndex";
  mouseClicked = 0;

  inputRepeatDelay = 0;
  inputRepeatBoost = 0;

  currentIndex = nullptr;
  inputText.clear();
  lastMouseZ = 0;
  indexViewerList.Clear();

  updateState = 0;
  latestVersion.clear();
  openVersionStream = plat::ReadFile;

  uiImages.clear();
  uiFonts.clear();
}

// Everything: the program as a fresh process has it.
inline void ResetProgramState() {
  ResetShellAndScreenState();
  ResetStoreState();
}

}  // namespace qeltest
