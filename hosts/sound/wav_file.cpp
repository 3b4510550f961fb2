// The WAV file: a RIFF header of the PCM format, then the samples, every
// number little-endian whatever the machine.
#include "hosts/sound/wav_file.h"

#include <string.h>

#include "hosts/sound/mixer.h"

enum { HEADER_SIZE = 44, CHUNK = 2048 };

static void Put16(uint8_t* at, uint32_t v) {
  at[0] = (uint8_t)v;
  at[1] = (uint8_t)(v >> 8);
}

static void Put32(uint8_t* at, uint32_t v) {
  Put16(at, v & 0xFFFF);
  Put16(at + 2, v >> 16);
}

// The header of a file of that many samples.
static void MakeHeader(uint8_t* h, uint64_t samples) {
  uint32_t data = (uint32_t)(samples * 2);
  memcpy(h, "RIFF", 4);
  Put32(h + 4, 36 + data);
  memcpy(h + 8, "WAVE", 4);
  memcpy(h + 12, "fmt ", 4);
  Put32(h + 16, 16);              // the format chunk's size
  Put16(h + 20, 1);               // PCM
  Put16(h + 22, 1);               // mono
  Put32(h + 24, MIXER_RATE);      // samples a second
  Put32(h + 28, MIXER_RATE * 2);  // bytes a second
  Put16(h + 32, 2);               // bytes a sample
  Put16(h + 34, 16);              // bits a sample
  memcpy(h + 36, "data", 4);
  Put32(h + 40, data);
}

static int Write(WavFile* wav, const uint8_t* bytes, size_t n) {
  if (!wav->failed && fwrite(bytes, 1, n, wav->file) != n) wav->failed = 1;
  return !wav->failed;
}

int OpenWavFile(WavFile* wav, const char* path) {
  wav->samples = 0;
  wav->failed = 0;
  wav->file = fopen(path, "wb");
  if (!wav->file) return 0;
  uint8_t header[HEADER_SIZE];
  MakeHeader(header, 0);
  Write(wav, header, sizeof header);
  return 1;
}

int WriteWavSamples(WavFile* wav, const int16_t* samples, int count) {
  if (wav->samples + (uint64_t)count > WAV_MAX_SAMPLES) wav->failed = 1;
  uint8_t bytes[2 * CHUNK];
  for (int at = 0; at < count && !wav->failed; at += CHUNK) {
    int n = count - at < CHUNK ? count - at : CHUNK;
    for (int i = 0; i < n; i++) Put16(bytes + 2 * i, (uint16_t)samples[at + i]);
    Write(wav, bytes, (size_t)(2 * n));
  }
  if (!wav->failed) wav->samples += (uint64_t)count;
  return !wav->failed;
}

int CloseWavFile(WavFile* wav) {
  if (!wav->file) return 0;
  uint8_t header[HEADER_SIZE];
  MakeHeader(header, wav->samples);
  if (fflush(wav->file) != 0 || fseek(wav->file, 0, SEEK_SET) != 0) wav->failed = 1;
  Write(wav, header, sizeof header);
  if (fclose(wav->file) != 0) wav->failed = 1;
  wav->file = nullptr;
  return !wav->failed;
}
