// The built-in pictures and window icons, decoded from the bytes the program carries:
// sizes, alpha channels, the mask colour, and the opaque and transparent areas the
// screens draw their texts and hot areas over.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "media/builtin_media.h"

namespace {

// One decoded pixel, each channel from 0 to 255.
struct Rgba {
  int r, g, b, a;
};

// A decoded picture. Its width stays 0 unless decoding finished, so each test asserts the width
// before it calls At.
struct Picture {
  int width = 0;
  int height = 0;
  int colourType = -1;  // from the IHDR chunk: 2 RGB, 6 RGBA
  bool hasTrns = false;
  // Rows are packed top to bottom with no padding, four bytes a pixel in R, G, B, A order, as
  // Decode asks libpng for.
  std::vector<uint8_t> pixels;  // RGBA rows

  // There is no bounds check: x and y must lie inside the picture. The offset is (y * width + x) *
  // 4, computed in size_t. In a 100-wide picture, (2, 1) starts at byte 408.
  Rgba At(int x, int y) const {
    const uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
};

// Reads a big-endian 32-bit number. PNG stores its chunk lengths in this byte order, and the font
// table's first word is read the same way.
uint32_t Be32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// Decodes PNG bytes; a picture of width 0 when they are no PNG.
Picture Decode(const uint8_t* data, std::size_t size) {
  Picture pic;
  // 33 bytes is the 8-byte signature plus one whole IHDR chunk (4 length, 4 type, 13 data, 4 CRC).
  // Byte 25 is IHDR's colour type, which follows width, height and bit depth.
  if (size < 33 || png_sig_cmp(data, 0, 8) != 0) return pic;
  pic.colourType = data[25];
  // Walks the chunks on the raw bytes, because the simplified reader below converts to RGBA and
  // hides both the stored colour type and any tRNS chunk. A chunk is length, type, data and CRC,
  // so the next one starts 12 + length bytes on. The walk stops at IEND or when fewer than 12
  // bytes remain.
  for (std::size_t at = 8; at + 12 <= size;) {
    const uint32_t length = Be32(data + at);
    if (std::memcmp(data + at + 4, "tRNS", 4) == 0) pic.hasTrns = true;
    if (std::memcmp(data + at + 4, "IEND", 4) == 0) break;
    at += 12 + static_cast<std::size_t>(length);
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) return pic;
  // The format is set before PNG_IMAGE_SIZE, which computes the buffer size from it: width *
  // height * 4 for RGBA.
  image.format = PNG_FORMAT_RGBA;
  pic.pixels.resize(PNG_IMAGE_SIZE(image));
  // A row stride of 0 packs the rows at width * 4 bytes, the layout At assumes. Width and height
  // are set only after success, so a failed read leaves width 0.
  if (!png_image_finish_read(&image, nullptr, pic.pixels.data(), 0, nullptr)) return pic;
  pic.width = static_cast<int>(image.width);
  pic.height = static_cast<int>(image.height);
  return pic;
}

// Picture n (1 to 30) as built into the program.
Picture Builtin(int n) {
  // Table entries count from 0, so picture n is entry n - 1; entry 30 is the font, not a picture.
  const BuiltinMedia& entry = kBuiltinMedia[n - 1];
  return Decode(entry.data, entry.size);
}

std::string PictureName(int n) {
  // The number always has two digits: 7 gives "media/img07.png" and 12 gives "media/img12.png".
  return std::string("media/img") + (n < 10 ? "0" : "") + std::to_string(n) + ".png";
}

// Relative luminance and contrast ratio of two colours (sRGB).
double Luminance(int r, int g, int b) {
  // Undoes the sRGB gamma of each channel before weighting. The weights sum to 1, so white gives 1
  // and black gives 0.
  auto lin = [](int c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}
double Contrast(const Rgba& ground, int r, int g, int b) {
  const double a = Luminance(ground.r, ground.g, ground.b);
  const double c = Luminance(r, g, b);
  // The lighter luminance goes over the darker, each plus 0.05. The ratio runs from 1 for equal
  // colours to 21 for black on white: (1 + 0.05) / (0 + 0.05).
  return (std::max(a, c) + 0.05) / (std::min(a, c) + 0.05);
}

// Counts the pixels of a rectangle (inclusive corners) that match a test.
template <typename Test>
int Count(const Picture& pic, int x0, int y0, int x1, int y1, Test test) {
  // Both corners are inclusive, matching Area. A test that every pixel matches therefore compares
  // Count with Area over the same corners.
  int n = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) n += test(pic.At(x, y)) ? 1 : 0;
  return n;
}
// The size is inclusive: Area(0, 87, 799, 88) is 800 * 2 = 1600.
int Area(int x0, int y0, int x1, int y1) { return (x1 - x0 + 1) * (y1 - y0 + 1); }

bool Opaque(const Rgba& p) { return p.a == 255; }
bool Clear(const Rgba& p) { return p.a == 0; }
// Dark needs full opacity and every channel below 90, so a half-transparent black edge pixel does
// not count.
bool Dark(const Rgba& p) { return p.a == 255 && p.r < 90 && p.g < 90 && p.b < 90; }

// The pictures checked as 100-wide buttons. The labelled list is a subset of it; picture 10, which
// is in the first list only, is checked as bare below.
const int kButtons[] = {2, 3, 4, 7, 9, 10, 15, 16, 17, 18, 23, 25, 27};
const int kLabelledButtons[] = {7, 9, 15, 16, 17, 18, 23, 25, 27};

}  // namespace

TEST(BuiltinMedia, TableNamesThePicturesThenTheFont) {
  // 31 entries: pictures 1 to 30 in name order, then the font at index 30.
  ASSERT_EQ(kBuiltinMediaCount, 31u);
  for (int n = 1; n <= 30; ++n) EXPECT_EQ(kBuiltinMedia[n - 1].name, PictureName(n));
  const BuiltinMedia& font = kBuiltinMedia[30];
  EXPECT_STREQ(font.name, "media/font/arial.ttf");
  ASSERT_GT(font.size, 4u);
  EXPECT_EQ(Be32(font.data), 0x00010000u);  // TrueType outlines
}

TEST(BuiltinMedia, EveryPictureHasItsSizeAndChannels) {
  struct Size {
    int w, h;
  };
  // Entry 0 is a placeholder so that sizes[n] belongs to picture n; the 31 entries end with
  // picture 30.
  const Size sizes[31] = {{0, 0},     {800, 600}, {100, 84},  {100, 84},  {100, 84},
                          {100, 84},  {800, 600}, {100, 84},  {100, 100}, {100, 84},
                          {100, 84},  {310, 209}, {200, 135}, {250, 169}, {50, 30},
                          {100, 84},  {100, 84},  {100, 84},  {100, 84},  {800, 600},
                          {22, 100},  {20, 20},   {20, 20},   {100, 84},  {800, 200},
                          {100, 84},  {20, 20},   {100, 84},  {200, 150}, {200, 150},
                          {10, 501}};
  for (int n = 1; n <= 30; ++n) {
    SCOPED_TRACE(PictureName(n));
    const Picture pic = Builtin(n);
    EXPECT_EQ(pic.width, sizes[n].w);
    EXPECT_EQ(pic.height, sizes[n].h);
    // The background carries no transparency of its own; all others carry alpha.
    EXPECT_EQ(pic.colourType, n == 1 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA);
    // No picture may have a tRNS chunk, so transparency comes only from an alpha channel.
    EXPECT_FALSE(pic.hasTrns);
  }
}

TEST(BuiltinMedia, NoPixelHasTheMaskColour) {
  for (int n = 1; n <= 30; ++n) {
    SCOPED_TRACE(PictureName(n));
    const Picture pic = Builtin(n);
    ASSERT_GT(pic.width, 0);
    // Counts pixels that are exactly (255, 0, 255) whatever their alpha, so even a fully clear
    // pixel of that colour fails the test.
    EXPECT_EQ(Count(pic, 0, 0, pic.width - 1, pic.height - 1,
                    [](const Rgba& p) { return p.r == 255 && p.g == 0 && p.b == 255; }),
              0);
  }
}

TEST(Background, TopBandDarkLineAndSurface) {
  const Picture pic = Builtin(1);
  ASSERT_EQ(pic.width, 800);
  // Mean colour of rows y0 to y1 over all 800 columns, rounded to the nearest value by adding 0.5
  // before truncating.
  auto rowMean = [&](int y0, int y1) {
    double s[3] = {0, 0, 0};
    for (int y = y0; y <= y1; ++y)
      for (int x = 0; x < 800; ++x) {
        const Rgba p = pic.At(x, y);
        s[0] += p.r, s[1] += p.g, s[2] += p.b;
      }
    const double n = 800.0 * (y1 - y0 + 1);
    return Rgba{int(s[0] / n + 0.5), int(s[1] / n + 0.5), int(s[2] / n + 0.5), 255};
  };
  const Rgba band = rowMean(0, 86), surface = rowMean(89, 599);
  EXPECT_NEAR(band.r, 166, 10);
  EXPECT_NEAR(band.g, 178, 10);
  EXPECT_NEAR(band.b, 178, 10);
  EXPECT_LT(rowMean(80, 86).g, rowMean(2, 8).g);  // darkening towards its lower edge
  // Rows 87 and 88 are dark across all 800 columns (1600 equals their Area), and rows 86 and 89
  // hold no dark pixel. The line is therefore exactly two rows thick.
  EXPECT_EQ(Count(pic, 0, 87, 799, 88, Dark), 1600);
  EXPECT_EQ(Count(pic, 0, 86, 799, 86, Dark), 0);
  EXPECT_EQ(Count(pic, 0, 89, 799, 89, Dark), 0);
  EXPECT_NEAR(surface.r, 125, 8);
  EXPECT_NEAR(surface.g, 144, 8);
  EXPECT_NEAR(surface.b, 143, 8);
}

TEST(Buttons, FaceOpaqueInsideItsOutlineAndClearOutside) {
  for (int n : kButtons) {
    SCOPED_TRACE(PictureName(n));
    const Picture pic = Builtin(n);
    ASSERT_EQ(pic.width, 100);
    // Every pixel of the face's inner rectangle, 86 x 71 = 6106 pixels, must be opaque.
    EXPECT_EQ(Count(pic, 7, 7, 92, 77, Opaque), Area(7, 7, 92, 77));
    // The dark outline runs along the face's edge, (5,5) to (94,79).
    for (auto [x, y] : {std::pair{5, 42}, {94, 42}, {50, 5}, {50, 79}}) {
      EXPECT_TRUE(Dark(pic.At(x, y))) << x << "," << y;
    }
    for (auto [x, y] : {std::pair{0, 0}, {99, 0}, {0, 83}, {99, 83}, {50, 0}, {0, 42}}) {
      EXPECT_TRUE(Clear(pic.At(x, y))) << x << "," << y;
    }
  }
}

TEST(Buttons, LabelsSitInTheLowerPartOfTheFace) {
  auto ink = [](const Rgba& p) { return Dark(p); };
  for (int n : kLabelledButtons) {
    SCOPED_TRACE(PictureName(n));
    const Picture pic = Builtin(n);
    ASSERT_EQ(pic.width, 100);
    // Rows 60 to 76 between x 9 and 90 hold 82 * 17 = 1394 pixels. More than 40 dark ones count as
    // a label there.
    EXPECT_GT(Count(pic, 9, 60, 90, 76, ink), 40);
  }
  // The face without a symbol is bare.
  EXPECT_EQ(Count(Builtin(10), 9, 9, 90, 75, [](const Rgba& p) { return Dark(p); }), 0);
}

TEST(HoverFrame, OutlineAndASheenFadingToTheBottomRight) {
  const Picture pic = Builtin(5);
  ASSERT_EQ(pic.width, 100);
  EXPECT_TRUE(Dark(pic.At(5, 42)));
  EXPECT_TRUE(Dark(pic.At(50, 79)));
  const Rgba edge = pic.At(8, 42);  // the grey-teal inner edge
  EXPECT_EQ(edge.a, 255);
  EXPECT_GT(edge.g, 90);
  EXPECT_LT(edge.g, 170);
  const Rgba top = pic.At(11, 11), middle = pic.At(50, 42), bottom = pic.At(88, 73);
  EXPECT_NEAR(top.a, 145, 25);
  EXPECT_NEAR(bottom.a, 15, 15);
  EXPECT_GT(top.a, middle.a);
  EXPECT_GT(middle.a, bottom.a);
  for (const Rgba& p : {top, middle, bottom}) {
    // The sum is 765 only when r, g and b are all 255. The sheen is white at every sample and
    // fades only in alpha.
    EXPECT_EQ(p.r + p.g + p.b, 3 * 255);
  }
  for (auto [x, y] : {std::pair{0, 0}, {99, 0}, {0, 83}, {99, 83}}) {
    EXPECT_TRUE(Clear(pic.At(x, y))) << x << "," << y;
  }
}

TEST(EditorPage, TwoCardsWithCaptionsAboveThemAndNothingElse) {
  const Picture pic = Builtin(6);
  ASSERT_EQ(pic.width, 800);
  for (int left : {50, 450}) {
    SCOPED_TRACE(left);
    // The card body spans x from left + 2 to left + 298. Area is taken from the offsets because
    // only the size matters.
    EXPECT_EQ(Count(pic, left + 2, 239, left + 298, 435, Opaque), Area(2, 239, 298, 435));
    // The caption's ink lies in rows 204 to 222, centred over the card.
    int x0 = 800, x1 = -1, y0 = 600, y1 = -1;
    // Finds the bounding box of every non-clear pixel in rows 150 to 229 around the card; for left
    // 50, x runs from 10 to 390. With no ink, y0 stays 600 and the checks below fail.
    for (int y = 150; y < 230; ++y)
      for (int x = left - 40; x <= left + 340; ++x)
        if (pic.At(x, y).a > 0) x0 = std::min(x0, x), x1 = std::max(x1, x),
                                y0 = std::min(y0, y), y1 = std::max(y1, y);
    EXPECT_EQ(y0, 204);
    EXPECT_EQ(y1, 222);
    // The midpoint of the ink; for left 50 it must lie at 200, within 2 pixels.
    EXPECT_NEAR((x0 + x1) / 2.0, left + 150, 2.0);
    // The field text is drawn in (114, 135, 133).
    EXPECT_GE(Contrast(pic.At(left + 100, 265), 114, 135, 133), 3.0);
  }
  for (auto [x, y] : {std::pair{10, 10}, {400, 337}, {200, 150}, {200, 229}, {200, 480},
                      {30, 337}, {770, 337}, {790, 590}}) {
    EXPECT_TRUE(Clear(pic.At(x, y))) << x << "," << y;
  }
}

TEST(ListPanel, ClearAboveAndBelowOpaqueBetween) {
  const Picture pic = Builtin(19);
  ASSERT_EQ(pic.width, 800);
  // Margins are clear all round and the body from 8 to 791 by 93 to 591 is opaque. Columns 6 and
  // 793 lie in the fringe between them and need only some alpha.
  EXPECT_EQ(Count(pic, 0, 0, 799, 90, Clear), Area(0, 0, 799, 90));
  EXPECT_EQ(Count(pic, 0, 594, 799, 599, Clear), Area(0, 594, 799, 599));
  EXPECT_EQ(Count(pic, 0, 100, 5, 580, Clear), Area(0, 100, 5, 580));
  EXPECT_EQ(Count(pic, 794, 100, 799, 580, Clear), Area(794, 100, 799, 580));
  EXPECT_EQ(Count(pic, 8, 93, 791, 591, Opaque), Area(8, 93, 791, 591));
  EXPECT_GT(pic.At(6, 300).a, 0);
  EXPECT_GT(pic.At(793, 300).a, 0);
}

TEST(ListPanel, HeadingsAndRowsStayReadable) {
  const Picture pic = Builtin(19);
  ASSERT_EQ(pic.width, 800);
  // Headings in (50, 50, 50) at y 95; rows in (240, 240, 255) from y 117.
  for (int x : {20, 270, 435, 620, 700}) {
    // Samples five columns of the table: the heading colour at row 104, and the row colour at rows
    // 125, 300 and 560.
    EXPECT_GE(Contrast(pic.At(x, 104), 50, 50, 50), 4.5) << x;
    for (int y : {125, 300, 560}) EXPECT_GE(Contrast(pic.At(x, y), 240, 240, 255), 4.5) << x;
  }
  // The scroll-bar strip stands apart from the table.
  const Rgba strip = pic.At(774, 300), table = pic.At(700, 300);
  // A strip pixel and a table pixel on the same row must have green channels more than 12 apart.
  EXPECT_GT(std::abs(strip.g - table.g), 12);
}

TEST(InputPanel, OnlyTheFieldIsOpaque) {
  const Picture pic = Builtin(24);
  ASSERT_EQ(pic.width, 800);
  // The field rectangle, 590 x 30 pixels, must be opaque throughout.
  EXPECT_EQ(Count(pic, 107, 79, 696, 108, Opaque), Area(107, 79, 696, 108));
  const Rgba field = pic.At(400, 95);
  EXPECT_NEAR(field.r, 210, 10);
  EXPECT_NEAR(field.g, 220, 10);
  EXPECT_NEAR(field.b, 220, 10);
  EXPECT_GE(Contrast(field, 50, 50, 50), 7.0);
  EXPECT_TRUE(Dark(pic.At(105, 93)));
  EXPECT_TRUE(Dark(pic.At(698, 93)));
  EXPECT_EQ(Count(pic, 0, 0, 799, 70, Clear), Area(0, 0, 799, 70));
  EXPECT_EQ(Count(pic, 0, 120, 799, 199, Clear), Area(0, 120, 799, 199));
  EXPECT_EQ(Count(pic, 0, 70, 96, 120, Clear), Area(0, 70, 96, 120));
  EXPECT_EQ(Count(pic, 707, 70, 799, 120, Clear), Area(707, 70, 799, 120));
}

TEST(BoxTile, PanelWithACardBoxAndRoomForTheName) {
  const Picture pic = Builtin(28);
  ASSERT_EQ(pic.width, 200);
  EXPECT_EQ(Count(pic, 7, 12, 189, 144, Opaque), Area(7, 12, 189, 144));
  EXPECT_TRUE(Dark(pic.At(5, 80)));
  EXPECT_TRUE(Dark(pic.At(191, 80)));
  EXPECT_TRUE(Dark(pic.At(98, 10)));
  EXPECT_TRUE(Dark(pic.At(98, 146)));
  for (auto [x, y] : {std::pair{0, 0}, {199, 0}, {0, 149}, {199, 149}, {98, 4}}) {
    EXPECT_TRUE(Clear(pic.At(x, y))) << x << "," << y;
  }
  auto brown = [](const Rgba& p) { return p.r > p.g + 20 && p.g > p.b + 10; };
  // More than 600 brown pixels lie inside 67 to 125 by 34 to 76. The difference of the two counts
  // shows there are none anywhere else.
  EXPECT_GT(Count(pic, 67, 34, 125, 76, brown), 600);
  EXPECT_EQ(Count(pic, 0, 0, 199, 149, brown) - Count(pic, 67, 34, 125, 76, brown), 0);
  // The name, in (50, 50, 50) at (15, 100), up to 18 characters.
  for (int x = 15; x <= 175; x += 20) {
    // Nine columns (15, 35, up to 175) at three rows each, across the room the name takes.
    for (int y : {104, 112, 119}) EXPECT_GE(Contrast(pic.At(x, y), 50, 50, 50), 4.5);
  }
}

TEST(TileHoverFrame, OnlyAnOutlineAlongThePanelEdge) {
  const Picture pic = Builtin(29);
  ASSERT_EQ(pic.width, 200);
  // The 179 x 129 rectangle inside the outline is clear. On the left the outline is dark three
  // pixels thick (x 5 to 7).
  EXPECT_EQ(Count(pic, 9, 14, 187, 142, Clear), Area(9, 14, 187, 142));
  for (auto [x, y] : {std::pair{5, 80}, {6, 80}, {7, 80}, {191, 80}, {98, 10}, {98, 146}}) {
    EXPECT_TRUE(Dark(pic.At(x, y))) << x << "," << y;
  }
  EXPECT_EQ(Count(pic, 0, 0, 199, 8, Clear), Area(0, 0, 199, 8));
  EXPECT_EQ(Count(pic, 0, 148, 199, 149, Clear), Area(0, 148, 199, 149));
  EXPECT_EQ(Count(pic, 0, 0, 3, 149, Clear), Area(0, 0, 3, 149));
  EXPECT_EQ(Count(pic, 193, 0, 199, 149, Clear), Area(193, 0, 199, 149));
}

TEST(Cards, FacesOpaqueAndLightEnoughForBlackText) {
  struct Face {
    int n, x0, y0, x1, y1;
  };
  for (const Face& f : {Face{11, 5, 5, 305, 205}, Face{12, 3, 3, 195, 130},
                        Face{13, 5, 5, 243, 162}}) {
    SCOPED_TRACE(PictureName(f.n));
    const Picture pic = Builtin(f.n);
    ASSERT_GT(pic.width, 0);
    // Each face is shrunk by 2 on every side, so its border pixels are not tested. Inside, every
    // pixel is opaque and has a contrast of at least 7 with black.
    EXPECT_EQ(Count(pic, f.x0 + 2, f.y0 + 2, f.x1 - 2, f.y1 - 2, Opaque),
              Area(f.x0 + 2, f.y0 + 2, f.x1 - 2, f.y1 - 2));
    EXPECT_EQ(Count(pic, f.x0 + 2, f.y0 + 2, f.x1 - 2, f.y1 - 2,
                    [](const Rgba& p) { return Contrast(p, 0, 0, 0) < 7.0; }),
              0);
    EXPECT_TRUE(Clear(pic.At(0, 0)));
    EXPECT_TRUE(Clear(pic.At(pic.width - 1, 0)));
  }
  const Picture white = Builtin(11);
  const Rgba centre = white.At(155, 105);
  EXPECT_EQ(centre.r + centre.g + centre.b, 3 * 255);
  const Rgba cream = Builtin(13).At(125, 45);
  EXPECT_GT(cream.r, cream.b + 15);
}

TEST(PositionMarker, ABarOnAClearGround) {
  const Picture pic = Builtin(14);
  ASSERT_EQ(pic.width, 50);
  EXPECT_EQ(Count(pic, 7, 11, 42, 16, Opaque), Area(7, 11, 42, 16));
  const Rgba inside = pic.At(25, 13), edge = pic.At(25, 9);
  EXPECT_GT(inside.g, 180);
  // Row 9 lies just above the opaque bar, which starts at row 11. Its green must be more than 60
  // below the inside's.
  EXPECT_LT(edge.g, inside.g - 60);
  EXPECT_EQ(Count(pic, 0, 0, 49, 5, Clear), Area(0, 0, 49, 5));
  EXPECT_EQ(Count(pic, 0, 0, 2, 29, Clear), Area(0, 0, 2, 29));
  EXPECT_EQ(Count(pic, 47, 0, 49, 29, Clear), Area(47, 0, 49, 29));
}

TEST(SmallIcons, CheckCrossAndArrowOnAClearGround) {
  struct Icon {
    int n;
    // Plain function pointers: the lambdas below capture nothing, so they convert to them.
    bool (*colour)(const Rgba&);
  };
  const Icon icons[] = {
      {21, [](const Rgba& p) { return p.a == 255 && p.g > p.r + 40 && p.g > p.b + 40; }},
      {22, [](const Rgba& p) { return p.a == 255 && p.r > p.g + 80 && p.r > p.b + 80; }},
      {26, [](const Rgba& p) { return p.a == 255 && p.r > 180 && p.g > 140 && p.b < 100; }},
  };
  for (const Icon& icon : icons) {
    SCOPED_TRACE(PictureName(icon.n));
    const Picture pic = Builtin(icon.n);
    ASSERT_EQ(pic.width, 20);
    // Of the icon's 400 pixels, more than 25 must be in its colour and more than 150 clear.
    EXPECT_GT(Count(pic, 0, 0, 19, 19, icon.colour), 25);
    EXPECT_GT(Count(pic, 0, 0, 19, 19, Clear), 150);
    for (auto [x, y] : {std::pair{0, 0}, {19, 0}, {0, 19}, {19, 19}}) {
      EXPECT_TRUE(Clear(pic.At(x, y))) << x << "," << y;
    }
  }
}

TEST(Separator, SolidMiddleFadingToBothSides) {
  const Picture pic = Builtin(30);
  ASSERT_EQ(pic.width, 10);
  for (int y : {0, 250, 500}) {
    for (int x = 0; x < 10; ++x) {
      // Alpha at rows 0, 250 and 500 equals that at row 100 and mirrors about the centre (x
      // against 9 - x). The profile is therefore the same down the picture.
      EXPECT_EQ(pic.At(x, y).a, pic.At(x, 100).a);
      EXPECT_EQ(pic.At(x, y).a, pic.At(9 - x, y).a);
    }
  }
  // Alpha rises strictly from x 0 to 4. With the mirror, x 4 and 5 form the middle, and x 4 is
  // checked as solid.
  for (int x = 0; x < 4; ++x) EXPECT_LT(pic.At(x, 100).a, pic.At(x + 1, 100).a);
  EXPECT_LT(pic.At(0, 100).a, 60);
  const Rgba solid = pic.At(4, 100);
  EXPECT_EQ(solid.a, 255);
  EXPECT_NEAR(solid.r, 114, 8);
  EXPECT_NEAR(solid.g, 135, 8);
  EXPECT_NEAR(solid.b, 133, 8);
}

TEST(Ring, ALightBlueRingWithAGap) {
  const Picture pic = Builtin(8);
  ASSERT_EQ(pic.width, 100);
  int ring = 0, beyond = 0;
  bool angleFilled[36] = {};
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) {
      const Rgba p = pic.At(x, y);
      if (p.a < 128) continue;
      // Distance is measured from pixel centres to (50, 50), and only pixels at least half opaque
      // count.
      const double d = std::hypot(x + 0.5 - 50, y + 0.5 - 50);
      if (d > 23) ++beyond;
      if (d > 16 && d < 22 && p.b > p.r + 20) ++ring;
      // atan2 gives -pi to pi, and adding pi maps this to 0 to 2 pi, split into 36 sectors of 10
      // degrees. min(35, ...) keeps an angle of exactly 2 pi in the last sector.
      const double angle = std::atan2(y + 0.5 - 50, x + 0.5 - 50) + std::numbers::pi;
      angleFilled[std::min(35, int(angle / (2 * std::numbers::pi) * 36))] = true;
    }
  EXPECT_GT(ring, 300);
  EXPECT_EQ(beyond, 0);
  int empty = 0;
  for (bool filled : angleFilled) empty += filled ? 0 : 1;
  // At least two sectors with no half-opaque pixel form the gap in the ring.
  EXPECT_GE(empty, 2);
  EXPECT_TRUE(Clear(pic.At(50, 50)));
}

