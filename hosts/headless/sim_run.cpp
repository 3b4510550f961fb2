// The simulator's run on the virtual clock: start-up, ticks, snapshots;
// each traced frame's block is written by trace.cpp.
#include "hosts/headless/sim_run.h"

#include <time.h>

#include "shell/host_kit.h"
#include "hosts/headless/bmp.h"
#include "hosts/headless/headless.h"
#include "hosts/headless/sim_sound.h"
#include "hosts/raster/raster.h"
#include "effects/sounds.h"
#include "world/object.h"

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
  if (options.hasSound) SetHeadlessSettingText("", "Sound", options.sound.c_str());
  ClearHeadlessSounds();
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
  // The timers due now in the simulator's order: the others' ticks, the
  // events, then the frame whenever its timer runs.
  for (int id = TakeDueBannerTimer(); id; id = TakeDueBannerTimer()) OnTimer(mainWindow, (uint32_t)id);
  for (; *next < events.size() && events[*next].frame == k; ++*next) RunEvent(events[*next]);
  if (HeadlessTimerRunning(FRAME_TIMER)) OnTimer(mainWindow, FRAME_TIMER);
}

int SimCannotWrite(const char* what, const std::string& name) {
  fprintf(stderr, "korvanix-sim: cannot write %s %s\n", what, name.c_str());
  return 1;
}

static int TraceFailed(const SimOptions& options) {
  return SimCannotWrite("the trace", QuotePath(options.tracePath, "to standard output"));
}

// The snapshots of frame k: 0, or 1 at the first that could not be written
// (its file was made before the run, so only the writing can fail here).
static int Snapshots(const SimOptions& options, uint64_t k) {
  for (const SimSnapshot& s : options.snapshots) {
    if (s.frame != k) continue;
    if (!WriteBmp(s.path.c_str(), RasterPixels(), RasterWidth(), RasterHeight(), paletteColors))
      return SimCannotWrite("snapshot", QuotePath(s.path, "'-'"));
  }
  return 0;
}

// After frame k's trace block: the exit status so far, 1 (said on standard
// error) once the trace, a snapshot or the recording could not be written.
static int AfterFrame(const SimOptions& options, uint64_t k, FILE* trace, int recording) {
  if (ferror(trace)) return TraceFailed(options);
  if (recording && !RecordingActive())
    return SimCannotWrite("the recording", QuotePath(options.recordPath, "'-'"));
  return Snapshots(options, k);
}

// The end of the run: what is left of the trace goes out.
static int FlushTrace(const SimOptions& options, FILE* trace) {
  return fflush(trace) != 0 || ferror(trace) ? TraceFailed(options) : 0;
}

// The audio's length once the period is known: 2 (said) when it cannot be
// held.
static int PlanAudio(uint64_t frames, uint64_t period) {
  std::string error;
  if (PlanSimAudio(frames, period, &error)) return 0;
  fprintf(stderr, "korvanix-sim: %s\n", error.c_str());
  return 2;
}

int RunSimulation(const SimOptions& options, const std::vector<SimEvent>& events, FILE* trace) {
  if (!SimStartUp(options)) {
    fprintf(stderr, "korvanix-sim: the game could not start\n");
    return FinishSimSound(options, 0, 1);
  }
  // The frame timer's period as the platform takes it: an unsigned count.
  uint64_t period = (uint32_t)frameDelay;
  if (PlanAudio(options.frames, period)) return FinishSimSound(options, 0, 2);
  int recording = RecordingActive();
  WriteTraceBlock(trace, 0);
  int status = AfterFrame(options, 0, trace, recording);
  size_t next = 0;
  for (uint64_t k = 1; status == 0 && k <= options.frames; k++) {
    StartSimSoundTick(k);
    SimTick(k, period, events, &next);
    if (k % options.every == 0) WriteTraceBlock(trace, k);
    status = AfterFrame(options, k, trace, recording);
    if (status == 0) status = EndSimSoundTick(options);
  }
  if (status == 0) status = FlushTrace(options, trace);
  return FinishSimSound(options, options.frames, status);
}

int RunReplay(const SimOptions& options, const Recording& recording, FILE* trace) {
  ClearHeadlessSettings();
  SetHeadlessClient(options.clientWidth, options.clientHeight);
  SetHeadlessTime(0);
  SetHeadlessTickBase(0);
  ClearHeadlessSounds();
  StartPlayback(&recording);
  if (!StartUpHeadless()) {
    fprintf(stderr, "korvanix-sim: the game could not start\n");
    return FinishSimSound(options, 0, 1);
  }
  if (PlanAudio(recording.ticks, (uint32_t)frameDelay)) return FinishSimSound(options, 0, 2);
  WriteTraceBlock(trace, 0);
  int written = AfterFrame(options, 0, trace, 0), status = PLAYBACK_TICKED;
  while (written == 0) {
    // The lines before the tick and the tick are the next tick's; its
    // sounds are heard by the recording's setting and key, as it played.
    StartSimSoundTick(PlaybackTicks() + 1);
    if ((status = PlayNextTick(mainWindow)) != PLAYBACK_TICKED) break;
    HandOverSounds(mainWindow, SoundAudible(PlaybackMinimized()));
    uint64_t k = PlaybackTicks();
    if (k % options.every == 0) WriteTraceBlock(trace, k);
    written = AfterFrame(options, k, trace, 0);
    if (written == 0) written = EndSimSoundTick(options);
  }
  if (written == 0) written = FlushTrace(options, trace);
  written = FinishSimSound(options, PlaybackTicks(), written);
  if (written != 0) return written;
  if (status != PLAYBACK_ENDED)
    fprintf(stderr, "korvanix-sim: the recording %s\n", PlaybackMessage());
  return status == PLAYBACK_DIFFERS ? 3 : 0;
}
