// The HTTP/1.0 client behind "http::host/path" read streams.
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/sys/streams.h"

namespace sys {

namespace {

bool SendAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// A TCP connection to the first IPv4 address of host, or -1.
int Connect(const std::u16string& host, int port) {
  std::string name;
  if (host.empty() || !PathBytes(host, name)) return -1;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(name.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found) {
    return -1;
  }
  int fd = socket(found->ai_family, found->ai_socktype | SOCK_CLOEXEC, found->ai_protocol);
  if (fd >= 0) {
    int rc;
    do {
      rc = connect(fd, found->ai_addr, found->ai_addrlen);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
      close(fd);
      fd = -1;
    }
  }
  freeaddrinfo(found);
  return fd;
}

}  // namespace

plat::StreamPtr OpenHttp(std::u16string_view hostAndPath, int port) {
  const std::size_t slash = hostAndPath.find(u'/');
  const std::u16string host(hostAndPath.substr(0, slash));
  const std::u16string path =
      slash == std::u16string_view::npos ? u"/" : std::u16string(hostAndPath.substr(slash));

  const int fd = Connect(host, port);
  if (fd < 0) return nullptr;
  const std::string request =
      plat::Narrow8(u"GET " + path + u" HTTP/1.0\r\nHost: " + host + u"\r\n\r\n");
  if (!SendAll(fd, request)) {
    close(fd);
    return nullptr;
  }
  auto stream = std::make_shared<FdReadStream>(fd);
  // The status line and the headers, up to the first empty line; the status is not
  // looked at.
  while (!stream->Eof()) {
    if (stream->ReadLine().empty()) break;
  }
  return stream;
}

}  // namespace sys
