// The headless host's platform: one game window of a given client size that
// draws through the shared rasteriser, a key table, a virtual clock with its
// timers, the window state boss mode leaves, notices that nobody sees, and
// sounds that are counted (and mixed, for the simulator's audio). The
// settings live in settings_store.cpp.
#include <stdio.h>
#include <string.h>

#include "effects/sounds.h"
#include "hosts/headless/headless.h"
#include "hosts/sound/mixer.h"
#include "hosts/raster/raster.h"
#include "hosts/timers/timers.h"
#include "world/play.h"

// Keeps the window, keys, clock, notices and sounds as plain static state, so that what the driver
// sets through the Headless calls is what the game reads through the platform calls, and the other
// way round. Drawing goes straight to the shared raster. Time stands still until SetHeadlessTime
// moves it, and the timers' clock moves with it. Notices and sounds are noted for later reading,
// and each hand-over of sounds also goes to the listener and the mixer when those are set.
struct GameWindow {
  int32_t width, height;
  char title[64];
  int minimized;
  int bossIcon;
  int active;
};

static GameWindow window = {640, 480, "Korvanix", 0, 0, 1};
static uint8_t keys[256];
static uint32_t tickBase;
static uint64_t now;
static int noticeCount;
static const char* noticeTitle = "";
static const char* noticeText = "";
static int closed;

GameWindow* HeadlessWindow() { return &window; }

// The raster takes the size first and the window copies back what it reports, so the client size
// the game sees and the framebuffer agree.
void SetHeadlessClient(int32_t width, int32_t height) {
  SetRasterSize(width, height);
  window.width = RasterWidth();
  window.height = RasterHeight();
}

int32_t HeadlessClientWidth() { return window.width; }
int32_t HeadlessClientHeight() { return window.height; }
const uint8_t* HeadlessFramebuffer() { return RasterPixels(); }
uint8_t HeadlessPixel(int32_t x, int32_t y) { return RasterPixel(x, y); }

void GetClientSize(GameWindow* w, int32_t* width, int32_t* height) {
  *width = w->width;
  *height = w->height;
}

Surface* OpenClientSurface(GameWindow*) { return RasterSurface(); }
void CloseSurface(GameWindow*, Surface*) {}
void ClearClientToBlack(GameWindow*) { ClearRaster(); }

// The colours show only in snapshots, which take them from paletteColors.
int DisplayColorCount() { return -1; }
int MakeGamePalette(const Rgb*) { return 1; }
int LoadTiles() { return 1; }
void FreeGraphics() {}

// No status area: the status line lives only in its cache.
void DrawStatusTiles(GameWindow*, const StatusTile*, int) {}

// A code outside 0 to 255 reads as a key that is up, and SetKeyDown ignores it, so neither indexes
// past the table.
int KeyIsDown(int virtualKey) { return virtualKey >= 0 && virtualKey < 256 && keys[virtualKey]; }
void SetKeyDown(int virtualKey, int down) {
  if (virtualKey >= 0 && virtualKey < 256) keys[virtualKey] = down ? 1 : 0;
}
void ReleaseAllKeys() { memset(keys, 0, sizeof keys); }

int GameIsActive(GameWindow* w) { return w->active; }
void SetHeadlessActive(int active) { window.active = active; }

// The sum wraps at 32 bits: a base of 4294967290 with the clock at 10 reads 4.
uint32_t MillisecondTicks() { return tickBase + (uint32_t)now; }
void SetHeadlessTickBase(uint32_t base) { tickBase = base; }
// Both clocks are set in one place, since a timer's due time means nothing against a clock that
// differs from now.
void SetHeadlessTime(uint64_t nowMs) {
  now = nowMs;
  SetTimerClock((double)nowMs);
}
uint64_t HeadlessTime() { return now; }

