// What the stream sources of this folder share (files, built-in files, HTTP): the read
// and write streams, path bytes, file stamps and the HTTP opener.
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

// The prefixes of the names that are no file: built-in files and HTTP addresses.
inline constexpr std::u16string_view kIncbin = u"incbin::";
inline constexpr std::u16string_view kHttp = u"http::";
// True for the names that are no file: "incbin::" and "http::" ones.
bool IsSpecial(std::u16string_view path);

// A read stream over the built-in file registered under name; null when none is.
plat::StreamPtr OpenBuiltin(std::u16string_view name);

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
  void LimitBytes(uint64_t maxBytes) override { byteLimit_ = maxBytes; }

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
  // Fill within the byte limit: -1 once the source would give more than it allows.
  long FillWithin(uint8_t* buffer, std::size_t size);

  static constexpr std::size_t kBufferSize = 64 * 1024;
  std::unique_ptr<uint8_t[]> buffer_;
  const uint8_t* data_ = nullptr;
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
  std::size_t lineLimit_ = 0;  // 0: lines of any length
  uint64_t byteLimit_ = 0;     // 0: any number of bytes
  uint64_t bytesFilled_ = 0;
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
  explicit FdReadStream(int fd, const plat::TFileStamp& stamp = {}) : fd_(fd), stamp_(stamp) {}
  ~FdReadStream() override;
  plat::TFileStamp Stamp() const override { return stamp_; }

 protected:
  long Fill(uint8_t* buffer, std::size_t size) override;
  void CloseSource() override;
  int Fd() const { return fd_; }

 private:
  int fd_;
  plat::TFileStamp stamp_;
};

// Writes through a buffer to an open file, which it closes; the first failed write
// marks the stream and ends writing.
class FileWriteStream : public plat::TStream {
 public:
  explicit FileWriteStream(int fd);
  ~FileWriteStream() override;

  std::u16string ReadLine() override { return {}; }
  std::size_t Read(void*, std::size_t) override { return 0; }
  bool Eof() override { return true; }
  bool Failed() const override { return failed_; }
  bool WriteLine(std::u16string_view text) override;
  bool Close() override;

 protected:
  // Writes out what the buffer holds; false (and the stream failed) when it cannot.
  bool Flush();

  int fd_;
  bool failed_ = false;

 private:
  void Narrow(std::u16string_view text);

  static constexpr std::size_t kBufferSize = 64 * 1024;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
};

// The stamp of an open file, and of the file at a path (a link followed); a missing
// one where it cannot be examined.
plat::TFileStamp StampOf(int fd);
plat::TFileStamp StampOfPath(const std::string& path);

// Opens path without waiting on a FIFO, then makes the descriptor blocking; -1 when
// it cannot be opened.
int OpenNoWait(const std::string& path, int flags, unsigned mode = 0);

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
