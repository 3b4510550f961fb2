// The simulator's run on the virtual clock: start-up, ticks, snapshots;
// each traced frame's block is written by trace.cpp.
#include "hosts/headless/sim_run.h"

#include <time.h>

#include "display/palette.h"
#include "hosts/headless/bmp.h"
#include "hosts/headless/headless.h"
#include "hosts/raster/raster.h"
#include "shell/commands.h"
#include "shell/recording.h"
#include "shell/startup.h"
#include "world/banner.h"
#include "world/object.h"
#include "world/play.h"

// The machine's milliseconds since it started, as the game's tick count
// would read: the seed of a run without --seed.
static uint32_t HostTickCount() {
  timespec now;
  clock_gettime(CLOCK_BOOTTIME, &now);
  return (uint32_t)((uint64_t)now.tv_sec * 1000u + (uint64_t)now.tv_nsec / 1000000u);
}

// The program's start-up at time 0, with the window's creation.
static int StartUpHeadless() { return StartUpInWindow(HeadlessWindow()); }

int SimStartUp(const SimOptions& options) {
  ClearHeadlessSettings();
  if (options.hasFieldSize) SetHeadlessSettingText("", "FieldSize", options.fieldSize.c_str());
  if (options.hasFrameDelay) SetHeadlessSettingText("", "DrawDelay", options.frameDelay.c_str());
  SetHeadlessClient(options.clientWidth, options.clientHeight);
  SetHeadlessTime(0);
  SetHeadlessTickBase(options.hasSeed ? options.seed : HostTickCount());
  return StartUpHeadless();
}

static void RunEvent(const SimEvent& event) {
  switch (event.kind) {
    case EVENT_HOLD:
      ReleaseAllKeys();
      for (uint8_t key : event.keys) SetKeyDown(key, 1);
      break;
    case EVENT_KEYDOWN:
      OnKeyDown(mainWindow, event.code);
      break;
    case EVENT_CHAR:
      OnChar(mainWindow, event.code);
      break;
    case EVENT_COMMAND:
      OnSystemCommand(mainWindow, event.code);
      break;
  }
}

void SimTick(uint64_t k, uint64_t frameDelayMs, const std::vector<SimEvent>& events,
             size_t* next) {
  SetHeadlessTime(k * frameDelayMs);
  for (int id = NextDueBannerTimer(); id; id = NextDueBannerTimer()) OnTimer(mainWindow, (uint32_t)id);
  for (; *next < events.size() && events[*next].frame == k; ++*next) RunEvent(events[*next]);
  if (!bossMode) OnTimer(mainWindow, FRAME_TIMER);
}

static int Snapshots(const SimOptions& options, uint64_t k) {
  int ok = 1;
  for (const SimSnapshot& s : options.snapshots) {
    if (s.frame != k) continue;
    if (!WriteBmp(s.path.c_str(), RasterPixels(), RasterWidth(), RasterHeight(), paletteColors)) {
      fprintf(stderr, "korvanix-sim: cannot write snapshot %s\n", s.path.c_str());
      ok = 0;
    }
  }
  return ok;
}

int RunSimulation(const SimOptions& options, const std::vector<SimEvent>& events, FILE* trace) {
  if (!SimStartUp(options)) {
    fprintf(stderr, "korvanix-sim: the game could not start\n");
    return 1;
  }
  // The frame timer's period as the platform takes it: an unsigned count.
  uint64_t period = (uint32_t)frameDelay;
  int ok = 1;
  WriteTraceBlock(trace, 0);
  ok &= Snapshots(options, 0);
  size_t next = 0;
  for (uint64_t k = 1; k <= options.frames; k++) {
    SimTick(k, period, events, &next);
    if (k % options.every == 0) WriteTraceBlock(trace, k);
    ok &= Snapshots(options, k);
  }
  if (fflush(trace) != 0) ok = 0;
  return ok ? 0 : 1;
}

int RunReplay(const SimOptions& options, const Recording& recording, FILE* trace) {
  ClearHeadlessSettings();
  SetHeadlessClient(options.clientWidth, options.clientHeight);
  SetHeadlessTime(0);
  SetHeadlessTickBase(0);
  StartPlayback(&recording);
  if (!StartUpHeadless()) {
    fprintf(stderr, "korvanix-sim: the game could not start\n");
    return 1;
  }
  int ok = 1, status = PLAYBACK_TICKED;
  WriteTraceBlock(trace, 0);
  ok &= Snapshots(options, 0);
  while ((status = PlayNextTick(mainWindow)) == PLAYBACK_TICKED) {
    uint64_t k = PlaybackTicks();
    if (k % options.every == 0) WriteTraceBlock(trace, k);
    ok &= Snapshots(options, k);
  }
  if (fflush(trace) != 0) ok = 0;
  if (status != PLAYBACK_ENDED)
    fprintf(stderr, "korvanix-sim: the recording %s\n", PlaybackMessage());
  if (status == PLAYBACK_DIFFERS) return 3;
  return ok ? 0 : 1;
}
