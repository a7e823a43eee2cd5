// The fast paths of drawing pictures must give exactly the pixels of the plain ones:
// the span blend (four pixels at a time where the machine can) against the one-pixel
// blend, and a full-frame picture copied only where later pictures leave it visible
// against drawing every picture in full, in order.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "fixture.h"
#include "platform/gfx/compose.h"

namespace {

TEST(BlendSpanTest, EqualsThePixelBlendForEveryValue) {
  // Spans of 7 pixels: one four-pixel step and a tail of three.
  constexpr int kSpan = 7;
  std::vector<uint32_t> src(kSpan), dst(kSpan), want(kSpan);
  int mismatches = 0;
  for (uint32_t a = 0; a < 256; ++a) {
    for (uint32_t v = 0; v < 256; v += kSpan) {
      for (uint32_t w = 0; w < 256; w += 3) {
        for (int i = 0; i < kSpan; ++i) {
          const uint32_t sv = (v + i) & 0xFF;
          const uint32_t dv = (w + 5 * i) & 0xFF;
          // Each channel takes its own value, so lanes cannot stand in for each other.
          src[i] = (a << 24) | (sv << 16) | ((255 - sv) << 8) | ((sv * 7) & 0xFF);
          dst[i] = 0xFF000000u | (dv << 16) | (((dv * 3) & 0xFF) << 8) | (255 - dv);
          want[i] = gfx::BlendOver(dst[i], src[i], a);
        }
        gfx::BlendSpan(dst.data(), src.data(), kSpan);
        for (int i = 0; i < kSpan; ++i) mismatches += dst[i] != want[i];
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace

namespace {

using Pattern = std::vector<uint32_t>;

// An opaque picture whose every pixel differs from its neighbours; green is odd, so no
// pixel is black or the mask colour.
Pattern Opaque(int w, int h, uint32_t seed) {
  Pattern p(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) p[y * w + x] = 0xFF000100u | ((x * 7 + seed) ^ (y * 13)) * 2654435761u % 0xFFFFFF;
  }
  return p;
}

// Opaque, translucent and transparent pixels in turn.
Pattern Holes(int w, int h) {
  static const uint32_t kAlpha[] = {0, 255, 128, 37, 255, 255};
  Pattern p = Opaque(w, h, 99);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t a = kAlpha[(x / 3 + y) % 6];
      p[y * w + x] = a == 0 ? 0 : (a << 24) | (p[y * w + x] & 0xFFFFFF);
    }
  }
  return p;
}

// What drawing a picture in white at alpha A / 255 does to a frame, pixel by pixel.
void Compose(Pattern& frame, const Pattern& pic, int w, int h, int left, int top, plat::Blend blend,
             uint32_t A = 255) {
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int fx = left + x, fy = top + y;
      if (fx < 0 || fy < 0 || fx >= 800 || fy >= 600) continue;
      const uint32_t s = pic[y * w + x];
      uint32_t& d = frame[fy * 800 + fx];
      const uint32_t a = A == 255 ? s >> 24 : gfx::Div255((s >> 24) * A);
      if (blend == plat::Blend::Mask) {
        if (a >= 128) d = 0xFF000000u | s;
      } else if (a > 0) {
        d = gfx::BlendOver(d, s, a);
      }
    }
  }
}

int Differences(const Pattern& expected) {
  int n = 0;
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) n += (plat::headless::Pixel(x, y) & 0xFFFFFF) != (expected[y * 800 + x] & 0xFFFFFF);
  }
  return n;
}

class BackgroundTest : public fixture::Window {
 protected:
  plat::ImagePtr Load(const char16_t* name, fixture::PngKind kind, int w, int h, const Pattern& p) {
    return plat::LoadImage(fixture::Builtin(name, fixture::MakePng(kind, w, h, p)));
  }
};

// A picture that covers the frame is copied only where later pictures leave it
// visible; the frame must read as if each had been drawn in full, in order.
TEST_F(BackgroundTest, LaterPicturesOverAFullFramePictureReadAsDrawnInOrder) {
  plat::SetMaskColor(255, 0, 255);
  const Pattern first = Opaque(800, 600, 1), second = Opaque(810, 612, 2), holes = Holes(300, 200);
  plat::ImagePtr a = Load(u"bg/first.png", fixture::PngKind::Rgb, 800, 600, first);
  plat::ImagePtr b = Load(u"bg/second.png", fixture::PngKind::Rgb, 810, 612, second);
  plat::ImagePtr c = Load(u"bg/holes.png", fixture::PngKind::Rgba, 300, 200, holes);
  ASSERT_TRUE(a && b && c);

  struct Case {
    const char* name;
    plat::Blend blend;
    bool secondBase;  // a second full-frame picture replaces the first
  };
  for (const Case& k : {Case{"alpha", plat::Blend::Alpha, false}, Case{"mask", plat::Blend::Mask, false},
                        Case{"two bases", plat::Blend::Alpha, true}}) {
    plat::Cls();
    plat::SetBlend(k.blend);
    Pattern expected(800 * 600, 0xFF000000u);
    plat::DrawImage(*a, 0, 0);
    Compose(expected, first, 800, 600, 0, 0, k.blend);
    if (k.secondBase) {
      plat::DrawImage(*b, -4, -9);
      Compose(expected, second, 810, 612, -4, -9, k.blend);
    }
    // Partly off the frame at the right and the bottom, then again over itself.
    plat::DrawImage(*c, 600, 450);
    Compose(expected, holes, 300, 200, 600, 450, k.blend);
    plat::DrawImage(*c, 20, 30);
    Compose(expected, holes, 300, 200, 20, 30, k.blend);
    // A strip of the same picture, each over the one before, one of them half opaque.
    for (int i = 0; i < 7; ++i) {
      plat::SetAlpha(i == 3 ? 0.5f : 1.0f);
      plat::DrawImage(*c, 100 + 40 * i, 300 + (i % 3) * 5);
      Compose(expected, holes, 300, 200, 100 + 40 * i, 300 + (i % 3) * 5, k.blend, i == 3 ? 128 : 255);
    }
    plat::SetAlpha(1.0f);
    EXPECT_EQ(Differences(expected), 0) << k.name;
  }
  plat::SetBlend(plat::Blend::Alpha);

  // The full-frame picture goes before anything reads the frame.
  plat::Cls();
  plat::DrawImage(*a, 0, 0);
  a.reset();
  Pattern expected(800 * 600, 0xFF000000u);
  Compose(expected, first, 800, 600, 0, 0, plat::Blend::Alpha);
  EXPECT_EQ(Differences(expected), 0) << "picture freed";

  // A tinted full-frame picture is drawn at once, not kept.
  plat::Cls();
  plat::SetColor(128, 255, 255);
  plat::DrawImage(*b, -4, -9);
  plat::SetColor(255, 255, 255);
  EXPECT_EQ(plat::headless::Pixel(0, 0) & 0xFFFFFF, gfx::TintRgb(second[9 * 810 + 4], 0x80FFFF));
}

}  // namespace
