// Read and write streams: the 8-bit line rules, byte bounds, built-in files, standard
// output.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <deque>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "tests/common/child_process.h"
#include "tests/sys/temp_dir.h"

namespace {

// Calls ReadLine until Eof, so an empty stream gives no lines, and a final line with no line end
// is still returned.
std::vector<std::u16string> AllLines(plat::TStream& stream) {
  std::vector<std::u16string> lines;
  while (!stream.Eof()) lines.push_back(stream.ReadLine());
  return lines;
}

struct LineCase {
  const char* name;
  std::string bytes;
  std::vector<std::u16string> lines;
};

std::vector<LineCase> LineCases() {
  std::string longLine(200000, 'x');
  longLine[65535] = '\r';  // a CR on the edge of a buffer fill
  // One character fewer than the byte string, because the CR at index 65535 is dropped and so does
  // not split the line: 200000 bytes give 199999 characters.
  std::u16string longText(199999, u'x');
  return {
      {"empty", "", {}},
      {"CR LF", "a\r\nb\r\n", {u"a", u"b"}},
      {"LF alone", "a\nb\n", {u"a", u"b"}},
      {"no final line end", "a\r\nlast", {u"a", u"last"}},
      {"CR alone never ends a line", "a\rb\rc\r", {u"abc"}},
      {"CR anywhere", "\ra\r\rb\r\n", {u"ab"}},
      {"0 byte ends a line", std::string("a\0b", 3), {u"a", u"b"}},
      {"empty lines", "\r\n\n", {u"", u""}},
      {"bytes widen one by one", "\xEF\xBB\xBF\xC3\xB6\xFF", {u"\xEF\xBB\xBF\xC3\xB6\xFF"}},
      {"no length limit", longLine + "\nend", {longText, u"end"}},
  };
}

TEST(Streams, FileAndBuiltinLinesFollowTheSameRules) {
  TempDir dir;
  int n = 0;
  for (const LineCase& c : LineCases()) {
    SCOPED_TRACE(c.name);
    // Each case gets its own name because a second registration under the same builtin name is
    // ignored, so reusing a name would read the first case's bytes again.
    const std::string file = "f" + std::to_string(n++);
    WriteBytes(file, c.bytes);
    plat::StreamPtr fromFile = plat::ReadFile(plat::FromUtf8(file));
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(AllLines(*fromFile), c.lines);
    EXPECT_FALSE(fromFile->Failed());

    // Built-in bytes must live as long as the program.
    static std::deque<std::string> kept;
    // A deque never moves its existing elements on push_back, and the container is static, so the
    // data pointer of each registered string stays valid after later cases and after the test
    // ends.
    kept.push_back(c.bytes);
    plat::RegisterBuiltin(plat::FromUtf8("lines/" + file),
                          reinterpret_cast<const uint8_t*>(kept.back().data()), kept.back().size());
    plat::StreamPtr builtin = plat::ReadFile(plat::FromUtf8("incbin::lines/" + file));
    ASSERT_TRUE(builtin);
    EXPECT_EQ(AllLines(*builtin), c.lines);
  }
}

TEST(Streams, ReadingAtTheEndGivesEmptyLines) {
  TempDir dir;
  WriteBytes("f", "only");
  plat::StreamPtr s = plat::ReadFile(u"f");
  EXPECT_EQ(s->ReadLine(), u"only");
  EXPECT_TRUE(s->Eof());
  // Reading past the end returns empty lines again and again rather than failing, and Close also
  // succeeds a second time.
  EXPECT_EQ(s->ReadLine(), u"");
  EXPECT_EQ(s->ReadLine(), u"");
  EXPECT_TRUE(s->Close());
  EXPECT_TRUE(s->Close());
}

TEST(Streams, RawReadsAcrossTheBuffer) {
  TempDir dir;
  std::string bytes(300000, '\0');
  // The bytes change with position, unlike all zeros, so bytes delivered to the wrong place
  // usually show up in the comparison.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  WriteBytes("f", bytes);
  plat::StreamPtr s = plat::ReadFile(u"f");
  // Ten spare bytes let the last read ask for more than remains; the buffer is then cut to what
  // actually arrived.
  std::string got(bytes.size() + 10, '\0');
  std::size_t total = s->Read(got.data(), 5);                  // buffered
  total += s->Read(got.data() + total, 200000);                // part buffered, part direct
  // After 5 + 200000 bytes, this asks for 300010 - 200005 = 100005 bytes and gets the 100000 that
  // remain.
  total += s->Read(got.data() + total, got.size() - total);    // up to the end
  got.resize(total);
  EXPECT_EQ(got, bytes);
  EXPECT_TRUE(s->Eof());
  // A read at the end returns 0 bytes.
  EXPECT_EQ(s->Read(got.data(), 1), 0u);
}

TEST(Streams, OnlyPlainFilesOpenForReading) {
  TempDir dir;
  ASSERT_EQ(mkdir("sub", 0777), 0);
  ASSERT_EQ(mkfifo("fifo", 0666), 0);
  EXPECT_FALSE(plat::ReadFile(u"missing"));
  EXPECT_FALSE(plat::ReadFile(u"sub"));
  EXPECT_FALSE(plat::ReadFile(u"fifo"));  // would wait for a writer forever
  // A name holding a 0 character is refused.
  EXPECT_FALSE(plat::ReadFile(std::u16string(u"f\0x", 3)));
}

TEST(Streams, AReadErrorEndsTheStreamAndIsReported) {
  // Offset 0 of a process's memory is never mapped: reading it fails with EIO.
  plat::StreamPtr s = plat::ReadFile(u"/proc/self/mem");
  ASSERT_TRUE(s);
  // The failing read shows up straight after opening, before any line is read: the stream is
  // already at its end and failed, and ReadLine gives an empty line.
  EXPECT_TRUE(s->Eof());
  EXPECT_TRUE(s->Failed());
  EXPECT_EQ(s->ReadLine(), u"");
}

// A bound on the bytes read: a file that ends at it reads whole; one that goes past
// it, even in one endless line, stops there as a failed read.
TEST(Streams, ReadingStopsAtItsByteBound) {
  TempDir dir;
  WriteBytes("lines", "ab\ncd\n");
  WriteBytes("endless", std::string(300000, 'x'));
  struct Case {
    const char* name;
    const char* file;
    uint64_t bound;
    bool failed;
  };
  const Case cases[] = {
      {"ends at the bound", "lines", 6, false},
      {"one byte past the bound", "lines", 5, true},
      {"a line longer than the bound", "endless", 100000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plat::StreamPtr s = plat::ReadFile(plat::FromUtf8(c.file));
    ASSERT_TRUE(s);
    // The bound is applied after opening. With bound 6 the 6-byte file reads whole; with bound 5
    // it ends one byte short and counts as failed.
    s->LimitBytes(c.bound);
    std::size_t chars = 0;
    for (const std::u16string& line : AllLines(*s)) chars += line.size();
    EXPECT_EQ(s->Failed(), c.failed);
    // The count leaves out line ends, so even a single endless line never yields more characters
    // than the bound allows.
    EXPECT_LE(chars, c.bound);
  }
}

TEST(Streams, WriteFileWritesLowBytesAndCutsTheOldFile) {
  TempDir dir;
  // Content longer than the new text, so an untruncated file would leave old bytes behind.
  WriteBytes("f", "a much longer earlier content\r\n");
  plat::StreamPtr s = plat::WriteFile(u"f");
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->WriteLine(u"Äpfel €"));
  EXPECT_TRUE(s->WriteLine(u""));
  EXPECT_TRUE(s->Close());
  // Each character keeps only its low byte, so U+00C4 gives 0xC4 and U+20AC gives 0xAC, and every
  // line ends in CR LF.
  EXPECT_EQ(ReadBytes("f"), "\xC4pfel \xAC\r\n\r\n");
  EXPECT_FALSE(s->WriteLine(u"after close"));
}

TEST(Streams, LinesLongerThanTheWriteBuffer) {
  TempDir dir;
  std::u16string longText(150000, u'ä');
  // One different character in the middle keeps a wrongly joined or repeated chunk of the line
  // from still matching.
  longText[70000] = u'x';
  plat::StreamPtr s = plat::WriteFile(u"f");
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(s->WriteLine(u"short"));
    EXPECT_TRUE(s->WriteLine(longText));
  }
  EXPECT_TRUE(s->Close());
  plat::StreamPtr in = plat::ReadFile(u"f");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(in->ReadLine(), u"short");
    // Each written character keeps only its low byte, which is the same as the whole value for
    // U+00E4, so reading widens the lines back unchanged.
    EXPECT_EQ(in->ReadLine(), longText);
  }
  EXPECT_TRUE(in->Eof());
}

