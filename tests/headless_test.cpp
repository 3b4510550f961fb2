// The headless surface: GDI's isotropic mapping, lines without their last
// point, clipping, and the BMP of the client.
#include <gtest/gtest.h>
#include <stdio.h>

#include <vector>

#include "display/headless.h"
#include "tests/support/game_state.h"
#include "world/frame.h"

class Headless : public ::testing::Test {
 protected:
  void SetUp() override { StartGameHeadless(0); }
  static int Count(int color) {
    int n = 0;
    for (int y = 0; y < HeadlessClientHeight(); y++)
      for (int x = 0; x < HeadlessClientWidth(); x++) n += HeadlessPixel(x, y) == color;
    return n;
  }
};

TEST_F(Headless, ViewMappingOfTheDefaultField) {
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
    SetHeadlessClient(c.w, c.h);
    GameWindow* w = HeadlessWindow();
    Surface* s = BeginDraw(w);
    DrawPixel(s, c.world, 7);
    EXPECT_EQ(HeadlessPixel(c.px, c.py), 7)
        << c.w << "x" << c.h << " world " << c.world.x << "," << c.world.y;
    EXPECT_EQ(Count(7), 1);
    CloseSurface(w, s);
  }
}

TEST_F(Headless, LinesLeaveOutTheirLastPoint) {
  Surface* s = BeginDraw(HeadlessWindow());
  SelectPen(s, 4);
  const ScreenPoint line[] = {{0, 0}, {2048, 0}};  // 40 pixels to the right
  DrawPolyline(s, line, 2);
  EXPECT_EQ(Count(4), 40);
  EXPECT_EQ(HeadlessPixel(320, 240), 4);
  EXPECT_EQ(HeadlessPixel(359, 240), 4);
  EXPECT_EQ(HeadlessPixel(360, 240), 0);
  SelectPen(s, 0);
  DrawPolyline(s, line, 2);
  EXPECT_EQ(Count(4), 0);
}

TEST_F(Headless, RedrawingInColourZeroRemovesExactlyWhatWasDrawn) {
  Surface* s = BeginDraw(HeadlessWindow());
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

TEST_F(Headless, FarOutsideIsClippedAndAnEmptyClientDrawsNothing) {
  Surface* s = BeginDraw(HeadlessWindow());
  SelectPen(s, 3);
  const ScreenPoint across[] = {{-2000000, 0}, {2000000, 0}};
  DrawPolyline(s, across, 2);
  EXPECT_EQ(Count(3), 640);
  SetHeadlessClient(0, 480);
  s = BeginDraw(HeadlessWindow());
  DrawPolyline(s, across, 2);
  DrawPixel(s, {0, 0}, 3);
  EXPECT_EQ(HeadlessClientWidth(), 0);
}

TEST_F(Headless, BmpHoldsThePaletteIndicesBottomUp) {
  SetHeadlessClient(5, 3);
  Surface* s = BeginDraw(HeadlessWindow());
  DrawPixel(s, {0, 0}, 13);  // the centre pixel (2, 1)
  const char* path = "headless_test.bmp";
  ASSERT_TRUE(WriteHeadlessBmp(path));
  FILE* f = fopen(path, "rb");
  ASSERT_NE(f, nullptr);
  unsigned char data[200];
  size_t n = fread(data, 1, sizeof data, f);
  fclose(f);
  remove(path);
  ASSERT_EQ(n, 14u + 40 + 64 + 8 * 3);  // rows padded to 8 bytes
  EXPECT_EQ(data[0], 'B');
  EXPECT_EQ(data[28], 8);                    // bits per pixel
  EXPECT_EQ(data[54 + 4 * 13 + 1], 255);     // Cyan's green
  EXPECT_EQ(data[14 + 40 + 64 + 8 * 1 + 2], 13);  // middle row, third pixel
}

TEST_F(Headless, TimersFallDueOnTheVirtualClock) {
  GameWindow* w = HeadlessWindow();
  StartTimer(w, 2, 4000);
  SetHeadlessTime(1000);
  StartTimer(w, 3, 2500);
  SetHeadlessTime(3499);
  EXPECT_EQ(NextDueBannerTimer(), 0);
  SetHeadlessTime(4000);
  EXPECT_EQ(NextDueBannerTimer(), 3);  // due at 3500, before timer 2's 4000
  StopTimer(w, 3);
  EXPECT_EQ(NextDueBannerTimer(), 2);
  StopTimer(w, 2);
  EXPECT_EQ(NextDueBannerTimer(), 0);
}
