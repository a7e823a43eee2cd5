// Loading and saving a box of 100,000 cards, each against the same bytes read or written
// in one go (with the same sync) in the same run. The counter "ratio" is the store's time
// over the reference's.
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "store/index.h"

namespace {

// Both benchmarks abort when a box loaded back from its file does not hold exactly this many
// cards.
constexpr int kCards = 100000;

// MakeBigBox puts solution into description_1 and question into description_2.
struct WordPair {
  const char16_t* solution;
  const char16_t* question;
};

// Realistic entries of a German-English box.
constexpr WordPair kWords[] = {
    {u"Brötchen", u"bread roll"},      {u"Straße", u"street"},
    {u"Gemüse", u"vegetables"},        {u"Ärger", u"trouble"},
    {u"Frühstück", u"breakfast"},      {u"Schlüssel", u"key"},
    {u"Übung", u"exercise"},           {u"Glück", u"luck"},
    {u"Geschwindigkeit", u"speed"},    {u"Fahrkartenschalter", u"ticket office"},
    {u"Öffentlichkeit", u"the public"}, {u"Bürgersteig", u"pavement"},
    {u"Käse", u"cheese"},              {u"Tür", u"door"},
    {u"Überraschung", u"surprise"},    {u"Krankenhaus", u"hospital"},
    {u"Wörterbuch", u"dictionary"},    {u"müde", u"tired"},
    {u"schön", u"beautiful"},          {u"Erdbeere", u"strawberry"},
    {u"Hähnchen", u"chicken"},         {u"Flughafen", u"airport"},
    {u"Geburtstag", u"birthday"},      {u"Kühlschrank", u"fridge"},
};
constexpr const char16_t* kMonths[] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                       u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};

// Correct only for n from 0 to 99, e.g. 7 gives "07" and 59 gives "59"; MakeBigBox passes at most
// 59.
std::u16string TwoDigits(int n) {
  return std::u16string(1, static_cast<char16_t>(u'0' + n / 10)) +
         static_cast<char16_t>(u'0' + n % 10);
}

// A temporary folder with "bank", the working directory for the whole run.
struct Folder {
  // Each step must succeed, because every path used later ("bank/...") is relative to this folder;
  // any failure aborts the run.
  Folder() {
    char pattern[] = "/tmp/qel-bench-XXXXXX";
    if (!mkdtemp(pattern) || chdir(pattern) != 0 || mkdir("bank", 0777) != 0) std::abort();
    path = pattern;
  }
  // Removes only the two box files by name, so the rmdir calls succeed only when nothing else is
  // left in the folders.
  ~Folder() {
    unlink((path + "/bank/big.qel2013").c_str());
    unlink((path + "/bank/reference.qel2013").c_str());
    rmdir((path + "/bank").c_str());
    rmdir(path.c_str());
  }
  std::string path;
};

// A function-local static: the first benchmark to run creates the folder, the other reuses it, and
// it is removed at program exit.
Folder& TheFolder() {
  static Folder folder;
  return folder;
}

// Create appends to the global indexList and flashCardList, and Last picks the new entry. Every
// third card gets a changed date, so the file mixes both kinds. For example, i = 30 gives "03 Jul
// 2013" and "06:30:30", because 30 * 7 % 60 = 30.
std::shared_ptr<classIndex> MakeBigBox() {
  classIndex::Create();
  auto box = indexList.Last();
  box->Name = u"big.qel2013";
  for (int i = 0; i < kCards; ++i) {
    classFlashCard::Create();
    auto card = flashCardList.Last();
    const WordPair& w = kWords[i % std::size(kWords)];
    card->createDate = TwoDigits(1 + i % 28) + u" " + kMonths[i % 12] + u" 2013";
    card->createTime = TwoDigits(i % 24) + u":" + TwoDigits(i % 60) + u":" + TwoDigits(i * 7 % 60);
    if (i % 3 == 0) {
      card->changedDate = u"02 Mar 2013";
      card->changedTime = u"08:15:30";
    }
    card->rightPoints = i % 23;
    card->falsePoints = i % 7;
    card->level = i % 6;
    card->points = i % 100;
    card->description_1 = w.solution;
    card->description_2 = w.question;
    card->specialDescription = u"Keine Beschreibung vorhanden.";
    box->indexFlashCardList.Append(card);
  }
  return box;
}

// The string is sized from fstat, and the loop runs because read may return fewer bytes than
// asked. A read returning 0 or an error aborts.
std::string ReadAll(const char* path) {
  std::string bytes;
  const int fd = open(path, O_RDONLY);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0) std::abort();
  bytes.resize(static_cast<std::size_t>(st.st_size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) std::abort();
    done += static_cast<std::size_t>(n);
  }
  close(fd);
  return bytes;
}

