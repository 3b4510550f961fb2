// Random play for the benchmarks, and the game state saved and restored.
#include "bench/play.h"

#include <string.h>

#include "display/headless.h"
#include "display/status.h"
#include "opponents/chasers.h"
#include "opponents/gunships.h"
#include "opponents/prizes.h"
#include "opponents/splitters.h"
#include "player/ship.h"
#include "player/shots.h"
#include "shell/commands.h"
#include "shell/sim_run.h"
#include "tests/support/game_state.h"
#include "world/banner.h"
#include "world/frame.h"
#include "world/progress.h"

static ObjectList* const lists[10] = {&freeList,   &shotList,     &debrisList,  &asteroidList,
                                      &chaserList, &splitterList, &gunshipList, &enemyShotList,
                                      &letterList, &prizeList};

void SaveGame(GameSnapshot* s) {
  memcpy(s->pool, objectPool, sizeof objectPool);
  s->ship = ship;
  for (int i = 0; i < 10; i++) s->lists[i] = *lists[i];
  s->randomSeed = randomSeed;
  s->fieldScale = fieldScale;
  s->level = level;
  s->score = score;
  s->highScore = highScore;
  s->lastLifeScore = lastLifeScore;
  s->bannerActive = bannerActive;
  s->enemyCount = enemyCount;
  s->shields = shields;
  s->shieldTime = shieldTime;
  s->bombs = bombs;
  s->bombTime = bombTime;
  s->fireDelay = fireDelay;
  s->prizeIn = prizeCountdown;
  s->gunshipIn = gunshipCountdown;
  s->splitterIn = splitterCountdown;
  s->chaserIn = chaserCountdown;
  s->bossMode = bossMode;
  s->shotBox[0] = shotBox.minX;
  s->shotBox[1] = shotBox.minY;
  s->shotBox[2] = shotBox.maxX;
  s->shotBox[3] = shotBox.maxY;
  memcpy(s->statusCells, statusCells, sizeof s->statusCells);
  s->statusLength = statusLength;
  for (int k = 0; k < 256; k++) s->keys[k] = (uint8_t)(KeyIsDown(k) != 0);
}

void RestoreGame(const GameSnapshot* s) {
  memcpy(objectPool, s->pool, sizeof objectPool);
  ship = s->ship;
  for (int i = 0; i < 10; i++) *lists[i] = s->lists[i];
  randomSeed = s->randomSeed;
  SetFieldScale(s->fieldScale);
  level = s->level;
  score = s->score;
  highScore = s->highScore;
  lastLifeScore = s->lastLifeScore;
  bannerActive = s->bannerActive;
  enemyCount = s->enemyCount;
  shields = s->shields;
  shieldTime = s->shieldTime;
  bombs = s->bombs;
  bombTime = s->bombTime;
  fireDelay = s->fireDelay;
  prizeCountdown = s->prizeIn;
  gunshipCountdown = s->gunshipIn;
  splitterCountdown = s->splitterIn;
  chaserCountdown = s->chaserIn;
  bossMode = s->bossMode;
  shotBox = {s->shotBox[0], s->shotBox[1], s->shotBox[2], s->shotBox[3]};
  memcpy(statusCells, s->statusCells, sizeof s->statusCells);
  statusLength = s->statusLength;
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
    SimTick(k, 50, events, &next);
    if (!freeList.head && !bossMode) return k;
  }
  return 0;
}

FieldCensus TakeCensus() {
  FieldCensus c = {};
  int* counts[] = {&c.shots,    &c.debris,     &c.asteroids, &c.chasers, &c.splitters,
                   &c.gunships, &c.enemyShots, &c.letters,   &c.prizes};
  for (int i = 1; i < 10; i++)
    for (const GameObject* o = lists[i]->head; o; o = o->next) {
      ++*counts[i - 1];
      if (o->pointCount <= 1) c.pixels++;
      else c.outlines++, c.points += o->pointCount;
    }
  return c;
}
