// The shared mixer: every effect heard and ended, the thrust loop, the
// voices' rule, the silent hand-over, no clipping, pieces of any size, and
// the check run's digest.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "effects/sounds.h"
#include "hosts/sound/mixer.h"
#include "hosts/sound/mixer_check.h"

namespace {

class Mixer : public ::testing::Test {
 protected:
  void SetUp() override { MakeSoundEffects(); }
  void TearDown() override { ResetMixer(); }

  static std::vector<int16_t> Mix(int count) {
    std::vector<int16_t> out(count);
    MixSamples(out.data(), count);
    return out;
  }
  static void Play(std::vector<uint8_t> events, int audible = 1) {
    MixFrameSounds(events.data(), static_cast<int>(events.size()), audible);
  }
  static std::vector<int16_t> Effect(int kind) {
    int count = 0;
    const int16_t* samples = SoundEffectSamples(kind, &count);
    return std::vector<int16_t>(samples, samples + count);
  }
  // The kinds the effect voices play, by voice.
  static std::vector<int> VoiceKinds(std::vector<int>* positions = nullptr) {
    std::vector<int> kinds;
    for (int v = 0; v < MIXER_VOICES; v++) {
      int position = 0;
      kinds.push_back(MixerVoiceKind(v, &position));
      if (positions) positions->push_back(position);
    }
    return kinds;
  }
  static bool AllSilent(const std::vector<int16_t>& samples, size_t from = 0) {
    for (size_t i = from; i < samples.size(); i++) {
      if (samples[i] != 0) return false;
    }
    return true;
  }
  static int Peak(const std::vector<int16_t>& samples) {
    int peak = 0;
    for (int16_t s : samples) peak = abs(s) > peak ? abs(s) : peak;
    return peak;
  }
  static bool NoVoices() {
    for (int v = 0; v <= MIXER_VOICES; v++) {
      int position = 0;
      if (MixerVoiceKind(v, &position) != SOUND_NONE) return false;
    }
    return true;
  }
};

// Zero crossings a second: how bright a sound is.
int Crossings(const std::vector<int16_t>& samples) {
  int crossings = 0;
  for (size_t i = 1; i < samples.size(); i++) crossings += (samples[i - 1] < 0) != (samples[i] < 0);
  return static_cast<int>(int64_t{crossings} * MIXER_RATE / static_cast<int64_t>(samples.size()));
}

TEST_F(Mixer, EveryEffectIsHeardAtItsTableAndEnds) {
  for (int kind = SOUND_NONE + 1; kind < SOUND_KIND_COUNT; kind++) {
    if (kind == SOUND_THRUST) continue;
    SCOPED_TRACE(kind);
    ResetMixer();
    std::vector<int16_t> effect = Effect(kind);
    ASSERT_GT(effect.size(), 20u * MIXER_RATE / 1000);
    ASSERT_LE(effect.size(), 1500u * MIXER_RATE / 1000);
    Play({static_cast<uint8_t>(kind)});
    std::vector<int16_t> heard = Mix(2 * MIXER_RATE);
    // One voice plays its table as it is, from the first sample.
    EXPECT_EQ(std::vector<int16_t>(heard.begin(), heard.begin() + effect.size()), effect);
    EXPECT_TRUE(AllSilent(heard, effect.size()));
    EXPECT_TRUE(NoVoices());
    // Its peak between -14 and -6 dBFS.
    EXPECT_EQ(Peak(effect), SoundEffectPeak(kind));
    EXPECT_GE(Peak(effect), 6500);
    EXPECT_LE(Peak(effect), 16422);
    // And it ends softly: its last 2 ms fall to nothing.
    EXPECT_LE(abs(effect.back()), Peak(effect) / 40);
  }
}

TEST_F(Mixer, EffectsAreDistinct) {
  // Over their common length, two effects differ on average by at least a
  // quarter of their mean level.
  for (int a = SOUND_NONE + 1; a < SOUND_KIND_COUNT; a++) {
    for (int b = a + 1; b < SOUND_KIND_COUNT; b++) {
      std::vector<int16_t> first = Effect(a), second = Effect(b);
      size_t n = first.size() < second.size() ? first.size() : second.size();
      int64_t difference = 0, level = 0;
      for (size_t i = 0; i < n; i++) {
        difference += abs(first[i] - second[i]);
        level += abs(first[i]) + abs(second[i]);
      }
      EXPECT_GT(difference * 8, level) << a << " and " << b;
    }
  }
}

TEST_F(Mixer, AsteroidsBreakDeeperAndLongerTheLarger) {
  std::vector<int16_t> large = Effect(SOUND_ASTEROID_LARGE), medium = Effect(SOUND_ASTEROID_MEDIUM),
                       small = Effect(SOUND_ASTEROID_SMALL);
  EXPECT_GT(large.size(), medium.size());
  EXPECT_GT(medium.size(), small.size());
  EXPECT_LT(Crossings(large), Crossings(medium));
  EXPECT_LT(Crossings(medium), Crossings(small));
}

TEST_F(Mixer, ThrustLoopsWhileFedAndFadesWhenNot) {
  std::vector<int16_t> loop = Effect(SOUND_THRUST);
  ASSERT_GT(loop.size(), 0u);
  // Seamless: the step from its end to its start is no larger than its
  // largest step within.
  int largestStep = 0;
  for (size_t i = 1; i < loop.size(); i++) {
    int step = abs(loop[i] - loop[i - 1]);
    largestStep = step > largestStep ? step : largestStep;
  }
  EXPECT_LE(abs(loop.front() - loop.back()), largestStep);

  std::vector<int16_t> heard;
  for (int frame = 0; frame < 60; frame++) {
    // However many a hand-over carries, one voice.
    Play({SOUND_THRUST, SOUND_THRUST, SOUND_THRUST});
    std::vector<int16_t> samples = Mix(MIXER_FRAME_SAMPLES);
    EXPECT_GT(Peak(samples), 0) << frame;
    heard.insert(heard.end(), samples.begin(), samples.end());
    EXPECT_EQ(VoiceKinds(), std::vector<int>(MIXER_VOICES, SOUND_NONE));
  }
  // Faded in over MIXER_FADE samples, then the loop as it is, round and round.
  for (int i = 0; i < MIXER_FADE; i++) ASSERT_EQ(heard[i], loop[i] * i / MIXER_FADE) << i;
  for (size_t i = MIXER_FADE; i < heard.size(); i++) ASSERT_EQ(heard[i], loop[i % loop.size()]) << i;

  int position = 0;
  EXPECT_EQ(MixerVoiceKind(MIXER_VOICES, &position), SOUND_THRUST);
  const size_t at = heard.size() % loop.size();
  Play({SOUND_SHIELD});
  std::vector<int16_t> after = Mix(MIXER_FRAME_SAMPLES);
  std::vector<int16_t> shield = Effect(SOUND_SHIELD);
  EXPECT_EQ(MixerVoiceKind(MIXER_VOICES, &position), SOUND_NONE);
  for (int i = 0; i < MIXER_FRAME_SAMPLES; i++) {
    int thrust = i < MIXER_FADE ? loop[(at + i) % loop.size()] * (MIXER_FADE - i) / MIXER_FADE : 0;
    ASSERT_EQ(after[i], thrust + shield[i]) << i;
  }
}

TEST_F(Mixer, ThrustComesBackFromWhereItFaded) {
  Play({SOUND_THRUST});
  Mix(MIXER_FRAME_SAMPLES);
  Play({});
  Mix(MIXER_FADE / 2);
  Play({SOUND_THRUST});
  int position = 0;
  EXPECT_EQ(MixerVoiceKind(MIXER_VOICES, &position), SOUND_THRUST);
  EXPECT_EQ(position, MIXER_FRAME_SAMPLES + MIXER_FADE / 2);
  // A loop that had stopped starts again from its beginning.
  Play({});
  Mix(MIXER_FADE);
  EXPECT_TRUE(NoVoices());
  Play({SOUND_THRUST});
  EXPECT_EQ(MixerVoiceKind(MIXER_VOICES, &position), SOUND_THRUST);
  EXPECT_EQ(position, 0);
}

TEST_F(Mixer, AThirdOfAKindTakesOverTheOlderWithACrossfade) {
  std::vector<int16_t> shot = Effect(SOUND_SHOT);
  Play({SOUND_SHOT});
  Mix(30);
  Play({SOUND_SHOT});
  Mix(10);
  std::vector<int> positions;
  EXPECT_EQ(VoiceKinds(&positions), (std::vector<int>{SOUND_SHOT, SOUND_SHOT, 0, 0}));
  EXPECT_EQ(positions, (std::vector<int>{40, 10, 0, 0}));
  Play({SOUND_SHOT});
  std::vector<int16_t> heard = Mix(200);
  positions.clear();
  EXPECT_EQ(VoiceKinds(&positions), (std::vector<int>{SOUND_SHOT, SOUND_SHOT, 0, 0}));
  EXPECT_EQ(positions, (std::vector<int>{200, 210, 0, 0}));
  for (int i = 0; i < 200; i++) {
    int older = i < MIXER_FADE ? shot[40 + i] * (MIXER_FADE - i) : 0;
    int taking = shot[i] * (i < MIXER_FADE ? i : MIXER_FADE);
    ASSERT_EQ(heard[i], (older + taking) / MIXER_FADE + shot[10 + i]) << i;
  }
}

TEST_F(Mixer, AThirdOfAKindInOneHandOverIsHeardAlone) {
  Play({SOUND_CHASER_HIT, SOUND_CHASER_HIT, SOUND_CHASER_HIT});
  std::vector<int16_t> heard = Mix(600);
  std::vector<int16_t> hit = Effect(SOUND_CHASER_HIT);
  EXPECT_EQ(VoiceKinds(), (std::vector<int>{SOUND_CHASER_HIT, SOUND_CHASER_HIT, 0, 0}));
  for (int i = 0; i < 600; i++) ASSERT_EQ(heard[i], 2 * hit[i]) << i;
}

TEST_F(Mixer, MoreEventsThanVoicesLeaveTheLongestToPlay) {
  struct Case {
    std::vector<uint8_t> events;
    std::vector<int> kept;
  };
  const Case cases[] = {
      // The first four take free voices; each later one takes over the one
      // with the least left to play.
      {{SOUND_SHIP_LOST, SOUND_SHOT, SOUND_SMARTBOMB, SOUND_GUNSHIP_HIT, SOUND_BANNER_GAME_OVER,
        SOUND_ASTEROID_SMALL},
       {SOUND_SHIP_LOST, SOUND_ASTEROID_SMALL, SOUND_SMARTBOMB, SOUND_BANNER_GAME_OVER}},
      // Equal lengths: the older gives way.
      {{SOUND_GUNSHIP_HIT, SOUND_SPLITTER_HIT, SOUND_SHOT, SOUND_SHIELD, SOUND_ENEMY_SHOT},
       {SOUND_ENEMY_SHOT, SOUND_SPLITTER_HIT, SOUND_SHOT, SOUND_SHIELD}},
      // Pairs of a kind: the third of each takes over its kind's older.
      {{SOUND_SHOT, SOUND_SHOT, SOUND_CHASER_HIT, SOUND_SHOT, SOUND_CHASER_HIT, SOUND_CHASER_HIT},
       {SOUND_SHOT, SOUND_SHOT, SOUND_CHASER_HIT, SOUND_CHASER_HIT}},
  };
  for (const Case& c : cases) {
    ResetMixer();
    Play(c.events);
    EXPECT_EQ(VoiceKinds(), c.kept);
    // Each plays from its first sample, at full gain (none was heard yet).
    std::vector<int16_t> heard = Mix(100);
    for (int i = 0; i < 100; i++) {
      int sum = 0;
      for (int kind : c.kept) sum += Effect(kind)[i];
      ASSERT_EQ(heard[i], sum) << i;
    }
  }
}

TEST_F(Mixer, ABusyVoiceNearestItsEndGivesWay) {
  Play({SOUND_SHIP_LOST, SOUND_SMARTBOMB, SOUND_BANNER_GAME_OVER, SOUND_SHIELD});
  Mix(300 * MIXER_RATE / 1000);
  Play({SOUND_SHOT});  // 300 ms later: the shield has the least left
  EXPECT_EQ(VoiceKinds(), (std::vector<int>{SOUND_SHIP_LOST, SOUND_SMARTBOMB,
                                            SOUND_BANNER_GAME_OVER, SOUND_SHOT}));
  Mix(10);
  // The shot has less left, but its voice still crossfades: the banner's.
  Play({SOUND_GUNSHIP_HIT});
  EXPECT_EQ(VoiceKinds(), (std::vector<int>{SOUND_SHIP_LOST, SOUND_SMARTBOMB, SOUND_GUNSHIP_HIT,
                                            SOUND_SHOT}));
  Mix(200);
  Play({SOUND_ENEMY_SHOT});  // the hit has less left than the shot
  EXPECT_EQ(VoiceKinds(), (std::vector<int>{SOUND_SHIP_LOST, SOUND_SMARTBOMB, SOUND_ENEMY_SHOT,
                                            SOUND_SHOT}));
}

TEST_F(Mixer, ASilentHandOverFadesEverythingAndStartsNothing) {
  std::vector<int16_t> lost = Effect(SOUND_SHIP_LOST);
  Play({SOUND_SHIP_LOST});
  Mix(1000);
  Play({SOUND_SHOT, SOUND_SMARTBOMB, SOUND_THRUST}, 0);
  EXPECT_TRUE(NoVoices());
  std::vector<int16_t> heard = Mix(MIXER_FRAME_SAMPLES);
  for (int i = 0; i < MIXER_FADE; i++) {
    ASSERT_EQ(heard[i], lost[1000 + i] * (MIXER_FADE - i) / MIXER_FADE) << i;
  }
  EXPECT_TRUE(AllSilent(heard, MIXER_FADE));
  for (int frame = 0; frame < 5; frame++) {
    Play({SOUND_SHOT, SOUND_THRUST, SOUND_PRIZE_LIFE}, 0);
    EXPECT_TRUE(AllSilent(Mix(MIXER_FRAME_SAMPLES)));
  }
  // Heard again: the next hand-over's events start at once.
  Play({SOUND_SHOT});
  std::vector<int16_t> shot = Effect(SOUND_SHOT);
  heard = Mix(static_cast<int>(shot.size()));
  EXPECT_EQ(heard, shot);
}

TEST_F(Mixer, TheLoudestMixStaysWithinRange) {
  // Every voice at the loudest sample, of one sign, of the loudest effects
  // (two of a kind at most), the thrust loop at its own: the mix there is
  // their sum, and short of full scale.
  for (int sign : {1, -1}) {
    SCOPED_TRACE(sign);
    ResetMixer();
    struct Loudest {
      int kind, at, value;
    };
    std::vector<Loudest> loudest;
    for (int kind = SOUND_NONE + 1; kind < SOUND_KIND_COUNT; kind++) {
      std::vector<int16_t> effect = Effect(kind);
      Loudest best = {kind, 0, 0};
      for (size_t i = 0; i < effect.size(); i++) {
        if (effect[i] * sign > best.value * sign) best = {kind, static_cast<int>(i), effect[i]};
      }
      loudest.push_back(best);
    }
    Loudest thrust = loudest[SOUND_THRUST - 1];
    loudest.erase(loudest.begin() + (SOUND_THRUST - 1));
    std::sort(loudest.begin(), loudest.end(),
              [sign](const Loudest& a, const Loudest& b) { return a.value * sign > b.value * sign; });
    std::vector<Loudest> chosen = {loudest[0], loudest[0], loudest[1], loudest[1]};
    // Each started so that its loudest sample falls on sample `peak`; the
    // thrust loop fed from the start, once round first.
    int thrustLength = 0;
    SoundEffectSamples(SOUND_THRUST, &thrustLength);
    const int peak = 5 * thrustLength + thrust.at;
    std::vector<std::pair<int, int>> starts;  // sample, kind
    for (const Loudest& l : chosen) starts.push_back({peak - l.at, l.kind});
    std::sort(starts.begin(), starts.end());
    int now = 0;
    Play({SOUND_THRUST});
    std::vector<int16_t> heard;
    for (const auto& start : starts) {
      std::vector<int16_t> part = Mix(start.first - now);
      heard.insert(heard.end(), part.begin(), part.end());
      now = start.first;
      Play({SOUND_THRUST, static_cast<uint8_t>(start.second)});
    }
    std::vector<int16_t> rest = Mix(peak + 1 - now);
    heard.insert(heard.end(), rest.begin(), rest.end());
    int sum = thrust.value;
    for (const Loudest& l : chosen) sum += l.value;
    EXPECT_EQ(heard[peak], sum);
    EXPECT_LT(abs(sum), 32767);
    EXPECT_GT(abs(sum), 4 * 6500);  // the case is full
    for (int16_t s : heard) ASSERT_LT(abs(s), 32767);
  }
}

TEST_F(Mixer, ARandomCrowdNeverClips) {
  // The bound: every effect voice at the loudest effect, the thrust loop at
  // its own.
  int bound = 0;
  for (int kind = SOUND_NONE + 1; kind < SOUND_KIND_COUNT; kind++) {
    if (kind != SOUND_THRUST && SoundEffectPeak(kind) > bound) bound = SoundEffectPeak(kind);
  }
  bound = bound * MIXER_VOICES + SoundEffectPeak(SOUND_THRUST);
  ASSERT_LT(bound, 32767);
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  int loudest = 0;
  for (int frame = 0; frame < 2000; frame++) {
    std::vector<uint8_t> events;
    int count = static_cast<int>(next(12));
    for (int i = 0; i < count; i++) events.push_back(static_cast<uint8_t>(1 + next(SOUND_KIND_COUNT - 1)));
    MixFrameSounds(events.data(), count, next(20) != 0);
    // Hand-overs closer together than a frame, as a host may give them.
    std::vector<int16_t> heard = Mix(static_cast<int>(next(MIXER_FRAME_SAMPLES)));
    int peak = Peak(heard);
    loudest = peak > loudest ? peak : loudest;
    ASSERT_LE(peak, bound) << frame;
  }
  EXPECT_GT(loudest, 16384);
}

TEST_F(Mixer, PiecesOfAnySizeMixTheSame) {
  auto run = [](int piece) {
    std::vector<int16_t> all;
    uint8_t events[FRAME_SOUND_ROOM];
    ResetMixer();
    for (int frame = 0; frame < MIXER_CHECK_FRAMES; frame++) {
      int audible = 1;
      int count = MixerCheckFrame(frame, events, &audible);
      MixFrameSounds(events, count, audible);
      for (int done = 0; done < MIXER_FRAME_SAMPLES; done += piece) {
        int n = MIXER_FRAME_SAMPLES - done < piece ? MIXER_FRAME_SAMPLES - done : piece;
        std::vector<int16_t> part = Mix(n);
        all.insert(all.end(), part.begin(), part.end());
      }
    }
    return all;
  };
  std::vector<int16_t> whole = run(MIXER_FRAME_SAMPLES);
  EXPECT_GT(Peak(whole), 0);
  for (int piece : {1, 7, 255, 256, 257, 1000}) EXPECT_EQ(run(piece), whole) << piece;
}

TEST_F(Mixer, TheCheckRunGivesItsDigest) {
  uint64_t first = RunMixerCheck();
  EXPECT_EQ(RunMixerCheck(), first);
  EXPECT_EQ(first, MIXER_CHECK_DIGEST);
  // Every kind is in it.
  std::vector<bool> seen(SOUND_KIND_COUNT, false);
  uint8_t events[FRAME_SOUND_ROOM];
  int silent = 0;
  for (int frame = 0; frame < MIXER_CHECK_FRAMES; frame++) {
    int audible = 1;
    int count = MixerCheckFrame(frame, events, &audible);
    for (int i = 0; i < count; i++) seen[events[i]] = true;
    silent += !audible;
  }
  for (int kind = SOUND_NONE + 1; kind < SOUND_KIND_COUNT; kind++) EXPECT_TRUE(seen[kind]) << kind;
  EXPECT_GT(silent, 0);
}

TEST_F(Mixer, MakingTheEffectsAgainChangesNothing) {
  std::vector<int16_t> before = Effect(SOUND_SMARTBOMB);
  Play({SOUND_SHOT});
  MakeSoundEffects();
  EXPECT_TRUE(NoVoices());
  EXPECT_EQ(Effect(SOUND_SMARTBOMB), before);
}

}  // namespace
