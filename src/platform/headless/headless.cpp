// The headless backend: an offscreen frame, scripted input, a clock moved by hand and
// message boxes answered by the test.
#include "platform/headless/headless.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>

#include "platform/gfx/gfx.h"
#include "platform/gfx/timer.h"
#include "platform/sys/clock.h"
#include "platform/sys/process.h"


namespace {

// All state of the backend, in one object that Reset replaces whole; answer starts at 1, OK.
struct Headless {
  bool windowOpen = false;
  std::u16string title;
  int framesShown = 0;
  uint32_t clock = 0;
  std::u16string date;
  std::u16string time;
  int answer = 1;
  std::vector<plat::headless::MessageBox> boxes;
  std::vector<std::u16string> urls;
  std::function<void(int)> onFrameShown;
};

Headless& H() {
  static Headless h;
  return h;
}

// Message boxes may come from another thread (the update check).
std::mutex& BoxLock() {
  static std::mutex m;
  return m;
}

}  // namespace

namespace plat::headless {

// The state is swapped under BoxLock because another thread may be adding a box or URL at that
// moment.
void Reset() {
  {
    std::lock_guard<std::mutex> lock(BoxLock());
    H() = Headless{};
  }
  gfx::CloseFrame();
  gfx::ResetDrawState();
  gfx::EnableDrawLog(true);
  gfx::input::Reset();
  sys::ForgetEndRequest();
}

void OnFrameShown(std::function<void(int)> fn) { H().onFrameShown = std::move(fn); }

void RequestEnd() { sys::RequestEnd(); }

void MoveMouse(int x, int y) { gfx::input::MouseMoved(x, y); }
void PressMouse(int button) { gfx::input::MousePressed(button); }
void TurnWheel(int notches) { gfx::input::WheelTurned(notches); }
void PressKey(int key, uint16_t typed) { gfx::input::KeyPressed(key, typed); }
void RepeatKey(int key, uint16_t typed) { gfx::input::KeyRepeated(key, typed); }
void ReleaseKey(int key) { gfx::input::KeyReleased(key); }

// Each UTF-16 unit is typed on its own, so a surrogate pair arrives as two characters.
void TypeText(std::u16string_view text) {
  for (char16_t c : text) gfx::input::Typed(c);
}

void ActivateWindow(bool active) { gfx::input::WindowActivation(active); }

void SetClock(uint32_t ms) { H().clock = ms; }
void AdvanceClock(uint32_t ms) { H().clock += ms; }

void SetDateTime(std::u16string date, std::u16string time) {
  H().date = std::move(date);
  H().time = std::move(time);
}

const std::vector<MessageBox>& MessageBoxes() { return H().boxes; }

void ClearMessageBoxes() {
  std::lock_guard<std::mutex> lock(BoxLock());
  H().boxes.clear();
}

void SetQuestionAnswer(int answer) { H().answer = answer; }

std::vector<std::u16string> OpenedUrls() {
  std::lock_guard<std::mutex> lock(BoxLock());
  return H().urls;
}

const std::vector<DrawRecord>& FrameLog() { return gfx::DrawLog(); }
int FramesShown() { return H().framesShown; }

uint32_t Pixel(int x, int y) {
  const gfx::Frame& f = gfx::TheFrame();
  // Outside the frame, or before one is open, the result is 0.
  if (x < 0 || y < 0 || x >= f.width || y >= f.height) return 0;
  return f.pixels[static_cast<std::size_t>(y) * f.width + x];
}

// The alpha byte is dropped: the red, green and blue bytes of each 0xAARRGGBB pixel are written as
// RGB rows, with the stride worked out from the width.
bool SaveFramePng(const std::string& path) {
  const gfx::Frame& f = gfx::TheFrame();
  if (f.width == 0 || f.height == 0) return false;
  std::vector<uint8_t> rgb(static_cast<std::size_t>(f.width) * f.height * 3);
  for (std::size_t i = 0; i < f.pixels.size(); ++i) {
    rgb[i * 3] = static_cast<uint8_t>(f.pixels[i] >> 16);
    rgb[i * 3 + 1] = static_cast<uint8_t>(f.pixels[i] >> 8);
    rgb[i * 3 + 2] = static_cast<uint8_t>(f.pixels[i]);
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(f.width);
  image.height = static_cast<png_uint_32>(f.height);
  image.format = PNG_FORMAT_RGB;
  const int ok = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr);
  png_image_free(&image);
  return ok != 0;
}

bool WindowOpen() { return H().windowOpen; }

}  // namespace plat::headless

