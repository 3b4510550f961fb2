// Test support: puts every piece of game state back to how a fresh program
// starts, and starts the game headless as the simulator does.
#pragma once

#include <stdint.h>

#include "world/object.h"

// Program-start state: a zero pool, empty lists, every counter at its
// initial value, the default settings and an empty 640 x 480 client.
void ResetGameState();

// ResetGameState, then InitGame with the given seed and the settings
// already stored in the headless table; the ship is the pool's last record.
void StartGameHeadless(uint32_t seed);

// The number of records on a list.
int ListLength(const ObjectList& list);
