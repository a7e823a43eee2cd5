// A frame of the card list and a frame of the main menu with the box overview, with a
// box of 100,000 cards scrolled to its middle, each against a plain copy of one
// 800 x 600 frame timed in the same loop (counter "ratio" = frame / copy). The whole
// program starts on the headless backend; the card list steps one row down and up
// again in turns, so the frames also find their rows anew after each scroll step.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/against_copy.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "screens/screen_state.h"
#include "screens/box_overview.h"
#include "screens/card_list.h"
#include "shell/app.h"
#include "shell/ui.h"
#include "store/index.h"

namespace {

constexpr int kCards = 100000;

// Word pairs of the kind a vocabulary box holds, made distinct by a number.
const char16_t* const kGerman[] = {u"Haus", u"Baum", u"Straße", u"Fenster", u"Schlüssel", u"Frühstück",
                                   u"Bahnhof", u"Wörterbuch", u"Geschwindigkeit", u"Kühlschrank"};
const char16_t* const kEnglish[] = {u"house", u"tree", u"street", u"window", u"key", u"breakfast",
                                    u"station", u"dictionary", u"speed", u"fridge"};

// The program started in a temporary folder, its box of kCards cards open.
struct Program {
  Program() {
    char pattern[] = "/tmp/qel-boxbench-XXXXXX";
    if (!mkdtemp(pattern)) std::exit(1);
    std::filesystem::current_path(pattern);
    plat::headless::Reset();
    StartUp();
    classIndex::Create();
    currentIndex = indexList.Last();
    currentIndex->BasicData(u"Gross.qel2013");
    // Every card made prints a diagnostic line; not 100,000 of them here.
    std::fflush(stdout);
    const int out = dup(1);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    for (int i = 0; i < kCards; ++i) {
      classFlashCard::Create();
      const std::shared_ptr<classFlashCard> card = flashCardList.Last();
      const std::u16string n = plat::IntToText(i + 1);
      card->BasicData(u"15 Dec 2026", u"12:00:00", kEnglish[i % 10] + (u" " + n), kGerman[i % 10] + (u" " + n),
                      u"Keine Beschreibung vorhanden.");
      card->level = i % 6;
      card->rightPoints = i % 7;
      card->falsePoints = i % 3;
      currentIndex->indexFlashCardList.Append(card);
    }
    std::fflush(stdout);
    dup2(out, 1);
    close(out);
    close(null);
    plat::headless::MoveMouse(790, 590);
  }
};

Program& TheProgram() {
  static Program program;
  return program;
}

void BM_CardListFrame(benchmark::State& state) {
  TheProgram();
  currentUI = u"classUIViewFlashCard";
  classUI::UiResetMenu(currentUI);
  RunFrame();  // the counting frame
  uiViewFlashCard->menuScrollState = (kCards / 2) * 17;
  int turn = 0;
  bench::AgainstCopy(state, [&] {
    // One wheel notch each frame, down and up in turns.
    plat::headless::TurnWheel((turn++ % 2) ? 1 : -1);
    RunFrame();
  });
  if (plat::headless::FrameLog().empty()) state.SkipWithError("nothing drawn");
}
BENCHMARK(BM_CardListFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_BoxOverviewFrame(benchmark::State& state) {
  TheProgram();
  currentUI = u"classUIMain";
  classUI::UiResetMenu(currentUI);
  RunFrame();  // centres on card n div 2
  bench::AgainstCopy(state, [] { RunFrame(); });
  if (uiDrawIndex->currentFlashCardID != kCards / 2) state.SkipWithError("not in the middle");
}
BENCHMARK(BM_BoxOverviewFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
