// The safe replacement of a file: temporary names, permissions, stamps, and saves cut
// short or failing.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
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
// and the save goes through a name of its own, which it removes.
// The temporary name of file in the current folder: the one entry an interrupted save
// leaves beside it, removed again. Empty when it cannot be found.
std::string TemporaryNameOf(const std::string& file) {
  const ChildOutcome child = RunInChild([&](int) {
    plat::StreamPtr s = plat::ReplaceFile(plat::FromUtf8(file));
    raise(SIGKILL);
  });
  const std::vector<std::string> left = Besides(file);
  if (!child.Killed() || left.size() != 1 || unlink(left[0].c_str()) != 0) return {};
  return left[0];
}

TEST(ReplaceFile, WhatStandsUnderTheTemporaryNameAndIsNotOursStays) {
  TempDir dir;
  WriteBytes("a", "old");
  const std::string temp = TemporaryNameOf("a");
  ASSERT_FALSE(temp.empty());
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
    auto entries = Entries(".");
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{temp, "a", "elsewhere"}));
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

// A box name as long as a name can be: the temporary name beside it is shortened to
// fit, stays hidden and its own, and a save cut short leaves one that the next removes.
TEST(ReplaceFile, ANameAtTheLengthLimitGetsAShortenedTemporaryName) {
  TempDir dir;
  const std::string name = std::string(240, 'n') + "\xC3\xA4\xC3\xA4\xC3\xA4" + ".qel2013";  // 254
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
    const std::vector<std::string> temp = Besides(name);
    ASSERT_EQ(temp.size(), 1u);
    EXPECT_LE(temp[0].size(), 255u);
    EXPECT_EQ(temp[0][0], '.');
    EXPECT_TRUE(temp[0].ends_with(".tmp")) << temp[0];
    EXPECT_EQ(plat::FromUtf8(temp[0]).find(u'\uFFFD'), std::u16string::npos) << "a cut character";
    WriteThrough(*s, 20000);
    EXPECT_FALSE(s->Close());
    EXPECT_TRUE(s->Failed());
  }
  EXPECT_EQ(ReadBytes(name), old);
  ASSERT_TRUE(RunInChild([&](int) {
                plat::StreamPtr s = plat::ReplaceFile(path);
                if (s) WriteThrough(*s, 20000);
                raise(SIGKILL);
              }).Killed());
  EXPECT_EQ(Besides(name).size(), 1u);
  EXPECT_TRUE(SaveOneLine(path, u"kurz"));
  EXPECT_EQ(ReadBytes(name), "kurz\r\n");
  EXPECT_EQ(ModeOf(name.c_str()), 0640u);
  EXPECT_EQ(Entries("."), std::vector<std::string>{name});
}

// Nothing is ever written over the file itself: where no temporary file can be made
// beside it, the replacement is refused and the file stays byte for byte.
TEST(ReplaceFile, RefusedWhereNoTemporaryFileCanBeMade) {
  TempDir dir;
  ASSERT_EQ(mkdir("bank", 0777), 0);
  WriteBytes("bank/a.qel2013", "old\r\n");
  AsOrdinaryUser([] {
    ASSERT_EQ(chmod("bank", 0555), 0);
    EXPECT_FALSE(plat::ReplaceFile(u"bank/a.qel2013"));
    EXPECT_EQ(ReadBytes("bank/a.qel2013"), "old\r\n");
    EXPECT_EQ(Entries("bank"), std::vector<std::string>{"a.qel2013"});
    ASSERT_EQ(chmod("bank", 0755), 0);
  });
}

