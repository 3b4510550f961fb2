// The status line: building the row of tile codes from the counters, and
// the whole pass of a frame tick (extra-life test, row, cache).
#include <benchmark/benchmark.h>

#include "hosts/headless/headless.h"
#include "shell/status.h"
#include "shell/commands.h"
#include "tests/support/game_state.h"
#include "world/play.h"

static void BM_BuildStatusCells(benchmark::State& state) {
  uint8_t cells[STATUS_CELL_LIMIT];
  int32_t points = 0;
  for (auto _ : state) {
    points += 25;  // a score that moves, as in play
    int n = BuildStatusCells(cells, 12, DEFAULT_FIELD_SCALE, points & 0xfffff, 3, 2, 1);
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(cells);
  }
}
BENCHMARK(BM_BuildStatusCells);

// The ship is out of play here, so the extra-life test returns at once.
static void BM_DrawStatusLine(benchmark::State& state) {
  StartGameHeadless(3);
  GameWindow* window = HeadlessWindow();
  for (auto _ : state) {
    score = (score + 25) & 0xfffff;
    DrawStatusLine(window);
  }
}
BENCHMARK(BM_DrawStatusLine);
