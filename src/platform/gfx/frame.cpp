// The frame and the drawing that waits for it, the drawing state and the draw log.
#include <algorithm>

#include "platform/gfx/compose.h"
#include "platform/gfx/gfx.h"
#include "platform/gfx/pending.h"

namespace gfx {

namespace {

// Starts at 0 x 0 with no pixels; OpenFrame sizes it and CloseFrame empties it again.
Frame frame;
DrawState drawState;
bool logOn = true;
std::vector<plat::headless::DrawRecord> drawLog;

// What waits to be drawn on the frame (pending.h): a clear, then the batch.
struct Pending {
  bool clear = false;
  std::vector<WaitingPicture> batch;
};
Pending pending;

// The clear goes first so the batch lands on black; both are reset afterwards, so a second call
// draws nothing twice.
void Settle() {
  if (pending.clear) {
    std::fill(frame.pixels.begin(), frame.pixels.end(), 0xFF000000u);
    pending.clear = false;
  }
  if (!pending.batch.empty()) {
    DrawBatch(frame, pending.batch);
    pending.batch.clear();
  }
}

}  // namespace

Frame& TheFrame() {
  // Any caller that reads or writes pixels gets the waiting drawing done first; FrameWidth and
  // FrameHeight do not do this.
  Settle();
  return frame;
}

void AddToBatch(WaitingPicture picture, bool coversFrame) {
  // An opaque picture over the whole frame hides the clear and every earlier picture, so it
  // becomes the batch's first entry.
  if (coversFrame) DropPending();
  pending.batch.push_back(std::move(picture));
}

void DropPending() {
  pending.clear = false;
  pending.batch.clear();
}

int FrameWidth() { return frame.width; }
int FrameHeight() { return frame.height; }

DrawState& State() { return drawState; }

void OpenFrame(int width, int height) {
  frame.width = std::max(width, 0);
  frame.height = std::max(height, 0);
  // Negative sizes clamp to zero, e.g. OpenFrame(-5, 10) gives 0 x 10 and no pixels; waiting
  // pictures were clipped to the old size and are dropped.
  frame.pixels.assign(static_cast<std::size_t>(frame.width) * frame.height, 0xFF000000u);
  DropPending();
}

void CloseFrame() {
  frame.width = 0;
  frame.height = 0;
  frame.pixels.clear();
  // Gives the pixel memory back, not only the size.
  frame.pixels.shrink_to_fit();
  DropPending();
}

void ResetDrawState() {
  drawState = DrawState{};
  drawLog.clear();
}

void EnableDrawLog(bool on) {
  logOn = on;
  if (!on) drawLog.clear();
}

std::vector<plat::headless::DrawRecord>& DrawLog() { return drawLog; }

namespace {

// A record of something drawn at (x, y) under the drawing state of this moment.
plat::headless::DrawRecord& Logged(plat::headless::DrawRecord::Kind kind, int x, int y) {
  plat::headless::DrawRecord& r = drawLog.emplace_back();
  r.kind = kind;
  // Only text records carry a font size; LogText sets it after this.
  r.fontSize = 0;
  r.x = x;
  r.y = y;
  r.r = drawState.r;
  r.g = drawState.g;
  r.b = drawState.b;
  r.alpha = drawState.alpha;
  r.blend = drawState.blend;
  return r;
}

}  // namespace

void LogImage(const std::u16string& path, int x, int y) {
  if (logOn) Logged(plat::headless::DrawRecord::Image, x, y).image = path;
}

void LogText(std::u16string_view text, int fontSize, int x, int y) {
  if (!logOn) return;
  plat::headless::DrawRecord& r = Logged(plat::headless::DrawRecord::Text, x, y);
  r.text = text;
  r.fontSize = fontSize;
}

}  // namespace gfx

namespace plat {

void Cls() {
  // The clear hides everything waiting, and is itself only noted; TheFrame does it later. The log
  // is emptied so it holds just the draws since this Cls.
  gfx::DropPending();
  gfx::pending.clear = true;
  gfx::DrawLog().clear();
}

void SetBlend(Blend mode) { gfx::State().blend = mode; }

void SetColor(int r, int g, int b) {
  gfx::DrawState& s = gfx::State();
  s.r = static_cast<uint8_t>(std::clamp(r, 0, 255));
  s.g = static_cast<uint8_t>(std::clamp(g, 0, 255));
  s.b = static_cast<uint8_t>(std::clamp(b, 0, 255));
}

void SetAlpha(float alpha) {
  gfx::DrawState& s = gfx::State();
  // Only NaN compares unequal to itself; it counts as fully transparent.
  if (!(alpha == alpha)) alpha = 0.0f;
  s.alpha = std::clamp(alpha, 0.0f, 1.0f);
  // Rounded to the nearest step: 0.5 gives 127.5 + 0.5, truncated to 128.
  s.alpha255 = static_cast<int>(s.alpha * 255.0f + 0.5f);
}

void AutoMidHandle(bool centre) { gfx::State().midHandle = centre; }

void SetMaskColor(int r, int g, int b) {
  gfx::DrawState& s = gfx::State();
  s.maskR = static_cast<uint8_t>(std::clamp(r, 0, 255));
  s.maskG = static_cast<uint8_t>(std::clamp(g, 0, 255));
  s.maskB = static_cast<uint8_t>(std::clamp(b, 0, 255));
}

}  // namespace plat
