// The program file and its folder, programs along PATH, and threads.
#include "platform/sys/program.h"

#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/platform.h"

namespace {

// The program file ChangeToProgramDir found, as the system spells its path.
std::string programFile;

std::string ExecutableBytes() {
  std::string path(4096, '\0');
  for (;;) {
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < path.size()) {
      path.resize(static_cast<std::size_t>(n));
      return path;
    }
    path.resize(path.size() * 2);
  }
}

bool ExecutableFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The absolute path with every link resolved; empty when path names nothing.
std::string Resolved(const std::string& path) {
  char* resolved = realpath(path.c_str(), nullptr);
  if (!resolved) return {};
  std::string out = resolved;
  std::free(resolved);
  return out;
}

// Without /proc, argv0 as the shell passed it: a path when it holds a '/', taken from
// the working directory; otherwise a name the shell found along PATH.
std::string ProgramFileFrom(const char* argv0) {
  if (!argv0 || !*argv0) return {};
  const std::string name = argv0;
  const std::string file = name.find('/') != std::string::npos ? name : sys::FindOnPath(name);
  return !file.empty() && ExecutableFile(file) ? Resolved(file) : std::string();
}

void* RunThread(void* arg) {
  auto* fn = static_cast<std::function<void()>*>(arg);
  (*fn)();
  delete fn;
  return nullptr;
}

}  // namespace

namespace sys {

std::string FindOnPath(std::string_view name) {
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "/usr/local/bin:/usr/bin:/bin";
  for (;;) {
    const std::size_t colon = rest.find(':');
    const std::string_view dir = rest.substr(0, colon);
    const std::string candidate = (dir.empty() ? std::string(".") : std::string(dir)) + "/" + std::string(name);
    if (ExecutableFile(candidate)) return candidate;
    if (colon == std::string_view::npos) return {};
    rest.remove_prefix(colon + 1);
  }
}

}  // namespace sys

namespace plat {

bool ChangeToProgramDir(const char* argv0) {
  std::string file = ExecutableBytes();
  if (file.empty()) file = ProgramFileFrom(argv0);
  const std::size_t slash = file.rfind('/');
  if (slash == std::string::npos) {
    std::fprintf(stderr, "Cannot find the program's folder: no /proc/self/exe, and \"%s\" names no program file\n",
                 argv0 ? argv0 : "");
    std::fflush(stderr);
    return false;
  }
  const std::string dir = slash == 0 ? std::string("/") : file.substr(0, slash);
  if (chdir(dir.c_str()) != 0) {
    std::perror(("Cannot change to the program's folder " + dir).c_str());
    return false;
  }
  programFile = file;
  return true;
}

std::u16string ProgramPath() { return FromUtf8(programFile.empty() ? ExecutableBytes() : programFile); }

void StartThread(std::function<void()> fn) {
  if (!fn) return;
  auto* owned = new std::function<void()>(std::move(fn));
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) {
    delete owned;
    return;
  }
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  pthread_t thread;
  if (pthread_create(&thread, &attr, RunThread, owned) != 0) delete owned;
  pthread_attr_destroy(&attr);
}

}  // namespace plat
