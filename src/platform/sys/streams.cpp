// Read and write streams over files and built-in files, and the table of built-in files.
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

// Refuses a path holding a 0 character, because the system calls would read it as ending there:
// u"a\0b" gives false and leaves out untouched; any other text goes through as UTF-8.
bool PathBytes(std::u16string_view path, std::string& out) {
  if (path.find(u'\0') != std::u16string_view::npos) return false;
  out = plat::ToUtf8(path);
  return true;
}

// --- ReadStream ------------------------------------------------------------------

void ReadStream::Lend(const uint8_t* data, std::size_t size) {
  // The lent bytes are the whole window and are not copied; lent_ stops Refill and the direct read
  // in Read, so Eof holds once pos_ reaches size.
  data_ = data;
  pos_ = 0;
  len_ = size;
  lent_ = true;
}

// Returns false without calling Fill once the stream is closed, lent, ended or failed, so each of
// those states lasts. The buffer is made on the first refill only.
bool ReadStream::Refill() {
  if (closed_ || lent_ || atEnd_ || readFailed_) return false;
  if (!buffer_) buffer_ = std::make_unique<uint8_t[]>(kBufferSize);
  const long n = FillWithin(buffer_.get(), kBufferSize);
  data_ = buffer_.get();
  pos_ = 0;
  // An empty or failed fill leaves an empty window (pos_ == len_ == 0), so no bytes from the last
  // fill are read again.
  len_ = n > 0 ? static_cast<std::size_t>(n) : 0;
  if (n < 0) readFailed_ = true;
  if (n == 0) atEnd_ = true;
  return n > 0;
}

// bytesFilled_ counts bytes filled into either buffer. With a limit of 100 and 90 filled, at most
// 11 are asked for: 11 bytes make 101 and give -1, while 10 bytes followed by a fill of 0 end the
// stream cleanly.
long ReadStream::FillWithin(uint8_t* buffer, std::size_t size) {
  if (byteLimit_ == 0) return Fill(buffer, size);
  if (bytesFilled_ > byteLimit_) return -1;
  // One byte more than the limit allows tells a source that goes on from one that ends
  // right at the limit.
  size = static_cast<std::size_t>(std::min<uint64_t>(size, byteLimit_ - bytesFilled_ + 1));
  const long n = Fill(buffer, size);
  if (n > 0) bytesFilled_ += static_cast<uint64_t>(n);
  return bytesFilled_ > byteLimit_ ? -1 : n;
}

// Builds the line across refills. Each byte becomes one char16_t of the same value, and every CR
// is dropped, not only one before the LF. The end of the source without a LF or 0 returns what was
// gathered, an empty line too, so only Eof tells the end.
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
    // Limit 10, 6 bytes already kept, 8 more before the LF: 6 + 8 > 10, so stop moves to begin + 4
    // and the line holds 10 bytes.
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
      // With the window empty and readFailed_ set, every later Refill refuses, so the stream reads
      // as ended.
      pos_ = len_ = 0;
      return line;
    }
    // When no LF or 0 turned up, pos_ becomes len_ and the next turn refills and goes on with the
    // same line.
    pos_ = static_cast<std::size_t>(stop - data_);
    if (stop < end) {
      ++pos_;  // the LF or 0 ends the line and belongs to no text
      return line;
    }
  }
}

// Read streams take no writing; the flag makes Failed() true.
bool ReadStream::WriteLine(std::u16string_view) {
  writeFailed_ = true;
  return false;
}

