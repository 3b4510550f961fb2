// No heap allocation after start-up: every allocation of the program is
// counted, and whole games run without one.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <new>

#include "hosts/headless/headless.h"
#include "shell/commands.h"
#include "shell/recording.h"
#include "shell/startup.h"
#include "tests/support/game_state.h"
#include "effects/banner.h"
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

// A game of every kind of key and command; returns the allocations its
// frames made.
static long PlayGame() {
  OnCreate(mainWindow);
  long before = allocations;
  uint64_t now = 0;
  for (int frame = 1; frame <= 20000; frame++) {
    now += 50;
    SetHeadlessTime(now);
    for (int id = TakeDueBannerTimer(); id; id = TakeDueBannerTimer()) OnTimer(mainWindow, (uint32_t)id);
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
  return allocations - before;
}

TEST(Allocation, NoneInFramesOrCommandsAfterStartUp) {
  StartGameHeadless(99);
  EXPECT_EQ(PlayGame(), 0);
}

// The recorder writes into its own buffer; the sink here into a fixed one.
static char recordedText[4 << 20];
static size_t recordedLength;
static int KeepBytes(const char* bytes, size_t length) {
  if (recordedLength + length > sizeof recordedText) return 0;
  memcpy(recordedText + recordedLength, bytes, length);
  recordedLength += length;
  return 1;
}
static int FlushNothing() { return 1; }

TEST(Allocation, NoneWhileRecordingOrPlayingARecording) {
  static const RecordingSink sink = {KeepBytes, FlushNothing};
  ResetGameState();
  SetHeadlessTickBase(99);
  recordedLength = 0;
  StartRecording(&sink);
  ASSERT_TRUE(InitGame());
  const PlacementLimits desktop = {0, 0, 0, 0, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
  ReadStartUpSettings(0, &desktop);
  EXPECT_EQ(PlayGame(), 0);
  ASSERT_TRUE(FinishRecording());

  static Recording recording;
  char error[200];
  ASSERT_TRUE(ParseRecording(recordedText, recordedLength, &recording, error, sizeof error));
  ResetGameState();
  StartPlayback(&recording);
  ASSERT_TRUE(InitGame());
  ReadStartUpSettings(0, &desktop);
  OnCreate(mainWindow);
  long before = allocations;
  int status;
  while ((status = PlayNextTick(mainWindow)) == PLAYBACK_TICKED) {}
  EXPECT_EQ(allocations - before, 0);
  EXPECT_EQ(status, PLAYBACK_ENDED) << PlaybackMessage();
  EXPECT_GT(PlaybackTicks(), 10000u);  // boss mode held the frames for a third of the game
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
