// PNG data to straight ARGB pixels through libpng, read through a caller's function.
#include <png.h>

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstring>

#include "platform/gfx/gfx.h"

namespace gfx {

namespace {

// Larger pictures than this are refused rather than allocated.
constexpr png_uint_32 kMaxSide = 16384;

// B, G, R, A in memory is the pixel 0xAARRGGBB only on a little-endian machine, and
// libpng writes the pictures' pixels in that order straight into place.
static_assert(std::endian::native == std::endian::little, "pixels are decoded in place as B, G, R, A");

// Everything the decode changes lives here, outside the frame that calls setjmp, so
// nothing of it is lost when libpng jumps back on an error.
struct PngJob {
  ByteReader read;
  void* context;
  Picture* out;
  std::vector<png_bytep> rows;
  bool builtIn;
};

void ReadBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
  std::size_t got = 0;
  while (got < length) {
    const std::size_t n = job->read(job->context, data + got, length - got);
    if (n == 0) break;
    got += n;
  }
  if (got != length) png_error(png, "cut short");
}

void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

// The only frame with setjmp; it holds no object with a destructor.
bool RunDecode(PngJob* job) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, job, OnError, OnWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, job, ReadBytes);
  png_set_user_limits(png, kMaxSide, kMaxSide);
#ifdef PNG_IGNORE_ADLER32
  // Bytes built into the program are checked by nothing a second time at each start:
  // the checksum over the decompressed data costs a fifth of decoding them.
  if (job->builtIn) png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
  png_read_info(png, info);

  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  const int colorType = png_get_color_type(png, info);
  const bool ownAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;

  png_set_expand(png);  // palette and small grey to 8 bits, tRNS to an alpha channel
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  if (!ownAlpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_bgr(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4) png_error(png, "layout");

  job->out->pixels.resize(static_cast<std::size_t>(width) * height);
  uint8_t* bytes = reinterpret_cast<uint8_t*>(job->out->pixels.data());
  job->rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) job->rows[y] = bytes + static_cast<std::size_t>(y) * width * 4;
  png_read_image(png, job->rows.data());

  job->out->width = static_cast<int>(width);
  job->out->height = static_cast<int>(height);
  job->out->ownAlpha = ownAlpha;
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

struct Memory {
  const uint8_t* data;
  std::size_t size;
  std::size_t pos;
};

std::size_t ReadMemory(void* context, uint8_t* buffer, std::size_t size) {
  auto* m = static_cast<Memory*>(context);
  const std::size_t n = std::min(size, m->size - m->pos);
  std::memcpy(buffer, m->data + m->pos, n);
  m->pos += n;
  return n;
}

}  // namespace

bool DecodePng(ByteReader read, void* context, Picture& out, bool builtIn) {
  out = Picture{};
  PngJob job{read, context, &out, {}, builtIn};
  if (RunDecode(&job)) return true;
  out = Picture{};
  return false;
}

bool DecodePngMemory(const uint8_t* data, std::size_t size, Picture& out) {
  if (!data) {
    out = Picture{};
    return false;
  }
  Memory m{data, size, 0};
  return DecodePng(ReadMemory, &m, out, false);
}

}  // namespace gfx
