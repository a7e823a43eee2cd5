// Image fonts: the size fallback, where text lands, and its colour.
#include <climits>

#include "fixture.h"
#include "media/builtin_media.h"

namespace {

using plat::headless::Pixel;
using Fonts = fixture::Window;

// A bitmap font with a single strike of 12 pixels: every other size is refused.
const char kFixed12[] =
    "STARTFONT 2.1\n"
    "FONT -qel-fixed-medium-r-normal--12-120-75-75-c-60-iso10646-1\n"
    "SIZE 12 75 75\n"
    "FONTBOUNDINGBOX 6 12 0 -2\n"
    "STARTPROPERTIES 5\n"
    "PIXEL_SIZE 12\n"
    "FONT_ASCENT 10\n"
    "FONT_DESCENT 2\n"
    "CHARSET_REGISTRY \"ISO10646\"\n"
    "CHARSET_ENCODING \"1\"\n"
    "ENDPROPERTIES\n"
    "CHARS 1\n"
    "STARTCHAR H\n"
    "ENCODING 72\n"
    "SWIDTH 500 0\n"
    "DWIDTH 6 0\n"
    "BBX 6 12 0 -2\n"
    "BITMAP\n"
    "00\n84\n84\n84\n84\nFC\n84\n84\n84\n84\n00\n00\n"
    "ENDCHAR\n"
    "ENDFONT\n";

// Registers the BDF text without its terminating null, so the bytes end at "ENDFONT\n". Builtin
// appends a number to a name already used in this run, so every call yields its own path holding
// the same font.
std::u16string FixedFont() {
  return fixture::Builtin(u"test/fixed12.bdf", std::vector<uint8_t>(kFixed12, kFixed12 + sizeof kFixed12 - 1));
}

// Every call registers the whole built-in media table, not only the font, so media/img01.png is
// also available when the scalable test checks that an image is refused as a font.
std::u16string BuiltinFont() {
  for (std::size_t i = 0; i < kBuiltinMediaCount; ++i) {
    const std::u16string name = plat::FromUtf8(kBuiltinMedia[i].name);
    plat::RegisterBuiltin(name, kBuiltinMedia[i].data, kBuiltinMedia[i].size);
  }
  return u"incbin::media/font/arial.ttf";
}

// The bounding box and count of every non-black pixel. The extremes start inverted, so the first
// inked pixel sets all four. They stay meaningless while count is 0, which is why callers check
// Empty first.
struct Ink {
  int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
  int count = 0;
  bool Empty() const { return count == 0; }
};

// Scans the half-open rectangle from (x0, y0) up to but not including (x1, y1); the defaults cover
// the whole 800×600 window. The 0xFFFFFF mask ignores the alpha byte, so only colour counts as
// ink.
Ink InkOf(int x0 = 0, int y0 = 0, int x1 = 800, int y1 = 600) {
  Ink ink;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if ((Pixel(x, y) & 0xFFFFFF) == 0) continue;
      ink.minX = std::min(ink.minX, x);
      ink.maxX = std::max(ink.maxX, x);
      ink.minY = std::min(ink.minY, y);
      ink.maxY = std::max(ink.maxY, y);
      ++ink.count;
    }
  }
  return ink;
}

// The font has only the 12-pixel strike. A larger request is lowered step by step until 12 is
// accepted, so 20 gives 12. A request of 11 or less has nothing to fall to and gives null, and so
// do 0 and -3.
TEST_F(Fonts, RefusedSizesAreLoweredUntilOneIsAccepted) {
  const std::u16string path = FixedFont();
  const struct {
    int asked, got;  // 0: no font
  } cases[] = {{12, 12}, {13, 12}, {20, 12}, {11, 0}, {0, 0}, {-3, 0}};
  for (const auto& c : cases) {
    plat::FontPtr font = plat::LoadImageFont(path, c.asked, true);
    if (c.got == 0) {
      EXPECT_EQ(font, nullptr) << "asked " << c.asked;
    } else {
      ASSERT_NE(font, nullptr) << "asked " << c.asked;
      EXPECT_EQ(plat::FontPixelSize(*font), c.got) << "asked " << c.asked;
    }
  }
}

// Asking for 16 still loads the 12-pixel strike. Bitmap rows 0, 10 and 11 are empty. Row 1 is
// 0x84, so columns 0 and 5 are set, and 0xFC sets columns 0 to 5. That gives ink from x 50 to 55.
// The glyph's top row sits at the drawing y of 60, so rows 1 and 9 land at 61 and 69.
TEST_F(Fonts, BitmapFontDrawsAtItsAscent) {
  plat::FontPtr font = plat::LoadImageFont(FixedFont(), 16, false);
  ASSERT_NE(font, nullptr);
  plat::SetImageFont(font);
  plat::DrawText(u"H", 50, 60);
  // Bitmap rows 1..9 of the glyph, which stands from 10 above the baseline.
  const Ink ink = InkOf();
  EXPECT_EQ(ink.minX, 50);
  EXPECT_EQ(ink.maxX, 55);
  EXPECT_EQ(ink.minY, 61);
  EXPECT_EQ(ink.maxY, 69);
}

TEST_F(Fonts, ScalableFontTakesEverySizeAsAsked) {
  const std::u16string path = BuiltinFont();
  for (int size : {10, 14, 16, 22, 25, 30, 50}) {
    plat::FontPtr font = plat::LoadImageFont(path, size, true);
    ASSERT_NE(font, nullptr) << size;
    EXPECT_EQ(plat::FontPixelSize(*font), size);
  }
  EXPECT_EQ(plat::LoadImageFont(u"incbin::media/img01.png", 16, true), nullptr) << "not a font";
  EXPECT_EQ(plat::LoadImageFont(u"incbin::test/none.ttf", 16, true), nullptr);
}

