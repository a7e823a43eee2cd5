// The process's own settings: standard descriptors that came closed, and the signals
// it ignores.
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/platform.h"

namespace {

// A write to a pipe or socket whose reader has gone (standard output piped into a
// program that ended, a server that closed the connection) fails with EPIPE, and one
// past the file size limit (ulimit -f) with EFBIG, instead of ending the process: a
// save then fails as on a full disk and is reported.
constexpr int kIgnoredSignals[] = {SIGPIPE, SIGXFSZ};

// A program started with one of them closed would hand its number to the first file or
// connection it opens (the X connection as standard output), and the diagnostic lines
// would go there. Opened in order, each takes the lowest free number, its own.
void OpenClosedStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int null = open("/dev/null", O_RDWR);
    if (null < 0) return;  // no /dev/null to put there: nothing better can be done
    if (null != fd) {
      dup2(null, fd);
      close(null);
    }
  }
}

void SetAction(int number, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  sigaction(number, &action, nullptr);
}

// Children (the browser SDL starts, a message box's process) inherit ignored signals:
// they get the usual ones back.
void DefaultSignalsInChild() {
  for (const int signal : kIgnoredSignals) SetAction(signal, SIG_DFL, 0);
}

}  // namespace

namespace plat {

void SetUpProcess() {
  OpenClosedStandardDescriptors();
  for (const int signal : kIgnoredSignals) SetAction(signal, SIG_IGN, 0);
  pthread_atfork(nullptr, nullptr, DefaultSignalsInChild);
}

}  // namespace plat