TEST(ScrollThumb, OpaqueWithDarkerSides) {
  const Picture pic = Builtin(20);
  ASSERT_EQ(pic.width, 22);
  // All 22 * 100 = 2200 pixels must be opaque.
  EXPECT_EQ(Count(pic, 0, 0, 21, 99, Opaque), Area(0, 0, 21, 99));
  const Rgba side = pic.At(0, 20), middle = pic.At(10, 20);
  EXPECT_LT(side.g, middle.g - 30);
  EXPECT_GT(middle.b, middle.r + 10);
}

TEST(WindowIcon, QelInGreyAbove2013InDarkTeal) {
  ASSERT_EQ(kWindowIconCount, 3u);
  const int sizes[] = {48, 32, 16};
  for (std::size_t i = 0; i < kWindowIconCount; ++i) {
    SCOPED_TRACE(kWindowIcons[i].name);
    const Picture pic = Decode(kWindowIcons[i].data, kWindowIcons[i].size);
    const int s = sizes[i];
    ASSERT_EQ(pic.width, s);
    ASSERT_EQ(pic.height, s);
    EXPECT_EQ(pic.colourType, PNG_COLOR_TYPE_RGB_ALPHA);
    auto grey = [](const Rgba& p) {
      return p.a == 255 && p.g >= 90 && p.g <= 150 && std::abs(p.r - p.g) <= 4 &&
             std::abs(p.g - p.b) <= 4;
    };
    auto teal = [](const Rgba& p) {
      return p.a == 255 && p.g > p.r + 35 && p.b > p.r + 35 && p.g < 130;
    };
    // Three fifths of the size, rounded: 48 gives 148 / 5 = 29, 32 gives 20, and 16 gives 52 / 5 =
    // 10.
    const int lower = (s * 3 + 4) / 5;  // where 2013 begins, below the tail of the Q
    // More than s / 2 grey pixels in the top half and none from row lower down; more than s / 2
    // teal pixels in the bottom half and none in the top half.
    EXPECT_GT(Count(pic, 0, 0, s - 1, s / 2 - 1, grey), s / 2);
    EXPECT_EQ(Count(pic, 0, lower, s - 1, s - 1, grey), 0);
    EXPECT_GT(Count(pic, 0, s / 2, s - 1, s - 1, teal), s / 2);
    EXPECT_EQ(Count(pic, 0, 0, s - 1, s / 2 - 1, teal), 0);
    // The top-left corner must not be fully opaque, so the icon is not a filled square.
    EXPECT_LT(pic.At(0, 0).a, 255);
  }
}
