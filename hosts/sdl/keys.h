// The keyboard of the Linux program in the game's terms: each key as the
// Windows virtual-key code that the "Keys" settings and the recordings
// store, so that a binding keeps its meaning on every host.
#pragma once

#include <SDL.h>

// The virtual-key code of a key, 0 for a key the game has no code for.
int VirtualKeyOf(SDL_Scancode scancode);

// Whether the key of a virtual-key code is down in SDL's keyboard state
// (either key of a pair such as the two Shift keys).
int VirtualKeyIsDown(const Uint8* state, int virtualKey);

// The table itself: each code with up to two keys.
struct KeyName {
  int virtualKey;
  SDL_Scancode first, second;
};
extern const KeyName keyNames[];
extern const int keyNameCount;
