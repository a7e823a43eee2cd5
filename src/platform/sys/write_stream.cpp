// Writing 8-bit lines through a buffer to a file, and WriteFile.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/sys/streams.h"

namespace sys {

FileWriteStream::FileWriteStream(int fd) : fd_(fd), buffer_(std::make_unique<char[]>(kBufferSize)) {}

FileWriteStream::~FileWriteStream() { FileWriteStream::Close(); }

bool FileWriteStream::WriteLine(std::u16string_view text) {
  if (fd_ < 0 || failed_) return false;
  // A line that, with its CR LF, fits in what is left is written whole; otherwise the buffer is
  // flushed first, so a line shorter than the buffer is never split across writes.
  if (text.size() + 2 > kBufferSize - used_ && !Flush()) return false;
  std::size_t i = 0;
  // After that flush used_ is 0, so this loop runs only for a line longer than the whole buffer:
  // each pass fills the buffer to its end and writes it.
  while (text.size() - i > kBufferSize - used_) {  // a line longer than the buffer
    Narrow(text.substr(i, kBufferSize - used_));
    i += kBufferSize - used_;
    used_ = kBufferSize;
    if (!Flush()) return false;
  }
  Narrow(text.substr(i));
  used_ += text.size() - i;
  // The CR LF may go out in the next buffer when the text filled this one.
  if (kBufferSize - used_ < 2 && !Flush()) return false;
  buffer_[used_++] = '\r';
  buffer_[used_++] = '\n';
  return true;
}

bool FileWriteStream::Close() {
  // A second Close, such as the destructor's after an explicit one, only repeats the earlier
  // result.
  if (fd_ < 0) return !failed_;
  Flush();
  if (close(fd_) != 0) failed_ = true;
  fd_ = -1;
  return !failed_;
}

bool FileWriteStream::Flush() {
  std::size_t done = 0;
  while (done < used_) {
    const ssize_t n = write(fd_, buffer_.get() + done, used_ - done);
    if (n < 0 && errno == EINTR) continue;
    // Any error other than EINTR, or a write of nothing, drops the buffered bytes and fails every
    // later WriteLine.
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

}  // namespace sys

namespace plat {

StreamPtr WriteFile(std::u16string_view path) {
  std::string bytes;
  if (sys::IsSpecial(path) || !sys::PathBytes(path, bytes)) return nullptr;
  const int fd = sys::OpenNoWait(bytes, O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) return nullptr;
  return std::make_shared<sys::FileWriteStream>(fd);
}

}  // namespace plat
