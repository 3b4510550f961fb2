// The shared software mixer of every host that makes sound: the effects
// synthesised once at start-up, a few voices, the events of each frame
// started on them, and 16-bit mono samples out at MIXER_RATE. It calls no
// host; a host feeds its audio device from it (SDL's callback, the page's
// audio node, the Windows wave output) and the simulator writes it to a WAV
// file. No allocation after MakeSoundEffects. Its state is its own and
// unguarded: a host whose device mixes on a thread of its own hands over
// and mixes under one lock. Every build makes the same samples from the
// same calls (hosts/sound/mixer_check.h holds the run that shows it).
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

// ---- For the tests, the benchmarks and the effects' recordings

// The voices of the effects, besides the one of the thrust loop, and the
// samples of every fade (4 ms): a voice taken over, the thrust loop's end,
// a silent hand-over.
enum { MIXER_VOICES = 4, MIXER_FADE = 96 };

// An effect's samples (for thrust, its loop) and their count, after
// MakeSoundEffects; null and 0 for SOUND_NONE and beyond the kinds.
const int16_t* SoundEffectSamples(int kind, int* count);

// An effect's loudest sample, as a magnitude.
int SoundEffectPeak(int kind);

// What voice `voice` (0 to MIXER_VOICES - 1; MIXER_VOICES is the thrust
// loop's) plays: its kind, SOUND_NONE when it plays nothing or fades out,
// and into *position how many of its samples it has played (the loop's:
// where it is in the loop).
int MixerVoiceKind(int voice, int* position);
