// Pictures on the CPU frame: tinting, alpha and mask blending, the mask rule, handles,
// clipping and the draw log, read back as pixels from the headless backend.
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "fixture.h"

namespace {

using fixture::NearRgb;
using fixture::PngKind;
using plat::Blend;
using plat::headless::Pixel;
using Drawing = fixture::Window;

struct BlendCase {
  const char* name;
  uint32_t picture;  // 0xAARRGGBB of every pixel of the picture
  int r, g, b;       // drawing colour
  float alpha;
  Blend blend;
  uint32_t under;    // what the frame holds before
  uint32_t expected;
  // gtest finds PrintTo by argument-dependent lookup and uses it to print a parameter, so a
  // failing case is shown by its name rather than as raw bytes.
  friend void PrintTo(const BlendCase& c, std::ostream* os) { *os << c.name; }
};

// Expected values: tint = channel * colour / 255, then src * a + dst * (1 - a).
const BlendCase kBlendCases[] = {
    {"opaque white copies", 0xFFC86432, 255, 255, 255, 1.0f, Blend::Alpha, 0xFF000000, 0xC86432},
    {"tint scales channels", 0xFFC86432, 128, 255, 0, 1.0f, Blend::Alpha, 0xFF000000, 0x646400},
    {"tint black", 0xFFFFFFFF, 0, 0, 0, 1.0f, Blend::Alpha, 0xFF102030, 0x000000},
    {"global alpha half", 0xFFFFFFFF, 255, 255, 255, 0.5f, Blend::Alpha, 0xFF000000, 0x808080},
    {"global alpha over colour", 0xFF0000FF, 255, 255, 255, 0.25f, Blend::Alpha, 0xFFFF0000, 0xBF0040},
    {"pixel alpha half", 0x80FFFFFF, 255, 255, 255, 1.0f, Blend::Alpha, 0xFF000000, 0x808080},
    {"pixel alpha times global", 0x80FFFFFF, 255, 255, 255, 0.5f, Blend::Alpha, 0xFF000000, 0x404040},
    {"pixel alpha with tint", 0x80FFFFFF, 255, 0, 0, 1.0f, Blend::Alpha, 0xFF0000FF, 0x80007F},
    {"alpha zero leaves frame", 0xFFFFFFFF, 255, 255, 255, 0.0f, Blend::Alpha, 0xFF123456, 0x123456},
    {"mask draws alpha 128 fully", 0x80FF8040, 255, 255, 255, 1.0f, Blend::Mask, 0xFF000000, 0xFF8040},
    {"mask skips alpha 127", 0x7FFF8040, 255, 255, 255, 1.0f, Blend::Mask, 0xFF000000, 0x000000},
    {"mask tints", 0xFFFF8040, 0, 255, 255, 1.0f, Blend::Mask, 0xFF000000, 0x008040},
    {"mask with half alpha hides opaque", 0xFFFFFFFF, 255, 255, 255, 0.49f, Blend::Mask, 0xFF000000, 0x000000},
    {"mask with alpha above half draws", 0xFFFFFFFF, 255, 255, 255, 0.51f, Blend::Mask, 0xFF000000, 0xFFFFFF},
};

// Mixing in gtest's parameter interface runs each entry of kBlendCases as its own test on a fresh
// window fixture.
class BlendTest : public fixture::Window, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(BlendTest, PixelReadBack) {
  const BlendCase& c = GetParam();
  // under is 8 by 8 at (10, 10) and so covers 10 to 17. Pixel (11, 11) lies inside it but above
  // and left of the picture, so it must still hold under after the draw.
  auto under = fixture::Solid(u"test/under.png", PngKind::Rgb, c.under, 8, 8);
  auto picture = fixture::Solid(u"test/picture.png", PngKind::Rgba, c.picture);
  ASSERT_TRUE(under && picture);

  // The base is drawn with alpha blending and before the case's colour and alpha are set, so a
  // case's mask blend or tint never touches it.
  plat::SetBlend(Blend::Alpha);
  plat::DrawImage(*under, 10, 10);
  plat::SetBlend(c.blend);
  plat::SetColor(c.r, c.g, c.b);
  plat::SetAlpha(c.alpha);
  // Worked example, "pixel alpha with tint": white tinted to (255, 0, 0) gives red, and at pixel
  // alpha 128 over blue that is red 255 * 128 / 255 = 0x80 and blue 255 * 127 / 255 = 0x7F, so
  // 0x80007F.
  plat::DrawImage(*picture, 12, 12);

