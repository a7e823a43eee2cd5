// The card box: its file byte for byte, loading and its bounds, and saving that loses
// nothing when it fails or when another program changed the file.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <tuple>

#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "store/index.h"
#include "tests/common/as_ordinary_user.h"
#include "tests/common/file_size_limit.h"
#include "tests/store/read_fault.h"
#include "tests/sys/temp_dir.h"

namespace {

using Fields = std::tuple<std::u16string, std::u16string, std::u16string, std::u16string, int32_t,
                          int32_t, int32_t, int32_t, std::u16string, std::u16string,
                          std::u16string>;

// The fields are taken in the order of a record's lines in the file, as kEditorBytes shows: create
// date and time, changed date and time, the four numbers, then the three texts.
Fields Of(const classFlashCard& c) {
  return {c.createDate,  c.createTime,  c.changedDate,   c.changedTime,
          c.rightPoints, c.falsePoints, c.level,         c.points,
          c.description_1, c.description_2, c.specialDescription};
}

std::vector<Fields> CardsOf(const classIndex& box) {
  std::vector<Fields> cards;
  for (const auto& c : box.indexFlashCardList) cards.push_back(Of(*c));
  return cards;
}

// classFlashCard::Create appends a new card to the global flashCardList. Last gives that card, and
// std::tie assigns all eleven fields from f at once.
std::shared_ptr<classFlashCard> MakeCard(const Fields& f) {
  classFlashCard::Create();
  auto c = flashCardList.Last();
  std::tie(c->createDate, c->createTime, c->changedDate, c->changedTime, c->rightPoints,
           c->falsePoints, c->level, c->points, c->description_1, c->description_2,
           c->specialDescription) = f;
  return c;
}

// kEmpty is the card that a record of only empty lines loads as: empty texts and zero numbers.
const Fields kEmpty{u"", u"", u"", u"", 0, 0, 0, 0, u"", u"", u""};
const Fields kEditorCard{u"15 Dec 2024", u"18:36:05", u"", u"", 0, 0, 0, 0,
                         u"Brötchen", u"bread roll", u"Keine Beschreibung vorhanden."};
const Fields kTestedCard{u"01 Feb 2013", u"07:00:00", u"02 Mar 2013", u"08:15:30", 2147483647,
                         -7, 5, 12, u"Straße", u"street", u"Ärger"};

// Each field is one line ending in CR LF, eleven lines per card. The ö of kEditorCard is the
// single byte F6, so each character is stored as one byte.
const char kEditorBytes[] =
    "15 Dec 2024\r\n18:36:05\r\n\r\n\r\n0\r\n0\r\n0\r\n0\r\nBr\xF6tchen\r\nbread roll\r\n"
    "Keine Beschreibung vorhanden.\r\n";
const char kTestedBytes[] =
    "01 Feb 2013\r\n07:00:00\r\n02 Mar 2013\r\n08:15:30\r\n2147483647\r\n-7\r\n5\r\n12\r\n"
    "Stra\xDF" "e\r\nstreet\r\n\xC4rger\r\n";

// Each test gets its own dir_ and a bank folder made by SetUp. The message-box log is cleared
// first, so Notices sees only the test's own notices.
class Box : public testing::Test {
 protected:
  void SetUp() override {
    plat::headless::ClearMessageBoxes();
    ASSERT_EQ(mkdir("bank", 0777), 0);
  }

  // A new box object named name, loaded from its file; the printed lines go to *out.
  std::shared_ptr<classIndex> Load(const std::u16string& name, std::string* out = nullptr) {
    // LoadIndex prints one line per card it adds and a failure line when loading fails. Capturing
    // stdout keeps that output out of the test log and lets callers check it.
    classIndex::Create();
    auto box = indexList.Last();
    box->BasicData(name);
    testing::internal::CaptureStdout();
    box->LoadIndex();
    const std::string printed = testing::internal::GetCapturedStdout();
    if (out) *out = printed;
    return box;
  }

