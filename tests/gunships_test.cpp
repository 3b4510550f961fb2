// Gunships: their arrival, the hits they take and score, their flight and
// their fire; and the enemy shots they leave behind.
#include "opponents/gunships.h"

#include "tests/opponents_fixture.h"

namespace {

// Gives the tests a gunship whose random parts are overwritten, so that a result depends only on
// the values a test sets. EnemyShots builds on it to get its shots.
class Gunships : public OpponentTest {
 protected:
  // A gunship at (x, y) at rest, heading 0, with the given hit points and a
  // timer that does not run out during the test.
  static GameObject* MakeGunship(int32_t x, int32_t y, int32_t hitPoints) {
    // A real spawn also draws random numbers and adds one to enemyCount. Tests that foretell draws
    // therefore take their seed after this call, and those that need an exact count set it
    // afterwards.
    SpawnGunship();
    GameObject* gunship = gunshipList.head;
    Pin(gunship, x, y);
    gunship->angle = 0;
    gunship->life = hitPoints;
    gunship->color = 13;
    gunship->timer = 1000;
    return gunship;
  }
};

TEST_F(Gunships, SpawnDrawsPlaceHeadingHitPointsAndTimerInThatOrder) {
  for (int32_t lvl : {0, 1, 4, 30}) {
    level = lvl;
    // The draws are made here first, in the order the spawn must make them, and then the seed is
    // put back. Equal seeds afterwards show that the spawn drew neither more nor less.
    uint32_t seed = randomSeed;
    int32_t x = (int32_t)RandomBelow(2 * wrapLimit) - wrapLimit;
    int32_t angle = (int32_t)RandomBelow(256);
    // At level 0 the limit is 0, and the bounds at the end of the loop require that this still
    // gives 1 hit point. At level 30 the range is 1 to 30.
    int32_t life = (int32_t)RandomBelow(lvl) + 1;
    int32_t timer = (int32_t)RandomBelow(10) + 2;
    uint32_t after = randomSeed;
    randomSeed = seed;
    int32_t enemies = enemyCount;
    SpawnGunship();
    const GameObject* g = gunshipList.head;
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(randomSeed, after) << "level " << lvl;
    EXPECT_EQ(g->x, x);
    EXPECT_EQ(g->y, -wrapLimit);
    EXPECT_EQ(g->angle, angle);
    EXPECT_EQ(g->spin, 0);
    EXPECT_EQ(g->life, life);
    EXPECT_EQ(g->timer, timer);
    EXPECT_EQ(g->mass, 256);
    EXPECT_EQ(g->color, 13);
    EXPECT_EQ(g->pointCount, 8);
    EXPECT_EQ(g->shape[1].radius, 250);
    EXPECT_EQ(g->shape[7].angle, 160);
    EXPECT_EQ(g->vx, cosTable[angle] * 2 * (lvl + 15) / 16384);
    EXPECT_EQ(g->vy, sinTable[angle] * 2 * (lvl + 15) / 16384);
    EXPECT_EQ(enemyCount, enemies + 1);
    EXPECT_GE(g->life, 1);
    EXPECT_LE(g->life, lvl > 0 ? lvl : 1);
  }
}

// An update that finds the countdown above 0 only lowers it, and one that finds it at 0 brings the
// gunship. A countdown of 200 thus takes 200 updates to run down, and the next one spawns.
TEST_F(Gunships, FirstComesInThe201stFrameWithOpponentsThenAfterTheDrawnCountdown) {
  level = 2;
  enemyCount = 0;
  for (int frame = 0; frame < 50; frame++) UpdateGunships(surface);
  EXPECT_EQ(gunshipCountdown, 200) << "frames without opponents do not count";

  enemyCount = 1;
  for (int frame = 1; frame <= 200; frame++) UpdateGunships(surface);
  EXPECT_EQ(gunshipList.head, nullptr);
  EXPECT_EQ(gunshipCountdown, 0);
  UpdateGunships(surface);
  GameObject* first = gunshipList.head;
  ASSERT_NE(first, nullptr);
  EXPECT_GE(first->timer, 1) << "its timer, 2 to 11, counted once";
  EXPECT_LE(first->timer, 10);
  EXPECT_NE(first->drawn[1].y, 0) << "stepped and drawn in the frame it came";
  // The new countdown is RandomBelow(1000) + 1000 - 8 * level, which at level 2 lies between 984
  // and 1983. It is not lowered in the frame that draws it.
  int32_t countdown = gunshipCountdown;
  EXPECT_GE(countdown, 1000 - 8 * level);
  EXPECT_LE(countdown, 1999 - 8 * level);

  Unlink(&gunshipList, first);  // out of the way: only arrivals are counted
  PushFront(&held, first);
  // The arrival raised the count to 2. It must stay above 0 here, or the countdown would stand
  // still.
  enemyCount = 1;
  for (int frame = 0; frame < countdown; frame++) UpdateGunships(surface);
  EXPECT_EQ(gunshipList.head, nullptr);
  UpdateGunships(surface);
  EXPECT_NE(gunshipList.head, nullptr);
}

// With no free object the spawn gives up before its own draws and leaves enemyCount alone, so the
// only number drawn is the one for the countdown. Restarting it means the next try waits a full
// countdown.
TEST_F(Gunships, CountdownRestartsWithoutAGunshipWhenThePoolIsEmpty) {
  level = 3;
  gunshipCountdown = 0;
  LeaveFree(0);
  uint32_t seed = randomSeed;
  int32_t expected = (int32_t)RandomBelow(1000) + 1000 - 8 * level;
  randomSeed = seed;
  UpdateGunships(surface);
  EXPECT_EQ(gunshipList.head, nullptr);
  EXPECT_EQ(gunshipCountdown, expected) << "the spawn drew nothing";
  EXPECT_EQ(enemyCount, 1);
}

TEST_F(Gunships, AtVeryHighLevelsOneComesEveryFrameWithOpponents) {
  // At level 300 the reset gives 1000 - 2400 plus 0 to 999, so -1400 to -401. A countdown below 0
  // must bring a gunship just as 0 does, which makes three in three updates.
  level = 300;  // the countdown's reset value is always negative
  gunshipCountdown = 0;
  for (int frame = 0; frame < 3; frame++) UpdateGunships(surface);
  EXPECT_EQ(ListLength(gunshipList), 3);
  EXPECT_LT(gunshipCountdown, 0);
}

// An offset of the ship or shot from the gunship's centre, and whether it counts as contact.
struct BoxCase {
  int32_t dx, dy;
  bool inside;
};
// The gunship's box reaches 200 each way, low edges in, high edges out.
const BoxCase gunshipBox[] = {
    {-200, 0, true},  {199, 0, true},  {200, 0, false},  {-201, 0, false},
    {0, -200, true},  {0, 199, true},  {0, 200, false},  {0, -201, false},
    {199, -200, true}, {-200, 200, false},
};

// With the centre at x = 1000 the ship touches from 800 to 1199 and misses at 1200. The last case
// is within reach in x but not in y, so both axes must agree. Contact costs each side one hit
// point.
TEST_F(Gunships, ShipRamsInsideTheHalfOpenBox) {
  for (const BoxCase& c : gunshipBox) {
    Restart();
    GameObject* gunship = MakeGunship(1000, -2000, 3);
    PlaceShip(1000 + c.dx, -2000 + c.dy);
    UpdateGunships(surface);
    EXPECT_EQ(gunship->life, c.inside ? 2 : 3) << c.dx << "," << c.dy;
    EXPECT_EQ(ship->life, c.inside ? 2 : 3);
  }
}

TEST_F(Gunships, ShotHitsInsideTheHalfOpenBox) {
  for (const BoxCase& c : gunshipBox) {
    Restart();
    GameObject* gunship = MakeGunship(1000, -2000, 3);
    GameObject* shot = AddShot(1000 + c.dx, -2000 + c.dy);
    UpdateGunships(surface);
    EXPECT_EQ(gunship->life, c.inside ? 2 : 3) << c.dx << "," << c.dy;
    EXPECT_EQ(score, c.inside ? 3000 : 0);
    // A hit does not remove the shot but cuts its life from 10 to 1, leaving its removal to the
    // shots' own update.
    EXPECT_EQ(shot->life, c.inside ? 1 : 10);
  }
}

// The score adds up over the hits: 3000 for the first, 2000 more for the second and 1000 for the
// last. The colour changes from 13 to 12 when one hit point is left.
TEST_F(Gunships, EachShotScoresAThousandTimesTheHitPointsBeforeIt) {
  GameObject* gunship = MakeGunship(0, 0, 3);
  const int32_t scores[] = {3000, 5000, 6000};
  const int colors[] = {13, 12};
  for (int hit = 0; hit < 3; hit++) {
    // The gunship moves under its own thrust between updates, so each shot is placed where it is
    // now.
    GameObject* shot = AddShot(gunship->x, gunship->y);
    int sparks = Sparks();
    UpdateGunships(surface);
    EXPECT_EQ(score, scores[hit]);
    EXPECT_EQ(shot->life, 1);
    Unlink(&shotList, shot);  // the shots' update would remove it now
    PushFront(&freeList, shot);
    if (hit < 2) {
      EXPECT_EQ(gunship->color, colors[hit]);
      EXPECT_EQ(Sparks(), sparks + 6) << "a spark ring for a hit it survives";
    }
  }
  EXPECT_EQ(gunshipList.head, nullptr);
  EXPECT_EQ(enemyCount, 1);
  // Without this an empty list would let the colour loop pass with nothing tested. The fragments
  // are 13 although the gunship itself had already turned 12.
  ASSERT_FALSE(Fragments().empty());
  for (GameObject* fragment : Fragments()) EXPECT_EQ(fragment->color, 13) << "wreck in cyan";
}

// Colour 12 comes from a hit that leaves one hit point, not from having just one. A gunship that
// starts with one, as all do at level 1, keeps 13 until it is destroyed.
TEST_F(Gunships, AtLevelOneOneShotDestroysItAndItIsNeverDarkCyan) {
  level = 1;
  SpawnGunship();
  GameObject* gunship = gunshipList.head;
  EXPECT_EQ(gunship->life, 1);
  EXPECT_EQ(gunship->color, 13);
  AddShot(gunship->x, gunship->y);
  UpdateGunships(surface);
  EXPECT_EQ(score, 1000);
  EXPECT_EQ(gunshipList.head, nullptr);
  EXPECT_EQ(enemyCount, 1);
}

// The hit points go 3, 2, 1 and then the gunship is gone, one for each update in contact. Ramming
// earns no score, even when it destroys, and the shot lying in the same place keeps its life of 10
// throughout.
TEST_F(Gunships, RammingCostsAHitPointEveryFrameInContactAndSkipsTheShots) {
  GameObject* gunship = MakeGunship(0, 0, 3);
  GameObject* shot = AddShot(0, 0);
  PlaceShip(0, 0);
  UpdateGunships(surface);
  EXPECT_EQ(gunship->life, 2);
  EXPECT_EQ(ship->life, 2);
  EXPECT_EQ(shot->life, 10) << "no shot test in a frame with ramming";
  shieldTime = 100;  // the shield spares the ship, not the gunship
  UpdateGunships(surface);
  EXPECT_EQ(gunship->life, 1);
  EXPECT_EQ(gunship->color, 12);
  EXPECT_EQ(ship->life, 2);
  UpdateGunships(surface);
  EXPECT_EQ(gunshipList.head, nullptr);
  EXPECT_EQ(score, 0);
  EXPECT_EQ(shot->life, 10);
  EXPECT_EQ(enemyCount, 1);
}

// Contact is tested whatever the ship's life is, but a life already below 0 is not lowered
// further.
TEST_F(Gunships, ADeadShipStillWearsDownAGunshipInContact) {
  GameObject* gunship = MakeGunship(0, 0, 2);
  PlaceShip(0, 0);
  ship->life = -2;
  UpdateGunships(surface);
  EXPECT_EQ(gunship->life, 1);
  EXPECT_EQ(ship->life, -2);
}

TEST_F(Gunships, DestroyingTheLastOpponentShowsTheLevelBanner) {
  GameObject* gunship = MakeGunship(0, 0, 1);
  // MakeGunship raised the count to 2. Set to 1, it reaches 0 with this gunship, which is what
  // brings up the banner.
  enemyCount = 1;  // the gunship is the last
  AddShot(gunship->x, gunship->y);
  UpdateGunships(surface);
  EXPECT_EQ(enemyCount, 0);
  EXPECT_EQ(bannerActive, 1);
}

// Each update adds 8 along the heading and then takes off a sixteenth, cut to a whole number: 0 +
// 8 - 0 = 8, 16 - 1 = 15, 23 - 1 = 22. At 120 the two cancel, since 128 - 8 = 120.
TEST_F(Gunships, ThrustAgainstDragSettlesAt120AlongAnAxis) {
  GameObject* gunship = MakeGunship(0, -5000, 1);
  const int32_t first[] = {8, 15, 22};
  for (int32_t expected : first) {
    UpdateGunships(surface);
    EXPECT_EQ(gunship->vx, expected);
  }
  // These updates outlast the first arrival countdown of 200, so another gunship can come in at
  // the head of the list. The pointer still names the one made here, and its timer of 1000 keeps
  // the heading at 0.
  for (int frame = 0; frame < 300; frame++) UpdateGunships(surface);
  EXPECT_EQ(gunship->vx, 120);
  EXPECT_EQ(gunship->vy, 0);
}

TEST_F(Gunships, TimerRunningOutDrawsTimerThenTurnThenFires) {
  GameObject* gunship = MakeGunship(100, 200, 1);
  gunship->angle = 40;
  gunship->vx = 16;
  gunship->timer = 1;
  // Thrust and drag come before the shot, which inherits the resulting speed. Here 16 + 4 = 20
  // loses 1 to drag and gives vx = 19, while vy is 6.
  int32_t vx = 16 + cosTable[40] * 8 / 16384;
  int32_t vy = sinTable[40] * 8 / 16384;
  vx -= vx / 16;
  vy -= vy / 16;
  uint32_t seed = randomSeed;
  int32_t timer = (int32_t)RandomBelow(10);
  int32_t spin = (int32_t)RandomBelow(11) - 5;
  // The shot leaves within 2 steps of the old heading, so between 38 and 42, whatever turn was
  // just drawn.
  int32_t angle = 40 + (int32_t)RandomBelow(5) - 2;
  int32_t shotSpin = RandomBelow(2) == 0 ? -10 : 10;
  int32_t life = (int32_t)RandomBelow(8) + 16;
  uint32_t after = randomSeed;
  randomSeed = seed;
  UpdateGunships(surface);
  EXPECT_EQ(randomSeed, after);
  EXPECT_EQ(gunship->timer, timer);
  EXPECT_EQ(gunship->spin, spin);
  EXPECT_EQ(gunship->angle, 40 + spin) << "the new turn applies in the same step";
  const GameObject* shot = enemyShotList.head;
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->x, 100) << "from the gunship's centre before its step";
  EXPECT_EQ(shot->y, 200);
  EXPECT_EQ(shot->angle, angle);
  EXPECT_EQ(shot->spin, shotSpin);
  EXPECT_EQ(shot->life, life);
  EXPECT_EQ(shot->mass, 8);
  EXPECT_EQ(shot->color, 7);
  EXPECT_EQ(shot->pointCount, 2);
  EXPECT_EQ(shot->shape[0].angle, 128);
  EXPECT_EQ(shot->shape[0].radius, 50);
  EXPECT_EQ(shot->shape[1].angle, 0);
  // The life drawn, 16 to 23, also sets the speed: 216 to 223 on top of the gunship's own, so a
  // longer-lived shot is also a faster one.
  EXPECT_EQ(shot->vx, vx + cosTable[angle & 255] * (life + 200) / 16384);
  EXPECT_EQ(shot->vy, vy + sinTable[angle & 255] * (life + 200) / 16384);
}

