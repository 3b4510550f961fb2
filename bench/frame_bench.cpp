// The cost of a frame with the pool full: every free record in play as a
// long-lived 14-point outline, drawn into a 640 x 480 client and into an
// empty one.
#include <benchmark/benchmark.h>

#include "display/headless.h"
#include "tests/support/game_state.h"
#include "world/frame.h"
#include "world/motion.h"

// 149 outlines of 14 points on the asteroid list, spread over the field.
static void FillPool(int32_t width, int32_t height) {
  StartGameHeadless(1);
  SetHeadlessClient(width, height);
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

static void StepAll(Surface* surface) {
  for (GameObject* o = asteroidList.head; o; o = o->next) StepObject(surface, o);
}

static void BM_FrameFullPool(benchmark::State& state) {
  FillPool((int32_t)state.range(0), (int32_t)state.range(1));
  GameWindow* window = HeadlessWindow();
  for (auto _ : state) {
    Surface* surface = BeginDraw(window);
    StepAll(surface);
    CloseSurface(window, surface);
    RunFrame(window);
  }
}
BENCHMARK(BM_FrameFullPool)->Args({640, 480})->Args({0, 0});
