// A one-connection HTTP server on 127.0.0.1 for tests of the HTTP client: it reads the
// request's head, sends the given answer bytes and closes; with holdOpen it sends the
// answer and then waits for the client to close first. Every wait is bounded, so a
// fault fails the test instead of hanging it.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

#include <gtest/gtest.h>

inline constexpr int kLoopbackWaitMs = 10000;

// A socket listening on 127.0.0.1 at a free port, which goes to port.
inline int OpenLoopbackListener(int& port) {
  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  EXPECT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  EXPECT_EQ(listen(listener, 1), 0);
  socklen_t len = sizeof addr;
  getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
  port = ntohs(addr.sin_port);
  return listener;
}

class LoopbackServer {
 public:
  explicit LoopbackServer(std::string answer, bool holdOpen = false)
      : answer_(std::move(answer)), holdOpen_(holdOpen) {
    listener_ = OpenLoopbackListener(port_);
    thread_ = std::thread([this] { Serve(); });
  }
  ~LoopbackServer() {
    Join();
    close(listener_);
  }
  int Port() const { return port_; }
  const std::string& Request() {
    Join();
    return request_;
  }
  bool ClientClosedFirst() {
    Join();
    return clientClosed_;
  }

 private:
  static bool Readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, kLoopbackWaitMs) == 1;
  }
  void Join() {
    if (thread_.joinable()) thread_.join();
  }
  void Serve() {
    if (!Readable(listener_)) return;
    const int fd = accept(listener_, nullptr, nullptr);
    if (fd < 0) return;
    char buffer[1024];
    while (request_.find("\r\n\r\n") == std::string::npos && request_.size() < 4096 &&
           Readable(fd)) {
      const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      request_.append(buffer, static_cast<std::size_t>(n));
    }
    send(fd, answer_.data(), answer_.size(), MSG_NOSIGNAL);
    if (holdOpen_ && Readable(fd)) clientClosed_ = recv(fd, buffer, sizeof buffer, 0) == 0;
    close(fd);
  }

  std::string answer_;
  bool holdOpen_;
  std::string request_;
  bool clientClosed_ = false;
  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
};
