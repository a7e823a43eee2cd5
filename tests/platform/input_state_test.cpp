// Key and mouse state, driven through the headless backend's scripted events.
#include <string>

#include "fixture.h"

namespace {

namespace hl = plat::headless;

constexpr int A = 'A';
constexpr int B = 'B';
constexpr int Enter = plat::kKeyEnter;
constexpr int Back = plat::kKeyBackspace;

// Press, Repeat and Release change key state. Type only queues a character, and FlushKeys and
// FlushMouse clear state. Click and Wheel reuse the key field as the button number and the wheel
// step.
enum Op { Press, Repeat, Release, Type, FlushKeys, FlushMouse, Click, Wheel };

// typed is the character the event puts in the GetKey queue. Release ignores it.
struct Step {
  Op op;
  int key = 0;
  uint16_t typed = 0;
};

// hitsA counts presses of A since the last KeyHit or flush. queue is what GetKey gives afterwards.
struct KeyCase {
  const char* name;
  std::vector<Step> script;
  bool downA;
  int hitsA;
  std::u16string queue;  // what GetKey gives, oldest first, until 0
  friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }
};

void RunScript(const std::vector<Step>& script) {
  for (const Step& s : script) {
    switch (s.op) {
      case Press: hl::PressKey(s.key, s.typed); break;
      case Repeat: hl::RepeatKey(s.key, s.typed); break;
      case Release: hl::ReleaseKey(s.key); break;
      case Type: hl::TypeText(std::u16string(1, static_cast<char16_t>(s.typed))); break;
      case FlushKeys: plat::FlushKeys(); break;
      case FlushMouse: plat::FlushMouse(); break;
      case Click: hl::PressMouse(s.key); break;
      case Wheel: hl::TurnWheel(s.key); break;
    }
  }
}

// GetKey returns 0 when the queue is empty, so the loop collects the whole queue oldest first.
std::u16string Drain() {
  std::u16string out;
  for (uint16_t c; (c = plat::GetKey()) != 0;) out += static_cast<char16_t>(c);
  return out;
}

// Repeats queue characters but never add hits. A flush clears the down state as well, so a repeat
// of a still-held key afterwards types without making A down again. Only a fresh Press does. Codes
// 8, 13, 9 and 27 are queued as they are.
const KeyCase kKeyCases[] = {
    {"nothing", {}, false, 0, u""},
    {"press", {{Press, A, 'a'}}, true, 1, u"a"},
    {"press and release", {{Press, A, 'a'}, {Release, A}}, false, 1, u"a"},
    {"two presses count twice", {{Press, A, 'a'}, {Release, A}, {Press, A, 'a'}}, true, 2, u"aa"},
    {"repeats type but do not hit", {{Press, A, 'a'}, {Repeat, A, 'a'}, {Repeat, A, 'a'}}, true, 1, u"aaa"},
    {"flush clears state hits and queue", {{Press, A, 'a'}, {Type, 0, 'x'}, {FlushKeys}}, false, 0, u""},
    {"repeat after flush types only", {{Press, A, 'a'}, {FlushKeys}, {Repeat, A, 'a'}}, false, 0, u"a"},
    {"new press after flush counts", {{Press, A, 'a'}, {FlushKeys}, {Release, A}, {Press, A, 'a'}}, true, 1, u"a"},
    {"other keys leave A alone", {{Press, B, 'b'}, {Release, B}}, false, 0, u"b"},
    {"control keys type their codes",
     {{Press, Back, 8}, {Repeat, Back, 8}, {Press, Enter, 13}, {Press, plat::kKeyTab, 9}, {Press, 27, 27}},
     false, 0, u"\b\b\r\t\x1b"},
    {"text input without key states", {{Type, 0, u'ö'}, {Type, 0, 0x20AC}}, false, 0, u"ö€"},
    {"order is kept", {{Type, 0, 'x'}, {Press, A, 'a'}, {Type, 0, 'y'}}, true, 1, u"xay"},
    {"mouse flush leaves keys", {{Press, A, 'a'}, {FlushMouse}}, true, 1, u"a"},
};