  // Builds a box that has never been loaded: the cards are added in the given order and nothing is
  // read from or written to disk.
  std::shared_ptr<classIndex> Filled(const std::u16string& name, const std::vector<Fields>& cards) {
    classIndex::Create();
    auto box = indexList.Last();
    box->BasicData(name);
    testing::internal::CaptureStdout();
    for (const Fields& f : cards) box->AddFlashCard(MakeCard(f));
    testing::internal::GetCapturedStdout();
    return box;
  }

  // A new card added to box as the editor adds it, its printed line dropped.
  void AddQuietly(classIndex& box, const Fields& card) {
    testing::internal::CaptureStdout();
    box.AddFlashCard(MakeCard(card));
    testing::internal::GetCapturedStdout();
  }

  // Returns what SaveIndex printed. The tests rely on this being empty after a good save and being
  // the "SaveIndex() failed" line otherwise.
  std::string Save(classIndex& box) {
    testing::internal::CaptureStdout();
    box.SaveIndex();
    return testing::internal::GetCapturedStdout();
  }

  // The notifications shown since the last call, as "serious: text" or "plain: text".
  static std::vector<std::string> Notices() {
    std::vector<std::string> out;
    for (const auto& box : plat::headless::MessageBoxes()) {
      // ClearMessageBoxes follows, so each call returns only the notices raised since the previous
      // call.
      out.push_back((box.serious ? "serious: " : "plain: ") + plat::ToUtf8(box.text));
    }
    plat::headless::ClearMessageBoxes();
    return out;
  }

