// A wrapper of read() that makes reads of one file fail from a given offset on.
#include "tests/store/read_fault.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

// Under the linker option --wrap=read, __real_read names the read that calls would reach without
// the wrapper.
extern "C" ssize_t __real_read(int fd, void* buffer, size_t size);

namespace {

bool armed = false;
dev_t faultDev = 0;
ino_t faultIno = 0;
off_t faultAt = 0;

}  // namespace

extern "C" ssize_t __wrap_read(int fd, void* buffer, size_t size) {
  struct stat st;
  // The file is matched by device and inode through fstat, so any descriptor for it is caught,
  // whatever path opened it.
  if (armed && fstat(fd, &st) == 0 && st.st_dev == faultDev && st.st_ino == faultIno) {
    const off_t pos = lseek(fd, 0, SEEK_CUR);
    // From faultAt on every read fails with EIO, and a position lseek cannot report fails too.
    if (pos < 0 || pos >= faultAt) {
      errno = EIO;
      return -1;
    }
    // A read that starts before faultAt is cut short to end there. For example, at position 10
    // with faultAt 20, a read of 4096 bytes returns at most 10, and the next read fails.
    size = std::min(size, static_cast<size_t>(faultAt - pos));
  }
  return __real_read(fd, buffer, size);
}

ReadFault::ReadFault(const std::string& path, off_t bytes) {
  struct stat st;
  // If the path cannot be stat'ed, nothing is armed, and Armed() returns false.
  if (stat(path.c_str(), &st) != 0) return;
  faultDev = st.st_dev;
  faultIno = st.st_ino;
  faultAt = bytes;
  armed = armed_ = true;
}

ReadFault::~ReadFault() {
  // Only an instance that armed the fault clears the shared flag.
  if (armed_) armed = false;
}
