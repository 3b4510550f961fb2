// The shared software mixer: the game's sound effects synthesised once from
// one table of notes (recipes below) into static sample tables, and the
// voices that play them, a frame's events at a time, into 16-bit samples.
//
// Everything is integer arithmetic (phase accumulators, a sine table made by
// a rational formula, xorshift noise, linear and shift-based envelopes), so
// every build of every host makes the same samples from the same events.
//
// Voices and their rule
// - MIXER_VOICES voices play the effects, one more plays the thrust loop
//   (never more than one thrust voice).
// - At most two voices play one kind: a third event of a kind takes over
//   the older of the two.
// - Otherwise an event takes a free voice, the lowest first; with every
//   voice busy it takes over the voice with the fewest samples left to play
//   (a voice fading out has as many left as its fade; ties: the older
//   voice; a voice still crossfading from an earlier take-over comes last).
// - A voice taken over crossfades: the old sound fades out over MIXER_FADE
//   samples (4 ms) while the new one fades in by as much as the old one has
//   faded, so the two gains never add up to more than one. A new sound on a
//   voice that was free starts at full gain, on its first sample (unless a
//   tail still fades out there: then it fades in as the tail fades out).
// - The events of one hand-over start in their order, all on the next
//   sample mixed; a later one may take over the voice of an earlier one of
//   the same hand-over, which then is never heard.
// - Thrust: every hand-over that carries SOUND_THRUST keeps the loop going
//   (starting it with a MIXER_FADE fade-in); one without it fades the loop
//   out over MIXER_FADE samples.
// - A silent hand-over fades every voice out over MIXER_FADE samples (4 ms,
//   so no click) and starts nothing; the mix is silent from the 96th sample.
//
// No clipping: the samples of a voice never exceed its effect's peak (the
// two gains of a crossfade add up to at most one), every effect peaks at
// most at EFFECT_PEAK and the thrust loop at THRUST_PEAK, so the mix is at
// most MIXER_VOICES * EFFECT_PEAK + THRUST_PEAK = 4 * 7391 + 3200 = 32764,
// below the int16 range (checked below); a single effect peaks at
// -12.9 dBFS at most. More voices would make every effect quieter by as
// much (eight: -19 dBFS), which is why there are four.
#include "hosts/sound/mixer.h"

#include "effects/sounds.h"

