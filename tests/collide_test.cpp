// Collisions with the ship, the lives and their colour, and extra lives for
// prizes and points.
#include <gtest/gtest.h>

#include <string.h>

#include "shell/status.h"
#include "hosts/headless/headless.h"
#include "player/collide.h"
#include "player/ship.h"
#include "shell/commands.h"
#include "tests/support/game_state.h"
#include "effects/banner.h"
#include "game/frame.h"
#include "world/play.h"
#include "game/progress.h"

namespace {

// Runs the ship's collision and extra-life rules directly on the game's shared globals, without
// stepping whole frames. SetUp starts a seeded headless game, opens a surface to draw on, gives
// the ship three lives and moves one opponent from the free pool to the front of the asteroid
// list. The tests then set lives, shield or score, make the call under test, and read the result
// back from the ship, the opponent, the lists and the banner state. Those globals persist between
// calls, so loops reset what an earlier case changed.
class Collide : public ::testing::Test {
 protected:
  Surface* surface = nullptr;
  GameObject* opponent = nullptr;

  void SetUp() override {
    StartGameHeadless(1);
    surface = BeginDraw(HeadlessWindow());
    ship->life = 3;
    ship->angle = 64;
    ship->color = 3;
    opponent = PopFront(&freeList);
    opponent->x = 100;
    opponent->y = 100;
    opponent->life = 900;
    opponent->mass = 768;
    opponent->color = 10;
    opponent->pointCount = 1;
    PushFront(&asteroidList, opponent);
  }
  void TearDown() override { CloseSurface(HeadlessWindow(), surface); }
};

// For velocities, D is ship minus object: the object gains D times the ship's share of the mass
// and the ship loses D times the object's share, which brings both to the weighted mean. Spins use
// the sum S instead, and each side subtracts the other's share of it. The table gives the object's
// mass; the ship's 256 completes M.
TEST_F(Collide, BothBodiesMoveOnWithTheWeightedMeanAndOppositeSpins) {
  struct Case {
    const char* name;
    int32_t objectMass, objectV, objectSpin, shipV, shipSpin;
    int32_t objectVAfter, shipVAfter, objectSpinAfter, shipSpinAfter;
  };
  const Case cases[] = {
      // M = 1024, DX = -100: 100 - 25 and 0 + 75.
      {"asteroid moving, ship at rest", 768, 100, 0, 0, 0, 75, 75, 0, 0},
      // S = 5: 5 - round(1.25) and 0 - round(3.75).
      {"spinning asteroid", 768, 0, 5, 0, 0, 0, 0, 4, -4},
      // Exact halves go away from zero: DX = 3 gives 2, DX = -3 gives -2.
      {"half up", 256, 0, 0, 3, 0, 2, 1, 0, 0},
      {"half down", 256, 3, 0, 0, 0, 1, 2, 0, 0},
      // Spins So = -12, Ss = 8, M = 512: S = -4, each side takes 2.
      {"chaser against a turning ship", 256, -40, -12, 40, 8, 0, 0, -10, 10},
  };
  for (const Case& c : cases) {
    // Each hit costs a life, so without this reset the third case would take the last one and
    // return 0.
    ship->life = 3;
    opponent->mass = c.objectMass;
    opponent->vx = c.objectV;
    // The y axis runs the mirrored values, so one row checks rounding in both signs: where D = 3
    // gives 2 on x, D = -3 must give -2 here.
    opponent->vy = -c.objectV;
    opponent->spin = c.objectSpin;
    ship->vx = c.shipV;
    ship->vy = -c.shipV;
    ship->spin = c.shipSpin;
    EXPECT_EQ(HitShip(surface, opponent), 1) << c.name;
    EXPECT_EQ(opponent->vx, c.objectVAfter) << c.name;
    EXPECT_EQ(opponent->vy, -c.objectVAfter) << c.name;
    EXPECT_EQ(ship->vx, c.shipVAfter) << c.name;
    EXPECT_EQ(ship->vy, -c.shipVAfter) << c.name;
    EXPECT_EQ(opponent->spin, c.objectSpinAfter) << c.name;
    EXPECT_EQ(ship->spin, c.shipSpinAfter) << c.name;
  }
}

TEST_F(Collide, ShieldOrShipOutOfPlayChangesNothing) {
  struct Case {
    int32_t shieldTime, life;
  };
  // The first two rows are shielded, one of them on its last life; the other two are out of play,
  // with the game lost (0) or the ship crashed (negative).
  const Case cases[] = {{1, 3}, {30, 1}, {0, 0}, {0, -2}};
  for (const Case& c : cases) {
    shieldTime = c.shieldTime;
    ship->life = c.life;
    ship->vx = 5;
    ship->spin = 3;
    opponent->vx = 100;
    opponent->spin = 7;
    // Whole records are compared byte by byte, so a change to any field, list links included,
    // fails the test.
    GameObject shipBefore = *ship, opponentBefore = *opponent;
    int debris = ListLength(debrisList);
    EXPECT_EQ(HitShip(surface, opponent), 0);
    EXPECT_EQ(memcmp(&shipBefore, ship, sizeof shipBefore), 0) << c.shieldTime << " " << c.life;
    EXPECT_EQ(memcmp(&opponentBefore, opponent, sizeof opponentBefore), 0);
    EXPECT_EQ(ListLength(debrisList), debris);
    EXPECT_EQ(bannerActive, 0);
  }
}

TEST_F(Collide, ALifeLostShowsTheLivesColourAndASparkRing) {
  struct Case {
    int32_t lives;
    int color;
  };
  // Lives are counted before the hit and the colour after it: 4 lives become 3 and show colour 3,
  // 2 become 1 and show colour 1.
  const Case cases[] = {{5, 3}, {4, 3}, {3, 2}, {2, 1}};
  for (const Case& c : cases) {
    ship->life = c.lives;
    int debris = ListLength(debrisList);
    EXPECT_EQ(HitShip(surface, opponent), 1) << c.lives;
    EXPECT_EQ(ship->life, c.lives - 1);
    EXPECT_EQ(ship->color, c.color) << c.lives;
    EXPECT_EQ(ListLength(debrisList), debris + 6);
    EXPECT_EQ(opponent->life, 900) << "the opponent is not harmed here";
    EXPECT_EQ(bannerActive, 0);
  }
  // Two opponents in the same frame take two lives.
  ship->life = 3;
  EXPECT_EQ(HitShip(surface, opponent), 1);
  EXPECT_EQ(HitShip(surface, opponent), 1);
  EXPECT_EQ(ship->life, 1);
}

TEST_F(Collide, TheLastLifeShattersTheShipWhiteAndShowsGameOver) {
  ship->life = 1;
  // Starting from the colour of a single life means the 3 expected below was set by the hit
  // itself.
  ship->color = 1;
  // A return of 1 means the ship was hit and is still in play, so losing the last life answers 0,
  // as a shielded hit does.
  EXPECT_EQ(HitShip(surface, opponent), 0);
  EXPECT_EQ(ship->life, 0);
  EXPECT_EQ(ship->color, 3);
  EXPECT_EQ(bannerActive, 1);
  EXPECT_TRUE(HeadlessTimerRunning(BANNER_TIMER));
  // The space takes no record: nine characters give eight letters.
  EXPECT_EQ(ListLength(letterList), 8) << "GAME OVER";
  EXPECT_EQ(letterList.head->color, 5);
  for (GameObject* d = debrisList.head; d; d = d->next) {
    if (d->pointCount != 2) continue;  // the sparks of the ring
    EXPECT_EQ(d->color, 3) << "white fragments";
  }
  // Which edges fly off is drawn at random, so this is a lower bound; the ring alone supplies six
  // sparks.
  EXPECT_GT(ListLength(debrisList), 5);
  EXPECT_EQ(opponent->life, 900);
  EXPECT_EQ(asteroidList.head, opponent);
  // A second opponent in the same frame finds the ship out of play.
  EXPECT_EQ(HitShip(surface, opponent), 0);
  EXPECT_EQ(ship->life, 0);
}

// A life is due when score minus lastLifeScore exceeds 100,000, and lastLifeScore then takes the
// score itself, not a round multiple. After the award at 100001, a score of 200001 is exactly
// 100,000 ahead and gives nothing, while 200002 does. A jump to 650000 still gives one life,
// because the next test finds a difference of 0.
TEST_F(Collide, ExtraLifeForEveryHundredThousandAndOnePoints) {
  struct Step {
    int32_t score;
    int32_t lives, lastLifeScore;
  };
  // One row per frame, the score as it stands at that frame's test.
  const Step steps[] = {
      {100000, 3, 0},      {100001, 4, 100001}, {100001, 4, 100001}, {200001, 4, 100001},
      {200002, 5, 200002}, {650000, 6, 650000}, {650000, 6, 650000},  // one a frame
  };
  for (const Step& s : steps) {
    score = s.score;
    TestExtraLife();
    EXPECT_EQ(ship->life, s.lives) << s.score;
    EXPECT_EQ(lastLifeScore, s.lastLifeScore) << s.score;
  }
}

TEST_F(Collide, ExtraLifeShowsTheNoteAndTheLivesColourAtOnce) {
  struct Case {
    int32_t life, shieldTime;
    int colorBefore;
    int32_t lifeAfter;
    int colorAfter;
  };
  const Case cases[] = {
      {1, 0, 1, 2, 2},
      {2, 0, 2, 3, 3},
      {3, 0, 3, 4, 3},
      {1, 9, 7, 2, 2},     // the shield stays up, the colour shows the lives
      {-2, 0, 3, -3, 3},   // a crashed ship comes back with one more
      {-1, 0, 7, -2, 3},
  };
  for (const Case& c : cases) {
    // The previous case's letters go back to the pool, so the count below covers one note and the
    // pool does not run down.
    while (GameObject* letter = letterList.head) {
      Unlink(&letterList, letter);
      PushFront(&freeList, letter);
    }
    ship->life = c.life;
    ship->color = (uint8_t)c.colorBefore;
    shieldTime = c.shieldTime;
    AwardExtraLife();
    // A crashed ship keeps its lives as a negative number, so one more takes -2 to -3. Its colour
    // becomes 3 even at -2, where a ship in play with two lives shows 2.
    EXPECT_EQ(ship->life, c.lifeAfter) << c.life;
    EXPECT_EQ(ship->color, c.colorAfter) << c.life;
    EXPECT_EQ(shieldTime, c.shieldTime);
    EXPECT_EQ(ListLength(letterList), 9) << "EXTRA LIFE";
    EXPECT_EQ(letterList.head->color, 7);
  }
}

TEST_F(Collide, CrashedShipGetsItsExtraLifeForPointsAndComesBackWithIt) {
  ship->life = -2;
  score = 100001;
  TestExtraLife();
  EXPECT_EQ(ship->life, -3);
  EXPECT_EQ(lastLifeScore, 100001);
  // StartPlay turns the negative count positive and keeps the score; with 0 lives it would begin a
  // new game instead.
  StartPlay();
  EXPECT_EQ(ship->life, 3);
  EXPECT_EQ(score, 100001) << "the same game goes on";
}

// After the last life, "GAME OVER" is showing and the next game starts with
// three lives: points scored then by shots still in flight give no life, so
// the game that was declared over stays over.
TEST_F(Collide, NoExtraLifeOnceTheGameIsLost) {
  ship->life = 0;
  ship->color = 3;
  score = 150000;
  TestExtraLife();
  // The award must refuse by itself too, since it can be called without the points test.
  AwardExtraLife();
  EXPECT_EQ(ship->life, 0);
  EXPECT_EQ(ship->color, 3);
  EXPECT_EQ(letterList.head, nullptr) << "no note";
  EXPECT_EQ(lastLifeScore, 0);
  StartPlay();
  EXPECT_EQ(ship->life, 3) << "a new game";
  EXPECT_EQ(score, 0);
  // The old score has to reach highScore before StartPlay clears it.
  EXPECT_EQ(highScore, 150000);
  score = 100000;
  TestExtraLife();
  EXPECT_EQ(ship->life, 3) << "the new game counts from 0";
}

TEST_F(Collide, StatusLineMakesTheTestExceptWhileMinimised) {
  score = 350000;
  SetHeadlessMinimized(1);
  // A minimised window leaves lastLifeScore alone, so the life is still due at the first draw
  // after restoring.
  DrawStatusLine(HeadlessWindow());
  DrawStatusLine(HeadlessWindow());
  EXPECT_EQ(ship->life, 3);
  EXPECT_EQ(lastLifeScore, 0);
  SetHeadlessMinimized(0);
  DrawStatusLine(HeadlessWindow());
  DrawStatusLine(HeadlessWindow());
  EXPECT_EQ(ship->life, 4) << "one life however many 100,000s";
  EXPECT_EQ(lastLifeScore, 350000);
}

TEST_F(Collide, LivesColourIsTheLivesUpToThree) {
  const int32_t lives[] = {1, 2, 3, 4, 99};
  const int colors[] = {1, 2, 3, 3, 3};
  for (int i = 0; i < 5; i++) EXPECT_EQ(LivesColor(lives[i]), colors[i]) << lives[i];
}

}  // namespace
