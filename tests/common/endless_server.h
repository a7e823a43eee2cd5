// A one-connection HTTP server on 127.0.0.1 that never stops sending: after the
// request's head it sends a prefix and then the same filler byte over and over, until
// the client closes the connection. Its own bounds (bytes and time) are far beyond
// what a bounded client reads, so ClientClosedFirst tells whether the client gave up.
#pragma once

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/common/loopback_server.h"

class EndlessServer {
 public:
  static constexpr std::size_t kMaxBytes = std::size_t{1} << 30;
  static constexpr int kMaxSeconds = 20;

  EndlessServer(std::string prefix, char filler) : prefix_(std::move(prefix)), filler_(filler) {
    listener_ = OpenLoopbackListener(port_);
    thread_ = std::thread([this] { Serve(); });
  }
  ~EndlessServer() {
    Join();
    close(listener_);
  }
  int Port() const { return port_; }
  // True when the client closed the connection before the server's own bounds ran out.
  bool ClientClosedFirst() {
    Join();
    return clientClosed_;
  }
  std::size_t BytesSent() {
    Join();
    return sent_;
  }

 private:
  void Join() {
    if (thread_.joinable()) thread_.join();
  }
  void Serve() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(kMaxSeconds);
    pollfd p{listener_, POLLIN, 0};
    if (poll(&p, 1, kMaxSeconds * 1000) != 1) return;
    const int fd = accept(listener_, nullptr, nullptr);
    if (fd < 0) return;
    std::string request;
    char buffer[1024];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 4096) {
      pollfd r{fd, POLLIN, 0};
      if (poll(&r, 1, kMaxSeconds * 1000) != 1) break;
      const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      request.append(buffer, static_cast<std::size_t>(n));
    }
    const std::vector<char> chunk(64 * 1024, filler_);
    std::string pending = prefix_;
    while (sent_ < kMaxBytes && std::chrono::steady_clock::now() < end) {
      if (pending.empty()) pending.assign(chunk.begin(), chunk.end());
      pollfd w{fd, POLLOUT, 0};
      if (poll(&w, 1, 1000) != 1) continue;
      const ssize_t n = send(fd, pending.data(), pending.size(), MSG_NOSIGNAL);
      if (n <= 0) {
        clientClosed_ = true;
        break;
      }
      sent_ += static_cast<std::size_t>(n);
      pending.erase(0, static_cast<std::size_t>(n));
    }
    close(fd);
  }

  std::string prefix_;
  char filler_;
  std::size_t sent_ = 0;
  bool clientClosed_ = false;
  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
};
