// The shared rasteriser on its own: GDI's isotropic mapping rounded as GDI
// rounds it, lines without their last point, erasing by drawing again in
// colour 0, clipping to the framebuffer, and the touched cells, from which
// a host's copy of what it showed stays the framebuffer after every frame
// (converting only the touched cells, showing rectangles that take them in).
#include <gtest/gtest.h>

#include <stdint.h>
#include <string.h>

#include <vector>

#include "hosts/headless/sim_run.h"
#include "hosts/raster/changes.h"
#include "hosts/raster/convert.h"
#include "hosts/raster/raster.h"
#include "tests/support/game_state.h"
#include "tests/support/random_script.h"

class Raster : public ::testing::Test {
 protected:
  void SetUp() override { SetRasterSize(640, 480); }
  // The view of the default field as a frame sets it: the centre of the
  // client is the origin, y up.
  static Surface* View(int32_t extent = 12288) {
    Surface* s = RasterSurface();
    int32_t w = RasterWidth(), h = RasterHeight();
    SetIsotropicView(s, extent, w / 2, -(h / 2), w / 2, h / 2);
    return s;
  }
  static int Count(int color) {
    int n = 0;
    for (int y = 0; y < RasterHeight(); y++)
      for (int x = 0; x < RasterWidth(); x++) n += RasterPixel(x, y) == color;
    return n;
  }
};

TEST_F(Raster, ViewMappingOfTheDefaultField) {
  struct Case {
    int32_t w, h;
    ScreenPoint world;
    int32_t px, py;
  };
  // 240 / 12288 pixels per unit on 640 x 480, rounded to the nearest pixel.
  const Case cases[] = {
      {640, 480, {0, 0}, 320, 240},          // the centre
      {641, 481, {0, 0}, 320, 240},          // the same extents after truncation
      {640, 480, {0, 12288}, 320, 0},        // the field's top is the top row: y up
      {640, 480, {0, -12236}, 320, 479},     // the bottom row
      {640, 480, {-16384, 0}, 0, 240},       // the longer direction shows +-16384
      {640, 480, {16332, 0}, 639, 240},
      {480, 480, {-12288, 12288}, 0, 0},     // a square shows exactly the field
      {640, 480, {26, 0}, 321, 240},         // 0.51 px rounds up
      {640, 480, {25, 0}, 320, 240},         // 0.49 px rounds down
  };
  for (const Case& c : cases) {
    SetRasterSize(c.w, c.h);
    Surface* s = View();
    DrawPixel(s, c.world, 7);
    EXPECT_EQ(RasterPixel(c.px, c.py), 7)
        << c.w << "x" << c.h << " world " << c.world.x << "," << c.world.y;
    EXPECT_EQ(Count(7), 1);
  }
}

TEST_F(Raster, LinesLeaveOutTheirLastPoint) {
  Surface* s = View();
  SelectPen(s, 4);
  const ScreenPoint line[] = {{0, 0}, {2048, 0}};  // 40 pixels to the right
  DrawPolyline(s, line, 2);
  EXPECT_EQ(Count(4), 40);
  EXPECT_EQ(RasterPixel(320, 240), 4);
  EXPECT_EQ(RasterPixel(359, 240), 4);
  EXPECT_EQ(RasterPixel(360, 240), 0);
  SelectPen(s, 0);
  DrawPolyline(s, line, 2);
  EXPECT_EQ(Count(4), 0);
}

TEST_F(Raster, RedrawingInColourZeroRemovesExactlyWhatWasDrawn) {
  Surface* s = View();
  std::vector<ScreenPoint> star;
  for (int i = 0; i < 12; i++) star.push_back({(i * 3779) % 30000 - 15000, (i * 5113) % 24000 - 12000});
  SelectPen(s, 9);
  DrawPolyline(s, star.data(), (int)star.size());
  SelectPen(s, 12);
  const ScreenPoint other[] = {{-20000, -11000}, {20000, 11000}};
  DrawPolyline(s, other, 2);
  int before = Count(12);
  SelectPen(s, 0);
  DrawPolyline(s, star.data(), (int)star.size());
  EXPECT_EQ(Count(9), 0);
  EXPECT_LE(Count(12), before);  // only shared pixels of the other line go
}

TEST_F(Raster, FarOutsideIsClippedAndAnEmptyClientDrawsNothing) {
  Surface* s = View();
  SelectPen(s, 3);
  const ScreenPoint across[] = {{-2000000, 0}, {2000000, 0}};
  DrawPolyline(s, across, 2);
  EXPECT_EQ(Count(3), 640);
  SetRasterSize(0, 480);
  s = View();
  DrawPolyline(s, across, 2);
  DrawPixel(s, {0, 0}, 3);
  EXPECT_EQ(RasterWidth(), 0);
  ClearRaster();  // nothing to clear, and nothing breaks
}

