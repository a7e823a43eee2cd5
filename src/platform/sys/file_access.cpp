// What every file source of this folder shares: paths as bytes, the names that are no
// file, opening without waiting on a FIFO, and the stamps that tell a file changed.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/sys/streams.h"

namespace sys {

bool PathBytes(std::u16string_view path, std::string& out) {
  if (path.find(u'\0') != std::u16string_view::npos) return false;
  out = plat::ToUtf8(path);
  return true;
}

bool IsSpecial(std::u16string_view path) {
  return path.starts_with(kIncbin) || path.starts_with(kHttp);
}

namespace {

plat::TFileStamp StampOfStat(const struct stat& st) {
  plat::TFileStamp stamp;
  stamp.exists = true;
  stamp.device = static_cast<uint64_t>(st.st_dev);
  stamp.inode = static_cast<uint64_t>(st.st_ino);
  stamp.size = static_cast<int64_t>(st.st_size);
  stamp.modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return stamp;
}

}  // namespace

plat::TFileStamp StampOf(int fd) {
  struct stat st;
  return fstat(fd, &st) == 0 ? StampOfStat(st) : plat::TFileStamp{};
}

plat::TFileStamp StampOfPath(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? StampOfStat(st) : plat::TFileStamp{};
}

int OpenNoWait(const std::string& path, int flags, unsigned mode) {
  int fd;
  do {
    fd = open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, static_cast<mode_t>(mode));
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  const int fl = fcntl(fd, F_GETFL);
  if (fl >= 0) fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
  return fd;
}

}  // namespace sys
