// The random script of play.
#include "tests/support/random_script.h"

#include "player/ship.h"
#include "shell/commands.h"

// A generator of its own, so that the script does not disturb the game's
// random sequence.
static uint32_t Next(uint64_t* state) {
  *state = *state * 6364136223846793005ULL + 1442695040888963407ULL;
  return (uint32_t)(*state >> 33);
}

std::vector<SimEvent> RandomScript(uint64_t seed, uint64_t frames) {
  static const uint32_t sizeKeys[] = {'+', '-', 'n', 'N'};
  std::vector<SimEvent> events;
  uint64_t state = seed * 2654435761ULL + 1;
  for (uint64_t k = 1; k <= frames; k++) {
    uint32_t r = Next(&state);
    if (r % 12 == 0) {  // the held keys change often
      SimEvent hold{k, EVENT_HOLD, 0, {}};
      for (const ControlBinding& control : controlBindings)
        if (Next(&state) % 3 == 0) hold.keys.push_back((uint8_t)control.defaultKey);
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
