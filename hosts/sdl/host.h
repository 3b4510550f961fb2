// What the Linux program's platform, its boxes and its main loop share: the
// SDL window, the loop that the boxes keep running, and the window's
// placement.
#pragma once

#include <SDL.h>

#include "display/platform.h"

enum { STRIP_HEIGHT = 16 };

// Makes the window with the client size and position given (a side of
// SDL_WINDOWPOS_UNDEFINED or 0 is SDL's choice), its renderer and
// textures. 0 when it cannot be made.
int OpenGameWindow(const char* title, int x, int y, int width, int height, int maximized);
GameWindow* TheGameWindow();
SDL_Window* SdlWindow();

// The window changed its size, or needs its pixels shown again.
void ResizeGameWindow();
void PresentGameWindow();
void ShowWholeWindow();
void ToggleFullscreen();
// With KORVANIX_TIMING set: the frames shown and their mean cost, at exit.
void ReportPresentCost();

// Runs the loop (events first, then the timers that are due) until done is
// set (a box was answered) or the program is asked to quit.
void RunLoop(const int* done);

// From now on a hang-up (SIGHUP) ends the loop as SIGTERM does, unless it
// is ignored.
void QuitOnHangUp();

// The loop's clock (hosts/timers keeps the timers on it).
uint64_t LoopClock();

// The sound device (sound.cpp), opened once SDL runs and closed at the
// end; one that cannot be opened leaves the game silent, said once on
// standard error.
void OpenSound();
void CloseSound();
