// Runs a check as an ordinary user, for the cases that root would pass unseen because
// permission bits do not stop root. When the tests do not run as root the check runs
// at once. As root it runs in a forked child that hands the working directory's tree
// to the user nobody (65534), drops to that user and runs the check; the child's
// failures come back through a pipe and are reported in the calling case.
#pragma once

#include <ftw.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "tests/common/child_process.h"

inline constexpr uid_t kOrdinaryUser = 65534;
inline constexpr gid_t kOrdinaryGroup = 65534;

namespace ordinary_user_detail {

inline int HandOver(const char* path, const struct stat*, int, FTW*) {
  return lchown(path, kOrdinaryUser, kOrdinaryGroup);
}

// Runs in the child: drop, check, and the failures as "file\0line\0message\0" records.
inline std::string RunDropped(const std::function<void()>& check) {
  testing::TestPartResultArray results;
  {
    testing::ScopedFakeTestPartResultReporter catcher(
        testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
    [&] {
      ASSERT_EQ(nftw(".", HandOver, 16, FTW_PHYS), 0) << "cannot hand the folder over";
      ASSERT_EQ(setgroups(0, nullptr), 0);
      ASSERT_EQ(setgid(kOrdinaryGroup), 0);
      ASSERT_EQ(setuid(kOrdinaryUser), 0);
      ASSERT_NE(geteuid(), 0u);
      ASSERT_NE(setuid(0), 0) << "root could be taken back";
      check();
    }();
  }
  std::string report;
  for (int i = 0; i < results.size(); ++i) {
    const testing::TestPartResult& r = results.GetTestPartResult(i);
    if (!r.failed()) continue;
    report += std::string(r.file_name() ? r.file_name() : "") + '\0' +
              std::to_string(r.line_number()) + '\0' + r.message() + '\0';
  }
  return report;
}

}  // namespace ordinary_user_detail

inline void AsOrdinaryUser(const std::function<void()>& check) {
  if (geteuid() != 0) {
    check();
    return;
  }
  const ChildOutcome child = RunInChild([&](int reportFd) {
    if (!WriteAll(reportFd, ordinary_user_detail::RunDropped(check))) _exit(3);
  });
  ASSERT_TRUE(child.ran);
  EXPECT_TRUE(child.Exited0()) << "the check as user " << kOrdinaryUser
                               << " ended abnormally, status " << child.status;
  const std::string& report = child.report;
  for (std::size_t at = 0; at < report.size();) {
    std::string field[3];
    for (std::string& f : field) {
      const std::size_t end = report.find('\0', at);
      if (end == std::string::npos) {
        ADD_FAILURE() << "a cut report from the check as an ordinary user";
        return;
      }
      f = report.substr(at, end - at);
      at = end + 1;
    }
    ADD_FAILURE_AT(field[0].c_str(), std::atoi(field[1].c_str()))
        << "(as user " << kOrdinaryUser << ") " << field[2];
  }
}