// A polyline of many points, partly off the client, draws the pixels of
// its segments drawn one by one, and erases them again.
TEST_F(Raster, ALongPolylineDrawsWhatItsSegmentsDraw) {
  Surface* s = View();
  std::vector<ScreenPoint> points;
  for (int i = 0; i < 100; i++)
    points.push_back({(i * 7919) % 40000 - 20000, (i * 104729) % 30000 - 15000});
  SelectPen(s, 6);
  for (size_t i = 0; i + 1 < points.size(); i++) DrawPolyline(s, &points[i], 2);
  std::vector<uint8_t> bySegments(RasterPixels(), RasterPixels() + 640 * 480);
  ASSERT_GT(Count(6), 1000);
  ClearRaster();
  DrawPolyline(s, points.data(), (int)points.size());
  EXPECT_EQ(memcmp(bySegments.data(), RasterPixels(), bySegments.size()), 0);
  SelectPen(s, 0);
  DrawPolyline(s, points.data(), (int)points.size());
  EXPECT_EQ(Count(6), 0);
}

// The quick mapping of a point (a multiplication by a prepared inverse)
// must give GDI's rounding everywhere: floor((2 (x v + o e) + e) / 2e), for
// the extents of every field size, large and odd clients and points far off
// the field, where the exact division takes over. The mapping is prepared
// again only when the view changes: the same extent on another client, and
// the same view twice, come in turn.
TEST_F(Raster, EveryPointMapsAsTheExactDivisionSays) {
  struct Case {
    int32_t w, h, extent;
  };
  const Case views[] = {{640, 480, 12288}, {641, 481, 4096},  {1921, 1079, 20480},
                        {7, 3, 13312},     {16384, 9, 5120},  {16384, 10, 5120},
                        {16385, 10, 5120}, {16385, 10, 5120}, {16385, 10, 4096}};
  uint64_t state = 12345;
  auto next = [&state]() {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return (int32_t)(state >> 33);
  };
  for (const Case& v : views) {
    SetRasterSize(v.w, v.h);
    Surface* s = View(v.extent);
    // The viewport as the platform fixes it: the larger extent shrinks.
    int64_t vx = v.w / 2, vy = -(v.h / 2);
    if (vx > -vy) vx = -vy; else vy = -vx;
    auto map = [&](int64_t logical, int64_t view, int64_t origin) {
      int64_t e = v.extent, t = 2 * (logical * view + origin * e) + e, d = 2 * e;
      return t >= 0 ? t / d : -((-t + d - 1) / d);
    };
    for (int i = 0; i < 2000; i++) {
      int32_t range = i % 2 ? 4 * v.extent : 1 << 30;
      ScreenPoint p = {next() % range - range / 2, next() % range - range / 2};
      int64_t px = map(p.x, vx, v.w / 2), py = map(p.y, vy, v.h / 2);
      if (px < 0 || py < 0 || px >= v.w || py >= v.h) continue;
      DrawPixel(s, p, 5);
      ASSERT_EQ(RasterPixel((int32_t)px, (int32_t)py), 5)
          << v.w << "x" << v.h << " extent " << v.extent << " point " << p.x << "," << p.y;
      DrawPixel(s, p, 0);
    }
    EXPECT_EQ(Count(5), 0);
  }
}

// Where GDI puts a logical point under SetIsotropicView(extent, vx, vy, ox,
// oy): the larger viewport extent shrinks to the smaller, then each axis
// rounds floor((2 (p v + o e) + e) / 2e).
static ScreenPoint GdiPixel(int32_t extent, int64_t vx, int64_t vy, int64_t ox, int64_t oy,
                            ScreenPoint p) {
  int64_t mx = vx < 0 ? -vx : vx, my = vy < 0 ? -vy : vy;
  if (mx > my) vx = vx < 0 ? -my : my; else vy = vy < 0 ? -mx : mx;
  auto map = [extent](int64_t logical, int64_t view, int64_t origin) {
    int64_t e = extent, t = 2 * (logical * view + origin * e) + e, d = 2 * e;
    return (int32_t)(t >= 0 ? t / d : -((-t + d - 1) / d));
  };
  return {map(p.x, vx, ox), map(p.y, vy, oy)};
}

