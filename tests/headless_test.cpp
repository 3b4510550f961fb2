// The headless host: the BMP of the client and the virtual clock's timers.
#include <gtest/gtest.h>
#include <stdio.h>

#include <vector>

#include "display/palette.h"
#include "hosts/headless/bmp.h"
#include "hosts/headless/headless.h"
#include "tests/support/game_state.h"
#include "game/frame.h"

class Headless : public ::testing::Test {
 protected:
  void SetUp() override { StartGameHeadless(0); }
};

TEST_F(Headless, BmpHoldsThePaletteIndicesBottomUp) {
  SetHeadlessClient(5, 3);
  Surface* s = BeginDraw(HeadlessWindow());
  DrawPixel(s, {0, 0}, 13);  // the centre pixel (2, 1)
  const char* path = "headless_test.bmp";
  ASSERT_TRUE(WriteBmp(path, HeadlessFramebuffer(), 5, 3, paletteColors));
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
  EXPECT_EQ(TakeDueBannerTimer(), 0);
  SetHeadlessTime(4000);
  EXPECT_EQ(TakeDueBannerTimer(), 3);  // due at 3500, before timer 2's 4000
  EXPECT_EQ(TakeDueBannerTimer(), 2);
  EXPECT_EQ(TakeDueBannerTimer(), 0);  // each taken once, its next tick a period on
  EXPECT_EQ(HeadlessTimerDue(3), 6000u);
  StopTimer(w, 3);
  EXPECT_FALSE(HeadlessTimerRunning(3));
}
