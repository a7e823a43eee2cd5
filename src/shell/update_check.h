// The update check: once per start, a background thread asks the version server for
// the newest version and, when it is not ours, offers to open its download.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/platform.h"

// 0 no result yet, 1 the server answered, 2 it could not be reached, 3 it named
// another version, 4 it named ours. Written and read by the check alone.
extern int32_t updateState;
// The first line of the answer's body without the characters 0 to 32 at its ends.
extern std::u16string latestVersion;

// The body of the update-check thread: asks, compares, and on consent opens the
// download of latestVersion in the browser. Its very last action sets updateCheckEnded.
void CheckForUpdate();

// Set once a check has run to its end: it reads and writes nothing of the program after.
extern std::atomic<bool> updateCheckEnded;
// Blocks until a check has run to its end; returns at once when one has already.
void WaitForUpdateCheck();

// Host names of the version server and the download server, set by the build.
extern const std::u16string_view updateVersionHost;
extern const std::u16string_view updateDownloadHost;

// How the check opens "http::" + host + path; plat::ReadFile unless a test points it
// at a server of its own. Set it before the check starts.
extern std::function<plat::StreamPtr(std::u16string_view address)> openVersionStream;
