// One frame of the program's kind (background, a full-window panel, a row of four
// buttons with the hover frame over one, a line of text) against a plain copy of one
// 800 x 600 frame, both timed in the same loop. The counter "ratio" is frame / copy.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "bench/against_copy.h"
#include "media/builtin_media.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

plat::ImagePtr Picture(const char16_t* name) {
  plat::ImagePtr img = plat::LoadImage(name);
  if (!img) {
    std::fprintf(stderr, "cannot load %s\n", plat::ToUtf8(name).c_str());
    std::exit(1);
  }
  return img;
}

struct Scene {
  plat::ImagePtr background, panel, hover;
  plat::ImagePtr buttons[4];
  plat::FontPtr font;

  Scene() {
    for (std::size_t i = 0; i < kBuiltinMediaCount; ++i) {
      plat::RegisterBuiltin(plat::FromUtf8(kBuiltinMedia[i].name), kBuiltinMedia[i].data, kBuiltinMedia[i].size);
    }
    plat::headless::Reset();
    plat::OpenWindow(kWidth, kHeight, u"bench", 60);
    plat::AutoMidHandle(false);
    plat::SetMaskColor(255, 0, 255);
    background = Picture(u"incbin::media/img01.png");
    panel = Picture(u"incbin::media/img19.png");
    buttons[0] = Picture(u"incbin::media/img02.png");
    buttons[1] = Picture(u"incbin::media/img03.png");
    buttons[2] = Picture(u"incbin::media/img04.png");
    buttons[3] = Picture(u"incbin::media/img09.png");
    hover = Picture(u"incbin::media/img05.png");
    font = plat::LoadImageFont(u"incbin::media/font/arial.ttf", 16, true);
    if (!font) {
      std::fprintf(stderr, "cannot load the font\n");
      std::exit(1);
    }
    plat::SetImageFont(font);
  }

  void Frame() const {
    plat::Cls();
    plat::SetBlend(plat::Blend::Alpha);
    plat::DrawImage(*background, 0, 0);
    plat::DrawImage(*panel, 0, 0);
    for (int i = 0; i < 4; ++i) plat::DrawImage(*buttons[i], 6.0f + 101.0f * i, 1.0f);
    plat::DrawImage(*hover, 6.0f + 101.0f, 1.0f);
    plat::DrawText(u"Karteikästen: Englisch, Französisch, Latein (3)", 20, 96);
    plat::SetBlend(plat::Blend::Mask);
    plat::Flip();
  }
};

void BM_FrameAgainstCopy(benchmark::State& state) {
  static const Scene scene;
  bench::AgainstCopy(state, [] { scene.Frame(); });
}
BENCHMARK(BM_FrameAgainstCopy)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