// Each argument of the view changed alone, after the view before: the
// mapping follows every one.
TEST_F(Raster, EachChangeOfTheViewMapsAnew) {
  struct View {
    int32_t extent, vx, vy, ox, oy;
  };
  const View base = {12288, 320, -240, 320, 240};
  const View changed[] = {{4096, 320, -240, 320, 240},   {12288, 200, -240, 320, 240},
                          {12288, 320, -100, 320, 240},  {12288, 320, -240, 100, 240},
                          {12288, 320, -240, 320, 100},  {12288, -320, -240, 320, 240},
                          {12288, 320, 240, 320, 240}};
  const ScreenPoint p = {3001, -2777};
  Surface* s = RasterSurface();
  for (const View& v : changed) {
    SetIsotropicView(s, base.extent, base.vx, base.vy, base.ox, base.oy);
    SetIsotropicView(s, v.extent, v.vx, v.vy, v.ox, v.oy);
    ScreenPoint at = GdiPixel(v.extent, v.vx, v.vy, v.ox, v.oy, p);
    ASSERT_TRUE(at.x >= 0 && at.y >= 0 && at.x < 640 && at.y < 480) << at.x << "," << at.y;
    DrawPixel(s, p, 7);
    EXPECT_EQ(RasterPixel(at.x, at.y), 7) << v.extent << " " << v.vx << " " << v.vy << " "
                                          << v.ox << " " << v.oy;
    EXPECT_EQ(Count(7), 1);
    ClearRaster();
  }
}

// A host's copies of the frame: ConvertTouched converts into the host's
// frame, through a palette of index + 16 x the palette's number, as the
// hosts convert; then what TakeChanges gives is shown, copied from that
// frame to the display. The display must then be the framebuffer through
// the palette, every pixel. Copies of another size start as no colour at
// all, and the host forgets what it showed, as the hosts do for a new size
// or palette, so that the frame after must give every pixel.
struct ShownCopy {
  int32_t width = -1, height = -1;
  uint32_t palette = 0;
  std::vector<uint32_t> converted, shown;
};

static PixelPalette NumberedPalette(uint32_t number) {
  PixelPalette palette;
  uint32_t colors[16];
  for (uint32_t i = 0; i < 16; i++) colors[i] = i + 16 * number;
  MakePixelPalette(&palette, colors);
  return palette;
}

static void NewPalette(ShownCopy* copy) {
  copy->palette++;
  ForgetShown();
}

static void ShowFrame(ShownCopy* copy, int limit) {
  int32_t w = RasterWidth(), h = RasterHeight();
  if (w != copy->width || h != copy->height) {
    copy->width = w;
    copy->height = h;
    copy->converted.assign((size_t)w * (size_t)h, 0xee);
    copy->shown.assign((size_t)w * (size_t)h, 0xdd);
    ForgetShown();
  }
  const PixelPalette palette = NumberedPalette(copy->palette);
  int64_t converted = ConvertTouched(&palette, (uint8_t*)copy->converted.data(), w * 4);
  ASSERT_LE(converted, (int64_t)w * h);
  ChangedRect rects[64];
  int n = TakeChanges(rects, limit);
  ASSERT_LE(n, limit);
  for (int i = 0; i < n; i++) {
    const ChangedRect& r = rects[i];
    ASSERT_TRUE(r.x >= 0 && r.y >= 0 && r.width > 0 && r.height > 0 && r.x + r.width <= w &&
                r.y + r.height <= h)
        << r.x << "," << r.y << " " << r.width << "x" << r.height << " in " << w << "x" << h;
    for (int32_t y = r.y; y < r.y + r.height; y++)
      memcpy(&copy->shown[(size_t)y * w + r.x], &copy->converted[(size_t)y * w + r.x],
             sizeof(uint32_t) * (size_t)r.width);
  }
  size_t wrong = 0;
  while (wrong < copy->shown.size() &&
         copy->shown[wrong] == RasterPixels()[wrong] + 16 * copy->palette)
    wrong++;
  ASSERT_EQ(wrong, copy->shown.size()) << "pixel " << wrong % w << "," << wrong / w;
  ASSERT_EQ(ConvertTouched(&palette, (uint8_t*)copy->converted.data(), w * 4), 0);
  ASSERT_EQ(TakeChanges(rects, limit), 0);  // all was taken
}

