// Asteroids: their making, the pieces and fragments of a break, scoring,
// the half-open hit box, and the crash into the ship.
#include <gtest/gtest.h>

#include "hosts/headless/headless.h"
#include "opponents/asteroids.h"
#include "player/ship.h"
#include "player/shots.h"
#include "tests/support/game_state.h"
#include "effects/banner.h"
#include "game/frame.h"
#include "world/play.h"

// Checks how asteroids are made, hit, broken up and rammed, by running SpawnAsteroid,
// BreakAsteroid and UpdateAsteroids on a headless game and reading the globals they change, such
// as the object lists, enemyCount, score and the ship. The helpers set the scene: Place makes a
// motionless asteroid, ShotAt and PlayShip put a shot or a live, unshielded ship where it may hit.
// Tests that loop over cases restart the game for each one, since lists, score and banner would
// carry over, and fetch surface again afterwards.
class Asteroids : public ::testing::Test {
 protected:
  Surface* surface = nullptr;
  void SetUp() override {
    StartGameHeadless(3);
    surface = BeginDraw(HeadlessWindow());
    level = 1;
  }
  // An asteroid at rest at (x, y), without the random turn.
  static GameObject* Place(int32_t size, int32_t x, int32_t y) {
    SpawnAsteroid(x, y, 0, 0, size, 10, 0, 0, 0);
    // A new asteroid goes to the head of the list, so this is the one just made. The pool must not
    // be empty, or the head would be null or an older asteroid.
    GameObject* a = asteroidList.head;
    a->spin = 0;
    return a;
  }
  // Takes a record from the pool, which must have one left, and shrinks shotBox to this single
  // point. A second shot placed elsewhere would leave the first outside the box.
  static GameObject* ShotAt(int32_t x, int32_t y) {
    GameObject* s = PopFront(&freeList);
    *s = GameObject{};
    s->x = x;
    s->y = y;
    s->life = 10;
    s->pointCount = 2;
    PushFront(&shotList, s);
    shotBox = {x, y, x, y};
    return s;
  }
  static void PlayShip(int32_t x, int32_t y) {
    ship->life = 3;
    ship->x = x;
    ship->y = y;
    shieldTime = 0;
  }
};

TEST_F(Asteroids, SpawnFillsTheRecordFromItsSize) {
  SpawnAsteroid(100, -200, 3, 4, 6, 1, 64, 12, 2);
  GameObject* a = asteroidList.head;
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(enemyCount, 1);
  EXPECT_EQ(a->mass, 768);
  EXPECT_EQ(a->life, 600);
  EXPECT_EQ(a->pointCount, 7);
  EXPECT_EQ(a->vx, 3);
  EXPECT_EQ(a->vy, 4 + 11);  // 12 along heading 64 truncates to 11
  // The spin passed in, 2, plus a draw from -5 to 5.
  EXPECT_GE(a->spin, -3);
  EXPECT_LE(a->spin, 7);
  // Corner i starts from its even share of the 256-step circle (0, 42, 85, 128, 170, 213) and is
  // pushed on by at most 29. That is less than the gap of 42, so the corners stay in order.
  for (int i = 0; i < 6; i++) {
    EXPECT_GE(a->shape[i].angle, (256 * i) / 6);
    EXPECT_LT(a->shape[i].angle, (256 * i) / 6 + 30);
    EXPECT_GE(a->shape[i].radius, 520);
    EXPECT_LE(a->shape[i].radius, 599);
  }
  EXPECT_EQ(a->shape[6].angle, a->shape[0].angle);
  EXPECT_EQ(a->shape[6].radius, a->shape[0].radius);
}

// A failed spawn must leave enemyCount alone: a count with no asteroid behind it could not be shot
// down to zero, and the level banner waits for zero.
TEST_F(Asteroids, EmptyPoolMakesNothingAndCountsNothing) {
  while (PopFront(&freeList)) {
  }
  SpawnAsteroid(0, 0, 0, 0, 6, 1, 0, 0, 0);
  EXPECT_EQ(asteroidList.head, nullptr);
  EXPECT_EQ(enemyCount, 0);
}

TEST_F(Asteroids, HitBoxIsHalfOpen) {
  struct Case {
    int32_t dx, dy;
    int hit;
  };
  // Size 6: h = 600 around the centre after the step (the asteroid is at rest).
  const Case cases[] = {{-600, -600, 1}, {599, 599, 1}, {600, 0, 0}, {0, 600, 0}, {-601, 0, 0}};
  for (const Case& c : cases) {
    SetUp();
    GameObject* a = Place(6, 1000, 1000);
    ShotAt(1000 + c.dx, 1000 + c.dy);
    UpdateAsteroids(surface);
    // A size 6 asteroid leaves at least one piece, so an empty list alone would not show the hit;
    // a different record at the head does.
    EXPECT_EQ(ListLength(asteroidList) == 0 || asteroidList.head != a, c.hit == 1)
        << "shot at " << c.dx << "," << c.dy;
    SetUp();
    a = Place(6, 1000, 1000);
    PlayShip(1000 + c.dx, 1000 + c.dy);
    UpdateAsteroids(surface);
    EXPECT_EQ(ship->life < 3, c.hit == 1) << "ship at " << c.dx << "," << c.dy;
  }
}

