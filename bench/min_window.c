/* The floor to compare the program with: an 800 x 600 CPU frame shown 40 times a
 * second through SDL's window surface, framebuffer acceleration off, nothing else.
 * Each frame is written anew (a moving band over a grey field) and copied into the
 * surface at its pitch. Ends on Escape or SIGTERM. */
#include <SDL.h>
#include <signal.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

enum { kWidth = 800, kHeight = 600, kHz = 40 };

static volatile sig_atomic_t stop = 0;
static void OnSignal(int sig) {
  (void)sig;
  stop = 1;
}

int main(int argc, char** argv) {
  (void)argc;
  (void)argv;
  signal(SIGTERM, OnSignal);
  signal(SIGINT, OnSignal);
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("min_window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                                        kHeight, SDL_WINDOW_SHOWN);
  if (!window) return 1;
  uint32_t* frame = malloc(sizeof(uint32_t) * kWidth * kHeight);
  if (!frame) return 1;

  const uint32_t start = SDL_GetTicks();
  uint32_t tick = 0;
  while (!stop) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) stop = 1;
    }
    const int band = (int)(tick % kHeight);
    for (int y = 0; y < kHeight; ++y) {
      const uint32_t colour = (y >= band && y < band + 8) ? 0xFFC0C0C0u : 0xFF406080u;
      uint32_t* row = frame + (size_t)y * kWidth;
      for (int x = 0; x < kWidth; ++x) row[x] = colour;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface) {
      SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(frame, kWidth, kHeight, 32, kWidth * 4,
                                                             SDL_PIXELFORMAT_ARGB8888);
      if (from) {
        SDL_BlitSurface(from, NULL, surface, NULL);
        SDL_FreeSurface(from);
      }
      SDL_UpdateWindowSurface(window);
    }
    ++tick;
    /* Wait for the next tick, handling events meanwhile. */
    for (;;) {
      const uint32_t due = start + (uint32_t)((uint64_t)tick * 1000 / kHz);
      const int32_t left = (int32_t)(due - SDL_GetTicks());
      if (left <= 0 || stop) break;
      if (SDL_WaitEventTimeout(&e, left)) {
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) stop = 1;
      }
    }
  }
  free(frame);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