class KeyTest : public ::testing::TestWithParam<KeyCase> {
 protected:
  void SetUp() override { hl::Reset(); }
};

TEST_P(KeyTest, StateHitsAndQueue) {
  const KeyCase& c = GetParam();
  RunScript(c.script);
  EXPECT_EQ(plat::KeyDown(A), c.downA);
  // The second KeyHit must be 0, because reading the count resets it.
  EXPECT_EQ(plat::KeyHit(A), c.hitsA);
  EXPECT_EQ(plat::KeyHit(A), 0) << "the query resets the count";
  EXPECT_EQ(Drain(), c.queue);
  EXPECT_EQ(plat::GetKey(), 0);
}

INSTANTIATE_TEST_SUITE_P(Script, KeyTest, ::testing::ValuesIn(kKeyCases), fixture::CaseName());

// 300 characters arrive. 0x100 to 0x1FF fill all 256 places, the other 44 and the 'a' are dropped,
// but the 'a' still counts as a hit. One GetKey frees a place for 'z', and 'y' is dropped. That
// leaves 0x101 to 0x1FF, 255 characters, followed by 'z'.
TEST(Input, QueueHoldsAtMost256AndDropsWhatComesWhileFull) {
  hl::Reset();
  std::u16string typed;
  for (int i = 0; i < 300; ++i) typed += static_cast<char16_t>(0x100 + i);
  hl::TypeText(typed);
  hl::PressKey(A, 'a');  // dropped from the queue, but still a hit

  EXPECT_EQ(plat::GetKey(), 0x100);  // the oldest first; one place is free now
  hl::TypeText(u"z");
  hl::TypeText(u"y");  // full again: dropped
  const std::u16string rest = Drain();
  ASSERT_EQ(rest.size(), 256u);
  EXPECT_EQ(rest.front(), 0x101);
  EXPECT_EQ(rest[254], 0x100 + 255);
  EXPECT_EQ(rest.back(), u'z');
  EXPECT_EQ(plat::KeyHit(A), 1);
}

// Button hits are counted per button, and reading them resets the count. Buttons 0 and 9 are never
// pressed here and read 0. The wheel is a running sum that only FlushMouse clears.
TEST(Input, MouseHitsAndWheel) {
  hl::Reset();
  hl::MoveMouse(120, 45);
  hl::PressMouse(1);
  hl::PressMouse(1);
  hl::PressMouse(2);
  EXPECT_EQ(plat::MouseHit(1), 2);
  EXPECT_EQ(plat::MouseHit(1), 0) << "the query resets the count";
  EXPECT_EQ(plat::MouseHit(2), 1);
  EXPECT_EQ(plat::MouseHit(0), 0);
  EXPECT_EQ(plat::MouseHit(9), 0);

  hl::TurnWheel(3);
  hl::TurnWheel(-1);
  EXPECT_EQ(plat::MouseZ(), 2) << "a running sum";
  EXPECT_EQ(plat::MouseZ(), 2) << "reading does not reset it";
  plat::FlushMouse();
  EXPECT_EQ(plat::MouseZ(), 0);
  hl::TurnWheel(-2);
  EXPECT_EQ(plat::MouseZ(), -2);

  hl::PressMouse(1);
  plat::FlushKeys();
  EXPECT_EQ(plat::MouseHit(1), 1) << "a keyboard flush leaves the mouse";
}

// Codes -1, 0, 256 and 100000 never become down or hit. Each press still queues its 'q', giving
// four in total.
TEST(Input, KeyCodesOutsideTheTableAreHarmless) {
  hl::Reset();
  for (int key : {-1, 0, 256, 100000}) {
    hl::PressKey(key, 'q');
    hl::ReleaseKey(key);
    EXPECT_FALSE(plat::KeyDown(key));
    EXPECT_EQ(plat::KeyHit(key), 0);
  }
  EXPECT_EQ(Drain(), u"qqqq") << "what they type still counts";
}

}  // namespace
