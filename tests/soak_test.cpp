// Random play: the game driven by a seeded random script of held keys and
// commands over every field size, with the world checked after every frame.
// KORVANIX_SOAK_FRAMES and KORVANIX_SOAK_SEEDS lengthen the run, from seed
// KORVANIX_SOAK_FIRST_SEED on.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "shell/commands.h"
#include "hosts/headless/sim_run.h"
#include "tests/support/game_state.h"
#include "tests/support/invariants.h"
#include "tests/support/random_script.h"
#include "effects/banner.h"

static uint64_t EnvOr(const char* name, uint64_t fallback) {
  const char* value = getenv(name);
  return value && *value ? strtoull(value, nullptr, 10) : fallback;
}

static void Soak(uint64_t seed, uint64_t frames) {
  ResetGameState();
  SimOptions options;
  options.hasSeed = 1;
  options.seed = (uint32_t)seed;
  options.hasFieldSize = 1;
  options.fieldSize = std::to_string((int)(seed % 17) - 8);
  ASSERT_TRUE(SimStartUp(options));
  std::vector<SimEvent> events = RandomScript(seed, frames);
  ASSERT_EQ(CheckWorld(), "") << "seed " << seed << " at start-up";
  size_t next = 0;
  for (uint64_t k = 1; k <= frames; k++) {
    SimTick(k, 50, events, &next);
    std::string problem = CheckWorld();
    ASSERT_EQ(problem, "") << "seed " << seed << " frame " << k;
  }
}

// Each seed plays on after another seed's violation, so that a long run
// counts them all (tools/soak.sh runs disjoint ranges in parallel).
TEST(Soak, RandomPlayKeepsTheWorldConsistent) {
  uint64_t first = EnvOr("KORVANIX_SOAK_FIRST_SEED", 1);
  uint64_t seeds = EnvOr("KORVANIX_SOAK_SEEDS", 6);
  uint64_t frames = EnvOr("KORVANIX_SOAK_FRAMES", 8000);
  for (uint64_t seed = first; seed < first + seeds; seed++) Soak(seed, frames);
}

TEST(Soak, TheCheckFindsABrokenWorld) {
  ResetGameState();
  SimOptions options;
  options.hasSeed = 1;
  ASSERT_TRUE(SimStartUp(options));
  ASSERT_EQ(CheckWorld(), "");
  enemyCount++;
  EXPECT_NE(CheckWorld(), "");
  enemyCount--;
  GameObject* lost = PopFront(&freeList);
  EXPECT_NE(CheckWorld(), "");
  PushFront(&letterList, lost);
  lost->pointCount = 15;
  EXPECT_NE(CheckWorld(), "");
  lost->pointCount = 3;
  lost->color = 16;
  EXPECT_NE(CheckWorld(), "");
  lost->color = 3;
  EXPECT_EQ(CheckWorld(), "");
  lost->next = lost;  // a loop
  EXPECT_NE(CheckWorld(), "");
}
