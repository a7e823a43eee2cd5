// Runs the binary's reset (QEL_CLEAN_START, one of the functions of program_state.h)
// before every case, fixture or not, so that cases pass in any order in one process.
#include <gtest/gtest.h>

#include "tests/common/program_state.h"

namespace {

class CleanStart : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { qeltest::QEL_CLEAN_START(); }
};

[[maybe_unused]] const bool installed = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new CleanStart);
  return true;
}();

}  // namespace