namespace {

enum { MS = MIXER_RATE / 1000 };  // samples a millisecond

// ---- The recipes

enum Wave : uint8_t {
  SQUARE,    // high for duty/256 of a period
  TRIANGLE,
  SAW,
  SINE,
  NOISE,     // a new random value at every period: its pitch is the rate
  CRACKLE,   // at every period a full-scale pop one time in eight, else nothing
};

// A note's decay: a half-life in milliseconds, or one of these.
enum : uint16_t {
  LINEAR = 0,     // straight down to nothing at the note's end
  FLAT = 0xffff,  // held at full level
};

// One note of an effect, summed with the effect's others.
struct Note {
  uint16_t start;      // ms from the effect's start
  uint16_t length;     // ms; 0 ends the effect's notes
  uint8_t wave;
  uint8_t duty;        // SQUARE: the high part of a period, /256
  uint16_t hz0, hz1;   // pitch (noise: rate of new values) at the start and at the end
  uint8_t level;       // within the effect, /255
  uint8_t attack;      // ms of linear rise
  uint16_t decay;      // half-life in ms, LINEAR or FLAT
  uint16_t filter0;    // two-pole low-pass coefficient /65536 at the start (0: none)
  uint16_t filter1;    // and at the end
};

enum { NOTES_PER_EFFECT = 6 };

struct Recipe {
  uint8_t share;    // the effect's peak, in percent of its voice's peak
  uint16_t loop;    // ms of seamless loop (thrust); 0: plays once
  Note notes[NOTES_PER_EFFECT];
};

// Low-pass coefficients: about 17 per hertz of each pole's cutoff.
// clang-format off
constexpr Recipe recipes[SOUND_KIND_COUNT] = {
  // start length wave  duty  hz0   hz1  level attack decay  filter0 filter1
  {0, 0, {}},  // SOUND_NONE
  {92, 0, {  // shot: a short falling pulse blip
    {0,   90, SQUARE,  64, 1500,  450, 255, 1, LINEAR,     0,     0}}},
  {100, 0, {  // asteroid, large: a deep, long noise burst
    {0,  650, NOISE,    0, 1400,  250, 255, 2,    180, 9000,  2000},
    {0,  420, TRIANGLE, 0,  110,   45, 110, 2,    150,    0,     0}}},
  {96, 0, {  // asteroid, medium
    {0,  380, NOISE,    0, 2600,  700, 255, 1,     90, 16000, 5000},
    {0,  200, TRIANGLE, 0,  220,   90,  80, 1,     70,    0,     0}}},
  {92, 0, {  // asteroid, small: short and high
    {0,  180, NOISE,    0, 6000, 2500, 255, 1,     40, 30000, 14000}}},
  {96, 0, {  // asteroid shattered: a bright crackle
    {0,  300, CRACKLE,  0, 4000, 1500, 255, 0,     90, 45000, 20000},
    {0,  120, NOISE,    0, 12000, 8000, 110, 0,    30,    0,     0}}},
  {90, 0, {  // gunship hit: a metallic click
    {0,   60, SQUARE, 128, 1870, 1790, 255, 0,     12,    0,     0},
    {0,   60, SQUARE, 128, 2690, 2610, 200, 0,      9,    0,     0}}},
  {100, 0, {  // gunship destroyed
    {0,  800, NOISE,    0, 3000,  300, 255, 2,    200, 20000,  3000},
    {0,  500, SQUARE, 128,  320,   60, 110, 2,    160,  6000,  6000}}},
  {90, 0, {  // splitter hit
    {0,   60, SQUARE, 128, 1320, 1280, 255, 0,     12,    0,     0},
    {0,   60, SQUARE, 128, 2010, 1950, 200, 0,      9,    0,     0}}},
  {100, 0, {  // splitter destroyed
    {0,  650, NOISE,    0, 4200,  500, 255, 2,    150, 26000,  4000},
    {0,  400, SAW,      0,  480,  110, 110, 2,    120,  9000,  9000}}},
  {90, 0, {  // chaser hit
    {0,   50, SQUARE, 128, 2580, 2500, 255, 0,     10,    0,     0},
    {0,   50, SQUARE, 128, 3730, 3650, 200, 0,      8,    0,     0}}},
  {100, 0, {  // chaser destroyed
    {0,  500, NOISE,    0, 6000,  900, 255, 1,    110, 34000,  7000},
    {0,  300, SQUARE,  96,  700,  180, 110, 1,     90,    0,     0}}},
  {88, 0, {  // enemy shot: a higher zap
    {0,  130, SQUARE,  40, 3200, 1200, 255, 1, LINEAR,     0,     0}}},
  {100, 0, {  // ship lost: a long, low explosion falling in pitch
    {0, 1500, NOISE,    0, 1800,   70, 255, 3,    380, 14000,  1200},
    {0, 1200, TRIANGLE, 0,  180,   35, 150, 3,    350,    0,     0},
    {0,  250, NOISE,    0, 9000, 3000, 140, 0,     60,    0,     0}}},
  {100, 0, {  // thrust: a low rumble, looped (its peak is THRUST_PEAK's share)
    {0,  430, NOISE,    0,  900,  900, 255, 0,   FLAT,  4000,  4000},
    {0,  430, NOISE,    0,  140,  140, 200, 0,   FLAT,  2500,  2500}}},
  {94, 0, {  // shield raised: a rising sweep
    {0,  380, TRIANGLE, 0,  300, 1800, 255, 5, LINEAR,     0,     0},
    {0,  380, SQUARE, 128,  600, 3600,  70, 5, LINEAR, 25000, 40000}}},
  {100, 0, {  // smartbomb: a big boom with a falling sweep
    {0, 1400, NOISE,    0, 2400,   90, 255, 2,    330, 22000,  1500},
    {0, 1000, SINE,     0, 1600,   80, 200, 2, LINEAR,     0,     0},
    {0,  300, SQUARE, 128,   90,   40, 120, 2,    120,  5000,  5000}}},
  {92, 0, {  // prize, points: a chime rising in thirds
    {0,   160, SINE,    0, 1047, 1047, 255, 2,     60,    0,     0},
    {70,  160, SINE,    0, 1319, 1319, 255, 2,     60,    0,     0},
    {140, 200, SINE,    0, 1568, 1568, 255, 2,     70,    0,     0}}},
  {92, 0, {  // prize, shield: in fourths
    {0,   160, TRIANGLE, 0, 880,  880, 255, 2,     60,    0,     0},
    {70,  160, TRIANGLE, 0, 1175, 1175, 255, 2,    60,    0,     0},
    {140, 200, TRIANGLE, 0, 1568, 1568, 255, 2,    70,    0,     0}}},
  {92, 0, {  // prize, smartbomb: in fifths
    {0,   160, SQUARE, 128, 523,  523, 255, 2,     60, 20000, 20000},
    {70,  160, SQUARE, 128, 784,  784, 255, 2,     60, 20000, 20000},
    {140, 200, SQUARE, 128, 1175, 1175, 255, 2,    70, 20000, 20000}}},
  {92, 0, {  // prize, life: in octaves
    {0,   160, SINE,    0,  659,  659, 255, 2,     60,    0,     0},
    {70,  160, SINE,    0, 1319, 1319, 255, 2,     60,    0,     0},
    {140, 200, SINE,    0, 2637, 2637, 255, 2,     70,    0,     0}}},
  {94, 0, {  // extra life: a bright arpeggio
    {0,    90, SQUARE,  64, 1047, 1047, 255, 1,     60,    0,     0},
    {60,   90, SQUARE,  64, 1319, 1319, 255, 1,     60,    0,     0},
    {120,  90, SQUARE,  64, 1568, 1568, 255, 1,     60,    0,     0},
    {180,  90, SQUARE,  64, 2093, 2093, 255, 1,     60,    0,     0},
    {240,  90, SQUARE,  64, 2637, 2637, 255, 1,     60,    0,     0},
    {300, 200, SQUARE,  64, 3136, 3136, 255, 1,     80,    0,     0}}},
  {96, 0, {  // banner, level: a short fanfare
    {0,   120, SQUARE, 128,  784,  784, 255, 3,   FLAT, 30000, 30000},
    {130, 120, SQUARE, 128, 1047, 1047, 255, 3,   FLAT, 30000, 30000},
    {260, 120, SQUARE, 128, 1319, 1319, 255, 3,   FLAT, 30000, 30000},
    {390, 350, SQUARE, 128, 1568, 1568, 255, 3,    200, 30000, 30000}}},
  {96, 0, {  // banner, get ready: two tones
    {0,   160, TRIANGLE, 0,  880,  880, 255, 3,   FLAT,    0,     0},
    {220, 220, TRIANGLE, 0, 1175, 1175, 255, 3,    150,    0,     0}}},
  {96, 0, {  // banner, game over: three notes down
    {0,   220, SQUARE, 128,  784,  784, 255, 4,   FLAT, 22000, 22000},
    {240, 220, SQUARE, 128,  659,  659, 255, 4,   FLAT, 22000, 22000},
    {480, 520, SQUARE, 128,  523,  523, 255, 4,    250, 22000, 22000}}},
};
// clang-format on

// The thrust loop's seam: its last LOOP_SEAM samples are crossfaded into
// its first, so the loop runs on without a step.
enum { LOOP_SEAM = 20 * MS };
constexpr uint16_t THRUST_LOOP_MS = 400;

// The peaks (see the bound at the top).
constexpr int FULL_RANGE = 32766, THRUST_PEAK = 3200;
constexpr int EFFECT_PEAK = (FULL_RANGE - THRUST_PEAK) / MIXER_VOICES;
static_assert(MIXER_VOICES * EFFECT_PEAK + THRUST_PEAK <= FULL_RANGE, "the mix could clip");

constexpr int RenderLength(const Recipe& recipe) {
  int end = 0;
  for (const Note& note : recipe.notes) {
    if (note.length && note.start + note.length > end) end = note.start + note.length;
  }
  return end * MS;
}

constexpr int TableLength(int kind) {
  return kind == SOUND_THRUST ? THRUST_LOOP_MS * MS : RenderLength(recipes[kind]);
}

constexpr int TotalLength() {
  int total = 0;
  for (int kind = 0; kind < SOUND_KIND_COUNT; kind++) total += TableLength(kind);
  return total;
}

constexpr bool SharesFit() {
  for (const Recipe& recipe : recipes) {
    if (recipe.share > 100) return false;
  }
  return true;
}

enum { LONGEST_RENDER = 1500 * MS, TOTAL_SAMPLES = TotalLength() };
static_assert(SharesFit(), "an effect's share is above its voice's peak");
static_assert(RenderLength(recipes[SOUND_THRUST]) >= THRUST_LOOP_MS * MS + LOOP_SEAM,
              "the thrust loop needs its seam");

constexpr bool LengthsFit() {
  for (const Recipe& recipe : recipes) {
    if (RenderLength(recipe) > LONGEST_RENDER) return false;
  }
  return true;
}
static_assert(LengthsFit(), "an effect is longer than 1.5 s");

// ---- The tables

int16_t samples[TOTAL_SAMPLES];
int effectStart[SOUND_KIND_COUNT];
int effectLength[SOUND_KIND_COUNT];
int effectPeak[SOUND_KIND_COUNT];
int32_t render[LONGEST_RENDER];  // one effect's notes summed, before scaling
int16_t sineTable[1024];
bool effectsMade = false;

// Half a period of sine by Bhaskara's rational formula, the other half
// negated: within 0.2 % of the true sine, in integers.
void MakeSineTable() {
  const int64_t n = 512;
  for (int i = 0; i < 1024; i++) {
    int64_t x = i & 511;
    int64_t product = x * (n - x);
    int64_t value = 32767 * 4 * product / (5 * n * n / 4 - product);
    sineTable[i] = static_cast<int16_t>(i < 512 ? value : -value);
  }
}

uint32_t XorShift(uint32_t x) {
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  return x;
}

// A phase step (2^32 a period) for a pitch in hertz.
int64_t PhaseStep(int hz) { return (static_cast<int64_t>(hz) << 32) / MIXER_RATE; }

// A value from start to end as i goes from 0 to length.
int64_t Sweep(int64_t start, int64_t end, int64_t i, int64_t length) {
  return start + (end - start) * i / length;
}

// A note's envelope: attack, decay, and always a 2 ms ramp down at the
// end, so no note stops with a step.
struct Envelope {
  int attack;
  int decay;        // the note's decay field
  int64_t falling;  // exponential decay: the level left, Q16
  int64_t rate;     // and its loss a sample, Q16
};

// The gain (Q16) of sample i of a note of length samples.
int64_t NextGain(Envelope* envelope, int i, int length) {
  int64_t gain = 65536;
  if (i < envelope->attack) gain = int64_t{65536} * i / envelope->attack;
  if (envelope->decay == LINEAR) {
    gain = gain * (length - i) / length;
  } else if (envelope->decay != FLAT && i >= envelope->attack) {
    gain = gain * envelope->falling >> 16;
    envelope->falling -= envelope->falling * envelope->rate >> 16;
  }
  const int endRamp = 2 * MS;
  if (length - i < endRamp) gain = gain * (length - i) / endRamp;
  return gain;
}

// A note's oscillator: its phase, and for noise its generator and the
// value it holds until the phase wraps.
struct Oscillator {
  uint32_t phase;
  uint32_t noise;
  int32_t held;
};

// The oscillator's next value, within +-32768, after a step of its phase.
int64_t NextWave(uint8_t wave, uint8_t duty, uint32_t step, bool first, Oscillator* oscillator) {
  uint32_t before = oscillator->phase;
  uint32_t phase = oscillator->phase += step;
  bool wrapped = phase < before;
  switch (wave) {
    case SQUARE:
      return (phase >> 24) < duty ? 32767 : -32767;
    case TRIANGLE: {
      int64_t p = phase >> 16;
      return p < 32768 ? p * 2 - 32767 : (65535 - p) * 2 - 32767;
    }
    case SAW:
      return static_cast<int64_t>(phase >> 16) - 32768;
    case SINE:
      return sineTable[phase >> 22];
    case NOISE:
      if (wrapped || first) {
        oscillator->noise = XorShift(oscillator->noise);
        oscillator->held = static_cast<int32_t>(oscillator->noise >> 16) - 32768;
      }
      return oscillator->held;
    case CRACKLE:
      if (wrapped) {
        uint32_t noise = oscillator->noise = XorShift(oscillator->noise);
        oscillator->held = (noise & 7) != 0 ? 0 : (noise & 0x80000000u) ? 32767 : -32767;
      }
      return oscillator->held;
  }
  return 0;
}

// Adds a note into out (the effect's samples from its start).
void RenderNote(const Note& note, uint32_t seed, int32_t* out) {
  const int length = note.length * MS;
  const int64_t step0 = PhaseStep(note.hz0), step1 = PhaseStep(note.hz1);
  Envelope envelope = {note.attack * MS, note.decay, 65536, 0};
  // ln 2 in Q16 over the half-life in samples.
  if (note.decay != LINEAR && note.decay != FLAT) envelope.rate = 45426 / (note.decay * MS);
  Oscillator oscillator = {0, seed, 0};
  int64_t lowPass = 0, lowerPass = 0;  // the filter's two poles
  for (int i = 0; i < length; i++) {
    uint32_t step = static_cast<uint32_t>(Sweep(step0, step1, i, length));
    int64_t value = NextWave(note.wave, note.duty, step, i == 0, &oscillator);
    if (note.filter0) {
      int64_t a = Sweep(note.filter0, note.filter1, i, length);
      lowPass += (value - lowPass) * a >> 16;
      lowerPass += (lowPass - lowerPass) * a >> 16;
      value = lowerPass;
    }
    value = value * note.level / 255 * NextGain(&envelope, i, length) >> 16;
    out[note.start * MS + i] += static_cast<int32_t>(value);
  }
}

// The effect's notes summed, its loop's seam crossfaded, and scaled so its
// loudest sample is its peak.
void MakeEffect(int kind, int16_t* table) {
  const Recipe& recipe = recipes[kind];
  const int renderLength = RenderLength(recipe), length = TableLength(kind);
  for (int i = 0; i < renderLength; i++) render[i] = 0;
  for (int n = 0; n < NOTES_PER_EFFECT && recipe.notes[n].length; n++) {
    RenderNote(recipe.notes[n], 0x9e3779b9u * static_cast<uint32_t>(kind * 8 + n + 1), render);
  }
  if (kind == SOUND_THRUST) {
    for (int i = 0; i < LOOP_SEAM; i++) {
      render[i] = static_cast<int32_t>(
          (int64_t{render[i]} * i + int64_t{render[length + i]} * (LOOP_SEAM - i)) / LOOP_SEAM);
    }
  }
  int64_t loudest = 1;
  for (int i = 0; i < length; i++) {
    int64_t magnitude = render[i] < 0 ? -int64_t{render[i]} : render[i];
    if (magnitude > loudest) loudest = magnitude;
  }
  const int64_t peak = int64_t{kind == SOUND_THRUST ? THRUST_PEAK : EFFECT_PEAK} * recipe.share / 100;
  int measured = 0;
  for (int i = 0; i < length; i++) {
    table[i] = static_cast<int16_t>(render[i] * peak / loudest);
    int magnitude = table[i] < 0 ? -table[i] : table[i];
    if (magnitude > measured) measured = magnitude;
  }
  effectPeak[kind] = measured;
}

// ---- The voices

// One sound on a voice: where it is in its table and its gain (0 to
// MIXER_FADE), which moves one step a sample towards its target.
struct Playing {
  const int16_t* table;  // null: nothing
  int32_t length;
  int32_t position;
  int32_t gain;
  int32_t target;
};

struct Voice {
  Playing sound;  // what the voice plays
  Playing tail;   // what it played before a take-over, fading out
  uint8_t kind;
  uint32_t order;  // when the sound started, counting starts
};

Voice voices[MIXER_VOICES];
Playing thrust;
uint32_t starts = 0;

void StopPlaying(Playing* playing) { *playing = Playing{nullptr, 0, 0, 0, 0}; }

bool Older(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) < 0; }