// Bytes in the window are copied first. When it is empty and at least kBufferSize bytes are still
// wanted, FillWithin writes into the caller's memory, skipping the copy. A short count means end
// or failure, which Eof and Failed tell apart.
std::size_t ReadStream::Read(void* buffer, std::size_t size) {
  auto* out = static_cast<uint8_t*>(buffer);
  std::size_t done = 0;
  while (done < size) {
    if (pos_ == len_) {
      // Large requests go straight into the caller's buffer.
      if (!lent_ && !closed_ && !atEnd_ && !readFailed_ && size - done >= kBufferSize) {
        const long n = FillWithin(out + done, size - done);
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

// Can read: with the window empty it calls Refill, which may wait on the source and set the end or
// failure flags.
bool ReadStream::Eof() { return pos_ == len_ && !Refill(); }

// A second call does nothing. Buffered bytes not yet read are dropped, and closed_ keeps Refill
// from reading again.
bool ReadStream::Close() {
  if (closed_) return true;
  closed_ = true;
  pos_ = len_ = 0;
  CloseSource();
  return true;
}

FdReadStream::~FdReadStream() { Close(); }

// Reads cut short by a signal are retried; read gives 0 at the end of the file.
long FdReadStream::Fill(uint8_t* buffer, std::size_t size) {
  for (;;) {
    const ssize_t n = read(fd_, buffer, size);
    if (n >= 0) return static_cast<long>(n);
    if (errno != EINTR) return -1;
  }
}

// Setting fd_ to -1 makes a second call close nothing.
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
  // Lend sets lent_, so Refill never reaches this; it answers end of source.
  long Fill(uint8_t*, std::size_t) override { return 0; }
};

}  // namespace

// --- Writing ---------------------------------------------------------------------

FileWriteStream::FileWriteStream(int fd) : fd_(fd), buffer_(std::make_unique<char[]>(kBufferSize)) {}

FileWriteStream::~FileWriteStream() { FileWriteStream::Close(); }

// Lines end in CRLF. When the text and its CRLF do not fit in the room left, the buffer is flushed
// first. A text longer than the whole buffer goes out in buffer-sized pieces, one flush each.
bool FileWriteStream::WriteLine(std::u16string_view text) {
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
  // The CRLF takes two bytes; when the text left less room than that, the buffer is written out
  // first.
  if (kBufferSize - used_ < 2 && !Flush()) return false;
  buffer_[used_++] = '\r';
  buffer_[used_++] = '\n';
  return true;
}

// Flush records a failure in failed_, so the result reports every failed write, not only this one.
// Later calls return the same answer.
bool FileWriteStream::Close() {
  if (fd_ < 0) return !failed_;
  Flush();
  if (close(fd_) != 0) failed_ = true;
  fd_ = -1;
  return !failed_;
}

// Loops over partial writes and retries those a signal interrupted. A write of 0 bytes counts as a
// failure, so the loop cannot spin forever. The buffer is emptied on either outcome.
bool FileWriteStream::Flush() {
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

// The low 8 bits of each character, at the end of the buffer.
void FileWriteStream::Narrow(std::u16string_view text) {
  char* out = buffer_.get() + used_;
  for (std::size_t k = 0; k < text.size(); ++k) out[k] = static_cast<char>(text[k] & 0xFF);
}

namespace {

plat::TFileStamp StampOfStat(const struct stat& st) {
  plat::TFileStamp stamp;
  stamp.exists = true;
  stamp.device = static_cast<uint64_t>(st.st_dev);
  stamp.inode = static_cast<uint64_t>(st.st_ino);
  stamp.size = static_cast<int64_t>(st.st_size);
  // 5 s and 250 ns give 5000000250.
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

// O_NONBLOCK only for the open, so that opening a FIFO with no writer does not wait; it is then
// cleared so that reads wait for data. O_CLOEXEC keeps started programs from inheriting the
// descriptor.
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

namespace {

// --- Built-in files --------------------------------------------------------------

struct Builtin {
  const uint8_t* data;
  std::size_t size;
};

std::mutex& BuiltinLock() {
  static std::mutex lock;
  return lock;
}

// std::less<> lets find take a u16string_view without building a u16string.
std::map<std::u16string, Builtin, std::less<>>& Builtins() {
  static std::map<std::u16string, Builtin, std::less<>> table;
  return table;
}

constexpr std::u16string_view kIncbin = u"incbin::";
constexpr std::u16string_view kHttp = u"http::";

}  // namespace

bool IsSpecial(std::u16string_view path) {
  return path.starts_with(kIncbin) || path.starts_with(kHttp);
}

}  // namespace sys

namespace plat {

// try_emplace keeps the first bytes registered under a name; later ones with the same name are
// ignored. The bytes are not copied, so they must stay valid while they are registered.
void RegisterBuiltin(std::u16string_view name, const uint8_t* data, std::size_t size) {
  std::lock_guard<std::mutex> hold(sys::BuiltinLock());
  sys::Builtins().try_emplace(std::u16string(name), sys::Builtin{data, size});
}

// The lock is held only for the lookup; the stream reads the registered bytes directly.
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
  return std::make_shared<sys::FdReadStream>(fd, sys::StampOf(fd));
}

StreamPtr WriteFile(std::u16string_view path) {
  std::string bytes;
  if (sys::IsSpecial(path) || !sys::PathBytes(path, bytes)) return nullptr;
  // An existing file is cut to nothing and rewritten in place; a new one gets 0666 less the file
  // mode mask.
  const int fd = sys::OpenNoWait(bytes, O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) return nullptr;
  return std::make_shared<sys::FileWriteStream>(fd);
}

}  // namespace plat