  TempDir dir_;
};

TEST_F(Box, CreateAndBasicData) {
  // Create appends one box to indexList and raises indexListCount by one, so two calls give +2 on
  // both. BasicData only sets Name, and prints nothing.
  const int before = indexList.Count();
  const int32_t countBefore = indexListCount;
  classIndex::Create();
  classIndex::Create();
  ASSERT_EQ(indexList.Count(), before + 2);
  EXPECT_EQ(indexListCount, countBefore + 2);
  auto box = indexList.Last();
  EXPECT_TRUE(box->indexFlashCardList.Empty());
  EXPECT_EQ(box->Name, u"");
  EXPECT_EQ(box->flashCardsCount, 0);
  testing::internal::CaptureStdout();
  box->BasicData(u"Englisch.qel2013");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(box->Name, u"Englisch.qel2013");
}

TEST_F(Box, AddFlashCardAppendsAndPrints) {
  auto box = Filled(u"Übung.qel2013", {});
  classFlashCard::Create();
  auto card = flashCardList.Last();
  testing::internal::CaptureStdout();
  box->AddFlashCard(card);
  // A null card is ignored: the box keeps one card and prints one line. The printed name is UTF-8,
  // so Ü appears as C3 9C.
  box->AddFlashCard(nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "AddFlashCard to Index = \xC3\x9C" "bung.qel2013\n");
  EXPECT_EQ(box->indexFlashCardList.Count(), 1);
  EXPECT_EQ(box->indexFlashCardList.Last(), card);
  EXPECT_EQ(box->flashCardsCount, 1);
}

TEST_F(Box, AnEmptyBoxIsAnEmptyFile) {
  auto box = Filled(u"e.qel2013", {});
  // A box with no cards saves to a file of zero bytes. Loading that file adds no cards and prints
  // nothing.
  EXPECT_EQ(Save(*box), "");
  EXPECT_EQ(ReadBytes("bank/e.qel2013"), "");
  std::string printed;
  EXPECT_TRUE(Load(u"e.qel2013", &printed)->indexFlashCardList.Empty());
  EXPECT_EQ(printed, "");
}

TEST_F(Box, RecordsByteForByteAndBack) {
  auto box = Filled(u"a.qel2013", {kEditorCard, kTestedCard});
  // The three statusInTest fields are set on the first card but are not part of the record. They
  // read back as 0 and empty, and the saved bytes stay the two records only.
  box->indexFlashCardList.First()->statusInTest = 2;
  box->indexFlashCardList.First()->statusInTestInput = u"Brot";
  box->indexFlashCardList.First()->statusInTestLevelUp = 1;
  EXPECT_EQ(Save(*box), "");
  const std::string bytes = ReadBytes("bank/a.qel2013");
  EXPECT_EQ(bytes, std::string(kEditorBytes) + kTestedBytes);
  // Only the box file is left in bank after the save, with no temporary file beside it.
  EXPECT_EQ(Entries("bank"), std::vector<std::string>{"a.qel2013"});

  std::string printed;
  auto loaded = Load(u"a.qel2013", &printed);
  EXPECT_EQ(CardsOf(*loaded), (std::vector<Fields>{kEditorCard, kTestedCard}));
  EXPECT_EQ(printed, "AddFlashCard to Index = a.qel2013\nAddFlashCard to Index = a.qel2013\n");
  for (const auto& c : loaded->indexFlashCardList) {
    EXPECT_EQ(c->statusInTest, 0);
    EXPECT_EQ(c->statusInTestInput, u"");
    EXPECT_EQ(c->statusInTestLevelUp, 0);
  }
  Save(*loaded);
  // Saving the loaded box gives the same bytes again, so load and save are inverse for these two
  // cards.
  EXPECT_EQ(ReadBytes("bank/a.qel2013"), bytes);
}

TEST_F(Box, LoadingAppendsToTheCardsTheBoxHas) {
  WriteBytes("bank/a.qel2013", kEditorBytes);
  auto box = Filled(u"a.qel2013", {kTestedCard});
  testing::internal::CaptureStdout();
  // LoadIndex does not clear the box: the card read from the file comes after the card already
  // there, and flashCardsCount counts both.
  box->LoadIndex();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(CardsOf(*box), (std::vector<Fields>{kTestedCard, kEditorCard}));
  EXPECT_EQ(box->flashCardsCount, 2);
}

// One load case: the raw file bytes and the cards they must load as.
struct Boundary {
  const char* name;
  std::string bytes;
  std::vector<Fields> cards;
};

TEST_F(Box, RecordBoundariesAsRead) {
  const Fields fromLf{u"d", u"t", u"cd", u"ct", 1, 2, 3, 4, u"s", u"q", u"x"};
  const std::string lfRecord = "d\nt\ncd\nct\n1\n2\n3\n4\ns\nq\nx";
  // LF alone ends a line just as CR LF does, and a last line without a line end still counts. A
  // lone CR is dropped rather than ending a line, so "a\rb\rc\r" becomes the single first field
  // "abc". A CR LF after a full record starts a second card made only of defaults (kEmpty). A
  // record cut short leaves its later fields empty or 0. A byte-order mark and UTF-8 bytes are not
  // decoded: each byte becomes one character.
  const Boundary cases[] = {
      {"LF alone", lfRecord + "\n", {fromLf}},
      {"no final line end", lfRecord, {fromLf}},
      {"CR alone", "a\rb\rc\r", {{u"abc", u"", u"", u"", 0, 0, 0, 0, u"", u"", u""}}},
      {"record and CR LF", std::string(kEditorBytes) + "\r\n", {kEditorCard, kEmpty}},
      {"seven lines", "d\r\nt\r\ncd\r\nct\r\n1\r\n2\r\n3\r\n",
       {{u"d", u"t", u"cd", u"ct", 1, 2, 3, 0, u"", u"", u""}}},
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" "15 Dec 2024\r\n\r\n\r\n\r\n0\r\n0\r\n0\r\n0\r\n"
       "Br\xC3\xB6tchen\r\nq\r\nx\r\n",
       {{u"\xEF\xBB\xBF" u"15 Dec 2024", u"", u"", u"", 0, 0, 0, 0, u"Br\xC3\xB6tchen", u"q",
         u"x"}}},
      {"0 byte ends a line", std::string("a\0b\r\n", 5),
       {{u"a", u"b", u"", u"", 0, 0, 0, 0, u"", u"", u""}}},
      {"number lines", "\r\n\r\n\r\n\r\n 12abc\r\n$1f\r\n%101\r\n- 5\r\n\r\n\r\n\r\n",
       {{u"", u"", u"", u"", 12, 31, 5, 0, u"", u"", u""}}},
  };
  for (const Boundary& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes("bank/b.qel2013", c.bytes);
    EXPECT_EQ(CardsOf(*Load(u"b.qel2013")), c.cards);
  }
}