TEST(Streams, WriteFileRefusals) {
  TempDir dir;
  ASSERT_EQ(mkdir("sub", 0777), 0);
  EXPECT_FALSE(plat::WriteFile(u"missing/f"));
  EXPECT_FALSE(plat::WriteFile(u"sub"));
  // Names of builtins and names with an http:: prefix cannot be opened for writing.
  EXPECT_FALSE(plat::WriteFile(u"incbin::media/img01.png"));
  EXPECT_FALSE(plat::WriteFile(u"http::localhost/x"));
  EXPECT_FALSE(plat::WriteFile(std::u16string(u"f\0x", 3)));
  // None of the refused calls left anything behind, including a file "f" cut off at the 0
  // character.
  EXPECT_TRUE(Entries(".") == std::vector<std::string>{"sub"});
}

TEST(Streams, AFailedWriteIsReportedByClose) {
  plat::StreamPtr s = plat::WriteFile(u"/dev/full");
  ASSERT_TRUE(s);
  // The result of WriteLine is not checked; the failure is expected from Close and Failed.
  s->WriteLine(u"no room");
  EXPECT_FALSE(s->Close());
  EXPECT_TRUE(s->Failed());
}

TEST(Builtins, ReadOnlyFirstRegistrationWins) {
  static const uint8_t first[] = {'o', 'n', 'e', '\n'};
  static const uint8_t second[] = {'t', 'w', 'o'};
  plat::RegisterBuiltin(u"media/test.bin", first, sizeof first);
  plat::RegisterBuiltin(u"media/test.bin", second, sizeof second);
  plat::StreamPtr s = plat::ReadFile(u"incbin::media/test.bin");
  ASSERT_TRUE(s);
  uint8_t bytes[8];
  // Only the 4 bytes of the first registration come back, even though 8 were asked for.
  EXPECT_EQ(s->Read(bytes, sizeof bytes), sizeof first);
  EXPECT_EQ(std::string(bytes, bytes + 4), "one\n");
  EXPECT_FALSE(s->WriteLine(u"x"));

  EXPECT_FALSE(plat::ReadFile(u"incbin::media/other.bin"));
  // Builtin names must match exactly, case included, and without the incbin:: prefix the name is
  // looked up on disk.
  EXPECT_FALSE(plat::ReadFile(u"incbin::MEDIA/TEST.BIN"));
  EXPECT_FALSE(plat::ReadFile(u"media/test.bin"));  // not a file on disk
}