// Nobody else can read a private file through its temporary file, not even in the
// moment after it is made: another user trying to open it all the time never can.
TEST(ReplaceFile, APrivateFileCannotBeReadThroughItsTemporaryFile) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  TempDir dir;
  ASSERT_EQ(chmod(".", 0777), 0);
  WriteBytes("a", "secret\r\n");
  ASSERT_EQ(chmod("a", 0600), 0);
  const std::string temp = TemporaryNameOf("a");
  ASSERT_FALSE(temp.empty());
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t spy = fork();
  ASSERT_GE(spy, 0);
  if (spy == 0) {
    if (setgid(kOrdinaryGroup) != 0 || setuid(kOrdinaryUser) != 0) _exit(2);
    close(ready[0]);
    if (write(ready[1], "r", 1) != 1) _exit(2);
    for (;;) {
      const int fd = open(temp.c_str(), O_RDONLY);
      if (fd >= 0) _exit(1);
    }
  }
  close(ready[1]);
  char r;
  ASSERT_EQ(read(ready[0], &r, 1), 1);
  close(ready[0]);
  for (int save = 0; save < 300; ++save) {
    if (!SaveOneLine(u"a", u"secret")) break;
  }
  int status = 0;
  const bool stillTrying = waitpid(spy, &status, WNOHANG) == 0;
  kill(spy, SIGKILL);
  waitpid(spy, &status, 0);
  EXPECT_TRUE(stillTrying) << "another user opened the temporary file";
  EXPECT_EQ(ModeOf("a"), 0600u);
}

// A file that another program changed since it was read or last written is not
// replaced: refused at once, or at Close() when the change comes while writing.
TEST(ReplaceFile, AFileChangedSinceItsStampIsNotReplaced) {
  TempDir dir;
  struct Case {
    const char* name;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"another file in its place", [] { WriteBytes("other", "theirs\r\n"); ASSERT_EQ(rename("other", "a"), 0); }},
      {"longer", [] { std::ofstream("a", std::ios::app) << "more\r\n"; }},
      {"the same size, written later", [] {
         WriteBytes("a", "OLD\r\n");
         struct timespec later[2] = {{0, UTIME_OMIT}, {2000000000, 0}};
         ASSERT_EQ(utimensat(AT_FDCWD, "a", later, 0), 0);
       }},
  };
  for (const Case& c : cases) {
    for (const bool whileWriting : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (whileWriting ? ", while writing" : ", before"));
      WriteBytes("a", "old\r\n");
      plat::StreamPtr read = plat::ReadFile(u"a");
      ASSERT_TRUE(read);
      const plat::TFileStamp stamp = read->Stamp();
      read->Close();
      ASSERT_TRUE(stamp.exists);
      plat::StreamPtr s;
      if (whileWriting) {
        s = plat::ReplaceFile(u"a", &stamp);
        ASSERT_TRUE(s);
        s->WriteLine(u"mine");
      }
      c.change();
      const std::string theirs = ReadBytes("a");
      if (whileWriting) {
        EXPECT_FALSE(s->Close());
      } else {
        EXPECT_FALSE(plat::ReplaceFile(u"a", &stamp));
      }
      EXPECT_EQ(ReadBytes("a"), theirs);
      EXPECT_EQ(Besides("a").size(), 0u);
    }
  }
  // Unchanged, the stamp of the file read lets the save through, and the stamp of the
  // new file lets the next one through; a file removed meanwhile is made anew, since
  // that loses nothing of anyone's.
  WriteBytes("a", "old\r\n");
  plat::TFileStamp stamp = plat::ReadFile(u"a")->Stamp();
  for (const char16_t* line : {u"eins", u"zwei", u"drei"}) {
    if (line == std::u16string_view(u"drei")) {
      ASSERT_EQ(unlink("a"), 0);
    }
    plat::StreamPtr s = plat::ReplaceFile(u"a", &stamp);
    ASSERT_TRUE(s);
    s->WriteLine(line);
    ASSERT_TRUE(s->Close());
    stamp = s->Stamp();
    EXPECT_EQ(stamp, plat::ReadFile(u"a")->Stamp());
  }
  EXPECT_EQ(ReadBytes("a"), "drei\r\n");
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
