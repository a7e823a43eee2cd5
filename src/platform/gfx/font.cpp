// Image fonts: TrueType data rasterised by FreeType into coverage maps, once per glyph
// on its first use (a start-up that made all of Latin-1 at seven sizes took longer than
// the rest of it), then drawn in the drawing colour like a picture.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/gfx/compose.h"
#include "platform/gfx/gfx.h"
#include "platform/gfx/populate.h"

namespace {

// One FreeType library for every font; each font keeps it alive.
struct Library {
  FT_Library ft = nullptr;
  ~Library() {
    if (ft) FT_Done_FreeType(ft);
  }
};

std::shared_ptr<Library> SharedLibrary() {
  static std::weak_ptr<Library> shared;
  std::shared_ptr<Library> lib = shared.lock();
  if (lib) return lib;
  lib = std::make_shared<Library>();
  if (FT_Init_FreeType(&lib->ft) != 0) {
    lib->ft = nullptr;
    return nullptr;
  }
  shared = lib;
  return lib;
}

// Font files as read: their storage is made present in one call (gfx::PixelAllocator),
// not a page fault at a time while a file of some hundred kilobytes is copied in.
using FontBytes = std::vector<uint8_t, gfx::PixelAllocator<uint8_t>>;

struct Glyph {
  bool made = false;     // rasterised already
  bool present = false;  // the font has a glyph for the character
  int left = 0;          // from the pen position to the bitmap's left column
  int top = 0;           // from the baseline up to the bitmap's top row
  int width = 0;
  int height = 0;
  int advance = 0;
  std::vector<uint8_t> coverage;  // width * height, 0..255
};

}  // namespace

struct plat::TImageFont {
  std::shared_ptr<Library> lib;
  // FreeType reads the face from these for its whole life; shared by the fonts made
  // from the same file at other sizes.
  std::shared_ptr<const FontBytes> bytes;
  FT_Face face = nullptr;
  int pixelSize = 0;
  bool smooth = true;
  int ascender = 0;
  std::array<Glyph, 256> latin1;
  std::unordered_map<char16_t, Glyph> others;

  ~TImageFont() {
    if (face) FT_Done_Face(face);
  }
};

namespace {

Glyph Rasterise(FT_Face face, char16_t c, bool smooth) {
  Glyph g;
  g.made = true;
  const FT_UInt index = FT_Get_Char_Index(face, c);
  if (index == 0) return g;
  const FT_Int32 flags = FT_LOAD_RENDER | (smooth ? FT_LOAD_TARGET_NORMAL : (FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME));
  if (FT_Load_Glyph(face, index, flags) != 0) return g;
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bm = slot->bitmap;
  g.present = true;
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  g.width = static_cast<int>(bm.width);
  g.height = static_cast<int>(bm.rows);
  g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  g.coverage.assign(static_cast<std::size_t>(g.width) * g.height, 0);
  const int pitch = bm.pitch < 0 ? -bm.pitch : bm.pitch;
  for (int y = 0; y < g.height; ++y) {
    const int srcRow = bm.pitch < 0 ? g.height - 1 - y : y;
    const uint8_t* src = bm.buffer + static_cast<std::ptrdiff_t>(srcRow) * pitch;
    uint8_t* dst = g.coverage.data() + static_cast<std::size_t>(y) * g.width;
    for (int x = 0; x < g.width; ++x) {
      if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
        dst[x] = (src[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
      } else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
        dst[x] = src[x];
      }
    }
  }
  return g;
}

const Glyph& GlyphOf(plat::TImageFont& font, char16_t c) {
  if (c < 256) {
    Glyph& g = font.latin1[c];
    if (!g.made) g = Rasterise(font.face, c, font.smooth);
    return g;
  }
  auto it = font.others.find(c);
  if (it == font.others.end()) it = font.others.emplace(c, Rasterise(font.face, c, font.smooth)).first;
  return it->second;
}

void DrawGlyph(const Glyph& g, int left, int top, const gfx::DrawState& st) {
  gfx::Frame& f = gfx::TheFrame();
  const int x0 = std::max(0, -left);
  const int x1 = std::min(g.width, f.width - left);
  const int y0 = std::max(0, -top);
  const int y1 = std::min(g.height, f.height - top);
  if (x0 >= x1 || y0 >= y1) return;
  const uint32_t colour = st.Tint();
  const uint32_t A = static_cast<uint32_t>(st.alpha255);
  const bool mask = st.blend == plat::Blend::Mask;
  for (int y = y0; y < y1; ++y) {
    const uint8_t* cov = g.coverage.data() + static_cast<std::size_t>(y) * g.width;
    uint32_t* row = f.pixels.data() + static_cast<std::size_t>(top + y) * f.width;
    if (!mask && A == 255) {
      gfx::BlendColourSpan(row + left + x0, colour, cov + x0, x1 - x0);
      continue;
    }
    for (int x = x0; x < x1; ++x) {
      if (cov[x] == 0) continue;
      const uint32_t a = (A == 255) ? cov[x] : gfx::Div255(cov[x] * A);
      uint32_t& d = row[left + x];
      if (mask) {
        if (a >= 128) d = 0xFF000000u | colour;
      } else if (a > 0) {
        d = gfx::BlendOver(d, colour, a);
      }
    }
  }
}

// The bytes of the font file read last, while a font still uses them.
std::weak_ptr<const FontBytes> lastFontBytes;

// The whole stream. When it holds the same bytes as the font file read last (the one
// font at several sizes), those are shared instead of kept once more.
std::shared_ptr<const FontBytes> ReadAll(plat::TStream& stream) {
  const std::shared_ptr<const FontBytes> last = lastFontBytes.lock();
  bool same = last != nullptr;
  FontBytes fresh;
  std::size_t pos = 0;
  uint8_t chunk[64 * 1024];
  for (;;) {
    const std::size_t n = stream.Read(chunk, sizeof chunk);
    if (n == 0) break;
    if (same && pos + n <= last->size() && std::memcmp(last->data() + pos, chunk, n) == 0) {
      pos += n;
      continue;
    }
    if (same) {
      fresh.assign(last->begin(), last->begin() + static_cast<std::ptrdiff_t>(pos));
      same = false;
    }
    fresh.insert(fresh.end(), chunk, chunk + n);
    pos += n;
  }
  if (same && pos == last->size()) return last;
  if (same) fresh.assign(last->begin(), last->begin() + static_cast<std::ptrdiff_t>(pos));
  auto bytes = std::make_shared<const FontBytes>(std::move(fresh));
  lastFontBytes = bytes;
  return bytes;
}

}  // namespace