TEST(Builtins, AnEmptyBuiltinIsAtItsEnd) {
  // A zero-length array is not allowed, so a one-byte array is registered with size 0.
  static const uint8_t none[1] = {0};
  plat::RegisterBuiltin(u"empty", none, 0);
  plat::StreamPtr s = plat::ReadFile(u"incbin::empty");
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->Eof());
}

// Diagnostics go to standard output, which may be a pipe whose reader has gone, a full
// device or closed: the line is lost and the program goes on, and once the output works
// again the next line arrives whole.
TEST(StandardOutput, ABrokenFullOrClosedOutputLosesOnlyTheLines) {
  const ChildOutcome child = RunInChild([](int reportFd) {
    plat::SetUpProcess();  // as the program: a broken pipe fails the write
    int later[2];
    int broken[2];
    // Exit code 2 marks a setup failure, which makes the Exited0 check fail.
    if (pipe(later) != 0 || pipe(broken) != 0) _exit(2);
    // With its read end closed, the pipe is broken for every write to fd 1.
    close(broken[0]);
    dup2(broken[1], 1);
    close(broken[1]);
    for (int i = 0; i < 3; ++i) plat::Print(u"lost in a broken pipe");
    const int full = open("/dev/full", O_WRONLY);
    if (full < 0) _exit(2);
    dup2(full, 1);
    close(full);
    plat::Print(u"lost on a full device");
    // Once fd 1 is closed, the write fails on a descriptor that no longer exists.
    close(1);
    plat::Print(u"lost on a closed output");
    // dup2 reopens fd 1, so Print writes to the working pipe again.
    dup2(later[1], 1);
    close(later[1]);
    plat::Print(u"Schlüssel");
    // This closes the last write end, so if nothing arrived, read returns 0 instead of waiting.
    close(1);
    char bytes[256];
    const ssize_t n = read(later[0], bytes, sizeof bytes);
    if (n < 0 || !WriteAll(reportFd, std::string(bytes, static_cast<std::size_t>(n)))) _exit(2);
  });
  ASSERT_TRUE(child.ran);
  EXPECT_TRUE(child.Exited0()) << "wait status " << child.status;
  // Only the line written after the output was restored arrives, UTF-8 encoded with its newline.
  EXPECT_EQ(child.report, "Schl\xC3\xBCssel\n");
}

}  // namespace