// Samples left until the voice is silent.
int32_t SamplesLeft(const Voice& voice) {
  int32_t left = voice.sound.length - voice.sound.position;
  if (voice.sound.target == 0 && voice.sound.gain < left) left = voice.sound.gain;
  return left;
}

bool Sounding(const Voice& voice, int kind) {
  return voice.sound.table && voice.sound.target > 0 && voice.kind == kind;
}

// The voice an event of this kind takes, by the rule at the top.
int ChooseVoice(int kind) {
  int ofKind = 0, oldestOfKind = -1;
  for (int v = 0; v < MIXER_VOICES; v++) {
    if (!Sounding(voices[v], kind)) continue;
    ofKind++;
    if (oldestOfKind < 0 || Older(voices[v].order, voices[oldestOfKind].order)) oldestOfKind = v;
  }
  if (ofKind >= 2) return oldestOfKind;
  for (int v = 0; v < MIXER_VOICES; v++) {
    if (!voices[v].sound.table) return v;
  }
  int chosen = 0;
  for (int v = 1; v < MIXER_VOICES; v++) {
    const Voice& a = voices[v];
    const Voice& b = voices[chosen];
    bool aTail = a.tail.table != nullptr, bTail = b.tail.table != nullptr;
    if (aTail != bTail) {
      if (!aTail) chosen = v;
      continue;
    }
    int32_t aLeft = SamplesLeft(a), bLeft = SamplesLeft(b);
    if (aLeft < bLeft || (aLeft == bLeft && Older(a.order, b.order))) chosen = v;
  }
  return chosen;
}

