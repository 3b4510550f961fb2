// Moving, wrapping, erasing and redrawing one object.
#include <gtest/gtest.h>

#include "hosts/headless/headless.h"
#include "tests/support/game_state.h"
#include "game/frame.h"
#include "world/motion.h"

// Each test gives one object an outline, a place and a speed, calls StepObject, and checks the
// record and the pixels of the headless client. A step removes the drawing remembered in the
// object's drawn points, moves and turns the object, and draws it again unless its life is zero.
// Results therefore depend on the step before, and a final step with life zero clears the screen.
class Motion : public ::testing::Test {
 protected:
  Surface* surface = nullptr;
  GameObject object{};
  void SetUp() override {
    StartGameHeadless(1);
    surface = BeginDraw(HeadlessWindow());
  }
  // Sets only shape, count, colour and a nonzero life; place, speed and the remembered drawing
  // carry over from earlier steps.
  void Outline(std::initializer_list<PolarPoint> points, int color = 3) {
    int i = 0;
    for (PolarPoint p : points) object.shape[i++] = p;
    object.pointCount = (uint8_t)i;
    object.color = (uint8_t)color;
    object.life = 10;
  }
  static int CountPixels(int color) {
    int n = 0;
    for (int y = 0; y < 480; y++)
      for (int x = 0; x < 640; x++) n += HeadlessPixel(x, y) == color;
    return n;
  }
};

TEST_F(Motion, WrapDropsTheOvershoot) {
  struct Case {
    int32_t x, vx, expected;
  };
  // Both limits belong to the field: 12488 + 100 = 12588 stays, while 12500 + 100 = 12600 lands on
  // -12588, not 12 units further in.
  const Case cases[] = {{12500, 100, -12588}, {12488, 100, 12588}, {-12588, -1, 12588},
                        {-12588, 0, -12588},  {0, 5, 5}};
  Outline({{0, 0}});
  for (const Case& c : cases) {
    object.x = c.x;
    object.vx = c.vx;
    object.y = c.x;
    object.vy = c.vx;
    StepObject(surface, &object);
    EXPECT_EQ(object.x, c.expected) << c.x << " + " << c.vx;
    EXPECT_EQ(object.y, c.expected) << c.x << " + " << c.vx;
  }
}

TEST_F(Motion, ShipPointingUpIsDrawnThroughItsNoseAt249) {
  *ship = GameObject{};
  ship->pointCount = 5;
  for (int i = 0; i < 5; i++) ship->shape[i] = shipShape[i];
  // A quarter of the 256-step turn, which points the nose along positive y.
  ship->angle = 64;
  ship->life = 3;
  ship->color = 3;
  StepObject(surface, ship);
  const ScreenPoint expected[] = {{0, 0}, {106, -106}, {0, 249}, {-106, -106}, {0, 0}};
  for (int i = 0; i < 5; i++) {
    EXPECT_EQ(ship->drawn[i].x, expected[i].x) << i;
    EXPECT_EQ(ship->drawn[i].y, expected[i].y) << i;
  }
}

TEST_F(Motion, TurnsByItsSpinWithoutMasking) {
  Outline({{0, 0}});
  object.angle = 250;
  object.spin = 10;
  StepObject(surface, &object);
  // The angle is left at 260 rather than reduced to 4.
  EXPECT_EQ(object.angle, 260);
  object.angle = INT32_MAX;
  object.spin = 1;
  StepObject(surface, &object);
  EXPECT_EQ(object.angle, INT32_MIN);
}

TEST_F(Motion, SparkIsOnePixelAtItsCentre) {
  Outline({{0, 0}}, 11);
  object.x = 1024;
  object.y = -2048;
  StepObject(surface, &object);
  EXPECT_EQ(object.drawn[0].x, 1024);
  EXPECT_EQ(object.drawn[0].y, -2048);
  EXPECT_EQ(CountPixels(11), 1);
  // Field y points up and pixel rows count down, so -2048 lies 40 rows below the centre.
  EXPECT_EQ(HeadlessPixel(320 + 20, 240 + 40), 11);  // 1024 units are 20 pixels
}

TEST_F(Motion, LifeZeroMovesErasesAndKeepsTheLastDrawing) {
  Outline({{0, 300}, {128, 300}});
  object.vx = 50;
  object.spin = 3;
  StepObject(surface, &object);
  ASSERT_GT(CountPixels(3), 0);
  // Copied first, because a step that drew would overwrite these points in place.
  ScreenPoint last[2] = {object.drawn[0], object.drawn[1]};
  object.life = 0;
  StepObject(surface, &object);
  EXPECT_EQ(object.x, 100);
  EXPECT_EQ(object.angle, 6);
  EXPECT_EQ(CountPixels(3), 0);
  EXPECT_EQ(object.drawn[0].x, last[0].x);
  EXPECT_EQ(object.drawn[1].x, last[1].x);
}

TEST_F(Motion, NeverUsedRecordFirstErasesAtTheCentre) {
  DrawPixel(surface, {0, 0}, 9);
  ASSERT_EQ(HeadlessPixel(320, 240), 9);
  Outline({{0, 0}});
  // Moves the new pixel away, so the centre can only go dark through the erasing of the zeroed
  // drawn points.
  object.x = 5000;
  StepObject(surface, &object);
  EXPECT_EQ(HeadlessPixel(320, 240), 0);
}

TEST_F(Motion, TwoPointsDrawOneSegmentAndAClosedFiveDrawsFourSides) {
  Outline({{0, 512}, {128, 512}});  // 20 pixels across the centre
  StepObject(surface, &object);
  // The line leaves out its end pixel; with both ends it would light 21.
  EXPECT_EQ(CountPixels(3), 20);
  object.life = 0;
  StepObject(surface, &object);
  // A square of corners 1024 units (20 px) out: four sides of 20 px each
  // less the shared corners.
  object = GameObject{};
  // The fifth point repeats the first because drawing joins successive points and does not close
  // the outline itself.
  Outline({{0, 1024}, {64, 1024}, {128, 1024}, {192, 1024}, {0, 1024}}, 5);
  StepObject(surface, &object);
  int drawn = CountPixels(5);
  EXPECT_GE(drawn, 4 * 20);
  EXPECT_LE(drawn, 4 * 21);
}

TEST_F(Motion, EveryStepErasesExactlyWhatThePreviousOneDrew) {
  // An asteroid-like outline tumbling across the field leaves nothing behind.
  Outline({{0, 900}, {40, 850}, {90, 880}, {130, 820}, {170, 900}, {215, 860}, {0, 900}}, 10);
  object.vx = 137;
  object.vy = -91;
  object.spin = 7;
  // At 137 and -91 units a step, 400 steps wrap the object twice sideways and once vertically, so
  // erasing across the edges is covered too.
  for (int i = 0; i < 400; i++) StepObject(surface, &object);
  object.life = 0;
  StepObject(surface, &object);
  EXPECT_EQ(CountPixels(10), 0);
}