  EXPECT_TRUE(NearRgb(Pixel(13, 13), c.expected));
  EXPECT_TRUE(NearRgb(Pixel(11, 11), c.under)) << "beside the picture";
  // The frame's own alpha byte must stay 0xFF even where a translucent picture was blended into
  // it.
  EXPECT_EQ(Pixel(13, 13) >> 24, 0xFFu) << "the frame stays opaque";
}

INSTANTIATE_TEST_SUITE_P(Cases, BlendTest, ::testing::ValuesIn(kBlendCases), fixture::CaseName());

// The mask colour turns transparent only in a picture without transparency of its own.
struct MaskCase {
  const char* name;
  PngKind kind;
  uint32_t magentaPixel;  // how the magenta pixel is stored
  uint32_t expected;      // over a blue frame, alpha blending, white
};

// With RGBA the stored alpha wins: 0xC8 magenta over blue gives red 200 = 0xC8 and blue 200 + 55 =
// 255, so 0xC800FF. With tRNS, the 0x102030 pixels turn transparent and the blue shows through.
TEST_F(Drawing, MaskRule) {
  const MaskCase cases[] = {
      {"rgb", PngKind::Rgb, 0xFFFF00FF, 0x0000FF},
      {"rgba keeps its alpha", PngKind::Rgba, 0xC8FF00FF, 0xC800FF},
      {"rgba opaque magenta stays", PngKind::Rgba, 0xFFFF00FF, 0xFF00FF},
      {"tRNS has its own transparency", PngKind::RgbTrns, 0xFFFF00FF, 0xFF00FF},
  };
  auto blue = fixture::Solid(u"test/blue.png", PngKind::Rgb, 0xFF0000FF, 20, 20);
  // The mask colour is set before any picture in the loop is loaded, because the next test shows
  // it is taken at load time.
  plat::SetMaskColor(255, 0, 255);
  int n = 0;
  for (const MaskCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Row 0: the magenta pixel, a near-magenta pixel and one of the tRNS colour.
    const std::vector<uint32_t> px = {c.magentaPixel, 0xFFFE00FF, 0xFF102030, 0xFF102030};
    // The counter n gives each case its own builtin name.
    auto img = plat::LoadImage(
        fixture::Builtin(u"test/mask" + plat::IntToText(n++) + u".png", fixture::MakePng(c.kind, 4, 1, px, 0x102030)));
    ASSERT_NE(img, nullptr);
    plat::Cls();
    plat::SetBlend(Blend::Alpha);
    plat::DrawImage(*blue, 0, 0);
    plat::DrawImage(*img, 0, 0);
    EXPECT_TRUE(NearRgb(Pixel(0, 0), c.expected));
    EXPECT_TRUE(NearRgb(Pixel(1, 0), 0xFE00FF)) << "only the exact colour is masked";
    EXPECT_TRUE(NearRgb(Pixel(2, 0), c.kind == PngKind::RgbTrns ? 0x0000FF : 0x102030));
  }
}

// Each picture keeps the mask colour that was current when it loaded. The black-masked one shows
// white through its black pixel and draws its magenta pixel. The magenta-masked one is the other
// way round. White is drawn again between the two so that the first draw leaves nothing behind.
TEST_F(Drawing, MaskColourTakenAtLoadTime) {
  const std::vector<uint32_t> px = {0xFF000000, 0xFFFF00FF};
  const auto path = fixture::Builtin(u"test/two.png", fixture::MakePng(PngKind::Rgb, 2, 1, px));
  auto blackMasked = plat::LoadImage(path);  // the start mask colour is black
  plat::SetMaskColor(255, 0, 255);
  auto magentaMasked = plat::LoadImage(path);
  auto white = fixture::Solid(u"test/white.png", PngKind::Rgb, 0xFFFFFFFF);

  plat::DrawImage(*white, 0, 0);
  plat::DrawImage(*blackMasked, 0, 0);
  EXPECT_TRUE(NearRgb(Pixel(0, 0), 0xFFFFFF));
  EXPECT_TRUE(NearRgb(Pixel(1, 0), 0xFF00FF));
  plat::DrawImage(*white, 0, 0);
  plat::DrawImage(*magentaMasked, 0, 0);
  EXPECT_TRUE(NearRgb(Pixel(0, 0), 0x000000));
  EXPECT_TRUE(NearRgb(Pixel(1, 0), 0xFFFFFF));
}

// Over the black frame, the 0x80 green pixels come out as 255 * 128 / 255 = 0x80, so 0x008000. The
// clear pixel leaves the frame black, and the pixels just outside the row at x 99 and 106 stay
// black.
TEST_F(Drawing, RowsOfMixedRunsKeepEveryPixelInPlace) {
  // One row with every kind of run: opaque, clear, translucent, opaque again.
  const std::vector<uint32_t> px = {0xFFFF0000, 0xFFFF0000, 0x00FFFFFF, 0x8000FF00, 0x8000FF00, 0xFF0000FF};
  auto img = plat::LoadImage(fixture::Builtin(u"test/runs.png", fixture::MakePng(PngKind::Rgba, 6, 1, px)));
  ASSERT_NE(img, nullptr);
  plat::SetBlend(Blend::Alpha);
  plat::DrawImage(*img, 100, 50);
  const uint32_t expected[] = {0xFF0000, 0xFF0000, 0x000000, 0x008000, 0x008000, 0x0000FF};
  for (int x = 0; x < 6; ++x) EXPECT_TRUE(NearRgb(Pixel(100 + x, 50), expected[x])) << "x " << x;
  EXPECT_TRUE(NearRgb(Pixel(99, 50), 0));
  EXPECT_TRUE(NearRgb(Pixel(106, 50), 0));
}

// A 10 by 10 picture at -5 covers 0 to 4, and at 795 it covers 795 to 804, so each corner pixel of
// the frame is hit. The far positions, up to 1e30, must draw nothing at all, so row 0 stays black.
TEST_F(Drawing, ClipsAtEveryEdge) {
  auto img = fixture::Solid(u"test/red.png", PngKind::Rgb, 0xFFFF0000, 10, 10);
  const struct {
    float x, y;
    int insideX, insideY;
  } places[] = {{-5, -5, 0, 0}, {795, -5, 799, 0}, {-5, 595, 0, 599}, {795, 595, 799, 599}};
  for (const auto& p : places) {
    plat::Cls();
    plat::DrawImage(*img, p.x, p.y);
    EXPECT_TRUE(NearRgb(Pixel(p.insideX, p.insideY), 0xFF0000)) << p.x << "," << p.y;
  }
  plat::Cls();
  for (float far : {-100000.0f, 100000.0f, 1e30f}) {
    plat::DrawImage(*img, far, 0);
    plat::DrawImage(*img, 0, far);
  }
  for (int x : {0, 5, 799}) EXPECT_TRUE(NearRgb(Pixel(x, 0), 0));
}

// AutoMidHandle applies to pictures loaded while it is on. A 10 by 6 picture gets a handle of (5,
// 3), so drawing it at (100, 100) places it at (95, 97), and the log records that corner. The
// picture loaded after it is turned off stays at (100, 100).
TEST_F(Drawing, AutoMidHandleCentresPicturesLoadedWhileOn) {
  plat::AutoMidHandle(true);
  auto centred = fixture::Solid(u"test/c.png", PngKind::Rgb, 0xFF00FF00, 10, 6);
  plat::AutoMidHandle(false);
  auto cornered = fixture::Solid(u"test/k.png", PngKind::Rgb, 0xFF00FF00, 10, 6);

  plat::DrawImage(*centred, 100, 100);
  plat::DrawImage(*cornered, 100, 100);
  const auto& log = plat::headless::FrameLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].x, 95);
  EXPECT_EQ(log[0].y, 97);
  EXPECT_EQ(log[1].x, 100);
  EXPECT_EQ(log[1].y, 100);
  EXPECT_TRUE(NearRgb(Pixel(95, 97), 0x00FF00));
  EXPECT_TRUE(NearRgb(Pixel(94, 97), 0));
}

