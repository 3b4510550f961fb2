// Where the enemy ships and prizes come in and how fast they are launched.
#include "opponents/entry.h"

#include "tests/opponents_fixture.h"

namespace {

using Entry = OpponentTest;

// The gain is 2 * (level + 15) times the table entry over 16384, cut towards zero: level 0 at
// angle 32 gives 30 * 0.707 = 21, and -21 on the opposite side. Angles 256 and -64 act as 0 and
// 192.
TEST_F(Entry, LaunchAddsTwiceLevelPlus15AlongTheAngle) {
  // level, angle, velocity before, velocity after
  const struct {
    int32_t level, angle, vx, vy, wantX, wantY;
  } cases[] = {
      {1, 0, 0, 0, 32, 0},        {1, 64, 0, 0, 0, 31},      {1, 128, 0, 0, -31, 0},
      {1, 192, 0, 0, 0, -31},     {0, 32, 0, 0, 21, 21},     {0, 160, 0, 0, -21, -21},
      {5, 256, 0, 0, 40, 0},      {5, -64, 0, 0, 0, -39},    {10, 0, 7, -3, 57, -3},
  };
  for (const auto& c : cases) {
    level = c.level;
    GameObject object{};
    object.vx = c.vx;
    object.vy = c.vy;
    Launch(&object, c.angle);
    EXPECT_EQ(object.vx, c.wantX) << c.level << " " << c.angle;
    EXPECT_EQ(object.vy, c.wantY) << c.level << " " << c.angle;
  }
}

TEST_F(Entry, EntryPlaceLiesOnTheBottomEdgeAndTakesOneDraw) {
  for (int32_t scale : {4096, 12288, 20480}) {
    SetFieldScale(scale);
    for (int n = 0; n < 500; n++) {
      // The expected place is drawn first and the seed put back, so that RandomEntryX meets the
      // same random number.
      uint32_t seed = randomSeed;
      int32_t expected = (int32_t)RandomBelow(2 * wrapLimit) - wrapLimit;
      randomSeed = seed;
      int32_t x = RandomEntryX();
      EXPECT_EQ(x, expected);
      EXPECT_GE(x, -wrapLimit);
      EXPECT_LT(x, wrapLimit);
    }
  }
}

// Signed overflow is undefined in C++, so the sum has to wrap modulo 2^32: INT32_MIN - 2 becomes
// INT32_MAX - 1.
TEST_F(Entry, TurningAnAngleWrapsInsteadOfOverflowing) {
  EXPECT_EQ(TurnAngle(INT32_MAX, 1), INT32_MIN);
  EXPECT_EQ(TurnAngle(INT32_MIN, -2), INT32_MAX - 1);
  EXPECT_EQ(TurnAngle(100, 128), 228);
}

}  // namespace
