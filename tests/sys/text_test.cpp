// Text at the edges: UTF-8, 8-bit lines, integers as text, trimming.
#include <climits>
#include <cstdint>
#include <random>

#include <gtest/gtest.h>

#include "platform/platform.h"

namespace {

struct Utf8Case {
  const char* name;
  std::string bytes;
  std::u16string text;
};

TEST(Utf8, DecodesValidTextAndEscapesEveryInvalidByte) {
  const Utf8Case cases[] = {
      {"ascii", "Kartei", u"Kartei"},
      {"umlauts", "L\xC3\xB6sungswort \xC3\x84\xC3\x9F", u"Lösungswort Äß"},
      {"euro", "\xE2\x82\xAC", u"€"},
      {"beyond the BMP", "\xF0\x9F\x98\x80", u"\U0001F600"},
      {"latin-1 byte", "M\xFC" "ll", u"M\xDCFC" "ll"},
      {"truncated sequence", "\xE2\x82", u"\xDCE2\xDC82"},
      {"overlong slash", "\xC0\xAF", u"\xDCC0\xDCAF"},
      {"encoded surrogate", "\xED\xA0\x80", u"\xDCED\xDCA0\xDC80"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80"},
      {"stray continuation", "a\x80" "b", u"a\xDC80" "b"},
  };
  // Each invalid byte becomes its own character U+DC00 plus the byte, so 0xFC becomes U+DCFC, and
  // ToUtf8 turns these characters back into the same bytes.
  for (const Utf8Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(plat::FromUtf8(c.bytes), c.text);
    EXPECT_EQ(plat::ToUtf8(c.text), c.bytes);
  }
}

TEST(Utf8, AnyBytesComeBackUnchanged) {
  // A fixed seed makes the 2000 random strings of 0 to 23 bytes the same on every run.
  std::mt19937 random(2013);
  for (int round = 0; round < 2000; ++round) {
    std::string bytes(random() % 24, '\0');
    for (char& b : bytes) b = static_cast<char>(random() % 256);
    ASSERT_EQ(plat::ToUtf8(plat::FromUtf8(bytes)), bytes);
  }
}

TEST(Utf8, LoneSurrogatesWithoutAByteBecomeTheReplacementCharacter) {
  EXPECT_EQ(plat::ToUtf8(u"a\xD800" "b"), "a\xEF\xBF\xBD" "b");
  // U+DC20 would stand for byte 0x20, which is valid on its own and never escaped, so it is
  // replaced like any other lone surrogate.
  EXPECT_EQ(plat::ToUtf8(u"\xDC20"), "\xEF\xBF\xBD");
}

TEST(Text, EightBitConversions) {
  EXPECT_EQ(plat::Widen8("\x01\x7F\x80\xFF"), u"\x01\x7F\x80\xFF");
  // Only the low 8 bits are kept: U+00F6 gives 0xF6, U+20AC gives 0xAC, U+010A gives 0x0A.
  EXPECT_EQ(plat::Narrow8(u"ö€\x10A"), "\xF6\xAC\x0A");
}

TEST(Text, IntToText) {
  const std::pair<int32_t, std::u16string> cases[] = {
      {0, u"0"}, {7, u"7"}, {-7, u"-7"}, {1234567890, u"1234567890"},
      {INT32_MAX, u"2147483647"}, {INT32_MIN, u"-2147483648"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(plat::IntToText(value), text);
}

TEST(Text, Trim32DropsControlsAndBlanksAtBothEnds) {
  EXPECT_EQ(plat::Trim32(u"\t 0.5.1\r\n"), u"0.5.1");
  EXPECT_EQ(plat::Trim32(u" a b "), u"a b");
  // U+0000 and U+0001 count as controls, so a string made only of controls and blanks trims to
  // empty.
  EXPECT_EQ(plat::Trim32(std::u16string(u"\0\x01 ", 3)), u"");
  // U+00A0 stays, so only characters up to U+0020 are trimmed here.
  EXPECT_EQ(plat::Trim32(u"\xA0x\xA0"), u"\xA0x\xA0");
}

TEST(Text, PrintWritesOneUtf8Line) {
  testing::internal::CaptureStdout();
  plat::Print(u"AddFlashCard to Index = Übung.qel2013");
  plat::Print(u"");
  // Each Print adds one newline, so an empty Print writes a bare newline, and U+00DC becomes the
  // two bytes C3 9C.
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "AddFlashCard to Index = \xC3\x9C" "bung.qel2013\n\n");
}

}  // namespace
