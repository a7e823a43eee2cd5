// File types, times, folders and directory listings.
#include <dirent.h>
#include <sys/stat.h>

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
