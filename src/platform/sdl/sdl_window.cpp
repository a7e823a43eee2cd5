// The desktop backend: the SDL2 window showing the CPU frame through its window
// surface (no renderer, no GPU stack), system events turned into input state, the
// frame timer and the clock.
#include "platform/sdl/sdl_window.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/gfx/gfx.h"
#include "platform/gfx/populate.h"
#include "platform/gfx/timer.h"
#include "platform/sys/clock.h"
#include "platform/sys/program.h"

namespace {

struct Window {
  SDL_Window* window = nullptr;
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
        gfx::input::WindowActivation(e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
      }
      break;
    default:
      // Close requests (SDL_QUIT, the close box, Alt+F4) are ignored on purpose.
      break;
  }
}

// SDL connects to the session bus while it sets up video (screen-saver and input
// method services). With no bus address in the environment and no user bus socket,
// libdbus forks to run dbus-launch, which looks up or starts a bus for the display;
// where no dbus-launch is installed that fork can only fail, and it costs milliseconds
// before the window opens (bench/idle.sh: min_window against min_window_nobus). In that
// case alone SDL is given an address that fails at once, for its set-up only: nothing
// is lost, and the environment that later children (the browser) see stays as it was.
bool SessionBusOnlyByLaunch() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address && *address) return false;
  const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
  if (runtimeDir && *runtimeDir && access((std::string(runtimeDir) + "/bus").c_str(), F_OK) == 0) return false;
  return true;
}

bool DbusLaunchInstalled() {
  return access("/usr/bin/dbus-launch", X_OK) == 0 || !sys::FindOnPath("dbus-launch").empty();
}

// SDL falls back to drawing into memory when no display is there; the window would
// be invisible, so only the drivers of a real display are tried (unless the user names
// a driver himself). Wayland needs its runtime folder and complains on stderr without.
bool InitVideoOnDisplay() {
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

// Runs before the update-check thread starts: no other thread reads the environment.
bool InitVideo() {
  const bool noBus = SessionBusOnlyByLaunch() && !DbusLaunchInstalled();
  if (noBus) setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
  const bool ok = InitVideoOnDisplay();
  if (noBus) unsetenv("DBUS_SESSION_BUS_ADDRESS");
  return ok;
}

// A new window surface is fresh memory (shared with the X server): its pages are made
// present at once rather than faulted in one by one by the first copy.
void Prefault(SDL_Surface* surface) {
  if (!surface || !surface->pixels || surface->pitch <= 0 || surface->h <= 0) return;
  gfx::Populate(surface->pixels, static_cast<std::size_t>(surface->pitch) * static_cast<std::size_t>(surface->h));
}

// Copies the frame into the window's surface, row by row at the surface's pitch, and
// converts only when the surface's pixels are not 32-bit xRGB.
bool CopyToSurface(const gfx::Frame& f, SDL_Surface* surface) {
  const int w = std::min(f.width, surface->w);
  const int h = std::min(f.height, surface->h);
  if (w <= 0 || h <= 0) return true;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  const uint32_t format = surface->format->format;
  bool ok = true;
  if (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) {
    const auto* src = reinterpret_cast<const uint8_t*>(f.pixels.data());
    auto* dst = static_cast<uint8_t*>(surface->pixels);
    const std::size_t srcPitch = static_cast<std::size_t>(f.width) * 4;
    const std::size_t rowBytes = static_cast<std::size_t>(w) * 4;
    if (srcPitch == static_cast<std::size_t>(surface->pitch) && w == f.width) {
      std::memcpy(dst, src, rowBytes * h);
    } else {
      for (int y = 0; y < h; ++y) std::memcpy(dst + static_cast<std::size_t>(y) * surface->pitch, src + y * srcPitch, rowBytes);
    }
  } else {
    ok = SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_ARGB8888, f.pixels.data(), f.width * 4, format, surface->pixels,
                           surface->pitch) == 0;
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return ok;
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
  // ignores; the program's own handlers (SetUpProcess) take them as an end request.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The window surface is then plain shared memory (MIT-SHM on X11) and not a texture
  // of a renderer: without a GPU, software OpenGL would cost many times the frame.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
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
  SDL_Surface* surface = SDL_GetWindowSurface(win.window);
  if (!surface) {
    Fail("no window surface");
    sdlb::CloseWindow();
    return false;
  }
  Prefault(surface);
  win.minFrameMs = refreshHz > 0 ? 1000.0 / refreshHz : 0.0;
  gfx::OpenFrame(width, height);
  SDL_StartTextInput();
  // Long before the first message box: SDL forks each box's process, and one forked
  // while a new thread is still starting up can inherit a lock that thread holds (the
  // sanitizers' allocator) and hang.
  sdlb::WatchEndRequests();
  return true;
}

std::u16string WindowTitle() { return sdlb::Title(); }

void Flip() {
  if (!win.window) return;
  const gfx::Frame& f = gfx::TheFrame();
  // A window event (a resize by the window manager) invalidates the surface; SDL then
  // hands out a new one here and the old one is valid otherwise.
  SDL_Surface* surface = SDL_GetWindowSurface(win.window);
  if (!surface || !CopyToSurface(f, surface)) return;

  // No more frames a second than the refresh rate, kept by time.
  const double perMs = static_cast<double>(SDL_GetPerformanceFrequency()) / 1000.0;
  if (win.lastShown != 0) {
    const double since = static_cast<double>(SDL_GetPerformanceCounter() - win.lastShown) / perMs;
    if (since < win.minFrameMs) SDL_Delay(static_cast<uint32_t>(win.minFrameMs - since));
  }
  if (SDL_UpdateWindowSurface(win.window) != 0) {
    surface = SDL_GetWindowSurface(win.window);
    if (surface && CopyToSurface(f, surface)) SDL_UpdateWindowSurface(win.window);
  }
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
