// A WAV file of 16-bit PCM mono samples at MIXER_RATE, written as the
// samples come: the header holds the sizes once the file is finished.
#pragma once

#include <stdint.h>
#include <stdio.h>

struct WavFile {
  FILE* file;
  uint64_t samples;  // written so far
  int failed;        // a write went wrong
};

// The most samples a WAV file holds: its sizes are 32-bit counts of bytes.
static const uint64_t WAV_MAX_SAMPLES = (0xFFFFFFFFull - 36) / 2;

// Creates the file with room for its header: 0 when it cannot be made.
int OpenWavFile(WavFile* wav, const char* path);

// Appends the samples; 0 once anything could not be written (or the file
// would hold more than WAV_MAX_SAMPLES).
int WriteWavSamples(WavFile* wav, const int16_t* samples, int count);

// Writes the header with the sizes and closes the file: 0 when anything
// of it could not be written.
int CloseWavFile(WavFile* wav);
