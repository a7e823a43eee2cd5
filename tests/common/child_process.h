// Runs a piece of a test in a forked child process: for what must not touch the test
// process itself (its identity, its standard output, a kill in the middle of a save).
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

struct ChildOutcome {
  bool ran = false;     // the child was made and waited for
  int status = 0;       // its wait status
  std::string report;   // what it wrote to the descriptor it was given
  bool Exited0() const { return ran && WIFEXITED(status) && WEXITSTATUS(status) == 0; }
  bool Killed() const { return ran && WIFSIGNALED(status); }
};

// The child runs body(reportFd) and ends with status 0 unless body ends it otherwise.
inline ChildOutcome RunInChild(const std::function<void(int reportFd)>& body) {
  ChildOutcome out;
  int fds[2];
  if (pipe(fds) != 0) return out;
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return out;
  }
  if (pid == 0) {
    close(fds[0]);
    body(fds[1]);
    std::fflush(nullptr);
    _exit(0);
  }
  close(fds[1]);
  char chunk[4096];
  for (ssize_t n; (n = read(fds[0], chunk, sizeof chunk)) > 0;) {
    out.report.append(chunk, static_cast<std::size_t>(n));
  }
  close(fds[0]);
  out.ran = waitpid(pid, &out.status, 0) == pid;
  return out;
}

// Writes all of bytes to fd; false when it cannot.
inline bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}
