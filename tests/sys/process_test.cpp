// The process's set-up (closed standard descriptors, signals, the end request) and the
// program's folder with and without /proc, each case in forked children of its own.
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/sys/process.h"
#include "tests/common/child_process.h"
#include "tests/sys/temp_dir.h"

namespace {

// Device, inode and device number of what a descriptor is open on, or "closed".
std::string Identity(int fd) {
  struct stat st {};
  if (fstat(fd, &st) != 0) return "closed";
  return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + ":" + std::to_string(st.st_rdev);
}

std::string NullIdentity() {
  const int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
  const std::string id = Identity(fd);
  close(fd);
  return id;
}

// A program started with some of its standard descriptors closed (">&-"): once set up
// they are open on /dev/null, and those that were open are left as they were.
TEST(Process, ClosedStandardDescriptorsAreOpenedOnDevNull) {
  const std::vector<std::vector<int>> cases = {{1}, {2}, {0, 2}, {0, 1, 2}};
  const std::string null = NullIdentity();
  for (const std::vector<int>& closed : cases) {
    std::string expected;
    std::string label;
    for (int fd = 0; fd <= 2; ++fd) {
      const bool wasClosed = std::find(closed.begin(), closed.end(), fd) != closed.end();
      expected += (wasClosed ? null : Identity(fd)) + "\n";
      if (wasClosed) label += std::to_string(fd) + " ";
    }
    const ChildOutcome child = RunInChild([&](int reportFd) {
      for (const int fd : closed) close(fd);
      plat::SetUpProcess();
      std::string report;
      for (int fd = 0; fd <= 2; ++fd) report += Identity(fd) + "\n";
      if (!WriteAll(reportFd, report)) _exit(3);
    });
    ASSERT_TRUE(child.Exited0()) << "closed " << label << "status " << child.status;
    EXPECT_EQ(child.report, expected) << "closed " << label;
  }
}

// SIGTERM, SIGINT and SIGHUP end nothing at once: they request the end, which the
// frame loop reads, and wake the waiter that ends open message boxes.
TEST(Process, EndSignalsRequestTheEndAndTheProcessGoesOn) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    const ChildOutcome child = RunInChild([signal](int reportFd) {
      alarm(60);  // a waiter that is never woken fails the case instead of hanging it
      plat::SetUpProcess();
      std::string report = plat::EndRequested() ? "requested" : "not requested";
      kill(getpid(), signal);
      report += plat::EndRequested() ? " requested" : " not requested";
      report += sys::WaitForEndRequest() ? " woken" : " not woken";
      if (!WriteAll(reportFd, report)) _exit(3);
    });
    ASSERT_TRUE(child.Exited0()) << strsignal(signal) << ": status " << child.status;
    EXPECT_EQ(child.report, "not requested requested woken") << strsignal(signal);
  }
}

// A write that fails with the signal SIGPIPE or SIGXFSZ fails with its error instead of
// ending the process: standard output read by a program that has ended, a save past
// the file size limit (ulimit -f).
TEST(Process, WritesThatRaiseSignalsFailWithTheirError) {
  struct Case {
    const char* what;
    int error;
    int (*target)();  // opens the descriptor the write goes to
  };
  const Case cases[] = {
      {"a pipe without a reader", EPIPE,
       [] {
         int fds[2];
         if (pipe(fds) != 0) return -1;
         close(fds[0]);
         return fds[1];
       }},
      {"a file at the size limit", EFBIG,
       [] {
         rlimit limit{};
         if (getrlimit(RLIMIT_FSIZE, &limit) != 0) return -1;
         limit.rlim_cur = 0;
         if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return -1;
         return open("limited", O_WRONLY | O_CREAT | O_TRUNC, 0600);
       }},
  };
  TempDir dir;
  for (const Case& c : cases) {
    const ChildOutcome child = RunInChild([&](int reportFd) {
      plat::SetUpProcess();
      const int fd = c.target();
      if (fd < 0) _exit(4);
      const ssize_t n = write(fd, "x", 1);
      const std::string report = n == -1 ? std::string(strerror(errno)) : "written";
      if (!WriteAll(reportFd, report)) _exit(3);
    });
    ASSERT_TRUE(child.Exited0()) << c.what << ": status " << child.status;
    EXPECT_EQ(child.report, strerror(c.error)) << c.what;
  }
}

