// The mixer's check run: its sequence of events as data, and the digest of
// what the mixer makes of it.
#include "hosts/sound/mixer_check.h"

#include "effects/sounds.h"
#include "hosts/sound/mixer.h"

// Replays a fixed script of sounds through the mixer and boils the resulting samples down to one
// number. RunMixerCheck walks the frames in order: MixerCheckFrame looks up a frame's events, the
// mixer takes them and mixes that frame, and DigestSamples folds the samples into the running
// digest. The comparison with this constant is left to the caller. A change to the script, the
// effects or the mixing that alters even one sample gives another digest, so the constant must
// then be renewed.
const uint64_t MIXER_CHECK_DIGEST = 7263647890724145491ull;

namespace {

struct CheckEvent {
  // A byte is enough while MIXER_CHECK_FRAMES stays at or below 256.
  uint8_t frame;
  uint8_t kind;
};

// In frame order; one frame may carry several, in their order.
constexpr CheckEvent checkEvents[] = {
    {0, SOUND_BANNER_LEVEL},
    {20, SOUND_BANNER_GET_READY},
    {34, SOUND_SHOT},
    {36, SOUND_SHOT},
    {37, SOUND_ASTEROID_LARGE},
    {38, SOUND_SHOT},
    {40, SOUND_ASTEROID_MEDIUM},
    {40, SOUND_ASTEROID_MEDIUM},
    {41, SOUND_SHOT},
    {42, SOUND_ASTEROID_SMALL},
    {42, SOUND_ASTEROID_SMALL},
    {42, SOUND_ASTEROID_SMALL},  // a third of a kind in one frame
    {45, SOUND_ASTEROID_SHATTER},
    {48, SOUND_ENEMY_SHOT},
    {50, SOUND_SHOT},
    {51, SOUND_GUNSHIP_HIT},
    {53, SOUND_GUNSHIP_HIT},
    {55, SOUND_GUNSHIP_DESTROYED},
    {58, SOUND_PRIZE_POINTS},
    {62, SOUND_SHIELD},
    {66, SOUND_SPLITTER_HIT},
    {67, SOUND_SHOT},
    {68, SOUND_SPLITTER_DESTROYED},
    {72, SOUND_PRIZE_SHIELD},
    {75, SOUND_CHASER_HIT},
    {77, SOUND_CHASER_DESTROYED},
    {80, SOUND_ENEMY_SHOT},
    {82, SOUND_PRIZE_BOMB},
    {86, SOUND_SMARTBOMB},  // a crowd: more events than voices
    {86, SOUND_ASTEROID_LARGE},
    {86, SOUND_ASTEROID_LARGE},
    {86, SOUND_ASTEROID_MEDIUM},
    {86, SOUND_ASTEROID_SMALL},
    {86, SOUND_GUNSHIP_DESTROYED},
    {86, SOUND_SPLITTER_DESTROYED},
    {86, SOUND_CHASER_DESTROYED},
    {92, SOUND_PRIZE_LIFE},
    {96, SOUND_EXTRA_LIFE},
    {100, SOUND_SHOT},
    {101, SOUND_ASTEROID_LARGE},
    {103, SOUND_SHIP_LOST},
    {105, SOUND_SHOT},  // heard under a silent stretch: nothing starts
    {106, SOUND_SHIP_LOST},
    {118, SOUND_BANNER_GET_READY},
    {130, SOUND_SHOT},
    {131, SOUND_SHOT},
    {132, SOUND_SHOT},
    {133, SOUND_ENEMY_SHOT},
    {134, SOUND_ASTEROID_SHATTER},
    {150, SOUND_SMARTBOMB},
    {160, SOUND_BANNER_LEVEL},
    {182, SOUND_BANNER_GAME_OVER},
};

// Frames [from, to) in which thrust is held, and the silent ones.
struct FrameSpan {
  uint8_t from, to;
};
// The end is exclusive: {64, 65} is a single frame of thrust, and frame 140 is a gap of one frame
// between two holds. The hold from 70 to 110 runs into the silent stretch.
constexpr FrameSpan thrustSpans[] = {{24, 60}, {64, 65}, {70, 110}, {125, 140}, {141, 150}};
constexpr FrameSpan silentSpans[] = {{104, 116}};

bool Within(const FrameSpan* spans, int count, int frame) {
  for (int i = 0; i < count; i++) {
    if (frame >= spans[i].from && frame < spans[i].to) return true;
  }
  return false;
}

}  // namespace

int MixerCheckFrame(int frame, uint8_t* events, int* audible) {
  int count = 0;
  for (const CheckEvent& event : checkEvents) {
    // Nothing checks the room in events: frame 86 is the fullest, with eight from the table and
    // thrust as the ninth.
    if (event.frame == frame) events[count++] = event.kind;
  }
  if (Within(thrustSpans, sizeof thrustSpans / sizeof thrustSpans[0], frame)) {
    events[count++] = SOUND_THRUST;
  }
  *audible = !Within(silentSpans, sizeof silentSpans / sizeof silentSpans[0], frame);
  return count;
}

uint64_t DigestSamples(uint64_t digest, const int16_t* samples, int count) {
  for (int i = 0; i < count; i++) {
    // Unsigned first, so that the shift brings in no sign bits: -2 becomes 0xFFFE and goes in as
    // 0xFE, then 0xFF, whatever the machine's byte order.
    uint16_t bits = static_cast<uint16_t>(samples[i]);
    digest = (digest ^ (bits & 0xff)) * 1099511628211ull;
    digest = (digest ^ (bits >> 8)) * 1099511628211ull;
  }
  return digest;
}

uint64_t RunMixerCheck() {
  static int16_t frameSamples[MIXER_FRAME_SAMPLES];
  uint8_t events[FRAME_SOUND_ROOM];
  MakeSoundEffects();
  uint64_t digest = FNV_START;
  for (int frame = 0; frame < MIXER_CHECK_FRAMES; frame++) {
    int audible = 1;
    int count = MixerCheckFrame(frame, events, &audible);
    // Handed over before mixing, so a frame's events sound within its own 1200 samples; frames
    // without events are handed over too.
    MixFrameSounds(events, count, audible);
    MixSamples(frameSamples, MIXER_FRAME_SAMPLES);
    digest = DigestSamples(digest, frameSamples, MIXER_FRAME_SAMPLES);
  }
  ResetMixer();
  return digest;
}
