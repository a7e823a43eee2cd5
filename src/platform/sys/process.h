// The end request that SIGTERM, SIGINT and SIGHUP make, for the backends (the desktop
// waits for it beside a message box, the test backend makes and forgets it by hand),
// and ending the process's children.
#pragma once

namespace sys {

// What the end signals do: notes the request and wakes the waiter. Safe in a signal
// handler and from any thread.
void RequestEnd();
// Blocks until the next end request; false when the process was not set up for them
// (plat::SetUpProcess) or the wait cannot go on.
bool WaitForEndRequest();
// For the test backend's reset: no end requested.
void ForgetEndRequest();

// Ends every process this process started that still runs (a message box's process).
void EndChildren();

}  // namespace sys
