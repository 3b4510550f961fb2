// Random play: the game driven by a seeded random script of held keys and
// commands over every field size, with the world checked after every frame.
// KORVANIX_SOAK_FRAMES and KORVANIX_SOAK_SEEDS lengthen the run.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "shell/commands.h"
#include "shell/sim_run.h"
#include "tests/support/game_state.h"
#include "tests/support/invariants.h"
#include "world/banner.h"

static uint64_t EnvOr(const char* name, uint64_t fallback) {
  const char* value = getenv(name);
  return value && *value ? strtoull(value, nullptr, 10) : fallback;
}

// A small generator of its own, so that the script does not disturb the
// game's random sequence.
static uint32_t Next(uint64_t* state) {
  *state = *state * 6364136223846793005ULL + 1442695040888963407ULL;
  return (uint32_t)(*state >> 33);
}

static std::vector<SimEvent> RandomScript(uint64_t seed, uint64_t frames) {
  static const uint8_t controls[] = {9, 37, 39, 40, 38, 32, 83};
  static const uint32_t sizeKeys[] = {'+', '-', 'n', 'N'};
  std::vector<SimEvent> events;
  uint64_t state = seed * 2654435761ULL + 1;
  for (uint64_t k = 1; k <= frames; k++) {
    uint32_t r = Next(&state);
    if (r % 12 == 0) {  // the held keys change often
      SimEvent hold{k, EVENT_HOLD, 0, {}};
      for (uint8_t key : controls)
        if (Next(&state) % 3 == 0) hold.keys.push_back(key);
      events.push_back(hold);
    }
    uint32_t c = Next(&state) % 4000;
    if (c < 8) events.push_back({k, EVENT_KEYDOWN, 112 + Next(&state) % 12, {}});
    else if (c < 14) events.push_back({k, EVENT_CHAR, sizeKeys[Next(&state) % 4], {}});
    else if (c < 17) events.push_back({k, EVENT_COMMAND, CMD_NEW_GAME, {}});
    else if (c < 19) events.push_back({k, EVENT_CHAR, 27, {}});
    else if (c < 20) events.push_back({k, EVENT_KEYDOWN, Next(&state) % 256, {}});
  }
  return events;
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

TEST(Soak, RandomPlayKeepsTheWorldConsistent) {
  uint64_t seeds = EnvOr("KORVANIX_SOAK_SEEDS", 6);
  uint64_t frames = EnvOr("KORVANIX_SOAK_FRAMES", 8000);
  for (uint64_t seed = 1; seed <= seeds; seed++) {
    Soak(seed, frames);
    if (HasFatalFailure()) return;
  }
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
