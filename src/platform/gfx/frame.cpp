// The back buffer, the drawing state and the draw log.
#include <algorithm>
#include <cstring>

#include "platform/gfx/compose.h"
#include "platform/gfx/gfx.h"

namespace gfx {

namespace {

Frame frame;
bool clearPending = false;
DrawState drawState;
bool logOn = true;
std::vector<plat::headless::DrawRecord> drawLog;

}  // namespace

struct Base {
  const uint32_t* origin = nullptr;
  int stride = 0;
  const void* owner = nullptr;
  std::vector<uint8_t> pending;  // per row
  int pendingRows = 0;
};
Base base;
// Pictures outlive this file's objects at exit: from then on no base is looked at.
bool baseLive = false;
struct AtExit {
  ~AtExit() { baseLive = false; }
} atExit;

void DropBase() {
  baseLive = false;
  base.origin = nullptr;
  base.owner = nullptr;
  base.pendingRows = 0;
}

void FillAllRows() {
  for (int y = 0; y < frame.height && base.pendingRows > 0; ++y) {
    if (RowPending(y)) FillRow(y, nullptr, nullptr, 0);
  }
  DropBase();
}

void FillPendingClear() {
  if (clearPending) {
    std::fill(frame.pixels.begin(), frame.pixels.end(), 0xFF000000u);
    clearPending = false;
  }
}

Frame& TheFrame() {
  DrawWaitingPictures();
  FillPendingClear();
  if (base.origin) FillAllRows();
  return frame;
}

Frame& FrameForPictures() {
  if (!base.origin) FillPendingClear();
  return frame;
}

void SetBase(const uint32_t* origin, int stride, const void* owner) {
  ForgetWaitingPictures();
  clearPending = false;
  baseLive = true;
  base.origin = origin;
  base.stride = stride;
  base.owner = owner;
  base.pending.assign(static_cast<std::size_t>(frame.height), 1);
  base.pendingRows = frame.height;
}

bool BasePending() { return base.origin != nullptr; }

bool RowPending(int y) { return base.origin && base.pending[static_cast<std::size_t>(y)] != 0; }

void FillRow(int y, const int* from, const int* to, int spans) {
  const uint32_t* src = base.origin + static_cast<std::ptrdiff_t>(y) * base.stride;
  uint32_t* dst = frame.pixels.data() + static_cast<std::size_t>(y) * frame.width;
  int x = 0;
  for (int i = 0; i <= spans; ++i) {
    const int end = (i < spans) ? std::min(from[i], frame.width) : frame.width;
    if (end > x) std::memcpy(dst + x, src + x, static_cast<std::size_t>(end - x) * 4);
    if (i < spans) x = std::max(x, to[i]);
  }
  base.pending[static_cast<std::size_t>(y)] = 0;
  if (--base.pendingRows == 0) DropBase();
}

void ForgetBase(const void* owner) {
  if (baseLive && base.owner == owner) FillAllRows();
}

const Frame& FrameAsIs() { return frame; }
bool ClearPending() { return clearPending; }
void DropPendingClear() { clearPending = false; }
DrawState& State() { return drawState; }

void OpenFrame(int width, int height) {
  frame.width = std::max(width, 0);
  frame.height = std::max(height, 0);
  frame.pixels.assign(static_cast<std::size_t>(frame.width) * frame.height, 0xFF000000u);
  clearPending = false;
  ForgetWaitingPictures();
  DropBase();
}

void CloseFrame() {
  frame.width = 0;
  frame.height = 0;
  frame.pixels.clear();
  frame.pixels.shrink_to_fit();
  clearPending = false;
  ForgetWaitingPictures();
  DropBase();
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
  gfx::ForgetWaitingPictures();
  gfx::DropBase();
  gfx::clearPending = true;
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
  if (!(alpha == alpha)) alpha = 0.0f;
  s.alpha = std::clamp(alpha, 0.0f, 1.0f);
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
