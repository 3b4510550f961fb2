// A seeded random script of play: held controls that change often, F-keys,
// size keys, New Game, the boss key and stray keys, for the soak test and
// the benchmarks.
#pragma once

#include <stdint.h>

#include <vector>

#include "hosts/headless/sim_options.h"

std::vector<SimEvent> RandomScript(uint64_t seed, uint64_t frames);
