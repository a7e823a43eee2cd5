// Line input, one call per frame, as tables of frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "shell/ui.h"
#include "tests/common/program_state.h"

namespace {

namespace hl = plat::headless;

// What happens before one call of GetInput, and the text it must give back.
struct Step {
  bool press = false;    // Backspace goes down (and queues its character)
  bool repeat = false;   // an auto-repeat of the held Backspace
  bool release = false;  // Backspace comes up
  std::u16string type = {};  // characters typed
  std::u16string expect = {};
};

// Each run starts from a fresh program: no key state, no repeat delay.
void RunFrames(std::u16string text, int maxLen, const std::vector<Step>& steps) {
  qeltest::ResetProgramState();
  int frame = 0;
  for (const Step& s : steps) {
    ++frame;
    if (s.press) hl::PressKey(plat::kKeyBackspace, 8);
    if (s.repeat) hl::RepeatKey(plat::kKeyBackspace, 8);
    if (s.release) hl::ReleaseKey(plat::kKeyBackspace);
    if (!s.type.empty()) hl::TypeText(s.type);
    text = classUI::GetInput(text, maxLen);
    ASSERT_EQ(plat::ToUtf8(text), plat::ToUtf8(s.expect)) << "frame " << frame;
  }
}

TEST(GetInput, SingleBackspaceDeletesOneAndSwallowsTheNextThreeCharacters) {
  RunFrames(u"abc", 30,
      {
          {.press = true, .expect = u"ab"},
          {.release = true, .type = u"x", .expect = u"ab"},  // lost right after the deletion
          {.type = u"y", .expect = u"ab"},
          {.type = u"z", .expect = u"ab"},
          {.type = u"k", .expect = u"abk"},  // four frames after it: kept
      });
}

TEST(GetInput, BackspaceOnEmptyTextStartsNoDelay) {
  RunFrames(u"", 30,
      {
          {.press = true, .expect = u""},
          {.release = true, .type = u"a", .expect = u"a"},
      });
}

// A press and release between two frames is never seen down: its queued character
// deletes, and no delay starts.
TEST(GetInput, BackspaceTooShortToBeSeenDeletesThroughTheQueue) {
  RunFrames(u"abc", 30,
            {
                {.press = true, .release = true, .expect = u"ab"},
                {.type = u"x", .expect = u"abx"},
            });
}

TEST(GetInput, HeldBackspaceDeletesInFrames1_5_7_9) {
  std::vector<Step> steps = {{.press = true, .expect = u"012345678"}};
  const char16_t* after[] = {u"012345678", u"012345678", u"012345678", u"01234567",
                             u"01234567",  u"0123456",   u"0123456",   u"012345",
                             u"012345",    u"01234",     u"01234",     u"0123"};
  // Frames 2 to 13: the key stays down and its repeats keep queueing Backspace.
  for (const char16_t* text : after) steps.push_back({.repeat = true, .expect = text});
  RunFrames(u"0123456789", 30, steps);
}

TEST(GetInput, HeldBackspaceEmptiesTheTextThenQueuedBackspacesDoNothing) {
  std::vector<Step> steps = {{.press = true, .expect = u"a"}};
  for (int i = 0; i < 3; ++i) steps.push_back({.repeat = true, .expect = u"a"});
  for (int i = 0; i < 5; ++i) steps.push_back({.repeat = true, .expect = u""});
  steps.push_back({.release = true, .type = u"b", .expect = u"b"});
  RunFrames(u"ab", 30, steps);
}

TEST(GetInput, NewPressWhileBoostRemainsGetsTheShortDelay) {
  RunFrames(u"abcdefgh", 30,
      {
          {.press = true, .expect = u"abcdefg"},  // from rest: long delay
          {.expect = u"abcdefg"},
          {.expect = u"abcdefg"},
          {.expect = u"abcdefg"},
          {.expect = u"abcdef"},  // second deletion, boost now above 5
          {.release = true, .expect = u"abcdef"},
          {.press = true, .expect = u"abcde"},  // the short delay has run out
          {.expect = u"abcde"},
          {.expect = u"abcd"},
      });
}

TEST(GetInput, TakesOneCharacterPerCallControlCharactersIncluded) {
  RunFrames(u"", 30,
      {
          {.type = u"ä\t\r", .expect = u"ä"},
          {.expect = u"ä\t"},
          {.expect = u"ä\t\r"},
          {.expect = u"ä\t\r"},
      });
}

TEST(GetInput, CutsAtMaxLen) {
  RunFrames(u"abc", 3, {{.type = u"d", .expect = u"abc"}});
  RunFrames(u"abcdef", 3, {{.expect = u"abc"}});
  // A surrogate pair that the cut would split goes whole.
  RunFrames(u"ab\U0001F600", 3, {{.expect = u"ab"}});
  RunFrames(u"a\U0001F600b", 3, {{.expect = u"a\U0001F600"}});
}

}  // namespace
