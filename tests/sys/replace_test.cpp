#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "tests/common/as_ordinary_user.h"
#include "tests/common/child_process.h"
#include "tests/common/file_size_limit.h"
#include "tests/sys/temp_dir.h"

namespace {

mode_t ModeOf(const char* path) {
  struct stat st;
  return stat(path, &st) == 0 ? (st.st_mode & 07777) : 0;
}

// A whole save of one line; false when it was refused or failed.
bool SaveOneLine(std::u16string_view path, std::u16string_view line) {
  plat::StreamPtr s = plat::ReplaceFile(path);
  return s && s->WriteLine(line) && s->Close();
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
  TempDir dir;
  WriteBytes("a", "old");
  ASSERT_EQ(chmod("a", 0444), 0);
  AsOrdinaryUser([] {
    EXPECT_FALSE(plat::ReplaceFile(u"a"));
    EXPECT_EQ(ReadBytes("a"), "old");
    EXPECT_EQ(Entries("."), std::vector<std::string>{"a"});
  });
}

TEST(ReplaceFile, KeepsTheOwnerAndGroupWhereAllowed) {
  TempDir dir;
  WriteBytes("a", "old");
  ASSERT_EQ(chmod("a", 02750), 0);
  // Root saves a file of the ordinary user; an ordinary user saves a file of their own.
  if (geteuid() == 0) {
    ASSERT_EQ(chown("a", kOrdinaryUser, kOrdinaryGroup), 0);
  }
  struct stat before;
  ASSERT_EQ(stat("a", &before), 0);
  ASSERT_TRUE(SaveOneLine(u"a", u"neu"));
  struct stat after;
  ASSERT_EQ(stat("a", &after), 0);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
  EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
  EXPECT_EQ(ReadBytes("a"), "neu\r\n");
}

// Entries of the current folder other than name: what a save left beside it.
std::vector<std::string> Besides(const std::string& name) {
  std::vector<std::string> rest = Entries(".");
  rest.erase(std::remove(rest.begin(), rest.end(), name), rest.end());
  return rest;
}

TEST(ReplaceFile, SavesCutShortLeaveOneTemporaryFileThatTheNextSaveRemoves) {
  TempDir dir;
  WriteBytes("a.qel2013", "old\r\n");
  for (int kill = 0; kill < 5; ++kill) {
    const ChildOutcome child = RunInChild([](int) {
      plat::StreamPtr s = plat::ReplaceFile(u"a.qel2013");
      if (!s) _exit(1);
      WriteThrough(*s, 20000);  // more than one buffer: bytes are in the file
      raise(SIGKILL);
    });
    ASSERT_TRUE(child.Killed()) << "the save did not start, status " << child.status;
    const std::vector<std::string> left = Besides("a.qel2013");
    ASSERT_EQ(left.size(), 1u);
    EXPECT_FALSE(left[0].ends_with(".qel2013")) << left[0];
    EXPECT_EQ(ReadBytes("a.qel2013"), "old\r\n");
  }
  ASSERT_TRUE(SaveOneLine(u"a.qel2013", u"neu"));
  EXPECT_EQ(ReadBytes("a.qel2013"), "neu\r\n");
  EXPECT_EQ(Entries("."), std::vector<std::string>{"a.qel2013"});
}

// The temporary name taken by what the program did not leave there: it stays as it is,
// and the file is written in place.
TEST(ReplaceFile, WhatStandsUnderTheTemporaryNameAndIsNotOursStays) {
  TempDir dir;
  // Where the temporary name lies: the one entry an interrupted save leaves.
  WriteBytes("a", "old");
  ASSERT_TRUE(RunInChild([](int) {
                plat::StreamPtr s = plat::ReplaceFile(u"a");
                raise(SIGKILL);
              }).Killed());
  const std::vector<std::string> left = Besides("a");
  ASSERT_EQ(left.size(), 1u);
  const std::string temp = left[0];
  ASSERT_EQ(unlink(temp.c_str()), 0);
  WriteBytes("elsewhere", "mine");

  struct Case {
    const char* name;
    std::function<void()> make;
    std::function<void()> check;
  };
  std::vector<Case> cases = {
      {"a folder", [&] { ASSERT_EQ(mkdir(temp.c_str(), 0777), 0); WriteBytes(temp + "/k", "k"); },
       [&] { EXPECT_EQ(ReadBytes(temp + "/k"), "k"); }},
      {"a link", [&] { ASSERT_EQ(symlink("elsewhere", temp.c_str()), 0); },
       [&] {
         struct stat st;
         EXPECT_EQ(lstat(temp.c_str(), &st), 0);
         EXPECT_TRUE(S_ISLNK(st.st_mode));
         EXPECT_EQ(ReadBytes("elsewhere"), "mine");
       }},
  };
  if (geteuid() == 0) {
    cases.push_back({"another user's file",
                     [&] {
                       WriteBytes(temp, "theirs");
                       ASSERT_EQ(chown(temp.c_str(), kOrdinaryUser, kOrdinaryGroup), 0);
                     },
                     [&] { EXPECT_EQ(ReadBytes(temp), "theirs"); }});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.make();
    EXPECT_TRUE(SaveOneLine(u"a", plat::FromUtf8(c.name)));
    EXPECT_EQ(ReadBytes("a"), std::string(c.name) + "\r\n");
    c.check();
    ASSERT_EQ(std::filesystem::remove_all(temp), c.name == std::string("a folder") ? 2u : 1u);
  }
}

TEST(ReplaceFile, ASecondSaveWhileOneRunsIsRefused) {
  TempDir dir;
  WriteBytes("a", "old");
  plat::StreamPtr first = plat::ReplaceFile(u"a");
  ASSERT_TRUE(first);
  WriteThrough(*first, 20000);
  EXPECT_FALSE(plat::ReplaceFile(u"a"));
  EXPECT_TRUE(first->Close());
  EXPECT_EQ(ReadBytes("a").substr(0, 15), "L\xF6sungswort 0\r\n");
  EXPECT_EQ(Entries("."), std::vector<std::string>{"a"});
}

// A name too long for the temporary name beside it: written in place, every write
// checked; a failed or dropped write puts the old content back.
TEST(ReplaceFile, InPlaceWhereTheTemporaryNameIsTooLong) {
  TempDir dir;
  const std::string name(255, 'n');
  const std::u16string path = plat::FromUtf8(name);
  const std::string old(3000, 'o');
  WriteBytes(name, old);
  ASSERT_EQ(chmod(name.c_str(), 0640), 0);
  {
    SCOPED_TRACE("the disk full");
    FileSizeLimit full(4096);
    ASSERT_TRUE(full.Ok());
    plat::StreamPtr s = plat::ReplaceFile(path);
    ASSERT_TRUE(s);
    WriteThrough(*s, 20000);
    EXPECT_FALSE(s->Close());
    EXPECT_TRUE(s->Failed());
  }
  EXPECT_EQ(ReadBytes(name), old);
  {
    SCOPED_TRACE("dropped without Close");
    plat::StreamPtr s = plat::ReplaceFile(path);
    ASSERT_TRUE(s);
    WriteThrough(*s, 20000);
  }
  EXPECT_EQ(ReadBytes(name), old);
  EXPECT_TRUE(SaveOneLine(path, u"kurz"));
  EXPECT_EQ(ReadBytes(name), "kurz\r\n");
  EXPECT_EQ(ModeOf(name.c_str()), 0640u);
  EXPECT_EQ(Entries("."), std::vector<std::string>{name});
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
