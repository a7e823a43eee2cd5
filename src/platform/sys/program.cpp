// The program file and its folder, and threads.
#include <pthread.h>
#include <unistd.h>

#include <string>

#include "platform/platform.h"

namespace plat {

namespace {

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

void* RunThread(void* arg) {
  auto* fn = static_cast<std::function<void()>*>(arg);
  (*fn)();
  delete fn;
  return nullptr;
}

}  // namespace

void ChangeToProgramDir() {
  const std::string exe = ExecutableBytes();
  const std::size_t slash = exe.rfind('/');
  if (slash == std::string::npos) return;
  const std::string dir = slash == 0 ? std::string("/") : exe.substr(0, slash);
  if (chdir(dir.c_str()) != 0) return;
}

std::u16string ProgramPath() { return FromUtf8(ExecutableBytes()); }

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