// The reference save: the same bytes, one write, the same sync and replacement.
void WriteInOneGo(const std::string& bytes) {
  // Writing to a temporary name and then renaming replaces reference.qel2013 whole. The directory
  // fsync below makes the rename itself durable.
  const int fd = open("bank/.reference.tmp", O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
      fsync(fd) != 0 || close(fd) != 0 ||
      rename("bank/.reference.tmp", "bank/reference.qel2013") != 0) {
    std::abort();
  }
  const int dir = open("bank", O_RDONLY | O_DIRECTORY);
  fsync(dir);
  close(dir);
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// store_ms and reference_ms are means per iteration. ratio divides the totals, which gives the
// same value, since both totals cover the same iterations.
void Report(benchmark::State& state, double store, double reference, std::size_t bytes) {
  state.counters["store_ms"] = benchmark::Counter(store * 1e3 / state.iterations());
  state.counters["reference_ms"] = benchmark::Counter(reference * 1e3 / state.iterations());
  state.counters["ratio"] = benchmark::Counter(store / reference);
  state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}

// Loads the box file written from MakeBigBox silently, as the box chooser opens a box.
std::shared_ptr<classIndex> LoadQuietly() {
  // Flushing first keeps output buffered before the redirect on the real stdout; the second flush
  // sends the load's own lines to /dev/null before stdout is restored.
  std::fflush(stdout);
  const int savedStdout = dup(STDOUT_FILENO);
  const int null = open("/dev/null", O_WRONLY);
  dup2(null, STDOUT_FILENO);
  close(null);
  classIndex::Create();
  auto box = indexList.Last();
  box->BasicData(u"big.qel2013");
  box->LoadIndex();
  std::fflush(stdout);
  dup2(savedStdout, STDOUT_FILENO);
  close(savedStdout);
  return box;
}

// The file is written once from a fresh box, and the global lists are cleared. The reference bytes
// are read back from what the store itself wrote, so both sides write identical content.
void BM_SaveIndex(benchmark::State& state) {
  TheFolder();
  MakeBigBox()->SaveIndex();
  flashCardList.Clear();
  indexList.Clear();
  // Every box that the program saves was opened from its file first.
  auto box = LoadQuietly();
  if (box->indexFlashCardList.Count() != kCards) std::abort();
  const std::string bytes = ReadAll("bank/big.qel2013");
  double store = 0, reference = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    box->SaveIndex();
    const double s = Seconds(start);
    start = std::chrono::steady_clock::now();
    WriteInOneGo(bytes);
    reference += Seconds(start);
    store += s;
    // Only the store's time is reported as the iteration time; the reference time goes into the
    // counters alone.
    state.SetIterationTime(s);
  }
  Report(state, store, reference, bytes.size());
  // Leaves the global lists empty for the next benchmark.
  flashCardList.Clear();
  indexList.Clear();
}

// The store prints one line per card read; here they go to /dev/null, which still costs
// one write per line.
void BM_LoadIndex(benchmark::State& state) {
  // stdout stays redirected for the whole loop and is restored only after it.
  TheFolder();
  MakeBigBox()->SaveIndex();
  flashCardList.Clear();
  indexList.Clear();
  std::fflush(stdout);
  const int savedStdout = dup(STDOUT_FILENO);
  const int null = open("/dev/null", O_WRONLY);
  dup2(null, STDOUT_FILENO);
  close(null);

  // Kept from the last iteration for the bytes-processed counter.
  std::size_t size = 0;
  double store = 0, reference = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    classIndex::Create();
    auto box = indexList.Last();
    box->BasicData(u"big.qel2013");
    box->LoadIndex();
    const double s = Seconds(start);
    start = std::chrono::steady_clock::now();
    const std::string bytes = ReadAll("bank/big.qel2013");
    reference += Seconds(start);
    store += s;
    size = bytes.size();
    // Checked after both timings, so the count is part of neither measurement.
    if (box->indexFlashCardList.Count() != kCards) std::abort();
    state.SetIterationTime(s);
    state.PauseTiming();
    // The cleanup of this run's cards is no part of the next load.
    flashCardList.Clear();
    indexList.Clear();
    // Gives freed heap memory back to the system, so each load starts from a similar allocator
    // state.
    malloc_trim(0);
    state.ResumeTiming();
  }
  std::fflush(stdout);
  dup2(savedStdout, STDOUT_FILENO);
  close(savedStdout);
  Report(state, store, reference, size);
}

}  // namespace

// Each benchmark measures at least two seconds of the times given to SetIterationTime.
BENCHMARK(BM_SaveIndex)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LoadIndex)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_MAIN();
