// File types, times, folders, new empty files and directory listings.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/platform.h"
#include "platform/sys/streams.h"

namespace plat {

struct TDir {
  DIR* dir = nullptr;
  ~TDir() {
    if (dir) closedir(dir);
  }
};

int FileType(std::u16string_view path) {
  std::string bytes;
  struct stat st;
  if (!sys::PathBytes(path, bytes) || stat(bytes.c_str(), &st) != 0) return 0;
  if (S_ISREG(st.st_mode)) return 1;
  if (S_ISDIR(st.st_mode)) return 2;
  return 0;
}

int32_t FileTime(std::u16string_view path) {
  std::string bytes;
  struct stat st;
  if (!sys::PathBytes(path, bytes) || stat(bytes.c_str(), &st) != 0) return 0;
  return static_cast<int32_t>(st.st_mtime);
}

bool CreateDir(std::u16string_view path) {
  std::string bytes;
  return sys::PathBytes(path, bytes) && mkdir(bytes.c_str(), 0777) == 0;
}

// A new empty file, only where no object of that name exists: a link, even one that
// points nowhere, is not followed, and a FIFO, a device or a folder is not opened. It
// counts as made once it has reached the disk; one that could not get there is removed.
int CreateNewFile(std::u16string_view path) {
  std::string bytes;
  if (!sys::PathBytes(path, bytes)) return 0;
  const int fd = sys::OpenNoWait(bytes, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
  if (fd < 0) return errno == EEXIST ? -1 : 0;
  bool ok = fsync(fd) == 0;
  if (close(fd) != 0) ok = false;
  if (!ok) unlink(bytes.c_str());
  return ok ? 1 : 0;
}

DirPtr ReadDir(std::u16string_view path) {
  std::string bytes;
  if (!sys::PathBytes(path, bytes)) return nullptr;
  DIR* dir = opendir(bytes.c_str());
  if (!dir) return nullptr;
  auto result = std::make_shared<TDir>();
  result->dir = dir;
  return result;
}

std::u16string NextFile(TDir* dir) {
  if (!dir || !dir->dir) return {};
  const dirent* entry = readdir(dir->dir);
  if (!entry) return {};
  return FromUtf8(entry->d_name);
}

void CloseDir(TDir* dir) {
  if (!dir || !dir->dir) return;
  closedir(dir->dir);
  dir->dir = nullptr;
}

}  // namespace plat
