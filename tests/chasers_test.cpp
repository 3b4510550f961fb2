// Chasers: their arrival, the hits they take and score, their colours,
// and their homing on the ship.
#include "opponents/chasers.h"

#include "tests/opponents_fixture.h"

namespace {

// Places a chaser, the ship and shots by hand, runs UpdateChasers for one or more frames and reads
// back the chaser list, score, colours and hit points. Expected random values come from drawing
// the same numbers first and then restoring randomSeed, so the tests depend on the order of the
// draws. Shared game state carries over from one update to the next within a test, and
// table-driven tests therefore call Restart before each row. Chasers spawn at the head of
// chaserList, which is where the tests pick them up.
class Chasers : public OpponentTest {
 protected:
  // Overwrites only the drawn hit points: colour and mass still belong to the life drawn by
  // SpawnChaser, so a test that checks colour before a hit must set it itself. The pool needs a
  // free record, or head is not a new chaser.
  static GameObject* MakeChaser(int32_t x, int32_t y, int32_t hitPoints) {
    SpawnChaser();
    GameObject* chaser = chaserList.head;
    Pin(chaser, x, y);
    chaser->life = hitPoints;
    return chaser;
  }
};

TEST_F(Chasers, SpawnDrawsPlaceHeadingThenHitPoints) {
  for (int32_t lvl : {0, 1, 3, 40}) {
    level = lvl;
    // The three draws are made here first, then the seed is put back so that SpawnChaser repeats
    // them. The final seed must match as well, which catches an extra or missing draw.
    uint32_t seed = randomSeed;
    int32_t x = (int32_t)RandomBelow(2 * wrapLimit) - wrapLimit;
    int32_t angle = (int32_t)RandomBelow(256);
    int32_t life = (int32_t)RandomBelow(lvl) + 1;
    uint32_t after = randomSeed;
    randomSeed = seed;
    int32_t enemies = enemyCount;
    SpawnChaser();
    const GameObject* c = chaserList.head;
    EXPECT_EQ(randomSeed, after);
    EXPECT_EQ(c->x, x);
    EXPECT_EQ(c->y, -wrapLimit);
    EXPECT_EQ(c->angle, angle);
    EXPECT_EQ(c->spin, -12);
    EXPECT_EQ(c->life, life);
    EXPECT_EQ(c->mass, 32 * (life + 2));
    EXPECT_EQ(c->pointCount, 5);
    EXPECT_EQ(c->shape[1].angle, 224);
    EXPECT_EQ(c->shape[1].radius, 100);
    // The product is formed before the division so the fraction is not lost early. At level 1 the
    // factor is 2 * 16 = 32, so a table value of 16384 gives a speed of 32.
    EXPECT_EQ(c->vx, cosTable[angle] * 2 * (lvl + 15) / 16384);
    EXPECT_EQ(c->vy, sinTable[angle] * 2 * (lvl + 15) / 16384);
    EXPECT_EQ(enemyCount, enemies + 1);
  }
}

TEST_F(Chasers, AtLevelOneEveryChaserHasOneHitPointColour14AndMass96) {
  // RandomBelow(1) can only give 0, so life is 1, colour 15 - 1 = 14 and mass 32 * (1 + 2) = 96.
  level = 1;
  for (int n = 0; n < 5; n++) {
    SpawnChaser();
    EXPECT_EQ(chaserList.head->life, 1);
    EXPECT_EQ(chaserList.head->color, 14);
    EXPECT_EQ(chaserList.head->mass, 96);
  }
}

TEST_F(Chasers, FirstComesInThe1001stFrameWithOpponents) {
  level = 4;
  // Without opponents the countdown stands still at 1000. With one, 1000 frames bring it to 0 and
  // the next frame spawns.
  enemyCount = 0;
  for (int frame = 0; frame < 30; frame++) UpdateChasers(surface);
  EXPECT_EQ(chaserCountdown, 1000);
  enemyCount = 1;
  for (int frame = 1; frame <= 1000; frame++) UpdateChasers(surface);
  EXPECT_EQ(chaserList.head, nullptr);
  UpdateChasers(surface);
  ASSERT_NE(chaserList.head, nullptr);
  EXPECT_NE(chaserList.head->drawn[0].y, 0) << "stepped and drawn in the frame it came";
  // The restart value is 100 to 999 less twice the level, so level 4 gives 92 to 991.
  EXPECT_GE(chaserCountdown, 100 - 8);
  EXPECT_LE(chaserCountdown, 999 - 8);
}

TEST_F(Chasers, CountdownRestartsWithoutAChaserWhenThePoolIsEmpty) {
  level = 2;
  chaserCountdown = 0;
  LeaveFree(0);
  uint32_t seed = randomSeed;
  // The new countdown must use the first number drawn, so a failed spawn may not draw a place,
  // heading or life before it.
  int32_t expected = (int32_t)RandomBelow(900) + 100 - 2 * level;
  randomSeed = seed;
  UpdateChasers(surface);
  EXPECT_EQ(chaserList.head, nullptr);
  EXPECT_EQ(chaserCountdown, expected);
}

struct BoxCase {
  int32_t dx, dy;
  bool inside;
};
// On each axis -150 counts as contact and 150 does not. The near misses also fix the order within
// a frame: contact is judged before homing moves the chaser closer.
const BoxCase chaserBox[] = {
    {-150, 0, true}, {149, 0, true}, {150, 0, false}, {-151, 0, false},
    {0, -150, true}, {0, 149, true}, {0, 150, false}, {0, -151, false},
};

TEST_F(Chasers, RammingAndShotsUseTheHalfOpenBox) {
  for (bool ram : {true, false}) {
    for (const BoxCase& c : chaserBox) {
      Restart();
      GameObject* chaser = MakeChaser(-3000, 500, 2);
      GameObject* shot = nullptr;
      if (ram)
        PlaceShip(-3000 + c.dx, 500 + c.dy);
      else
        shot = AddShot(-3000 + c.dx, 500 + c.dy);
      UpdateChasers(surface);
      EXPECT_EQ(chaser->life, c.inside ? 1 : 2) << ram << ": " << c.dx << "," << c.dy;
      EXPECT_EQ(ship->life, ram && c.inside ? 2 : 3);
      // A shot earns 500 for each hit point the chaser had before the hit, here 500 * 2. Ramming
      // costs both sides one life and earns nothing.
      EXPECT_EQ(score, !ram && c.inside ? 1000 : 0);
      if (shot) {
        EXPECT_EQ(shot->life, c.inside ? 1 : 10);
      }
    }
  }
}

TEST_F(Chasers, ThreeHitPointsScore1500Then1000Then500AndStepTheColour) {
  GameObject* chaser = MakeChaser(0, 0, 3);
  // 15 - 3 = 12 is the colour three hit points would have had at spawning.
  chaser->color = 12;
  const int32_t scores[] = {1500, 2500, 3000};
  const int colors[] = {13, 14};
  for (int hit = 0; hit < 3; hit++) {
    GameObject* shot = AddShot(chaser->x, chaser->y);
    int sparks = Sparks();
    UpdateChasers(surface);
    EXPECT_EQ(score, scores[hit]);
    // A spent shot stays in shotList after its hit, so it is taken out by hand to keep it from
    // counting again in the next round.
    Unlink(&shotList, shot);
    PushFront(&freeList, shot);
    if (hit < 2) {
      EXPECT_EQ(chaser->color, colors[hit]);
      EXPECT_EQ(Sparks(), sparks + 6);
    }
  }
  EXPECT_EQ(chaserList.head, nullptr);
  EXPECT_EQ(enemyCount, 1);
  ASSERT_FALSE(Fragments().empty());
  for (GameObject* fragment : Fragments()) EXPECT_EQ(fragment->color, 15) << "magenta";
}

TEST_F(Chasers, ColourAfterAHitShowsTheHitPointsLeftAndStaysInThePalette) {
  // Hit points before the hit, and the colour it is left with.
  const struct {
    int32_t before;
    int color;
  } cases[] = {{2, 14}, {3, 13}, {4, 12}, {13, 3}, {15, 1},
               {16, 0},   // 15 left: the background colour, as 15 - 15 gives
               {17, 3},   // more than 15 left: white, like the strongest others
               {40, 3}};
  for (const auto& c : cases) {
    Restart();
    GameObject* chaser = MakeChaser(0, 0, c.before);
    AddShot(0, 0);
    UpdateChasers(surface);
    EXPECT_EQ(chaser->life, c.before - 1);
    EXPECT_EQ(chaser->color, c.color) << c.before;
    EXPECT_EQ(score, 500 * c.before);
  }
}

TEST_F(Chasers, NewChasersAtHighLevelsHaveAVisiblePaletteColour) {
  level = 60;
  int strong = 0;
  for (int n = 0; n < 60; n++) {
    SpawnChaser();
    GameObject* chaser = chaserList.head;
    EXPECT_LE(chaser->color, 15);
    if (chaser->life > 15) {
      EXPECT_EQ(chaser->color, 3);
      strong++;
    } else {
      EXPECT_EQ(chaser->color, 15 - chaser->life);
    }
    // Each chaser goes back to the pool, so sixty spawns need only one record at a time.
    Unlink(&chaserList, chaser);
    PushFront(&freeList, chaser);
  }
  EXPECT_GT(strong, 0);
}

TEST_F(Chasers, RammingCostsAHitPointEveryFrameInContactAndSkipsTheShots) {
  GameObject* chaser = MakeChaser(0, 0, 3);
  GameObject* shot = AddShot(0, 0);
  PlaceShip(0, 0);
  UpdateChasers(surface);
  EXPECT_EQ(chaser->life, 2);
  EXPECT_EQ(chaser->color, 13);
  EXPECT_EQ(ship->life, 2);
  EXPECT_EQ(shot->life, 10);
  // The ship's life must stay at -2 while the chaser still loses a hit point per frame.
  ship->life = -2;  // crashed: a chaser homing on its last place wears itself down
  UpdateChasers(surface);
  EXPECT_EQ(chaser->life, 1);
  UpdateChasers(surface);
  EXPECT_EQ(chaserList.head, nullptr);
  EXPECT_EQ(ship->life, -2);
  EXPECT_EQ(score, 0);
  EXPECT_EQ(enemyCount, 1);
}

TEST_F(Chasers, DestroyingTheLastOpponentShowsTheLevelBanner) {
  MakeChaser(0, 0, 1);
  // Set after MakeChaser, because spawning raises the count; the chaser is then the last opponent.
  enemyCount = 1;
  AddShot(0, 0);
  UpdateChasers(surface);
  EXPECT_EQ(enemyCount, 0);
  EXPECT_EQ(bannerActive, 1);
}

TEST_F(Chasers, HomingPullsAtMost16PerAxisAgainstADragOfASixteenth) {
  // Distance to the ship on one axis, velocity before, velocity after.
  const struct {
    int32_t distance, before, after;
  } cases[] = {{1000, 0, 15},   {-1000, 0, -15}, {16, 0, 16},    {17, 0, 8},
               {-17, 0, -8},    {33, 0, 16},     {0, 0, 0},      {5, 0, 5},
               {1000, 100, 109}, {-1000, -100, -109}, {-3, -15, -18}, {20000, 256, 249}};
  // The expected pull is the distance halved, truncating, until it is at most 16: 1000 gives 15
  // after six halvings, 33 gives 16 and 17 gives 8. Drag is a sixteenth of the velocity before the
  // pull, also truncated, so 100 becomes 100 + 15 - 6 = 109 and -15 loses nothing.
  for (const auto& c : cases) {
    Restart();
    GameObject* chaser = MakeChaser(-5000, 4000, 5);
    shieldTime = 100;  // near cases ram: no momentum exchange
    chaser->vx = c.before;
    chaser->vy = -c.before;
    PlaceShip(-5000 + c.distance, 4000 - c.distance);
    UpdateChasers(surface);
    EXPECT_EQ(chaser->vx, c.after) << c.distance << " " << c.before;
    EXPECT_EQ(chaser->vy, -c.after);
    EXPECT_EQ(chaser->x, -5000 + c.after) << "homing comes before the step";
  }
}

}  // namespace
