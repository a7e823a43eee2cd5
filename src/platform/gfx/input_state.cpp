// Key and mouse state, fed by both backends: key states and hits, the typed-character
// queue, the mouse position, button hits and the wheel.
#include <array>

#include "platform/gfx/gfx.h"

namespace gfx::input {

namespace {

constexpr int kKeys = 256;
// Index 0 is unused; MousePressed and MouseHit accept only 1 to 3.
constexpr int kButtons = 4;  // 1 left, 2 right, 3 middle

struct State {
  std::array<bool, kKeys> down{};
  std::array<int, kKeys> hits{};
  // A new character goes at (head + count) % kQueueSize, e.g. head 250 and count 10 gives slot 4.
  std::array<uint16_t, kQueueSize> queue{};  // a ring: head is the oldest
  std::size_t head = 0;
  std::size_t count = 0;
  int mouseX = 0;
  int mouseY = 0;
  int wheel = 0;
  std::array<int, kButtons> mouseHits{};
};

State state;

bool ValidKey(int key) { return key > 0 && key < kKeys; }

void Enqueue(uint16_t c) {
  // Typed 0 enters nothing; when the queue is full the new character is lost and the older ones
  // stay.
  if (c == 0 || state.count == kQueueSize) return;
  state.queue[(state.head + state.count) % kQueueSize] = c;
  ++state.count;
}

}  // namespace

void KeyPressed(int key, uint16_t typed) {
  if (ValidKey(key)) {
    state.down[key] = true;
    // Hits count presses until KeyHit reads and zeroes them.
    ++state.hits[key];
  }
  Enqueue(typed);
}

// A repeat neither counts as a hit nor changes the key's down state.
void KeyRepeated(int, uint16_t typed) { Enqueue(typed); }

void KeyReleased(int key) {
  if (ValidKey(key)) state.down[key] = false;
}

void Typed(uint16_t character) { Enqueue(character); }

void MouseMoved(int x, int y) {
  state.mouseX = x;
  state.mouseY = y;
}

void MousePressed(int button) {
  if (button >= 1 && button < kButtons) ++state.mouseHits[button];
}

void WheelTurned(int notches) { state.wheel += notches; }

void FlushButtons() { state.mouseHits.fill(0); }

bool IsKeyDown(int key) { return ValidKey(key) && state.down[key]; }

void Reset() {
  // Back to program start, with the focus rule's box bookkeeping reset too.
  state = State{};
  ResetFocus();
}

}  // namespace gfx::input

namespace plat {

using gfx::input::state;

int KeyHit(int key) {
  if (key <= 0 || key >= gfx::input::kKeys) return 0;
  const int n = state.hits[key];
  state.hits[key] = 0;
  return n;
}

uint16_t GetKey() {
  if (state.count == 0) return 0;
  const uint16_t c = state.queue[state.head];
  // Wraps from the last slot back to 0.
  state.head = (state.head + 1) % gfx::input::kQueueSize;
  --state.count;
  return c;
}

// Empties key states, hits and the queue; the mouse keeps its state.
void FlushKeys() {
  state.down.fill(false);
  state.hits.fill(0);
  state.head = 0;
  state.count = 0;
}

void FlushMouse() {
  // Unlike FlushButtons, which the focus rule uses, this also zeroes the wheel.
  gfx::input::FlushButtons();
  state.wheel = 0;
}

int MouseX() { return state.mouseX; }
int MouseY() { return state.mouseY; }
int MouseZ() { return state.wheel; }

int MouseHit(int button) {
  if (button < 1 || button >= gfx::input::kButtons) return 0;
  const int n = state.mouseHits[button];
  state.mouseHits[button] = 0;
  return n;
}

}  // namespace plat
