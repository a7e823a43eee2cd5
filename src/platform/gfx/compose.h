// The drawing state and the pixel operations used by pictures and text. Everything is
// integer arithmetic on 0xAARRGGBB pixels; the frame's alpha stays 255.
#pragma once

#include <cmath>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/platform.h"

namespace gfx {

struct DrawState {
  plat::Blend blend = plat::Blend::Mask;
  uint8_t r = 255, g = 255, b = 255;
  float alpha = 1.0f;
  int alpha255 = 255;  // alpha as 0..255
  bool midHandle = true;
  uint8_t maskR = 0, maskG = 0, maskB = 0;
  plat::FontPtr defaultFont;
  plat::FontPtr currentFont;

  bool Plain() const { return r == 255 && g == 255 && b == 255 && alpha255 == 255; }
  uint32_t Tint() const { return (uint32_t{r} << 16) | (uint32_t{g} << 8) | b; }
};
DrawState& State();

// round(v / 255) for v in 0 .. 255 * 255 + 255.
inline uint32_t Div255(uint32_t v) {
  v += 128;
  return (v + (v >> 8)) >> 8;
}

// Each colour channel of c scaled by the tint's channel / 255; alpha dropped.
inline uint32_t TintRgb(uint32_t c, uint32_t tint) {
  const uint32_t r = Div255(((c >> 16) & 0xFF) * ((tint >> 16) & 0xFF));
  const uint32_t g = Div255(((c >> 8) & 0xFF) * ((tint >> 8) & 0xFF));
  const uint32_t b = Div255((c & 0xFF) * (tint & 0xFF));
  return (r << 16) | (g << 8) | b;
}

// src (rgb) over dst with opacity a (0..255): src * a + dst * (1 - a), rounded.
// Red and blue share one multiply in two 16-bit lanes.
inline uint32_t BlendOver(uint32_t dst, uint32_t src, uint32_t a) {
  const uint32_t ia = 255 - a;
  uint32_t rb = (src & 0xFF00FF) * a + (dst & 0xFF00FF) * ia + 0x800080;
  rb = ((rb + ((rb >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
  uint32_t g = ((src >> 8) & 0xFF) * a + ((dst >> 8) & 0xFF) * ia + 0x80;
  g = ((g + (g >> 8)) >> 8) & 0xFF;
  return 0xFF000000u | rb | (g << 8);
}

#if defined(__SSE2__)
namespace detail {

// Four pixels: src (rgb, 16-bit lanes) over dst with the alphas a, as BlendOver does it:
// src * a + dst * (255 - a) + 128 stays below 2^16.
inline __m128i BlendLanes(__m128i src, __m128i dst, __m128i a) {
  const __m128i c255 = _mm_set1_epi16(255);
  const __m128i c128 = _mm_set1_epi16(128);
  __m128i v = _mm_add_epi16(_mm_mullo_epi16(src, a), _mm_mullo_epi16(dst, _mm_sub_epi16(c255, a)));
  v = _mm_add_epi16(v, c128);
  return _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), 8);
}

// Four pixels of s over four of d, each with its own alpha.
inline __m128i BlendFour(__m128i sv, __m128i dv) {
  const __m128i zero = _mm_setzero_si128();
  const auto half = [&](__m128i src, __m128i dst) {
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(src, 0xFF), 0xFF);
    return BlendLanes(src, dst, a);
  };
  const __m128i lo = half(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero));
  const __m128i hi = half(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero));
  return _mm_or_si128(_mm_packus_epi16(lo, hi), _mm_set1_epi32(static_cast<int>(0xFF000000u)));
}

}  // namespace detail
#endif

// Each pixel of s over d with its own alpha, exactly as BlendOver does it; with SSE2
// four pixels at a time.
inline void BlendSpan(uint32_t* d, const uint32_t* s, int n) {
  int i = 0;
#if defined(__SSE2__)
  for (; i + 4 <= n; i += 4) {
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), detail::BlendFour(sv, dv));
  }
#endif
  for (; i < n; ++i) d[i] = BlendOver(d[i], s[i], s[i] >> 24);
}

// One colour (rgb) over d with the opacities cov (0..255), exactly as BlendOver does it
// pixel by pixel; an opacity of 0 leaves the pixel as it was.
inline void BlendColourSpan(uint32_t* d, uint32_t colour, const uint8_t* cov, int n) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i src = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(colour & 0xFFFFFF)), zero);
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  // Lane pairs of a pixel's channels get that pixel's opacity.
  const auto alphas = [&](uint32_t a0, uint32_t a1) {
    return _mm_set_epi16(static_cast<short>(a1), static_cast<short>(a1), static_cast<short>(a1),
                         static_cast<short>(a1), static_cast<short>(a0), static_cast<short>(a0),
                         static_cast<short>(a0), static_cast<short>(a0));
  };
  for (; i + 4 <= n; i += 4) {
    if ((cov[i] | cov[i + 1] | cov[i + 2] | cov[i + 3]) == 0) continue;
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    const __m128i lo = detail::BlendLanes(src, _mm_unpacklo_epi8(dv, zero), alphas(cov[i], cov[i + 1]));
    const __m128i hi = detail::BlendLanes(src, _mm_unpackhi_epi8(dv, zero), alphas(cov[i + 2], cov[i + 3]));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
  }
#endif
  for (; i < n; ++i) {
    if (cov[i] != 0) d[i] = BlendOver(d[i], colour, cov[i]);
  }
}

// A drawing position in whole pixels: rounded, and kept far from int overflow.
inline int PixelPos(float v) {
  if (!(v == v)) return -1000000;  // NaN lands off the frame
  if (v > 1e6f) return 1000000;
  if (v < -1e6f) return -1000000;
  return static_cast<int>(std::floor(v + 0.5f));
}

// Log records are taken here; the draw functions call it before drawing.
void LogImage(const std::u16string& path, int x, int y);
void LogText(std::u16string_view text, int fontSize, int x, int y);

}  // namespace gfx
