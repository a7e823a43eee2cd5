// The HTTP/1.0 client behind "http::host/path" read streams. Whatever the server
// sends, the client holds at most one buffer and one line of it, and the whole
// exchange, from the connection to the last byte read, keeps to one time limit.
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>

#include "platform/sys/streams.h"

namespace sys {

namespace {

using Clock = std::chrono::steady_clock;

// Longest status or header line taken; a longer one is no answer.
constexpr std::size_t kHeaderLineBytes = 4096;

// Waits until fd is ready for events or the deadline has passed; false on the latter
// and on errors.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd, events, 0};
    const int rc = poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 60000)));
    if (rc > 0) return true;
    if (rc < 0 && errno != EINTR) return false;
  }
}

// A socket read stream whose every read waits no longer than the exchange's deadline;
// a read past it fails, and the stream is then at its end.
class HttpReadStream final : public FdReadStream {
 public:
  HttpReadStream(int fd, Clock::time_point deadline) : FdReadStream(fd), deadline_(deadline) {
    LimitLines(kHeaderLineBytes);
  }

 protected:
  long Fill(uint8_t* buffer, std::size_t size) override {
    for (;;) {
      if (!WaitFor(Fd(), POLLIN, deadline_)) return -1;
      const long n = FdReadStream::Fill(buffer, size);
      // The socket does not block: a wake-up without data waits again.
      if (n >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return n;
    }
  }

 private:
  Clock::time_point deadline_;
};

bool SendAll(int fd, const std::string& bytes, Clock::time_point deadline) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    if (!WaitFor(fd, POLLOUT, deadline)) return false;
    const ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// A TCP connection to the first IPv4 address of host, or -1. The socket is left
// non-blocking: every wait on it goes through WaitFor.
int Connect(const std::u16string& host, int port, Clock::time_point deadline) {
  std::string name;
  if (host.empty() || !PathBytes(host, name)) return -1;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(name.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found) {
    return -1;
  }
  int fd = socket(found->ai_family, found->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK,
                  found->ai_protocol);
  if (fd >= 0) {
    int rc = connect(fd, found->ai_addr, found->ai_addrlen);
    if (rc != 0 && (errno == EINPROGRESS || errno == EINTR) && WaitFor(fd, POLLOUT, deadline)) {
      int error = 0;
      socklen_t len = sizeof error;
      rc = getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) == 0 && error == 0 ? 0 : -1;
    }
    if (rc != 0) {
      close(fd);
      fd = -1;
    }
  }
  freeaddrinfo(found);
  return fd;
}

// "HTTP/1.0 200 OK" and every other 2xx status line.
bool SuccessStatus(const std::u16string& line) {
  if (!line.starts_with(u"HTTP/")) return false;
  const std::size_t blank = line.find(u' ');
  if (blank == std::u16string::npos || line.size() < blank + 4) return false;
  const char16_t* code = line.data() + blank + 1;
  const bool digits = code[1] >= u'0' && code[1] <= u'9' && code[2] >= u'0' && code[2] <= u'9';
  return code[0] == u'2' && digits && (line.size() == blank + 4 || code[3] == u' ');
}

}  // namespace

plat::StreamPtr OpenHttp(std::u16string_view hostAndPath, int port, int timeLimitMs) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeLimitMs);
  const std::size_t slash = hostAndPath.find(u'/');
  const std::u16string host(hostAndPath.substr(0, slash));
  const std::u16string path =
      slash == std::u16string_view::npos ? u"/" : std::u16string(hostAndPath.substr(slash));

  const int fd = Connect(host, port, deadline);
  if (fd < 0) return nullptr;
  const std::string request =
      plat::Narrow8(u"GET " + path + u" HTTP/1.0\r\nHost: " + host + u"\r\n\r\n");
  if (!SendAll(fd, request, deadline)) {
    close(fd);
    return nullptr;
  }
  auto stream = std::make_shared<HttpReadStream>(fd, deadline);
  // A connection closed before a byte came leaves an empty body; a status line must
  // name success, and the headers must end, within their bounds, before the deadline.
  if (stream->Eof()) return stream->Failed() ? nullptr : stream;
  if (!SuccessStatus(stream->ReadLine())) return nullptr;
  while (!stream->Eof()) {
    if (stream->ReadLine().empty()) break;
  }
  if (stream->Failed()) return nullptr;
  return stream;
}

}  // namespace sys