TEST_F(Asteroids, PieceTable) {
  // Over many seeds: sizes 1-3 never split; 4 gives one piece of 3 or none;
  // larger ones give k pieces of size - k, never below 3.
  struct Range {
    int32_t size, kMin, kMax;
  };
  // Size 7, for example, breaks into 2, 3 or 4 pieces of size 5, 4 or 3.
  const Range ranges[] = {{1, 0, 0}, {2, 0, 0},  {3, 0, 0},  {4, 0, 1},  {5, 1, 2},
                          {6, 1, 3}, {7, 2, 4},  {8, 2, 5},  {9, 2, 5},  {10, 2, 6},
                          {11, 3, 7}, {12, 3, 8}, {13, 3, 8}};
  for (const Range& r : ranges) {
    int seen[16] = {};
    for (uint32_t seed = 0; seed < 400; seed++) {
      StartGameHeadless(seed);
      surface = BeginDraw(HeadlessWindow());
      level = 2;
      GameObject* a = Place(r.size, 0, 0);
      BreakAsteroid(surface, a, nullptr);
      int k = ListLength(asteroidList);
      ASSERT_GE(k, r.kMin) << "size " << r.size;
      ASSERT_LE(k, r.kMax) << "size " << r.size;
      seen[k]++;
      for (GameObject* p = asteroidList.head; p; p = p->next) {
        ASSERT_EQ(p->pointCount - 1, r.size - k) << "size " << r.size;
        ASSERT_GE(p->pointCount - 1, 3);
      }
      // The parent counted 1; k pieces add k, and the parent's own removal takes 1 away.
      EXPECT_EQ(enemyCount, k);
    }
    // The bounds must be reached too: a range set too wide in the table fails, because some k in
    // it never turns up in 400 seeds.
    for (int k = r.kMin; k <= r.kMax; k++) EXPECT_GT(seen[k], 0) << "size " << r.size << " k " << k;
  }
}

TEST_F(Asteroids, OnePieceKeepsHeadingAndSpinAndGainsEight) {
  for (uint32_t seed = 0; seed < 200; seed++) {
    StartGameHeadless(seed);
    surface = BeginDraw(HeadlessWindow());
    level = 1;
    GameObject* a = Place(4, 5000, -5000);
    a->angle = 32;
    a->vx = 10;
    a->spin = 4;
    BreakAsteroid(surface, a, nullptr);
    GameObject* p = asteroidList.head;
    if (!p) continue;
    EXPECT_EQ(p->angle, 32);
    EXPECT_GE(p->spin, 4 - 5);
    EXPECT_LE(p->spin, 4 + 5);
    EXPECT_EQ(p->vx, 10 + 5);  // 8 along 32: 11585 * 8 / 16384
    EXPECT_EQ(p->vy, 5);
    EXPECT_LE(std::abs(p->x - 5000), 150);
    EXPECT_LE(std::abs(p->y + 5000), 150);
    return;
  }
  FAIL() << "no seed split a size-4 asteroid";
}

TEST_F(Asteroids, PiecesOfASpinlessParentFlyAtSixteenPlusLevelDraw) {
  level = 3;
  GameObject* a = Place(13, 0, 0);
  BreakAsteroid(surface, a, nullptr);
  int pieces = 0;
  for (GameObject* p = asteroidList.head; p; p = p->next, pieces++) {
    // The speed went along the piece's heading onto a parent at rest.
    int64_t v2 = (int64_t)p->vx * p->vx + (int64_t)p->vy * p->vy;
    // Each component truncates, so the speed can fall just short of 16: along heading 32 it is 11
    // and 11, whose squares sum to 242, below 256 but above 225.
    EXPECT_GE(v2, 15 * 15) << pieces;
    EXPECT_LE(v2, 28 * 28) << pieces;  // 16 + at most 11
    EXPECT_GE(std::abs(p->spin), 0);
  }
  EXPECT_GE(pieces, 3);
}

