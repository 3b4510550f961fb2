// The page's sound: each frame's events handed to the shared mixer, whose
// samples page.js's audio node pulls (korvanix_audio_mix) as floats from
// one buffer made here, at MIXER_RATE. Until the page has an audio context
// that plays (after the first key or touch) nothing is handed over, so
// that nothing stale sounds when it starts; a hush drops every voice at
// once (the tab hidden).
//
// For the tests, a capture in place of the audio node: frameDelay
// milliseconds' worth of samples mixed just before each tick of the frame
// timer. Whatever was handed over since the last one (keys, banner timers)
// is heard from that mix on, and the frame's own from the next: the
// simulator's order, so that the capture of a game equals `korvanix-sim
// --replay --audio` of its recording.
#include <emscripten.h>
#include <string.h>

#include <vector>

#include "hosts/sound/mixer.h"
#include "hosts/sound/mixer_check.h"
#include "hosts/web/web.h"
#include "effects/sounds.h"
#include "shell/host_kit.h"

// The most the audio node asks for at once: its block of 1024 samples, or
// as many as a block at 8000 samples a second needs at MIXER_RATE when the
// page resamples.
enum { AUDIO_ROOM = 1024 * MIXER_RATE / 8000 + 8 };

static float audioBlock[AUDIO_ROOM];
static int16_t mixed[AUDIO_ROOM];
static int listening;  // an audio context plays: hand-overs go to the mixer

// The capture's samples (made when it begins) and how many are mixed.
struct Capture {
  int on, overflowed;
  std::vector<int16_t> samples;
  size_t count;
};
static Capture capture;

void StartWebSound() { MakeSoundEffects(); }

void PlayFrameSounds(GameWindow*, const uint8_t* events, int count, int audible) {
  if (count < 0) count = 0;
  if (capture.on || listening) MixFrameSounds(events, count, audible);
}

void BeforeWebTimer(int id) {
  if (!capture.on || id != FRAME_TIMER) return;
  size_t n = (size_t)frameDelay * (MIXER_RATE / 1000);
  if (capture.count + n > capture.samples.size()) {
    capture.overflowed = 1;
    return;
  }
  MixSamples(capture.samples.data() + capture.count, (int)n);
  capture.count += n;
}

extern "C" {

// The page's audio context plays (1) or is gone or suspended (0). From
// when it plays the mixer starts afresh (the capture's goes on as the
// frames have it).
EMSCRIPTEN_KEEPALIVE void korvanix_audio_listen(int on) {
  if (on && !listening && !capture.on) ResetMixer();
  listening = on ? 1 : 0;
}

// Every voice dropped at once: the page is hidden.
EMSCRIPTEN_KEEPALIVE void korvanix_audio_hush() {
  if (!capture.on) ResetMixer();
}

// The next count samples (at most AUDIO_ROOM) as floats in -1 to 1, in the
// buffer returned (the same every time); silence while capturing.
EMSCRIPTEN_KEEPALIVE float* korvanix_audio_mix(int count) {
  if (count > AUDIO_ROOM) count = AUDIO_ROOM;
  if (count < 0) count = 0;
  if (capture.on) {
    memset(mixed, 0, sizeof mixed);
  } else {
    MixSamples(mixed, count);
  }
  for (int i = 0; i < count; i++) audioBlock[i] = (float)mixed[i] * (1.0f / 32768.0f);
  return audioBlock;
}
EMSCRIPTEN_KEEPALIVE int korvanix_audio_room() { return AUDIO_ROOM; }
EMSCRIPTEN_KEEPALIVE int korvanix_audio_rate() { return MIXER_RATE; }

// Before start-up, for the tests: room for `room` samples captured, the
// audio node given silence.
EMSCRIPTEN_KEEPALIVE void korvanix_capture_begin(int room) {
  capture.on = 1;
  capture.samples.assign(room > 0 ? (size_t)room : 0, 0);
  capture.count = 0;
  capture.overflowed = 0;
}
EMSCRIPTEN_KEEPALIVE const int16_t* korvanix_capture_samples() { return capture.samples.data(); }
// The samples captured so far; -1 when more were to be kept than there was
// room for.
EMSCRIPTEN_KEEPALIVE int korvanix_capture_count() {
  return capture.overflowed ? -1 : (int)capture.count;
}

// 1 when this build's mixer makes the samples of the check run every
// build makes. It leaves the mixer reset.
EMSCRIPTEN_KEEPALIVE int korvanix_mixer_check() { return RunMixerCheck() == MIXER_CHECK_DIGEST; }
}
