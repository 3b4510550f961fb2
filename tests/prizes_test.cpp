// Prizes: their arrival, the rewards the live ship picks up, shots that
// destroy them, and their decay from kind to kind.
#include "opponents/prizes.h"

#include <string>

#include "effects/letters.h"
#include "tests/opponents_fixture.h"

namespace {

// Puts single prizes on the field at known places and runs UpdatePrizes by hand, one call for each
// frame, so countdown, homing, contact and decay can be checked to the exact number. Most cases
// build on MakePrize, which fixes what the spawn drew at random, and on the base fixture, which
// parks the ship far off until PlaceShip brings it in. Where the code under test draws from
// randomSeed, the expected values are drawn first and the seed is put back, so both sides see the
// same numbers.
class Prizes : public OpponentTest {
 protected:
  // Needs a record on freeList, since it takes the new prize from the head of prizeList. The timer
  // of 1000 is longer than a spawn can draw (at most 191), which keeps decay out of a test unless
  // the test sets its own timer.
  static GameObject* MakePrize(int32_t x, int32_t y, int32_t kind) {
    SpawnPrize();
    GameObject* prize = prizeList.head;
    Pin(prize, x, y);
    prize->life = kind;
    prize->color = (uint8_t)(2 * kind + 3);
    prize->timer = 1000;
    return prize;
  }
  // What the letters on the field look like: outline and place of each.
  static std::string Letters() {
    std::string text;
    for (const GameObject* l = letterList.head; l; l = l->next) {
      text += std::to_string(l->x) + "," + std::to_string(l->y) + "," +
              std::to_string(l->color) + ":";
      for (int i = 0; i < l->pointCount; i++)
        text += std::to_string(l->shape[i].angle) + "/" + std::to_string(l->shape[i].radius) + " ";
      text += ";";
    }
    return text;
  }
  // The letters a ship note of the given text would make just now.
  static std::string NoteLetters(const char* note) {
    // The note is made on an empty list so that only its own letters are read. Its records then go
    // back to the pool, and list and seed are restored, so the update that follows can make the
    // same note again. Call it after the ship is placed and before UpdatePrizes.
    ObjectList saved = letterList;
    letterList = {nullptr, nullptr};
    uint32_t seed = randomSeed;
    ShowShipNote(note);
    std::string text = Letters();
    while (GameObject* letter = PopFront(&letterList)) PushFront(&freeList, letter);
    letterList = saved;
    randomSeed = seed;
    return text;
  }
};

TEST_F(Prizes, SpawnDrawsPlaceHeadingSpinKindTimerInThatOrder) {
  for (int32_t lvl : {0, 2, 9}) {
    level = lvl;
    for (int n = 0; n < 4; n++) {
      // The draws below must stay separate statements in this order, since each one moves the seed
      // on. Comparing the final seed with `after` also shows that the spawn draws no more and no
      // fewer numbers. The kind comes out as 1 to 4 and the timer as 64 to 191.
      uint32_t seed = randomSeed;
      int32_t x = (int32_t)RandomBelow(2 * wrapLimit) - wrapLimit;
      int32_t angle = (int32_t)RandomBelow(256);
      int32_t spin = RandomBelow(2) == 1 ? 12 : -12;
      int32_t kind = (int32_t)RandomBelow(4) + 1;
      int32_t timer = (int32_t)RandomBelow(128) + 64;
      uint32_t after = randomSeed;
      randomSeed = seed;
      SpawnPrize();
      const GameObject* p = prizeList.head;
      EXPECT_EQ(randomSeed, after);
      EXPECT_EQ(p->x, x);
      EXPECT_EQ(p->y, -wrapLimit);
      EXPECT_EQ(p->angle, angle);
      EXPECT_EQ(p->spin, spin);
      EXPECT_EQ(p->life, kind);
      EXPECT_EQ(p->timer, timer);
      EXPECT_EQ(p->color, 2 * kind + 3);
      EXPECT_EQ(p->mass, 1);
      EXPECT_EQ(p->pointCount, 6);
      EXPECT_EQ(p->shape[2].angle, 205);
      EXPECT_EQ(p->shape[5].radius, 150);
      // The speed grows with the level: a table value of 16384 gives 30 at level 0 and 48 at level
      // 9. The product is formed before the division, which drops the fraction.
      EXPECT_EQ(p->vx, cosTable[angle] * 2 * (lvl + 15) / 16384);
      EXPECT_EQ(p->vy, sinTable[angle] * 2 * (lvl + 15) / 16384);
      EXPECT_EQ(enemyCount, 1) << "prizes are no opponents";
    }
  }
}

TEST_F(Prizes, OneComesInEvery1001stFrameWithOpponents) {
  enemyCount = 0;
  for (int frame = 0; frame < 40; frame++) UpdatePrizes(surface);
  EXPECT_EQ(prizeCountdown, 1000);
  enemyCount = 1;
  for (int arrival = 1; arrival <= 2; arrival++) {
    // These 1000 calls take the countdown from 1000 to 0 without a spawn. The next call finds 0,
    // brings the prize in and sets 1000 again, which makes the period 1001 frames.
    for (int frame = 1; frame <= 1000; frame++) UpdatePrizes(surface);
    while (GameObject* prize = PopFront(&prizeList)) PushFront(&freeList, prize);
    EXPECT_EQ(prizeCountdown, 0);
    UpdatePrizes(surface);
    ASSERT_NE(prizeList.head, nullptr) << arrival;
    EXPECT_EQ(prizeCountdown, 1000);
    EXPECT_NE(prizeList.head->drawn[0].y, 0) << "stepped and drawn in the frame it came";
    Unlink(&prizeList, prizeList.head);
  }
}

TEST_F(Prizes, CountdownRestartsWithoutAPrizeWhenThePoolIsEmpty) {
  prizeCountdown = 0;
  LeaveFree(0);
  uint32_t seed = randomSeed;
  UpdatePrizes(surface);
  EXPECT_EQ(prizeList.head, nullptr);
  EXPECT_EQ(prizeCountdown, 1000);
  // With no record to fill, no number is drawn, so an empty pool does not shift the random
  // sequence.
  EXPECT_EQ(randomSeed, seed);
}

TEST_F(Prizes, TheLiveShipPicksUpTheRewardOfTheKind) {
  // The columns after kind and level are the state expected after the pick-up, starting from score
  // 0 and three each of shields, bombs and lives. Points are 1000 times the level, with 500 at
  // level 0, where the product would give nothing.
  const struct {
    int32_t kind, level;
    int32_t score, shields, shieldTime, bombs, lives;
    int shipColor;
    const char* note;
  } cases[] = {
      {1, 3, 3000, 3, 0, 3, 3, 3, "3000"},
      {1, 0, 500, 3, 0, 3, 3, 3, "500"},
      {1, 12, 12000, 3, 0, 3, 3, 3, "12000"},
      {2, 3, 0, 4, 15, 3, 3, 7, "EXTRA SHIELD"},
      {3, 3, 0, 3, 0, 4, 3, 3, "EXTRA BOMB"},
      {4, 3, 0, 3, 0, 3, 4, 3, "EXTRA LIFE"},
  };
  for (const auto& c : cases) {
    Restart();
    // Set after Restart, which puts the level back to 1.
    level = c.level;
    shields = 3;
    bombs = 3;
    MakePrize(-2000, -3000, c.kind);
    PlaceShip(-2000, -3000);
    std::string expected = NoteLetters(c.note);
    UpdatePrizes(surface);
    EXPECT_EQ(prizeList.head, nullptr);
    EXPECT_EQ(score, c.score) << c.note;
    EXPECT_EQ(shields, c.shields);
    EXPECT_EQ(shieldTime, c.shieldTime);
    EXPECT_EQ(bombs, c.bombs);
    EXPECT_EQ(ship->life, c.lives);
    EXPECT_EQ(ship->color, c.shipColor);
    EXPECT_EQ(Letters(), expected) << c.note;
    EXPECT_EQ(enemyCount, 1);
  }
}

TEST_F(Prizes, AShieldPrizeCutsTheRestartProtectionTo15Frames) {
  // The prize sets the time to 15 and neither adds to it nor keeps the longer one: 30 becomes 15,
  // not 45.
  shieldTime = 30;
  MakePrize(0, 0, 2);
  PlaceShip(0, 0);
  UpdatePrizes(surface);
  EXPECT_EQ(shieldTime, 15);
}

TEST_F(Prizes, ADeadShipTouchingAPrizeDestroysItWithoutReward) {
  // Zero is a lost game and a negative life a ship waiting to come back; neither may collect.
  for (int32_t life : {0, -2}) {
    Restart();
    ship->life = life;
    bombs = 1;
    MakePrize(0, 0, 3);
    PlaceShip(0, 0);
    UpdatePrizes(surface);
    EXPECT_EQ(prizeList.head, nullptr);
    EXPECT_EQ(bombs, 1);
    EXPECT_EQ(letterList.head, nullptr);
    EXPECT_FALSE(Fragments().empty());
  }
}

TEST_F(Prizes, PickUpAndShotsUseTheHalfOpenBox) {
  // Offsets are measured from the prize's centre: -150 still touches and 150 no longer does, on
  // both axes. Each edge is tried on its two sides.
  const struct {
    int32_t dx, dy;
    bool inside;
  } cases[] = {{-150, 0, true}, {149, 0, true}, {150, 0, false}, {-151, 0, false},
               {0, -150, true}, {0, 149, true}, {0, 150, false}, {0, -151, false}};
  for (bool byShip : {true, false}) {
    for (const auto& c : cases) {
      Restart();
      bombs = 0;
      MakePrize(4000, -1000, 3);
      GameObject* shot = nullptr;
      if (byShip)
        PlaceShip(4000 + c.dx, -1000 + c.dy);
      else
        shot = AddShot(4000 + c.dx, -1000 + c.dy);
      UpdatePrizes(surface);
      EXPECT_EQ(prizeList.head == nullptr, c.inside) << byShip << ": " << c.dx << "," << c.dy;
      EXPECT_EQ(bombs, byShip && c.inside ? 1 : 0);
      if (shot) {
        // A hit leaves the shot in its list with life 1; a miss leaves its 10 untouched, because
        // UpdatePrizes does not age shots.
        EXPECT_EQ(shot->life, c.inside ? 1 : 10);
      }
      EXPECT_EQ(score, 0);
    }
  }
}

TEST_F(Prizes, TwoShotsInTheBoxDestroyItOnceAndOnlyTheFirstIsUsedUp) {
  MakePrize(0, 0, 1);
  GameObject* later = AddShot(10, 10);
  GameObject* first = AddShot(-10, -10);  // at the head of the shot list
  UpdatePrizes(surface);
  EXPECT_EQ(prizeList.head, nullptr);
  EXPECT_EQ(first->life, 1);
  // The search ends with the prize, so a second shot in the same box is not spent on it.
  EXPECT_EQ(later->life, 10);
  EXPECT_EQ(score, 0);
}

TEST_F(Prizes, TheKindDecaysStepByStepThenThePrizeShattersInWhite) {
  GameObject* prize = MakePrize(-6000, 6000, 4);
  // The colour follows the kind as 2 * kind + 3, so kinds 3, 2 and 1 give 9, 7 and 5. The
  // fragments' 3 at the end is the same formula at kind 0.
  const int colors[] = {9, 7, 5};
  for (int step = 0; step < 3; step++) {
    // One frame from running out, so each update is exactly one decay step, which also draws the
    // next timer.
    prize->timer = 1;
    uint32_t seed = randomSeed;
    int32_t timer = (int32_t)RandomBelow(128) + 64;
    randomSeed = seed;
    UpdatePrizes(surface);
    EXPECT_EQ(prize->life, 3 - step);
    EXPECT_EQ(prize->color, colors[step]);
    EXPECT_EQ(prize->timer, timer);
  }
  prize->timer = 2;
  UpdatePrizes(surface);
  EXPECT_EQ(prize->life, 1) << "no decay before the timer runs out";
  UpdatePrizes(surface);
  EXPECT_EQ(prizeList.head, nullptr);
  ASSERT_FALSE(Fragments().empty());
  for (GameObject* fragment : Fragments()) EXPECT_EQ(fragment->color, 3);
}

TEST_F(Prizes, PrizesHomeAndDecayWithoutOpponentsOnTheField) {
  GameObject* prize = MakePrize(1000, 1000, 2);
  prize->timer = 3;
  enemyCount = 0;
  PlaceShip(5000, 1000);
  for (int frame = 0; frame < 3; frame++) UpdatePrizes(surface);
  EXPECT_EQ(prize->life, 1);
  EXPECT_EQ(prize->vx, 44) << "pulls of 15 against the drag: 15, 30, 44";
  // Each frame moves the prize by its already updated speed: 1000 + 15 + 30 + 44 = 1089. The third
  // pull would make 45, and the drag takes 1 off.
  EXPECT_EQ(prize->x, 1000 + 15 + 30 + 44);
  EXPECT_EQ(prize->vy, 0);
  EXPECT_EQ(prizeCountdown, 1000);
}

}  // namespace
