// The mixer's check run, the same in every build: a fixed sequence of
// MIXER_CHECK_FRAMES hand-overs (10 s of 50 ms frames) with every kind of
// event, voices taken over, the thrust loop held and let go and a silent
// stretch, mixed MIXER_FRAME_SAMPLES samples a frame from a reset mixer,
// and the FNV-1a digest of the samples every host's build must reproduce.
#pragma once

#include <stdint.h>

enum { MIXER_CHECK_FRAMES = 200, MIXER_FRAME_SAMPLES = 1200 };

// The digest of the check run's samples (each as two bytes, low first).
extern const uint64_t MIXER_CHECK_DIGEST;

// The events of check frame `frame` into events (room for FRAME_SOUND_ROOM),
// their count returned and whether the frame is heard into *audible.
int MixerCheckFrame(int frame, uint8_t* events, int* audible);

// FNV-1a over samples, continuing from digest (start from FNV_START).
enum : uint64_t { FNV_START = 14695981039346656037ull };
uint64_t DigestSamples(uint64_t digest, const int16_t* samples, int count);

// The check run: MakeSoundEffects, the sequence mixed, its digest. Leaves
// the mixer reset.
uint64_t RunMixerCheck();
