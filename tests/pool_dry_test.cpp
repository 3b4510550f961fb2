// The pool run dry for long stretches: constant fire and thrust among many
// asteroids, a smartbomb among many enemies, a banner with no record left.
// Fewer letters, sparks, fragments or pieces, countdowns reset, and nothing
// else: the world stays consistent every frame.
#include <gtest/gtest.h>

#include "hosts/headless/headless.h"
#include "opponents/chasers.h"
#include "opponents/gunships.h"
#include "opponents/splitters.h"
#include "player/ship.h"
#include "shell/commands.h"
#include "hosts/headless/sim_run.h"
#include "tests/support/game_state.h"
#include "tests/support/invariants.h"
#include "effects/banner.h"
#include "world/play.h"

class PoolDry : public ::testing::Test {
 protected:
  uint64_t frame = 0;
  std::vector<SimEvent> events;
  size_t next = 0;
  void Start(uint32_t seed, const char* fieldSize) {
    ResetGameState();
    SimOptions options;
    options.hasSeed = 1;
    options.seed = seed;
    options.hasFieldSize = 1;
    options.fieldSize = fieldSize;
    ASSERT_TRUE(SimStartUp(options));
  }
  // Runs to frame k, checking the world after every frame; returns how many
  // of those frames ended with the pool empty.
  int RunTo(uint64_t k) {
    int dry = 0;
    while (frame < k) {
      SimTick(++frame, 50, events, &next);
      std::string problem = CheckWorld();
      EXPECT_EQ(problem, "") << "frame " << frame;
      if (!problem.empty()) return dry;
      dry += freeList.head == nullptr;
    }
    return dry;
  }
  enum { HELD_LIFE = 1000000 };
  // Takes up to count free records as invisible, long-lived letters, so
  // that the world stays consistent while they are held.
  static void Hold(int count) {
    for (int i = 0; i < count; i++) {
      GameObject* o = PopFront(&freeList);
      if (!o) return;
      o->life = HELD_LIFE;
      o->pointCount = 1;
      o->color = 0;
      PushFront(&letterList, o);
    }
  }
  static void Release() {
    GameObject* next;
    for (GameObject* o = letterList.head; o; o = next) {
      next = o->next;
      if (o->life <= HELD_LIFE - 100000) continue;
      Unlink(&letterList, o);
      PushFront(&freeList, o);
    }
  }
};

TEST_F(PoolDry, ConstantFireAndThrustAmongManyAsteroids) {
  // Level 12 on the largest field: 19 asteroids that break into many
  // pieces, while the ship thrusts, turns and fires without pause and most
  // of the pool is taken.
  Start(6, "-8");
  events = {{1, EVENT_KEYDOWN, 123, {}}, {60, EVENT_HOLD, 0, {40, 32, 37}}};
  RunTo(59);
  Hold(100);
  int dry = RunTo(3000);
  EXPECT_GT(dry, 300) << "the pool was empty for long stretches";
  EXPECT_GT(score, 0);
}

TEST_F(PoolDry, CountdownsResetWithoutObjectsWhenThePoolIsEmpty) {
  Start(6, "0");
  Hold(POOL_SIZE);
  gunshipCountdown = 0;
  splitterCountdown = 0;
  chaserCountdown = 0;
  int enemies = enemyCount;
  RunTo(1);
  EXPECT_EQ(enemyCount, enemies);
  EXPECT_GE(gunshipCountdown, 1000 - 8 * level);
  EXPECT_GE(splitterCountdown, 1000 - 4 * level);
  EXPECT_GE(chaserCountdown, 100 - 2 * level);
  EXPECT_EQ(gunshipList.head, nullptr);
  EXPECT_EQ(splitterList.head, nullptr);
  EXPECT_EQ(chaserList.head, nullptr);
}

TEST_F(PoolDry, SmartbombAmongEnemiesThatFillThePool) {
  Start(8, "0");
  RunTo(35);  // past the start protection
  level = 3;
  for (int i = 0; GameObject* probe = freeList.head; i++) {
    (void)probe;
    if (i % 3 == 0) SpawnChaser();
    else if (i % 3 == 1) SpawnGunship();
    else SpawnSplitter(-9000 + 97 * i, 11000, 64, 4);
  }
  ASSERT_EQ(freeList.head, nullptr);
  int opponents = enemyCount;
  ASSERT_GT(opponents, 100);
  ship->x = ship->y = 30000;  // out of the enemies' way meanwhile
  events = {{frame + 1, EVENT_HOLD, 0, {83}}, {frame + 2, EVENT_HOLD, 0, {}}};
  int32_t bombsBefore = bombs;
  uint64_t bombFrame = frame + 1;
  RunTo(bombFrame + 4);
  EXPECT_EQ(bombs, bombsBefore - 1);
  EXPECT_GT(ListLength(chaserList) + ListLength(gunshipList) + ListLength(splitterList), 0);
  RunTo(bombFrame + 5);
  EXPECT_EQ(chaserList.head, nullptr);
  EXPECT_EQ(gunshipList.head, nullptr);
  EXPECT_EQ(splitterList.head, nullptr);
  EXPECT_EQ(enemyCount, ListLength(asteroidList));
  RunTo(bombFrame + 200);
}

TEST_F(PoolDry, BannerWithNoRecordLeftStillRunsItsTimer) {
  Start(10, "0");
  Hold(POOL_SIZE);
  int letters = ListLength(letterList);
  OnKeyDown(mainWindow, 116);  // F5: the field is cleared, but no letter can be made
  EXPECT_EQ(bannerActive, 1);
  EXPECT_EQ(HeadlessTimerRunning(SHORT_BANNER_TIMER), 1);
  // The cleared field gave records back; the banner's letters used only those.
  EXPECT_LE(ListLength(letterList) - letters, 6);
  Release();
  RunTo(60);
  EXPECT_EQ(bannerActive, 0);
  EXPECT_EQ(level, 5);
}

TEST_F(PoolDry, BannerAtAnEmptyPoolMakesNoLetters) {
  Start(12, "0");
  Hold(POOL_SIZE);
  int letters = ListLength(letterList);
  ShowBanner(GetReady);
  EXPECT_EQ(ListLength(letterList), letters);
  EXPECT_EQ(bannerActive, 1);
  EXPECT_EQ(HeadlessTimerDue(BANNER_TIMER), 4000u);
  EXPECT_EQ(CheckWorld(), "");
}
