// The desktop backend's end of the program ends the processes the program started (SDL
// shows an X11 message box from a child process of its own), and no other process.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/platform.h"

namespace {

bool ReadPid(int fd, pid_t& pid) { return read(fd, &pid, sizeof pid) == static_cast<ssize_t>(sizeof pid); }
void WritePid(int fd, pid_t pid) {
  if (write(fd, &pid, sizeof pid) != static_cast<ssize_t>(sizeof pid)) _exit(9);
}
// Waits up to ten seconds for pid to end; one still running then is killed, so that a
// fault fails the case instead of hanging it.
bool Ended(pid_t pid, int& status) {
  for (int i = 0; i < 1000; ++i) {
    if (waitpid(pid, &status, WNOHANG) == pid) return true;
    usleep(10000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return false;
}

// A program with a child still running (the open box) that itself started a process
// and handed it on (as a browser is launched): at the end the child is killed, the
// process it started lives on, and the program ends with its own status.
TEST(SdlEnd, EndsTheProgramsChildrenAndNoOtherProcess) {
  // Processes orphaned in this case come to the test, which can then wait for them.
  ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  int ready[2], pids[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(pids), 0);

  const pid_t program = fork();
  ASSERT_GE(program, 0);
  if (program == 0) {
    const pid_t box = fork();
    if (box == 0) {
      const pid_t launched = fork();
      if (launched == 0) {
        pause();
        _exit(0);
      }
      WritePid(ready[1], launched);
      pause();
      _exit(0);
    }
    pid_t launched = 0;
    if (box < 0 || !ReadPid(ready[0], launched)) _exit(8);
    WritePid(pids[1], box);
    WritePid(pids[1], launched);
    plat::End(3);
  }
  close(ready[0]);
  close(ready[1]);
  close(pids[1]);
  pid_t box = 0, launched = 0;
  const bool known = ReadPid(pids[0], box) && ReadPid(pids[0], launched);
  close(pids[0]);

  int status = 0;
  ASSERT_TRUE(Ended(program, status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << "status " << status;
  ASSERT_TRUE(known);

  const bool boxEnded = Ended(box, status);
  EXPECT_TRUE(boxEnded && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "the box lived on after the program";

  // The process the box started is no child of the program and still runs.
  EXPECT_EQ(waitpid(launched, &status, WNOHANG), 0);
  kill(launched, SIGKILL);
  waitpid(launched, nullptr, 0);
  prctl(PR_SET_CHILD_SUBREAPER, 0);
}

}  // namespace