// The log keeps each draw's path, position, colour, alpha and blend as they were when drawn. Flip
// leaves the log alone. Cls empties it and blackens the pixels, and (8, 9) lies inside the 4 by 4
// picture drawn at (7, 8).
TEST_F(Drawing, DrawLogRecordsEachDrawUntilCls) {
  const auto path = fixture::Builtin(u"test/log.png", fixture::MakePng(PngKind::Rgb, 4, 4, std::vector<uint32_t>(16, ~0u)));
  auto img = plat::LoadImage(path);
  plat::SetColor(10, 20, 30);
  plat::SetAlpha(0.5f);
  plat::SetBlend(Blend::Alpha);
  plat::DrawImage(*img, 7.0f, 8.0f);
  plat::DrawText(u"Hallo", 3, 4);

  const auto& log = plat::headless::FrameLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].kind, plat::headless::DrawRecord::Image);
  EXPECT_EQ(log[0].image, path);
  EXPECT_EQ((std::vector<int>{log[0].x, log[0].y, log[0].r, log[0].g, log[0].b}),
            (std::vector<int>{7, 8, 10, 20, 30}));
  EXPECT_FLOAT_EQ(log[0].alpha, 0.5f);
  EXPECT_EQ(log[0].blend, Blend::Alpha);
  EXPECT_EQ(log[1].kind, plat::headless::DrawRecord::Text);
  EXPECT_EQ(log[1].text, u"Hallo");
  EXPECT_EQ(log[1].fontSize, 0);

  plat::Flip();
  EXPECT_EQ(log.size(), 2u) << "showing the frame keeps the log";
  plat::Cls();
  EXPECT_TRUE(plat::headless::FrameLog().empty());
  EXPECT_EQ(Pixel(8, 9), 0xFF000000u);
}

