// What the benchmarks share: random play until the pool is full, and
// snapshots of the whole game state, so that a benchmark can replay one
// frame of a real game as often as it likes.
#pragma once

#include <stdint.h>

#include <vector>

#include "hosts/headless/sim_options.h"
#include "tests/support/random_script.h"
#include "shell/game_state.h"
#include "world/object.h"

// Every piece of state a frame reads or writes, the held keys included.
// The framebuffer is not kept: a frame costs the same whatever it covers.
struct GameSnapshot {
  GameState game;
  uint8_t keys[256];
};

void SaveGame(GameSnapshot* snapshot);
void RestoreGame(const GameSnapshot* snapshot);

// Starts a game with the seed in an empty client and plays the random
// script of the same seed until the frame that ends with the pool empty
// (every record in play). Returns that frame, or 0 when none came within
// maxFrames.
uint64_t PlayUntilPoolFull(uint64_t seed, uint64_t maxFrames);

// What is on the field: records per list, and outline points to draw.
struct FieldCensus {
  int shots, debris, asteroids, chasers, splitters, gunships, enemyShots, letters, prizes;
  int outlines, pixels, points;
};
FieldCensus TakeCensus();
