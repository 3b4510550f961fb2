// Controls of the headless host, for the simulator, the tests and the
// benchmarks: the client size (drawn through the shared rasteriser), the
// key table, the virtual clock and its timers, the window state, the
// notices, the sounds handed over, and the settings table.
#pragma once

#include <stdint.h>

#include "display/platform.h"

// The one headless game window.
GameWindow* HeadlessWindow();

// Sets the client size and makes its framebuffer (start-up only: this
// allocates). 0 for either side is an empty client.
void SetHeadlessClient(int32_t width, int32_t height);
int32_t HeadlessClientWidth();
int32_t HeadlessClientHeight();

// Palette index of a client pixel; 0 outside the client.
uint8_t HeadlessPixel(int32_t x, int32_t y);
const uint8_t* HeadlessFramebuffer();

// Key table: the state the asynchronous key query reports.
void SetKeyDown(int virtualKey, int down);
void ReleaseAllKeys();

// Whether the game window counts as active (1, as it always does unless a
// test says otherwise).
void SetHeadlessActive(int active);

// The virtual clock: MillisecondTicks() is tickBase + now.
void SetHeadlessTickBase(uint32_t base);
void SetHeadlessTime(uint64_t nowMs);
uint64_t HeadlessTime();

// Timers by id. A pending timer's due time, or 0 with no timer.
int HeadlessTimerRunning(int id);
uint64_t HeadlessTimerDue(int id);
void StopHeadlessTimers();
// The earliest timer other than the frame timer that is due at or before
// the current time, taken (its next tick a period on): its id, or 0 when
// none is due.
int TakeDueBannerTimer();

// Window state as boss mode leaves it, and as the player could set it.
const char* HeadlessWindowTitle();
int HeadlessWindowMinimized();
int HeadlessBossIcon();
void SetHeadlessMinimized(int minimized);
// Whether the game has closed its window (a recording that played out).
int HeadlessWindowClosed();
// The window as it is created: the title, shown, active, its own icon.
void ResetHeadlessWindow(const char* title);

// How many notices have been shown, and the title and text of the last one
// ("" before any).
int HeadlessNoticeCount();
const char* HeadlessNoticeTitle();
const char* HeadlessNoticeText();

// Sounds the game handed over: how many events of a kind since
// ClearHeadlessSounds, the events and audibility of the last hand-over
// (a frame's, at the end of its tick), and how many hand-overs there were.
int HeadlessSoundCount(int kind);
const uint8_t* HeadlessLastSounds(int* count);
int HeadlessLastAudible();
int HeadlessHandOvers();
void ClearHeadlessSounds();

// The simulator's: a function that sees every hand-over as it comes,
// before the mixer is fed (so that it can mix the samples up to it first),
// and whether the shared mixer is fed the hand-overs at all (hosts/sound;
// off until set).
typedef void (*HeadlessSoundListener)(const uint8_t* events, int count, int audible);
void SetHeadlessSoundListener(HeadlessSoundListener listener);
void SetHeadlessMixing(int on);

// Settings table: text or 32-bit values stored under a subkey ("" for the
// main key). Start-up only.
void SetHeadlessSettingText(const char* subkey, const char* name, const char* text);
// A value of raw bytes, as another program might have stored it.
void SetHeadlessSettingBytes(const char* subkey, const char* name, const void* bytes,
                             uint32_t length);
void SetHeadlessSettingNumber(const char* subkey, const char* name, uint32_t value);
void ClearHeadlessSettings();
// The names of the values stored under the subkey, up to max of them;
// returns how many there are.
int HeadlessSettingNames(const char* subkey, const char** names, int max);