// A PNG cut in half, plain text, an empty buffer, an unregistered incbin name and a missing file
// must each load as null rather than as a picture.
TEST_F(Drawing, BadPicturesLoadAsNull) {
  std::vector<uint8_t> good = fixture::MakePng(PngKind::Rgba, 16, 16, std::vector<uint32_t>(256, 0x80FFFFFF));
  std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  std::vector<uint8_t> text = {'n', 'o', ' ', 'p', 'n', 'g'};
  EXPECT_EQ(plat::LoadImage(fixture::Builtin(u"test/cut.png", cut)), nullptr);
  EXPECT_EQ(plat::LoadImage(fixture::Builtin(u"test/text.png", text)), nullptr);
  EXPECT_EQ(plat::LoadImage(fixture::Builtin(u"test/empty.png", {})), nullptr);
  EXPECT_EQ(plat::LoadImage(u"incbin::test/not-registered.png"), nullptr);
  EXPECT_EQ(plat::LoadImage(u"/nonexistent/picture.png"), nullptr);
}

TEST_F(Drawing, SavedFrameLoadsBackAsTheSamePixels) {
  auto img = fixture::Solid(u"test/save.png", PngKind::Rgb, 0xFF336699, 3, 3);
  plat::DrawImage(*img, 1, 1);
  // The process id in the file name keeps test runs that happen at the same time from writing over
  // each other's file.
  const auto path = std::filesystem::temp_directory_path() / ("qel-frame-" + std::to_string(getpid()) + ".png");
  ASSERT_TRUE(plat::headless::SaveFramePng(path.string()));
  // The saved frame has a black background, and black is the starting mask colour, so magenta is
  // set first to keep those pixels opaque when the frame loads back.
  plat::SetMaskColor(255, 0, 255);
  auto back = plat::LoadImage(plat::FromUtf8(path.string()));
  // The file is removed before the null check, so a failed load does not leave it behind.
  std::filesystem::remove(path);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(plat::ImageWidth(*back), 800);
  EXPECT_EQ(plat::ImageHeight(*back), 600);
  plat::Cls();
  plat::DrawImage(*back, 0, 0);
  EXPECT_EQ(Pixel(2, 2), 0xFF336699u);
  EXPECT_EQ(Pixel(0, 0), 0xFF000000u);
}

}  // namespace

namespace {

// White is drawn before each Cls, so any pixel the next picture leaves uncovered reads white
// unless Cls truly blackened it. A masked pixel, or a shift of one pixel right or down, leaves
// column 0 or row 0 uncovered, and that pixel must be exact black.
TEST_F(Drawing, ClsBlackensWhatTheNextPicturesLeaveUncovered) {
  plat::SetMaskColor(255, 0, 255);
  std::vector<uint32_t> full(800 * 600, 0xFF204060);
  auto opaque = plat::LoadImage(fixture::Builtin(u"test/full.png", fixture::MakePng(PngKind::Rgb, 800, 600, full)));
  // The pixel is changed only after opaque has loaded, so only holed carries the masked pixel. The
  // mask colour set above makes it transparent.
  full[0] = 0xFFFF00FF;  // one masked pixel
  auto holed = plat::LoadImage(fixture::Builtin(u"test/holed.png", fixture::MakePng(PngKind::Rgb, 800, 600, full)));
  auto white = plat::LoadImage(
      fixture::Builtin(u"test/wfull.png", fixture::MakePng(PngKind::Rgb, 800, 600, std::vector<uint32_t>(800 * 600, ~0u))));
  ASSERT_TRUE(opaque && holed && white);

  const struct {
    const char* what;
    plat::ImagePtr picture;
    float x, y;
    float alpha;
    int blackX, blackY;  // a pixel that must be black, or -1
  } cases[] = {
      {"covering", opaque, 0, 0, 1.0f, -1, -1},
      {"with a hole", holed, 0, 0, 1.0f, 0, 0},
      {"moved right", opaque, 1, 0, 1.0f, 0, 300},
      {"moved down", opaque, 0, 1, 1.0f, 400, 0},
      {"translucent", opaque, 0, 0, 0.5f, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    plat::SetBlend(Blend::Alpha);
    plat::SetAlpha(1.0f);
    plat::DrawImage(*white, 0, 0);
    plat::Cls();
    plat::SetAlpha(c.alpha);
    plat::DrawImage(*c.picture, c.x, c.y);
    if (c.blackX >= 0) {
      EXPECT_EQ(Pixel(c.blackX, c.blackY), 0xFF000000u);
    }
    // Over black, half of (0x20, 0x40, 0x60) is (0x10, 0x20, 0x30).
    EXPECT_TRUE(NearRgb(Pixel(400, 300), c.alpha < 1.0f ? 0x102030 : 0x204060));
  }
}

}  // namespace
