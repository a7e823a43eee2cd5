// The reference every frame benchmark is measured against: a plain copy of one
// 800 x 600 frame, timed in the same loop, iteration by iteration, as the frame.
// Counters: copy_us, frame_us and ratio = frame / copy. The frame is finished as the
// desktop's Flip finishes it (the headless one does not), so work left waiting is counted.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gfx/gfx.h"

namespace bench {

template <class F>
void AgainstCopy(benchmark::State& state, F&& frame) {
  constexpr int kWidth = 800;
  constexpr int kHeight = 600;
  std::vector<uint32_t> from(kWidth * kHeight, 0xFF406080u);
  std::vector<uint32_t> to(kWidth * kHeight);
  using Clock = std::chrono::steady_clock;
  double copySeconds = 0.0;
  double frameSeconds = 0.0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    std::memcpy(to.data(), from.data(), to.size() * sizeof(uint32_t));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
    const auto t1 = Clock::now();
    frame();
    benchmark::DoNotOptimize(gfx::TheFrame().pixels.data());
    benchmark::ClobberMemory();
    const auto t2 = Clock::now();
    const double seconds = std::chrono::duration<double>(t2 - t1).count();
    copySeconds += std::chrono::duration<double>(t1 - t0).count();
    frameSeconds += seconds;
    state.SetIterationTime(seconds);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["copy_us"] = copySeconds / n * 1e6;
  state.counters["frame_us"] = frameSeconds / n * 1e6;
  state.counters["ratio"] = frameSeconds / copySeconds;
}

}  // namespace bench
