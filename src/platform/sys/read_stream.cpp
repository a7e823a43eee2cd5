// Reading with the 8-bit line rules: the buffered read stream, its file source, and
// ReadFile, which opens a file, a built-in file or an HTTP address.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/sys/streams.h"

namespace sys {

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
  const long n = FillWithin(buffer_.get(), kBufferSize);
  data_ = buffer_.get();
  pos_ = 0;
  len_ = n > 0 ? static_cast<std::size_t>(n) : 0;
  if (n < 0) readFailed_ = true;
  if (n == 0) atEnd_ = true;
  return n > 0;
}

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

}  // namespace sys

namespace plat {

StreamPtr ReadFile(std::u16string_view path) {
  if (path.starts_with(sys::kIncbin)) return sys::OpenBuiltin(path.substr(sys::kIncbin.size()));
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

}  // namespace plat
