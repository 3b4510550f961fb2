// The simulator's sound log and audio: every hand-over of the headless host
// comes to OnHandOver, which writes its line and mixes the samples up to
// its tick before the mixer is fed it.
#include "hosts/headless/sim_sound.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

#include "effects/sounds.h"
#include "hosts/headless/headless.h"
#include "hosts/headless/sim_run.h"
#include "hosts/sound/mixer.h"
#include "hosts/sound/wav_file.h"

enum { SAMPLES_PER_MS = MIXER_RATE / 1000, MIX_CHUNK = 4096 };

static FILE* soundLog;
static int logAudible;     // as the log stands: it starts audible
static int lineOpen;       // a line of events of this tick is being written
static int audioOn;
static WavFile wav;
static uint64_t tick;      // the tick whose hand-overs come now
static uint64_t period;    // samples a tick
static uint64_t lastSample;  // the end of the run's audio
static int sample;         // --sound-sample's event, or 0

// The audio up to sample `to` (at most the run's end), from the mixer.
static void MixUpTo(uint64_t to) {
  static int16_t chunk[MIX_CHUNK];
  if (to > lastSample) to = lastSample;
  while (wav.samples < to && !wav.failed) {
    uint64_t left = to - wav.samples;
    int n = left < MIX_CHUNK ? (int)left : MIX_CHUNK;
    MixSamples(chunk, n);
    WriteWavSamples(&wav, chunk, n);
  }
}

static void EndLine() {
  if (lineOpen) fputc('\n', soundLog);
  lineOpen = 0;
}

// A line when the hand-over is heard otherwise than the one before, and
// its events on the tick's line.
static void Log(const uint8_t* events, int count, int audible) {
  if (audible != logAudible) {
    EndLine();
    fprintf(soundLog, "%llu %s\n", (unsigned long long)tick, audible ? "audible" : "silent");
    logAudible = audible;
  }
  for (int i = 0; i < count; i++) {
    if (!lineOpen) fprintf(soundLog, "%llu", (unsigned long long)tick);
    lineOpen = 1;
    fprintf(soundLog, " %s", events[i] < SOUND_KIND_COUNT ? soundNames[events[i]] : "?");
  }
}

static void OnHandOver(const uint8_t* events, int count, int audible) {
  if (audioOn) MixUpTo(tick * period);
  if (soundLog) Log(events, count, audible);
}

int OpenSimSound(const SimOptions& options, std::string* error) {
  soundLog = nullptr;
  audioOn = 0;
  logAudible = 1;
  lineOpen = 0;
  sample = options.soundSample;
  if (!options.soundLogPath.empty()) {
    soundLog = fopen(options.soundLogPath.c_str(), "wb");
    if (!soundLog) {
      *error = "option --sound-log: cannot open " + QuotePath(options.soundLogPath, "'-'") +
               ": " + strerror(errno);
      return 0;
    }
  }
  if (!options.audioPath.empty()) {
    if (!OpenWavFile(&wav, options.audioPath.c_str())) {
      *error = "option --audio: cannot open " + QuotePath(options.audioPath, "'-'") + ": " +
               strerror(errno);
      return 0;
    }
    audioOn = 1;
    MakeSoundEffects();
    ResetMixer();
  }
  SetHeadlessMixing(audioOn && !sample);
  SetHeadlessSoundListener(soundLog || audioOn ? OnHandOver : nullptr);
  return 1;
}

int PlanSimAudio(uint64_t frames, uint64_t periodMs, std::string* error) {
  period = periodMs * SAMPLES_PER_MS;
  if (!audioOn) return 1;
  if (period != 0 && frames > WAV_MAX_SAMPLES / period) {
    *error = "option --audio: " + std::to_string(frames) + " frames of " +
             std::to_string(periodMs) + " ms are more than a WAV file holds";
    return 0;
  }
  lastSample = frames * period;
  return 1;
}

// --sound-sample's event comes at tick 1, and every tick after hands over
// nothing, as a frame does in which nothing is heard (a thrust loop ends).
void StartSimSoundTick(uint64_t frame) {
  tick = frame;
  if (!audioOn || !sample) return;
  MixUpTo(frame * period);
  const uint8_t event = (uint8_t)sample;
  MixFrameSounds(&event, frame == 1 ? 1 : 0, 1);
}

int EndSimSoundTick(const SimOptions& options) {
  if (soundLog) {
    EndLine();
    if (ferror(soundLog)) return SimCannotWrite("the sound log", QuotePath(options.soundLogPath, "'-'"));
  }
  if (audioOn && wav.failed) return SimCannotWrite("the audio", QuotePath(options.audioPath, "'-'"));
  return 0;
}

int FinishSimSound(const SimOptions& options, uint64_t frames, int status) {
  SetHeadlessSoundListener(nullptr);
  SetHeadlessMixing(0);
  if (soundLog) {
    EndLine();
    if (fclose(soundLog) != 0 && status == 0)
      status = SimCannotWrite("the sound log", QuotePath(options.soundLogPath, "'-'"));
    soundLog = nullptr;
  }
  if (audioOn) {
    if (status == 0) MixUpTo(frames * period);
    if (!CloseWavFile(&wav) && status == 0)
      status = SimCannotWrite("the audio", QuotePath(options.audioPath, "'-'"));
    audioOn = 0;
  }
  return status;
}