// The timer and turn are drawn before an object is asked for, so they happen even when none is
// free. The shot's three draws are then left out, and the seed shows it.
TEST_F(Gunships, WithAnEmptyPoolTheTimerStillTurnsTheGunshipButNoShotComes) {
  GameObject* gunship = MakeGunship(0, 0, 1);
  gunship->timer = 1;
  LeaveFree(0);
  uint32_t seed = randomSeed;
  int32_t timer = (int32_t)RandomBelow(10);
  int32_t spin = (int32_t)RandomBelow(11) - 5;
  uint32_t after = randomSeed;
  randomSeed = seed;
  UpdateGunships(surface);
  EXPECT_EQ(enemyShotList.head, nullptr);
  EXPECT_EQ(gunship->timer, timer);
  EXPECT_EQ(gunship->spin, spin);
  EXPECT_EQ(randomSeed, after);
}

// A timer of 2 is lowered to 1 by the first update and to 0 by the second, which fires. Eight
// seeds at up to 11 updates make 88, too few for the arrival countdown of 200 to bring in a second
// gunship.
TEST_F(Gunships, FirstShotComesOnTheSecondToEleventhUpdate) {
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    randomSeed = seed;
    SpawnGunship();
    GameObject* gunship = gunshipList.head;
    Pin(gunship, -3000, 3000);
    int32_t timer = gunship->timer;
    int updates = 0;
    while (enemyShotList.head == nullptr && updates < 20) {
      UpdateGunships(surface);
      updates++;
    }
    EXPECT_EQ(updates, timer);
    EXPECT_GE(updates, 2);
    EXPECT_LE(updates, 11);
    DestroyAll(surface, &gunshipList);
    while (GameObject* shot = PopFront(&enemyShotList)) PushFront(&freeList, shot);
    enemyCount = 1;
  }
}

