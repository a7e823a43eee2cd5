// Small PNG fixtures written with libpng and registered as built-in files, the names of
// table cases, and a window of the headless backend to draw them into.
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/platform.h"

namespace fixture {

enum class PngKind {
  Rgb,      // no transparency of its own
  Rgba,     // an alpha channel
  RgbTrns,  // no alpha channel, but a tRNS chunk naming one transparent colour
};

// The frame with setjmp holds no object with a destructor; out and row are the caller's.
inline bool WritePng(std::vector<uint8_t>* out, std::vector<uint8_t>* row, PngKind kind, int width, int height,
                     const std::vector<uint32_t>& pixels, uint32_t trnsColour) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(
      png, out,
      [](png_structp p, png_bytep data, png_size_t n) {
        auto* v = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
        v->insert(v->end(), data, data + n);
      },
      nullptr);
  const bool alpha = kind == PngKind::Rgba;
  png_set_IHDR(png, info, width, height, 8, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (kind == PngKind::RgbTrns) {
    png_color_16 t{};
    t.red = static_cast<png_uint_16>((trnsColour >> 16) & 0xFF);
    t.green = static_cast<png_uint_16>((trnsColour >> 8) & 0xFF);
    t.blue = static_cast<png_uint_16>(trnsColour & 0xFF);
    png_set_tRNS(png, info, nullptr, 0, &t);
  }
  png_write_info(png, info);
  const int channels = alpha ? 4 : 3;
  row->resize(static_cast<std::size_t>(width) * channels);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t p = pixels[static_cast<std::size_t>(y) * width + x];
      uint8_t* d = row->data() + static_cast<std::size_t>(x) * channels;
      d[0] = static_cast<uint8_t>(p >> 16);
      d[1] = static_cast<uint8_t>(p >> 8);
      d[2] = static_cast<uint8_t>(p);
      if (alpha) d[3] = static_cast<uint8_t>(p >> 24);
    }
    png_write_row(png, row->data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

// Pixels are given as 0xAARRGGBB; the alpha is written only for Rgba.
inline std::vector<uint8_t> MakePng(PngKind kind, int width, int height, const std::vector<uint32_t>& pixels,
                                    uint32_t trnsColour = 0) {
  std::vector<uint8_t> out;
  std::vector<uint8_t> row;
  if (!WritePng(&out, &row, kind, width, height, pixels, trnsColour)) return {};
  return out;
}

// Registers bytes under a built-in name and returns its "incbin::" path. A name
// already taken in this process (all cases in one run) gets a number appended, since
// a second registration would keep the first bytes. The bytes live to the end.
inline std::u16string Builtin(const std::u16string& name, std::vector<uint8_t> bytes) {
  static std::deque<std::vector<uint8_t>> kept;
  static std::set<std::u16string> used;
  std::u16string unique = name;
  for (int n = 2; used.count(unique) != 0; ++n) unique = name + u"-" + plat::IntToText(n);
  used.insert(unique);
  kept.push_back(std::move(bytes));
  plat::RegisterBuiltin(unique, kept.back().data(), kept.back().size());
  return u"incbin::" + unique;
}

// A picture of one colour, registered and loaded.
inline plat::ImagePtr Solid(const std::u16string& name, PngKind kind, uint32_t argb, int w = 4, int h = 4) {
  return plat::LoadImage(Builtin(name, MakePng(kind, w, h, std::vector<uint32_t>(w * h, argb))));
}

inline int Channel(uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFF); }

// Colour channels equal within one step (rounding).
inline ::testing::AssertionResult NearRgb(uint32_t actual, uint32_t expected) {
  for (int shift : {16, 8, 0}) {
    if (std::abs(Channel(actual, shift) - Channel(expected, shift)) > 1) {
      char text[64];
      std::snprintf(text, sizeof text, "pixel %06X, expected %06X", actual & 0xFFFFFF, expected & 0xFFFFFF);
      return ::testing::AssertionFailure() << text;
    }
  }
  return ::testing::AssertionSuccess();
}

// Names a case of a table by its name field, every character but letters and digits
// turned into '_': for INSTANTIATE_TEST_SUITE_P.
struct CaseName {
  template <class Info>
  std::string operator()(const Info& info) const {
    std::string n = info.param.name;
    for (char& ch : n) {
      if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return n;
  }
};

class Window : public ::testing::Test {
 protected:
  // The backend is fresh (clean_start.cpp).
  void SetUp() override {
    ASSERT_TRUE(plat::OpenWindow(800, 600, u"Test", 60));
    plat::AutoMidHandle(false);
  }
};

}  // namespace fixture
