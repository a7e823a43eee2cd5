// Read and write streams: files, built-in files, the safe replacement of a file.
#include "platform/sys/streams.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

namespace sys {

bool PathBytes(std::u16string_view path, std::string& out) {
  if (path.find(u'\0') != std::u16string_view::npos) return false;
  out = plat::ToUtf8(path);
  return true;
}

// --- ReadStream ------------------------------------------------------------------

void ReadStream::Lend(const uint8_t* data, std::size_t size) {
  data_ = data;
  pos_ = 0;
  len_ = size;
  lent_ = true;
}

bool ReadStream::Refill() {
  if (closed_ || lent_ || atEnd_ || readFailed_) return false;
  if (!buffer_) buffer_ = std::make_unique<uint8_t[]>(kBufferSize);
  const long n = Fill(buffer_.get(), kBufferSize);
  data_ = buffer_.get();
  pos_ = 0;
  len_ = n > 0 ? static_cast<std::size_t>(n) : 0;
  if (n < 0) readFailed_ = true;
  if (n == 0) atEnd_ = true;
  return n > 0;
}

std::u16string ReadStream::ReadLine() {
  std::u16string line;
  std::size_t lineBytes = 0;
  for (;;) {
    if (pos_ == len_ && !Refill()) return line;
    const uint8_t* begin = data_ + pos_;
    const uint8_t* end = data_ + len_;
    const uint8_t* stop = begin;
    while (stop < end && *stop != '\n' && *stop != 0) ++stop;
    // A line past the limit is cut there and ends the stream as a failed read.
    const bool cut =
        lineLimit_ > 0 && lineBytes + static_cast<std::size_t>(stop - begin) > lineLimit_;
    if (cut) stop = begin + (lineLimit_ - lineBytes);
    lineBytes += static_cast<std::size_t>(stop - begin);
    std::size_t n = line.size();
    line.resize(n + static_cast<std::size_t>(stop - begin));
    for (const uint8_t* p = begin; p < stop; ++p) {
      if (*p != '\r') line[n++] = *p;
    }
    line.resize(n);
    if (cut) {
      readFailed_ = true;
      pos_ = len_ = 0;
      return line;
    }
    pos_ = static_cast<std::size_t>(stop - data_);
    if (stop < end) {
      ++pos_;  // the LF or 0 ends the line and belongs to no text
      return line;
    }
  }
}

bool ReadStream::WriteLine(std::u16string_view) {
  writeFailed_ = true;
  return false;
}

std::size_t ReadStream::Read(void* buffer, std::size_t size) {
  auto* out = static_cast<uint8_t*>(buffer);
  std::size_t done = 0;
  while (done < size) {
    if (pos_ == len_) {
      // Large requests go straight into the caller's buffer.
      if (!lent_ && !closed_ && !atEnd_ && !readFailed_ && size - done >= kBufferSize) {
        const long n = Fill(out + done, size - done);
        if (n < 0) readFailed_ = true;
        if (n == 0) atEnd_ = true;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
        continue;
      }
      if (!Refill()) break;
    }
    const std::size_t take = std::min(size - done, len_ - pos_);
    std::memcpy(out + done, data_ + pos_, take);
    pos_ += take;
    done += take;
  }
  return done;
}

bool ReadStream::Eof() { return pos_ == len_ && !Refill(); }

bool ReadStream::Close() {
  if (closed_) return true;
  closed_ = true;
  pos_ = len_ = 0;
  CloseSource();
  return true;
}

FdReadStream::~FdReadStream() { Close(); }

long FdReadStream::Fill(uint8_t* buffer, std::size_t size) {
  for (;;) {
    const ssize_t n = read(fd_, buffer, size);
    if (n >= 0) return static_cast<long>(n);
    if (errno != EINTR) return -1;
  }
}

void FdReadStream::CloseSource() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

namespace {

// --- Sources ---------------------------------------------------------------------

class BuiltinReadStream final : public ReadStream {
 public:
  BuiltinReadStream(const uint8_t* data, std::size_t size) { Lend(data, size); }

 protected:
  long Fill(uint8_t*, std::size_t) override { return 0; }
};

// Writes through a buffer; the first failed write marks the stream and ends writing.
class FileWriteStream : public plat::TStream {
 public:
  explicit FileWriteStream(int fd) : fd_(fd), buffer_(std::make_unique<char[]>(kBufferSize)) {}
  ~FileWriteStream() override { FileWriteStream::Close(); }

  std::u16string ReadLine() override { return {}; }
  std::size_t Read(void*, std::size_t) override { return 0; }
  bool Eof() override { return true; }
  bool Failed() const override { return failed_; }

