// The progress of play through the game's own commands and timers, run on
// the simulator's virtual clock: the first game, chosen levels, field sizes,
// New Game, a crash and a lost game.
#include <gtest/gtest.h>

#include "hosts/headless/headless.h"
#include "opponents/asteroids.h"
#include "player/ship.h"
#include "shell/commands.h"
#include "hosts/headless/sim_run.h"
#include "tests/support/game_state.h"
#include "effects/banner.h"
#include "game/frame.h"
#include "world/play.h"
#include "game/progress.h"

// Plays whole games from a fixed seed with no scripted input: a test calls the key, character or
// menu handler between frames, then lets RunTo carry the virtual clock past the banner that
// follows. At 50 ms a frame, the short banner's 2500 ms take 50 frames and the long one's 4000 ms
// take 80, which is where the sums in the RunTo calls come from. The sign of ship->life links the
// steps: a negative value holds the lives the ship returns with after the banner, and 0 means that
// a new game follows.
class Progress : public ::testing::Test {
 protected:
  uint64_t frame = 0;
  std::vector<SimEvent> none;
  void SetUp() override {
    // Some tests call SetUp again for each case. A count left at 50 would make the next RunTo(50)
    // return at once without running a tick.
    frame = 0;
    ResetGameState();
    SimOptions options;
    options.hasSeed = 1;
    options.seed = 11;
    ASSERT_TRUE(SimStartUp(options));
  }
  // Runs ticks up to and including frame k, at 50 ms a frame.
  void RunTo(uint64_t k) {
    // The position in the event list can start at 0 in every call because the list is empty.
    size_t next = 0;
    while (frame < k) SimTick(++frame, 50, none, &next);
  }
  static int Asteroids() { return ListLength(asteroidList); }
  static std::string Letters() {
    std::string text;
    for (GameObject* l = letterList.head; l; l = l->next) text += (char)('0' + l->pointCount);
    return text;
  }
};

TEST_F(Progress, FirstGameHasNoBannerAndLevelOne) {
  EXPECT_EQ(bannerActive, 0);
  EXPECT_EQ(level, 1);
  EXPECT_EQ(Asteroids(), 6);
  EXPECT_EQ(enemyCount, 6);
  EXPECT_EQ(ship->life, 3);
  EXPECT_EQ(ship->color, 7);
  EXPECT_EQ(ship->angle, 64);
  EXPECT_EQ(shieldTime, 30);
  EXPECT_EQ(bombs, 3);
  EXPECT_EQ(shields, 3);
  // The name rises from y -6294 at size 1200: eight yellow letters 1800 apart.
  ASSERT_EQ(ListLength(letterList), 8);
  EXPECT_EQ(letterList.head->y, -6294);
  EXPECT_EQ(letterList.head->vy, 150);
  EXPECT_EQ(letterList.head->color, 11);
  // Eight letters have seven gaps between them, 12600 in all, so the centred row starts at -6300
  // and the head of the list is its leftmost letter.
  EXPECT_EQ(letterList.head->x, -(7 * 1800) / 2);
  for (GameObject* a = asteroidList.head; a; a = a->next) {
    EXPECT_GE(a->pointCount - 1, 6);
    EXPECT_LE(a->pointCount - 1, 9);
    EXPECT_TRUE(a->color == 1 || a->color == 10);
  }
}

TEST_F(Progress, ShipTurnsLivesColourWhenTheStartProtectionEnds) {
  // The protection starts at 30 and loses one a frame, so frame 29 is the last in colour 7.
  RunTo(29);
  EXPECT_EQ(ship->color, 7);
  RunTo(30);
  EXPECT_EQ(shieldTime, 0);
  EXPECT_EQ(ship->color, 3);
}

