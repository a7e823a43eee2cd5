// Read errors on demand: while a ReadFault lives, reads of the given file deliver its
// first `bytes` bytes and then fail with EIO, as a failing disk would. The store tests
// link with --wrap=read, so the program's reads pass through here.
#pragma once

#include <sys/types.h>

#include <string>

class ReadFault {
 public:
  ReadFault(const std::string& path, off_t bytes);
  ~ReadFault();
  ReadFault(const ReadFault&) = delete;
  ReadFault& operator=(const ReadFault&) = delete;
  bool Armed() const { return armed_; }

 private:
  bool armed_ = false;
};