  bool WriteLine(std::u16string_view text) override {
    if (fd_ < 0 || failed_) return false;
    if (text.size() + 2 > kBufferSize - used_ && !Flush()) return false;
    std::size_t i = 0;
    while (text.size() - i > kBufferSize - used_) {  // a line longer than the buffer
      Narrow(text.substr(i, kBufferSize - used_));
      i += kBufferSize - used_;
      used_ = kBufferSize;
      if (!Flush()) return false;
    }
    Narrow(text.substr(i));
    used_ += text.size() - i;
    if (kBufferSize - used_ < 2 && !Flush()) return false;
    buffer_[used_++] = '\r';
    buffer_[used_++] = '\n';
    return true;
  }

  bool Close() override {
    if (fd_ < 0) return !failed_;
    Flush();
    if (close(fd_) != 0) failed_ = true;
    fd_ = -1;
    return !failed_;
  }

 protected:
  bool Flush() {
    std::size_t done = 0;
    while (done < used_) {
      const ssize_t n = write(fd_, buffer_.get() + done, used_ - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        failed_ = true;
        used_ = 0;
        return false;
      }
      done += static_cast<std::size_t>(n);
    }
    used_ = 0;
    return true;
  }

  static constexpr std::size_t kBufferSize = 64 * 1024;
  int fd_;
  bool failed_ = false;

 private:
  // The low 8 bits of each character, at the end of the buffer.
  void Narrow(std::u16string_view text) {
    char* out = buffer_.get() + used_;
    for (std::size_t k = 0; k < text.size(); ++k) out[k] = static_cast<char>(text[k] & 0xFF);
  }

  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
};

// Writes a temporary file beside the target; Close() puts it in the target's place only
// when all of it is on disk. A stream dropped without Close() leaves the target alone.
// The temporary file stays locked while it is written (see CreateTemp).
class ReplaceStream final : public FileWriteStream {
 public:
  ReplaceStream(int fd, std::string temp, std::string target, std::string dir)
      : FileWriteStream(fd), temp_(std::move(temp)), target_(std::move(target)),
        dir_(std::move(dir)) {}
  ~ReplaceStream() override {
    if (fd_ >= 0) {
      unlink(temp_.c_str());
      close(fd_);
      fd_ = -1;
    }
  }

  bool Close() override {
    if (fd_ < 0) return result_;
    bool ok = Flush() && !failed_;
    ok = ok && fsync(fd_) == 0;
    ok = ok && rename(temp_.c_str(), target_.c_str()) == 0;
    if (!ok) unlink(temp_.c_str());
    // Closed only now: the lock holds until the name is gone or is the target's.
    if (close(fd_) != 0) ok = false;
    fd_ = -1;
    if (!ok) {
      failed_ = true;
      return result_ = false;
    }
    // The rename is made durable too; a file system that cannot sync a directory
    // (EINVAL) still holds the new file.
    const int dirFd = open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
      if (fsync(dirFd) != 0 && errno == EIO) ok = false;
      close(dirFd);
    }
    failed_ = !ok;
    return result_ = ok;
  }

 private:
  std::string temp_;
  std::string target_;
  std::string dir_;
  bool result_ = false;
};

bool WriteAllAt(int fd, const std::string& bytes, off_t at) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = pwrite(fd, bytes.data() + done, bytes.size() - done,
                             at + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Writes over the target itself, where no temporary file can be made beside it. Every
// write is checked; when one fails, or the stream is dropped without Close(), the old
// content, kept in memory, is written back (a file made by this stream is removed).
class InPlaceStream final : public FileWriteStream {
 public:
  InPlaceStream(int fd, std::string old, bool created, std::string target)
      : FileWriteStream(fd), old_(std::move(old)), created_(created),
        target_(std::move(target)) {}
  ~InPlaceStream() override {
    if (fd_ >= 0) {
      Restore();
      close(fd_);
      fd_ = -1;
    }
  }

  bool Close() override {
    if (fd_ < 0) return result_;
    bool ok = Flush() && !failed_;
    const off_t end = lseek(fd_, 0, SEEK_CUR);
    ok = ok && end >= 0 && ftruncate(fd_, end) == 0 && fsync(fd_) == 0;
    if (!ok) Restore();
    if (close(fd_) != 0) ok = false;
    fd_ = -1;
    failed_ = !ok;
    return result_ = ok;
  }

 private:
  void Restore() {
    if (created_) {
      unlink(target_.c_str());
      return;
    }
    if (WriteAllAt(fd_, old_, 0) && ftruncate(fd_, static_cast<off_t>(old_.size())) == 0) {
      fsync(fd_);
    }
  }

  std::string old_;
  bool created_;
  std::string target_;
  bool result_ = false;
};

// --- Built-in files --------------------------------------------------------------

struct Builtin {
  const uint8_t* data;
  std::size_t size;
};

std::mutex& BuiltinLock() {
  static std::mutex lock;
  return lock;
}

std::map<std::u16string, Builtin, std::less<>>& Builtins() {
  static std::map<std::u16string, Builtin, std::less<>> table;
  return table;
}

constexpr std::u16string_view kIncbin = u"incbin::";
constexpr std::u16string_view kHttp = u"http::";

bool IsSpecial(std::u16string_view path) {
  return path.starts_with(kIncbin) || path.starts_with(kHttp);
}

// Opens fd without waiting on a FIFO, then makes it blocking.
int OpenNoWait(const std::string& path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, mode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  const int fl = fcntl(fd, F_GETFL);
  if (fl >= 0) fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
  return fd;
}

std::string DirOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The one temporary file of a target: hidden, ending in ".tmp", so never a box name.
// One name per target means that saves cut short leave one such file at most.
std::string TempName(const std::string& dir, const std::string& target) {
  const std::size_t slash = target.rfind('/');
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  return dir + "/." + base + ".tmp";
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

// Creates the temporary file, locked for as long as it is written, so that a second
// program saving the same box does not take it for one left by a crash. -1 when it
// cannot be made; *busy then tells that another save holds it.
int CreateTemp(const std::string& temp, bool* busy) {
  *busy = false;
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      if (flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
      *busy = true;  // another save is taking it over this very moment
      close(fd);
      return -1;
    }
    if (errno != EEXIST || !RemoveStale(temp, busy)) return -1;
  }
  return -1;
}

// The in-place writer for target, which the caller has found writable. An existing
// file's content is read first, to be put back if the save fails.
plat::StreamPtr OpenInPlace(const std::string& target, bool exists) {
  if (!exists) {
    const int fd = OpenNoWait(target, O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0) return nullptr;
    return std::make_shared<InPlaceStream>(fd, std::string(), true, target);
  }
  const int fd = OpenNoWait(target, O_RDWR);
  if (fd < 0) return nullptr;
  struct stat st;
  std::string old;
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (ok) {
    old.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (ok && done < old.size()) {
      const ssize_t n = pread(fd, old.data() + done, old.size() - done, static_cast<off_t>(done));
      if (n < 0 && errno == EINTR) continue;
      ok = n > 0;
      if (ok) done += static_cast<std::size_t>(n);
    }
  }
  if (!ok) {
    close(fd);
    return nullptr;
  }
  return std::make_shared<InPlaceStream>(fd, std::move(old), false, target);
}

}  // namespace

}  // namespace sys