void StartSound(int kind) {
  Voice* voice = &voices[ChooseVoice(kind)];
  if (voice->sound.table) {
    if (voice->sound.position == 0) {
      // Not heard yet (an earlier event of the same hand-over): it simply
      // gives way, and a tail keeps fading.
    } else {
      // A tail still fading is cut here: only when one voice is taken over
      // twice within a fade, which the rule above avoids when it can.
      voice->tail = voice->sound;
      voice->tail.target = 0;
    }
  }
  const int32_t room = MIXER_FADE - (voice->tail.table ? voice->tail.gain : 0);
  voice->sound = Playing{samples + effectStart[kind], effectLength[kind], 0, room, MIXER_FADE};
  voice->kind = static_cast<uint8_t>(kind);
  voice->order = starts++;
}

// The next sample of a sound times its gain (MIXER_FADE is one), moving
// its gain a step; the sound stops at its end or silent at its target 0.
int32_t NextWeighted(Playing* playing, bool loops) {
  int32_t value = playing->table[playing->position] * playing->gain;
  playing->gain += (playing->gain < playing->target) - (playing->gain > playing->target);
  if (++playing->position == playing->length) {
    if (loops) {
      playing->position = 0;
    } else {
      StopPlaying(playing);
      return value;
    }
  }
  if (playing->gain == 0 && playing->target == 0) StopPlaying(playing);
  return value;
}

