// Time from the start of the program to its first frame of the loop: built-in files,
// window, loading frame, pictures, fonts, screens, then one frame of the box chooser.
// Runs on the headless backend in a temporary program folder.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "platform/headless/headless.h"
#include "shell/app.h"

namespace {

void BM_StartUpToFirstFrame(benchmark::State& state) {
  char pattern[] = "/tmp/qel-startup-XXXXXX";
  if (!mkdtemp(pattern)) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const auto home = std::filesystem::current_path();
  std::filesystem::current_path(pattern);
  for (auto _ : state) {
    plat::headless::Reset();
    StartUp();
    RunFrame();
  }
  std::filesystem::current_path(home);
  std::filesystem::remove_all(pattern);
}

}  // namespace

BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_MAIN();
