/*
 * These tests check the platform layer's file calls, directory listing, detached threads and clock
 * against real entries in a temporary folder. Each file test builds its entries with plain POSIX
 * calls and then compares what plat reports: FileType codes, whether CreateNewFile made a file,
 * the names a listing yields, and file times. The thread test waits on a condition variable for
 * the detached function. The clock tests fix TZ through setenv and tzset before checking the date
 * and time texts.
 */
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/sys/clock.h"
#include "tests/sys/temp_dir.h"

namespace {

TEST(Files, FileType) {
  TempDir dir;
  WriteBytes("file", "x");
  ASSERT_EQ(mkdir("dir", 0777), 0);
  ASSERT_EQ(mkfifo("fifo", 0666), 0);
  ASSERT_EQ(symlink("file", "link"), 0);
  // A link is followed to its target, so it reports 1 like the file. A fifo reports 0, like a
  // missing path.
  EXPECT_EQ(plat::FileType(u"file"), 1);
  EXPECT_EQ(plat::FileType(u"link"), 1);
  EXPECT_EQ(plat::FileType(u"dir"), 2);
  EXPECT_EQ(plat::FileType(u"fifo"), 0);
  EXPECT_EQ(plat::FileType(u"missing"), 0);
  EXPECT_EQ(plat::FileType(u"file/below"), 0);
  // A name with a 0 character inside gives 0; the name is not cut short to "file".
  EXPECT_EQ(plat::FileType(std::u16string(u"file\0", 5)), 0);
}

TEST(Files, FileTimeInSecondsSince1970) {
  TempDir dir;
  WriteBytes("file", "x");
  // utimbuf holds the access time first and the modification time second. FileTime returns the
  // modification time, 1234567890, and returns 0 for a missing file.
  const utimbuf times{1000, 1234567890};
  ASSERT_EQ(utime("file", &times), 0);
  EXPECT_EQ(plat::FileTime(u"file"), 1234567890);
  EXPECT_EQ(plat::FileTime(u"missing"), 0);
}

TEST(Files, CreateDir) {
  TempDir dir;
  EXPECT_TRUE(plat::CreateDir(u"bank"));
  EXPECT_EQ(plat::FileType(u"bank"), 2);
  // CreateDir returns false when the folder already exists or when its parent is missing.
  EXPECT_FALSE(plat::CreateDir(u"bank"));
  EXPECT_FALSE(plat::CreateDir(u"missing/bank"));
}

// A new file is made only where nothing of that name exists in any form: a link is not
// followed (a dangling one would make its target), and what stands there is not opened.
TEST(Files, CreateNewFileOnlyWhereNothingOfThatNameExists) {
  TempDir dir;
  WriteBytes("file", "x");
  ASSERT_EQ(mkdir("dir", 0777), 0);
  ASSERT_EQ(mkdir("elsewhere", 0777), 0);
  ASSERT_EQ(mkfifo("fifo", 0666), 0);
  struct stat null;
  ASSERT_EQ(stat("/dev/null", &null), 0);
  ASSERT_EQ(mknod("device", S_IFCHR | 0666, null.st_rdev), 0);
  ASSERT_EQ(symlink("elsewhere/made", "dangling"), 0);
  ASSERT_EQ(symlink("file", "link"), 0);

  struct Case {
    std::u16string path;
    int result;
  };
  // Result 1 means the file was made. -1 means something already has the name, including "new" on
  // the second try and both links. 0 means the create failed otherwise, as with a missing parent
  // or an embedded 0.
  const Case cases[] = {
      {u"new", 1},         {u"new", -1},      {u"file", -1},
      {u"dir", -1},        {u"fifo", -1},     {u"device", -1},
      {u"dangling", -1},   {u"link", -1},     {u"missing/new", 0},
      {std::u16string(u"zero\0", 5), 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plat::CreateNewFile(c.path), c.result) << plat::ToUtf8(c.path);
  }

  struct stat st;
  ASSERT_EQ(lstat("new", &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_size, 0);
  EXPECT_EQ(ReadBytes("file"), "x");
  ASSERT_EQ(lstat("dangling", &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(lstat("device", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  // The dangling link was not followed, so no file was made in elsewhere.
  EXPECT_TRUE(Entries("elsewhere").empty());
  std::vector<std::string> names = Entries(".");
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"dangling", "device", "dir", "elsewhere", "fifo",
                                             "file", "link", "new"}));
}

TEST(Files, ListingGivesEveryBareNameAndRoundTripsOddBytes) {
  TempDir dir;
  ASSERT_EQ(mkdir("bank", 0777), 0);
  ASSERT_EQ(mkdir("bank/sub.qel2013", 0777), 0);
  WriteBytes("bank/Übung.qel2013", "");
  // The name bytes FF FE are not valid UTF-8. Each comes back as U+DC followed by that byte,
  // U+DCFF and U+DCFE.
  WriteBytes("bank/\xFF\xFE.qel2013", "");  // not valid UTF-8
  plat::DirPtr d = plat::ReadDir(u"bank");
  ASSERT_TRUE(d);
  std::vector<std::u16string> names;
  for (std::u16string n = plat::NextFile(d.get()); !n.empty(); n = plat::NextFile(d.get())) {
    names.push_back(n);
  }
  // After the last name, NextFile keeps returning an empty string.
  EXPECT_EQ(plat::NextFile(d.get()), u"");
  plat::CloseDir(d.get());
  // Closing twice and reading after a close must neither crash nor yield names.
  plat::CloseDir(d.get());
  EXPECT_EQ(plat::NextFile(d.get()), u"");

  std::sort(names.begin(), names.end());
  const std::u16string odd = u"\xDCFF\xDCFE.qel2013";
  std::vector<std::u16string> expected = {u".", u"..", u"sub.qel2013", u"Übung.qel2013", odd};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
  // The listed odd name leads back to the same file, for both FileType and ReadFile.
  EXPECT_EQ(plat::FileType(u"bank/" + odd), 1);
  EXPECT_TRUE(plat::ReadFile(u"bank/" + odd));
}

TEST(Files, ListingThatCannotBeOpened) {
  TempDir dir;
  WriteBytes("file", "x");
  EXPECT_FALSE(plat::ReadDir(u"missing"));
  EXPECT_FALSE(plat::ReadDir(u"file"));
  // A null handle yields an empty name, and closing null is accepted.
  EXPECT_EQ(plat::NextFile(nullptr), u"");
  plat::CloseDir(nullptr);
}

TEST(Threads, StartThreadRunsTheFunctionDetached) {
  std::mutex lock;
  std::condition_variable done;
  bool ran = false;
  std::thread::id runner;
  // The thread runs detached, so the test waits for its flag for up to ten seconds and then checks
  // that it ran on another thread.
  plat::StartThread([&] {
    std::lock_guard<std::mutex> hold(lock);
    ran = true;
    runner = std::this_thread::get_id();
    done.notify_all();
  });
  std::unique_lock<std::mutex> hold(lock);
  ASSERT_TRUE(done.wait_for(hold, std::chrono::seconds(10), [&] { return ran; }));
  EXPECT_NE(runner, std::this_thread::get_id());
  plat::StartThread(nullptr);  // nothing to run
}

TEST(Clock, DateAndTimeTextsInLocalTimeWithEnglishMonths) {
  setenv("TZ", "UTC", 1);
  tzset();
  EXPECT_EQ(sys::FormatDate(0), u"01 Jan 1970");
  EXPECT_EQ(sys::FormatTime(0), u"00:00:00");
  // In UTC, second 1734284159 is 15 Dec 2024 17:35:59.
  EXPECT_EQ(sys::FormatDate(1734284159), u"15 Dec 2024");
  EXPECT_EQ(sys::FormatTime(1734284159), u"17:35:59");
  // CET-1 is one hour ahead of UTC, so 23:59:59 UTC on the 15th shows as 00:59:59 on the 16th.
  setenv("TZ", "CET-1", 1);
  tzset();
  EXPECT_EQ(sys::FormatDate(1734307199), u"16 Dec 2024");  // 23:59:59 UTC
  EXPECT_EQ(sys::FormatTime(1734307199), u"00:59:59");
  EXPECT_EQ(sys::FormatDate(1717200000), u"01 Jun 2024");
  for (int m = 0; m < 12; ++m) {
    const std::u16string months[] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                     u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
    std::tm t{};
    t.tm_year = 2013 - 1900;
    t.tm_mon = m;
    t.tm_mday = 9;
    // Noon on the 9th keeps the local date of mktime's result far from a day boundary, so only the
    // month name can differ.
    t.tm_hour = 12;
    EXPECT_EQ(sys::FormatDate(mktime(&t)), u"09 " + months[m] + u" 2013");
  }
}

TEST(Clock, MilliSecondsOnlyGrow) {
  const uint32_t first = sys::RealMilliSecs();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const uint32_t second = sys::RealMilliSecs();
  // The unsigned difference stays correct even if the 32-bit millisecond count wraps between the
  // two reads.
  EXPECT_GE(second - first, 20u);
  EXPECT_LT(second - first, 5000u);
}

}  // namespace