bool Steady(const Playing& playing) {
  return playing.gain == MIXER_FADE && playing.target == MIXER_FADE;
}

// Adds count samples of a voice into mix.
void MixVoice(Voice* voice, int32_t* mix, int count) {
  int i = 0;
  while (i < count && (voice->sound.table || voice->tail.table)) {
    if (!voice->tail.table && Steady(voice->sound)) {
      // The common case: one sound at full gain, copied straight.
      Playing* sound = &voice->sound;
      int run = sound->length - sound->position;
      if (run > count - i) run = count - i;
      const int16_t* from = sound->table + sound->position;
      for (int k = 0; k < run; k++) mix[i + k] += from[k];
      i += run;
      sound->position += run;
      if (sound->position == sound->length) StopPlaying(sound);
      continue;
    }
    int32_t sum = 0;
    if (voice->sound.table) sum += NextWeighted(&voice->sound, false);
    if (voice->tail.table) sum += NextWeighted(&voice->tail, false);
    mix[i++] += sum / MIXER_FADE;
  }
}

void MixThrust(int32_t* mix, int count) {
  int i = 0;
  while (i < count && thrust.table) {
    if (Steady(thrust)) {
      // Held at full gain: the loop copied straight, round from its end.
      int run = thrust.length - thrust.position;
      if (run > count - i) run = count - i;
      const int16_t* from = thrust.table + thrust.position;
      for (int k = 0; k < run; k++) mix[i + k] += from[k];
      i += run;
      thrust.position += run;
      if (thrust.position == thrust.length) thrust.position = 0;
      continue;
    }
    mix[i++] += NextWeighted(&thrust, true) / MIXER_FADE;
  }
}