TEST_F(Box, ATrailingEmptyCardIsSavedAsAFullRecord) {
  // The lone CR LF after the record loads as an empty second card, and that card is then written
  // out in full.
  WriteBytes("bank/b.qel2013", std::string(kEditorBytes) + "\r\n");
  auto box = Load(u"b.qel2013");
  Save(*box);
  EXPECT_EQ(ReadBytes("bank/b.qel2013"),
            std::string(kEditorBytes) + "\r\n\r\n\r\n\r\n0\r\n0\r\n0\r\n0\r\n\r\n\r\n\r\n");
}

TEST_F(Box, WhatTheLineFormatKeeps) {
  std::u16string latin1;
  for (char16_t c = 1; c <= 255; ++c) {
    // Characters 1 to 255, except LF and CR, must all come back unchanged through one byte each.
    if (c != 10 && c != 13) latin1 += c;
  }
  const Fields kept{latin1, u"€", u"a\rb", u"", 0, 0, 0, 0, u"", u"", u""};
  auto box = Filled(u"c.qel2013", {kept, kTestedCard});
  Save(*box);
  EXPECT_EQ(CardsOf(*Load(u"c.qel2013")),
            (std::vector<Fields>{{latin1, u"¬", u"ab", u"", 0, 0, 0, 0, u"", u"", u""},
                                 kTestedCard}));
}

TEST_F(Box, CharactersThatWouldEndALineAreStoredAsBlanks) {
  // Each character whose low byte is LF (0A) or 0 is saved as a space. That covers \n, \0, U+010A,
  // U+0100, U+0A00, U+0D0A and U+2000, while the letters around them are kept.
  const Fields breaking{u"a\nb", std::u16string(u"c\0d", 3), u"e\x010A" u"f\x0100" u"g",
                        u"\x0A00", 1, 2, 3, 4, u"\n", u"x\x0D0A", u"\x2000"};
  auto box = Filled(u"d.qel2013", {breaking, kTestedCard});
  Save(*box);
  EXPECT_EQ(ReadBytes("bank/d.qel2013"),
            std::string("a b\r\nc d\r\ne f g\r\n \r\n1\r\n2\r\n3\r\n4\r\n \r\nx \r\n \r\n") +
                kTestedBytes);
  // Loading gives the blanked texts, so the record lines stay aligned and kTestedCard still loads
  // as the second card.
  EXPECT_EQ(CardsOf(*Load(u"d.qel2013")),
            (std::vector<Fields>{{u"a b", u"c d", u"e f g", u" ", 1, 2, 3, 4, u" ", u"x ", u" "},
                                 kTestedCard}));
  EXPECT_EQ(box->indexFlashCardList.First()->description_1, u"\n");  // memory keeps the text
}

// The single serious notice that every refused save of box f must raise.
const std::vector<std::string> kNotSaved{"serious: Die Kartei f konnte nicht gespeichert werden."};

// Each of the three failures prints the failure line once and raises one notice. The directory
// case leaves an empty directory and keeps the card in memory. In the disk-full case, 200 cards of
// 92 bytes each make 18400 bytes, over the 4096-byte limit. The no-bank case shows that a save
// does not create the missing folder.
TEST_F(Box, AFailedSaveLeavesTheEarlierFile) {
  const std::string failed = "Index.SaveIndex() failed! index = f.qel2013\n";
  {
    SCOPED_TRACE("a directory in the box file's place");
    ASSERT_EQ(mkdir("bank/f.qel2013", 0777), 0);
    auto box = Filled(u"f.qel2013", {kEditorCard});
    EXPECT_EQ(Save(*box), failed);
    EXPECT_EQ(Notices(), kNotSaved);
    EXPECT_EQ(plat::FileType(u"bank/f.qel2013"), 2);
    EXPECT_TRUE(Entries("bank/f.qel2013").empty());
    EXPECT_EQ(box->indexFlashCardList.Count(), 1);
    ASSERT_EQ(rmdir("bank/f.qel2013"), 0);
  }
  {
    SCOPED_TRACE("the disk full");
    const std::string old = std::string(kEditorBytes) + kTestedBytes;
    WriteBytes("bank/f.qel2013", old);
    std::vector<Fields> many(200, kTestedCard);
    auto box = Filled(u"f.qel2013", many);
    {
      FileSizeLimit full(4096);
      ASSERT_TRUE(full.Ok());
      EXPECT_EQ(Save(*box), failed);
    }
    EXPECT_EQ(Notices(), kNotSaved);
    // The old file is unchanged and no partial temporary file remains beside it.
    EXPECT_EQ(ReadBytes("bank/f.qel2013"), old);
    EXPECT_EQ(Entries("bank"), std::vector<std::string>{"f.qel2013"});
  }
  {
    SCOPED_TRACE("no folder bank");
    ASSERT_EQ(unlink("bank/f.qel2013"), 0);
    ASSERT_EQ(rmdir("bank"), 0);
    auto box = Filled(u"f.qel2013", {kEditorCard});
    EXPECT_EQ(Save(*box), failed);
    EXPECT_EQ(Notices(), kNotSaved);
    EXPECT_EQ(plat::FileType(u"bank"), 0);
  }
}

