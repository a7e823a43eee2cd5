// Text to integer by the box file's rule, as a table.
#include <gtest/gtest.h>

#include "store/textint.h"

namespace {

TEST(TextToInt, NumberLines) {
  const std::pair<std::u16string, int32_t> cases[] = {
      {u" 12abc", 12},
      {u"-7", -7},
      {u"$1f", 31},
      {u"%101", 5},
      {u"+", 0},
      {u"", 0},
      {u"- 5", 0},
      {u"0", 0},
      {u"+42", 42},
      {u"\t\n\v\f\r 9", 9},
      {u"$FF", 255},
      {u"$fFx", 255},
      {u"-$10", -16},
      {u"-%11", -3},
      {u"%102", 2},
      {u"$", 0},
      {u"%", 0},
      {u"0x1f", 0},
      {u"+-5", 0},
      {u"12 34", 12},
      {u"007", 7},
      {u"2147483647", 2147483647},
      {u"2147483648", INT32_MIN},
      {u"-2147483648", INT32_MIN},
      {u"4294967297", 1},
      {u"$FFFFFFFF", -1},
      {u"\xA0" u"5", 0},  // a no-break space is no white space here
      {u"١٢", 0},          // only ASCII digits count
  };
  for (const auto& [text, value] : cases) {
    SCOPED_TRACE(std::string(text.begin(), text.end()));
    EXPECT_EQ(TextToInt(text), value);
  }
}

}  // namespace