TEST_F(Asteroids, BreakScoresBrightensAndFreesTheRecord) {
  GameObject* a = Place(3, 0, 0);
  GameObject* shot = ShotAt(0, 0);
  int freeBefore = ListLength(freeList);
  BreakAsteroid(surface, a, shot);
  EXPECT_EQ(score, 300);
  EXPECT_EQ(shot->life, 1);
  EXPECT_EQ(a->color, 11);
  EXPECT_EQ(a->life, 0);
  EXPECT_EQ(asteroidList.head, nullptr);
  // The record is back; its four edges and the spark ring took at most ten.
  int debris = ListLength(debrisList);
  EXPECT_GE(debris, 6);
  EXPECT_LE(debris, 10);
  // It was the last enemy: the level banner took six letters.
  EXPECT_EQ(ListLength(letterList), 6);
  // The asteroid's record came back, then debris and letters drew on the pool: with ten pieces of
  // debris it ends 15 records below freeBefore.
  EXPECT_EQ(ListLength(freeList), freeBefore + 1 - debris - 6);
  for (GameObject* d = debrisList.head; d; d = d->next) EXPECT_EQ(d->color, 11);
}

TEST_F(Asteroids, LevelBannerOnlyWhenTheLastEnemyBreaksWithoutPieces) {
  GameObject* big = Place(13, 0, 0);
  BreakAsteroid(surface, big, nullptr);
  EXPECT_EQ(bannerActive, 0);  // pieces were counted first
  while (asteroidList.head) BreakAsteroid(surface, asteroidList.head, nullptr);
  ASSERT_EQ(enemyCount, 0);
  EXPECT_EQ(bannerActive, 1);
  EXPECT_EQ(HeadlessTimerDue(BANNER_TIMER), 4000u);
}

// The shot lies 100 from both centres on each axis. The first hit must leave it on its list, able
// to strike again, and the sweep must go on after the broken asteroid's record has been freed.
TEST_F(Asteroids, OneShotBreaksTwoAsteroidsInOneFrame) {
  Place(3, 0, 0);
  Place(3, 200, 200);
  GameObject* shot = ShotAt(100, 100);
  UpdateAsteroids(surface);
  EXPECT_EQ(asteroidList.head, nullptr);
  EXPECT_EQ(score, 600);
  EXPECT_EQ(shot->life, 1);
}

TEST_F(Asteroids, NoShotIsTestedWhenTheShotListIsEmpty) {
  Place(3, 0, 0);
  GameObject* stray = ShotAt(0, 0);
  Unlink(&shotList, stray);  // a shot that is not on the list
  shotBox = {32767, 32767, 32767, 32767};
  UpdateAsteroids(surface);
  EXPECT_EQ(ListLength(asteroidList), 1);
}

TEST_F(Asteroids, CrashTakesALifeScoresAndShowsGetReady) {
  Place(6, 0, 0);
  Place(6, 9000, 9000);
  PlayShip(0, 0);
  UpdateAsteroids(surface);
  // Three lives less one, stored negated: a negative life marks a crashed ship that still has
  // lives left.
  EXPECT_EQ(ship->life, -2);
  EXPECT_EQ(ship->color, 3);
  EXPECT_EQ(score, 600);
  EXPECT_EQ(bannerActive, 1);
  // GET READY: eight blue letters.
  ASSERT_NE(letterList.head, nullptr);
  EXPECT_EQ(letterList.head->color, 9);
}

// A size 3 asteroid leaves no pieces, so this crash both ends the level and costs a life. One
// banner can be pending at a time, and the level banner must win: it makes six letters, where GET
// READY would make eight.
TEST_F(Asteroids, CrashIntoTheLastAsteroidShowsTheLevelBanner) {
  Place(3, 0, 0);
  PlayShip(0, 0);
  level = 4;
  UpdateAsteroids(surface);
  EXPECT_EQ(ship->life, -2);
  EXPECT_EQ(enemyCount, 0);
  EXPECT_EQ(bannerActive, 1);
  // "LEVEL 5": six letters, the space makes none.
  EXPECT_EQ(ListLength(letterList), 6);
  EXPECT_EQ(letterList.head->color, 9);
}

TEST_F(Asteroids, ShieldCrashedOrLostShipPassesThrough) {
  const struct {
    int32_t life, shieldTime;
  } states[] = {{3, 5}, {-2, 0}, {0, 0}};
  for (auto s : states) {
    SetUp();
    GameObject* a = Place(6, 0, 0);
    a->vx = 7;
    PlayShip(0, 0);
    ship->life = s.life;
    shieldTime = s.shieldTime;
    UpdateAsteroids(surface);
    EXPECT_EQ(ship->life, s.life);
    EXPECT_EQ(asteroidList.head, a);
    EXPECT_EQ(a->vx, 7);
    EXPECT_EQ(score, 0);
  }
}

// Losing the last life skips the break: no points, no pieces, and the asteroid keeps its place on
// the list.
TEST_F(Asteroids, LastLifeLostLeavesTheAsteroidWhole) {
  GameObject* a = Place(6, 0, 0);
  PlayShip(0, 0);
  ship->life = 1;
  UpdateAsteroids(surface);
  EXPECT_EQ(ship->life, 0);
  EXPECT_EQ(asteroidList.head, a);
  EXPECT_EQ(score, 0);
  EXPECT_EQ(bannerActive, 1);  // GAME OVER
}