// The timers are the table of the hosts with a clock of their own
// (hosts/timers), on the virtual clock.
void StopHeadlessTimers() { StopAllTimers(); }
int HeadlessTimerRunning(int id) { return TimerRunning(id); }
uint64_t HeadlessTimerDue(int id) { return (uint64_t)TimerDue(id); }
// Starting above FRAME_TIMER leaves that timer out: SimTick runs it itself, after the script's
// events.
int TakeDueBannerTimer() { return TakeDueTimerFrom(FRAME_TIMER + 1); }

static void SetTitle(GameWindow* w, const char* title) {
  snprintf(w->title, sizeof w->title, "%s", title);
}

void HideGame(GameWindow* w, const char* title) {
  SetTitle(w, title);
  w->bossIcon = 1;
  w->minimized = 1;
}

// With restore 0 the boss icon goes but the window stays minimized if it was.
void UnhideGame(GameWindow* w, const char* title, int restore) {
  SetTitle(w, title);
  w->bossIcon = 0;
  if (restore) w->minimized = 0;
}

int WindowIsMinimized(GameWindow* w) { return w->minimized; }
void CloseGameWindow(GameWindow*) { closed = 1; }
int HeadlessWindowClosed() { return closed; }
void SetHeadlessMinimized(int minimized) { window.minimized = minimized; }

// Only the window is reset; keys, clock, notices and sounds keep their state.
void ResetHeadlessWindow(const char* title) {
  SetTitle(&window, title);
  window.minimized = 0;
  window.bossIcon = 0;
  window.active = 1;
  closed = 0;
}

const char* HeadlessWindowTitle() { return window.title; }
int HeadlessWindowMinimized() { return window.minimized; }
int HeadlessBossIcon() { return window.bossIcon; }

// The two pointers are kept, not the texts, so both strings must stay valid until the next notice
// replaces them.
void ShowNotice(GameWindow*, const char* title, const char* text) {
  noticeCount++;
  noticeTitle = title;
  noticeText = text;
}
int HeadlessNoticeCount() { return noticeCount; }
const char* HeadlessNoticeTitle() { return noticeTitle; }
const char* HeadlessNoticeText() { return noticeText; }
void ShowAbout(GameWindow*) {}

static int soundCounts[SOUND_KIND_COUNT];
static uint8_t lastSounds[FRAME_SOUND_ROOM];
static int lastSoundCount;
static int lastAudible;
static int handOvers;
static HeadlessSoundListener soundListener;
static int mixing;

void PlayFrameSounds(GameWindow*, const uint8_t* events, int count, int audible) {
  // The cut comes first, so the counts, the kept copy, the listener and the mixer all see the same
  // shortened list.
  if (count > FRAME_SOUND_ROOM) count = FRAME_SOUND_ROOM;
  // A kind out of range is not counted, but it stays in the kept copy and is passed on.
  for (int i = 0; i < count; i++)
    if (events[i] < SOUND_KIND_COUNT) soundCounts[events[i]]++;
  memcpy(lastSounds, events, (size_t)count);
  lastSoundCount = count;
  lastAudible = audible;
  // Counts calls, so a hand-over of no sounds or an inaudible one still adds one.
  handOvers++;
  if (soundListener) soundListener(events, count, audible);
  if (mixing) MixFrameSounds(events, count, audible);
}

int HeadlessSoundCount(int kind) {
  return kind >= 0 && kind < SOUND_KIND_COUNT ? soundCounts[kind] : 0;
}
const uint8_t* HeadlessLastSounds(int* count) {
  *count = lastSoundCount;
  return lastSounds;
}
int HeadlessLastAudible() { return lastAudible; }
int HeadlessHandOvers() { return handOvers; }

// The listener and the mixing switch stay as set; the kept sounds are dropped by their length
// alone.
void ClearHeadlessSounds() {
  memset(soundCounts, 0, sizeof soundCounts);
  lastSoundCount = 0;
  lastAudible = 0;
  handOvers = 0;
}

void SetHeadlessSoundListener(HeadlessSoundListener listener) { soundListener = listener; }
void SetHeadlessMixing(int on) { mixing = on; }
