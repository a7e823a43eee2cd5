// The table of built-in files, readable as "incbin::" + name straight from their bytes.
#include <map>
#include <mutex>

#include "platform/sys/streams.h"

namespace sys {

namespace {

// Fill reports 0 bytes, so the stream holds only the block lent at construction.
class BuiltinReadStream final : public ReadStream {
 public:
  BuiltinReadStream(const uint8_t* data, std::size_t size) { Lend(data, size); }

 protected:
  long Fill(uint8_t*, std::size_t) override { return 0; }
};

struct Builtin {
  const uint8_t* data;
  std::size_t size;
};

// Built on first use, so the lock and table exist whatever the order of static initialization.
std::mutex& BuiltinLock() {
  static std::mutex lock;
  return lock;
}

// std::less<> lets find take a u16string_view without building a u16string.
std::map<std::u16string, Builtin, std::less<>>& Builtins() {
  static std::map<std::u16string, Builtin, std::less<>> table;
  return table;
}

}  // namespace

plat::StreamPtr OpenBuiltin(std::u16string_view name) {
  std::lock_guard<std::mutex> hold(BuiltinLock());
  const auto& table = Builtins();
  const auto found = table.find(name);
  // An unknown name gives nullptr.
  if (found == table.end()) return nullptr;
  return std::make_shared<BuiltinReadStream>(found->second.data, found->second.size);
}

}  // namespace sys

namespace plat {

void RegisterBuiltin(std::u16string_view name, const uint8_t* data, std::size_t size) {
  std::lock_guard<std::mutex> hold(sys::BuiltinLock());
  // try_emplace keeps the first registration of a name; a later one with the same name is ignored.
  sys::Builtins().try_emplace(std::u16string(name), sys::Builtin{data, size});
}

}  // namespace plat
