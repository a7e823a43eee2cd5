// Renders what a screen of the program should show, with the program's own start-up,
// pictures, fonts and compositor on the headless backend, so that an end-to-end case
// can compare a screenshot of the real window with exact pixels.
//
//   render_text OUT.png ITEM...
//     img SLOT X Y                 picture uiImages[SLOT] at (X, Y), in white
//     text SLOT R G B X Y TEXT     TEXT (UTF-8) in font uiFonts[SLOT] and colour (R, G, B)
//
// Items are drawn in order over a cleared frame, with alpha blending as in a frame of
// the program. For every text one line "X Y W H" goes to standard output: the box of
// the pixels that text changed. Run it in a scratch folder: start-up makes "bank".
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "shell/app.h"
#include "shell/resources.h"
#include "shell/ui.h"
#include "shell/update_check.h"

namespace {

std::vector<uint32_t> Snapshot() {
  std::vector<uint32_t> pixels;
  pixels.reserve(800 * 600);
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) pixels.push_back(plat::headless::Pixel(x, y));
  }
  return pixels;
}

int Usage() {
  std::fprintf(stderr,
               "usage: render_text OUT.png [img SLOT X Y | text SLOT R G B X Y TEXT]...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  // No version check: the start-up's thread finds no server at once.
  openVersionStream = nullptr;
  StartUp();
  plat::Cls();
  plat::SetBlend(plat::Blend::Alpha);
  plat::SetColor(255, 255, 255);

  for (int i = 2; i < argc;) {
    const std::string kind = argv[i];
    if (kind == "img" && i + 3 < argc) {
      const int slot = std::atoi(argv[i + 1]);
      if (slot < 1 || slot >= static_cast<int>(uiImages.size()) || !uiImages[slot]) return Usage();
      plat::SetColor(255, 255, 255);
      classUI::UIDrawImage(uiImages[slot], std::atoi(argv[i + 2]), std::atoi(argv[i + 3]));
      i += 4;
    } else if (kind == "text" && i + 7 < argc) {
      const int slot = std::atoi(argv[i + 1]);
      if (slot < 1 || slot >= static_cast<int>(uiFonts.size()) || !uiFonts[slot]) return Usage();
      const std::vector<uint32_t> before = Snapshot();
      ui::SelectFont(slot);
      plat::SetColor(std::atoi(argv[i + 2]), std::atoi(argv[i + 3]), std::atoi(argv[i + 4]));
      classUI::UIDrawText(plat::FromUtf8(argv[i + 7]), std::atoi(argv[i + 5]), std::atoi(argv[i + 6]));
      const std::vector<uint32_t> after = Snapshot();
      int x0 = 800, y0 = 600, x1 = -1, y1 = -1;
      for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
          const std::size_t at = static_cast<std::size_t>(y) * 800 + x;
          if (before[at] == after[at]) continue;
          x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
      }
      if (x1 < 0) x0 = y0 = 0;
      std::printf("%d %d %d %d\n", x0, y0, x1 - x0 + 1, y1 - y0 + 1);
      i += 8;
    } else {
      return Usage();
    }
  }
  plat::SetColor(255, 255, 255);
  return plat::headless::SaveFramePng(argv[1]) ? 0 : 1;
}
