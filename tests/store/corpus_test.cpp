// The kept fuzzer corpus: every box file in it reads, saves and reads back the same.
#include <dirent.h>

#include <gtest/gtest.h>

#include "tests/store/fuzz_box_file.h"
#include "tests/sys/temp_dir.h"

namespace {

TEST(BoxFileCorpus, EveryKeptInputRoundTrips) {
  const std::string corpus = QEL_STORE_CORPUS;
  const std::vector<std::string> names = Entries(corpus);
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::string bytes = ReadBytes(corpus + "/" + name);
    testing::internal::CaptureStdout();
    const bool same = BoxFileRoundTrips(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(same);
  }
}

}  // namespace
