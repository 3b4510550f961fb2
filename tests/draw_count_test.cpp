// What a frame costs in drawing calls: one pen selection and one polyline to
// erase each outline and one of each to draw it; two pixel writes for each
// one-point object; nothing more.
#include <gtest/gtest.h>

#include "hosts/headless/headless.h"
#include "hosts/raster/raster.h"
#include "opponents/asteroids.h"
#include "tests/support/game_state.h"
#include "game/frame.h"

TEST(DrawCalls, TwoPensAndTwoPolylinesPerOutlineTwoPixelsPerSpark) {
  StartGameHeadless(5);
  // Twenty asteroids far from the ship and from each other, and ten sparks.
  for (int i = 0; i < 20; i++) SpawnAsteroid(-10000 + 1000 * i, 8000, 0, 0, 5, 1, 0, 0, 0);
  for (int i = 0; i < 10; i++) {
    GameObject* spark = PopFront(&freeList);
    spark->life = 1000;
    spark->pointCount = 1;
    spark->color = 11;
    PushFront(&debrisList, spark);
  }
  ship->life = 0;  // not in play: the ship is not drawn
  rasterDrawCounts = DrawCounts();
  RunFrame(HeadlessWindow());
  EXPECT_EQ(rasterDrawCounts.penSelections, 2u * 20);
  EXPECT_EQ(rasterDrawCounts.polylines, 2u * 20);
  EXPECT_EQ(rasterDrawCounts.pixels, 2u * 10);
}
