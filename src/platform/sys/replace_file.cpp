// The safe replacement of a file: a hidden temporary file beside it, renamed over it
// once all of it is on disk. Nothing here ever writes over the file itself.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/sys/streams.h"

namespace sys {

namespace {

std::string DirOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// True when the file at target may be replaced by a save that last saw it as expected:
// it is still that file, or it is gone, so that nothing of anyone's is lost.
bool StillAsSeen(const std::string& target, const plat::TFileStamp& expected) {
  const plat::TFileStamp now = StampOfPath(target);
  return !now.exists || now == expected;
}

// The longest name the folder takes.
std::size_t NameMax(const std::string& dir) {
  const long n = pathconf(dir.c_str(), _PC_NAME_MAX);
  return n > 0 ? static_cast<std::size_t>(n) : NAME_MAX;
}

constexpr std::string_view kTempEnd = ".tmp";

// A hidden name for a temporary file of the file named base: "." + base + middle +
// ".tmp", so never a box's name. Where that is longer than the folder takes, base is
// cut at a character's first byte and a hash of all of it keeps the name base's own.
std::string HiddenName(const std::string& base, std::string_view middle, std::size_t nameMax) {
  std::string name = "." + base + std::string(middle) + std::string(kTempEnd);
  if (name.size() <= nameMax) return name;
  uint64_t hash = 1469598103934665603ull;  // FNV-1a
  for (const unsigned char c : base) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  char mark[18];
  std::snprintf(mark, sizeof mark, "~%016llx", static_cast<unsigned long long>(hash));
  const std::size_t fixed = 1 + 17 + middle.size() + kTempEnd.size();
  std::size_t keep = std::min(nameMax > fixed ? nameMax - fixed : 0, base.size());
  while (keep > 0 && keep < base.size() && (static_cast<unsigned char>(base[keep]) & 0xC0) == 0x80) {
    --keep;
  }
  return "." + base.substr(0, keep) + mark + std::string(middle) + std::string(kTempEnd);
}

// Removes the temporary file left at temp by a save that was cut short: a plain file of
// this user that no running save holds locked. Anything else under that name (a folder,
// a link, another user's file) is not ours and stays. *busy tells a running save.
bool RemoveStale(const std::string& temp, bool* busy) {
  struct stat st;
  struct stat now;
  // Looked at before it is opened: opening a device can have effects of its own.
  if (lstat(temp.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const int fd = open(temp.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  bool ours = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid();
  if (ours && flock(fd, LOCK_EX | LOCK_NB) != 0) {
    *busy = errno == EWOULDBLOCK;
    ours = false;
  }
  ours = ours && lstat(temp.c_str(), &now) == 0 && now.st_dev == st.st_dev &&
         now.st_ino == st.st_ino && unlink(temp.c_str()) == 0;
  close(fd);
  return ours;
}

// Creates the temporary file for target in dir, mode 0600, and names it in *temp. Its
// one fixed name, locked for as long as it is written, means that saves cut short
// leave one such file at most, and that a second program saving the same file is
// told apart from a crash. Where something that is not ours holds that name, a name
// of this save's own serves. -1 when no file can be made; *busy then tells that
// another save holds the fixed name.
int CreateTemp(const std::string& dir, const std::string& base, std::string* temp, bool* busy) {
  *busy = false;
  const std::size_t nameMax = NameMax(dir);
  *temp = dir + "/" + HiddenName(base, "", nameMax);
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int fd = open(temp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      if (flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
      *busy = true;  // another save is taking it over this very moment
      close(fd);
      return -1;
    }
    if (errno != EEXIST) return -1;  // nothing can be made here
    if (!RemoveStale(*temp, busy)) break;
  }
  if (*busy) return -1;
  std::string unique = dir + "/" + HiddenName(base, ".XXXXXX", nameMax);
  const int fd = mkostemps(unique.data(), static_cast<int>(kTempEnd.size()), O_CLOEXEC);
  if (fd < 0) return -1;
  *temp = std::move(unique);
  return fd;
}

// The permission bits a new file gets from the process's file mode mask.
mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Writes the temporary file; Close() puts it in the target's place only when all of it
// is on disk and, where a stamp was expected, the target is still the file it stamps.
// A stream dropped without Close() leaves the target alone.
class ReplaceStream final : public FileWriteStream {
 public:
  ReplaceStream(int fd, std::string temp, std::string target, std::string dir,
                const plat::TFileStamp* expected)
      : FileWriteStream(fd), temp_(std::move(temp)), target_(std::move(target)),
        dir_(std::move(dir)), checked_(expected != nullptr),
        expected_(expected ? *expected : plat::TFileStamp{}) {}
  ~ReplaceStream() override {
    if (fd_ >= 0) {
      unlink(temp_.c_str());
      close(fd_);
      fd_ = -1;
    }
  }

  plat::TFileStamp Stamp() const override { return stamp_; }

  bool Close() override {
    if (fd_ < 0) return result_;
    bool ok = Flush() && !failed_;
    ok = ok && fsync(fd_) == 0;
    // Checked once more as late as can be: another program may have saved meanwhile.
    ok = ok && (!checked_ || StillAsSeen(target_, expected_));
    const plat::TFileStamp written = ok ? StampOf(fd_) : plat::TFileStamp{};
    ok = ok && rename(temp_.c_str(), target_.c_str()) == 0;
    if (!ok) unlink(temp_.c_str());
    // Closed only now: the lock holds until the name is gone or is the target's.
    if (close(fd_) != 0) ok = false;
    fd_ = -1;
    if (ok) {
      // The rename is made durable too; a file system that cannot sync a directory
      // (EINVAL) still holds the new file.
      const int dirFd = open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (dirFd >= 0) {
        if (fsync(dirFd) != 0 && errno == EIO) ok = false;
        close(dirFd);
      }
    }
    failed_ = !ok;
    if (ok) stamp_ = written;
    return result_ = ok;
  }

 private:
  std::string temp_;
  std::string target_;
  std::string dir_;
  bool checked_;
  plat::TFileStamp expected_;
  plat::TFileStamp stamp_;
  bool result_ = false;
};

}  // namespace

}  // namespace sys

namespace plat {

StreamPtr ReplaceFile(std::u16string_view path, const TFileStamp* expected) {
  std::string target;
  if (sys::IsSpecial(path) || !sys::PathBytes(path, target) || target.empty()) return nullptr;

  // A link is followed, so that the file it points to gets the new content.
  struct stat st;
  if (lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    char resolved[PATH_MAX];
    if (!realpath(target.c_str(), resolved)) return nullptr;
    target = resolved;
  }

  // Refused before anything is written: a target that exists must be a plain file that
  // opens for writing (opening it without O_TRUNC changes nothing), and the file that
  // was read or written last where that is asked.
  const bool exists = stat(target.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) return nullptr;
  if (exists) {
    if (!S_ISREG(st.st_mode)) return nullptr;
    const int probe = sys::OpenNoWait(target, O_WRONLY);
    if (probe < 0) return nullptr;
    close(probe);
  }
  if (expected && !sys::StillAsSeen(target, *expected)) return nullptr;

  const std::string dir = sys::DirOf(target);
  std::string temp;
  bool busy = false;
  const int fd = sys::CreateTemp(dir, sys::BaseOf(target), &temp, &busy);
  if (fd < 0) return nullptr;
  // Before a card is written: the owner and group stay where the system allows it
  // (an ordinary user may not give a file away), then the permission bits, which a
  // change of owner may clear. Until then only this user can read the file.
  if (exists) {
    [[maybe_unused]] const int kept = fchown(fd, st.st_uid, st.st_gid);
  }
  if (fchmod(fd, exists ? (st.st_mode & 07777) : sys::NewFileMode()) != 0) {
    unlink(temp.c_str());
    close(fd);
    return nullptr;
  }
  return std::make_shared<sys::ReplaceStream>(fd, std::move(temp), std::move(target), dir, expected);
}

}  // namespace plat