TEST_F(Box, AReadOnlyBoxFileIsNotWrittenForAnOrdinaryUser) {
  WriteBytes("bank/r.qel2013", kEditorBytes);
  ASSERT_EQ(chmod("bank/r.qel2013", 0444), 0);
  // The check runs as an ordinary user because a privileged user is not held back by the 0444 mode
  // bits.
  AsOrdinaryUser([&] {
    auto box = Filled(u"r.qel2013", {kTestedCard});
    EXPECT_EQ(Save(*box), "Index.SaveIndex() failed! index = r.qel2013\n");
    EXPECT_EQ(Notices(),
              std::vector<std::string>{"serious: Die Kartei r konnte nicht gespeichert werden."});
    EXPECT_EQ(ReadBytes("bank/r.qel2013"), kEditorBytes);
    EXPECT_EQ(Entries("bank"), std::vector<std::string>{"r.qel2013"});
  });
}

TEST_F(Box, LoadingWhatCannotBeRead) {
  std::string printed;
  EXPECT_TRUE(Load(u"missing.qel2013", &printed)->indexFlashCardList.Empty());
  EXPECT_EQ(printed, "Index.LoadIndex() failed! index = missing.qel2013\n");

  // A read error (here at the first byte) ends loading rather than looping.
  ASSERT_EQ(symlink("/proc/self/mem", "bank/mem.qel2013"), 0);
  EXPECT_TRUE(Load(u"mem.qel2013", &printed)->indexFlashCardList.Empty());
  EXPECT_EQ(printed, "Index.LoadIndex() failed! index = mem.qel2013\n");

  ASSERT_EQ(unlink("bank/mem.qel2013"), 0);
  ASSERT_EQ(rmdir("bank"), 0);
  // With bank gone, the load fails in the same way as for a missing file.
  EXPECT_TRUE(Load(u"x.qel2013", &printed)->indexFlashCardList.Empty());
  EXPECT_EQ(printed, "Index.LoadIndex() failed! index = x.qel2013\n");
}