// The browser that SDL starts and a message box's process are children: they get the
// usual signals back, not the program's ignored ones and handlers.
TEST(Process, ChildrenGetTheUsualSignals) {
  const ChildOutcome child = RunInChild([](int reportFd) {
    plat::SetUpProcess();
    const ChildOutcome grandchild = RunInChild([](int fd) {
      std::string report;
      for (const int signal : {SIGPIPE, SIGXFSZ, SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction now {};
        sigaction(signal, nullptr, &now);
        report += now.sa_handler == SIG_DFL ? "D" : "-";
      }
      if (!WriteAll(fd, report)) _exit(3);
    });
    if (!grandchild.Exited0() || !WriteAll(reportFd, grandchild.report)) _exit(3);
  });
  ASSERT_TRUE(child.Exited0()) << "status " << child.status;
  EXPECT_EQ(child.report, "DDDDD") << "SIGPIPE, SIGXFSZ, SIGTERM, SIGINT, SIGHUP";
}

// Hides /proc from this process alone: a mount namespace of its own, in which an empty
// tmpfs covers /proc. Without root, a user namespace maps the user to root for it.
bool HideProc() {
  const uid_t uid = geteuid();
  const gid_t gid = getegid();
  if (unshare(CLONE_NEWNS | (uid == 0 ? 0 : CLONE_NEWUSER)) != 0) return false;
  if (uid != 0) {
    WriteBytes("/proc/self/setgroups", "deny");
    WriteBytes("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
    WriteBytes("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
  }
  // Private first, so that the mount does not reach the namespace we came from.
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  if (mount("none", "/proc", "tmpfs", 0, nullptr) != 0) return false;
  return access("/proc/self/exe", F_OK) != 0;
}

std::string RealPath(const std::string& path) {
  char* resolved = realpath(path.c_str(), nullptr);
  const std::string out = resolved ? resolved : "";
  std::free(resolved);
  return out;
}

// The program's folder becomes the working directory and ProgramPath names the program
// file: from /proc/self/exe where there is one, otherwise from argv[0] as the shell
// found it. Where no folder can be found: false, one line on standard error, and the
// working directory is left as it was.
TEST(Process, ProgramFolderWithAndWithoutProc) {
  TempDir dir;
  const std::string home = RealPath(dir.path());
  ASSERT_EQ(mkdir("bin", 0755), 0);
  ASSERT_EQ(mkdir("plain", 0755), 0);
  ASSERT_EQ(mkdir("links", 0755), 0);
  ASSERT_EQ(mkdir("dir", 0755), 0);
  ASSERT_EQ(mkdir("dir/qel2013", 0755), 0);  // a folder of the program's name
  WriteBytes("bin/qel2013", "#!/bin/sh\n");
  ASSERT_EQ(chmod("bin/qel2013", 0755), 0);
  WriteBytes("plain/qel2013", "#!/bin/sh\n");  // not executable
  ASSERT_EQ(chmod("plain/qel2013", 0644), 0);
  ASSERT_EQ(symlink("../bin/qel2013", "links/qel2013"), 0);
  const std::string self = RealPath("/proc/self/exe");
  ASSERT_FALSE(self.empty());
  const std::string program = home + "/bin/qel2013";
  const std::string path = home + "/missing:" + home + "/dir:" + home + "/plain:" + home + "/bin";

  struct Case {
    const char* what;
    bool hideProc;
    const char* argv0;
    std::string path;      // PATH
    std::string expected;  // the program file; empty: none found
  };
  const Case cases[] = {
      {"/proc/self/exe", false, "no-such-program", "", self},
      {"a relative path", true, "bin/../bin/qel2013", "", program},
      {"a link", true, "links/qel2013", "", program},
      {"a name along PATH", true, "qel2013", path, program},
      {"a name nowhere along PATH", true, "qel2013", home + "/plain:" + home + "/dir", ""},
      {"a path to no executable file", true, "plain/qel2013", path, ""},
      {"no argv[0]", true, nullptr, path, ""},
  };
  for (const Case& c : cases) {
    const ChildOutcome child = RunInChild([&](int reportFd) {
      if (c.hideProc && !HideProc()) _exit(4);
      setenv("PATH", c.path.c_str(), 1);
      const int err = open("stderr", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      if (err < 0 || dup2(err, 2) != 2) _exit(5);
      const bool found = plat::ChangeToProgramDir(c.argv0);
      char cwd[4096];
      const std::string report = std::string(found ? "found\n" : "not found\n") +
                                 (getcwd(cwd, sizeof cwd) ? cwd : "?") + "\n" +
                                 plat::ToUtf8(plat::ProgramPath());
      if (!WriteAll(reportFd, report)) _exit(3);
    });
    ASSERT_TRUE(child.Exited0()) << c.what << ": status " << child.status
                                 << (WIFEXITED(child.status) && WEXITSTATUS(child.status) == 4
                                         ? " (/proc could not be hidden)"
                                         : "");
    const std::string err = ReadBytes("stderr");
    if (c.expected.empty()) {
      EXPECT_EQ(child.report, "not found\n" + home + "\n") << c.what;
      EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.what << ": " << err;
      EXPECT_GT(err.size(), 1u) << c.what;
    } else {
      const std::string folder = c.expected.substr(0, c.expected.rfind('/'));
      EXPECT_EQ(child.report, "found\n" + folder + "\n" + c.expected) << c.what;
      EXPECT_EQ(err, "") << c.what;
    }
  }
}

}  // namespace
