// The frame timer's arithmetic, shared by both backends: tick k of a timer falls at
// start + ceil(k * 1000 / hz) milliseconds; a wait hands out every tick already due
// as one, so a late frame is followed by one frame at once and never by a burst.
#pragma once

#include <cstdint>

#include "platform/platform.h"

struct plat::TTimer {
  uint32_t start = 0;  // clock at creation
  int hz = 1;
  uint64_t seen = 0;   // ticks handed out by WaitTimer so far
};

namespace gfx {

inline uint32_t TickTime(const plat::TTimer& t, uint64_t k) {
  const auto hz = static_cast<uint64_t>(t.hz);
  return t.start + static_cast<uint32_t>((k * 1000 + hz - 1) / hz);
}

// Ticks due at now and not yet handed out; marks them handed out.
inline int TakeDueTicks(plat::TTimer& t, uint32_t now) {
  const uint64_t due = static_cast<uint64_t>(now - t.start) * static_cast<uint64_t>(t.hz) / 1000;
  if (due <= t.seen) return 0;
  const uint64_t n = due - t.seen;
  t.seen = due;
  return static_cast<int>(n);
}

}  // namespace gfx
