// What the stream sources of this folder share (files, built-in files, HTTP).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace sys {

// A path text as bytes for the system calls; false when it holds a 0 character, which
// no path can carry.
bool PathBytes(std::u16string_view path, std::string& out);

// A read stream over a source of bytes with the 8-bit line rules. Sources either fill
// the stream's own buffer (files, sockets) or lend it their bytes at once (built-ins).
class ReadStream : public plat::TStream {
 public:
  ~ReadStream() override = default;
  std::u16string ReadLine() override;
  bool WriteLine(std::u16string_view text) override;
  std::size_t Read(void* buffer, std::size_t size) override;
  bool Eof() override;
  bool Failed() const override { return readFailed_ || writeFailed_; }
  bool Close() override;

 protected:
  ReadStream() = default;
  // Bytes that are all there is: no Fill is ever called.
  void Lend(const uint8_t* data, std::size_t size);
  // From now on a line of more than maxBytes bytes (its CRs counted, its LF not) is a
  // read failure: ReadLine gives its first maxBytes and the stream is at its end.
  void LimitLines(std::size_t maxBytes) { lineLimit_ = maxBytes; }
  // Up to size bytes from the source; 0 at its end, -1 on a read error.
  virtual long Fill(uint8_t* buffer, std::size_t size) = 0;
  virtual void CloseSource() {}

 private:
  bool Refill();

  static constexpr std::size_t kBufferSize = 64 * 1024;
  std::unique_ptr<uint8_t[]> buffer_;
  const uint8_t* data_ = nullptr;
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
  std::size_t lineLimit_ = 0;  // 0: lines of any length
  bool lent_ = false;
  bool atEnd_ = false;
  bool readFailed_ = false;
  bool writeFailed_ = false;
  bool closed_ = false;
};

// A read stream over an open file or connected socket, which it closes. Reading waits
// for data; the end comes when the source has no byte left (a socket: once closed).
class FdReadStream : public ReadStream {
 public:
  explicit FdReadStream(int fd) : fd_(fd) {}
  ~FdReadStream() override;

 protected:
  long Fill(uint8_t* buffer, std::size_t size) override;
  void CloseSource() override;
  int Fd() const { return fd_; }

 private:
  int fd_;
};

// "host/path" (the text after "http::") fetched with HTTP/1.0 from the given port,
// positioned at the body; null when the host does not resolve or cannot be reached,
// when the answer's status is not a success (2xx), when a status or header line is
// longer than 4 KiB, or when the headers have not ended by the time limit. The limit
// holds for the whole exchange: connecting, sending and every read of the body (a
// read past it fails). Body lines longer than 4 KiB fail as well. The name lookup is
// the system's and keeps its own limits.
inline constexpr int kHttpTimeLimitMs = 30000;
plat::StreamPtr OpenHttp(std::u16string_view hostAndPath, int port, int timeLimitMs = kHttpTimeLimitMs);

}  // namespace sys