namespace plat {

bool OpenWindow(int width, int height, std::u16string_view title, int) {
  H().windowOpen = true;
  H().title = std::u16string(title);
  gfx::OpenFrame(width, height);
  return true;
}

std::u16string WindowTitle() { return H().title; }

// The hook sees the count that already includes this frame.
void Flip() {
  ++H().framesShown;
  if (H().onFrameShown) H().onFrameShown(H().framesShown);
}

void SetWindowIcon(const uint8_t*, std::size_t) {}

bool KeyDown(int key) { return gfx::input::IsKeyDown(key); }

// Only the hand-moved clock counts; real time never advances it.
uint32_t MilliSecs() { return H().clock; }

TimerPtr CreateTimer(int ticksPerSecond) {
  // A rate of at least 1 keeps the divisions in the tick arithmetic away from zero.
  if (ticksPerSecond < 1) return nullptr;
  auto timer = std::make_shared<TTimer>();
  timer->start = H().clock;
  timer->hz = ticksPerSecond;
  return timer;
}

// Ticks already due are handed out at once, all of them in this one wait; otherwise
// the clock moves on to the next tick.
int WaitTimer(TTimer& timer) {
  // At 60 Hz from clock 0, the first wait finds nothing due, takes tick 1 and sets the clock to
  // 17. The next wait sets it to 34 at tick 2. If the test then advances the clock by 100 to 134,
  // 8 ticks are due and 6 come back at once.
  if (const int n = gfx::TakeDueTicks(timer, H().clock)) return n;
  ++timer.seen;
  H().clock = gfx::TickTime(timer, timer.seen);
  return 1;
}

std::u16string CurrentDate() {
  // An empty date set by the test falls back to the real local date.
  if (!H().date.empty()) return H().date;
  return sys::FormatDate(std::time(nullptr));
}

std::u16string CurrentTime() {
  if (!H().time.empty()) return H().time;
  return sys::FormatTime(std::time(nullptr));
}

// A box is answered at once: it opens and closes at the clock's present reading. Once
// the end is requested none is shown, as on the desktop.
void Notify(std::u16string_view text, bool serious) {
  if (EndRequested()) return;
  std::lock_guard<std::mutex> lock(BoxLock());
  // Input is told of the box opening and closing, while the lock is held, just as a real modal box
  // would interrupt it.
  gfx::input::MessageBoxOpened();
  H().boxes.push_back({H().title, std::u16string(text), serious, false});
  gfx::input::MessageBoxClosed();
}

int Confirm(std::u16string_view text) {
  // Once the end is requested, a question counts as Cancel and is not recorded.
  if (EndRequested()) return 0;
  std::lock_guard<std::mutex> lock(BoxLock());
  gfx::input::MessageBoxOpened();
  H().boxes.push_back({H().title, std::u16string(text), false, true});
  gfx::input::MessageBoxClosed();
  return H().answer;
}

void OpenURL(std::u16string_view url) {
  std::lock_guard<std::mutex> lock(BoxLock());
  // The URL is only recorded for the test.
  H().urls.emplace_back(url);
}

void End(int code) {
  // Output is flushed before exit so the test sees every printed line.
  std::fflush(stdout);
  H().windowOpen = false;
  std::exit(code);
}

}  // namespace plat
