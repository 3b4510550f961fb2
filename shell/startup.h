// The program's start-up and shut-down as the game defines them, the same
// for every host: InitGame before the window exists, the high score and
// the stored placement for its creation, the first-run notice once it
// shows, and the settings written back when it is destroyed.
#pragma once

#include <stdint.h>

#include "display/platform.h"
#include "shell/settings.h"

// The palette, the tiles, the random seed from the tick count, the sine
// tables, the settings read at start-up, the pool and the ship. Nonzero on
// success; the program ends without a window otherwise.
int InitGame();

// Before InitGame: the first game starts from this seed instead of the tick
// count (a daily game, a game to compare), as a recording's does; for that
// start-up only. A recording that plays keeps its own.
void ChooseSeed(uint32_t seed);

// A seed as a command line gives it: a whole number of 0 to 4294967295 and
// nothing else. 1 with it in *seed.
int ParseSeed(const char* text, uint32_t* seed);

// Before the window is made: reads the high score and the stored placement,
// checked against the host's desktop (a side left to the host is
// platformChoice). The start-up is then complete: a recording being made
// writes its header.
StartPlacement ReadStartUpSettings(int32_t platformChoice, const PlacementLimits* limits);

// Once the window shows: the first-run notice, until it has been
// dismissed once. The game already runs behind it.
void ShowFirstRunNotice(GameWindow* window);

// The whole start-up for a host whose window exists before the game starts
// and has no placement of its own (the simulator, the page): InitGame, the
// high score (the placement is read but plays no part), the window's
// creation with play started, and the first-run notice. 0 when the game
// cannot start.
int StartUpInWindow(GameWindow* window);

// The window is being destroyed: the three timers stop, a recording being
// made is completed, and the settings are written back, the placement as
// the window stands.
void ShutDown(GameWindow* window, const ClosingWindow* closing);