TEST_F(Progress, F5ChoosesLevelFiveAfterItsBanner) {
  RunTo(10);
  score = 1234;
  OnKeyDown(mainWindow, 116);  // F5
  // One below the chosen level, because the end of the banner adds one.
  EXPECT_EQ(level, 4);
  EXPECT_EQ(score, 0);
  // The three lives of the new game, held negative until the banner is over.
  EXPECT_EQ(ship->life, -3);
  EXPECT_EQ(enemyCount, 0);
  EXPECT_EQ(bannerActive, 1);
  EXPECT_EQ(HeadlessTimerDue(SHORT_BANNER_TIMER), 10 * 50 + 2500u);
  // LEVEL 5 in blue.
  ASSERT_EQ(ListLength(letterList) - 8 >= 0, true);
  EXPECT_EQ(letterList.head->color, 9);
  // The key came at 500 ms, so the timer is due at 3000 ms, which is frame 60. Frame 59 is the
  // last with the banner and an empty field.
  RunTo(10 + 49);
  EXPECT_EQ(bannerActive, 1);
  EXPECT_EQ(Asteroids(), 0);
  RunTo(10 + 50);
  EXPECT_EQ(bannerActive, 0);
  EXPECT_EQ(level, 5);
  EXPECT_EQ(Asteroids(), 10);
  EXPECT_EQ(score, 0);
  EXPECT_EQ(ship->life, 3);
  EXPECT_EQ(bombs, 3);
  EXPECT_EQ(shields, 3);
}

TEST_F(Progress, LevelKeysAreIgnoredDuringABanner) {
  OnKeyDown(mainWindow, 116);
  uint64_t due = HeadlessTimerDue(SHORT_BANNER_TIMER);
  int letters = ListLength(letterList);
  EXPECT_EQ(OnKeyDown(mainWindow, 120), 1);  // consumed, nothing else
  EXPECT_EQ(level, 4);
  EXPECT_EQ(ListLength(letterList), letters);
  // An unchanged due time shows that the second key does not prolong the banner either.
  EXPECT_EQ(HeadlessTimerDue(SHORT_BANNER_TIMER), due);
}

TEST_F(Progress, PlusShrinksTheFieldAndRestarts) {
  RunTo(5);
  OnChar(mainWindow, '+');
  // One step of 1024 below the default 12288; the wrap limit stays 300 beyond the field's edge.
  EXPECT_EQ(fieldScale, 11264);
  EXPECT_EQ(wrapLimit, 11564);
  EXPECT_EQ(ship->life, 0);
  EXPECT_EQ(enemyCount, 0);
  // SIZE 1 in grey at 50 x 11 = 550: S I Z E, a gap, 1.
  EXPECT_EQ(ListLength(letterList) >= 5, true);
  EXPECT_EQ(letterList.head->color, 2);
  RunTo(5 + 50);
  EXPECT_EQ(level, 1);
  EXPECT_EQ(Asteroids(), 6);
  EXPECT_EQ(ship->life, 3);
}

TEST_F(Progress, SizeKeysRestartEvenAtTheLimits) {
  struct Case {
    int32_t start;
    uint32_t key;
    int32_t scale;
  };
  // At either limit the scale stays as it is but the game still restarts. Both cases of N return
  // to the default from either side, and a step from 9216 gives 10240.
  const Case cases[] = {{4096, '+', 4096}, {20480, '-', 20480}, {7168, 'n', 12288},
                        {15360, 'N', 12288}, {9216, '-', 10240}};
  for (const Case& c : cases) {
    SetUp();
    // Changes the size alone, so that the restart checked below can only come from the key.
    SetFieldScale(c.start);
    EXPECT_EQ(OnChar(mainWindow, c.key), 1);
    EXPECT_EQ(fieldScale, c.scale);
    EXPECT_EQ(wrapLimit, c.scale + 300);
    EXPECT_EQ(ship->life, 0);
    EXPECT_EQ(enemyCount, 0);
    EXPECT_EQ(HeadlessTimerRunning(SHORT_BANNER_TIMER), 1);
  }
}

TEST_F(Progress, LevelOneAsteroidsForEveryFieldSize) {
  for (int32_t scale = 4096; scale <= 20480; scale += 1024) {
    SetUp();
    SetFieldScale(scale);
    ClearAndRestart(mainWindow, SizeChanged);
    RunTo(50);
    int32_t s = scale / 1024;
    // The division drops the fraction toward zero, so sizes within two steps of the default keep 6
    // asteroids: the smallest field gives 1 + 5 - 2 = 4 and the largest 1 + 5 + 2 = 8.
    int expected = 1 + 5 + ((scale - 12288) / 1024) / 3;
    EXPECT_EQ(Asteroids(), expected) << scale;
    for (GameObject* a = asteroidList.head; a; a = a->next) {
      EXPECT_GE(a->pointCount - 1, 6) << scale;
      // The upper bound grows with the field: 6 at scale 4096, 9 at the default and 13 at 20480.
      EXPECT_LE(a->pointCount - 1, 6 + (s / 2 - 2 > 0 ? s / 2 - 3 : 0)) << scale;
    }
  }
}

