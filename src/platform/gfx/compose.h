// The drawing state and the pixel operations used by pictures and text. Everything is
// integer arithmetic on 0xAARRGGBB pixels; the frame's alpha stays 255.
#pragma once

#include <cmath>
#include <cstdint>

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
