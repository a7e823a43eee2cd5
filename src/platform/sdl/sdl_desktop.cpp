// Desktop services of the desktop backend: message boxes, the web browser, the end.
//
// Message boxes have no parent window, so the update-check thread can show them too,
// and they work before a window exists.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/platform.h"
#include "platform/sdl/sdl_window.h"

namespace {

// The pressed button's id; -1 when the box could not be shown or was closed otherwise.
int ShowBox(std::u16string_view text, Uint32 icon, const SDL_MessageBoxButtonData* buttons, int count) {
  const std::string title = plat::ToUtf8(sdlb::Title());
  const std::string message = plat::ToUtf8(text);
  SDL_MessageBoxData data{};
  data.flags = icon | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
  data.window = nullptr;
  data.title = title.c_str();
  data.message = message.c_str();
  data.numbuttons = count;
  data.buttons = buttons;
  int pressed = -1;
  if (SDL_ShowMessageBox(&data, &pressed) != 0) {
    // No way to show it: the text goes to stderr, so it is not lost.
    std::fprintf(stderr, "%s: %s\n", title.c_str(), message.c_str());
    std::fflush(stderr);
    return -1;
  }
  return pressed;
}

}  // namespace

namespace plat {

void Notify(std::u16string_view text, bool serious) {
  const SDL_MessageBoxButtonData ok[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 1, "OK"}};
  ShowBox(text, serious ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_INFORMATION, ok, 1);
}

// Anything but the OK button, a box that could not be shown included, is Cancel.
int Confirm(std::u16string_view text) {
  const SDL_MessageBoxButtonData buttons[] = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "OK"},
                                              {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "Abbrechen"}};
  return ShowBox(text, SDL_MESSAGEBOX_INFORMATION, buttons, 2) == 1 ? 1 : 0;
}

void OpenURL(std::u16string_view url) { SDL_OpenURL(ToUtf8(url).c_str()); }

// Another thread (the update check) may still be running: the process ends without
// running static destructors under its feet.
void End(int code) {
  std::fflush(stdout);
  std::fflush(stderr);
  sdlb::CloseWindow();
  std::_Exit(code);
}

}  // namespace plat
