// The files compiled into the program: the 30 pictures, the font and the window icon.
#pragma once

#include <cstddef>
#include <cstdint>

struct BuiltinMedia {
  const char* name;       // "media/img01.png" ... "media/img30.png", "media/font/arial.ttf"
  const uint8_t* data;
  std::size_t size;
};

// The pictures in number order (img01 to img30), then the font.
extern const BuiltinMedia kBuiltinMedia[];
extern const std::size_t kBuiltinMediaCount;

// The window icon as PNG, 48, 32 and 16 pixels square.
extern const BuiltinMedia kWindowIcons[];
extern const std::size_t kWindowIconCount;
