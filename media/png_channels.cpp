// qel_png_channels rgb|rgba IN OUT: rewrites a PNG as 8-bit RGB or RGBA.
// rsvg-convert picks the channels itself (RGB for a picture without any transparent
// pixel), but the program relies on them: the background must carry no alpha channel
// and every other picture must carry one. For rgb, a pixel that is not fully opaque
// is an error in the drawing, so it is refused rather than flattened silently.
#include <png.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

int Fail(const char* path, const char* what) {
  std::fprintf(stderr, "qel_png_channels: %s: %s\n", path, what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const bool rgb = argc == 4 && std::strcmp(argv[1], "rgb") == 0;
  if (argc != 4 || (!rgb && std::strcmp(argv[1], "rgba") != 0)) {
    std::fprintf(stderr, "usage: qel_png_channels rgb|rgba IN.png OUT.png\n");
    return 2;
  }
  const char* in = argv[2];
  const char* out = argv[3];

  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, in)) return Fail(in, image.message);
  image.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    return Fail(in, image.message);
  }

  if (rgb) {
    const std::size_t count = static_cast<std::size_t>(image.width) * image.height;
    for (std::size_t i = 0; i < count; ++i) {
      if (pixels[i * 4 + 3] != 255) {
        std::fprintf(stderr, "qel_png_channels: %s: pixel (%zu, %zu) is not opaque\n", in,
                     i % image.width, i / image.width);
        return 1;
      }
      std::memmove(&pixels[i * 3], &pixels[i * 4], 3);
    }
    image.format = PNG_FORMAT_RGB;
  }

  // No row filters and light compression: the same pixels, decoded about three times
  // as fast at start-up, for a few kilobytes more.
  image.flags |= PNG_IMAGE_FLAG_FAST;
  if (!png_image_write_to_file(&image, out, 0, pixels.data(), 0, nullptr)) {
    std::remove(out);
    return Fail(out, image.message);
  }
  return 0;
}
