// The desktop backend: the SDL2 window showing the CPU frame through a streaming
// texture, system events turned into input state, the frame timer and the clock.
#include "platform/sdl/sdl_window.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/gfx/gfx.h"
#include "platform/gfx/timer.h"
#include "platform/sys/clock.h"


namespace {

struct Window {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  double minFrameMs = 0.0;  // shortest time between two shown frames
  uint64_t lastShown = 0;   // performance counter at the last Flip
};

Window win;

std::mutex& TitleLock() {
  static std::mutex m;
  return m;
}

std::u16string& TitleText() {
  static std::u16string title;
  return title;
}

// One line on stderr for a window that cannot be made.
void Fail(const char* what) {
  std::string error = SDL_GetError();
  for (char& c : error) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  std::fprintf(stderr, "Cannot open the window: %s%s%s\n", what, error.empty() ? "" : ": ", error.c_str());
  std::fflush(stderr);
}

// Key codes as the program knows them; 0 for keys it has no code for.
int KeyCode(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_BACKSPACE: return plat::kKeyBackspace;
    case SDLK_TAB: return plat::kKeyTab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return plat::kKeyEnter;
    case SDLK_ESCAPE: return plat::kKeyEscape;
    case SDLK_SPACE: return ' ';
    default: break;
  }
  if (sym >= SDLK_a && sym <= SDLK_z) return 'A' + (sym - SDLK_a);
  if (sym >= SDLK_0 && sym <= SDLK_9) return static_cast<int>(sym);
  return 0;
}

// The control keys type their own code; text input brings every other character.
uint16_t TypedBy(int code) {
  switch (code) {
    case plat::kKeyBackspace:
    case plat::kKeyTab:
    case plat::kKeyEnter:
    case plat::kKeyEscape: return static_cast<uint16_t>(code);
    default: return 0;
  }
}

int ButtonOf(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 3;
    default: return 0;
  }
}

void Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN: {
      const int code = KeyCode(e.key.keysym.sym);
      if (e.key.repeat) {
        gfx::input::KeyRepeated(code, TypedBy(code));
      } else {
        gfx::input::KeyPressed(code, TypedBy(code));
      }
      break;
    }
    case SDL_KEYUP:
      gfx::input::KeyReleased(KeyCode(e.key.keysym.sym));
      break;
    case SDL_TEXTINPUT:
      for (char16_t c : plat::FromUtf8(e.text.text)) gfx::input::Typed(c);
      break;
    case SDL_MOUSEMOTION:
      gfx::input::MouseMoved(e.motion.x, e.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
      gfx::input::MouseMoved(e.button.x, e.button.y);
      gfx::input::MousePressed(ButtonOf(e.button.button));
      break;
    case SDL_MOUSEWHEEL:
      gfx::input::WheelTurned(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        gfx::input::WindowActivation();
      }
      break;
    default:
      // Close requests (SDL_QUIT, the close box, Alt+F4) are ignored on purpose.
      break;
  }
}

// SDL falls back to drawing into memory when no display is there; the window would
// be invisible, so only the drivers of a real display are tried (unless the user names
// a driver himself). Wayland needs its runtime folder and complains on stderr without.
bool InitVideo() {
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  if (chosen && *chosen) return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
  const bool wayland = runtimeDir && *runtimeDir;
  std::string reasons;
  for (const char* driver : {"x11", "wayland", "KMSDRM"}) {
    if (!wayland && std::string_view(driver) == "wayland") continue;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    reasons += std::string(reasons.empty() ? "" : "; ") + driver + ": " + SDL_GetError();
  }
  SDL_SetError("no X11, Wayland or KMS display found (%s)", reasons.c_str());
  return false;
}

void PumpEvents() {
  if (!win.window) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) Handle(e);
}


}  // namespace

namespace sdlb {

std::u16string Title() {
  std::lock_guard<std::mutex> lock(TitleLock());
  return TitleText();
}

void CloseWindow() {
  if (win.texture) SDL_DestroyTexture(win.texture);
  if (win.renderer) SDL_DestroyRenderer(win.renderer);
  if (win.window) SDL_DestroyWindow(win.window);
  win = Window{};
}

}  // namespace sdlb

