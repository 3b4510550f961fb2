// The platform's sound: the frame's events handed over at the end of each
// tick.
#include "display/platform.h"

// audio output comes with the host's audio device
void PlayFrameSounds(GameWindow*, const uint8_t*, int, int) {}
