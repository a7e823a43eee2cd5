// The process's own settings: standard descriptors that came closed, the signals it
// ignores or takes as an end request, that request, and ending the process's children.
#include "platform/sys/process.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/platform.h"

namespace {

// A write to a pipe or socket whose reader has gone (standard output piped into a
// program that ended, a server that closed the connection) fails with EPIPE, and one
// past the file size limit (ulimit -f) with EFBIG, instead of ending the process: a
// save then fails as on a full disk and is reported.
constexpr int kIgnoredSignals[] = {SIGPIPE, SIGXFSZ};
constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};

std::atomic<bool> endRequested{false};
// The pipe that wakes the waiter: the handler writes one byte a request.
std::atomic<int> wakeRead{-1};
std::atomic<int> wakeWrite{-1};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "the signal handler touches only lock-free atomics");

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

void OnEndSignal(int) {
  const int saved = errno;
  sys::RequestEnd();
  errno = saved;
}

void SetAction(int number, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  sigaction(number, &action, nullptr);
}

// Children (the browser SDL starts, a message box's process) inherit ignored signals
// and our handlers: they get the usual ones back.
void DefaultSignalsInChild() {
  for (const int signal : kIgnoredSignals) SetAction(signal, SIG_DFL, 0);
  for (const int signal : kEndSignals) SetAction(signal, SIG_DFL, 0);
}

// The parent of process pid as /proc tells it, or -1. The command name in the stat
// line may hold blanks and parentheses, so the fields are read after its last ")".
pid_t ParentOf(pid_t pid) {
  const std::string path = "/proc/" + std::to_string(pid) + "/stat";
  FILE* f = std::fopen(path.c_str(), "re");
  if (!f) return -1;
  char line[512];
  const std::size_t n = std::fread(line, 1, sizeof line - 1, f);
  std::fclose(f);
  line[n] = '\0';
  const char* close = std::strrchr(line, ')');
  char state = 0;
  int parent = -1;
  if (!close || std::sscanf(close + 1, " %c %d", &state, &parent) != 2) return -1;
  return parent;
}

}  // namespace

namespace sys {

// Ends every process this process started that still runs (a message box still open
// on the update check's thread). A child that ends meanwhile may have its number
// taken by another program's process: the number is pinned with a pidfd first and its
// parent asked once more, so a signal reaches none but a child of ours.
void EndChildren() {
  const pid_t self = getpid();
  DIR* proc = opendir("/proc");
  if (!proc) return;
  while (const dirent* entry = readdir(proc)) {
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name, &end, 10);
    if (pid <= 0 || *end != '\0' || ParentOf(static_cast<pid_t>(pid)) != self) continue;
    const int fd = static_cast<int>(syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0));
    if (fd < 0) continue;
    if (ParentOf(static_cast<pid_t>(pid)) == self) {
      syscall(SYS_pidfd_send_signal, fd, SIGKILL, nullptr, 0);
    }
    close(fd);
  }
  closedir(proc);
}


void RequestEnd() {
  endRequested = true;
  const int fd = wakeWrite;
  if (fd < 0) return;
  const char byte = 1;
  // A full pipe already holds wake-ups enough.
  [[maybe_unused]] const ssize_t written = write(fd, &byte, 1);
}

bool WaitForEndRequest() {
  const int fd = wakeRead;
  if (fd < 0) return false;
  char bytes[64];
  for (;;) {
    const ssize_t n = read(fd, bytes, sizeof bytes);
    if (n > 0) return true;
    if (n < 0 && errno == EINTR) continue;
    return false;
  }
}

void ForgetEndRequest() { endRequested = false; }

}  // namespace sys

namespace plat {

void SetUpProcess() {
  OpenClosedStandardDescriptors();
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) == 0) {
    fcntl(fds[1], F_SETFL, O_NONBLOCK);
    wakeRead = fds[0];
    wakeWrite = fds[1];
  }
  for (const int signal : kIgnoredSignals) SetAction(signal, SIG_IGN, 0);
  // Interrupted system calls go on: the request is looked at between frames.
  for (const int signal : kEndSignals) SetAction(signal, OnEndSignal, SA_RESTART);
  pthread_atfork(nullptr, nullptr, DefaultSignalsInChild);
}

bool EndRequested() { return endRequested; }

}  // namespace plat
