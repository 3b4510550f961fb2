// The simulator's speed over a long game: one tick of the virtual clock per
// iteration (banner timers, the script's events, the frame), driven by the
// soak test's random script, without a trace; frames/s is items_per_second.
#include <benchmark/benchmark.h>

#include "bench/play.h"
#include "hosts/headless/sim_run.h"
#include "tests/support/game_state.h"

enum { LONG_GAME = 400000 };

static void BM_SimulatorLongGame(benchmark::State& state) {
  ResetGameState();
  SimOptions options;
  options.hasSeed = 1;
  options.seed = 7;
  options.clientWidth = (int32_t)state.range(0);
  options.clientHeight = (int32_t)state.range(1);
  if (!SimStartUp(options)) {
    state.SkipWithError("the game could not start");
    return;
  }
  std::vector<SimEvent> events = RandomScript(7, LONG_GAME);
  size_t next = 0;
  uint64_t k = 0;
  for (auto _ : state) SimTick(++k, 50, events, &next);
  state.SetItemsProcessed((int64_t)k);
}
BENCHMARK(BM_SimulatorLongGame)->Args({640, 480})->Args({0, 0})->Iterations(LONG_GAME)
    ->Unit(benchmark::kMicrosecond);
