// Fuzz target: arbitrary bytes as a box file must load, save and load again to the same
// cards, without a crash or a hang.
#include "tests/store/fuzz_box_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "store/index.h"

namespace {

// Path of the temporary folder that Prepare makes; it stays empty until mkdtemp succeeds, and
// RemoveFolder reads it at exit.
std::string folder;

void RemoveFolder() {
  // If setup never made a folder there is nothing to remove. Otherwise the removal runs innermost
  // first: the one box file, then bank, then the folder, because rmdir removes only empty
  // directories.
  if (folder.empty()) return;
  unlink((folder + "/bank/f.qel2013").c_str());
  rmdir((folder + "/bank").c_str());
  rmdir(folder.c_str());
}

bool Prepare() {
  // The lambda runs once, on the first call, and its result is kept in a static. A setup that
  // fails therefore makes every later input fail as well, with no second attempt.
  static const bool ready = [] {
    // Every save syncs to disk; on a memory file system that costs next to nothing.
    char pattern[64] = "";
    bool made = false;
    // /dev/shm is tried first and /tmp is the fallback. mkdtemp fills in the XXXXXX of pattern in
    // place, so pattern holds the real path once it succeeds.
    for (const char* base : {"/dev/shm", "/tmp"}) {
      snprintf(pattern, sizeof pattern, "%s/qel-fuzz-XXXXXX", base);
      if ((made = mkdtemp(pattern) != nullptr)) break;
    }
    if (!made) return false;
    folder = pattern;
    std::atexit(RemoveFolder);
    // After chdir, the relative paths "bank/f.qel2013" used here and the box name "f.qel2013"
    // given in LoadBox refer to the same file inside the temporary folder.
    return chdir(pattern) == 0 && mkdir("bank", 0777) == 0;
  }();
  return ready;
}

bool WriteAll(const char* path, const uint8_t* data, std::size_t size) {
  const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) return false;
  std::size_t done = 0;
  // write may take fewer bytes than asked, so the loop writes again from where the last write
  // stopped. A write that returns 0 or -1 ends the loop, and done then differs from size, which
  // reports failure.
  while (done < size) {
    const ssize_t n = write(fd, data + done, size - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return close(fd) == 0 && done == size;
}

std::string ReadAll(const char* path) {
  std::string bytes;
  const int fd = open(path, O_RDONLY);
  if (fd < 0) return bytes;
  char buffer[4096];
  // Reading stops at end of file (0) or on an error (-1). After an error the bytes read so far are
  // returned.
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, n);
  close(fd);
  return bytes;
}

using Fields = std::tuple<std::u16string, std::u16string, std::u16string, std::u16string, int32_t,
                          int32_t, int32_t, int32_t, std::u16string, std::u16string,
                          std::u16string>;

// The eleven card fields are read in the same order as Of in the box tests, so the == comparison
// below checks both loads card by card.
std::vector<Fields> Cards(const classIndex& box) {
  std::vector<Fields> cards;
  for (const auto& c : box.indexFlashCardList) {
    cards.emplace_back(c->createDate, c->createTime, c->changedDate, c->changedTime,
                       c->rightPoints, c->falsePoints, c->level, c->points, c->description_1,
                       c->description_2, c->specialDescription);
  }
  return cards;
}

// Each call appends a fresh box to indexList and loads bank/f.qel2013 into it. The first and
// second boxes therefore hold separate card lists.
std::shared_ptr<classIndex> LoadBox() {
  classIndex::Create();
  std::shared_ptr<classIndex> box = indexList.Last();
  box->BasicData(u"f.qel2013");
  box->LoadIndex();
  return box;
}

}  // namespace

bool BoxFileRoundTrips(const uint8_t* data, std::size_t size) {
  if (!Prepare() || !WriteAll("bank/f.qel2013", data, size)) return false;
  const std::shared_ptr<classIndex> first = LoadBox();
  first->SaveIndex();
  const std::string saved = ReadAll("bank/f.qel2013");
  const std::shared_ptr<classIndex> second = LoadBox();
  second->SaveIndex();
  const std::string again = ReadAll("bank/f.qel2013");

  std::size_t lineEnds = 0;
  for (char b : saved) lineEnds += b == '\n';
  // Each saved card takes eleven lines. For example, 3 loaded cards must give exactly 33 '\n'
  // bytes, and any other count means a field held a line end.
  const bool same = Cards(*first) == Cards(*second) && saved == again &&
                    lineEnds == 11 * static_cast<std::size_t>(first->indexFlashCardList.Count());
  // Both global lists are emptied so the cards and boxes of one input do not pile up across fuzzer
  // runs.
  flashCardList.Clear();
  indexList.Clear();
  return same;
}

#ifndef QEL_STORE_CORPUS
// Standard output goes to /dev/null for the whole run, before the first input is tried.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // One diagnostic line per card read would only slow the fuzzer down.
  const int null = open("/dev/null", O_WRONLY);
  if (null >= 0) {
    dup2(null, STDOUT_FILENO);
    close(null);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // __builtin_trap turns a failed round trip into a crash, which the fuzzer records together with
  // the input.
  if (!BoxFileRoundTrips(data, size)) __builtin_trap();
  return 0;
}
#endif
