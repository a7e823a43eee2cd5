// A temporary folder that becomes the working directory for one test, and file helpers.
#pragma once

#include <dirent.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

class TempDir {
 public:
  TempDir() {
    // mkdtemp fills in the trailing XXXXXX in place, so the pattern must be a writable array.
    char pattern[] = "/tmp/qel-test-XXXXXX";
    const char* made = mkdtemp(pattern);
    EXPECT_NE(made, nullptr);
    path_ = made ? made : "/tmp";
    char old[4096];
    // The previous working directory is kept so the destructor can return to it before deleting.
    old_ = getcwd(old, sizeof old) ? old : "/";
    EXPECT_EQ(chdir(path_.c_str()), 0);
  }
  ~TempDir() {
    // If the old directory cannot be entered again, the folder is left in place.
    if (chdir(old_.c_str()) != 0) return;
    // FTW_DEPTH visits a folder's contents before the folder itself, so each folder is empty when
    // it is removed; FTW_PHYS removes symbolic links instead of following them.
    nftw(path_.c_str(), Remove, 16, FTW_DEPTH | FTW_PHYS);
  }
  const std::string& path() const { return path_; }

 private:
  static int Remove(const char* p, const struct stat*, int, FTW*) {
    chmod(p, 0700);
    // A nonzero result stops the walk, so the first entry that cannot be removed ends the cleanup.
    return remove(p);
  }
  std::string path_;
  std::string old_;
};

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  // Paths are relative to the working directory, which is the temporary folder while a TempDir is
  // alive; trunc drops any earlier content.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

// Entry names of a folder other than "." and "..".
inline std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  // A folder that cannot be opened gives an empty list; names come in readdir order.
  if (DIR* d = opendir(dir.c_str())) {
    while (const dirent* e = readdir(d)) {
      const std::string n = e->d_name;
      if (n != "." && n != "..") names.push_back(n);
    }
    closedir(d);
  }
  return names;
}
