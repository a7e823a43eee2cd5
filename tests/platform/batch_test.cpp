// Pictures drawn as stored with alpha blending wait and are drawn as one batch (which a
// picture covering the frame with opaque pixels starts anew) that leaves out what later
// opaque pixels cover; text is blended a span at a time. Both must give exactly the
// pixels of drawing everything one by one.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fixture.h"
#include "media/builtin_media.h"
#include "platform/gfx/compose.h"

namespace {

TEST(BlendColourSpanTest, EqualsThePixelBlendForEveryOpacity) {
  // Lengths around the four-pixel step, zero opacities mixed in.
  int mismatches = 0;
  for (int n = 1; n <= 9; ++n) {
    for (uint32_t colour : {0x000000u, 0xFFFFFFu, 0x8080BCu, 0x12F0A7u}) {
      for (uint32_t start = 0; start < 256; ++start) {
        std::vector<uint8_t> cov(static_cast<std::size_t>(n));
        std::vector<uint32_t> dst(static_cast<std::size_t>(n)), want(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
          cov[i] = static_cast<uint8_t>((i % 3 == 1) ? 0 : (start + 97 * i) & 0xFF);
          const uint32_t dv = (start * 7 + 31 * i) & 0xFF;
          dst[i] = 0xFF000000u | (dv << 16) | ((255 - dv) << 8) | ((dv * 5) & 0xFF);
          want[i] = cov[i] == 0 ? dst[i] : gfx::BlendOver(dst[i], colour, cov[i]);
        }
        gfx::BlendColourSpan(dst.data(), colour, cov.data(), n);
        for (int i = 0; i < n; ++i) mismatches += dst[i] != want[i];
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

using Pattern = std::vector<uint32_t>;

// Opaque pixels inside, a translucent rim two pixels wide with varied alphas, and
// transparent corners: the shape of the program's cards.
Pattern Card(int w, int h, uint32_t seed) {
  Pattern p(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int edge = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
      const bool corner = (x < 3 || x >= w - 3) && (y < 3 || y >= h - 3);
      const uint32_t rgb = (((x * 7 + seed) ^ (y * 13)) * 2654435761u) % 0xFFFFFF;
      uint32_t a = 255;
      if (corner) a = 0;
      else if (edge < 2) a = 40 + ((x * 31 + y * 17 + seed) % 200);
      p[static_cast<std::size_t>(y) * w + x] = (a << 24) | rgb;
    }
  }
  return p;
}

Pattern Frame() {
  Pattern f(800 * 600);
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) f[y * 800 + x] = plat::headless::Pixel(x, y);
  }
  return f;
}

int Differences(const Pattern& a, const Pattern& b) {
  int n = 0;
  for (std::size_t i = 0; i < a.size(); ++i) n += (a[i] & 0xFFFFFF) != (b[i] & 0xFFFFFF);
  return n;
}

class BatchTest : public fixture::Window {
 protected:
  void SetUp() override {
    fixture::Window::SetUp();
    plat::SetMaskColor(255, 0, 255);
    background = Load(u"batch/background.png", fixture::PngKind::Rgb, 800, 600, 5);
    small = Load(u"batch/small.png", fixture::PngKind::Rgba, 200, 135, 11);
    large = Load(u"batch/large.png", fixture::PngKind::Rgba, 250, 169, 23);
    const BuiltinMedia& fontFile = kBuiltinMedia[kBuiltinMediaCount - 1];
    plat::RegisterBuiltin(plat::FromUtf8(fontFile.name), fontFile.data, fontFile.size);
    font = plat::LoadImageFont(u"incbin::" + plat::FromUtf8(fontFile.name), 16, true);
    ASSERT_TRUE(background && small && large && font);
    plat::SetImageFont(font);
  }

  plat::ImagePtr Load(const char16_t* name, fixture::PngKind kind, int w, int h, uint32_t seed) {
    Pattern p = Card(w, h, seed);
    if (kind == fixture::PngKind::Rgb) {
      for (uint32_t& px : p) px |= 0xFF000100u;
    }
    return plat::LoadImage(fixture::Builtin(name, fixture::MakePng(kind, w, h, p)));
  }

  // Runs the scene twice, once as the program draws and once with the frame read after
  // every step (which draws whatever waits), and compares the frames.
  void ExpectSameAsOneByOne(const char* name, const std::vector<std::function<void()>>& steps) {
    Pattern batched, oneByOne;
    for (bool read : {false, true}) {
      plat::Cls();
      plat::SetBlend(plat::Blend::Alpha);
      plat::SetColor(255, 255, 255);
      plat::SetAlpha(1.0f);
      for (const auto& step : steps) {
        step();
        if (read) plat::headless::Pixel(0, 0);
      }
      (read ? oneByOne : batched) = Frame();
    }
    EXPECT_EQ(Differences(batched, oneByOne), 0) << name;
  }

  plat::ImagePtr background, small, large;
  plat::FontPtr font;
};

TEST_F(BatchTest, WaitingPicturesReadAsDrawnOneByOne) {
  // A strip of overlapping cards at three heights, running off both sides of the frame.
  std::vector<std::function<void()>> strip;
  for (int k = 0; k < 24; ++k) {
    strip.push_back([this, k] { plat::DrawImage(*small, -90.0f + 40 * k, 445.0f + (k % 3 == 1 ? 10 : k % 3 ? 5 : 0)); });
  }
  const auto with = [&](std::vector<std::function<void()>> before, std::vector<std::function<void()>> after) {
    before.insert(before.end(), strip.begin(), strip.end());
    before.insert(before.end(), after.begin(), after.end());
    return before;
  };
  const auto bg = [this] { plat::DrawImage(*background, 0, 0); };
  const auto card = [this] { plat::DrawImage(*large, 325, 425); };
  const auto text = [] {
    plat::SetColor(0, 0, 0);
    plat::DrawText(u"Karte 50000 von 100000", 380, 430);
    plat::SetColor(255, 255, 255);
  };
  const auto tinted = [this] {
    plat::SetColor(200, 120, 255);
    plat::DrawImage(*small, 300, 440);
    plat::SetColor(255, 255, 255);
  };
  const auto halfOpaque = [this] {
    plat::SetAlpha(0.5f);
    plat::DrawImage(*large, 100, 400);
    plat::SetAlpha(1.0f);
  };
  const auto masked = [this] {
    plat::SetBlend(plat::Blend::Mask);
    plat::DrawImage(*large, 500, 410);
    plat::SetBlend(plat::Blend::Alpha);
  };
  const auto maskedBg = [this] {
    plat::SetBlend(plat::Blend::Mask);
    plat::DrawImage(*background, 0, 0);
    plat::SetBlend(plat::Blend::Alpha);
  };
  const auto tintedBg = [this] {
    plat::SetColor(200, 120, 255);
    plat::DrawImage(*background, 0, 0);
    plat::SetColor(255, 255, 255);
  };

  ExpectSameAsOneByOne("over the background", with({bg}, {card, text, card}));
  ExpectSameAsOneByOne("over the cleared frame", with({}, {card}));
  ExpectSameAsOneByOne("text between", with({bg, text}, {text, card, text}));
  ExpectSameAsOneByOne("tinted picture between", with({bg, tinted}, {tinted, card}));
  ExpectSameAsOneByOne("half opaque picture between", with({bg}, {halfOpaque, card}));
  ExpectSameAsOneByOne("mask blending between", with({bg}, {masked, card}));
  ExpectSameAsOneByOne("a second background over it", with({bg}, {bg, card}));
  ExpectSameAsOneByOne("the background with mask blending", with({maskedBg}, {card}));
  ExpectSameAsOneByOne("a tinted background over it", with({bg}, {tintedBg, card}));
}

TEST_F(BatchTest, AWaitingPictureLetGoOfIsStillDrawn) {
  plat::ImagePtr own = Load(u"batch/own.png", fixture::PngKind::Rgba, 200, 135, 71);
  ASSERT_TRUE(own);
  const Pattern pixels = Card(200, 135, 71);

  plat::Cls();
  plat::SetBlend(plat::Blend::Alpha);
  plat::DrawImage(*own, 100, 100);
  own.reset();
  // An opaque pixel inside the card lands exactly; the cleared frame is black beside it.
  EXPECT_EQ(plat::headless::Pixel(150, 150) & 0xFFFFFF, pixels[50 * 200 + 50] & 0xFFFFFF);
  EXPECT_EQ(plat::headless::Pixel(99, 150) & 0xFFFFFF, 0u);
}

TEST_F(BatchTest, AClearDropsWhatWaits) {
  plat::Cls();
  plat::SetBlend(plat::Blend::Alpha);
  plat::DrawImage(*large, 0, 0);
  plat::Cls();
  EXPECT_EQ(plat::headless::Pixel(100, 100) & 0xFFFFFF, 0u);
}

}  // namespace