// Shots are made by the real firing code, with a gunship that serves only for that and goes
// straight back to the free list, without a wreck or a score.
class EnemyShots : public Gunships {
 protected:
  static GameObject* MakeShot(int32_t x, int32_t y, int32_t life) {
    GameObject* gunship = MakeGunship(x, y, 1);
    FireEnemyShot(gunship);
    Unlink(&gunshipList, gunship);
    PushFront(&freeList, gunship);
    GameObject* shot = enemyShotList.head;
    // Firing gives the shot a random speed and a life of 16 to 23, so both are overwritten.
    Pin(shot, x, y);
    shot->life = life;
    return shot;
  }
};

// From a life of 9 the first update leaves 8 and the old colour, and the second leaves 7, where
// colour 6 begins. Seven more bring it to 0, and the object returns to the front of the free list.
TEST_F(EnemyShots, FadeToDarkGreenForTheirLastSevenFramesThenEnd) {
  GameObject* shot = MakeShot(-3000, 3000, 9);
  UpdateEnemyShots(surface);
  EXPECT_EQ(shot->life, 8);
  EXPECT_EQ(shot->color, 7);
  UpdateEnemyShots(surface);
  EXPECT_EQ(shot->color, 6);
  for (int frame = 0; frame < 7; frame++) UpdateEnemyShots(surface);
  EXPECT_EQ(enemyShotList.head, nullptr);
  EXPECT_EQ(freeList.head, shot);
}

TEST_F(EnemyShots, HitTheShipInsideTheirBoxAndEndThere) {
  const struct {
    int32_t dx, dy;
    bool inside;
  } cases[] = {{-200, 0, true}, {199, 199, true}, {200, 0, false}, {0, 200, false}};
  for (const auto& c : cases) {
    Restart();
    // A life of 20 cannot run out in one update, so an empty list afterwards can only mean a hit.
    MakeShot(-3000, 3000, 20);
    PlaceShip(-3000 + c.dx, 3000 + c.dy);
    UpdateEnemyShots(surface);
    EXPECT_EQ(ship->life, c.inside ? 2 : 3) << c.dx << "," << c.dy;
    EXPECT_EQ(enemyShotList.head == nullptr, c.inside);
  }
}

// The shield spares the ship its hit point but does not let the shot pass through.
TEST_F(EnemyShots, EndAtTheShipEvenWhenTheShieldIsUp) {
  MakeShot(0, 0, 20);
  PlaceShip(0, 0);
  shieldTime = 10;
  UpdateEnemyShots(surface);
  EXPECT_EQ(ship->life, 3);
  EXPECT_EQ(enemyShotList.head, nullptr);
}

}  // namespace