// Drawn at 16 pixels at (100, 200). Ink must begin within 2 columns and 5 rows of that corner and
// end between rows 215 and 219, so the g's descender shows.
TEST_F(Fonts, TextHangsFromItsTopLeftCornerInTheDrawingColour) {
  plat::FontPtr font = plat::LoadImageFont(BuiltinFont(), 16, true);
  ASSERT_NE(font, nullptr);
  plat::SetImageFont(font);
  plat::SetBlend(plat::Blend::Alpha);
  plat::SetColor(255, 0, 0);
  plat::DrawText(u"Hg", 100, 200);

  const Ink ink = InkOf();
  ASSERT_FALSE(ink.Empty());
  EXPECT_GE(ink.minX, 100);
  EXPECT_LE(ink.minX, 102);
  EXPECT_GE(ink.minY, 200) << "nothing above the top edge";
  EXPECT_LE(ink.minY, 205) << "capitals start near the top";
  EXPECT_LE(ink.maxY, 200 + 19) << "descenders stay within the line";
  EXPECT_GE(ink.maxY, 200 + 15) << "the g descends below the baseline";

  bool full = false;
  for (int y = ink.minY; y <= ink.maxY; ++y) {
    for (int x = ink.minX; x <= ink.maxX; ++x) {
      const uint32_t p = Pixel(x, y);
      // Green and blue must be zero everywhere, so anti-aliased edges can only be darker reds. At
      // least one pixel must also reach the pure 0xFF0000.
      EXPECT_EQ(p & 0x00FFFF, 0u) << "only red at " << x << "," << y;
      full = full || (p & 0xFFFFFF) == 0xFF0000;
    }
  }
  EXPECT_TRUE(full) << "solid strokes carry the full colour";

  // The same text moved by (7, 10) moves its ink by exactly that.
  plat::Cls();
  plat::DrawText(u"Hg", 107, 210);
  const Ink moved = InkOf();
  EXPECT_EQ(moved.minX - ink.minX, 7);
  EXPECT_EQ(moved.minY - ink.minY, 10);
  EXPECT_EQ(moved.count, ink.count);
}

// Every pixel in the bounding box, including the gaps between letters, must be black or exactly
// 0x00FF00. No partly covered edge may survive under Mask blending.
TEST_F(Fonts, MaskBlendDrawsTextSolidOrNotAtAll) {
  plat::SetImageFont(plat::LoadImageFont(BuiltinFont(), 22, true));
  plat::SetBlend(plat::Blend::Mask);
  plat::SetColor(0, 255, 0);
  plat::DrawText(u"Wortschatz", 10, 10);
  const Ink ink = InkOf();
  ASSERT_FALSE(ink.Empty());
  for (int y = ink.minY; y <= ink.maxY; ++y) {
    for (int x = ink.minX; x <= ink.maxX; ++x) {
      const uint32_t p = Pixel(x, y) & 0xFFFFFF;
      EXPECT_TRUE(p == 0 || p == 0x00FF00) << x << "," << y;
    }
  }
}

// U+20AC lies beyond Latin-1 and must still produce ink. U+E000 has no glyph in this font. Equal
// count and equal maxX show it was skipped with no box drawn and no advance added.
TEST_F(Fonts, CharactersBeyondLatin1AreDrawnAndMissingOnesSkipped) {
  plat::SetImageFont(plat::LoadImageFont(BuiltinFont(), 16, true));
  plat::DrawText(u"\u20AC", 10, 10);  // the euro sign
  EXPECT_FALSE(InkOf().Empty());

  plat::Cls();
  plat::DrawText(u"AB", 10, 10);
  const Ink plain = InkOf();
  plat::Cls();
  plat::DrawText(u"A\uE000B", 10, 10);  // a character the font has no glyph for
  const Ink skipped = InkOf();
  EXPECT_EQ(skipped.count, plain.count);
  EXPECT_EQ(skipped.maxX, plain.maxX);
}

// Until SetDefaultFont is called, DrawText draws nothing but still adds a log entry, so four calls
// give four entries. Draws with the default font log fontSize 0, not 12, and SetImageFont(nullptr)
// returns to it. The bands at rows 90–140 and 190–240 hold the 30-pixel draw and the last
// default-font draw.
TEST_F(Fonts, NoCurrentFontMeansTheDefaultFont) {
  const std::u16string path = BuiltinFont();
  plat::DrawText(u"x", 10, 10);
  EXPECT_TRUE(InkOf().Empty()) << "no font at all draws nothing";

  plat::SetDefaultFont(plat::LoadImageFont(path, 12, true));
  plat::DrawText(u"x", 10, 10);
  EXPECT_FALSE(InkOf().Empty());
  plat::FontPtr big = plat::LoadImageFont(path, 30, true);
  plat::SetImageFont(big);
  plat::DrawText(u"x", 10, 100);
  plat::SetImageFont(nullptr);
  plat::DrawText(u"x", 10, 200);

  const auto& log = plat::headless::FrameLog();
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[1].fontSize, 0);
  EXPECT_EQ(log[2].fontSize, 30);
  EXPECT_EQ(log[3].fontSize, 0);
  EXPECT_GT(InkOf(0, 90, 800, 140).count, InkOf(0, 190, 800, 240).count) << "30 pixels against the default";
}

}  // namespace
