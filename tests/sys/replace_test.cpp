#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "tests/common/file_size_limit.h"
#include "tests/sys/temp_dir.h"

namespace {

mode_t ModeOf(const char* path) {
  struct stat st;
  return stat(path, &st) == 0 ? (st.st_mode & 07777) : 0;
}

void WriteThrough(plat::TStream& s, int lines) {
  for (int i = 0; i < lines; ++i) s.WriteLine(u"Lösungswort " + plat::IntToText(i));
}

TEST(ReplaceFile, ReplacesTheContentAndKeepsThePermissionBits) {
  TempDir dir;
  ASSERT_EQ(mkdir("bank", 0777), 0);
  WriteBytes("bank/a.qel2013", "old\r\n");
  ASSERT_EQ(chmod("bank/a.qel2013", 0640), 0);

  plat::StreamPtr s = plat::ReplaceFile(u"bank/a.qel2013");
  ASSERT_TRUE(s);
  EXPECT_EQ(ReadBytes("bank/a.qel2013"), "old\r\n");  // untouched until Close
  EXPECT_TRUE(s->WriteLine(u"neu"));
  EXPECT_TRUE(s->Close());
  EXPECT_EQ(ReadBytes("bank/a.qel2013"), "neu\r\n");
  EXPECT_EQ(ModeOf("bank/a.qel2013"), 0640u);
  EXPECT_EQ(Entries("bank"), std::vector<std::string>{"a.qel2013"});
}

TEST(ReplaceFile, CreatesAMissingFile) {
  TempDir dir;
  plat::StreamPtr s = plat::ReplaceFile(u"new.qel2013");
  ASSERT_TRUE(s);
  WriteThrough(*s, 2);
  EXPECT_TRUE(s->Close());
  EXPECT_EQ(ReadBytes("new.qel2013"), "L\xF6sungswort 0\r\nL\xF6sungswort 1\r\n");
  EXPECT_EQ(Entries("."), std::vector<std::string>{"new.qel2013"});
}

TEST(ReplaceFile, RefusesBeforeWritingAnything) {
  TempDir dir;
  ASSERT_EQ(mkdir("bank", 0777), 0);
  ASSERT_EQ(mkdir("bank/dir.qel2013", 0777), 0);
  ASSERT_EQ(mkfifo("bank/fifo.qel2013", 0666), 0);
  EXPECT_FALSE(plat::ReplaceFile(u"missing/a.qel2013"));
  EXPECT_FALSE(plat::ReplaceFile(u"bank/dir.qel2013"));
  EXPECT_FALSE(plat::ReplaceFile(u"bank/fifo.qel2013"));
  EXPECT_FALSE(plat::ReplaceFile(u"incbin::media/img01.png"));
  EXPECT_FALSE(plat::ReplaceFile(u""));
  auto entries = Entries("bank");
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"dir.qel2013", "fifo.qel2013"}));
  EXPECT_EQ(Entries("."), std::vector<std::string>{"bank"});
}

TEST(ReplaceFile, RefusesAReadOnlyFileForAnOrdinaryUser) {
  if (geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
  TempDir dir;
  WriteBytes("a", "old");
  ASSERT_EQ(chmod("a", 0444), 0);
  EXPECT_FALSE(plat::ReplaceFile(u"a"));
  EXPECT_EQ(ReadBytes("a"), "old");
}

TEST(ReplaceFile, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
  TempDir dir;
  const std::string old(5000, 'o');
  WriteBytes("a", old);
  plat::StreamPtr s;
  {
    FileSizeLimit full(4096);
    ASSERT_TRUE(full.Ok());
    s = plat::ReplaceFile(u"a");
    ASSERT_TRUE(s);
    WriteThrough(*s, 20000);
    EXPECT_FALSE(s->Close());
  }
  EXPECT_TRUE(s->Failed());
  EXPECT_EQ(ReadBytes("a"), old);
  EXPECT_EQ(Entries("."), std::vector<std::string>{"a"});
}

TEST(ReplaceFile, AFailedRenameLeavesWhatStandsThereAndNoTemporaryFile) {
  TempDir dir;
  WriteBytes("a", "old");
  plat::StreamPtr s = plat::ReplaceFile(u"a");
  ASSERT_TRUE(s);
  WriteThrough(*s, 3);
  // Something else puts a non-empty folder in the file's place meanwhile.
  ASSERT_EQ(unlink("a"), 0);
  ASSERT_EQ(mkdir("a", 0777), 0);
  WriteBytes("a/keep", "k");
  EXPECT_FALSE(s->Close());
  EXPECT_EQ(ReadBytes("a/keep"), "k");
  EXPECT_EQ(Entries("."), std::vector<std::string>{"a"});
}

TEST(ReplaceFile, AStreamDroppedWithoutCloseChangesNothing) {
  TempDir dir;
  WriteBytes("a", "old");
  {
    plat::StreamPtr s = plat::ReplaceFile(u"a");
    ASSERT_TRUE(s);
    WriteThrough(*s, 3);
  }
  EXPECT_EQ(ReadBytes("a"), "old");
  EXPECT_EQ(Entries("."), std::vector<std::string>{"a"});
}

TEST(ReplaceFile, ALinkKeepsPointingAtTheNewContent) {
  TempDir dir;
  ASSERT_EQ(mkdir("store", 0777), 0);
  WriteBytes("store/real", "old");
  ASSERT_EQ(symlink("store/real", "link"), 0);
  plat::StreamPtr s = plat::ReplaceFile(u"link");
  ASSERT_TRUE(s);
  s->WriteLine(u"new");
  EXPECT_TRUE(s->Close());
  struct stat st;
  ASSERT_EQ(lstat("link", &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(ReadBytes("store/real"), "new\r\n");
  EXPECT_EQ(Entries("store"), std::vector<std::string>{"real"});
}

}  // namespace
