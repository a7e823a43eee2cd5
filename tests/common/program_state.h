// Puts back every piece of program-wide state that a case can change, so that each
// case starts from a fresh program whatever ran before it in the same process.
//
// A test binary resets the layers it links (clean_start.cpp runs the reset before every
// case). Each layer resets its own globals in a function defined beside them; this file
// only calls them.
#pragma once

#include <string_view>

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

// A version opener that finds no server, for the check of a start-up in a test.
inline plat::StreamPtr QuietVersionStream(std::u16string_view) { return nullptr; }

// The shell and the screens. A start-up (its screens stand) started the update check on
// its own thread; until that has ended it may still read openVersionStream, write
// updateState or ask its question, so the reset waits for its end first.
inline void ResetShellAndScreenState() {
  if (!uiList.Empty()) WaitForUpdateCheck();
  ResetScreenGlobals();
  ResetShellGlobals();
}

// Everything: the program as a fresh process has it.
inline void ResetProgramState() {
  ResetShellAndScreenState();
  ResetStoreState();
}

}  // namespace qeltest