// Random scenes on clients of odd sizes, some wider than a word of cells:
// outlines drawn and erased again (as the game erases), lines from far
// outside, pixels, a whole clear, a new palette, the view changed, the
// client resized; shown with room for many rectangles and for too few
// (then their bounds).
TEST_F(Raster, TheShownCopyIsTheFramebufferAfterEveryRandomFrame) {
  struct Case {
    int32_t w, h;
    int limit;
  };
  const Case cases[] = {{640, 480, 64},  {641, 479, 64},  {333, 777, 5},  {17, 1, 64},
                        {1, 1, 1},       {0, 480, 64},    {1100, 1100, 64}, {2100, 200, 64},
                        {1024, 64, 64}};
  uint64_t state = 99;
  auto next = [&state](int32_t range) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return (int32_t)((state >> 33) % (uint64_t)range);
  };
  for (const Case& c : cases) {
    SetRasterSize(c.w, c.h);
    ShownCopy shown;
    std::vector<ScreenPoint> drawn[8];
    uint8_t colors[8] = {};
    for (int frame = 0; frame < 300; frame++) {
      Surface* s = View(frame % 97 == 50 ? 4096 : 12288);
      for (int k = 0; k < 8; k++) {  // each outline erased and drawn elsewhere
        SelectPen(s, 0);
        DrawPolyline(s, drawn[k].data(), (int)drawn[k].size());
        int32_t range = next(20) == 0 ? 1 << 30 : 24000;
        int32_t cx = next(range) - range / 2, cy = next(range) - range / 2;
        drawn[k].resize((size_t)(2 + next(12)));
        for (ScreenPoint& p : drawn[k]) p = {cx + next(3000) - 1500, cy + next(3000) - 1500};
        colors[k] = (uint8_t)(1 + next(15));
        SelectPen(s, colors[k]);
        DrawPolyline(s, drawn[k].data(), (int)drawn[k].size());
      }
      for (int k = next(6); k > 0; k--)
        DrawPixel(s, {next(40000) - 20000, next(30000) - 15000}, next(16));
      if (frame % 61 == 30) ClearRaster();
      if (frame % 71 == 40) NewPalette(&shown);
      ASSERT_NO_FATAL_FAILURE(ShowFrame(&shown, c.limit)) << c.w << "x" << c.h << " frame " << frame;
    }
    SetRasterSize(c.h, c.w);  // a resize shows everything anew
    ASSERT_NO_FATAL_FAILURE(ShowFrame(&shown, c.limit)) << c.h << "x" << c.w << " resized";
  }
}

// The game itself in random play, at 640 x 480, each frame shown as the
// hosts show it.
TEST(ShownFrames, EveryFrameOfRandomPlayShowsAsDrawn) {
  for (uint64_t seed : {3u, 11u}) {
    ResetGameState();
    SimOptions options;
    options.hasSeed = 1;
    options.seed = (uint32_t)seed;
    ASSERT_TRUE(SimStartUp(options));
    std::vector<SimEvent> events = RandomScript(seed, 2000);
    size_t next = 0;
    ShownCopy shown;
    for (uint64_t k = 1; k <= 2000; k++) {
      SimTick(k, 50, events, &next);
      ASSERT_NO_FATAL_FAILURE(ShowFrame(&shown, 64)) << "seed " << seed << " frame " << k;
    }
  }
}

// The conversion through the palette: every pixel of a rectangle its
// colour, at odd places and widths (a pixel left over from the pairs),
// into rows wider than the framebuffer's, and nothing outside it written.
TEST_F(Raster, ConversionGivesEachPixelItsColourInsideTheRectangleOnly) {
  SetRasterSize(37, 9);
  Surface* s = View(4);  // a unit a pixel: (x - 18, 4 - y) is pixel (x, y)
  for (int32_t y = 0; y < 9; y++)
    for (int32_t x = 0; x < 37; x++) DrawPixel(s, {x - 18, 4 - y}, (x * 7 + y * 3) % 16);
  ASSERT_EQ(RasterPixel(36, 8), (36 * 7 + 8 * 3) % 16);
  uint32_t colors[16];
  for (int i = 0; i < 16; i++) colors[i] = 0x01020304u * (uint32_t)(i + 1) ^ 0x80000000u;
  PixelPalette palette;
  MakePixelPalette(&palette, colors);
  struct Case {
    int32_t x, y, w, h;
  };
  const Case cases[] = {{0, 0, 37, 9}, {1, 2, 7, 3}, {36, 8, 1, 1}, {3, 0, 2, 9}, {5, 4, 0, 2}};
  const int32_t pitch = 41 * 4;
  for (const Case& c : cases) {
    std::vector<uint32_t> target(41 * 9, 0xdeadbeef);
    ConvertRaster(&palette, (uint8_t*)target.data(), pitch, c.x, c.y, c.w, c.h);
    for (int32_t y = 0; y < 9; y++)
      for (int32_t x = 0; x < 41; x++) {
        int inside = x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h;
        ASSERT_EQ(target[(size_t)y * 41 + x], inside ? colors[RasterPixel(x, y)] : 0xdeadbeef)
            << x << "," << y << " of " << c.x << "," << c.y << " " << c.w << "x" << c.h;
      }
  }
}