void StopAll(bool fade) {
  for (Voice& voice : voices) {
    if (fade) {
      voice.sound.target = 0;
      voice.tail.target = 0;
    } else {
      StopPlaying(&voice.sound);
      StopPlaying(&voice.tail);
    }
  }
  if (fade) {
    thrust.target = 0;
  } else {
    StopPlaying(&thrust);
  }
}

}  // namespace

void MakeSoundEffects() {
  if (!effectsMade) {
    MakeSineTable();
    int at = 0;
    for (int kind = 1; kind < SOUND_KIND_COUNT; kind++) {
      effectStart[kind] = at;
      effectLength[kind] = TableLength(kind);
      MakeEffect(kind, samples + at);
      at += effectLength[kind];
    }
    effectsMade = true;
  }
  ResetMixer();
}

void ResetMixer() {
  StopAll(false);
  starts = 0;
}

void MixFrameSounds(const uint8_t* events, int count, int audible) {
  if (!effectsMade) return;
  if (!audible) {
    StopAll(true);
    return;
  }
  bool thrusting = false;
  for (int i = 0; i < count; i++) {
    int kind = events[i];
    if (kind == SOUND_THRUST) {
      thrusting = true;
    } else if (kind > SOUND_NONE && kind < SOUND_KIND_COUNT) {
      StartSound(kind);
    }
  }
  if (thrusting) {
    if (!thrust.table) {
      thrust = Playing{samples + effectStart[SOUND_THRUST], effectLength[SOUND_THRUST], 0, 0, 0};
    }
    thrust.target = MIXER_FADE;
  } else {
    thrust.target = 0;
  }
}

