// The game's answers to window messages: keyboard commands, system-menu
// commands, timer ticks and boss mode. Every host (the Windows window
// procedure, the Linux program's loop, the page, the simulator) calls
// these, so they cannot drift apart.
#pragma once

#include <stdint.h>

#include "display/platform.h"

extern int32_t bossMode;        // 1 while the game hides behind the boss key

// The "Sound" setting as the game has it (1 on, 0 off): read at start-up,
// switched by "m" or "M". While a host shows a recording, what is heard
// follows the watcher's own setting and key instead (watcherSoundOn); the
// recording's goes on inside the game, as the simulator's replay hears it.
extern int32_t soundOn;
extern int32_t watcherSoundOn;

// Whether a hand-over now is heard: the setting on, the game not hidden,
// the window not minimised (as the frame reads it).
int SoundAudible(int minimized);
// The same for whoever watches a recording in the window: by their own
// setting, and silent while the recording's window or their own is
// minimised.
int WatcherHears(GameWindow* window);

enum { CMD_NEW_GAME = 200, CMD_ABOUT = 201 };
extern const char bossTitle[];  // "Windows Help"

// The window's creation: play starts and frame timer 1 runs.
void OnCreate(GameWindow* window);

// The three system-key messages: a key going down or up (the code is a
// virtual key) and a character (the code is a character code).
enum { SYSTEM_KEY_DOWN = 0, SYSTEM_KEY_UP = 1, SYSTEM_CHAR = 2 };

// What a host hands the game: each returns 1 when the message was
// consumed, 0 for default handling. They record the message when a
// recording is made and do nothing while one plays.
int OnKeyDown(GameWindow* window, uint32_t virtualKey);
int OnChar(GameWindow* window, uint32_t character);
int OnSystemKey(GameWindow* window, int message, uint32_t code, int withAlt);
int OnSystemCommand(GameWindow* window, uint32_t id);

// The player asks to open the minimised window: boss mode ends first.
void OnOpenRequest();

// Every timer tick a host has, and nothing else, comes here: timer 1 runs a
// frame (while a recording plays, the recording's next tick), timers 2
// and 3 end a banner, timer 4 pushes the recording out; other ids do
// nothing. A frame's or a banner's tick ends with the hand-over of its
// sounds.
void OnTimer(GameWindow* window, uint32_t id);

// What a frame reads of the world outside, once at its start: the controls
// held and whether the window counts as minimised, from the keys and the
// window, or from the recording that plays.
struct FrameInput {
  uint32_t controls;
  int minimized;
};
FrameInput ReadFrameInput(GameWindow* window);

// The handlers themselves, which a recording's player runs.
int HandleKeyDown(GameWindow* window, uint32_t virtualKey);
int HandleChar(GameWindow* window, uint32_t character);
int HandleSystemKey(GameWindow* window, int message, uint32_t code, int withAlt);
int HandleSystemCommand(GameWindow* window, uint32_t id);
void HandleBannerTimer(GameWindow* window, uint32_t id);

// One tick of frame timer 1: its input, the status line unless the window
// is minimised, the frame. Returns the input it read; its sounds stay
// queued for the caller's hand-over.
FrameInput RunFrameTick(GameWindow* window);

// Enters boss mode (or leaves it, restoring the window, when already on)
// with a nonzero argument; leaves it without restoring with zero. Entering
// it silences the sounds at once.
void SetBossMode(int on);

