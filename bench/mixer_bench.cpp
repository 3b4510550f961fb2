// The shared mixer's cost a frame: one hand-over and the 1200 samples
// (50 ms) that follow it, in play as it usually sounds and with every
// voice busy.
#include <benchmark/benchmark.h>

#include "effects/sounds.h"
#include "hosts/sound/mixer.h"
#include "hosts/sound/mixer_check.h"

namespace {

// Thrust held, a shot every fourth frame, an asteroid breaking every
// tenth: mostly two or three voices.
void BM_MixFrameTypical(benchmark::State& state) {
  MakeSoundEffects();
  int16_t samples[MIXER_FRAME_SAMPLES];
  uint8_t events[4];
  int frame = 0;
  for (auto _ : state) {
    int count = 0;
    events[count++] = SOUND_THRUST;
    if (frame % 4 == 0) events[count++] = SOUND_SHOT;
    if (frame % 10 == 3) events[count++] = SOUND_ASTEROID_MEDIUM;
    MixFrameSounds(events, count, 1);
    MixSamples(samples, MIXER_FRAME_SAMPLES);
    benchmark::DoNotOptimize(samples);
    frame++;
  }
  ResetMixer();
}
BENCHMARK(BM_MixFrameTypical);

// Every voice busy and the thrust loop on, and every frame more events than
// voices, so each frame takes voices over and crossfades.
void BM_MixFrameAllVoicesBusy(benchmark::State& state) {
  MakeSoundEffects();
  int16_t samples[MIXER_FRAME_SAMPLES];
  const uint8_t events[] = {SOUND_THRUST, SOUND_SHIP_LOST, SOUND_SMARTBOMB, SOUND_GUNSHIP_DESTROYED,
                            SOUND_SPLITTER_DESTROYED, SOUND_CHASER_DESTROYED, SOUND_ASTEROID_LARGE};
  MixFrameSounds(events, sizeof events, 1);
  MixSamples(samples, MIXER_FRAME_SAMPLES);
  for (auto _ : state) {
    MixFrameSounds(events, sizeof events, 1);
    MixSamples(samples, MIXER_FRAME_SAMPLES);
    benchmark::DoNotOptimize(samples);
  }
  ResetMixer();
}
BENCHMARK(BM_MixFrameAllVoicesBusy);

// The check run: 200 frames (10 s) of hand-overs and samples.
void BM_MixerCheckRun(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(RunMixerCheck());
}
BENCHMARK(BM_MixerCheckRun);

}  // namespace