void MixSamples(int16_t* out, int count) {
  enum { CHUNK = 256 };
  int32_t mix[CHUNK];
  while (count > 0) {
    int n = count < CHUNK ? count : CHUNK;
    for (int i = 0; i < n; i++) mix[i] = 0;
    for (Voice& voice : voices) MixVoice(&voice, mix, n);
    MixThrust(mix, n);
    for (int i = 0; i < n; i++) {
      // Never reached (the bound at the top): a last guard.
      int32_t value = mix[i] > 32767 ? 32767 : mix[i] < -32767 ? -32767 : mix[i];
      out[i] = static_cast<int16_t>(value);
    }
    out += n;
    count -= n;
  }
}

const int16_t* SoundEffectSamples(int kind, int* count) {
  if (kind <= SOUND_NONE || kind >= SOUND_KIND_COUNT) {
    *count = 0;
    return nullptr;
  }
  *count = effectLength[kind];
  return samples + effectStart[kind];
}

int SoundEffectPeak(int kind) {
  return kind > SOUND_NONE && kind < SOUND_KIND_COUNT ? effectPeak[kind] : 0;
}

int MixerVoiceKind(int voice, int* position) {
  *position = 0;
  if (voice < 0 || voice > MIXER_VOICES) return SOUND_NONE;
  const Playing* playing = voice == MIXER_VOICES ? &thrust : &voices[voice].sound;
  *position = playing->table ? playing->position : 0;
  if (!playing->table || playing->target == 0) return SOUND_NONE;
  if (voice == MIXER_VOICES) return SOUND_THRUST;
  return voices[voice].kind;
}