namespace plat {

FontPtr LoadImageFont(std::u16string_view path, int pixelSize, bool smooth) {
  if (pixelSize < 1) return nullptr;
  StreamPtr stream = ReadFile(path);
  if (!stream) return nullptr;
  auto font = std::make_shared<TImageFont>();
  font->bytes = ReadAll(*stream);
  const bool failed = stream->Failed();
  stream->Close();
  if (failed || font->bytes->empty()) return nullptr;

  font->lib = SharedLibrary();
  if (!font->lib) return nullptr;
  if (FT_New_Memory_Face(font->lib->ft, font->bytes->data(), static_cast<FT_Long>(font->bytes->size()), 0,
                         &font->face) != 0) {
    font->face = nullptr;
    return nullptr;
  }
  // A size the font refuses (a bitmap font without that strike) is lowered pixel by pixel.
  int size = pixelSize;
  while (size >= 1 && FT_Set_Pixel_Sizes(font->face, 0, static_cast<FT_UInt>(size)) != 0) --size;
  if (size < 1) return nullptr;

  font->pixelSize = size;
  font->smooth = smooth;
  font->ascender = static_cast<int>((font->face->size->metrics.ascender + 32) >> 6);
  return font;
}

int FontPixelSize(const TImageFont& font) { return font.pixelSize; }

void SetDefaultFont(FontPtr font) { gfx::State().defaultFont = std::move(font); }

void SetImageFont(const FontPtr& font) { gfx::State().currentFont = font; }

void DrawText(std::u16string_view text, float x, float y) {
  gfx::DrawState& st = gfx::State();
  TImageFont* font = st.currentFont ? st.currentFont.get() : st.defaultFont.get();
  const int left = gfx::PixelPos(x);
  const int top = gfx::PixelPos(y);
  gfx::LogText(text, st.currentFont ? st.currentFont->pixelSize : 0, left, top);
  if (!font || st.alpha255 == 0) return;

  const int baseline = top + font->ascender;
  int pen = left;
  for (char16_t c : text) {
    const Glyph& g = GlyphOf(*font, c);
    if (!g.present) continue;
    DrawGlyph(g, pen + g.left, baseline - g.top, st);
    pen += g.advance;
    if (pen > 1000000) break;
  }
}

}  // namespace plat
