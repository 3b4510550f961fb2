// The shared software mixer of every host that makes sound: the effects
// synthesised once at start-up, a few voices, the events of each frame
// started on them, and 16-bit mono samples out at MIXER_RATE. It calls no
// host; a host feeds its audio device from it (SDL's callback, the page's
// audio node, the Windows wave output) and the simulator writes it to a WAV
// file. No allocation after MakeSoundEffects.
#pragma once

#include <stdint.h>

enum { MIXER_RATE = 24000 };  // samples a second: 24 a millisecond

// Synthesises every event's sound into the mixer's own tables and stops
// every voice. Call once before anything else; calling again is harmless.
void MakeSoundEffects();

// One frame's hand-over (display/platform.h PlayFrameSounds): the events
// start on voices from the next sample mixed; silent (audible 0) stops
// every voice and starts nothing.
void MixFrameSounds(const uint8_t* events, int count, int audible);

// The next count samples.
void MixSamples(int16_t* out, int count);

// Every voice stopped, as at start-up.
void ResetMixer();