// Where no temporary file can be made beside the box (a folder the user cannot write)
// the save fails and is shown, and the file stays byte for byte: nothing is ever
// written over a box in place. A name as long as names go saves as any other.
TEST_F(Box, ASaveFailsWhereNoTemporaryFileCanBeMade) {
  const std::string old = std::string(kEditorBytes) + kTestedBytes;
  WriteBytes("bank/n.qel2013", old);
  AsOrdinaryUser([&] {
    // A 0555 bank folder allows reading and replacing nothing, but no new entry can be made in it.
    // The load still works and gives two cards, then one more is added, which accounts for the
    // count of 3.
    ASSERT_EQ(chmod("bank", 0555), 0);
    auto box = Load(u"n.qel2013");
    AddQuietly(*box, kEditorCard);
    EXPECT_EQ(Save(*box), "Index.SaveIndex() failed! index = n.qel2013\n");
    EXPECT_EQ(Notices(),
              std::vector<std::string>{"serious: Die Kartei n konnte nicht gespeichert werden."});
    EXPECT_EQ(ReadBytes("bank/n.qel2013"), old);
    EXPECT_EQ(Entries("bank"), std::vector<std::string>{"n.qel2013"});
    EXPECT_EQ(box->indexFlashCardList.Count(), 3);
    // Write permission is restored so the long-name part below can create its file in bank.
    ASSERT_EQ(chmod("bank", 0755), 0);
  });

  // 247 'l' bytes plus the 8 bytes of ".qel2013" make 255 bytes, a full-length file name. Saving
  // under it must still succeed and append the new record.
  const std::u16string longName = std::u16string(247, u'l') + u".qel2013";  // 255 bytes
  WriteBytes("bank/" + plat::ToUtf8(longName), old);
  auto box = Load(longName);
  AddQuietly(*box, kEditorCard);
  EXPECT_EQ(Save(*box), "");
  EXPECT_TRUE(Notices().empty());
  EXPECT_EQ(ReadBytes("bank/" + plat::ToUtf8(longName)), old + kEditorBytes);
}