TEST_F(Progress, NewGameDuringGetReadyBurstsAgainAndStartsANewGame) {
  // Crash the ship into an asteroid while others remain.
  RunTo(40);
  GameObject* a = asteroidList.head;
  // By frame 40 the start protection is over. Taking the asteroid's speed as well as its place
  // keeps the two together through the next frame's movement.
  ship->x = a->x;
  ship->y = a->y;
  ship->vx = a->vx;
  ship->vy = a->vy;
  RunTo(41);
  ASSERT_LT(ship->life, 0);
  ASSERT_EQ(bannerActive, 1);
  uint64_t due = HeadlessTimerDue(BANNER_TIMER);
  int letters = ListLength(letterList);
  OnSystemCommand(mainWindow, CMD_NEW_GAME);
  EXPECT_EQ(ship->life, 0);
  EXPECT_EQ(enemyCount, 0);
  EXPECT_EQ(ListLength(letterList), letters);  // no new text
  // The running Get Ready banner is kept as it is. With life now 0, its end starts a new game
  // instead of bringing the ship back.
  EXPECT_EQ(HeadlessTimerDue(BANNER_TIMER), due);
  RunTo(41 + 80);
  EXPECT_EQ(bannerActive, 0);
  EXPECT_EQ(ship->life, 3);
  EXPECT_EQ(level, 1);
  EXPECT_EQ(Asteroids(), 6);
}

TEST_F(Progress, CrashBringsTheShipBackBehindGetReady) {
  RunTo(40);
  int before = enemyCount;
  GameObject* a = asteroidList.head;
  ship->x = a->x;
  ship->y = a->y;
  RunTo(41);
  // Two lives are left of three, held negative until the banner ends.
  ASSERT_EQ(ship->life, -2);
  int after = enemyCount;
  // The hit costs one asteroid at most, while pieces it breaks into add to the count.
  EXPECT_GE(after, before - 1);
  RunTo(41 + 80);
  EXPECT_EQ(ship->life, 2);
  EXPECT_EQ(ship->x, 0);
  EXPECT_EQ(ship->angle, 64);
  EXPECT_EQ(bombs, 3);
  EXPECT_EQ(level, 1);  // no new asteroids: the remaining ones play on
}

TEST_F(Progress, LostGamePlaysLeftoversAtLevelZeroThenLevelOne) {
  RunTo(40);
  score = 5000;
  // With a single life the crash leaves 0, which ends the game.
  ship->life = 1;
  // The last life goes to a chaser-like hit: HitShip takes it.
  GameObject* a = asteroidList.head;
  ship->x = a->x;
  ship->y = a->y;
  RunTo(41);
  ASSERT_EQ(ship->life, 0);
  ASSERT_EQ(bannerActive, 1);
  int leftovers = enemyCount;
  ASSERT_GT(leftovers, 0);
  ship->x = 30000;  // parked out of the way while the banner runs
  RunTo(41 + 80);
  // The asteroids left over belong to no level of the new game, so it opens at 0 and reaches level
  // 1 only once they are gone.
  EXPECT_EQ(level, 0);
  EXPECT_EQ(highScore, 5000);
  EXPECT_EQ(score, 0);
  EXPECT_EQ(ship->life, 3);
  // Clear the leftovers: the level banner leads to level 1.
  Surface* s = BeginDraw(mainWindow);
  // Taking records off by hand bypasses the game's own counting, so enemyCount has to be lowered
  // with each one to stay in step with the list.
  while (asteroidList.head) {
    GameObject* next = asteroidList.head;
    Unlink(&asteroidList, next);
    PushFront(&freeList, next);
    enemyCount--;
  }
  CloseSurface(mainWindow, s);
  // Shown by hand because no shot or crash removed the last asteroid. The end of this banner
  // raises the level from 0 to 1 and brings in the six asteroids.
  ShowBanner(LevelDone);
  RunTo(41 + 80 + 81);
  EXPECT_EQ(level, 1);
  EXPECT_EQ(Asteroids(), 6);
}
