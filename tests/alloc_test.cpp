// No heap allocation after start-up: every allocation of the program is
// counted, and whole games run without one.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <new>

#include "hosts/headless/headless.h"
#include "shell/commands.h"
#include "tests/support/game_state.h"
#include "world/banner.h"
#include "world/play.h"

// Volatile: the compiler may assume malloc touches none of the program's globals.
static volatile long allocations;
void* volatile sink;  // keeps the compiler from leaving out the allocations

extern "C" void* __real_malloc(size_t);
extern "C" void* __real_calloc(size_t, size_t);
extern "C" void* __real_realloc(void*, size_t);
extern "C" void* __wrap_malloc(size_t n) {
  allocations = allocations + 1;
  return __real_malloc(n);
}
extern "C" void* __wrap_calloc(size_t n, size_t m) {
  allocations = allocations + 1;
  return __real_calloc(n, m);
}
extern "C" void* __wrap_realloc(void* p, size_t n) {
  allocations = allocations + 1;
  return __real_realloc(p, n);
}
void* operator new(size_t n) {
  allocations = allocations + 1;
  void* p = __real_malloc(n ? n : 1);
  if (!p) abort();
  return p;
}
void operator delete(void* p) noexcept { free(p); }
void operator delete(void* p, size_t) noexcept { free(p); }

TEST(Allocation, NoneInFramesOrCommandsAfterStartUp) {
  StartGameHeadless(99);
  OnCreate(mainWindow);
  long before = allocations;
  uint64_t now = 0;
  for (int frame = 1; frame <= 20000; frame++) {
    now += 50;
    SetHeadlessTime(now);
    for (int id = NextDueBannerTimer(); id; id = NextDueBannerTimer()) OnTimer(mainWindow, (uint32_t)id);
    // Keys and commands of every kind along the way.
    SetKeyDown(32, frame % 7 < 4);
    SetKeyDown(40, frame % 11 < 6);
    SetKeyDown(37, frame % 13 < 3);
    SetKeyDown(9, frame % 300 == 0);
    SetKeyDown(83, frame % 500 == 0);
    if (frame % 997 == 0) OnKeyDown(mainWindow, 112 + frame % 12);
    if (frame % 1499 == 0) OnChar(mainWindow, frame % 2 ? '+' : '-');
    if (frame % 2003 == 0) OnSystemCommand(mainWindow, CMD_NEW_GAME);
    if (frame % 3001 == 0) OnChar(mainWindow, 27);
    if (!bossMode) OnTimer(mainWindow, FRAME_TIMER);
  }
  EXPECT_EQ(allocations - before, 0);
}


TEST(Allocation, TheCounterSeesBothKinds) {
  long before = allocations;
  sink = malloc(16);
  free(sink);
  sink = ::operator new(sizeof(int));  // a new-expression could be left out
  ::operator delete(sink);
  EXPECT_EQ(allocations - before, 2);
}

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
