// The span blend (four pixels at a time where the machine can) must give exactly what
// the one-pixel blend gives, for every alpha, source and destination value.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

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