namespace plat {

void RegisterBuiltin(std::u16string_view name, const uint8_t* data, std::size_t size) {
  std::lock_guard<std::mutex> hold(sys::BuiltinLock());
  sys::Builtins().try_emplace(std::u16string(name), sys::Builtin{data, size});
}

StreamPtr ReadFile(std::u16string_view path) {
  if (path.starts_with(sys::kIncbin)) {
    std::lock_guard<std::mutex> hold(sys::BuiltinLock());
    const auto& table = sys::Builtins();
    const auto found = table.find(path.substr(sys::kIncbin.size()));
    if (found == table.end()) return nullptr;
    return std::make_shared<sys::BuiltinReadStream>(found->second.data, found->second.size);
  }
  if (path.starts_with(sys::kHttp)) return sys::OpenHttp(path.substr(sys::kHttp.size()), 80);

  std::string bytes;
  if (!sys::PathBytes(path, bytes)) return nullptr;
  const int fd = sys::OpenNoWait(bytes, O_RDONLY);
  if (fd < 0) return nullptr;
  // Only plain files: a directory, a FIFO or a device would never end or never begin.
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return nullptr;
  }
  posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  return std::make_shared<sys::FdReadStream>(fd);
}

StreamPtr WriteFile(std::u16string_view path) {
  std::string bytes;
  if (sys::IsSpecial(path) || !sys::PathBytes(path, bytes)) return nullptr;
  const int fd = sys::OpenNoWait(bytes, O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) return nullptr;
  return std::make_shared<sys::FileWriteStream>(fd);
}

StreamPtr ReplaceFile(std::u16string_view path) {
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
  // opens for writing (opening it without O_TRUNC changes nothing).
  const bool exists = stat(target.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) return nullptr;
  if (exists) {
    if (!S_ISREG(st.st_mode)) return nullptr;
    const int probe = sys::OpenNoWait(target, O_WRONLY);
    if (probe < 0) return nullptr;
    close(probe);
  }

  const std::string dir = sys::DirOf(target);
  std::string temp = sys::TempName(dir, target);
  bool busy = false;
  const int fd = sys::CreateTemp(temp, &busy);
  if (fd < 0) {
    // A folder that cannot be written, or a name too long for the temporary name: the
    // file is written in place. Not while another save of it is running.
    if (busy) return nullptr;
    return sys::OpenInPlace(target, exists);
  }
  if (exists) {
    // The owner and group stay where the system allows it; where not (an ordinary user
    // may not give a file away) the saver owns the new file. Then the permission bits,
    // which a change of owner may clear.
    [[maybe_unused]] const int kept = fchown(fd, st.st_uid, st.st_gid);
    if (fchmod(fd, st.st_mode & 07777) != 0) {
      unlink(temp.c_str());
      close(fd);
      return nullptr;
    }
  }
  return std::make_shared<sys::ReplaceStream>(fd, std::move(temp), std::move(target), dir);
}

}  // namespace plat
