// The whole state of a game in one record: every global the game reads or
// writes from frame to frame, so that tests and benchmarks can put a game
// back exactly as it was, or as a program that has just started has it.
#pragma once

#include <stdint.h>

#include "shell/status.h"
#include "player/ship.h"
#include "player/shots.h"
#include "world/object.h"

struct GameState {
  GameObject pool[POOL_SIZE];
  GameObject* ship;
  ObjectList lists[LIST_COUNT];  // in the order of gameLists
  uint32_t randomSeed;
  int32_t fieldScale, frameDelay;
  int32_t level, score, highScore, lastLifeScore;
  int32_t bannerActive, enemyCount;
  int32_t shields, shieldTime, bombs, bombTime, fireDelay;
  uint32_t heldControls;
  int32_t keys[CONTROL_COUNT];  // in the order of controlBindings
  int32_t prizeCountdown, gunshipCountdown, splitterCountdown, chaserCountdown;
  int32_t bossMode;
  int32_t soundOn, watcherSoundOn;
  ShotBox shotBox;
  uint8_t statusCells[STATUS_CACHE_SIZE];
  int32_t statusLength;
};

void SaveGameState(GameState* state);
void RestoreGameState(const GameState* state);

// The state of a program that has just started, before InitGame: a zeroed
// pool, empty lists and no ship, every counter at its first value, the
// default field, frame period and key bindings, sound on and nothing queued,
// a status line never drawn, and neither a recording being made nor one
// playing. The game window is
// left as it is.
void ClearGameState();
