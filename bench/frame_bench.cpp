// The cost of one frame tick (status line and the ten updaters) with the
// pool full, drawn into a 640 x 480 client and into an empty one:
// - as played: the moments of random play at which every record was in
//   use, mostly the debris and letters of a restart;
// - a battle: level 8 played with fire held while gunships, splitters,
//   chasers and prizes keep coming, until the pool is full;
// - the worst case: every free record a 14-point outline.
// The first two replay saved game states; only the frame itself is timed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/play.h"
#include "hosts/headless/headless.h"
#include "opponents/chasers.h"
#include "opponents/gunships.h"
#include "opponents/prizes.h"
#include "opponents/splitters.h"
#include "player/ship.h"
#include "shell/commands.h"
#include "tests/support/game_state.h"
#include "effects/banner.h"
#include "world/play.h"
#include "game/progress.h"

enum { KEY_FIRE = 32, KEY_LEFT = 37, KEY_THRUST = 38, KEY_RIGHT = 39, FIRST_F_KEY = 112 };

// The first frame of each seed's random play that ends with the pool empty.
static const std::vector<GameSnapshot>& AsPlayed() {
  static std::vector<GameSnapshot> snapshots;
  if (!snapshots.empty()) return snapshots;
  for (uint64_t seed = 1; seed <= 32; seed++) {
    if (!PlayUntilPoolFull(seed, 30000)) continue;
    snapshots.emplace_back();
    SaveGame(&snapshots.back());
  }
  return snapshots;
}

// Level 8 from F8, the ship firing and turning under a shield that never
// runs out, an enemy ship or a prize brought in every hundred frames or so,
// until a frame ends with every record in use.
static int PlayBattle(uint32_t seed) {
  StartGameHeadless(seed);
  SetHeadlessClient(0, 0);
  mainWindow = HeadlessWindow();
  OnCreate(mainWindow);
  OnKeyDown(mainWindow, FIRST_F_KEY + 7);
  ExpireBanner(mainWindow, SHORT_BANNER_TIMER);
  SetKeyDown(KEY_FIRE, 1);
  for (int k = 1; k <= 5000; k++) {
    if (k % 100 == 0) gunshipCountdown = 0;
    if (k % 150 == 0) splitterCountdown = chaserCountdown = 0;
    if (k % 200 == 0) prizeCountdown = 0;
    shieldTime = 30;
    SetKeyDown(KEY_LEFT, (k / 30) % 2);
    SetKeyDown(KEY_RIGHT, (k / 30) % 3 == 2);
    SetKeyDown(KEY_THRUST, k % 40 < 5);
    OnTimer(mainWindow, FRAME_TIMER);
    if (!freeList.head) return 1;
  }
  return 0;
}

static const std::vector<GameSnapshot>& Battles() {
  static std::vector<GameSnapshot> snapshots;
  if (!snapshots.empty()) return snapshots;
  for (uint32_t seed = 1; seed <= 16; seed++) {
    if (!PlayBattle(seed)) continue;
    snapshots.emplace_back();
    SaveGame(&snapshots.back());
  }
  return snapshots;
}

// Average records and outline points on the field over the snapshots.
static void CountField(benchmark::State& state, const std::vector<GameSnapshot>& snapshots) {
  double outlines = 0, points = 0, pixels = 0;
  for (const GameSnapshot& s : snapshots) {
    RestoreGame(&s);
    FieldCensus c = TakeCensus();
    outlines += c.outlines;
    points += c.points;
    pixels += c.pixels;
  }
  double n = (double)snapshots.size();
  state.counters["states"] = n;
  state.counters["outlines"] = outlines / n;
  state.counters["points"] = points / n;
  state.counters["pixels"] = pixels / n;
}

// Each iteration puts the next saved state back (not timed) and times the
// one frame tick that follows it.
static void ReplayFrames(benchmark::State& state, const std::vector<GameSnapshot>& snapshots) {
  if (snapshots.empty()) {
    state.SkipWithError("no game filled the pool");
    return;
  }
  SetHeadlessClient((int32_t)state.range(0), (int32_t)state.range(1));
  GameWindow* window = HeadlessWindow();
  size_t i = 0;
  for (auto _ : state) {
    RestoreGame(&snapshots[i]);
    if (++i == snapshots.size()) i = 0;
    auto start = std::chrono::steady_clock::now();
    OnTimer(window, FRAME_TIMER);
    auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
  CountField(state, snapshots);
}

static void BM_FrameFullPoolAsPlayed(benchmark::State& state) { ReplayFrames(state, AsPlayed()); }
BENCHMARK(BM_FrameFullPoolAsPlayed)->Args({640, 480})->Args({0, 0})->UseManualTime();

static void BM_FrameFullPoolBattle(benchmark::State& state) { ReplayFrames(state, Battles()); }
BENCHMARK(BM_FrameFullPoolBattle)->Args({640, 480})->Args({0, 0})->UseManualTime();

// The time of the two clock readings around a replayed frame, to be taken
// off the figures above.
static void BM_ClockReadings(benchmark::State& state) {
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    auto end = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(end - start);
  }
}
BENCHMARK(BM_ClockReadings);

// 149 outlines of 14 points on the asteroid list, spread over the field;
// the ship is out of play. They only drift and turn, so every frame is the
// same.
static void FillPoolWithLargestOutlines(int32_t width, int32_t height) {
  StartGameHeadless(1);
  SetHeadlessClient(width, height);
  mainWindow = HeadlessWindow();
  for (int i = 0; GameObject* o = PopFront(&freeList); i++) {
    o->x = (i * 1777) % 24000 - 12000;
    o->y = (i * 2903) % 24000 - 12000;
    o->vx = i % 41 - 20;
    o->vy = i % 37 - 18;
    o->spin = i % 7 - 3;
    o->life = 1300;
    o->mass = 1664;
    o->color = (uint8_t)(1 + i % 15);
    o->pointCount = 14;
    for (int p = 0; p < 13; p++) o->shape[p] = {p * 19 + i % 7, 1220 + (p * 37) % 80};
    o->shape[13] = o->shape[0];
    PushFront(&asteroidList, o);
  }
}

static void BM_FrameWorstCaseOutlines(benchmark::State& state) {
  FillPoolWithLargestOutlines((int32_t)state.range(0), (int32_t)state.range(1));
  GameWindow* window = HeadlessWindow();
  OnTimer(window, FRAME_TIMER);  // every outline drawn once
  for (auto _ : state) OnTimer(window, FRAME_TIMER);
  FieldCensus c = TakeCensus();
  state.counters["outlines"] = c.outlines;
  state.counters["points"] = c.points;
}
BENCHMARK(BM_FrameWorstCaseOutlines)->Args({640, 480})->Args({0, 0});
