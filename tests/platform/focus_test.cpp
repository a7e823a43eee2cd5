// The focus rule, through the headless backend: a switch from or to another program
// flushes the keys and the mouse buttons; focus that goes to one of the program's own
// message boxes and comes back does not. The headless boxes open and close at once, at
// the clock's present reading.
#include <string>

#include "fixture.h"

namespace {

namespace hl = plat::headless;

constexpr int A = 'A';

enum Op { Lose, Gain, Box, Wait };

struct Step {
  Op op;
  uint32_t ms = 0;  // for Wait
};

struct FocusCase {
  const char* name;
  std::vector<Step> script;
  bool flushed;
  friend void PrintTo(const FocusCase& c, std::ostream* os) { *os << c.name; }
};

const FocusCase kFocusCases[] = {
    {"focus gained from another program", {{Gain}}, true},
    {"focus lost to another program", {{Lose}}, true},
    {"lost to an own box and back", {{Box}, {Lose}, {Gain}}, false},
    {"back from an own box long after", {{Box}, {Lose}, {Wait, 5000}, {Gain}}, false},
    {"lost within a second of a box", {{Box}, {Wait, 999}, {Lose}}, false},
    {"lost a second after a box", {{Box}, {Wait, 1000}, {Lose}}, true},
    {"lost to another program after an own box", {{Box}, {Lose}, {Gain}, {Wait, 1000}, {Lose}}, true},
};

class FocusTest : public ::testing::TestWithParam<FocusCase> {
 protected:
  void SetUp() override { hl::Reset(); }
};

TEST_P(FocusTest, FlushesKeysAndButtonsOnlyForAnotherProgram) {
  const FocusCase& c = GetParam();
  hl::SetClock(50000);
  hl::MoveMouse(120, 45);
  hl::TurnWheel(5);
  for (const Step& s : c.script) {
    hl::PressKey(A, 'a');
    hl::PressMouse(1);
    switch (s.op) {
      case Lose: hl::ActivateWindow(false); break;
      case Gain: hl::ActivateWindow(true); break;
      case Box: plat::Notify(u"Hinweis", false); break;
      case Wait: hl::AdvanceClock(s.ms); break;
    }
  }
  EXPECT_EQ(plat::KeyDown(A), !c.flushed);
  EXPECT_EQ(plat::KeyHit(A) == 0, c.flushed);
  EXPECT_EQ(plat::GetKey() == 0, c.flushed) << "the typed queue";
  EXPECT_EQ(plat::MouseHit(1) == 0, c.flushed);
  EXPECT_EQ(plat::MouseZ(), 5) << "the wheel stays, so no screen scrolls by itself";
  EXPECT_EQ(plat::MouseX(), 120) << "the position stays";
  EXPECT_EQ(plat::MouseY(), 45);
}

INSTANTIATE_TEST_SUITE_P(Script, FocusTest, ::testing::ValuesIn(kFocusCases), fixture::CaseName());

}  // namespace