namespace plat {

bool OpenWindow(int width, int height, std::u16string_view title, int refreshHz) {
  gfx::EnableDrawLog(false);
  {
    std::lock_guard<std::mutex> lock(TitleLock());
    TitleText() = std::u16string(title);
  }
  if (win.window) sdlb::CloseWindow();

  // Without this SDL turns SIGINT and SIGTERM into close requests, which the program
  // ignores; the signals should end it as usual.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (!InitVideo()) {
    Fail("no display");
    return false;
  }
  win.window = SDL_CreateWindow(ToUtf8(title).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_SHOWN);
  if (!win.window) {
    Fail("no window");
    return false;
  }
  win.renderer = SDL_CreateRenderer(win.window, -1, 0);
  if (!win.renderer) {
    Fail("no renderer");
    sdlb::CloseWindow();
    return false;
  }
  win.texture = SDL_CreateTexture(win.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
  if (!win.texture) {
    Fail("no texture");
    sdlb::CloseWindow();
    return false;
  }
  win.minFrameMs = refreshHz > 0 ? 1000.0 / refreshHz : 0.0;
  gfx::OpenFrame(width, height);
  SDL_StartTextInput();
  return true;
}

std::u16string WindowTitle() { return sdlb::Title(); }

void Flip() {
  if (!win.window) return;
  const gfx::Frame& f = gfx::TheFrame();
  SDL_UpdateTexture(win.texture, nullptr, f.pixels.data(), f.width * 4);
  SDL_RenderClear(win.renderer);
  SDL_RenderCopy(win.renderer, win.texture, nullptr, nullptr);

  // No more frames a second than the refresh rate, kept by time.
  const double perMs = static_cast<double>(SDL_GetPerformanceFrequency()) / 1000.0;
  if (win.lastShown != 0) {
    const double since = static_cast<double>(SDL_GetPerformanceCounter() - win.lastShown) / perMs;
    if (since < win.minFrameMs) SDL_Delay(static_cast<uint32_t>(win.minFrameMs - since));
  }
  SDL_RenderPresent(win.renderer);
  win.lastShown = SDL_GetPerformanceCounter();
}

void SetWindowIcon(const uint8_t* png, std::size_t size) {
  if (!win.window) return;
  gfx::Picture picture;
  if (!gfx::DecodePngMemory(png, size, picture)) return;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(picture.pixels.data(), picture.width, picture.height,
                                                            32, picture.width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return;
  SDL_SetWindowIcon(win.window, surface);
  SDL_FreeSurface(surface);
}

bool KeyDown(int key) {
  PumpEvents();
  return gfx::input::IsKeyDown(key);
}

uint32_t MilliSecs() { return sys::RealMilliSecs(); }

TimerPtr CreateTimer(int ticksPerSecond) {
  if (ticksPerSecond < 1) return nullptr;
  auto timer = std::make_shared<TTimer>();
  timer->start = sys::RealMilliSecs();
  timer->hz = ticksPerSecond;
  return timer;
}

// Ticks already due end the wait at once and count as one wait; the frames they
// stand for are not made up.
int WaitTimer(TTimer& timer) {
  for (;;) {
    PumpEvents();
    const uint32_t now = sys::RealMilliSecs();
    if (const int n = gfx::TakeDueTicks(timer, now)) return n;
    const uint32_t wait = gfx::TickTime(timer, timer.seen + 1) - now;
    if (win.window) {
      SDL_Event e;
      if (SDL_WaitEventTimeout(&e, static_cast<int>(wait))) Handle(e);
    } else {
      SDL_Delay(wait);
    }
  }
}

std::u16string CurrentDate() { return sys::FormatDate(std::time(nullptr)); }
std::u16string CurrentTime() { return sys::FormatTime(std::time(nullptr)); }

}  // namespace plat
