// Random play for the benchmarks, and the game state saved and restored.
#include "bench/play.h"

#include <string.h>

#include "hosts/headless/headless.h"
#include "shell/status.h"
#include "opponents/chasers.h"
#include "opponents/gunships.h"
#include "opponents/prizes.h"
#include "opponents/splitters.h"
#include "player/ship.h"
#include "player/shots.h"
#include "shell/commands.h"
#include "hosts/headless/sim_run.h"
#include "tests/support/game_state.h"
#include "effects/banner.h"

void SaveGame(GameSnapshot* s) {
  SaveGameState(&s->game);
  // Any nonzero answer is stored as 1, so a snapshot holds only 0 or 1 for each key.
  for (int k = 0; k < 256; k++) s->keys[k] = (uint8_t)(KeyIsDown(k) != 0);
}

void RestoreGame(const GameSnapshot* s) {
  RestoreGameState(&s->game);
  // All 256 keys are written, the released ones too, so no key held in an earlier snapshot stays
  // down.
  for (int k = 0; k < 256; k++) SetKeyDown(k, s->keys[k]);
}

uint64_t PlayUntilPoolFull(uint64_t seed, uint64_t maxFrames) {
  ResetGameState();
  SimOptions options;
  options.hasSeed = 1;
  options.seed = (uint32_t)seed;
  // The game does not depend on the client size: play without drawing.
  options.clientWidth = options.clientHeight = 0;
  if (!SimStartUp(options)) return 0;
  std::vector<SimEvent> events = RandomScript(seed, maxFrames);
  size_t next = 0;
  for (uint64_t k = 1; k <= maxFrames; k++) {
    // next carries the place in the script from one tick to the next. Ticks count from 1, which
    // leaves 0 free to mean failure.
    SimTick(k, 50, events, &next);
    // A full pool does not count while bossMode is set; play goes on. Returning here leaves the
    // state ready for SaveGame.
    if (!freeList.head && !bossMode) return k;
  }
  return 0;
}

FieldCensus TakeCensus() {
  FieldCensus c = {};
  // Must follow the order of gameLists: list 1 counts into shots, list 9 into prizes.
  int* counts[] = {&c.shots,    &c.debris,     &c.asteroids, &c.chasers, &c.splitters,
                   &c.gunships, &c.enemyShots, &c.letters,   &c.prizes};
  for (int i = FIRST_PLAY_LIST; i < LIST_COUNT; i++)
    for (const GameObject* o = gameLists[i].list->head; o; o = o->next) {
      ++*counts[i - 1];
      // A 14-point record adds 1 to outlines and 14 to points.
      if (o->pointCount <= 1) c.pixels++;
      else c.outlines++, c.points += o->pointCount;
    }
  return c;
}
