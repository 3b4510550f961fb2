// The Windows program's window procedure, which the window class names.
// The module instance it starts with is declared with the graphics
// (graphics.h): every resource is loaded from it.
#pragma once

#include <windows.h>

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Has the next look at whether the game window is the foreground one
// (GameIsActive, display/platform.h) ask the platform again: called for
// every message that comes with a change of the window's activation.
// Defined with the platform's calls (platform.cpp).
void ForegroundMayHaveChanged();