// Another program (a second copy of this one, an editor) changed the box file after it
// was opened: no save of the box opened before goes over it, each refusal is shown, and
// the box opened again reads the file afresh and saves again.
TEST_F(Box, ABoxChangedByAnotherProgramIsNotSavedOver) {
  const std::string old = kEditorBytes;
  struct Case {
    const char* name;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"a card added by another copy", [&] {
         auto other = Load(u"c.qel2013");
         AddQuietly(*other, kTestedCard);
         Save(*other);
       }},
      {"rewritten in place, as long as before", [&] {
         std::string same = old;
         same[0] = '2';
         WriteBytes("bank/c.qel2013", same);
         // The first timespec, UTIME_OMIT, leaves the access time as it is. The modification time
         // is set to a later second, so a change of the same length is still seen.
         struct timespec later[2] = {{0, UTIME_OMIT}, {2000000000, 0}};
         ASSERT_EQ(utimensat(AT_FDCWD, "bank/c.qel2013", later, 0), 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes("bank/c.qel2013", old);
    auto box = Load(u"c.qel2013");
    c.change();
    const std::string theirs = ReadBytes("bank/c.qel2013");
    // Both saves after the change are refused, and each refusal raises its own notice. A first
    // refusal does not let the second save through.
    for (int save = 0; save < 2; ++save) {
      AddQuietly(*box, kEditorCard);
      EXPECT_EQ(Save(*box), "Index.SaveIndex() failed! index = c.qel2013\n");
      EXPECT_EQ(Notices(),
                std::vector<std::string>{"serious: Die Kartei c konnte nicht gespeichert werden."});
    }
    EXPECT_EQ(ReadBytes("bank/c.qel2013"), theirs);
    // A box loaded after the change starts from the other program's bytes. Its save succeeds and
    // appends to theirs, and no second file is left in bank.
    auto again = Load(u"c.qel2013");
    AddQuietly(*again, kEditorCard);
    EXPECT_EQ(Save(*again), "");
    EXPECT_TRUE(Notices().empty());
    EXPECT_EQ(ReadBytes("bank/c.qel2013"), theirs + kEditorBytes);
    EXPECT_EQ(Entries("bank").size(), 1u);
    ASSERT_EQ(unlink("bank/c.qel2013"), 0);
  }
}

// A box file that goes on and on (a sparse file: every 0 byte ends a line; a line that
// never ends) is read no further than a bound of cards and of bytes: loading ends with
// the failure line and no save replaces the file. A file within both loads whole.
TEST_F(Box, LoadingStopsAtTheBoundsOfWhatABoxCanHold) {
  const std::string two = std::string(kEditorBytes) + kTestedBytes;
  struct Case {
    const char* name;
    int32_t maxCards;
    uint64_t maxBytes;
    bool whole;
  };
  // The bounds are checked inclusively. Two cards in exactly two.size() bytes load whole, while
  // one card too many or one byte too few stops the load, makes the save fail with one notice, and
  // leaves the file untouched.
  const Case cases[] = {
      {"as many cards as the bound", 2, two.size(), true},
      {"one card more than the bound", 1, two.size(), false},
      {"one byte more than the bound", 2, two.size() - 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes("bank/b.qel2013", two);
    classIndex::Create();
    auto box = indexList.Last();
    box->BasicData(u"b.qel2013");
    testing::internal::CaptureStdout();
    box->LoadWithin(c.maxCards, c.maxBytes);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed.ends_with("Index.LoadIndex() failed! index = b.qel2013\n"), !c.whole);
    EXPECT_EQ(Save(*box).empty(), c.whole);
    EXPECT_EQ(Notices().size(), c.whole ? 0u : 1u);
    EXPECT_EQ(ReadBytes("bank/b.qel2013"), two);
  }
  {
    SCOPED_TRACE("a sparse file of 2 GiB");
    const int fd = open("bank/s.qel2013", O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    // A file of 2 GiB of zero bytes takes no disk space. Every 0 byte ends a line, so each run of
    // eleven zeros reads as one empty card.
    ASSERT_EQ(ftruncate(fd, 2LL * 1024 * 1024 * 1024), 0);
    close(fd);
    classIndex::Create();
    auto box = indexList.Last();
    box->BasicData(u"s.qel2013");
    testing::internal::CaptureStdout();
    box->LoadWithin(1000, kMaxBoxBytes);
    const std::string printed = testing::internal::GetCapturedStdout();
    // Loading stops at the card bound of 1000 and prints the failure line, and the following save
    // is refused, so the file keeps its full 2 GiB.
    EXPECT_EQ(box->indexFlashCardList.Count(), 1000);
    EXPECT_TRUE(printed.ends_with("\nIndex.LoadIndex() failed! index = s.qel2013\n"));
    EXPECT_EQ(Save(*box), "Index.SaveIndex() failed! index = s.qel2013\n");
    EXPECT_EQ(Notices().size(), 1u);
    struct stat st;
    ASSERT_EQ(stat("bank/s.qel2013", &st), 0);
    EXPECT_EQ(st.st_size, 2LL * 1024 * 1024 * 1024);
  }
}

// A missing file is made anew by the next save, as is one removed after loading; one
// that another program made meanwhile is not saved over.
TEST_F(Box, AMissingFileIsCreatedByTheNextSave) {
  // Loading a missing file gives an empty box whose first save creates the file.
  auto box = Load(u"gone.qel2013");
  AddQuietly(*box, kEditorCard);
  EXPECT_EQ(Save(*box), "");
  EXPECT_TRUE(Notices().empty());
  EXPECT_EQ(ReadBytes("bank/gone.qel2013"), kEditorBytes);
  // The file is removed after it was saved, and the next save creates it again with both records.
  ASSERT_EQ(unlink("bank/gone.qel2013"), 0);
  AddQuietly(*box, kTestedCard);
  EXPECT_EQ(Save(*box), "");
  EXPECT_EQ(ReadBytes("bank/gone.qel2013"), std::string(kEditorBytes) + kTestedBytes);

  auto late = Load(u"late.qel2013");
  // Here the file appears only after the box was loaded as missing. That file came from another
  // program, so the save is refused and kTestedBytes remain.
  WriteBytes("bank/late.qel2013", kTestedBytes);
  AddQuietly(*late, kEditorCard);
  EXPECT_EQ(Save(*late), "Index.SaveIndex() failed! index = late.qel2013\n");
  EXPECT_EQ(Notices().size(), 1u);
  EXPECT_EQ(ReadBytes("bank/late.qel2013"), kTestedBytes);
}

// A read error part-way: the cards read so far stay in memory, and no save of that box
// replaces the file, which holds more than memory does.
TEST_F(Box, AReadErrorPartWayKeepsTheFileFromEverySave) {
  const std::string first = kEditorBytes;
  const std::string file = first + kTestedBytes;
  struct Case {
    const char* name;
    off_t at;
    int cards;  // cards in memory after loading
  };
  // The read fault lets the file's first `at` bytes through. A record cut off partway still counts
  // as a card, so offset 20 gives one card and first.size()+30 gives two. An offset of 0 gives
  // none.
  const Case cases[] = {
      {"at the start", 0, 0},
      {"inside the first record", 20, 1},
      {"on the record boundary", static_cast<off_t>(first.size()), 1},
      {"inside the second record", static_cast<off_t>(first.size()) + 30, 2},
      {"at the last byte", static_cast<off_t>(file.size()) - 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes("bank/p.qel2013", file);
    std::string printed;
    std::shared_ptr<classIndex> box;
    {
      // The fault is scoped to the load only, so saving and reloading below read the file
      // normally.
      ReadFault fault("bank/p.qel2013", c.at);
      ASSERT_TRUE(fault.Armed());
      box = Load(u"p.qel2013", &printed);
    }
    std::string added;
    for (int i = 0; i < c.cards; ++i) added += "AddFlashCard to Index = p.qel2013\n";
    EXPECT_EQ(printed, added + "Index.LoadIndex() failed! index = p.qel2013\n");
    ASSERT_EQ(box->indexFlashCardList.Count(), c.cards);
    // When the fault comes at or after the first record's end, the first card must be complete and
    // equal to kEditorCard.
    if (c.at >= static_cast<off_t>(first.size())) {
      EXPECT_EQ(Of(*box->indexFlashCardList.First()), kEditorCard);
    }
    // The editor adds a card and saves, twice: the file stays byte for byte, and each
    // failed save is shown once.
    for (int save = 0; save < 2; ++save) {
      AddQuietly(*box, kEditorCard);
      EXPECT_EQ(Save(*box), "Index.SaveIndex() failed! index = p.qel2013\n");
      EXPECT_EQ(Notices(), std::vector<std::string>{
                               "serious: Die Kartei p konnte nicht gespeichert werden."});
    }
    EXPECT_EQ(ReadBytes("bank/p.qel2013"), file);
    EXPECT_EQ(Entries("bank"), std::vector<std::string>{"p.qel2013"});
    // Opened again without the fault, the whole box is back and saves as before.
    auto whole = Load(u"p.qel2013");
    EXPECT_EQ(CardsOf(*whole), (std::vector<Fields>{kEditorCard, kTestedCard}));
    Save(*whole);
    EXPECT_TRUE(Notices().empty());
    EXPECT_EQ(ReadBytes("bank/p.qel2013"), file);
  }
}

// A file that is there but cannot be read is never replaced by the empty box a load of
// it gives; a folder in the box's place is left alone in the same way.
TEST_F(Box, AFileThatCannotBeOpenedForReadingIsNeverSavedOver) {
  WriteBytes("bank/w.qel2013", kEditorBytes);
  // Mode 0200 makes the file writable but not readable by an ordinary user. The load fails and the
  // save is refused even though a write would be allowed.
  ASSERT_EQ(chmod("bank/w.qel2013", 0200), 0);
  AsOrdinaryUser([&] {
    std::string printed;
    auto box = Load(u"w.qel2013", &printed);
    EXPECT_EQ(printed, "Index.LoadIndex() failed! index = w.qel2013\n");
    AddQuietly(*box, kTestedCard);
    EXPECT_EQ(Save(*box), "Index.SaveIndex() failed! index = w.qel2013\n");
    EXPECT_EQ(Notices(),
              std::vector<std::string>{"serious: Die Kartei w konnte nicht gespeichert werden."});
  });
  // Read permission is restored so the test can confirm the bytes are unchanged.
  ASSERT_EQ(chmod("bank/w.qel2013", 0600), 0);
  EXPECT_EQ(ReadBytes("bank/w.qel2013"), kEditorBytes);

  ASSERT_EQ(mkdir("bank/d.qel2013", 0777), 0);
  // A directory in the box's place loads as an empty box. The save is refused and the file created
  // inside the directory is left untouched.
  auto box = Load(u"d.qel2013");
  WriteBytes("bank/d.qel2013/keep", "k");
  EXPECT_EQ(Save(*box), "Index.SaveIndex() failed! index = d.qel2013\n");
  EXPECT_EQ(Notices().size(), 1u);
  EXPECT_EQ(ReadBytes("bank/d.qel2013/keep"), "k");
}

}  // namespace
